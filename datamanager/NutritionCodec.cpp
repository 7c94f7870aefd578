/*
 * Converts numbered nutrition records and NZ panels between their record objects and the bytes of
 * the serial link. Both directions of the numbered record take their offsets from one Layout, so a
 * field moved there moves for packing and unpacking alike. The NZ panel has no such shared table:
 * it is packed as text lines but unpacked from fixed columns, so what PackNzPanel writes is not
 * input for UnpackNzPanel. The two packers return 0 when the output is too small, and the
 * unpackers check the number before they touch the record.
 */
#include "datamanager/NutritionCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/FieldBytes.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {
namespace {

using N = CNutritionDataRec;

// text right-aligned in exactly width characters (cut when longer), then a NUL.
void PutRight(std::span<uint8_t> out, size_t at, std::string_view text, size_t width) {
  // Writes width + 1 bytes from at, so a field occupies one byte more than its width. With width 4
  // the text 12 becomes two blanks, 12 and a NUL, while 12345 is cut to 1234.
  text = text.substr(0, std::min(text.size(), width));
  size_t pad = width - text.size();
  std::memset(out.data() + at, ' ', pad);
  std::memcpy(out.data() + at + pad, text.data(), text.size());
  out[at + width] = 0;
}

// Leading blanks skipped, then up to a NUL; at most width bytes in all.
std::string GetTrimmed(std::span<const uint8_t> in, size_t at, size_t width) {
  // A field of nothing but blanks runs i up to width and gives an empty text.
  size_t i = 0;
  while (i < width && in[at + i] == ' ') ++i;
  std::string t;
  for (; i < width && in[at + i] != 0; ++i) t.push_back(char(in[at + i]));
  return t;
}

// Offsets count from the start of the packed record. Texts take their width plus a NUL: 2 + 10 + 1
// = 13 puts serveCont right behind the short serving size.
struct Layout {
  size_t size;
  size_t serveSize1, serveSize1Width;  // "%10s" or "%35s"
  size_t serveSize2;                   // 0: none
  size_t serveCont, calories, nutrients;
  bool wideNutrients;  // all eight with "%4s"
  size_t percents, slot14;
};

// Any type other than kCanada gets the 96-byte form. The offsets must agree with AmountWidth: the
// short form's eight amounts take 26 characters plus 4 bytes each, and 22 + 26 + 32 = 80 is where
// percents begins. The Canadian form gives 83 + 8 * 8 = 147.
Layout LayoutFor(uint16_t scaleType) {
  if (scaleType == CScaleSettings::kCanada) return {163, 2, 35, 38, 74, 79, 83, true, 147, 155};
  return {96, 2, 10, 0, 13, 18, 22, false, 80, 88};
}

// Width of nutrient slot i's amount (1-based, slots 1-8).
size_t AmountWidth(const Layout& l, int i) {
  return (l.wideNutrients || i == 4 || i == 5) ? 4 : 3;
}

}  // namespace

// Slots 9 to 12 travel as percentages only, and slots 13 and 15 to 20 are not sent. The size is
// checked before the first write, so a return of 0 leaves out unchanged.
size_t PackNutrition(uint32_t number, const CNutritionDataRec& rec, uint16_t scaleType,
                     std::span<uint8_t> out) {
  const Layout l = LayoutFor(scaleType);
  if (out.size() < l.size) return 0;
  std::memset(out.data(), 0, l.size);
  PutBcd(out, 0, number, 3);
  if (l.serveSize2) {
    PutRight(out, l.serveSize1, rec.GetText(N::kServeSize1, N::kWideServeSize), 35);
    PutRight(out, l.serveSize2, rec.GetText(N::kServeSize2, N::kWideServeSize), 35);
  } else {
    PutRight(out, l.serveSize1, rec.GetText(N::kServeSize, N::kServeSizeSize), 10);
  }
  PutRight(out, l.serveCont, rec.GetText(N::kServeCont, N::kServeContSize), 4);
  PutBcd(out, l.calories, rec.GetU(N::kCalories, 2), 4);
  PutBcd(out, l.calories + 2, rec.GetU(N::kFatCalories, 2), 4);
  size_t at = l.nutrients;
  // A slot is w characters, their NUL, the unit byte and two bytes of percentage, hence the step
  // of w + 4. In the short form slot 1 starts at 22 with w = 3: unit at 26, percentage at 27, next
  // slot at 29.
  for (int i = 1; i <= 8; ++i) {
    size_t w = AmountWidth(l, i);
    PutRight(out, at, rec.GetContent(i), w);
    out[at + w + 1] = rec.GetUnit(i);
    PutBcd(out, at + w + 2, rec.GetPercent(i), 3);
    at += w + 4;
  }
  for (int i = 9; i <= 12; ++i) PutBcd(out, l.percents + 2 * size_t(i - 9), rec.GetPercent(i), 3);
  PutRight(out, l.slot14, rec.GetContent(14), 4);
  out[l.slot14 + 5] = rec.GetUnit(14);
  PutBcd(out, l.slot14 + 6, rec.GetPercent(14), 3);
  return l.size;
}

