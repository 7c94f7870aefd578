/*
 * Stores a print ID in an archive and names its special meanings. Reading must follow the order of
 * writing, which differs from the order of the members: a field moved on one side alone would
 * shift what is read after it.
 */
#include "labelmodel/PrintID.h"

#include <array>

namespace labelmodel {

void CPrintID::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_Name);
    ar.WriteWord(m_UnitType);
    ar.WriteWord(m_Code);
    ar.WriteString(m_ShortName);
    ar.WriteWord(m_Special);
  } else {
    m_Name = ar.ReadString();
    m_UnitType = ar.ReadWord();
    m_Code = ar.ReadWord();
    m_ShortName = ar.ReadString();
    m_Special = ar.ReadWord();
  }
}

const char* CPrintID::SpecialMeaningName(int special) {
  static constexpr std::array<const char*, 6> kNames = {
      "None", "Product Name", "Store Name", "POP Messages", "Decimal Field", "Message/Coupon"};
  if (special < 0 || special >= static_cast<int>(kNames.size())) return nullptr;
  return kNames[static_cast<size_t>(special)];
}

}  // namespace labelmodel
