/*
 * Runs the main window of the label program: it builds the menus and toolbar, opens databases in
 * list, label and logo child windows, and carries out the setup, transfer and file commands.
 * Settings, documents and windows meet here: command handlers read and change the one settings
 * object, open dialogs through a table of replaceable factories, and tell the settings what
 * changed so it can be stored. A document gets its list window first, and its editing windows
 * reach the frame through hooks set when they are opened. Start must follow construction, because
 * it starts the settings and builds the pruned menus. Windows go before documents, and documents
 * before the settings.
 */
#include "labeleditor/ui/LabelMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "framework/ui/CommandIds.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/LockIndicators.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/Printing.h"
#include "framework/ui/Text.h"
#include "framework/ui/View.h"
#include "framework/ui/WaitCursor.h"
#include "labeleditor/FrameTexts.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/ZentaDbNetDocument.h"
#include "labeleditor/ui/EditChildWnd.h"
#include "labeleditor/ui/FrameDialogs.h"
#include "labeleditor/ui/LogoChildWnd.h"
#include "labeleditor/ui/GeneralParametersDialog.h"
#include "labeleditor/ui/MyChildWnd.h"
#include "labeleditor/ui/UnitSetupDialogs.h"
#include "labeleditor/UnitPropertyLoaders.h"
#include "labeleditor/ui/LabelDialogs.h"
#include "labeleditor/ui/LabelEditView.h"
#include "labeleditor/ui/LabelUnitListDlg.h"
#include "labeleditor/ui/LogoView.h"
#include "labeleditor/ui/MainListView.h"
#include "labeleditor/ui/ZentaLabelDoc.h"
#include "linkprotocol/ui/CommsDialogs.h"
#include "linkprotocol/ui/QtSessionUi.h"
#include "netlink/ui/NetLinkDialogs.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/PrintID.h"
#include "netlink/NetLinkTexts.h"
#include "recorddb/FieldTitleTb.h"

namespace labeleditor::ui {

namespace fs = std::filesystem;
using framework::ui::ChildFrame;
using framework::ui::CommandUi;
using framework::ui::FileDialog;
using framework::ui::MenuItem;
using framework::ui::MenuTable;
using framework::ui::MessageBox;
namespace fid = framework::ui::id;

namespace {

// QSettings group shared by Start, RestoreWindowPlacement and SaveWindowPlacement. Changing the
// text orphans the window rectangle, list size and last database that users already have stored.
constexpr const char* kGroup = "Window size";

QString Q(const char* s) { return QString::fromLatin1(s); }

// Runs one file dialog for a setup file kind and returns the chosen path, or nullopt when the user
// cancels. mustExist counts only in Open mode. OnExport passes false so that an open-style dialog
// accepts a new name.
std::optional<fs::path> AskFile(FileDialog::Mode mode, const SetupFileKind& kind, QWidget* parent,
                                bool mustExist = true) {
  FileDialog::Request r;
  r.mode = mode;
  r.defaultExt = Q(kind.defExt);
  r.fileName = Q(kind.fileName);
  r.filter = Q(kind.filter);
  r.mustExist = mode == FileDialog::Open && mustExist;
  FileDialog dialog(r);
  if (!dialog.Exec(parent)) return std::nullopt;
  return dialog.fsPath();
}

MenuItem C(uint32_t id, const char* text) { return MenuItem::Command(id, QString::fromUtf8(text)); }
MenuItem Sep() { return MenuItem::Separator(); }

// The flag changes a single label, that of the serial setup entry. The bare frame passes false and
// the menus of child windows pass true; the command ids are the same in both cases.
MenuItem SetupPopup(bool listMenu) {
  return MenuItem::Popup(
      Q("&Setup"),
      {C(cmd::UnitProperties, "Unit &Properties..."), C(cmd::UnitTypes, "&Unit Types..."),
       C(cmd::PrintIds, "&Print IDs..."), Sep(), C(cmd::GeneralParameters, "&General Parameters..."), Sep(),
       C(cmd::SerialSetup, listMenu ? "&RS-232C Comms Setup..." : "&Zenta Comms Setup..."),
       C(cmd::TcpIpSetup, "&TCP/IP Comms Setup..."), C(cmd::FtpFoldersSetup, "FTP Folders Setup"), Sep(),
       C(cmd::LoadScaleSetup, "&Load Scale Setup..."), C(cmd::SaveScaleSetup, "&Save Scale Setup"), Sep(),
       C(cmd::LoadSiteSetup, "Loa&d Site Setup..."), C(cmd::SaveSiteSetup, "Sav&e Site Setup..."), Sep(),
       C(cmd::LoadTextTable, "Load Text Table")});
}

MenuItem HelpPopup() { return MenuItem::Popup(Q("&Help"), {C(fid::AppAbout, "&About Quillet...")}); }

MenuItem WindowPopup() {
  return MenuItem::Popup(Q("&Window"), {C(fid::WindowCascade, "&Cascade"), C(fid::WindowTileHorz, "&Tile"),
                                        C(fid::WindowArrange, "&Arrange Icons")});
}

// The shared end of each File menu. It is returned by value, so each caller appends its own
// copies.
std::vector<MenuItem> FileTail() {
  return {C(fid::FilePrintSetup, "P&rint Setup..."), Sep(), C(fid::FileMruFirst, "Recent File"), Sep(),
          C(fid::AppExit, "E&xit")};
}

}  // namespace

// The dialog edits a copy, and props is overwritten only on OK. After a cancel the caller's
// properties are untouched and the result is false.
bool CFrameLabelUi::EditLabelProperties(labelmodel::LabelProperties& props) {
  labelmodel::LabelProperties work = props;
  CEditLabelPropertiesDlg dialog(gen_, work, parentWidget());
  dialog.clearBackground = props.clearBackground;
  if (dialog.Exec() != framework::ui::result::Ok) return false;
  props = work;
  return true;
}

// One program-wide table, created on first use. Entries put here before a frame is constructed
// stay in force, because SetLinkDialogs fills only the slots that are still empty.
CMainFrame::Factories& CMainFrame::DefaultFactories() {
  static struct Factories f;
  return f;
}

// Both labelUi_ and listUi_ are initialised from *settings_, so settings_ has to be declared ahead
// of them in the class: members are initialised in declaration order, whatever the order written
// here.
CMainFrame::CMainFrame(fs::path startDir, fs::path tempBase, QWidget* parent)
    : MainFrame(Mdi, parent),
      settings_(std::make_unique<CMainFrameSettings>(std::move(startDir), ui_, std::move(tempBase))),
      labelUi_(std::make_unique<CFrameLabelUi>(settings_->GetGenSetup())),
      listUi_(std::make_unique<QtListUi>(*settings_, this)),
      factories_(DefaultFactories()) {
  setObjectName(QStringLiteral("QuilletMainFrame"));
  setAcceptDrops(true);
  // The message and dialog helpers exist before the frame is complete, so they get their parent
  // window here in the body rather than in the initialiser list.
  ui_.SetParent(this);
  labelUi_->SetParent(this);
  listUi_->receivedFileOptions = [this](const ReceivedCounts& c, ReceivedChoice preset) {
    return AskReceivedFileOptions(c, preset, this);
  };
  router().SetShortcutHost(this);
  SetLinkDialogs();
  RegisterCommands();
  const std::pair<uint32_t, const char*> prompts[] = {
      {fid::FileNew, "Create a new database\nNew"},
      {fid::FileOpen, "Open an existing database\nOpen"},
      {fid::FileSave, "Save the active database\nSave"},
      {fid::EditCut, "Cut the selection and put it on the Clipboard\nCut"},
      {fid::EditCopy, "Copy the selection and put it on the Clipboard\nCopy"},
      {fid::EditPaste, "Insert Clipboard contents\nPaste"},
      {cmd::kSendToolbar, "Send the items of the list to the scales\nSend to Scale"},
      {cmd::ReceiveFromScale, "Receive data from the scales\nReceive From Scale"},
      {fid::AppAbout, "Display program information, version number and copyright\nAbout"},
  };
  for (const auto& [id, text] : prompts) router().SetPrompt(id, QString::fromLatin1(text));
  QToolBar* tools = AddToolBarTable({QStringLiteral("Standard"),
                                     {fid::FileNew, fid::FileOpen, fid::FileSave, 0, fid::EditCut, fid::EditCopy,
                                      fid::EditPaste, 0, cmd::kSendToolbar, cmd::ReceiveFromScale, 0,
                                      fid::AppAbout}});
  tools->setObjectName(QStringLiteral("128"));
  const std::pair<uint32_t, QStyle::StandardPixmap> icons[] = {
      {fid::FileNew, QStyle::SP_FileIcon},          {fid::FileOpen, QStyle::SP_DialogOpenButton},
      {fid::FileSave, QStyle::SP_DialogSaveButton}, {cmd::kSendToolbar, QStyle::SP_ArrowUp},
      {cmd::ReceiveFromScale, QStyle::SP_ArrowDown}, {fid::AppAbout, QStyle::SP_MessageBoxInformation}};
  // FindAction may return null, for instance if a button is dropped from the table above, so the
  // icon is set only on an action that was found. The same holds for the themed icons below.
  for (const auto& [id, pixmap] : icons)
    if (QAction* a = framework::ui::CommandRouter::FindAction(*tools, id)) a->setIcon(style()->standardIcon(pixmap));
  const std::pair<uint32_t, const char*> themed[] = {
      {fid::EditCut, "edit-cut"}, {fid::EditCopy, "edit-copy"}, {fid::EditPaste, "edit-paste"}};
  for (const auto& [id, name] : themed)
    if (QAction* a = framework::ui::CommandRouter::FindAction(*tools, id))
      a->setIcon(QIcon::fromTheme(QString::fromLatin1(name)));
  // These two commands appear in none of the menu tables below. In this frame the key combinations
  // are the way to reach them, so removing a key removes its command from the user's reach.
  router().AddAccelerators({{QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D), cmd::DumpDefinition},
                            {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E), cmd::ExportSetup}});
  framework::ui::LockIndicators::AddTo(*statusBar());
  // The title depends on which child is active and on that child's document title. This connection
  // covers the first; ShowListWindow connects each document's titleChanged for the second.
  connect(this, &MainFrame::activeChildChanged, this, [this](ChildFrame*) { UpdateFrameTitle(); });
  UpdateFrameTitle();
}

