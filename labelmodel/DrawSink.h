#pragma once
// The small drawing surface that label fields paint on. The label editing
// window implements it over its painter; tests use RecordingDrawSink. All
// coordinates are device units (label units times the zoom factor), Y down.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace labelmodel {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size&) const = default;
};

// A rectangle by its four edges. In label units top is the smaller Y (nearer
// the label's bottom edge); in device units top is the upper edge.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

enum class Brush { White, Black, DarkGray };
enum class PenStyle { Solid, Dash };

// A font request: sizes in device units (height the whole cell, width the
// average character width, 0 for the face's own proportion), escapement in
// tenths of a degree counter-clockwise. An empty face with fixedPitch asks
// for the display's fixed-pitch font. pitchAndFamily is the stored font
// record's byte: pitch in the low two bits (1 fixed, 2 variable), family in
// the high four (0x10 roman, 0x20 swiss, 0x30 modern, 0x40 script,
// 0x50 decorative).
struct DrawFont {
  std::string face;
  int height = 0;
  int width = 0;
  int escapement = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool fixedPitch = true;
  int pitchAndFamily = 0;
  int charSet = 0;
  bool operator==(const DrawFont&) const = default;
};

class DrawSink {
 public:
  virtual ~DrawSink() = default;

  virtual void FillRect(const Rect& r, Brush brush) = 0;
  // Selects the font for the following glyphs and extents; false when it
  // cannot be made (nothing is drawn with it then).
  virtual bool SelectFont(const DrawFont& font) = 0;
  // Text colour and background mode for the following glyphs.
  virtual void SetTextStyle(bool whiteText, bool transparent) = 0;
  // One character (1 or 2 bytes of the code page) or a run of text at p, the
  // top-left of the cell before the escapement is applied.
  virtual void Glyph(Point p, std::string_view text) = 0;
  virtual Size TextExtent(std::string_view text) = 0;
  virtual void Line(Point from, Point to, PenStyle style, int width) = 0;
  // The rectangle's outline with the current pen.
  virtual void Frame(const Rect& r) = 0;
  // A whole BMP file image stretched into dest; negative extents mirror.
  virtual void Bitmap(std::span<const uint8_t> bmpFile, const Rect& dest) = 0;
};

}  // namespace labelmodel
