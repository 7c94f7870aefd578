/*
 * Checks the geometry of a label: how a field's position and size values become its rectangle and
 * back, how label and device coordinates convert, and how points and rectangles snap to the grid
 * or to whole text lines. Label Y grows upwards, so a Rect's bottom is its upper edge on the
 * label, while device Y runs the other way.
 */
#include "labelmodel/TovLabel.h"

#include <gtest/gtest.h>

#include "LabelFixture.h"
#include "labelmodel/ItemType.h"

namespace labelmodel {
namespace {
using namespace testing;

TEST(TovLabel, NewLabelDefaults) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  EXPECT_EQ(label.m_Width, 250);
  EXPECT_EQ(label.m_Height, 300);
  EXPECT_EQ(label.m_LabelNo, 1);
  EXPECT_EQ(label.m_Name, "Unnamed");
  EXPECT_EQ(label.m_SubLabelNames[0], "Weighed");
  EXPECT_EQ(label.m_SubLabelNames[2], "Fixed Pr.+Weigh");
  EXPECT_EQ(label.m_SubLabelNames[3], "Markdown");
  // Numbered names count from 1, so index 7 gives 8.
  EXPECT_EQ(label.m_SubLabelNames[7], "Sub-Label 8");
  for (bool on : label.m_SubLabelEnabled) EXPECT_TRUE(on);
}

TEST(TovLabel, RectangleFromValuesAndBackForEveryOrientation) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  // Entry 0 is a filler so that orientations 1 to 4 index directly. The point (100, 200) stays a
  // corner each time; 2 and 4 swap width and height, and 3 and 4 extend to lower coordinates, as
  // in 100 - 300 = -200.
  const Rect want[5] = {
      {}, {100, 150, 400, 200}, {100, 200, 150, 500}, {-200, 200, 100, 250}, {50, -100, 100, 200}};
  for (uint16_t o = 1; o <= 4; ++o) {
    auto obj = label.CreatePrintObj(kUnitText, kPidIngredients, nullptr, nullptr, nullptr);
    obj->SetDefaultValues(*obj->GetItemType());
    obj->SetPropValue(28, 100);
    obj->SetPropValue(27, 200);
    obj->SetPropValue(30, 300);
    obj->SetPropValue(29, 50);
    obj->SetPropValue(3, o);
    label.UpdateObjectRect(*obj);
    EXPECT_EQ(obj->m_Rect, want[o]) << "orientation " << o;
    EXPECT_EQ(obj->m_Orient, o);
    const auto values = obj->m_Values;
    // All values but the orientation are wiped, so the four numbers checked below must be worked
    // out again from the rectangle.
    obj->m_Values.assign(values.size(), 0);
    obj->SetPropValue(3, o);
    label.StoreObjectGeometry(*obj);
    EXPECT_EQ(obj->GetPropValue(28), 100) << o;
    EXPECT_EQ(obj->GetPropValue(27), 200) << o;
    EXPECT_EQ(obj->GetPropValue(30), 300) << o;
    EXPECT_EQ(obj->GetPropValue(29), 50) << o;
  }
}

TEST(TovLabel, DeviceAndLabelCoordinatesTruncate) {
  Fixture f(6);
  f.ctx.GridSetup().m_ZoomH = f.ctx.GridSetup().m_ZoomV = 200;
  CTovLabel label(f.ctx);
  label.m_OriginX = 20;
  label.m_OriginY = 320;
  // The zoom is undone before the origin: 240 / 2 - 20 = 100 and 320 - 240 / 2 = 200. The odd 241
  // halves to 120 as well.
  EXPECT_EQ(label.DeviceToLabelPoint({240, 240}), (Point{100, 200}));
  EXPECT_EQ(label.DeviceToLabelPoint({241, 241}), (Point{100, 200}));
  const Rect r{100, 200, 150, 260};
  const Rect dev = label.LabelToDeviceRect(r);
  // Y is flipped, so the bottom 260 becomes the device top: (320 - 260) * 2 = 120.
  EXPECT_EQ(dev, (Rect{240, 120, 340, 240}));
  EXPECT_EQ(label.DeviceToLabelRect(dev), r);
}

