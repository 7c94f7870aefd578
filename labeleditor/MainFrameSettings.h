#pragma once
// What the label editor's main frame holds and decides, without its window:
// the scale's label definition, the general and grid setup, the serial link,
// the TCP/IP site with its FTP folders, the flags of the run (setup loaded,
// export, setup-editing mode, first document), the received records waiting
// for a new document and the temporary databases. It reads and writes the
// scales setup file ("labfmt.def", *.sca) of every version and the site
// setup file ("LabSiteSetup.def", *.sit), exports the setup, dumps the
// definition as text, and gives the menu pruning and the frame title.
//
// A scales setup that could not be read is never overwritten at close by the
// empty definition that replaced it. The site setup file of the start folder
// is rewritten freely only when what it held at start was read whole; one
// that was damaged, of an unknown version, or with data past the link list
// that this program does not keep is guarded: when the user changes the site
// the question comes first, and a No keeps the change in a file beside it
// (said where), so no change is dropped and nothing is overwritten unasked.
// A setup file that is not read whole replaces nothing in memory.
//
// Each setup file is also written (atomically) when the user confirms a
// change of it, so that a confirmed setup does not depend on a clean exit.
// The export flag is set only while an export is written, whatever happens.
//
// It answers the label model (LabelContext, SetupContext) and the document
// (DocHost). Messages go through FrameUi.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/WordToObMap.h"
#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/TempDatabases.h"
#include "labeleditor/ZentaDbDoc.h"
#include "labelmodel/GenSetup.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/LabDef.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/SetupContext.h"
#include "linkprotocol/ZentaRs232Link.h"
#include "netlink/FtpFolder.h"
#include "netlink/IdEnqLinkList.h"
#include "recorddb/ObjDBRecord.h"

