/*
 * Runs one SQL statement through the SQLite C API and turns failed prepares, binds and steps into
 * JetError. A caller binds parameters, reads columns after each Step that returns true, and calls
 * Reset or Rewind before binding for another run. Values come straight from a column or through
 * SqliteValue, which holds only a pointer to a value the engine owns; both paths share one mapping
 * of type codes.
 */
#include "recorddb/SqliteStatement.h"

#include <sqlite3.h>

#include <climits>
#include <new>

#include "recorddb/JetError.h"
#include "recorddb/SqliteConnection.h"

namespace recorddb {

SqliteStatement::SqliteStatement(const SqliteConnection& db, const std::string& sql)
    : db_(db.handle()) {
  if (!db_) throw JetError("Database is not open");
  // With no tail pointer passed, only the first statement in sql is compiled and text after it is
  // ignored.
  int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) {
    // Copied first, since a later engine call can replace the message. A constructor that throws
    // gets no destructor call, so cleanup happens here.
    std::string text = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    throw JetError(text, rc);
  }
}

SqliteStatement::~SqliteStatement() {
  // Finalizing null does nothing, which covers default-constructed and moved-from objects.
  sqlite3_finalize(stmt_);
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& o) noexcept {
  if (this != &o) {
    // Releases the statement held so far; without the self-assignment test this would destroy the
    // one being kept.
    sqlite3_finalize(stmt_);
    stmt_ = o.stmt_;
    db_ = o.db_;
    o.stmt_ = nullptr;
  }
  return *this;
}

// The message is the connection's latest, so this must directly follow the call that gave rc. An
// object without a connection gets the general text for the code.
void SqliteStatement::Check(int rc, std::string_view what) const {
  if (rc == SQLITE_OK) return;
  std::string text(what);
  text += ": ";
  text += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  throw JetError(text, rc);
}

void SqliteStatement::BindInt(int param, int64_t value) {
  Check(sqlite3_bind_int64(stmt_, param, value), "bind");
}

void SqliteStatement::BindDouble(int param, double value) {
  Check(sqlite3_bind_double(stmt_, param, value), "bind");
}

void SqliteStatement::BindText(int param, std::span<const uint8_t> bytes) {
  // The engine takes an int length, and a negative one would make it search for a terminating
  // zero.
  if (bytes.size() > INT_MAX) throw JetError("value too long");
  // An empty span may carry a null pointer, which the engine takes for NULL.
  static const char kEmpty[] = "";
  const char* p = bytes.empty() ? kEmpty : reinterpret_cast<const char*>(bytes.data());
  Check(sqlite3_bind_text(stmt_, param, p, static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
        "bind");
}

void SqliteStatement::BindBlob(int param, std::span<const uint8_t> bytes) {
  if (bytes.size() > INT_MAX) throw JetError("value too long");
  if (bytes.empty()) {
    // A null data pointer would bind NULL; this keeps an empty blob a blob.
    Check(sqlite3_bind_zeroblob(stmt_, param, 0), "bind");
    return;
  }
  Check(sqlite3_bind_blob(stmt_, param, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT),
        "bind");
}

void SqliteStatement::BindNull(int param) {
  Check(sqlite3_bind_null(stmt_, param), "bind");
}

bool SqliteStatement::Step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  std::string text = sqlite3_errmsg(db_);
  // Leave the statement reusable after a failed step.
  sqlite3_reset(stmt_);
  throw JetError(text, rc);
}

void SqliteStatement::Reset() {
  // The result is ignored because it repeats the last step's error. Resetting alone keeps the
  // bindings, hence the second call.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

// A parameter not bound again keeps its value from the previous run.
void SqliteStatement::Rewind() {
  sqlite3_reset(stmt_);
}

int SqliteStatement::ColumnCount() const {
  return sqlite3_column_count(stmt_);
}

std::string SqliteStatement::ColumnName(int col) const {
  const char* name = sqlite3_column_name(stmt_, col);
  // The engine gives null when memory runs out, and a string cannot be built from null.
  if (!name) throw std::bad_alloc();
  return name;
}

namespace {
ColumnKind KindOfType(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return ColumnKind::Integer;
    case SQLITE_FLOAT:
      return ColumnKind::Real;
    case SQLITE_TEXT:
      return ColumnKind::Text;
    case SQLITE_BLOB:
      return ColumnKind::Blob;
    default:
      return ColumnKind::Null;
  }
}
}  // namespace

// Ask before reading the value: after a conversion the engine's type answer is undefined.
ColumnKind SqliteStatement::Kind(int col) const {
  return KindOfType(sqlite3_column_type(stmt_, col));
}

SqliteValue SqliteStatement::Value(int col) const {
  sqlite3_value* v = sqlite3_column_value(stmt_, col);
  if (!v) throw std::bad_alloc();
  return SqliteValue(v);
}

ColumnKind SqliteValue::Kind() const {
  return KindOfType(sqlite3_value_type(v_));
}

// Other types are converted, not refused: NULL gives 0 and the text "12abc" gives 12.
int64_t SqliteValue::Int() const {
  return sqlite3_value_int64(v_);
}

double SqliteValue::Double() const {
  return sqlite3_value_double(v_);
}

std::span<const uint8_t> SqliteValue::Bytes() const {
  // Numbers take the blob branch and arrive as text: the integer 42 gives two bytes, "42".
  const void* p = sqlite3_value_type(v_) == SQLITE_TEXT
                      ? static_cast<const void*>(sqlite3_value_text(v_))
                      : sqlite3_value_blob(v_);
  int n = sqlite3_value_bytes(v_);
  if (!p || n <= 0) return {};
  return {static_cast<const uint8_t*>(p), static_cast<size_t>(n)};
}

int64_t SqliteStatement::Int(int col) const {
  return sqlite3_column_int64(stmt_, col);
}

double SqliteStatement::Double(int col) const {
  return sqlite3_column_double(stmt_, col);
}

std::span<const uint8_t> SqliteStatement::Bytes(int col) const {
  // Ask for the pointer before the length, as the engine's documentation says.
  const void* p = sqlite3_column_type(stmt_, col) == SQLITE_TEXT
                      ? static_cast<const void*>(sqlite3_column_text(stmt_, col))
                      : sqlite3_column_blob(stmt_, col);
  int n = sqlite3_column_bytes(stmt_, col);
  // NULL and zero-length values both give an empty span; Kind tells them apart.
  if (!p || n <= 0) return {};
  return {static_cast<const uint8_t*>(p), static_cast<size_t>(n)};
}

}  // namespace recorddb
