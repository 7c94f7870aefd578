// The FTP folder dialogs, the number entry, the receive options and the
// communications status.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "netlink/NetLinkTexts.h"
#include "netlink/ui/NetLinkDialogs.h"

namespace netlink::ui {

using framework::ui::DataExchange;
using framework::ui::Dialog;
using framework::ui::FromQt;
using framework::ui::MessageBox;
using framework::ui::ToQt;
namespace result = framework::ui::result;

namespace {

// Makes a number field with the given control id, wide enough for seven digits plus 16 pixels. The
// width limits the layout only; the range is checked in the dialogs' DoDataExchange.
QLineEdit* NumberEdit(int id) {
  auto* edit = Dialog::Named(new QLineEdit, id);
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
  return edit;
}

}  // namespace

// --- FTP folders -----------------------------------------------------------------------------------

int FtpFolderModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and table cells have no children. The count is read live from the
  // dialog's vector, so each change to that must be followed by Reset.
  return parent.isValid() ? 0 : static_cast<int>(folders_.size());
}

int FtpFolderModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant FtpFolderModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the vector too, since an index taken before a deletion may lie past
  // its end.
  if (!index.isValid() || role != Qt::DisplayRole || static_cast<size_t>(index.row()) >= folders_.size()) return {};
  const CFtpFolder& f = folders_[static_cast<size_t>(index.row())];
  return ToQt(index.column() == 0 ? f.m_Name : f.m_Path);
}

QVariant FtpFolderModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral("Name") : QStringLiteral("Path");
}

// Edits its own copy of the folder. The caller stores folder() only after Ok, so Cancel leaves the
// caller's entry as it was.
CFtpFolderPathDlg::CFtpFolderPathDlg(CFtpFolder folder, QWidget* parent) : Dialog(parent), folder_(std::move(folder)) {
  setWindowTitle(QStringLiteral("Specify FTP Folder Path"));
  auto* name = Dialog::Named(new QLineEdit, kName);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(name, 1);
  nameRow->addWidget(new QLabel(QStringLiteral("(for display in Quillet)")));
  auto* path = Dialog::Named(new QLineEdit, kPath);
  path->setMinimumWidth(path->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
  auto* select = Dialog::Named(new QPushButton(QStringLiteral("Select...")), kSelect);
  connect(select, &QPushButton::clicked, this, [this] { OnSelect(); });
  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(path, 1);
  pathRow->addWidget(select);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name"), nameRow);
  form->addRow(QStringLiteral("Folder path"), pathRow);
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

void CFtpFolderPathDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, folder_.m_Name);
  dx.Text(kPath, folder_.m_Path);
}

// Puts the folder of the chosen file into the path field only; folder_ takes it at the next saving
// exchange, so the user can still change the text or cancel. Returns false, with the field
// untouched, when the file dialog is cancelled.
bool CFtpFolderPathDlg::OnSelect() {
  using framework::ui::FileDialog;
  FileDialog::Request request;
  request.mode = FileDialog::SaveAs;
  request.title = QStringLiteral("Select any file in the FTP folder");
  request.defaultExt = QStringLiteral("bin");
  request.filter = QStringLiteral("All files (*.*) |*.*||");
  // Any file names the folder; nothing is written, so nothing to replace.
  request.overwritePrompt = false;
  FileDialog files(request);
  if (!files.Exec(this)) return false;
  ControlAs<QLineEdit>(kPath)->setText(ToQt(FolderOfFile(FromQt(files.path()))));
  return true;
}

