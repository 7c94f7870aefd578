// The PLU page and its dialogs on a database file of a few hundred PLUs:
// finding PLUs by number and by name, Edit PLU with a typed label text and a
// changed price found again after the file is reopened, Change Price, the
// selection dialogs, Delete Range, and Copy, Cut and Paste of a PLU.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "datamanager/DmMessages.h"
#include "datamanager/MessageTb.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/PluRec.h"
#include "datamanager/ui/ChangePriceDlg.h"
#include "datamanager/ui/DescFieldEditor.h"
#include "datamanager/ui/EditExMsg.h"
#include "datamanager/ui/EditPluDlg.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/DorrickZentaView.h"
#include "datamanager/ui/SelectDialogs.h"
#include "datamanager/ui/tests/DataEditFixture.h"
#include "framework/Program.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "framework/ui/testsupport/TabChain.h"

namespace datamanager::ui::test {
namespace {

using framework::ui::Dialog;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
namespace result = framework::ui::result;

void Click(Dialog& d, int id) {
  auto* b = d.ControlAs<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << id;
  QTest::mouseClick(b, Qt::LeftButton);
}
void Type(Dialog& d, int id, const QString& text) {
  auto* e = d.ControlAs<QLineEdit>(id);
  ASSERT_NE(e, nullptr) << id;
  e->setFocus();
  e->setText(text);
}
QString LabelText(Dialog& d, int id) { return d.ControlAs<QLabel>(id)->text(); }

int GridControl(CEditPluDlg& d, uint16_t fieldId) {
  for (const auto& cell : d.Model().Grid())
    if (cell.def->m_FieldId == fieldId) return cell.controlId;
  return 0;
}

TEST(CDorrickZentaView, FindsPlusByNumberAndByName) {
  DataEditFixture f;
  CDorrickZentaView page(f.Ctx());
  page.resize(page.sizeHint());
  page.show();
  CPluListCtrl& list = page.List();
  EXPECT_EQ(list.List()->model()->rowCount(), 300);

  // Typing a number selects the first PLU at or after it on the 8th row.
  list.NumberBox()->setFocus();
  list.NumberBox()->clear();
  QTest::keyClicks(list.NumberBox(), "1505");
  ASSERT_TRUE(page.SelectedPlu());
  EXPECT_EQ(*page.SelectedPlu(), 1510u);
  EXPECT_EQ(list.Model().SelectedRow() - list.Model().ScrollPos(), 7u);
  EXPECT_EQ(list.SearchBox()->currentText(), "ITEM 1510");
  SaveScreenshot(page, "brimvale_PluPage");
  // A number above the highest PLU number is undone at once.
  list.NumberBox()->clear();
  QTest::keyClicks(list.NumberBox(), "1234567");
  EXPECT_EQ(list.NumberBox()->text(), "123456");
  EXPECT_EQ(*page.SelectedPlu(), 3000u);  // past the last PLU: the last row

  // The name search filters the list (a trailing * is implied); an empty
  // text shows the whole table again.
  list.SearchBox()->setFocus();
  list.SearchBox()->setEditText(QString());
  QTest::keyClicks(list.SearchBox()->lineEdit(), "B");
  EXPECT_TRUE(list.Model().Filtered());
  EXPECT_EQ(list.List()->model()->rowCount(), 3);  // BANANAS, B&B JAM, BREAD
  EXPECT_EQ(list.List()->model()->index(1, 1).data().toString(), "B&B JAM");
  QTest::keyClicks(list.SearchBox()->lineEdit(), "R");
  EXPECT_EQ(list.List()->model()->rowCount(), 1);
  ASSERT_TRUE(page.SelectedPlu());
  EXPECT_EQ(*page.SelectedPlu(), 50u);
  SaveScreenshot(page, "brimvale_PluPage_Filtered");
  list.KeepSearchText();
  EXPECT_EQ(list.SearchBox()->count(), 1);
  // No match: nothing selected, so Edit and Delete are off.
  EXPECT_TRUE(page.findChild<QPushButton*>("32806")->isEnabled());
  QTest::keyClicks(list.SearchBox()->lineEdit(), "Z");
  EXPECT_EQ(list.List()->model()->rowCount(), 0);
  EXPECT_FALSE(page.findChild<QPushButton*>("32806")->isEnabled());
  EXPECT_FALSE(page.findChild<QPushButton*>("32807")->isEnabled());
  list.SearchBox()->setEditText(QString());
  list.Model().FilterByName("");
  EXPECT_EQ(list.List()->model()->rowCount(), 300);

  // Keys on the list move the selection.
  list.Model().SelectRow(0);
  QTest::keyClick(list.List(), Qt::Key_PageDown);
  EXPECT_EQ(list.Model().SelectedRow(), 14u);
  QTest::keyClick(list.List(), Qt::Key_Up);
  EXPECT_EQ(*page.SelectedPlu(), 140u);
}

// Opening the database again makes new tables: until the page refreshes,
// its rows paint empty instead of reading the old table's records.
TEST(CDorrickZentaView, ListNeverReadsATableTheDocumentReplaced) {
  DataEditFixture f(20);
  CDorrickZentaView page(f.Ctx());
  page.resize(page.sizeHint());
  page.show();
  QAbstractItemModel* rows = page.List().List()->model();
  EXPECT_EQ(rows->index(0, 1).data().toString(), "APPLES");
  f.doc->OnCloseDocument();
  ASSERT_TRUE(f.doc->OpenDatabase(f.path));
  EXPECT_FALSE(rows->index(0, 1).data().isValid());
  page.grab();  // paints without touching the old records
  page.Refresh();
  EXPECT_EQ(rows->rowCount(), 20);
  EXPECT_EQ(rows->index(1, 1).data().toString(), "BANANAS");
  QTest::mouseClick(page.List().List()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_TRUE(page.SelectedPlu());
}

TEST(CDorrickZentaView, EditPluTypesTextAndPriceThatSurviveReopening) {
  DataEditFixture f;
  {
    CDorrickZentaView page(f.Ctx());
    page.List().SelectNumber(120);
    MessageRecorder messages;
    DialogScript script({[&](Dialog& d) {
      auto& dlg = static_cast<CEditPluDlg&>(d);
      EXPECT_EQ(LabelText(d, 111), "PLU No. 120");
      CDescFieldEditor& editor = dlg.EditorWidget();
      // The second line (the empty one after the text) in another font.
      QTest::keyClick(&editor, Qt::Key_Down);
      auto* fonts = d.ControlAs<QComboBox>(1049);
      ASSERT_GT(fonts->count(), 3);
      fonts->setCurrentIndex(3);
      emit fonts->activated(3);
      QTest::keyClicks(&editor, "FRESH TODAY");
      EXPECT_EQ(dlg.Model().Editor().LineCount(), 2u);
      EXPECT_NE(LabelText(d, 112).indexOf("Description Length = "), -1);
      SaveScreenshot(d, "brimvale_EditPlu");
      // Tab goes as the dialog is laid out: number row, font row, the text,
      // the fields down each column, then OK and Cancel.
      EXPECT_EQ(framework::ui::test::TabChain(d).join(' '),
                "1014 1018 1017 1019 1049 1054 110 1900 1800 1801 1802 117 1803 1 2");
      const int price = GridControl(dlg, 1010);
      ASSERT_NE(price, 0);
      Type(d, price, "3.45");
      Click(d, result::Ok);
    }});
    page.OnEdit();
    EXPECT_EQ(script.Ran(), 1);
    EXPECT_TRUE(messages.ids().empty());
  }
  f.Reopen();
  ASSERT_NE(f.Plu(120), nullptr);
  EXPECT_EQ(f.Plu(120)->GetUnitPrice(), 345u);
  const std::string_view desc = f.Plu(120)->GetDesc();
  EXPECT_EQ(desc.substr(0, 8), std::string_view("\x0D\x03" "ITEM 1", 8));
  EXPECT_NE(desc.find("FRESH TODAY"), std::string_view::npos);
  EXPECT_EQ(std::count(desc.begin(), desc.end(), '\x0D'), 2);
}

TEST(CEditPluDlg, RefusedValuesKeepTheDialogOpenAndCancelStoresNothing) {
  DataEditFixture f(20);
  MessageRecorder messages({result::No});
  DialogScript script({[&](Dialog& d) {
                         auto& dlg = static_cast<CEditPluDlg&>(d);
                         // A time of 24:00 is refused on OK and keeps the focus.
                         Type(d, GridControl(dlg, 1026), "24:00");
                         Click(d, result::Ok);
                         ASSERT_TRUE(d.isVisible());
                         EXPECT_EQ(messages.ids().back(), kMsgInvalidTime);
                         // A number that another PLU has: No keeps the dialog open.
                         Type(d, GridControl(dlg, 1026), "12:30");
                         Type(d, 1014, "30");
                         Click(d, result::Ok);
                         ASSERT_TRUE(d.isVisible());
                         EXPECT_EQ(messages.ids().back(), kMsgPluOverwrite);
                         // The numeric edit drops what is no digit or separator.
                         auto* tare = d.ControlAs<QLineEdit>(GridControl(dlg, 1015));
                         tare->clear();
                         tare->setFocus();
                         QTest::keyClicks(tare, "1a2.5x");
                         EXPECT_EQ(tare->text(), "12.5");
                         Click(d, result::Cancel);
                       },
                       [&](Dialog& d) {
                         // Next moves on and asks nothing when nothing changed.
                         Click(d, 1017);
                         EXPECT_EQ(static_cast<CEditPluDlg&>(d).Model().PluNumber(), 30u);
                         Click(d, 1018);
                         Click(d, 1018);
                         EXPECT_EQ(static_cast<CEditPluDlg&>(d).Model().PluNumber(), 10u);
                         EXPECT_FALSE(d.ControlAs<QPushButton>(1018)->isEnabled());
                         Click(d, result::Ok);
                       }});
  CEditPluDlg first(f.Ctx(), 20);
  EXPECT_EQ(first.Exec(), result::Cancel);
  EXPECT_EQ(f.Plu(20)->GetUnitPrice(), 102u);
  CEditPluDlg second(f.Ctx(), 20);
  EXPECT_EQ(second.Exec(), result::Ok);
}

// The grid's edits take what their field can hold: digits (and the
// separator) typed or pasted, the POS code digits only; a time outside its
// field's range is told as a time.
TEST(CEditPluDlg, NumericEditsTakeDigitsAndTimesTellTheirRange) {
  DataEditFixture f(20);
  f.fields.SetAt(1031, FieldDef(1031, "POS Code", 0, 0, 6));
  f.fields.SetAt(1026, FieldDef(1026, "Pack Time", 600, 1800, 4, 2));
  MessageRecorder messages;
  DialogScript script({[&](Dialog& d) {
    auto& dlg = static_cast<CEditPluDlg&>(d);
    auto* pos = d.ControlAs<QLineEdit>(GridControl(dlg, 1031));
    auto* tare = d.ControlAs<QLineEdit>(GridControl(dlg, 1015));
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(tare, nullptr);
    const struct {
      QLineEdit* edit;
      const char* typed;
      const char* pasted;
      const char* shown;
    } cases[] = {
        {pos, "12A4", "", "124"},
        {pos, "12.4", "", "124"},
        {pos, "12", "3X", "123"},
        {pos, "1234", "5678", "123456"},
        {pos, "", "4321", "4321"},
        {pos, "1234567", "", "123456"},
        {tare, "1a2.5x", "", "12.5"},
        {tare, "1", "9Z", "19"},
    };
    for (const auto& c : cases) {
      c.edit->setFocus();
      c.edit->clear();
      QTest::keyClicks(c.edit, c.typed);
      if (*c.pasted) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        QTest::keyClick(c.edit, Qt::Key_V, Qt::ControlModifier);
      }
      EXPECT_EQ(c.edit->text(), c.shown) << c.typed << " + " << c.pasted;
    }
    tare->setText("0");
    pos->setFocus();
    pos->setText("1204");
    // Times: 19:00 is a valid time outside the field's 6:00 to 18:00;
    // leaving the edit tells the valid times and shows the nearer bound.
    auto* time = d.ControlAs<QLineEdit>(GridControl(dlg, 1026));
    const std::pair<const char*, const char*> times[] = {
        {"19:00", "18:00"}, {"05:59", "6:00"}, {"24:00", "24:00"}};
    for (const auto& [typed, shown] : times) {
      Type(d, GridControl(dlg, 1026), typed);
      QTest::keyClick(time, Qt::Key_Tab);
      EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{kMsgInvalidTime})) << typed;
      EXPECT_EQ(time->text(), shown);
      EXPECT_TRUE(time->hasFocus()) << typed;
      messages.clear();
    }
    Type(d, GridControl(dlg, 1026), "12:00");
    Click(d, result::Ok);
  }});
  CEditPluDlg dlg(f.Ctx(), 20);
  EXPECT_EQ(dlg.Exec(), result::Ok);
  EXPECT_EQ(f.Plu(20)->GetPosCode(), "1204");
}

