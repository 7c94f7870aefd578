/*
 * Draws a rectangle with its border and handles, and lets the mouse move or resize it. A drag
 * begins by fixing which handle is held and how far the mouse is from its edge; each later point
 * updates rect, and the end or a cancel clears the handle. start_ keeps the rectangle as it was,
 * for undoing a cancelled drag and for telling whether anything changed. The modal calls wrap
 * these steps in a nested event loop, fed by an event filter on the whole application, and return
 * when the drag is over.
 */
#include "framework/ui/RectTracker.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <utility>

namespace framework::ui {

// A drag that may invert can leave left beyond right; left 50 and right 20 become 20 and 50 here.
// Drawing and hit testing work on this form, while rect itself keeps its direction.
RectTracker::Rect RectTracker::Rect::Normalized() const {
  Rect r = *this;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

// Bit n stands for handle n. Drawing and hit testing both use this mask, so a handle that is not
// shown cannot be grabbed.
unsigned RectTracker::GetHandleMask() const {
  unsigned mask = 0x0F;  // corners
  const Rect r = rect.Normalized();
  // A middle handle needs a side longer than four handles, or it would crowd the corners: with
  // handleSize 5, a width of 21 shows the top and bottom handles and 20 does not.
  const int size = handleSize * 4;
  if (r.Width() > size) mask |= 0x50;   // top and bottom
  if (r.Height() > size) mask |= 0xA0;  // right and left
  return mask;
}

QRect RectTracker::HandleRect(int handle) const {
  const Rect r = rect.Normalized();
  const int s = handleSize;
  // Inside: the handle lies within the rectangle at its edge; outside: it
  // lies just beyond it.
  const bool inside = (style & ResizeOutside) == 0;
  // Right and bottom are one past the last pixel. With left 10, right 50 and s 6, inside handles
  // start at 10, 27 and 44; outside ones at 4, 27 and 50.
  auto xAt = [&](int which) {  // 0 left, 1 middle, 2 right
    if (which == 0) return inside ? r.left : r.left - s;
    if (which == 2) return inside ? r.right - s : r.right;
    return r.left + (r.Width() - s) / 2;
  };
  auto yAt = [&](int which) {
    if (which == 0) return inside ? r.top : r.top - s;
    if (which == 2) return inside ? r.bottom - s : r.bottom;
    return r.top + (r.Height() - s) / 2;
  };
  // Column and row of each handle: corners clockwise from the top left, then top, right, bottom,
  // left. HitTest returns this index as its hit code and GetHandleMask uses it as bit number, so
  // the order must not change alone.
  static const int kPlace[8][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}};
  if (handle < 0 || handle > 7) return {};
  return QRect(xAt(kPlace[handle][0]), yAt(kPlace[handle][1]), s, s);
}

int RectTracker::HitTest(QPoint point) const {
  const Rect r = rect.Normalized();
  // A coarse test comes first: the area is grown to take in whatever the style puts outside the
  // rectangle, and a point beyond it needs no closer look.
  QRect area = r.ToQRect();
  if ((style & ResizeOutside) != 0) area.adjust(-handleSize, -handleSize, handleSize, handleSize);
  if ((style & (SolidLine | DottedLine)) != 0) area.adjust(0, 0, 1, 1);
  if ((style & HatchedBorder) != 0) area.adjust(-handleSize, -handleSize, handleSize, handleSize);
  if (!area.contains(point)) return HitNothing;
  // Handles go before the body because inside handles overlap it. Where two handles overlap, the
  // lower index wins, so corners come before sides.
  if ((style & (ResizeInside | ResizeOutside)) != 0) {
    const unsigned mask = GetHandleMask();
    for (int i = 0; i < 8; ++i)
      if ((mask & (1u << i)) != 0 && HandleRect(i).contains(point)) return i;
  }
  // A hatched border counts as part of the middle, so the rectangle can be moved by it.
  if ((style & HatchedBorder) == 0) {
    QRect body = r.ToQRect();
    if ((style & (SolidLine | DottedLine)) != 0) body.adjust(0, 0, 1, 1);
    if (!body.contains(point)) return HitNothing;  // between outside handles
  }
  return HitMiddle;
}

Qt::CursorShape RectTracker::CursorFor(int hit) {
  switch (hit) {
    case HitTopLeft:
    case HitBottomRight: return Qt::SizeFDiagCursor;
    case HitTopRight:
    case HitBottomLeft: return Qt::SizeBDiagCursor;
    case HitTop:
    case HitBottom: return Qt::SizeVerCursor;
    case HitLeft:
    case HitRight: return Qt::SizeHorCursor;
    case HitMiddle: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

bool RectTracker::SetCursor(QWidget& widget, QPoint point) const {
  const int hit = HitTest(point);
  // On a miss the widget's cursor is left alone, so the caller can choose its own.
  if (hit == HitNothing) return false;
  widget.setCursor(CursorFor(hit));
  return true;
}

void RectTracker::Draw(QPainter& painter) const {
  painter.save();
  const Rect r = rect.Normalized();
  const QRect q = r.ToQRect();
  if ((style & (SolidLine | DottedLine)) != 0) {
    // Width 0 is a cosmetic pen: one pixel wide whatever the painter's scale.
    QPen pen(Qt::black, 0, (style & DottedLine) != 0 ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // drawRect with such a pen covers one pixel more than the given width and height, hence the
    // -1.
    painter.drawRect(q.adjusted(0, 0, -1, -1));
  }
  if ((style & HatchInside) != 0) painter.fillRect(q, QBrush(Qt::black, Qt::BDiagPattern));
  if ((style & HatchedBorder) != 0) {
    const QBrush hatch(Qt::black, Qt::BDiagPattern);
    const int s = handleSize;
    // The top and bottom strips take the corners and the side strips fit between them, so nothing
    // is hatched twice. QRect's bottom() and right() are the last pixels inside, hence the +1
    // below.
    painter.fillRect(QRect(q.left() - s, q.top() - s, q.width() + 2 * s, s), hatch);
    painter.fillRect(QRect(q.left() - s, q.bottom() + 1, q.width() + 2 * s, s), hatch);
    painter.fillRect(QRect(q.left() - s, q.top(), s, q.height()), hatch);
    painter.fillRect(QRect(q.right() + 1, q.top(), s, q.height()), hatch);
  }
  if ((style & (ResizeInside | ResizeOutside)) != 0) {
    const unsigned mask = GetHandleMask();
    for (int i = 0; i < 8; ++i)
      if ((mask & (1u << i)) != 0) painter.fillRect(HandleRect(i), Qt::black);
  }
  painter.restore();
}

// Returns a pointer into r, so callers can read or write the edge that handle drags. Null means
// the handle leaves x alone, as for top and bottom. The middle yields left, and Move sets the
// right edge from it.
int* RectTracker::XEdge(Rect& r, int handle) const {
  switch (handle) {
    case HitTopLeft:
    case HitBottomLeft:
    case HitLeft:
    case HitMiddle: return &r.left;
    case HitTopRight:
    case HitBottomRight:
    case HitRight: return &r.right;
    default: return nullptr;
  }
}

int* RectTracker::YEdge(Rect& r, int handle) const {
  switch (handle) {
    case HitTopLeft:
    case HitTopRight:
    case HitTop:
    case HitMiddle: return &r.top;
    case HitBottomLeft:
    case HitBottomRight:
    case HitBottom: return &r.bottom;
    default: return nullptr;
  }
}

// Enforces minSize on the dragged edge while the opposite edge stays put. Take minimum width 10,
// left at 100 and the right edge dragged to 97: if inverting is allowed, the edge goes to 90, else
// to 110.
void RectTracker::AdjustRect(int handle, Rect& r) {
  if (handle == HitMiddle) return;
  // Keep the minimum size by moving the dragged edge away from the other.
  if (int* x = XEdge(r, handle)) {
    int* other = x == &r.left ? &r.right : &r.left;
    const int w = *x - *other;  // signed distance from the fixed edge
    const int sign = x == &r.right ? 1 : -1;
    if (allowInvert_) {
      // At zero distance there is no side to follow, so the edge goes to the handle's usual side.
      if (std::abs(w) < minSize.width()) *x = *other + (w == 0 ? sign : (w > 0 ? 1 : -1)) * minSize.width();
    } else if (w * sign < minSize.width()) {
      *x = *other + sign * minSize.width();
    }
  }
  if (int* y = YEdge(r, handle)) {
    int* other = y == &r.top ? &r.bottom : &r.top;
    const int h = *y - *other;
    const int sign = y == &r.bottom ? 1 : -1;
    if (allowInvert_) {
      if (std::abs(h) < minSize.height()) *y = *other + (h == 0 ? sign : (h > 0 ? 1 : -1)) * minSize.height();
    } else if (h * sign < minSize.height()) {
      *y = *other + sign * minSize.height();
    }
  }
}

// Starts a drag without an event loop; the caller then feeds TrackTo and finishes with EndTrack or
// CancelTrack. False means the point hit nothing that can be dragged, and no drag has begun.
bool RectTracker::BeginTrack(QPoint point, bool allowInvert) {
  const int hit = HitTest(point);
  if (hit == HitNothing) return false;
  if (hit != HitMiddle && (style & (ResizeInside | ResizeOutside)) == 0) return false;
  handle_ = hit;
  allowInvert_ = allowInvert;
  start_ = rect;
  // The size is kept for moves by the middle, where just the left and top edges follow the mouse.
  width_ = rect.Width();
  height_ = rect.Height();
  Rect r = rect;
  const int* x = XEdge(r, handle_);
  const int* y = YEdge(r, handle_);
  // Holding on to this distance keeps the edge from jumping to the mouse. An edge at 50 grabbed at
  // 47 gives -3, so a move to 60 puts the edge at 63.
  dx_ = x != nullptr ? point.x() - *x : 0;
  dy_ = y != nullptr ? point.y() - *y : 0;
  return true;
}

// Starts from an empty rectangle at the point and drags its bottom right corner. The former rect
// is overwritten, so a cancel goes back to the empty rectangle, not to the one before.
void RectTracker::BeginRubberBand(QPoint point, bool allowInvert) {
  rect = {point.x(), point.y(), point.x(), point.y()};
  start_ = rect;
  handle_ = HitBottomRight;
  allowInvert_ = allowInvert;
  width_ = height_ = 0;
  dx_ = dy_ = 0;
}

void RectTracker::Move(QPoint point) {
  // Works on a copy, so that a point which changes nothing, such as one held back by the minimum
  // size, causes no notification.
  Rect r = rect;
  if (int* x = XEdge(r, handle_)) *x = point.x() - dx_;
  if (int* y = YEdge(r, handle_)) *y = point.y() - dy_;
  if (handle_ == HitMiddle) {
    // Put right before AdjustRect and the comparison, since the edges above have moved left and
    // top alone.
    r.right = r.left + width_;
    r.bottom = r.top + height_;
  }
  AdjustRect(handle_, r);
  if (r == rect) return;
  const Rect old = rect;
  rect = r;
  // Called once rect is updated: the handler finds the new rectangle there and gets the old one as
  // argument.
  OnChangedRect(old);
}

void RectTracker::TrackTo(QPoint point) {
  if (tracking()) Move(point);
}

bool RectTracker::EndTrack(QPoint point) {
  if (!tracking()) return false;
  // The release can be at a point that no move event reported, so it counts as a last move.
  Move(point);
  handle_ = HitNothing;
  // When inverting was allowed, the caller gets the rectangle with its direction as dragged.
  if (!allowInvert_) rect = rect.Normalized();
  // A drag that comes back to where it began reports no change.
  return !(rect == start_);
}

void RectTracker::CancelTrack() {
  if (!tracking()) return;
  // Cleared before OnChangedRect, so the drag is already over when the handler runs. Calling this
  // again does nothing.
  handle_ = HitNothing;
  const Rect old = rect;
  rect = start_;
  if (!(old == rect)) OnChangedRect(old);
}

namespace {

// Follows the mouse for a modal drag: moves, the release and Esc reach the
// tracker, not the widgets, until the loop ends.
class TrackFilter : public QObject {
 public:
  // The tracker and loop are held by reference and must outlive the filter. The widget can be
  // destroyed during the drag, so it is held by a QPointer and tested before each use.
  TrackFilter(RectTracker& tracker, QWidget& widget, QEventLoop& loop)
      : tracker_(tracker), widget_(&widget), loop_(loop) {}
  // Set by the release alone; a cancelled drag therefore reports false.
  bool changed = false;

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (widget_) {
          // The event may have been meant for another widget, so the global position is used and
          // mapped to the tracked one.
          tracker_.TrackTo(widget_->mapFromGlobal(e->globalPosition().toPoint()));
          widget_->update();
        }
        return true;
      }
      case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (widget_) changed = tracker_.EndTrack(widget_->mapFromGlobal(e->globalPosition().toPoint()));
        Finish();
        return true;
      }
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
          tracker_.CancelTrack();
          Finish();
        }
        // Other keys are swallowed too, so no shortcut or typing acts in the middle of a drag.
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return true;
      case QEvent::ApplicationDeactivate:
        tracker_.CancelTrack();
        Finish();
        // Passed on, unlike the mouse and key events, so the rest of the application still learns
        // of the deactivation.
        return false;
      default:
        return false;
    }
  }