// Works on the caller's vector by reference, so it must outlive the dialog. Additions, edits and
// deletions stay even if the dialog is then cancelled; only the choice of rows depends on OK.
CFtpFoldersDlg::CFtpFoldersDlg(std::vector<CFtpFolder>& folders, bool single, size_t preselected, QWidget* parent)
    : Dialog(parent), folders_(folders) {
  setWindowTitle(QStringLiteral("Select FTP Folder"));
  model_ = new FtpFolderModel(folders_, this);
  view_ = Dialog::Named(new QTableView, kList);
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(single ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->verticalHeader()->hide();
  // One line of text a folder, as in the other lists of the program.
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->setShowGrid(false);
  view_->setWordWrap(false);
  view_->horizontalHeader()->setStretchLastSection(true);
  const int width = view_->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('x')));
  view_->setMinimumSize(width, view_->fontMetrics().height() * 10);
  // The name gets 40 percent of the 60-character width, 24 characters; the stretched last section
  // gives the path the rest.
  view_->setColumnWidth(0, width * 40 / 100);
  connect(view_, &QTableView::doubleClicked, this, [this] { OnOK(); });
  auto* add = Dialog::Named(new QPushButton(QStringLiteral("Add")), kAdd);
  auto* edit = Dialog::Named(new QPushButton(QStringLiteral("Edit")), kEdit);
  auto* del = Dialog::Named(new QPushButton(QStringLiteral("Delete")), kDelete);
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
  auto* side = new QVBoxLayout;
  side->addWidget(add);
  side->addWidget(edit);
  side->addWidget(del);
  side->addStretch(1);
  auto* body = new QHBoxLayout;
  body->addWidget(view_, 1);
  body->addLayout(side);
  auto* top = new QVBoxLayout(this);
  top->addLayout(body);
  top->addWidget(MakeOkCancel());
  // A remembered row may lie past the end of a list that has become shorter; then nothing is
  // selected.
  if (preselected < folders_.size()) SelectRow(static_cast<int>(preselected));
  auto enables = [this, edit, del] {
    const bool any = view_->selectionModel()->hasSelection();
    edit->setEnabled(any);
    del->setEnabled(any);
  };
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, enables);
  // The signal reports changes only, so the first state of Edit and Delete is set by a direct
  // call.
  enables();
}

// Makes row the only selected row and the current one. Rows out of range are ignored, which lets
// OnDelete pass -1 for an emptied list.
void CFtpFoldersDlg::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const QModelIndex index = model_->index(row, 0);
  view_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  view_->setCurrentIndex(index);
}

std::vector<size_t> CFtpFoldersDlg::selectedRows() const {
  std::vector<size_t> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) rows.push_back(static_cast<size_t>(i.row()));
  // Qt promises no order for the selected rows, while OnEdit, OnDelete and ChooseFtpFolders take
  // the front one as the lowest.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CFtpFoldersDlg::OnAdd() {
  CFtpFolderPathDlg dlg(CFtpFolder{}, this);
  if (dlg.Exec() != result::Ok) return;
  folders_.push_back(dlg.folder());
  // The reset drops the view's selection, so the new row is selected after it: with 3 folders
  // before, the new one is row 3.
  model_->Reset();
  SelectRow(static_cast<int>(folders_.size()) - 1);
}

// When several rows are selected, only the lowest is edited. The entry changes only on Ok, and its
// row is selected again after the reset.
void CFtpFoldersDlg::OnEdit() {
  const auto rows = selectedRows();
  if (rows.empty()) return;
  CFtpFolderPathDlg dlg(folders_[rows.front()], this);
  if (dlg.Exec() != result::Ok) return;
  folders_[rows.front()] = dlg.folder();
  model_->Reset();
  SelectRow(static_cast<int>(rows.front()));
}

void CFtpFoldersDlg::OnDelete() {
  const auto rows = selectedRows();
  if (rows.empty()) return;
  // Erasing from the highest row down keeps the lower indices right. With rows 1 and 3 of 5, row 3
  // goes first and 1 still names the same folder; in the other order the second erase would hit
  // the wrong one.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    folders_.erase(folders_.begin() + static_cast<std::ptrdiff_t>(*it));
  model_->Reset();
  // Selects the folder that moved up into the first gap, or the last one if the gap was at the
  // end. Deleting rows 3 and 4 of 5 leaves 3 folders, so min(3, 2) gives row 2.
  SelectRow(std::min(static_cast<int>(rows.front()), static_cast<int>(folders_.size()) - 1));
}

void CFtpFoldersDlg::OnOK() {
  selected_ = selectedRows();
  EndDialog(result::Ok);
}

// OK with nothing selected gives an empty vector, not nullopt, and leaves remembered alone.
// folders may have been changed even when nullopt comes back.
std::optional<std::vector<size_t>> ChooseFtpFolders(std::vector<CFtpFolder>& folders, bool single,
                                                    size_t& remembered, QWidget* parent) {
  CFtpFoldersDlg dlg(folders, single, remembered, parent);
  if (dlg.Exec() != result::Ok) return std::nullopt;
  auto rows = dlg.selectedRows();
  if (!rows.empty()) remembered = rows.front();
  return rows;
}

// --- Number entry ------------------------------------------------------------------------------------------

