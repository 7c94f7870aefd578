#pragma once
// What the columns of the Jet form do not carry, in a table of its own in
// the same file, so that a database written in that form and read back holds
// every byte the binary form holds:
//   - for each record of a table with columns, its bytes as they are in
//     memory (its used size); on load the bytes no column covers and the used
//     size come from here, the fields from their columns as before;
//   - records of tables with no columns (no name or no fields) and the
//     records the database kept aside as raw bytes (a table it has no class
//     for, a key out of range), each with its table type and key, in order.
// A Jet file without this table (made elsewhere) loads from its columns alone.
#include <cstdint>
#include <functional>
#include <span>

#include "recorddb/SqliteStatement.h"

namespace recorddb {

class SqliteConnection;

class JetRecordBytes {
 public:
  // Adds the table to a file that lacks it; throws JetError.
  static void Create(SqliteConnection& db);
  static bool Exists(SqliteConnection& db);

  // Prepares the statements on a file that has the table; throws JetError.
  explicit JetRecordBytes(SqliteConnection& db);

  // The bytes of a record of a table with columns (replacing earlier ones).
  void Put(uint16_t tableType, uint32_t key, std::span<const uint8_t> bytes);
  void Remove(uint16_t tableType, uint32_t key);
  // A record that has no row: appended after the others.
  void AddKept(uint16_t tableType, uint32_t key, std::span<const uint8_t> bytes);

  // Every entry in the order written; kept tells the two kinds apart.
  using Visitor =
      std::function<void(bool kept, uint16_t tableType, uint32_t key, std::span<const uint8_t>)>;
  static void ForEach(SqliteConnection& db, const Visitor& visit);

 private:
  SqliteStatement remove_, insert_;
};

}  // namespace recorddb
