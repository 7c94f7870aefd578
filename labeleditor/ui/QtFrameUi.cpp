/*
 * Turns questions and messages of the main frame and the database into windows over parent_.
 * Numbered texts go through ShowFormatted with their id; a system error has none and goes through
 * Show. parent_ is a QPointer, so it reads as null once that widget is destroyed.
 */
#include "labeleditor/ui/QtFrameUi.h"

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace labeleditor::ui {

using framework::ui::MessageBox;

void QtFrameUi::ShowMessage(uint32_t id, const std::string& text) {
  MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::Ok, MessageBox::Warning, parent_);
}

bool QtFrameUi::AskYesNo(uint32_t id, const std::string& text) {
  return MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::YesNo, MessageBox::Question,
                              parent_) == framework::ui::result::Yes;
}

void QtFrameUi::ShowSystemError(const std::string& text) {
  MessageBox::Show(framework::ui::ToQt(text), MessageBox::Ok, MessageBox::Information, parent_);
}

std::optional<std::filesystem::path> QtFrameUi::AskSaveAsPath(const std::string& defaultExt,
                                                              const std::string& fileName,
                                                              const std::string& filter) {
  framework::ui::FileDialog::Request r;
  r.mode = framework::ui::FileDialog::SaveAs;
  r.defaultExt = QString::fromStdString(defaultExt);
  r.fileName = QString::fromStdString(fileName);
  r.filter = QString::fromStdString(filter);
  framework::ui::FileDialog dialog(r);
  // A cancelled dialog gives nullopt, which a caller can tell apart from a chosen path.
  if (!dialog.Exec(parent_)) return std::nullopt;
  return dialog.fsPath();
}

}  // namespace labeleditor::ui
