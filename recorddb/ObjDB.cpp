/*
 * Runs the life of a database: opening, creating, merging received records, saving and closing, in
 * either the binary or the Jet form. The file extension, together with the current mode, picks the
 * form; Jet work is handed to the hooks. Records live in tables indexed by type id, with slot 0
 * reserved for free space. A whole-file save writes the new file first and only then changes the
 * bookkeeping in memory and reopens the data file, so that later single-record writes use the
 * right positions.
 */
#include "recorddb/ObjDB.h"

#include <cstring>
#include <typeinfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "framework/AsciiText.h"
#include "framework/ByteWriter.h"
#include "framework/Files.h"
#include "recorddb/DbFileError.h"

namespace recorddb {

namespace {

// One shared object stands in for every database made without a UI, so m_pUi is never null and
// Ui() can dereference it unchecked. NoJet does the same for the hooks.
DbUi& SilentUi() {
  static DbUi ui;
  return ui;
}

JetHooks& NoJet() {
  static JetHooks hooks;
  return hooks;
}

std::string UpperExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  return framework::ToUpperAscii(ext);
}

}  // namespace

CObjDB::CObjDB(const DbProfile& profile, DbUi* ui, JetHooks* jet)
    : m_Profile(profile),
      m_pUi(ui ? ui : &SilentUi()),
      m_pJet(jet ? jet : &NoJet()),
      m_HighestTableType(profile.highestTableType) {
  // FreeSpaceTable() dereferences slot 0 without a test, so the slot must be filled from
  // construction on; Close refills it after clearing the tables.
  m_Tables.push_back(std::make_unique<CObjDBTable>(0, this, std::string()));
}

CObjDB::~CObjDB() {
  if (!m_bOpen) return;
  try {
    Close();
  } catch (const DbFileError&) {
    // The label editor's write errors reach the caller of the operation; a
    // destructor has no caller to take one.
  }
}

std::unique_ptr<CObjDBTable> CObjDB::CreateTable(uint16_t tableType) {
  return std::make_unique<CObjDBTable>(tableType, this, std::string());
}

CObjDBTable* CObjDB::GetTable(uint16_t tableType) {
  if (tableType > m_HighestTableType) return nullptr;
  // Growing the vector moves only the owning pointers, so table pointers handed out earlier stay
  // valid until Close destroys the tables. Slots skipped over stay null, which is why loops over
  // m_Tables test each one.
  if (tableType >= m_Tables.size()) m_Tables.resize(static_cast<size_t>(tableType) + 1);
  if (!m_Tables[tableType]) m_Tables[tableType] = CreateTable(tableType);
  return m_Tables[tableType].get();
}

CObjDBTable* CObjDB::GetTableAt(uint16_t tableType) const {
  return tableType < m_Tables.size() ? m_Tables[tableType].get() : nullptr;
}

bool CObjDB::Open(const std::filesystem::path& path) {
  if (m_bOpen) return false;
  m_ErrorText.clear();
  m_Path = path;
  // Without the extension check every file is taken as binary. With it, "a.mdb" goes straight to
  // Jet, "a.pld" is tried as binary only, and any other name is tried as binary first and then as
  // Jet.
  if (!m_bCheckExtension) return OpenBinary(path);
  const std::string ext = UpperExtension(path);
  auto openJet = [&] {
    if (Jet().OpenDatabase(*this, path)) {
      m_Mode = DbMode::Jet;
      m_bOpen = true;
      m_Version = Jet().Version();
    } else if (m_ErrorText.empty()) {
      // A text already set during the failed open is kept; the hooks' own error only fills an
      // empty one.
      m_ErrorText = Jet().LastError();
    }
    return m_bOpen;
  };
  if (ext == "MDB") return openJet();
  if (OpenBinary(path)) return true;
  if (ext != "PLD") {
    // The failed binary attempt may have left its text, which would hide the reason Jet gives.
    m_ErrorText.clear();
    return openJet();
  }
  return false;
}