CNumberEntryDlg::CNumberEntryDlg(Kind kind, NumberRange range, bool showDeleteAll, QWidget* parent)
    : Dialog(parent), range_(range), showDeleteAll_(showDeleteAll) {
  const bool format = kind == LabelFormat;
  setWindowTitle(format ? QStringLiteral("Specify Label Format Number") : QStringLiteral("Specify Field Title Number"));
  auto* form = new QFormLayout;
  form->addRow(format ? QStringLiteral("Format No.") : QStringLiteral("Field Title No."), NumberEdit(kNumber));
  auto* all = Dialog::Named(new QCheckBox(QStringLiteral("Delete All")), kDeleteAll);
  // The box is made even when it is hidden, because DoDataExchange exchanges it in either case.
  all->setVisible(showDeleteAll);
  connect(all, &QCheckBox::clicked, this, [this] { UpdateEnables(); });
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(all);
  top->addWidget(MakeOkCancel());
}

void CNumberEntryDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  UpdateEnables();
}

void CNumberEntryDlg::UpdateEnables() {
  // The box counts only when it is offered; otherwise the number stays enabled.
  Control(kNumber)->setEnabled(!(showDeleteAll_ && ControlAs<QCheckBox>(kDeleteAll)->isChecked()));
}

void CNumberEntryDlg::DoDataExchange(DataExchange& dx) {
  // The box goes through a local, so a hidden one cannot turn deleteAll_ on. This is settled
  // before the number, whose check depends on it.
  bool all = deleteAll_;
  dx.Check(kDeleteAll, all);
  if (dx.saving()) deleteAll_ = showDeleteAll_ && all;
  // A disabled number is not asked for.
  if (!dx.saving() || !deleteAll_) dx.UInt(kNumber, m_Number, range_.min, range_.max);
  // number_ changes only after a save without errors. With Delete All it takes whatever m_Number
  // held, but number() returns 0 then.
  if (dx.saving() && !dx.failed()) number_ = m_Number;
}

// --- Recieve Data from Scale --------------------------------------------------------------------------------

CReceiveDataDlg::CReceiveDataDlg(ReceiveOptions options, uint16_t model, NumberRange formatRange, QWidget* parent)
    : Dialog(parent), o_(options), model_(model), formatRange_(formatRange) {
  setWindowTitle(QStringLiteral("Recieve Data from Scale"));
  auto* grid = new QGridLayout;
  struct Row {
    int check, all, number;
    const char *checkText, *allText, *numberText;
  };
  const Row rows[] = {
      {kFormats, kAllFormats, kFormatNo, "Label formats", "All formats", "Format No."},
      {kLogos, kAllLogos, kLogoNo, "Logos (bitmaps)", "All logos", "Logo No."},
      {kTitles, kAllTitles, kTitleNo, "Field Titles", "All titles", "Title No."},
  };
  int r = 0;
  for (const Row& row : rows) {
    auto* check = Dialog::Named(new QCheckBox(QString::fromLatin1(row.checkText)), row.check);
    auto* all = Dialog::Named(new QCheckBox(QString::fromLatin1(row.allText)), row.all);
    connect(check, &QCheckBox::clicked, this, [this] { ApplyRules(); });
    connect(all, &QCheckBox::clicked, this, [this] { ApplyRules(); });
    grid->addWidget(check, r, 0);
    grid->addWidget(all, r, 1);
    grid->addWidget(new QLabel(QString::fromLatin1(row.numberText)), r, 2);
    grid->addWidget(NumberEdit(row.number), r, 3);
    ++r;
  }
  auto* note = new QLabel(QStringLiteral(
      "*: Receiving data from the scale will overwrite database labels or logos with the same label/logo/title "
      "number."));
  note->setWordWrap(true);
  auto* top = new QVBoxLayout(this);
  top->addLayout(grid);
  top->addWidget(note);
  top->addWidget(MakeOkCancel());
}

void CReceiveDataDlg::OnInitDialog() {
  formatNo_ = o_.formatNo;
  logoNo_ = o_.logoNo;
  titleNo_ = o_.titleNo;
  // The options are fitted to the model first. ApplyRules comes last because it copies the check
  // boxes back into o_; run before the boxes hold the options, it would overwrite them.
  ApplyReceiveRules(o_, model_);
  Dialog::OnInitDialog();
  ApplyRules();
}

