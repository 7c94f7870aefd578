/*
 * Keeps two parallel lists for one label, the row texts and the field pointers behind them, so
 * that a row index leads to its field. Fill rebuilds both from the label's objects, and the
 * commands find their field through the selected index. Deleting and editing change the label
 * first and then call Fill, because the texts are copies that would otherwise go stale. A
 * successful change sets a flag that nothing here clears.
 */
#include "labelmodel/LabelUnitList.h"

#include <algorithm>
#include <cstdio>

#include "labelmodel/ItemType.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
// Turns tenths into text with one decimal: 123 gives "12.3".
std::string Mm(int32_t tenths) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%.1d", tenths / 10, std::abs(tenths % 10));
  return buf;
}
}  // namespace

const std::array<LabelUnitList::Column, 8>& LabelUnitList::Columns() {
  static const std::array<Column, 8> kColumns = {{{"No.", 5, false},
                                                  {"X", 6, true},
                                                  {"Y", 6, true},
                                                  {"Width", 8, true},
                                                  {"Height", 8, true},
                                                  {"Unit Type", 22, false},
                                                  {"Print ID", 22, false},
                                                  {"Data", 70, false}}};
  return kColumns;
}

void LabelUnitList::Fill() {
  // Read before the lists are cleared, since the index leads nowhere afterwards. The pointer is
  // only compared below, not followed.
  CPrintObj* previous = SelectedField();
  m_Rows.clear();
  m_Fields.clear();
  m_Selected = -1;
  int number = 0;
  for (const auto& o : m_Label.m_PrintObjs) {
    const CPrintID* pid = nullptr;
    const CItemType* unit = nullptr;
    // Skipped objects take no number, so the "No." column runs without gaps.
    if (!o->IsEnabled() || !o->GetDefinition(pid, unit) || !pid) continue;
    ++number;
    const Rect r = m_Label.GetObjectValueRect(*o);
    char no[16];
    std::snprintf(no, sizeof no, "%.2d", number);
    // A special meaning listed for the field's scale unit replaces the general unit name.
    const CPropValue* sm = unit->m_Special.Lookup(o->m_ScaleUnit);
    m_Rows.push_back({no, Mm(r.left), Mm(r.bottom), Mm(r.right - r.left), Mm(r.bottom - r.top),
                      sm ? sm->m_Meaning : unit->m_Name, pid->m_Name, o->GetInfoText()});
    if (o.get() == previous) m_Selected = static_cast<int>(m_Fields.size());
    m_Fields.push_back(o.get());
  }
  if (m_Selected < 0 && !m_Fields.empty()) m_Selected = 0;
}

void LabelUnitList::Select(int row) {
  if (row >= 0 && row < static_cast<int>(m_Fields.size())) m_Selected = row;
}

CPrintObj* LabelUnitList::SelectedField() const {
  if (m_Selected < 0 || m_Selected >= static_cast<int>(m_Fields.size())) return nullptr;
  return m_Fields[static_cast<size_t>(m_Selected)];
}

bool LabelUnitList::DeleteSelected(LabelUi& ui) {
  CPrintObj* field = SelectedField();
  if (!field) return false;
  const CPrintID* pid = field->GetPrintID();
  if (pid && pid->m_Special == kSpecialStoreName) {
    ui.Message(kStoreNameMsg);
    return false;
  }
  const int row = m_Selected;
  m_Label.RemovePrintObj(field);
  // With no selection and no pointers left, Fill cannot look up the field that was just removed.
  m_Selected = -1;
  m_Fields.clear();
  Fill();
  // The selection stays on the same row index or moves to the new last row: deleting row 4 of rows
  // 0 to 4 selects row 3.
  if (!m_Fields.empty()) m_Selected = std::min(row, static_cast<int>(m_Fields.size()) - 1);
  m_Changed = true;
  return true;
}

bool LabelUnitList::EditSelected(LabelUi& ui) {
  CPrintObj* field = SelectedField();
  if (!field || !m_Label.EditPrintObj(*field, m_Doc, ui)) return false;
  m_Changed = true;
  Fill();
  return true;
}

bool LabelUnitList::DumpToFile(LabelUi& ui) const {
  return m_Label.DumpFieldList(ui);
}

}  // namespace labelmodel
