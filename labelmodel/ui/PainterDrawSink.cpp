/*
 * Draws text, lines, rectangles and bitmaps through a borrowed QPainter. SelectFont must succeed
 * before Glyph or TextExtent does anything useful: it stores the font, its horizontal scale, its
 * angle and its code page, and the text calls use these together with the style from SetTextStyle.
 * Calls that change the painter's pen, font or transform save and restore it, so the caller's
 * state survives.
 */
#include "labelmodel/ui/PainterDrawSink.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "labelmodel/ui/DibImage.h"

namespace labelmodel::ui {
namespace {

// Sizes beyond this are no font anyone asked for on purpose.
constexpr int kMaxFontSize = 4000;

QColor BrushColour(Brush b) {
  switch (b) {
    case Brush::Black:
      return QColor(0, 0, 0);
    case Brush::DarkGray:
      return QColor(64, 64, 64);
    case Brush::White:
      break;
  }
  return QColor(255, 255, 255);
}

// Corners may come in either order: left 10 and right 4 give x 4 and width 6. The direction is
// lost, so Bitmap looks at it separately.
QRect Normalised(const Rect& r) {
  const int l = std::min(r.left, r.right), t = std::min(r.top, r.bottom);
  return QRect(l, t, std::abs(r.right - r.left), std::abs(r.bottom - r.top));
}

QFont::StyleHint HintOf(int pitchAndFamily, bool fixedPitch) {
  // The high four bits name the family: 0x22 is read as 0x20. The pitch flag counts only when they
  // match no case.
  switch (pitchAndFamily & 0xF0) {
    case 0x10:
      return QFont::Serif;
    case 0x20:
      return QFont::SansSerif;
    case 0x30:
      return QFont::TypeWriter;
    case 0x40:
      return QFont::Cursive;
    case 0x50:
      return QFont::Decorative;
    default:
      return fixedPitch ? QFont::TypeWriter : QFont::AnyStyle;
  }
}

}  // namespace

PainterDrawSink::PainterDrawSink(QPainter& painter) : p_(painter) {}

framework::CodePage PainterDrawSink::PageOfCharSet(int charSet) {
  switch (charSet) {
    case 134:
      return framework::CodePage(framework::CodePage::Gb);
    case 136:
      return framework::CodePage(framework::CodePage::Big5);
    case 222:
      return framework::CodePage(framework::CodePage::Thai);
    default:
      return framework::CodePage(framework::CodePage::Western);
  }
}

QFont PainterDrawSink::MakeFont(const DrawFont& f) {
  QFont font;
  if (!f.face.empty()) {
    font.setFamily(QString::fromStdString(PageOfCharSet(f.charSet).ToUtf8(f.face)));
  } else if (f.fixedPitch) {
    font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  }
  font.setStyleHint(HintOf(f.pitchAndFamily, f.fixedPitch));
  if (f.fixedPitch) font.setFixedPitch(true);
  // A weight of 0 counts as 400, and others are held to 100..900.
  font.setWeight(static_cast<QFont::Weight>(std::clamp(f.weight == 0 ? 400 : f.weight, 100, 900)));
  font.setItalic(f.italic);
  font.setUnderline(f.underline);
  font.setStrikeOut(f.strikeOut);
  font.setKerning(false);
  // The request's height is the whole cell (ascent + descent): start from it
  // as the pixel size and correct once by what the face makes of it.
  font.setPixelSize(f.height);
  const double cell = QFontMetricsF(font).height();
  if (cell > 0) {
    // With a height of 20 and a measured cell of 25 the pixel size becomes 20 * 20 / 25 = 16.
    const int px = std::max(1, static_cast<int>(std::lround(f.height * f.height / cell)));
    font.setPixelSize(px);
  }
  return font;
}

// Tests come before the members are written, so a refused request leaves the previous font in use.
bool PainterDrawSink::SelectFont(const DrawFont& f) {
  if (f.height <= 0 || f.height > kMaxFontSize || f.width < 0 || f.width > kMaxFontSize)
    return false;
  QFont font = MakeFont(f);
  double scale = 1.0;
  if (f.width > 0) {
    const double avg = QFontMetricsF(font).averageCharWidth();
    if (avg <= 0) return false;
    // A width of 12 over an average of 8 gives 1.5.
    scale = f.width / avg;
  }
  font_ = font;
  widthScale_ = scale;
  escapement_ = f.escapement;
  page_ = PageOfCharSet(f.charSet);
  haveFont_ = true;
  return true;
}

void PainterDrawSink::SetTextStyle(bool whiteText, bool transparent) {
  whiteText_ = whiteText;
  transparent_ = transparent;
}

QString PainterDrawSink::Decode(std::string_view text) const {
  return QString::fromStdString(page_.ToUtf8(text));
}

void PainterDrawSink::Glyph(Point pt, std::string_view text) {
  if (!haveFont_ || text.empty()) return;
  const QString s = Decode(text);
  const QFontMetricsF m(font_);
  p_.save();
  p_.setFont(font_);
  p_.translate(pt.x, pt.y);
  // The angle is in tenths of a degree, counter-clockwise, while QPainter turns clockwise: 900
  // becomes -90. Scaling is set after the rotation so that it stretches along the line of text.
  if (escapement_ != 0) p_.rotate(-escapement_ / 10.0);
  p_.scale(widthScale_, 1.0);
  // The scale is already in force, so the unscaled advance is right here; TextExtent has to
  // multiply it itself.
  if (!transparent_) p_.fillRect(QRectF(0, 0, m.horizontalAdvance(s), m.height()), Qt::white);
  p_.setPen(whiteText_ ? Qt::white : Qt::black);
  p_.drawText(QPointF(0, m.ascent()), s);
  p_.restore();
}

Size PainterDrawSink::TextExtent(std::string_view text) {
  if (!haveFont_) return {};
  const QFontMetricsF m(font_);
  return {static_cast<int>(std::lround(m.horizontalAdvance(Decode(text)) * widthScale_)),
          static_cast<int>(std::lround(m.height()))};
}

void PainterDrawSink::FillRect(const Rect& r, Brush brush) {
  p_.fillRect(Normalised(r), BrushColour(brush));
}

void PainterDrawSink::Line(Point from, Point to, PenStyle style, int width) {
  QPen pen(Qt::black);
  // A pen width of 0 would mean one pixel at any zoom in Qt, so 1 is the least.
  pen.setWidth(std::max(1, width));
  pen.setStyle(style == PenStyle::Dash ? Qt::DashLine : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  p_.save();
  p_.setPen(pen);
  p_.drawLine(from.x, from.y, to.x, to.y);
  p_.restore();
}

void PainterDrawSink::Frame(const Rect& r) {
  const QRect q = Normalised(r);
  if (q.width() <= 0 || q.height() <= 0) return;
  p_.save();
  p_.setPen(QPen(frameColour_, 1));
  p_.setBrush(Qt::NoBrush);
  // The outline covers the rectangle's own pixels: left..right-1, top..bottom-1.
  p_.drawRect(q.adjusted(0, 0, -1, -1));
  p_.restore();
}

void PainterDrawSink::Bitmap(std::span<const uint8_t> bmpFile, const Rect& dest) {
  CDib dib;
  if (!dib.ReadData(bmpFile)) return;
  QImage image = DibToImage(dib, true);
  if (image.isNull()) return;
  const bool mirrorX = dest.right < dest.left, mirrorY = dest.bottom < dest.top;
  // Mirroring must come before Normalised drops the direction: a right edge less than the left
  // flips the image across.
  if (mirrorX || mirrorY) image = image.mirrored(mirrorX, mirrorY);
  p_.drawImage(Normalised(dest), image);
}

}  // namespace labelmodel::ui
