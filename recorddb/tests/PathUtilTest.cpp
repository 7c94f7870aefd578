#include "recorddb/PathUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "recorddb/TextUtil.h"

namespace recorddb {
namespace {

using framework::CodePage;
const CodePage kWestern;
const CodePage kGb(CodePage::Gb);

// Two GB characters whose trail bytes are a backslash and 0x81.
const std::string kBackslashTrail = "\x95\x5C";
const std::string kHan = "\xB0\xA1";

TEST(PathUtilTest, AbbreviatePath) {
  struct Case {
    const char* what;
    std::string path;
    size_t n;
    CodePage cp;
    std::string expect;
  };
  const std::string longName = "C:\\a\\averyveryverylongfilename.bmp";
  const std::vector<Case> cases = {
      {"fits", "C:\\data\\labels\\store01.zdb\\x", 40, kWestern,
       "C:\\data\\labels\\store01.zdb\\x"},
      {"empty", "", 5, kWestern, ""},
      {"head and file part", "C:\\Program Files\\Quill\\labels\\store.zdb", 25, kWestern,
       "C:\\Program F...\\store.zdb"},
      {"forward slashes", "/home/user/scales/data/store.zdb", 20, kWestern, "/home/u.../store.zdb"},
      {"file part too long", longName, 10, kWestern, "...ame.bmp"},
      {"no separator", "abcdefghijklmnop", 8, kWestern, "...lmnop"},
      {"limit below the dots", "abcdefghijklmnop", 2, kWestern, "..."},
      // The head stops before a character that would cross the limit.
      {"double-byte head", "C:\\" + kHan + kHan + kHan + "\\f.zdb", 13, kGb, "C:\\...\\f.zdb"},
      {"double-byte head fits", "C:\\" + kHan + kHan + kHan + "\\f.zdb", 14, kGb,
       "C:\\" + kHan + "...\\f.zdb"},
      // The tail starts on a character boundary.
      {"double-byte tail", kHan + kHan + kHan + kHan + kHan + kHan, 8, kGb, "..." + kHan + kHan},
      // A lead byte with nothing after it is one character of its own.
      {"lone lead byte at the end", "abcdefgh\xB0", 6, kGb, "...gh\xB0"},
      // A trail byte 0x5C is not a separator in a double-byte page.
      {"trail backslash", "C:\\dir" + kBackslashTrail + "abcdefgh.txt", 18, kGb,
       "...r" + kBackslashTrail + "abcdefgh.txt"},
      {"same bytes as Western", "C:\\dir" + kBackslashTrail + "abcdefgh.txt", 18, kWestern,
       "C:...\\abcdefgh.txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AbbreviatePath(c.path, c.n, c.cp), c.expect) << c.what;
    EXPECT_LE(AbbreviatePath(c.path, c.n, c.cp).size(), std::max<size_t>(c.n, 3)) << c.what;
  }
}

TEST(PathUtilTest, FileNameAndFolder) {
  struct Case {
    std::string path;
    CodePage cp;
    std::string name;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"C:\\logos\\01IM1001.BMP", kWestern, "01IM1001.BMP", "C:\\logos\\"},
      {"/srv/ftp/scale1/FO01.bin", kWestern, "FO01.bin", "/srv/ftp/scale1/"},
      {"mixed\\dir/file", kWestern, "file", "mixed\\dir/"},
      {"bare.zdb", kWestern, "bare.zdb", ""},
      {"\\rooted", kWestern, "\\rooted", ""},
      {"dir\\", kWestern, "", "dir\\"},
      {"d\\" + kBackslashTrail + "x", kGb, kBackslashTrail + "x", "d\\"},
      {"d\\" + kBackslashTrail + "x", kWestern, "x", "d\\" + kBackslashTrail},
      {std::string("a\\b\0\\c", 6), kWestern, "b", "a\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathFileName(c.path, c.cp), c.name) << c.path;
    EXPECT_EQ(PathFolder(c.path, c.cp), c.folder) << c.path;
  }
}

TEST(PathUtilTest, FileExists) {
  const auto dir = std::filesystem::temp_directory_path() / "pathutil_test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "a.zdb";
  std::ofstream(file) << "x";
  EXPECT_TRUE(FileExists(file.string()));
  EXPECT_TRUE(FileExists(dir.string()));
  EXPECT_FALSE(FileExists((dir / "missing.zdb").string()));
  EXPECT_FALSE(FileExists(""));
  std::filesystem::remove_all(dir);
}

TEST(TextUtilTest, MultibyteWalks) {
  EXPECT_EQ(MbcsLeft(kHan + "ab", 1, kGb), "");
  EXPECT_EQ(MbcsLeft(kHan + "ab", 3, kGb), kHan + "a");
  EXPECT_EQ(MbcsLeft("abc", 10, kWestern), "abc");
  // A lead byte at the very end, or before the terminator, is one character
  // and nothing past it is read.
  EXPECT_EQ(MbcsLeft("ab\xB0", 10, kGb), "ab\xB0");
  EXPECT_EQ(MbcsLeft(std::string("ab\xB0\0\x41", 5), 10, kGb), "ab\xB0");
  EXPECT_EQ(MbcsReverseFind("a\\b\\c", '\\', kWestern), 3u);
  EXPECT_EQ(MbcsReverseFind("abc", '\\', kWestern), std::string::npos);
  EXPECT_EQ(MbcsReverseFind("a\\" + kBackslashTrail, '\\', kGb), 1u);
  EXPECT_EQ(MbcsReverseFind(std::string("a\\\xB0"), '\\', kGb), 1u);
}

TEST(TextUtilTest, ExpandTitleMarks) {
  const std::string mark = "\x81\xC0";
  EXPECT_EQ(ExpandTitleMarks("plain text", "T"), "plain text");
  EXPECT_EQ(ExpandTitleMarks("A" + mark + "B" + mark, "&e-Pre;"), "A&e-Pre;B&e-Pre;");
  EXPECT_EQ(ExpandTitleMarks(mark, ""), "");
  // In a double-byte page the 0x81 is a trail byte here: no mark.
  const std::string hidden = "\xB0\x81\xC0\x41";
  EXPECT_EQ(ExpandTitleMarks(hidden, "T", kGb), hidden);
  EXPECT_EQ(ExpandTitleMarks(hidden, "T", kWestern), "\xB0T\x41");
  // The result is cut at 256 bytes, whole characters only.
  const std::string longText(300, 'x');
  EXPECT_EQ(ExpandTitleMarks(longText, "T"), std::string(256, 'x'));
  const std::string title(200, 't');
  EXPECT_EQ(ExpandTitleMarks(mark + mark, title).size(), 256u);
  EXPECT_EQ(ExpandTitleMarks(std::string(255, 'x') + kHan, "", kGb), std::string(255, 'x'));
}

}  // namespace
}  // namespace recorddb
