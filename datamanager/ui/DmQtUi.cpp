/*
 * Puts the document's questions on screen and turns the answers into plain values: a cancelled
 * path question becomes an empty optional, a refused Ok/Cancel becomes false. Waits are counted in
 * waits_, and each question creates an Asking first, which reads that count to decide whether the
 * arrow must cover the wait cursor while the window is open. Both use Qt's stack of override
 * cursors, so pushes and pops have to stay paired.
 */
#include "datamanager/ui/DmQtUi.h"

#include <QApplication>

#include "datamanager/DmFrameModel.h"
#include "datamanager/DmMessages.h"
#include "datamanager/ui/DmDialogs.h"
#include "datamanager/ui/InstallWiz.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace datamanager::ui {

namespace fu = framework::ui;

namespace {

// Copies the document's file question into a dialog request; save picks between the Save As and
// Open forms. Cancelling gives nullopt, which callers must tell apart from a path.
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

// A box or dialog shown inside a wait has the ordinary cursor: the arrow
// goes on top of the wait cursor for its length.
class DmQtUi::Asking {
 public:
  // The decision is taken once and kept in lifted_, so the destructor pops exactly what was pushed
  // here even if the wait count changes while the window is open.
  explicit Asking(const DmQtUi& ui) : lifted_(ui.waits_ > 0) {
    if (lifted_) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~Asking() {
    if (lifted_) QApplication::restoreOverrideCursor();
  }
  Asking(const Asking&) = delete;
  Asking& operator=(const Asking&) = delete;

 private:
  bool lifted_;
};

// Waits nest: two calls push two cursors, and the wait cursor stays until EndWait has run twice.
void DmQtUi::BeginWait() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ++waits_;
}

void DmQtUi::EndWait() {
  // An EndWait without its BeginWait must not pop, or it would remove an override cursor set by
  // someone else.
  if (waits_ == 0) return;
  --waits_;
  QApplication::restoreOverrideCursor();
}

void DmQtUi::ShowSystemError(const std::string& text) {
  Asking asking(*this);
  db_.ShowSystemError(text);
}

std::optional<std::filesystem::path> DmQtUi::AskSaveAsPath(const std::string& defaultExt,
                                                           const std::string& fileName,
                                                           const std::string& filter) {
  Asking asking(*this);
  return db_.AskSaveAsPath(defaultExt, fileName, filter);
}

void DmQtUi::ShowMessage(uint32_t id, const std::string& text) {
  Asking asking(*this);
  // A text of the program's string table goes by its id, so that the box
  // (and a test's recorder) knows which message it is.
  if (text.empty() || text == DmStrings().Get(id))
    fu::MessageBox::ShowId(id, fu::MessageBox::Ok, fu::MessageBox::Warning, {}, parent_);
  else
    db_.ShowMessage(id, text);
}

bool DmQtUi::AskOkCancel(uint32_t id, const std::string& text) {
  Asking asking(*this);
  // Both branches give true for Ok alone, so closing the box any other way counts as a refusal.
  if (text.empty() || text == DmStrings().Get(id))
    return fu::MessageBox::ShowId(id, fu::MessageBox::OkCancel, fu::MessageBox::Question, {}, parent_) ==
           fu::result::Ok;
  return fu::MessageBox::Show(fu::ToQt(text), fu::MessageBox::OkCancel, fu::MessageBox::Question, parent_) ==
         fu::result::Ok;
}

std::optional<std::filesystem::path> DmQtUi::AskOpenPath(const FileDialogSpec& spec) {
  Asking asking(*this);
  return AskPath(spec, false, parent_);
}

std::optional<std::filesystem::path> DmQtUi::AskSavePath(const FileDialogSpec& spec) {
  Asking asking(*this);
  return AskPath(spec, true, parent_);
}

int DmQtUi::AskItemCodeSource() {
  Asking asking(*this);
  return RunItemCodeDialog(parent_);
}

bool DmQtUi::RunInstallWizard(CDorrickZentaDoc& doc) {
  Asking asking(*this);
  // Until SetFrame has supplied a frame model, the answer is false and no wizard opens.
  if (frame_ == nullptr) return false;
  // The full qualification is needed: inside the class the plain name finds this member, not the
  // free function.
  return datamanager::ui::RunInstallWizard(parent_, *frame_, doc);
}

bool DmQtUi::EditStoreName(CStoreRec& record) {
  Asking asking(*this);
  return frame_ != nullptr && RunStoreEditDialog(parent_, record, *frame_);
}

bool DmQtUi::EditRomSwitches(std::array<uint8_t, 160>& block) {
  Asking asking(*this);
  return RunRomSwitchDialog(parent_, block);
}

std::optional<ReceivedChoice> DmQtUi::AskReceivedFileOptions(const CountSummary& summary,
                                                             ReceivedChoice preset) {
  Asking asking(*this);
  return RunReceivedOptionsDialog(parent_, summary, preset);
}

void DmQtUi::ShowProperties(const CountSummary& summary) {
  Asking asking(*this);
  RunPropertiesDialog(parent_, summary);
}

}  // namespace datamanager::ui
