#pragma once
// The label drawing surface over a QPainter, used alike by the editing
// views, printing and previews. Device units are the painter's own
// coordinates (its transform maps them to pixels or printer dots).
//
// Fonts follow the request as a display would make them: the height is the
// whole character cell, the width the average character width (the face is
// scaled across to reach it), escapement turns the glyphs about their
// top-left corner, and texts are bytes of the code page of the request's
// character set. Rectangles exclude their right and bottom edges.
#include <QColor>
#include <QFont>

#include "framework/CodePage.h"
#include "labelmodel/DrawSink.h"

class QPainter;

namespace labelmodel::ui {

class PainterDrawSink : public DrawSink {
 public:
  explicit PainterDrawSink(QPainter& painter);

  void FillRect(const Rect& r, Brush brush) override;
  bool SelectFont(const DrawFont& font) override;
  void SetTextStyle(bool whiteText, bool transparent) override;
  void Glyph(Point p, std::string_view text) override;
  Size TextExtent(std::string_view text) override;
  void Line(Point from, Point to, PenStyle style, int width) override;
  void Frame(const Rect& r) override;
  void Bitmap(std::span<const uint8_t> bmpFile, const Rect& dest) override;

  // The colour of field outlines (Frame); black unless the view sets one.
  void SetFrameColour(const QColor& c) { frameColour_ = c; }
  // The font made by the last successful SelectFont (before the width scale).
  const QFont& CurrentFont() const { return font_; }
  // The horizontal scale that gives the requested average width.
  double WidthScale() const { return widthScale_; }

  // The QFont a request makes, before the width scale (exposed for tests).
  static QFont MakeFont(const DrawFont& font);
  static framework::CodePage PageOfCharSet(int charSet);

 private:
  QString Decode(std::string_view text) const;

  QPainter& p_;
  QFont font_;
  bool haveFont_ = false;
  double widthScale_ = 1.0;
  int escapement_ = 0;
  framework::CodePage page_;
  bool whiteText_ = false;
  bool transparent_ = true;
  QColor frameColour_ = Qt::black;
};

}  // namespace labelmodel::ui
