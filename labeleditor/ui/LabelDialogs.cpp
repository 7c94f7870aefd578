/*
 * Implements the label editor's list and property dialogs. CItemListDlg is the common base for
 * lists: a derived class answers for its rows and for add, edit and delete, and after a change the
 * base reloads the rows through ItemRowsModel and selects again, since a reload drops the
 * selection. Its mode must be set before OnInitDialog, which arranges the buttons by it. The
 * remaining dialogs hand their rules to model objects and keep the controls in step with them. The
 * Run functions at the end wrap three of the dialogs for callers, two of them on copies written
 * back on OK.
 */
#include "labeleditor/ui/LabelDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "labeleditor/ui/ListDialogs.h"
#include "labeleditor/EditTexts.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/TovLabel.h"

namespace labeleditor::ui {

namespace fui = framework::ui;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The id is what button() later finds the button by. Auto-default is off so that Enter goes to the
// dialog's default button instead of whichever button has the focus.
QPushButton* AddButton(QDialogButtonBox* box, const QString& text, int id, QDialogButtonBox::ButtonRole role) {
  QPushButton* b = box->addButton(text, role);
  fui::Dialog::SetId(*b, id);
  b->setAutoDefault(false);
  return b;
}

// One replaceable editor shared by the field title lists; while it is empty, RunEdit opens
// CEditFieldTitleDlg.
CFieldTitleListDlg::EditTitle& EditTitleFn() {
  static CFieldTitleListDlg::EditTitle fn;
  return fn;
}
}  // namespace

// ---------------------------------------------------------------- rows model

ItemRowsModel::ItemRowsModel(QStringList titles, RowTexts rows, QObject* parent)
    : QAbstractTableModel(parent), titles_(std::move(titles)), rows_(std::move(rows)) {}

// Asks for rows 0, 1, 2 and on until the callback returns false, so a callback must refuse the row
// after its last one or the loop does not end. The texts are cached, and later changes to the data
// stay unseen until the next call. The reset makes the view forget its selection.
void ItemRowsModel::Reload() {
  beginResetModel();
  cache_.clear();
  for (int r = 0;; ++r) {
    QStringList t;
    if (!rows_ || !rows_(r, t)) break;
    cache_.push_back(t);
  }
  endResetModel();
}

// A cell has no children in a table, so a valid parent has to report no rows and no columns.
int ItemRowsModel::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : static_cast<int>(cache_.size()); }
int ItemRowsModel::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : static_cast<int>(titles_.size()); }

QVariant ItemRowsModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const auto& row = cache_[static_cast<size_t>(index.row())];
  // A row may supply fewer texts than there are columns; the cells left over show blank.
  return index.column() < row.size() ? row[index.column()] : QString();
}

QVariant ItemRowsModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole || o != Qt::Horizontal || section >= titles_.size()) return {};
  return titles_[section];
}

// ---------------------------------------------------------------- list base

