/*
 * Loads, holds and writes back the label editor's two setup files, and keeps a file it could not
 * fully read from being overwritten unasked. Start loads both and sets the flags that
 * SiteSetupChanged, ScalesSetupChanged and Close later consult before writing, so it has to run
 * before them. The loaders parse into temporaries, or set the old links aside, and commit after
 * the last check on the bytes. While an archive is read or written, the label model asks this
 * object for the file version and the export flag, so these are set before the Serialize calls and
 * reset afterwards. The remaining functions derive text, menu ids and sizes.
 */
#include "labeleditor/MainFrameSettings.h"

#include <cstdio>
#include <optional>
#include <typeinfo>

#include "framework/Archive.h"
#include "framework/Files.h"
#include "framework/IntegerText.h"
#include "labeleditor/FrameTexts.h"
#include "linkprotocol/CommsLog.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabDefClasses.h"
#include "labelmodel/LabProp.h"
#include "labelmodel/PrintID.h"
#include "netlink/HalvexLink.h"

namespace labeleditor {

namespace fs = std::filesystem;

namespace {

// Built once on first use and then shared. The archive that reads a scales setup gets this
// registry so that it can create the label definition's classes by name.
const framework::ClassRegistry& SetupRegistry() {
  static const framework::ClassRegistry registry = [] {
    framework::ClassRegistry r;
    labelmodel::AddLabDefClasses(r);
    return r;
  }();
  return registry;
}

const framework::ClassRegistry& SiteRegistry() {
  static const framework::ClassRegistry registry = [] {
    framework::ClassRegistry r;
    netlink::RegisterSiteClasses(r);
    return r;
  }();
  return registry;
}

// 160 and 161 are the versions LoadSiteSetup can treat as wholly read. 300, 311 and 321 are
// accepted for their link list, but such a file stays guarded.
bool IsKnownSiteVersion(uint32_t v) {
  return v == 160 || v == 161 || v == 300 || v == 311 || v == 321;
}

// Little-endian: the bytes 2C 01 00 00 give 44 + 256 = 300. A file that is missing or shorter than
// four bytes gives nullopt.
std::optional<uint32_t> FirstDWord(const fs::path& path) {
  auto bytes = framework::ReadWholeFile(path, 4096);
  if (!bytes) {
    // Larger files: only the first four bytes matter.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return std::nullopt;
    uint8_t b[4];
    const size_t n = std::fread(b, 1, 4, f);
    std::fclose(f);
    if (n != 4) return std::nullopt;
    // The top byte is widened to unsigned before the shift, because a value of 128 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  if (bytes->size() < 4) return std::nullopt;
  const auto& b = *bytes;
  return static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// Sets a flag for the length of a scope, and clears it on every way out.
class FlagScope {
 public:
  // Scopes on the same flag must not be nested: the inner one would clear it while the outer one
  // is still running. The flag must outlive the scope.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

std::string WithPath(uint32_t id, const fs::path& path) {
  return FrameTextOf(id) + " [" + path.string() + "]";
}

}  // namespace

// The definition starts out empty rather than null, and every later replacement keeps it non-null,
// so the accessors dereference it without a check.
CMainFrameSettings::CMainFrameSettings(fs::path startDir, FrameUi& ui, fs::path tempBase)
    : m_ui(ui),
      m_pLabDef(std::make_unique<labelmodel::CLabDef>()),
      m_scalesSetupPath(startDir / kScalesSetupName),
      m_siteSetupPath(startDir / kSiteSetupName),
      m_strScalesDataDir(startDir / kScalesDataName),
      m_serialLink(framework::Program::LabelEditor),
      m_temps(std::move(tempBase)) {}

CMainFrameSettings::~CMainFrameSettings() = default;

// The order matters: the model code used further down comes from the scales setup, and whether the
// site file exists is noted before it is loaded. A failure to create the data folder is ignored
// here.
void CMainFrameSettings::Start() {
  std::error_code ec;
  fs::create_directories(m_strScalesDataDir, ec);
  LoadScalesSetup(m_scalesSetupPath);
  // The site file at start decides whether it may be rewritten unasked: a
  // file that is not there has nothing to lose.
  const bool siteExists = fs::exists(m_siteSetupPath, ec);
  const bool siteRead = LoadSiteSetup(m_siteSetupPath);
  // A file of version 300, for example, loads its links successfully but is not whole, so it stays
  // guarded even though siteRead is true.
  m_bSiteWritable = !siteExists || (siteRead && m_bLastSiteWhole);
  m_bSiteChanged = false;
  const uint16_t model = m_genSetup.m_ModelCode;
  if (model < 9 || model == 14) {
    // A log named without a folder lives in the start folder.
    const fs::path stored = framework::PathFromStored(m_serialLink.m_strLogFile);
    const fs::path log = stored.is_relative() ? m_scalesSetupPath.parent_path() / stored : stored;
    // Only a log that is there is emptied: a start never leaves a new file behind.
    if (fs::is_regular_file(log, ec)) linkprotocol::CommsLog::Clear(log.string());
  }
  // LoadScalesSetup passes the model on only when it succeeds. This call covers the failed load
  // too, where the general setup already in memory supplies the model.
  m_linkList.SetGeneralModel(model);
  m_bFirstDocument = true;
}

// A writable site file is rewritten even when nothing changed, which brings a version 160 file up
// to the current version.
void CMainFrameSettings::Close() {
  if (m_bSetupLoaded) SaveScalesSetup(m_scalesSetupPath);
  if (m_bSiteWritable) SaveSiteSetup(m_siteSetupPath);
  // The user kept the guarded file: the change stays beside it.
  else if (m_bSiteChanged) SaveSiteSetup(SiteKeptPath());
}

void CMainFrameSettings::ScalesSetupChanged() {
  if (m_bSetupLoaded) SaveScalesSetup(m_scalesSetupPath);
}

fs::path CMainFrameSettings::SiteKeptPath() const {
  return m_siteSetupPath.parent_path() / (m_siteSetupPath.stem().string() + ".new" +
                                          m_siteSetupPath.extension().string());
}

// The change flag is set first and cleared only after the start folder's file has been written.
// After a No or a failed save it stays set, so Close writes the change once more, to the file or
// beside it as the guard says.
void CMainFrameSettings::SiteSetupChanged() {
  m_bSiteChanged = true;
  if (!m_bSiteWritable) {
    // The first four bytes pick the question: 300, 311 or 321 means another program's data, while
    // anything else, such as a damaged file, gets the text that names the path.
    const bool other = HoldsOtherSiteData(m_siteSetupPath);
    const uint32_t question = other ? kMsgOverwriteOtherSite : kMsgOverwriteUnreadSite;
    const std::string text = other ? FrameTextOf(question)
                                   : FrameTexts().Format(question, {m_siteSetupPath.string()});
    if (!m_ui.AskYesNo(question, text)) {
      if (SaveSiteSetup(SiteKeptPath()))
        m_ui.ShowMessage(kMsgSiteKeptBeside, FrameTexts().Format(kMsgSiteKeptBeside,
                                                                  {SiteKeptPath().string(),
                                                                   m_siteSetupPath.string()}));
      return;
    }
  }
  if (!SaveSiteSetup(m_siteSetupPath)) return;
  // The guard is lifted only after a successful write. From then on the file holds this program's
  // own data, and later changes are saved without a question.
  m_bSiteWritable = true;
  m_bSiteChanged = false;
}

// Null means an empty definition. References and pointers taken earlier from the old definition,
// such as the one from TextTableProperty, are invalid after this call.
void CMainFrameSettings::ReplaceDefinition(std::unique_ptr<labelmodel::CLabDef> def) {
  m_pLabDef = def ? std::move(def) : std::make_unique<labelmodel::CLabDef>();
}

// The match is exact, including case and length. SaveScalesSetup writes only the signature for
// 203, so an older file that is loaded and saved becomes 203.
uint16_t CMainFrameSettings::VersionOfSignature(std::string_view s) {
  if (s == "Label Editor Version 2.00-Corvin") return 200;
  if (s == "Zenta Label Editor Version 1.2") return 201;
  if (s == "Quillet Editor Version 2.0") return 202;
  if (s == kSignature) return 203;
  return 0;
}

// The loaded flag is dropped before anything is read and set again only at the very end. Every
// failure therefore leaves an empty definition that Close and ScalesSetupChanged will not write
// over the file.
bool CMainFrameSettings::LoadScalesSetup(const fs::path& path) {
  m_bSetupLoaded = false;
  m_pLabDef = std::make_unique<labelmodel::CLabDef>();
  auto fail = [&] {
    m_pLabDef = std::make_unique<labelmodel::CLabDef>();
    m_genSetup.m_Transient = 0;
    m_loadVersion = 0;
    return false;
  };
  std::error_code ec;
  const auto bytes = framework::ReadWholeFile(path, kMaxSetupFile, &ec);
  if (!bytes) {
    m_ui.ShowMessage(kMsgSetupOpen, FrameTexts().Format(kMsgSetupOpen, {path.string()}));
    return fail();
  }
  auto def = std::make_unique<labelmodel::CLabDef>();
  linkprotocol::CZentaRs232Link link(framework::Program::LabelEditor);
  labelmodel::CGenSetup gen;
  labelmodel::CGridSetup grid;
  try {
    framework::Archive ar(*bytes, &SetupRegistry());
    labelmodel::AttachSetupContext(ar, this);
    const uint16_t version = VersionOfSignature(ar.ReadString());
    if (version == 0) throw framework::ArchiveError("unknown scales setup signature");
    // Must be set before the sections are read, because the label model asks for it through
    // SetupLoadVersion while it serializes. It is zero outside a load.
    m_loadVersion = version;
    // The sections carry no names, so this sequence is the file format. It has to match
    // SaveScalesSetup: definition, serial link, general setup, grid setup.
    def->Serialize(ar);
    link.Serialize(ar);
    gen.Serialize(ar);
    grid.Serialize(ar);
    // The grid setup is the last section: bytes behind it mean a length
    // inside did not say where its section ends.
    if (ar.Remaining() != 0) throw framework::ArchiveError("scales setup longer than its sections");
    m_loadVersion = 0;
    // Done before the check for known models, so that the check sees the converted code. A 202
    // file with model 11 continues as 13, while a 203 file with model 11 keeps 11.
    if (version == 202 && gen.m_ModelCode == 11) gen.m_ModelCode = 13;
    // A model this program does not know would select no layout: the one in
    // use stays.
    if (labelmodel::CGenSetup::ModelListIndex(gen.m_ModelCode) < 0)
      gen.m_ModelCode = m_genSetup.m_ModelCode;
  } catch (const std::exception&) {
    m_loadVersion = 0;
    m_ui.ShowMessage(kMsgErrorReadingFile, WithPath(kMsgErrorReadingFile, path));
    return fail();
  }
  // Only a setup read whole replaces the members.
  {
    // The link is carried over by writing it to memory and reading it back into the member, so
    // exactly what its Serialize covers is transferred. No class registry is passed for this.
    framework::Archive out;
    link.Serialize(out);
    framework::Archive in(out.Bytes(), nullptr);
    m_serialLink.Serialize(in);
  }
  grid.Clamp();
  m_genSetup = gen;
  m_gridSetup = grid;
  m_genSetup.m_Transient = 0;
  // This check comes after the commit above. A definition that fails it is dropped, while the
  // link, general and grid setup from the file stay in use.
  if (!def->IsValid()) {
    m_ui.ShowMessage(kMsgSetupInvalid, FrameTextOf(kMsgSetupInvalid));
    return fail();
  }
  m_pLabDef = std::move(def);
  m_bSetupLoaded = true;
  m_linkList.SetGeneralModel(m_genSetup.m_ModelCode);
  return true;
}

bool CMainFrameSettings::SaveScalesSetup(const fs::path& path) {
  try {
    framework::Archive ar;
    labelmodel::AttachSetupContext(ar, this);
    ar.WriteString(kSignature);
    m_pLabDef->Serialize(ar);
    m_serialLink.Serialize(ar);
    m_genSetup.Serialize(ar);
    m_gridSetup.Serialize(ar);
    // WriteFileAtomic returns an error value, so a false result means the file was written. A
    // failed write and an exception both fall through to the one message below.
    if (!framework::WriteFileAtomic(path, ar.Bytes())) return true;
  } catch (const std::exception&) {
  }
  m_ui.ShowMessage(kMsgSetupSave, FrameTextOf(kMsgSetupSave));
  return false;
}

// The whole flag is cleared first, so any early return leaves it false and Start then guards an
// existing file.
bool CMainFrameSettings::LoadSiteSetup(const fs::path& path) {
  m_bLastSiteWhole = false;
  std::error_code ec;
  const auto bytes = framework::ReadWholeFile(path, kMaxSetupFile, &ec);
  if (!bytes) {
    m_ui.ShowMessage(kMsgSetupOpen, FrameTexts().Format(kMsgSetupOpen, {path.string()}));
    return false;
  }
  // What a damaged file gave up to the fault is never kept: the site in use
  // comes back.
  auto oldLinks = std::move(m_linkList.m_Links);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly before the archive
  // fills it.
  m_linkList.m_Links.clear();
  std::vector<std::unique_ptr<netlink::CFtpFolder>> folders;
  bool whole = false;
  try {
    framework::Archive ar(*bytes, &SiteRegistry());
    const uint32_t version = ar.ReadDWord();
    if (!IsKnownSiteVersion(version)) throw framework::ArchiveError("unknown site setup version");
    m_linkList.Serialize(ar);
    // Only version 161 has the folder section. Loading any other version leaves the folder list
    // empty, which then replaces the folders in memory.
    if (version == kSiteVersion) {
      folders = ar.ReadObArray<netlink::CFtpFolder>();
      // The FTP folders are the file's last section.
      if (ar.Remaining() != 0) throw framework::ArchiveError("site setup longer than its sections");
    }
    // Ours to rewrite only when nothing in the file is left behind.
    whole = ar.Remaining() == 0 && (version == 160 || version == 161);
  } catch (const std::exception&) {
    m_linkList.m_Links = std::move(oldLinks);
    m_ui.ShowMessage(kMsgErrorReadingFile, WithPath(kMsgErrorReadingFile, path));
    return false;
  }
  oldLinks.clear();
  m_ftpFolders = std::move(folders);
  m_bLastSiteWhole = whole;
  // Older socket links become Halvex links; links of older scale models go.
  auto& links = m_linkList.m_Links;
  for (size_t i = 0; i < links.size();) {
    auto& link = links[i];
    // typeid matches exactly this class and not classes derived from it. A replaced link is kept
    // without the model check that the other links go through.
    if (typeid(*link) == typeid(netlink::CHalvexSocketLink)) {
      auto replacement = std::make_unique<netlink::CHalvexLink>();
      replacement->CopyFrom(static_cast<const netlink::CHalvexSocketLink&>(*link));
      link = std::move(replacement);
      ++i;
    } else if (link->GetFirstScaleModel() < 6) {
      // The index is not advanced here, because the next link has moved into this position. With
      // links A, B, C and B erased at 1, C is examined at 1 next.
      links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return true;
}

// Writes the current version whatever version was loaded. The guard is not checked here, so
// callers decide beforehand whether this path may be overwritten.
bool CMainFrameSettings::SaveSiteSetup(const fs::path& path) {
  try {
    framework::Archive ar;
    ar.WriteDWord(kSiteVersion);
    m_linkList.Serialize(ar);
    ar.WriteObArray(m_ftpFolders);
    if (!framework::WriteFileAtomic(path, ar.Bytes())) return true;
  } catch (const std::exception&) {
  }
  m_ui.ShowMessage(kMsgSetupSave, FrameTextOf(kMsgSetupSave));
  return false;
}

bool CMainFrameSettings::HoldsOtherSiteData(const fs::path& path) {
  const auto v = FirstDWord(path);
  return v && (*v == 300 || *v == 311 || *v == 321);
}

bool CMainFrameSettings::ExportSetup(const fs::path& path) {
  bool written = false;
  {
    // The flag has to be up while WriteExport runs, since the label model reads it through
    // IsExportForm. The inner block ends before the message, so the flag is already down when the
    // user sees it.
    FlagScope exporting(m_bExportForm);
    try {
      framework::Archive ar;
      labelmodel::AttachSetupContext(ar, this);
      // Only the definition is exported; the serial link, general setup and grid setup are not
      // part of this file.
      m_pLabDef->WriteExport(ar);
      written = !framework::WriteFileAtomic(path, ar.Bytes());
    } catch (const std::exception&) {
      written = false;
    }
  }
  if (!written) m_ui.ShowMessage(kMsgSetupSave, FrameTextOf(kMsgSetupSave));
  return written;
}

std::string CMainFrameSettings::DefinitionDumpText(const labelmodel::CLabDef& def) {
  std::string out;
  auto line = [&](const std::string& s) { out += s + "\r\n"; };
  auto fmt = [](const char* f, std::initializer_list<framework::FormatArg> args) {
    return framework::SafeFormat(f, args);
  };
  const std::string dashes = "       --------------------------------------------";
  line("       Quillet Label Format Definition : Properties");
  line(dashes);
  def.m_Props.ForEach([&](uint16_t, const labelmodel::CLabProp& p) {
    line(fmt("Name: %s, Default Value: %d", {p.m_Name, static_cast<int>(p.m_Default)}));
    // A property with listed values prints those, so value 5 becomes "  05 = " and its meaning.
    // One without a list prints its range instead.
    if (!p.m_Values.empty()) {
      p.m_Values.ForEach([&](uint16_t, const labelmodel::CPropValue& v) {
        line(fmt("  %02.2d = %s", {static_cast<int>(v.m_Value), v.m_Meaning}));
      });
    } else {
      line(fmt("Min: %d, Max: %d", {static_cast<int>(p.m_Min), static_cast<int>(p.m_Max)}));
    }
    line("");
  });
  line("       Quillet Label Format Definition : Unit Types");
  line(dashes);
  def.m_ItemTypes.ForEach([&](uint16_t, const labelmodel::CItemType& t) {
    line(fmt("%03.3d : %s", {static_cast<int>(t.m_Code), t.m_Name}));
    t.m_Special.ForEach([&](uint16_t, const labelmodel::CPropValue& v) {
      line(fmt("%03.3d : %s", {static_cast<int>(v.m_Value), v.m_Meaning}));
    });
    line("");
    line("  Properties:");
    line("  -----------");
    // Ids that the definition has no property for are left out of the list.
    for (uint16_t id : t.m_PropIDs)
      if (const auto* p = def.m_Props.Lookup(id)) line(" " + p->m_Name);
    line("----------------------------");
    line("");
  });
  line("");
  line("       Quillet Label Format Definition : Print IDs");
  line(dashes);
  def.m_PrintIDs.ForEach([&](uint16_t, const labelmodel::CPrintID& p) {
    line(fmt("%d = %s (Item type = %d)",
             {static_cast<int>(p.m_Code), p.m_Name, static_cast<int>(p.m_UnitType)}));
  });
  return out;
}

bool CMainFrameSettings::DumpDefinition(const fs::path& path) const {
  const std::string text = DefinitionDumpText(*m_pLabDef);
  // The text already has its CR LF line ends and is written byte for byte.
  return !framework::WriteFileAtomic(
      path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::vector<uint32_t> CMainFrameSettings::CommandsToPrune(uint16_t model, bool setupEditMode) {
  using namespace cmd;
  // The groups add up. Model 6 outside setup editing gives 5 + 1 + 2 = 8 ids; model 13 in setup
  // editing keeps the FTP command and gives 7 + 1 + 5 = 13.
  std::vector<uint32_t> ids;
  if (!setupEditMode)
    ids.insert(ids.end(), {UnitProperties, UnitTypes, PrintIds, GeneralParameters, SaveScaleSetup});
  if (model != 13) ids.push_back(FtpFoldersSetup);
  if (model == 6 || model == 8 || model == 10 || model == 14 || model == 15) {
    ids.insert(ids.end(), {DeleteLogosOnScale, CurrentLogoOnly});
  } else {
    ids.insert(ids.end(), {32852, 32853, 32857, 32855, DeleteTitlesOnScale, 32849, 32850});
    if (model == 9 || model == 11 || model == 13)
      ids.push_back(32858);
    else
      ids.insert(ids.end(), {RunPaint, 32822, 32841, 32842, CommsStatus, 32843, DeleteLogosOnScale});
    if (model == 13)
      ids.insert(ids.end(), {SerialSetup, TcpIpSetup, CommsStatus, DeleteLabelsOnScale, DeleteLogosOnScale});
  }
  return ids;
}

// Null means no document. An empty title that is not null still adds the colon and blank.
std::string CMainFrameSettings::FrameTitle(const std::string& appTitle, const std::string* docTitle) {
  return docTitle ? appTitle + ": " + *docTitle : appTitle;
}

// The property stays owned by the definition, so the pointer must not be kept across a load or
// ReplaceDefinition.
labelmodel::CLabProp* CMainFrameSettings::TextTableProperty() const {
  return m_pLabDef->FindPropertyByCode(9);
}

// The offsets are fixed: "0250 0300" gives 250 from offset 0 and 300 from offset 5. Zero, negative
// values and values above 100000 are rejected, and text of five characters or fewer has no height.
std::optional<std::pair<int, int>> CMainFrameSettings::ParseListSize(std::string_view text) {
  auto number = [&](size_t at) -> std::optional<int> {
    if (at >= text.size()) return std::nullopt;
    const std::optional<int> v = framework::ScanInteger(text.substr(at)).As<int>();
    if (!v || *v <= 0 || *v > 100000) return std::nullopt;
    return v;
  };
  const auto w = number(0), h = number(5);
  if (!w || !h) return std::nullopt;
  return std::pair{*w, *h};
}

std::string CMainFrameSettings::FormatListSize(int width, int height) {
  char buf[32];
  // Padding to four digits puts the height at offset 5, where ParseListSize looks for it; this
  // holds for widths up to 9999. Two ints of up to 11 characters, the blank and the terminator fit
  // the buffer.
  std::snprintf(buf, sizeof buf, "%04d %04d", width, height);
  return buf;
}

}  // namespace labeleditor