CMainFrame::~CMainFrame() {
  // Windows and documents go before the settings they use.
  if (mdiArea() != nullptr) {
    // subWindowList returns its own list, so deleting windows while walking it does not disturb
    // the loop.
    for (QMdiSubWindow* w : mdiArea()->subWindowList()) delete w;
  }
  // The loop walks a copy because RemoveDocument erases from documents_. A document that takes
  // itself out of the list while it is being deleted would otherwise invalidate the iteration.
  for (CZentaLabelDoc* d : std::vector<CZentaLabelDoc*>(documents_)) delete d;
}

// Second stage of start-up, after construction. The settings start first, then the values stored
// by SaveWindowPlacement are put on top, and the menus come last because pruning depends on the
// model code and edit mode that the settings hold by then. A list size that cannot be parsed falls
// back to 480 by 360.
void CMainFrame::Start() {
  settings_->Start();
  QSettings s;
  s.beginGroup(QString::fromLatin1(kGroup));
  const QString last = s.value(QStringLiteral("LastDb")).toString();
  settings_->SetLastDatabase(last.toStdString());
  if (auto size = CMainFrameSettings::ParseListSize(s.value(QStringLiteral("List size")).toString().toStdString())) {
    settings_->m_listWidth = size->first;
    settings_->m_listHeight = size->second;
  } else {
    // Room for the columns of every list mode on today's screens.
    settings_->m_listWidth = 480;
    settings_->m_listHeight = 360;
  }
  RebuildMenus();
}

// Connects the serial and network links to Qt dialogs and fills each empty factory slot. The
// factories that return bool share one contract: true means the data was changed and the calling
// command must merge or store it, false means there is nothing to do. The default lambdas that
// capture this are usable only while the frame lives.
void CMainFrame::SetLinkDialogs() {
  sessionUi_ = std::make_unique<linkprotocol::ui::QtSessionUi>(framework::Program::LabelEditor, this);
  settings_->SerialLink().SetSessionUi(sessionUi_.get());
  netlink::ui::UseQtProgressDialog(settings_->LinkList(), this);
  auto& f = factories_;
  if (!f.serialSetup)
    f.serialSetup = [](linkprotocol::CZentaRs232Link& link, QWidget* parent) {
      linkprotocol::ui::CCommsLinkDlg dlg(link.GetSettings(), parent);
      // The link takes over the dialog's settings only after OK, so a cancelled dialog never
      // reaches ApplySettings.
      if (dlg.Exec() != framework::ui::result::Ok) return false;
      link.ApplySettings(dlg.settings());
      return true;
    };
  if (!f.links)
    f.links = [this](netlink::CIdEnqLinkList& list, QWidget* parent) {
      netlink::ui::QtLinksEditor editor(parent);
      // The log folder is the one that holds the scales setup file: a setup path of /data/a.x
      // gives /data.
      editor.SetLogFolder(settings_->ScalesSetupPath().parent_path());
      return list.EditLinks(editor);
    };
  if (!f.ftpFolders)
    f.ftpFolders = [](std::vector<std::unique_ptr<netlink::CFtpFolder>>& folders, QWidget* parent) {
      // Editing happens on a list of values, copied out of the owning pointers. After OK all the
      // folder objects are destroyed and created anew, so a pointer or reference to an old
      // CFtpFolder must not be kept across this call.
      std::vector<netlink::CFtpFolder> work;
      for (const auto& folder : folders) work.push_back(*folder);
      netlink::ui::CFtpFoldersDlg dlg(work, true, 0, parent);
      if (dlg.Exec() != framework::ui::result::Ok) return false;
      folders.clear();
      for (const auto& folder : work) folders.push_back(std::make_unique<netlink::CFtpFolder>(folder));
      return true;
    };
  if (!f.unitProperties)
    f.unitProperties = [this](framework::WordToObMap<labelmodel::CLabProp>& work, const labelmodel::CLabDef& def,
                              QWidget* parent) {
      // work is the copy that EditMap made, while def is the live definition, passed for lookup.
      // The memory layout is worked out at each opening, so it follows a change of the general
      // parameters.
      CUnitPropertiesDlg dlg(work, def.m_ItemTypes, MemoryLayout::From(settings_->GetGenSetup()), parent);
      return dlg.Exec() == framework::ui::result::Ok;
    };
  if (!f.unitTypes)
    f.unitTypes = [this](framework::WordToObMap<labelmodel::CItemType>& work, const labelmodel::CLabDef& def,
                         QWidget* parent) {
      CUnitTypesDlg dlg(work, def.m_Props, def.m_PrintIDs, settings_->GetGenSetup(), parent);
      return dlg.Exec() == framework::ui::result::Ok;
    };
  if (!f.printIds)
    f.printIds = [](framework::WordToObMap<labelmodel::CPrintID>& work, const labelmodel::CLabDef& def,
                    QWidget* parent) {
      CPrintIdsDlg dlg(work, def.m_ItemTypes, parent);
      return dlg.Exec() == framework::ui::result::Ok;
    };
  if (!f.loadTextTable)
    f.loadTextTable = [this](labelmodel::CLabProp& prop, QWidget* parent) {
      FileDialog::Request req;
      req.mode = FileDialog::Open;
      req.defaultExt = QStringLiteral("txt");
      req.fileName = QStringLiteral("*.txt");
      req.filter = QStringLiteral(
          "Text Files (*.txt)|*.txt|EPROM Files (*.bin)|*.bin|Intel HEX Files (*.hex) |*.hex|All Files (*.*)|*.*||");
      FileDialog dlg(req);
      if (!dlg.Exec(parent)) return false;
      // The result is declared outside the block so that the wait cursor is gone before a message
      // box appears. The filter index goes to LoadTexts along with the path, so the order of the
      // filter pairs above must match how LoadTexts reads that index.
      LoadResult r;
      {
        framework::ui::WaitCursor wait;
        r = LoadTexts(dlg.fsPath(), dlg.filterIndex(), MemoryLayout::From(settings_->GetGenSetup()), prop);
      }
      // A failure with message id 0 is passed on as false without a message here.
      if (!r.ok && r.messageId != 0) MessageBox::ShowId(r.messageId, MessageBox::Ok, MessageBox::Warning, {}, parent);
      return r.ok;
    };
  if (!f.generalParameters)
    f.generalParameters = [](labelmodel::CGenSetup& work, QWidget* parent) {
      CGeneralParametersDlg dlg(work, parent);
      if (dlg.Exec() != framework::ui::result::Ok) return false;
      // ApplyEditOk runs on the working copy, after OK and before the GeneralParameters command
      // copies it into the settings, so the live parameters receive the finished values in one
      // assignment.
      work.ApplyEditOk();
      return true;
    };
  if (!f.unitList)
    f.unitList = [this](labelmodel::CTovLabel& label, labelmodel::LabelDocument* doc, QWidget* parent) {
      QtLabelUi ui(parent);
      ui.Bind(&label, doc);
      ui.dotsMode = [this] { return settings_->m_bDisplayDots; };
      CLabelUnitListDlg dlg(label, doc, ui, parent);
      // The Exec result is ignored on purpose of the return value: what counts is whether the
      // label changed, not which button closed the list.
      dlg.Exec();
      return dlg.Changed();
    };
  if (!f.commsStatus)
    f.commsStatus = [this](netlink::CIdEnqLinkList& list, QWidget* parent) {
      // Without an active label document net stays null and the dialog is given a null document.
      // It is declared before the dialog so that it outlives the dialog that points to it.
      std::unique_ptr<ZentaDbNetDocument> net;
      if (CZentaLabelDoc* doc = ActiveLabelDoc()) net = std::make_unique<ZentaDbNetDocument>(doc->Model().Db());
      netlink::ui::CCommsStatusDlg dlg(list, net.get(), parent);
      dlg.Exec();
    };
}