namespace labeleditor {

class FrameUi {
 public:
  virtual ~FrameUi() = default;
  virtual void ShowMessage(uint32_t id, const std::string& text) = 0;
  virtual bool AskYesNo(uint32_t id, const std::string& text) = 0;
};

// Command ids of the main frame and of the menus it prunes.
namespace cmd {
inline constexpr uint32_t UnitProperties = 32781;
inline constexpr uint32_t UnitTypes = 32782;
inline constexpr uint32_t PrintIds = 32783;
inline constexpr uint32_t GeneralParameters = 32779;
inline constexpr uint32_t SerialSetup = 32780;
inline constexpr uint32_t TcpIpSetup = 32813;
inline constexpr uint32_t FtpFoldersSetup = 32864;
inline constexpr uint32_t LoadScaleSetup = 32787;
inline constexpr uint32_t SaveScaleSetup = 32786;
inline constexpr uint32_t LoadSiteSetup = 32837;
inline constexpr uint32_t SaveSiteSetup = 32814;
inline constexpr uint32_t LoadTextTable = 32812;
inline constexpr uint32_t ReceiveFromScale = 32844;
inline constexpr uint32_t CommsStatus = 32840;
inline constexpr uint32_t DumpDefinition = 32863;
inline constexpr uint32_t ExportSetup = 32867;
// Document and list commands the pruning removes.
inline constexpr uint32_t OutputLabels = 32810;
inline constexpr uint32_t SaveEprom = 32819;
inline constexpr uint32_t RunPaint = 32845;
inline constexpr uint32_t DeleteLabelsOnScale = 32846;
inline constexpr uint32_t DeleteLogosOnScale = 32847;
inline constexpr uint32_t DeleteTitlesOnScale = 32854;
inline constexpr uint32_t CopyTextTable = 32860;
inline constexpr uint32_t CurrentLogoOnly = 32862;
// Geometry in the property editor shown in millimetres or in dots.
inline constexpr uint32_t DisplayMm = 32815;
inline constexpr uint32_t DisplayDots = 32816;
}  // namespace cmd

// The file dialogs of the Setup commands: default extension, initial name, filter.
struct SetupFileKind {
  const char* defExt;
  const char* fileName;
  const char* filter;
};
inline constexpr SetupFileKind kScalesFiles{"sca", "*.sca",
                                            "Scales Data Files (*.sca) |*.sca|All Files (*.*)|*.*||"};
inline constexpr SetupFileKind kSiteFiles{"sit", "*.sit",
                                          "Site Setup Files (*.sit) |*.sit|All Files (*.*)|*.*||"};
inline constexpr SetupFileKind kExportFiles{"ist", "*.ist",
                                            "Quillet Setup Files (*.ist) |*.ist|All Files (*.*)|*.*||"};
inline constexpr SetupFileKind kTextFiles{"txt", "*.txt",
                                          "Text Files (*.txt) |*.txt|All Files (*.*)|*.*||"};

class CMainFrameSettings : public labelmodel::LabelContext,
                           public labelmodel::SetupContext,
                           public DocHost {
 public:
  static constexpr const char* kScalesSetupName = "labfmt.def";
  static constexpr const char* kSiteSetupName = "LabSiteSetup.def";
  static constexpr const char* kScalesDataName = "ScalesData";
  static constexpr const char* kSignature = "Quillet Editor Version 2.00-QN";
  static constexpr uint32_t kSiteVersion = 161;
  static constexpr int kEditWindowExtraWidth = 95;
  // Setup files larger than this are refused before they are read.
  static constexpr uint64_t kMaxSetupFile = 64u << 20;

  // startDir holds the two setup files and the scales-data folder. temps
  // is where the temporary databases' private folder goes (empty: the
  // system's temporary folder).
  CMainFrameSettings(std::filesystem::path startDir, FrameUi& ui,
                     std::filesystem::path tempBase = {});
  ~CMainFrameSettings() override;

  // Start of the run: creates the scales-data folder, loads the scales
  // setup and the site setup from the start folder, empties the serial
  // comms log for the serial-link models.
  void Start();
  // Close of the frame: writes the two setup files back as far as they may be.
  void Close();
  // The user confirmed a change of the scales setup (a setup dialog, the
  // serial link): "labfmt.def" is written when the setup is one read whole.
  void ScalesSetupChanged();
  // The user confirmed a change of the site (links, FTP folders, a site
  // setup loaded): the start folder's site file is written, after the
  // question when it is guarded.
  void SiteSetupChanged();
  // Where a change of a guarded site file is kept: "LabSiteSetup.new.def".
  std::filesystem::path SiteKeptPath() const;

  // --- setup files; each reports its own failures ---
  bool LoadScalesSetup(const std::filesystem::path& path);
  bool SaveScalesSetup(const std::filesystem::path& path);
  // Only a file read whole (as far as its version holds site data) replaces
  // the links and FTP folders; a damaged one or one of an unknown version is
  // reported (61233) and changes nothing.
  bool LoadSiteSetup(const std::filesystem::path& path);
  bool SaveSiteSetup(const std::filesystem::path& path);
  // True when saving over path would overwrite another program's site data
  // (its first DWORD is 300, 311 or 321): Save Site Setup asks 62066 first.
  static bool HoldsOtherSiteData(const std::filesystem::path& path);
  bool ExportSetup(const std::filesystem::path& path);
  // The Label Format Definition dump (CR LF lines); false when the file
  // cannot be written (nothing is shown then).
  bool DumpDefinition(const std::filesystem::path& path) const;
  static std::string DefinitionDumpText(const labelmodel::CLabDef& def);
  // The version a signature selects (200..203), 0 for none.
  static uint16_t VersionOfSignature(std::string_view signature);

  // --- commands ---
  // The menu items removed for a model and mode, in pruning order (the
  // window removes each with its separators and emptied popups).
  static std::vector<uint32_t> CommandsToPrune(uint16_t model, bool setupEditMode);
  // "title" or "title: document".
  static std::string FrameTitle(const std::string& appTitle, const std::string* docTitle);
  // Working copy merged back after OK: entries missing from work are
  // deleted, entries present in both copied over the definition's object,
  // new ones inserted. work is empty afterwards.
  template <class T>
  static void MergeWorkingCopy(framework::WordToObMap<T>& def, framework::WordToObMap<T>& work);
  template <class T>
  static framework::WordToObMap<T> WorkingCopy(const framework::WordToObMap<T>& def);
  // The unit property of the text table (the property with code 9), or null.
  labelmodel::CLabProp* TextTableProperty() const;

  // --- LabelContext / SetupContext ---
  const labelmodel::SetupContext& Setup() const override { return *this; }
  const labelmodel::CLabDef& Definition() const override { return *m_pLabDef; }
  const labelmodel::CGridSetup& Grid() const override { return m_gridSetup; }
  const labelmodel::CGenSetup& GetGenSetup() const override { return m_genSetup; }
  uint16_t SetupLoadVersion() const override { return m_loadVersion; }
  bool IsExportForm() const override { return m_bExportForm; }

  // --- DocHost ---
  const labelmodel::LabelContext& Context() const override { return *this; }
  const recorddb::LabelTableSettings& TableSettings() const override { return m_tableSettings; }
  labelmodel::CLabDef& MutableDefinition() override { return *m_pLabDef; }
  TempDatabases& Temporaries() override { return m_temps; }
  std::string LastDatabase() const override { return m_genSetup.m_LastDbPath; }
  void SetLastDatabase(const std::string& path) override { m_genSetup.m_LastDbPath = path; }
  bool TakeFirstDocument() override {
    const bool was = m_bFirstDocument;
    m_bFirstDocument = false;
    return was;
  }
  std::filesystem::path ScalesDataDir() const override { return m_strScalesDataDir; }

  // --- state ---
  labelmodel::CLabDef& Def() { return *m_pLabDef; }
  void ReplaceDefinition(std::unique_ptr<labelmodel::CLabDef> def);
  labelmodel::CGenSetup& Gen() { return m_genSetup; }
  labelmodel::CGridSetup& GridSetup() { return m_gridSetup; }
  linkprotocol::CZentaRs232Link& SerialLink() { return m_serialLink; }
  netlink::CIdEnqLinkList& LinkList() { return m_linkList; }
  std::vector<std::unique_ptr<netlink::CFtpFolder>>& FtpFolders() { return m_ftpFolders; }
  void DeleteFtpFolders() { m_ftpFolders.clear(); }
  const std::filesystem::path& ScalesSetupPath() const { return m_scalesSetupPath; }
  const std::filesystem::path& SiteSetupPath() const { return m_siteSetupPath; }
  bool IsSetupLoaded() const { return m_bSetupLoaded; }
  // The start folder's site file may be rewritten without asking.
  bool IsSiteWritable() const { return m_bSiteWritable; }
  // A change of the site that the start folder's file does not hold yet.
  bool IsSiteChanged() const { return m_bSiteChanged; }
  bool IsSetupEditMode() const { return m_bSetupEditMode; }
  void SetSetupEditMode(bool on) { m_bSetupEditMode = on; }
  bool IsFirstDocument() const { return m_bFirstDocument; }
  // Records received for a document that is about to be made.
  std::vector<std::unique_ptr<recorddb::CObjDBRecord>> m_receivedRecords;
  bool m_bNewFromReceived = false;
  // Set around the new-document command of "Receive From Scale...".
  bool m_bReceiveIntoNew = false;
  // The property editor shows and takes geometry in dots (else in mm).
  bool m_bDisplayDots = false;

  // Label-list window size ("List size", "%04d %04d") and the next cascade
  // position of a list window.
  int m_listWidth = 250, m_listHeight = 300;
  int m_nextListX = 0, m_nextListY = 0;
  // Reads "List size": width at offset 0, height at 5; nullopt when either
  // is missing or not a positive number.
  static std::optional<std::pair<int, int>> ParseListSize(std::string_view text);
  static std::string FormatListSize(int width, int height);

 private:
  FrameUi& m_ui;
  std::unique_ptr<labelmodel::CLabDef> m_pLabDef;
  std::filesystem::path m_scalesSetupPath;
  std::filesystem::path m_siteSetupPath;
  std::filesystem::path m_strScalesDataDir;
  linkprotocol::CZentaRs232Link m_serialLink;
  netlink::CIdEnqLinkList m_linkList;
  std::vector<std::unique_ptr<netlink::CFtpFolder>> m_ftpFolders;
  labelmodel::CGenSetup m_genSetup;
  labelmodel::CGridSetup m_gridSetup;
  GenSetupTableSettings m_tableSettings{*this};
  TempDatabases m_temps;
  bool m_bFirstDocument = true;
  bool m_bSetupLoaded = false;
  bool m_bSiteWritable = false;
  bool m_bSiteChanged = false;
  // The last site file loaded was read whole and is of a version this
  // program writes.
  bool m_bLastSiteWhole = false;
  bool m_bExportForm = false;
  bool m_bSetupEditMode = false;
  uint16_t m_loadVersion = 0;
};

template <class T>
void CMainFrameSettings::MergeWorkingCopy(framework::WordToObMap<T>& def,
                                          framework::WordToObMap<T>& work) {
  for (uint16_t key : def.Keys())
    if (work.Lookup(key) == nullptr) def.RemoveKey(key);
  for (uint16_t key : work.Keys()) {
    std::unique_ptr<T> obj = work.RemoveKey(key);
    if (T* existing = def.Lookup(key)) existing->Copy(*obj);
    else def.SetAt(key, std::move(obj));
  }
}

template <class T>
framework::WordToObMap<T> CMainFrameSettings::WorkingCopy(const framework::WordToObMap<T>& def) {
  framework::WordToObMap<T> work;
  // Inserted in reverse map order so that the copy walks in the same order.
  std::vector<uint16_t> keys = def.Keys();
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    auto copy = std::make_unique<T>();
    copy->Copy(*def.Lookup(*it));
    work.SetAt(*it, std::move(copy));
  }
  return work;
}

}  // namespace labeleditor
