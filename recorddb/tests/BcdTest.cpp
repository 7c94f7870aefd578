/*
 * Checks numbers packed as decimal digits, two to a byte with the high nibble first, and the
 * helpers that read and write such fields, raw bytes and texts at an offset. Most cases run from
 * tables that pair an input with its exact bytes. A value that does not fit its digits is reported
 * by the result, while a field that does not fit its buffer throws. The offset helpers return the
 * bytes they used, so calls can be chained.
 */
#include "recorddb/Bcd.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "recorddb/FieldCodec.h"

namespace recorddb {
namespace {

using Bytes = std::vector<uint8_t>;

// An odd digit count starts in the low nibble of the first byte. The text reader turns any nibble
// into '0' plus its value, so A becomes ':' and F becomes '?', while the number reader refuses
// both.
TEST(BcdTest, ReadsFields) {
  struct Case {
    Bytes field;
    unsigned n;
    std::string ascii;
    bool ok;
    int64_t value;
  };
  const std::vector<Case> cases = {
      {{0x01, 0x23}, 3, "123", true, 123},
      {{0x12, 0x34}, 4, "1234", true, 1234},
      {{0x91, 0x23}, 3, "123", true, 123},  // unused high nibble of an odd field
      {{0x1A}, 2, "1:", false, 0},          // a nibble above 9 is no digit
      {{0xF1}, 2, "?1", false, 0},
      {{0x01, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45},
       15,
       "123456789012345",
       true,
       123456789012345},  // past 32 bits
      {{0x00}, 0, "", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ascii);
    EXPECT_EQ(BcdToAscii(c.field, c.n), c.ascii);
    // Starts at -1 so that the 0 expected after a failed read must have been written by the call.
    int64_t v = -1;
    EXPECT_EQ(BcdToLong(v, c.field, c.n), c.ok);
    EXPECT_EQ(v, c.value);
  }
}

// Each limit is tried at the last number that fits and at the next one: 65535 and 65536 for 16
// bits, 2147483647 and 2147483648 for int. A refused number leaves 0 in the output.
TEST(BcdTest, NarrowReadsRejectNumbersThatDoNotFit) {
  uint16_t s = 1;
  EXPECT_TRUE(BcdToShort(s, Bytes{0x06, 0x55, 0x35}, 5));
  EXPECT_EQ(s, 65535);
  EXPECT_FALSE(ParseBcdShort(s, Bytes{0x06, 0x55, 0x36}, 5));
  EXPECT_EQ(s, 0);
  int i = 1;
  EXPECT_TRUE(ParseBcdInt(i, Bytes{0x21, 0x47, 0x48, 0x36, 0x47}, 10));
  EXPECT_EQ(i, 2147483647);
  EXPECT_FALSE(ParseBcdInt(i, Bytes{0x21, 0x47, 0x48, 0x36, 0x48}, 10));
  // This form returns the number itself, so a refused field looks the same as a field holding 0.
  EXPECT_EQ(BcdToInt(Bytes{0x21, 0x47, 0x48, 0x36, 0x48}, 10), 0);
  EXPECT_EQ(BcdToInt(Bytes{0x00, 0x42}, 4), 42);
}

// A number too long for its field keeps its low digits and returns false: 12345 in 4 digits is
// stored as 2345. Zero digits also count as a failure, even for the value 0.
TEST(BcdTest, WritesNumbersRightAligned) {
  struct Case {
    uint32_t value;
    unsigned n;
    Bytes field;
    bool ok;
  };
  const std::vector<Case> cases = {
      {123, 3, {0x01, 0x23}, true},
      {123, 6, {0x00, 0x01, 0x23}, true},
      {12345, 4, {0x23, 0x45}, false},  // does not fit: low digits kept
      {1234, 3, {0x02, 0x34}, false},   // odd width keeps the unused nibble clear
      {7, 1, {0x07}, true},
      {0, 2, {0x00}, true},
      {0, 0, {}, false},
      {4294967295u, 10, {0x42, 0x94, 0x96, 0x72, 0x95}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.n));
    // The 0xEE fill shows that leading zeros are really written and not just left over from a
    // cleared buffer.
    Bytes out(c.field.size(), 0xEE);
    EXPECT_EQ(DwordToBcd(out, c.value, c.n), c.ok);
    EXPECT_EQ(out, c.field);
  }
  Bytes out(2, 0xEE);
  // A negative number is refused, but the field is still overwritten with zeros.
  EXPECT_FALSE(IntToBcd(out, -5, 4));
  EXPECT_EQ(out, (Bytes{0, 0}));
  EXPECT_TRUE(IntToBcd(out, 0, 4));
  EXPECT_TRUE(IntToBcd(out, 987, 4));
  EXPECT_EQ(out, (Bytes{0x09, 0x87}));
  Bytes five(3);
  EXPECT_TRUE(WordToBcd(five, 65535, 5));
  EXPECT_EQ(five, (Bytes{0x06, 0x55, 0x35}));
}

// A character that is no digit keeps its place as a 0, so "1a3" packs as 1, 0, 3. A text too long
// for the field keeps its first digits in both alignments, unlike a number, which keeps its last
// ones. A NUL ends the text, so the 8 after it is not packed.
TEST(BcdTest, PacksDigitTextsInBothAlignments) {
  struct Case {
    std::string text;
    unsigned n;
    Bytes left;
    Bytes right;
    bool rightOk;
  };
  const std::vector<Case> cases = {
      {"12", 4, {0x12, 0x00}, {0x00, 0x12}, true},
      {"1a3", 3, {0x10, 0x30}, {0x01, 0x03}, true},
      {"123", 6, {0x12, 0x30, 0x00}, {0x00, 0x01, 0x23}, true},
      {"12345", 4, {0x12, 0x34}, {0x12, 0x34}, false},
      {"", 2, {0x00}, {0x00}, true},
      {std::string("9\0"
                   "8",
                   3),
       2,
       {0x90},
       {0x09},
       true},
  };
  const auto editor = CodecProfile::For(framework::Program::LabelEditor);
  const auto manager = CodecProfile::For(framework::Program::DataManager);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Bytes l(c.left.size(), 0xEE), r(c.right.size(), 0xEE);
    // Left alignment reports success even when digits are dropped, as with "12345" in 4 digits;
    // right alignment returns false there.
    EXPECT_TRUE(AsciiToBcd(editor, l, c.text, c.n));
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(AsciiToBcd(manager, r, c.text, c.n), c.rightOk);
    EXPECT_EQ(r, c.right);
  }
}

