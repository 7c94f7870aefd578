#pragma once
// A mapping mode as the drawing code of the programs states it: logical
// units mapped to device pixels by a window (origin, extent) and a viewport
// (origin, extent). The fixed modes are set from the device's pixels per
// inch (metric, English and twips modes have Y growing upward, so their
// logical Y is negative down the page); Isotropic keeps the units square by
// shrinking the larger viewport extent. ToDevice() is the QTransform to set
// on a painter.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>

namespace framework::ui {

class Mapping {
 public:
  enum Mode { Text, LoMetric, HiMetric, LoEnglish, HiEnglish, Twips, Isotropic, Anisotropic };

  explicit Mapping(Mode mode = Text, double dpiX = 96, double dpiY = 96);

  Mode mode() const { return mode_; }
  // Origins and extents as the program sets them; extents of the fixed
  // modes are ignored (as the platform ignores them).
  void SetWindowOrg(QPoint org) { windowOrg_ = org; }
  void SetViewportOrg(QPoint org) { viewportOrg_ = org; }
  void SetWindowExt(QSize ext);
  void SetViewportExt(QSize ext);
  QPoint windowOrg() const { return windowOrg_; }
  QPoint viewportOrg() const { return viewportOrg_; }
  QSize windowExt() const { return windowExt_; }
  QSize viewportExt() const;

  QTransform ToDevice() const;
  QPoint LogicalToDevice(QPoint p) const;
  QPoint DeviceToLogical(QPoint p) const;
  QSize LogicalToDevice(QSize s) const;   // magnitudes, sign dropped
  QRect LogicalToDevice(const QRect& r) const;

 private:
  Mode mode_;
  double dpiX_, dpiY_;
  QPoint windowOrg_, viewportOrg_;
  QSize windowExt_{1, 1}, viewportExt_{1, 1};
};

}  // namespace framework::ui