// --- menus --------------------------------------------------------------------

MenuTable CMainFrame::FrameMenu() const {
  // Menu of the frame when no child window is active. It has no Close, Save or Window entries,
  // since those need a document or a child to act on.
  std::vector<MenuItem> file = {C(fid::FileNew, "&New\tCtrl+N"), C(fid::FileOpen, "&Open...\tCtrl+O"), Sep()};
  for (auto& i : FileTail()) file.push_back(i);
  return {MenuItem::Popup(Q("&File"), file), SetupPopup(false),
          MenuItem::Popup(Q("&Comms"),
                          {C(cmd::ReceiveFromScale, "Receive From Scale..."), C(cmd::CommsStatus, "&Comms Status...")}),
          MenuItem::Popup(Q("&View"), {C(fid::ViewToolbar, "&Toolbar"), C(fid::ViewStatusBar, "&Status Bar")}),
          HelpPopup()};
}

MenuTable CMainFrame::ListMenu() const {
  std::vector<MenuItem> file = {C(fid::FileNew, "&New\tCtrl+N"),
                                C(fid::FileOpen, "&Open...\tCtrl+O"),
                                C(fid::FileClose, "&Close"),
                                C(fid::FileSave, "&Save\tCtrl+S"),
                                C(fid::FileSaveAs, "Save &As..."),
                                Sep(),
                                C(cmd::OutputLabels, "Output labels to a file in binary format..."),
                                C(cmd::SaveEprom, "Save to an EPROM file..."),
                                Sep(),
                                C(cmd::RunPaint, "Run MS-&Paint"),
                                Sep()};
  for (auto& i : FileTail()) file.push_back(i);
  return {
      MenuItem::Popup(Q("&File"), file),
      MenuItem::Popup(Q("&Edit"), {C(cmd::kCut, "Cu&t\tCtrl+X"), C(cmd::kCopy, "&Copy\tCtrl+C"),
                                   C(cmd::kPaste, "&Paste\tCtrl+V"), C(cmd::kDelete, "&Delete")}),
      MenuItem::Popup(Q("&Label"), {C(cmd::kNewLabel, "&New Label"), C(cmd::kEditLabel, "&Edit Label..."),
                                    C(cmd::kLabelProperties, "Edit &Label Properties..."),
                                    C(cmd::kViewUnitList, "&View Unit List..."),
                                    C(cmd::kDumpLabel, "&Dump Label Contents")}),
      MenuItem::Popup(Q("Lo&go"), {C(cmd::kNewLogo, "&New Logo..."), C(cmd::kEditLogoName, "&Edit Logo Name..."),
                                   C(cmd::kSaveLogoBmp, "&Save As BMP"), C(cmd::kLogoList, "&Logo List")}),
      MenuItem::Popup(Q("&Titles"), {C(cmd::kNewTitle, "&New Title..."), C(cmd::kEditTitle, "&Edit Title..."),
                                     C(cmd::kDeleteTitle, "&Delete Title"), C(cmd::kImportTitles, "&Import from File"),
                                     Sep(), C(cmd::CopyTextTable, "Copy Text Table to Setup")}),
      MenuItem::Popup(Q("&Comms"),
                      {MenuItem::Popup(Q("&Send to Scale..."),
                                       {C(cmd::kSendCurrentLabel, "&Current Label Only"),
                                        C(cmd::kSendAllLabels, "All &Labels in Database"),
                                        C(cmd::kSendCurrentLogo, "Current Logo Only"),
                                        C(cmd::kSendAllLogos, "All Lo&gos in Database"),
                                        C(cmd::kSendAllTitles, "All &Titles in Database"),
                                        C(cmd::kSendAllData, "&All Data in Database")}),
                       C(cmd::kReceive, "&Receive From Scale..."), Sep(),
                       C(cmd::kSendSerial, "Send to Scale (RS-232C)..."),
                       C(cmd::kReceiveSerial, "Receive from Scale (RS-232C)..."), Sep(),
                       C(cmd::DeleteLabelsOnScale, "Delete Labels on Scale"),
                       C(cmd::DeleteLogosOnScale, "Delete Lo&gos on Scale"),
                       C(cmd::DeleteTitlesOnScale, "Delete Field Titles on Scale"), Sep(),
                       C(cmd::CommsStatus, "&Comms Status...")}),
      SetupPopup(true), WindowPopup(), HelpPopup()};
}

// File menu shared by the label editing and logo windows. It differs from the list window's by
// offering Print and Print Preview in place of the label output, EPROM and bitmap editor entries.
std::vector<MenuItem> CMainFrame::PrintFileMenu() const {
  std::vector<MenuItem> file = {C(fid::FileNew, "&New\tCtrl+N"),
                                C(fid::FileOpen, "&Open...\tCtrl+O"),
                                C(fid::FileClose, "&Close"),
                                C(fid::FileSave, "&Save\tCtrl+S"),
                                C(fid::FileSaveAs, "Save &As..."),
                                Sep(),
                                C(fid::FilePrint, "&Print...\tCtrl+P"),
                                C(fid::FilePrintPreview, "Print Pre&view")};
  for (auto& i : FileTail()) file.push_back(i);
  return file;
}