// Reads the six boxes into o_, lets ApplyReceiveRules fit the options to the model and enables the
// controls by its answer. Runs at the start, after a click on a box and before OK is checked.
void CReceiveDataDlg::ApplyRules() {
  auto checked = [this](int id) { return ControlAs<QCheckBox>(id)->isChecked(); };
  o_.formats = checked(kFormats);
  o_.allFormats = checked(kAllFormats);
  o_.logos = checked(kLogos);
  o_.allLogos = checked(kAllLogos);
  o_.titles = checked(kTitles);
  o_.allTitles = checked(kAllTitles);
  const ReceiveEnables e = ApplyReceiveRules(o_, model_);
  // The rules may change titles, so the box follows o_. setChecked does not emit clicked, so
  // ApplyRules is not called again from here.
  ControlAs<QCheckBox>(kTitles)->setChecked(o_.titles);
  Control(kAllFormats)->setEnabled(e.allFormats);
  Control(kFormatNo)->setEnabled(e.formatNo);
  Control(kAllLogos)->setEnabled(e.allLogos);
  Control(kLogoNo)->setEnabled(e.logoNo);
  Control(kTitles)->setEnabled(e.titles);
  Control(kAllTitles)->setEnabled(e.allTitles);
  Control(kTitleNo)->setEnabled(e.titleNo);
}

void CReceiveDataDlg::DoDataExchange(DataExchange& dx) {
  // The boxes are exchanged before the numbers because, when saving, the tests below use their new
  // values.
  dx.Check(kFormats, o_.formats);
  dx.Check(kAllFormats, o_.allFormats);
  dx.Check(kLogos, o_.logos);
  dx.Check(kAllLogos, o_.allLogos);
  dx.Check(kTitles, o_.titles);
  dx.Check(kAllTitles, o_.allTitles);
  // Only the numbers in use are checked: a disabled field cannot be mended.
  const bool saving = dx.saving();
  // Loading fills the number in any case; saving checks it only if its kind is ticked without its
  // "All" box. With both format boxes ticked, a bad format number does not hold up OK.
  if (!saving || (o_.formats && !o_.allFormats)) dx.UInt(kFormatNo, formatNo_, formatRange_.min, formatRange_.max);
  if (!saving || (o_.logos && !o_.allLogos)) dx.UInt(kLogoNo, logoNo_, kLogoNumberRange.min, kLogoNumberRange.max);
  if (!saving || (o_.titles && !o_.allTitles))
    dx.UInt(kTitleNo, titleNo_, kTitleNumberRange.min, kTitleNumberRange.max);
  // The three numbers reach o_ together or not at all; a failed check leaves the earlier ones.
  if (saving && !dx.failed()) {
    o_.formatNo = formatNo_;
    o_.logoNo = logoNo_;
    o_.titleNo = titleNo_;
  }
}

// The dialog closes only after the rules are applied, the fields in use pass their checks and the
// options as a whole are accepted. Each early return leaves it open with the user's entries.
void CReceiveDataDlg::OnOK() {
  ApplyRules();
  if (!UpdateData(true)) return;
  switch (CheckReceiveOptions(o_, model_)) {
    case ReceiveCheck::NothingSelected:
      MessageBox::Show(ToQt(LinkDialogMessage(62067)), MessageBox::Ok, MessageBox::Warning, this);
      return;
    // Only Yes goes on to close; another answer returns to the dialog, where titles can still be
    // ticked.
    case ReceiveCheck::AskFormatsWithoutTitles:
      if (MessageBox::Show(ToQt(LinkDialogMessage(62084)), MessageBox::YesNo, MessageBox::Warning, this) !=
          result::Yes)
        return;
      break;
    case ReceiveCheck::Ok:
      break;
  }
  EndDialog(result::Ok);
}

// --- Scale Communications Status ------------------------------------------------------------------------------

