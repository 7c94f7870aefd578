#pragma once
// The PLU list control: the number box (111), the name search box with its
// history (112) and the fifteen-row list (113) over PluListModel. The list
// is a QTableView over PluTableModel, which asks the model for the rows it
// paints, so a table of any size costs only the visible rows. Selection,
// scrolling, keys and both searches go through the model; the widgets only
// show what it reports.
#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>

#include "datamanager/PluListModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace datamanager::ui {

class PluTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit PluTableModel(PluListModel& list, QObject* parent = nullptr) : QAbstractTableModel(parent), list_(list) {}
  // False while the list's table is no longer the document's (another
  // database is being opened): rows then paint empty until the refresh.
  std::function<bool()> tableCurrent;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // The rows changed in number (a search, a refresh, an edit of the table).
  void Reset();

 private:
  PluListModel& list_;
  int rows_ = 0;
};

class CPluListCtrl : public QWidget, private PluListHost {
  Q_OBJECT
 public:
  // table may be null (no open database); priceDecimals of field 1010.
  CPluListCtrl(CPluDefTb* table, uint32_t maxPlu, int priceDecimals, QWidget* parent = nullptr);
  ~CPluListCtrl() override;

  PluListModel& Model() { return list_; }
  QLineEdit* NumberBox() const { return number_; }
  QComboBox* SearchBox() const { return search_; }
  QTableView* List() const { return view_; }
  // Re-reads the table (after edits) and shows the selection.
  void Refresh();
  void SelectNumber(uint32_t plu);
  // The number box's text as a number (empty 1, no number 0xFFFFFFFF).
  uint32_t TypedNumber() const;
  // Keeps the search text in the history (the search box lost the focus).
  void KeepSearchText();
  // Where the list's table comes from: when it gives another table than
  // the list has (the document opened another database), the list takes
  // it before it reads a row.
  void SetTableSource(std::function<CPluDefTb*()> source);

 signals:
  void rowActivated();
  void selectionChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowNumber(const std::string& text) override;
  void ShowName(const std::string& text) override;
  void Redraw() override;
  // The list's selected row as the view's current, selected row.
  void ShowSelection();
  void SyncHistory();
  bool TableCurrent() const;
  void TakeCurrentTable();

  PluListModel list_;
  uint32_t maxPlu_;
  std::function<CPluDefTb*()> source_;
  PluTableModel* table_;
  QLineEdit* number_;
  QComboBox* search_;
  QTableView* view_;
  bool showing_ = false;  // the list writes into the boxes itself
  bool syncing_ = false;
};

}  // namespace datamanager::ui
