/*
 * Runs the dialogs that label operations ask for and returns their results. A dialog closed by
 * anything but Ok yields false or nullopt. The two property editors need a label set through Bind
 * and return false without one; the other calls need only the parent window, which may be null.
 */
#include "labeleditor/ui/QtLabelUi.h"

#include <QProcess>

#include "framework/ui/Clipboard.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "labeleditor/ui/LabelDialogs.h"
#include "labeleditor/ui/PropertyEditorDialog.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/TovLabel.h"

namespace labeleditor::ui {

namespace fui = framework::ui;

void QtLabelUi::Message(const std::string& text) {
  fui::MessageBox::Show(QString::fromStdString(text), fui::MessageBox::Ok, fui::MessageBox::Warning, parent_);
}

bool QtLabelUi::AskYesNo(const std::string& text) {
  return fui::MessageBox::Show(QString::fromStdString(text), fui::MessageBox::YesNo, fui::MessageBox::Question,
                               parent_) == fui::result::Yes;
}

bool QtLabelUi::EditFieldProperties(labelmodel::CPrintObj& copy, int fieldNumber) {
  if (!label_) return false;
  const labelmodel::CPrintID* pid = nullptr;
  const labelmodel::CItemType* unit = nullptr;
  // The dialog takes the unit by reference, so a field without one cannot be edited; pid is passed
  // as a pointer and may be null.
  if (!copy.GetDefinition(pid, unit) || !unit) return false;
  // The dialog edits the caller's object directly, and the result only tells whether Ok closed it.
  // An unset dotsMode counts as false.
  CEditPropertiesDlg d(copy, *unit, pid, *label_, doc_, 0, fieldNumber, dotsMode && dotsMode(), parent_);
  return d.Exec() == fui::result::Ok;
}

std::optional<std::string> QtLabelUi::SelectPrintId(const std::vector<std::string>& names) {
  CSelectPrintIdDlg d(parent_);
  d.m_Names = names;
  if (d.Exec() != fui::result::Ok) return std::nullopt;
  return d.m_Chosen;
}

std::optional<uint16_t> QtLabelUi::SelectUnitType(const std::vector<const labelmodel::CItemType*>& types) {
  return SelectUnitTypeFrom(types, 0);
}

std::optional<uint16_t> QtLabelUi::SelectUnitTypeFrom(const std::vector<const labelmodel::CItemType*>& types,
                                                      uint16_t select) {
  CSelectUnitTypeDlg d(parent_);
  d.m_Types = types;
  d.m_Select = select;
  if (d.Exec() != fui::result::Ok) return std::nullopt;
  return d.m_Chosen;
}

bool QtLabelUi::EditLabelProperties(labelmodel::LabelProperties& props) {
  if (!label_) return false;
  // The dialog edits work, so props keeps its old values unless Ok is chosen.
  labelmodel::LabelProperties work = props;
  CEditLabelPropertiesDlg d(label_->Ctx().Gen(), work, parent_);
  // When no function is set here, the dialog uses the one that came in with props.
  if (clearBackground) d.clearBackground = [this] { clearBackground(label_->m_LabelNo); };
  else d.clearBackground = props.clearBackground;
  if (d.Exec() != fui::result::Ok) return false;
  props = work;
  return true;
}

bool QtLabelUi::PutObjectClipboard(const std::vector<uint8_t>& block) {
  fui::Clipboard::SetPrivate(framework::Program::LabelEditor, kObjectFormat, block);
  return true;
}

std::optional<std::vector<uint8_t>> QtLabelUi::GetObjectClipboard() {
  // An absent format reads as an empty block; one of a size past the limit
  // is refused the same way, so nothing from outside is trusted unchecked.
  auto bytes = fui::Clipboard::GetPrivate(framework::Program::LabelEditor, kObjectFormat, kMaxObjectBlock);
  // Absence is reported as an empty vector, never as nullopt, so a caller has to test for
  // emptiness.
  return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

std::optional<std::filesystem::path> QtLabelUi::ChooseSaveFile(const std::string& defExt,
                                                               const std::string& filter) {
  return fui::FileDialog::GetSavePath(QString::fromStdString(filter), QString::fromStdString(defExt), {},
                                      parent_);
}

void QtLabelUi::StartProgram(const std::string& program, const std::string& argument) {
  // The argument goes to the program as one argument, never through a shell.
  QString prog = QString::fromStdString(program);
  // The name Notepad, in any letter case, becomes xdg-open, which picks the desktop's own
  // application for the file.
  if (prog.compare("Notepad", Qt::CaseInsensitive) == 0) prog = "xdg-open";
  QProcess::startDetached(prog, {QString::fromStdString(argument)});
}

}  // namespace labeleditor::ui