TEST(CEditPluDlg, BrowseForAnExtraMessageAndStartANewPlu) {
  DataEditFixture f(3);
  auto* messages = dynamic_cast<CMessageTb*>(f.doc->Table(22));
  messages->StoreEdited(3, "COLD", "\x0D\x03KEEP COLD", 60);
  DialogScript script({[&](Dialog& d) {
                         auto& dlg = static_cast<CEditPluDlg&>(d);
                         Click(d, 117);
                         EXPECT_EQ(d.ControlAs<QLineEdit>(GridControl(dlg, 1023))->text(), "3");
                         EXPECT_NE(LabelText(d, 112).indexOf("Includes extra msg."), -1);
                         Click(d, 1019);  // New PLU: Select PLU proposes the first free number
                         EXPECT_EQ(dlg.Model().PluNumber(), 40u);
                         EXPECT_EQ(d.ControlAs<QLineEdit>(1014)->text(), "40");
                         QTest::keyClicks(&dlg.EditorWidget(), "NEW ONE");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         auto* list = d.ControlAs<QListView>(1005);
                         ASSERT_EQ(list->model()->rowCount(), 1);
                         list->setCurrentIndex(list->model()->index(0, 0));
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         // Saving the changed PLU 10 was asked first (answered Yes).
                         EXPECT_EQ(static_cast<CSelectPluDlg&>(d).List().NumberBox()->text(), "11");
                         static_cast<CSelectPluDlg&>(d).List().NumberBox()->setText("40");
                         Click(d, result::Ok);
                       }});
  MessageRecorder answers({result::Yes});
  CEditPluDlg dlg(f.Ctx(), 10);
  EXPECT_EQ(dlg.Exec(), result::Ok);
  EXPECT_EQ(answers.ids(), (std::vector<uint32_t>{kMsgSavePluChanges}));
  EXPECT_EQ(f.Plu(10)->Get(CPluRec::kExtraMessage, 2), 3u);
  ASSERT_NE(f.Plu(40), nullptr);
  EXPECT_EQ(f.Plu(40)->GetName(), "NEW ONE");
}

