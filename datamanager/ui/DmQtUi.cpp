#include "datamanager/ui/DmQtUi.h"

#include "datamanager/DmFrameModel.h"
#include "datamanager/DmMessages.h"
#include "datamanager/ui/DmDialogs.h"
#include "datamanager/ui/InstallWizard.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

namespace fu = framework::ui;

namespace {

std::optional<std::filesystem::path> AskPath(const FileDialogSpec& spec, bool save, QWidget* parent) {
  fu::FileDialog::Request r;
  r.mode = save ? fu::FileDialog::SaveAs : fu::FileDialog::Open;
  r.title = fu::ToQt(spec.title);
  r.fileName = fu::ToQt(spec.fileName);
  r.defaultExt = fu::ToQt(spec.defaultExt);
  r.filter = fu::ToQt(spec.filter);
  r.overwritePrompt = spec.overwritePrompt;
  r.mustExist = spec.mustExist;
  fu::FileDialog dlg(r);
  if (!dlg.Exec(parent)) return std::nullopt;
  return dlg.fsPath();
}

}  // namespace

void DmQtUi::ShowMessage(uint32_t id, const std::string& text) {
  // A text of the program's string table goes by its id, so that the box
  // (and a test's recorder) knows which message it is.
  if (text.empty() || text == DmStrings().Get(id))
    fu::MessageBox::ShowId(id, fu::MessageBox::Ok, fu::MessageBox::Warning, {}, parent_);
  else
    db_.ShowMessage(id, text);
}

bool DmQtUi::AskOkCancel(uint32_t id, const std::string& text) {
  if (text.empty() || text == DmStrings().Get(id))
    return fu::MessageBox::ShowId(id, fu::MessageBox::OkCancel, fu::MessageBox::Question, {}, parent_) ==
           fu::result::Ok;
  return fu::MessageBox::Show(fu::ToQt(text), fu::MessageBox::OkCancel, fu::MessageBox::Question, parent_) ==
         fu::result::Ok;
}

std::optional<std::filesystem::path> DmQtUi::AskOpenPath(const FileDialogSpec& spec) {
  return AskPath(spec, false, parent_);
}

std::optional<std::filesystem::path> DmQtUi::AskSavePath(const FileDialogSpec& spec) {
  return AskPath(spec, true, parent_);
}

int DmQtUi::AskItemCodeSource() { return RunItemCodeDialog(parent_); }

bool DmQtUi::RunInstallWizard(CDorrickZentaDoc& doc) {
  if (frame_ == nullptr) return false;
  return datamanager::ui::RunInstallWizard(parent_, *frame_, doc);
}

bool DmQtUi::EditStoreName(CStoreRec& record) {
  return frame_ != nullptr && RunStoreEditDialog(parent_, record, *frame_);
}

bool DmQtUi::EditRomSwitches(std::array<uint8_t, 160>& block) { return RunRomSwitchDialog(parent_, block); }

std::optional<ReceivedChoice> DmQtUi::AskReceivedFileOptions(const CountSummary& summary,
                                                             ReceivedChoice preset) {
  return RunReceivedOptionsDialog(parent_, summary, preset);
}

void DmQtUi::ShowProperties(const CountSummary& summary) { RunPropertiesDialog(parent_, summary); }

}  // namespace datamanager::ui
