/*
 * Checks how messages are packed for the scale and unpacked again, and how a message record splits
 * its text into lines. A packed message is a header with the number in BCD and the body length,
 * followed by the text. Each text line starts with 0x0D and a font byte. The context passed to
 * both directions selects header layout and character set, so packing and unpacking must use the
 * same one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datamanager/MessageCodec.h"

using namespace datamanager;
using Bytes = std::vector<uint8_t>;

namespace {
const framework::CodePage kWestern;

CMessageRec Msg(std::string_view text) {
  CMessageRec r;
  r.SetText(text);
  return r;
}

// PackMessage() returns the number of bytes written, and the buffer is cut to that; a result of 0
// means nothing is to be sent.
Bytes Pack(uint32_t no, const CMessageRec& r, const MessageCodecContext& ctx) {
  Bytes out(2048);
  out.resize(PackMessage(no, r, ctx, out));
  return out;
}
}  // namespace

TEST(MessageCodec, HeadersByKindAndSettings) {
  // Kind 22 has one BCD byte for the number by default but two for scale type 3, so 1234 becomes
  // 12 34. The last header byte is the padded length, 6.
  struct Case {
    uint16_t kind, scaleType;
    bool nz;
    uint32_t number;
    Bytes header;
  } cases[] = {
      {22, 0, false, 7, {0x07, 0x00, 0x00, 0x06}},
      {22, 3, false, 1234, {0x12, 0x34, 0x00, 0x06}},
      {48, 10, true, 12, {0x00, 0x12, 0x00, 0x06}},
      {50, 10, true, 4321, {0x00, 0x43, 0x21, 0x00, 0x00, 0x06}},
  };
  for (const auto& c : cases) {
    MessageCodecContext ctx{c.kind, c.scaleType, c.nz,
                            0,      1,           MessageMaxKey(c.kind, c.scaleType, c.nz)};
    // The literal is split because A, B and C are hex digits and would otherwise be read as part
    // of the \x01 escape.
    Bytes packed = Pack(c.number,
                        Msg("\x0d\x01"
                            "ABC"),
                        ctx);  // five bytes: padded to six
    ASSERT_EQ(packed.size(), c.header.size() + 6) << c.kind;
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + long(c.header.size())), c.header);
    EXPECT_EQ(packed.back(), 0);

    uint32_t no = 0;
    CMessageRec back;
    ASSERT_TRUE(UnpackMessage(packed, ctx, no, back));
    EXPECT_EQ(no, c.number);
    EXPECT_EQ(back.GetText(),
              "\x0d\x01"
              "ABC");
    EXPECT_EQ(back.GetName(), "ABC");
    EXPECT_EQ(back.GetLabelWidth(), 60);
    // The used size is 67 bytes plus the text, here 67 + 5; the padding byte does not count.
    EXPECT_EQ(back.GetUsedSize(), 72u);
  }
  EXPECT_EQ(MessageMaxKey(22, 0, false), 99u);
  EXPECT_EQ(MessageMaxKey(50, 10, true), 999999u);
  EXPECT_EQ(MessageMaxKey(22, 10, true), 99u);
}

TEST(MessageCodec, ShortTextsAreNotSentAndEvenTextsAreNotPadded) {
  MessageCodecContext ctx;
  // Three bytes, a line start with a single character, are too short to send; four are enough.
  EXPECT_EQ(Pack(1,
                 Msg("\x0d\x01"
                     "A"),
                 ctx)
                .size(),
            0u);
  EXPECT_EQ(Pack(1, Msg(""), ctx).size(), 0u);
  Bytes four = Pack(1,
                    Msg("\x0d\x01"
                        "AB"),
                    ctx);
  EXPECT_EQ(four, (Bytes{0x01, 0x00, 0x00, 0x04, 0x0D, 0x01, 'A', 'B'}));
}

TEST(MessageCodec, ReceivedRecordsAreCheckedAgainstTheirLength) {
  MessageCodecContext ctx;
  uint32_t no = 0;
  CMessageRec r;
  EXPECT_FALSE(UnpackMessage(Bytes{0x01, 0x00, 0x00}, ctx, no, r));        // header cut
  EXPECT_FALSE(UnpackMessage(Bytes{0x1A, 0x00, 0x00, 0x00}, ctx, no, r));  // not BCD
  EXPECT_FALSE(UnpackMessage(Bytes{0x00, 0x00, 0x00, 0x00}, ctx, no, r));  // number 0
  // The header claims nine bytes but only three follow, so the text ends with the data received.
  ASSERT_TRUE(UnpackMessage(Bytes{0x05, 0x00, 0x00, 0x09, 0x0D, 0x01, 'X'}, ctx, no, r));
  EXPECT_EQ(r.GetText(), "\x0d\x01X");
  // The length 0x07D0 is 2000 and matches the data, so it is the record's own limit that cuts the
  // text to 1205 bytes. The name takes the first 30 characters.
  Bytes big(4 + 2000, 'Q');
  big[0] = 0x05;
  big[1] = 0;
  big[2] = 0x07;
  big[3] = 0xD0;
  ASSERT_TRUE(UnpackMessage(big, ctx, no, r));
  EXPECT_EQ(r.GetText().size(), 1205u);
  EXPECT_EQ(r.GetName(), std::string(30, 'Q'));
  EXPECT_EQ(r.GetUsedSize(), 1272u);
}

TEST(MessageRec, LinesAndListLines) {
  CMessageRec r = Msg(std::string("\x0d\x01\x41\x42\x0d\x02\x43", 7));
  std::string line;
  uint8_t font = 0;
  // GetLine() returns the offset where the next line starts, here 4, or 0 after the last line. A
  // loop over the lines must stop at 0, or it would begin again.
  EXPECT_EQ(r.GetLine(0, line, 64, font, kWestern), 4u);
  EXPECT_EQ(line, "AB");
  EXPECT_EQ(font, 1);
  EXPECT_EQ(r.GetLine(4, line, 64, font, kWestern), 0u);
  EXPECT_EQ(line, "C");
  EXPECT_EQ(font, 2);
  // A limit of 1 shortens the text returned but not the step to the next line.
  EXPECT_EQ(r.GetLine(0, line, 1, font, kWestern), 4u);
  EXPECT_EQ(line, "A");
  EXPECT_EQ(r.GetLineCount(), 2);
  // The second 0x0D sits in the font position, so it is a font byte and does not start another
  // line.
  EXPECT_EQ(Msg("\x0d\x0d"
                "A")
                .GetLineCount(),
            1);

  r.SetName("Cheese");
  // The number is padded to the given width of 4; widths 0 and 9 both fall back to two digits.
  EXPECT_EQ(r.GetListLine(7, 4, kWestern), "0007 Cheese");
  EXPECT_EQ(r.GetListLine(7, 0, kWestern), "07 Cheese");
  EXPECT_EQ(r.GetListLine(7, 9, kWestern), "07 Cheese");
}

TEST(MessageCodec, NationalSetConvertsTextsButNotFontBytes) {
  MessageCodecContext ctx;
  // In this set 0xE4 travels as '{' and 0xDF as '~', and unpacking turns '{' back into 0xE4. The
  // font byte after 0x0D has to be skipped, or a font number could change.
  ctx.charSet = 5;
  Bytes packed = Pack(3, Msg(std::string("\x0d\x7B\xE4\xDF", 4)), ctx);  // font byte equals '{'
  ASSERT_EQ(packed.size(), 8u);
  EXPECT_EQ(Bytes(packed.begin() + 4, packed.end()), (Bytes{0x0D, 0x7B, '{', '~'}));
  uint32_t no = 0;
  CMessageRec back;
  ASSERT_TRUE(UnpackMessage(Bytes{0x03, 0x00, 0x00, 0x03, 0x0D, 0x01, '{'}, ctx, no, back));
  EXPECT_EQ(back.GetText(), "\x0d\x01\xE4");
}
