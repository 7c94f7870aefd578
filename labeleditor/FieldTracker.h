#pragma once
// The selection tracker of the label editing view: a rectangle in client
// units with eight resize handles drawn inside it, hit codes 0 top-left,
// 1 top-right, 2 bottom-right, 3 bottom-left, 4 top, 5 right, 6 bottom,
// 7 left, 8 inside. A drag proposes rectangles from the press point and
// passes each through AdjustRect, which keeps the field's natural size,
// snaps to the grid inside the bound and, for the product-name area, to
// whole text lines. Toolkit-free: the view feeds it points and draws it.
#include <cstdint>

#include "labelmodel/DrawSink.h"

namespace labelmodel {
class CTovLabel;
}

namespace labeleditor {

using labelmodel::Point;
using labelmodel::Rect;

enum TrackerHit : int {
  kHitNothing = -1,
  kHitTopLeft = 0,
  kHitTopRight = 1,
  kHitBottomRight = 2,
  kHitBottomLeft = 3,
  kHitTop = 4,
  kHitRight = 5,
  kHitBottom = 6,
  kHitLeft = 7,
  kHitMiddle = 8,
};

class CFieldTracker {
 public:
  static constexpr int kHandleSize = 6;
  static constexpr int kAllHandles = 255;
  static constexpr int kTopBottomHandles = 80;  // bits of hits 4 and 6

  // Handles allowed: all when resizable, top and bottom for a bar code,
  // none otherwise (the field can only be moved).
  int GetHandleMask() const;
  // The hit code of a client point: a handle the mask allows, inside, or
  // kHitNothing. An empty rectangle (-10 on every edge) is never hit.
  int HitTest(Point p) const;
  // The client rectangle of handle h (0..7).
  Rect HandleRect(int h) const;

  // Drag: Begin stores the press point and the start rectangle; Move
  // proposes the rectangle the handle gives and adjusts it; End reports
  // whether the rectangle differs from the start one.
  void BeginTrack(int handle, Point press);
  void TrackMove(Point p);
  bool EndTrack();
  bool IsTracking() const { return m_Tracking; }

  // Adjusts a proposed client rectangle by the rules of the handle pressed.
  // scroll is the view's scroll position (view = client + scroll).
  void AdjustRect(Rect& r) const;

  Rect m_Rect{-10, -10, -10, -10};
  labelmodel::CTovLabel* m_pLabel = nullptr;
  Point m_Scroll;
  Rect m_StartRect;
  Rect m_Bound;
  int m_MinWidth = 0;
  int m_MinHeight = 0;
  int m_Handle = kHitMiddle;
  bool m_TextLineSnap = false;
  bool m_BarCode = false;
  bool m_Resizable = false;

 private:
  bool m_Tracking = false;
  Point m_Press;
};

}  // namespace labeleditor
