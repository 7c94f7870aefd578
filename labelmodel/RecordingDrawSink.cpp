/*
 * Turns drawing calls into lines of text in ops_, with glyph positions and glyph text also
 * gathered on their own. The lines pass through Add, which drops them when keep is false. The
 * selected font is stored even then, because TextExtent measures with it, so a font must be
 * selected before text is measured.
 */
#include "labelmodel/RecordingDrawSink.h"

#include <cstdio>

namespace labelmodel {
namespace {
std::string RectText(const Rect& r) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
  return buf;
}
const char* BrushName(Brush b) {
  switch (b) {
    case Brush::White:
      return "white";
    case Brush::Black:
      return "black";
    case Brush::DarkGray:
      return "darkgray";
  }
  return "?";
}
}  // namespace

void RecordingDrawSink::Add(std::string s) {
  if (keep) ops_.push_back(std::move(s));
}

void RecordingDrawSink::FillRect(const Rect& r, Brush brush) {
  if (keep) Add("fill " + RectText(r) + " " + BrushName(brush));
}

bool RecordingDrawSink::SelectFont(const DrawFont& font) {
  // A refused font leaves the previous font_ in force and records nothing.
  if (failFonts) return false;
  font_ = font;
  if (keep) {
    char buf[200];
    // A very long face name is cut to fit the buffer, and the line is still terminated.
    std::snprintf(buf, sizeof buf, "font %s %dx%d esc %d weight %d%s%s%s", font.face.c_str(),
                  font.width, font.height, font.escapement, font.weight,
                  font.italic ? " italic" : "", font.underline ? " underline" : "",
                  font.strikeOut ? " strikeout" : "");
    Add(buf);
  }
  return true;
}

void RecordingDrawSink::SetTextStyle(bool whiteText, bool transparent) {
  if (keep)
    Add(std::string("text ") + (whiteText ? "white" : "black") +
        (transparent ? " transparent" : " opaque"));
}

void RecordingDrawSink::Glyph(Point p, std::string_view text) {
  if (!keep) return;
  char buf[64];
  std::snprintf(buf, sizeof buf, "glyph %d,%d ", p.x, p.y);
  // Only the position goes through the fixed buffer. The text is appended as a string because a
  // string_view has a length and need not end in a null byte. A call with "AB" adds one point but
  // two characters to glyphs_.
  Add(buf + std::string(text));
  glyphPoints_.push_back(p);
  glyphs_.append(text);
}

Size RecordingDrawSink::TextExtent(std::string_view text) {
  // A font of width 0 takes its natural width, here half its height.
  const int w = font_.width ? font_.width : font_.height / 2;
  // Width 0 and height 20 make three bytes measure 30 by 20.
  return {static_cast<int>(text.size()) * w, font_.height};
}

void RecordingDrawSink::Line(Point from, Point to, PenStyle style, int width) {
  if (!keep) return;
  char buf[96];
  std::snprintf(buf, sizeof buf, "line %d,%d-%d,%d %s %d", from.x, from.y, to.x, to.y,
                style == PenStyle::Dash ? "dash" : "solid", width);
  Add(buf);
}

void RecordingDrawSink::Frame(const Rect& r) {
  if (keep) Add("frame " + RectText(r));
}

void RecordingDrawSink::Bitmap(std::span<const uint8_t> bmpFile, const Rect& dest) {
  if (keep) Add("bitmap " + std::to_string(bmpFile.size()) + " " + RectText(dest));
}

std::string RecordingDrawSink::GlyphText() const {
  return glyphs_;
}

// Clears the recording only; the selected font and the two switches stay as they are.
void RecordingDrawSink::Clear() {
  ops_.clear();
  glyphPoints_.clear();
  glyphs_.clear();
}

}  // namespace labelmodel
