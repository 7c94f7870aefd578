// The label-text editor control driven by keys, the message and nutrition
// pages with Edit Extra Message and Nutrition, the record choosers, and the
// PLU's ingredients and NZ panel editors with Copy From.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "datamanager/DmMessages.h"
#include "datamanager/MessageRec.h"
#include "datamanager/NutritionDataRec.h"
#include "datamanager/NzNutritionRec.h"
#include "datamanager/ui/DescFieldEditor.h"
#include "datamanager/ui/EditExMsg.h"
#include "datamanager/ui/EditPluDlg.h"
#include "datamanager/ui/NumberedPages.h"
#include "datamanager/ui/NutritionDialogs.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/PluSubEditors.h"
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

// Sends a real mouse click. A disabled button would swallow it silently and the test would fail
// somewhere later, so the enabled state is asserted first.
void Click(Dialog& d, int id) {
  auto* b = d.ControlAs<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << id;
  QTest::mouseClick(b, Qt::LeftButton);
}
// Replaces the whole text at once. setText bypasses any validator and does not emit textEdited, so
// the checks of typing limits send keys instead.
void Type(Dialog& d, int id, const QString& text) {
  auto* e = d.ControlAs<QLineEdit>(id);
  ASSERT_NE(e, nullptr) << id;
  e->setText(text);
}
// Tries a line edit first and takes the control for a label otherwise, so the id must belong to
// one of the two.
QString TextOf(Dialog& d, int id) {
  if (auto* e = d.ControlAs<QLineEdit>(id)) return e->text();
  return d.ControlAs<QLabel>(id)->text();
}
// Asks the engine and not the widget, so the key tests check the bytes to be saved and not what is
// painted.
std::string Stored(DescEditor& e) { return e.SavedText(1204); }

