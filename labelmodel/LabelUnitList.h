#pragma once
// The model of the "Label Unit List" dialog: the enabled fields of one label
// with their positions, sizes, unit type, print ID and info text, and the
// edit, delete and dump commands on the selected one. The dialog is a thin
// view over it; the model records whether anything changed.
#include <array>
#include <string>
#include <vector>

namespace labelmodel {

class CTovLabel;
class CPrintObj;
class LabelDocument;
class LabelUi;

class LabelUnitList {
 public:
  static constexpr const char* kStoreNameMsg = "The store name field cannot be deleted.";
  struct Column {
    const char* title;
    int percent;
    bool rightAligned;
  };
  // "No.", "X", "Y", "Width", "Height", "Unit Type", "Print ID", "Data".
  static const std::array<Column, 8>& Columns();

  LabelUnitList(CTovLabel& label, LabelDocument* doc) : m_Label(label), m_Doc(doc) { Fill(); }

  // Rebuilds the rows; the selected field stays selected, else the first row.
  void Fill();
  const std::vector<std::array<std::string, 8>>& Rows() const { return m_Rows; }
  int Selected() const { return m_Selected; }
  void Select(int row);
  CPrintObj* SelectedField() const;

  // The selected field removed (refused for the store name); true when deleted.
  bool DeleteSelected(LabelUi& ui);
  // The field property editor on the selected field; true on OK.
  bool EditSelected(LabelUi& ui);
  bool DumpToFile(LabelUi& ui) const;
  bool Changed() const { return m_Changed; }

 private:
  CTovLabel& m_Label;
  LabelDocument* m_Doc;
  std::vector<std::array<std::string, 8>> m_Rows;
  std::vector<CPrintObj*> m_Fields;
  int m_Selected = -1;
  bool m_Changed = false;
};

}  // namespace labelmodel
