#pragma once
// Dated backup copies of the data manager's database: "<name>_YYYYMMDD<ext>"
// in the backup folder, one a day, and pruning of this database's own old
// copies: those from the last 7 days are never deleted, and of the older ones
// only the most recent date survives.
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace datamanager {

struct BackupDate {
  int year = 0, month = 0, day = 0;
};

// The date of a backup file name: the text after its last '_' must hold at
// least 8 characters, YYYYMMDD, forming a valid date.
std::optional<BackupDate> ParseBackupDate(std::string_view fileName);

// Deletes old backups of the database called dbFileName (name and extension)
// in folder. Only files named exactly "<stem>_<8 digits><ext>" are considered,
// so another database whose name merely starts the same is never touched.
void PruneBackups(const std::filesystem::path& folder, const std::filesystem::path& dbFileName,
                  std::time_t now);

// Copies database into folder as "<stem>_YYYYMMDD<ext>" for the local date of
// now (replacing a copy of the same day), after pruning. Creates the folder.
bool BackupDatabase(const std::filesystem::path& database, const std::filesystem::path& folder,
                    std::time_t now);

// The name of today's copy, for tests and messages.
std::string BackupFileName(const std::filesystem::path& dbFileName, std::time_t now);

}  // namespace datamanager
