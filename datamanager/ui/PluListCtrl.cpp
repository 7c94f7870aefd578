/*
 * Shows a PLU list as a three-column table with a number box and a search box above it. The
 * PluListModel list_ holds selection, filter and scroll position; typing, clicks, keys and
 * scrolling are passed to it, and Redraw and ShowSelection copy its state back to the view. Since
 * that copying fires the view's own signals, syncing_ marks it so that the selection and scroll
 * handlers ignore it. The table behind the control can be replaced at run time, so the handlers
 * call TakeCurrentTable before they use the list.
 */
#include "datamanager/ui/PluListCtrl.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include "datamanager/DescEditor.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

using framework::ui::FromQt;
using framework::ui::ToQt;

// A table model has no children below its cells, hence 0 for a valid parent. rows_ is the count
// taken at the last Reset, so the view does not see it change outside a reset.
int PluTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int PluTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

void PluTableModel::Reset() {
  beginResetModel();
  rows_ = int(std::min<size_t>(list_.RowCount(), size_t(INT32_MAX)));
  endResetModel();
}

QVariant PluTableModel::data(const QModelIndex& index, int role) const {
  // While the source hands out another table than the list holds, cells stay blank, so painting
  // does not read rows of the replaced table.
  if (!index.isValid() || (tableCurrent && !tableCurrent())) return {};
  if (role == Qt::TextAlignmentRole)
    return index.column() == 2 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const PluListModel::Row row = list_.RowText(size_t(index.row()));
  switch (index.column()) {
    case 0: return ToQt(row.number);
    case 1: return ToQt(row.name);
    default: return ToQt(row.price);
  }
}

QVariant PluTableModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kHeads[] = {"PLU", "Description", "Price"};
  return QString::fromLatin1(kHeads[section % 3]);
}

