#include "recorddb/JetForm.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>

#include "framework/Files.h"
#include "recorddb/JetError.h"
#include "recorddb/JetRecordset.h"
#include "recorddb/ObjDB.h"
#include "recorddb/ObjDBRecord.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/SqliteConnection.h"

namespace recorddb {

namespace fs = std::filesystem;

namespace {

// The engine's primary result code for a file that is not a database.
constexpr int kEngineNotADatabase = SQLITE_NOTADB;

// The memory message of a failed open, per program.
std::string MemoryText(const CObjDB& db) {
  return db.Profile().program == framework::Program::LabelEditor
             ? "A memory error occurrred when attempting to open database file."
             : "Memory error occured in database operation.";
}

std::string HoldFailure(const framework::AtomicFileWriter& work, const fs::path& path) {
  if (framework::IsLockedError(work.error())) return CObjDB::InUseText(path);
  return "Cannot replace " + path.string() + ": " + work.error().message();
}

bool SamePath(const fs::path& a, const fs::path& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

}  // namespace

JetForm::JetForm() = default;

JetForm::~JetForm() {
  CloseAll(false);
}

bool JetForm::Fail(const std::string& text) {
  error_ = text;
  return false;
}

std::vector<CObjDBTable*> JetForm::JetTables(CObjDB& db) {
  std::vector<CObjDBTable*> tables;
  for (uint32_t id = 1; id <= db.GetHighestTableType(); ++id) {
    CObjDBTable* t = db.GetTable(static_cast<uint16_t>(id));
    if (!t || t->GetName().empty()) continue;
    // A table is meant to get its fields when the factory makes it; one
    // that has none yet gets them here, once.
    if (t->Fields().empty()) t->DefineFields();
    if (!t->Fields().empty()) tables.push_back(t);
  }
  return tables;
}

void JetForm::CloseAll(bool forgetTables) {
  if (forgetTables)
    for (CObjDBTable* t : mapped_) t->m_pRecordset = nullptr;
  mapped_.clear();
  recordsets_.clear();  // statements go before their connection
  bytes_.reset();
  jet_.Close();
}

// --- tables ---

bool JetForm::OpenRecordset(CObjDBTable& table) {
  if (table.GetName().empty()) return true;  // a table of no Jet form
  if (!jet_.isOpen()) return Fail("The Jet database is not open");
  CloseRecordset(table);
  auto rs = std::make_unique<JetRecordset>(jet_.connection(), table);
  if (!rs->Open()) return Fail(rs->lastError());
  table.m_pRecordset = rs.get();
  mapped_.push_back(&table);
  recordsets_.push_back(std::move(rs));
  return true;
}

void JetForm::CloseRecordset(CObjDBTable& table) {
  if (!table.m_pRecordset) return;
  for (size_t i = 0; i < recordsets_.size(); ++i)
    if (recordsets_[i].get() == table.m_pRecordset) {
      recordsets_.erase(recordsets_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  std::erase(mapped_, &table);
  table.m_pRecordset = nullptr;
}

bool JetForm::LoadFromRecordset(CObjDBTable& table) {
  JetRecordset* rs = table.m_pRecordset;
  if (!rs) return true;
  using Verdict = JetRecordset::RowVerdict;
  // A row carries no size. A record of a class of fixed size takes its whole
  // capacity; a class whose records are as large as asked for (logos) gets
  // what the row's values need. A row that needs more than the class gives
  // gets the largest record the class makes, and its values are cut to it.
  uint32_t extent = 0;
  for (const auto& f : table.Fields())
    if (f->m_Offset >= 0)
      extent = std::max<uint32_t>(
          extent, static_cast<uint32_t>(f->m_Offset) + static_cast<uint16_t>(f->m_Size));
  std::unique_ptr<CObjDBRecord> probe = table.CreateRecord(0);
  const uint32_t fixed = probe ? probe->GetDataSize() : 0;
  const bool sized = fixed < extent;  // fixed-size classes need no sizing
  std::optional<uint32_t> largest;
  auto largestRecord = [&](uint32_t above) {
    if (!largest) {
      uint32_t lo = 0, hi = above;  // CreateRecord(hi) is known to fail
      while (hi - lo > 1) {
        uint32_t mid = lo + (hi - lo) / 2;
        if (table.CreateRecord(mid))
          lo = mid;
        else
          hi = mid;
      }
      largest = lo;
    }
    return *largest;
  };
  bool ok = rs->LoadAll(
      [&](uint32_t key, uint32_t need, const JetRecordset::ReadRowFn& read) {
        if (!table.IsValidKey(key)) return Verdict::Drop;
        if (table.Index().Lookup(key)) return Verdict::Delete;
        std::unique_ptr<CObjDBRecord> rec = table.NewRecord(key, sized ? need : fixed);
        if (!rec && sized) rec = table.NewRecord(key, largestRecord(need));
        if (!rec) return Verdict::Drop;
        rec->m_AllocSize = rec->m_UsedSize = rec->GetDataSize();
        read(*rec);
        table.IndexRecord(key, rec);  // a full table drops the rest
        return Verdict::Keep;
      },
      sized);
  return ok || Fail(rs->lastError());
}

namespace {

std::span<const uint8_t> UsedBytes(const CObjDBRecord& r) {
  const uint32_t n = std::min(r.m_UsedSize, r.GetDataSize());
  return {r.GetData(), r.GetData() ? n : 0u};
}

}  // namespace

void JetForm::WriteKeptRecords(CObjDB& db, JetRecordBytes& bytes) {
  const std::vector<CObjDBTable*> jet = JetTables(db);
  for (uint32_t id = 1; id <= db.GetHighestTableType(); ++id) {
    CObjDBTable* t = db.GetTable(static_cast<uint16_t>(id));
    if (!t || std::find(jet.begin(), jet.end(), t) != jet.end()) continue;
    const CObjDBIndex& index = t->Index();
    for (size_t i = 0; i < index.GetCount(); ++i) {
      const CObjDBRecord& r = *index.RecordAt(i);
      bytes.AddKept(t->GetTableType(), r.m_Key, UsedBytes(r));
    }
  }
  for (const RetainedRecord& kept : db.RetainedRecords())
    bytes.AddKept(kept.header.tableType, kept.header.key, kept.data);
}

void JetForm::LoadRecordBytes(CObjDB& db, const std::vector<CObjDBTable*>& tables) {
  if (!JetRecordBytes::Exists(jet_.connection())) return;
  JetRecordBytes::ForEach(jet_.connection(), [&](bool kept, uint16_t type, uint32_t key,
                                                 std::span<const uint8_t> data) {
    CObjDBTable* t = type <= db.GetHighestTableType() ? db.GetTable(type) : nullptr;
    const bool mapped = t && std::find(tables.begin(), tables.end(), t) != tables.end();
    if (!kept) {
      // The fields came from the row; what no field covers comes from here.
      CObjDBRecord* r = mapped ? t->Index().Lookup(key) : nullptr;
      if (!r || !r->GetData() || data.size() > r->GetDataSize()) return;
      std::vector<bool> covered(data.size(), false);
      for (const auto& f : t->Fields()) {
        if (f->m_Offset < 0) continue;
        const size_t from = static_cast<size_t>(f->m_Offset);
        const size_t to = std::min(data.size(), from + static_cast<uint16_t>(f->m_Size));
        for (size_t i = from; i < to; ++i) covered[i] = true;
      }
      for (size_t i = 0; i < data.size(); ++i)
        if (!covered[i]) r->GetData()[i] = data[i];
      r->m_UsedSize = static_cast<uint32_t>(data.size());
      return;
    }
    RecordHeader h{type, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(data.size()),
                   key};
    if (t && !mapped && t->IsValidKey(key) && !t->Index().Lookup(key)) {
      std::unique_ptr<CObjDBRecord> rec = t->CreateRecord(h.usedSize);
      if (rec && rec->GetDataSize() >= h.usedSize && (h.usedSize == 0 || rec->GetData())) {
        if (!data.empty()) std::copy(data.begin(), data.end(), rec->GetData());
        rec->SetHeaderFromFile(h);
        if (t->IndexRecord(key, rec)) return;
      }
    }
    RetainedRecord raw;
    raw.header = h;
    raw.data.assign(data.begin(), data.end());
    db.AddRetainedRecord(std::move(raw));
  });
}

// --- the database ---

bool JetForm::OpenDao(CObjDB& db, const fs::path& path, bool load) {
  CloseAll();
  error_.clear();
  try {
    jet_.Open(path, !db.IsReadThrough());
    version_ = jet_.ReadVersion().value_or(db.Profile().writeVersion);
    std::vector<CObjDBTable*> tables = JetTables(db);
    for (CObjDBTable* t : tables)
      if (!OpenRecordset(*t)) throw JetError(error_);
    if (load) {
      for (CObjDBTable* t : tables)
        if (!LoadFromRecordset(*t)) throw JetError(error_);
      LoadRecordBytes(db, tables);
    }
    // Changes from now on keep the table current; a file opened for reading
    // only, or one another program made read-only, goes without it.
    try {
      if (!db.IsReadThrough()) JetRecordBytes::Create(jet_.connection());
      if (JetRecordBytes::Exists(jet_.connection()))
        bytes_ = std::make_unique<JetRecordBytes>(jet_.connection());
    } catch (const JetError&) {
      bytes_.reset();
    }
  } catch (const JetError& e) {
    CloseAll();
    // A file the engine does not take for a database at all (a text file,
    // say) is reported as the program reports any file it does not read.
    if ((e.code() & 0xFF) == kEngineNotADatabase && !db.Profile().notDatabaseText.empty())
      return Fail(db.Profile().notDatabaseText);
    return Fail(e.what());
  } catch (const std::bad_alloc&) {
    CloseAll();
    return Fail(MemoryText(db));
  }
  db.SetMode(DbMode::Jet);  // changes go to the rows first from now on
  return true;
}

bool JetForm::CloseDao(CObjDB&) {
  if (!jet_.isOpen()) return false;
  CloseAll();
  return true;
}

bool JetForm::DefineTable(CObjDBTable& table) {
  if (!pendingDefs_) return false;
  try {
    pendingDefs_->push_back(JetRecordset::DefinitionOf(table));
  } catch (const JetError& e) {
    error_ = e.what();
    return false;
  }
  return true;
}

bool JetForm::CreateInto(CObjDB& db, const fs::path& path, bool scratch) {
  std::vector<JetTableDef> defs;
  pendingDefs_ = &defs;
  bool defined = true;
  for (CObjDBTable* t : JetTables(db))
    if (!t->CreateTableDef(*this)) defined = false;
  pendingDefs_ = nullptr;
  if (!defined) return Fail(error_.empty() ? "Cannot define a table" : error_);
  JetDatabase fresh;
  fresh.OpenNew(path);
  if (scratch) fresh.UseScratchMode();
  fresh.CreateSchema(db.Profile().writeVersion, defs);
  JetRecordBytes::Create(fresh.connection());
  return true;
}

bool JetForm::CreateDao(CObjDB& db, const fs::path& path) {
  try {
    std::error_code ec;
    {
      // A database another program holds open is never removed under it.
      framework::ExclusiveFile probe;
      ec = probe.Open(path, O_RDONLY);
      if (framework::IsLockedError(ec)) return Fail(CObjDB::InUseText(path));
    }
    fs::remove(path, ec);
    if (ec) return Fail("Cannot replace " + path.string() + ": " + ec.message());
    if (CreateInto(db, path, false)) return true;
  } catch (const JetError& e) {
    Fail(e.what());
  } catch (const std::bad_alloc&) {
    Fail(MemoryText(db));
  }
  std::error_code ec;
  fs::remove(path, ec);  // no half-made file is left behind
  return false;
}

bool JetForm::CopyInto(CObjDB& db, const fs::path& path) {
  if (!CreateInto(db, path, true)) return false;
  JetDatabase copy;
  copy.Open(path, false);
  copy.UseScratchMode();
  bool all = true;
  {
    SqliteTransaction tx(copy.connection());
    std::vector<std::unique_ptr<JetRecordset>> sets;
    JetRecordBytes bytes(copy.connection());
    for (CObjDBTable* t : JetTables(db)) {
      auto rs = std::make_unique<JetRecordset>(copy.connection(), *t, false);
      if (!rs->Open()) throw JetError(rs->lastError());
      const bool written = t->WriteAllToRecordset(rs.get(), [&](const CObjDBRecord& r) {
        bytes.Put(t->GetTableType(), r.m_Key, UsedBytes(r));
      });
      if (!written) {
        all = false;
        error_ = rs->lastError();
      }
      sets.push_back(std::move(rs));
    }
    WriteKeptRecords(db, bytes);
    sets.clear();
    tx.Commit();
  }
  copy.Close();
  return all;
}

bool JetForm::WriteCopy(CObjDB& db, const fs::path& path, bool holdTarget) {
  try {
    // The work file is written whole before anything else changes: a failed
    // copy leaves both the database and the file at path as they were.
    framework::AtomicFileWriter work(path);
    if (!work.ok()) return Fail("Cannot create a work file beside " + path.string());
    if (holdTarget && !work.HoldTarget()) return Fail(HoldFailure(work, path));
    if (!CopyInto(db, work.tempPath())) return false;
    if (!work.Commit()) return Fail("Cannot replace " + path.string());
    return true;
  } catch (const JetError& e) {
    return Fail(e.what());
  } catch (const std::bad_alloc&) {
    return Fail(MemoryText(db));
  }
}

bool JetForm::CopyToDao(CObjDB& db, const fs::path& path) {
  if (!db.IsOpen()) return Fail("The database is not open");
  if (SamePath(path, db.GetPath())) return Fail("Cannot copy a database onto itself");
  return WriteCopy(db, path, true);
}

bool JetForm::SaveAsDao(CObjDB& db, const fs::path& path) {
  // The database's own Jet file is held by it; any other is replaced only
  // when no other program holds it open.
  if (!WriteCopy(db, path, !(db.IsOpen() && SamePath(path, db.GetPath())))) return false;
  CloseAll();
  // The records in memory are what was just written: no load.
  return OpenDao(db, path, false);
}

// --- hooks ---

bool JetForm::OpenDatabase(CObjDB& db, const fs::path& path) {
  return OpenDao(db, path, true);
}

bool JetForm::CreateDatabase(CObjDB& db, const fs::path& path) {
  return CreateDao(db, path);
}

void JetForm::CloseDatabase(CObjDB& db) {
  CloseDao(db);
}

bool JetForm::SaveAs(CObjDB& db, const fs::path& path) {
  return SaveAsDao(db, path);
}

JetRecordset* JetForm::LiveRecordset(CObjDBTable& table) {
  CObjDB* db = table.GetOwner();
  if (!table.m_pRecordset || (db && !db->IsWriteThrough())) return nullptr;
  return table.m_pRecordset;
}

bool JetForm::KeepBytes(CObjDBTable& table, const CObjDBRecord& record, bool remove) {
  if (!bytes_) return true;
  try {
    if (remove)
      bytes_->Remove(table.GetTableType(), record.m_Key);
    else
      bytes_->Put(table.GetTableType(), record.m_Key, UsedBytes(record));
  } catch (const JetError& e) {
    return Fail(e.what());
  }
  return true;
}

bool JetForm::AddRow(CObjDBTable& table, const CObjDBRecord& record) {
  JetRecordset* rs = LiveRecordset(table);
  if (!rs) return true;
  if (!rs->AddRow(record)) return Fail(rs->lastError());
  return KeepBytes(table, record, false);
}

bool JetForm::DeleteRow(CObjDBTable& table, const CObjDBRecord& record) {
  JetRecordset* rs = LiveRecordset(table);
  if (!rs) return true;
  if (!table.SeekRecordset(record) || !rs->DeleteRow(record.m_Key)) return Fail(rs->lastError());
  return KeepBytes(table, record, true);
}

bool JetForm::EditRow(CObjDBTable& table, const CObjDBRecord& record) {
  JetRecordset* rs = LiveRecordset(table);
  if (!rs) return true;
  if (!table.SeekRecordset(record) || !rs->EditRow(record)) return Fail(rs->lastError());
  return KeepBytes(table, record, false);
}

bool JetForm::ReadRow(CObjDBTable& table, CObjDBRecord& record) {
  JetRecordset* rs = LiveRecordset(table);
  if (!rs) return true;
  return (table.SeekRecordset(record) && rs->ReadRow(record)) || Fail(rs->lastError());
}

}  // namespace recorddb
