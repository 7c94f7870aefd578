#pragma once
// The list window's dialogs, questions and clipboard with the program's
// windows: message boxes by string id, the small dialogs of ListDialogs.h,
// file dialogs with the list's filter strings, logos as bitmaps and titles
// as text on the clipboard; the number dialog (269), "Recieve Data from
// Scale", the FTP folder list and Select Scale of the network link dialogs.
// A function set below replaces its dialog (the frame sets "Received File
// Options"; without it the proposal is taken as it stands).
#include <QPointer>
#include <QWidget>
#include <functional>

#include "labeleditor/LabelTransfers.h"
#include "labeleditor/MainListModel.h"

namespace labeleditor::ui {

class QtListUi : public ListUi, public TransferUi, public netlink::ScaleChooser {
 public:
  QtListUi(const labelmodel::LabelContext& ctx, QWidget* parent = nullptr);
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::function<std::optional<uint32_t>(uint32_t proposed, uint32_t min, uint32_t max)>
      specifyLabelNumber;
  std::function<std::optional<ReceivedChoice>(const ReceivedCounts&, ReceivedChoice)>
      receivedFileOptions;
  std::function<bool(NetReceiveChoice&)> receiveOptions;
  std::function<std::optional<std::vector<size_t>>(const std::vector<netlink::CFtpFolder>&, bool,
                                                   size_t)>
      ftpFolders;
  std::function<std::optional<uint16_t>(const netlink::CIdEnqLinkList&, bool)> selectScale;

  // ListUi and TransferUi
  void Message(uint32_t id, const std::string& text) override;
  void ShowMessage(uint32_t id, const std::string& text) override { Message(id, text); }
  bool AskOkCancel(uint32_t id, const std::string& text) override;
  bool AskYesNo(uint32_t id, const std::string& text) override;
  std::optional<uint32_t> SpecifyLabelNumber(uint32_t proposed, uint32_t min,
                                             uint32_t max) override;
  bool SpecifyLogo(uint32_t& number, std::string& name, uint32_t min, uint32_t max) override;
  bool ShowLogo(const labelmodel::CLogoRec& logo, std::string& name) override;
  bool EditFieldTitle(TitleEdit& edit) override;
  std::optional<std::filesystem::path> ChooseOpenBitmap() override;
  std::optional<std::filesystem::path> ChooseSaveBitmap() override;
  bool HasBitmap() const override;
  std::optional<labelmodel::CDib> GetBitmap() override;
  void PutBitmap(const labelmodel::CDib& dib) override;
  bool HasText() const override;
  std::string GetText() override;
  void PutText(const std::string& text) override;

  std::optional<ReceivedChoice> AskReceivedFileOptions(const ReceivedCounts& counts,
                                                       ReceivedChoice preset) override;
  bool AskReceiveOptions(NetReceiveChoice& choice) override;
  std::optional<std::vector<size_t>> ChooseFtpFolders(
      const std::vector<netlink::CFtpFolder>& folders, bool single, size_t preselected) override;
  std::optional<std::filesystem::path> ChooseOpenFile(const std::string& title,
                                                      const std::string& defExt,
                                                      const std::string& filter) override;
  netlink::ScaleChooser& ScaleChooser() override { return *this; }
  std::optional<uint16_t> Choose(const netlink::CIdEnqLinkList& list, bool allAllowed) override;

  static constexpr const char* kBitmapFilter = "Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";

 private:
  const labelmodel::LabelContext& ctx_;
  QPointer<QWidget> parent_;
};

// The whole-label clipboard format ("Tovane Label Zenta"); a block larger
// than kMaxLabelBlock is not taken.
inline constexpr size_t kMaxLabelBlock = 256 * 1024;
void PutLabelBlock(const std::vector<uint8_t>& block);
bool HasLabelBlock();
std::optional<std::vector<uint8_t>> GetLabelBlock();

}  // namespace labeleditor::ui
