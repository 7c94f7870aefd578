#pragma once
// A DrawSink that records every call as one line of text, for tests and for
// timing the model side of a repaint. Text extents are the selected font's
// width per byte and its height, so measurements are the same everywhere.
#include <string>
#include <vector>

#include "labelmodel/DrawSink.h"

namespace labelmodel {

class RecordingDrawSink : public DrawSink {
 public:
  void FillRect(const Rect& r, Brush brush) override;
  bool SelectFont(const DrawFont& font) override;
  void SetTextStyle(bool whiteText, bool transparent) override;
  void Glyph(Point p, std::string_view text) override;
  Size TextExtent(std::string_view text) override;
  void Line(Point from, Point to, PenStyle style, int width) override;
  void Frame(const Rect& r) override;
  void Bitmap(std::span<const uint8_t> bmpFile, const Rect& dest) override;

  const std::vector<std::string>& ops() const { return ops_; }
  // The glyph texts drawn, in order, concatenated.
  std::string GlyphText() const;
  std::vector<Point> GlyphPoints() const { return glyphPoints_; }
  void Clear();
  // Makes SelectFont fail, to test the paths that give up without a font.
  bool failFonts = false;
  // When false, nothing is kept: only the calls are made (benchmarks).
  bool keep = true;

 private:
  void Add(std::string s);
  std::vector<std::string> ops_;
  std::vector<Point> glyphPoints_;
  std::string glyphs_;
  DrawFont font_;
};

}  // namespace labelmodel
