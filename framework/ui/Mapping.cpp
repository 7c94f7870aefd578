/*
 * Converts between logical units and device pixels with a window and a viewport rectangle, whose
 * extents give the scale and whose origins give the shift. The conversions all go through
 * ToDevice, so a change of mode rules belongs there or in viewportExt.
 */
#include "framework/ui/Mapping.h"

#include <cmath>
#include <cstdlib>

namespace framework::ui {

Mapping::Mapping(Mode mode, double dpiX, double dpiY) : mode_(mode), dpiX_(dpiX), dpiY_(dpiY) {
  int perInch = 0;
  switch (mode) {
    case LoMetric: perInch = 254; break;
    case HiMetric: perInch = 2540; break;
    case LoEnglish: perInch = 100; break;
    case HiEnglish: perInch = 1000; break;
    case Twips: perInch = 1440; break;
    default: break;
  }
  if (perInch != 0) {
    windowExt_ = QSize(perInch, perInch);
    // One inch of logical units maps to one inch of pixels, and the negative height makes logical
    // y grow upwards: in LoMetric at 96 dpi, 254 units become 96 pixels across and -96 down.
    viewportExt_ = QSize(static_cast<int>(std::lround(dpiX)), -static_cast<int>(std::lround(dpiY)));
  }
}

void Mapping::SetWindowExt(QSize ext) {
  if (mode_ != Isotropic && mode_ != Anisotropic) return;
  if (ext.width() == 0 || ext.height() == 0) return;  // as the platform: refused
  windowExt_ = ext;
}

void Mapping::SetViewportExt(QSize ext) {
  if (mode_ != Isotropic && mode_ != Anisotropic) return;
  if (ext.width() == 0 || ext.height() == 0) return;
  viewportExt_ = ext;
}

// With a window of 100 by 100 and a viewport of 400 by 200 the scales are 4 and 2, so the width
// shrinks to 200 and both axes scale by 2.
QSize Mapping::viewportExt() const {
  if (mode_ != Isotropic) return viewportExt_;
  // Square units: the axis with the larger scale is shrunk to the other.
  const double sx = std::abs(static_cast<double>(viewportExt_.width()) / windowExt_.width());
  const double sy = std::abs(static_cast<double>(viewportExt_.height()) / windowExt_.height());
  QSize v = viewportExt_;
  if (sx > sy) {
    const int w = static_cast<int>(std::lround(sy * std::abs(windowExt_.width())));
    v.setWidth((viewportExt_.width() < 0) != (windowExt_.width() < 0) ? -w : w);
  } else if (sy > sx) {
    const int h = static_cast<int>(std::lround(sx * std::abs(windowExt_.height())));
    v.setHeight((viewportExt_.height() < 0) != (windowExt_.height() < 0) ? -h : h);
  }
  return v;
}

QTransform Mapping::ToDevice() const {
  if (mode_ == Text) return QTransform::fromTranslate(viewportOrg_.x() - windowOrg_.x(), viewportOrg_.y() - windowOrg_.y());
  const QSize v = viewportExt();
  const double sx = static_cast<double>(v.width()) / windowExt_.width();
  const double sy = static_cast<double>(v.height()) / windowExt_.height();
  // device = (logical - windowOrg) * scale + viewportOrg
  return QTransform(sx, 0, 0, sy, viewportOrg_.x() - windowOrg_.x() * sx, viewportOrg_.y() - windowOrg_.y() * sy);
}

QPoint Mapping::LogicalToDevice(QPoint p) const {
  const QPointF d = ToDevice().map(QPointF(p));
  // Adding a half and taking the floor rounds halves upwards on both sides of zero: 0.5 gives 1
  // and -0.5 gives 0.
  return QPoint(static_cast<int>(std::floor(d.x() + 0.5)), static_cast<int>(std::floor(d.y() + 0.5)));
}

// Not an exact inverse after rounding: in LoMetric at 96 dpi, logical 1 maps to pixel 0, which
// maps back to 0.
QPoint Mapping::DeviceToLogical(QPoint p) const {
  const QPointF l = ToDevice().inverted().map(QPointF(p));
  return QPoint(static_cast<int>(std::floor(l.x() + 0.5)), static_cast<int>(std::floor(l.y() + 0.5)));
}

QSize Mapping::LogicalToDevice(QSize s) const {
  // Taking the difference of two mapped points cancels the origins, and the absolute value removes
  // the flipped y.
  const QPoint a = LogicalToDevice(QPoint(0, 0));
  const QPoint b = LogicalToDevice(QPoint(s.width(), s.height()));
  return QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
}

QRect Mapping::LogicalToDevice(const QRect& r) const {
  // The result is widened to whole pixels that cover the mapped rectangle.
  return ToDevice().mapRect(QRectF(r)).toAlignedRect();
}

}  // namespace framework::ui