bool UnpackNutrition(std::span<const uint8_t> received, uint16_t scaleType, uint32_t& number,
                     CNutritionDataRec& rec) {
  const Layout l = LayoutFor(scaleType);
  if (received.size() < 2) return false;
  // A short record's missing tail reads as zero; nothing past it is read.
  std::vector<uint8_t> buf(l.size, 0);
  // Bytes beyond the layout's size are ignored, and the fixed offsets below stay inside buf
  // whatever length was received.
  std::copy_n(received.begin(), std::min(received.size(), l.size), buf.begin());
  std::span<const uint8_t> in(buf);
  if (!GetBcd(in, 0, 3, number) || number < 1 || number > 999) return false;
  // A refused number returns before this point, so rec then keeps its old contents. The reset must
  // come before the setters: slots that are not transferred, such as 13, would otherwise keep
  // values of an earlier record.
  rec.ResetData();
  rec.SetU(N::kNumber, 4, number);
  // The link form carries no name, so one is made from the number, such as Nutrition No. 12.
  rec.SetText(N::kName, N::kNameSize, "Nutrition No. " + std::to_string(number));
  if (l.serveSize2) {
    rec.SetText(N::kServeSize1, N::kWideServeSize, GetTrimmed(in, l.serveSize1, 35));
    rec.SetText(N::kServeSize2, N::kWideServeSize, GetTrimmed(in, l.serveSize2, 35));
  } else {
    rec.SetText(N::kServeSize, N::kServeSizeSize, GetTrimmed(in, l.serveSize1, 10));
  }
  rec.SetText(N::kServeCont, N::kServeContSize, GetTrimmed(in, l.serveCont, 4));
  uint32_t v = 0;
  // Only the number decides whether the record is taken.
  GetBcdLenient(in, l.calories, 4, v);
  rec.SetU(N::kCalories, 2, v);
  GetBcdLenient(in, l.calories + 2, 4, v);
  rec.SetU(N::kFatCalories, 2, v);
  size_t at = l.nutrients;
  for (int i = 1; i <= 8; ++i) {
    size_t w = AmountWidth(l, i);
    rec.SetContent(i, GetTrimmed(in, at, w));
    rec.SetUnit(i, in[at + w + 1]);
    GetBcdLenient(in, at + w + 2, 3, v);
    rec.SetPercent(i, uint16_t(v));
    at += w + 4;
  }
  for (int i = 9; i <= 12; ++i) {
    GetBcdLenient(in, l.percents + 2 * size_t(i - 9), 3, v);
    rec.SetPercent(i, uint16_t(v));
  }
  rec.SetContent(14, GetTrimmed(in, l.slot14, 4));
  rec.SetUnit(14, 1);
  rec.SetPercent(14, 0);
  return true;
}

size_t AppendNzPanelLine(std::span<uint8_t> buffer, size_t pos, std::string_view text) {
  // pos is compared first so that the subtraction cannot wrap around. The 3 covers 0x0D, the font
  // byte and the NUL: a text of 10 bytes needs 13 free bytes but returns 12.
  if (pos > buffer.size() || buffer.size() - pos < text.size() + 3) return 0;
  buffer[pos] = 0x0D;
  buffer[pos + 1] = 0x01;
  if (!text.empty()) std::memcpy(buffer.data() + pos + 2, text.data(), text.size());
  buffer[pos + 2 + text.size()] = 0;
  return 2 + text.size();
}

// Both texts are two characters long, which keeps the columns after the unit aligned.
const char* NzUnitText(uint8_t unit) {
  return unit == 0 ? "mg" : "g ";
}

namespace {

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

std::string Right(std::string_view s, size_t width) {
  s = s.substr(0, std::min(s.size(), width));
  return std::string(width - s.size(), ' ') + std::string(s);
}

// label21 must be exactly 21 characters, as nothing here pads it; the row then has 21 + 5 + 1 + 2
// + 1 + 5 + 1 + 2 = 38.
std::string Row(const std::string& label21, const CNzNutritionRec& r, int slot) {
  return label21 + Right(r.GetPerServe(slot), 5) + " " + NzUnitText(r.GetUnitServe(slot)) + " " +
         Right(r.GetPer100(slot), 5) + " " + NzUnitText(r.GetUnit100(slot));
}

}  // namespace

