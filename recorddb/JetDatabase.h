#pragma once
// The database file of the Jet form: an SQLite file under the name the user
// chose, holding the "Version" table and one table per named table of the
// record database. Open holds the file exclusively (a second program fails
// cleanly) unless shared access is asked for. Failures throw JetError.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "framework/Files.h"
#include "recorddb/JetTableDef.h"
#include "recorddb/SqliteConnection.h"

namespace recorddb {

class JetDatabase {
 public:
  JetDatabase() = default;
  ~JetDatabase();
  JetDatabase(const JetDatabase&) = delete;
  JetDatabase& operator=(const JetDatabase&) = delete;

  // Opens a new database at path, which must be absent or empty. Not
  // locked: nobody else knows the file yet.
  void OpenNew(const std::filesystem::path& path);
  // Writes the "Version" table with its row and one table per definition,
  // in one transaction.
  void CreateSchema(uint16_t version, const std::vector<JetTableDef>& tables);

  void Open(const std::filesystem::path& path, bool exclusive);
  void Close();
  bool isOpen() const { return db_.isOpen(); }
  const std::filesystem::path& path() const { return path_; }

  // The version of the first row of "Version"; nullopt when it has no row.
  std::optional<uint16_t> ReadVersion();

  // For a file only this process sees until it is renamed into place (the
  // work file of a save): no journal, no syncs; the caller syncs the file.
  void UseScratchMode();

  SqliteConnection& connection() { return db_; }

 private:
  SqliteConnection db_;
  framework::ExclusiveFile lock_;
  std::filesystem::path path_;
};

}  // namespace recorddb