bool CObjDB::Create(const std::filesystem::path& path) {
  const std::string ext = UpperExtension(path);
  if (ext == "MDB" || (m_Mode == DbMode::Jet && ext != "PLD"))
    return Jet().CreateDatabase(*this, path);
  framework::ByteWriter w;
  w.u16le(m_Profile.writeVersion);
  if (std::error_code ec = framework::WriteFileAtomic(path, w.data())) {
    m_ErrorText = framework::IsLockedError(ec) ? InUseText(path) : ec.message();
    return false;
  }
  return true;
}

std::string CObjDB::DamageText() const {
  if (!m_Damage) return {};
  const LoadDamage& d = *m_Damage;
  std::string text = m_Path.string() + "\nThe database could not be read whole: " +
                     std::to_string(d.records) + (d.records == 1 ? " record" : " records") +
                     " from offset " + std::to_string(d.offset) + " could not be read";
  if (d.bytesToEnd)
    text += " (" + std::to_string(d.bytesToEnd) + " bytes up to the end of the file)";
  text += ".\nNothing has been written into the file.";
  return text;
}

std::string CObjDB::InUseText(const std::filesystem::path& path) {
  return "Cannot replace " + path.string() + ":\nthe database is open in another program.";
}

void CObjDB::DeleteAllRecords() {
  // The tables themselves stay, so pointers to them survive this call; pointers to their records
  // do not.
  for (auto& t : m_Tables)
    if (t) t->DeleteAllRecords();
  m_OwedFree.clear();
  m_Retained.clear();
  m_Retained.shrink_to_fit();
}

bool CObjDB::Close() {
  // Collected rewrites must reach the file before the data file is closed and the records are
  // dropped.
  FlushPendingGuarded();
  // A batch still open here must not carry over to the next database, where rewrites would go on
  // being collected.
  m_BatchDepth = 0;
  if (m_Mode == DbMode::Jet && m_bOpen) Jet().CloseDatabase(*this);
  m_DataFile.Close();
  DeleteAllRecords();
  m_Tables.clear();
  m_Tables.push_back(std::make_unique<CObjDBTable>(0, this, std::string()));
  m_bOpen = false;
  m_Damage.reset();
  m_FileEnd = 0;
  m_FileLength = 0;
  return true;
}

bool CObjDB::Reload(const std::filesystem::path& path) {
  FlushPendingGuarded();
  DeleteAllRecords();
  m_DataFile.Close();
  m_bOpen = false;
  m_Mode = DbMode::Binary;
  return OpenBinary(path);
}

bool CObjDB::WriteAll(const std::filesystem::path& path) {
  if (!m_bOpen) return false;
  std::vector<uint32_t> positions;
  if (!WriteWholeFile(path, positions)) return false;
  std::error_code ec;
  // The paths are compared as files, not as text, so another spelling or a link to the database
  // counts as its own file. The error code form returns false instead of throwing when the
  // comparison fails.
  const bool ownFile = m_DataFile.isOpen() && std::filesystem::equivalent(path, m_Path, ec);
  // Another file's positions must not reach the data file that stays open.
  if (ownFile || !m_DataFile.isOpen()) {
    uint64_t end = 0;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) end = static_cast<uint64_t>(st.st_size);
    AdoptWholeFile(positions, end);
  }
  if (ownFile) return ReopenDataFile();
  return true;
}

bool CObjDB::ReopenDataFile() {
  // The save renamed a new file over the path, while the open descriptor still refers to the
  // replaced one. Writes through it would never show up under the path.
  m_DataFile.Close();
  if (std::error_code ec = m_DataFile.Open(m_Path, O_RDWR)) {
    m_ErrorText = ec.message();
    m_bOpen = false;
    return false;
  }
  return true;
}