MenuTable CMainFrame::EditMenu() const {
  std::vector<MenuItem> subLabels = {C(kCmdSubLabelAll, "&All"), Sep()};
  // Sub-labels are numbered from 1 here, and SubLabelCommand maps the number to its command id.
  // For n = 3 the entry reads "Sub-Label &3", so the digit is also its menu key.
  for (int n = 1; n <= 8; ++n) {
    const std::string text = "Sub-Label &" + std::to_string(n);
    // Passing text.c_str() is sound although text dies at the end of the pass: C converts the
    // characters into a QString of its own right away.
    subLabels.push_back(C(SubLabelCommand(n), text.c_str()));
  }
  subLabels.push_back(Sep());
  subLabels.push_back(C(kCmdSubLabelDefine, "&Define..."));
  return {MenuItem::Popup(Q("&File"), PrintFileMenu()),
          MenuItem::Popup(Q("&Edit"),
                          {C(kCmdUndo, "&Undo\tCtrl+Z"), C(kCmdRedo, "&Redo\tCtrl+Y"), Sep(),
                           C(kCmdCut, "Cu&t\tCtrl+X"), C(kCmdCopy, "&Copy\tCtrl+C"), C(kCmdPaste, "&Paste\tCtrl+V"),
                           C(kCmdDelete, "&Delete\tDel"), Sep(), C(kCmdUnitList, "&View Unit List..."),
                           C(kCmdFieldTitles, "Edit Field Titles..."), C(kCmdEditProperties, "&Edit Properties..."),
                           C(kCmdDisable, "Disa&ble Field"), C(kCmdEditDisabled, "Edit Disabled &Fields..."), Sep(),
                           C(kCmdDump, "&Dump Label Contents")}),
          MenuItem::Popup(Q("&View"), {C(fid::ViewToolbar, "&Toolbar"), C(fid::ViewStatusBar, "&Status Bar"), Sep(),
                                       MenuItem::Popup(Q("Sub-&Labels"), subLabels), C(kCmdZoom, "&Zoom..."),
                                       C(kCmdGrid, "&Grid..."), Sep(), C(cmd::DisplayMm, "&Millimetres"),
                                       C(cmd::DisplayDots, "D&ots")}),
          MenuItem::Popup(Q("&Insert"),
                          {C(kCmdInsertText, "Text &Field"), C(kCmdInsertNumeric, "&Numeric"),
                           C(kCmdInsertDate, "&Date"), C(kCmdInsertBarCode, "&Bar Code"),
                           C(kCmdInsertTitle, "&Field Title"), C(kCmdInsertImage, "&Image"),
                           C(kCmdInsertLineBox, "&Line or Box"), C(kCmdInsertTime, "&Time"),
                           C(kCmdInsertGraph, "Bar &Graph"), C(kCmdInsertRegCode, "&Register Code"),
                           C(kCmdInsertUserDefined, "&User-Defined")}),
          MenuItem::Popup(Q("&Comms"), {C(kCmdSend, "&Send to Scale (Current Label Only)")}),
          SetupPopup(true), WindowPopup(), HelpPopup()};
}

MenuTable CMainFrame::LogoMenu() const {
  return {MenuItem::Popup(Q("&File"), PrintFileMenu()),
          MenuItem::Popup(Q("&View"), {C(fid::ViewToolbar, "&Toolbar"), C(fid::ViewStatusBar, "&Status Bar")}),
          SetupPopup(true), WindowPopup(), HelpPopup()};
}

// Keys of the editing window besides those its menu shows.
std::vector<framework::ui::Accelerator> CMainFrame::EditAccelerators() {
  return {{QKeySequence(Qt::ALT | Qt::Key_Backspace), kCmdUndo},
          {QKeySequence(Qt::SHIFT | Qt::Key_Delete), kCmdCut},
          {QKeySequence(Qt::CTRL | Qt::Key_Insert), kCmdCopy},
          {QKeySequence(Qt::SHIFT | Qt::Key_Insert), kCmdPaste}};
}

// Strips from a menu table the commands that do not apply to the current model code and setup edit
// mode. The table builders list everything, so each new table has to pass through here. A child
// window gets its table once, when it is created; the commands that change the model code are
// refused while a child is open, so an open window does not fall behind.
MenuTable CMainFrame::Pruned(MenuTable table) const {
  for (uint32_t id : CMainFrameSettings::CommandsToPrune(settings_->GetGenSetup().m_ModelCode,
                                                         settings_->IsSetupEditMode()))
    framework::ui::PruneMenuTable(table, id);
  return table;
}

// Call this after anything that may change the model code or edit mode, as Start, the general
// parameters command and loading a scale setup do. The table is replaced first, and the same ids
// are then pruned from the frame itself.
void CMainFrame::RebuildMenus() {
  SetMenuTable(Pruned(FrameMenu()));
  for (uint32_t id : CMainFrameSettings::CommandsToPrune(settings_->GetGenSetup().m_ModelCode,
                                                         settings_->IsSetupEditMode()))
    PruneCommand(id);
}

// The bare program name is the fallback, used when there is no active child or the child has no
// document. Otherwise FrameTitle combines the program name with the document title.
void CMainFrame::UpdateFrameTitle() {
  const std::string app = "Quillet";
  std::string title = app;
  if (ChildFrame* child = activeChild()) {
    if (framework::ui::Document* doc = child->document()) {
      const std::string docTitle = doc->title().toStdString();
      title = CMainFrameSettings::FrameTitle(app, &docTitle);
    }
  }
  setWindowTitle(QString::fromStdString(title));
}

// --- documents and windows ------------------------------------------------------

void CMainFrame::AddDocument(CZentaLabelDoc& doc) { documents_.push_back(&doc); }

// Removing a document that is not in the list does nothing. The document itself is not deleted
// here.
void CMainFrame::RemoveDocument(CZentaLabelDoc& doc) {
  documents_.erase(std::remove(documents_.begin(), documents_.end(), &doc), documents_.end());
}

// Yields null in three cases: no active child, a child without a document, and a document of
// another type. A dynamic_cast of a null pointer is itself null, so the last two need no separate
// test.
CZentaLabelDoc* CMainFrame::ActiveLabelDoc() const {
  ChildFrame* child = activeChild();
  return child ? dynamic_cast<CZentaLabelDoc*>(child->document()) : nullptr;
}

// Counts list, label and logo windows alike. The setup commands rely on this to keep the
// definition from changing under an open window.
bool CMainFrame::IsChildOpen() const { return mdiArea() != nullptr && !mdiArea()->subWindowList().isEmpty(); }

// Cascades list windows by one title bar height, restarting at 0, 0 when the corner leaves the
// client area or the window would run off the screen. Example with a 30 pixel caption, a 1024 by
// 768 screen and a 480 by 360 list: the lower limit is 768 - 60 = 708, so y = 330 still fits (690)
// and y = 360 restarts (720).
void CMainFrame::PlaceListChild(ChildFrame& child) {
  auto& s = *settings_;
  const QRect client = mdiArea()->viewport()->rect();
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                        : QRect(0, 0, 1024, 768);
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  int x = s.m_nextListX, y = s.m_nextListY;
  const int w = s.m_listWidth, h = s.m_listHeight;
  // A window larger than the screen can never fit, so the size tests apply only when it could.
  // Without that condition an oversized list would restart at 0, 0 each time and the windows would
  // cover each other exactly.
  if (!client.contains(QPoint(x, y)) || (x + w > screen.width() && w <= screen.width()) ||
      (y + h > screen.height() - 2 * caption && h <= screen.height() - 2 * caption)) {
    x = 0;
    y = 0;
  }
  child.setGeometry(x, y, w, h);
  s.m_nextListX = x + caption;
  s.m_nextListY = y + caption;
}

// Places a label or logo window. The document's first one is laid out from its list window, later
// ones continue from doc.nextWindow. A valid wanted size then replaces the cascade's size, and the
// result is fitted into the area. With an area of 800 by 600, a wanted 1000 by 200 becomes 800 by
// 300 with x forced to 0.
void CMainFrame::PlaceDocWindow(CZentaLabelDoc& doc, ChildFrame& child, QSize wanted) {
  // The frame's client area (before the frame is first shown, its own size).
  const QSize area = isVisible() ? mdiArea()->viewport()->size() : size();
  const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
  WindowRect r;
  if (!doc.nextWindow) {
    // Stands in for the list window when the document has none open: position 0, 0 with the
    // remembered list size.
    WindowRect list{0, 0, settings_->m_listWidth, settings_->m_listHeight};
    for (ChildFrame* c : children())
      if (auto* l = dynamic_cast<CMyChildWnd*>(c); l && &l->Doc() == &doc)
        list = {l->x(), l->y(), l->width(), l->height()};
    r = EditWindowCascade::First(list, static_cast<int>(settings_->GetGenSetup().m_MaxLabelWidth), caption,
                                 area.width(), area.height());
  } else {
    r = EditWindowCascade::Next(*doc.nextWindow, caption, area.width(), area.height());
  }
  // A default QSize is invalid, so a caller with no size in mind keeps the one the cascade chose.
  if (wanted.isValid()) {
    r.width = wanted.width();
    r.height = wanted.height();
  }
  // Never smaller than the toolbox and a little of the label need, never
  // larger than the frame.
  r.width = std::min(std::max(r.width, 320), std::max(area.width(), 1));
  // The outer min is applied last, so the area wins over the minimum: in an area 200 high the
  // window becomes 200 high, not 300. The inner max with 1 keeps the size positive when the area
  // is empty.
  r.height = std::min(std::max(r.height, 300), std::max(area.height(), 1));
  // The upper bound is held at 0 or more because std::clamp is undefined when it lies below the
  // lower one. An area of width 0 gives r.width = 1 and a difference of -1, for example.
  r.x = std::clamp(r.x, 0, std::max(0, area.width() - r.width));
  r.y = std::clamp(r.y, 0, std::max(0, area.height() - r.height));
  child.setGeometry(r.x, r.y, r.width, r.height);
  // Stores the rectangle after fitting, so the next window steps on from where this one really is.
  doc.nextWindow = r;
}