// With the NZ nutrition layout Edit PLU has Ingredients and Nutrition,
// which edit the PLU's own records.
TEST(CEditPluDlg, NzLayoutOpensIngredientsAndNutrition) {
  DataEditFixture f(3);
  f.frame.settings.SetScaleType(10);
  f.frame.settings.SetUseNutrition(true);
  DialogScript script({[&](Dialog& d) {
                         SaveScreenshot(d, "brimvale_EditPlu_Nz");
                         Click(d, 1076);
                         Click(d, 1077);
                         Click(d, result::Cancel);
                       },
                       [&](Dialog& d) {
                         EXPECT_EQ(d.windowTitle(), "Edit Ingredients");
                         QTest::keyClicks(&static_cast<CEditExMsg&>(d).EditorWidget(), "SALT");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         EXPECT_EQ(d.windowTitle(), "Edit Nutrition");
                         Type(d, 1082, "125");
                         Click(d, result::Ok);
                       }});
  CEditPluDlg dlg(f.Ctx(), 20);
  EXPECT_EQ(dlg.Exec(), result::Cancel);
  EXPECT_TRUE(f.doc->Table(50)->KeyExists(20));
  ASSERT_TRUE(f.doc->Table(51)->KeyExists(20));
}

// Every field of a PLU shown: the dialog still fits on the screen (the
// fields scroll), and the last field can be reached and typed in.
TEST(CEditPluDlg, ManyFieldsFitOnTheScreen) {
  DataEditFixture f(3);
  for (uint16_t id = 1000; id <= 1062; ++id)
    if (!FindPluField(f.fields, id) && id != 1006 && id != 1057)
      f.fields.SetAt(id, FieldDef(id, "Field", 0, 9999, 4));
  DialogScript script({[&](Dialog& d) {
    auto& dlg = static_cast<CEditPluDlg&>(d);
    ASSERT_GT(dlg.Model().Grid().size(), 50u);
    SaveScreenshot(d, "brimvale_EditPlu_ManyFields");
    const QRect screen = d.screen()->availableGeometry();
    EXPECT_LE(d.frameGeometry().height(), screen.height());
    EXPECT_LE(d.sizeHint().height(), screen.height());
    const int last = dlg.Model().Grid().back().controlId;
    auto* edit = d.ControlAs<QLineEdit>(last);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisibleTo(&d));
    Type(d, last, "7");
    Click(d, result::Ok);
  }});
  CEditPluDlg dlg(f.Ctx(), 20);
  EXPECT_EQ(dlg.Exec(), result::Ok);
}

