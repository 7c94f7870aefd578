// Hit codes with the handle mask, a drag through AdjustRect, Esc, and the
// modal drag as a view runs it from its mouse press.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "framework/ui/RectTracker.h"
#include "framework/ui/testsupport/Screenshot.h"

using framework::ui::RectTracker;
using Rect = RectTracker::Rect;

namespace {

// Refuses to resize and snaps moves to a 10-pixel grid, recording calls.
class SnapTracker : public RectTracker {
 public:
  using RectTracker::RectTracker;
  unsigned mask = 0xFF;
  int calls = 0;
  unsigned GetHandleMask() const override { return mask; }
  void AdjustRect(int handle, Rect& r) override {
    ++calls;
    if (handle == HitMiddle) {
      const int w = r.Width(), h = r.Height();
      r.left = (r.left + 5) / 10 * 10;
      r.top = (r.top + 5) / 10 * 10;
      r.right = r.left + w;
      r.bottom = r.top + h;
    } else {
      RectTracker::AdjustRect(handle, r);
    }
  }
};

class Canvas : public QWidget {
 public:
  RectTracker* tracker = nullptr;
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (tracker) tracker->Draw(p);
  }
};

void SendMouse(QWidget& w, QEvent::Type type, QPoint at) {
  QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(RectTracker, HitCodesFollowStyleAndHandleMask) {
  // Dotted line with handles inside, as the label view uses it (style 10).
  SnapTracker t(Rect{100, 100, 200, 160}, RectTracker::DottedLine | RectTracker::ResizeInside);
  struct Case {
    QPoint at;
    int all;      // mask 255
    int topBottom;  // mask 80
    int none;     // mask 0
  };
  const Case cases[] = {
      {{101, 101}, 0, 8, 8},   {{198, 101}, 1, 8, 8}, {{198, 158}, 2, 8, 8}, {{101, 158}, 3, 8, 8},
      {{150, 101}, 4, 4, 8},   {{198, 130}, 5, 8, 8}, {{150, 158}, 6, 6, 8}, {{101, 130}, 7, 8, 8},
      {{150, 130}, 8, 8, 8},   {{99, 130}, -1, -1, -1}, {{201, 161}, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
    t.mask = 255;
    EXPECT_EQ(t.HitTest(c.at), c.all);
    t.mask = 80;
    EXPECT_EQ(t.HitTest(c.at), c.topBottom);
    t.mask = 0;
    EXPECT_EQ(t.HitTest(c.at), c.none);
  }
  EXPECT_EQ(RectTracker::CursorFor(0), Qt::SizeFDiagCursor);
  EXPECT_EQ(RectTracker::CursorFor(1), Qt::SizeBDiagCursor);
  EXPECT_EQ(RectTracker::CursorFor(5), Qt::SizeHorCursor);
  EXPECT_EQ(RectTracker::CursorFor(6), Qt::SizeVerCursor);
  EXPECT_EQ(RectTracker::CursorFor(8), Qt::SizeAllCursor);

  // The default mask drops the edge handles of a small rectangle.
  RectTracker small(Rect{0, 0, 20, 20}, RectTracker::ResizeInside);
  EXPECT_EQ(small.GetHandleMask(), 0x0Fu);
  RectTracker wide(Rect{0, 0, 100, 20}, RectTracker::ResizeInside);
  EXPECT_EQ(wide.GetHandleMask(), 0x5Fu);
}

TEST(RectTracker, DragPassesEveryRectangleThroughAdjustRectAndEscRestores) {
  SnapTracker t(Rect{100, 100, 200, 160}, RectTracker::DottedLine | RectTracker::ResizeInside);
  // Move: grabbed at (150,130), dragged by (+23,+7): snapped to (120,110).
  ASSERT_TRUE(t.BeginTrack({150, 130}));
  EXPECT_EQ(t.trackedHandle(), RectTracker::HitMiddle);
  t.TrackTo({160, 133});
  t.TrackTo({173, 137});
  EXPECT_TRUE(t.EndTrack({173, 137}));
  EXPECT_EQ(t.rect, (Rect{120, 110, 220, 170}));
  EXPECT_GE(t.calls, 3);

  // Resize at the right edge beyond the left one: the minimum size holds
  // and the rectangle does not turn over.
  ASSERT_TRUE(t.BeginTrack({218, 140}));
  EXPECT_EQ(t.trackedHandle(), RectTracker::HitRight);
  t.TrackTo({50, 140});
  EXPECT_TRUE(t.EndTrack({50, 140}));
  EXPECT_EQ(t.rect, (Rect{120, 110, 132, 170}));

  // Esc in the middle of a drag puts the rectangle back.
  const Rect before = t.rect;
  ASSERT_TRUE(t.BeginTrack({121, 111}));
  t.TrackTo({10, 10});
  EXPECT_NE(t.rect, before);
  t.CancelTrack();
  EXPECT_EQ(t.rect, before);
  EXPECT_FALSE(t.tracking());

  // Without resize style only the middle can be dragged.
  RectTracker plain(Rect{0, 0, 50, 50}, RectTracker::SolidLine);
  EXPECT_EQ(plain.HitTest({1, 1}), RectTracker::HitMiddle);
  EXPECT_FALSE(plain.BeginTrack({60, 60}));
}

TEST(RectTracker, ModalTrackFollowsTheMouseUntilReleaseOrEsc) {
  Canvas canvas;
  canvas.resize(320, 240);
  SnapTracker t(Rect{100, 100, 200, 160}, RectTracker::DottedLine | RectTracker::ResizeInside);
  canvas.tracker = &t;
  canvas.show();
  framework::ui::test::SaveScreenshot(canvas, "framework_RectTracker");

  // Bottom-right handle dragged by (+30,+20), released.
  QTimer::singleShot(0, [&] {
    SendMouse(canvas, QEvent::MouseMove, {213, 168});
    SendMouse(canvas, QEvent::MouseMove, {228, 178});
    SendMouse(canvas, QEvent::MouseButtonRelease, {228, 178});
  });
  EXPECT_TRUE(t.Track(canvas, {198, 158}));
  EXPECT_EQ(t.rect, (Rect{100, 100, 230, 180}));

  // Esc during the drag: nothing changes.
  QTimer::singleShot(0, [&] {
    SendMouse(canvas, QEvent::MouseMove, {20, 20});
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &esc);
  });
  EXPECT_FALSE(t.Track(canvas, {150, 130}));
  EXPECT_EQ(t.rect, (Rect{100, 100, 230, 180}));

  // A new rectangle drawn with the rubber band.
  RectTracker band;
  band.minSize = QSize(0, 0);
  QTimer::singleShot(0, [&] {
    SendMouse(canvas, QEvent::MouseMove, {40, 30});
    SendMouse(canvas, QEvent::MouseButtonRelease, {60, 50});
  });
  EXPECT_TRUE(band.TrackRubberBand(canvas, {10, 10}, false));
  EXPECT_EQ(band.rect, (Rect{10, 10, 60, 50}));
}
