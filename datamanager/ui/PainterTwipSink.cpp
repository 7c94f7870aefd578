/*
 * Draws twip coordinates on a QPainter by mapping them itself to device units. The constructor
 * takes over the painter's transform, clears it and works out the scale along each axis; the
 * destructor gives the painter its state back. Shapes are mapped point by point, while texts get a
 * small transform of their own. Measuring and drawing text use the font last given to SetFont.
 */
#include "datamanager/ui/PainterTwipSink.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "labelmodel/ui/PainterDrawSink.h"

namespace datamanager::ui {

namespace {
// Heights beyond this are no font anyone chose on purpose.
constexpr int kMaxTwipsHeight = 20000;
}  // namespace

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(Colour c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
Colour FromQColor(const QColor& c) { return Rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

PainterTwipSink::PainterTwipSink(QPainter& painter, int32_t penTwips)
    : p_(painter), t_(painter.worldTransform()), penTwips_(penTwips) {
  // Lengths of the mapped unit vectors, so a flipped y still gives a positive scale: m22 = -0.05
  // with m21 = 0 gives 0.05.
  sx_ = std::hypot(t_.m11(), t_.m12());
  sy_ = std::hypot(t_.m21(), t_.m22());
  p_.save();
  p_.resetTransform();
  p_.setRenderHint(QPainter::Antialiasing, false);
  p_.setRenderHint(QPainter::TextAntialiasing, true);
  SetFont(SinkFont{});
}

PainterTwipSink::~PainterTwipSink() { p_.restore(); }

QPointF PainterTwipSink::Map(TwipPoint p) const { return t_.map(QPointF(p.x, p.y)); }

// A flipped y swaps top and bottom, which normalized() puts right.
QRectF PainterTwipSink::Map(const TwipRect& r) const {
  return QRectF(Map(TwipPoint{r.left, r.top}), Map(TwipPoint{r.right, r.bottom})).normalized();
}

QFont PainterTwipSink::MakeFont(const SinkFont& f) {
  QFont font;
  if (!f.face.empty())
    font.setFamily(QString::fromStdString(labelmodel::ui::PainterDrawSink::PageOfCharSet(f.charSet).ToUtf8(f.face)));
  // The sign of the height is dropped and 0 becomes 1, since Qt wants a pixel size above zero.
  font.setPixelSize(std::clamp(std::abs(f.height), 1, kMaxTwipsHeight));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QString PainterTwipSink::Decode(std::string_view text) const {
  return QString::fromStdString(labelmodel::ui::PainterDrawSink::PageOfCharSet(sinkFont_.charSet).ToUtf8(text));
}

void PainterTwipSink::SetFont(const SinkFont& font) {
  sinkFont_ = font;
  font_ = MakeFont(font);
}

void PainterTwipSink::SetTextColour(Colour c) { textColour_ = ToQColor(c); }

TwipSize PainterTwipSink::TextExtent(std::string_view text) {
  QFontMetricsF m(font_);
  const QString s = Decode(text);
  return {int32_t(std::lround(m.horizontalAdvance(s))), int32_t(std::lround(m.height()))};
}

void PainterTwipSink::Text(TwipPoint p, std::string_view text) {
  if (text.empty()) return;
  p_.save();
  // Position is in device units, then comes the rotation, then the positive scale that keeps
  // letters upright. Escapement counts tenths of a degree: 900 turns the text 90 degrees
  // counter-clockwise.
  QTransform t;
  t.translate(Map(p).x(), Map(p).y());
  t.rotate(-sinkFont_.escapement / 10.0);
  t.scale(sx_, sy_);
  p_.setTransform(t);
  p_.setFont(font_);
  p_.setPen(textColour_);
  // drawText wants the baseline, but p is the top of the text.
  p_.drawText(QPointF(0, QFontMetricsF(font_).ascent()), Decode(text));
  p_.restore();
}

void PainterTwipSink::UsePen() {
  QPen pen(Qt::black);
  if (penTwips_ > 0) {
    // At least one pixel: 10 twips at scale 0.05 would be 0.5 and becomes 1.
    pen.setWidthF(std::max(1.0, penTwips_ * std::max(sx_, sy_)));
  } else {
    pen.setWidth(0);
    pen.setCosmetic(true);
  }
  p_.setPen(pen);
  p_.setBrush(Qt::NoBrush);
}

void PainterTwipSink::Line(TwipPoint from, TwipPoint to) {
  UsePen();
  p_.drawLine(Map(from), Map(to));
}

void PainterTwipSink::Frame(const TwipRect& r) {
  UsePen();
  p_.drawRect(Map(r));
}

void PainterTwipSink::FillRect(const TwipRect& r, Colour c) { p_.fillRect(Map(r), ToQColor(c)); }

void PainterTwipSink::FillRoundRect(const TwipRect& r, int32_t ellipse, Colour c) {
  p_.setPen(Qt::NoPen);
  p_.setBrush(ToQColor(c));
  // ellipse is the full corner diameter: 240 at scale 0.05 gives a radius of 6.
  p_.drawRoundedRect(Map(r), ellipse / 2.0 * sx_, ellipse / 2.0 * sy_);
}

void PainterTwipSink::FillPolygon(std::span<const TwipPoint> points, Colour c) {
  QPolygonF poly;
  for (const TwipPoint& pt : points) poly << Map(pt);
  p_.setPen(Qt::NoPen);
  p_.setBrush(ToQColor(c));
  p_.drawPolygon(poly);
}

void PainterTwipSink::FillChord(const TwipRect& box, double startDeg, double spanDeg, Colour c) {
  const QRectF r = Map(box);
  // Angles run counter-clockwise with y upwards, as Qt's do on a y-down
  // device once y is flipped; a mapping that does not flip y mirrors the
  // drawing, and the arc's sense with it.
  const bool mirrored = t_.determinant() > 0;
  const double start = mirrored ? -startDeg : startDeg;
  const double span = mirrored ? -spanDeg : spanDeg;
  QPainterPath path;
  path.arcMoveTo(r, start);
  path.arcTo(r, start, span);
  // Closing the path adds the straight side of the chord.
  path.closeSubpath();
  p_.setPen(Qt::NoPen);
  p_.setBrush(ToQColor(c));
  p_.drawPath(path);
}

}  // namespace datamanager::ui
