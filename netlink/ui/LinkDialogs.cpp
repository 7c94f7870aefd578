/*
 * Builds the Qt dialogs for scale links and connects them to the models that hold the rules.
 * CLinksDlg shows the link list and passes Add, Edit and Delete to its model, which can call back
 * through SpecifyNewScale, Message and AskOkCancel. CHalvexLinkDlg edits a copy of one link's
 * settings, and the caller's settings change only when it ends with Ok. CSelectScaleDlg returns
 * the ID of one chosen scale. Small wrappers at the end of each part run a dialog and turn its
 * result into a plain return value.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QVBoxLayout>
#include <fstream>

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "netlink/ui/NetLinkDialogs.h"
#include "recorddb/PathUtil.h"

namespace netlink::ui {

using framework::ui::DataExchange;
using framework::ui::Dialog;
using framework::ui::FromQt;
using framework::ui::MessageBox;
using framework::ui::ToQt;
namespace result = framework::ui::result;

namespace {

QString MessageText(uint32_t id) { return ToQt(LinkDialogMessage(id)); }

}  // namespace

// --- IpAddressEdit ---------------------------------------------------------------------------

IpAddressEdit::IpAddressEdit(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (size_t i = 0; i < 4; ++i) {
    auto* part = new QLineEdit;
    part->setMaxLength(3);
    // The validator checks what is typed, not text set from code, so GetAddress limits the value
    // again.
    part->setValidator(new QIntValidator(0, 255, part));
    part->setAlignment(Qt::AlignCenter);
    part->setMinimumWidth(part->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    parts_[i] = part;
    row->addWidget(part);
    if (i < 3) row->addWidget(new QLabel(QStringLiteral(".")));
  }
}

// Gives each part an ID of its own, which lets a dialog's data exchange reach the four parts as
// separate fields. A dialog that uses SetAddress and GetAddress does not need this.
void IpAddressEdit::SetPartIds(std::array<int, 4> ids) {
  for (size_t i = 0; i < 4; ++i) Dialog::SetId(*parts_[i], ids[i]);
}

void IpAddressEdit::SetAddress(const uint16_t ip[4]) {
  for (size_t i = 0; i < 4; ++i) parts_[i]->setText(QString::number(ip[i]));
}

// Returns the index of the first blank part, 0 to 3, or -1 when all are filled. GetAddress reads a
// blank as 0, so a caller that must tell the two apart has to ask here first.
int IpAddressEdit::FirstEmptyPart() const {
  for (size_t i = 0; i < 4; ++i)
    if (parts_[i]->text().trimmed().isEmpty()) return static_cast<int>(i);
  return -1;
}

void IpAddressEdit::GetAddress(uint16_t ip[4]) const {
  // Text that is no number becomes 0 and anything above 255 becomes 255: a part set to 300 by
  // SetAddress is read back as 255.
  for (size_t i = 0; i < 4; ++i) ip[i] = static_cast<uint16_t>(std::min(255u, parts_[i]->text().toUInt()));
}

// --- Specify New Scale -------------------------------------------------------------------------

CNewScaleDlg::CNewScaleDlg(uint16_t model, QWidget* parent) : Dialog(parent), model_(model) {
  setWindowTitle(QStringLiteral("Specify New Scale"));
  struct Button {
    int id;
    const char* text;
    uint16_t model;
  };
  static const Button kButtons[] = {
      {kZentaQZ, "ZentaQZ", 6},          {kKv620Qz, "KV-620(QZ)", 8},  {kRuvo, "Ruvo/Pelk-81/Tarrow-81", 9},
      {kKv620, "KV-620", 10},            {kMabryChina, "Mabry-84 (China)", 14}, {kMabry, "Mabry-84", 15},
      {kLisk, "Lisk-67 alpha", 11},
  };
  auto* group = new QGroupBox(QStringLiteral("Scale type"));
  auto* radios = new QVBoxLayout(group);
  QRadioButton* kv620 = nullptr;
  bool checked = false;
  for (const Button& b : kButtons) {
    auto* radio = Dialog::Named(new QRadioButton(QString::fromLatin1(b.text)), b.id);
    const uint16_t m = b.model;
    // Qt sends clicked only for a user's click, so the setChecked calls below leave model_ alone.
    // It is also sent for a button that is already checked, which is how the user can confirm the
    // fallback button and take over its model, 10.
    connect(radio, &QRadioButton::clicked, this, [this, m] { model_ = m; });
    if (b.model == model) {
      radio->setChecked(true);
      checked = true;
    }
    // Kept for the fallback after the loop. The table must go on holding an entry with this ID, or
    // the pointer stays null when no button matches the model.
    if (b.id == kKv620) kv620 = radio;
    radios->addWidget(radio);
  }
  // A model without a button shows "KV-620" but keeps its code until a
  // button is clicked.
  if (!checked) kv620->setChecked(true);
  address_ = Dialog::Named(new IpAddressEdit, kAddress);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("IP address"), address_);
  auto* top = new QVBoxLayout(this);
  top->addWidget(group);
  top->addLayout(form);
  top->addWidget(MakeOkCancel());
}

// Returning without EndDialog keeps the dialog open with the cursor in the blank part. The address
// is copied into ip_ before the dialog ends because SpecifyNewScale reads it from there
// afterwards.
void CNewScaleDlg::OnOK() {
  const int empty = address_->FirstEmptyPart();
  if (empty >= 0) {
    MessageBox::Show(QStringLiteral("Please enter all four parts of the IP address."), MessageBox::Ok,
                     MessageBox::Warning, this);
    address_->part(empty)->setFocus();
    return;
  }
  address_->GetAddress(ip_);
  EndDialog(result::Ok);
}

// --- Scales Comms Link (TCP/IP) ------------------------------------------------------------------

CHalvexLinkDlg::CHalvexLinkDlg(HalvexLinkSettings settings, QWidget* parent)
    : Dialog(parent), s_(std::move(settings)) {
  setWindowTitle(QStringLiteral("Scales Comms Link (TCP/IP)"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Link number"), Dialog::Named(new QLabel(QString::number(s_.linkId)), kLinkNumber));
  form->addRow(QStringLiteral("Link name"), Dialog::Named(new QLineEdit, kName));
  auto* types = Dialog::Named(new QComboBox, kScaleType);
  for (const ScaleModelChoice& c : ScaleModelChoices()) types->addItem(QString::fromLatin1(c.text));
  // Qt sends activated only when the user picks an entry. The setCurrentIndex in OnInitDialog
  // therefore does not run OnScaleType, which would replace the stored port with the model's own.
  connect(types, &QComboBox::activated, this, [this](int index) { OnScaleType(index); });
  form->addRow(QStringLiteral("Scale type"), types);
  auto* address = new IpAddressEdit;
  address->SetPartIds({kIp1, kIp2, kIp3, kIp4});
  form->addRow(QStringLiteral("IP address"), address);
  auto* port = Dialog::Named(new QLineEdit, kPort);
  port->setMaxLength(5);
  form->addRow(QStringLiteral("Port"), port);
  auto* timeout = Dialog::Named(new QSpinBox, kTimeout);
  timeout->setRange(kTimeoutMin, kTimeoutMax);
  timeout->setSuffix(QStringLiteral(" s"));
  form->addRow(QStringLiteral("Communication time-out"), timeout);

  auto* enable = Dialog::Named(new QCheckBox(QStringLiteral("&Enable Link")), kEnable);
  // The change goes into the dialog's copy at once, and a cancelled dialog drops it together with
  // that copy.
  connect(enable, &QCheckBox::clicked, this, [this](bool on) { s_.enabled = on; });
  auto* log = Dialog::Named(new QCheckBox(QStringLiteral("Comms &log ON?")), kLogOn);
  connect(log, &QCheckBox::clicked, this, [this](bool on) {
    s_.logOn = on;
    // Switching the log on without a file opens the file dialog right away. A path chosen earlier
    // is kept without asking.
    if (on && s_.logPath.empty()) OnChangeFile();
  });
  auto* change = Dialog::Named(new QPushButton(QStringLiteral("&Change File...")), kChangeFile);
  connect(change, &QPushButton::clicked, this, [this] { OnChangeFile(); });
  logFile_ = Dialog::Named(new QLabel, kLogFile);
  logFile_->setWordWrap(true);
  logFile_->setMinimumWidth(logFile_->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
  auto* logRow = new QHBoxLayout;
  logRow->addWidget(log);
  logRow->addStretch(1);
  logRow->addWidget(change);
  auto* fileForm = new QFormLayout;
  fileForm->addRow(QStringLiteral("Log file:"), logFile_);

  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  top->addWidget(enable);
  top->addLayout(logRow);
  top->addLayout(fileForm);
  top->addWidget(MakeOkCancel());
}

// The port and the address are edited through wider members because the exchange works with
// unsigned ints. These and the time-out are filled first, so they are ready when the base class's
// OnInitDialog runs at the end.
void CHalvexLinkDlg::OnInitDialog() {
  port_ = s_.port;
  for (size_t i = 0; i < 4; ++i) ip_[i] = s_.ip[i];
  // A stored time-out outside the range of the spin box is moved to the nearest limit, and that
  // limit is what OK then saves.
  timeout_ = std::clamp(static_cast<int>(s_.timeoutSetting), kTimeoutMin, kTimeoutMax);
  ControlAs<QCheckBox>(kEnable)->setChecked(s_.enabled);
  ControlAs<QCheckBox>(kLogOn)->setChecked(s_.logOn);
  ControlAs<QComboBox>(kScaleType)->setCurrentIndex(ScaleModelIndex(s_.modelCode));
  logFile_->setText(s_.logPath.empty() ? QStringLiteral("No file selected")
                                       : ToQt(recorddb::AbbreviatePath(s_.logPath, 60)));
  Dialog::OnInitDialog();
}

void CHalvexLinkDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kName, s_.name);
  dx.UInt(kPort, port_, 0, 65535);
  const int ids[4] = {kIp1, kIp2, kIp3, kIp4};
  for (size_t i = 0; i < 4; ++i) dx.UInt(ids[i], ip_[i], 0, 255);
  dx.Int(kTimeout, timeout_, kTimeoutMin, kTimeoutMax);
  // The numbers move into the settings only when saving and after every field has passed, so a bad
  // port cannot leave a half-changed address. The ranges given above also make the narrowing casts
  // below lossless.
  if (dx.saving() && !dx.failed()) {
    s_.port = static_cast<uint16_t>(port_);
    for (size_t i = 0; i < 4; ++i) s_.ip[i] = static_cast<uint16_t>(ip_[i]);
    s_.timeoutSetting = static_cast<uint32_t>(timeout_);
    s_.enabled = ControlAs<QCheckBox>(kEnable)->isChecked();
    s_.logOn = ControlAs<QCheckBox>(kLogOn)->isChecked();
  }
}

// Picking a type replaces whatever stands in the port field with the port of that type, even a
// number the user typed. Only the text changes here; the stored port follows when the fields are
// saved. An index outside the choices changes nothing.
void CHalvexLinkDlg::OnScaleType(int index) {
  const auto& choices = ScaleModelChoices();
  if (index < 0 || static_cast<size_t>(index) >= choices.size()) return;
  s_.modelCode = choices[static_cast<size_t>(index)].model;
  ControlAs<QLineEdit>(kPort)->setText(QString::number(choices[static_cast<size_t>(index)].port));
}

// Returns false only when the user cancels, and then the path and the file stay as they were.
bool CHalvexLinkDlg::OnChangeFile() {
  using framework::ui::FileDialog;
  FileDialog::Request request;
  request.mode = FileDialog::SaveAs;
  request.title = QStringLiteral("Select Log File");
  request.defaultExt = QStringLiteral("txt");
  request.fileName = s_.logPath.empty() ? QStringLiteral("*.txt") : ToQt(s_.logPath);
  request.filter = QStringLiteral("Text files (*.txt) |*.txt|All files (*.*) |*.*||");
  request.overwritePrompt = true;
  FileDialog files(request);
  if (!files.Exec(this)) return false;
  const std::string chosen = FromQt(files.path());
  // Choosing the current log again must stop here, because the lines below would empty it.
  if (chosen == s_.logPath) return true;
  s_.logPath = chosen;
  // Opening with trunc creates the file or empties an existing one, and the temporary stream
  // closes it again at once. This happens on choosing the file and does not wait for the dialog's
  // OK.
  std::ofstream(files.fsPath(), std::ios::binary | std::ios::trunc);
  logFile_->setText(ToQt(recorddb::AbbreviatePath(s_.logPath, 40)));
  return true;
}

// The dialog works on its own copy, so the caller's settings are untouched when this returns
// false.
bool QtLinkSettingsPrompt::Run(HalvexLinkSettings& settings) {
  CHalvexLinkDlg dlg(settings, parent_);
  if (dlg.Exec() != result::Ok) return false;
  settings = dlg.settings();
  return true;
}

// --- Communication Links -----------------------------------------------------------------------------

int LinkListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent means a row of the list, and rows have no children, so Qt must get 0 for it.
  return parent.isValid() ? 0 : static_cast<int>(model_.size());
}

QVariant LinkListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return ToQt(model_.LineText(static_cast<size_t>(index.row())));
}

// The model receives this dialog as its user interface while the dialog is still being built, so
// the model's constructor must not call back into it.
CLinksDlg::CLinksDlg(CIdEnqLinkList& list, std::filesystem::path logFolder, QWidget* parent)
    : Dialog(parent), prompt_(this), model_(list, list.GeneralModel(), std::move(logFolder), *this) {
  setWindowTitle(QStringLiteral("Communication Links"));
  rows_ = new LinkListModel(model_, this);
  view_ = Dialog::Named(new QListView, kList);
  view_->setModel(rows_);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setMinimumSize(view_->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))),
                        view_->fontMetrics().height() * 10);
  // A double click edits the selected row. The index that Qt reports is not used.
  connect(view_, &QListView::doubleClicked, this, [this] { OnEdit(); });
  auto* add = Dialog::Named(new QPushButton(QStringLiteral("Add")), kAdd);
  auto* edit = Dialog::Named(new QPushButton(QStringLiteral("Edit")), kEdit);
  auto* del = Dialog::Named(new QPushButton(QStringLiteral("Delete")), kDelete);
  close_ = Dialog::Named(new QPushButton(QStringLiteral("Cancel")), kClose);
  connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
  // The result is Ok whatever the button's text says, and Refresh changes that text. OnCancel is
  // the path that gives Cancel.
  connect(close_, &QPushButton::clicked, this, [this] { EndDialog(result::Ok); });
  // This has to follow setModel, which gives the view a new selection model; a connection made
  // earlier would be tied to the wrong object.
  connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Refresh(); });
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(edit);
  buttons->addWidget(del);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* body = new QHBoxLayout;
  body->addWidget(view_, 1);
  body->addLayout(buttons);
  auto* top = new QVBoxLayout(this);
  top->addLayout(body);
  top->addWidget(new QLabel(QStringLiteral("*:   Currently enabled")));
  // Selecting a row triggers Refresh, which uses the buttons, so this waits until they exist and
  // are laid out. The direct call after it covers an empty list, where no selection change is
  // sent.
  Select(model_.size() ? std::optional<size_t>(0) : std::nullopt);
  Refresh();
}

// Returns -1 when nothing is selected. OnEdit and OnDelete test for that before they turn the row
// into an unsigned index.
int CLinksDlg::selectedRow() const {
  const auto rows = view_->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.front().row();
}

// Without a row the list is left with no selection, as after the last link is deleted. The current
// index is set too, so that the keyboard continues from the selected row.
void CLinksDlg::Select(std::optional<size_t> row) {
  view_->clearSelection();
  if (row) {
    const QModelIndex index = rows_->index(static_cast<int>(*row));
    view_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    view_->setCurrentIndex(index);
  }
}

// Brings the buttons in line with the selection and the model. The handlers also call it directly,
// because the text of the close button can change while the selection stays the same.
void CLinksDlg::Refresh() {
  const bool any = selectedRow() >= 0;
  Control(kEdit)->setEnabled(any);
  Control(kDelete)->setEnabled(any);
  close_->setText(ToQt(model_.CloseText()));
}

void CLinksDlg::OnCancel() { EndDialog(result::Cancel); }

void CLinksDlg::OnAdd() {
  const auto added = model_.Add();
  if (!added) return;
  // The view has to learn of the new row before it can be selected, and a Qt model reset drops the
  // old selection, so Reset comes before Select.
  rows_->Reset();
  Select(added);
  Refresh();
}

void CLinksDlg::OnEdit() {
  const int row = selectedRow();
  if (row < 0) return;
  if (model_.Edit(static_cast<size_t>(row))) {
    rows_->Reset();
    Select(static_cast<size_t>(row));
  }
  Refresh();
}

void CLinksDlg::OnDelete() {
  const int row = selectedRow();
  if (row < 0) return;
  bool deleted = false;
  // The flag is needed because an empty result alone is unclear: it may mean that nothing was
  // deleted or that no row is left to select.
  const auto next = model_.Delete(static_cast<size_t>(row), &deleted);
  if (deleted) {
    rows_->Reset();
    Select(next);
  }
  Refresh();
}

std::optional<LinksEditUi::NewScale> CLinksDlg::SpecifyNewScale(uint16_t model) {
  CNewScaleDlg dlg(model, this);
  if (dlg.Exec() != result::Ok) return std::nullopt;
  NewScale n;
  n.model = dlg.model();
  // The address is copied out because the dialog that holds it is destroyed on return.
  std::copy(dlg.ip(), dlg.ip() + 4, n.ip);
  return n;
}

void CLinksDlg::Message(uint32_t id) { MessageBox::Show(MessageText(id), MessageBox::Ok, MessageBox::Warning, this); }

bool CLinksDlg::AskOkCancel(uint32_t id) {
  return MessageBox::Show(MessageText(id), MessageBox::OkCancel, MessageBox::Question, this) == result::Ok;
}

// Without a folder the current directory is used. The return value tells whether the list was
// changed, however the dialog was closed, so the result of Exec is not looked at.
bool QtLinksEditor::Edit(CIdEnqLinkList& list) {
  CLinksDlg dlg(list, folder_.empty() ? std::filesystem::current_path() : folder_, parent_);
  dlg.Exec();
  return dlg.changed();
}

// --- Select Scale ------------------------------------------------------------------------------------------

CSelectScaleDlg::CSelectScaleDlg(std::vector<ScaleLine> lines, QWidget* parent)
    : Dialog(parent), lines_(std::move(lines)) {
  setWindowTitle(QStringLiteral("Select Scale"));
  QStringList texts;
  // Reads the member, since the parameter was moved from above. The texts keep the order of
  // lines_, so a row number in the view is also an index into lines_.
  for (const ScaleLine& l : lines_) texts << ToQt(l.text);
  auto* model = new QStringListModel(texts, this);
  // Made a child before the buttons so that Tab reaches the list first.
  view_ = Dialog::Named(new QListView(this), kList);
  view_->setModel(model);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setMinimumSize(view_->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('x'))),
                        view_->fontMetrics().height() * 8);
  if (!lines_.empty()) view_->setCurrentIndex(model->index(0));
  connect(view_, &QListView::doubleClicked, this, [this] { OnOK(); });
  auto* box = MakeOkCancel();
  // Controls are named by their ID number, which is how the OK button can be found here. If there
  // is no such button, the labels stay as they are.
  if (auto* ok = findChild<QPushButton*>(QString::number(result::Ok))) ok->setText(QStringLiteral("Select"));
  auto* top = new QVBoxLayout(this);
  top->addWidget(view_);
  top->addWidget(box);
}

// Also runs on a double click. With no current row, as in an empty list, it does nothing and the
// dialog stays open until it is cancelled.
void CSelectScaleDlg::OnOK() {
  const QModelIndex index = view_->currentIndex();
  if (!index.isValid() || static_cast<size_t>(index.row()) >= lines_.size()) return;
  chosen_ = lines_[static_cast<size_t>(index.row())].scaleId;
  EndDialog(result::Ok);
}

// Returns the ID of the chosen scale, or nothing when the dialog is cancelled. The flag goes
// straight to SelectScaleLines, which decides what lines are on offer.
std::optional<uint16_t> QtScaleChooser::Choose(const CIdEnqLinkList& list, bool allAllowed) {
  CSelectScaleDlg dlg(SelectScaleLines(list, allAllowed, list.GeneralModel()), parent_);
  if (dlg.Exec() != result::Ok) return std::nullopt;
  return dlg.chosen();
}

}  // namespace netlink::ui
