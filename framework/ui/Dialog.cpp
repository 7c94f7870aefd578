/*
 * Takes a dialog from its first loading to its result. Exec and showEvent both call Initialise, so
 * the controls are loaded whichever way the dialog is opened. The button clicks and Qt's accept
 * and reject meet in OnOK and OnCancel, which both finish through EndDialog.
 */
#include "framework/ui/Dialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "framework/ui/FocusReturn.h"

namespace framework::ui {

namespace {
Dialog::Responder g_responder;
}

Dialog::Dialog(QWidget* parent) : QDialog(parent) {}

void Dialog::SetResponder(Responder responder) { g_responder = std::move(responder); }

void Dialog::SetId(QWidget& widget, int id) { widget.setObjectName(QString::number(id)); }

QWidget* Dialog::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

void Dialog::Initialise() {
  if (initialised_) return;
  // Set before the call, so an OnInitDialog that shows the dialog does not start it again.
  initialised_ = true;
  OnInitDialog();
}

int Dialog::Exec() {
  Initialise();
  if (g_responder) {
    Responder responder = g_responder;
    // exec() blocks, so the responder is queued first and runs inside its event loop, where it can
    // end the dialog. The copy keeps this call independent of a later SetResponder.
    QTimer::singleShot(0, this, [this, responder] { responder(*this); });
  }
  FocusReturn focus(parentWidget());
  return exec();
}

void Dialog::showEvent(QShowEvent* event) {
  Initialise();
  QDialog::showEvent(event);
}

void Dialog::EndDialog(int result) { done(result); }

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.failed();
}

void Dialog::OnInitDialog() { UpdateData(false); }

void Dialog::OnOK() {
  if (UpdateData(true)) EndDialog(result::Ok);
}

void Dialog::OnCancel() { EndDialog(result::Cancel); }

void Dialog::accept() { OnOK(); }

void Dialog::reject() { OnCancel(); }

QDialogButtonBox* Dialog::MakeOkCancel() {
  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QDialogButtonBox::Ok);
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  SetId(*ok, result::Ok);
  SetId(*cancel, result::Cancel);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
  return box;
}

}  // namespace framework::ui