// Digits are rounded up to whole bytes, so 5 digits need 3 bytes and fail in a buffer of 2.
// Offsets count too: 4 digits at offset 1 end at byte 3.
TEST(BcdTest, FieldsLargerThanTheirBufferThrow) {
  Bytes two(2);
  EXPECT_THROW(DwordToBcd(two, 1, 5), std::out_of_range);
  EXPECT_THROW(BcdToAscii(two, 6), std::out_of_range);
  int64_t v;
  EXPECT_THROW(GetBcdLong(two, v, 2, 2), std::out_of_range);
  EXPECT_THROW(PutBcd(two, 1, 4, 1), std::out_of_range);
  // Offset plus size would wrap around to 1 here, so a plain sum compared with the buffer size
  // would let it pass.
  EXPECT_THROW(PutBytes(two, Bytes{1, 2}, SIZE_MAX), std::out_of_range);
  Bytes three(3);
  EXPECT_THROW(GetBytes(two, three, 0), std::out_of_range);
  // The largest digit count: its byte count must not wrap to 0 and pass.
  constexpr unsigned kMaxDigits = UINT_MAX;
  EXPECT_EQ(BcdBytes(kMaxDigits), size_t{UINT_MAX / 2 + 1});
  EXPECT_THROW(DwordToBcd(two, 1, kMaxDigits), std::out_of_range);
  EXPECT_THROW(AsciiToBcdRightAligned(two, "12", kMaxDigits), std::out_of_range);
  EXPECT_THROW(PutBcd(two, 1, kMaxDigits, 0), std::out_of_range);
}

TEST(FieldCodecTest, NumbersAtOffsets) {
  Bytes buf(8, 0xEE);
  size_t off = 1;
  bool fitted = false;
  // The offset goes from 1 to 4, then 6, then 7, since 6 digits take 3 bytes and 3 digits take 2.
  // Bytes 0 and 7 must keep their fill.
  off += PutBcd(buf, 123456, 6, off, &fitted);
  EXPECT_TRUE(fitted);
  off += PutBcdWord(buf, 42, 3, off);
  EXPECT_EQ(off, 6u);
  off += PutBytes(buf, Bytes{0xAB}, off);
  EXPECT_EQ(buf, (Bytes{0xEE, 0x12, 0x34, 0x56, 0x00, 0x42, 0xAB, 0xEE}));
  // Stores the low six digits, 234567, which the read below expects.
  PutBcd(buf, 1234567, 6, 1, &fitted);
  EXPECT_FALSE(fitted);

  int64_t v = 0;
  uint16_t w = 0;
  bool read = false;
  EXPECT_EQ(GetBcdLong(buf, v, 6, 1, &read), 3u);
  EXPECT_TRUE(read);
  EXPECT_EQ(v, 234567);
  EXPECT_EQ(GetBcdShort(buf, w, 3, 4), 2u);
  EXPECT_EQ(w, 42);
  GetBcdShort(buf, w, 2, 7, &read);  // 0xEE
  EXPECT_FALSE(read);
  Bytes two(2);
  EXPECT_EQ(GetBytes(buf, two, 5), 2u);
  EXPECT_EQ(two, (Bytes{0x42, 0xAB}));
}

// The returned count is the bytes consumed, not the length of the text: three blanks, "AB" and the
// stop at the NUL give 5, although only 2 characters come back. A negative length or an offset
// past the buffer gives 0 and an empty text.
TEST(FieldCodecTest, Texts) {
  const std::string s = std::string("   AB\0CD", 8) + "EFGH";
  const Bytes buf(s.begin(), s.end());
  std::string t = "x";
  EXPECT_EQ(GetTrimmedText(buf, t, 10, 0), 5u);
  EXPECT_EQ(t, "AB");
  EXPECT_EQ(GetTrimmedText(buf, t, 2, 0), 2u);
  EXPECT_EQ(t, "");
  EXPECT_EQ(GetText(buf, t, 3, 6), 3u);
  EXPECT_EQ(t, "CDE");
  EXPECT_EQ(GetText(buf, t, 100, 8), 4u);  // ends at the buffer, not past it
  EXPECT_EQ(t, "EFGH");
  EXPECT_EQ(GetText(buf, t, 0, 0), 0u);
  EXPECT_EQ(GetText(buf, t, -1, 0), 0u);
  EXPECT_EQ(GetText(buf, t, 5, 99), 0u);
  EXPECT_EQ(t, "");
  const Bytes blanks(4, ' ');
  EXPECT_EQ(GetTrimmedText(blanks, t, 10, 0), 4u);
}

}  // namespace
}  // namespace recorddb
