#pragma once
// What the Jet form of a database plugs into the engine: opening, creating and
// closing the Jet database, the per-table recordset operations that run before
// the memory index changes, and the re-read of a record from its row. The
// default answers "no Jet form": every open or row operation fails.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace recorddb {

class CObjDB;
class CObjDBTable;
class CObjDBRecord;
struct CObjDBField;

// One row of a table's recordset as the table classes see it.
class JetRow {
 public:
  virtual ~JetRow() = default;
  virtual void SetValue(const CObjDBField& field, std::span<const uint8_t> bytes) = 0;
  // The column's bytes (text without its NUL); cut to the field's size by the caller.
  virtual std::vector<uint8_t> GetValue(const CObjDBField& field) const = 0;
};

// The open recordset of one table; defined by the Jet form.
class JetRecordset;

class JetHooks {
 public:
  virtual ~JetHooks() = default;
  virtual bool OpenDatabase(CObjDB& /*db*/, const std::filesystem::path& /*path*/) { return false; }
  virtual bool CreateDatabase(CObjDB& /*db*/, const std::filesystem::path& /*path*/) {
    return false;
  }
  virtual void CloseDatabase(CObjDB& /*db*/) {}
  // The Jet side of CObjDB::SaveAs (extension "MDB").
  virtual bool SaveAs(CObjDB& /*db*/, const std::filesystem::path& /*path*/) { return false; }
  // Defines a table in a new Jet database.
  virtual bool DefineTable(CObjDBTable& /*table*/) { return false; }
  virtual bool AddRow(CObjDBTable& /*table*/, const CObjDBRecord& /*record*/) { return false; }
  virtual bool DeleteRow(CObjDBTable& /*table*/, const CObjDBRecord& /*record*/) { return false; }
  virtual bool EditRow(CObjDBTable& /*table*/, const CObjDBRecord& /*record*/) { return false; }
  virtual bool ReadRow(CObjDBTable& /*table*/, CObjDBRecord& /*record*/) { return false; }
  // Last DAO error text, for the caller's message.
  virtual std::string LastError() const { return {}; }
  // The version of the open Jet database (its "Version" row).
  virtual uint16_t Version() const { return 0xFFFF; }
};

}  // namespace recorddb