CPluListCtrl::CPluListCtrl(CPluDefTb* table, uint32_t maxPlu, int priceDecimals, QWidget* parent)
    : QWidget(parent),
      list_(table, maxPlu, priceDecimals, this),
      maxPlu_(maxPlu),
      table_(new PluTableModel(list_, this)),
      number_(new QLineEdit(this)),
      search_(new QComboBox(this)),
      view_(new QTableView(this)) {
  framework::ui::Dialog::SetId(*number_, 111);
  framework::ui::Dialog::SetId(*search_, 112);
  framework::ui::Dialog::SetId(*view_, 113);
  search_->setEditable(true);
  search_->setInsertPolicy(QComboBox::NoInsert);
  search_->setMaxVisibleItems(int(PluListModel::kHistory));
  number_->setMaxLength(10);
  const int digits = int(std::to_string(maxPlu).size());
  number_->setMinimumWidth(number_->fontMetrics().horizontalAdvance(QString(digits + 2, '0')) + 12);

  table_->tableCurrent = [this] { return TableCurrent(); };
  view_->setModel(table_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With scrolling per item the scroll bar's value is a row number, which is what OnScroll and
  // ScrollPos exchange with the list.
  view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view_->setWordWrap(false);
  view_->setShowGrid(false);
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  const int rowH = view_->fontMetrics().height() + 4;
  view_->verticalHeader()->setDefaultSectionSize(rowH);
  view_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  view_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  view_->horizontalHeader()->setHighlightSections(false);
  view_->setFixedHeight(rowH * int(PluListModel::kRows) + view_->horizontalHeader()->sizeHint().height() +
                        2 * view_->frameWidth());
  view_->setMinimumWidth(view_->fontMetrics().horizontalAdvance(QString(48, 'M')));
  view_->installEventFilter(this);
  number_->installEventFilter(this);
  search_->installEventFilter(this);
  // In an editable combo box the inner line edit takes the typing, so it needs the filter as well.
  if (search_->lineEdit()) search_->lineEdit()->installEventFilter(this);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  auto* numberLabel = new QLabel(QStringLiteral("PLU No."), this);
  framework::ui::Dialog::SetId(*numberLabel, 1036);
  numberLabel->setBuddy(number_);
  auto* searchLabel = new QLabel(QStringLiteral("Search"), this);
  searchLabel->setBuddy(search_);
  grid->addWidget(numberLabel, 0, 0);
  grid->addWidget(number_, 0, 1, Qt::AlignLeft);
  grid->addWidget(searchLabel, 1, 0);
  grid->addWidget(search_, 1, 1);
  grid->addWidget(view_, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  // Room left over goes below the list, so the boxes stay above it.
  grid->setRowStretch(3, 1);

  // The list must hold the current table before it searches.
  connect(number_, &QLineEdit::textEdited, this, [this](const QString& t) {
    TakeCurrentTable();
    if (!showing_) list_.FindByNumber(FromQt(t));
  });
  connect(search_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
    TakeCurrentTable();
    if (!showing_ && !syncing_) list_.FilterByName(FromQt(t));
  });
  connect(search_, &QComboBox::activated, this, [this](int index) {
    TakeCurrentTable();
    const QString t = search_->itemText(index);
    if (!t.isEmpty()) list_.FilterByName(FromQt(t));
  });
  connect(view_, &QTableView::clicked, this, [this](const QModelIndex& i) {
    TakeCurrentTable();
    if (i.isValid() && size_t(i.row()) < list_.RowCount()) list_.SelectRow(size_t(i.row()));
  });
  connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    TakeCurrentTable();
    if (i.isValid() && size_t(i.row()) < list_.RowCount() && list_.SelectRow(size_t(i.row()))) emit rowActivated();
  });
  // The view's current row is the list's selection, however it moved
  // (type-ahead, Home, End, Ctrl+click, a drag from one row to another):
  // Delete, Cut and Edit act on the PLU that is highlighted.
  connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
    if (syncing_ || !i.isValid()) return;
    TakeCurrentTable();
    if (size_t(i.row()) < list_.RowCount() && size_t(i.row()) != list_.SelectedRow()) list_.SelectRow(size_t(i.row()));
  });
  // The highlight can also move without the current row (a drag); and
  // Ctrl+click on the highlighted row clears it, while the list keeps its
  // PLU selected: the highlight comes back.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    // ShowSelection changes the highlight too; without this check it would come back here.
    if (syncing_) return;
    TakeCurrentTable();
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (!rows.isEmpty() && size_t(rows.front().row()) < list_.RowCount()) {
      if (size_t(rows.front().row()) != list_.SelectedRow()) list_.SelectRow(size_t(rows.front().row()));
    } else if (list_.SelectedRow() != PluListModel::kNone) {
      ShowSelection();
    }
  });
  connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
    if (syncing_) return;
    TakeCurrentTable();
    list_.OnScroll(kSbThumbPosition, size_t(std::max(0, v)));
  });
  Refresh();
}

// list_ is a member and is destroyed after this body, so it has to let go of the control first.
CPluListCtrl::~CPluListCtrl() { list_.SetHost(nullptr); }

void CPluListCtrl::SetTableSource(std::function<CPluDefTb*()> source) {
  source_ = std::move(source);
  TakeCurrentTable();
}

// Without a source, the table the list already holds counts as current.
bool CPluListCtrl::TableCurrent() const { return !source_ || source_() == list_.Table(); }

// Does nothing while the table is unchanged, so handlers may call it freely. Otherwise the list
// moves to the new table and the view model is reset, which also renews the row count.
void CPluListCtrl::TakeCurrentTable() {
  if (TableCurrent()) return;
  list_.SetTable(source_(), maxPlu_);
  table_->Reset();
}

void CPluListCtrl::Refresh() {
  TakeCurrentTable();
  if (!list_.Table()) {
    table_->Reset();
    return;
  }
  list_.Refresh();
  Redraw();
}

void CPluListCtrl::SelectNumber(uint32_t plu) {
  list_.SelectByNumber(plu);
  list_.Refresh();
  Redraw();
}

uint32_t CPluListCtrl::TypedNumber() const { return PluListModel::ParseNumber(FromQt(number_->text())); }