TEST(CChangePriceDlg, StoresEachChangedPriceAsItMoves) {
  DataEditFixture f(5);
  MessageRecorder messages;
  DialogScript script({[&](Dialog& d) {
                         EXPECT_EQ(LabelText(d, 111), "20");
                         EXPECT_EQ(LabelText(d, 110), "BANANAS");
                         EXPECT_EQ(d.ControlAs<QLineEdit>(1076)->text(), "1.02");
                         SaveScreenshot(d, "brimvale_ChangePrice");
                         Type(d, 1076, "1.5");
                         Click(d, 1069);  // Next stores 150 for PLU 20
                         EXPECT_EQ(LabelText(d, 111), "30");
                         Type(d, 1076, "1,50");
                         Click(d, 1069);
                         EXPECT_EQ(messages.ids().back(), kMsgInvalidNumber);
                         EXPECT_EQ(LabelText(d, 111), "30");
                         EXPECT_EQ(d.ControlAs<QLineEdit>(1076)->text(), "1.03");
                         // Above the field's maximum: refused, not cut to the digits.
                         Type(d, 1076, "99999.99");
                         Click(d, result::Ok);
                         ASSERT_TRUE(d.isVisible());
                         EXPECT_EQ(messages.ids().back(), kMsgValueOutOfRange);
                         Type(d, 1076, "7.77");
                         Click(d, result::Cancel);
                       },
                       [&](Dialog& d) {
                         Click(d, 1069);
                         Click(d, 1069);
                         EXPECT_EQ(LabelText(d, 111), "50");
                         EXPECT_FALSE(d.ControlAs<QPushButton>(1069)->isEnabled());
                         // Select: a number no PLU has leaves the PLU shown.
                         Click(d, 3);
                         EXPECT_EQ(LabelText(d, 111), "50");
                         Type(d, 1076, "0.99");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         auto& sel = static_cast<CSelectPluDlg&>(d);
                         sel.List().NumberBox()->setText("55");
                         Click(d, result::Ok);
                       }});
  f.fields.SetAt(1010, FieldDef(1010, "Unit Price", 0, 99999, 5, 2));
  {
    CChangePriceDlg dlg(f.Ctx(), 20);
    EXPECT_EQ(dlg.Exec(), result::Cancel);
  }
  EXPECT_EQ(f.Plu(20)->GetUnitPrice(), 150u);
  EXPECT_EQ(f.Plu(30)->GetUnitPrice(), 103u);
  CChangePriceDlg again(f.Ctx(), 30);
  EXPECT_EQ(again.Exec(), result::Ok);
  EXPECT_EQ(f.Plu(50)->GetUnitPrice(), 99u);
}

