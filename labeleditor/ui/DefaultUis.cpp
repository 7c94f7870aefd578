/*
 * Answers the questions that label editing and scale transfers ask through two interfaces, so the
 * asking code needs no widgets. Simple questions go straight to a message box, file dialog or
 * clipboard call; the others go to a std::function member when one is set and otherwise get a
 * fixed answer. Those answers differ: refusal for field properties, consent for label and receive
 * options, a usable entry for several of the choices. The two classes share no state, and each
 * holds its own parent window.
 */
#include "labeleditor/ui/DefaultUis.h"

#include <QProcess>
#include <QStandardPaths>

#include "framework/ui/Clipboard.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "labeleditor/ui/FrameDialogs.h"

namespace labeleditor::ui {

using framework::ui::MessageBox;
namespace result = framework::ui::result;

void QtLabelUi::Message(const std::string& text) {
  MessageBox::Show(framework::ui::ToQt(text), MessageBox::Ok, MessageBox::Warning, parent_);
}

bool QtLabelUi::AskYesNo(const std::string& text) {
  return MessageBox::Show(framework::ui::ToQt(text), MessageBox::YesNo, MessageBox::Question, parent_) ==
         result::Yes;
}

// Without the function the answer is false, so the edit counts as refused and copy is not touched.
bool QtLabelUi::EditFieldProperties(labelmodel::CPrintObj& copy, int fieldNumber) {
  return editFieldProperties ? editFieldProperties(copy, fieldNumber) : false;
}

// Falls back to the first name, so {"A", "B"} gives "A". The empty list is caught first because
// front() on an empty vector is undefined; a set function gets the list even when it is empty.
std::optional<std::string> QtLabelUi::SelectPrintId(const std::vector<std::string>& names) {
  if (selectPrintId) return selectPrintId(names);
  if (names.empty()) return std::nullopt;
  return names.front();
}

// Takes no first entry as SelectPrintId does: without the function the caller gets no unit type.
std::optional<uint16_t> QtLabelUi::SelectUnitType(const std::vector<const labelmodel::CItemType*>& types) {
  return selectUnitType ? selectUnitType(types) : std::nullopt;
}

bool QtLabelUi::EditLabelProperties(labelmodel::LabelProperties& props) {
  // Without the dialog the label keeps the properties it was made with.
  return editLabelProperties ? editLabelProperties(props) : true;
}

// The program and the format name must match those in GetObjectClipboard, or a copied object is
// not found again.
bool QtLabelUi::PutObjectClipboard(const std::vector<uint8_t>& block) {
  framework::ui::Clipboard::SetPrivate(framework::Program::LabelEditor, "Tovane Object", block);
  return true;
}

// A read that yields nothing becomes an empty vector, not an empty optional, so callers must look
// at the size of the block. The limit passed is 64 * 1024 = 65536 bytes.
std::optional<std::vector<uint8_t>> QtLabelUi::GetObjectClipboard() {
  auto bytes = framework::ui::Clipboard::GetPrivate(framework::Program::LabelEditor, "Tovane Object",
                                                    kMaxObjectBlock);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

std::optional<std::filesystem::path> QtLabelUi::ChooseSaveFile(const std::string& defExt,
                                                               const std::string& filter) {
  return framework::ui::FileDialog::GetSavePath(QString::fromStdString(filter), QString::fromStdString(defExt),
                                                {}, parent_);
}

void QtLabelUi::StartProgram(const std::string& program, const std::string& argument) {
  // "Notepad" shows a text file, "MsPaint" edits a bitmap: the desktop's own
  // handler for the file takes both. The file goes as one argument, no shell.
  (void)program;
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  // findExecutable gives an empty string when xdg-open is not found; nothing is started then.
  if (opener.isEmpty()) return;
  QStringList args;
  if (!argument.empty()) args << QString::fromStdString(argument);
  // Detached, so the call does not wait: the file may still be open in the other program long
  // after the return.
  QProcess::startDetached(opener, args);
}

void QtTransferUi::ShowMessage(uint32_t id, const std::string& text) {
  MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::Ok, MessageBox::Warning, parent_);
}

bool QtTransferUi::AskOkCancel(uint32_t id, const std::string& text) {
  return MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::OkCancel, MessageBox::Question,
                              parent_) == result::Ok;
}

