/*
 * Adds a 1-based orientation code to the base property value. The base part is stored and read
 * first, so both directions of Serialize must keep that order.
 */
#include "labelmodel/OrientValue.h"

#include <array>

namespace labelmodel {

void COrientValue::Serialize(framework::Archive& ar) {
  CPropValue::Serialize(ar);
  if (ar.IsStoring())
    ar.WriteWord(m_Orientation);
  else
    m_Orientation = ar.ReadWord();
}

void COrientValue::Copy(const CPropValue& src) {
  CPropValue::Copy(src);
  // A source of another class passes on its base part and leaves the orientation as it was.
  if (const auto* o = dynamic_cast<const COrientValue*>(&src)) m_Orientation = o->m_Orientation;
}

std::unique_ptr<CPropValue> COrientValue::Clone() const {
  auto p = std::make_unique<COrientValue>();
  p->Copy(*this);
  return p;
}

const char* COrientValue::OrientationName(uint16_t orientation) {
  static constexpr std::array<const char*, 4> kNames = {"Normal", "90 deg", "180 deg", "270 deg"};
  // Guards the array index: code 0 would give -1.
  if (orientation < 1 || orientation > 4) return nullptr;
  return kNames[orientation - 1];
}

void COrientValue::SetFromListIndex(int index) {
  if (index >= 0 && index <= 3) m_Orientation = static_cast<uint16_t>(index + 1);
}

}  // namespace labelmodel