// A price stored outside the field's range (a price import) is shown whole
// and lets the user move on and confirm; only a typed price is checked.
TEST(CChangePriceDlg, OnlyATypedPriceIsChecked) {
  DataEditFixture f(5);
  f.fields.SetAt(1010, FieldDef(1010, "Unit Price", 0, 99999, 5, 2));
  auto* t = dynamic_cast<CPluDefTb*>(f.doc->Table(21));
  ASSERT_TRUE(t->SetUnitPrice(30, 1234567));
  MessageRecorder messages;
  DialogScript script({[&](Dialog& d) {
    auto* price = d.ControlAs<QLineEdit>(1076);
    EXPECT_EQ(price->text(), "12345.67");
    Click(d, 1069);  // Next
    EXPECT_EQ(LabelText(d, 111), "40");
    Click(d, 1070);  // Prev
    EXPECT_EQ(LabelText(d, 111), "30");
    EXPECT_EQ(price->text(), "12345.67");
    EXPECT_TRUE(messages.ids().empty());
    // Typing stops at the field's digits and a point; a typed price
    // outside the range is refused.
    price->setFocus();
    price->selectAll();
    QTest::keyClicks(price, "1000.001");
    EXPECT_EQ(price->text(), "1000.0");
    Click(d, result::Ok);
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{kMsgValueOutOfRange}));
    Type(d, 1076, "12345.67");
    Click(d, result::Ok);
  }});
  CChangePriceDlg dlg(f.Ctx(), 30);
  EXPECT_EQ(dlg.Exec(), result::Ok);
  EXPECT_EQ(f.Plu(30)->GetUnitPrice(), 1234567u);
  EXPECT_EQ(messages.ids().size(), 1u);
}