bool QtTransferUi::AskYesNo(uint32_t id, const std::string& text) {
  return MessageBox::ShowFormatted(id, framework::ui::ToQt(text), MessageBox::YesNo, MessageBox::Question,
                              parent_) == result::Yes;
}

std::optional<ReceivedChoice> QtTransferUi::AskReceivedFileOptions(const ReceivedCounts& c,
                                                                   ReceivedChoice preset) {
  // Filled by position, in the row order of the dialog's summary table: c.labelNumbers at index 9
  // shows beside "Label format numbers:".
  const CReceivedFileOptionsDlg::Counts counts = {
      c.store,  c.plus,       c.presetKeys, c.extraMessages, c.labelFormats,       c.configuration,
      c.nutritionOrTitles, c.production, c.labelPrint, c.labelNumbers, c.storageInstructions};
  int choice = preset.load == ReceivedLoad::DoNotLoad     ? 0
               : preset.load == ReceivedLoad::NewDatabase ? 1
                                                          : 2;
  CReceivedFileOptionsDlg dlg(counts, choice, preset.useScaleRecords ? 1 : 0, parent_);
  // No choice at all differs from OK with "Do not load", which returns a ReceivedChoice holding
  // DoNotLoad.
  if (dlg.Exec() != result::Ok) return std::nullopt;
  ReceivedChoice out;
  out.load = dlg.choice == 0   ? ReceivedLoad::DoNotLoad
             : dlg.choice == 1 ? ReceivedLoad::NewDatabase
                               : ReceivedLoad::CurrentDatabase;
  out.useScaleRecords = dlg.replace == 1;
  return out;
}

// Without the function choice stays as the caller filled it, and true accepts it.
bool QtTransferUi::AskReceiveOptions(NetReceiveChoice& choice) {
  return receiveOptions ? receiveOptions(choice) : true;
}

std::optional<std::vector<size_t>> QtTransferUi::ChooseFtpFolders(const std::vector<netlink::CFtpFolder>& folders,
                                                                  bool single, size_t preselected) {
  if (ftpFolders) return ftpFolders(folders, single, preselected);
  if (folders.empty()) return std::nullopt;
  // A preselected index past the end becomes 0: with three folders 1 stays 1 and 5 gives 0. The
  // list is not empty here, so 0 is valid.
  if (single) return std::vector<size_t>{preselected < folders.size() ? preselected : 0};
  std::vector<size_t> all(folders.size());
  // The result holds positions in folders, so three folders give {0, 1, 2}.
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

std::optional<std::filesystem::path> QtTransferUi::ChooseOpenFile(const std::string& title,
                                                                  const std::string& defExt,
                                                                  const std::string& filter) {
  framework::ui::FileDialog::Request r;
  r.mode = framework::ui::FileDialog::Open;
  r.title = framework::ui::ToQt(title);
  r.defaultExt = QString::fromStdString(defExt);
  r.filter = QString::fromStdString(filter);
  framework::ui::FileDialog dialog(r);
  if (!dialog.Exec(parent_)) return std::nullopt;
  return dialog.fsPath();
}

// Without the function 0 is the answer where all are allowed. Otherwise it is the first scale of
// the first link that has one; links without scales are passed over, and no scale anywhere gives
// no choice.
std::optional<uint16_t> QtTransferUi::Choose(const netlink::CIdEnqLinkList& list, bool allAllowed) {
  if (selectScale) return selectScale(list, allAllowed);
  if (allAllowed) return uint16_t{0};
  for (const auto& link : list.m_Links)
    if (!link->m_Scales.empty()) return link->m_Scales.front()->m_ScaleId;
  return std::nullopt;
}

}  // namespace labeleditor::ui
