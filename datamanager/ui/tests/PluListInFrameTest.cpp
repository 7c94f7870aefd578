// The PLU page inside the main frame, driven as a user drives it: the
// highlight that keys and the mouse move is the PLU that the Edit menu's
// Delete deletes; names in the Chinese and Thai character sets shown and
// searched in the scale's code page, in the list, Change Price and Edit
// PLU; the search box emptied; the number column's width.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "datamanager/DmPages.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ui/EditPluDlg.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/tests/DataEditFixture.h"
#include "datamanager/ui/tests/DmFixture.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

namespace datamanager::ui::test {
namespace {

using framework::ui::Dialog;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
namespace result = framework::ui::result;

// A shop whose PLUs carry the given names (bytes in the settings' code
// page), and the main frame started on it.
struct PluShop {
  dmui::ShopFolder folder;
  std::unique_ptr<CMainFrame> frame;

  PluShop(const CScaleSettings& settings, const std::vector<std::pair<uint32_t, std::string>>& plus,
          uint32_t maxPlu = 999999, char fontCode = 3) {
    {
      doctest::TestFrame tf(folder.dir);
      tf.settings = settings;
      tf.settings.SetMaxPluNumber(maxPlu);
      doctest::ScriptedUi ui;
      CDorrickZentaDoc doc(tf, ui);
      EXPECT_TRUE(doc.Database().Create(folder.db));
      EXPECT_TRUE(doc.OpenDatabase(folder.db));
      for (const auto& [no, name] : plus)
        EXPECT_TRUE(doctest::AddPlu(doc, no, 100 + no, std::string{'\x0D', fontCode} + name));
      doc.OnCloseDocument();
    }
    folder.WriteSetup(settings, folder.db.string(), maxPlu);
    frame = folder.Open();
  }

  CPluListCtrl& List() { return *frame->findChild<CPluListCtrl*>(); }
  QTableView& View() { return *List().List(); }
  bool Has(uint32_t plu) { return frame->Doc().Table(21)->KeyExists(plu); }
  uint32_t Selected() {
    const CPluRec* rec = List().Model().GetSelectedPlu();
    return rec ? rec->GetPluNo() : 0;
  }
  // The row the view highlights (-1: none).
  int Highlighted() {
    const QModelIndexList rows = View().selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.front().row() : -1;
  }
  QPoint RowPoint(int row) {
    return View().visualRect(View().model()->index(row, 1)).center();
  }
  // The menu's item as the user picks it.
  void Choose(const QString& menu, const QString& item) {
    EXPECT_TRUE(framework::ui::test::TriggerMenu(*frame->menuBar(), {menu, item})) << item.toStdString();
  }
};

std::vector<std::pair<uint32_t, std::string>> Items(uint32_t count) {
  std::vector<std::pair<uint32_t, std::string>> plus;
  for (uint32_t i = 1; i <= count; ++i) plus.push_back({i * 10, "ITEM " + std::to_string(i * 10)});
  return plus;
}

void TypeUnicode(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
  }
}

// Keys and the mouse move the highlight in the view itself (type-ahead,
// Ctrl+Home, Ctrl+End, a drag from row to row); the Edit menu's Delete deletes
// the PLU highlighted and its question names it. Ctrl+click on the
// highlighted row keeps it highlighted, as it stays selected.
TEST(PluListInFrame, DeleteActsOnTheHighlightedPlu) {
  PluShop shop(dmui::AllOptions(), Items(40));
  QTableView& view = shop.View();
  // Type-ahead gathers every typed key, however slowly they come.
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(3600 * 1000);
  view.setFocus();
  ASSERT_EQ(shop.Selected(), 10u);

  struct Step {
    const char* what;
    std::function<void()> move;
    uint32_t plu;
  } steps[] = {
      {"Ctrl+End", [&] { QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier); }, 400},
      {"Ctrl+Home", [&] { QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier); }, 10},
      {"type-ahead", [&] { QTest::keyClicks(&view, "000070"); }, 70},
      {"drag from row 2 to row 5",
       [&] {
         QTest::mousePress(view.viewport(), Qt::LeftButton, {}, shop.RowPoint(2));
         QTest::mouseMove(view.viewport(), shop.RowPoint(3));
         QTest::mouseMove(view.viewport(), shop.RowPoint(5));
         QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, shop.RowPoint(5));
       },
       80},
      {"Ctrl+click on the highlighted row",
       [&] {
         QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, shop.RowPoint(4));
         QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, shop.RowPoint(4));
       },
       60},
  };
  // Rows before each step: 10..400; 10..390; 20..390; then 20..60, 80..390
  // (row 5 is 80); then 20..60, 90..390 (row 4 is 60).
  for (const Step& s : steps) {
    s.move();
    ASSERT_EQ(shop.Selected(), s.plu) << s.what;
    const int row = int(shop.List().Model().SelectedRow());
    EXPECT_EQ(shop.Highlighted(), row) << s.what;
    MessageRecorder messages({result::Ok});
    shop.Choose("Edit", "Delete");
    ASSERT_EQ(messages.ids(), (std::vector<uint32_t>{62015})) << s.what;
    const QString named = QStringLiteral("PLU %1  ITEM %1").arg(s.plu);
    EXPECT_TRUE(messages.texts().front().startsWith(named)) << s.what << ": " << messages.texts().front().toStdString();
    EXPECT_FALSE(shop.Has(s.plu)) << s.what;
    view.setFocus();
  }
  EXPECT_EQ(shop.frame->Doc().Table(21)->GetRecordCount(), 35u);
  QApplication::setKeyboardInputInterval(interval);
}

