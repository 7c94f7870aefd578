#pragma once
// Binds the label document to its list window and its transfers: what
// ListDocument and TransferHost ask is answered by CZentaDbDoc, and what
// needs a window (editing windows, the clipboard, the links of the main
// frame) by DocWindows, which the program's windows implement.
#include <cstdint>
#include <optional>
#include <vector>

#include "labeleditor/LabelTransfers.h"
#include "labeleditor/MainListModel.h"
#include "labeleditor/ZentaDbDoc.h"

namespace labelmodel {
class LabelUi;
}

namespace labeleditor {

class DocWindows {
 public:
  virtual ~DocWindows() = default;
  virtual labelmodel::LabelUi& LabelDialogs() = 0;
  // Opens or activates the editing window of a label that exists.
  virtual void OpenLabelWindow(int slot) = 0;
  virtual void CloseLabelWindows(int slot) = 0;
  // After the label's properties changed: its windows lay out and retitle.
  virtual void LabelChanged(int slot) { (void)slot; }
  // The Label Unit List of a label; true when it reports a change.
  virtual bool ViewUnitList(int slot) = 0;
  virtual void OpenLogoList() = 0;
  virtual void UpdateAllViews() = 0;
  // The whole-label clipboard format.
  virtual void PutLabelClipboard(const std::vector<uint8_t>& block) = 0;
  virtual bool HasLabelClipboard() const = 0;
  virtual std::optional<std::vector<uint8_t>> GetLabelClipboard() = 0;
  // The main frame's links and the site's FTP folders.
  virtual linkprotocol::CZentaLink* SerialLink() = 0;
  virtual netlink::CIdEnqLinkList* LinkList() = 0;
  virtual std::vector<netlink::CFtpFolder> FtpFolders() const = 0;
  virtual void OpenNewDocumentWith(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) {
    (void)records;
  }
};

class CDocListBinding : public ListDocument, public TransferHost {
 public:
  CDocListBinding(CZentaDbDoc& doc, DocWindows& windows, TransferUi& ui);

  // ListDocument
  recorddb::CObjDB& Db() override { return m_Doc.Db(); }
  const labelmodel::LabelContext& Context() const override { return m_Doc.Context(); }
  CLabelTransfers& Transfers() override { return m_Transfers; }
  size_t LabelSlotCount() const override { return m_Doc.LabelSlotCount(); }
  labelmodel::CTovLabel* LabelAt(size_t index) override;
  void SetModified() override { m_Doc.SetModifiedFlag(); }
  void RebuildLogoMap() override { m_Doc.LoadLogoValues(); }
  void RebuildTitleMap() override { m_Doc.LoadFieldTitleValues(); }
  void UpdateOtherViews() override { m_Windows.UpdateAllViews(); }
  void OpenLabel(size_t index) override;
  bool EditLabelProperties(size_t index) override;
  bool ViewUnitList(size_t index) override;
  void DumpLabel(size_t index) override;
  bool CopyLabel(size_t index) override;
  bool CanPasteLabel() const override { return m_Windows.HasLabelClipboard(); }
  bool PasteLabel(size_t index) override;
  void DeleteLabel(size_t index) override;
  void StoreLabelFormat(size_t index) override;
  void RewriteLabelFormats() override { m_Doc.StoreAllLabels(); }
  void OpenLogoList() override { m_Windows.OpenLogoList(); }

  // TransferHost
  linkprotocol::CZentaLink* SerialLink() override { return m_Windows.SerialLink(); }
  netlink::CIdEnqLinkList* LinkList() override { return m_Windows.LinkList(); }
  std::vector<netlink::CFtpFolder> FtpFolders() const override { return m_Windows.FtpFolders(); }
  void LoadFromDatabase() override { m_Doc.LoadFromDatabase(); }
  void UpdateAllViews() override { m_Windows.UpdateAllViews(); }
  bool IsNewDocument() const override { return m_ReceivingIntoNew; }
  void OpenNewDocumentWith(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) override {
    m_Windows.OpenNewDocumentWith(records);
  }
  // Set by the frame while a receive fills a document it has just made.
  void SetReceivingIntoNew(bool on) { m_ReceivingIntoNew = on; }

  CZentaDbDoc& Document() { return m_Doc; }

 private:
  static int Slot(size_t index) { return static_cast<int>(index); }
  CZentaDbDoc& m_Doc;
  DocWindows& m_Windows;
  CLabelTransfers m_Transfers;
  bool m_ReceivingIntoNew = false;
};

}  // namespace labeleditor
