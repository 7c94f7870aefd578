/*
 * Shows the database's messages and its save-as question in dialogs over the parent window. Text
 * from the database is converted with ToQt, while system messages are decoded in the local
 * encoding. Nothing is kept between calls.
 */
#include "recorddb/ui/QtDbUi.h"

#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"

namespace recorddb::ui {

using framework::ui::FileDialog;
using framework::ui::MessageBox;
using framework::ui::ToQt;

void QtDbUi::ShowMessage(uint32_t id, const std::string& text) {
  // Without a text the message is looked up by its id; with one, the text is shown and the id is
  // not used.
  if (text.empty())
    MessageBox::ShowId(id, MessageBox::Ok, MessageBox::Warning, {}, parent_);
  else
    MessageBox::Show(ToQt(text), MessageBox::Ok, MessageBox::Warning, parent_);
}

void QtDbUi::ShowSystemError(const std::string& text) {
  // System messages come from the C library in the process's own encoding.
  MessageBox::Show(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())), MessageBox::Ok,
                   MessageBox::Information, parent_);
}

std::optional<std::filesystem::path> QtDbUi::AskSaveAsPath(const std::string& defaultExt, const std::string& fileName,
                                                           const std::string& filter) {
  FileDialog::Request r;
  r.mode = FileDialog::SaveAs;
  r.defaultExt = ToQt(defaultExt);
  r.fileName = ToQt(fileName);
  r.filter = ToQt(filter);
  r.hideReadOnly = true;
  r.overwritePrompt = true;
  FileDialog dialog(r);
  // A dialog left without a choice gives an empty optional, which the caller must tell apart from
  // a path.
  if (!dialog.Exec(parent_)) return std::nullopt;
  return dialog.fsPath();
}

}  // namespace recorddb::ui