// Select PLU's OK takes the PLU its list highlights after keys moved it.
TEST(PluListInFrame, SelectPluTakesTheHighlightedPlu) {
  PluShop shop(dmui::AllOptions(), Items(40));
  DialogScript script({[&](Dialog& d) {
                         EXPECT_EQ(d.windowTitle(), "Select PLUs");
                         QTest::mouseClick(d.ControlAs<QAbstractButton>(1062), Qt::LeftButton);
                         EXPECT_EQ(d.ControlAs<QLineEdit>(1060)->text(), "400");
                         QTest::mouseClick(d.ControlAs<QAbstractButton>(result::Cancel), Qt::LeftButton);
                       },
                       [&](Dialog& d) {
                         auto* view = d.findChild<QTableView*>(QStringLiteral("113"));
                         ASSERT_NE(view, nullptr);
                         view->setFocus();
                         QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
                         QTest::mouseClick(d.ControlAs<QAbstractButton>(result::Ok), Qt::LeftButton);
                       }});
  shop.Choose("Edit", "Delete Range...");
  EXPECT_EQ(script.Ran(), 2);
}

// Names kept in the GB, Big5 and Thai code pages show as their characters
// in the list, the search box, Change Price and Edit PLU; a typed search is
// stored in the same page, so it finds only the names that hold it (a
// character the page could not take would become the wildcard "?"). The
// Big5 name's second byte is a small letter that upper-casing must keep.
TEST(PluListInFrame, NamesAndSearchesInTheScaleCodePage) {
  struct Case {
    const char* set;
    uint16_t charSet;
    const char* name;   // the scale's bytes of "first"
    QString first, search;
    const char* other;  // a second name in the same page
    char font;          // a font code of the set's scale fonts
  } cases[] = {
      {"Gb", 1, "\xC6\xBB\xB9\xFB", QString::fromUtf8("苹果"), QString::fromUtf8("苹"), "\xCF\xE3\xBD\xB6", 14},
      {"Big5", 2, "\xA4\x6A\xBB\x5B", QString::fromUtf8("大蒜"), QString::fromUtf8("大"), "\xAD\xBB\xBF\xBC", 6},
      {"Thai", 3, "\xCA\xE9\xC1", QString::fromUtf8("ส้ม"), QString::fromUtf8("ส"), "\xA1\xC5\xE9\xC7\xC2",
       char(227)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CScaleSettings settings = dmui::AllOptions();
    settings.SetCharSet(c.charSet);
    PluShop shop(settings, {{1, c.name}, {2, c.other}, {3, "PEARS"}}, 999999, c.font);
    QAbstractItemModel& rows = *shop.View().model();
    EXPECT_EQ(rows.index(0, 1).data().toString(), c.first);
    EXPECT_EQ(shop.List().SearchBox()->currentText(), c.first);
    SaveScreenshot(*shop.frame, QStringLiteral("brimvale_PluPage_%1").arg(c.set));

    QLineEdit* search = shop.List().SearchBox()->lineEdit();
    search->setFocus();
    search->clear();
    TypeUnicode(search, c.search);
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(shop.Selected(), 1u);
    // The search kept in the history comes back as typed.
    shop.View().setFocus();
    ASSERT_EQ(shop.List().SearchBox()->count(), 1);
    EXPECT_EQ(shop.List().SearchBox()->itemText(0), c.search);

    {
      DialogScript script({[&](Dialog& d) {
        EXPECT_EQ(d.ControlAs<QLabel>(110)->text(), c.first);
        SaveScreenshot(d, QStringLiteral("brimvale_ChangePrice_%1").arg(c.set));
        QTest::mouseClick(d.ControlAs<QAbstractButton>(result::Cancel), Qt::LeftButton);
      }});
      shop.Choose("Scale", "Price Changes...");
    }
    {
      DialogScript script({[&](Dialog& d) {
        auto& dlg = static_cast<CEditPluDlg&>(d);
        EXPECT_EQ(dlg.Model().Editor().Line(0).Text(), c.name);
        SaveScreenshot(d, QStringLiteral("brimvale_EditPlu_%1").arg(c.set));
        QTest::mouseClick(d.ControlAs<QAbstractButton>(result::Cancel), Qt::LeftButton);
      }});
      shop.Choose("Edit", "Edit");
    }
  }
}

// Emptying the search box shows the whole table again on the same PLU and
// leaves the box empty for the next search.
TEST(PluListInFrame, EmptiedSearchBoxStaysEmpty) {
  PluShop shop(dmui::AllOptions(), {{1, "APPLES"}, {2, "PEARS"}, {3, "PLUMS"}, {4, "QUINCES"}});
  QLineEdit* search = shop.List().SearchBox()->lineEdit();
  search->setFocus();
  search->clear();
  QTest::keyClicks(search, "PL");
  ASSERT_EQ(shop.View().model()->rowCount(), 1);
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  EXPECT_EQ(search->text(), QString());
  EXPECT_FALSE(shop.List().Model().Filtered());
  EXPECT_EQ(shop.View().model()->rowCount(), 4);
  EXPECT_EQ(shop.Selected(), 3u);
  EXPECT_EQ(shop.Highlighted(), 2);
  EXPECT_EQ(shop.List().NumberBox()->text(), "3");
}

// The number column has as many digits as the highest PLU number.
TEST(PluListInFrame, NumberColumnWidthFollowsTheHighestPluNumber) {
  struct Case {
    uint32_t maxPlu;
    const char* shown;
  } cases[] = {{9999, "0007"}, {50000, "00007"}, {99999, "00007"}, {500000, "000007"}, {999999, "000007"}};
  for (const Case& c : cases) {
    PluShop shop(dmui::AllOptions(), {{7, "APPLES"}}, c.maxPlu);
    EXPECT_EQ(shop.View().model()->index(0, 0).data().toString(), c.shown) << c.maxPlu;
  }
}

}  // namespace
}  // namespace datamanager::ui::test
