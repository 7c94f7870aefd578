#pragma once
// The Jet form of a record database, kept in an SQLite file: every named
// table of the database has a table of the same name there, one column per
// field descriptor and its "PrimaryKey" on the key field, and the "Version"
// table holds the format version. Records stay in memory in each table's
// index; in this form a change goes to the table's row first and memory
// follows only when the row took it.
//
// One JetForm serves one CObjDB and is handed to it as its JetHooks, so that
// nothing outside the record database knows which engine is below. It owns
// the open database and the recordsets that the tables point at; the
// database closes it before its tables go, and a JetForm that outlives its
// database never touches them again.
//
// Row operations do nothing (and succeed) while the database's write-through
// is off; the whole-database copies of a save always write every record.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "recorddb/JetDatabase.h"
#include "recorddb/JetHooks.h"
#include "recorddb/JetRecordBytes.h"
#include "recorddb/JetTableDef.h"

namespace recorddb {

class JetForm : public JetHooks {
 public:
  JetForm();
  ~JetForm() override;
  JetForm(const JetForm&) = delete;
  JetForm& operator=(const JetForm&) = delete;

  // Opens the file (exclusive unless the database reads through), reads the
  // version (the program's own when "Version" has no row), opens every named
  // table's recordset and, when load is set, loads every row into memory;
  // the database is then in the Jet form.
  // Any failure closes everything again and leaves the reason in
  // LastError().
  bool OpenDao(CObjDB& db, const std::filesystem::path& path, bool load);
  // Closes every recordset and the file; false when none was open.
  bool CloseDao(CObjDB& db);
  // A new file at path (an existing one is replaced) with the "Version"
  // table, its row and every table's definition; not left open.
  bool CreateDao(CObjDB& db, const std::filesystem::path& path);
  // Writes the whole open database as a new file at path (not its own path).
  bool CopyToDao(CObjDB& db, const std::filesystem::path& path);
  // The Jet side of saving under a new name: the copy is written to a
  // unique work file beside the target, which then replaces the target in
  // one rename; the database continues on the new file (records in memory
  // stay as they are) in the Jet form.
  bool SaveAsDao(CObjDB& db, const std::filesystem::path& path);

  // Table operations of this form.
  bool OpenRecordset(CObjDBTable& table);
  void CloseRecordset(CObjDBTable& table);
  // Reads every row into new records of the table's record class; a row of
  // a key the table refuses is dropped, one of a key already in memory is
  // deleted from the file.
  bool LoadFromRecordset(CObjDBTable& table);

  bool IsOpen() const { return jet_.isOpen(); }
  // The version of the open file.
  uint16_t Version() const override { return version_; }
  const std::filesystem::path& Path() const { return jet_.path(); }
  // The open file's connection (for tests that need to break it).
  SqliteConnection& Connection() { return jet_.connection(); }

  // --- JetHooks ---
  bool OpenDatabase(CObjDB& db, const std::filesystem::path& path) override;
  bool CreateDatabase(CObjDB& db, const std::filesystem::path& path) override;
  void CloseDatabase(CObjDB& db) override;
  bool SaveAs(CObjDB& db, const std::filesystem::path& path) override;
  bool DefineTable(CObjDBTable& table) override;
  bool AddRow(CObjDBTable& table, const CObjDBRecord& record) override;
  bool DeleteRow(CObjDBTable& table, const CObjDBRecord& record) override;
  bool EditRow(CObjDBTable& table, const CObjDBRecord& record) override;
  bool ReadRow(CObjDBTable& table, CObjDBRecord& record) override;
  std::string LastError() const override { return error_; }

 private:
  // The tables that live in the Jet form: every table the factory makes
  // for an id from 1 up, that has a name and fields.
  static std::vector<CObjDBTable*> JetTables(CObjDB& db);
  // Writes the file (which must be absent or empty) without removing first.
  bool CreateInto(CObjDB& db, const std::filesystem::path& path, bool scratch);
  bool CopyInto(CObjDB& db, const std::filesystem::path& path);
  // Writes the database as a new file through a work file that replaces the
  // one at path; holdTarget first makes sure no other program holds it open.
  bool WriteCopy(CObjDB& db, const std::filesystem::path& path, bool holdTarget);
  // Writes what has no column (see JetRecordBytes) for the whole database.
  static void WriteKeptRecords(CObjDB& db, JetRecordBytes& bytes);
  // After a load: the bytes no column covers, used sizes, and the records
  // that have no row.
  void LoadRecordBytes(CObjDB& db, const std::vector<CObjDBTable*>& tables);
  // Closes the file and the recordsets; with forgetTables also clears the
  // tables' pointers to them (not on destruction, when the tables may be
  // gone already).
  void CloseAll(bool forgetTables = true);
  // Keeps text as LastError(); returns false.
  bool Fail(const std::string& text);
  // A row operation applies only while the table has a recordset and the
  // database writes through.
  JetRecordset* LiveRecordset(CObjDBTable& table);
  // Keeps the record's bytes beside its row current (or removes them).
  bool KeepBytes(CObjDBTable& table, const CObjDBRecord& record, bool remove);

  JetDatabase jet_;
  std::vector<std::unique_ptr<JetRecordset>> recordsets_;
  std::unique_ptr<JetRecordBytes> bytes_;  // of the open file, when it has the table
  std::vector<CObjDBTable*> mapped_;  // tables whose m_pRecordset is ours
  std::vector<JetTableDef>* pendingDefs_ = nullptr;
  uint16_t version_ = 0xFFFF;
  std::string error_;
};

}  // namespace recorddb
