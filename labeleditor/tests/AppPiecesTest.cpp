// The command line and the toolbox's field kinds.
#include <gtest/gtest.h>

#include "labeleditor/AppCommandLineInfo.h"
#include "labeleditor/ToolboxKinds.h"
#include "labelmodel/tests/LabelFixture.h"

namespace labeleditor {
namespace {

TEST(AppCommandLineTest, SetupSwitchAndFile) {
  struct Case {
    std::vector<std::string> args;
    bool flag;
    std::string file;
  } cases[] = {
      {{"/D"}, true, ""},
      {{"-d"}, true, ""},
      {{"/d", "shop.zdb"}, true, "shop.zdb"},
      {{"-D", "/home/me/shop.zdb"}, true, "/home/me/shop.zdb"},
      {{"/home/me/shop.zdb"}, false, "/home/me/shop.zdb"},
      {{"-platform", "offscreen"}, false, "offscreen"},
      {{"D"}, true, ""},
      {{"/DD", "-dx", "DD"}, false, "DD"},
      {{"/x", "shop.zdb"}, false, "shop.zdb"},
      {{}, false, ""},
  };
  for (const auto& c : cases) {
    const auto cl = CAppCommandLineInfo::Parse(c.args);
    EXPECT_EQ(cl.setupFlag, c.flag) << ::testing::PrintToString(c.args);
    EXPECT_EQ(cl.fileToOpen, c.file) << ::testing::PrintToString(c.args);
  }
}

TEST(ToolboxKindsTest, KindsOfTheDefinitionInButtonOrder) {
  using namespace labelmodel::testing;
  Fixture fx;  // text, numeric, title, bar code, line, logo, graph, date, time
  EXPECT_EQ(ToolboxKinds(fx.ctx.Def()), (std::vector<int>{1, 2, 7, 5, 0, 4, 3, 11, 6}));

  // Without a date unit type the date button goes and the rest close up;
  // a second date kind alone still gives the one date button.
  Fixture noDate;
  noDate.ctx.Def().m_ItemTypes.RemoveKey(kUnitDate);
  noDate.ctx.Def().m_PrintIDs.RemoveKey(kPidPackDate);
  EXPECT_EQ(ToolboxKinds(noDate.ctx.Def()), (std::vector<int>{1, 2, 5, 0, 4, 3, 11, 6}));
  AddUnit(noDate.ctx.Def(), kUnitDate2, 9, "Sell by", {28, 27});
  AddPid(noDate.ctx.Def(), 30, kUnitDate2, "Sell By");
  EXPECT_EQ(ToolboxKinds(noDate.ctx.Def()), (std::vector<int>{1, 2, 7, 5, 0, 4, 3, 11, 6}));

  // A text kind only through a print ID of code 0 is not offered; a graph
  // unit type without print IDs is.
  Fixture sparse;
  auto& def = sparse.ctx.Def();
  def.m_PrintIDs.RemoveAll();
  AddPid(def, 0, kUnitText, "Nothing");
  EXPECT_EQ(ToolboxKinds(def), (std::vector<int>{0, 4, 3, 6}));
  EXPECT_FALSE(IsKindUsed(def, 1));
  EXPECT_TRUE(IsKindUsed(def, 6));
}

}  // namespace
}  // namespace labeleditor

#include "labeleditor/WindowCascade.h"

namespace labeleditor {
namespace {

TEST(EditWindowCascadeTest, FirstBesideTheListThenDownAndRightWithinTheScreen) {
  const WindowRect list{0, 0, 480, 360};
  // 20 caption + 95 toolbox + 448 label = 563, under two thirds of 1200.
  const WindowRect first = EditWindowCascade::First(list, 448, 20, 1200, 900);
  EXPECT_EQ(first, (WindowRect{240, 20, 563, 600}));
  // A label wider than the screen allows: two thirds of it, moved left to fit.
  EXPECT_EQ(EditWindowCascade::First({700, 30, 480, 360}, 2000, 20, 1200, 900), (WindowRect{400, 50, 800, 600}));

  WindowRect r = first;
  r = EditWindowCascade::Next(r, 20, 1200, 900);
  EXPECT_EQ(r, (WindowRect{260, 40, 563, 600}));
  // Down until the bottom would leave the screen: back at the top.
  for (int i = 0; i < 20; ++i) r = EditWindowCascade::Next(r, 20, 1200, 900);
  EXPECT_LE(r.y + r.height, 900);
  EXPECT_LE(r.x + r.width, 1200) << "kept within the screen's width";
  EXPECT_GE(r.x, 0);
}

}  // namespace
}  // namespace labeleditor
