#include "recorddb/SqliteConnection.h"

#include <sqlite3.h>

#include "recorddb/JetError.h"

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
