#pragma once
// The twips drawing surface of the keysheet and the reports over a QPainter.
// The painter's transform when the sink is made maps twips (y upwards) to
// device units: the screen's zoomed mapping with its scroll position, or a
// printer page. The sink draws through that transform itself with the
// painter's own transform cleared, so that texts stand upright whatever the
// direction of y. Fonts are measured in twips (a pixel size of the twips
// height), so a text takes the same room on the screen and on paper.
#include <QColor>
#include <QFont>
#include <QTransform>

#include "datamanager/TwipSink.h"

class QPainter;

namespace datamanager::ui {

QColor ToQColor(Colour c);
Colour FromQColor(const QColor& c);

class PainterTwipSink : public TwipSink {
 public:
  // penTwips 0: lines one device pixel wide; else that width in twips.
  explicit PainterTwipSink(QPainter& painter, int32_t penTwips = 0);
  ~PainterTwipSink() override;
  PainterTwipSink(const PainterTwipSink&) = delete;
  PainterTwipSink& operator=(const PainterTwipSink&) = delete;

  void SetFont(const SinkFont& font) override;
  void SetTextColour(Colour c) override;
  TwipSize TextExtent(std::string_view text) override;
  void Text(TwipPoint p, std::string_view text) override;
  void Line(TwipPoint from, TwipPoint to) override;
  void Frame(const TwipRect& r) override;
  void FillRect(const TwipRect& r, Colour c) override;
  void FillRoundRect(const TwipRect& r, int32_t ellipse, Colour c) override;
  void FillPolygon(std::span<const TwipPoint> points, Colour c) override;
  void FillChord(const TwipRect& box, double startDeg, double spanDeg, Colour c) override;

  // The font a sink font makes (pixel size = height in twips).
  static QFont MakeFont(const SinkFont& font);
  QPointF Map(TwipPoint p) const;
  QRectF Map(const TwipRect& r) const;

 private:
  QString Decode(std::string_view text) const;
  void UsePen();

  QPainter& p_;
  QTransform t_;
  double sx_, sy_;
  int32_t penTwips_;
  SinkFont sinkFont_;
  QFont font_;
  QColor textColour_ = Qt::black;
};

}  // namespace datamanager::ui
