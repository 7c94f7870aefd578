/*
 * Builds the four dialogs around a serial transfer and relays the record handshake between the
 * transfer worker and the link. Three of them are question forms that work on a copy of their
 * values, which the caller reads after OK. The progress dialog attaches itself to the link,
 * signals the start once it is initialised, and then answers each posted code on its own thread by
 * fetching or storing a record and signalling back. The program and the template number select
 * titles, wording and which controls exist; code that touches an optional control has to allow for
 * its absence.
 */
#include "linkprotocol/ui/CommsDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <fstream>

#include "framework/ui/FileDialog.h"
#include "framework/ui/Text.h"
#include "linkprotocol/ZentaLink.h"

namespace linkprotocol::ui {

using framework::Program;
using framework::ui::DataExchange;
using framework::ui::Dialog;
namespace result = framework::ui::result;

namespace {

// Qt selects the first item added to an empty combo box, so a list stands on its first entry until
// a stored value is loaded into it.
QComboBox* DropList(int id, const std::vector<std::string>& items, bool editable = false) {
  auto* combo = Dialog::Named(new QComboBox, id);
  for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
  combo->setEditable(editable);
  return combo;
}

// An id of 0 leaves the label without one, so it cannot be looked up later. Labels that are hidden
// or read by id pass their own.
QLabel* Static(const QString& text, int id = 0) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  if (id != 0) Dialog::SetId(*label, id);
  return label;
}

}  // namespace

// --- Scales Comms Link ------------------------------------------------------------

CCommsLinkDlg::CCommsLinkDlg(SerialLinkSettings settings, QWidget* parent)
    : Dialog(parent), s_(std::move(settings)), scaleType_(s_.scaleTypeIndex) {
  namespace ss = serial_settings;
  setWindowTitle(QStringLiteral("Scales Comms Link"));
  auto* form = new QFormLayout;
  // The port is kept as text: besides COM1..COM4 a device path may be typed.
  form->addRow(QStringLiteral("Serial Port"), DropList(kPort, ss::Ports(), true));
  form->addRow(QStringLiteral("Baud Rate"), DropList(kBaudRate, ss::BaudRates()));
  form->addRow(QStringLiteral("Data Bits"), DropList(kDataBits, ss::DataBits()));
  form->addRow(QStringLiteral("Stop Bits"), DropList(kStopBits, ss::StopBits()));
  form->addRow(QStringLiteral("Parity"), DropList(kParity, ss::ParityTexts()));
  form->addRow(QStringLiteral("Scale Type"), DropList(kScaleType, ss::ScaleTypes(s_.program)));
  auto* top = new QVBoxLayout(this);
  top->addLayout(form);
  // DoDataExchange repeats this condition; the two must agree, because the label editor's dialog
  // has no such box to exchange.
  if (s_.program == Program::DataManager)
    top->addWidget(Dialog::Named(new QCheckBox(QStringLiteral("Deletion command supported?")), kDeletion));

  auto* log = new QCheckBox(QStringLiteral("Comms log ON?"));
  Dialog::Named(log, kLogOn);
  // Only the operator's click runs the rule; loading the box does not.
  connect(log, &QCheckBox::clicked, this, [this](bool on) { OnLogToggled(on); });
  auto* change = Dialog::Named(new QPushButton(QStringLiteral("Change File...")), kChangeFile);
  connect(change, &QPushButton::clicked, this, [this] { OnChangeFile(); });
  auto* logRow = new QHBoxLayout;
  logRow->addWidget(log);
  logRow->addStretch(1);
  logRow->addWidget(change);
  top->addLayout(logRow);
  logFile_ = Static(QString(), kLogFile);
  logFile_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* fileRow = new QFormLayout;
  fileRow->addRow(QStringLiteral("Log File:"), logFile_);
  top->addLayout(fileRow);
  top->addWidget(MakeOkCancel());
  // Room for the 40 bytes the path is shortened to.
  logFile_->setMinimumWidth(logFile_->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
}

// The path label takes no part in the data exchange, so it is filled separately here.
void CCommsLinkDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  ShowLogFile();
}