TEST(CDescFieldEditor, KeysTypingSelectionAndClipboard) {
  DataEditFixture f(0);
  DescEditor engine(f.Ctx().Env(), nullptr, &f.insert);
  engine.SetText("", 60);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* editor = new CDescFieldEditor(engine, &window);
  // A second control in the window, so that Tab has somewhere to go at the end of the test.
  auto* after = new QLineEdit(&window);
  layout->addWidget(editor);
  layout->addWidget(after);
  QString ins;
  // Connected before the editor gets the focus, because the first "INS" is announced when the
  // focus arrives. Leaving the editor announces an empty text.
  QObject::connect(editor, &CDescFieldEditor::insertStateChanged, [&](const QString& t) { ins = t; });
  window.show();
  window.activateWindow();
  // The keyboard focus takes effect only in an active window; without this wait the focus checks
  // would depend on the window system's timing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 10000));
  editor->setFocus();
  EXPECT_EQ(ins, "INS");
  EXPECT_EQ(editor->focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(editor->testAttribute(Qt::WA_InputMethodEnabled));

  const uint8_t font = engine.Env().FontAt(engine.CaretFontIndex()).code;
  // A stored line begins with 0x0D and the code of its font, so "APPLE PIE" with its 9 characters
  // is stored as 11 bytes.
  const std::string line = std::string("\x0D") + char(font);
  // The steps build on each other: every one starts from the text, caret and insert mode the one
  // before left behind, so they can't be reordered or run singly.
  struct Step {
    const char* what;
    std::function<void()> keys;
    std::string stored;
  } steps[] = {
      {"typing", [&] { QTest::keyClicks(editor, "APPLE PIE"); }, line + "APPLE PIE"},
      {"backspace", [&] { QTest::keyClick(editor, Qt::Key_Backspace); }, line + "APPLE PI"},
      {"home and overwrite",
       [&] {
         // Home puts the caret before the A, and in overwrite mode M and A replace the first two
         // letters: APPLE PI becomes MAPLE PI, with its length unchanged.
         QTest::keyClick(editor, Qt::Key_Home);
         QTest::keyClick(editor, Qt::Key_Insert);
         QTest::keyClicks(editor, "MA");
       },
       line + "MAPLE PI"},
      {"insert again and delete",
       [&] {
         // The caret stands behind MA, so Delete takes the P after it: MAPLE becomes MALE.
         QTest::keyClick(editor, Qt::Key_Insert);
         QTest::keyClick(editor, Qt::Key_Delete);
       },
       line + "MALE PI"},
      {"enter splits the line",
       [&] {
         // Two steps right move the caret from behind MA to behind MALE. Return splits there, and
         // the rest, " PI", becomes a line with a start code and font of its own.
         QTest::keyClick(editor, Qt::Key_Right);
         QTest::keyClick(editor, Qt::Key_Right);
         QTest::keyClick(editor, Qt::Key_Return);
       },
       line + "MALE" + line + " PI"},
      {"shift selects, typing replaces",
       [&] {
         // After the split the caret is at the start of the second line, so Shift+End selects "
         // PI" and the typed X replaces just that.
         QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
         QTest::keyClicks(editor, "X");
       },
       line + "MALE" + line + "X"},
  };
  for (const Step& s : steps) {
    s.keys();
    EXPECT_EQ(Stored(engine), s.stored) << s.what;
  }
  EXPECT_TRUE(engine.IsModified());
  QTest::keyClick(editor, Qt::Key_Insert);
  EXPECT_EQ(ins, "OVR");
  EXPECT_FALSE(f.insert.insert);  // shared by every editor of the program
  // Switches back, since the mode is shared state and the pasting below is meant to run in insert
  // mode.
  QTest::keyClick(editor, Qt::Key_Insert);

  // The caret blinks on its timer; tests step it.
  const bool shown = editor->CaretShown();
  editor->BlinkCaret();
  EXPECT_NE(editor->CaretShown(), shown);
  SaveScreenshot(window, "brimvale_LabelTextEditor");

  // Copy puts both forms on the clipboard; a plain text pastes as lines.
  QTest::keyClick(editor, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(framework::ui::Clipboard::HasPrivate(framework::Program::DataManager, "CZentaDescField"));
  // Shift+Home selected the single X of the second line. Its plain-text form is closed with CR LF
  // even though no line end was selected.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "X\r\n");
  // Plain text from outside replaces what the copy put on the clipboard, so the paste has to split
  // it at the CR LF itself.
  QGuiApplication::clipboard()->setText("PEAR\r\nPLUM");
  // End drops the selection, so the pasted text goes in behind the X instead of replacing it.
  QTest::keyClick(editor, Qt::Key_End);
  QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  const std::string pasted = Stored(engine);
  EXPECT_NE(pasted.find("PEAR"), std::string::npos);
  EXPECT_NE(pasted.find("PLUM"), std::string::npos);

  // Tab leaves the editor for the next control.
  QTest::keyClick(editor, Qt::Key_Tab);
  EXPECT_TRUE(after->hasFocus());
  EXPECT_EQ(ins, "");
}

// In GB mode a typed character goes to the engine as its two CP936 bytes
// (a lead byte waits for its trail), and single-byte letters turn full width.
TEST(CDescFieldEditor, DoubleByteTypingInGbMode) {
  DataEditFixture f(0);
  // Set before the engine is built from the context, so the engine works in GB mode from its first
  // character.
  f.frame.settings.SetCharSet(1);
  DescEditor engine(f.Ctx().Env(), nullptr, &f.insert);
  engine.SetText("", 60);
  CDescFieldEditor editor(engine);
  editor.resize(editor.sizeHint());
  editor.show();
  // Built by hand because keyClicks turns characters into ASCII keys. This event has no key code
  // and carries the character in its text alone.
  QKeyEvent han(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\u4E2D"));  // D6 D0 in CP936
  QApplication::sendEvent(&editor, &han);
  QTest::keyClicks(&editor, "A");
  const std::string stored = Stored(engine);
  // Two bytes for the line start and font plus two for each of the two characters make 6. The
  // check is fatal because substr(2) throws on a text shorter than 2.
  ASSERT_GE(stored.size(), 6u);
  // D6 D0 is the typed Han character. The A, 0x41, becomes its full-width form A3 C1: lead byte
  // A3, then 0x41 + 0x80 = 0xC1.
  EXPECT_EQ(stored.substr(2), "\xD6\xD0\xA3\xC1");
  QTest::keyClick(&editor, Qt::Key_Backspace);  // the whole full-width A goes
  EXPECT_EQ(Stored(engine).substr(2), "\xD6\xD0");
  SaveScreenshot(editor, "brimvale_LabelTextEditor_Gb");
}

TEST(CZentaMsgView, AddEditDeleteThroughEditExtraMessage) {
  DataEditFixture f(0);
  CZentaMsgView page(f.Ctx(), false);
  EXPECT_EQ(page.List().model()->rowCount(), 0);
  EXPECT_FALSE(page.findChild<QPushButton*>("32806")->isEnabled());  // nothing to edit
  EXPECT_TRUE(page.findChild<QPushButton*>("32805")->isEnabled());
  {
    // The function runs while OnAdd is inside its modal dialog, so the checks behind this block
    // see what OK has stored.
    DialogScript script({[&](Dialog& d) {
      auto& dlg = static_cast<CEditExMsg&>(d);
      EXPECT_EQ(d.windowTitle(), "Edit Extra Message");
      EXPECT_EQ(TextOf(d, 1177), "1");
      EXPECT_EQ(TextOf(d, 1047), "Message No. 1");
      EXPECT_EQ(TextOf(d, 1057), "Message No. 1");
      // The number edit takes as many digits as the table's highest key calls for: with a maximum
      // below 100 the typed 123456 stops at 12, otherwise at 1234.
      const bool small = static_cast<recorddb::CDBZentaTb*>(f.doc->Table(22))->GetMaxKey() < 100;
      auto* number = d.ControlAs<QLineEdit>(1177);
      number->setFocus();
      number->selectAll();
      QTest::keyClicks(number, "123456");
      EXPECT_EQ(number->text(), small ? "12" : "1234");
      // Back to 1 after the limit check, since OK stores under the number shown and record 1 is
      // looked up below.
      number->setText("1");
      QTest::keyClicks(&dlg.EditorWidget(), "KEEP REFRIGERATED");
      QTest::keyClick(&dlg.EditorWidget(), Qt::Key_Return);
      QTest::keyClicks(&dlg.EditorWidget(), "BELOW 5C");
      // Compares the 21 characters of the caption and leaves out the number behind them, which
      // changes with the text.
      EXPECT_EQ(TextOf(d, 112).left(21), "Description Length = ");
      Type(d, 1047, "Fridge");
      SaveScreenshot(d, "brimvale_EditExtraMessage");
      // The Tab order by control id. A control added to the dialog or moved within it changes this
      // string.
      EXPECT_EQ(framework::ui::test::TabChain(d).join(' '), "1177 1047 1049 1054 110 1 2");
      Click(d, result::Ok);
    }});
    page.OnAdd();
  }
  auto* rec = dynamic_cast<CMessageRec*>(f.doc->Table(22)->GetRecord(1));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->GetName(), "Fridge");
  // The stored text holds line starts and font codes between the lines, so a piece lying within
  // one line is searched for.
  EXPECT_NE(rec->GetText().find("BELOW 5C"), std::string_view::npos);
  EXPECT_EQ(page.List().model()->rowCount(), 1);
  EXPECT_TRUE(page.findChild<QPushButton*>("32806")->isEnabled());
  SaveScreenshot(page, "brimvale_MessagePage");

  // Editing under a new number keeps the old record; a bad number keeps
  // the dialog open.
  {
    MessageRecorder messages;
    // A script holds one function per dialog, in the order they open: the first serves the first
    // OnEdit, the second the cancelled one. The refused 0 opens no new dialog, so the same
    // function carries on and enters 5.
    DialogScript script({[&](Dialog& d) {
                           Type(d, 1177, "0");
                           Click(d, result::Ok);
                           ASSERT_TRUE(d.isVisible());
                           EXPECT_EQ(messages.requests().size(), 1u);
                           Type(d, 1177, "5");
                           Click(d, result::Ok);
                         },
                         [&](Dialog& d) { Click(d, result::Cancel); }});
    page.OnEdit();
    EXPECT_TRUE(f.doc->Table(22)->KeyExists(1));
    EXPECT_TRUE(f.doc->Table(22)->KeyExists(5));
    page.OnEdit();  // cancelled: nothing changes
  }
  EXPECT_EQ(page.List().model()->rowCount(), 2);
  {
    MessageRecorder messages({result::Ok});
    // The rows follow the record numbers, so with records 1 and 5 left row 0 is record 1. The
    // recorder's Ok answers the question before the delete.
    page.List().setCurrentIndex(page.List().model()->index(0, 0));
    page.OnDelete();
    EXPECT_FALSE(f.doc->Table(22)->KeyExists(1));
    EXPECT_EQ(page.List().model()->rowCount(), 1);
  }
  // The storage-instruction page names its new records so.
  CZentaMsgView storage(f.Ctx(), true);
  DialogScript script({[&](Dialog& d) {
    EXPECT_EQ(TextOf(d, 1047), "Storage Instructions 1");
    Click(d, result::Cancel);
  }});
  storage.OnAdd();
}

// With records 3, 5 and 9 the range 4 to 5 must delete 5 alone. 3 and 9 lie on either side of it,
// and the lower end, 4, need not exist as a record.
TEST(CZentaMsgView, DeleteRangeWithTheRecordChooser) {
  DataEditFixture f(0);
  auto* table = dynamic_cast<CMessageTb*>(f.doc->Table(22));
  for (uint32_t n : {3u, 5u, 9u}) table->StoreEdited(n, "MSG " + std::to_string(n), "\x0D\x03TEXT", 60);
  CZentaMsgView page(f.Ctx(), false);
  EXPECT_EQ(page.List().model()->rowCount(), 3);
  DialogScript script({[&](Dialog& d) {
                         EXPECT_EQ(d.windowTitle(), "Select Extra Message");
                         Type(d, 1060, "4");
                         // Opens the chooser, which the second function answers before this click
                         // returns. To is therefore filled already on the next line.
                         Click(d, 1063);  // To from the chooser
                         EXPECT_EQ(TextOf(d, 1061), "5");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         auto* sel = dynamic_cast<CSelectExMsgDlg*>(&d);
                         ASSERT_NE(sel, nullptr);
                         // The chooser offers the whole table, not just the records from 4 on. Row
                         // 1 is then record 5.
                         EXPECT_EQ(sel->Model().Lines().size(), 3u);
                         auto* list = d.ControlAs<QListView>(1005);
                         list->setCurrentIndex(list->model()->index(1, 0));
                         SaveScreenshot(d, "brimvale_SelectExtraMessage");
                         Click(d, result::Ok);
                       }});
  page.OnDeleteRange();
  EXPECT_TRUE(table->KeyExists(3));
  EXPECT_FALSE(table->KeyExists(5));
  EXPECT_TRUE(table->KeyExists(9));
  EXPECT_EQ(page.List().model()->rowCount(), 2);
}

TEST(CZentaNutrView, AddEditAndTheOverwriteQuestion) {
  DataEditFixture f(0);
  CZentaNutrView page(f.Ctx());
  {
    MessageRecorder messages;
    DialogScript script({[&](Dialog& d) {
      EXPECT_EQ(TextOf(d, 1210), "1");
      EXPECT_EQ(d.ControlAs<QComboBox>(1187)->currentText(), "Grams");
      EXPECT_EQ(d.ControlAs<QComboBox>(1191)->currentText(), "Milligrams");
      // Control gives null for an id the dialog lacks. With two serving sizes, tested further
      // down, this control exists and edit 106 takes 4 characters instead of 3.
      EXPECT_EQ(d.Control(1211), nullptr);  // one serving size
      EXPECT_EQ(d.ControlAs<QLineEdit>(106)->maxLength(), 3);
      Click(d, result::Ok);
      ASSERT_TRUE(d.isVisible());
      // Fatal, because back() must not be called on an empty list. The dialog has to stay open
      // after the refused OK, as the same function goes on to fill it in.
      ASSERT_FALSE(messages.texts().isEmpty());
      EXPECT_EQ(messages.texts().back(), "You must specify a name!");
      Type(d, 1209, "Bread");
      Type(d, 104, "250");
      Type(d, 106, "12");
      SaveScreenshot(d, "brimvale_Nutrition");
      Click(d, result::Ok);
    }});
    page.OnAdd();
  }
  auto* rec = dynamic_cast<CNutritionDataRec*>(f.doc->Table(24)->GetRecord(1));
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->GetText(CNutritionDataRec::kName, CNutritionDataRec::kNameSize), "Bread");
  EXPECT_EQ(rec->GetU(CNutritionDataRec::kCalories, 2), 250u);
  EXPECT_EQ(rec->GetContent(1), "12");
  // The unit was not touched in the dialog, so this is what its preselected choice stores.
  EXPECT_EQ(rec->GetUnit(1), 1);
  SaveScreenshot(page, "brimvale_NutritionPage");

  // Record 2 exists; changing 1 to 2 asks, No shows the typed values again.
  NutritionEditModel two(nullptr, 2, false);
  two.name = "Milk";
  // Written straight into the table, past the page and its dialog, so the page's list does not
  // know of it yet.
  two.Store(*f.doc->Table(24));
  MessageRecorder messages({result::No});
  DialogScript script({[&](Dialog& d) {
                         Type(d, 1210, "2");
                         Type(d, 1209, "Rye");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         // After the answer No the edit dialog opens again, with the typed 2 and
                         // Rye and not with the stored Milk. Cancelling it must leave record 2 as
                         // it was.
                         EXPECT_EQ(TextOf(d, 1210), "2");
                         EXPECT_EQ(TextOf(d, 1209), "Rye");
                         Click(d, result::Cancel);
                       }});
  // Reads the list anew after the direct store and selects record 1, which OnEdit then opens.
  page.FillList(1);
  page.OnEdit();
  auto* milk = dynamic_cast<CNutritionDataRec*>(f.doc->Table(24)->GetRecord(2));
  EXPECT_EQ(milk->GetText(CNutritionDataRec::kName, CNutritionDataRec::kNameSize), "Milk");
}

// The chooser's Edit needs a record: disabled over an empty table.
TEST(NutritionDialogs, ChooserEditNeedsARecord) {
  DataEditFixture f(0);
  bool edited = false;
  DialogScript script({[&](Dialog& d) {
    EXPECT_EQ(d.ControlAs<QListView>(1005)->model()->rowCount(), 0);
    ASSERT_NE(d.Control(1006), nullptr);
    EXPECT_FALSE(d.Control(1006)->isEnabled());
    QTest::mouseClick(d.ControlAs<QPushButton>(result::Cancel), Qt::LeftButton);
  }});
  // Stands in for the real edit dialog. The flag proves that the chooser did not call it.
  auto edit = [&](uint32_t) -> std::optional<uint32_t> {
    edited = true;
    return std::nullopt;
  };
  EXPECT_EQ(RunSelectRecord(f.Ctx(), NumberedKind::Nutrition, 1, nullptr, edit), std::nullopt);
  EXPECT_FALSE(edited);
}

TEST(NutritionDialogs, TwoServingSizesAndTheChooser) {
  DataEditFixture f(0);
  // This scale type gives the nutrition dialog its second serving size; the setting must be in
  // place before the dialog is built.
  f.frame.settings.SetScaleType(12);
  NutritionEditModel rec(nullptr, 7, false);
  rec.name = "Soup";
  rec.Store(*f.doc->Table(24));
  DialogScript script({[&](Dialog& d) {
                         auto* list = d.ControlAs<QListView>(1005);
                         EXPECT_EQ(list->model()->rowCount(), 1);
                         SaveScreenshot(d, "brimvale_SelectNutrition");
                         // Edit opens the nutrition dialog on top, which the second function fills
                         // in and confirms. The chooser is still open after that, and its OK
                         // returns 7.
                         Click(d, 1006);  // Edit
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         EXPECT_NE(d.Control(1211), nullptr);
                         EXPECT_EQ(d.ControlAs<QLineEdit>(106)->maxLength(), 4);
                         SaveScreenshot(d, "brimvale_Nutrition_TwoServingSizes");
                         Type(d, 1213, "1 cup (240 ml)");
                         Click(d, result::Ok);
                       }});
  // Connects the chooser's Edit button with the real edit dialog: it gets the number of the
  // selected record and hands back the number it was stored under.
  auto edit = [&](uint32_t n) { return EditNutritionRecord(f.Ctx(), n, false, false, nullptr); };
  EXPECT_EQ(RunSelectRecord(f.Ctx(), NumberedKind::Nutrition, 7, nullptr, edit), std::optional<uint32_t>(7));
  auto* stored = dynamic_cast<CNutritionDataRec*>(f.doc->Table(24)->GetRecord(7));
  EXPECT_EQ(stored->GetText(CNutritionDataRec::kServeSize1, CNutritionDataRec::kWideServeSize), "1 cup (240 ml)");
}

TEST(PluSubEditors, NzPanelWithCopyFromAndIngredients) {
  DataEditFixture f(5);
  f.frame.settings.SetScaleType(10);
  f.frame.settings.SetUseNutrition(1);
  NzPanelModel other;
  // The model counts its lines from 0 and the record from 1, so perServe[12] here is read back as
  // GetPerServe(13) at the end.
  other.perServe[12] = "900";
  other.unitServe[6] = 1;
  other.extra1 = "Fibre";
  // PLU 20 is the one PLU given a panel, so Copy From can be tried with a source that has none,
  // 30, and one that has.
  ASSERT_TRUE(other.Store(*f.doc->Table(51), 20));
  MessageRecorder messages;
  // The order of opening decides: the panel editor comes first, its two Copy From clicks open the
  // choosers for 30 and 20, and the ingredients editor comes last, from a separate call. The first
  // function is still running while the next two are used.
  DialogScript script({[&](Dialog& d) {
                         EXPECT_EQ(TextOf(d, 1079), "10");
                         EXPECT_EQ(TextOf(d, 1109), "APPLES");
                         Type(d, 1082, "150");
                         Click(d, 1080);  // PLU 30 has no panel: fields stay
                         EXPECT_EQ(messages.texts().back(), "Plu No. 30 does not have any nutrition data!");
                         EXPECT_EQ(TextOf(d, 1082), "150");
                         Click(d, 1080);  // from PLU 20
                         EXPECT_EQ(TextOf(d, 1083), "900");
                         EXPECT_EQ(TextOf(d, 1110), "Fibre");
                         SaveScreenshot(d, "brimvale_EditNzNutrition");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         static_cast<CSelectPluDlg&>(d).List().NumberBox()->setText("30");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         static_cast<CSelectPluDlg&>(d).List().NumberBox()->setText("20");
                         Click(d, result::Ok);
                       },
                       [&](Dialog& d) {
                         auto& dlg = static_cast<CEditExMsg&>(d);
                         EXPECT_EQ(d.windowTitle(), "Edit Ingredients");
                         // Ingredients belong to their PLU, so the number is shown but cannot be
                         // changed.
                         EXPECT_FALSE(d.Control(1177)->isEnabled());
                         EXPECT_EQ(TextOf(d, 1057), "Plu No. 10");
                         QTest::keyClicks(&dlg.EditorWidget(), "FLOUR, WATER");
                         SaveScreenshot(d, "brimvale_EditIngredients");
                         Click(d, result::Ok);
                       }});
  ASSERT_TRUE(EditPluNzPanel(f.Ctx(), 10, nullptr));
  auto* panel = dynamic_cast<CNzNutritionRec*>(f.doc->Table(51)->GetRecord(10));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetPerServe(13), "900");
  ASSERT_TRUE(EditPluIngredients(f.Ctx(), 10, nullptr));
  auto* ingredients = dynamic_cast<CMessageRec*>(f.doc->Table(50)->GetRecord(10));
  ASSERT_NE(ingredients, nullptr);
  EXPECT_NE(ingredients->GetText().find("FLOUR, WATER"), std::string_view::npos);
  // No name was typed in the dialog: the record takes it from the description of PLU 10.
  EXPECT_EQ(ingredients->GetName(), "APPLES");
}