CItemListDlg::CItemListDlg(const QString& title, QWidget* parent) : Dialog(parent) {
  setWindowTitle(title);
  auto* top = new QHBoxLayout(this);
  list_ = new QTableView(this);
  SetId(*list_, 1003);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->verticalHeader()->hide();
  list_->setShowGrid(false);
  list_->setMinimumSize(360, 220);
  top->addWidget(list_, 1);
  auto* box = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* ok = AddButton(box, tr("OK"), fui::result::Ok, QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  AddButton(box, tr("Cancel"), fui::result::Cancel, QDialogButtonBox::RejectRole);
  AddButton(box, tr("&Add..."), 1000, QDialogButtonBox::ActionRole);
  AddButton(box, tr("&Edit..."), 1001, QDialogButtonBox::ActionRole);
  AddButton(box, tr("&Delete"), 1002, QDialogButtonBox::ActionRole);
  AddButton(box, tr("Select &All"), 102, QDialogButtonBox::ActionRole);
  AddButton(box, tr("De-Select A&ll"), 103, QDialogButtonBox::ActionRole);
  top->addWidget(box);
  // The numbers 1 and 2 here are the ids given above as fui::result::Ok and fui::result::Cancel,
  // so those constants must keep these values.
  connect(button(1), &QPushButton::clicked, this, [this] { OnOK(); });
  connect(button(2), &QPushButton::clicked, this, [this] { OnCancel(); });
  connect(button(1000), &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(button(1001), &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(button(1002), &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(button(102), &QPushButton::clicked, this, [this] { list_->selectAll(); list_->setFocus(); });
  connect(button(103), &QPushButton::clicked, this, [this] { list_->clearSelection(); list_->setFocus(); });
  // A double click does what the mode is for: it confirms a multiple selection, takes the single
  // row, or opens the row for editing in the other modes. In SelectOne a row refused by
  // OnSelectItem closes the dialog with Cancel.
  connect(list_, &QTableView::doubleClicked, this, [this] {
    if (mode == SelectSeveral) {
      OnOK();
    } else if (mode == SelectOne) {
      const int r = CurrentRow();
      if (r >= 0 && OnSelectItem(r)) EndDialog(fui::result::Ok);
      else EndDialog(fui::result::Cancel);
    } else {
      OnEdit();
    }
  });
}

QPushButton* CItemListDlg::button(int id) const { return ControlAs<QPushButton>(id); }

// Widths are matched to titles by position, so columns with a width must be added before those
// without. An empty title adds neither, which keeps the two lists aligned.
void CItemListDlg::AddColumn(const QString& title, int widthPercent) {
  if (title.isEmpty()) return;
  titles_ << title;
  widths_.push_back(widthPercent);
}

void CItemListDlg::AddColumn(const QString& title) {
  if (!title.isEmpty()) titles_ << title;
}

// Returns -1 when no row is selected, and also before the table has a model, when it has no
// selection model either.
int CItemListDlg::CurrentRow() const {
  const auto rows = list_->selectionModel() ? list_->selectionModel()->selectedRows() : QModelIndexList();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the list, such as -1, just leaves nothing selected. rows_ must exist, so this
// cannot be called before OnInitDialog has created it.
void CItemListDlg::SelectRow(int row) {
  list_->clearSelection();
  if (row >= 0 && row < rows_->rowCount()) list_->selectRow(row);
}

// OnRowsChanged comes after the reload, so an override can set its buttons by the new contents.
void CItemListDlg::FillRows() {
  rows_->Reload();
  OnRowsChanged();
}

// Sets up the buttons by mode, then lets the derived class add columns and choose the first row
// before the model is built.
void CItemListDlg::OnInitDialog() {
  button(102)->setVisible(mode == SelectSeveral);
  button(103)->setVisible(mode == SelectSeveral);
  if (mode == View) {
    button(2)->hide();
    button(1)->setText(Q(EditText(kStrClose)));
  } else if (mode == Edit) {
    button(2)->hide();
  } else {
    for (int id : {2, 1000, 1001, 1002}) button(id)->hide();
    button(1)->setText(Q(EditText(kStrSelect)));
  }
  int first = 0;
  OnInitList(first);
  // The model takes its own copy of titles_, so a column added after this point would not appear.
  rows_ = new ItemRowsModel(titles_, [this](int r, QStringList& t) { return GetRowTexts(r, t); }, this);
  list_->setModel(rows_);
  // In this selection mode a plain click toggles a row, so several can be picked without a
  // modifier key.
  if (mode == SelectSeveral) list_->setSelectionMode(QAbstractItemView::MultiSelection);
  FillRows();
  // Has to follow FillRows, whose reset would clear the selection.
  SelectRow(first);
  Dialog::OnInitDialog();
}

// The column widths depend on the viewport, whose final width is not known until the dialog is
// shown.
void CItemListDlg::showEvent(QShowEvent* event) {
  Dialog::showEvent(event);
  SetupColumns();
}

// Each column takes its percentage of the list's width (25 when not given).
void CItemListDlg::SetupColumns() {
  const int w = list_->viewport()->width();
  for (int i = 0; i < static_cast<int>(titles_.size()); ++i) {
    // A share of 98 in a viewport 400 pixels wide gives 98 * 400 / 100 = 392 pixels; fractions are
    // cut off.
    const int pct = i < static_cast<int>(widths_.size()) ? widths_[static_cast<size_t>(i)] : 25;
    list_->setColumnWidth(i, pct * w / 100);
  }
}

// row goes in as the current row, or -1, and the handler changes it to the row to select
// afterwards. When the handler returns false, the list and its selection stay untouched.
void CItemListDlg::OnAdd() {
  int row = CurrentRow();
  bool isNew = false;
  if (!OnAddItem(row, isNew)) return;
  FillRows();
  SelectRow(row);
}

void CItemListDlg::OnEdit() {
  int row = CurrentRow();
  if (row < 0) return;
  bool isNew = false;
  if (!OnEditItem(row, isNew)) return;
  FillRows();
  SelectRow(row);
}

// The list is refilled even when nothing was removed. After a removal the selection stays at the
// same position, now holding the next row, or moves to the new last one: deleting row 2 of three
// selects min(2, 1) = 1. Deleting a lone row gives -1 and selects nothing.
void CItemListDlg::OnDelete() {
  const int row = CurrentRow();
  if (row < 0) return;
  const bool removed = OnDeleteItem(row);
  FillRows();
  if (removed)
    SelectRow(std::min(row, rows_->rowCount() - 1));
  else
    SelectRow(row);
}

// What OK means depends on the mode. Selecting several may end with an empty selectedRows and
// still return Ok, while selecting one returns Cancel if no row is chosen or OnSelectItem refuses
// it.
void CItemListDlg::OnOK() {
  if (mode == SelectSeveral) {
    selectedRows.clear();
    for (const auto& i : list_->selectionModel()->selectedRows()) selectedRows.push_back(i.row());
    // The selection model lists rows in no promised order; sorting gives the caller ascending row
    // numbers.
    std::sort(selectedRows.begin(), selectedRows.end());
    EndDialog(fui::result::Ok);
    return;
  }
  if (mode == SelectOne) {
    const int r = CurrentRow();
    EndDialog(r >= 0 && OnSelectItem(r) ? fui::result::Ok : fui::result::Cancel);
    return;
  }
  if (focusWidget() == list_) {  // Enter on the list edits its row
    OnEdit();
    return;
  }
  EndDialog(fui::result::Ok);
}

// ---------------------------------------------------------------- Select Print ID

namespace {
// Creates the list and, through the reference parameter, its string model, both owned by the
// dialog.
QListView* MakeList(fui::Dialog& d, QStringListModel*& model) {
  auto* list = new QListView(&d);
  fui::Dialog::SetId(*list, 1003);
  model = new QStringListModel(&d);
  list->setModel(model);
  // A string list model lets its items be edited, so without this a double click would open a text
  // editor in the row instead of just acting on it.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setMinimumSize(240, 160);
  return list;
}
}  // namespace

CSelectPrintIdDlg::CSelectPrintIdDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(tr("Select Print ID"));
  auto* top = new QVBoxLayout(this);
  list_ = MakeList(*this, model_);
  top->addWidget(list_);
  top->addWidget(MakeOkCancel());
  connect(list_, &QListView::doubleClicked, this, [this] { OnOK(); });
}

// Rows follow the order of m_Names, which lets OnOK use the row as an index. m_Names must
// therefore be filled before the dialog opens and stay unchanged while it is up.
void CSelectPrintIdDlg::OnInitDialog() {
  QStringList names;
  for (const auto& n : m_Names) names << Q(n);
  model_->setStringList(names);
  if (!names.isEmpty()) list_->setCurrentIndex(model_->index(0));
}

// Ends with Ok even if no row is current; m_Chosen is then empty, and the caller has to test for
// that.
void CSelectPrintIdDlg::OnOK() {
  const QModelIndex i = list_->currentIndex();
  m_Chosen = i.isValid() ? m_Names[static_cast<size_t>(i.row())] : std::string();
  EndDialog(fui::result::Ok);
}

// ---------------------------------------------------------------- Select Unit Type

CSelectUnitTypeDlg::CSelectUnitTypeDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(tr("Select Unit Type"));
  auto* top = new QVBoxLayout(this);
  list_ = MakeList(*this, model_);
  top->addWidget(list_);
  top->addWidget(MakeOkCancel());
  connect(list_, &QListView::doubleClicked, this, [this] { OnOK(); });
}

// Preselects the type whose code equals m_Select, or the first row if none matches; among equal
// codes the last one wins. The entries are dereferenced here, so none may be null.
void CSelectUnitTypeDlg::OnInitDialog() {
  QStringList names;
  int sel = 0;
  for (size_t i = 0; i < m_Types.size(); ++i) {
    names << Q(UnitTypeEntry(*m_Types[i]));
    if (m_Types[i]->m_Code == m_Select) sel = static_cast<int>(i);
  }
  model_->setStringList(names);
  if (!names.isEmpty()) list_->setCurrentIndex(model_->index(sel));
}

void CSelectUnitTypeDlg::OnOK() {
  const QModelIndex i = list_->currentIndex();
  // Code 0 reports that no row was current, although the dialog still ends with Ok.
  m_Chosen = i.isValid() ? m_Types[static_cast<size_t>(i.row())]->m_Code : 0;
  EndDialog(fui::result::Ok);
}

// ---------------------------------------------------------------- Edit Disabled Fields

CEditDisabledFieldsDlg::CEditDisabledFieldsDlg(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc,
                                               labelmodel::LabelUi& ui, QWidget* parent)
    : Dialog(parent), model_(label, doc), ui_(ui) {
  setWindowTitle(tr("Edit Disabled Fields"));
  auto* top = new QHBoxLayout(this);
  list_ = MakeList(*this, rows_);
  list_->setMinimumWidth(320);
  top->addWidget(list_, 1);
  auto* box = new QDialogButtonBox(Qt::Vertical, this);
  QPushButton* close = AddButton(box, tr("&Close"), fui::result::Ok, QDialogButtonBox::AcceptRole);
  close->setDefault(true);
  QPushButton* edit = AddButton(box, tr("&Edit"), 1001, QDialogButtonBox::ActionRole);
  QPushButton* del = AddButton(box, tr("&Delete"), 1002, QDialogButtonBox::ActionRole);
  top->addWidget(box);
  connect(close, &QPushButton::clicked, this, [this] { EndDialog(fui::result::Ok); });
  connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(list_, &QListView::doubleClicked, this, [this] { OnEdit(); });
}

// Rebuilds the lines from the model and keeps the selection near select: after deleting row 3 of
// four, 3 is held to 2, the new last row. An empty list is skipped because the clamp would get an
// upper bound of -1, below its lower one.
void CEditDisabledFieldsDlg::Refill(int select) {
  QStringList lines;
  for (const auto& l : model_.Lines()) lines << Q(l);
  rows_->setStringList(lines);
  if (!lines.isEmpty()) list_->setCurrentIndex(rows_->index(std::clamp(select, 0, static_cast<int>(lines.size()) - 1)));
}

void CEditDisabledFieldsDlg::OnInitDialog() { Refill(0); }

void CEditDisabledFieldsDlg::OnEdit() {
  const QModelIndex i = list_->currentIndex();
  if (!i.isValid()) return;
  // The list is rebuilt just when the model reports the edit as done, so an abandoned edit leaves
  // it as it is.
  if (model_.Edit(static_cast<size_t>(i.row()), ui_)) Refill(i.row());
}

void CEditDisabledFieldsDlg::OnDelete() {
  const QModelIndex i = list_->currentIndex();
  if (!i.isValid()) return;
  model_.Delete(static_cast<size_t>(i.row()));
  Refill(i.row());
}

// ---------------------------------------------------------------- Sub-Label Names

CSubLabelNamesDlg::CSubLabelNamesDlg(QWidget* parent) : Dialog(parent) {
  setWindowTitle(tr("Sub-Label Names"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The fields get ids 1010 to 1017, the same numbering DoDataExchange uses; the captions count
  // from 1, so id 1010 is Sub-Label 1.
  for (int i = 0; i < 8; ++i) {
    auto* e = new QLineEdit(this);
    SetId(*e, 1010 + i);
    e->setMinimumWidth(180);
    form->addRow(tr("Sub-Label %1:").arg(i + 1), e);
  }
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

// Stops at the first field that fails, so the ones after it are not exchanged and the first
// problem is the one reported. The 16 is the text limit handed to the exchange.
void CSubLabelNamesDlg::DoDataExchange(fui::DataExchange& dx) {
  for (int i = 0; i < 8 && !dx.failed(); ++i) dx.Text(1010 + i, m_Names[static_cast<size_t>(i)], 16);
}

// ---------------------------------------------------------------- Field titles

CFieldTitleListDlg::CFieldTitleListDlg(const labelmodel::LabelContext& ctx, std::vector<std::string>& texts,
                                       std::vector<uint16_t>& attrs, QWidget* parent)
    : CItemListDlg(tr("Label Field Title List"), parent), ctx_(ctx), model_(ctx, texts, attrs) {
  // Edit mode hides Cancel and leaves the text of button 1 alone, so the caption set below
  // survives OnInitDialog.
  mode = Edit;
  AddColumn(Q(EditText(kStrFieldText)), 98);
  button(1)->setText(tr("Close"));
}

// Replaces the editor for field title lists opened from now on as well as those already open; an
// empty function brings back CEditFieldTitleDlg.
void CFieldTitleListDlg::SetEditTitle(EditTitle fn) { EditTitleFn() = std::move(fn); }

bool CFieldTitleListDlg::GetRowTexts(int row, QStringList& texts) {
  // Returning false past the last title is what ends the loop in ItemRowsModel::Reload.
  if (row < 0 || static_cast<size_t>(row) >= model_.Count()) return false;
  texts = QStringList{Q(model_.RowText(static_cast<size_t>(row)))};
  return true;
}

// Edits an existing title, or a new one when row equals the count: with five titles, row 5 is new
// and is shown as number 6. Nothing reaches the model until the editor returns OK, and Store can
// still refuse, in which case the list is not refreshed.
bool CFieldTitleListDlg::RunEdit(int row) {
  const bool isNew = static_cast<size_t>(row) == model_.Count();
  uint16_t attr = isNew ? model_.NewAttribute() : model_.Attr(static_cast<size_t>(row));
  std::string text = isNew ? std::string() : model_.TypedText(static_cast<size_t>(row));
  bool ok;
  if (EditTitleFn()) {
    ok = EditTitleFn()(row + 1, attr, text, this);
  } else {
    CEditFieldTitleDlg d(ctx_, this);
    d.m_Number = row + 1;
    d.m_Attribute = attr;
    d.m_Text = text;
    ok = d.Exec() == fui::result::Ok;
    text = d.m_Text;
    attr = d.m_Attribute;
  }
  return ok && model_.Store(static_cast<size_t>(row), attr, text);
}

bool CFieldTitleListDlg::OnAddItem(int& row, bool& newRow) {
  if (!model_.CanAdd()) return false;
  // Pointing row one past the end tells RunEdit to start a new title, and afterwards lets OnAdd
  // select it once the list is refilled.
  row = static_cast<int>(model_.Count());
  newRow = true;
  return RunEdit(row);
}

bool CFieldTitleListDlg::OnEditItem(int& row, bool& newRow) {
  newRow = false;
  return RunEdit(row);
}

bool CFieldTitleListDlg::OnDeleteItem(int row) {
  std::string msg;
  // A refusal without a message is passed on silently; the base then keeps the same row selected.
  if (model_.Delete(static_cast<size_t>(row), msg)) return true;
  if (!msg.empty()) fui::MessageBox::Show(Q(msg), fui::MessageBox::Ok, fui::MessageBox::Warning, this);
  return false;
}

// Runs after each refill, so the Add button follows the number of titles as they are added and
// deleted.
void CFieldTitleListDlg::OnRowsChanged() { button(1000)->setEnabled(model_.CanAdd()); }

// ---------------------------------------------------------------- Edit Label Properties

CEditLabelPropertiesDlg::CEditLabelPropertiesDlg(const labelmodel::CGenSetup& gen,
                                                 labelmodel::LabelProperties& props, QWidget* parent)
    : Dialog(parent), gen_(gen), props_(props), model_(gen, props) {
  setWindowTitle(tr("Edit Label Properties"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto edit = [this](int id) {
    auto* e = new QLineEdit(this);
    SetId(*e, id);
    return e;
  };
  QLineEdit* name = edit(1004);
  name->setMinimumWidth(240);
  form->addRow(tr("Name:"), name);
  form->addRow(tr("Label No.:"), edit(1053));
  auto* printer = new QComboBox(this);
  SetId(*printer, 1026);
  printer->addItems({tr("Single Color"), tr("2-Color")});
  auto* printerLabel = new QLabel(tr("Printer"), this);
  SetId(*printerLabel, 1028);
  form->addRow(printerLabel, printer);
  // Without two-colour support the choice is hidden, but the combo box still exists and
  // DoDataExchange still exchanges it, which keeps the stored printer type.
  if (!gen.m_TwoColour) {
    printer->hide();
    printerLabel->hide();
  }
  form->addRow(tr("Height (mm):"), edit(1044));
  form->addRow(tr("Width (mm):"), edit(1045));
  top->addLayout(form);

  auto* bg = new QGroupBox(tr("Background Bitmap"), this);
  auto* bgl = new QGridLayout(bg);
  auto* show = new QCheckBox(tr("Show background bitmap?"), bg);
  SetId(*show, 1033);
  bgl->addWidget(show, 0, 0, 1, 2);
  auto* assign = new QPushButton(tr("Assign Background Bitmap..."), bg);
  SetId(*assign, 102);
  auto* clear = new QPushButton(tr("Clear Background Bitmap..."), bg);
  SetId(*clear, 103);
  bgl->addWidget(assign, 1, 0);
  bgl->addWidget(clear, 1, 1);
  const char* captions[] = {"Height (mm):", "Width (mm):", "Offset vertical (mm):", "Offset horizontal (mm):"};
  for (int i = 0; i < 4; ++i) {
    bgl->addWidget(new QLabel(tr(captions[i]), bg), 2 + i, 0);
    auto* e = new QLineEdit(bg);
    SetId(*e, 1046 + i);
    bgl->addWidget(e, 2 + i, 1);
  }
  top->addWidget(bg);

  // Fields the scale keeps but the dialog never shows.
  auto* hidden = new QWidget(this);
  auto* hl = new QHBoxLayout(hidden);
  auto* units = new QComboBox(hidden);
  SetId(*units, 1056);
  units->addItems({tr("Dots"), tr("mm")});
  auto* rotate = new QComboBox(hidden);
  SetId(*rotate, 1063);
  rotate->addItems({tr("Normal"), tr("Reverse")});
  hl->addWidget(units);
  hl->addWidget(rotate);
  // These stay in the exchange, and OnOK reads the text of 1054, so removing a control here would
  // break both.
  for (int id : {1064, 1065, 1066, 1054}) {
    auto* e = new QLineEdit(hidden);
    SetId(*e, id);
    hl->addWidget(e);
  }
  hidden->hide();
  top->addWidget(hidden);
  top->addWidget(MakeOkCancel());

  connect(assign, &QPushButton::clicked, this, [this] { OnAssignBitmap(); });
  connect(clear, &QPushButton::clicked, this, [this] { OnClearBitmap(); });
  // Comes last because Control can find the dimension fields only once they have been created.
  for (int id : kDimIds) Control(id)->installEventFilter(this);
}

// The model is opened before its values are shown. The six dimensions are not in DoDataExchange,
// so their texts are filled in here from the model.
void CEditLabelPropertiesDlg::OnInitDialog() {
  model_.Open();
  Dialog::OnInitDialog();
  for (int i = 0; i < 6; ++i) ControlAs<QLineEdit>(kDimIds[i])->setText(Q(model_.Show(static_cast<LabelDim>(i))));
}

void CEditLabelPropertiesDlg::DoDataExchange(fui::DataExchange& dx) {
  dx.Text(1004, props_.name, 38);
  // The number is range-checked as an unsigned int first, so a value above 65535 is rejected
  // instead of being cut to 16 bits.
  unsigned no = props_.labelNo;
  dx.UInt(1053, no, 0, 65535);
  if (dx.saving() && !dx.failed()) props_.labelNo = static_cast<uint16_t>(no);
  int printer = props_.printerType;
  dx.ComboIndex(1026, printer);
  // With nothing selected the index is -1, which is stored as 0, the first entry.
  if (dx.saving()) props_.printerType = static_cast<uint16_t>(std::max(0, printer));
  dx.Check(1033, props_.showBackground);
  dx.ComboIndex(1056, m_Units);
  dx.ComboIndex(1063, m_Rotate);
  dx.Int(1064, m_Byte1, 0, 255);
  dx.Int(1065, m_Byte2, 0, 255);
  dx.Int(1066, m_Byte3, 0, 255);
  dx.Text(1054, m_Count);
}

// Hands the typed text to the model when the user leaves a dimension field. Valid or not, the
// field then shows what the model holds, so the text and the stored value cannot drift apart.
void CEditLabelPropertiesDlg::CheckField(int index) {
  // The warning box and setFocus shift the focus while a check is still running; this stops such a
  // change from starting a second check.
  if (checking_) return;
  checking_ = true;
  auto* e = ControlAs<QLineEdit>(kDimIds[index]);
  const auto d = static_cast<LabelDim>(index);
  const auto c = model_.Enter(d, e->text().toStdString());
  if (!c.ok) {
    fui::MessageBox::Show(Q(c.message), fui::MessageBox::Ok, fui::MessageBox::Warning, this);
    e->setFocus();
    e->selectAll();
  }
  e->setText(Q(model_.Show(d)));
  checking_ = false;
}

bool CEditLabelPropertiesDlg::eventFilter(QObject* obj, QEvent* event) {
  if (event->type() == QEvent::FocusOut && !cancelling_) {
    for (int i = 0; i < 6; ++i)
      if (obj == Control(kDimIds[i])) {
        auto* fe = static_cast<QFocusEvent*>(event);
        // Losing the focus to another window or a popup is not the end of the entry, so the field
        // is left alone in those cases.
        if (fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason) CheckField(i);
      }
  }
  return Dialog::eventFilter(obj, event);
}

// Cancelling the file dialog changes nothing. Choosing a file stores its path at once and ticks
// the box, but the tick reaches props_ later, through the exchange in OnOK.
void CEditLabelPropertiesDlg::OnAssignBitmap() {
  const auto path = fui::FileDialog::GetOpenPath("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", "bmp",
                                                 "*.bmp", this);
  if (!path) return;
  props_.bitmapFile = *path;
  ControlAs<QCheckBox>(1033)->setChecked(true);
}

void CEditLabelPropertiesDlg::OnClearBitmap() {
  if (fui::MessageBox::Show(Q(EditText(kMsgClearBackground)), fui::MessageBox::OkCancel, fui::MessageBox::Question,
                            this) != fui::result::Ok)
    return;
  // The callback is optional, and it runs while props_.bitmapFile still holds the old path.
  if (clearBackground) clearBackground();
  props_.bitmapFile.clear();
  ControlAs<QCheckBox>(1033)->setChecked(false);
}

// Sends all six dimension texts to the model in one go, together with the hidden field 1054, and
// exchanges the other controls only after the model accepts them.
void CEditLabelPropertiesDlg::OnOK() {
  // Keeps CheckField out while a warning from here is on screen; both ways out of the model check
  // clear it again.
  checking_ = true;
  std::string texts[6];
  for (int i = 0; i < 6; ++i) texts[i] = ControlAs<QLineEdit>(kDimIds[i])->text().toStdString();
  const auto r = model_.OnOK(texts, ControlAs<QLineEdit>(1054)->text().toStdString());
  if (!r.ok) {
    fui::MessageBox::Show(Q(r.check.message), fui::MessageBox::Ok, fui::MessageBox::Warning, this);
    // Indexes 0 to 5 name a dimension field, which is reset to the model's value and focused. A
    // higher index belongs to none of them, so just the message appears.
    if (r.failedField < 6) {
      auto* e = ControlAs<QLineEdit>(kDimIds[r.failedField]);
      e->setText(Q(model_.Show(static_cast<LabelDim>(r.failedField))));
      e->setFocus();
    }
    checking_ = false;
    return;
  }
  checking_ = false;
  // If the exchange fails, for example on a label number out of range, the dialog stays open
  // although the model has already accepted the dimensions.
  if (UpdateData(true)) EndDialog(fui::result::Ok);
}

void CEditLabelPropertiesDlg::OnCancel() {
  // Leaving a field while cancelling must not raise a warning, so the focus check is switched off
  // before the dialog closes.
  cancelling_ = true;
  Dialog::OnCancel();
}

// ---------------------------------------------------------------- runs

bool RunSubLabelNames(std::array<std::string, 8>& names, QWidget* parent) {
  CSubLabelNamesDlg d(parent);
  // The dialog edits its own copy, so Cancel leaves the caller's names as they were.
  d.m_Names = names;
  if (d.Exec() != fui::result::Ok) return false;
  names = d.m_Names;
  return true;
}

// Texts and attributes belong together by position, so both are copied, edited and moved back as a
// pair; on Cancel neither changes. The copies are declared before the dialog because it keeps
// references to them.
bool RunFieldTitleList(const labelmodel::LabelContext& ctx, std::vector<std::string>& texts,
                       std::vector<uint16_t>& attrs, QWidget* parent) {
  std::vector<std::string> t = texts;
  std::vector<uint16_t> a = attrs;
  CFieldTitleListDlg d(ctx, t, a, parent);
  if (d.Exec() != fui::result::Ok) return false;
  texts = std::move(t);
  attrs = std::move(a);
  return true;
}

// The exit code is ignored, as this dialog has no Cancel button; the return value comes from the
// model and tells whether something was changed.
bool RunEditDisabledFields(labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc,
                           labelmodel::LabelUi& ui, QWidget* parent) {
  CEditDisabledFieldsDlg d(label, doc, ui, parent);
  d.Exec();
  return d.Model().Changed();
}

}  // namespace labeleditor::ui
