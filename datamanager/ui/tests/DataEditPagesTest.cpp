// The PLU, message and nutrition pages inside the main frame: the Edit
// menu's commands reach the showing page, their update-UI follows the
// selection and the clipboard, and a paste shows on the page.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <functional>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "datamanager/DmPages.h"
#include "datamanager/MessageRec.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/tests/DataEditFixture.h"
#include "datamanager/ui/tests/DmFixture.h"
#include "framework/Program.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"

namespace datamanager::ui::test {
namespace {

using framework::ui::Dialog;
using framework::ui::test::MessageRecorder;
using framework::ui::test::TriggerMenu;
namespace result = framework::ui::result;

// Changes the shop's database before the frame opens it.
void EditShop(dmui::ShopFolder& shop, const std::function<void(CDorrickZentaDoc&)>& edit) {
  doctest::TestFrame frame(shop.dir);
  frame.settings = dmui::AllOptions();
  frame.settings.SetMaxPluNumber(999999);
  doctest::ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  ASSERT_TRUE(doc.OpenDatabase(shop.db));
  edit(doc);
  doc.OnCloseDocument();
}

void ClickOk(Dialog& d) { QTest::mouseClick(d.ControlAs<QAbstractButton>(result::Ok), Qt::LeftButton); }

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

// Texts as long as the tables hold come back from an edit confirmed
// unchanged with every byte: a message and ingredients of 1205 bytes, a PLU
// description of 1001.
TEST(DataEditPages, LongestTextsSurviveAnUnchangedEdit) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  const std::string message = TextOfLength(CMessageRec::kMaxTextLength);
  const std::string desc = TextOfLength(CPluRec::kMaxDescLength);
  ASSERT_EQ(message.size(), 1205u);
  ASSERT_EQ(desc.size(), 1001u);
  EditShop(shop, [&](CDorrickZentaDoc& doc) {
    auto* rec = dynamic_cast<CMessageRec*>(doc.Table(22)->GetRecord(2));
    ASSERT_NE(rec, nullptr);
    rec->SetText(message);
    ASSERT_TRUE(doc.Table(22)->UpdateRecord(rec, CMessageRec::kDataSize));
    ASSERT_TRUE(doctest::AddPlu(doc, 7, 100, desc));
  });
  auto frame = shop.Open();

  QTest::mouseClick(frame->Tab(kPageExtraMessages), Qt::LeftButton);
  auto* list = frame->Page(kPageExtraMessages)->findChild<QListView*>();
  ASSERT_NE(list, nullptr);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);  // message 2
  {
    DialogScript script({ClickOk});
    ASSERT_TRUE(TriggerMenu(*frame->menuBar(), {"Edit", "Edit"}));
  }
  auto* rec = dynamic_cast<CMessageRec*>(frame->Doc().Table(22)->GetRecord(2));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->GetText(), message);

  QTest::mouseClick(frame->Tab(kPagePlu), Qt::LeftButton);
  auto* plus = frame->Page(kPagePlu)->findChild<QTableView*>();
  ASSERT_NE(plus, nullptr);
  // PLUs 1, 2, 7 and 4321: the third row.
  QTest::mouseClick(plus->viewport(), Qt::LeftButton, Qt::NoModifier,
                    plus->visualRect(plus->model()->index(2, 1)).center());
  {
    MessageRecorder tooLong({result::Ok});  // the length warning lets it pass
    DialogScript script({ClickOk});
    ASSERT_TRUE(TriggerMenu(*frame->menuBar(), {"Edit", "Edit"}));
  }
  auto* plu = dynamic_cast<CPluRec*>(frame->Doc().Table(21)->GetRecord(7));
  ASSERT_NE(plu, nullptr);
  EXPECT_EQ(plu->GetDesc(), desc);
}

// Nutrition's OK checks the fields the dialog shows: a stored percentage of
// a slot without a field (above 999, from an older database) neither
// blocks OK nor changes. A refused field gets the focus.
TEST(DataEditPages, NutritionOkChecksOnlyItsFieldsAndFocusesTheFaultyOne) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  EditShop(shop, [](CDorrickZentaDoc& doc) {
    auto rec = std::make_unique<CNutritionDataRec>();
    rec->SetU(CNutritionDataRec::kNumber, 4, 1);
    rec->SetText(CNutritionDataRec::kName, CNutritionDataRec::kNameSize, "SOUP");
    rec->SetPercent(15, 1500);
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(doc.Table(24)->AddRecord(1, 768, base));
  });
  auto frame = shop.Open();
  QTest::mouseClick(frame->Tab(kPageNutrition), Qt::LeftButton);
  ASSERT_EQ(frame->CurrentPage(), kPageNutrition);
  MessageRecorder messages;
  {
    DialogScript script({[&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Nutrition");
      for (int id : {1207, 1208}) {
        ASSERT_NE(d.Control(id), nullptr) << id;
        EXPECT_TRUE(d.Control(id)->isVisible()) << id;
      }
      auto* vitaminA = d.ControlAs<QLineEdit>(1203);
      auto* name = d.ControlAs<QLineEdit>(1209);
      const struct {
        QLineEdit* edit;
        const char* text;
        int focus;
      } refused[] = {{vitaminA, "x", 1203}, {name, "", 1209}};
      for (const auto& r : refused) {
        const QString was = r.edit->text();
        r.edit->setText(QString::fromLatin1(r.text));
        d.ControlAs<QLineEdit>(1186)->setFocus();
        ClickOk(d);
        ASSERT_TRUE(d.isVisible()) << r.focus;
        EXPECT_EQ(d.focusWidget(), d.Control(r.focus)) << r.focus;
        r.edit->setText(was);
      }
      EXPECT_EQ(messages.texts().size(), 2);
      EXPECT_EQ(messages.texts().back(), "You must specify a name!");
      ClickOk(d);
    }});
    ASSERT_TRUE(TriggerMenu(*frame->menuBar(), {"Edit", "Edit"}));
  }
  auto* rec = dynamic_cast<CNutritionDataRec*>(frame->Doc().Table(24)->GetRecord(1));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->GetPercent(15), 1500);
  EXPECT_EQ(messages.texts().size(), 2);
}

// At the first start on a database the PLU page holds the focus in its
// number box, which shows 1.
TEST(DataEditPages, PluNumberBoxHasTheFocusAtTheFirstUpdate) {
  dmui::ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  ASSERT_EQ(frame->CurrentPage(), kPagePlu);
  auto* list = frame->Page(kPagePlu)->findChild<CPluListCtrl*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->NumberBox()->text(), "1");
  EXPECT_EQ(frame->focusWidget(), list->NumberBox());
}

}  // namespace
}  // namespace datamanager::ui::test
