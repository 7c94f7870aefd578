/*
 * Answers the list window's and the transfers' questions with message boxes, dialogs, file
 * choosers and the clipboard. The calls that edit values copy them into a dialog, run it over
 * parent_ and copy them back on OK only, so Cancel leaves the caller's data untouched. Where a
 * std::function hook exists and is set, it takes the place of the built-in answer completely. The
 * free functions at the end keep a whole label on the clipboard as a block of bytes in a private
 * format.
 */
#include "labeleditor/ui/ListWindowUi.h"

#include <QImage>

#include "framework/ui/Clipboard.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Text.h"
#include "labeleditor/ui/ListDialogs.h"
#include "labelmodel/LogoTb.h"
#include "labelmodel/ui/DibImage.h"
#include "netlink/ui/NetLinkDialogs.h"

namespace labeleditor::ui {

using framework::ui::MessageBox;
namespace result = framework::ui::result;

namespace {
QString Q(const std::string& s) {
  return framework::ui::ToQt(s);
}
}  // namespace

// The context is held by reference and must outlive this object. The parent is held in a QPointer,
// which turns null when the widget is destroyed, so a later dialog opens without a parent instead
// of using a dangling pointer.
QtListUi::QtListUi(const labelmodel::LabelContext& ctx, QWidget* parent)
    : ctx_(ctx), parent_(parent) {}

// The text arrives complete; the id plays no part in what is shown.
void QtListUi::Message(uint32_t id, const std::string& text) {
  (void)id;
  MessageBox::Show(Q(text), MessageBox::Ok, MessageBox::Warning, parent_);
}

// Any result other than Ok counts as a refusal.
bool QtListUi::AskOkCancel(uint32_t id, const std::string& text) {
  (void)id;
  return MessageBox::Show(Q(text), MessageBox::OkCancel, MessageBox::Question, parent_) ==
         result::Ok;
}

bool QtListUi::AskYesNo(uint32_t id, const std::string& text) {
  (void)id;
  return MessageBox::Show(Q(text), MessageBox::YesNo, MessageBox::Question, parent_) == result::Yes;
}

// An empty result means the user cancelled, so no label number has to be reserved for that case.
std::optional<uint32_t> QtListUi::SpecifyLabelNumber(uint32_t proposed, uint32_t min,
                                                     uint32_t max) {
  if (specifyLabelNumber) return specifyLabelNumber(proposed, min, max);
  netlink::ui::CNumberEntryDlg dlg(netlink::ui::CNumberEntryDlg::LabelFormat, {min, max}, false,
                                   parent_);
  dlg.m_Number = proposed;
  if (dlg.Exec() != result::Ok) return std::nullopt;
  return dlg.number();
}

// After true, the number has passed CSpecifyLogoDlg's check against min, max and the model code.
// After false, number and name still hold the proposal.
bool QtListUi::SpecifyLogo(uint32_t& number, std::string& name, uint32_t min, uint32_t max) {
  CSpecifyLogoDlg dlg(min, max, ctx_.Gen().m_ModelCode, parent_);
  dlg.m_Number = number;
  dlg.m_Name = name;
  if (dlg.Exec() != result::Ok) return false;
  number = dlg.m_Number;
  name = dlg.m_Name;
  return true;
}

// The logo is const here and only name is written, so storing the new name in the record is left
// to the caller.
bool QtListUi::ShowLogo(const labelmodel::CLogoRec& logo, std::string& name) {
  CShowLogoDlg dlg(logo, ctx_, parent_);
  dlg.m_Name = name;
  if (dlg.Exec() != result::Ok) return false;
  name = dlg.m_Name;
  return true;
}

// The title number makes the trip for display only: the dialog doesn't read it back on saving, so
// edit.number returns as it came. Text and attribute are what can change.
bool QtListUi::EditFieldTitle(TitleEdit& edit) {
  CEditFieldTitleDlg dlg(ctx_, parent_);
  dlg.m_Text = edit.text;
  dlg.m_Number = static_cast<int>(edit.number);
  dlg.m_Attribute = edit.attribute;
  if (dlg.Exec() != result::Ok) return false;
  edit.text = dlg.m_Text;
  edit.number = static_cast<uint32_t>(dlg.m_Number);
  edit.attribute = dlg.m_Attribute;
  return true;
}

std::optional<std::filesystem::path> QtListUi::ChooseOpenBitmap() {
  return framework::ui::FileDialog::GetOpenPath(kBitmapFilter, QStringLiteral("bmp"),
                                                QStringLiteral("*.bmp"), parent_);
}

std::optional<std::filesystem::path> QtListUi::ChooseSaveBitmap() {
  return framework::ui::FileDialog::GetSavePath(kBitmapFilter, QStringLiteral("bmp"),
                                                QStringLiteral("*.bmp"), parent_);
}

// Tells only that the clipboard holds an image; GetBitmap can still return nothing if the
// conversion fails.
bool QtListUi::HasBitmap() const {
  return framework::ui::Clipboard::HasImage();
}

// Each pixel is cut to black or white at a fixed threshold. Other dither modes would imitate grey
// with scattered dots, which would spoil the edges of a logo. No image and a failed conversion
// both give an empty result.
std::optional<labelmodel::CDib> QtListUi::GetBitmap() {
  QImage image = framework::ui::Clipboard::Image();
  if (image.isNull()) return std::nullopt;
  // Scales print one bit per dot: the picture is taken as black and white.
  QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  labelmodel::CDib dib;
  if (!labelmodel::ui::ImageToDib(mono, dib)) return std::nullopt;
  return dib;
}

void QtListUi::PutBitmap(const labelmodel::CDib& dib) {
  framework::ui::Clipboard::SetImage(labelmodel::ui::DibToImage(dib, true));
}

// Empty text counts as no text, so a caller asking first won't paste an empty string.
bool QtListUi::HasText() const {
  return !framework::ui::Clipboard::Text().isEmpty();
}

std::string QtListUi::GetText() {
  return framework::ui::FromQt(framework::ui::Clipboard::Text());
}

void QtListUi::PutText(const std::string& text) {
  framework::ui::Clipboard::SetText(Q(text));
}

// Without the hook the result holds a value in every case; only a hook can answer with a cancel.
std::optional<ReceivedChoice> QtListUi::AskReceivedFileOptions(const ReceivedCounts& counts,
                                                               ReceivedChoice preset) {
  if (receivedFileOptions) return receivedFileOptions(counts, preset);
  return preset;
}

// What choice calls labels, the network dialog's options call formats. The fields are mapped one
// by one in both directions, so a new field must be added to both blocks, or it won't reach the
// dialog or won't come back.
bool QtListUi::AskReceiveOptions(NetReceiveChoice& choice) {
  if (receiveOptions) return receiveOptions(choice);
  netlink::ReceiveOptions o;
  o.formats = choice.labels;
  o.allFormats = choice.allLabels;
  o.formatNo = choice.labelNo;
  o.logos = choice.logos;
  o.allLogos = choice.allLogos;
  o.logoNo = choice.logoNo;
  o.titles = choice.titles;
  o.allTitles = choice.allTitles;
  o.titleNo = choice.titleNo;
  const auto& gen = ctx_.Gen();
  netlink::ui::CReceiveDataDlg dlg(
      o, gen.m_ModelCode, netlink::FormatNumberRange(gen.m_FirstLabelNo, gen.m_MaxLabels), parent_);
  if (dlg.Exec() != result::Ok) return false;
  const netlink::ReceiveOptions& r = dlg.options();
  choice.labels = r.formats;
  choice.allLabels = r.allFormats;
  choice.labelNo = r.formatNo;
  choice.logos = r.logos;
  choice.allLogos = r.allLogos;
  choice.logoNo = r.logoNo;
  choice.titles = r.titles;
  choice.allTitles = r.allTitles;
  choice.titleNo = r.titleNo;
  return true;
}

std::optional<std::vector<size_t>> QtListUi::ChooseFtpFolders(
    const std::vector<netlink::CFtpFolder>& folders, bool single, size_t preselected) {
  if (ftpFolders) return ftpFolders(folders, single, preselected);
  // The list may be edited in the dialog; the site setup keeps its own.
  std::vector<netlink::CFtpFolder> copy = folders;
  // Both locals are dropped on return; the selected indexes are the only result passed on.
  size_t remembered = preselected;
  return netlink::ui::ChooseFtpFolders(copy, single, remembered, parent_);
}

std::optional<std::filesystem::path> QtListUi::ChooseOpenFile(const std::string& title,
                                                              const std::string& defExt,
                                                              const std::string& filter) {
  framework::ui::FileDialog::Request r;
  r.mode = framework::ui::FileDialog::Open;
  r.title = Q(title);
  r.defaultExt = Q(defExt);
  r.filter = Q(filter);
  framework::ui::FileDialog dlg(r);
  if (!dlg.Exec(parent_)) return std::nullopt;
  return dlg.fsPath();
}

// This object serves as its own ScaleChooser, so a transfer that asks through ScaleChooser() also
// ends up here and respects the selectScale hook.
std::optional<uint16_t> QtListUi::Choose(const netlink::CIdEnqLinkList& list, bool allAllowed) {
  if (selectScale) return selectScale(list, allAllowed);
  return netlink::ui::QtScaleChooser(parent_).Choose(list, allAllowed);
}

namespace {
// Writing, testing and reading must use the same name; after a change, blocks copied under the
// former name would no longer be found.
constexpr const char* kLabelFormat = "Tovane Label Zenta";
}

void PutLabelBlock(const std::vector<uint8_t>& block) {
  framework::ui::Clipboard::SetPrivate(framework::Program::LabelEditor, kLabelFormat, block);
}

bool HasLabelBlock() {
  return framework::ui::Clipboard::HasPrivate(framework::Program::LabelEditor, kLabelFormat);
}

// The limit is 256 * 1024 = 262,144 bytes. Callers must handle an empty result even after
// HasLabelBlock returned true, since the clipboard may change between the two calls.
std::optional<std::vector<uint8_t>> GetLabelBlock() {
  return framework::ui::Clipboard::GetPrivate(framework::Program::LabelEditor, kLabelFormat,
                                              kMaxLabelBlock, 1);
}

}  // namespace labeleditor::ui
