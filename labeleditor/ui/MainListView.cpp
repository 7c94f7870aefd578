/*
 * Shows the rows of a MainListModel in a Qt table and turns clicks, keys and menu commands into
 * calls on that model. ListItemModel is the read-only adapter that hands the rows to Qt as text. A
 * change goes to MainListModel first; Sync then resets the adapter and takes column widths,
 * selection and status text back from the model, so the model and not the widget decides what is
 * selected. While Sync runs, syncing_ stops the selection changes it causes from being written
 * back.
 */
#include "labeleditor/ui/MainListView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

#include "framework/ui/ChildFrame.h"
#include "framework/ui/Document.h"
#include "framework/ui/Text.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/TransferTexts.h"

namespace labeleditor::ui {

namespace {
QString Q(const std::string& s) {
  return framework::ui::ToQt(s);
}

// Every command of the list window.
constexpr uint32_t kCommands[] = {cmd::kNewLabel,
                                  cmd::kEditLabel,
                                  cmd::kLabelProperties,
                                  cmd::kViewUnitList,
                                  cmd::kDumpLabel,
                                  cmd::kNewLogo,
                                  cmd::kEditLogoName,
                                  cmd::kSaveLogoBmp,
                                  cmd::kLogoList,
                                  cmd::kNewTitle,
                                  cmd::kEditTitle,
                                  cmd::kDeleteTitle,
                                  cmd::kImportTitles,
                                  cmd::kCut,
                                  cmd::kCopy,
                                  cmd::kPaste,
                                  cmd::kDelete,
                                  cmd::kSendCurrentLabel,
                                  cmd::kSendAllLabels,
                                  cmd::kSendCurrentLogo,
                                  cmd::kSendAllLogos,
                                  cmd::kSendAllTitles,
                                  cmd::kSendAllData,
                                  cmd::kSendToolbar,
                                  cmd::kReceive,
                                  cmd::kSendSerial,
                                  cmd::kReceiveSerial,
                                  cmd::kFilterProductTitles,
                                  cmd::kFilterAllTitles};
}  // namespace

// --- item model -------------------------------------------------------------------

void ListItemModel::Reset() {
  // Rows are not copied: rowCount and data read model_.Rows() live, so the table learns of changed
  // rows only through this call. Columns and titles are cached, and are replaced inside the
  // begin/end pair so that Qt never sees a new column count without notice. The reset also drops
  // the table's selection, which is why Sync sets it again afterwards.
  beginResetModel();
  columns_ = model_.Columns();
  titles_.clear();
  for (const ListColumn& c : columns_) titles_.push_back(Q(TransferText(c.titleId)));
  endResetModel();
}

int ListItemModel::rowCount(const QModelIndex& parent) const {
  // Qt asks with a valid parent for the children of a cell; a flat table has none and must answer
  // 0.
  return parent.isValid() ? 0 : static_cast<int>(model_.Rows().size());
}

int ListItemModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListItemModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const size_t r = static_cast<size_t>(index.row());
  const size_t c = static_cast<size_t>(index.column());
  // Alignment depends on the column alone and is answered before the row is looked at; a column
  // outside columns_ counts as left-aligned.
  if (role == Qt::TextAlignmentRole) {
    const bool right = c < columns_.size() && columns_[c].rightAligned;
    return QVariant::fromValue(
        Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  }
  if (role != Qt::DisplayRole) return {};
  const auto& rows = model_.Rows();
  // A row may hold fewer cells than there are columns; the missing ones show as blank.
  if (r >= rows.size() || c >= rows[r].cells.size()) return {};
  return Q(rows[r].cells[c]);
}

QVariant ListItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns_.size()))
    return {};
  const auto& col = columns_[static_cast<size_t>(section)];
  if (role == Qt::DisplayRole) return titles_[static_cast<size_t>(section)];
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(
        Qt::Alignment((col.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

// --- view ---------------------------------------------------------------------------

CMainListView::CMainListView(ListDocument& doc, ListUi& ui, QWidget* parent)
    : QTableView(parent),
      View(static_cast<QWidget&>(*this)),
      model_(doc, ui),
      items_(model_, this) {
  setModel(&items_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setShowGrid(false);
  setWordWrap(false);
  setAlternatingRowColors(false);
  verticalHeader()->hide();
  // One height for every row, from the font: measuring each row would cost
  // as much as the rows themselves in a list of a thousand logos.
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  // The last column fills the width that is left over, beyond what ApplyColumns asks for.
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setHighlightSections(false);
  // The selection stays visible while another window has the focus.
  QPalette pal = palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(pal);
  // setModel gives the view a new selection model, so this connection has to come after it. An
  // invalid current index reaches the model as -1, meaning no row.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!syncing_) model_.Select(current.isValid() ? current.row() : -1);
          });
  // Each command gets a handler and an enable rule, both answered by the model. OnUpdate is
  // written with its class name because this view's own OnUpdate, which takes a sender and a hint,
  // hides the one from CommandTarget.
  for (uint32_t id : kCommands) {
    OnCommand(id, [this, id] { RunCommand(id); });
    CommandTarget::OnUpdate(id, [this, id](framework::ui::CommandUi& ui) {
      ui.Enable(model_.IsEnabled(id));
      // The two title filters are the only commands here that show a check mark.
      if (id == cmd::kFilterProductTitles || id == cmd::kFilterAllTitles)
        ui.SetCheck(model_.IsChecked(id));
    });
  }
}

CMainListView::~CMainListView() {
  // The label and logo windows of the document go with the list.
  if (framework::ui::Document* doc = document()) {
    // Other list views of the same document are left open; they are told apart by type, not by
    // frame.
    for (View* v : doc->views()) {
      if (v == this || dynamic_cast<CMainListView*>(v)) continue;
      if (framework::ui::ChildFrame* f = v->frame()) {
        QPointer<framework::ui::ChildFrame> frame(f);
        // The close is posted to the event loop instead of run here, so windows do not go away
        // while doc->views() is being walked. The QPointer turns null if the frame is deleted
        // before the call arrives.
        QMetaObject::invokeMethod(
            f,
            [frame] {
              if (frame) frame->close();
            },
            Qt::QueuedConnection);
      }
    }
  }
}

void CMainListView::ApplyColumns() {
  const auto cols = model_.Columns();
  for (int i = 0; i < static_cast<int>(cols.size()); ++i)
    setColumnWidth(i, cols[static_cast<size_t>(i)].width);
}

// Brings the table in line with the model. The order matters: the reset must come first, because
// widths and the row index apply to the new columns and rows.
void CMainListView::Sync() {
  syncing_ = true;
  items_.Reset();
  ApplyColumns();
  const int row = model_.SelectedRow();
  // A negative row means that nothing is selected in the model.
  if (row >= 0) {
    const QModelIndex index = items_.index(row, 0);
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
  } else {
    selectionModel()->clearSelection();
  }
  syncing_ = false;
  const QString status = Q(model_.StatusText());
  if (status != status_) {
    status_ = status;
  }
  // The signal is sent after each Sync, even when the text is the same as before.
  emit statusTextChanged(status_);
}

void CMainListView::Refresh() {
  model_.Refresh();
  Sync();
}

void CMainListView::SetTab(int tab) {
  // The table is rebuilt only if the model returns true, but the filter bar's visibility is
  // announced in either case.
  if (model_.SetTab(tab)) Sync();
  emit filterBarVisibilityChanged(model_.ShowsFilterBar());
}

bool CMainListView::RunCommand(uint32_t id) {
  const bool ran = model_.Execute(id);
  // Sync runs whatever Execute returns, since a command may have changed rows or selection before
  // it gave up.
  Sync();
  return ran;
}

void CMainListView::OnInitialUpdate() {
  Refresh();
  emit filterBarVisibilityChanged(model_.ShowsFilterBar());
}

void CMainListView::OnUpdate(View*, int, const void*) {
  // The sender, hint and object are ignored: each notification rebuilds the whole list.
  Refresh();
}

QMenu* CMainListView::MakeContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  for (const ContextItem& item : model_.ContextMenu()) {
    QAction* a = menu->addAction(Q(item.text));
    a->setProperty("commandId", item.id);
    a->setEnabled(item.enabled);
    // The id is copied because the action's handler runs after this loop's item is gone.
    const uint32_t id = item.id;
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
  return menu;
}

void CMainListView::contextMenuEvent(QContextMenuEvent* event) {
  // exec returns once the menu has closed, and the menu is then deleted. Left to its parent, each
  // right click would add another menu that lives as long as the view.
  std::unique_ptr<QMenu> menu(MakeContextMenu(this));
  menu->exec(event->globalPos());
}

void CMainListView::keyPressEvent(QKeyEvent* event) {
  // Key_Return is the main key and Key_Enter the one on the keypad. Both end here and do not reach
  // QTableView.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    model_.OpenSelected();
    Sync();
    return;
  }
  QTableView::keyPressEvent(event);
}

void CMainListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // With no row selected, a double click opens nothing.
  if (model_.SelectedRow() >= 0) {
    model_.OpenSelected();
    Sync();
  }
}

}  // namespace labeleditor::ui
