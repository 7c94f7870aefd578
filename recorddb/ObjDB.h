#pragma once
// One database: its file, every table by data-type id with all records in
// memory, and the rules that keep the binary record file in step with memory.
// While write-through is on every table change is written to the file at once
// (one record, one header), free space is reused best-fit. Whole-file writes
// (WriteAll, SaveAs, the label editor's upgrade) go through a temporary file
// beside the target and an atomic rename: a failed write leaves the old file.
//
// Programs derive their scale database from it and override CreateTable with
// their table factory. Per-program behaviour comes from the DbProfile.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "framework/Files.h"
#include "recorddb/DbProfile.h"
#include "recorddb/DbUi.h"
#include "recorddb/JetHooks.h"
#include "recorddb/ObjDBRecord.h"
#include "recorddb/ObjDBTable.h"
#include "recorddb/RecordFile.h"
#include "recorddb/RetainedRecord.h"

namespace recorddb {

enum class DbMode : int32_t { Binary = 0, Jet = 1 };

// The part of a record file that an open could not read.
struct LoadDamage {
  uint64_t offset = 0;   // where the first record that could not be read starts
  uint32_t records = 0;  // records that could not be read, as far as they can be told
  uint64_t bytesToEnd = 0;  // bytes from there to the end when the rest is lost, else 0
};

class CObjDB {
 public:
  // ui and jet are not owned and may be null (silent UI, no Jet form).
  explicit CObjDB(const DbProfile& profile, DbUi* ui = nullptr, JetHooks* jet = nullptr);
  virtual ~CObjDB();
  CObjDB(const CObjDB&) = delete;
  CObjDB& operator=(const CObjDB&) = delete;

  // The table factory: a table object for a data-type id, or null. The base
  // makes a plain CObjDBTable with an empty name. A factory calls
  // DefineFields on the table it makes; GetTable does not.
  virtual std::unique_ptr<CObjDBTable> CreateTable(uint16_t tableType);

  // The table of an id, made through CreateTable on first use; null for ids
  // above the highest table type or when the factory makes none (it is asked
  // again next time).
  CObjDBTable* GetTable(uint16_t tableType);
  CObjDBTable* GetTableAt(uint16_t tableType) const;
  CObjDBTable& FreeSpaceTable() { return *m_Tables[0]; }

  // --- files ---
  bool Open(const std::filesystem::path& path);
  bool OpenBinary(const std::filesystem::path& path);
  // A new, empty database file (the version word only), not opened. An
  // existing file of that name is replaced atomically, never while another
  // program holds it open. False when it cannot be made (error text set).
  bool Create(const std::filesystem::path& path);
  // Why a whole-file write refused to replace a database that another
  // program (another instance) holds open.
  static std::string InUseText(const std::filesystem::path& path);
  bool Close();
  // Drops every record (tables stay) and opens the binary file at path.
  bool Reload(const std::filesystem::path& path);
  // The whole database as a fresh file of the program's version. Memory
  // (file positions, no free space, the version) follows the new file when it
  // is the database's own file or no file is open; a copy elsewhere leaves
  // the open file's bookkeeping alone so that write-through stays correct.
  bool WriteAll(const std::filesystem::path& path);
  // Writes the database under a new name and continues on that file.
  bool SaveAs(const std::filesystem::path& path);
  // Hands received records to their tables; taken ones are emptied in the
  // array, the rest stay with the caller.
  bool MergeRecords(std::vector<std::unique_ptr<CObjDBRecord>>& records, bool replace);
  // Checks a file before it is opened; a read-only file is offered for a copy
  // under a new name (path then names the copy).
  bool EnsureWritableFile(std::filesystem::path& path, const std::string& defaultExt,
                          const std::string& fileName, const std::string& filter);
  void ShowSystemError(std::error_code code);

  // --- write batches ---
  // Between Begin and End, in-place rewrites of records are collected and
  // written in file order, adjacent ones in one call, when the batch ends:
  // one command that changes many records (a price import) costs a few
  // writes instead of one per record. Every other write, whole-file write or
  // close writes what is collected first, so the file sees the changes in a
  // consistent order. End reports a failed write as write-through does.
  void BeginWriteBatch() { ++m_BatchDepth; }
  bool EndWriteBatch();

  // --- write-through (called by the tables) ---
  bool WriteNewRecord(CObjDBRecord& record);
  bool RewriteRecord(CObjDBRecord& record, uint32_t newUsedSize);
  bool FreeRecordSpace(CObjDBRecord& record);
  // Rewrites the record in place under a new key (ChangeKey); a record grown
  // past its area is written anew and its old area freed.
  bool RewriteKey(CObjDBRecord& record, uint32_t newKey);