bool CObjDB::SaveAs(const std::filesystem::path& path) {
  const std::string ext = UpperExtension(path);
  // An extension other than PLD or MDB keeps the current form: "copy.dat" is written as binary
  // from a binary database and as Jet from a Jet one.
  const bool binary = ext == "PLD" || (ext != "MDB" && m_Mode == DbMode::Binary);
  if (!binary) {
    if (!Jet().SaveAs(*this, path)) {
      m_ErrorText = Jet().LastError();
      return false;
    }
    // The database now lives in the Jet file.
    m_DataFile.Close();
    m_Path = path;
    m_Mode = DbMode::Jet;
    m_bOpen = true;
    m_Version = Jet().Version();
    return true;
  }
  std::vector<uint32_t> positions;
  // This comes before anything is closed or renamed in memory, so a failed write leaves the
  // current database open and unchanged.
  if (!WriteWholeFile(path, positions)) return false;
  const bool fromJet = m_Mode == DbMode::Jet;
  if (fromJet) Jet().CloseDatabase(*this);
  m_DataFile.Close();
  m_Path = path;
  if (fromJet) {
    m_Mode = DbMode::Binary;
    // Coming from Jet, the records are read back from the new file instead of being given the
    // positions just written.
    return Reload(path);
  }
  struct stat st;
  const uint64_t end = ::stat(path.c_str(), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  AdoptWholeFile(positions, end);
  m_bOpen = true;
  return ReopenDataFile();
}

// Taken records leave a null pointer in the array. If a key occurs twice, the later record
// replaces the earlier one when replace is set; otherwise the first one stays and the later one
// remains with the caller.
bool CObjDB::MergeRecords(std::vector<std::unique_ptr<CObjDBRecord>>& records, bool replace) {
  for (auto& rec : records) {
    // Type 0 is the free-space table, never a place for received data.
    if (!rec || rec->m_TableType == 0) continue;
    CObjDBTable* table = GetTable(rec->m_TableType);
    if (!table) continue;
    const uint32_t key = rec->m_Key;
    if (CObjDBRecord* old = table->GetRecord(key)) {
      if (!replace) continue;
      // A record of the same class is rewritten in place: the index does not
      // shift (a merge stays linear) and the key is never missing from the file.
      const uint32_t capacity = old->GetDataSize();
      // Copying raw data is only possible between objects of the same dynamic class with equal,
      // nonzero buffers, and the received length must fit. Any other pair goes through delete and
      // add below.
      if (typeid(*old) == typeid(*rec) && capacity > 0 && capacity == rec->GetDataSize() &&
          rec->m_UsedSize <= capacity) {
        // The new bytes must be in the record before UpdateRecord runs, so the old ones are saved
        // to be put back if it fails.
        std::vector<uint8_t> saved(old->GetData(), old->GetData() + capacity);
        std::memcpy(old->GetData(), rec->GetData(), capacity);
        const uint32_t oldUsed = old->m_UsedSize;
        if (table->UpdateRecord(old, rec->m_UsedSize)) {
          // With write-through off the rewrite leaves the sizes alone; the
          // record holds what was received either way.
          old->m_UsedSize = rec->m_UsedSize;
          // The area never shrinks here: with 40 allocated, a received size of 30 leaves 40, and
          // 52 raises it to 52.
          old->m_AllocSize = std::max(old->m_AllocSize, rec->m_UsedSize);
          rec.reset();
        } else {
          std::memcpy(old->GetData(), saved.data(), capacity);
          old->m_UsedSize = oldUsed;
        }
        continue;
      }
      // If the old record cannot be deleted, the received one is not added, as the key would then
      // exist twice.
      if (!table->DeleteRecord(old)) continue;
    }
    table->AddRecord(key, rec->m_UsedSize, rec);
  }
  return true;
}

bool CObjDB::EnsureWritableFile(std::filesystem::path& path, const std::string& defaultExt,
                                const std::string& fileName, const std::string& filter) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  // Only the owner's write bit is tested; the group and other bits do not count.
  if (st.st_mode & S_IWUSR) return true;
  Ui().ShowMessage(m_Profile.readOnlyMessageId, m_Profile.readOnlyText);
  // A failed copy is reported and the question asked again; only a cancelled dialog or a finished
  // copy ends the loop.
  for (;;) {
    std::optional<std::filesystem::path> target = Ui().AskSaveAsPath(defaultExt, fileName, filter);
    if (!target) return false;
    if (std::error_code ec = framework::CopyFileAtomic(path, *target)) {
      ShowSystemError(ec);
      continue;
    }
    struct stat copy;
    if (::stat(target->c_str(), &copy) == 0)
      ::chmod(target->c_str(), (copy.st_mode & 07777) | S_IWUSR);
    path = *target;
    return true;
  }
}

void CObjDB::ShowSystemError(std::error_code code) {
  Ui().ShowSystemError(code.message());
}

}  // namespace recorddb
