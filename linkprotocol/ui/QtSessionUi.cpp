/*
 * Answers a transfer session's questions by building a dialog or message box for each call,
 * running it modally under the current parent and turning its result into a bool or an updated
 * argument.
 */
#include "linkprotocol/ui/QtSessionUi.h"

#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace linkprotocol::ui {

using framework::ui::MessageBox;
namespace result = framework::ui::result;

QtSessionUi::QtSessionUi(framework::Program program, QWidget* parent) : program_(program), parent_(parent) {}

bool QtSessionUi::AskOkCancel(int, const std::string& text) {
  return MessageBox::Show(framework::ui::ToQt(text), MessageBox::OkCancel, MessageBox::Question, parent_) ==
         result::Ok;
}

// addMode goes in as the preselected choice and is written back only after OK, so a cancel leaves
// the caller's value alone.
bool QtSessionUi::AskSendMode(bool& addMode) {
  CSendModeDlg dlg(program_, addMode, parent_);
  if (dlg.Exec() != result::Ok) return false;
  addMode = dlg.addMode();
  return true;
}

bool QtSessionUi::ConfirmStartComms(int templateId) {
  CStartCommsDlg dlg(program_, templateId, parent_);
  return dlg.Exec() == result::Ok;
}

void QtSessionUi::ShowMessage(int messageId, const std::string& text) {
  // 62045 reports success; the others are failures.
  MessageBox::Show(framework::ui::ToQt(text), MessageBox::Ok,
                   messageId == 62045 ? MessageBox::Information : MessageBox::Warning, parent_);
}

// Without an options callback both flags are false, which keeps the production totals hint hidden.
bool QtSessionUi::RunProgress(CZentaLink& link, int templateId) {
  CCommsProgressDlg dlg(link, templateId, options_ ? options_() : ProgressOptions{}, parent_);
  return dlg.Run();
}

bool QtSerialSettingsEditor::EditSerialSettings(SerialLinkSettings& settings) {
  CCommsLinkDlg dlg(settings, parent_);
  if (dlg.Exec() != result::Ok) return false;
  settings = dlg.settings();
  return true;
}

}  // namespace linkprotocol::ui
