#pragma once
// One prepared SQL statement with bound parameters (1-based, as the engine
// counts them) and typed column access (0-based). Bound texts and blobs are
// copied, so a caller may bind a temporary.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace recorddb {

class SqliteConnection;

enum class ColumnKind { Integer, Real, Text, Blob, Null };

// One column value of the current row; valid until the next Step or Reset.
// Reading a row through it costs one call into the engine per column.
class SqliteValue {
 public:
  explicit SqliteValue(sqlite3_value* v) : v_(v) {}
  ColumnKind Kind() const;
  int64_t Int() const;
  double Double() const;
  // The bytes as stored (text without conversion).
  std::span<const uint8_t> Bytes() const;

 private:
  sqlite3_value* v_;
};

class SqliteStatement {
 public:
  using ColumnKind = recorddb::ColumnKind;

  SqliteStatement() = default;
  // Prepares sql on the connection; throws JetError.
  SqliteStatement(const SqliteConnection& db, const std::string& sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& o) noexcept : stmt_(o.stmt_), db_(o.db_) { o.stmt_ = nullptr; }
  SqliteStatement& operator=(SqliteStatement&& o) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool isPrepared() const { return stmt_ != nullptr; }

  void BindInt(int param, int64_t value);
  void BindDouble(int param, double value);
  void BindText(int param, std::span<const uint8_t> bytes);
  void BindBlob(int param, std::span<const uint8_t> bytes);
  void BindNull(int param);

  // Runs one step: true when a row is there to read, false when done.
  bool Step();
  // Ready to run again, with every parameter cleared.
  void Reset();
  // Ready to run again, parameters kept (for a caller that binds them all).
  void Rewind();

  int ColumnCount() const;
  std::string ColumnName(int col) const;
  ColumnKind Kind(int col) const;
  int64_t Int(int col) const;
  SqliteValue Value(int col) const;
  double Double(int col) const;
  // The column's bytes as stored (text without conversion); valid until the
  // next Step or Reset.
  std::span<const uint8_t> Bytes(int col) const;

 private:
  void Check(int rc, std::string_view what) const;

  sqlite3_stmt* stmt_ = nullptr;
  sqlite3* db_ = nullptr;
};

}  // namespace recorddb
