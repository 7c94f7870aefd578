#pragma once
// The open recordset of one table in the Jet form: the table's columns mapped
// by name onto its field descriptors (each descriptor's ordinal is set), and
// the row operations the record table runs before it changes memory (add,
// edit, re-read, delete), plus the walk over every row that a load makes.
// Record and row meet through the field conversions of each descriptor's type
// (JetFieldCodec), the key through the key column. Every operation reports
// failure by its result and keeps the engine's text in lastError(); nothing
// throws out of it.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "recorddb/JetTableDef.h"
#include "recorddb/SqliteStatement.h"

namespace recorddb {

class SqliteConnection;
class CObjDBTable;
class CObjDBRecord;

class JetRecordset {
 public:
  // What the loader does with a row whose key it was given.
  enum class RowVerdict { Keep, Drop, Delete };
  // Copies the current row into a record of the table (key included).
  using ReadRowFn = std::function<void(CObjDBRecord& record)>;
  // need: the data size that holds every mapped field of the row (texts and
  // long binaries as long as their values, cut to their fields).
  using RowVisitor = std::function<RowVerdict(uint32_t key, uint32_t need, const ReadRowFn& read)>;

  // A recordset on a copy of the database (a save) leaves the descriptors'
  // ordinals alone: they belong to the table's own recordset.
  JetRecordset(SqliteConnection& db, CObjDBTable& table, bool setOrdinals = true);
  ~JetRecordset();
  JetRecordset(const JetRecordset&) = delete;
  JetRecordset& operator=(const JetRecordset&) = delete;

  // The table's Jet definition from its descriptors; throws JetError when it
  // has no usable key field.
  static JetTableDef DefinitionOf(const CObjDBTable& table);

  // Maps the columns and prepares the statements. False when the Jet table
  // or its key column is missing.
  bool Open();
  bool isOpen() const { return open_; }
  const JetTableDef& def() const { return def_; }

  bool AddRow(const CObjDBRecord& record);
  // Rewrites the row of the record's key; false when there is none.
  bool EditRow(const CObjDBRecord& record);
  // Reads the row of the record's key into it; false when there is none.
  bool ReadRow(CObjDBRecord& record);
  // Deletes the row of the key; false when there is none.
  bool DeleteRow(uint32_t key);
  // Makes the row of the key the current row: the current row stays when it
  // is that key's, otherwise the row is looked up; false when there is none.
  bool Seek(uint32_t key);
  // The key of the current row: the row last added, edited, read or sought
  // (none after its delete or a failed seek).
  std::optional<uint32_t> CurrentKey() const { return current_; }

  // Visits every row in key order. Rows the visitor answers Delete are
  // deleted after the walk. A row whose key is not a 32-bit value never
  // reaches the visitor: it is dropped.
  // With sized set, the visitor gets each row's need; without, 0.
  bool LoadAll(const RowVisitor& visit, bool sized = true);

  const std::string& lastError() const { return error_; }

 private:
  template <class F>
  bool Guard(F&& f);
  void BindRecord(SqliteStatement& stmt, int firstParam, const CObjDBRecord& record);
  void ReadRecord(const SqliteStatement& stmt, int firstCol, uint32_t key, CObjDBRecord& record);
  void ReadRecord(std::span<const SqliteValue> values, uint32_t key, CObjDBRecord& record);
  uint32_t NeedOf(std::span<const SqliteValue> values) const;

  SqliteConnection& db_;
  CObjDBTable& table_;
  JetTableDef def_;
  bool setOrdinals_;
  std::vector<size_t> mapped_;  // field indexes with a column, key excluded
  bool open_ = false;
  std::optional<uint32_t> current_;
  std::string error_;
  SqliteStatement insert_, update_, select_, delete_;
};

}  // namespace recorddb
