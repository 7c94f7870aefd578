/*
 * Pins down the byte layouts of both frame families with literal bytes: outgoing frames first,
 * then BCD numbers, reply headers, status blocks and record headers. Binary lengths are
 * little-endian and text lengths big-endian, and a text code takes two BCD bytes where a binary
 * one takes a single byte. The frame functions are called directly, without a link.
 */
#include "netlink/HalvexFrames.h"

#include <gtest/gtest.h>

namespace netlink {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(HalvexFramesTest, OutgoingFramesGoldenBytes) {
  auto c = ControlFrame(kControlStart);
  EXPECT_EQ(Bytes(c.begin(), c.end()), (Bytes{0x80, 0, 0, 0, 0, 0, 0, 0}));
  auto b = BatchHeader(HalvexFamily::Binary, 37, 0x01020304);
  EXPECT_EQ(Bytes(b.begin(), b.end()), (Bytes{0x37, 0, 0, 0, 4, 3, 2, 1}));
  // The text length counts its own eight-byte header, hence 108 for 100; the binary header above
  // holds the number as given.
  auto t = BatchHeader(HalvexFamily::Text, 1021, 100);
  EXPECT_EQ(Bytes(t.begin(), t.end()), (Bytes{0x10, 0x21, 0x10, 0, 0, 0, 0, 108}));

  const uint8_t zeros[4] = {0, 0, 0, 0};
  EXPECT_EQ(RequestFrame(HalvexFamily::Binary, 57, true, zeros),
            (Bytes{0x57, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
  // The length 19 is two eight-byte headers plus three body bytes; the second header gives 3 for
  // the body by itself.
  const uint8_t body[] = {'1', '2', ','};
  EXPECT_EQ(RequestFrame(HalvexFamily::Text, 2036, true, body),
            (Bytes{0x20, 0x36, 0x10, 0, 0, 0, 0, 19, 0x20, 0x36, 1, 0, 0, 0, 0, 3, '1', '2', ','}));
  // Byte 10 lies in the second header and follows the bool argument: 1 for true above, 0 here.
  EXPECT_EQ(RequestFrame(HalvexFamily::Text, 2022, false, body)[10], 0);
  // A type code with more digits than the header holds is no frame.
  EXPECT_TRUE(RequestFrame(HalvexFamily::Binary, 157, true, zeros).empty());
}

TEST(HalvexFramesTest, BcdRefusesNumbersThatDoNotFit) {
  // The 0xAA filling shows that a refused number leaves the byte as it was.
  uint8_t one[1] = {0xAA}, two[2] = {0xAA, 0xAA};
  EXPECT_FALSE(PutBcd(100, one));
  EXPECT_EQ(one[0], 0xAA);
  EXPECT_TRUE(PutBcd(99, one));
  EXPECT_EQ(one[0], 0x99);
  EXPECT_FALSE(PutBcd(10000, two));
  EXPECT_TRUE(PutBcd(1234, two));
  EXPECT_EQ(two[0], 0x12);
  EXPECT_EQ(GetBcd(two), 1234u);
  const uint8_t bad[] = {0x1A};
  EXPECT_FALSE(GetBcd(bad));
}

TEST(HalvexFramesTest, ReplyHeadersAndStatusBlocks) {
  const uint8_t bin[8] = {0x80, 0, 0, 1, 12, 0, 0, 0};
  ReplyHeader h = ParseReplyHeader(HalvexFamily::Binary, bin);
  EXPECT_EQ(h.code, 80);
  EXPECT_EQ(h.status, 1);
  EXPECT_EQ(h.dataLength, 12u);
  // The text length 20 includes the header and comes out as 12; a length below 8, as in small,
  // must give 0 and not wrap around to a huge value.
  const uint8_t txt[8] = {0x20, 0x21, 0x05, 0, 0, 0, 0, 20};
  h = ParseReplyHeader(HalvexFamily::Text, txt);
  EXPECT_EQ(h.code, 2021);
  EXPECT_EQ(h.value, 5);
  EXPECT_EQ(h.dataLength, 12u);
  const uint8_t small[8] = {0x20, 0x21, 0, 0, 0, 0, 0, 5};
  EXPECT_EQ(ParseReplyHeader(HalvexFamily::Text, small).dataLength, 0u);

  const uint8_t sbBin[12] = {0x37, 0, 0, 0, 3, 0, 2, 0, 1, 0, 0x34, 0x12};
  StatusBlock s = ParseStatusBlock(HalvexFamily::Binary, sbBin);
  EXPECT_EQ(s.count1, 3);
  EXPECT_EQ(s.count2, 2);
  EXPECT_EQ(s.count3, 1);
  EXPECT_EQ(s.statusWord, 0x1234);
  // Text counts are BCD, so 01 50 reads as 150, but the status word is plain big-endian.
  const uint8_t sbTxt[12] = {0x21, 0, 0, 0, 0x01, 0x50, 0x00, 0x99, 0xFF, 0, 0x12, 0x34};
  s = ParseStatusBlock(HalvexFamily::Text, sbTxt);
  EXPECT_EQ(s.count1, 150);
  EXPECT_EQ(s.count2, 99);
  EXPECT_EQ(s.count3, 0);  // not BCD
  EXPECT_EQ(s.statusWord, 0x1234);
}

TEST(HalvexFramesTest, RecordHeadersAndNumbers) {
  const uint8_t bin[8] = {0x37, 0, 0, 0, 0, 0, 0x10, 0x02};
  EXPECT_TRUE(HasRecord(HalvexFamily::Binary, bin));
  EXPECT_EQ(ParseItemHeader(HalvexFamily::Binary, bin), 0x0210);
  const uint8_t none[8] = {0x10, 0, 0, 0, 0, 0, 0, 4};
  EXPECT_FALSE(HasRecord(HalvexFamily::Text, none));
  // The same two bytes 10 02, read high byte first, give 0x1002 against 0x0210 above.
  EXPECT_EQ(ParseItemHeader(HalvexFamily::Text, bin), 0x1002);

  // A number counts only when its digits run up to a comma and fit in 32 bits: 4294967295 passes
  // and one more gives 0. A result of 0 can therefore mean record 0 or no number at all.
  struct Case {
    std::string text;
    uint32_t number;
  } cases[] = {{"12,abc", 12},
               {"0,", 0},
               {"x1,", 0},
               {"12", 0},
               {"", 0},
               {"12345678901234,", 0},
               {"4294967296,", 0},
               {"4294967295,", 4294967295u}};
  for (const auto& c : cases) {
    std::vector<uint8_t> b(c.text.begin(), c.text.end());
    EXPECT_EQ(GetRecordNumber(HalvexFamily::Text, b), c.number) << c.text;
    EXPECT_EQ(GetRecordNumber(HalvexFamily::Binary, b), 0u);
  }
}

}  // namespace
}  // namespace netlink
