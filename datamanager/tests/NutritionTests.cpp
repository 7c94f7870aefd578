/*
 * Pins the byte layout of the nutrition records and text panels exchanged with the scales. Pack
 * calls write into an oversized buffer and return the length, which the tests use to trim it
 * before comparing. Record bytes then go back through the unpack call with the same scale type,
 * since the type decides the layout; the panel is packed and unpacked on separate data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datamanager/NutritionCodec.h"

using namespace datamanager;
using Bytes = std::vector<uint8_t>;
using N = CNutritionDataRec;

namespace {

void Append(Bytes& b, std::string_view s) {
  b.insert(b.end(), s.begin(), s.end());
}
void Append(Bytes& b, std::initializer_list<uint8_t> v) {
  b.insert(b.end(), v);
}
void AppendNul(Bytes& b, std::string_view s) {
  Append(b, s);
  b.push_back(0);
}

CNutritionDataRec Sample() {
  CNutritionDataRec r;
  r.SetText(N::kServeSize, N::kServeSizeSize, "30g");
  r.SetText(N::kServeCont, N::kServeContSize, "12");
  r.SetText(N::kServeSize1, N::kWideServeSize, "1 cup (30g)");
  r.SetText(N::kServeSize2, N::kWideServeSize, "2 cups");
  r.SetU(N::kCalories, 2, 120);
  r.SetU(N::kFatCalories, 2, 15);
  r.SetContent(1, "1234");  // cut to three characters on most scales
  r.SetPercent(1, 2);
  r.SetContent(4, "250");
  r.SetPercent(4, 11);
  r.SetPercent(9, 10);
  r.SetPercent(12, 999);
  r.SetContent(14, "0.5");
  r.SetUnit(14, 1);
  return r;
}

}  // namespace

// Numbers are packed BCD, high byte first, so 120 calories are 01 20 and 999 percent is 09 99.
// Texts are right-aligned in a fixed width and end in a zero byte.
TEST(NutritionCodec, InternationalRecordGoldenBytes) {
  Bytes expect{0x00, 0x05};
  AppendNul(expect, "       30g");
  AppendNul(expect, "  12");
  Append(expect, {0x01, 0x20, 0x00, 0x15});
  AppendNul(expect, "123");
  Append(expect, {1, 0x00, 0x02});
  for (int i = 2; i <= 3; ++i) {
    AppendNul(expect, "   ");
    Append(expect, {uint8_t(i == 3 ? 0 : 1), 0, 0});
  }
  AppendNul(expect, " 250");
  Append(expect, {0, 0x00, 0x11});
  AppendNul(expect, "    ");
  Append(expect, {1, 0, 0});
  for (int i = 6; i <= 8; ++i) {
    AppendNul(expect, "   ");
    Append(expect, {1, 0, 0});
  }
  Append(expect, {0x00, 0x10, 0, 0, 0, 0, 0x09, 0x99});
  AppendNul(expect, " 0.5");
  Append(expect, {1, 0, 0});
  // 2 for the number, 11 + 5 for the serving texts, 4 for the calories, 58 for entries 1 to 8, 8
  // for four bare percentages and 8 for entry 14.
  ASSERT_EQ(expect.size(), 96u);

  Bytes out(2048);
  out.resize(PackNutrition(5, Sample(), 0, out));
  EXPECT_EQ(out, expect);

  uint32_t no = 0;
  CNutritionDataRec back;
  ASSERT_TRUE(UnpackNutrition(out, 0, no, back));
  EXPECT_EQ(no, 5u);
  // The name is not among the packed bytes; unpacking makes it from the record number.
  EXPECT_EQ(back.GetText(N::kName, N::kNameSize), "Nutrition No. 5");
  EXPECT_EQ(back.GetText(N::kServeSize, N::kServeSizeSize), "30g");
  EXPECT_EQ(back.GetText(N::kServeCont, N::kServeContSize), "12");
  EXPECT_EQ(back.GetU(N::kCalories, 2), 120u);
  EXPECT_EQ(back.GetContent(1), "123");
  EXPECT_EQ(back.GetContent(4), "250");
  EXPECT_EQ(back.GetPercent(4), 11);
  EXPECT_EQ(back.GetUnit(3), 0);
  EXPECT_EQ(back.GetPercent(12), 999);
  EXPECT_EQ(back.GetContent(14), "0.5");
  EXPECT_EQ(back.GetUnit(14), 1);
}

TEST(NutritionCodec, CanadianRecordCarriesBothServingSizes) {
  Bytes out(2048);
  out.resize(PackNutrition(5, Sample(), 12, out));
  // 2 for the number and twice 36 for the serving sizes (35 characters and a zero byte) put the
  // next field at 74.
  ASSERT_EQ(out.size(), 163u);
  EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 38),
            std::string(24, ' ') + "1 cup (30g)" + '\0');
  EXPECT_EQ(std::string(out.begin() + 38, out.begin() + 74),
            std::string(29, ' ') + "2 cups" + '\0');
  EXPECT_EQ(std::string(out.begin() + 83, out.begin() + 88),
            std::string("1234") + '\0');  // four wide here
  uint32_t no = 0;
  CNutritionDataRec back;
  ASSERT_TRUE(UnpackNutrition(out, 12, no, back));
  EXPECT_EQ(back.GetText(N::kServeSize1, N::kWideServeSize), "1 cup (30g)");
  EXPECT_EQ(back.GetText(N::kServeSize2, N::kWideServeSize), "2 cups");
  EXPECT_EQ(back.GetContent(1), "1234");
}

TEST(NutritionCodec, LongTextsNeverShiftTheFollowingBytes) {
  CNutritionDataRec r;
  r.SetText(N::kServeSize, N::kServeSizeSize,
            "123456789012345");  // stored longer than the scale takes
  r.SetText(N::kServeCont, N::kServeContSize, "1234567");
  r.SetU(N::kCalories, 2, 42);
  Bytes out(2048);
  // Cutting to 10 and 4 characters keeps the calories at offset 18 (2 + 11 + 5); without it text
  // would be read as numbers.
  out.resize(PackNutrition(1, r, 0, out));
  ASSERT_EQ(out.size(), 96u);
  EXPECT_EQ(std::string(out.begin() + 2, out.begin() + 13), std::string("1234567890") + '\0');
  EXPECT_EQ(std::string(out.begin() + 13, out.begin() + 18), std::string("1234") + '\0');
  EXPECT_EQ(out[18], 0x00);
  EXPECT_EQ(out[19], 0x42);
}

TEST(NutritionCodec, ReceivedRecordsAreChecked) {
  uint32_t no = 0;
  CNutritionDataRec r;
  // A record number needs two bytes, must be BCD, and may not be 0 or 1000; 0xA1 fails because A
  // is no decimal digit.
  EXPECT_FALSE(UnpackNutrition(Bytes{0x10}, 0, no, r));
  EXPECT_FALSE(UnpackNutrition(Bytes{0x10, 0x00}, 0, no, r));  // number 1000
  EXPECT_FALSE(UnpackNutrition(Bytes{0x00, 0x00}, 0, no, r));
  EXPECT_FALSE(UnpackNutrition(Bytes{0x00, 0xA1}, 0, no, r));
  // A bad digit in calories or a percentage reads as far as its digits go;
  // the record is taken.
  {
    CNutritionDataRec full;
    full.SetU(N::kCalories, 2, 1234);
    full.SetU(N::kFatCalories, 2, 56);
    full.SetPercent(1, 99);
    full.SetPercent(9, 12);
    Bytes out(2048);
    out.resize(PackNutrition(5, full, 0, out));
    ASSERT_EQ(out[18], 0x12);
    ASSERT_EQ(out[19], 0x34);
    // The nibble C ends the number after 1 and 2, giving 12; the leading F of the next field
    // leaves no digits, giving 0. The offsets are fixed, so the percentages behind them are
    // unaffected.
    out[19] = 0xC4;  // calories 12<4 -> 12
    out[20] = 0xF0;  // fat calories ?056 -> 0
    CNutritionDataRec back;
    ASSERT_TRUE(UnpackNutrition(out, 0, no, back));
    EXPECT_EQ(no, 5u);
    EXPECT_EQ(back.GetU(N::kCalories, 2), 12u);
    EXPECT_EQ(back.GetU(N::kFatCalories, 2), 0u);
    EXPECT_EQ(back.GetPercent(1), 99);
    EXPECT_EQ(back.GetPercent(9), 12);
  }
  ASSERT_TRUE(UnpackNutrition(Bytes{0x00, 0x07, ' ', 'A'}, 0, no, r));  // the rest reads as zero
  EXPECT_EQ(no, 7u);
  EXPECT_EQ(r.GetText(N::kServeSize, N::kServeSizeSize), "A");
  EXPECT_EQ(r.GetUnit(1), 0);
  EXPECT_EQ(r.GetUnit(14), 1);
}

TEST(NzPanel, PacksTheTextPanel) {
  CNzNutritionRec r;
  r.SetText(CNzNutritionRec::kServeCont, 8, "4");
  r.SetText(CNzNutritionRec::kServeSize, 16, "125");
  r.SetPerServe(13, "520");
  r.SetPer100(13, "416");
  r.SetPerServe(7, "3.1");
  r.SetPer100(7, "2.5");
  r.SetPerServe(4, "45");
  r.SetUnitServe(4, 0);
  Bytes out(kMaxPackedNzPanel);
  size_t n = PackNzPanel(4321, r, out);
  ASSERT_GT(n, 6u);
  out.resize(n);
  // The header is six bytes: a three-byte BCD PLU number, a zero byte, and the length of the text
  // behind it, high byte first.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0x00, 0x43, 0x21, 0x00}));
  EXPECT_EQ(size_t(out[4] << 8 | out[5]), n - 6);
  std::string text(out.begin() + 6, out.end());
  // Lines begin with 0D 01 and have no end mark of their own, so counting 0D counts the lines, and
  // the patterns below that end in 0D match the start of the next line.
  int lines = 0;
  for (char c : text) lines += c == 0x0D;
  EXPECT_EQ(lines, 10);
  EXPECT_NE(text.find("\x0d\x01        NUTRITIONAL INFORMATION\x0d"), std::string::npos);
  EXPECT_NE(text.find("\x0d\x01SERVES/PACK    4   SERVE SIZE  125 g\x0d"), std::string::npos);
  // The literal is split because 'E' is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_NE(text.find("\x0d\x01"
                      "ENERGY                 520 kJ   416 kJ\x0d"),
            std::string::npos);
  EXPECT_NE(text.find("\x0d\x01PROTEIN                3.1 g    2.5 g \x0d"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\x0d\x01SODIUM                  45 mg       mg"));

  r.SetText(CNzNutritionRec::kExtra1, 16, "FIBRE");
  out.assign(kMaxPackedNzPanel, 0);
  out.resize(PackNzPanel(4321, r, out));
  text.assign(out.begin() + 6, out.end());
  size_t last = text.rfind('\x0d');
  EXPECT_EQ(text.substr(last + 2, 21), "FIBRE" + std::string(16, ' '));
}

TEST(NzPanel, UnpacksTheScalesFixedColumns) {
  // 451 bytes is the full size; one less is refused at the end. Rows start at 158 and are 42 bytes
  // long, with the serving value at 21, its unit at 27, the value per 100 at 30 and its unit at
  // 36. Sodium is row 5, so its first unit lies at 158 + 210 + 27 = 395.
  Bytes in(451, ' ');
  in[0] = 0x00;
  in[1] = 0x12;
  in[2] = 0x34;
  auto put = [&](size_t at, std::string_view s) {
    std::copy(s.begin(), s.end(), in.begin() + long(at));
  };
  put(50, "  6");
  put(67, " 100");
  put(138, "  900");
  put(147, " 1200");
  put(158 + 21, "  3.5");  // protein
  put(158 + 27, "g ");
  put(158 + 30, "  7.0");
  put(158 + 36, "mg");
  put(158 + 5 * 42 + 27, "mg");  // sodium
  put(414, "FIBRE         ");
  uint32_t plu = 0;
  CNzNutritionRec r;
  ASSERT_TRUE(UnpackNzPanel(in, plu, r));
  EXPECT_EQ(plu, 1234u);
  EXPECT_EQ(r.GetServeCont(), "  6");
  EXPECT_EQ(r.GetPerServe(13), "  900");
  EXPECT_EQ(r.GetPerServe(7), "  3.5");
  EXPECT_EQ(r.GetUnitServe(7), 1);
  EXPECT_EQ(r.GetUnit100(7), 0);
  EXPECT_EQ(r.GetUnitServe(4), 0);
  // The blank unit reads as 1, the same as grams; "mg" is 0.
  EXPECT_EQ(r.GetUnit100(4), 1);
  EXPECT_EQ(r.GetExtra1(), "FIBRE         ");
  in.pop_back();
  EXPECT_FALSE(UnpackNzPanel(in, plu, r));
}