CCommsStatusDlg::CCommsStatusDlg(CIdEnqLinkList& list, NetLinkDocument* doc, QWidget* parent)
    : Dialog(parent), list_(list), doc_(doc) {
  setWindowTitle(QStringLiteral("Scale Communications Status"));
  model_ = new QStandardItemModel(0, 3, this);
  model_->setHorizontalHeaderLabels({QStringLiteral("Scale"), QStringLiteral("Enabled?"), QStringLiteral("Connected?")});
  view_ = Dialog::Named(new QTreeView, kList);
  view_->setModel(model_);
  view_->setRootIsDecorated(false);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setAllColumnsShowFocus(true);
  // 235 dialog units split three fifths, one fifth, one fifth.
  const int unit = view_->fontMetrics().averageCharWidth();
  // 35 + 12 + 12 makes 59 character widths; the minimum width of 62 below leaves 3 to spare.
  view_->setColumnWidth(0, unit * 35);
  view_->setColumnWidth(1, unit * 12);
  view_->setColumnWidth(2, unit * 12);
  view_->setMinimumSize(unit * 62, view_->fontMetrics().height() * 10);
  auto* test = Dialog::Named(new QPushButton(QStringLiteral("Test Link")), kTest);
  auto* enable = Dialog::Named(new QPushButton(QStringLiteral("Enable Link")), kEnable);
  auto* disable = Dialog::Named(new QPushButton(QStringLiteral("Disable Link")), kDisable);
  auto* close = Dialog::Named(new QPushButton(QStringLiteral("Close")), kClose);
  connect(test, &QPushButton::clicked, this, [this] { OnTest(); });
  connect(enable, &QPushButton::clicked, this, [this] { OnEnable(true); });
  connect(disable, &QPushButton::clicked, this, [this] { OnEnable(false); });
  // Enabling and disabling take effect at each click, so closing has nothing to save and ends with
  // Ok directly.
  connect(close, &QPushButton::clicked, this, [this] { EndDialog(result::Ok); });
  auto* side = new QVBoxLayout;
  side->addWidget(test);
  side->addWidget(enable);
  side->addWidget(disable);
  side->addStretch(1);
  side->addWidget(close);
  auto* top = new QHBoxLayout(this);
  top->addWidget(view_, 1);
  top->addLayout(side);
}

void CCommsStatusDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  // What the scales answer now, before the rows are shown.
  list_.Test(nullptr, doc_);
  Refresh();
  // At this first filling there is no earlier selection to restore, so the first row is selected
  // to give the buttons something to act on.
  if (!rows_.empty()) SelectRows({0});
}

// Rebuilds rows_ and the model together, so that row n of the view is rows_[n]; SelectedRows
// depends on this.
void CCommsStatusDlg::Refresh() {
  // Emptying the model loses the selection, so the row numbers are noted first and selected again
  // at the end. They are positions, not scales: if the list changed its order, the same positions
  // are selected.
  std::vector<int> selected;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows()) selected.push_back(i.row());
  rows_ = StatusRows(list_);
  model_->setRowCount(0);
  auto yesNo = [](bool b) { return new QStandardItem(b ? QStringLiteral("Yes") : QStringLiteral("No")); };
  for (const StatusRow& r : rows_)
    model_->appendRow({new QStandardItem(ToQt(r.name)), yesNo(r.enabled), yesNo(r.connected)});
  SelectRows(selected);
}

void CCommsStatusDlg::SelectRows(const std::vector<int>& rows) {
  view_->clearSelection();
  for (int r : rows) {
    if (r < 0 || r >= model_->rowCount()) continue;
    view_->selectionModel()->select(model_->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection, so several rows stay
    // selected. Asked for rows 0, 2 and 7 of a 3-row list, this selects 0 and 2 and leaves 2
    // current.
    view_->selectionModel()->setCurrentIndex(model_->index(r, 0), QItemSelectionModel::NoUpdate);
  }
}

// Returns copies, which stay usable when Refresh replaces rows_.
std::vector<StatusRow> CCommsStatusDlg::SelectedRows() const {
  std::vector<StatusRow> rows;
  for (const QModelIndex& i : view_->selectionModel()->selectedRows())
    if (static_cast<size_t>(i.row()) < rows_.size()) rows.push_back(rows_[static_cast<size_t>(i.row())]);
  return rows;
}

void CCommsStatusDlg::OnTest() {
  const auto rows = SelectedRows();
  if (rows.empty()) return;
  const uint32_t r = TestStatusRows(list_, rows, doc_);
  if (r != 0) {
    // A result other than 0 is looked up as a text; if that is empty, the bare number is shown so
    // that the message still says something.
    const std::string& text = NetLinkTexts().Get(r);
    MessageBox::Show(text.empty() ? QString::number(r) : ToQt(text), MessageBox::Ok, MessageBox::Warning, this);
  }
  // Also done after a failure, since the test may have changed what the rows show.
  Refresh();
}

void CCommsStatusDlg::OnEnable(bool enable) {
  // The selection is passed on as it is, even when empty. Refresh then shows the state the list
  // reports, not the one asked for.
  EnableStatusRows(list_, SelectedRows(), enable);
  Refresh();
}

}  // namespace netlink::ui
