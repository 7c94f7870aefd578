/*
 * Checks that SafeFormat fills a printf-style pattern from a list of typed arguments, even when
 * one is missing or of another kind than the pattern asks for, and that StringTable finds and
 * formats texts by id.
 */
#include <gtest/gtest.h>

#include "framework/StringTable.h"

using framework::SafeFormat;

TEST(SafeFormat, FormatsAndNeverOverruns) {
  struct Case {
    std::string expect;
    std::string got;
  };
  // At 5000 characters, a formatter that cut its result at a smaller fixed buffer would fail the
  // comparison.
  std::string longText(5000, 'x');
  const Case cases[] = {
      {"PLU 12 of 0034", SafeFormat("PLU %d of %04u", {12, 34})},
      {"ff FF 100%", SafeFormat("%x %X 100%%", {255, 255})},
      {"[abc  ]", SafeFormat("[%-5s]", {"abc"})},
      {"1.50", SafeFormat("%.2f", {1.5})},
      {"missing: ", SafeFormat("missing: %s", {})},
      {"text for number: 7", SafeFormat("text for number: %s", {7})},
      {"number for text: abc", SafeFormat("number for text: %d", {"abc"})},
      {longText, SafeFormat("%s", {longText})},
      {"trailing %", SafeFormat("trailing %", {1})},
      {"A", SafeFormat("%c", {65})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expect);
}

TEST(StringTable, LooksUpByIdAndFormats) {
  framework::StringTable t{{62046, "Cannot open %s."}};
  EXPECT_EQ(t.Format(62046, {"a.zdb"}), "Cannot open a.zdb.");
  EXPECT_EQ(t.Get(1), "");
  EXPECT_FALSE(t.Has(1));
}
