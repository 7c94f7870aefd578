#pragma once
// One open SQLite database file, owned (closed on destruction). Only SQL text
// that the program itself assembles from constant table and column names
// reaches Exec(); values always go through SqliteStatement's bound parameters.
#include <filesystem>
#include <functional>
#include <span>
#include <string>

struct sqlite3;

namespace recorddb {

class SqliteValue;

class SqliteConnection {
 public:
  enum class Mode { OpenExisting, CreateOrOpen };

  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Opens read-write. OpenExisting fails (JetError) when the file is absent.
  void Open(const std::filesystem::path& path, Mode mode);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // Runs constant SQL (schema, pragmas, transaction control); throws JetError.
  void Exec(const std::string& sql);
  // Runs "SELECT <columns> FROM <from>" (constant SQL text) and calls row once
  // per row with all its values, in one call into the engine per row rather
  // than one per column. An exception from row ends the walk and is passed on.
  void ForEachRow(const std::string& columns, const std::string& from,
                  const std::function<void(std::span<const SqliteValue>)>& row);

  // Rows changed by the last INSERT, UPDATE or DELETE.
  int Changes() const;
  // The engine's text for the last failure on this connection.
  std::string ErrorText() const;

 private:
  sqlite3* db_ = nullptr;
};

// BEGIN on construction, ROLLBACK on destruction unless Commit() ran: a bulk
// write either lands whole or not at all, and runs in one journal cycle.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteConnection& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteConnection& db_;
  bool done_ = false;
};

}  // namespace recorddb
