#pragma once
// The label editor's list and label dialogs: the list-dialog base over a
// table of rows, "Select Print ID", "Select Unit Type", "Edit Disabled
// Fields", "Sub-Label Names", "Label Field Title List" and "Edit Label
// Properties". The rules are the toolkit-free models of LabelDialogModels.h;
// these classes only show them. Each Run* function opens its dialog and
// copies back on OK.
#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/Dialog.h"
#include "labeleditor/LabelDialogModels.h"

class QListView;
class QPushButton;
class QStringListModel;
class QTableView;

namespace labelmodel {
class CTovLabel;
class CItemType;
class LabelContext;
class LabelDocument;
class LabelUi;
struct LabelProperties;
class CGenSetup;
}  // namespace labelmodel

namespace labeleditor::ui {

// The rows of a list dialog as a table model: texts asked of the dialog.
class ItemRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using RowTexts = std::function<bool(int row, QStringList& texts)>;
  ItemRowsModel(QStringList titles, RowTexts rows, QObject* parent = nullptr);
  void Reload();
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

 private:
  QStringList titles_;
  RowTexts rows_;
  std::vector<QStringList> cache_;
};

// The list-dialog base: a table (1003) of rows with Add (1000), Edit (1001),
// Delete (1002), Select All (102) and De-Select All (103), in a mode.
class CItemListDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Mode { View = 1, Edit = 2, SelectOne = 3, SelectSeveral = 4 };
  CItemListDlg(const QString& title, QWidget* parent = nullptr);

  // A column with its width in percent of the list's width; a column
  // beyond the widths given gets 25 percent. An empty title adds nothing.
  void AddColumn(const QString& title, int widthPercent);
  void AddColumn(const QString& title);
  int mode = View;
  std::vector<int> selectedRows;  // after OK in mode 4, ascending

  QTableView* list() const { return list_; }
  int CurrentRow() const;
  void SelectRow(int row);
  void OnAdd();
  void OnEdit();
  void OnDelete();

 protected:
  virtual bool GetRowTexts(int row, QStringList& texts) { (void)row, (void)texts; return false; }
  virtual void OnInitList(int& firstRow) { (void)firstRow; }
  virtual bool OnAddItem(int& row, bool& newRow) { (void)row, (void)newRow; return false; }
  virtual bool OnEditItem(int& row, bool& newRow) { (void)row, (void)newRow; return false; }
  virtual bool OnDeleteItem(int row) { (void)row; return false; }
  virtual bool OnSelectItem(int row) { (void)row; return true; }
  // Called after each change of the rows (buttons' enabled state).
  virtual void OnRowsChanged() {}

  void OnInitDialog() override;
  void OnOK() override;
  void showEvent(QShowEvent* event) override;
  QPushButton* button(int id) const;

 private:
  void FillRows();
  void SetupColumns();
  QTableView* list_ = nullptr;
  ItemRowsModel* rows_ = nullptr;
  QStringList titles_;
  std::vector<int> widths_;
};

// "Select Print ID" (120): the candidate names; OK gives the selected one.
class CSelectPrintIdDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CSelectPrintIdDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 120;
  std::vector<std::string> m_Names;
  std::string m_Chosen;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  QListView* list_;
  QStringListModel* model_;
};

// "Select Unit Type" (128).
class CSelectUnitTypeDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CSelectUnitTypeDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 128;
  std::vector<const labelmodel::CItemType*> m_Types;
  uint16_t m_Select = 0;
  uint16_t m_Chosen = 14;

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  QListView* list_;
  QStringListModel* model_;
};

// "Edit Disabled Fields" (129).
class CEditDisabledFieldsDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CEditDisabledFieldsDlg(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc,
                         labelmodel::LabelUi& ui, QWidget* parent = nullptr);
  static constexpr int kTemplate = 129;
  DisabledFieldsModel& Model() { return model_; }
  void OnEdit();
  void OnDelete();

 protected:
  void OnInitDialog() override;

 private:
  void Refill(int select);
  DisabledFieldsModel model_;
  labelmodel::LabelUi& ui_;
  QListView* list_;
  QStringListModel* rows_;
};

// "Sub-Label Names" (131): eight names of at most 16 characters.
class CSubLabelNamesDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  explicit CSubLabelNamesDlg(QWidget* parent = nullptr);
  static constexpr int kTemplate = 131;
  std::array<std::string, 8> m_Names;

 protected:
  void DoDataExchange(framework::ui::DataExchange& dx) override;
};

// "Label Field Title List" (279) over the list-dialog base.
class CFieldTitleListDlg : public CItemListDlg {
  Q_OBJECT
 public:
  CFieldTitleListDlg(const labelmodel::LabelContext& ctx, std::vector<std::string>& texts,
                     std::vector<uint16_t>& attrs, QWidget* parent = nullptr);
  static constexpr int kTemplate = 279;
  // Edits one title (number, attribute, text); the default is "Edit Field
  // Title" (its 46 characters, the number, the font size of model 10 and 15,
  // the hint of model 13). A test may put its own here.
  using EditTitle = std::function<bool(int number, uint16_t& attr, std::string& text, QWidget* parent)>;
  static void SetEditTitle(EditTitle fn);

 protected:
  bool GetRowTexts(int row, QStringList& texts) override;
  bool OnAddItem(int& row, bool& newRow) override;
  bool OnEditItem(int& row, bool& newRow) override;
  bool OnDeleteItem(int row) override;
  void OnRowsChanged() override;

 private:
  bool RunEdit(int row);
  const labelmodel::LabelContext& ctx_;
  FieldTitleListModel model_;
};

// "Edit Label Properties" (240).
class CEditLabelPropertiesDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  CEditLabelPropertiesDlg(const labelmodel::CGenSetup& gen, labelmodel::LabelProperties& props,
                          QWidget* parent = nullptr);
  static constexpr int kTemplate = 240;
  // The hidden fields, exchanged unchanged.
  int m_Units = 0, m_Rotate = 0;
  int m_Byte1 = 0, m_Byte2 = 0, m_Byte3 = 0;
  std::string m_Count = "0";
  LabelPropertiesModel& Model() { return model_; }
  void OnAssignBitmap();
  // Clearing the stored bitmap belongs to the document; called after 62090
  // was answered OK. Unset: only the path and the check box are cleared.
  std::function<void()> clearBackground;
  void OnClearBitmap();

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  bool eventFilter(QObject* obj, QEvent* event) override;

 private:
  static constexpr int kDimIds[6] = {1044, 1045, 1046, 1047, 1048, 1049};
  void CheckField(int index);
  const labelmodel::CGenSetup& gen_;
  labelmodel::LabelProperties& props_;
  LabelPropertiesModel model_;
  bool cancelling_ = false;
  bool checking_ = false;
};

bool RunSubLabelNames(std::array<std::string, 8>& names, QWidget* parent);
bool RunFieldTitleList(const labelmodel::LabelContext& ctx, std::vector<std::string>& texts,
                       std::vector<uint16_t>& attrs, QWidget* parent);
bool RunEditDisabledFields(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc,
                           labelmodel::LabelUi& ui, QWidget* parent);

}  // namespace labeleditor::ui
