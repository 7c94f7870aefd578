/*
 * Archives, copies and formats one allowed value; the archive holds the meaning before the number,
 * and reading must keep that order.
 */
#include "labelmodel/PropValue.h"

#include <cstdio>
#include <vector>

namespace labelmodel {

void CPropValue::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_Meaning);
    ar.WriteWord(m_Value);
  } else {
    m_Meaning = ar.ReadString();
    m_Value = ar.ReadWord();
  }
}

void CPropValue::Copy(const CPropValue& src) {
  m_Meaning = src.m_Meaning;
  m_Value = src.m_Value;
}

std::unique_ptr<CPropValue> CPropValue::Clone() const {
  auto p = std::make_unique<CPropValue>();
  p->Copy(*this);
  return p;
}

std::string CPropValue::GetListText(uint16_t defaultValue) const {
  char buf[64];
  // The longest line is 2 + 5 + 1 + 25 = 33 characters, which fits buf.
  std::snprintf(buf, sizeof buf, "%s%4.4d %-25.25s", m_Value == defaultValue ? "* " : "  ",
                static_cast<int>(m_Value), m_Meaning.c_str());
  return buf;
}

}  // namespace labelmodel
