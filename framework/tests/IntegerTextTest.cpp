/*
 * Checks integer parsing at two levels. ScanInteger reads a number at the start of a text and
 * reports sign, magnitude, overflow and where it stopped; ParseInteger demands that the whole text
 * be one number that fits the requested type. An IntegerForm decides which blanks, signs and base
 * are accepted.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "framework/IntegerText.h"

using framework::IntegerForm;
using framework::ParseInteger;
using framework::ScanInteger;

namespace {

// Space and tab count as blanks and both signs are allowed. The third field admits the minus: the
// "-17" case with it switched off finds nothing.
const IntegerForm kSigned{" \t", true, true};

TEST(IntegerText, ScanReadsTheLeadingNumberInTheGivenForm) {
  struct Case {
    const char* text;
    IntegerForm form;
    bool found;
    bool negative;
    uint64_t magnitude;
    bool tooLarge;
    size_t end;
  };
  // After a number, end is the position behind its last digit, even when it is too large: 20 for
  // 18446744073709551616, whose magnitude is reported as 0. Leading zeros do not count towards
  // overflow, so three zeros before UINT64_MAX still fit and end at 23. With no number, end may
  // still lie past the blanks, as " -" gives 1.
  const Case cases[] = {
      {"123abc", {}, true, false, 123, false, 3},
      {"  \t42 7", kSigned, true, false, 42, false, 5},
      {"  42", {}, false, false, 0, false, 0},  // blanks not allowed
      {"-17,", kSigned, true, true, 17, false, 3},
      {"+17", {}, false, false, 0, false, 0},  // sign not allowed
      {"-17", {" ", true, false}, false, false, 0, false, 0},
      {"+-5", kSigned, false, false, 0, false, 0},  // one sign only
      {" -", kSigned, false, false, 0, false, 1},
      {"", kSigned, false, false, 0, false, 0},
      {"00018446744073709551615", {}, true, false, UINT64_MAX, false, 23},
      {"18446744073709551616x", {}, true, false, 0, true, 20},
      {"1fZ", {"", false, false, 16}, true, false, 0x1f, false, 2},
  };
  for (const Case& c : cases) {
    const auto n = ScanInteger(c.text, c.form);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(n.Found(), c.found);
    EXPECT_EQ(n.negative, c.negative);
    EXPECT_EQ(n.magnitude, c.magnitude);
    EXPECT_EQ(n.tooLarge, c.tooLarge);
    EXPECT_EQ(n.end, c.end);
  }
}

// The negative limit is one larger in magnitude: 2147483648 fits int32_t only with a minus. For
// unsigned types a minus is accepted only on zero.
TEST(IntegerText, ValuesOutsideTheTypeAreRefusedNeverWrapped) {
  EXPECT_EQ(ParseInteger<int32_t>("-2147483648", kSigned), INT32_MIN);
  EXPECT_EQ(ParseInteger<int32_t>("2147483647", kSigned), INT32_MAX);
  EXPECT_EQ(ParseInteger<int32_t>("2147483648", kSigned), std::nullopt);
  EXPECT_EQ(ParseInteger<int32_t>("-2147483649", kSigned), std::nullopt);
  EXPECT_EQ(ParseInteger<uint32_t>("4294967295"), UINT32_MAX);
  EXPECT_EQ(ParseInteger<uint32_t>("4294967296"), std::nullopt);
  EXPECT_EQ(ParseInteger<uint32_t>("-1", kSigned), std::nullopt);
  EXPECT_EQ(ParseInteger<uint32_t>("-0", kSigned), 0u);
  EXPECT_EQ(ParseInteger<int64_t>("-9223372036854775808", kSigned), INT64_MIN);
  EXPECT_EQ(ParseInteger<int64_t>("99999999999999999999", kSigned), std::nullopt);
}

// Unlike a scan, anything but blanks after the digits refuses the text, and blanks themselves need
// a form that lists them.
TEST(IntegerText, ParseTakesTheWholeTextWithBlanksAround) {
  EXPECT_EQ(ParseInteger<int>(" 12\t", kSigned), 12);
  EXPECT_EQ(ParseInteger<int>(" 12", {}), std::nullopt);
  EXPECT_EQ(ParseInteger<int>("12 3", kSigned), std::nullopt);
  EXPECT_EQ(ParseInteger<int>("12x", kSigned), std::nullopt);
  EXPECT_EQ(ParseInteger<int>("   ", kSigned), std::nullopt);
  EXPECT_EQ(ParseInteger<int>("", {}), std::nullopt);
}

}  // namespace
