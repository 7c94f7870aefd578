#pragma once
// The label model's and the transfers' dialogs and questions as the main
// frame provides them: message boxes with their ids, file dialogs, the
// "Received File Options" dialog, the private clipboard of one print object,
// and the programs started with a file. The dialogs that belong to other
// windows (field and label properties, print ID and unit type choices, the
// network receive options, the FTP folder list, Select Scale) are set as
// functions by the program; until one is set the proposal stands as it is.
#include <QPointer>
#include <QWidget>
#include <functional>

#include "labeleditor/LabelTransfers.h"
#include "labelmodel/LabelUi.h"

namespace labeleditor::ui {

class QtLabelUi : public labelmodel::LabelUi {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::function<bool(labelmodel::CPrintObj&, int)> editFieldProperties;
  std::function<std::optional<std::string>(const std::vector<std::string>&)> selectPrintId;
  std::function<std::optional<uint16_t>(const std::vector<const labelmodel::CItemType*>&)> selectUnitType;
  std::function<bool(labelmodel::LabelProperties&)> editLabelProperties;

  void Message(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool EditFieldProperties(labelmodel::CPrintObj& copy, int fieldNumber) override;
  std::optional<std::string> SelectPrintId(const std::vector<std::string>& names) override;
  std::optional<uint16_t> SelectUnitType(const std::vector<const labelmodel::CItemType*>& types) override;
  bool EditLabelProperties(labelmodel::LabelProperties& props) override;
  bool PutObjectClipboard(const std::vector<uint8_t>& block) override;
  std::optional<std::vector<uint8_t>> GetObjectClipboard() override;
  std::optional<std::filesystem::path> ChooseSaveFile(const std::string& defExt,
                                                      const std::string& filter) override;
  void StartProgram(const std::string& program, const std::string& argument) override;

  static constexpr size_t kMaxObjectBlock = 64 * 1024;

 private:
  QPointer<QWidget> parent_;
};

class QtTransferUi : public TransferUi, public netlink::ScaleChooser {
 public:
  void SetParent(QWidget* parent) { parent_ = parent; }

  std::function<bool(NetReceiveChoice&)> receiveOptions;
  std::function<std::optional<std::vector<size_t>>(const std::vector<netlink::CFtpFolder>&, bool, size_t)>
      ftpFolders;
  std::function<std::optional<uint16_t>(const netlink::CIdEnqLinkList&, bool)> selectScale;

  void ShowMessage(uint32_t id, const std::string& text) override;
  bool AskOkCancel(uint32_t id, const std::string& text) override;
  bool AskYesNo(uint32_t id, const std::string& text) override;
  std::optional<ReceivedChoice> AskReceivedFileOptions(const ReceivedCounts& counts,
                                                       ReceivedChoice preset) override;
  bool AskReceiveOptions(NetReceiveChoice& choice) override;
  std::optional<std::vector<size_t>> ChooseFtpFolders(const std::vector<netlink::CFtpFolder>& folders,
                                                      bool single, size_t preselected) override;
  std::optional<std::filesystem::path> ChooseOpenFile(const std::string& title, const std::string& defExt,
                                                      const std::string& filter) override;
  netlink::ScaleChooser& ScaleChooser() override { return *this; }
  std::optional<uint16_t> Choose(const netlink::CIdEnqLinkList& list, bool allAllowed) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace labeleditor::ui
