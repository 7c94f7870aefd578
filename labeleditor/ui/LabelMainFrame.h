#pragma once
// The label editor's main window: an MDI frame over the toolkit-free
// CMainFrameSettings (definition, setups, links, flags), with the frame's
// menus pruned by model and setup-editing mode, its toolbar and status bar,
// the Setup, receive, dump and export commands, the documents' list,
// editing and logo windows, the frame title and the window placement kept
// under "Window size".
//
// The setup dialogs that other parts of the program own are reached through
// Factories; a command whose dialog is not set is disabled.
#include <QMainWindow>
#include <QSize>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ui/MainFrame.h"
#include "framework/ui/MenuTable.h"
#include "labeleditor/MainFrameSettings.h"
#include "labeleditor/ui/ListWindowUi.h"
#include "labeleditor/ui/QtLabelUi.h"
#include "labeleditor/ui/QtFrameUi.h"

namespace labelmodel {
class CTovLabel;
class LabelDocument;
}

namespace labeleditor::ui {

class CZentaLabelDoc;
class CMyChildWnd;
class CEditChildWnd;
class CLogoChildWnd;

// The label dialogs of the frame, for labels not yet in a window (a new
// label's "Edit Label Properties" works from the general setup).
class CFrameLabelUi : public QtLabelUi {
 public:
  explicit CFrameLabelUi(const labelmodel::CGenSetup& gen) : gen_(gen) {}
  bool EditLabelProperties(labelmodel::LabelProperties& props) override;

 private:
  const labelmodel::CGenSetup& gen_;
};

class CMainFrame : public framework::ui::MainFrame {
  Q_OBJECT
 public:
  struct Factories {
    // Setup dialogs on working copies; true on OK.
    std::function<bool(framework::WordToObMap<labelmodel::CLabProp>&, const labelmodel::CLabDef&, QWidget*)>
        unitProperties;
    std::function<bool(framework::WordToObMap<labelmodel::CItemType>&, const labelmodel::CLabDef&, QWidget*)>
        unitTypes;
    std::function<bool(framework::WordToObMap<labelmodel::CPrintID>&, const labelmodel::CLabDef&, QWidget*)>
        printIds;
    std::function<bool(labelmodel::CGenSetup&, QWidget*)> generalParameters;
    std::function<bool(linkprotocol::CZentaRs232Link&, QWidget*)> serialSetup;
    std::function<bool(netlink::CIdEnqLinkList&, QWidget*)> links;
    std::function<bool(std::vector<std::unique_ptr<netlink::CFtpFolder>>&, QWidget*)> ftpFolders;
    std::function<void(netlink::CIdEnqLinkList&, QWidget*)> commsStatus;
    // Loads a text table property's values from a file; true when it did.
    std::function<bool(labelmodel::CLabProp&, QWidget*)> loadTextTable;
    std::function<bool(labelmodel::CTovLabel&, labelmodel::LabelDocument*, QWidget*)> unitList;
  };
  // The setting that names the bitmap editor (Run MS-Paint), and its
  // default: the desktop's opener of the file.
  static constexpr const char* kImageEditorKey = "Programs/Image editor";
  static constexpr const char* kDefaultImageEditor = "xdg-open";

  // What the program sets before the frame is made (main, tests).
  static Factories& DefaultFactories();

  // startDir holds the setup files; tempBase the private folder of the
  // temporary databases (empty: the system's temporary folder).
  explicit CMainFrame(std::filesystem::path startDir, std::filesystem::path tempBase = {},
                      QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Loads the setups (messages shown) and builds the menus; then the first
  // document is made by the application.
  void Start();

  CMainFrameSettings& Settings() { return *settings_; }
  QtFrameUi& Ui() { return ui_; }
  QtLabelUi& LabelDialogs() { return *labelUi_; }
  QtListUi& TransferDialogs() { return *listUi_; }
  struct Factories& GetFactories() { return factories_; }

  // --- documents and their windows ---
  CZentaLabelDoc* NewDocument();
  CZentaLabelDoc* OpenDocument(const std::filesystem::path& path);
  void NewDocumentFromRecords(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records);
  void AddDocument(CZentaLabelDoc& doc);
  void RemoveDocument(CZentaLabelDoc& doc);
  const std::vector<CZentaLabelDoc*>& Documents() const { return documents_; }
  CEditChildWnd* OpenEditWindow(CZentaLabelDoc& doc, int slot);
  void CloseEditWindows(CZentaLabelDoc& doc, int slot);
  // Deletes at once every window still open on the document (its list,
  // editing and logo windows), as the document goes.
  void DestroyDocWindows(CZentaLabelDoc& doc);
  void RetitleEditWindows(CZentaLabelDoc& doc, int slot);
  CLogoChildWnd* OpenLogoWindow(CZentaLabelDoc& doc);
  // Any child window open (the scales setup may not change then).
  bool IsChildOpen() const;
  CZentaLabelDoc* ActiveLabelDoc() const;

  // --- menus ---
  framework::ui::MenuTable FrameMenu() const;
  framework::ui::MenuTable ListMenu() const;
  // The label editing window's menu bar and its extra keys; the logo
  // window's menu bar.
  framework::ui::MenuTable EditMenu() const;
  static std::vector<framework::ui::Accelerator> EditAccelerators();
  framework::ui::MenuTable LogoMenu() const;
  // A table with the model's and mode's commands removed.
  framework::ui::MenuTable Pruned(framework::ui::MenuTable table) const;
  void RebuildMenus();
  void UpdateFrameTitle();

  // --- placement ---
  void RestoreWindowPlacement();
  void SaveWindowPlacement();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void RegisterCommands();
  // File with New .. Save As, the print commands, Print Setup, the recent
  // files and Exit.
  std::vector<framework::ui::MenuItem> PrintFileMenu() const;
  void RunImageEditor();
  // The dialogs of the link layers that this program always has.
  void SetLinkDialogs();
  bool RefuseWhileChildOpen();
  void PlaceListChild(framework::ui::ChildFrame& child);
  CZentaLabelDoc* ShowListWindow(CZentaLabelDoc* doc);
  // Places an editing or logo window in the frame, cascaded; wanted is its
  // size (invalid: the cascade's), bounded by the frame.
  void PlaceDocWindow(CZentaLabelDoc& doc, framework::ui::ChildFrame& child, QSize wanted = {});
  void OnLoadScaleSetup();
  void OnSaveScaleSetup();
  void OnLoadSiteSetup();
  void OnSaveSiteSetup();
  void OnLoadTextTable();
  void OnReceive();
  void OnDump();
  void OnExport();
  template <class T, class Fn>
  void EditMap(framework::WordToObMap<T>& map, const Fn& dialog);

  QtFrameUi ui_;
  std::unique_ptr<CMainFrameSettings> settings_;
  std::unique_ptr<CFrameLabelUi> labelUi_;
  std::unique_ptr<QtListUi> listUi_;
  std::unique_ptr<linkprotocol::LinkSessionUi> sessionUi_;
  struct Factories factories_;
  std::vector<CZentaLabelDoc*> documents_;
  bool closed_ = false;
};

}  // namespace labeleditor::ui
