/*
 * Makes a dated copy of a database and thins out earlier ones. BackupDatabase creates the folder,
 * prunes, then copies to the name built by BackupFileName. PruneBackups relies on that same name
 * pattern and reads each date back with ParseBackupDate, so a change to the format must be made in
 * all three. The result of BackupDatabase comes from the copy alone.
 */
#include "datamanager/DatabaseBackup.h"

#include <cstdio>
#include <vector>

#include "framework/Files.h"

namespace datamanager {

namespace fs = std::filesystem;

namespace {

bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return !s.empty();
}

int ReadDecimal(std::string_view s) {
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool ValidDate(const BackupDate& d) {
  if (d.year < 1900 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int limit = days[d.month - 1];
  // 2000 is a leap year through the 400 rule; 1900 is not.
  bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  if (d.month == 2 && leap) limit = 29;
  return d.day <= limit;
}

// Whole days from the local midnight of d to now; fractions dropped.
long AgeInDays(const BackupDate& d, std::time_t now) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  // -1 lets mktime work out whether daylight saving applied on that date.
  tm.tm_isdst = -1;
  std::time_t midnight = std::mktime(&tm);
  double secs = std::difftime(now, midnight);
  return static_cast<long>(secs / 86400.0);
}

}  // namespace

std::optional<BackupDate> ParseBackupDate(std::string_view fileName) {
  size_t us = fileName.rfind('_');
  if (us == std::string_view::npos) return std::nullopt;
  // Taking the last '_' lets the stem hold others: "my_db_20240229.bak" leaves "20240229.bak",
  // read as 2024, 2 and 29, which is valid because 2024 is a leap year.
  std::string_view tail = fileName.substr(us + 1);
  if (tail.size() < 8) return std::nullopt;
  BackupDate d{ReadDecimal(tail.substr(0, 4)), ReadDecimal(tail.substr(4, 2)),
               ReadDecimal(tail.substr(6, 2))};
  if (!AllDigits(tail.substr(0, 8)) || !ValidDate(d)) return std::nullopt;
  return d;
}

std::string BackupFileName(const fs::path& dbFileName, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[16];
  std::snprintf(date, sizeof date, "%04d%02d%02d", (tm.tm_year + 1900) % 10000,
                (tm.tm_mon + 1) % 100, tm.tm_mday % 100);
  return dbFileName.stem().string() + "_" + date + dbFileName.extension().string();
}

void PruneBackups(const fs::path& folder, const fs::path& dbFileName, std::time_t now) {
  const std::string prefix = dbFileName.stem().string() + "_";
  const std::string ext = dbFileName.extension().string();
  struct Dated {
    fs::path path;
    long age;
  };
  std::vector<Dated> old;
  long youngest = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string name = entry.path().filename().string();
    // Exactly this database's own copies: prefix, eight digits, extension.
    if (name.size() != prefix.size() + 8 + ext.size()) continue;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name.compare(prefix.size() + 8, ext.size(), ext) != 0) continue;
    auto date = ParseBackupDate(name.substr(0, prefix.size() + 8));
    if (!date) continue;
    long age = AgeInDays(*date, now);
    // A copy dated in the future has a negative or zero age and is kept here too.
    if (age <= 7) continue;
    old.push_back({entry.path(), age});
    if (youngest < 0 || age < youngest) youngest = age;
  }
  // The youngest age is known only after the whole folder is read, hence the second pass. Of ages
  // 3, 9 and 20, 3 was never collected, 9 is kept and 20 is deleted.
  for (const auto& d : old)
    if (d.age != youngest) fs::remove(d.path, ec);
}

bool BackupDatabase(const fs::path& database, const fs::path& folder, std::time_t now) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  PruneBackups(folder, database.filename(), now);
  fs::path target = folder / BackupFileName(database.filename(), now);
  return !framework::CopyFileAtomic(database, target);
}

}  // namespace datamanager
