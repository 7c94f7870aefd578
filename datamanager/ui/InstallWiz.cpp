/*
 * Leads the user through connecting a scale, choosing its serial port and receiving its data. An
 * InstallWizardModel holds the page number and decides which moves and buttons are allowed, and
 * the dialog shows the matching page of a stack after each successful move. The port chosen on
 * page 3 and the device typed for it go to the frame's Rs232 object and must be in place before
 * the model moves on. Finishing ends the dialog with its own result code, which RunInstallWizard
 * turns into true.
 */
#include "datamanager/ui/InstallWiz.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "datamanager/DmFrameModel.h"
#include "datamanager/DorrickZentaDoc.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/MessageBox.h"

namespace datamanager::ui {

namespace fu = framework::ui;

namespace {

// Builds a page with one wrapped label per text. The stretch at the end keeps the labels at the
// top and must stay the last item, since the port page removes it by position. Only the first
// label of page 233 is a heading, bold and 1.4 times as large, so 10 points become 14.
QWidget* TextPage(int templateId, const QStringList& texts) {
  auto* page = new QWidget;
  page->setObjectName(QString::number(templateId));
  auto* col = new QVBoxLayout(page);
  bool first = true;
  for (const QString& t : texts) {
    auto* l = new QLabel(t);
    l->setWordWrap(true);
    if (first && templateId == 233) {
      QFont f = l->font();
      f.setBold(true);
      f.setPointSizeF(f.pointSizeF() * 1.4);
      l->setFont(f);
    }
    first = false;
    col->addWidget(l);
  }
  col->addStretch(1);
  return page;
}

// Port indexes start at 0 and port names at 1: index 1 gives COM2.
QString ComName(int index) { return QStringLiteral("COM%1").arg(index + 1); }

}  // namespace

// The model is given the serial port and two callbacks, one to receive the data and one to show a
// warning over this dialog. The document is captured by reference and the frame is kept as one, so
// both must outlive the wizard. The pages are added in the model's order, which PageWidget and
// ShowPage rely on.
CInstallWiz::CInstallWiz(DmFrameModel& frame, CDorrickZentaDoc& doc, QWidget* parent)
    : Dialog(parent),
      frame_(frame),
      model_(
          frame.Rs232(), [&doc] { return doc.ReceiveAllForWizard(); },
          [this](uint32_t id) {
            fu::MessageBox::ShowId(id, fu::MessageBox::Ok, fu::MessageBox::Warning, {}, this);
          }) {
  setWindowTitle(QStringLiteral("Welcome to Brimvale"));
  setObjectName("CInstallWiz");
  auto* top = new QVBoxLayout(this);
  auto* caption = new QLabel(QStringLiteral("Brimvale Setup Wizard"));
  QFont cf = caption->font();
  cf.setBold(true);
  caption->setFont(cf);
  top->addWidget(caption);
  stack_ = new QStackedWidget;
  stack_->setMinimumSize(460, 240);
  stack_->addWidget(TextPage(
      233, {QStringLiteral("Welcome to Brimvale"),
            QStringLiteral("This wizard will guide you through the steps required to setup Brimvale to "
                           "work with your Zenta scale."),
            QStringLiteral("The setup procedure requires the Zenta scale.\nIf you do not have the scale "
                           "available at the moment, click <Cancel> and try again when the scale is ready."),
            QStringLiteral("If you do have the scale available, click the <Next> button when you are ready "
                           "to start.")}));
  stack_->addWidget(TextPage(
      234, {QStringLiteral("First, you need to connect the PC to the scale.\nFollow the steps listed below. "
                           "Refer to the User Guide for details."),
            QStringLiteral("1. Connect the data cable from the Zenta to a free serial port\n   on your PC."),
            QStringLiteral("2. Turn on the Zenta and wait for it to start."),
            QStringLiteral("3. When the scale is ready, click the <Next> button below.")}));
  {
    QWidget* page = TextPage(235, {QStringLiteral("Next, select the serial port you used to connect the scale.")});
    auto* col = static_cast<QVBoxLayout*>(page->layout());
    // takeAt hands the item over to the caller, so it is deleted here; a new stretch is added
    // after the device row.
    delete col->takeAt(col->count() - 1);  // the stretch goes below the radios
    const char* names[4] = {"Serial Port 1 (COM1)", "Serial Port 2 (COM2)", "Serial Port 3 (COM3)",
                            "Serial Port 4 (COM4)"};
    for (int i = 0; i < 4; ++i) {
      auto* r = new QRadioButton(QString::fromLatin1(names[i]));
      SetId(*r, InstallWizardModel::kPortRadios[i]);
      col->addWidget(r);
      // The port is chosen before the device is read, so the box shows the device of the new port.
      // The clicked signal comes only from the user, so ShowPage can set the radios without
      // choosing a port again.
      connect(r, &QRadioButton::clicked, this, [this, i] {
        model_.ChoosePort(i);
        device_->setText(QString::fromStdString(frame_.Rs232().ResolveDevice()));
      });
    }
    auto* form = new QFormLayout;
    device_ = new QLineEdit;
    device_->setObjectName("portDevice");
    device_->setMinimumWidth(220);
    device_->setToolTip(QStringLiteral("The device this port stands for on this computer"));
    form->addRow(QStringLiteral("Device for this port:"), device_);
    col->addLayout(form);
    col->addStretch(1);
    // This comes on Enter and when the box loses the focus. Next calls DeviceEdited as well, and
    // storing the same text twice does no harm.
    connect(device_, &QLineEdit::editingFinished, this, [this] { DeviceEdited(); });
    stack_->addWidget(page);
  }
  stack_->addWidget(TextPage(
      236, {QStringLiteral("Brimvale is now ready to receive data from the scale.\n\nClick the <Next> button "
                           "when you are ready and follow the instructions that appear on the screen.")}));
  stack_->addWidget(TextPage(
      237, {QStringLiteral("The scales data has been received sucessfully."),
            QStringLiteral("Click the <Finish> button to end. Brimvale will then prompt you to enter your "
                           "store name and address.")}));
  top->addWidget(stack_, 1);
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  top->addWidget(line);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  back_ = new QPushButton(QStringLiteral("< &Back"));
  SetId(*back_, kBackId);
  next_ = new QPushButton(QStringLiteral("&Next >"));
  SetId(*next_, kNextId);
  finish_ = new QPushButton(QStringLiteral("Finish"));
  SetId(*finish_, kFinishId);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  SetId(*cancel, fu::result::Cancel);
  for (QPushButton* b : {back_, next_, finish_, cancel}) {
    // Without this, Enter would press whichever button has the focus instead of the default that
    // ShowPage sets.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  next_->setDefault(true);
  top->addLayout(buttons);
  connect(back_, &QPushButton::clicked, this, [this] { Back(); });
  connect(next_, &QPushButton::clicked, this, [this] { Next(); });
  connect(finish_, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Model pages count from 1 and stack indexes from 0, so page 3 is widget 2.
QWidget* CInstallWiz::PageWidget(int page) const { return stack_->widget(page - 1); }

void CInstallWiz::OnInitDialog() { ShowPage(); }

// Reached from the Finish button and from Enter. The model's Finish tells whether the wizard may
// end now.
void CInstallWiz::OnOK() {
  // Enter presses Next on the pages before the last.
  if (!model_.Finish()) {
    Next();
    return;
  }
  EndDialog(kFinishId);
}

// Brings the dialog in line with the model, and has to follow each page change. The button bits
// decide the rest: Next and Finish share one place, so exactly one of them is visible, and that
// one is the default.
void CInstallWiz::ShowPage() {
  const int page = model_.Page();
  stack_->setCurrentIndex(page - 1);
  const int b = model_.Buttons();
  back_->setEnabled(b & InstallWizardModel::kBack);
  next_->setVisible(!(b & InstallWizardModel::kFinish));
  next_->setEnabled(b & InstallWizardModel::kNext);
  finish_->setVisible(b & InstallWizardModel::kFinish);
  (b & InstallWizardModel::kFinish ? finish_ : next_)->setDefault(true);
  // The port page is refreshed each time it is shown, so coming back to it shows the current port
  // and its device.
  if (page == 3) {
    for (int i = 0; i < 4; ++i)
      ControlAs<QRadioButton>(InstallWizardModel::kPortRadios[i])->setChecked(model_.PortIndex() == i);
    device_->setText(QString::fromStdString(frame_.Rs232().ResolveDevice()));
  }
}

// Assigns the typed device to the chosen port, both for the running program and in the settings.
// With port index 1 the device is stored under Ports/COM2, so each port keeps its own.
void CInstallWiz::DeviceEdited() {
  const QString device = device_->text().trimmed();
  // An emptied box leaves the earlier assignment as it was.
  if (device.isEmpty()) return;
  const QString com = ComName(model_.PortIndex());
  frame_.Rs232().SetPortDevice(com.toStdString(), device.toStdString());
  QSettings settings;
  settings.setValue(QStringLiteral("Ports/") + com, device);
}

// On the port page the text is taken over before the model moves, even if the box still has the
// focus. If the model refuses the move, the page stays and nothing is redrawn.
void CInstallWiz::Next() {
  if (model_.Page() == 3) DeviceEdited();
  if (model_.Next()) ShowPage();
}

void CInstallWiz::Back() {
  if (model_.Back()) ShowPage();
}

// Runs the wizard to its end and returns true only if it was finished; Cancel gives false. A
// device already entered stays assigned even then, as DeviceEdited stores it at once.
bool RunInstallWizard(QWidget* parent, DmFrameModel& frame, CDorrickZentaDoc& doc) {
  CInstallWiz wizard(frame, doc, parent);
  return wizard.Exec() == CInstallWiz::kFinishId;
}

}  // namespace datamanager::ui