size_t PackNzPanel(uint32_t pluNo, const CNzNutritionRec& rec, std::span<uint8_t> out) {
  std::vector<std::string> lines;
  lines.push_back("        NUTRITIONAL INFORMATION");
  lines.push_back("SERVES/PACK  " + Right(Cut(rec.GetServeCont(), 3), 3) + "   SERVE SIZE " +
                  Right(Cut(rec.GetServeSize(), 4), 4) + " g");
  lines.push_back("                   QTY/SERVE  QTY/100g");
  lines.push_back("ENERGY               " + Right(rec.GetPerServe(13), 5) + " kJ " +
                  Right(rec.GetPer100(13), 5) + " kJ");
  lines.push_back(Row("PROTEIN              ", rec, 7));
  lines.push_back(Row("FAT, TOTAL           ", rec, 1));
  lines.push_back(Row("  - SATURATED        ", rec, 2));
  lines.push_back(Row("CARBOHYDRATE, TOTAL  ", rec, 5));
  lines.push_back(Row("  - SUGARS           ", rec, 8));
  lines.push_back(Row("SODIUM               ", rec, 4));
  // Without an Extra1 text the amounts of slot 14 are left out too. A short label is filled to 14,
  // and 7 more blanks make the 21 that Row expects.
  std::string extra = Cut(rec.GetExtra1(), 14);
  if (!extra.empty()) {
    extra.resize(14, ' ');
    lines.push_back(Row(extra + "       ", rec, 14));
  }
  // The exact length is known before anything is written. One byte more must be free for the last
  // NUL, so each append below fits and its result needs no check for 0.
  size_t total = 6;
  for (const auto& l : lines) total += 2 + l.size();
  if (out.size() < total + 1) return 0;
  std::memset(out.data(), 0, 6);
  PutBcd(out, 0, pluNo, 6);
  // The length leaves out the header and is stored high byte first: 294 bytes of lines give 0x01,
  // 0x26.
  out[4] = uint8_t((total - 6) >> 8);
  out[5] = uint8_t(total - 6);
  size_t at = 6;
  // The terminator after the last line is written but not counted.
  for (const auto& l : lines) at += AppendNzPanelLine(out, at, l);
  return total;
}

// The fixed columns read here reach offset 447 at most, which the minimum size covers.
bool UnpackNzPanel(std::span<const uint8_t> in, uint32_t& pluNo, CNzNutritionRec& rec) {
  if (in.size() < kNzPanelMinSize) return false;
  if (!GetBcd(in, 0, 6, pluNo) || pluNo < 1 || pluNo > 999999) return false;
  // Stops at a NUL but keeps leading blanks, unlike GetTrimmed.
  auto take = [&](size_t at, size_t n) {
    std::string t;
    for (size_t i = 0; i < n && in[at + i] != 0; ++i) t.push_back(char(in[at + i]));
    return t;
  };
  // Anything but mg counts as grams, blanks included.
  auto unit = [&](size_t at) -> uint8_t { return (in[at] == 'm' && in[at + 1] == 'g') ? 0 : 1; };
  rec.ResetData();
  rec.SetNumber(pluNo);
  rec.SetText(CNzNutritionRec::kServeCont, 8, take(50, 3));
  rec.SetText(CNzNutritionRec::kServeSize, 16, take(67, 4));
  rec.SetPerServe(13, take(138, 5));
  rec.SetPer100(13, take(147, 5));
  // Slots in the order of the received rows, which is also PackNzPanel's order after the energy
  // line. Rows lie 42 bytes apart, so slot 7 starts at 158 and slot 14 at 158 + 6 * 42 = 410, with
  // the Extra1 label inside that last row at 414.
  static constexpr int kSlots[7] = {7, 1, 2, 5, 8, 4, 14};
  for (int k = 0; k < 7; ++k) {
    size_t row = 158 + 42 * size_t(k);
    int s = kSlots[k];
    rec.SetPerServe(s, take(row + 21, 5));
    rec.SetUnitServe(s, unit(row + 27));
    rec.SetPer100(s, take(row + 30, 5));
    rec.SetUnit100(s, unit(row + 36));
  }
  rec.SetText(CNzNutritionRec::kExtra1, 16, take(414, 14));
  return true;
}

}  // namespace datamanager
