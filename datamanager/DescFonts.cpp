/*
 * Builds the ordered font list for one scale character set and finds a font in such a list by its
 * code. The settings overload reads three values and hands them to the overload that picks the
 * list. Character sets 1, 2 and 3 get short fixed lists and ignore the other two arguments; other
 * sets get an upright half followed by an italic half.
 */
#include "datamanager/DescFonts.h"

#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

namespace datamanager {

namespace {

const char* const kStandardNames[7] = {"14x07", "20x10", "30x15", "40x20",
                                       "60x30", "80x40", "120x60"};

// Integer division cuts the two-thirds sizes down: 17 by 30 dots gives 11 by 20.
CScaleFont Font(std::string name, uint8_t code, bool italic, bool centred, bool caps, uint16_t w,
                uint16_t h) {
  CScaleFont f;
  f.name = std::move(name);
  f.code = code;
  f.italic = italic;
  f.centred = centred;
  f.capsOnly = caps;
  f.width = w;
  f.height = h;
  f.width23 = uint16_t(w * 2 / 3);
  f.height23 = uint16_t(h * 2 / 3);
  return f;
}

}  // namespace

std::vector<CScaleFont> BuildDescFonts(uint16_t charSet, uint16_t scaleType, bool nzNutrition) {
  std::vector<CScaleFont> out;
  if (charSet == 1 || charSet == 2) {
    out.push_back(Font("Small-Narrow", 5, false, true, false, 5, 16));
    out.push_back(Font("Small", 6, false, true, true, 9, 16));
    out.push_back(Font("Medium", 14, false, true, true, 9, 32));
    out.push_back(Font("Large", 15, false, true, true, 17, 32));
    // Font has already set the two-thirds width, so it is overwritten here: Small goes from 6 back
    // to 9, while its height23 stays 10.
    for (auto& f : out) f.width23 = f.width;
    return out;
  }
  if (charSet == 3) {
    out.push_back(Font("20x08 (3)", 231, false, true, false, 11, 20));
    out.push_back(Font("40x16 (4)", 227, false, true, false, 17, 40));
    out.push_back(Font("80x16 (6)", 232, false, true, false, 17, 80));
    return out;
  }
  static const uint16_t kWidths[7] = {9, 12, 17, 23, 33, 43, 63};
  static const uint16_t kHeights[7] = {14, 20, 30, 40, 60, 80, 120};
  if (nzNutrition) {
    // Row 0 holds the upright codes and row 1 the italic ones, both in list order.
    static const uint8_t kCodes[2][8] = {{1, 3, 8, 13, 0xF0, 0xF1, 0xF2, 0xF3},
                                         {27, 18, 19, 20, 0xF4, 0xF5, 0xF6, 0xF7}};
    for (int half = 0; half < 2; ++half) {
      for (int i = 0; i < 8; ++i) {
        // The extra 10x06 font takes place 0, so names, widths and heights are read at i - 1. In
        // the italic half i = 3 gives "30x15-Italic (4)" with code 20.
        std::string name = i == 0 ? "10x06" : kStandardNames[i - 1];
        if (half) name += "-Italic";
        name += " (" + std::to_string(i + 1) + ")";
        uint16_t w = i == 0 ? (half ? 8 : 7) : kWidths[i - 1];
        uint16_t h = i == 0 ? 10 : kHeights[i - 1];
        bool plain = i < 2;
        out.push_back(Font(name, kCodes[half][i], half == 1, !plain, !plain, w, h));
      }
    }
    return out;
  }
  static const uint8_t kCodes[2][7] = {{3, 8, 13, 0xF0, 0xF1, 0xF2, 0xF3},
                                       {18, 19, 20, 0xF4, 0xF5, 0xF6, 0xF7}};
  bool ukraine = scaleType == CScaleSettings::kUkraine;
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < 7; ++i) {
      std::string name = kStandardNames[i];
      if (half) name += "-Italic";
      name += " (" + std::to_string(i + 1) + ")";
      // The first font of each half is neither centred nor capitals only. For the Ukrainian scale
      // type no font here is capitals only, but centring stays the same.
      out.push_back(Font(name, kCodes[half][i], half == 1, i != 0, i != 0 && !ukraine,
                         kWidths[i], kHeights[i]));
    }
  }
  return out;
}

std::vector<CScaleFont> BuildDescFonts(const CScaleSettings& settings) {
  return BuildDescFonts(settings.GetCharSet(), settings.GetScaleType(),
                         settings.IsNzNutritionMode());
}

// The pointer aims into the caller's list, so it is good only until that list is changed or
// destroyed.
const CScaleFont* FindDescFont(const std::vector<CScaleFont>& fonts, uint8_t code) {
  for (const auto& f : fonts)
    if (f.code == code) return &f;
  return nullptr;
}

}  // namespace datamanager