// The ingredients of a PLU whose number is wider than the number edit's
// typing limit are shown, and stored, under that number.
TEST(PluSubEditors, IngredientsOfAFiveDigitPluKeepItsNumber) {
  DataEditFixture f(5);
  f.frame.settings.SetScaleType(10);
  f.frame.settings.SetUseNutrition(1);
  // Five digits, where the number edit allows four at most: cut off while being shown, 12345 would
  // turn into 1234 and be stored there. The last check of this test looks for just that record.
  ASSERT_TRUE(doctest::AddPlu(*f.doc, 12345, 100, "\x0D\x03" "PIE"));
  DialogScript script({[&](Dialog& d) {
                         Click(d, 1076);
                         // Cancels the PLU dialog after the ingredients were confirmed. They have
                         // been stored by their own OK and stay, as the checks below show.
                         Click(d, result::Cancel);
                       },
                       [&](Dialog& d) {
                         auto& dlg = static_cast<CEditExMsg&>(d);
                         EXPECT_EQ(TextOf(d, 1177), "12345");
                         EXPECT_EQ(TextOf(d, 1057), "Plu No. 12345");
                         QTest::keyClicks(&dlg.EditorWidget(), "APPLE, PASTRY");
                         Click(d, result::Ok);
                       }});
  CEditPluDlg plu(f.Ctx(), 12345);
  EXPECT_EQ(plu.Exec(), result::Cancel);
  auto* ingredients = dynamic_cast<CMessageRec*>(f.doc->Table(50)->GetRecord(12345));
  ASSERT_NE(ingredients, nullptr);
  EXPECT_NE(ingredients->GetText().find("APPLE, PASTRY"), std::string_view::npos);
  EXPECT_FALSE(f.doc->Table(50)->KeyExists(1234));
}

