/*
 * Pins down the PLU record and its scale form. MakePlu builds a record and Pack encodes it; the
 * codec tests then compare the bytes with literal ones, or damage them and unpack them again.
 * Other tests cover the decimal digit helpers, the walks over description lines, the name taken
 * from the first line, and the wildcard search. The last two check the layout table itself, once
 * for overlaps and round trips and once against a second table written out by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scaletables/FieldBytes.h"
#include "scaletables/PluLayout.h"
#include "scaletables/PluNameSearch.h"
#include "scaletables/PluRec.h"

using namespace scaletables;
using Bytes = std::vector<uint8_t>;

namespace {

// The default code page stands for single-byte text, Gb for text with two-byte characters.
const framework::CodePage kWestern;
const framework::CodePage kGb(framework::CodePage::Gb);

// The name is made from the description, so MakeName has to come after SetDesc.
CPluRec MakePlu(uint32_t no, std::string_view desc) {
  CPluRec r;
  r.SetPluNo(no);
  r.SetDesc(desc);
  r.MakeName(kWestern);
  return r;
}

// The 2048 bytes exceed the longest record here, 36 fixed bytes, 2 length bytes and 1001 of text.
// Cutting the buffer to the returned count makes comparisons check the length too.
Bytes Pack(const CPluRec& r, const PluCodecContext& ctx) {
  Bytes out(2048);
  size_t n = PackPlu(r, ctx, out);
  out.resize(n);
  return out;
}

}  // namespace

// Digits are packed two to a byte and end at the field's last low nibble, so 123 in three digits
// gives 01 23 with the first high nibble zero.
TEST(Bcd, FieldsAreRightAlignedAndRefuseBadNibbles) {
  Bytes b(4);
  ASSERT_TRUE(PutBcd(b, 0, 123, 3));
  EXPECT_EQ(b[0], 0x01);
  EXPECT_EQ(b[1], 0x23);
  ASSERT_TRUE(PutBcd(b, 0, 12345, 4));  // only the low digits travel
  EXPECT_EQ(b[0], 0x23);
  EXPECT_EQ(b[1], 0x45);
  uint32_t v = 0;
  EXPECT_TRUE(GetBcd(b, 0, 4, v));
  EXPECT_EQ(v, 2345u);
  b[1] = 0x4A;
  EXPECT_FALSE(GetBcd(b, 0, 4, v));
  // Four digits need two bytes, and from offset 3 only one of the four is left.
  EXPECT_FALSE(GetBcd(b, 3, 4, v));  // past the end
  EXPECT_FALSE(PutBcd(b, 3, 1, 4));
  // The letter keeps its place as a zero digit: 1a3 becomes 103, filled on the left to 00 01 03.
  ASSERT_TRUE(PutBcdText(b, 0, "1a3", 6));
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 3), (Bytes{0x00, 0x01, 0x03}));
}

// A lenient read takes the digits up to the first nibble above 9: every
// digit count, with the bad nibble at every position (high and low) and none.
TEST(Bcd, LenientReadStopsAtTheFirstBadNibble) {
  for (int digits = 1; digits <= 9; ++digits) {
    const size_t n = (size_t(digits) + 1) / 2;
    // A position of -1 leaves the field without a bad nibble.
    for (int bad = -1; bad < digits; ++bad) {
      // A read that ran past the field would pick up sevens and miss the expected value.
      Bytes b(n + 1, 0x77);  // a byte of other digits behind the field
      uint32_t expected = 0;
      for (int k = 0; k < digits; ++k) {
        // An odd count skips the first high nibble. Three digits 3, 0, 7 sit at positions 1, 2 and
        // 3; with the last one bad, the expected value is 30.
        const int pos = k + digits % 2;  // nibble position in the field
        const uint8_t d = k == bad ? 0xC : uint8_t((k * 7 + 3) % 10);
        uint8_t& byte = b[size_t(pos / 2)];
        byte = pos % 2 ? uint8_t((byte & 0xF0) | d) : uint8_t((byte & 0x0F) | d << 4);
        if (bad < 0 || k < bad) expected = expected * 10 + d;
      }
      // The nibble still holds the 7 from the fill, and 7 | 9 gives 0xF, so a read that looked at
      // it would stop at once.
      if (digits % 2) b[0] = uint8_t(b[0] | 0x90);  // the unused high nibble is ignored
      // Starts at a value that is not expected, so a bad first digit must actively set the result
      // to 0.
      uint32_t v = 12345;
      ASSERT_TRUE(GetBcdLenient(b, 0, digits, v)) << digits;
      EXPECT_EQ(v, expected) << digits << " digits, bad at " << bad;
    }
  }
  uint32_t v = 0;
  EXPECT_FALSE(GetBcdLenient(Bytes(2), 1, 4, v));  // past the end
}

TEST(PluCodec, DefaultLayoutGoldenBytes) {
  CPluRec r = MakePlu(123,
                      "\x0d\x03"
                      "ABC");
  r.Set(CPluRec::kSalesMode, 1, 1);
  r.SetUnitPrice(1234);
  r.Set(CPluRec::kTare, 2, 50);
  r.Set(CPluRec::kItemCode, 4, 12345678);
  r.Set(CPluRec::kExtraMessage, 2, 7);
  PluCodecContext ctx;
  ctx.layout = DataManagerPluLayout(0, false);
  // The number takes bytes 0-2, the sales mode 3, the price 4-6, the tare 11-12, the item code
  // 16-19 and the extra message 20. After the 26 fixed bytes come the text length 00 05 and the
  // five text bytes, CR and font included.
  Bytes expect{0x00, 0x01, 0x23, 0x01, 0x00, 0x12, 0x34, 0x00, 0x00, 0x00, 0x00,
               0x00, 0x50, 0x00, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78, 0x07, 0x00,
               0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0D, 0x03, 'A',  'B',  'C'};
  Bytes packed = Pack(r, ctx);
  EXPECT_EQ(packed, expect);

  CPluRec back;
  ASSERT_TRUE(UnpackPlu(packed, ctx, kWestern, back));
  // The unpacked record is expected to have label width 60, which is not among the packed fields,
  // so the source needs it too before the whole data is compared.
  r.SetLabelWidth(60);
  EXPECT_EQ(Bytes(back.Data().begin(), back.Data().end()), Bytes(r.Data().begin(), r.Data().end()));
  EXPECT_EQ(back.GetName(), "ABC");
  EXPECT_EQ(back.GetUsedSize(), 144u);
}

// A bad digit in a field other than the PLU number does not drop the
// record: the field reads as its digits read up to the bad one, every other
// field as it came. A bad PLU number still refuses the record.
TEST(PluCodec, BadDigitsOutsideThePluNumberReadAsFarAsTheyGo) {
  CPluRec r = MakePlu(123,
                      "\x0d\x03"
                      "ABC");
  r.SetUnitPrice(1234);
  r.Set(CPluRec::kTare, 2, 50);
  r.Set(CPluRec::kItemCode, 4, 12345678);
  r.Set(CPluRec::kExtraMessage, 2, 7);
  r.SetPosCode("0000001234");
  PluCodecContext ctx;
  ctx.layout = DataManagerPluLayout(0, false);
  Bytes packed = Pack(r, ctx);
  // Makes sure the bytes about to be damaged are the low price byte and the low tare byte; the
  // tare damage itself goes into the byte before.
  ASSERT_EQ(packed[6], 0x34);
  ASSERT_EQ(packed[12], 0x50);
  packed[6] = 0x3A;   // price digits 00123: -> 123
  packed[11] = 0xA0;  // tare digits :050 -> 0
  CPluRec back;
  ASSERT_TRUE(UnpackPlu(packed, ctx, kWestern, back));
  EXPECT_EQ(back.GetPluNo(), 123u);
  EXPECT_EQ(back.GetUnitPrice(), 123u);
  EXPECT_EQ(back.Get(CPluRec::kTare, 2), 0u);
  EXPECT_EQ(back.Get(CPluRec::kItemCode, 4), 12345678u);
  EXPECT_EQ(back.Get(CPluRec::kExtraMessage, 2), 7u);
  EXPECT_EQ(back.GetName(), "ABC");

  Bytes badNumber = Pack(r, ctx);
  // The same kind of bad nibble that a price survives is fatal here, because the record would be
  // stored under a wrong number.
  badNumber[1] = 0x0B;
  EXPECT_FALSE(UnpackPlu(badNumber, ctx, kWestern, back));
}

// The field is written with six digits but read with five, so 123456 travels whole and comes back
// as 23456. The total of 32 is 30 fixed bytes and an empty text's two length bytes.
TEST(PluCodec, SwedenFixedWeightReadsBackFiveDigits) {
  CPluRec r = MakePlu(5, "");
  r.Set(CPluRec::kFixedWeight, 4, 123456);
  PluCodecContext ctx;
  ctx.layout = DataManagerPluLayout(7, false);
  Bytes packed = Pack(r, ctx);
  ASSERT_EQ(packed.size(), 32u);
  EXPECT_EQ(Bytes(packed.begin() + 7, packed.begin() + 10), (Bytes{0x12, 0x34, 0x56}));
  EXPECT_EQ(packed[30], 0);
  EXPECT_EQ(packed[31], 0);
  CPluRec back;
  ASSERT_TRUE(UnpackPlu(packed, ctx, kWestern, back));
  EXPECT_EQ(back.Get(CPluRec::kFixedWeight, 4), 23456u);
}

// With an empty description the packed size is the fixed part plus 2. Scale type 10 has two
// layouts, 26 bytes or 36 in NZ mode, and the unknown type 99 gets 26 like the default.
TEST(PluCodec, LayoutLengthsByScaleType) {
  struct Case {
    uint16_t scaleType;
    bool nz;
    size_t fixed;
  } cases[] = {{0, false, 26},  {1, false, 26}, {2, false, 26},  {3, false, 32},  {4, false, 32},
               {5, false, 28},  {6, false, 26}, {7, false, 30},  {8, false, 30},  {9, false, 30},
               {10, false, 26}, {10, true, 36}, {11, false, 26}, {12, false, 26}, {99, false, 26}};
  for (const auto& c : cases) {
    PluCodecContext ctx;
    ctx.layout = DataManagerPluLayout(c.scaleType, c.nz);
    EXPECT_EQ(Pack(MakePlu(1, ""), ctx).size(), c.fixed + 2) << "scale type " << c.scaleType;
  }
  EXPECT_EQ(GetPluLayout(LabelEditorPluLayout(102)).fixedLength, 27);
}

// The NZ layout sends references instead of the record's own nutrition value: the PLU number goes
// into bytes 22-24 if the nutrition callback finds a record for it, and into 27-29 if the
// ingredients callback does. Otherwise the nutrition bytes are zero.
TEST(PluCodec, NzReferencesFollowTheOtherTables) {
  CPluRec r = MakePlu(4321, "");
  r.Set(CPluRec::kNutrition, 2, 1);
  PluCodecContext ctx;
  ctx.layout = PluLayoutId::NzNutrition;
  ctx.hasNzNutrition = [](uint32_t) { return false; };
  ctx.hasIngredients = [](uint32_t n) { return n == 4321; };
  Bytes packed = Pack(r, ctx);
  EXPECT_EQ(Bytes(packed.begin() + 22, packed.begin() + 25), (Bytes{0, 0, 0}));  // no NZ record
  EXPECT_EQ(Bytes(packed.begin() + 27, packed.begin() + 30),
            (Bytes{0, 0x43, 0x21}));  // ingredients
  ctx.hasNzNutrition = [](uint32_t) { return true; };
  packed = Pack(r, ctx);
  EXPECT_EQ(Bytes(packed.begin() + 22, packed.begin() + 25), (Bytes{0, 0x43, 0x21}));
  CPluRec back;
  ASSERT_TRUE(UnpackPlu(packed, ctx, kWestern, back));
  // The reference 4321 comes back as the flag 1, not as a number.
  EXPECT_EQ(back.Get(CPluRec::kNutrition, 2), 1u);
}

TEST(PluCodec, ReceivedRecordsAreCheckedAgainstTheirLength) {
  PluCodecContext ctx;
  ctx.maxPlu = 9999;
  CPluRec r = MakePlu(42,
                      "\x0d\x03"
                      "HELLO");
  Bytes full = Pack(r, ctx);
  CPluRec back;

  // The text is cut to the five bytes that came: CR, font and HEL.
  Bytes claimsMore = full;
  claimsMore.resize(full.size() - 2);  // length field says 7, five arrived
  ASSERT_TRUE(UnpackPlu(claimsMore, ctx, kWestern, back));
  EXPECT_EQ(back.GetDesc(),
            "\x0d\x03"
            "HEL");

  // Ends after the first of the two length bytes. The fixed part is complete, so the record is
  // accepted with an empty description.
  Bytes inLength(full.begin(), full.begin() + 27);
  ASSERT_TRUE(UnpackPlu(inLength, ctx, kWestern, back));
  EXPECT_EQ(back.GetDescLength(), 0u);
  EXPECT_EQ(back.GetName(), "");

  // Ends inside the fixed part, which refuses the record.
  Bytes inFixed(full.begin(), full.begin() + 20);
  EXPECT_FALSE(UnpackPlu(inFixed, ctx, kWestern, back));
  EXPECT_FALSE(UnpackPlu(Bytes{0x00, 0x01}, ctx, kWestern, back));

  Bytes badNumber = full;
  badNumber[2] = 0x2A;
  EXPECT_FALSE(UnpackPlu(badNumber, ctx, kWestern, back));
  Bytes zero = full;
  // Byte 0 is already zero for number 42, so this makes the whole number 0, which is no valid PLU.
  zero[1] = zero[2] = 0;
  EXPECT_FALSE(UnpackPlu(zero, ctx, kWestern, back));
  // One below the record's number 42, so the same bytes that unpacked before are now refused.
  ctx.maxPlu = 41;
  EXPECT_FALSE(UnpackPlu(full, ctx, kWestern, back));
}

// The length field claims 1500 bytes, 0x05DC, and all of them arrive, so the cut to 1001 comes
// from the record's field and not from missing input.
TEST(PluCodec, LongDescriptionIsCutAndFitsTheRecord) {
  Bytes in(26 + 2 + 1500, 'x');
  std::fill(in.begin(), in.begin() + 26, 0);
  in[2] = 0x01;
  in[26] = 0x05;  // 1500
  in[27] = 0xDC;
  in[28] = 0x0D;
  in[29] = 0x03;
  PluCodecContext ctx;
  CPluRec back;
  ASSERT_TRUE(UnpackPlu(in, ctx, kWestern, back));
  EXPECT_EQ(back.GetDescLength(), 1001u);
  EXPECT_EQ(back.GetUsedSize(), 1140u);
  // The data size is the full capacity; only the used size follows the text.
  EXPECT_EQ(back.GetDataSize(), CPluRec::kCapacity);
  EXPECT_EQ(back.GetName().size(), 29u);
}

// The byte after a CR is a font number, whatever its value. Of the two 0xDF bytes the first is the
// font and passes as it is, the second is text and becomes '~'.
TEST(PluCodec, NationalSetConvertsTextButNotTheFontByte) {
  CPluRec r = MakePlu(1, std::string("\x0d\xDF\xDF", 3));  // font byte equals a national character
  PluCodecContext ctx;
  ctx.charSet = 5;  // Germany: 0xDF travels as '~'
  Bytes packed = Pack(r, ctx);
  EXPECT_EQ(Bytes(packed.begin() + 28, packed.end()), (Bytes{0x0D, 0xDF, '~'}));
}

// The first line's font byte is itself 0x0D. A walk that took each CR for a line start would count
// three lines; skipping the font byte gives two.
TEST(PluRec, DescriptionWalks) {
  CPluRec r = MakePlu(1,
                      "\x0d\x0d"
                      "AB\x0d\x02"
                      "CD");
  EXPECT_EQ(r.CountDescLines(), 2);
  EXPECT_EQ(r.GetName(), "AB");
  std::string line;
  // The return value is the offset of the next line: CR, font, A and B take 0-3, so the second
  // line starts at 4. Zero means there is no further line, as the last line shows.
  EXPECT_EQ(r.GetDescLine(0, line, 64, kWestern), 4u);
  EXPECT_EQ(line, "AB");
  EXPECT_EQ(r.GetDescLine(4, line, 64, kWestern), 0u);
  EXPECT_EQ(line, "CD");
  EXPECT_EQ(r.GetDescLine(0, line, 1, kWestern), 4u);  // cut, still points at the next line
  EXPECT_EQ(line, "A");
  // With no room for text the walk gives 0, so a caller looping on the offset stops after the
  // first line.
  EXPECT_EQ(r.GetDescLine(0, line, 0, kWestern), 0u);

  // A CR without a font byte still counts as a line, with an empty name.
  CPluRec lone = MakePlu(1, "\x0d");
  EXPECT_EQ(lone.CountDescLines(), 1);
  EXPECT_EQ(lone.GetName(), "");

  // A text that fills the whole field without a terminator stays inside it.
  CPluRec full;
  std::fill(full.Data().begin() + CPluRec::kDesc, full.Data().end(), 'Z');
  full.Data()[CPluRec::kDesc] = 0x0D;
  EXPECT_EQ(full.GetDescLength(), 1001u);
  EXPECT_EQ(full.CountDescLines(), 1);
  EXPECT_EQ(full.GetUsedSize(), 1140u);
}

// The name holds 29 bytes. After 28 letters only one is free, so the two-byte character is left
// out whole instead of being split; single-byte text fills all 29.
TEST(PluRec, NameKeepsDoubleByteCharactersWhole) {
  std::string desc = "\x0d\x03";
  desc += std::string(28, 'A');
  desc += "\xB0\xA1";  // would straddle byte 29
  CPluRec r;
  r.SetDesc(desc);
  r.MakeName(kGb);
  EXPECT_EQ(r.GetName(), std::string(28, 'A'));
  r.SetDesc("\x0d\x03" + std::string(40, 'B'));
  r.MakeName(kWestern);
  EXPECT_EQ(r.GetName(), std::string(29, 'B'));
}

TEST(PluRec, NameStopsAtAControlByteAndTheUsedSizeRoundsUpToFour) {
  // The first two bytes are skipped without a look at them, as the ".." case shows. So "ab" is
  // lost as if it were CR and font, and the 0x05 behind it ends the name while it is still empty.
  struct NameCase {
    const char* desc;
    const char* name;
  } names[] = {
      {"\r\x02Lamb chops\r\x01x", "Lamb chops"},
      {"ab\x05xyz", ""},
      {"a", ""},
      {"..0123456789012345678901234567890123", "01234567890123456789012345678"},
  };
  for (const auto& c : names) {
    CPluRec r;
    r.SetDesc(c.desc);
    r.MakeName(kWestern);
    EXPECT_EQ(r.GetName(), c.name) << c.desc;
  }
  // The sizes fit 136 bytes, the text and a NUL, rounded up to four: length 3 gives 140, length 4
  // gives 141 and so 144. The text of 5000 is cut to 1001, which gives 1138 and so 1140.
  for (auto [length, used] : {std::pair<size_t, uint32_t>{0, 140}, {3, 140}, {4, 144}, {5000, 1140}}) {
    CPluRec r;
    r.SetDesc(std::string(length, 'x'));
    EXPECT_EQ(r.GetUsedSize(), used) << length;
  }
}

TEST(PluRec, SingleByteNameEndsAtTheFirstControlByteWherever) {
  // A control byte (or the text's end) at every position of the first line,
  // among bytes above 0x7F; the name is cut to 29 bytes and an older, longer
  // name leaves nothing behind.
  for (uint8_t stop : {uint8_t(0x00), uint8_t(0x01), uint8_t(0x0D), uint8_t(0x1F)}) {
    // From 29 on the stop byte lies behind the cut, so these rounds check that the limit holds
    // without it.
    for (size_t at = 0; at <= 32; ++at) {
      std::string line;
      // The 0xE9 bytes would be negative in a signed char, where a plain comparison with 0x20
      // would take them for control bytes.
      for (size_t i = 0; i < 34; ++i) line += char(i % 3 == 0 ? 0xE9 : 'a' + i % 26);
      line[at] = char(stop);
      CPluRec r;
      // As long as a name can be, so leftovers from it would show behind any shorter new name.
      r.SetName(std::string(29, 'X'));
      r.SetDesc(std::string("\x0d\x03") + line);
      r.MakeName(kWestern);
      EXPECT_EQ(r.GetName(), line.substr(0, std::min<size_t>(at, 29)))
          << "stop " << int(stop) << " at " << at;
    }
  }
  // Neither text gets past the CR and font bytes, yet the old name must still be cleared.
  for (const char* shortText : {"", "\x0d"}) {
    CPluRec r;
    r.SetName("OLD");
    r.SetDesc(shortText);
    r.MakeName(kWestern);
    EXPECT_EQ(r.GetName(), "") << shortText;
  }
}

TEST(PluNameSearch, WildcardTable) {
  // Patterns are open at the end, so AB finds ABC but not XABC. A '*' must be able to try again
  // further on: for *AAB in AAAB the first two As lead to a third A instead of B, and only a start
  // one letter later fits. A '?' needs a character, so *BE*F? fails on BEEF and fits BEEFS.
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"AAAB", "*AAB", true},
      {"AAAB", "*AAB*", true},
      {"ABC", "AB", true},
      {"XABC", "AB", false},
      {"A", "AB", false},
      {"", "*", true},
      {"", "**", true},
      {"", "A", false},
      {"BEEF", "*BE*F?", false},
      {"BEEFS", "*BE*F?", true},
      {"ROAST BEEF 1", "*BE*F?", true},
      {"beef", "BEEF", true},
      {"ABAB", "*AB*AB*", true},
      {"ABXAB", "A?X*", true},
      {"AB", "A?X*", false},
      {"MISSISSIPPI", "*SIP*", true},
      {"MISSISSIPPI", "M*S*S*Q*", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchPluName(c.name, PreparePluPattern(c.pattern), kWestern), c.match)
        << c.name << " / " << c.pattern;
  EXPECT_EQ(PreparePluPattern(""), "*");
  EXPECT_EQ(PreparePluPattern("AB"), "AB*");
  // Double-byte: '?' takes a whole character, and a trail byte that looks
  // like a letter is not upper-cased.
  EXPECT_TRUE(MatchPluName("\xB0\x61Z", "?Z*", kGb));
  // The trail bytes 0x61 and 0x41 are the letters a and A on their own; folding case bytewise
  // would wrongly match two different characters.
  EXPECT_FALSE(MatchPluName("\xB0\x61", "\xB0\x41*", kGb));
}

TEST(PluLayouts, FieldsFitTheirFixedPartWithoutOverlapAndRoundTrip) {
  const PluLayoutId all[] = {PluLayoutId::UsaCanada,     PluLayoutId::Default,
                             PluLayoutId::Thailand,      PluLayoutId::IntlPosCode,
                             PluLayoutId::Turkey,        PluLayoutId::SouthAfrica,
                             PluLayoutId::SwedenHungary, PluLayoutId::Taiwan,
                             PluLayoutId::NzNutrition,   PluLayoutId::EditorPhilippines};
  for (PluLayoutId id : all) {
    const PluLayout& layout = GetPluLayout(id);
    // Notes which field holds each byte of the fixed part, with -1 for none, so a second claim on
    // a byte shows up as an overlap.
    std::vector<int> owner(layout.fixedLength, -1);
    for (size_t i = 0; i < layout.fields.size(); ++i) {
      const auto& f = layout.fields[i];
      for (size_t b = f.scaleOffset; b < f.scaleOffset + BcdBytes(f.digits); ++b) {
        // Has to be fatal: going on would write past the end of owner.
        ASSERT_LT(b, owner.size()) << "layout " << int(id) << " field " << i;
        EXPECT_EQ(owner[b], -1) << "layout " << int(id) << " byte " << b;
        owner[b] = int(i);
      }
    }
    // Every carried record field comes back as sent (within its read digits).
    CPluRec r = MakePlu(999999,
                        "\x0d\x03"
                        "X");
    // A fixed seed gives the same values in each run, so a failure can be repeated.
    uint32_t seed = 7;
    for (const auto& f : layout.fields) {
      // The PLU number is already set to 999999, the largest with six digits, and fields from
      // other sources are not plain copies of a record value.
      if (f.source != PluLayoutField::Record || f.recordOffset == CPluRec::kPluNo) continue;
      uint32_t limit = 1;
      // Ten to the power of the digits read back, so a field written wider than it is read still
      // round-trips. Nine is the most that fits: 10 to the tenth overflows 32 bits.
      for (int d = 0; d < std::min<int>(f.readDigits, 9); ++d) limit *= 10;
      // The value must fit the record's field as well: three digits in a one-byte field are
      // limited to 0..255, not 0..999.
      uint32_t widthLimit = f.recordWidth == 1 ? 256 : f.recordWidth == 2 ? 65536 : 0xFFFFFFFFu;
      seed = seed * 1103515245u + 12345u;
      // Drops the low eight bits, which repeat after few steps in a generator that wraps at a
      // power of two.
      r.Set(f.recordOffset, f.recordWidth, (seed >> 8) % std::min(limit, widthLimit));
    }
    // The leading zeros must survive, since the POS code is a text of ten digits and not a number.
    r.SetPosCode("0012345678");
    PluCodecContext ctx;
    ctx.layout = id;
    Bytes packed = Pack(r, ctx);
    CPluRec back;
    ASSERT_TRUE(UnpackPlu(packed, ctx, kWestern, back)) << int(id);
    for (const auto& f : layout.fields) {
      if (f.source == PluLayoutField::Record) {
        EXPECT_EQ(back.Get(f.recordOffset, f.recordWidth), r.Get(f.recordOffset, f.recordWidth))
            << "layout " << int(id) << " offset " << int(f.recordOffset);
      }
      if (f.source == PluLayoutField::PosCode) {
        EXPECT_EQ(back.GetPosCode(), "0012345678");
      }
    }
  }
}

// Golden bytes for every layout, from the layout table (offset/digits of each
// field) written out here on its own: a field at a wrong offset or with the
// wrong digits in the codec's table cannot pass.
TEST(PluLayouts, GoldenBytesOfEveryLayout) {
  // These values index the cells of each column as well as recordAt and width, so a new field has
  // to go into the same place in all of them.
  enum Fld {
    kNo, kMode, kPrice, kWeight, kPack, kTare, kDate, kShelf, kItem, kMsg, kNutr, kPTare, kPos,
    kPosSel, kStore, kNewP, kUnitQ, kMarkdown, kIngr, kMsg3, kFieldCount
  };
  // An offset of -1 means the layout lacks the field; an empty {} in a column skips a field that
  // way.
  struct Cell {
    int at = -1, digits = 0;
  };
  struct Column {
    const char* name;
    PluLayoutId id;
    int length;
    Cell cells[kFieldCount];
  };
  // Each column: PLU number, sales mode, unit price, fixed weight, pack
  // quantity, tare, date flag, shelf life, item code, extra message,
  // nutrition, prop. tare, POS code, POS code select, storage instructions,
  // new price, unit quantity, markdown price, ingredients reference, extra
  // message 3.
  const Column columns[] = {
      {"USA/Mexico, Canada", PluLayoutId::UsaCanada, 26,
       {{0, 6}, {3, 1}, {4, 6}, {7, 5}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 2},
        {21, 3}, {23, 3}}},
      {"Philippines and default", PluLayoutId::Default, 26,
       {{0, 6}, {3, 1}, {4, 6}, {7, 5}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 2},
        {21, 2}, {22, 3}}},
      {"Thailand", PluLayoutId::Thailand, 32,
       {{0, 6}, {3, 1}, {4, 6}, {7, 5}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 4},
        {22, 2}, {23, 3}, {25, 10}}},
      {"International POS Code", PluLayoutId::IntlPosCode, 32,
       {{0, 6}, {3, 1}, {4, 6}, {7, 5}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 2},
        {21, 2}, {22, 3}, {24, 10}, {29, 1}}},
      {"Turkey", PluLayoutId::Turkey, 28,
       {{0, 6}, {3, 1}, {4, 8}, {8, 5}, {11, 2}, {12, 4}, {14, 1}, {15, 4}, {17, 8}, {21, 2}}},
      {"South Africa", PluLayoutId::SouthAfrica, 26,
       {{0, 6}, {3, 1}, {4, 8}, {8, 5}, {11, 2}, {12, 4}, {14, 1}, {15, 4}, {17, 8}, {21, 2}}},
      {"Sweden, Hungary", PluLayoutId::SwedenHungary, 30,
       {{0, 6}, {3, 1}, {4, 6}, {7, 6}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 2},
        {}, {}, {}, {}, {24, 2}, {25, 6}}},
      {"Taiwan", PluLayoutId::Taiwan, 30,
       {{0, 6}, {3, 1}, {4, 6}, {7, 6}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 2},
        {}, {}, {}, {}, {}, {}, {24, 2}, {25, 6}}},
      {"NZ nutrition", PluLayoutId::NzNutrition, 36,
       {{0, 6}, {3, 1}, {4, 6}, {7, 5}, {10, 2}, {11, 4}, {13, 1}, {14, 4}, {16, 8}, {20, 3},
        {22, 6}, {25, 3}, {}, {}, {30, 3}, {}, {}, {}, {27, 6}, {32, 3}}},
      // The label editor's scale type 102: two zero bytes at 25-26.
      {"label editor Philippines", PluLayoutId::EditorPhilippines, 27,
       {{0, 6}, {3, 1}, {4, 8}, {8, 5}, {11, 2}, {12, 4}, {14, 1}, {15, 4}, {17, 8}, {21, 2},
        {22, 2}, {23, 3}}},
  };
  const size_t recordAt[kFieldCount] = {
      CPluRec::kPluNo,      CPluRec::kSalesMode,      CPluRec::kUnitPrice, CPluRec::kFixedWeight,
      CPluRec::kPackQuantity, CPluRec::kTare,         CPluRec::kDateFlag,  CPluRec::kShelfLife,
      CPluRec::kItemCode,   CPluRec::kExtraMessage,   CPluRec::kNutrition, CPluRec::kPropTare,
      CPluRec::kPosCode,    CPluRec::kPosCodeSelect,  CPluRec::kStorageInstruction,
      CPluRec::kNewPrice,   CPluRec::kUnitQuantity,   CPluRec::kMarkdownPrice, 0,
      CPluRec::kExtraMessage3};
  // The POS code and the ingredients reference have width 0 because the loop below does not write
  // them through Set.
  const size_t width[kFieldCount] = {4, 1, 4, 4, 2, 2, 1, 2, 4, 2, 2, 2, 0, 1, 4, 4, 1, 4, 0, 2};
  // A value of exactly d digits, different for each field.
  const auto value = [](int field, int d) {
    uint64_t v = 0;
    for (int i = 0; i < d; ++i) v = v * 10 + static_cast<uint64_t>((field + i) % 9 + 1);
    return v;
  };
  const uint32_t plu = static_cast<uint32_t>(value(kNo, 6));
  for (const Column& c : columns) {
    SCOPED_TRACE(c.name);
    CPluRec r = MakePlu(plu,
                        "\x0d\x03"
                        "AB");
    // Bytes that no cell covers stay zero here, so the codec must send zeros in a layout's gaps.
    Bytes expect(static_cast<size_t>(c.length), 0);
    const auto put = [&](const Cell& cell, uint64_t v) {
      // Fills the field from its last byte backwards, two digits a time. The weight 45678 in five
      // digits at offset 7 gives 04 56 78 in bytes 7-9.
      const int n = (cell.digits + 1) / 2;
      for (int b = n - 1; b >= 0; --b) {
        expect[static_cast<size_t>(cell.at + b)] = static_cast<uint8_t>((v % 10) | (v / 10 % 10) << 4);
        v /= 100;
      }
    };
    for (int f = 0; f < kFieldCount; ++f) {
      const Cell& cell = c.cells[f];
      if (cell.at < 0) continue;
      if (f == kNo) {
        put(cell, plu);
      } else if (f == kPos) {
        // Set as text but expected as ten digits in five bytes, 12 34 56 78 90.
        r.SetPosCode("1234567890");
        put(cell, 1234567890);
      } else if (f == kNutr && c.id == PluLayoutId::NzNutrition) {
        r.Set(CPluRec::kNutrition, 2, 1);  // the NZ reference is the PLU's own number
        put(cell, plu);
      } else if (f == kIngr) {
        // Nothing is set in the record for this one: the expected reference is the PLU number
        // itself.
        put(cell, plu);
      } else {
        const uint64_t v = value(f, cell.digits);
        r.Set(recordAt[f], width[f], static_cast<uint32_t>(v));
        put(cell, v);
      }
    }
    // The variable part follows the fixed one directly: length 4 with the high byte first, then
    // CR, font 3 and AB.
    expect.insert(expect.end(), {0x00, 0x04, 0x0D, 0x03, 'A', 'B'});
    PluCodecContext ctx;
    ctx.layout = c.id;
    // Both lookups must succeed, or the NZ column's references would not carry the PLU number
    // expected above.
    ctx.hasNzNutrition = [](uint32_t) { return true; };
    ctx.hasIngredients = [](uint32_t) { return true; };
    EXPECT_EQ(Pack(r, ctx), expect);
  }
}
