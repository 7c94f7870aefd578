#pragma once
// The scales' built-in printer fonts as the label editor knows them: the
// capacity tables (font name and height in dots) behind the "how many lines
// fit" overlay of text fields, and the per-character width tables of the Thai
// fonts. Both are screen aids; nothing here goes to a scale. The Thai measure
// is table-driven (combining marks share their base character's cell), so a
// natural size never depends on the fonts installed on the machine.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace labelmodel {

struct PrinterFontRow {
  const char* name;
  int heightDots;
};

class PrinterFonts {
 public:
  static constexpr int kTableCount = 7;

  // Index 0..6 of the capacity table for the setup's character-set index,
  // scale type and model code.
  static int SelectCapacityTable(int charSetIndex, int modelCode, int scaleType);
  static std::span<const PrinterFontRow> CapacityTable(int index);
  // Lines of each row's font that fit a field of height heightValue (0.1 mm,
  // taken as dots at 0.15 mm) with a line gap of gapDots: two thirds of the
  // height over font height plus gap. A row whose divisor is not positive
  // counts 0 lines.
  static std::vector<int> CapacityCounts(int tableIndex, int heightValue, int gapDots);

  // Width in dots of one character of a Thai printer font (0 below code 32).
  static int ThaiCharWidth(uint8_t code, int fontCode, bool bold);
  // True for the TIS-620 marks that print above or below the previous
  // character and take no advance of their own.
  static bool IsThaiNonSpacing(uint8_t code);
  // Printed width in dots of a Thai text: each spacing character opens a cell
  // whose width is the widest (table width + pitch) of the characters in it.
  static int MeasureThaiText(std::string_view text, int pitchDots, int fontCode, bool bold);
};

}  // namespace labelmodel
