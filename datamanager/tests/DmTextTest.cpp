#include <gtest/gtest.h>

#include "datamanager/DmText.h"

using namespace datamanager;
using framework::CodePage;

TEST(DmText, MultibyteSafeHelpers) {
  CodePage west, gb(CodePage::Gb);
  EXPECT_EQ(DoubleAmpersands("Fish & Chips &&", west), "Fish && Chips &&&&");
  // '&' (below 0x40) is never a trail byte: after a lead byte it is still an
  // ampersand.
  EXPECT_EQ(DoubleAmpersands("\x81&&", gb), "\x81&&&&");
  EXPECT_EQ(MbcsLeftData("\xC4\xE3"
                         "ab",
                         1, gb),
            "");
  EXPECT_EQ(MbcsLeftData("\xC4\xE3"
                         "ab",
                         3, gb),
            "\xC4\xE3"
            "a");
  EXPECT_EQ(MbcsLeftData("abc", 10, west), "abc");
  EXPECT_EQ(FileNameOfPath("C:\\DATA\\SHOP.zdb", west), "SHOP.zdb");
  EXPECT_EQ(FileNameOfPath("SHOP.zdb", west), "SHOP.zdb");
  EXPECT_EQ(FileNameOfPath("", west), "");
  // A backslash only at the start is no separator (no match and offset 0 look alike).
  EXPECT_EQ(FileNameOfPath("\\SHOP.zdb", west), "\\SHOP.zdb");
  // 0x5C as the trail byte of a double-byte character is not a separator.
  EXPECT_EQ(FileNameOfPath("C:\\\x81\\.zdb", gb), "\x81\\.zdb");
  EXPECT_EQ(ToUpperAscii('q'), 'Q');
  EXPECT_EQ(ToUpperAscii('\xE9'), '\xE9');
}
