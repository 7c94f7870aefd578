/*
 * Archives, checks and copies a field definition together with the allowed values it owns. Clone
 * goes through Copy, and Copy through CopyValues, so the copy shares no value objects with its
 * source. A new member has to be added to Copy and to both halves of Serialize, or it is lost on
 * copying or loading.
 */
#include "datamanager/LabProp.h"

#include <algorithm>

namespace datamanager {

// The members are stored by position alone, so both branches must keep the same order and widths.
void CLabProp::Serialize(framework::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteString(m_Name);
    ar.WriteDWord(m_Default);
    ar.WriteWord(m_SeqNo);
    ar.WriteDWord(m_Min);
    ar.WriteDWord(m_Max);
    ar.WriteWord(m_DisplayWidth);
    ar.WriteWord(m_Decimals);
    ar.WriteWord(m_Display);
    ar.WriteWord(m_PrintInReport);
    ar.WriteWord(m_FieldId);
    ar.WriteMap(m_Values);
  } else {
    m_Name = ar.ReadString();
    m_Default = ar.ReadDWord();
    m_SeqNo = ar.ReadWord();
    m_Min = ar.ReadDWord();
    m_Max = ar.ReadDWord();
    m_DisplayWidth = ar.ReadWord();
    m_Decimals = ar.ReadWord();
    m_Display = ar.ReadWord();
    m_PrintInReport = ar.ReadWord();
    m_FieldId = ar.ReadWord();
    m_Values.RemoveAll();
    ar.ReadMap(m_Values);
  }
}

void CLabProp::Register(framework::ClassRegistry& registry) {
  registry.Add<CLabProp>();
  registry.Add<labelmodel::CPropValue>();
}

bool CLabProp::IsValidValue(uint32_t value) const {
  // Allowed values replace the range: with 0 and 5 listed, 3 is refused even if minimum and
  // maximum are 0 and 255.
  if (!m_Values.empty()) {
    bool found = false;
    m_Values.ForEach(
        [&](uint16_t, const labelmodel::CPropValue& v) { found = found || v.m_Value == value; });
    return found;
  }
  return m_Min <= value && value <= m_Max;
}

void CLabProp::CopyValues(const ValueMap& values) {
  m_Values.RemoveAll();
  // Inserting in the source's order gives the copy the same order.
  std::vector<std::pair<uint16_t, const labelmodel::CPropValue*>> items;
  // The pointers still belong to the source map, so each value is cloned on insertion.
  values.ForEach([&](uint16_t k, const labelmodel::CPropValue& v) { items.emplace_back(k, &v); });
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    m_Values.SetAt(it->first, it->second->Clone());
}

void CLabProp::Copy(const CLabProp& o) {
  // Without this test CopyValues would empty the map it is about to read.
  if (&o == this) return;
  m_Name = o.m_Name;
  m_SeqNo = o.m_SeqNo;
  m_FieldId = o.m_FieldId;
  m_Default = o.m_Default;
  m_Min = o.m_Min;
  m_Max = o.m_Max;
  m_Display = o.m_Display;
  m_PrintInReport = o.m_PrintInReport;
  m_DisplayWidth = o.m_DisplayWidth;
  m_Decimals = o.m_Decimals;
  CopyValues(o.m_Values);
}

std::unique_ptr<CLabProp> CLabProp::Clone() const {
  auto p = std::make_unique<CLabProp>();
  p->Copy(*this);
  return p;
}

std::vector<const labelmodel::CPropValue*> CLabProp::SortedValues() const {
  std::vector<const labelmodel::CPropValue*> v;
  m_Values.ForEach([&](uint16_t, const labelmodel::CPropValue& p) { v.push_back(&p); });
  // Equal values keep their map order. The pointers are borrowed from m_Values and end with its
  // entries.
  std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->m_Value < b->m_Value; });
  return v;
}

}  // namespace datamanager
