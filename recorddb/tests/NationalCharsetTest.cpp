/*
 * Checks the conversion between PC text and the scale's national character sets, in both
 * directions and for the label editor and data manager profiles. FromScaleText turns the scale's
 * twelve replaceable positions into PC bytes, ToScaleText goes back, and IsNationalCharSet tells
 * whether a set number has such a row. The tests go from the full table through special cases and
 * length limits to the overload that takes the set number from a settings object.
 */
#include "recorddb/NationalCharset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recorddb {
namespace {

const CodecProfile kEditor = CodecProfile::For(framework::Program::LabelEditor);
const CodecProfile kManager = CodecProfile::For(framework::Program::DataManager);

// Takes ints and casts each one, so bytes above 0x7F can be listed in hex whether or not char is
// signed.
std::string S(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

// Every national row, as the scale shows the twelve positions.
TEST(NationalCharsetTest, EveryRowBothWays) {
  // Each row pairs a set number with its PC bytes in the order of kIso646Positions. In set 5, for
  // example, '{' is position 8, counted from 0, and becomes 0xE4.
  const std::vector<std::pair<int, std::string>> rows = {
      {4, S({0x23, 0x24, 0xE0, 0xB0, 0xE7, 0xA7, 0x5E, 0x60, 0xE9, 0xF9, 0xE8, 0xA8})},
      {5, S({0x23, 0x24, 0xA7, 0xC4, 0xD6, 0xDC, 0x5E, 0x60, 0xE4, 0xF6, 0xFC, 0xDF})},
      {6, S({0xA3, 0x24, 0x40, 0x5B, 0x5C, 0x5D, 0x5E, 0x60, 0x7B, 0x7C, 0x7D, 0x7E})},
      {7, S({0x23, 0x24, 0x40, 0xC6, 0xD8, 0xC5, 0x5E, 0x60, 0xE6, 0xF8, 0xE5, 0x7E})},
      {8, S({0x23, 0xA4, 0xC9, 0xC4, 0xD6, 0xC5, 0xDC, 0xE9, 0xE4, 0xF6, 0xE5, 0xFC})},
      {9, S({0x23, 0x80, 0x40, 0x5B, 0xC0, 0x5D, 0xE8, 0x60, 0x7B, 0xE0, 0x7D, 0xC8})},
      {10, S({0xA3, 0x24, 0x40, 0xB9, 0xD1, 0xBF, 0x5E, 0x60, 0xA8, 0xF1, 0x7D, 0x7E})},
      {11, S({0x23, 0xA4, 0xC9, 0xC6, 0xD8, 0xC5, 0xDC, 0xE9, 0xE6, 0xF8, 0xE5, 0xFC})},
      {12, S({0x23, 0x24, 0xC9, 0xC6, 0xD8, 0xC5, 0xDC, 0xE9, 0xE6, 0xF8, 0xE5, 0xFC})},
      {13, S({0x23, 0x24, 0xE1, 0xB9, 0xD1, 0xBF, 0xE9, 0x60, 0xED, 0xF1, 0xF3, 0xFA})},
      {14, S({0x23, 0x24, 0xE1, 0xB9, 0xD1, 0xBF, 0xE9, 0xFC, 0xED, 0xF1, 0xF3, 0xFA})},
  };
  const std::string iso(kIso646Positions);
  for (const auto* profile : {&kEditor, &kManager}) {
    for (const auto& [set, pc] : rows) {
      SCOPED_TRACE(set);
      EXPECT_TRUE(IsNationalCharSet(*profile, set));
      EXPECT_EQ(FromScaleText(*profile, iso, set, 100), pc);
      // Each national letter goes back to its position; a row entry that is
      // the position's own character stays itself.
      for (size_t p = 0; p < 12; ++p) {
        // The cast keeps bytes above 0x7F positive for the range test below, since char may be
        // signed. In row 9 the test skips 0xC0 and 0xC8: the editor sends 0xC0 as '|', which reads
        // back as 0xE0, so the round trip cannot match. Row 4 has no byte in that range.
        const uint8_t b = static_cast<uint8_t>(pc[p]);
        // The editor's French/Italian upper-case fold is covered below.
        if (profile == &kEditor && (set == 4 || set == 9) && b >= 0xC0 && b <= 0xDD) continue;
        const std::string sent = ToScaleText(*profile, pc.substr(p, 1), set, 100);
        EXPECT_EQ(FromScaleText(*profile, sent, set, 100), pc.substr(p, 1)) << p;
      }
    }
  }
}

TEST(NationalCharsetTest, Cases) {
  struct Case {
    const char* what;
    const CodecProfile* profile;
    int set;
    std::string pc;
    std::string scale;
  };
  // In row 4, 0xC9 folds to 0xE9 at position 8 and goes out as '{'. 0xC1 would fold to 0xE1, which
  // the row lacks, so the original byte is kept. After a CR exactly one byte is passed: of two
  // 0xDF the first stays and the second becomes '~'.
  const std::vector<Case> cases = {
      {"German sharp s", &kManager, 5, S({0xDF}), "~"},
      {"French upper E acute from the editor", &kEditor, 4, S({0xC9}), "{"},
      {"French upper E acute from the manager", &kManager, 4, S({0xC9}), S({0xC9})},
      {"Italian upper A grave from the editor", &kEditor, 9, S({0xC0}), "|"},
      {"Italian upper A grave from the manager", &kManager, 9, S({0xC0}), "\\"},
      {"fold only in France and Italy", &kEditor, 5, S({0xE4, 0xC4}), "{["},
      {"folded letter without a lower form in the row", &kEditor, 4, S({0xC1}), S({0xC1})},
      {"CR passes the next byte unconverted", &kEditor, 5, S({'a', 0x0D, 0xDF, 0xDF}),
       S({'a', 0x0D, 0xDF, '~'})},
      {"CR rule in the manager too", &kManager, 5, S({0x0D, 0xE4, 0xE4}), S({0x0D, 0xE4, '{'})},
      {"ASCII set copies", &kEditor, 0, S({0xDF, '#'}), S({0xDF, '#'})},
      {"Thai set copies", &kManager, 3, S({0xE4, 0xDF}), S({0xE4, 0xDF})},
      {"set 15 copies", &kEditor, 15, S({0xDF}), S({0xDF})},
      {"Greece copies", &kManager, 15, S({0xDF}), S({0xDF})},
      {"unknown set copies", &kManager, 99, S({0xDF}), S({0xDF})},
      {"negative set copies", &kManager, -1, S({0xDF}), S({0xDF})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToScaleText(*c.profile, c.pc, c.set, 100), c.scale) << c.what;
  }
  EXPECT_FALSE(IsNationalCharSet(kEditor, 0));
  EXPECT_FALSE(IsNationalCharSet(kEditor, 15));
  EXPECT_FALSE(IsNationalCharSet(kManager, 15));
  EXPECT_FALSE(IsNationalCharSet(kManager, 3));
  // Received texts have no CR rule.
  EXPECT_EQ(FromScaleText(kEditor, S({0x0D, '{'}), 5, 100), S({0x0D, 0xE4}));
}

TEST(NationalCharsetTest, Limits) {
  EXPECT_EQ(ToScaleText(kEditor, "abcdef", 5, 3), "abc");
  EXPECT_EQ(ToScaleText(kEditor, "abcdef", 0, 3), "abc");
  // The explicit length 5 keeps the zero byte inside the string; the conversion ends there
  // although the maximum is 10.
  EXPECT_EQ(ToScaleText(kEditor, std::string("ab\0cd", 5), 5, 10), "ab");
  EXPECT_EQ(FromScaleText(kEditor, "{{{{", 5, 2), S({0xE4, 0xE4}));
  EXPECT_EQ(FromScaleText(kEditor, "{{", 5, 0), "");
  // A CR as the last byte allowed takes no byte beyond the maximum.
  EXPECT_EQ(ToScaleText(kEditor, S({'a', 0x0D, 0xDF}), 5, 2), S({'a', 0x0D}));
}

struct FakeSettings : CharsetSettings {
  int set = 5;
  int CharacterSet() const override { return set; }
};

// The set is read from the settings at each call, so changing it from 5 to 0 turns the result for
// 0xDF from '~' into a plain copy.
TEST(NationalCharsetTest, FollowsTheSetting) {
  FakeSettings settings;
  EXPECT_EQ(ToScaleText(kManager, settings, S({0xDF}), 10), "~");
  settings.set = 0;
  EXPECT_EQ(ToScaleText(kManager, settings, S({0xDF}), 10), S({0xDF}));
  EXPECT_EQ(CodePageForCharacterSet(1).id(), framework::CodePage::Gb);
  EXPECT_EQ(CodePageForCharacterSet(5).id(), framework::CodePage::Western);
}

}  // namespace
}  // namespace recorddb
