#pragma once
// Word wrap and line placement of key texts, shared by the keysheet and the
// Key Template Settings preview. Texts are bytes of the code page; a
// double-byte character is one character and never split.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "datamanager/TwipSink.h"
#include "framework/CodePage.h"

namespace datamanager {

using TextMeasure = std::function<TwipSize(std::string_view)>;

// A double-byte character or a byte of 32 or more.
bool IsPrintableChar(std::string_view ch);
// A blank or a comma.
bool IsBreakChar(std::string_view ch);

// Lines of at most width (in the measure's units): breaks after the last
// blank or comma that fits, else after the last character that fits; a run
// of control characters ends a line without leaving empty lines.
std::vector<std::string> WrapKeyText(const TextMeasure& measure, int32_t width,
                                     std::string_view text, const framework::CodePage& cp);

struct PlacedLine {
  TwipPoint at;  // top-left of the line
  std::string text;
  bool operator==(const PlacedLine&) const = default;
};

// Lines from the top of (l, t, r, b) downwards in a mapping with y upwards,
// the block of blockHeight centred when the rectangle is higher; a line
// whose successor would pass the bottom is the last (the first is always
// placed). Justification 0 left, 1 centre, 2 right.
std::vector<PlacedLine> DrawTextLines(const TextMeasure& measure, const TwipRect& r,
                                      int16_t blockHeight, int16_t justification,
                                      const std::vector<std::string>& lines);
// The same on a sheet turned onto a portrait page: lines advance along x and
// run upwards from the rectangle's bottom.
std::vector<PlacedLine> DrawTextLinesTurned(const TextMeasure& measure, const TwipRect& turned,
                                            int16_t blockHeight, int16_t justification,
                                            const std::vector<std::string>& lines);
// For a mapping with y downwards (top < bottom): the dialog's preview.
std::vector<PlacedLine> DrawPreviewLines(const TextMeasure& measure, const TwipRect& r,
                                         int32_t blockHeight, int16_t justification,
                                         const std::vector<std::string>& lines);

}  // namespace datamanager
