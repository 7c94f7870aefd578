#include "recorddb/SqliteConnection.h"

#include <sqlite3.h>

#include <exception>
#include <vector>

#include "recorddb/JetError.h"
#include "recorddb/SqliteStatement.h"

namespace recorddb {

SqliteConnection::~SqliteConnection() {
  Close();
}

void SqliteConnection::Open(const std::filesystem::path& path, Mode mode) {
  Close();
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == Mode::CreateOrOpen) flags |= SQLITE_OPEN_CREATE;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw JetError("Cannot open " + path.string() + ": " + text, rc);
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  // A locked file fails at once instead of waiting: the caller reports it.
  sqlite3_busy_timeout(db_, 0);
  // A file may come from anywhere: its views and triggers get none of the
  // program's own functions.
  Exec("PRAGMA trusted_schema=OFF");
}

void SqliteConnection::Close() {
  if (db_) {
    // Statements are owned by the recordsets, which are closed first; close_v2
    // still releases the file cleanly if one was left behind.
    sqlite3_close_v2(db_);
    db_ = nullptr;
  }
}

void SqliteConnection::Exec(const std::string& sql) {
  if (!db_) throw JetError("Database is not open");
  char* err = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string text = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    throw JetError(text, rc);
  }
}

namespace {

struct RowWalk {
  const std::function<void(std::span<const SqliteValue>)>* row;
  std::vector<SqliteValue> values;
  std::exception_ptr error;
};

// The engine calls this once per row with the row's values as arguments.
void RowFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  auto* walk = static_cast<RowWalk*>(sqlite3_user_data(ctx));
  try {
    walk->values.clear();
    for (int i = 0; i < argc; ++i) walk->values.emplace_back(argv[i]);
    (*walk->row)(walk->values);
    sqlite3_result_null(ctx);
  } catch (...) {
    // Nothing may unwind through the engine: keep it for the caller.
    walk->error = std::current_exception();
    sqlite3_result_error(ctx, "row walk stopped", -1);
  }
}

}  // namespace

void SqliteConnection::ForEachRow(const std::string& columns, const std::string& from,
                                  const std::function<void(std::span<const SqliteValue>)>& row) {
  if (!db_) throw JetError("Database is not open");
  RowWalk walk{&row, {}, nullptr};
  static const char kName[] = "jet_row";
  int rc = sqlite3_create_function_v2(db_, kName, -1, SQLITE_UTF8, &walk, RowFunction, nullptr,
                                      nullptr, nullptr);
  if (rc != SQLITE_OK) throw JetError(sqlite3_errmsg(db_), rc);
  struct Unregister {
    sqlite3* db;
    ~Unregister() {
      sqlite3_create_function_v2(db, kName, -1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                 nullptr);
    }
  } unregister{db_};
  SqliteStatement select(*this, "SELECT " + std::string(kName) + "(" + columns + ") FROM " + from);
  try {
    while (select.Step()) {
    }
  } catch (const JetError&) {
    if (walk.error) std::rethrow_exception(walk.error);
    throw;
  }
  if (walk.error) std::rethrow_exception(walk.error);
}

int SqliteConnection::Changes() const {
  return db_ ? sqlite3_changes(db_) : 0;
}

std::string SqliteConnection::ErrorText() const {
  return db_ ? sqlite3_errmsg(db_) : std::string("Database is not open");
}

SqliteTransaction::SqliteTransaction(SqliteConnection& db) : db_(db) {
  db_.Exec("BEGIN");
}

SqliteTransaction::~SqliteTransaction() {
  if (!done_ && db_.isOpen()) {
    try {
      db_.Exec("ROLLBACK");
    } catch (const JetError&) {
      // Nothing to roll back (the engine already did on a hard failure).
    }
  }
}

void SqliteTransaction::Commit() {
  db_.Exec("COMMIT");
  done_ = true;
}

}  // namespace recorddb
