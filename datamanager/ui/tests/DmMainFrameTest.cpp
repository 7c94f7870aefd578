// The main frame started on a shop database: every tab, the report pages'
// checks, the menus by options and switch, and the window placement.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "DmFixture.h"
#include "datamanager/ui/PluListControl.h"
#include "datamanager/ui/PluPage.h"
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

// The standard keys as a user presses them in the main frame: Ctrl+O opens
// another database, Ctrl+N starts the document again on the last database,
// Ctrl+S has nothing to save and asks nothing, the alternate clipboard keys
// reach the page, and a text box on the page keeps all of them.
TEST(DmMainFrame, StandardKeysReachTheirCommandsAndTextBoxesKeepTheirOwn) {
  ShopFolder shop;
  CScaleSettings settings = AllOptions();
  settings.SetU8(CScaleSettings::kBackupAtStart, 1);
  shop.MakeShop(settings);
  auto frame = shop.Open();
  QApplication::setActiveWindow(frame.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  auto* page = frame->Page(kPagePlu)->findChild<datamanager::ui::PluPage*>();
  ASSERT_NE(page, nullptr);
  auto key = [](QKeyCombination k) {
    QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
  };
  auto pluOnClipboard = [] {
    return QApplication::clipboard()->mimeData()->hasFormat("application/x-brimvale-czentaplurec");
  };

  // The list has the focus: Ctrl+Ins copies the selected PLU.
  page->List().SelectNumber(2);
  page->List().List()->setFocus();
  QApplication::processEvents();
  QApplication::clipboard()->clear();
  key(Qt::ControlModifier | Qt::Key_Insert);
  EXPECT_TRUE(pluOnClipboard());

  // In the PLU number box the same keys edit the box's text.
  auto* number = frame->findChild<QLineEdit*>("111");
  ASSERT_NE(number, nullptr);
  number->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), number);
  number->setText("4321");
  number->setSelection(0, 2);
  key(Qt::ControlModifier | Qt::Key_Insert);
  EXPECT_EQ(QApplication::clipboard()->text(), "43");
  key(Qt::ShiftModifier | Qt::Key_Delete);
  EXPECT_EQ(number->text(), "21");
  key(Qt::ShiftModifier | Qt::Key_Insert);
  EXPECT_EQ(number->text(), "4321");
  key(Qt::AltModifier | Qt::Key_Backspace);
  EXPECT_EQ(number->text(), "21");
  EXPECT_FALSE(pluOnClipboard());
  EXPECT_EQ(frame->Doc().Table(21)->GetRecordCount(), 3u) << "the page's Cut did not run";

  // Ctrl+S: the database is written through, nothing asks for a name.
  MessageRecorder messages;
  {
    framework::ui::test::FileChooser files;
    key(Qt::ControlModifier | Qt::Key_S);
    EXPECT_TRUE(files.requests().empty());
  }
  // Ctrl+O: the database Open dialog, then the chosen database is open.
  const fs::path other = shop.dir / "OTHER.zdb";
  fs::copy_file(shop.db, other);
  {
    framework::ui::test::FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(other.string()), 1}});
    key(Qt::ControlModifier | Qt::Key_O);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_TRUE(files.requests()[0].filter.contains("*.zdb"));
  }
  EXPECT_TRUE(frame->windowTitle().startsWith("OTHER.zdb")) << frame->windowTitle().toStdString();
  // Ctrl+N: the start again, on the last database after its backup.
  fs::remove_all(shop.dir / "Backup");
  key(Qt::ControlModifier | Qt::Key_N);
  EXPECT_TRUE(frame->windowTitle().startsWith("OTHER.zdb")) << frame->windowTitle().toStdString();
  EXPECT_TRUE(frame->Doc().Database().IsOpen());
  bool backedUp = false;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(shop.dir / "Backup", ec))
    backedUp = backedUp || e.path().filename().string().starts_with("OTHER_");
  EXPECT_TRUE(backedUp);
  EXPECT_TRUE(messages.ids().empty());
}
