// The PLU, message and nutrition pages inside the main frame: the Edit
// menu's commands reach the showing page, their update-UI follows the
// selection and the clipboard, and a paste shows on the page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "datamanager/DmPages.h"
#include "datamanager/PluRec.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/tests/DataEditFixture.h"
#include "datamanager/ui/tests/DmFixture.h"
#include "framework/Program.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/testsupport/Responders.h"

namespace datamanager::ui::test {
namespace {

using framework::ui::Dialog;
using framework::ui::test::MessageRecorder;
namespace result = framework::ui::result;

TEST(DataEditPages, EditCommandsReachThePluAndMessagePages) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  ASSERT_EQ(frame->CurrentPage(), kPagePlu);
  auto& router = frame->router();
  QGuiApplication::clipboard()->clear();
  EXPECT_TRUE(router.Update(57634).enabled);  // Copy: PLU 1 is selected
  EXPECT_FALSE(router.Update(57637).enabled); // Paste: nothing to paste
  EXPECT_TRUE(router.Dispatch(57634));
  EXPECT_TRUE(router.Update(57637).enabled);
  {
    DialogScript script({[](Dialog& d) { QTest::mouseClick(d.ControlAs<QAbstractButton>(1217), Qt::LeftButton); }});
    EXPECT_TRUE(router.Dispatch(57637));
  }
  auto* copy = dynamic_cast<CPluRec*>(frame->Doc().Table(21)->GetRecord(3));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "APPLES");

  // Add on the extra-message page goes to Edit Extra Message.
  QTest::mouseClick(frame->Tab(kPageExtraMessages), Qt::LeftButton);
  ASSERT_EQ(frame->CurrentPage(), kPageExtraMessages);
  {
    DialogScript script({[](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Edit Extra Message");
      EXPECT_EQ(d.ControlAs<QLineEdit>(1177)->text(), "3");
      QTest::mouseClick(d.ControlAs<QAbstractButton>(result::Ok), Qt::LeftButton);
    }});
    EXPECT_TRUE(router.Dispatch(32805));
  }
  EXPECT_TRUE(frame->Doc().Table(22)->KeyExists(3));
}

}  // namespace
}  // namespace datamanager::ui::test
