#pragma once
// The scale printer fonts as the label-text model reads them: one list per
// scale character set (standard, NZ nutrition, Chinese, Thai), in the order
// the font combos show them. A stored text line names its font by code; the
// editor keeps the index into this list.
#include <cstdint>
#include <string>
#include <vector>

#include "datamanager/TablesFwd.h"

namespace datamanager {

struct CScaleFont {
  std::string name;
  uint8_t code = 3;
  bool italic = false;
  bool centred = false;
  bool capsOnly = false;
  uint16_t width = 9;   // dots per byte of text
  uint16_t height = 14; // dots
  // Two thirds of each, truncated (the Chinese fonts keep the full width).
  uint16_t width23 = 6;
  uint16_t height23 = 9;
};

// The list for the settings' character set, scale type and nutrition mode.
std::vector<CScaleFont> BuildDescFonts(const CScaleSettings& settings);
std::vector<CScaleFont> BuildDescFonts(uint16_t charSet, uint16_t scaleType, bool nzNutrition);
// The first font with the code, or null.
const CScaleFont* FindDescFont(const std::vector<CScaleFont>& fonts, uint8_t code);

}  // namespace datamanager
