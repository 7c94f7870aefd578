#pragma once
// A rectangle tracker for editing views: draws a rectangle in one of the
// framework's styles (solid or dotted line, hatched border, resize handles
// inside or outside), answers which part a point hits (codes below), shows
// the matching cursor, and tracks a drag of a handle or of the whole
// rectangle. Every rectangle proposed during a drag passes AdjustRect
// (default: keep the minimum size), so a view can snap, bound or refuse it.
// Esc or a lost mouse cancels the drag and puts the rectangle back.
// Coordinates are the widget's (client) pixels; Rect keeps the four edges
// with right and bottom exclusive, as the editing code computes them.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

class QPainter;
class QWidget;

namespace framework::ui {

class RectTracker {
 public:
  enum Style {
    SolidLine = 1,
    DottedLine = 2,
    HatchedBorder = 4,
    ResizeInside = 8,
    ResizeOutside = 16,
    HatchInside = 32,
  };
  enum Hit {
    HitNothing = -1,
    HitTopLeft = 0,
    HitTopRight = 1,
    HitBottomRight = 2,
    HitBottomLeft = 3,
    HitTop = 4,
    HitRight = 5,
    HitBottom = 6,
    HitLeft = 7,
    HitMiddle = 8,
  };

  struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    Rect Normalized() const;
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    static Rect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    bool operator==(const Rect&) const = default;
  };

  RectTracker() = default;
  RectTracker(const Rect& r, int style) : rect(r), style(style) {}
  virtual ~RectTracker() = default;

  Rect rect;
  int style = 0;
  int handleSize = 6;
  QSize minSize{12, 12};   // what the default AdjustRect keeps

  // Bit n set: handle n (a Hit code 0..7) is shown and can be dragged. The
  // default shows the corners, and the edge handles when the rectangle is
  // large enough to hold them apart.
  virtual unsigned GetHandleMask() const;
  // Called with each rectangle a drag proposes; may change it.
  virtual void AdjustRect(int handle, Rect& r);
  // Called after the rectangle changed during a drag.
  virtual void OnChangedRect(const Rect& old) { (void)old; }

  int HitTest(QPoint point) const;
  QRect HandleRect(int handle) const;
  void Draw(QPainter& painter) const;
  static Qt::CursorShape CursorFor(int hit);
  // Sets the widget's cursor for what point hits; false (cursor left alone)
  // when it hits nothing.
  bool SetCursor(QWidget& widget, QPoint point) const;

  // Tracking driven by the caller's mouse events.
  // Starts a drag at point (of the part it hits); false when it hits nothing.
  bool BeginTrack(QPoint point, bool allowInvert = false);
  // Starts a new rectangle at point, dragged at its bottom-right corner.
  void BeginRubberBand(QPoint point, bool allowInvert = true);
  void TrackTo(QPoint point);
  // Ends the drag; true when the rectangle changed.
  bool EndTrack(QPoint point);
  void CancelTrack();
  bool tracking() const { return handle_ != HitNothing; }
  int trackedHandle() const { return handle_; }

  // Modal tracking as a view's mouse-press handler wants it: follows the
  // mouse until the button is released (true when the rectangle changed) or
  // Esc is pressed (false, rectangle restored). The widget is repainted as
  // the rectangle moves.
  bool Track(QWidget& widget, QPoint point, bool allowInvert = false);
  bool TrackRubberBand(QWidget& widget, QPoint point, bool allowInvert = true);

 private:
  void Move(QPoint point);
  bool RunLoop(QWidget& widget);
  int* XEdge(Rect& r, int handle) const;
  int* YEdge(Rect& r, int handle) const;

  int handle_ = HitNothing;
  bool allowInvert_ = false;
  Rect start_;
  int dx_ = 0, dy_ = 0, width_ = 0, height_ = 0;
};

}  // namespace framework::ui