TEST(SelectDialogs, SelectPluAndRangeOpenConfirmAndCancel) {
  DataEditFixture f(30);
  {
    DialogScript script({[&](Dialog& d) {
                           auto& sel = static_cast<CSelectPluDlg&>(d);
                           EXPECT_EQ(sel.List().NumberBox()->text(), "125");
                           EXPECT_EQ(sel.List().Model().GetSelectedPlu()->GetPluNo(), 130u);
                           SaveScreenshot(d, "brimvale_SelectPlu");
                           Click(d, result::Ok);
                         },
                         [&](Dialog& d) { Click(d, result::Cancel); }});
    EXPECT_EQ(RunSelectPlu(f.Ctx(), 125, nullptr), std::optional<uint32_t>(125));
    EXPECT_EQ(RunSelectPlu(f.Ctx(), 125, nullptr), std::nullopt);
  }
  // Delete Range on the page: To 0 is refused like From 0; "Select..."
  // fills an end from Select PLU.
  CDorrickZentaView page(f.Ctx());
  page.List().SelectNumber(40);
  MessageRecorder messages;  // 62062 answered Cancel the first time
  DialogScript script({[&](Dialog& d) {
                         EXPECT_EQ(d.windowTitle(), "Select PLUs");
                         EXPECT_EQ(d.ControlAs<QLineEdit>(1060)->text(), "40");
                         SaveScreenshot(d, "brimvale_SelectPluRange");
                         Type(d, 1061, "0");
                         Click(d, result::Ok);
                         ASSERT_TRUE(d.isVisible());
                         Type(d, 1061, "50");
                         Click(d, 1063);
                         EXPECT_EQ(d.ControlAs<QLineEdit>(1061)->text(), "65");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         static_cast<CSelectPluDlg&>(d).List().NumberBox()->setText("65");
                         Click(d, result::Ok);
                       }});
  page.OnDeleteRange();
  EXPECT_NE(f.Plu(40), nullptr);  // the question was cancelled
  EXPECT_EQ(messages.ids().back(), kMsgDeletePlus);
}

