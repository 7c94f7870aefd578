/*
 * Checks how log text is built and how log files grow and shrink. The first test compares the
 * strings that HexDump and LogEntry return and touches no file. The others write real files into a
 * TempDir of their own, call TrimLogFile or AppendToLog on them and read the result back, so no
 * state passes from one test to the next.
 */
#include "framework/testsupport/TempDir.h"
#include "netlink/LinkLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/Files.h"

namespace netlink {
namespace {

namespace fs = std::filesystem;

// A file that cannot be read gives "<missing>" and an emptied one gives "", so the limit-zero
// check cannot pass on a log that has vanished.
std::string Read(const fs::path& p) {
  auto b = framework::ReadWholeFile(p);
  return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
}

using framework::test::TempDir;

TEST(LinkLogTest, EntriesByKind) {
  // Seventeen bytes are one more than a dump line holds, so the second line shows the padding. In
  // the text column 0x1F and 0x80 turn into dots, while 0x20, 0x7E and 0x7F are kept.
  const uint8_t bytes[] = {0x50, 0x00, 0x41, 0x7F, 0x80, 0x1F, 0x20, 0x7E, 0x00,
                           0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xAB};
  std::string line1 = "50 00 41 7f 80 1f 20 7e 00 01 02 03 04 05 06 07   P.A\x7f.. ~........\r\n";
  // The text column starts at offset 50 on both lines: 47 hex characters and 3 blanks above, 2 +
  // 46 + 2 here.
  std::string line2 = "ab" + std::string(46, ' ') + "  .\r\n";
  std::string dump = line1 + line2 + "\r\n";
  EXPECT_EQ(HexDump(bytes), dump);
  EXPECT_EQ(LogEntry(kLogFrameSent, 7, bytes, {}, "T"),
            "T  Send to Link ID = 7 Data length = 17\r\n" + dump);
  EXPECT_EQ(LogEntry(kLogDataSent, 7, bytes, {}, "T"), dump);
  EXPECT_EQ(LogEntry(kLogReplyHeader, 7, bytes, {}, "T"),
            "T  Start receive from Link ID = 7\r\n" + dump);
  EXPECT_EQ(LogEntry(kLogDataReceived, 7, bytes, {}, "T"), dump);
  EXPECT_EQ(LogEntry(kLogDeclined, 7, bytes, {}, "T"),
            "T  Receive request declined by scale\r\n" + dump);
  EXPECT_EQ(LogEntry(kLogMessage, 7, {}, "", "T"), "T  \r\n\r\n");
  EXPECT_EQ(LogEntry(kLogMessage, 7, {}, "Opened", "T"), "T  Opened\r\n\r\n");
  EXPECT_EQ(HexDump({}), "\r\n");
}

TEST(LinkLogTest, TrimKeepsTextAfterFirstBoundaryInTheNewerHalf) {
  TempDir dir;
  fs::path log = dir.path / "Comms.txt";
  // 40000 bytes; the newer half starts 15360 bytes before the end and the
  // first entry boundary lies 100 bytes into it.
  std::string text(40000, 'x');
  // This is offset 24740. The kept text starts after the four boundary bytes, at 24744, which
  // leaves 15256 bytes with TAIL among them.
  size_t boundary = 40000 - 15360 + 100;
  text.replace(boundary, 4, "\r\n\r\n");
  text.replace(40000 - 10, 4, "TAIL");
  framework::WriteFileAtomic(log, std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(TrimLogFile(log, 30720));
  EXPECT_EQ(Read(log), text.substr(boundary + 4));
  // Nothing else is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(LinkLogTest, TrimWithoutBoundaryDropsTheFirstBlockAndLimitZeroEmpties) {
  TempDir dir;
  fs::path log = dir.path / "a.txt";
  std::string text(40000, 'y');
  framework::WriteFileAtomic(log, std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(TrimLogFile(log, 30720));
  // With no boundary to cut at, 7168 bytes of the newer half remain.
  EXPECT_EQ(Read(log).size(), 15360u - 8192u);
  ASSERT_TRUE(TrimLogFile(log, 0));
  EXPECT_EQ(Read(log), "");
}

TEST(LinkLogTest, OnlyRegularFilesAreWrittenOrTrimmed) {
  TempDir dir;
  fs::path target = dir.path / "real.txt";
  framework::WriteFileAtomic(target, std::vector<uint8_t>(40000, 'z'));
  fs::path link = dir.path / "link.txt";
  fs::create_symlink(target, link);
  EXPECT_FALSE(TrimLogFile(link, 30720));
  EXPECT_FALSE(TrimLogFile(dir.path, 30720));
  // The target is larger than the limit, so its unchanged size shows that the trim did not follow
  // the symlink.
  EXPECT_EQ(fs::file_size(target), 40000u);
  EXPECT_FALSE(AppendToLog(dir.path, "x"));
  EXPECT_TRUE(AppendToLog(dir.path / "new.txt", "ab"));
  EXPECT_TRUE(AppendToLog(dir.path / "new.txt", "c"));
  EXPECT_EQ(Read(dir.path / "new.txt"), "abc");
}

}  // namespace
}  // namespace netlink
