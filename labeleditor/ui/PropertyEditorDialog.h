#pragma once
// "Edit Properties" (template 121): the print-object property editor built at
// run time from PropertyEditorModel: the unit-code and print-ID header, one
// caption and control per shown property (edit boxes 1054.., value lists
// 1084.., eight-bit rows 1114..), the sub-label boxes 1060..1067, the
// sequence number 1005, "Edit Field Titles..." (102), the OCR note (1045) and
// "More..." (114) that opens the next page. An edit box is checked when the
// focus leaves it for another control of the dialog; the check never runs
// again while its own message box is up.
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/ui/Dialog.h"
#include "labeleditor/PropertyEditorModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace labeleditor::ui {

// Eight check boxes that edit one byte, the leftmost for bit 7, with "MSB"
// above the left end and "LSB" above the right; box ids 1114..1121.
class CBitFieldCtrl : public QWidget {
  Q_OBJECT
 public:
  explicit CBitFieldCtrl(QWidget* parent = nullptr);
  void SetValue(uint8_t value);
  uint8_t Value() const;
  QCheckBox* Box(int i) const { return boxes_[i]; }

 private:
  QCheckBox* boxes_[8] = {};
};

class CEditPropertiesDlg : public framework::ui::Dialog, public PropertyEditorUi {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 121;
  CEditPropertiesDlg(CPrintObj& field, const CItemType& unit, const CPrintID* pid, CTovLabel& label,
                     labelmodel::LabelDocument* doc, size_t startIndex, int sequenceNumber, bool dotsMode,
                     QWidget* parent = nullptr);
  ~CEditPropertiesDlg() override;

  PropertyEditorModel& Model() { return model_; }
  // The control of a row of the page.
  QWidget* RowControl(size_t row) const;
  void OnMore();
  void OnEditFieldTitles();
  // How many focus-loss checks ran (each shows at most one message).
  int focusChecks() const { return focusChecks_; }

  // PropertyEditorUi
  void Message(uint32_t id, const std::string& text) override;
  bool Ask(uint32_t id, const std::string& text) override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* obj, QEvent* event) override;

 private:
  void BuildWidgets();
  QGroupBox* CreateHeader();
  QLabel* CreateUnitLabel(const PropertyRow& row, QWidget* parent);
  void FillCombo(QComboBox& box, const PropertyRow& row);
  uint16_t ComboValue(size_t row) const;
  uint16_t BitsValue(size_t row) const;
  void OnEditFocusLost(size_t row);
  void OnComboFocusLost(size_t row);
  void OnSubLabelClicked(int i);

  CPrintObj& field_;
  const CItemType& unit_;
  const CPrintID* pid_;
  CTovLabel& label_;
  labelmodel::LabelDocument* doc_;
  int seq_;
  bool dots_;
  PropertyEditorModel model_;
  std::vector<QWidget*> rowControls_;
  QCheckBox* subLabels_[8] = {};
  QComboBox* unitCombo_ = nullptr;
  QComboBox* pidCombo_ = nullptr;
  bool inCheck_ = false;
  int focusChecks_ = 0;
};

}  // namespace labeleditor::ui
