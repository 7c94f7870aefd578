// The editing view's geometry, tracker rules, selection, keys, commands and
// undo ring, driven headless through a scripted host.
#include <gtest/gtest.h>

#include <functional>

#include "labeleditor/EditTexts.h"
#include "labeleditor/FieldTracker.h"
#include "labeleditor/tests/EditViewFixture.h"

namespace labeleditor::testing {
namespace {

// Feeds hand-computed rectangles, clicks, keys and commands to the tracker and the editing view
// and compares the outcome with worked values. The tracker tests set its public fields themselves
// and call it without a view. The view tests put the fields they need beforehand on a label, open
// the view on it and then send input. The host carries scripted answers in, such as the current
// tool and the picked print ID, and carries traces out, such as the messages, the status text and
// the modified count. The undo tests compare whole snapshots of the label.
struct AdjustCase {
  const char* what;
  int handle;
  bool resizable, barCode, snap;
  Point scroll;
  Rect proposed;
  Rect expected;
};

// Proposed and expected rectangles are in client units, while the bound is in view units, which
// are client units plus the scroll position. In the scrolled row {-20,-30,30,0} plus scroll
// (10,20) is {-10,-10,40,20}; the bound pushes it to {0,0,50,30}, and taking the scroll off again
// gives {-10,-20,40,10}. Too small a size is corrected at the dragged edges: in the first row left
// becomes 100 - 20 = 80 and top 80 - 10 = 70, with the opposite corner fixed.
TEST(FieldTracker, AdjustRectByHandle) {
  Fixture fx(6);
  CTovLabel label(fx.ctx);
  const Rect start{50, 50, 100, 80};  // view units
  const AdjustCase cases[] = {
      {"top-left keeps the minimum by moving left and top", 0, true, false, false, {}, {95, 75, 100, 80}, {80, 70, 100, 80}},
      {"top-right moves right and top", 1, true, false, false, {}, {50, 75, 55, 80}, {50, 70, 70, 80}},
      {"bottom-right moves right and bottom", 2, true, false, false, {}, {50, 50, 55, 52}, {50, 50, 70, 60}},
      {"bottom-left moves left and bottom", 3, true, false, false, {}, {98, 50, 100, 52}, {80, 50, 100, 60}},
      {"top is held in the bound", 4, true, false, false, {}, {50, -5, 100, 80}, {50, 0, 100, 80}},
      {"right is held in the bound", 5, true, false, false, {}, {50, 50, 400, 80}, {50, 50, 300, 80}},
      {"bottom is held in the bound", 6, true, false, false, {}, {50, 50, 100, 450}, {50, 50, 100, 400}},
      {"left is held in the bound", 7, true, false, false, {}, {-30, 50, 100, 80}, {0, 50, 100, 80}},
      {"a move keeps the size inside the bound", 8, true, false, false, {}, {280, 390, 330, 420}, {250, 370, 300, 400}},
      {"a move snaps its corner to the grid", 8, true, false, true, {}, {53, 47, 103, 77}, {50, 50, 100, 80}},
      {"a grid snap of the right edge", 5, true, false, true, {}, {50, 50, 117, 80}, {50, 50, 120, 80}},
      {"client units follow the scroll position", 8, true, false, false, {10, 20}, {-20, -30, 30, 0}, {-10, -20, 40, 10}},
      {"a field without size properties only moves", 2, false, false, false, {}, {50, 50, 90, 70}, {50, 50, 100, 80}},
      {"a bar code resizes at its bottom", 6, false, true, false, {}, {50, 50, 100, 95}, {50, 50, 100, 95}},
      {"a bar code does not resize at its right", 5, false, true, false, {}, {50, 50, 120, 80}, {50, 50, 100, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The label is shared by the rows, so each row writes the snap flag even when it is off;
    // otherwise a snapping row would change the rows after it. The tracker is built anew for each
    // row.
    label.m_Grid.m_SnapToGrid = c.snap;
    CFieldTracker t;
    t.m_pLabel = &label;
    t.m_Scroll = c.scroll;
    t.m_StartRect = start;
    t.m_Bound = {0, 0, 300, 400};
    t.m_MinWidth = 20, t.m_MinHeight = 10;
    t.m_Handle = c.handle;
    t.m_Resizable = c.resizable;
    t.m_BarCode = c.barCode;
    Rect r = c.proposed;
    // Only the row of the field without size properties comes here. It ignores the proposed
    // rectangle altogether, and its expectation is worked out from the start rectangle and the
    // scroll instead of being read from the table.
    if (c.handle == 2 && !c.resizable) {
      // The reset gives the start rectangle in client units.
      t.AdjustRect(r);
      EXPECT_EQ(r, (Rect{start.left - c.scroll.x, start.top - c.scroll.y, start.right - c.scroll.x,
                         start.bottom - c.scroll.y}));
      continue;
    }
    t.AdjustRect(r);
    EXPECT_EQ(r, c.expected);
  }
}

TEST(FieldTracker, TextLinesAndHandleMask) {
  Fixture fx(6);
  CTovLabel label(fx.ctx);
  CFieldTracker t;
  t.m_pLabel = &label;
  t.m_StartRect = {50, 50, 100, 80};
  t.m_Bound = {0, 0, 300, 400};
  t.m_Resizable = true;
  t.m_TextLineSnap = true;
  t.m_Handle = kHitBottom;
  // 50 pixels at zoom 100 hold three lines of 18 and the margin of 4.
  Rect r{50, 50, 100, 100};
  t.AdjustRect(r);
  // The proposed height of 50 leaves 46 after the margin, about 2.6 lines, which becomes 3. Then 3
  // * 18 + 4 = 58, so the bottom moves from 100 to 108 while the top stays.
  EXPECT_EQ(r, (Rect{50, 50, 100, 108}));
  // Bit n of the mask stands for handle n, so eight handles give 255. A bar code keeps only top
  // (4) and bottom (6): 16 + 64 = 80.
  EXPECT_EQ(t.GetHandleMask(), 255);
  t.m_Resizable = false;
  t.m_BarCode = true;
  EXPECT_EQ(t.GetHandleMask(), 80);
  t.m_BarCode = false;
  EXPECT_EQ(t.GetHandleMask(), 0);
  // HitTest works on m_Rect, whereas the resizing above started from m_StartRect, so this
  // rectangle has to be set before the hits are tried.
  t.m_Rect = {50, 50, 100, 80};
  EXPECT_EQ(t.HitTest({51, 51}), kHitMiddle);  // no handles: the corner moves
  t.m_Resizable = true;
  EXPECT_EQ(t.HitTest({51, 51}), kHitTopLeft);
  EXPECT_EQ(t.HitTest({98, 66}), kHitRight);
  EXPECT_EQ(t.HitTest({200, 200}), kHitNothing);
}

// Members are built in the order they are declared: the label needs the context inside fx, and the
// view needs the host. Moving fx or host below its user would hand over an object that is not
// built yet.
class EditView : public ::testing::Test {
 protected:
  EditView() : label(fx.ctx), view(host) {}
  // Call this after the grid settings and the first fields are in place, so that the view starts
  // from them.
  void Open() { view.OnInitialUpdate(&label, 0); }
  // Turns a label point into the client point to click on by converting an empty rectangle at that
  // point and taking off the scroll. Tests can then aim at a field without repeating the margins,
  // the zoom or the upward label Y.
  Point ClientOf(Point labelPt) {
    const Rect d = label.LabelToDeviceRect({labelPt.x, labelPt.y, labelPt.x, labelPt.y});
    return {d.left - host.scroll.x, d.top - host.scroll.y};
  }
  Fixture fx{6};
  CTovLabel label;
  FakeHost host;
  CLab1VwEdit view;
};

TEST_F(EditView, LayoutAtZoomWithStoreNameArea) {
  label.m_Grid.m_ZoomH = 200;
  label.m_Grid.m_ZoomV = 150;
  Open();
  // Origin: margin 23 rounded up to the grid of 10 -> 30; Y = 300 + 23 -> 330.
  EXPECT_EQ(view.Outline(), (Rect{60, 495 - 450, 60 + 500, 495 - 75}));
  EXPECT_EQ(view.StoreNameArea(), (Rect{60, 420, 560, 495}));
  EXPECT_EQ(view.TotalSize(), (Size{60 + 560, 45 + 420}));
  // The layout is calculated again after the setting changes. The 75 pixels of the strip then
  // belong to the outline, whose bottom goes from 420 to 495.
  fx.ctx.Gen().m_ReverseFeed = 1;
  view.CalcLayout();
  EXPECT_FALSE(view.HasStoreNameArea());
  EXPECT_EQ(view.Outline().bottom, 495);
}

// A grid step or zoom of 0 could not be used to space dots, and 60000 lies far above the zoom
// range. Opening the view has to bring such stored values into range before the dots are worked
// out.
TEST_F(EditView, GridAndZoomFromAFileAreClampedBeforePainting) {
  label.m_Grid.m_GridWidth = 0;
  label.m_Grid.m_GridHeight = 0;
  label.m_Grid.m_ZoomH = 0;
  label.m_Grid.m_ZoomV = 60000;
  label.m_Grid.m_DisplayGrid = true;
  Open();
  EXPECT_GE(label.m_Grid.m_ZoomH, CGridSetup::kZoomMin);
  EXPECT_LE(label.m_Grid.m_ZoomV, CGridSetup::kZoomMax);
  const auto dots = view.GridDots(view.Outline());
  // Without this check an empty list would pass the loop below with nothing tested.
  ASSERT_FALSE(dots.empty());
  for (const Point& p : dots) {
    EXPECT_GT(p.x, view.Outline().left);
    EXPECT_GT(p.y, view.Outline().top);
    EXPECT_LT(p.x, view.Outline().right);
    EXPECT_LT(p.y, view.Outline().bottom);
  }
}

TEST_F(EditView, GridDotsOnMultiplesOfTheStep) {
  label.m_Grid.m_DisplayGrid = true;
  label.m_Grid.m_GridWidth = 20;
  label.m_Grid.m_GridHeight = 50;
  Open();
  const Rect o = view.Outline();  // left 30 at zoom 100
  const auto dots = view.GridDots({0, 0, 100, o.top + 60});
  ASSERT_FALSE(dots.empty());
  // The dots lie strictly inside the outline. Integer division plus one gives the next multiple
  // even when the top is itself a multiple: a top of 50 gives (50 / 50 + 1) * 50 = 100.
  EXPECT_EQ(dots.front(), (Point{60, (o.top / 50 + 1) * 50}));
  for (const Point& p : dots) EXPECT_EQ(p.x % 20, 0);
}

// Two conditions act together: the field must share a shown sub-label, unless all eight are shown,
// and its print ID must not be 0. The last step shows that a matching sub-label does not outweigh
// a print ID of 0.
TEST_F(EditView, VisibilityBySubLabelAndPrintId) {
  CPrintObj* f = AddField(label, kUnitNumeric, kPidPrice, {10, 100, 60, 130});
  Open();
  f->m_SubLabel.fill(false);
  EXPECT_TRUE(view.IsFieldVisible(*f));  // all eight shown: a field of none shows too
  label.m_SubLabelEnabled.fill(false);
  label.m_SubLabelEnabled[2] = true;
  EXPECT_FALSE(view.IsFieldVisible(*f));
  f->m_SubLabel[2] = true;
  EXPECT_TRUE(view.IsFieldVisible(*f));
  f->m_PrintID = 0;
  EXPECT_FALSE(view.IsFieldVisible(*f));
}

TEST_F(EditView, DragMovesAndAHandleResizes) {
  CPrintObj* f = AddField(label, kUnitLine, kPidBox, {50, 100, 150, 160});
  Open();
  const Point inside = ClientOf({100, 130});
  view.OnLButtonDown(inside);
  ASSERT_TRUE(view.IsDragging());
  view.OnMouseMove({inside.x + 20, inside.y});
  view.OnLButtonUp({inside.x + 20, inside.y});
  EXPECT_EQ(f->m_Rect, (Rect{70, 100, 170, 160}));
  // One finished drag counts as one change, although the mouse moved before the button came up.
  EXPECT_EQ(host.modified, 1);
  // Bottom-right handle: 30 pixels right and 20 down at zoom 100.
  const Rect sel = view.Tracker().m_Rect;
  // Two pixels inside the corner still hits the handle and not the middle, which would move the
  // field instead of resizing it.
  const Point corner{sel.right - 2, sel.bottom - 2};
  view.OnLButtonDown(corner);
  ASSERT_TRUE(view.IsDragging());
  // No mouse move is sent this time: the release position alone must set the final size. The right
  // edge goes from 170 to 200.
  view.OnLButtonUp({corner.x + 30, corner.y + 20});
  EXPECT_EQ(f->m_Rect.left, 70);
  EXPECT_EQ(f->m_Rect.top, 80);  // label Y grows upward: the bottom edge went down
  EXPECT_EQ(f->m_Rect.right, 200);
}

// Pressing the middle selects the store name field without starting a drag, which is why the
// tracker's rectangle can be used afterwards to find the right handle. Deleting it is refused with
// a message and the field stays.
TEST_F(EditView, StoreNameFieldOnlyWidensAtItsSides) {
  CPrintObj* store = label.AddSpecialField(kSpecialStoreName, nullptr);
  Open();
  const Rect before = store->m_Rect;
  const Point mid = ClientOf({before.left + before.Width() / 2, before.top + before.Height() / 2});
  view.OnLButtonDown(mid);
  EXPECT_FALSE(view.IsDragging());
  view.OnLButtonUp(mid);
  EXPECT_EQ(store->m_Rect, before);
  const Rect sel = view.Tracker().m_Rect;
  const Point right{sel.right - 2, (sel.top + sel.bottom) / 2};
  view.OnLButtonDown(right);
  ASSERT_TRUE(view.IsDragging());
  view.OnLButtonUp({right.x - 40, right.y});
  EXPECT_EQ(store->m_Rect.right, before.right - 40);
  host.ui.messages.clear();
  view.DeleteSelected();
  EXPECT_EQ(host.ui.messages, std::vector<std::string>{EditText(kMsgStoreNameDelete)});
  EXPECT_EQ(label.m_PrintObjs.size(), 1u);
}

// Stepping follows the order in which the fields were added and passes over the one with print ID
// 0. After the last field comes a stop with nothing selected, and stepping back from there starts
// at the last field.
TEST_F(EditView, TabOrderAndCursorKeys) {
  CPrintObj* a = AddField(label, kUnitNumeric, kPidPrice, {10, 200, 60, 230});
  CPrintObj* hidden = AddField(label, kUnitLine, kPidBox, {10, 150, 60, 180});
  CPrintObj* c = AddField(label, kUnitLine, kPidBox, {10, 100, 60, 130});
  hidden->m_PrintID = 0;
  Open();
  view.SelectNextField();
  EXPECT_EQ(label.GetFirstSelected(), a);
  view.SelectNextField();
  EXPECT_EQ(label.GetFirstSelected(), c);
  view.SelectNextField();
  EXPECT_EQ(label.GetFirstSelected(), nullptr);
  // With no selection the rectangle is an empty one outside the visible area.
  EXPECT_EQ(view.SelectionRect(), (Rect{-10, -10, -10, -10}));
  view.SelectPreviousField();
  EXPECT_EQ(label.GetFirstSelected(), c);
  view.SelectPreviousField();
  EXPECT_EQ(label.GetFirstSelected(), a);
  EXPECT_EQ(host.status, "Numeric :  Price");
  const Rect r = a->m_Rect;
  EXPECT_TRUE(view.OnKeyDown(EditKey::Up, 1));
  EXPECT_EQ(a->m_Rect.top, r.top + 1);  // Up moves toward the top edge
  // The second argument is the repeat count, so one call with 3 moves the field three dots.
  EXPECT_TRUE(view.OnKeyDown(EditKey::Left, 3));
  EXPECT_EQ(a->m_Rect.left, r.left - 3);
  EXPECT_EQ(a->m_Rect.Width(), r.Width());
  // While an insert tool is chosen the cursor keys are left unhandled; -1 is the value the host
  // holds when no tool is active.
  host.tool = 2;
  EXPECT_FALSE(view.OnKeyDown(EditKey::Left, 1));
}

TEST_F(EditView, UndoAndRedoLimits) {
  AddField(label, kUnitLine, kPidBox, {10, 100, 60, 130});
  AsStored(label);
  Open();
  view.SelectNextField();
  // Holds the state before the first edit and after each of the three, so states[i] is the label
  // after i edits. Undo must walk it down to 0 and redo back up to 3, and a further call at either
  // end must change nothing.
  std::vector<std::vector<uint8_t>> states{Snapshot(label)};
  for (int i = 0; i < 3; ++i) {
    view.OnKeyDown(EditKey::Right, 10);
    states.push_back(Snapshot(label));
  }
  EXPECT_TRUE(view.IsCommandEnabled(kCmdUndo));
  EXPECT_FALSE(view.IsCommandEnabled(kCmdRedo));
  for (int i = 2; i >= 0; --i) {
    view.OnCommand(kCmdUndo);
    EXPECT_EQ(Snapshot(label), states[static_cast<size_t>(i)]) << i;
  }
  EXPECT_FALSE(view.IsCommandEnabled(kCmdUndo));
  view.OnCommand(kCmdUndo);
  EXPECT_EQ(Snapshot(label), states[0]);
  for (int i = 1; i <= 3; ++i) {
    view.OnCommand(kCmdRedo);
    EXPECT_EQ(Snapshot(label), states[static_cast<size_t>(i)]) << i;
  }
  EXPECT_FALSE(view.IsCommandEnabled(kCmdRedo));
  view.OnCommand(kCmdRedo);
  EXPECT_EQ(Snapshot(label), states[3]);
  // A change after an undo drops the redo states.
  view.OnCommand(kCmdUndo);
  // From a selected only field this step would lead to no selection. The test therefore relies on
  // the undo having left nothing selected, so that the key below has a field to move.
  view.SelectNextField();
  view.OnKeyDown(EditKey::Right, 10);
  EXPECT_FALSE(view.IsCommandEnabled(kCmdRedo));
}

TEST_F(EditView, LongRunOfEditsLeavesFourteenUndos) {
  AddField(label, kUnitLine, kPidBox, {10, 100, 60, 130});
  Open();
  view.SelectNextField();
  for (int i = 0; i < 40; ++i) view.OnKeyDown(EditKey::Right, 2);
  int undos = 0;
  // The limit of 100 ends the loop with a failed count if undo stays enabled for good.
  while (view.IsCommandEnabled(kCmdUndo) && undos < 100) {
    view.OnCommand(kCmdUndo);
    ++undos;
  }
  EXPECT_EQ(undos, 14);
}

// The smallest history, one edit, must already work in both directions.
TEST_F(EditView, SingleSavedStateCanBeUndone) {
  AddField(label, kUnitLine, kPidBox, {10, 100, 60, 130});
  AsStored(label);
  Open();
  view.SelectNextField();
  const auto before = Snapshot(label);
  view.OnKeyDown(EditKey::Right, 10);
  const auto after = Snapshot(label);
  ASSERT_TRUE(view.IsCommandEnabled(kCmdUndo));
  view.OnCommand(kCmdUndo);
  EXPECT_EQ(Snapshot(label), before);
  view.OnCommand(kCmdRedo);
  EXPECT_EQ(Snapshot(label), after);
}

// The insert square is 20 by 20 and starts 10 dots from the top left: 300 - 10 = 290 is its upper
// edge. Each step goes 15 right and 15 down. After 14 steps it spans 220 to 240 across; the
// fifteenth would reach 255, past the width of 250, so it starts over.
TEST_F(EditView, InsertGuardsAndPositions) {
  Open();
  host.ui.pickPrintId = "Price";
  EXPECT_EQ(view.InsertPosition(), (Rect{10, 270, 30, 290}));
  view.OnCommand(kCmdInsertNumeric);
  ASSERT_EQ(label.m_PrintObjs.size(), 1u);
  EXPECT_EQ(label.GetFirstSelected(), label.m_PrintObjs[0].get());
  EXPECT_EQ(label.m_PrintObjs[0]->m_Rect.left, 10);
  EXPECT_EQ(view.InsertPosition(), (Rect{25, 255, 45, 275}));
  EXPECT_GE(host.modified, 1);
  // Fifteen steps reach past the right edge and start again at the top left.
  for (int i = 1; i < 15; ++i) view.AdvanceInsertPosition();
  EXPECT_EQ(view.InsertPosition(), (Rect{10, 270, 30, 290}));

  // The label already holds one field, so the limit is reached. The empty list of offered print
  // IDs proves that the refusal comes before the dialog.
  fx.ctx.Gen().m_MaxFields = 1;
  host.ui.messages.clear();
  host.ui.offeredPrintIds.clear();
  view.OnCommand(kCmdInsertNumeric);
  EXPECT_EQ(host.ui.messages, std::vector<std::string>{EditText(kMsgMaxFields)});
  EXPECT_TRUE(host.ui.offeredPrintIds.empty());
}

TEST(EditViewModels, ModelNineDataAreaFullBeforeAnyDialog) {
  Fixture fx(9);
  CTovLabel label(fx.ctx);
  FakeHost host;
  CLab1VwEdit view(host);
  view.OnInitialUpdate(&label, 0);
  // The packet size and the label's data together may reach 2048. The first value makes the sum
  // 2049 and is refused before any choice is offered; the second makes it exactly 2048 and is
  // accepted.
  fx.ctx.Gen().m_FieldPacketSize = static_cast<uint16_t>(2049 - label.GetScaleDataSize());
  view.OnCommand(kCmdInsertNumeric);
  EXPECT_EQ(host.ui.messages, std::vector<std::string>{EditText(kMsgDataAreaFull)});
  EXPECT_TRUE(host.ui.offeredPrintIds.empty());
  fx.ctx.Gen().m_FieldPacketSize = static_cast<uint16_t>(2048 - label.GetScaleDataSize());
  host.ui.messages.clear();
  host.ui.pickPrintId = "Price";
  view.OnCommand(kCmdInsertNumeric);
  EXPECT_TRUE(host.ui.messages.empty());
}

TEST_F(EditView, BandWithAnInsertTool) {
  Open();
  host.tool = kKindLineBox;
  host.ui.pickPrintId = "Box";
  const Point start = ClientOf({100, 200});
  view.OnLButtonDown(start);
  ASSERT_TRUE(view.BandActive());
  view.OnMouseMove({start.x - 30, start.y - 30});  // up and left of the start
  // The band does not turn over when the mouse goes up or left of its start; it shrinks to one
  // pixel there.
  EXPECT_EQ(view.Band(), (Rect{start.x, start.y, start.x + 1, start.y + 1}));
  view.OnMouseMove({start.x + 50, start.y + 40});
  view.OnLButtonUp({start.x + 50, start.y + 40});
  EXPECT_FALSE(view.BandActive());
  // The tool goes back to none after one insertion, so the next press does not open another band.
  EXPECT_EQ(host.tool, -1);
  ASSERT_EQ(label.m_PrintObjs.size(), 1u);
  EXPECT_EQ(label.m_PrintObjs[0]->m_Rect.left, 100);
}

TEST_F(EditView, DisableAndContextMenu) {
  std::vector<CPrintObj*> fields;
  for (int i = 0; i < 12; ++i) fields.push_back(AddField(label, kUnitLine, kPidBox, {10, 100, 60, 130}));
  Open();
  ContextMenu m = view.PrepareContextMenu(ClientOf({30, 110}));
  EXPECT_TRUE(m.multi);
  // The menu shows ten names at most, but the list behind it keeps all twelve fields.
  EXPECT_EQ(m.names.size(), 10u);
  EXPECT_EQ(m.names[0], "Box");
  EXPECT_EQ(view.FieldsUnderCursor().size(), 12u);
  // Disable the third listed field from its menu entry.
  EXPECT_TRUE(view.OnCommand(kCtxDisable + 2));
  EXPECT_EQ(fields[2]->m_PrintID, 0);
  EXPECT_EQ(fields[2]->m_SavedPrintID, kPidBox);
  // A disabled field is parked at X 9999 with its width of 50 unchanged, and its print ID moves to
  // m_SavedPrintID so that it can be enabled again. The X property has to follow the rectangle.
  EXPECT_EQ(fields[2]->m_Rect.left, 9999);
  EXPECT_EQ(fields[2]->m_Rect.Width(), 50);
  EXPECT_EQ(fields[2]->GetPropValue(28), 9999);
  EXPECT_TRUE(view.IsCommandEnabled(kCmdEditDisabled));
  // Delete from the menu removes the listed field.
  view.OnCommand(kCtxDelete + 0);
  EXPECT_EQ(label.m_PrintObjs.size(), 11u);
  // Fewer than two fields under the point: the single menu.
  m = view.PrepareContextMenu(ClientOf({200, 250}));
  EXPECT_FALSE(m.multi);
}

TEST_F(EditView, SubLabelCommandsAndZoom) {
  Open();
  // Choosing one sub-label while all are shown leaves only that one. The commands run on from
  // 32824 for the first, so the third is 32826, and it is disabled while it is the only one left.
  view.OnCommand(SubLabelCommand(3));
  EXPECT_TRUE(view.IsCommandChecked(32826));
  EXPECT_FALSE(view.IsCommandEnabled(32826));  // the only one shown
  EXPECT_TRUE(view.IsCommandEnabled(32824));
  EXPECT_EQ(view.CommandText(32824), label.m_SubLabelNames[0]);
  view.OnCommand(kCmdSubLabelAll);
  EXPECT_TRUE(view.IsCommandEnabled(32826));
  view.OnCommand(kCmdZoom);
  EXPECT_EQ(label.m_Grid.m_ZoomH, 200);
  // The zoom is also passed to the host's own grid settings, not only to the label's.
  EXPECT_EQ(host.mainGrid.m_ZoomH, 200);
  view.OnCommand(kCmdSend);
  EXPECT_EQ(host.sent, 1);
}

TEST(EditViewModels, PrintExtentKeepsTheAspect) {
  // Wider than high on a portrait page: scaled to the page width.
  EXPECT_EQ(CLab1VwEdit::PrintWindowExtent(4800, 6600, {600, 300}), (Size{600, 825}));
  EXPECT_EQ(CLab1VwEdit::PrintWindowExtent(6600, 4800, {300, 600}), (Size{825, 600}));
}

}  // namespace
}  // namespace labeleditor::testing

namespace labeleditor::testing {
namespace {

// Field titles, sub-label names and the order of the fields are stored in
// the label-format record: changing any of them marks the document modified,
// so that closing asks to save.
class EditViewChanges : public ::testing::Test {
 protected:
  // The fields go on the label before the view opens, so the first reading of the modified count
  // already includes whatever opening does.
  EditViewChanges() : label(fx.ctx), view(host) {
    first = AddField(label, kUnitText, kPidProductName, {10, 10, 200, 40});
    second = AddField(label, kUnitNumeric, kPidPrice, {10, 60, 200, 90});
    view.OnInitialUpdate(&label, 0);
  }
  Fixture fx{6};
  CTovLabel label;
  FakeHost host;
  CLab1VwEdit view;
  CPrintObj* first = nullptr;
  CPrintObj* second = nullptr;
};

// The rows run on one label and build on each other, so their order matters. Each arrange function
// looks up the first or last field when it runs, after earlier rows may have swapped the two. The
// front of the order is index 0, hence moving the first field there changes nothing.
TEST_F(EditViewChanges, EveryStoredChangeMarksTheDocumentModified) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    uint32_t command;
    bool changes;
  } cases[] = {
      {"field titles unchanged", [] {}, kCmdFieldTitles, false},
      {"a field title added", [&] { host.addTitle = "Best before"; }, kCmdFieldTitles, true},
      {"sub-label names unchanged", [] {}, kCmdSubLabelDefine, false},
      {"a sub-label renamed", [&] { host.subLabelName = "Deli"; }, kCmdSubLabelDefine, true},
      {"the first field to the front", [&] { view.SelectField(label.m_PrintObjs.front().get()); },
       kCmdToFront, false},
      {"the last field to the front", [&] { view.SelectField(label.m_PrintObjs.back().get()); },
       kCmdToFront, true},
      {"the first field to the back", [&] { view.SelectField(label.m_PrintObjs.front().get()); },
       kCmdToBack, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the scripted answers of the previous row; otherwise its title or name would be
    // entered again in a row that expects no change.
    host.addTitle.clear();
    host.subLabelName.clear();
    c.arrange();
    // The host's count runs on through all rows, so only the difference belongs to this one.
    const int before = host.modified;
    const auto order = std::vector<CPrintObj*>{label.m_PrintObjs[0].get(), label.m_PrintObjs[1].get()};
    EXPECT_TRUE(view.OnCommand(c.command));
    EXPECT_EQ(host.modified - before, c.changes ? 1 : 0);
    if (c.command == kCmdToFront || c.command == kCmdToBack) {
      EXPECT_EQ(order != (std::vector<CPrintObj*>{label.m_PrintObjs[0].get(), label.m_PrintObjs[1].get()}),
                c.changes);
    }
  }
  EXPECT_EQ(label.m_SubLabelNames[0], "Deli");
  ASSERT_FALSE(label.m_FieldTitles.empty());
  EXPECT_EQ(label.m_FieldTitles.back(), "Best before");
}

}  // namespace
}  // namespace labeleditor::testing
