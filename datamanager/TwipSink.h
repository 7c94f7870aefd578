#pragma once
// The drawing surface of the keysheet and the reports: logical twips with y
// growing upwards (0 at the top of the sheet or page, negative below). The
// windows implement it over a painter for the screen, the printer and PDF;
// tests record the calls. Colours are 0x00BBGGRR values as the key records
// store them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace datamanager {

struct TwipPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TwipPoint&) const = default;
};

struct TwipSize {
  int32_t cx = 0;
  int32_t cy = 0;
  bool operator==(const TwipSize&) const = default;
};

// Edges in twips; with y upwards top is the larger value.
struct TwipRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return top - bottom; }
  bool operator==(const TwipRect&) const = default;
};

using Colour = uint32_t;
constexpr Colour Rgb(uint8_t r, uint8_t g, uint8_t b) {
  return Colour(r) | (Colour(g) << 8) | (Colour(b) << 16);
}
constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr Colour kWhite = Rgb(255, 255, 255);
constexpr Colour kLightGrey = Rgb(192, 192, 192);
// The stock grey brush of the sheet.
constexpr Colour kStockGrey = Rgb(128, 128, 128);

// A font: character height in twips (as text metrics report it), weight
// 100-900, escapement in tenths of a degree.
struct SinkFont {
  std::string face;
  int32_t height = 240;
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;
  int escapement = 0;
  bool operator==(const SinkFont&) const = default;
};

class TwipSink {
 public:
  virtual ~TwipSink() = default;
  // Selects the font for the following texts and extents.
  virtual void SetFont(const SinkFont& font) = 0;
  virtual void SetTextColour(Colour c) = 0;
  // Extent of text in the current font (cx along the text, cy its height).
  virtual TwipSize TextExtent(std::string_view text) = 0;
  // Text (bytes of the code page) with its top-left at p before the font's
  // escapement turns it about that point; transparent background.
  virtual void Text(TwipPoint p, std::string_view text) = 0;
  // Lines and outlines with the current pen (1 pixel on screen, the
  // printing pen on paper).
  virtual void Line(TwipPoint from, TwipPoint to) = 0;
  virtual void Frame(const TwipRect& r) = 0;
  // Filled shapes without an outline.
  virtual void FillRect(const TwipRect& r, Colour c) = 0;
  virtual void FillRoundRect(const TwipRect& r, int32_t ellipse, Colour c) = 0;
  virtual void FillPolygon(std::span<const TwipPoint> points, Colour c) = 0;
  // The part of the ellipse in box cut off by a chord: the arc runs
  // counter-clockwise (y upwards) from startDeg over spanDeg degrees.
  virtual void FillChord(const TwipRect& box, double startDeg, double spanDeg, Colour c) = 0;
};

}  // namespace datamanager
