// The main frame started on a shop database: every tab, the report pages'
// checks, the menus by options and switch, and the window placement.
#include <QAction>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "DmFixture.h"
#include "datamanager/DmPages.h"
#include "datamanager/ui/DmDocument.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/KbdView.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace dmui;
using namespace datamanager;
using datamanager::ui::DmPage;
using framework::ui::CommandRouter;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;

namespace {

bool TabPressed(DmMainFrame& f, int page) {
  QToolButton* b = f.Tab(page);
  return b != nullptr && b->isChecked();
}

int PressedTabs(DmMainFrame& f) {
  int n = 0;
  for (int p = 1; p <= kPageCount; ++p) n += f.Tab(p) && f.Tab(p)->isChecked();
  return n;
}

}  // namespace

TEST(DmMainFrame, StartsOnTheShopDatabaseAndShowsEveryTab) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  EXPECT_TRUE(frame->windowTitle().startsWith("SHOP.zdb")) << frame->windowTitle().toStdString();
  EXPECT_EQ(frame->CurrentPage(), kPagePlu);
  EXPECT_TRUE(TabPressed(*frame, kPagePlu));
  MessageRecorder messages;
  for (int page : TabPages(frame->Model().Settings())) {
    SCOPED_TRACE(page);
    QTest::mouseClick(frame->Tab(page), Qt::LeftButton);
    EXPECT_EQ(frame->CurrentPage(), page);
    ASSERT_NE(frame->Page(page), nullptr);
    EXPECT_TRUE(frame->Page(page)->isVisible());
    EXPECT_TRUE(TabPressed(*frame, page));
    EXPECT_EQ(PressedTabs(*frame), 1);
    EXPECT_EQ(frame->Bar(), PageInfoOf(page).bar);
    SaveScreenshot(*frame, QStringLiteral("brimvale_Page%1").arg(page, 2, 10, QChar('0')));
  }
  EXPECT_TRUE(messages.ids().empty());
  // Pages are kept: the PLU page is the same widget when chosen again.
  DmPage* plu = frame->Page(kPagePlu);
  EXPECT_TRUE(frame->router().Dispatch(32771));
  EXPECT_EQ(frame->Page(kPagePlu), plu);
  EXPECT_EQ(frame->CurrentPage(), kPagePlu);
  // The showing page is first in the command chain.
  auto chain = frame->router().chain();
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front(), static_cast<framework::ui::CommandTarget*>(plu));
}

TEST(DmMainFrame, AReportPageWithoutDataKeepsTheCurrentPage) {
  ShopFolder shop;
  shop.MakeShop(AllOptions(), false);
  auto frame = shop.Open();
  ASSERT_TRUE(frame->ChoosePage(kPageComms));
  MessageRecorder messages;
  QTest::mouseClick(frame->Tab(kPageCumulative), Qt::LeftButton);
  EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62058u}));
  EXPECT_EQ(frame->CurrentPage(), kPageComms);
  EXPECT_TRUE(TabPressed(*frame, kPageComms));
  EXPECT_EQ(PressedTabs(*frame), 1);
  EXPECT_FALSE(frame->HasView(kPageCumulative));
}

TEST(DmMainFrame, TabsAndMenusFollowTheOptionsAndTheSwitch) {
  struct Case {
    bool setupEditing;
    bool allOptions;
    std::vector<uint32_t> present, absent;
  };
  const Case cases[] = {
      {false, false, {32771, 32772, 32773, 32782, 32778, 32812, 32777}, {32820, 32810, 32816, 32824, 32785, 32819, 32802}},
      {true, true, {32820, 32810, 32816, 32824, 32785, 32819, 32802, 32817}, {32826, 32827}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setupEditing);
    ShopFolder shop;
    shop.MakeShop(c.allOptions ? AllOptions() : CScaleSettings());
    auto frame = shop.Open(c.setupEditing);
    for (uint32_t id : c.present) EXPECT_NE(CommandRouter::FindAction(*frame->menuBar(), id), nullptr) << id;
    for (uint32_t id : c.absent) EXPECT_EQ(CommandRouter::FindAction(*frame->menuBar(), id), nullptr) << id;
    // The tab bar has exactly the tab set, left to right without gaps.
    const std::vector<int> tabs = TabPages(frame->Model().Settings());
    int x = -1;
    for (int p = 1; p <= kPageCount; ++p) {
      const bool has = std::find(tabs.begin(), tabs.end(), p) != tabs.end();
      EXPECT_EQ(frame->Tab(p) != nullptr, has) << p;
      if (has) {
        EXPECT_GT(frame->Tab(p)->x(), x);
        x = frame->Tab(p)->x();
      }
    }
    SaveScreenshot(*frame, c.setupEditing ? "brimvale_MainFrame_setup" : "brimvale_MainFrame_user");
  }
}