// Builds the list window around a document that has already been loaded or created, and returns
// that document. The signals are connected before OnInitialUpdate, so a status text or filter bar
// change sent during the first update already reaches the child.
CZentaLabelDoc* CMainFrame::ShowListWindow(CZentaLabelDoc* doc) {
  auto* view = new CMainListView(doc->Binding(), *listUi_);
  view->SetDocument(doc);
  auto* child = new CMyChildWnd(*doc, *view, settings_->GetGenSetup().m_ModelCode);
  child->SetMenuTable(Pruned(ListMenu()));
  // The size of a closing list window becomes the size of the next one opened, and
  // SaveWindowPlacement stores it for the next run.
  connect(child, &CMyChildWnd::closing, this, [this](QSize size) {
    settings_->m_listWidth = size.width();
    settings_->m_listHeight = size.height();
  });
  connect(child, &CMyChildWnd::tabSelected, view, &CMainListView::SetTab);
  // view is given as the context object, so Qt drops the connection when the view is destroyed and
  // the captured pointer is not used after that.
  connect(child, &CMyChildWnd::filterSelected, view, [view](int filter) {
    view->Model().SetTitleFilter(filter);
    view->Refresh();
  });
  connect(view, &CMainListView::statusTextChanged, child, &CMyChildWnd::SetStatusText);
  connect(view, &CMainListView::filterBarVisibilityChanged, child, &CMyChildWnd::ShowFilterBar);
  AddChild(child);
  PlaceListChild(*child);
  view->OnInitialUpdate();
  connect(doc, &framework::ui::Document::titleChanged, this, &CMainFrame::UpdateFrameTitle);
  UpdateFrameTitle();
  return doc;
}

CZentaLabelDoc* CMainFrame::NewDocument() {
  auto* doc = new CZentaLabelDoc(*this);
  // A refused or cancelled creation deletes the document before any window refers to it, and the
  // caller gets null.
  if (!doc->OnNewDocument()) {
    delete doc;
    return nullptr;
  }
  return ShowListWindow(doc);
}

// A database that is already open is not loaded twice; its windows are brought forward and its
// document is returned. Paths are compared as they are written, without resolving them on disk. A
// document with an empty path, not yet saved, matches nothing.
CZentaLabelDoc* CMainFrame::OpenDocument(const fs::path& path) {
  for (CZentaLabelDoc* d : documents_)
    if (!d->Model().Path().empty() && d->Model().Path() == path) {
      // Activates each window of the document in turn, so the last one in children() ends up
      // active.
      for (ChildFrame* c : children())
        if (c->document() == d) mdiArea()->setActiveSubWindow(c);
      return d;
    }
  auto* doc = new CZentaLabelDoc(*this);
  if (!doc->OnOpenDocument(path)) {
    delete doc;
    return nullptr;
  }
  return ShowListWindow(doc);
}

// Hands received records to a new document by way of the settings, since NewDocument takes no
// arguments. The flag is up only during that call, so the next File New is an ordinary one.
void CMainFrame::NewDocumentFromRecords(std::vector<std::unique_ptr<recorddb::CObjDBRecord>>& records) {
  auto& s = *settings_;
  s.m_receivedRecords = std::move(records);
  s.m_bNewFromReceived = true;
  NewDocument();
  s.m_bNewFromReceived = false;
  // Whatever the new document left in the settings goes back to the caller's vector. The clear is
  // needed because a moved-from vector is valid but its content is unspecified.
  records = std::move(s.m_receivedRecords);
  s.m_receivedRecords.clear();
}

// Opens the editing window for one label slot, counted from 0, with at most one window per
// document and slot. An existing window is activated, a missing label is created first, and null
// is returned if creation fails. Example: slot 4 is empty and the new label is stored in slot 9;
// the function calls itself with 9, finds the label there and goes no deeper.
CEditChildWnd* CMainFrame::OpenEditWindow(CZentaLabelDoc& doc, int slot) {
  for (ChildFrame* c : children())
    if (auto* e = dynamic_cast<CEditChildWnd*>(c); e && &e->Doc() == &doc && e->Slot() == slot) {
      mdiArea()->setActiveSubWindow(e);
      doc.Model().SetCurrentLabel(slot);
      return e;
    }
  auto& model = doc.Model();
  if (model.GetLabel(slot) == nullptr) {
    int stored = slot;
    if (!model.CreateLabel(slot, *labelUi_, &stored)) return nullptr;
    // Renumbered into another slot: that slot's window (the label is new, so
    // none is open yet).
    if (stored != slot) return OpenEditWindow(doc, stored);
  }
  model.SetCurrentLabel(slot);
  auto* view = new LabelEditView(&model, model.GetLabel(slot), slot);
  view->SetDocument(&doc);
  auto* child = new CEditChildWnd(doc, slot, *view, settings_->Definition());
  child->SetMenuTable(Pruned(EditMenu()));
  // These keys are registered for this child only, unlike the two accelerators the constructor
  // adds for the whole frame.
  router().AddAccelerators(EditAccelerators(), child);
  // The hooks capture child and view as plain pointers and doc by reference, and they live in the
  // view itself. They therefore stay usable as long as the window does, provided the document
  // outlives it; DestroyDocWindows exists to remove the windows first.
  auto& h = view->hooks;
  h.currentTool = [child] { return child->GetSelectedKind(); };
  h.resetTool = [child] { child->SelectTool(-1); };
  h.canInsertKind = [child](int kind) {
    return std::find(child->Kinds().begin(), child->Kinds().end(), kind) != child->Kinds().end();
  };
  h.refreshFrame = [child] { child->Retitle(); };
  h.closeFrame = [child] { child->close(); };
  h.setMainGrid = [this](const labelmodel::CGridSetup& g) { settings_->GridSetup() = g; };
  // Label numbers start at 1 and slots at 0, so label 5 is stored from slot 4. The format must be
  // stored before the transfer, because SendToScales works from the format table and would
  // otherwise send the label as it was last stored.
  h.sendLabel = [&doc](int labelNo) {
    doc.Binding().StoreLabelFormat(static_cast<size_t>(labelNo - 1));
    doc.Binding().Transfers().SendToScales(doc.Model().GetLabelFormatTable(), static_cast<uint32_t>(labelNo));
  };
  // Every change of the label also reaches its row in the list (its
  // number of units, its name).
  h.setModified = [&doc, view] {
    // The document is marked before the other views are told. The qualified call picks the
    // framework Document's UpdateAllViews, and view is passed as the source of the change.
    doc.Model().SetModifiedFlag();
    doc.Document::UpdateAllViews(view);
  };
  h.updateOtherViews = [&doc, view] { doc.Document::UpdateAllViews(view); };
  h.statusText = [this](const QString& t) { statusBar()->showMessage(t); };
  h.backgroundBitmap = [&doc](uint16_t labelNo) -> const labelmodel::CDib* {
    // Null covers all cases without a picture: no value for this label number, a value of another
    // type, and an empty image. A returned pointer leads into the document's value, so it must not
    // be kept after that value changes.
    auto* v = dynamic_cast<const labelmodel::CBmpValue*>(doc.Model().BackgroundValues().Lookup(labelNo));
    return v != nullptr && !v->m_Image.IsEmpty() ? &v->m_Image : nullptr;
  };
  h.showUnitList = [this, &doc](labelmodel::CTovLabel& label) {
    return factories_.unitList && factories_.unitList(label, &doc.Model(), this);
  };
  // Evaluated each time a dialog asks, so switching between millimetres and dots takes effect in
  // windows that are already open.
  view->LabelDialogs().dotsMode = [this] { return settings_->m_bDisplayDots; };
  connect(child, &CEditChildWnd::toolPrompt, this, [this](const QString& t) { statusBar()->showMessage(t); });
  AddChild(child);
  // The window is sized from the label's total size, which SizeToShow turns into a size for the
  // whole child. The first update runs after placement, when the view has its final geometry.
  const labelmodel::Size total = view->Model().TotalSize();
  PlaceDocWindow(doc, *child, child->SizeToShow(QSize(total.cx, total.cy)));
  view->OnInitialUpdate();
  return child;
}

