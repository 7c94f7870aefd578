#pragma once
// The list window of an open database: a report list of the document's
// labels, logos or field titles (a model/view table over MainListModel, one
// selected row at most, full-row selection shown without focus), the
// commands of the list window's menu with their enable rules, the context
// menu of the mode, and Enter or a double click to open a row. Destroying
// it closes the document's other windows (label and logo windows).
#include <QAbstractTableModel>
#include <QTableView>
#include <memory>

#include "framework/ui/View.h"
#include "labeleditor/MainListModel.h"

class QMenu;

namespace labeleditor::ui {

class ListItemModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ListItemModel(const MainListModel& model, QObject* parent = nullptr)
      : QAbstractTableModel(parent), model_(model) {}
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Takes the model's rows and columns as they are now.
  void Reset();

 private:
  const MainListModel& model_;
  std::vector<ListColumn> columns_;
  std::vector<QString> titles_;
};

class CMainListView : public QTableView, public framework::ui::View {
  Q_OBJECT
 public:
  CMainListView(ListDocument& doc, ListUi& ui, QWidget* parent = nullptr);
  ~CMainListView() override;

  MainListModel& Model() { return model_; }
  ListItemModel& ItemModel() { return items_; }
  // Rebuilds the rows, keeps the selection, scrolls it into view.
  void Refresh();
  // The tab bar's selection: 0 labels, 1 logos, 2 titles.
  void SetTab(int tab);
  // Runs a command of the list as the menu would.
  bool RunCommand(uint32_t id);
  const QString& StatusText() const { return status_; }
  // The popup of the mode (owned by the caller).
  QMenu* MakeContextMenu(QWidget* parent);

  void OnInitialUpdate() override;
  void OnUpdate(View* sender, int hint, const void* object) override;

 signals:
  void statusTextChanged(const QString& text);
  // The title filter bar is shown only in titles mode for models 10 and 15.
  void filterBarVisibilityChanged(bool shown);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Sync();
  void ApplyColumns();
  MainListModel model_;
  ListItemModel items_;
  QString status_;
  bool syncing_ = false;
};

}  // namespace labeleditor::ui