void CPluListCtrl::KeepSearchText() {
  list_.AddSearchHistory(FromQt(search_->currentText()));
  SyncHistory();
}

// Refilling the combo box changes its edit text: clear empties it and the first added item becomes
// current. The text is saved before and put back last, with no item current.
void CPluListCtrl::SyncHistory() {
  syncing_ = true;
  const QString text = search_->currentText();
  search_->clear();
  for (const std::string& h : list_.History()) search_->addItem(ToQt(h));
  search_->setCurrentIndex(-1);
  search_->setEditText(text);
  syncing_ = false;
}

// Marks text put in by code, which the textEdited handler of the box must not take for a typed
// number.
void CPluListCtrl::ShowNumber(const std::string& text) {
  showing_ = true;
  number_->setText(ToQt(text));
  showing_ = false;
}

void CPluListCtrl::ShowName(const std::string& text) {
  showing_ = true;
  syncing_ = true;
  search_->setEditText(ToQt(text));
  syncing_ = false;
  showing_ = false;
}

void CPluListCtrl::Redraw() {
  syncing_ = true;
  // A reset is needed only when the row count changed. Otherwise the cells are just repainted;
  // with no rows, max keeps the last row from being -1.
  if (table_->rowCount() != int(list_.RowCount())) table_->Reset();
  else emit table_->dataChanged(table_->index(0, 0), table_->index(std::max(0, table_->rowCount() - 1), 2));
  syncing_ = false;
  ShowSelection();
  emit selectionChanged();
}

// Sets syncing_ itself and clears it at the end, so a caller cannot count on it still being set
// afterwards. Redraw calls it only after its own guarded part.
void CPluListCtrl::ShowSelection() {
  syncing_ = true;
  const size_t sel = list_.SelectedRow();
  if (sel == PluListModel::kNone) {
    view_->selectionModel()->clear();
  } else {
    view_->selectionModel()->setCurrentIndex(table_->index(int(sel), 0),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Comes after setting the current row, because that can make the view scroll on its own; the
  // list's position has the last word.
  view_->verticalScrollBar()->setValue(int(list_.ScrollPos()));
  syncing_ = false;
}

bool CPluListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::FocusIn) TakeCurrentTable();
  if (event->type() == QEvent::KeyPress && (watched == number_ || watched == view_)) {
    auto* key = static_cast<QKeyEvent*>(event);
    int code = 0;
    switch (key->key()) {
      case Qt::Key_PageUp: code = kKeyPageUp; break;
      case Qt::Key_PageDown: code = kKeyPageDown; break;
      case Qt::Key_Up: code = kKeyUp; break;
      case Qt::Key_Down: code = kKeyDown; break;
      default: break;
    }
    if (code) {
      // The list moves the selection itself; returning true stops the view from moving its current
      // row as well.
      list_.OnKeyDown(code, 1);
      return true;
    }
    // Enter counts as a double click, but only in the list and with a PLU selected.
    if (watched == view_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        list_.GetSelectedPlu()) {
      emit rowActivated();
      return true;
    }
  }
  if (event->type() == QEvent::FocusIn) {
    // The box that gets the focus decides how the list is shown: the number box drops the filter
    // and looks up its number, the search box applies its text again.
    if (watched == number_) {
      list_.LeaveFilter();
      list_.FindByNumber(FromQt(number_->text()));
    } else if (watched == search_ || (search_->lineEdit() && watched == search_->lineEdit())) {
      list_.FilterByName(FromQt(search_->currentText()));
    }
  }
  if (event->type() == QEvent::FocusOut &&
      (watched == search_ || (search_->lineEdit() && watched == search_->lineEdit()))) {
    auto* fe = static_cast<QFocusEvent*>(event);
    // Opening the drop-down takes the focus with the popup reason; keeping the text then would
    // refill the combo box while its list opens.
    if (fe->reason() != Qt::PopupFocusReason) KeepSearchText();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace datamanager::ui
