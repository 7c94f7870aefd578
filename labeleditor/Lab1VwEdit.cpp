/*
 * Turns mouse, key and menu input into changes of one CTovLabel: select, drag, insert, edit,
 * reorder and delete its fields, with undo. Input arrives in client coordinates, becomes view
 * coordinates by adding the scroll position, and then label units through the label's own
 * conversions, where y grows upward. The selection is kept twice, as m_SelRect in view and
 * m_Tracker.m_Rect in client coordinates, and both must be updated together. OnInitialUpdate has
 * to supply the label first; until then the commands do nothing to it. Scrolling, repainting,
 * dialogs and the modified mark go through EditViewHost.
 */
#include "labeleditor/Lab1VwEdit.h"

#include <algorithm>
#include <cmath>

#include "labeleditor/EditTexts.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/LabelContext.h"
#include "labelmodel/LabelUi.h"
#include "labelmodel/PrintID.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/TovLabel.h"

namespace labeleditor {

using labelmodel::CItemType;
using labelmodel::CPrintID;

namespace {
// Marks "no selection": it has no area and lies outside the page. OnScrolled compares against this
// exact value.
constexpr Rect kNoRect{-10, -10, -10, -10};

// An operand without area is ignored, so the empty store area of a reverse-feed label does not
// stretch the drag bound to 0,0.
Rect Unite(const Rect& a, const Rect& b) {
  if (a.Width() <= 0 || a.Height() <= 0) return b;
  if (b.Width() <= 0 || b.Height() <= 0) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}
// Right and bottom edges are excluded. The outline's bottom is the store area's top, so a point on
// that shared line belongs to the store area alone.
bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

struct SubLabelCmd {
  uint32_t id;
  int n;
};
// The ids have gaps (32828 and 32831 are absent), hence a table. Rows must stay in order 1 to 8,
// because SubLabelCommand indexes by n - 1.
constexpr SubLabelCmd kSubLabelCmds[] = {{32824, 1}, {32825, 2}, {32826, 3}, {32827, 4},
                                         {32829, 5}, {32830, 6}, {32832, 7}, {32833, 8}};
struct InsertCmd {
  uint32_t id;
  int kind;
};
constexpr InsertCmd kInsertCmds[] = {
    {kCmdInsertText, labelmodel::kKindText},        {kCmdInsertNumeric, labelmodel::kKindNumeric},
    {kCmdInsertDate, labelmodel::kKindDate},        {kCmdInsertBarCode, labelmodel::kKindBarCode},
    {kCmdInsertTitle, labelmodel::kKindFieldTitle}, {kCmdInsertImage, labelmodel::kKindLogo},
    {kCmdInsertLineBox, labelmodel::kKindLineBox},  {kCmdInsertTime, labelmodel::kKindTime},
    {kCmdInsertGraph, labelmodel::kKindGraph},      {kCmdInsertRegCode, labelmodel::kKindRegCode},
    {kCmdInsertUserDefined, labelmodel::kKindUserDefined},
};
}  // namespace

// Returns 0 for a foreign id, so callers can use the result directly as a condition.
int SubLabelOfCommand(uint32_t id) {
  for (const auto& c : kSubLabelCmds)
    if (c.id == id) return c.n;
  return 0;
}
uint32_t SubLabelCommand(int n) {
  return n >= 1 && n <= 8 ? kSubLabelCmds[n - 1].id : 0;
}
// Returns -1 for a foreign id; callers test for >= 0, which leaves 0 usable as a kind.
int InsertKindOfCommand(uint32_t id) {
  for (const auto& c : kInsertCmds)
    if (c.id == id) return c.kind;
  return -1;
}

CLab1VwEdit::CLab1VwEdit(EditViewHost& host) : m_Host(host) {
  m_Tracker.m_Rect = kNoRect;
}

// ---------------------------------------------------------------- geometry

int CLab1VwEdit::ZoomScale(int value, bool horizontal) const {
  // Zoom is a percentage and the result is cut toward zero: 15 at zoom 50 gives 7. Without a label
  // the value passes through unscaled.
  if (!m_pLabel) return value;
  const double zoom = horizontal ? m_pLabel->m_Grid.m_ZoomH : m_pLabel->m_Grid.m_ZoomV;
  return static_cast<int>(value * zoom * 0.01);
}

// False after a reverse-feed layout, where CalcLayout empties the area.
bool CLab1VwEdit::HasStoreNameArea() const {
  return m_StoreArea.Width() > 0 || m_StoreArea.Height() > 0;
}

// Recomputes every view rectangle from label size, zoom and feed direction. Must run again after
// any of these change; UpdateScrollSizes does that and tells the host.
void CLab1VwEdit::CalcLayout() {
  CTovLabel* lab = m_pLabel;
  if (!lab) return;
  // Grid and zoom may come from a file: keep them in range before any
  // division or paint loop uses them.
  lab->m_Grid.Clamp();
  lab->SetDisplayOrigin(kCaptionMargin);
  const auto& gen = lab->Ctx().Gen();
  // The origin is the label's bottom left corner on screen, so the top edge is y0 - h.
  const int x0 = ZoomScale(lab->m_OriginX, true), y0 = ZoomScale(lab->m_OriginY, false);
  const int w = ZoomScale(lab->m_Width, true), h = ZoomScale(lab->m_Height, false);
  if (gen.m_ReverseFeed) {
    m_Outline = {x0, y0 - h, x0 + w, y0};
    m_StoreArea = {};
  } else {
    // The preprinted strip is cut from the bottom of the label. With y0 = 220, h = 200 and s = 30
    // the outline spans 20 to 190 and the store area 190 to 220.
    const int s = ZoomScale(gen.m_PreprintLength, false);
    m_Outline = {x0, y0 - h, x0 + w, y0 - s};
    m_StoreArea = {x0, y0 - s, x0 + w, y0};
  }
  m_Extent = m_BitmapRect = m_Outline;
  if (lab->m_ShowBackground) {
    const int bw = ZoomScale(lab->m_BgWidth, true), bh = ZoomScale(lab->m_BgHeight, false);
    const int bx = ZoomScale(lab->m_BgOffsetX, true), by = ZoomScale(lab->m_BgOffsetY, false);
    // Positive offsets move the bitmap left and up, so the extent grows that way. Negative ones
    // move it right and down, which the std::max lines below take care of.
    if (bx > 0) m_Extent.left -= bx;
    m_BitmapRect.left = m_Outline.left - bx;
    if (by > 0) m_Extent.top -= by;
    m_BitmapRect.top = m_Outline.top - by;
    // A background without a size of its own takes that of the outline.
    m_BitmapRect.right = m_BitmapRect.left + (bw > 0 ? bw : m_Outline.Width());
    m_BitmapRect.bottom = m_BitmapRect.top + (bh > 0 ? bh : m_Outline.Height());
    m_Extent.right = std::max(m_Extent.right, m_BitmapRect.right);
    m_Extent.bottom = std::max(m_Extent.bottom, m_BitmapRect.bottom);
  }
}

// The layout comes first, so that the host sees the new extent when it is notified.
void CLab1VwEdit::UpdateScrollSizes() {
  CalcLayout();
  m_Host.LayoutChanged();
}

// Adding left to right repeats the left margin on the far side: an extent from 20 to 120 gives a
// width of 140.
Size CLab1VwEdit::TotalSize() const {
  return {m_Extent.left + m_Extent.right, m_Extent.top + m_Extent.bottom};
}

// Returns the grid points to paint within clip, in view coordinates. Points lie on multiples of
// the step counted from the view's zero, not from the label's corner.
std::vector<Point> CLab1VwEdit::GridDots(const Rect& clip) const {
  std::vector<Point> dots;
  if (!m_pLabel || !m_pLabel->m_Grid.m_DisplayGrid) return dots;
  const Rect c{std::max(clip.left, m_Outline.left), std::max(clip.top, m_Outline.top),
               std::min(clip.right, m_Outline.right), std::min(clip.bottom, m_Outline.bottom)};
  if (c.left >= c.right || c.top >= c.bottom) return dots;
  // A small grid at low zoom can scale to 0, which would divide by zero below and keep the loops
  // from advancing.
  const int sx = std::max(1, ZoomScale(m_pLabel->m_Grid.m_GridWidth, true));
  const int sy = std::max(1, ZoomScale(m_pLabel->m_Grid.m_GridHeight, false));
  // First multiple at or just before the clip edge, but strictly past the outline edge. With step
  // 8 and edge 20, from = 20 gives 16, which is raised to 24; from = 50 gives 48.
  auto first = [](int from, int edge, int step) {
    int v = from / step * step;
    if (v <= edge) v = (edge / step + 1) * step;
    return v;
  };
  const int x0 = first(c.left, m_Outline.left, sx);
  const int y0 = first(c.top, m_Outline.top, sy);
  if (x0 >= c.right || y0 >= c.bottom) return dots;
  // Rounded-up counts per axis, so the vector never regrows: from 24 to 50 in steps of 8 makes (26
  // + 7) / 8 = 4 points.
  dots.reserve(static_cast<size_t>((c.right - x0 + sx - 1) / sx) *
               static_cast<size_t>((c.bottom - y0 + sy - 1) / sy));
  for (int y = y0; y < c.bottom; y += sy)
    for (int x = x0; x < c.right; x += sx) dots.push_back({x, y});
  return dots;
}

// Widens one side of total until it has the page's proportions, so the label prints undistorted. A
// 2000 x 1000 page with total 100 x 100 gives 200 x 100; a 1000 x 2000 page gives 100 x 200.
// Non-positive sizes return total unchanged.
Size CLab1VwEdit::PrintWindowExtent(int horzRes, int vertRes, Size total) {
  if (horzRes <= 0 || vertRes <= 0 || total.cx <= 0 || total.cy <= 0) return total;
  if (static_cast<double>(horzRes) / vertRes >= static_cast<double>(total.cx) / total.cy)
    return {static_cast<int>(static_cast<double>(horzRes) * total.cy / vertRes), total.cy};
  return {total.cx, static_cast<int>(static_cast<double>(vertRes) * total.cx / horzRes)};
}

// ---------------------------------------------------------------- selection

Point CLab1VwEdit::ToView(Point c) const {
  const Point s = m_Host.ScrollPosition();
  return {c.x + s.x, c.y + s.y};
}

Rect CLab1VwEdit::ToClient(const Rect& v) const {
  const Point s = m_Host.ScrollPosition();
  return {v.left - s.x, v.top - s.y, v.right - s.x, v.bottom - s.y};
}

// View coordinates, with edges possibly in reverse order; FieldPaintRect sorts them. Needs a
// label, as there is no check here.
Rect CLab1VwEdit::FieldViewRect(const CPrintObj& f) const {
  return m_pLabel->LabelToDeviceRect(f.m_Rect);
}

// Edges are sorted before the overhang is added; on a reversed rectangle it would shrink the area
// instead of widening it.
Rect CLab1VwEdit::FieldPaintRect(const CPrintObj& f) const {
  Rect r = FieldViewRect(f);
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  const int o = f.DrawOverhang();
  return {r.left - o, r.top - o, r.right + o, r.bottom + o};
}

void CLab1VwEdit::InvalidateField(const CPrintObj& f) {
  m_Host.InvalidateView(FieldPaintRect(f));
}

// Binds the view to its label; a null label is accepted and leaves the view idle. labelIndex
// counts from 0, while the send command passes it on plus 1.
void CLab1VwEdit::OnInitialUpdate(CTovLabel* label, int labelIndex) {
  m_pLabel = label;
  m_LabelIndex = labelIndex;
  m_Tracker.m_pLabel = label;
  if (!label) return;
  // The layout must exist before the loop, which places the frame of a field already selected.
  UpdateScrollSizes();
  for (auto& f : label->m_PrintObjs) {
    label->FitObject(*f);
    label->StoreObjectGeometry(*f);
    if (f->m_Selected) ShowSelected(*f);
  }
  const int h = label->m_Height;
  // A 20 x 20 box in label units, 10 from the left and 10 below the top edge. As y grows upward,
  // height 200 puts it between 170 and 190.
  m_InsertPos = {10, h - 30, 30, h - 10};
  UpdateStatusText();
}

// Print id 0 marks a disabled field, which is never visible. Otherwise one enabled sub-label
// containing the field is enough. A field in no sub-label shows only while all eight are enabled,
// and vanishes when one is switched off.
bool CLab1VwEdit::IsFieldVisible(const CPrintObj& f) const {
  if (f.m_PrintID == 0 || !m_pLabel) return false;
  bool all = true;
  for (int i = 0; i < 8; ++i) {
    if (m_pLabel->m_SubLabelEnabled[i] && f.m_SubLabel[i]) return true;
    all = all && m_pLabel->m_SubLabelEnabled[i];
  }
  return all;
}

void CLab1VwEdit::SetTrackerFlags(const CPrintObj& f) {
  const CItemType* unit = f.GetItemType();
  m_Tracker.m_BarCode = unit && unit->m_Kind == labelmodel::kKindBarCode;
  m_Tracker.m_Resizable = f.HasSizeProperties();
}

// Sets the flag and both selection rectangles, but leaves other selected fields alone; callers
// deselect those first. Calling it again on the same field refreshes the rectangles after a move.
void CLab1VwEdit::ShowSelected(CPrintObj& f) {
  f.m_Selected = true;
  m_SelRect = FieldViewRect(f);
  // All it covers: a selected line or box is not drawn, only its tracker.
  InvalidateField(f);
  m_Tracker.m_Rect = ToClient(m_SelRect);
  SetTrackerFlags(f);
}

void CLab1VwEdit::DeselectField(CPrintObj& f) {
  f.m_Selected = false;
  InvalidateField(f);
}

// Clears only the frame rectangles. The field's m_Selected flag stays, so use DeselectField for
// that.
void CLab1VwEdit::ResetSelection() {
  m_SelRect = kNoRect;
  m_Tracker.m_Rect = kNoRect;
}

// Makes f the sole selection; null or a hidden field just clears it. Passing the field already
// selected is useful: it recomputes the frame, or drops the selection if the field has become
// hidden.
void CLab1VwEdit::SelectField(CPrintObj* f) {
  if (!m_pLabel) return;
  if (CPrintObj* sel = m_pLabel->GetFirstSelected()) DeselectField(*sel);
  ResetSelection();
  if (f && IsFieldVisible(*f)) ShowSelected(*f);
  UpdateStatusText();
}

CPrintObj* CLab1VwEdit::SelectAtPoint(Point view) {
  if (!m_pLabel) return nullptr;
  const Point p = m_pLabel->DeviceToLabelPoint(view);
  ResetSelection();
  CPrintObj* found = nullptr;
  // The first hit in list order wins. The loop continues after it, because a field selected
  // earlier may stand further down and must still be deselected.
  for (auto& f : m_pLabel->m_PrintObjs) {
    if (!found && IsFieldVisible(*f) && f->HitTest(p)) {
      found = f.get();
      ShowSelected(*f);
    } else if (f->m_Selected) {
      DeselectField(*f);
    }
  }
  UpdateStatusText();
  return found;
}

std::string CLab1VwEdit::StatusText() const {
  CPrintObj* sel = m_pLabel ? m_pLabel->GetFirstSelected() : nullptr;
  if (!sel) return kReadyText;
  const CItemType* unit = sel->GetItemType();
  if (!unit) return "Unknown";
  const CPrintID* pid = sel->GetPrintID();
  if (!pid) return unit->m_Name;
  return unit->m_Name + " :  " + pid->m_Name;
}

void CLab1VwEdit::UpdateStatusText() {
  m_Host.SetStatusText(StatusText());
}

void CLab1VwEdit::ResetStatusText() {
  m_Host.SetStatusText(kReadyText);
}

void CLab1VwEdit::SelectNextField() {
  if (!m_pLabel) return;
  // Forgets the click point, so the space key does nothing until the next click.
  m_LastClick = {-1, -1};
  auto& objs = m_pLabel->m_PrintObjs;
  CPrintObj* next = nullptr;
  auto selIt = std::find_if(objs.begin(), objs.end(), [](const auto& f) { return f->m_Selected; });
  if (selIt == objs.end()) {
    for (auto& f : objs)
      if (IsFieldVisible(*f)) {
        next = f.get();
        break;
      }
  } else {
    // Past the last visible field next stays null and the selection is cleared; the following call
    // then starts again at the first one.
    for (auto it = selIt + 1; it != objs.end(); ++it)
      if (IsFieldVisible(**it)) {
        next = it->get();
        break;
      }
  }
  SelectField(next);
  // SelectField can refuse a field, so the flag is checked before scrolling to it.
  if (next && next->m_Selected) ScrollIntoView(*next);
  UpdateStatusText();
}

// Mirror of SelectNextField: without a selection it starts from the end of the list, and before
// the first visible field it clears the selection.
void CLab1VwEdit::SelectPreviousField() {
  if (!m_pLabel) return;
  m_LastClick = {-1, -1};
  auto& objs = m_pLabel->m_PrintObjs;
  CPrintObj* prev = nullptr;
  auto selIt = std::find_if(objs.begin(), objs.end(), [](const auto& f) { return f->m_Selected; });
  if (selIt == objs.end()) {
    for (auto it = objs.rbegin(); it != objs.rend(); ++it)
      if (IsFieldVisible(**it)) {
        prev = it->get();
        break;
      }
  } else {
    for (auto it = selIt; it != objs.begin();) {
      // Stepping back before the test skips the selected field itself and still reaches the first
      // element.
      --it;
      if (IsFieldVisible(**it)) {
        prev = it->get();
        break;
      }
    }
  }
  SelectField(prev);
  if (prev && prev->m_Selected) ScrollIntoView(*prev);
  UpdateStatusText();
}

// Cycles through the fields stacked under the last click. If A and C of A, B, C are hit, the
// selection goes from A to C and back to A.
void CLab1VwEdit::SelectNextAtPoint() {
  if (!m_pLabel) return;
  auto& objs = m_pLabel->m_PrintObjs;
  auto selIt = std::find_if(objs.begin(), objs.end(), [](const auto& f) { return f->m_Selected; });
  if (selIt == objs.end()) return;
  const Point p = m_pLabel->DeviceToLabelPoint(m_LastClick);
  CPrintObj* old = selIt->get();
  // The hit test of the selected field is 2 units larger: test before
  // deselecting.
  auto hits = [&](const CPrintObj& f) { return IsFieldVisible(f) && f.HitTest(p); };
  CPrintObj* next = nullptr;
  for (auto it = selIt + 1; it != objs.end() && !next; ++it)
    if (hits(**it)) next = it->get();
  if (!next) {
    // The wrapped search covers the old field too, now with its normal hit area. If nothing else
    // lies under the point, it is found again and stays selected.
    DeselectField(*old);
    for (auto& f : objs)
      if (hits(*f)) {
        next = f.get();
        break;
      }
  }
  SelectField(next ? next : nullptr);
  if (next && next->m_Selected) ScrollIntoView(*next);
  UpdateStatusText();
}

// Scrolls only when needed, and then puts the field 10 units from the top left of the window.
void CLab1VwEdit::ScrollIntoView(const CPrintObj& f) {
  Rect r = FieldViewRect(f);
  // A horizontal or vertical line has no thickness and would never intersect the window, so it
  // gets one unit on each side.
  if (r.Width() == 0 || r.Height() == 0) r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  const Point s = m_Host.ScrollPosition();
  const Size c = m_Host.ClientSize();
  const Rect client{s.x, s.y, s.x + c.cx, s.y + c.cy};
  const Rect in{std::max(r.left, client.left), std::max(r.top, client.top),
                std::min(r.right, client.right), std::min(r.bottom, client.bottom)};
  // Full height and any part of the width in view is enough to stay put.
  if (in.left < in.right && in.top < in.bottom && in.Height() >= r.Height()) return;
  m_Host.ScrollTo({r.left - 10, r.top - 10});
  OnScrolled();
  m_Host.InvalidateAll();
}

// Has to follow each scroll: m_SelRect is in view coordinates and stays valid, but the tracker's
// client rectangle does not.
void CLab1VwEdit::OnScrolled() {
  if (m_SelRect == kNoRect) {
    m_Tracker.m_Rect = kNoRect;
    return;
  }
  m_Host.InvalidateView(m_SelRect);
  m_Tracker.m_Rect = ToClient(m_SelRect);
}

// ---------------------------------------------------------------- mouse

void CLab1VwEdit::OnLButtonDown(Point client) {
  // With an insert tool active, a press starts a rubber band. Otherwise it selects the field under
  // the pointer and begins dragging it.
  if (!m_pLabel) return;
  const Point view = ToView(client);
  const int tool = m_Host.CurrentTool();
  if (tool >= 0) {
    const bool inOutline = Contains(m_Outline, view);
    // The area where the band starts is remembered, since OnMouseMove snaps within that one for
    // the whole drag.
    if (inOutline || (HasStoreNameArea() && Contains(m_StoreArea, view))) {
      m_Band = {view.x, view.y, view.x, view.y};
      m_BandStart = view;
      m_BandActive = true;
      m_BandInOutline = inOutline;
    }
    return;
  }
  m_LastClick = view;
  CPrintObj* f = SelectAtPoint(view);
  const CPrintID* pid = nullptr;
  const CItemType* unit = nullptr;
  // A field without a complete definition can be selected but not dragged.
  if (!f || !f->GetDefinition(pid, unit) || !pid) return;
  // EndDrag changes the field without saving a state, so it must be saved here.
  SaveUndoState();
  int handle = m_Tracker.HitTest(client);
  // A press inside the field but on no handle moves the whole field.
  if (handle == kHitNothing) handle = kHitMiddle;
  // A store name text in its strip responds to the left and right handles alone; moving it or
  // changing its height is refused.
  if (HasStoreNameArea() && pid->m_Special == labelmodel::kSpecialStoreName &&
      unit->m_Kind == labelmodel::kKindText && handle != kHitLeft && handle != kHitRight)
    return;
  // Tracking runs in client coordinates, and EndDrag uses this saved scroll position to get back
  // to the view.
  m_Tracker.m_Scroll = m_Host.ScrollPosition();
  m_Tracker.m_StartRect = m_SelRect;
  m_Tracker.m_Bound = Unite(m_Outline, m_StoreArea);
  auto [nw, nh] = f->CalcDefaultSize(*unit);
  // Orientations 2 and 4 exchange width and height, so the minimum size must be exchanged as well.
  if (f->m_Orient == 2 || f->m_Orient == 4) std::swap(nw, nh);
  m_Tracker.m_MinWidth = ZoomScale(nw, true);
  m_Tracker.m_MinHeight = ZoomScale(nh, false);
  // When set, EndDrag takes the dragged height as the label's product name area height.
  m_Tracker.m_TextLineSnap = m_pLabel->m_ProductNameArea &&
                             pid->m_Special == labelmodel::kSpecialProductName &&
                             unit->m_Kind == labelmodel::kKindText;
  SetTrackerFlags(*f);
  m_Tracker.BeginTrack(handle, client);
  m_pDragged = f;
}

void CLab1VwEdit::OnMouseMove(Point client) {
  if (m_Tracker.IsTracking()) {
    // Invalidated before and after the move, so that the old frame is erased and the new one
    // drawn.
    m_Host.InvalidateView({m_Tracker.m_Rect.left + m_Tracker.m_Scroll.x,
                           m_Tracker.m_Rect.top + m_Tracker.m_Scroll.y,
                           m_Tracker.m_Rect.right + m_Tracker.m_Scroll.x,
                           m_Tracker.m_Rect.bottom + m_Tracker.m_Scroll.y});
    m_Tracker.TrackMove(client);
    m_Host.InvalidateView({m_Tracker.m_Rect.left + m_Tracker.m_Scroll.x,
                           m_Tracker.m_Rect.top + m_Tracker.m_Scroll.y,
                           m_Tracker.m_Rect.right + m_Tracker.m_Scroll.x,
                           m_Tracker.m_Rect.bottom + m_Tracker.m_Scroll.y});
    return;
  }
  if (!m_BandActive || !m_pLabel) return;
  const Point view = ToView(client);
  const Rect& into = m_BandInOutline ? m_Outline : m_StoreArea;
  Point p = m_pLabel->SnapPoint(view.x, view.y, into, false);
  // The band only grows right and down. Starting at x = 50, a pointer at 30 gives a right edge of
  // 51.
  if (p.x < m_BandStart.x) p.x = m_BandStart.x + 1;
  if (p.y < m_BandStart.y) p.y = m_BandStart.y + 1;
  m_Host.InvalidateView(m_Band);
  m_Band = {m_BandStart.x, m_BandStart.y, p.x, p.y};
  m_Host.InvalidateView(m_Band);
}

// Writes the tracked frame back to the field. An unchanged drag, or a field without a definition,
// only puts the tracker back on the selection.
void CLab1VwEdit::EndDrag() {
  CPrintObj* f = m_pDragged;
  m_pDragged = nullptr;
  const bool changed = m_Tracker.EndTrack();
  const CPrintID* pid = nullptr;
  const CItemType* unit = nullptr;
  if (!changed || !f || !f->GetDefinition(pid, unit) || !pid) {
    m_Tracker.m_Rect = ToClient(m_SelRect);
    return;
  }
  const Rect bound = Unite(m_Outline, m_StoreArea);
  m_Host.InvalidateView({bound.left - 1, bound.top - 1, bound.right, bound.bottom});
  const Point s = m_Tracker.m_Scroll;
  const Rect& t = m_Tracker.m_Rect;
  // Client to view by the scroll saved at the press, then to label units.
  f->m_Rect = m_pLabel->DeviceToLabelRect({t.left + s.x, t.top + s.y, t.right + s.x, t.bottom + s.y});
  // Automatic size overrides whatever size was dragged.
  if (f->m_AutoSize) f->ApplyDefaultSize(*unit);
  m_pLabel->FitObject(*f);
  m_pLabel->StoreObjectGeometry(*f);
  if (m_Tracker.m_TextLineSnap)
    m_pLabel->m_ProductNameAreaHeight = static_cast<uint16_t>(std::max(0, f->m_Rect.Height()));
  else
    m_pLabel->OnObjectChanged(*f);
  // Taken from the field again rather than from the tracker, since the steps above can change its
  // rectangle.
  m_SelRect = FieldViewRect(*f);
  m_Tracker.m_Rect = ToClient(m_SelRect);
  m_Host.SetModified();
}

void CLab1VwEdit::OnLButtonUp(Point client) {
  if (m_Tracker.IsTracking()) {
    // The release point counts even if no move was reported for it.
    m_Tracker.TrackMove(client);
    EndDrag();
    return;
  }
  if (!m_BandActive) return;
  m_BandActive = false;
  const int tool = m_Host.CurrentTool();
  if (tool >= 0) {
    // InsertField reads m_Band and saves no undo state itself; both of its callers do so first.
    SaveUndoState();
    InsertField(tool);
    m_Host.ResetTool();
  }
  m_Host.InvalidateView(m_Band);
}

// A double click on empty space leaves nothing selected, and EditSelection then opens the label's
// own properties.
void CLab1VwEdit::OnLButtonDblClk(Point client) {
  const Point view = ToView(client);
  m_LastClick = view;
  SelectAtPoint(view);
  EditSelection();
}

// ---------------------------------------------------------------- keys

void CLab1VwEdit::MoveSelected(int dx, int dy) {
  CPrintObj* f = m_pLabel ? m_pLabel->GetFirstSelected() : nullptr;
  if (!f) return;
  SaveUndoState();
  // Repaints the old place while m_Rect still holds it; ShowSelected repaints the new one.
  InvalidateField(*f);
  f->m_Rect = {f->m_Rect.left + dx, f->m_Rect.top + dy, f->m_Rect.right + dx,
               f->m_Rect.bottom + dy};
  m_pLabel->FitObject(*f);
  m_pLabel->StoreObjectGeometry(*f);
  ShowSelected(*f);
  m_pLabel->OnObjectChanged(*f);
  m_Host.SetModified();
}

// Returns false for keys left to the caller, which includes every key while an insert tool is
// active. A held arrow key moves by its repeat count in one step.
bool CLab1VwEdit::OnKeyDown(EditKey key, int repeat) {
  if (m_Host.CurrentTool() >= 0) return false;
  const int n = std::max(1, repeat);
  switch (key) {
    case EditKey::Enter: EditSelection(); return true;
    case EditKey::Escape: m_Host.CloseFrame(); return true;
    case EditKey::Space:
      // Keyboard selection sets the click point to -1, which disables cycling.
      if (m_LastClick.x >= 1) SelectNextAtPoint();
      return true;
    case EditKey::PageUp: m_Host.ScrollPage(0, -1); OnScrolled(); return true;
    case EditKey::PageDown: m_Host.ScrollPage(0, 1); OnScrolled(); return true;
    case EditKey::Left: MoveSelected(-n, 0); return true;
    case EditKey::Right: MoveSelected(n, 0); return true;
    // Up adds to y, since label units grow upward.
    case EditKey::Up: MoveSelected(0, n); return true;
    case EditKey::Down: MoveSelected(0, -n); return true;
    case EditKey::Delete: DeleteSelected(); return true;
    default: return false;
  }
}

// ---------------------------------------------------------------- undo

void CLab1VwEdit::SaveUndoState() {
  if (m_pLabel) m_Undo.Save(*m_pLabel);
}

// Used after undo and redo: the old frame need not match the restored label, so it is dropped
// before the layout is rebuilt.
void CLab1VwEdit::RelayoutAll() {
  ResetSelection();
  UpdateScrollSizes();
  m_Host.InvalidateAll();
  m_Host.RefreshFrame();
  UpdateStatusText();
}

void CLab1VwEdit::OnEditUndo() {
  if (!m_pLabel) return;
  if (m_Undo.Undo(*m_pLabel, m_Host.Document())) RelayoutAll();
}

void CLab1VwEdit::OnEditRedo() {
  if (!m_pLabel) return;
  if (m_Undo.Redo(*m_pLabel, m_Host.Document())) RelayoutAll();
}

// ---------------------------------------------------------------- field commands

void CLab1VwEdit::AdvanceInsertPosition() {
  // Staggers successive menu inserts by 15 units right and down. On a label 60 wide the right edge
  // goes 30, 45, 60; 75 would overrun, so it returns to the start.
  if (!m_pLabel) return;
  Rect& r = m_InsertPos;
  r = {r.left + 15, r.top - 15, r.right + 15, r.bottom - 15};
  const int h = m_pLabel->m_Height;
  if (r.right > m_pLabel->m_Width || r.top < 0) r = {10, h - 30, 30, h - 10};
}

// Inserts at m_Band, which the caller has to set. A full label or a cancelled choice adds nothing
// and leaves the modified mark alone.
void CLab1VwEdit::InsertField(int kind) {
  if (!m_pLabel) return;
  auto& ui = m_Host.Ui();
  const auto& ctx = m_pLabel->Ctx();
  const auto& gen = ctx.Gen();
  if (m_pLabel->m_PrintObjs.size() >= gen.m_MaxFields) {
    ui.Message(EditText(kMsgMaxFields));
    return;
  }
  // Room for one more packet is required: with a packet size of 64, a label at 1984 still passes
  // (2048), one at 2000 does not.
  if (ctx.Setup().IsModel9_11_13() && m_pLabel->GetScaleDataSize() + gen.m_FieldPacketSize > 2048) {
    ui.Message(EditText(kMsgDataAreaFull));
    return;
  }
  uint16_t printId = 0, unitType = 0;
  if (m_pLabel->ChoosePrintId(kind, printId, unitType, ui)) {
    const Rect r = m_pLabel->DeviceToLabelRect(m_Band);
    if (CPrintObj* f = m_pLabel->InsertPrintObj(r, unitType, printId, m_Host.Document(), ui)) {
      SelectField(f);
      m_Host.SetModified();
    }
  }
  UpdateStatusText();
}

void CLab1VwEdit::InsertFromMenu(int kind) {
  if (!m_pLabel) return;
  // No band was drawn, so the insert position stands in for it, converted to the view coordinates
  // InsertField expects.
  m_Band = m_pLabel->LabelToDeviceRect(m_InsertPos);
  SaveUndoState();
  InsertField(kind);
  AdvanceInsertPosition();
}

// Edits the selected field, or the label itself when none is selected. Only a confirmed dialog
// marks the document modified.
void CLab1VwEdit::EditSelection() {
  if (!m_pLabel) return;
  SaveUndoState();
  if (CPrintObj* f = m_pLabel->GetFirstSelected()) {
    // Taken before the dialog, because an edit may move the field and its old place still needs
    // repainting.
    const Rect before = FieldViewRect(*f);
    if (m_pLabel->EditPrintObj(*f, m_Host.Document(), m_Host.Ui())) {
      m_Host.InvalidateView(before);
      SelectField(f);
      m_Host.SetModified();
    }
    return;
  }
  if (m_pLabel->EditLabelProperties(m_Host.Document(), m_Host.Ui())) {
    UpdateScrollSizes();
    m_Host.InvalidateAll();
    if (CPrintObj* sel = m_pLabel->GetFirstSelected()) ShowSelected(*sel);
    // New label properties may change the space available, so each field is fitted again; the
    // selection frame is then taken from the fitted rectangle.
    for (auto& f : m_pLabel->m_PrintObjs) {
      m_pLabel->FitObject(*f);
      m_pLabel->StoreObjectGeometry(*f);
    }
    if (CPrintObj* sel = m_pLabel->GetFirstSelected()) ShowSelected(*sel);
    m_Host.RefreshFrame();
    m_Host.SetModified();
    m_Host.UpdateOtherViews();
  }
}

void CLab1VwEdit::DeleteSelected() {
  if (!m_pLabel) return;
  CPrintObj* f = m_pLabel->GetFirstSelected();
  if (f) {
    const CPrintID* pid = f->GetPrintID();
    // The store name field cannot be deleted; the user gets a message and the label stays as it
    // is.
    if (pid && pid->m_Special == labelmodel::kSpecialStoreName) {
      m_Host.Ui().Message(EditText(kMsgStoreNameDelete));
      UpdateStatusText();
      return;
    }
    SaveUndoState();
    // Must come before the removal: the returned owner is discarded, which destroys the field and
    // leaves f unusable.
    InvalidateField(*f);
    m_pLabel->RemovePrintObj(f);
    m_Host.SetModified();
    ResetSelection();
  }
  UpdateStatusText();
}

// Takes the field out of use but keeps it in the list: print id 0 marks it, and m_SavedPrintID
// holds the id it had.
void CLab1VwEdit::DisableSelected() {
  if (!m_pLabel) return;
  CPrintObj* f = m_pLabel->GetFirstSelected();
  if (!f) return;
  SaveUndoState();
  m_Host.SetModified();
  // Deselecting repaints the field's area, so it has to happen before the rectangle moves away.
  DeselectField(*f);
  ResetSelection();
  f->m_SavedPrintID = f->m_PrintID;
  f->m_PrintID = 0;
  // Position 9999 is written to both the property and the rectangle, and the width is kept.
  f->SetPropValue(labelmodel::kPropXPosition, 9999);
  const int w = f->m_Rect.Width();
  f->m_Rect.left = 9999;
  f->m_Rect.right = 9999 + w;
  UpdateStatusText();
}

void CLab1VwEdit::DefaultSize() {
  CPrintObj* f = m_pLabel ? m_pLabel->GetFirstSelected() : nullptr;
  const CPrintID* pid = nullptr;
  const CItemType* unit = nullptr;
  if (!f || !f->GetDefinition(pid, unit)) return;
  SaveUndoState();
  InvalidateField(*f);
  f->CalcDefaultSize(*unit);
  f->ApplyDefaultSize(*unit);
  m_pLabel->FitObject(*f);
  m_pLabel->StoreObjectGeometry(*f);
  ShowSelected(*f);
  m_pLabel->OnObjectChanged(*f);
  m_Host.SetModified();
}

// Front means the start of the list, which SelectAtPoint also searches first.
void CLab1VwEdit::ToFrontOrBack(bool front) {
  CPrintObj* f = m_pLabel ? m_pLabel->GetFirstSelected() : nullptr;
  if (!f) return;
  auto& objs = m_pLabel->m_PrintObjs;
  // The order is what the label-format record stores: a move is a change.
  const bool moves = front ? objs.front().get() != f : objs.back().get() != f;
  // Ownership moves through this local, so f stays valid until it is back in the list.
  auto owned = m_pLabel->RemovePrintObj(f);
  if (front)
    objs.insert(objs.begin(), std::move(owned));
  else
    objs.push_back(std::move(owned));
  ShowSelected(*f);
  if (moves) m_Host.SetModified();
  m_Host.InvalidateAll();
}

// A cut deletes only after a successful copy. DeleteSelected saves the undo state and may still
// refuse a store name.
void CLab1VwEdit::CopySelected(bool thenDelete) {
  CPrintObj* f = m_pLabel ? m_pLabel->GetFirstSelected() : nullptr;
  if (!f) return;
  if (m_pLabel->CopyPrintObjToClipboard(*f, m_Host.Ui()) && thenDelete) DeleteSelected();
}

void CLab1VwEdit::Paste() {
  if (!m_pLabel) return;
  SaveUndoState();
  if (CPrintObj* f = m_pLabel->PastePrintObjFromClipboard(m_Host.Document(), m_Host.Ui())) {
    SelectField(f);
    m_Host.SetModified();
    m_Host.InvalidateAll();
  }
}

void CLab1VwEdit::SubLabelOnly(int n) {
  if (!m_pLabel || n < 1 || n > 8) return;
  m_pLabel->m_SubLabelEnabled.fill(false);
  m_pLabel->m_SubLabelEnabled[n - 1] = true;
  // Selecting the same field again drops it if its sub-label has just been switched off.
  SelectField(m_pLabel->GetFirstSelected());
  m_Host.InvalidateAll();
}

// The dialog edits the label's grid in place; false means nothing to apply.
void CLab1VwEdit::ZoomOrGrid(bool zoom) {
  if (!m_pLabel) return;
  labelmodel::CGridSetup& g = m_pLabel->m_Grid;
  if (!(zoom ? m_Host.EditZoom(g) : m_Host.EditGrid(g))) return;
  g.Clamp();
  m_Host.SetMainGrid(g);
  UpdateScrollSizes();
  m_Host.InvalidateAll();
  if (zoom) {
    // Zoom changes the view position of the selected field, so its frame is recomputed.
    if (CPrintObj* sel = m_pLabel->GetFirstSelected())
      ShowSelected(*sel);
    else
      ResetSelection();
  }
}

void CLab1VwEdit::FieldTitles() {
  if (!m_pLabel) return;
  // The dialog works on copies, so cancelling leaves the label untouched.
  std::vector<std::string> texts = m_pLabel->m_FieldTitles;
  std::vector<uint16_t> attrs = m_pLabel->m_FieldTitleAttrs;
  if (!m_Host.EditFieldTitles(texts, attrs)) return;
  // Both attribute lists are padded with zeros before comparing. Three titles with attributes {5}
  // count as {5, 0, 0}, so missing entries alone are no change.
  attrs.resize(texts.size(), 0);
  std::vector<uint16_t> oldAttrs = m_pLabel->m_FieldTitleAttrs;
  oldAttrs.resize(m_pLabel->m_FieldTitles.size(), 0);
  const bool changed = texts != m_pLabel->m_FieldTitles || attrs != oldAttrs;
  m_pLabel->RemoveFieldTitles();
  m_pLabel->m_FieldTitles = std::move(texts);
  m_pLabel->m_FieldTitleAttrs = std::move(attrs);
  m_pLabel->m_FieldTitleAttrs.resize(m_pLabel->m_FieldTitles.size(), 0);
  // The map is built from the titles, so it follows their replacement.
  m_pLabel->BuildFieldTitleMap();
  if (changed) m_Host.SetModified();
  m_Host.InvalidateAll();
}

bool CLab1VwEdit::SomeFieldDisabled() const {
  if (!m_pLabel) return false;
  return std::any_of(m_pLabel->m_PrintObjs.begin(), m_pLabel->m_PrintObjs.end(),
                     [](const auto& f) { return f->m_PrintID == 0; });
}

// ---------------------------------------------------------------- command table

bool CLab1VwEdit::OnCommand(uint32_t id) {
  // Sub-label, insert and context ids are handled by range or table before the switch. False means
  // the id is not one of the view's commands.
  if (const int n = SubLabelOfCommand(id)) {
    SubLabelOnly(n);
    return true;
  }
  if (const int kind = InsertKindOfCommand(id); kind >= 0) {
    InsertFromMenu(kind);
    return true;
  }
  if (id >= kCtxCut && id < kCtxDisable + kContextMaxFields) return OnContextCommand(id);
  switch (id) {
    case kCmdUndo: OnEditUndo(); return true;
    case kCmdRedo: OnEditRedo(); return true;
    case kCmdCut: CopySelected(true); return true;
    case kCmdCopy: CopySelected(false); return true;
    case kCmdPaste: Paste(); return true;
    case kCmdDelete: DeleteSelected(); return true;
    case kCmdEditProperties: EditSelection(); return true;
    case kCmdDisable: DisableSelected(); return true;
    case kCmdEditDisabled:
      if (!m_pLabel) return true;
      // Saved before the dialog, which receives the label itself and not a copy.
      SaveUndoState();
      if (m_Host.EditDisabledFields(*m_pLabel)) {
        m_Host.InvalidateAll();
        m_Host.SetModified();
      }
      return true;
    case kCmdUnitList:
      if (m_pLabel && m_Host.ShowUnitList(*m_pLabel)) {
        // Earlier undo states are discarded once the unit list reports a change.
        ResetUndo();
        m_Host.SetModified();
        ResetSelection();
        m_Host.InvalidateAll();
      }
      return true;
    case kCmdFieldTitles: FieldTitles(); return true;
    case kCmdDump:
      if (m_pLabel) m_pLabel->DumpFieldList(m_Host.Ui());
      return true;
    case kCmdSubLabelAll:
      if (m_pLabel) m_pLabel->m_SubLabelEnabled.fill(true);
      m_Host.InvalidateAll();
      return true;
    case kCmdSubLabelDefine:
      if (m_pLabel) {
        // Edited as a copy, so that confirming without a change does not mark the document
        // modified.
        auto names = m_pLabel->m_SubLabelNames;
        if (m_Host.EditSubLabelNames(names)) {
          if (names != m_pLabel->m_SubLabelNames) m_Host.SetModified();
          m_pLabel->m_SubLabelNames = names;
          m_Host.RefreshFrame();
        }
      }
      return true;
    case kCmdZoom: ZoomOrGrid(true); return true;
    case kCmdGrid: ZoomOrGrid(false); return true;
    case kCmdSend:
    case kCmdSendButton: m_Host.SendLabel(m_LabelIndex + 1); return true;
    case kCmdDefaultSize: DefaultSize(); return true;
    case kCmdToFront: ToFrontOrBack(true); return true;
    case kCmdToBack: ToFrontOrBack(false); return true;
    case kCmdNextField: SelectNextField(); return true;
    case kCmdPrevField: SelectPreviousField(); return true;
    case kCmdPageLeft: m_Host.ScrollPage(-1, 0); OnScrolled(); return true;
    case kCmdPageRight: m_Host.ScrollPage(1, 0); OnScrolled(); return true;
    default: return false;
  }
}

bool CLab1VwEdit::IsCommandEnabled(uint32_t id) const {
  const bool selected = m_pLabel && m_pLabel->GetFirstSelected();
  if (const int n = SubLabelOfCommand(id)) {
    // The last enabled sub-label's command is disabled; the others stay available.
    if (!m_pLabel || !m_pLabel->m_SubLabelEnabled[n - 1]) return true;
    for (int i = 0; i < 8; ++i)
      if (i != n - 1 && m_pLabel->m_SubLabelEnabled[i]) return true;
    return false;
  }
  if (const int kind = InsertKindOfCommand(id); kind >= 0) {
    // The date command covers kinds 7 to 10 and is enabled when at least one of them can be
    // inserted.
    if (kind == labelmodel::kKindDate)
      return m_Host.CanInsertKind(7) || m_Host.CanInsertKind(8) || m_Host.CanInsertKind(9) ||
             m_Host.CanInsertKind(10);
    return m_Host.CanInsertKind(kind);
  }
  switch (id) {
    case kCmdUndo: return m_Undo.CanUndo();
    case kCmdRedo: return m_Undo.CanRedo();
    case kCmdCut:
    case kCmdCopy:
    case kCmdDelete:
    case kCmdDisable:
    case kCmdDefaultSize:
    case kCmdToFront:
    case kCmdToBack: return selected;
    case kCmdPaste: return m_Host.ClipboardHasObject();
    case kCmdUnitList:
    case kCmdDump: return m_pLabel != nullptr;
    case kCmdFieldTitles: return m_pLabel && m_pLabel->Ctx().Setup().IsModel9_11_13();
    case kCmdEditDisabled: return SomeFieldDisabled();
    // Ids without a condition count as enabled, including unknown ones.
    default: return true;
  }
}

bool CLab1VwEdit::IsCommandChecked(uint32_t id) const {
  const int n = SubLabelOfCommand(id);
  return n && m_pLabel && m_pLabel->m_SubLabelEnabled[n - 1];
}

std::string CLab1VwEdit::CommandText(uint32_t id) const {
  const int n = SubLabelOfCommand(id);
  if (!n || !m_pLabel) return {};
  return m_pLabel->m_SubLabelNames[n - 1];
}

// ---------------------------------------------------------------- context menu

ContextMenu CLab1VwEdit::PrepareContextMenu(Point client) {
  ContextMenu menu;
  // Holds plain pointers into the label's field list, so it is rebuilt for each menu.
  m_UnderCursor.clear();
  if (!m_pLabel) return menu;
  const Point view = ToView(client);
  m_LastClick = view;
  SelectAtPoint(view);
  const Point p = m_pLabel->DeviceToLabelPoint(view);
  for (auto& f : m_pLabel->m_PrintObjs)
    if (IsFieldVisible(*f) && f->HitTest(p)) m_UnderCursor.push_back(f.get());
  // Per-field entries are needed only when fields overlap; a single one is already selected.
  menu.multi = m_UnderCursor.size() >= 2;
  if (!menu.multi) return menu;
  for (size_t i = 0; i < m_UnderCursor.size() && i < kContextMaxFields; ++i) {
    const CPrintID* pid = nullptr;
    const CItemType* unit = nullptr;
    const bool ok = m_UnderCursor[i]->GetDefinition(pid, unit) && pid;
    // A field without a definition still takes a slot, because OnContextCommand uses the position
    // as an index into m_UnderCursor.
    menu.names.push_back(ok ? pid->m_Name : std::string());
    menu.hasEntry.push_back(ok);
  }
  return menu;
}

bool CLab1VwEdit::OnContextCommand(uint32_t id) {
  if (id < kCtxCut || id >= kCtxDisable + kContextMaxFields) return false;
  // Each action has a block of 20 ids, one per field: kCtxCut + 23 belongs to the block at kCtxCut
  // + 20, field index 3.
  const uint32_t group = kCtxCut + (id - kCtxCut) / 20 * 20;
  const size_t i = (id - kCtxCut) % 20;
  if (i >= kContextMaxFields) return false;
  // An index past the list leaves the current selection as the target.
  if (i < m_UnderCursor.size()) SelectField(m_UnderCursor[i]);
  switch (group) {
    case kCtxCut: CopySelected(true); break;
    case kCtxCopy: CopySelected(false); break;
    case kCtxEdit: EditSelection(); break;
    case kCtxDelete: DeleteSelected(); break;
    case kCtxDisable: DisableSelected(); break;
    default: return false;
  }
  return true;
}

}  // namespace labeleditor
