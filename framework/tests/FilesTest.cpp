/*
 * Exercises the file helpers on real files, each test in its own TempDir. Replacement goes through
 * a temporary beside the target, which takes the target's place on Commit, so the tests compare
 * the target's contents and count the folder's entries. The rest covers exclusive opening, name
 * lookup, file kinds and size limits.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "framework/Files.h"
#include "framework/testsupport/TempDir.h"

namespace fs = std::filesystem;

namespace {
using framework::test::TempDir;
// A file that cannot be opened reads as an empty string, so a missing target fails the comparisons
// with non-empty text.
std::string Slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
}  // namespace

TEST(Files, AtomicReplaceKeepsOldFileUntilCommit) {
  TempDir dir;
  fs::path target = dir.path / "db.zdb";
  std::ofstream(target) << "old";
  {
    framework::AtomicFileWriter w(target);
    ASSERT_TRUE(w.ok());
    EXPECT_TRUE(w.Write(std::string_view("new contents")));
    EXPECT_EQ(Slurp(target), "old");
    // Destroyed without Commit: the old file stays, no temporary is left.
  }
  EXPECT_EQ(Slurp(target), "old");
  // One entry means that only the target is there and no temporary was left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
  const uint8_t data[] = {'n', 'e', 'w'};
  // The result is an error value, so false means success.
  EXPECT_FALSE(framework::WriteFileAtomic(target, data));
  EXPECT_EQ(Slurp(target), "new");
}

// A clean-up of stale temporaries while a write is under way leaves that
// write's temporary alone; the one a killed writer left goes.
TEST(Files, CleanUpSparesTheTemporaryOfAWriteUnderWay) {
  TempDir dir;
  fs::path target = dir.path / "db.zdb";
  std::ofstream(target) << "old";
  std::ofstream(dir.path / ".db.zdb.Stale9") << "left by a kill";
  // Opened after the stale file was planted, so both temporaries are in the folder when the
  // clean-up runs and it must tell them apart.
  framework::AtomicFileWriter w(target);
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.tempPath().filename().string().rfind(framework::TemporaryPrefix(target), 0), 0u);
  EXPECT_TRUE(w.Write(std::string_view("new")));
  EXPECT_EQ(framework::RemoveStaleTemporaries(target), 1u);
  EXPECT_TRUE(fs::exists(w.tempPath()));
  EXPECT_TRUE(w.Commit());
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(Files, FailedWriteLeavesOldFileAsItWas) {
  TempDir dir;
  fs::path target = dir.path / "setup.def";
  std::ofstream(target) << "settings";
  // A file size limit makes the write fail part way.
  struct rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again afterwards.
  struct rlimit small = {1024, old.rlim_max};
  // By default SIGXFSZ ends the process. Once it is ignored, the write past 1024 bytes returns an
  // error instead.
  signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  std::vector<uint8_t> big(1 << 16, 'x');
  auto ec = framework::WriteFileAtomic(target, big);
  // Restored before the checks, so that nothing written later in this process runs into the limit.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_TRUE(ec);
  EXPECT_EQ(Slurp(target), "settings");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(Files, ExclusiveOpenFailsForASecondHolder) {
  TempDir dir;
  fs::path p = dir.path / "a.zdb";
  framework::ExclusiveFile first, second;
  EXPECT_FALSE(first.Open(p, O_RDWR | O_CREAT));
  // Both holders live in one process, where plain fcntl record locks would not conflict with each
  // other.
  EXPECT_TRUE(second.Open(p, O_RDWR));
  first.Close();
  EXPECT_FALSE(second.Open(p, O_RDWR));
}

TEST(Files, StoredPathsAndCaseInsensitiveLookup) {
  TempDir dir;
  std::ofstream(dir.path / "01im1001.bmp") << "x";
  auto found = framework::FindFileNoCase(dir.path, "01IM1001.BMP");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename(), "01im1001.bmp");
  EXPECT_FALSE(framework::FindFileNoCase(dir.path, "01IM1002.BMP"));
  EXPECT_EQ(framework::PathFromStored("ScalesData\\FO1.bin"), fs::path("ScalesData/FO1.bin"));
  EXPECT_TRUE(framework::IsRegularOrAbsent(dir.path / "01im1001.bmp"));
  EXPECT_TRUE(framework::IsRegularOrAbsent(dir.path / "none.txt"));
  // Folders and devices exist but are not regular files, so they are refused, while a missing name
  // passes.
  EXPECT_FALSE(framework::IsRegularOrAbsent(dir.path));
  EXPECT_FALSE(framework::IsRegularOrAbsent("/dev/null"));
  auto data = framework::ReadWholeFile(dir.path / "01im1001.bmp", 16);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 1u);
  // The file's one byte exceeds the limit of 0, which yields no data at all, not a shortened
  // result.
  EXPECT_FALSE(framework::ReadWholeFile(dir.path / "01im1001.bmp", 0));
}
