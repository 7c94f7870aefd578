/*
 * Keeps raw record bytes in a side table of the database file, in two kinds marked by Kept: 0 for
 * a record that also has a row, 1 for one that does not. Create must have run before an object is
 * built, because the constructor prepares statements that name the table. Put and Remove work on
 * the first kind, AddKept appends the second, and ForEach reads both back.
 */
#include "recorddb/JetRecordBytes.h"

#include "recorddb/SqliteConnection.h"

namespace recorddb {

namespace {

// Inserts leave out Seq, so SQLite numbers it itself, and ForEach sorts by it to return entries in
// insertion order.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS \"_RecordBytes\" (Seq INTEGER PRIMARY KEY, TableType INTEGER NOT "
    "NULL, RecordKey INTEGER NOT NULL, Kept INTEGER NOT NULL, Data BLOB NOT NULL)";
// The index is not unique, since kept entries may repeat a type and key.
constexpr const char* kCreateIndex =
    "CREATE INDEX IF NOT EXISTS \"_RecordBytesKey\" ON \"_RecordBytes\" (TableType, RecordKey)";

}  // namespace

void JetRecordBytes::Create(SqliteConnection& db) {
  db.Exec(kCreate);
  db.Exec(kCreateIndex);
}

bool JetRecordBytes::Exists(SqliteConnection& db) {
  SqliteStatement q(db,
                    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = "
                    "'_RecordBytes'");
  return q.Step() && q.Int(0) > 0;
}

JetRecordBytes::JetRecordBytes(SqliteConnection& db)
    : remove_(db,
              "DELETE FROM \"_RecordBytes\" WHERE TableType = ?1 AND RecordKey = ?2 AND Kept = 0"),
      insert_(db,
              "INSERT INTO \"_RecordBytes\" (TableType, RecordKey, Kept, Data) VALUES (?1, ?2, ?3, "
              "?4)") {}

void JetRecordBytes::Remove(uint16_t tableType, uint32_t key) {
  remove_.Reset();
  remove_.BindInt(1, tableType);
  remove_.BindInt(2, key);
  remove_.Step();
}

void JetRecordBytes::Put(uint16_t tableType, uint32_t key, std::span<const uint8_t> bytes) {
  // No constraint stops a second entry with Kept = 0, so the earlier one has to go first.
  Remove(tableType, key);
  insert_.Reset();
  insert_.BindInt(1, tableType);
  insert_.BindInt(2, key);
  insert_.BindInt(3, 0);
  insert_.BindBlob(4, bytes);
  insert_.Step();
}

void JetRecordBytes::AddKept(uint16_t tableType, uint32_t key, std::span<const uint8_t> bytes) {
  insert_.Reset();
  insert_.BindInt(1, tableType);
  insert_.BindInt(2, key);
  insert_.BindInt(3, 1);
  insert_.BindBlob(4, bytes);
  insert_.Step();
}

void JetRecordBytes::ForEach(SqliteConnection& db, const Visitor& visit) {
  SqliteStatement q(db,
                    "SELECT Kept, TableType, RecordKey, Data FROM \"_RecordBytes\" ORDER BY Seq");
  while (q.Step()) {
    // Both values are checked as 64-bit integers before they are narrowed; otherwise a type of
    // 65537 would pass as type 1.
    const int64_t type = q.Int(1), key = q.Int(2);
    // Entries this program did not write are passed over.
    if (type < 1 || type > 0xFFFF || key < 0 || key > 0xFFFFFFFFLL) continue;
    visit(q.Int(0) != 0, static_cast<uint16_t>(type), static_cast<uint32_t>(key), q.Bytes(3));
  }
}

}  // namespace recorddb