TEST(TovLabel, DisplayOriginRoundsToTheGrid) {
  Fixture f(6);
  f.ctx.GridSetup().m_GridWidth = 15;
  f.ctx.GridSetup().m_GridHeight = 40;
  CTovLabel label(f.ctx);
  label.m_ShowBackground = true;
  label.m_BgOffsetX = 7;
  label.m_BgOffsetY = -5;  // negative offsets do not move the origin
  label.SetDisplayOrigin(20);
  EXPECT_EQ(label.m_OriginX, 30);   // 27 up to a multiple of 15
  // The default height 300 plus the margin 20.
  EXPECT_EQ(label.m_OriginY, 320);  // grid height is not below the margin
}

TEST(TovLabel, SnapPointTable) {
  Fixture f(6);
  f.ctx.GridSetup().m_SnapToGrid = true;
  f.ctx.GridSetup().m_ZoomH = 150;
  CTovLabel label(f.ctx);  // step x = 15, step y = 10
  const Rect bounds{0, 0, 100, 100};
  // Halves round up, so y 15 goes to 20. The bounds apply after snapping: x 99 snaps to 105 and is
  // cut to 100, which is no multiple of 15.
  struct Case {
    int x, y;
    bool noSnap;
    Point out;
  } cases[] = {{22, 14, false, {15, 10}},
               {23, 15, false, {30, 20}},
               {22, 14, true, {22, 14}},
               {190, -9, false, {100, 0}},
               {99, 96, false, {100, 100}}};
  for (const auto& c : cases)
    EXPECT_EQ(label.SnapPoint(c.x, c.y, bounds, c.noSnap), c.out) << c.x << "," << c.y;
}

TEST(TovLabel, SnapToTextLines) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto obj = label.CreatePrintObj(kUnitText, kPidProductName, nullptr, nullptr, nullptr);
  struct Case {
    Rect in, out;
  } cases[] = {
      {{0, 100, 10, 130}, {0, 100, 10, 122}},  // one line of 18 and 4
      {{0, 100, 10, 140}, {0, 100, 10, 140}},  // two lines: unchanged
      {{0, 280, 10, 299}, {0, 277, 10, 299}},  // past the top: keeps its bottom
      {{0, 290, 10, 300}, {0, 278, 10, 300}},  // one line at the very top
  };
  // A height of n lines is 18n + 4. The top edge stays put unless the result would pass the label
  // height of 300: 280 + 22 = 302, so the third case moves its top down to 277.
  for (const auto& c : cases) {
    obj->m_Rect = c.in;
    label.SnapToTextLines(*obj);
    EXPECT_EQ(obj->m_Rect, c.out) << c.in.top << "-" << c.in.bottom;
  }
  Rect drag{0, 100, 10, 160};
  // The first argument chooses the edge that moves: true moves the top, false the bottom.
  label.SnapRectToTextLines(true, 0, 1000, drag);
  EXPECT_EQ(drag, (Rect{0, 102, 10, 160}));  // 3 lines: 160 - 54 - 4
  drag = {0, 100, 10, 160};
  // Three lines would end at 100 + 58 = 158, beyond the limit of 140; two end exactly on it.
  label.SnapRectToTextLines(false, 0, 140, drag);
  EXPECT_EQ(drag, (Rect{0, 100, 10, 140}));  // 3 lines do not fit: 2
}

TEST(TovLabel, ProductNameAreaHeightSetsTheFlag) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  EXPECT_EQ(label.GetProductNameAreaHeight(nullptr), 0);
  auto* pn = label.AddSpecialField(1, nullptr);
  ASSERT_TRUE(pn);
  EXPECT_EQ(pn->m_Rect, (Rect{1, 214, 249, 290}));
  EXPECT_EQ(label.FindSpecialField(1), pn);
  EXPECT_EQ(label.GetProductNameAreaHeight(pn), 76);  // its Height value
  EXPECT_FALSE(label.m_ProductNameArea);
  pn->SetPropValue(29, 0);
  // Cleared along with the Height value so that neither can supply the answer. The unchanged
  // rectangle still measures 290 - 214 = 76, and this time the flag is set.
  label.m_ProductNameAreaHeight = 0;
  EXPECT_EQ(label.GetProductNameAreaHeight(pn), 76);
  EXPECT_TRUE(label.m_ProductNameArea);
}

}  // namespace
}  // namespace labelmodel
