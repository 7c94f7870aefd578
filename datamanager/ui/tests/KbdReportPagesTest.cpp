// The keyboard and report pages inside the main frame: the save question
// when the keyboard page is left, commands from the frame's chain, and the
// print preview that hides the tab bar with the page's bar.
#include <gtest/gtest.h>

#include <QDialog>
#include <QToolButton>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "datamanager/DmPages.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/ZentaKbdView.h"
#include "datamanager/ui/PrintView.h"
#include "datamanager/ui/tests/DmFixture.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Printing.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace datamanager;
using namespace datamanager::ui;
namespace fui = framework::ui;
using fui::test::MessageRecorder;

// One view pointer is kept through the whole test, so the later checks show what the same page
// holds after a refused leave, an allowed leave and a save.
TEST(KbdReportPagesInFrame, LeavingTheKeyboardPageAsksToSave) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  ASSERT_TRUE(frame->ChoosePage(kPageKeyboard));
  auto* view = frame->Page(kPageKeyboard)->findChild<CZentaKbdView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Model().HasKeys());
  fui::test::SaveScreenshot(*frame, "brimvale_MainFrame_Keyboard");

  // A key moved with the mouse, then the page is left.
  view->Model().Upper(0)->SetType(1);
  // The value 77 marks the key so that it can be recognised after the drag: it is set on upper key
  // 0 and looked for on upper key 1.
  view->Model().Upper(0)->SetKeyData(77);
  QWidget* vp = view->viewport();
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, view->CellClientRect(0).center());
  // Press and release lie in different cells, 0 and 1, which makes this a drag and not a click.
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, view->CellClientRect(1).center());
  ASSERT_TRUE(view->Model().IsModified());
  {
    // Each recorder lives in its own block, so its answer and its recorded ids belong to a single
    // attempt to leave the page.
    MessageRecorder cancel({fui::result::Cancel});
    EXPECT_FALSE(frame->ChoosePage(kPageComms));
    EXPECT_EQ(cancel.ids(), (std::vector<uint32_t>{kMsgSaveKeyboard}));
    EXPECT_EQ(frame->CurrentPage(), kPageKeyboard);
  }
  {
    MessageRecorder no({fui::result::No});
    EXPECT_TRUE(frame->ChoosePage(kPageComms));
  }
  // Being on the keyboard page is what counts here, so a false return is accepted when that page
  // is already the current one.
  ASSERT_TRUE(frame->ChoosePage(kPageKeyboard) || frame->CurrentPage() == kPageKeyboard);
  EXPECT_EQ(view->Model().Upper(1)->GetKeyData(), 77u) << "No keeps the edits in the page";
  // The frame's commands reach the page's view first.
  EXPECT_TRUE(frame->router().Dispatch(kbdcmd::KeysheetTemplate));
  EXPECT_EQ(view->Model().ViewMode(), ZentaKbdModel::kTemplate);
  EXPECT_TRUE(frame->router().Dispatch(kbdcmd::Save));
  EXPECT_FALSE(view->Model().IsModified());
  // This recorder is given no answers; it is here to show that leaving after the save asks
  // nothing.
  MessageRecorder none;
  EXPECT_TRUE(frame->ChoosePage(kPageComms));
  EXPECT_TRUE(none.ids().empty());
}

// The Keyboard menu's items tell what they do in the status bar while the
// mouse is on them.
TEST(KbdReportPagesInFrame, KeyboardMenuItemsShowTheirPrompts) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  QTest::mouseClick(frame->Tab(kPageKeyboard), Qt::LeftButton);
  ASSERT_EQ(frame->CurrentPage(), kPageKeyboard);
  const std::pair<QStringList, const char*> items[] = {
      {{"Keyboard", "Edit Key..."}, "Edit the selected key."},
      {{"Keyboard", "Delete Key"}, "Delete selected key (= reset to default)."},
      {{"Keyboard", "Set Default..."}, "Set the look of the keys that use the default."},
      {{"Keyboard", "Zoom", "60%"}, "Show the keyboard at 60% of its size."},
      {{"Keyboard", "Zoom", "Custom..."}, "Show the keyboard at a size of your choice."},
      {{"Keyboard", "View", "Keysheet Template"}, "Show the keysheet template."},
  };
  for (const auto& [path, prompt] : items) {
    std::string shown;
    // The prompt is read inside the callback, while the mouse is still on the item, because the
    // status bar shows it only for that time.
    ASSERT_TRUE(fui::test::HoverMenu(*frame->menuBar(), path,
                                     [&] { shown = frame->statusBar()->currentMessage().toStdString(); }))
        << path.join(" > ").toStdString();
    EXPECT_EQ(shown, prompt) << path.join(" > ").toStdString();
  }
}

TEST(KbdReportPagesInFrame, ReportPreviewHidesTheTabBarAndBringsItBack) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  for (int page : {kPagePluList, kPageExMsgList, kPageProduction, kPageCumulative}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(frame->ChoosePage(page));
    auto* view = frame->Page(page)->findChild<CPrintView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Model().HasReport());
    QWidget* tabs = frame->findChild<QWidget*>("154");
    ASSERT_NE(tabs, nullptr);
    // Starts as false, so the check after the dispatch also fails if the preview dialog never
    // opened.
    bool hidden = false;
    // The responder runs while the preview is open, which is the one moment the hidden tab bar can
    // be seen; rejecting the dialog then ends the preview so that the test can go on.
    fui::PrintJob::SetResponder([&](QDialog& d) {
      hidden = !tabs->isVisible();
      d.reject();
    });
    EXPECT_TRUE(frame->router().Dispatch(fui::id::FilePrintPreview));
    // The responder holds references to tabs and hidden, which end with this pass of the loop, so
    // it must be cleared before then.
    fui::PrintJob::SetResponder({});
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_TRUE(frame->Page(page)->findChild<QWidget*>("228")->isVisible());
  }
  // The loop ends on kPageCumulative, so that is the page in the picture.
  fui::test::SaveScreenshot(*frame, "brimvale_MainFrame_CumulativeReport");
}
