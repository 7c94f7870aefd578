/*
 * Answers two questions from constant tables: how many lines of each printer font fit a field, and
 * how many dots wide a Thai text prints. For lines, SelectCapacityTable gives the index that
 * CapacityTable turns into rows, and CapacityCounts returns one count per row in the same order,
 * so a caller can pair the two by position. For Thai text, MeasureThaiText adds up cells, using
 * IsThaiNonSpacing to decide where a cell starts and ThaiCharWidth for each code. No state is kept
 * between calls.
 */
#include "labelmodel/PrinterFonts.h"

#include <algorithm>
#include <array>

namespace labelmodel {
namespace {

constexpr PrinterFontRow kT0[] = {{"14x07", 14}, {"20x10", 20}, {"28x14", 28},
                                  {"30x15", 30}, {"40x20", 40}, {"56x28", 56},
                                  {"60x30", 60}, {"80x40", 80}, {"120x60", 120}};
constexpr PrinterFontRow kT1[] = {{"Small", 20}, {"Large", 40}, {"S(Wx2H)", 40}, {"L(Wx2H)", 80}};
constexpr PrinterFontRow kT2[] = {{"16x16", 16}, {"32x16", 32}, {"32x32", 32}, {"16x8", 16}};
constexpr PrinterFontRow kT3[] = {{"08x08", 8},  {"10x06", 10},  {"24x10", 24}, {"28x14", 28},
                                  {"32x15", 32}, {"48x20", 48},  {"56x28", 56}, {"64x30", 64},
                                  {"96x40", 96}, {"128x60", 128}};
// Unlike "14x07" in the first table, these names do not contain the height, so the number beside
// each is the only place it is given.
constexpr PrinterFontRow kT4[] = {
    {"(1)L54", 10},  {"(2)L48", 14},  {"(3)C36", 20},  {"(4)C36", 22}, {"(5)C31", 24},
    {"(6)C27", 28},  {"(7)C25", 30},  {"(8)C25", 32},  {"(9)C24", 34}, {"(10)C19", 40},
    {"(11)C14", 56}, {"(12)C13", 60}, {"(13)C10", 80}, {"(14)C7", 120}};
constexpr PrinterFontRow kT5[] = {{"16x8", 16},  {"16x16", 16}, {"24x12", 24},
                                  {"24x24", 24}, {"32x16", 32}, {"32x32", 32}};
constexpr PrinterFontRow kT6[] = {{"14x07", 14}, {"20x10", 20}, {"30x15", 30},  {"40x20", 40},
                                  {"60x30", 60}, {"80x40", 80}, {"120x60", 120}};

// A table's position here is the index SelectCapacityTable returns, so reordering the entries
// would show the wrong fonts.
constexpr std::array<std::span<const PrinterFontRow>, PrinterFonts::kTableCount> kTables = {
    std::span<const PrinterFontRow>(kT0), std::span<const PrinterFontRow>(kT1),
    std::span<const PrinterFontRow>(kT2), std::span<const PrinterFontRow>(kT3),
    std::span<const PrinterFontRow>(kT4), std::span<const PrinterFontRow>(kT5),
    std::span<const PrinterFontRow>(kT6)};

// Widths in dots for codes 32..255.
constexpr uint8_t kThaiSmall[224] = {
    6, 3, 6, 6, 6, 7, 6, 2, 4, 4, 7, 5, 3, 5, 2, 6,  // 32
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 2, 3, 5, 5, 5, 6,  // 48
    6, 7, 7, 6, 7, 7, 7, 6, 6, 3, 6, 7, 6, 7, 6, 6,  // 64
    6, 7, 7, 6, 7, 8, 7, 7, 7, 7, 7, 3, 6, 3, 5, 6,  // 80
    3, 7, 6, 6, 6, 6, 5, 6, 6, 3, 4, 5, 3, 7, 6, 6,  // 96
    6, 6, 5, 6, 5, 6, 7, 7, 7, 6, 6, 6, 1, 6, 7, 0,  // 112
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 128
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 7,  // 144
    0, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 9, 9, 7, 7,  // 160
    7, 8, 9, 9, 7, 7, 7, 7, 7, 8, 7, 7, 7, 7, 8, 8,  // 176
    7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 7, 7, 6,  // 192
    6, 8, 5, 7, 7, 8, 8, 8, 6, 7, 6, 8, 7, 7, 8, 7,  // 208
    4, 8, 8, 8, 8, 5, 7, 8, 6, 8, 8, 8, 8, 7, 5, 6,  // 224
    6, 6, 7, 7, 7, 7, 8, 7, 7, 8, 7, 8, 7, 7, 7, 0,  // 240
};
constexpr uint8_t kThaiLarge[224] = {
    12, 6,  11, 13, 13, 14, 15, 7,  7,  7,  14, 13, 7,  13, 6,  13,  // 32
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 7,  7,  11, 13, 11, 13,  // 48
    15, 15, 14, 13, 14, 14, 14, 15, 15, 10, 14, 14, 14, 15, 15, 14,  // 64
    14, 15, 15, 13, 14, 15, 15, 15, 14, 15, 13, 9,  13, 9,  10, 10,  // 80
    7,  14, 15, 13, 14, 13, 12, 14, 15, 10, 11, 15, 10, 14, 14, 13,  // 96
    14, 14, 13, 12, 13, 14, 14, 15, 15, 14, 12, 10, 3,  11, 14, 0,   // 112
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   // 128
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  15, 15,  // 144
    0,  13, 13, 0,  13, 0,  14, 13, 13, 15, 15, 15, 16, 16, 14, 14,  // 160
    15, 15, 16, 16, 13, 13, 13, 13, 15, 14, 13, 13, 13, 13, 13, 13,  // 176
    13, 13, 13, 15, 13, 13, 13, 13, 15, 16, 15, 13, 13, 13, 15, 13,  // 192
    11, 15, 11, 11, 13, 13, 15, 13, 13, 13, 0,  0,  15, 15, 15, 14,  // 208
    5,  11, 14, 12, 12, 0,  13, 13, 16, 15, 14, 14, 15, 12, 11, 12,  // 224
    12, 13, 14, 13, 13, 14, 13, 14, 13, 13, 12, 12, 12, 12, 10, 0,   // 240
};
// The bold large table differs from the plain one at this code only.
constexpr uint8_t kLargeBoldCode = 232;
constexpr uint8_t kLargeBoldWidth = 11;

bool IsModelFamilyWide(int model) {
  return model == 9 || model == 10 || model == 11 || model == 13 || model == 15;
}

}  // namespace

// The character set is tested first: 3, 11 and 1 settle the table alone, 2 also looks at the
// model, and other indexes depend on the model and, within the wide family, on the scale type.
// Index 0 with model 9 gives table 3 for scale type 109 and table 4 otherwise.
int PrinterFonts::SelectCapacityTable(int charSetIndex, int modelCode, int scaleType) {
  if (charSetIndex == 3) return 1;
  if (charSetIndex == 11) return 6;
  if (charSetIndex == 1) return 2;
  if (charSetIndex == 2) return IsModelFamilyWide(modelCode) ? 5 : 2;
  if (IsModelFamilyWide(modelCode)) return scaleType == 109 ? 3 : 4;
  return 0;
}

// An index out of range gives an empty span, and CapacityCounts then returns an empty vector.
std::span<const PrinterFontRow> PrinterFonts::CapacityTable(int index) {
  if (index < 0 || index >= kTableCount) return {};
  return kTables[static_cast<size_t>(index)];
}

std::vector<int> PrinterFonts::CapacityCounts(int tableIndex, int heightValue, int gapDots) {
  std::vector<int> counts;
  for (const auto& row : CapacityTable(tableIndex)) {
    const int divisor = row.heightDots + gapDots;
    // Both divisions round down: a height of 300 gives 200 dots, and 200 / (20 + 5) is 8 lines.
    counts.push_back(divisor > 0 ? (2 * heightValue / 3) / divisor : 0);
  }
  return counts;
}

int PrinterFonts::ThaiCharWidth(uint8_t code, int fontCode, bool bold) {
  // Keeps code - 32 from going below the first table entry; code 255 reaches the last, 223.
  if (code < 32) return 0;
  const bool large = fontCode == 227 || fontCode == 230 || fontCode == 232 || fontCode == 233;
  int w = large ? kThaiLarge[code - 32] : kThaiSmall[code - 32];
  if (large && bold && code == kLargeBoldCode) w = kLargeBoldWidth;
  // Comes after the bold exception, so that width is doubled too: bold code 232 gives 22 for font
  // codes 230 and 233.
  if (fontCode == 229 || fontCode == 230 || fontCode == 233) w *= 2;
  return w;
}

// 0xD2 and 0xD3 lie between the tested values and so count as spacing characters.
bool PrinterFonts::IsThaiNonSpacing(uint8_t code) {
  // MAI HAN-AKAT, the vowels above and below (SARA I .. PHINTHU) and the tone
  // and other marks (MAITAIKHU .. YAMAKKAN).
  return code == 0xD1 || (code >= 0xD4 && code <= 0xDA) || (code >= 0xE7 && code <= 0xEE);
}

// The open cell is added only when the next one starts, hence the extra cell in the result. With a
// pitch of 2, a base of 7 with a mark of 5, then a base of 6, give max(9, 7) + 8 = 17. A mark at
// the very start opens its own cell.
int PrinterFonts::MeasureThaiText(std::string_view text, int pitchDots, int fontCode, bool bold) {
  int total = 0;
  int cell = 0;
  bool open = false;
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    // A mark that has a base character before it joins that character's cell.
    if (!(open && IsThaiNonSpacing(code))) {
      total += cell;
      cell = 0;
      open = true;
    }
    cell = std::max(cell, ThaiCharWidth(code, fontCode, bold) + pitchDots);
  }
  return total + cell;
}

}  // namespace labelmodel
