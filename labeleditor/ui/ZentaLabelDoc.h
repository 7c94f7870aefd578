#pragma once
// The label editor's window document: the framework's document (path,
// title, modified flag, Save and Save As, its views) over the toolkit-free
// label document, bound to the list window and the transfers. It opens the
// label editing and logo windows through the main frame, and puts whole
// labels on the clipboard in the "Tovane Label Zenta" format.
//
// A document on a temporary database has no path: its title is "Untitled"
// and Save asks for a name. Only a save that succeeded changes the path,
// clears the modified flag and records the last database.
#include <memory>

#include "framework/ui/Document.h"
#include "labeleditor/DocListBinding.h"
#include "labeleditor/WindowCascade.h"
#include "labeleditor/ZentaDbDoc.h"

namespace labeleditor::ui {

class CMainFrame;

class CZentaLabelDoc : public framework::ui::Document, public DocWindows {
  Q_OBJECT
 public:
  static constexpr const char* kLabelFormat = "Tovane Label Zenta";
  static constexpr size_t kMaxLabelBlock = 256 * 1024;
  // The framework's Save As filter of the document files.
  static constexpr const char* kFilter = "Quillet Files (*.zdb)|*.zdb|All Files (*.*)|*.*||";

  explicit CZentaLabelDoc(CMainFrame& frame);
  ~CZentaLabelDoc() override;

  CZentaDbDoc& Model() { return *model_; }
  const CZentaDbDoc& Model() const { return *model_; }
  CDocListBinding& Binding() { return *binding_; }
  CMainFrame& Frame() { return frame_; }
  // Where the document's next editing or logo window goes (none yet: beside
  // the list window).
  std::optional<WindowRect> nextWindow;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::filesystem::path& path) override;
  bool OnSaveDocument(const std::filesystem::path& path) override;
  void DeleteContents() override;

  // Binary label output (32810): file dialog, Export Labels, the file.
  void OnOutputLabels();

  // DocWindows
  labelmodel::LabelUi& LabelDialogs() override;
  void OpenLabelWindow(int slot) override;
  void CloseLabelWindows(int slot) override;
  void LabelChanged(int slot) override;
  bool ViewUnitList(int slot) override;
  void OpenLogoList() override;
  void UpdateAllViews() override { Document::UpdateAllViews(nullptr); }
  void PutLabelClipboard(const std::vector<uint8_t>& block) override;
  bool HasLabelClipboard() const override;
  std::optional<std::vector<uint8_t>> GetLabelClipboard() override;
  linkprotocol::CZentaLink* SerialLink() override;
  netlink::CIdEnqLinkList* LinkList() override;
  std::vector<netlink::CFtpFolder> FtpFolders() const override;
  void OpenNewDocumentWith(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) override;

 private:
  void TakeModelPath();

  CMainFrame& frame_;
  std::unique_ptr<CZentaDbDoc> model_;
  std::unique_ptr<CDocListBinding> binding_;
};

}  // namespace labeleditor::ui