TEST(CDorrickZentaView, DeleteRangeDeletesOnlyTheRange) {
  DataEditFixture f(30);
  CDorrickZentaView page(f.Ctx());
  page.List().SelectNumber(40);
  MessageRecorder messages({result::Ok});
  DialogScript script({[&](Dialog& d) {
    Type(d, 1061, "65");
    Click(d, result::Ok);
  }});
  page.OnDeleteRange();
  EXPECT_NE(f.Plu(30), nullptr);
  EXPECT_EQ(f.Plu(40), nullptr);
  EXPECT_EQ(f.Plu(60), nullptr);
  EXPECT_NE(f.Plu(70), nullptr);
  EXPECT_EQ(page.List().List()->model()->rowCount(), 27);
}

TEST(CDorrickZentaView, CopyCutAndPastePlu) {
  DataEditFixture f(10);
  CDorrickZentaView page(f.Ctx());
  page.List().SelectNumber(30);
  page.OnEditCopy();
  const auto block = framework::ui::Clipboard::GetPrivate(framework::Program::DataManager, "CZentaPluRec", 2000);
  ASSERT_TRUE(block);
  const size_t n = size_t((*block)[0]) | size_t((*block)[1]) << 8;
  EXPECT_EQ(block->size(), n + 2);
  EXPECT_EQ((*block)[2], 30);
  EXPECT_EQ(framework::ui::Clipboard::MimeType(framework::Program::DataManager, "CZentaPluRec"),
            "application/x-brimvale-czentaplurec");
  EXPECT_TRUE(page.CanPaste());

  // Assign an unused number: the first free one after the selected PLU.
  MessageRecorder messages;
  DialogScript script({[&](Dialog& d) {
                         EXPECT_EQ(LabelText(d, 1218), "The PLU in the clipboard is No. 30");
                         SaveScreenshot(d, "brimvale_PastePlu");
                         Click(d, 1217);
                       },
                       [&](Dialog& d) {
                         // A number outside 1..highest keeps the dialog open.
                         Type(d, 103, "0");
                         Click(d, 1216);
                         ASSERT_TRUE(d.isVisible());
                         EXPECT_EQ(messages.ids().back(), kMsgValueOutOfRange);
                         EXPECT_EQ(d.ControlAs<QLineEdit>(103)->text(), "30");
                         Type(d, 103, "777");
                         Click(d, 1216);
                       },
                       [&](Dialog& d) { Click(d, result::Cancel); }});
  page.OnEditPaste();
  ASSERT_NE(f.Plu(31), nullptr);
  EXPECT_EQ(f.Plu(31)->GetDesc(), f.Plu(30)->GetDesc());
  EXPECT_EQ(*page.SelectedPlu(), 31u);
  page.OnEditPaste();
  ASSERT_NE(f.Plu(777), nullptr);
  EXPECT_EQ(f.Plu(777)->GetUnitPrice(), f.Plu(30)->GetUnitPrice());
  page.OnEditPaste();  // cancelled
  EXPECT_EQ(f.doc->Table(21)->GetRecordCount(), 12u);

  // Cut removes the PLU once it is on the clipboard.
  page.List().SelectNumber(50);
  page.OnEditCut();
  EXPECT_EQ(f.Plu(50), nullptr);

  // A block from elsewhere whose length runs past its end is refused whole.
  std::vector<uint8_t> bad = {0xFF, 0x03, 30, 0, 0, 0};
  framework::ui::Clipboard::SetPrivate(framework::Program::DataManager, "CZentaPluRec", bad);
  messages.clear();
  page.OnEditPaste();
  EXPECT_EQ(messages.requests().size(), 1u);
  EXPECT_EQ(f.doc->Table(21)->GetRecordCount(), 11u);
}

}  // namespace
}  // namespace datamanager::ui::test
