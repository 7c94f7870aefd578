/*
 * Works out where a selected field's rectangle goes while the mouse drags it. HitTest turns a
 * press into a hit code, BeginTrack keeps that code and the press point, each TrackMove proposes a
 * rectangle and passes it through AdjustRect, and EndTrack tells whether anything changed. m_Rect
 * and the mouse points are in client units, while m_StartRect and m_Bound are in view units, so
 * m_Scroll is added or taken off at each crossing.
 */
#include "labeleditor/FieldTracker.h"

#include <algorithm>

#include "labelmodel/TovLabel.h"

namespace labeleditor {

// Bit h of the mask stands for handle h, so 80 is 16 + 64, handles 4 and 6. Resizable wins when
// both flags are set.
int CFieldTracker::GetHandleMask() const {
  if (m_Resizable) return kAllHandles;
  if (m_BarCode) return kTopBottomHandles;
  return 0;
}

Rect CFieldTracker::HandleRect(int h) const {
  const Rect& r = m_Rect;
  const int s = kHandleSize;
  // With a rectangle from 0,0 to 100,40 and size 6, cx is 47 and cy is 17, so the right handle
  // covers 94,17 to 100,23.
  const int cx = (r.left + r.right - s) / 2, cy = (r.top + r.bottom - s) / 2;
  // Handles lie inside the rectangle.
  int x = r.left, y = r.top;
  switch (h) {
    case kHitTopLeft: x = r.left, y = r.top; break;
    case kHitTopRight: x = r.right - s, y = r.top; break;
    case kHitBottomRight: x = r.right - s, y = r.bottom - s; break;
    case kHitBottomLeft: x = r.left, y = r.bottom - s; break;
    case kHitTop: x = cx, y = r.top; break;
    case kHitRight: x = r.right - s, y = cy; break;
    case kHitBottom: x = cx, y = r.bottom - s; break;
    case kHitLeft: x = r.left, y = cy; break;
    default: break;
  }
  return {x, y, x + s, y + s};
}

int CFieldTracker::HitTest(Point p) const {
  const Rect& r = m_Rect;
  // The test has to come first: grown by one pixel below, the empty rectangle would still take a
  // hit at -10,-10.
  if (r.left == -10 && r.right == -10 && r.top == -10 && r.bottom == -10) return kHitNothing;
  auto in = [&](const Rect& q) {
    return p.x >= q.left && p.x < q.right && p.y >= q.top && p.y < q.bottom;
  };
  // A handle left out of the mask is skipped, so a press there counts as the inside and moves the
  // field.
  const int mask = GetHandleMask();
  // Corners first: on a small rectangle they overlap the edge handles.
  for (int h = 0; h < 8; ++h)
    if ((mask & (1 << h)) && in(HandleRect(h))) return h;
  // A line may be 0 or 1 pixel thick: the inside counts one pixel around it.
  const Rect grown{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  return in(grown) ? kHitMiddle : kHitNothing;
}

// Stores only the handle and the press point. The caller must have set m_StartRect, m_Scroll,
// m_Bound and the minimum sizes before the first TrackMove.
void CFieldTracker::BeginTrack(int handle, Point press) {
  m_Handle = handle;
  m_Press = press;
  m_Tracking = true;
}

void CFieldTracker::TrackMove(Point p) {
  if (!m_Tracking) return;
  // The offset is measured from the press, not from the last move, so snapping errors do not add
  // up. With a start left of 100, a scroll of 30, a press at 72 and the pointer at 80, the
  // proposed left is 70 + 8 = 78.
  const int dx = p.x - m_Press.x, dy = p.y - m_Press.y;
  Rect r{m_StartRect.left - m_Scroll.x, m_StartRect.top - m_Scroll.y,
         m_StartRect.right - m_Scroll.x, m_StartRect.bottom - m_Scroll.y};
  switch (m_Handle) {
    case kHitTopLeft: r.left += dx, r.top += dy; break;
    case kHitTopRight: r.right += dx, r.top += dy; break;
    case kHitBottomRight: r.right += dx, r.bottom += dy; break;
    case kHitBottomLeft: r.left += dx, r.bottom += dy; break;
    case kHitTop: r.top += dy; break;
    case kHitRight: r.right += dx; break;
    case kHitBottom: r.bottom += dy; break;
    case kHitLeft: r.left += dx; break;
    default: r.left += dx, r.right += dx, r.top += dy, r.bottom += dy; break;
  }
  AdjustRect(r);
  m_Rect = r;
}

// m_Rect keeps the last adjusted rectangle. A drag that snapped back to its start returns false,
// like a click without a move.
bool CFieldTracker::EndTrack() {
  m_Tracking = false;
  const Rect start{m_StartRect.left - m_Scroll.x, m_StartRect.top - m_Scroll.y,
                   m_StartRect.right - m_Scroll.x, m_StartRect.bottom - m_Scroll.y};
  return !(m_Rect == start);
}

void CFieldTracker::AdjustRect(Rect& r) const {
  const bool allowed = m_Resizable || (m_BarCode && (m_Handle == kHitTop || m_Handle == kHitBottom));
  // A field that may not be resized gets its start rectangle back as soon as the size differs. A
  // plain move keeps the size and goes on to the snapping below.
  if (!allowed && (r.Width() != m_StartRect.Width() || r.Height() != m_StartRect.Height())) {
    r = {m_StartRect.left - m_Scroll.x, m_StartRect.top - m_Scroll.y,
         m_StartRect.right - m_Scroll.x, m_StartRect.bottom - m_Scroll.y};
    return;
  }
  // To view units.
  r = {r.left + m_Scroll.x, r.top + m_Scroll.y, r.right + m_Scroll.x, r.bottom + m_Scroll.y};
  const labelmodel::CTovLabel* lab = m_pLabel;
  auto snap = [&](int x, int y, bool noSnap) {
    return lab ? lab->SnapPoint(x, y, m_Bound, noSnap) : Point{x, y};
  };
  // The minimum size moves the dragged edge and leaves the opposite one in place. With a minimum
  // of 20 and right at 100, a left of 95 becomes 80, and so does a left of 110 that was dragged
  // past the right edge.
  auto minLeft = [&] {
    if (r.Width() < m_MinWidth) r.left = r.right - m_MinWidth;
  };
  auto minRight = [&] {
    if (r.Width() < m_MinWidth) r.right = r.left + m_MinWidth;
  };
  auto minTop = [&] {
    if (r.Height() < m_MinHeight) r.top = r.bottom - m_MinHeight;
  };
  auto minBottom = [&] {
    if (r.Height() < m_MinHeight) r.bottom = r.top + m_MinHeight;
  };
  // Text lines matter only vertically, so the plain left and right handles do not call this, and
  // they pass false for noSnap.
  auto lines = [&](bool topEdge) {
    if (m_TextLineSnap && lab) lab->SnapRectToTextLines(topEdge, m_Bound.top, m_Bound.bottom, r);
  };
  const bool tl = m_TextLineSnap;
  switch (m_Handle) {
    case kHitTopLeft: {
      minLeft(), minTop();
      const Point p = snap(r.left, r.top, tl);
      r.left = p.x, r.top = p.y;
      lines(true);
      break;
    }
    case kHitTopRight: {
      minRight(), minTop();
      const Point p = snap(r.right, r.top, tl);
      r.right = p.x, r.top = p.y;
      lines(true);
      break;
    }
    case kHitBottomRight: {
      minRight(), minBottom();
      const Point p = snap(r.right, r.bottom, tl);
      r.right = p.x, r.bottom = p.y;
      lines(false);
      break;
    }
    case kHitBottomLeft: {
      minLeft(), minBottom();
      const Point p = snap(r.left, r.bottom, tl);
      r.left = p.x, r.bottom = p.y;
      lines(false);
      break;
    }
    case kHitTop:
      minTop();
      r.top = snap(r.left, r.top, tl).y;
      lines(true);
      break;
    case kHitRight:
      minRight();
      r.right = snap(r.right, r.top, false).x;
      break;
    case kHitBottom:
      minBottom();
      r.bottom = snap(r.left, r.bottom, tl).y;
      lines(false);
      break;
    case kHitLeft:
      minLeft();
      r.left = snap(r.left, r.top, false).x;
      break;
    default: {
      const int w = r.Width(), h = r.Height();
      // The bound shrinks by the field's size because only the top left corner is snapped. With a
      // bound of 0 to 200 and a width of 50, left may reach 150, which puts right at 200. A field
      // wider than the bound gets a range of no width at the bound's left edge.
      const Rect shrunk{m_Bound.left, m_Bound.top, std::max(m_Bound.left, m_Bound.right - w),
                        std::max(m_Bound.top, m_Bound.bottom - h)};
      const Point p = lab ? lab->SnapPoint(r.left, r.top, shrunk, false) : Point{r.left, r.top};
      r = {p.x, p.y, p.x + w, p.y + h};
      break;
    }
  }
  // Back to client units, as the caller expects.
  r = {r.left - m_Scroll.x, r.top - m_Scroll.y, r.right - m_Scroll.x, r.bottom - m_Scroll.y};
}

}  // namespace labeleditor
