/*
 * Checks the Intel HEX reader and the EPROM logo reader against files made on the spot. Record and
 * LogoHeader build the bytes, TempFile keeps them on disk while a test needs them, and the tests
 * open that path through CIntelHexFile or a plain FILE. The logo tests run over tables of cases,
 * each pairing an input with whether it must be accepted.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/Files.h"
#include "netlink/EpromLogoImage.h"
#include "netlink/IntelHexFile.h"

namespace netlink {
namespace {

namespace fs = std::filesystem;

// Builds one line: colon, byte count, address, type, data, checksum, CR LF. The checksum is the
// negated sum of the bytes before it, so a whole record adds up to 0 modulo 256: 04 00 00 00 01 02
// 03 04 sums to 0x0E and gets F2.
std::string Record(uint16_t address, uint8_t type, const std::vector<uint8_t>& data) {
  char buf[16];
  std::snprintf(buf, sizeof buf, ":%02X%04X%02X", static_cast<unsigned>(data.size()), address,
                type);
  std::string s = buf;
  uint8_t sum = static_cast<uint8_t>(data.size() + (address >> 8) + (address & 0xFF) + type);
  for (uint8_t b : data) {
    std::snprintf(buf, sizeof buf, "%02X", b);
    s += buf;
    sum = static_cast<uint8_t>(sum + b);
  }
  std::snprintf(buf, sizeof buf, "%02X\r\n", static_cast<uint8_t>(-sum));
  return s + buf;
}

// The process id and a counter keep names distinct between parallel runs and within one. The
// destructor removes the file, so declare it before the reader that uses it, which is then
// destroyed first.
struct TempFile {
  fs::path path;
  explicit TempFile(const std::string& content) {
    static int n = 0;
    path = fs::temp_directory_path() /
           ("netlink_hex_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    framework::WriteFileAtomic(path, std::vector<uint8_t>(content.begin(), content.end()));
  }
  ~TempFile() { fs::remove(path); }
};

// Fills the first six of 16 bytes, high byte first. Height and width carry their decimal digits as
// hex digits, so 0x0140 means 140, while planes is a plain binary number.
std::vector<uint8_t> LogoHeader(uint16_t heightBcd, uint16_t widthBcd, uint16_t planes) {
  std::vector<uint8_t> h(16, 0);
  h[0] = heightBcd >> 8;
  h[1] = heightBcd & 0xFF;
  h[2] = widthBcd >> 8;
  h[3] = widthBcd & 0xFF;
  h[4] = planes >> 8;
  h[5] = planes & 0xFF;
  return h;
}

TEST(IntelHexTest, ReadDataAndBufferLimits) {
  std::vector<uint8_t> d32(32, 0x11), d4 = {1, 2, 3, 4};
  TempFile f(Record(0, 0, d4) + Record(4, 0, d32) + Record(0, 1, {}));
  CIntelHexFile hex;
  ASSERT_TRUE(hex.Open(f.path));
  EXPECT_FALSE(hex.Open(f.path));
  // Validating must not use up records: the ReadData after it still expects the first one.
  EXPECT_TRUE(hex.IsValidFile());
  uint8_t buf[16];
  size_t n = 0;
  ASSERT_TRUE(hex.ReadData(buf, n));
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(buf[3], 4);
  EXPECT_FALSE(hex.ReadData(buf, n));  // 32 bytes offered to a 16-byte buffer
}

TEST(IntelHexTest, ExtendedSegmentMovesAddresses) {
  // The type-2 value 0x1000 times 16 gives the base 0x10000; the next record's 0x0010 is added to
  // it, so the skip to 0x10010 must stop at the record holding 7, 7.
  TempFile f(Record(0, 0, {9}) + Record(0, 2, {0x10, 0x00}) + Record(0x0010, 0, {7, 7}) +
             Record(0, 1, {}));
  CIntelHexFile hex;
  ASSERT_TRUE(hex.Open(f.path));
  // The type-2 record itself starts at 0x10000, below the target.
  ASSERT_TRUE(hex.SkipToAddress(0x10010));
  EXPECT_EQ(hex.ExtendedAddress(), 0x10000u);
  uint8_t buf[16];
  size_t n = 0;
  ASSERT_TRUE(hex.ReadData(buf, n));
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(buf[0], 7);
}

TEST(IntelHexTest, MalformedRecordsFail) {
  const std::string cases[] = {":0400000001020304",          // no CR LF, short
                               ":04000000010203ZZF2\r\n",    // not hex
                               ":04000000010203040A\n\n",    // wrong line end
                               "04000000010203040AF2\r\n"};  // no colon
  for (const auto& c : cases) {
    TempFile f(c);
    CIntelHexFile hex;
    // Opening must succeed even here; a bad record shows up only on reading or validating.
    ASSERT_TRUE(hex.Open(f.path));
    uint8_t buf[16];
    size_t n = 0;
    EXPECT_FALSE(hex.ReadData(buf, n)) << c;
    EXPECT_FALSE(hex.IsValidFile()) << c;
  }
}

TEST(EpromLogoTest, HexLogoSizeLimit) {
  struct Case {
    uint16_t planes;
    bool ok;
  } cases[] = {{1, true}, {8, false}};
  for (const auto& c : cases) {
    // 480 x 140 dots: 8400 bytes per plane, in records of 16 bytes.
    std::string text = Record(0, 0, LogoHeader(0x0140, 0x0480, c.planes));
    // 60 bytes a row times 140 rows is 8400 for one plane, which must load, and 67200 for eight,
    // which must be refused.
    size_t bytes = 480 / 8 * 140 * c.planes;
    // Record addresses keep only their low 16 bits, so with eight planes they start again at 0
    // once i reaches 65520.
    for (size_t i = 0; i < bytes; i += 16)
      text += Record(static_cast<uint16_t>(16 + i), 0, std::vector<uint8_t>(16, 0xA5));
    TempFile f(text);
    CIntelHexFile hex;
    ASSERT_TRUE(hex.Open(f.path));
    CEpromLogoImage logo;
    EXPECT_EQ(logo.ReadFromHex(hex), c.ok) << c.planes;
    if (c.ok) {
      EXPECT_EQ(logo.Width(), 480);
      EXPECT_EQ(logo.Height(), 140);
      EXPECT_EQ(logo.GetPlaneSize(), 8400u);
      EXPECT_EQ(logo.Image().size(), 8400u);
    }
  }
}

TEST(EpromLogoTest, BinaryImagesAreCheckedAgainstTheFile) {
  struct Case {
    const char* what;
    std::vector<uint8_t> header;
    size_t dataBytes;
    bool ok;
  } cases[] = {
      // Height 10 and width 16 dots (BCD words): 20 bytes of image.
      {"exact", LogoHeader(0x0010, 0x0016, 1), 10 * 16 / 8, true},
      {"short read", LogoHeader(0x0010, 0x0016, 1), 10 * 16 / 8 - 1, false},
      {"width 84 not a multiple of 8", LogoHeader(0x0010, 0x0084, 1), 1000, false},
      {"no planes", LogoHeader(0x0010, 0x0016, 0), 100, false},
      {"not BCD", LogoHeader(0x00A0, 0x0016, 1), 1000, false},
      // 9999 x 9999 x 65535 planes would be 81 GB: refused against the file,
      // never allocated.
      {"huge", LogoHeader(0x9999, 0x9992, 0xFFFF), 64, false},
  };
  for (const auto& c : cases) {
    std::string content(c.header.begin(), c.header.end());
    // The width-84 case would need only 10 x 84 / 8 = 105 bytes and has 1000, so a shortage of
    // data is not why it must fail.
    content += std::string(c.dataBytes, 'x');
    TempFile f(content);
    std::FILE* fp = std::fopen(f.path.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    CEpromLogoImage logo;
    EXPECT_EQ(logo.ReadFromFile(fp), c.ok) << c.what;
    std::fclose(fp);
  }
}

}  // namespace
}  // namespace netlink
