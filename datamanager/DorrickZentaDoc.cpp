/*
 * Takes the document's database through its life: start-up, opening, conversion, saving to a new
 * file, compaction and closing. The commands that switch databases meet in OpenDatabase, which
 * closes the old file, wires the tables, opens the new file and accepts it only after the damage
 * and version checks. One database object is kept throughout, so AttachTables has to follow a
 * create, open or save. The last path held by m_Frame is shared state that a failed open clears,
 * so commands copy it first and hand the copy to ReopenAfterFailure.
 */
#include "datamanager/DorrickZentaDoc.h"

#include <optional>
#include <system_error>

#include "datamanager/DatabaseBackup.h"
#include "datamanager/DmMessages.h"
#include "datamanager/NutritionTbs.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluDefTb.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/JetForm.h"
#include "recorddb/PathUtil.h"
#include "recorddb/ProductionTb.h"

namespace datamanager {

namespace fs = std::filesystem;

namespace {
constexpr const char* kDbFilter = "Zenta Database (*.zdb) |*.zdb|All Files (*.*)|*.*||";
constexpr const char* kUntitled = "UNTITLED.ZDB";


// The data manager's database with the Jet form on SQLite; the Jet hooks
// live as long as the database.
class DmDatabase : public CZentaDB {
 public:
  // The base gets the raw pointer before jet_ takes ownership; moving the unique_ptr doesn't
  // change the address, so the pointer stays valid.
  DmDatabase(const ISettingsSource& settings, recorddb::DbUi* ui,
             std::unique_ptr<recorddb::JetForm> jet)
      : CZentaDB(settings, ui, jet.get()), jet_(std::move(jet)) {
    // A name ending in "MDB" is kept in the Jet form.
    SetExtensionCheck(true);
  }
  // Closes while jet_ still exists. Members are destroyed before the base class, so leaving the
  // close to the base destructor would let it run with a dangling Jet pointer.
  ~DmDatabase() override { Close(); }