// Serves both loading and saving, with dx.saving() telling them apart. Everything lands in s_, the
// dialog's own copy, so the caller's settings change only when it takes settings() back.
void CCommsLinkDlg::DoDataExchange(DataExchange& dx) {
  dx.ComboText(kPort, s_.port);
  dx.ComboText(kBaudRate, s_.baudRate);
  dx.ComboText(kDataBits, s_.dataBits);
  dx.ComboText(kStopBits, s_.stopBits);
  dx.ComboText(kParity, s_.parityText);
  // The index travels through an int because a Qt combo box without a selection has index -1. Cast
  // straight to uint16_t that would become 65535, so negative values are filtered out before the
  // store below.
  dx.ComboIndex(kScaleType, scaleType_);
  // A stored index beyond this program's list is kept as it is.
  if (dx.saving() && scaleType_ >= 0) s_.scaleTypeIndex = static_cast<uint16_t>(scaleType_);
  if (s_.program == Program::DataManager) dx.Check(kDeletion, s_.deletionSupported);
  dx.Check(kLogOn, s_.logOn);
}

// The label shows a display form only; s_.logFile keeps the full path, which OnChangeFile offers
// again and compares with.
void CCommsLinkDlg::ShowLogFile() {
  logFile_->setText(framework::ui::ToQt(serial_settings::LogFileDisplay(s_.logFile)));
}

// The flag is stored at the click, ahead of the exchange on OK, because the check below needs the
// new state. Switching the log off, or on with a file already set, opens no file choice.
void CCommsLinkDlg::OnLogToggled(bool on) {
  s_.logOn = on;
  // Cancelling the choice leaves the log on without a file: nothing is
  // logged until one is chosen.
  if (serial_settings::LogNeedsFile(s_.logOn, s_.logFile)) OnChangeFile();
}

bool CCommsLinkDlg::OnChangeFile() {
  using framework::ui::FileDialog;
  FileDialog::Request request;
  request.mode = FileDialog::SaveAs;
  request.defaultExt = QStringLiteral("txt");
  // With no file stored yet, the pattern itself is offered as the name.
  request.fileName = s_.logFile.empty() ? QStringLiteral("*.txt") : framework::ui::ToQt(s_.logFile);
  request.filter = QStringLiteral("Text files (*.txt) |*.txt|All files (*.*) |*.*||");
  FileDialog files(request);
  // A cancelled choice changes neither the stored path nor the label.
  if (!files.Exec(this)) return false;
  const std::string chosen = framework::ui::FromQt(files.path());
  // Choosing the file in use again keeps what it has logged.
  if (chosen == s_.logFile) return true;
  s_.logFile = chosen;
  // A newly chosen file starts empty.
  std::ofstream(files.fsPath(), std::ios::binary | std::ios::trunc);
  ShowLogFile();
  return true;
}

// --- Send to Zenta ------------------------------------------------------------------

CSendModeDlg::CSendModeDlg(Program program, bool addMode, QWidget* parent) : Dialog(parent), addMode_(addMode) {
  setWindowTitle(QStringLiteral("Send to Zenta"));
  auto* add = Dialog::Named(new QRadioButton(QStringLiteral("Add to existing Zenta data")), kAdd);
  auto* overwrite = Dialog::Named(new QRadioButton(QStringLiteral("Overwrite existing Zenta data")), kOverwrite);
  (addMode_ ? add : overwrite)->setChecked(true);
  // The answer follows the clicks rather than a data exchange. Setting the initial check above
  // emits no clicked signal, so addMode_ keeps the constructor's value until the operator picks a
  // button.
  connect(add, &QRadioButton::clicked, this, [this] { addMode_ = true; });
  connect(overwrite, &QRadioButton::clicked, this, [this] { addMode_ = false; });
  auto* top = new QVBoxLayout(this);
  // Adding both buttons to the dialog's layout gives them the same parent, and that is what makes
  // Qt treat them as mutually exclusive.
  top->addWidget(add);
  top->addWidget(overwrite);
  if (program == Program::DataManager)
    top->addWidget(Static(QStringLiteral("Note: keyboard and store name data are always overwritten.")));
  top->addWidget(MakeOkCancel());
  setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, QLatin1Char('x'))));
}