  // --- state ---
  const DbProfile& Profile() const { return m_Profile; }
  bool IsOpen() const { return m_bOpen; }
  uint16_t GetVersion() const { return m_Version; }
  const std::filesystem::path& GetPath() const { return m_Path; }
  const std::string& GetErrorText() const { return m_ErrorText; }
  DbMode GetMode() const { return m_Mode; }
  void SetMode(DbMode mode) { m_Mode = mode; }
  bool IsJet() const { return m_Mode == DbMode::Jet; }
  uint16_t GetHighestTableType() const { return m_HighestTableType; }
  bool IsWriteThrough() const { return m_bWriteThrough; }
  void SetWriteThrough(bool on) { m_bWriteThrough = on; }
  bool IsReadThrough() const { return m_bReadThrough; }
  void SetReadThrough(bool on) { m_bReadThrough = on; }
  void SetExtensionCheck(bool on) { m_bCheckExtension = on; }
  JetHooks& Jet() { return *m_pJet; }
  DbUi& Ui() { return *m_pUi; }
  // Records kept aside on load; written back by every whole-file write.
  const std::vector<RetainedRecord>& RetainedRecords() const { return m_Retained; }
  // Keeps a record no table takes, for the next whole-file write (the Jet
  // form's load gives back what the binary form had kept).
  void AddRetainedRecord(RetainedRecord record) { m_Retained.push_back(std::move(record)); }
  // End of the record area where the next appended record goes.
  uint64_t FileEnd() const { return m_FileEnd; }
  // Set when the open file could not be read whole. Nothing is then written
  // into that file (every write-through fails): the records that were read
  // are kept by a whole-file write under another name (SaveAs), or over this
  // file when the user chooses so (WriteAll of its own path); either clears it.
  const std::optional<LoadDamage>& Damage() const { return m_Damage; }
  // What the user is told about Damage(), naming the file.
  std::string DamageText() const;

 protected:
  // Empties every table (records deleted, highest keys reset) and the free list.
  void DeleteAllRecords();
  HeaderForm WriteForm() const;
  // Writes bytes at pos of the data file. Tests override it to make the
  // file fail at a chosen write.
  virtual std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes);

 private:
  bool LoadRecords(int fd, uint64_t fileLength);
  bool FailOpen(std::string text);
  bool UpgradeOlderFile();
  bool ReopenDataFile();
  // Writes every record (tables from id 1 up, then the retained records) to
  // a temporary file beside path and renames it over path. The new file
  // positions come back in write order; memory is not changed.
  bool WriteWholeFile(const std::filesystem::path& path, std::vector<uint32_t>& positions);
  // Makes memory match a file WriteWholeFile just wrote.
  void AdoptWholeFile(const std::vector<uint32_t>& positions, uint64_t fileEnd);
  // The write-through bodies: they throw DbFileError on a file error.
  bool DoWriteNew(CObjDBRecord& record);
  void DoRewrite(CObjDBRecord& record, uint32_t newUsedSize);
  void DoFree(CObjDBRecord& record);
  void DoRewriteKey(CObjDBRecord& record, uint32_t newKey);
  void WriteAt(uint64_t pos, const std::vector<uint8_t>& bytes);
  // Throws DbFileError while the open file was not read whole.
  void RefuseWritesWhenDamaged() const;
  // Records that follow start in the file: how many of a chain of plausible
  // headers runs from some offset at or after start exactly to the end
  // (0 when none is found).
  uint32_t CountRecordsAfter(int fd, uint64_t start, uint64_t length) const;
  template <typename F>
  bool Guarded(F&& body);
  bool WriteThroughActive() const;
  void AddFreeArea(uint32_t filePos, uint32_t allocSize);

  DbProfile m_Profile;
  DbUi* m_pUi;
  JetHooks* m_pJet;
  std::filesystem::path m_Path;
  framework::ExclusiveFile m_DataFile;
  bool m_bOpen = false;
  uint16_t m_Version = 0xFFFF;
  std::vector<std::unique_ptr<CObjDBTable>> m_Tables;
  uint16_t m_HighestTableType;
  bool m_bCheckExtension = false;
  DbMode m_Mode = DbMode::Binary;
  bool m_bReadThrough = false;
  bool m_bWriteThrough = true;
  std::string m_ErrorText;
  std::vector<RetainedRecord> m_Retained;
  uint64_t m_FileEnd = 0;
  uint64_t m_FileLength = 0;
  std::optional<LoadDamage> m_Damage;

  // Writes the collected rewrites; throws DbFileError. Rewrites that land in
  // more than one place go through the journal (WriteJournal.cpp), so that a
  // program ended in the middle leaves the batch in the file whole or not
  // at all.
  void FlushPending();
  static std::filesystem::path JournalPath(const std::filesystem::path& dbPath);
  // Journal building: Begin starts the buffer, Entry opens an entry for a
  // file position (its bytes are appended by the caller), EndEntry closes it.
  static size_t JournalBegin(std::vector<uint8_t>& journal);
  static size_t JournalEntry(std::vector<uint8_t>& journal, uint64_t pos);
  static void JournalEndEntry(std::vector<uint8_t>& journal, size_t dataStart);
  // Writes the journal file; throws DbFileError.
  void WriteJournal(std::vector<uint8_t>& journal, uint32_t entries);
  void RemoveJournal();
  // On open, with the data file locked: applies a whole journal a batch
  // left behind, drops any other. False when applying it failed.
  bool FinishJournal(const std::filesystem::path& dbPath);
  // The same with the program's handling of a failed write; what could not be
  // written is dropped either way (memory keeps the changes).
  bool FlushPendingGuarded();
  struct PendingWrite {
    uint64_t pos;
    size_t offset;  // in m_PendingBytes
    size_t size;
  };
  int m_BatchDepth = 0;
  std::vector<PendingWrite> m_Pending;
  std::vector<uint8_t> m_PendingBytes;

  // Areas a record moved away from whose free header could not be written:
  // the old copy would otherwise win the next open over changes reported
  // done since. Written before any other write; throws DbFileError.
  struct OwedFree {
    uint32_t pos;
    uint32_t alloc;
  };
  std::vector<OwedFree> m_OwedFree;
  void WriteOwedFrees();
  // Frees a record's old area after it moved; a failure leaves it owed.
  void FreeMovedFrom(uint32_t pos, uint32_t alloc);
};

}  // namespace recorddb