  void Finish() {
    if (widget_) widget_->update();
    loop_.quit();
  }

 private:
  RectTracker& tracker_;
  QPointer<QWidget> widget_;
  QEventLoop& loop_;
};

}  // namespace

// Blocks until the filter ends the loop. The filter and loop are locals, so the filter must be off
// the application before this returns.
bool RectTracker::RunLoop(QWidget& widget) {
  QEventLoop loop;
  TrackFilter filter(*this, widget, loop);
  QPointer<QWidget> guard(&widget);
  qApp->installEventFilter(&filter);
  // The offscreen platform of the tests cannot grab; events reach the
  // application filter all the same.
  const bool grab = QGuiApplication::platformName() != QLatin1String("offscreen");
  if (grab) widget.grabMouse();
  // With the loop as context object, the connection ends with it and cannot fire into a finished
  // call.
  QObject::connect(&widget, &QObject::destroyed, &loop, [this, &loop] {
    CancelTrack();
    loop.quit();
  });
  loop.exec();
  qApp->removeEventFilter(&filter);
  // The widget may have died inside the loop, so the grab is released through the guard.
  if (guard && grab) guard->releaseMouse();
  // The loop can also end without a release or Esc, for example when the application quits; the
  // drag is then undone.
  if (tracking()) CancelTrack();
  return filter.changed;
}

// False covers a press that hit nothing as well as a drag that was cancelled or changed nothing.
bool RectTracker::Track(QWidget& widget, QPoint point, bool allowInvert) {
  if (!BeginTrack(point, allowInvert)) return false;
  return RunLoop(widget);
}

// Has no hit test, so unlike Track it enters the loop wherever the press was.
bool RectTracker::TrackRubberBand(QWidget& widget, QPoint point, bool allowInvert) {
  BeginRubberBand(point, allowInvert);
  return RunLoop(widget);
}

}  // namespace framework::ui
