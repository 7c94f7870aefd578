/*
 * Reads comma-separated lines field by field, with the position handed from one call to the next.
 * Each table row lists the result, the value and the new position of successive calls, because a
 * field that cannot be read must still be stepped over. The last test checks that a loop over a
 * line always comes to its end.
 */
#include "recorddb/CsvUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recorddb {
namespace {

// Characters after a number are skipped, so " 5x," gives 5. An empty, non-numeric or overflowing
// field gives false and 0 but still moves past its comma. A NUL stops the reader for good: the
// position stays at 1.
TEST(CsvTest, NextCsvInt) {
  struct Step {
    bool ok;
    int value;
    size_t pos;
  };
  struct Case {
    std::string text;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"12,34", {{true, 12, 3}, {true, 34, 5}, {false, 0, 5}}},
      {"-7,,x9,", {{true, -7, 3}, {false, 0, 4}, {false, 0, 7}, {false, 0, 7}}},
      {" 5x,2147483648,-2147483648", {{true, 5, 4}, {false, 0, 15}, {true, -2147483647 - 1, 26}}},
      {std::string("1\0,2", 4), {{true, 1, 1}, {false, 0, 1}}},
  };
  for (const auto& c : cases) {
    size_t pos = 0;
    for (size_t k = 0; k < c.steps.size(); ++k) {
      int v = -1;
      EXPECT_EQ(NextCsvInt(c.text, v, pos), c.steps[k].ok) << c.text << " step " << k;
      EXPECT_EQ(v, c.steps[k].value) << c.text << " step " << k;
      EXPECT_EQ(pos, c.steps[k].pos) << c.text << " step " << k;
    }
  }
  // Bounded by the length given, not by a terminator the data lacks.
  const char buf[] = {'1', '2', ',', '3', '4', '5'};
  size_t pos = 3;
  int v = 0;
  EXPECT_TRUE(NextCsvInt(std::string_view(buf, 5), v, pos));
  EXPECT_EQ(v, 34);
}

// Only a quoted field counts as text, so "" succeeds with an empty text while a bare or missing
// field fails. A field cut by the maximum is still skipped whole: "abcdef", with a maximum of 3
// gives abc and position 9.
TEST(CsvTest, NextCsvText) {
  struct Step {
    bool ok;
    std::string text;
    size_t pos;
  };
  struct Case {
    std::string text;
    int maximum;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"\"abc\",next", 128, {{true, "abc", 6}, {false, "", 10}}},
      {"abc,\"d,e\"", 128, {{false, "", 4}, {true, "d,e", 9}}},
      {",\"\",x", 128, {{false, "", 1}, {true, "", 4}, {false, "", 5}}},
      {"\"abc\"tail,\"x\"", 128, {{true, "abc", 10}, {true, "x", 13}}},
      {"\"unterminated", 128, {{false, "", 13}, {false, "", 13}}},
      {"\"abcdef\",x", 3, {{true, "abc", 9}}},
      // Stopped by the maximum before a comma or quote: still moves on.
      {"abcdef,\"x\"", 2, {{false, "", 7}, {true, "x", 10}}},
      {"\"a\",\"b\"", 0, {{true, "", 4}, {true, "", 7}}},
  };
  for (const auto& c : cases) {
    size_t pos = 0;
    for (size_t k = 0; k < c.steps.size(); ++k) {
      // The junk must be gone after a failed call too.
      std::string out = "junk";
      EXPECT_EQ(NextCsvText(c.text, out, pos, c.maximum), c.steps[k].ok) << c.text << " " << k;
      EXPECT_EQ(out, c.steps[k].text) << c.text << " " << k;
      EXPECT_EQ(pos, c.steps[k].pos) << c.text << " " << k;
    }
  }
  // A quoted field is cut without splitting a double-byte character.
  std::string out;
  // The a takes one of the 2 bytes allowed, and the two-byte character after it would make 3, so
  // it is left out.
  size_t pos = 0;
  EXPECT_TRUE(
      NextCsvText("\"a\xB0\xA1\"", out, pos, 2, framework::CodePage(framework::CodePage::Gb)));
  EXPECT_EQ(out, "a");
}

TEST(CsvTest, ReadersAlwaysFinishALine) {
  const std::vector<std::string> lines = {"a,b,,\"c\",\"d", ",,,", "xxxxxxxxxxxxxxxxxxxx",
                                          "\"\"\"\""};
  for (const auto& line : lines) {
    for (int maximum : {0, 1, 5, 128}) {
      size_t pos = 0;
      std::string out;
      int calls = 0;
      while (pos < line.size() && calls < 100) {
        const size_t before = pos;
        NextCsvText(line, out, pos, maximum);
        // A call that does not advance would leave a caller's loop hanging, even with a maximum of
        // 0.
        ASSERT_GT(pos, before) << line;
        ++calls;
      }
      EXPECT_EQ(pos, line.size());
    }
  }
}

}  // namespace
}  // namespace recorddb
