/*
 * Checks how a date is read from a backup's file name and which copies a backup run keeps. The
 * pruning test fills a temporary folder with dated names, passes a fixed "now" instead of the real
 * clock, then compares the surviving names and the content of the day's copy.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "datamanager/DatabaseBackup.h"
#include "framework/testsupport/TempDir.h"

using namespace datamanager;
namespace fs = std::filesystem;

namespace {
using framework::test::TempDir;

// Midday local time keeps a clock change of an hour from moving the date, and tm_isdst of -1 lets
// mktime work out whether summer time applies.
std::time_t Noon(int y, int m, int d) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}
}  // namespace

TEST(DatabaseBackup, ParsesOnlyValidDates) {
  EXPECT_TRUE(ParseBackupDate("SHOP_20240229.zdb"));
  EXPECT_FALSE(ParseBackupDate("SHOP_20230229.zdb"));
  EXPECT_FALSE(ParseBackupDate("SHOP_2024011.zd"));
  EXPECT_FALSE(ParseBackupDate("SHOP_2024x101.zdb"));
  EXPECT_FALSE(ParseBackupDate("SHOP.zdb"));
  auto d = ParseBackupDate("MY_SHOP_20241231.zdb");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->year, 2024);
  EXPECT_EQ(d->month, 12);
  EXPECT_EQ(d->day, 31);
}

TEST(DatabaseBackup, PrunesOnlyThisDatabasesOldCopies) {
  TempDir dir;
  fs::path folder = dir.path / "Backup";
  fs::create_directories(folder);
  // 20240431 is no calendar day, so that file counts as undated and survives although its digits
  // look old.
  for (const char* name : {"SHOP_20240530.zdb", "SHOP_20240523.zdb", "SHOP_20240522.zdb",
                           "SHOP_20240501.zdb", "SHOP_X_20240101.zdb", "SHOP_20240101.mdb",
                           "SHOP_2024.zdb", "SHOP_20240431.zdb", "SHOP_20240531.zdb"})
    std::ofstream(folder / name) << "old";
  fs::path db = dir.path / "SHOP.zdb";
  std::ofstream(db) << "today";
  // Today is 2024-05-31: copies 1 and 8 days old stay, 9 and 30 days go,
  // today's copy is replaced, other databases' and undated files stay.
  ASSERT_TRUE(BackupDatabase(db, folder, Noon(2024, 5, 31)));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"SHOP_2024.zdb", "SHOP_20240101.mdb", "SHOP_20240431.zdb",
                                      "SHOP_20240523.zdb", "SHOP_20240530.zdb", "SHOP_20240531.zdb",
                                      "SHOP_X_20240101.zdb"}));
  std::ifstream f(folder / "SHOP_20240531.zdb");
  std::string content;
  f >> content;
  EXPECT_EQ(content, "today");
}
