#include <gtest/gtest.h>

#include "framework/CodePage.h"

using framework::CodePage;

TEST(CodePage, WalksDoubleByteTextWithoutPassingItsEnd) {
  CodePage gb(CodePage::Gb);
  // "A", one GB character, then a lone lead byte at the very end.
  std::string s = "A\xC4\xE3\xC4";
  EXPECT_EQ(gb.CharLength(s, 0), 1u);
  EXPECT_EQ(gb.CharLength(s, 1), 2u);
  EXPECT_EQ(gb.CharLength(s, 3), 1u);  // trail byte would be past the end
  EXPECT_EQ(gb.CharCount(s), 3u);
  EXPECT_EQ(gb.PrevCharStart(s, 3), 1u);
  EXPECT_EQ(gb.FitBytes(s, 2), 1u);  // never splits a character
  // A lead byte before a terminator is one byte: walks stop at the NUL.
  std::string z("\xC4\0B", 3);
  EXPECT_EQ(gb.CharLength(z, 0), 1u);

  CodePage west;
  EXPECT_FALSE(west.IsLeadByte(0xC4));
  EXPECT_EQ(west.CharCount(s), 4u);
}

TEST(CodePage, ConvertsForDisplayAndBack) {
  CodePage west;
  EXPECT_EQ(west.ToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  EXPECT_EQ(west.FromUtf8("caf\xC3\xA9"), "caf\xE9");
  CodePage big5(CodePage::Big5);
  EXPECT_EQ(big5.FromUtf8(big5.ToUtf8("\xA4\xA4")), "\xA4\xA4");
  CodePage thai(CodePage::Thai);
  EXPECT_EQ(thai.ToUtf8("\xA1"), "\xE0\xB8\x81");
  EXPECT_EQ(CodePage::FromNumber(936).id(), CodePage::Gb);
  EXPECT_EQ(CodePage::FromNumber(12345).id(), CodePage::Western);
}
