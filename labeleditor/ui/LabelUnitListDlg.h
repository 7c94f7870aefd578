#pragma once
// "Label Unit List" (template 276): the enabled fields of one label in a
// table (list 1003, full-row selection) with "Edit..." (103), "Delete" (104),
// "Dump to File..." (105) and "Close" (1), over labelmodel::LabelUnitList.
// Changed() tells the caller whether a field was edited or deleted.
#include <QAbstractTableModel>

#include "framework/ui/Dialog.h"
#include "labelmodel/LabelUnitList.h"

class QTableView;

namespace labelmodel {
class LabelUi;
}

namespace labeleditor::ui {

class UnitListRows : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit UnitListRows(const labelmodel::LabelUnitList& list, QObject* parent = nullptr)
      : QAbstractTableModel(parent), list_(list) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const labelmodel::LabelUnitList& list_;
};

class CLabelUnitListDlg : public framework::ui::Dialog {
  Q_OBJECT
 public:
  enum Id { kList = 1003, kEdit = 103, kDelete = 104, kDump = 105, kClose = 1 };
  CLabelUnitListDlg(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc, labelmodel::LabelUi& ui,
                    QWidget* parent = nullptr);
  bool Changed() const { return list_.Changed(); }
  labelmodel::LabelUnitList& List() { return list_; }
  QTableView* Table() const { return table_; }
  void OnEdit();
  void OnDelete();
  void OnDump();

 private:
  void Refill();
  labelmodel::LabelUnitList list_;
  labelmodel::LabelUi& ui_;
  UnitListRows* rows_ = nullptr;
  QTableView* table_ = nullptr;
};

}  // namespace labeleditor::ui