// --- Start Comms on Scale -------------------------------------------------------------

CStartCommsDlg::CStartCommsDlg(Program program, int templateId, QWidget* parent)
    : Dialog(parent), template_(templateId) {
  setWindowTitle(QStringLiteral("Start Comms on Scale"));
  // The template is tested before the program: 274 gives "RS-232C" and "Down Load" for either one.
  // With 239 the menu is "Communication", and the mode is "Receive Data" for the data manager and
  // "Download" for the label editor.
  const bool model6 = templateId == 274;
  const QString menu = model6 ? QStringLiteral("RS-232C") : QStringLiteral("Communication");
  const QString mode = model6                           ? QStringLiteral("Down Load")
                       : program == Program::DataManager ? QStringLiteral("Receive Data")
                                                         : QStringLiteral("Download");
  auto* top = new QVBoxLayout(this);
  top->addWidget(Static(QStringLiteral("Carry out these steps on the scale:")));
  top->addWidget(Static(QStringLiteral("1. Set the scale to Registration mode (Enter 5173 MODE)")));
  top->addWidget(Static(QStringLiteral("2. Select \"%1\" from the menu").arg(menu)));
  top->addWidget(Static(QStringLiteral("3. Select \"%1\" and press ENTER").arg(mode)));
  top->addWidget(Static(QStringLiteral("4. Then press OK below")));
  // A control's id in decimal is its object name, which the lookup below relies on. The button is
  // hidden, not deleted, so it can still be found by id.
  auto* buttons = MakeOkCancel();
  // The label editor's form has only OK (Esc still backs out).
  if (program == Program::LabelEditor)
    if (auto* cancel = findChild<QPushButton*>(QString::number(result::Cancel))) cancel->hide();
  top->addWidget(buttons);
  setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, QLatin1Char('x'))));
}

// --- Communicating with Scales ------------------------------------------------------------

CCommsProgressDlg::CCommsProgressDlg(CZentaLink& link, int templateId, ProgressOptions options, QWidget* parent)
    : Dialog(parent), link_(link), template_(templateId), program_(link.Profile().program) {
  const bool dm = program_ == Program::DataManager;
  // The label editor uses one title for both directions; only the data manager's title tells them
  // apart.
  setWindowTitle(!dm          ? QStringLiteral("Communicating with Scales")
                 : isReceive() ? QStringLiteral("Receiving from Zenta")
                               : QStringLiteral("Sending to Zenta"));
  auto* top = new QVBoxLayout(this);
  if (isReceive()) {
    const bool model6 = templateId == 275;
    const QString menu = model6 ? QStringLiteral("RS-232C") : QStringLiteral("Communication");
    const QString mode = model6 ? QStringLiteral("Up Load") : dm ? QStringLiteral("Send Data") : QStringLiteral("Upload");
    top->addWidget(Static(QStringLiteral("Now start the transfer on the scale:"), kSteps));
    top->addWidget(Static(QStringLiteral("1. Set the scale to Registration mode (Enter 5173 MODE)"), kStep1));
    top->addWidget(Static(QStringLiteral("2. Select \"%1\" from the menu").arg(menu), kStep2));
    top->addWidget(Static(QStringLiteral("3. Select \"%1\" and press ENTER").arg(mode), kStep3));
    if (dm) {
      auto* hint = Static(QString::fromLatin1(options.usaMexico ? kTotalsUsa : kTotalsOther), kProductionHint);
      hint->setVisible(options.productionTotals);
      top->addWidget(hint);
    }
    auto* receiving = Static(QStringLiteral("Receiving data from scales"), kReceiving);
    // An explicit hide survives the showing of the dialog, so this label stays out of sight until
    // FirstRecord shows it.
    receiving->hide();
    top->addWidget(receiving);
  }
  counterText_ = Static(QString(), kCounter);
  top->addWidget(counterText_);
  if (dm) {
    // The transfer animation: a busy bar, from the start of a send and from
    // the first record of a receive.
    animation_ = Dialog::Named(new QProgressBar, kAnimation);
    // A range of 0 to 0 puts a Qt progress bar into busy mode; the dialog is never told how many
    // records will come.
    animation_->setRange(0, 0);
    animation_->setTextVisible(false);
    animation_->setVisible(!isReceive());
    top->addWidget(animation_);
  }
  // There is no OK button here: the Ok result comes from the worker's closing message in
  // OnProgress.
  auto* buttons = new QDialogButtonBox(this);
  auto* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  SetId(*cancel, result::Cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  top->addWidget(buttons);
  setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, QLatin1Char('x'))));
}

