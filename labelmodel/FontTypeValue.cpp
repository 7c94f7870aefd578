/*
 * Extends the base property value with three style flags, each stored after the base data as one
 * word and loaded as true when nonzero.
 */
#include "labelmodel/FontTypeValue.h"

namespace labelmodel {

void CFontTypeValue::Serialize(framework::Archive& ar) {
  CPropValue::Serialize(ar);
  if (ar.IsStoring()) {
    ar.WriteWord(m_Bold);
    ar.WriteWord(m_Reverse);
    ar.WriteWord(m_Underline);
  } else {
    m_Bold = ar.ReadWord() != 0;
    m_Reverse = ar.ReadWord() != 0;
    m_Underline = ar.ReadWord() != 0;
  }
}

void CFontTypeValue::Copy(const CPropValue& src) {
  CPropValue::Copy(src);
  // A source of another class passes on only its base part; the flags here keep their values.
  if (const auto* f = dynamic_cast<const CFontTypeValue*>(&src)) {
    m_Bold = f->m_Bold;
    m_Reverse = f->m_Reverse;
    m_Underline = f->m_Underline;
  }
}

std::unique_ptr<CPropValue> CFontTypeValue::Clone() const {
  auto p = std::make_unique<CFontTypeValue>();
  p->Copy(*this);
  return p;
}

}  // namespace labelmodel
