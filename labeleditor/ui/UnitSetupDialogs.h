/*
 * Edits three linked maps of properties, units and print IDs, each through a list dialog paired
 * with a dialog that defines one entry. The dialogs hold references to the caller's objects, so
 * those must outlive them. LineList deals only in row numbers, and each dialog with a list keeps
 * vectors beside it that turn a row back into an entry or a number. Refill takes the entry to
 * select, so a selection can survive a change in row order.
 */
#pragma once
// The scale setup's definition dialogs: "Unit Properties" (102) and "Unit
// Property Definition" (103) with loading allowed values from memory images,
// "Unit Types" (106) and "Unit Type Definition" (107), "Print IDs" (108) and
// "Print ID Definition" (109). Each list dialog works on the caller's working
// copies; the rules are those of UnitSetupModels.h.
#include <functional>
#include <memory>

#include "framework/ui/Dialog.h"
#include "labeleditor/UnitPropertyLoaders.h"
#include "labeleditor/UnitSetupModels.h"

class QListView;
class QListWidget;
class QStringListModel;
class QComboBox;

namespace labelmodel {
class CGenSetup;
}

namespace labeleditor::ui {

// A list of lines in a list view, the selection by row.
class LineList {
 public:
  // The default leaves several off; Selected returns a vector because more than one row can be
  // chosen when it is on.
  LineList(QWidget* parent, int id, bool several = false);
  QListView* view() const { return view_; }
  void SetLines(const std::vector<std::string>& lines, int select);
  int Current() const;
  std::vector<int> Selected() const;

 private:
  QListView* view_;
  QStringListModel* model_;
};

class CUnitPropertyDefDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 103;
  CUnitPropertyDefDlg(CLabProp& prop, const MemoryLayout& layout, QWidget* parent = nullptr);
  std::string m_TypeName;
  bool m_Bcd = false;
  UnitPropertyDefModel& Model() { return model_; }
  // Adding and editing share EditValue; the flag alone tells them apart.
  void OnAddValue() { EditValue(false); }
  void OnEditValue() { EditValue(true); }
  void OnDeleteValue();
  void OnSetDefault();
  void OnLoadFromFile();

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  void EditValue(bool edit);
  // Takes a value's number, not its row, since rows can shift when values are added or deleted;
  // nullopt names no value to select.
  void Refill(std::optional<uint16_t> select);
  void UpdateEnables();
  CLabProp& prop_;
  MemoryLayout layout_;
  UnitPropertyDefModel model_;
  // LineList is no QObject, so Qt's parent ownership does not free it; this pointer does.
  std::unique_ptr<LineList> values_;
  std::vector<uint16_t> rowNumbers_;
};

class CUnitPropertiesDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 102;
  CUnitPropertiesDlg(PropMap& props, const UnitMap& units, const MemoryLayout& layout, QWidget* parent = nullptr);
  void OnAdd();
  void OnEdit();
  void OnDelete();
  // Dereferences list_ unchecked, so it must not be called before the list has been created.
  LineList& list() { return *list_; }

 protected:
  // Null means no entry is asked for, as nothing has been added or edited yet.
  void OnInitDialog() override { Refill(nullptr); }

 private:
  void Refill(const CLabProp* select);
  PropMap& props_;
  UnitPropertiesModel model_;
  MemoryLayout layout_;
  std::unique_ptr<LineList> list_;
  // Non-owning pointers to the listed properties; one dangles once its property is destroyed, so
  // rebuild the rows before using them again.
  std::vector<CLabProp*> rows_;
};

class CUnitTypeDefDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 107;
  CUnitTypeDefDlg(CItemType& type, const PropMap& props, const labelmodel::CGenSetup& gen, int oldCode,
                  QWidget* parent = nullptr);
  std::string m_KindName;
  int m_Code = 0;
  UnitTypeDefModel& Model() { return model_; }
  LineList& used() { return *used_; }
  LineList& available() { return *available_; }
  void OnAddProperties();
  void OnRemoveProperties();

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;
  // Of the dialogs here, only this one overrides OnOK.
  void OnOK() override;

 private:
  void FillProperties(bool warnFull);
  void FillCodes();
  void EditCode(bool edit);
  CItemType& type_;
  UnitTypeDefModel model_;
  int oldCode_;
  std::unique_ptr<LineList> used_;
  std::unique_ptr<LineList> available_;
  std::unique_ptr<LineList> codes_;
  // One vector for each of the three lists, and each must be refilled together with its list or a
  // row would lead to the wrong number.
  std::vector<uint16_t> usedIds_, availableIds_, codeNumbers_;
};

class CUnitTypesDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 106;
  CUnitTypesDlg(UnitMap& units, const PropMap& props, const PidMap& pids, const labelmodel::CGenSetup& gen,
                QWidget* parent = nullptr);
  void OnAdd();
  void OnEdit();
  void OnDelete();
  LineList& list() { return *list_; }

 protected:
  void OnInitDialog() override { Refill(nullptr); }

 private:
  void Refill(const CItemType* select);
  UnitTypesModel model_;
  // Kept with gen_ because CUnitTypeDefDlg needs both when it is constructed.
  const PropMap& props_;
  const labelmodel::CGenSetup& gen_;
  std::unique_ptr<LineList> list_;
  std::vector<CItemType*> rows_;
};

class CPrintIdDefDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 109;
  CPrintIdDefDlg(CPrintID& pid, const UnitMap& units, QWidget* parent = nullptr);
  std::string m_UnitName;
  int m_Code = 0;

 protected:
  void OnInitDialog() override;
  void DoDataExchange(framework::ui::DataExchange& dx) override;

 private:
  CPrintID& pid_;
  // Const, so the units can be looked up here but not changed.
  const UnitMap& units_;
};

class CPrintIdsDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  static constexpr int kTemplate = 108;
  CPrintIdsDlg(PidMap& pids, const UnitMap& units, QWidget* parent = nullptr);
  void OnAdd();
  void OnEdit();
  void OnDelete();
  LineList& list() { return *list_; }

 protected:
  void OnInitDialog() override { Refill(nullptr); }

 private:
  void Refill(const CPrintID* select);
  PrintIdsModel model_;
  const UnitMap& units_;
  std::unique_ptr<LineList> list_;
  std::vector<CPrintID*> rows_;
};

}  // namespace labeleditor::ui