 private:
  std::unique_ptr<recorddb::JetForm> jet_;
};
}  // namespace

// Existing files are compared by identity, so links and different spellings of one file match.
// Otherwise the comparison is on text alone: "data/../a.zdb" and "a.zdb" become the same absolute
// path, but a difference in letter case counts as a different path.
bool SamePath(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

const FileDialogSpec& CDorrickZentaDoc::DatabaseDialog(bool save) {
  static const FileDialogSpec open{"zdb", "*.zdb", kDbFilter, "", true, false};
  static const FileDialogSpec saveSpec{"zdb", "*.zdb", kDbFilter, "", false, true};
  return save ? saveSpec : open;
}

CDorrickZentaDoc::CDorrickZentaDoc(DmFrame& frame, DmDocumentUi& ui, DatabaseFactory factory)
    : m_Frame(frame), m_Ui(ui), m_Factory(std::move(factory)) {
  // An empty factory is replaced before its first use just below, so m_Factory can be called
  // without a check.
  if (!m_Factory) {
    m_Factory = [](DmFrame& f, recorddb::DbUi* u) -> std::unique_ptr<recorddb::CObjDB> {
      return std::make_unique<DmDatabase>(f, u, std::make_unique<recorddb::JetForm>());
    };
  }
  m_pDb = m_Factory(m_Frame, &m_Ui);
}

CDorrickZentaDoc::~CDorrickZentaDoc() {
  ClearReceivedList();
  if (m_pDb) m_pDb->Close();
}

void CDorrickZentaDoc::Show(uint32_t id) {
  m_Ui.ShowMessage(id, DmStrings().Get(id));
}

void CDorrickZentaDoc::AttachTables() {
  static const uint16_t kIds[] = {2,  4,  8,  9,  21, 22, 23, 24, 25,
                                  26, 27, 28, 46, 47, 48, 49, 50, 51};
  // Called for its effect, with the result unused: the lookups by GetTableAt below rely on the
  // tables having been made here.
  for (uint16_t id : kIds) m_pDb->GetTable(id);
  // The casts let a factory supply another table set: a table that is absent or of another class
  // is skipped.
  if (auto* cumulative = dynamic_cast<recorddb::CProductionTb*>(m_pDb->GetTableAt(49)))
    cumulative->m_bCumulative = true;
  if (auto* nz = dynamic_cast<CNzNutritionTb*>(m_pDb->GetTableAt(51)))
    nz->SetPluTable(m_pDb->GetTableAt(21));
}

bool CDorrickZentaDoc::OnNewDocument(const fs::path& currentDir) {
  // A copy, because OpenDatabase clears or rewrites the frame's string.
  const std::string last = m_Frame.LastDatabasePath();
  std::error_code ec;
  if (!last.empty() && fs::exists(framework::PathFromStored(last), ec)) {
    // The result is ignored on purpose of flow: a failed backup doesn't keep the database from
    // being opened.
    BackupDatabase(framework::PathFromStored(last));
    return OpenDatabase(framework::PathFromStored(last));
  }
  fs::path untitled = currentDir / kUntitled;
  // An "UNTITLED.ZDB" left from an earlier start may hold records (a database
  // used with "D" whose setup was lost): it is opened as it is, never emptied,
  // and only one made here is deleted again.
  bool existed = fs::exists(untitled, ec);
  if (!existed && !m_pDb->Create(untitled)) return false;
  AttachTables();
  if (!m_pDb->Open(untitled) || m_pDb->Damage()) {
    if (!existed) return false;
    // A leftover that cannot be opened, or not whole, is kept for whoever
    // wants to look at it: say why, and start as a first start would on a
    // name of its own.
    const std::string text = m_pDb->Damage() ? m_pDb->DamageText() : m_pDb->GetErrorText();
    if (!text.empty())
      m_Ui.ShowMessage(kMsgErrorLoadingDatabase, text);
    else
      Show(kMsgErrorLoadingDatabase);
    m_pDb->Close();
    // Takes the first free name, so with UNTITLED1.ZDB present the new file becomes UNTITLED2.ZDB
    // and no leftover is overwritten.
    for (int n = 1;; ++n) {
      untitled = currentDir / ("UNTITLED" + std::to_string(n) + ".ZDB");
      if (!fs::exists(untitled, ec)) break;
    }
    // From here untitled names a file made by this call, so the clean-up below may delete it.
    existed = false;
    if (!m_pDb->Create(untitled)) return false;
    AttachTables();
    if (!m_pDb->Open(untitled)) return false;
  }
  AttachTables();
  if (!m_Frame.SetupEditing()) {
    if (!m_Ui.RunInstallWizard(*this)) {
      if (m_pDb->IsOpen()) m_pDb->Close();
      if (!existed) fs::remove(untitled, ec);
      return false;
    }
    if (m_pDb->IsOpen()) {
      OnEditStoreName();
      Show(kMsgSetupComplete);
      // The wizard is given the document and may have moved it to another file. The starter file
      // is removed only in that case; when it is still the open database it has to stay.
      if (!existed && !SamePath(m_pDb->GetPath(), untitled)) fs::remove(untitled, ec);
    }
  }
  // Even an already open database goes through OpenDatabase again, since the version check, the
  // title and the last path are handled there. The path is copied before that call closes the
  // database.
  const fs::path path = m_pDb->IsOpen() ? m_pDb->GetPath() : currentDir / "Sample.zdb";
  return OpenDatabase(path);
}

bool CDorrickZentaDoc::OpenDatabase(fs::path path) {
  // The wait cursor until the file is open; the version check asks.
  std::optional<WaitScope> wait(std::in_place, m_Ui);
  if (m_pDb->IsOpen()) m_pDb->Close();
  std::error_code ec;
  if (fs::exists(path, ec)) {
    if (!m_pDb->EnsureWritableFile(path, "zdb", "*.zdb", kDbFilter)) {
      m_Frame.LastDatabasePath().clear();
      return false;
    }
  } else if (!m_pDb->Create(path)) {
    // Open below reports the failure and offers the Open dialog.
  }
  AttachTables();
  // Repeats until a file opens or the user cancels the dialog. Each failed attempt is closed, and
  // the tables are attached again for the newly chosen path.
  for (;;) {
    if (m_pDb->Open(path)) break;
    const std::string text = m_pDb->GetErrorText();
    if (!text.empty())
      m_Ui.ShowMessage(kMsgErrorLoadingDatabase, text);
    else
      Show(kMsgErrorLoadingDatabase);
    m_pDb->Close();
    auto chosen = m_Ui.AskOpenPath(DatabaseDialog(false));
    if (!chosen) {
      m_Frame.LastDatabasePath().clear();
      return false;
    }
    path = *chosen;
    AttachTables();
  }
  AttachTables();
  wait.reset();
  // A damaged file of version 111 is saved to a new file here, while an older one passes on to the
  // version check, which does the saving. If Damage() is still set after both, the database is
  // refused.
  if (m_pDb->Damage() && !SaveDamagedDatabase()) {
    m_Frame.LastDatabasePath().clear();
    m_pDb->Close();
    return false;
  }
  if (!CheckDatabaseVersion() || m_pDb->Damage()) {
    m_Frame.LastDatabasePath().clear();
    m_pDb->Close();
    return false;
  }
  m_Title = m_pDb->GetPath().filename().string();
  m_Ui.SetTitle(m_Title);
  SetModifiedFlag(true);
  // Recorded only after the checks have passed, so the next start doesn't return to a database
  // that was refused.
  m_Frame.LastDatabasePath() = m_pDb->GetPath().string();
  return true;
}

// Version 111 is accepted as it is. Version 203, for example, needs the user's consent, a
// conversion and a save to a new file, while 110 needs only consent and the save. An unlisted
// version is refused without a message.
bool CDorrickZentaDoc::CheckDatabaseVersion() {
  switch (m_pDb->GetVersion()) {
    case 111:
      return true;
    case 100:
    case 203:
    case 204:
    case 205:
    case 321:
    case 322:
      if (!m_Ui.AskOkCancel(kMsgOlderDatabase, DmStrings().Get(kMsgOlderDatabase))) return false;
      ConvertOldDatabase();
      {
        // The result is held back so that write-through is switched on whether the save succeeded
        // or was cancelled.
        bool ok = SaveAsNewFormat();
        m_pDb->SetWriteThrough(true);
        return ok;
      }
    case 110:
    case 201:
      if (!m_Ui.AskOkCancel(kMsgOlderDatabase, DmStrings().Get(kMsgOlderDatabase))) return false;
      return SaveAsNewFormat();
    default:
      return false;
  }
}

bool CDorrickZentaDoc::SaveDamagedDatabase() {
  // Nothing is written into a database that was not read whole: what was
  // read is saved to a file the user names, or the file is left as it is.
  const std::string text = m_pDb->DamageText() +
                           "\n\nOK saves the records that were read to a new database file and "
                           "continues there; Cancel closes the database and leaves the file as "
                           "it is.";
  if (!m_Ui.AskOkCancel(kMsgErrorLoadingDatabase, text)) return false;
  // An older file is saved in the new format by the version check next.
  if (m_pDb->GetVersion() != 111) return true;
  return SaveAsNewFormat();
}

// Cancelling and failing both return false, but only a failed save shows a message. The title and
// last path are left to the caller.
bool CDorrickZentaDoc::SaveAsNewFormat() {
  auto chosen = m_Ui.AskSavePath(DatabaseDialog(true));
  if (!chosen) return false;
  WaitScope wait(m_Ui);
  if (!m_pDb->SaveAs(*chosen)) {
    Show(kMsgErrorSavingDatabase);
    return false;
  }
  AttachTables();
  return true;
}

bool CDorrickZentaDoc::BackupDatabase(const fs::path& path) {
  // A backup that is switched off counts as success.
  if (!m_Frame.GetScaleSettings().GetBackupAtStart()) return true;
  return datamanager::BackupDatabase(path, m_Frame.BackupFolder(), Now());
}

bool CDorrickZentaDoc::CreateAndOpen(const fs::path& path) {
  if (m_pDb->IsOpen()) m_pDb->Close();
  if (!m_pDb->Create(path)) return false;
  return OpenDatabase(path);
}

// True means the previous database is open again. Otherwise the user is told and the program is
// asked to close, because no usable database is left.
bool CDorrickZentaDoc::ReopenAfterFailure(const std::string& previous) {
  if (!previous.empty() && OpenDatabase(framework::PathFromStored(previous))) return true;
  Show(kMsgCannotRun);
  m_Ui.PostClose();
  return false;
}

void CDorrickZentaDoc::OnNewDatabase() {
  if (!m_Frame.CanLeaveKeyboardPage()) return;
  auto chosen = m_Ui.AskSavePath(DatabaseDialog(true));
  if (!chosen) return;
  const std::string previous = m_Frame.LastDatabasePath();
  // A new database aimed at the open one would empty it: keep it instead.
  if (m_pDb->IsOpen() && SamePath(*chosen, m_pDb->GetPath())) {
    m_Ui.UpdateAllViews(1);
    return;
  }
  if (!CreateAndOpen(*chosen)) ReopenAfterFailure(previous);
  m_Ui.UpdateAllViews(1);
}

void CDorrickZentaDoc::OnFileNew(const fs::path& currentDir) {
  if (!SaveModified()) return;
  const std::string previous = m_Frame.LastDatabasePath();
  // Closed first, so the start-up backup copies a file this document no longer holds open.
  if (m_pDb->IsOpen()) m_pDb->Close();
  if (!OnNewDocument(currentDir)) ReopenAfterFailure(previous);
  m_Ui.UpdateAllViews(1);
}

void CDorrickZentaDoc::OnChangeDatabase() {
  if (!m_Frame.CanLeaveKeyboardPage()) return;
  auto chosen = m_Ui.AskOpenPath(DatabaseDialog(false));
  if (!chosen) return;
  const std::string previous = m_Frame.LastDatabasePath();
  if (!OpenDatabase(*chosen)) ReopenAfterFailure(previous);
  m_Ui.UpdateAllViews(1);
}

void CDorrickZentaDoc::OnFileSaveAs() {
  if (!m_Frame.CanLeaveKeyboardPage()) return;
  if (!SaveAsNewFormat()) return;
  m_Title = m_pDb->GetPath().filename().string();
  m_Ui.SetTitle(m_Title);
  m_Frame.LastDatabasePath() = m_pDb->GetPath().string();
}

bool CDorrickZentaDoc::IsCompactionDue() const {
  // Strictly more than 10: with 10 records in table 0 nothing is due, with 11 it is. A closed
  // database or a missing table is never due.
  return m_pDb->IsOpen() && m_pDb->GetTableAt(0) && m_pDb->GetTableAt(0)->GetRecordCount() > 10;
}

bool CDorrickZentaDoc::Compact() {
  // The whole database is written beside itself and renamed over the old
  // file only once complete; a failure leaves the database as it was.
  if (!IsCompactionDue()) return false;
  if (!m_pDb->SaveAs(m_pDb->GetPath())) return false;
  AttachTables();
  return true;
}

void CDorrickZentaDoc::OnCloseDocument() {
  // Has to precede Close, as compaction needs an open database. Its failure doesn't stop the
  // closing.
  if (IsCompactionDue()) Compact();
  ClearReceivedList();
  m_pDb->Close();
}

// Writes nothing despite its name: the keyboard page may refuse to be left, otherwise the modified
// flag is simply cleared.
bool CDorrickZentaDoc::SaveModified() {
  if (!m_Frame.CanLeaveKeyboardPage()) return false;
  SetModifiedFlag(false);
  return true;
}

// The counts are indexed by table id, 0 to 51. In NZ mode table 51 stands in for 24 and table 50
// for 48, and the line fed by table 50 is enabled whatever the storage setting says. One record
// takes the singular text; 0 and 2 take the plural.
CountSummary CDorrickZentaDoc::MakeSummary(const std::array<uint32_t, 52>& counts) const {
  const CScaleSettings& s = m_Frame.GetScaleSettings();
  const bool nz = m_Frame.IsNzNutritionMode();
  auto text = [](uint32_t n) { return DmStrings().Format(n == 1 ? kStrRecord : kStrRecords, {n}); };
  CountSummary sum;
  sum.lines = {
      {1042, text(counts[23]), true},
      {1043, text(counts[21]), true},
      {1044, text(counts[25]), true},
      {1045, text(counts[22]), true},
      {1046, text(counts[27]), true},
      {1047, text(counts[26]), true},
      {1050, text(counts[28]), true},
      {1052, text(counts[49]), s.GetUseCumulative()},
      {1049, text(counts[nz ? 51 : 24]), s.GetUseNutrition()},
      {1051, text(counts[nz ? 50 : 48]), nz || s.GetUseStorageInstructions()},
  };
  sum.nutritionLabelEnabled = s.GetUseNutrition();
  sum.storageLabelEnabled = s.GetUseStorageInstructions();
  sum.cumulativeLabelEnabled = s.GetUseCumulative();
  sum.showStorageLabel = !nz;
  sum.showIngredientsLabel = nz;
  return sum;
}

CountSummary CDorrickZentaDoc::GetPropertiesSummary() const {
  // Starts at zero, so a table the database doesn't have is shown as having no records.
  std::array<uint32_t, 52> counts{};
  for (uint16_t id = 0; id < counts.size(); ++id)
    if (auto* t = m_pDb->GetTableAt(id)) counts[id] = static_cast<uint32_t>(t->GetRecordCount());
  CountSummary sum = MakeSummary(counts);
  sum.fileName = recorddb::AbbreviatePath(m_pDb->GetPath().string(), 50,
                                          m_Frame.GetScaleSettings().GetCodePage());
  return sum;
}

void CDorrickZentaDoc::OnProperties() {
  m_Ui.ShowProperties(GetPropertiesSummary());
}

}  // namespace datamanager
