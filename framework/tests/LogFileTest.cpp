/*
 * Checks the text form of a hex dump and the rules for appending to a log file. The dump is
 * compared literally under different LogFormat flags; the append tests use real files, links and a
 * FIFO in a temporary folder.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "framework/LogFile.h"
#include "framework/testsupport/TempDir.h"

namespace fs = std::filesystem;
using framework::AppendToLogFile;
using framework::HexDump;
using framework::LogFormat;
using framework::LogLock;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, HexDumpFormsDifferOnlyInHighBytesAndTheClosingLine) {
  std::vector<uint8_t> bytes;
  // 18 bytes make one full row of 16 and a short row of 2.
  for (int i = 0; i < 18; ++i) bytes.push_back(static_cast<uint8_t>(0x41 + i));
  bytes[1] = 0x07;
  bytes[2] = 0xE9;
  bytes[3] = 0x7F;
  const std::string first = "41 07 e9 7f 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50   A.";
  // The literal is split after \x7F because the E and F that follow would otherwise be read as
  // more hex digits.
  const std::string rest =
      "\x7F"
      "EFGHIJKLMNOP\r\n"
      "51 52                                             QR\r\n";
  // The second field turns the high byte E9 into a dot, and the third adds an empty closing line.
  // 07 is a dot and 7F stays as it is in both forms.
  EXPECT_EQ(HexDump(bytes, LogFormat{"", false, false}), first + "\xE9" + rest);
  EXPECT_EQ(HexDump(bytes, LogFormat{"", true, true}), first + "." + rest + "\r\n");
  EXPECT_EQ(HexDump({}, LogFormat{"", false, true}), "\r\n");
  EXPECT_EQ(HexDump({}, LogFormat{"", false, false}), "");
}

TEST(LogFile, AppendsOnlyToARegularFileOrANewOne) {
  const framework::test::TempDir tmp("logfile");
  const fs::path& dir = tmp.path;
  const fs::path log = dir / "comms.log";
  EXPECT_TRUE(AppendToLogFile(log, "ab", LogLock::None));
  // Nobody holds the lock here, so SkipWhenHeld must still write.
  EXPECT_TRUE(AppendToLogFile(log, "c", LogLock::SkipWhenHeld));
  EXPECT_EQ(ReadAll(log), "abc");

  EXPECT_FALSE(AppendToLogFile(dir, "x", LogLock::None)) << "a folder";
  EXPECT_FALSE(AppendToLogFile({}, "x", LogLock::None));
  fs::create_symlink(log, dir / "link.log");
  EXPECT_FALSE(AppendToLogFile(dir / "link.log", "x", LogLock::None)) << "a link";
  // Opening a FIFO for writing normally blocks until a reader appears, so a careless open would
  // hang here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(AppendToLogFile(dir / "fifo", "x", LogLock::None)) << "a FIFO, never waited on";
  // Also shows that nothing reached the log through the link.
  EXPECT_EQ(ReadAll(log), "abc");
}

}  // namespace