// Deletion waits for the event loop, so a window whose own handler led here is still alive when
// that handler returns. It is hidden at once so that the user sees it close.
void CMainFrame::CloseEditWindows(CZentaLabelDoc& doc, int slot) {
  for (ChildFrame* c : children())
    if (auto* e = dynamic_cast<CEditChildWnd*>(c); e && &e->Doc() == &doc && e->Slot() == slot) {
      e->hide();
      e->deleteLater();
    }
}

// Deletes label, logo and list windows of the document immediately, not through deleteLater as
// CloseEditWindows does. On return none of them is left holding a reference to the document, which
// may then be deleted.
void CMainFrame::DestroyDocWindows(CZentaLabelDoc& doc) {
  for (ChildFrame* c : children()) {
    auto* e = dynamic_cast<CEditChildWnd*>(c);
    auto* l = dynamic_cast<CLogoChildWnd*>(c);
    auto* m = dynamic_cast<CMyChildWnd*>(c);
    if ((e && &e->Doc() == &doc) || (l && &l->Doc() == &doc) || (m && &m->Doc() == &doc)) delete c;
  }
}

void CMainFrame::RetitleEditWindows(CZentaLabelDoc& doc, int slot) {
  // The label's size or name changed: its windows lay it out again (outline,
  // scroll sizes, selection) and take the new title.
  for (ChildFrame* c : children())
    if (auto* e = dynamic_cast<CEditChildWnd*>(c); e && &e->Doc() == &doc && e->Slot() == slot) {
      if (auto* view = e->findChild<LabelEditView*>()) view->Model().RelayoutAll();
      e->Retitle();
    }
}

// One logo window per document; a second request activates the first. The path is read when the
// view calls the function, so a document saved under another name shows its new path.
CLogoChildWnd* CMainFrame::OpenLogoWindow(CZentaLabelDoc& doc) {
  for (ChildFrame* c : children())
    if (auto* l = dynamic_cast<CLogoChildWnd*>(c); l && &l->Doc() == &doc) {
      mdiArea()->setActiveSubWindow(l);
      return l;
    }
  auto* view = new CLogoView(doc.Binding(), [&doc] {
    return QString::fromStdString(doc.Model().Path().string());
  });
  view->SetDocument(&doc);
  auto* child = new CLogoChildWnd(doc, *view);
  child->SetMenuTable(Pruned(LogoMenu()));
  AddChild(child);
  PlaceDocWindow(doc, *child);
  view->OnInitialUpdate();
  return child;
}

// --- commands -------------------------------------------------------------------

bool CMainFrame::RefuseWhileChildOpen() {
  // Returns true when the command must stop, after telling the user why. Callers have to test it
  // before they open a dialog or touch the definition.
  if (!IsChildOpen()) return false;
  MessageBox::ShowId(kMsgSetupLocked, MessageBox::Ok, MessageBox::Warning, {}, this);
  return true;
}

// Common course of the map-based setup commands: copy the map, let the dialog edit the copy, merge
// it back on OK and report the change. A cancelled dialog just drops the copy, so the live map
// never holds half-finished edits.
template <class T, class Fn>
void CMainFrame::EditMap(framework::WordToObMap<T>& map, const Fn& dialog) {
  auto work = CMainFrameSettings::WorkingCopy(map);
  if (!dialog(work)) return;
  CMainFrameSettings::MergeWorkingCopy(map, work);
  settings_->ScalesSetupChanged();
}

