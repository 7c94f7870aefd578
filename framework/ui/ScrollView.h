#pragma once
// A scrolling view: a document's view whose drawing is larger than the
// window. The view states its total size in logical units of a mapping mode
// (SetScrollSizes); the scroll bars follow it, and OnDraw gets a painter
// already mapped and scrolled, so it draws in logical units. Mouse events
// arrive in client units (the viewport's pixels); ClientToView adds the
// scroll position (view units = device pixels from the top-left of the
// whole drawing). Page and line steps default to a tenth of the total and a
// tenth of that.
#include <QAbstractScrollArea>

#include "framework/ui/Mapping.h"
#include "framework/ui/View.h"

class QPainter;

namespace framework::ui {

class ScrollView : public QAbstractScrollArea, public View {
  Q_OBJECT
 public:
  explicit ScrollView(QWidget* parent = nullptr);

  void SetScrollSizes(Mapping::Mode mode, QSize total, QSize page = {}, QSize line = {});
  Mapping::Mode mapMode() const { return mode_; }
  // Sizes in device pixels.
  QSize totalSize() const { return totalDev_; }
  QSize pageSize() const { return pageDev_; }
  QSize lineSize() const { return lineDev_; }

  // The mapping of a painter on this view's screen (without the scroll).
  virtual Mapping ScreenMapping() const;
  // Prepares a painter for drawing: default applies ScreenMapping and the
  // scroll position. Printing code prepares its own.
  virtual void OnPrepareDC(QPainter& painter);
  // Draws the document in logical units.
  virtual void OnDraw(QPainter& painter) { (void)painter; }

  QPoint scrollPosition() const;  // device pixels
  void ScrollToDevicePosition(QPoint position);
  void ScrollToPosition(QPoint logical);
  QPoint ClientToView(QPoint client) const { return client + scrollPosition(); }
  QPoint ViewToClient(QPoint view) const { return view - scrollPosition(); }
  QRect ViewToClient(const QRect& view) const { return view.translated(-scrollPosition()); }
  // Client pixels to logical units and back, through ScreenMapping.
  QPoint ClientToLogical(QPoint client) const;
  QPoint LogicalToClient(QPoint logical) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateBars();

  Mapping::Mode mode_ = Mapping::Text;
  QSize total_, page_, line_;
  QSize totalDev_, pageDev_, lineDev_;
};

}  // namespace framework::ui