TEST(DmMainFrame, PlacementIsKeptAndAnUnusableOneIgnored) {
  ShopFolder shop;
  shop.MakeShop();
  {
    QSettings s;
    s.beginGroup("Window size");
    s.setValue("Rect", "0040 0050 1240 0750");
    s.setValue("icon", 0);
    s.setValue("max", 0);
    s.setValue("status", 1);
  }
  {
    auto frame = shop.Open(false, false);
    ASSERT_TRUE(frame->Start());
    frame->ShowWithSavedPlacement();
    QApplication::processEvents();
    EXPECT_EQ(frame->width(), 1200);
    EXPECT_FALSE(frame->isMaximized());
    frame->close();
  }
  {
    QSettings s;
    s.beginGroup("Window size");
    EXPECT_EQ(s.value("max").toInt(), 0);
    EXPECT_EQ(s.value("Rect").toString().size(), 19);
    s.setValue("Rect", "0040 00");
  }
  auto frame = shop.Open(false, false);
  ASSERT_TRUE(frame->Start());
  frame->ShowWithSavedPlacement();
  QApplication::processEvents();
  EXPECT_TRUE(frame->isMaximized() || frame->windowState().testFlag(Qt::WindowMaximized));
}

// Pending key edits: Cancel on the question keeps the keyboard page (and
// refuses a send), No leaves it.
TEST(DmMainFrame, RefusedKeyboardLeaveKeepsTheKeyboardPage) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  ASSERT_TRUE(frame->ChoosePage(kPageKeyboard));
  auto* kbd = frame->Page(kPageKeyboard)->findChild<datamanager::ui::KbdPage*>();
  ASSERT_NE(kbd, nullptr);
  kbd->View().Model().SetModified();
  {
    MessageRecorder cancel({framework::ui::result::Cancel, framework::ui::result::Cancel});
    QTest::mouseClick(frame->Tab(kPagePlu), Qt::LeftButton);
    EXPECT_EQ(frame->CurrentPage(), kPageKeyboard);
    EXPECT_TRUE(TabPressed(*frame, kPageKeyboard));
    EXPECT_EQ(PressedTabs(*frame), 1);
    // No transfer dialog may open: the send stops at the question.
    framework::ui::Dialog::SetResponder([](framework::ui::Dialog& d) {
      ADD_FAILURE() << "dialog " << d.objectName().toStdString();
      d.EndDialog(framework::ui::result::Cancel);
    });
    frame->router().Dispatch(1000);
    framework::ui::Dialog::SetResponder({});
    EXPECT_EQ(cancel.ids(), (std::vector<uint32_t>{62035u, 62035u}));
  }
  MessageRecorder no({framework::ui::result::No});
  QTest::mouseClick(frame->Tab(kPagePlu), Qt::LeftButton);
  EXPECT_EQ(frame->CurrentPage(), kPagePlu);
  EXPECT_EQ(no.ids(), (std::vector<uint32_t>{62035u}));
}

// Storage Instructions takes Send Nutrition's place when nutrition is off.
TEST(DmMainFrame, CommsPageButtonsFollowTheOptions) {
  struct Case {
    bool storage, nutrition;
    bool storageShown, nutritionShown, samePlace;
    const char* shot;
  };
  const Case cases[] = {
      {true, false, true, false, true, "brimvale_CommsPage_storage"},
      {true, true, true, true, false, nullptr},
      {false, false, false, false, false, "brimvale_CommsPage_plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storage * 2 + c.nutrition);
    CScaleSettings s;
    s.SetUseStorageInstructions(c.storage);
    s.SetUseNutrition(c.nutrition);
    ShopFolder shop;
    shop.MakeShop(s);
    auto frame = shop.Open();
    ASSERT_TRUE(frame->ChoosePage(kPageComms));
    QApplication::processEvents();
    auto* page = frame->Page(kPageComms);
    auto* storage = page->findChild<QWidget*>("32822");
    auto* nutrition = page->findChild<QWidget*>("32809");
    ASSERT_TRUE(storage && nutrition);
    EXPECT_EQ(storage->isVisible(), c.storageShown);
    EXPECT_EQ(nutrition->isVisible(), c.nutritionShown);
    // Send Nutrition's place is beside Send Messages.
    auto* messages = page->findChild<QWidget*>("1004");
    ASSERT_NE(messages, nullptr);
    QWidget* besideMessages = c.samePlace ? storage : nutrition;
    if (c.samePlace || c.nutritionShown) {
      EXPECT_EQ(besideMessages->y(), messages->y());
      EXPECT_GT(besideMessages->x(), messages->x());
    }
    if (c.storageShown && c.nutritionShown) EXPECT_GT(storage->y(), nutrition->y());
    if (c.shot) SaveScreenshot(*frame, c.shot);
  }
}