void CMainFrame::RegisterCommands() {
  // The handlers capture s by reference, which binds to the settings object itself and not to this
  // local name. They stay valid after this function returns, as long as settings_ keeps the same
  // object.
  auto& s = *settings_;
  OnCommand(fid::FileNew, [this] { NewDocument(); });
  OnCommand(fid::FileOpen, [this] {
    if (auto p = FileDialog::GetOpenPath(QString::fromLatin1(CZentaLabelDoc::kFilter), QStringLiteral("zdb"),
                                         {}, this))
      OpenDocument(*p);
  });
  OnCommand(fid::AppAbout, [this] {
    CAboutDlg about(this);
    about.Exec();
  });
  OnCommand(fid::ViewToolbar, [this] {
    // Each bar flips its own state, while the menu check below follows the first bar only. The
    // search is limited to direct children, so toolbars inside child windows are left alone.
    for (QToolBar* t : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) t->setVisible(!t->isVisible());
  });
  OnUpdate(fid::ViewToolbar, [this](CommandUi& ui) {
    auto bars = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    ui.SetCheck(!bars.isEmpty() && bars.front()->isVisible());
  });
  OnCommand(fid::ViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  OnUpdate(fid::ViewStatusBar, [this](CommandUi& ui) { ui.SetCheck(statusBar()->isVisible()); });

  // Setup editing on working copies, refused while any window is open.
  OnCommand(cmd::UnitProperties, [this, &s] {
    // The order is the same in each of these handlers: refuse first, then warn, then edit. That
    // way the user does not read a warning for a command that will not run.
    if (RefuseWhileChildOpen()) return;
    MessageBox::ShowId(kMsgSetupWarning, MessageBox::Ok, MessageBox::Warning, {}, this);
    EditMap(s.Def().m_Props, [&](auto& work) { return factories_.unitProperties(work, s.Definition(), this); });
  });
  OnCommand(cmd::UnitTypes, [this, &s] {
    if (RefuseWhileChildOpen()) return;
    MessageBox::ShowId(kMsgSetupWarning, MessageBox::Ok, MessageBox::Warning, {}, this);
    EditMap(s.Def().m_ItemTypes, [&](auto& work) { return factories_.unitTypes(work, s.Definition(), this); });
  });
  OnCommand(cmd::PrintIds, [this, &s] {
    if (RefuseWhileChildOpen()) return;
    // The print ID dialog is given the unit types to work with, so with none defined the user gets
    // a message instead.
    if (s.Definition().m_ItemTypes.empty()) {
      MessageBox::ShowId(kMsgNoItemTypes, MessageBox::Ok, MessageBox::Warning, {}, this);
      return;
    }
    MessageBox::ShowId(kMsgSetupWarning, MessageBox::Ok, MessageBox::Warning, {}, this);
    EditMap(s.Def().m_PrintIDs, [&](auto& work) { return factories_.printIds(work, s.Definition(), this); });
  });
  OnCommand(cmd::GeneralParameters, [this, &s] {
    if (RefuseWhileChildOpen()) return;
    MessageBox::ShowId(kMsgSetupWarning, MessageBox::Ok, MessageBox::Warning, {}, this);
    // A single structure, so a plain copy does the work that EditMap does for maps. After OK the
    // link list gets the new model code, the setup is reported as changed, and the menus are
    // rebuilt because the model code decides which commands are pruned.
    labelmodel::CGenSetup work = s.GetGenSetup();
    if (!factories_.generalParameters(work, this)) return;
    s.Gen() = work;
    s.LinkList().SetGeneralModel(work.m_ModelCode);
    s.ScalesSetupChanged();
    RebuildMenus();
  });
  // A confirmed change of either setup file is written at once.
  OnCommand(cmd::SerialSetup, [this, &s] {
    if (factories_.serialSetup(s.SerialLink(), this)) s.ScalesSetupChanged();
  });
  OnCommand(cmd::TcpIpSetup, [this, &s] {
    // Network links and FTP folders belong to the site setup, while the serial settings above
    // belong to the scales setup. Calling the wrong one of the two change functions would store
    // the wrong file.
    if (factories_.links(s.LinkList(), this)) s.SiteSetupChanged();
  });
  OnCommand(cmd::FtpFoldersSetup, [this, &s] {
    if (factories_.ftpFolders(s.FtpFolders(), this)) s.SiteSetupChanged();
  });
  OnCommand(cmd::CommsStatus, [this, &s] { factories_.commsStatus(s.LinkList(), this); });
  // Makes an update handler from a pointer to a Factories member. The slot is tested each time the
  // command's state is asked for, so emptying or filling it later disables or enables the command.
  auto needs = [this](auto member) {
    return [this, member](CommandUi& ui) { ui.Enable(static_cast<bool>(factories_.*member)); };
  };
  OnUpdate(cmd::UnitProperties, needs(&Factories::unitProperties));
  OnUpdate(cmd::UnitTypes, needs(&Factories::unitTypes));
  OnUpdate(cmd::PrintIds, needs(&Factories::printIds));
  OnUpdate(cmd::GeneralParameters, needs(&Factories::generalParameters));
  OnUpdate(cmd::SerialSetup, needs(&Factories::serialSetup));
  OnUpdate(cmd::TcpIpSetup, needs(&Factories::links));
  OnUpdate(cmd::FtpFoldersSetup, needs(&Factories::ftpFolders));
  OnUpdate(cmd::CommsStatus, [this, &s](CommandUi& ui) {
    ui.Enable(static_cast<bool>(factories_.commsStatus) && !s.LinkList().m_Links.empty());
  });

  OnCommand(cmd::LoadScaleSetup, [this] { OnLoadScaleSetup(); });
  OnCommand(cmd::SaveScaleSetup, [this] { OnSaveScaleSetup(); });
  OnCommand(cmd::LoadSiteSetup, [this] { OnLoadSiteSetup(); });
  OnCommand(cmd::SaveSiteSetup, [this] { OnSaveSiteSetup(); });
  OnCommand(cmd::LoadTextTable, [this] { OnLoadTextTable(); });
  OnUpdate(cmd::LoadTextTable, [&s](CommandUi& ui) { ui.Enable(s.GetGenSetup().m_ModelCode == 7); });
  OnCommand(cmd::ReceiveFromScale, [this] { OnReceive(); });
  OnCommand(cmd::DumpDefinition, [this] { OnDump(); });
  OnCommand(cmd::ExportSetup, [this] { OnExport(); });

  // Deleting on the networked scales (the document's commands, handled here
  // for the active document).
  auto deleteOnScales = [this, &s](uint16_t table) {
    // Deletes labels, logos or titles on the scales; the argument is the table number. The stages
    // are choosing scales, choosing a number and sending, and cancelling either dialog ends the
    // command before anything is sent.
    CZentaLabelDoc* doc = ActiveLabelDoc();
    if (doc == nullptr) return;
    std::vector<netlink::CScaleDef> targets;
    auto& list = s.LinkList();
    list.SetGeneralModel(s.GetGenSetup().m_ModelCode);
    // With a single scale there is nothing to select, so targets stays empty and Send is later
    // given a null pointer instead of a list.
    if (!list.HasSingleScale() && !list.SelectScales(targets, true, *listUi_)) return;
    // The full range is the default and means every record of the table. Table 32, the logos,
    // skips the number dialog and so always uses it.
    uint32_t first = 0, last = 0xFFFFFFFF;
    if (table != 32) {
      const auto& gen = s.GetGenSetup();
      const bool labels = table == 31;
      // With m_FirstLabelNo = 1 and m_MaxLabels = 100 the labels run from 1 to 1 + 100 - 1 = 100.
      // Titles start at 1, and their upper limit depends on the model code.
      const int min = labels ? gen.m_FirstLabelNo : 1;
      const int max = labels ? gen.m_FirstLabelNo + gen.m_MaxLabels - 1
                             : static_cast<int>(s.GetGenSetup().m_ModelCode == 10 || s.GetGenSetup().m_ModelCode == 15
                                                    ? 200
                                                    : 49);
      // The max keeps the range from being inverted: with m_MaxLabels = 0 the upper limit would be
      // 0, below a first label of 1.
      CSpecifyNumberDlg dlg(labels ? CSpecifyNumberDlg::LabelFormat : CSpecifyNumberDlg::FieldTitle, min,
                            std::max(min, max), min, true, this);
      if (dlg.Exec() != framework::ui::result::Ok) return;
      // A result of 0 keeps the full range. A result of 12 sets both ends to 12, so a single
      // record is deleted.
      if (dlg.result() != 0) first = last = static_cast<uint32_t>(dlg.result());
    }
    ZentaDbNetDocument net(doc->Model().Db());
    const uint32_t id = list.Send(targets.empty() ? nullptr : &targets, &net, {{1, table, first, last}});
    // Send returns 0 when there is nothing to report; any other value is the id of the message to
    // show.
    if (id != 0)
      MessageBox::ShowFormatted(id, framework::ui::ToQt(netlink::NetLinkTexts().Get(id)), MessageBox::Ok,
                           MessageBox::Warning, this);
  };
  // The lambda is captured by value, because the local deleteOnScales is gone when a command runs.
  OnCommand(cmd::DeleteLabelsOnScale, [deleteOnScales] { deleteOnScales(31); });
  OnCommand(cmd::DeleteLogosOnScale, [deleteOnScales] { deleteOnScales(32); });
  OnCommand(cmd::DeleteTitlesOnScale, [deleteOnScales] { deleteOnScales(36); });
  for (uint32_t id : {cmd::DeleteLabelsOnScale, cmd::DeleteLogosOnScale, cmd::DeleteTitlesOnScale})
    OnUpdate(id, [this, &s](CommandUi& ui) { ui.Enable(ActiveLabelDoc() != nullptr && !s.LinkList().m_Links.empty()); });
  OnCommand(cmd::RunPaint, [this] { RunImageEditor(); });

  // One printer for the whole program: the editing and logo windows print
  // on what Print Setup chose.
  OnCommand(fid::FilePrintSetup, [this] { framework::ui::PrintJob::PrintSetup(this); });
  OnCommand(cmd::DisplayMm, [&s] { s.m_bDisplayDots = false; });
  OnCommand(cmd::DisplayDots, [&s] { s.m_bDisplayDots = true; });
  OnUpdate(cmd::DisplayMm, [&s](CommandUi& ui) { ui.SetCheck(!s.m_bDisplayDots); });
  OnUpdate(cmd::DisplayDots, [&s](CommandUi& ui) { ui.SetCheck(s.m_bDisplayDots); });
}

void CMainFrame::RunImageEditor() {
  // The bitmap editor is the program the settings name (the desktop's own
  // opener at first), started on a bitmap the user picks in the scales-data
  // folder.
  QSettings settings;
  // The default applies when the key is missing. A key that is present but blank gives an empty
  // argument list instead, which the test below replaces with the same default.
  const QString command =
      settings.value(QString::fromLatin1(kImageEditorKey), QString::fromLatin1(kDefaultImageEditor)).toString();
  // splitCommand respects double quotes, so a program path with spaces must be quoted in the
  // settings. For example, "my editor" -x gives the program my editor and the argument -x, with
  // the bitmap's path added last.
  QStringList args = QProcess::splitCommand(command);
  if (args.isEmpty()) args = {QString::fromLatin1(kDefaultImageEditor)};
  const QString program = args.takeFirst();
  FileDialog::Request r;
  r.mode = FileDialog::Open;
  r.defaultExt = QStringLiteral("bmp");
  r.filter = QStringLiteral("Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");
  // A folder as the initial name opens the dialog there.
  r.fileName = QString::fromStdString((settings_->ScalesDataDir() / "").string());
  FileDialog dialog(r);
  if (!dialog.Exec(this)) return;
  args << QString::fromStdString(dialog.fsPath().string());
  // startDetached reports only whether the program could be started. The editor then runs on its
  // own and outlives this window.
  if (!QProcess::startDetached(program, args))
    MessageBox::Show(QStringLiteral("The bitmap editor \"%1\" could not be started.\nName another program as "
                                    "\"%2\" in the settings.")
                         .arg(program, QString::fromLatin1(kImageEditorKey)),
                     MessageBox::Ok, MessageBox::Warning, this);
}

void CMainFrame::OnLoadScaleSetup() {
  // Loading replaces the definition that open windows work from, so it is refused while any are
  // open. Saving has no such check.
  if (RefuseWhileChildOpen()) return;
  auto path = AskFile(FileDialog::Open, kScalesFiles, this);
  if (!path) return;
  {
    framework::ui::WaitCursor wait;
    // Only a successful load is reported as a change, so a file that fails to load does not cause
    // the setup to be stored.
    if (settings_->LoadScalesSetup(*path)) settings_->ScalesSetupChanged();
  }
  RebuildMenus();
}

void CMainFrame::OnSaveScaleSetup() {
  auto path = AskFile(FileDialog::SaveAs, kScalesFiles, this);
  if (!path) return;
  framework::ui::WaitCursor wait;
  settings_->SaveScalesSetup(*path);
}

void CMainFrame::OnLoadSiteSetup() {
  auto path = AskFile(FileDialog::Open, kSiteFiles, this);
  if (!path) return;
  // A failed load ends here, without the confirmation and without SiteSetupChanged.
  if (!settings_->LoadSiteSetup(*path)) return;
  MessageBox::ShowId(kMsgSiteLoaded, MessageBox::Ok, MessageBox::Information, {}, this);
  settings_->SiteSetupChanged();
}

void CMainFrame::OnSaveSiteSetup() {
  auto path = AskFile(FileDialog::SaveAs, kSiteFiles, this);
  if (!path) return;
  // Asks before overwriting a file that holds other site data. Anything but Yes, including closing
  // the box, leaves the file as it is.
  if (CMainFrameSettings::HoldsOtherSiteData(*path) &&
      MessageBox::ShowId(kMsgOverwriteOtherSite, MessageBox::YesNo, MessageBox::Question, {}, this) !=
          framework::ui::result::Yes)
    return;
  if (settings_->SaveSiteSetup(*path))
    MessageBox::ShowId(kMsgSiteSaved, MessageBox::Ok, MessageBox::Information, {}, this);
}

void CMainFrame::OnLoadTextTable() {
  if (RefuseWhileChildOpen()) return;
  labelmodel::CLabProp* prop = nullptr;
  // Takes the first property whose code is 9, in the map's own order. The const_cast is needed
  // because Definition gives read access only. The texts are loaded straight into the live
  // property with no working copy, which is one more reason to refuse the command while windows
  // are open.
  settings_->Definition().m_Props.ForEach([&](uint16_t, const labelmodel::CLabProp& p) {
    if (prop == nullptr && p.m_PropCode == 9) prop = const_cast<labelmodel::CLabProp*>(&p);
  });
  if (prop == nullptr) {
    MessageBox::ShowId(kMsgNoTextTable, MessageBox::Ok, MessageBox::Warning, {}, this);
    return;
  }
  if (factories_.loadTextTable && factories_.loadTextTable(*prop, this)) {
    settings_->ScalesSetupChanged();
    MessageBox::ShowId(kMsgTextTableLoaded, MessageBox::Ok, MessageBox::Information, {}, this);
  }
}

void CMainFrame::OnReceive() {
  // An active document receives into itself. With none, a new document is created while
  // m_bReceiveIntoNew is set, and the flag is lowered afterwards so that a later File New starts
  // normally.
  if (CZentaLabelDoc* doc = ActiveLabelDoc()) {
    doc->Binding().Transfers().ReceiveFromScales();
    return;
  }
  settings_->m_bReceiveIntoNew = true;
  NewDocument();
  settings_->m_bReceiveIntoNew = false;
}

void CMainFrame::OnDump() {
  auto path = AskFile(FileDialog::SaveAs, kTextFiles, this);
  if (path) settings_->DumpDefinition(*path);
}

void CMainFrame::OnExport() {
  // An open-style dialog that takes a new name: nothing reads this file back.
  auto path = AskFile(FileDialog::Open, kExportFiles, this, false);
  if (path) settings_->ExportSetup(*path);
}

// --- placement and close --------------------------------------------------------

void CMainFrame::RestoreWindowPlacement() {
  QSettings s;
  s.beginGroup(QString::fromLatin1(kGroup));
  const QString rect = s.value(QStringLiteral("Rect")).toString();
  const bool icon = s.value(QStringLiteral("icon"), 0).toInt() == 1;
  const bool max = s.value(QStringLiteral("max"), 0).toInt() == 1;
  if (!rect.isEmpty()) {
    // The rectangle is four fields of four characters with one space between, so field i starts at
    // i * 5. In "0010 0020 0809 0619" field 2 is "0809", giving a right edge of 809. This must
    // match the format in SaveWindowPlacement.
    auto at = [&](int i) { return rect.mid(i * 5, 4).toInt(); };
    const QRect r(QPoint(at(0), at(1)), QPoint(at(2), at(3)));
    // Rectangles of 100 pixels or less in either direction are ignored, so a damaged entry cannot
    // bring up a window too small to use. The window then keeps its current geometry.
    if (r.width() > 100 && r.height() > 100) setGeometry(r);
    // Both state bits are set for a window that was maximised and then minimised, so restoring it
    // returns it to full size.
    if (icon) setWindowState(max ? (Qt::WindowMinimized | Qt::WindowMaximized) : Qt::WindowMinimized);
    else if (max) setWindowState(Qt::WindowMaximized);
  } else {
    // First start: maximised, coming back to 10, 10, 500, 400.
    setGeometry(QRect(QPoint(10, 10), QPoint(500, 400)));
    setWindowState(Qt::WindowMaximized);
  }
  // One stored value applies to all bars. A missing key counts as 1, so the toolbar and status bar
  // are shown until the user hides them.
  for (QToolBar* t : findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
    t->setVisible(s.value(QStringLiteral("tool"), 1).toInt() != 0);
  statusBar()->setVisible(s.value(QStringLiteral("status"), 1).toInt() != 0);
}

void CMainFrame::SaveWindowPlacement() {
  QSettings s;
  s.beginGroup(QString::fromLatin1(kGroup));
  // Stores the size the window returns to, not the maximised or minimised one; geometry() is used
  // only when no normal geometry is known.
  const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
  // QRect's right and bottom are inclusive, and RestoreWindowPlacement builds the rectangle from
  // two corner points, so the size survives exactly: left 10 and width 800 store 809 and give 800
  // again. The fields keep four characters from -999 to 9999, as -8 becomes "-008".
  s.setValue(QStringLiteral("Rect"), QString::asprintf("%04d %04d %04d %04d", r.left(), r.top(), r.right(), r.bottom()));
  const bool minimized = isMinimized();
  s.setValue(QStringLiteral("icon"), minimized ? 1 : 0);
  s.setValue(QStringLiteral("max"), (windowState() & Qt::WindowMaximized) ? 1 : 0);
  auto bars = findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
  // isVisible is false for a bar whose window is hidden, so this must run while the frame is still
  // shown. Called later, it would store the bars as switched off.
  s.setValue(QStringLiteral("tool"), !bars.isEmpty() && bars.front()->isVisible() ? 1 : 0);
  s.setValue(QStringLiteral("status"), statusBar()->isVisible() ? 1 : 0);
  s.setValue(QStringLiteral("List size"),
             QString::fromStdString(CMainFrameSettings::FormatListSize(settings_->m_listWidth, settings_->m_listHeight)));
  s.setValue(QStringLiteral("LastDb"), QString::fromStdString(settings_->LastDatabase()));
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Accepts any drag that carries URLs; dropEvent then opens the local files among them and skips
  // the rest.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  // A dropped database opens as File Open would open it.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) OpenDocument(url.toLocalFile().toStdString());
  event->acceptProposedAction();
}

// Closing can be stopped twice: by SaveAllModified, and by the base class leaving the event
// unaccepted. The settings are closed and the placement stored only after both have agreed, so an
// abandoned close changes nothing there.
void CMainFrame::closeEvent(QCloseEvent* event) {
  if (!SaveAllModified()) {
    event->ignore();
    return;
  }
  MainFrame::closeEvent(event);
  if (!event->isAccepted()) return;
  // closed_ makes the final step run once even if another close event arrives. The placement is
  // written after the settings are closed and still reads the list size and last database from
  // them, so Close must leave those values in place.
  if (!closed_) {
    closed_ = true;
    settings_->Close();
    SaveWindowPlacement();
  }
}

}  // namespace labeleditor::ui
