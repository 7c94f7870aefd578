/*
 * Shows a label's units in a table, with buttons to edit, delete and dump them. One LabelUnitList
 * holds the rows and the selected row; the table model reads its cells from there on demand, and
 * the dialog passes the table's current row back to it. The buttons hand the work to that list
 * along with the LabelUi. After an edit or delete, Refill must run so that the table, selection
 * and buttons match the list again.
 */
#include "labeleditor/ui/LabelUnitListDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/ui/Text.h"

namespace labeleditor::ui {

int UnitListRows::rowCount(const QModelIndex& parent) const {
  // The table is flat: a valid parent is a cell, which has no children.
  return parent.isValid() ? 0 : static_cast<int>(list_.Rows().size());
}

int UnitListRows::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(labelmodel::LabelUnitList::Columns().size());
}

QVariant UnitListRows::data(const QModelIndex& index, int role) const {
  // Rejects an index beyond the list's present size, since the lookups below are unchecked.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const auto& col = labelmodel::LabelUnitList::Columns()[static_cast<size_t>(index.column())];
  if (role == Qt::DisplayRole)
    return framework::ui::ToQt(list_.Rows()[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment((col.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
  return {};
}

QVariant UnitListRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
  return QString::fromLatin1(labelmodel::LabelUnitList::Columns()[static_cast<size_t>(section)].title);
}

CLabelUnitListDlg::CLabelUnitListDlg(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc,
                                     labelmodel::LabelUi& ui, QWidget* parent)
    : Dialog(parent), list_(label, doc), ui_(ui) {
  setWindowTitle(QStringLiteral("Label Unit List"));
  rows_ = new UnitListRows(list_, this);
  table_ = new QTableView;
  SetId(*table_, kList);
  table_->setModel(rows_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setMinimumSize(640, 260);
  // Column widths as shares of the list's width.
  const int width = 640;
  // The last column is left out because it stretches. With 640, a 20 percent column gets 128
  // pixels, while 5 percent gives 32 and is raised to 36.
  for (size_t i = 0; i + 1 < labelmodel::LabelUnitList::Columns().size(); ++i)
    table_->setColumnWidth(static_cast<int>(i),
                           std::max(36, width * labelmodel::LabelUnitList::Columns()[i].percent / 100));
  connect(table_, &QTableView::doubleClicked, this, [this] { OnEdit(); });
  // Must follow setModel, which creates the selection model. With no current row, current.row() is
  // -1, and that is what Select receives.
  connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { list_.Select(current.row()); });

  auto* buttons = new QVBoxLayout;
  auto add = [&](const QString& text, int id, auto fn) {
    auto* b = new QPushButton(text);
    SetId(*b, id);
    connect(b, &QPushButton::clicked, this, fn);
    buttons->addWidget(b);
    return b;
  };
  add(QStringLiteral("Edit..."), kEdit, [this] { OnEdit(); });
  add(QStringLiteral("Delete"), kDelete, [this] { OnDelete(); });
  add(QStringLiteral("Dump to File..."), kDump, [this] { OnDump(); });
  buttons->addStretch();
  auto* close = add(QStringLiteral("Close"), kClose, [this] { EndDialog(framework::ui::result::Ok); });
  close->setDefault(true);
  auto* top = new QHBoxLayout(this);
  top->addWidget(table_, 1);
  top->addLayout(buttons);
  Refill();
}

void CLabelUnitListDlg::Refill() {
  rows_->Reset();
  // A negative Selected() means no row to restore.
  if (list_.Selected() >= 0) table_->selectRow(list_.Selected());
  const bool any = !list_.Rows().empty();
  for (int id : {kEdit, kDelete})
    if (QWidget* w = Control(id)) w->setEnabled(any);
}

void CLabelUnitListDlg::OnEdit() {
  // Rows are rebuilt only when EditSelected returns true; Fill comes first because Refill just
  // shows what the list already holds.
  if (list_.EditSelected(ui_)) {
    list_.Fill();
    Refill();
  }
}

void CLabelUnitListDlg::OnDelete() {
  list_.DeleteSelected(ui_);
  Refill();
}

void CLabelUnitListDlg::OnDump() { list_.DumpToFile(ui_); }

}  // namespace labeleditor::ui