// Run, OnProgress and OnCancel detach too, so DetachProgress is called repeatedly in an ordinary
// run and has to tolerate that.
CCommsProgressDlg::~CCommsProgressDlg() {
  // After this no worker message can reach the dialog.
  link_.DetachProgress();
}

// The link must be attached before Exec, because initialising the dialog signals the start and the
// worker may post from then on.
bool CCommsProgressDlg::Run() {
  link_.AttachProgress(this);
  const int r = Exec();
  link_.DetachProgress();
  return r == result::Ok;
}

void CCommsProgressDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  counterText_->setText(QString::fromLatin1(isReceive() ? kReceivedText : kSentText).arg(0));
  link_.SignalStart();
}

// Touches no member on the worker's thread; only the code is carried over. Passing the dialog as
// context object makes Qt drop calls still queued when it is destroyed.
void CCommsProgressDlg::PostProgress(uint32_t, int code, uint16_t) {
  QMetaObject::invokeMethod(this, [this, code] { OnProgress(code); }, Qt::QueuedConnection);
}

// Called once, when the counter reaches 1. The label editor has neither the production hint nor
// the animation, hence the null checks.
void CCommsProgressDlg::FirstRecord() {
  for (int id : {kSteps, kStep1, kStep2, kStep3, kProductionHint})
    if (QWidget* w = Control(id)) w->hide();
  if (QWidget* w = Control(kReceiving)) w->show();
  if (animation_) animation_->show();
}

void CCommsProgressDlg::OnProgress(int code) {
  // A message that was queued before the dialog ended finds it closed.
  if (ended_) return;
  // The worker asks for the next item. It has to be fetched before the signal, which lets the
  // worker go on and use it. The counter counts requests, so three records and the end command
  // make 4.
  if (code == 1) {
    ++counter_;
    counterText_->setText(QString::fromLatin1(kSentText).arg(counter_));
    link_.FetchRecordToSend();
    link_.SignalRecordReady();
    return;
  }
  // A record has arrived. It is stored before the signal, since the worker may go on to the next
  // one as soon as it is told.
  if (code == 2) {
    ++counter_;
    if (counter_ == 1) FirstRecord();
    counterText_->setText(QString::fromLatin1(kReceivedText).arg(counter_));
    link_.StoreReceivedRecord();
    link_.SignalRecordStored();
    return;
  }
  // Done: the data manager ends on 0 and 3, the label editor on anything else.
  if (program_ == Program::LabelEditor || code == 0 || code == 3) {
    // Messages still queued behind this one are dropped by the test at the top. The result is Ok
    // whatever the closing code was, so Run's true says that the worker ended, not how. For the
    // data manager another code, such as 4, is ignored and the dialog stays open.
    ended_ = true;
    link_.DetachProgress();
    EndDialog(result::Ok);
  }
}

// Does not stop the worker itself; Run returns false and the caller acts on that.
void CCommsProgressDlg::OnCancel() {
  ended_ = true;
  link_.DetachProgress();
  EndDialog(result::Cancel);
}

}  // namespace linkprotocol::ui