// Ingredients as long as the table holds (1205 bytes) come back whole from
// an edit confirmed unchanged.
TEST(PluSubEditors, LongestIngredientsSurviveAnUnchangedEdit) {
  DataEditFixture f(5);
  f.frame.settings.SetScaleType(10);
  f.frame.settings.SetUseNutrition(1);
  // The greatest length allowed, so that any tighter limit on the way through the editor and back
  // would show as a shortened text.
  const std::string text = TextOfLength(CMessageRec::kMaxTextLength);
  auto* table = dynamic_cast<CMessageTb*>(f.doc->Table(50));
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->StoreEdited(20, "BANANAS", text, 60));
  DialogScript script({[&](Dialog& d) {
                         Click(d, 1076);
                         Click(d, result::Cancel);
                       },
                       [&](Dialog& d) { Click(d, result::Ok); }});
  CEditPluDlg plu(f.Ctx(), 20);
  EXPECT_EQ(plu.Exec(), result::Cancel);
  auto* rec = dynamic_cast<CMessageRec*>(table->GetRecord(20));
  ASSERT_NE(rec, nullptr);
  // Compares the whole text and not a piece of it, since a lost tail would go unnoticed in a
  // search.
  EXPECT_EQ(rec->GetText(), text);
}

// Cancel in each of these dialogs leaves the database as it was.
TEST(DataEditDialogs, CancelStoresNothing) {
  DataEditFixture f(5);
  const auto cancel = [](Dialog& d) { Click(d, result::Cancel); };
  // One cancel for each of the four dialogs below: delete range, record chooser, NZ panel and
  // ingredients.
  DialogScript script({cancel, cancel, cancel, cancel});
  CZentaMsgView page(f.Ctx(), false);
  auto* table = dynamic_cast<CMessageTb*>(f.doc->Table(22));
  table->StoreEdited(4, "MSG", "\x0D\x03TEXT", 60);
  // The record was stored after the page had been built, so the list is filled again, with 4
  // selected.
  page.FillList(4);
  page.OnDeleteRange();
  EXPECT_TRUE(table->KeyExists(4));
  EXPECT_EQ(RunSelectRecord(f.Ctx(), NumberedKind::ExtraMessages, 4, nullptr), std::nullopt);
  EXPECT_FALSE(EditPluNzPanel(f.Ctx(), 10, nullptr));
  // PLU 10 had no panel before, so a cancelled editor must not leave an empty record behind
  // either. The same holds for its ingredients in table 50.
  EXPECT_FALSE(f.doc->Table(51)->KeyExists(10));
  EXPECT_FALSE(EditPluIngredients(f.Ctx(), 10, nullptr));
  EXPECT_FALSE(f.doc->Table(50)->KeyExists(10));
}

}  // namespace
}  // namespace datamanager::ui::test
