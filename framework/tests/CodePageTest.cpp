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

// A lead byte pairs only with a byte from 0x40 up: a line mark, a NUL, a
// tab or a digit after it stays a character of its own in both pages.
TEST(CodePage, NoByteBelow0x40IsATrailByte) {
  struct Case {
    const char* text;
    size_t first;
  } cases[] = {
      {"\xB0\x0D", 1}, {"\xB0\x09", 1}, {"\xB0" "1", 1}, {"\xB0\x3F", 1},
      {"\xB0\x40", 2}, {"\xB0\x7E", 2}, {"\xB0\xA1", 2}, {"\xB0\xFE", 2},
  };
  for (CodePage page : {CodePage(CodePage::Gb), CodePage(CodePage::Big5)}) {
    for (const Case& c : cases)
      EXPECT_EQ(page.CharLength(std::string_view(c.text), 0), c.first) << page.id() << " " << c.text;
    // Two stored lines stay two: the 0x0D after a lead byte starts the next.
    const std::string lines = "\x0D\x03\xB0\x0D\x04" "A";
    EXPECT_EQ(page.CharCount(lines), 6u) << page.id();
    EXPECT_EQ(page.PrevCharStart(lines, 4), 3u) << page.id();
  }
}

// Only single-byte letters become capitals: a trail byte in a-z is part of
// its character and stays.
TEST(CodePage, UpperCasesSingleByteLettersOnly) {
  EXPECT_EQ(CodePage(CodePage::Gb).ToUpperSingleBytes("ab\xB0\x61z\xB0"), "AB\xB0\x61Z\xB0");
  EXPECT_EQ(CodePage(CodePage::Big5).ToUpperSingleBytes("\xA4\x61x"), "\xA4\x61X");
  EXPECT_EQ(CodePage().ToUpperSingleBytes("caf\xE9 q"), "CAF\xE9 Q");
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
