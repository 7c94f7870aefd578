// The label editor's list and label dialogs: each opened, confirmed and
// cancelled, with the checks that keep one open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "framework/ui/Dialog.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/EditTexts.h"
#include "labeleditor/tests/EditViewFixture.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabDef.h"
#include "labeleditor/ui/GeneralParametersDialog.h"
#include "labeleditor/ui/LabelDialogs.h"
#include "labeleditor/ui/ListDialogs.h"
#include "labeleditor/ui/PropertyEditorDialog.h"
#include "labeleditor/ui/QtLabelUi.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropertyCodes.h"

namespace labeleditor::ui {
namespace {

using framework::ui::Dialog;
namespace result = framework::ui::result;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
using namespace labelmodel::testing;
using labeleditor::testing::AddField;

// Runs fn on each dialog in turn (nested ones too); a dialog fn leaves open
// is cancelled and the test fails.
class Answer {
 public:
  // The responder is static on Dialog, so one Answer serves whatever dialogs run while it is in
  // force. The lambda owns fn, but anything fn captured by reference must outlive this object. The
  // visibility check comes after fn returns, by which time fn should have closed the dialog with
  // OK, Cancel or Esc.
  explicit Answer(std::function<void(Dialog&)> fn) {
    Dialog::SetResponder([fn = std::move(fn)](Dialog& d) {
      fn(d);
      if (d.isVisible()) {
        ADD_FAILURE() << "dialog left open: " << d.windowTitle().toStdString();
        d.EndDialog(result::Cancel);
      }
    });
  }
  // Installs an empty responder and does not bring back an earlier one, so an outer Answer is no
  // longer in force once an inner one has gone.
  ~Answer() { Dialog::SetResponder({}); }
};

void Click(Dialog& d, int id) { QTest::mouseClick(d.ControlAs<QAbstractButton>(id), Qt::LeftButton); }
// Replaces the whole text in one step. QLineEdit cuts text set this way to its maximum length but
// does not run a validator on it. The ASSERT leaves just this helper when the control is missing;
// the calling test goes on.
void Type(Dialog& d, int id, const QString& text) {
  auto* e = d.ControlAs<QLineEdit>(id);
  ASSERT_NE(e, nullptr) << id;
  e->setText(text);
}

TEST(BitFieldCtrl, LeftmostBoxIsBitSevenAndClicksEditTheByte) {
  CBitFieldCtrl bits;
  // 0x81 is 1000 0001 in binary, so the first and last of the eight boxes start ticked.
  bits.SetValue(0x81);
  bits.show();
  for (int i = 0; i < 8; ++i) {
    // Each box can also be found by object name, 1114 for bit 7 up to 1121 for bit 0, and must be
    // the same widget that Box(i) returns.
    auto* box = bits.findChild<QCheckBox*>(QString::number(1114 + i));
    ASSERT_EQ(box, bits.Box(i)) << i;
    EXPECT_EQ(box->isChecked(), i == 0 || i == 7) << i;
  }
  // Box 1 is bit 6 and gets set, box 7 is bit 0 and gets cleared: 0x81 + 0x40 - 0x01 = 0xC0.
  QTest::mouseClick(bits.Box(1), Qt::LeftButton);
  QTest::mouseClick(bits.Box(7), Qt::LeftButton);
  EXPECT_EQ(bits.Value(), 0xC0);
  bits.SetValue(0x3C);
  EXPECT_EQ(bits.Value(), 0x3C);
}

TEST(SubLabelNamesDlg, CopiesBackOnlyOnOkAndLimitsEachName) {
  // The six names not listed start as empty strings, which the check on names[3] after Cancel
  // relies on.
  std::array<std::string, 8> names{"Weighed", "Fixed"};
  {
    Answer a([](Dialog& d) {
      // Edit 1010 + i holds names[i], so 1011 is the second name and 1017 the last of the eight.
      EXPECT_EQ(d.ControlAs<QLineEdit>(1010)->text(), "Weighed");
      Type(d, 1011, "Fixed price");
      Type(d, 1017, "Last");
      SaveScreenshot(d, "dialog_sublabel_names");
      Click(d, result::Ok);
    });
    EXPECT_TRUE(RunSubLabelNames(names, nullptr));
  }
  EXPECT_EQ(names[1], "Fixed price");
  EXPECT_EQ(names[7], "Last");
  {
    // A name takes 16 characters at most.
    Answer a([](Dialog& d) {
      // Selecting all first makes the keys replace whatever the edit holds. The 17 characters are
      // typed one by one and the last "!" is refused, which leaves 16.
      d.ControlAs<QLineEdit>(1012)->selectAll();
      QTest::keyClicks(d.ControlAs<QLineEdit>(1012), "seventeen chars!!");
      Click(d, result::Ok);
    });
    EXPECT_TRUE(RunSubLabelNames(names, nullptr));
    EXPECT_EQ(names[2], "seventeen chars!");
  }
  {
    Answer a([](Dialog& d) {
      Type(d, 1013, "dropped");
      Click(d, result::Cancel);
    });
    EXPECT_FALSE(RunSubLabelNames(names, nullptr));
    EXPECT_EQ(names[3], "");
  }
}

TEST(SelectDialogs, PrintIdAndUnitTypeChoose) {
  {
    CSelectPrintIdDlg d;
    d.m_Names = {"Product Name", "Ingredients"};
    Answer a([](Dialog& dlg) {
      auto* list = dlg.ControlAs<QListView>(1003);
      EXPECT_EQ(list->currentIndex().row(), 0);
      // OK returns the text of the current row, so moving from row 0 to row 1 must yield the
      // second name.
      list->setCurrentIndex(list->model()->index(1, 0));
      SaveScreenshot(dlg, "dialog_select_print_id");
      Click(dlg, result::Ok);
    });
    ASSERT_EQ(d.Exec(), result::Ok);
    EXPECT_EQ(d.m_Chosen, "Ingredients");
  }
  Fixture fx;
  {
    CSelectUnitTypeDlg d;
    d.m_Types = UnitTypeCandidates(fx.ctx.Definition(), false);
    // Names the type to preselect. The responder presses OK without touching the list, so getting
    // kUnitLogo back shows that the preselection was applied.
    d.m_Select = kUnitLogo;
    Answer a([](Dialog& dlg) {
      SaveScreenshot(dlg, "dialog_select_unit_type");
      Click(dlg, result::Ok);
    });
    ASSERT_EQ(d.Exec(), result::Ok);
    EXPECT_EQ(d.m_Chosen, kUnitLogo);
  }
  {
    QtLabelUi ui;
    // Through QtLabelUi a cancelled choice comes back as a result that tests false, so callers
    // must check it before using a value.
    Answer a([](Dialog& dlg) { Click(dlg, result::Cancel); });
    EXPECT_FALSE(ui.SelectPrintId({"A", "B"}));
    EXPECT_FALSE(ui.SelectUnitType(UnitTypeCandidates(fx.ctx.Definition(), false)));
  }
}

TEST(FieldTitleListDlg, AddsEditsAndDeletesOnlyTheLast) {
  Fixture fx;
  std::vector<std::string> texts = {"Best before", "Packed"};
  std::vector<uint16_t> attrs = {3, 3};
  // Stands in for the nested title editor. The number it receives counts from 1: adding to two
  // titles passes 3, and editing row 1 passes 2. The hook is static, so it is cleared below before
  // the part that needs the real editor.
  CFieldTitleListDlg::SetEditTitle([](int number, uint16_t&, std::string& text, QWidget*) {
    text = "Title " + std::to_string(number);
    return true;
  });
  MessageRecorder messages;
  {
    Answer a([&](Dialog& dlg) {
      auto& d = static_cast<CFieldTitleListDlg&>(dlg);
      EXPECT_EQ(d.list()->model()->rowCount(), 2);
      Click(d, 1000);  // Add -> "Title 3"
      EXPECT_EQ(d.list()->model()->rowCount(), 3);
      // With three rows, deleting row 0 must leave the count alone and raise the one message
      // checked after the dialog closes.
      d.SelectRow(0);
      Click(d, 1002);  // refused: not the last
      EXPECT_EQ(d.list()->model()->rowCount(), 3);
      d.SelectRow(2);
      Click(d, 1002);
      EXPECT_EQ(d.list()->model()->rowCount(), 2);
      d.SelectRow(1);
      Click(d, 1001);  // Edit -> "Title 2"
      SaveScreenshot(d, "dialog_field_title_list");
      Click(d, result::Ok);
    });
    EXPECT_TRUE(RunFieldTitleList(fx.ctx, texts, attrs, nullptr));
  }
  CFieldTitleListDlg::SetEditTitle({});
  // "Title 3" was added and deleted again, so what OK copies back is the edit of the second row
  // alone.
  EXPECT_EQ(texts, (std::vector<std::string>{"Best before", "Title 2"}));
  ASSERT_EQ(messages.texts().size(), 1);
  EXPECT_EQ(messages.texts()[0].toStdString(), EditText(kMsgDeleteLastTitle));
  {
    Answer a([](Dialog& d) {
      // Clicking Add in the list dialog opens the title editor inside that click, so this same
      // function is entered a second time before the first call has finished. The cast tells the
      // two dialogs apart, and the return keeps the editor from running the list's steps.
      if (!qobject_cast<CFieldTitleListDlg*>(&d)) {  // Edit Field Title for the new row
        EXPECT_EQ(d.windowTitle(), "Edit Field Title");
        EXPECT_EQ(d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kNumber)->text(), "3");
        // 60 characters are set, and the edit keeps the first 46.
        Type(d, CEditFieldTitleDlg::kText, QString(60, QChar('x')));
        EXPECT_EQ(d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kText)->text().size(), 46) << "46 characters";
        Click(d, result::Ok);
        return;
      }
      Click(d, 1000);
      // The nested OK has already added the row to the dialog's own list. Esc must then drop it
      // without touching the caller's vectors.
      EXPECT_EQ(static_cast<CFieldTitleListDlg&>(d).list()->model()->rowCount(), 3);
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    // Cancel: the caller's titles stay. Cancel is hidden in the edit mode,
    // Esc closes the dialog the same way.
    std::vector<std::string> before = texts;
    RunFieldTitleList(fx.ctx, texts, attrs, nullptr);
    EXPECT_EQ(texts, before);
  }
}

// The font-size list offers only fonts whose field-title flag is set: a
// plain value and a font without the flag carry no title use.
TEST(EditFieldTitleDlg, FontSizeListHoldsOnlyFontsForTitles) {
  Fixture fx;
  labelmodel::CLabProp* sizes = fx.ctx.Definition().FindPropertyByCode(1);
  ASSERT_NE(sizes, nullptr);
  auto font = [](const char* meaning, uint16_t code, bool title) {
    auto v = std::make_unique<labelmodel::CFontValue>();
    v->m_Meaning = meaning;
    v->m_Value = code;
    v->m_TitleUse = title;
    return v;
  };
  sizes->m_Values.SetAt(40, std::make_unique<labelmodel::CPropValue>("Plain 40", 40));
  sizes->m_Values.SetAt(41, font("Numbers only 41", 41, false));
  sizes->m_Values.SetAt(42, font("Titles 42", 42, true));
  // The three values go into the definition before the dialog is made, because the combo is read
  // straight after construction, without running the dialog.
  CEditFieldTitleDlg d(fx.ctx);
  auto* combo = d.ControlAs<QComboBox>(CEditFieldTitleDlg::kFontSize);
  ASSERT_NE(combo, nullptr);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_FALSE(items.contains("Plain 40")) << items.join(", ").toStdString();
  EXPECT_FALSE(items.contains("Numbers only 41"));
  EXPECT_TRUE(items.contains("Titles 42"));
}

TEST(EditLabelPropertiesDlg, MillimetreEntryWithRangesAndHiddenFields) {
  Fixture fx;
  auto& gen = fx.ctx.Gen();
  // At 0.1 mm a dot, millimetres times ten gives dots: the height of 300 is shown as 30.0.
  gen.m_DotSizeX = gen.m_DotSizeY = 0.1f;
  gen.m_MaxLabelHeight = 500;
  labelmodel::LabelProperties p;
  p.name = "Label 1";
  p.height = 300;
  p.width = 400;
  MessageRecorder messages;
  {
    CEditLabelPropertiesDlg d(gen, p);
    Answer a([&](Dialog& dlg) {
      EXPECT_EQ(dlg.ControlAs<QLineEdit>(1044)->text(), "30.0");
      EXPECT_FALSE(dlg.Control(1064)->isVisible());
      EXPECT_FALSE(dlg.Control(1026)->isVisible());  // no 2-colour printer
      // 0.3 mm is 3 dots and out of range: OK leaves the dialog open and the edit goes back to its
      // former text. The 0.5 mm entered next is 5 dots and passes.
      Type(dlg, 1044, "0.3");
      Click(dlg, result::Ok);
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_EQ(dlg.ControlAs<QLineEdit>(1044)->text(), "30.0");
      Type(dlg, 1044, "0.5");
      // 12.36 mm is 123.6 dots. Rounding gives 124, where cutting off the fraction would give 123.
      Type(dlg, 1045, "12.36");
      Type(dlg, 1004, "Renamed");
      SaveScreenshot(dlg, "dialog_edit_label_properties");
      Click(dlg, result::Ok);
    });
    ASSERT_EQ(d.Exec(), result::Ok);
  }
  EXPECT_EQ(p.height, 5);
  EXPECT_EQ(p.width, 124);  // rounded to whole dots
  EXPECT_EQ(p.name, "Renamed");
  ASSERT_EQ(messages.texts().size(), 1);
  // Compares just the start of the message, since more text may follow the fixed part.
  EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromStdString(EditText(kMsgOutOfRange))));
  {
    labelmodel::LabelProperties q = p;
    CEditLabelPropertiesDlg d(gen, q);
    Answer a([](Dialog& dlg) {
      Type(dlg, 1044, "20");
      Click(dlg, result::Cancel);
    });
    EXPECT_EQ(d.Exec(), result::Cancel);
    // The caller copies back only on OK (QtLabelUi works on a copy).
  }
}

TEST(EditLabelPropertiesDlg, AssignsAndClearsTheBackgroundBitmap) {
  Fixture fx;
  labelmodel::LabelProperties p;
  p.height = 300;
  p.width = 400;
  int cleared = 0;
  {
    framework::ui::test::FileChooser files({framework::ui::FileDialog::Answer{"/tmp/back.bmp", 1}});
    // The answers are used in order: the first click on 103 gets Cancel, the second OK.
    MessageRecorder messages({result::Cancel, result::Ok});
    CEditLabelPropertiesDlg d(fx.ctx.Gen(), p);
    d.clearBackground = [&] { ++cleared; };
    Answer a([&](Dialog& dlg) {
      Click(dlg, 102);
      EXPECT_TRUE(dlg.ControlAs<QCheckBox>(1033)->isChecked());
      // The chosen file is written to p at once, before OK is pressed. A caller that wants Cancel
      // to undo it must therefore pass a copy.
      EXPECT_EQ(p.bitmapFile, "/tmp/back.bmp");
      Click(dlg, 103);  // 62090 answered Cancel: nothing happens
      EXPECT_EQ(cleared, 0);
      EXPECT_EQ(p.bitmapFile, "/tmp/back.bmp");
      Click(dlg, 103);  // answered OK
      EXPECT_EQ(cleared, 1);
      EXPECT_TRUE(p.bitmapFile.empty());
      EXPECT_FALSE(dlg.ControlAs<QCheckBox>(1033)->isChecked());
      Click(dlg, result::Ok);
    });
    ASSERT_EQ(d.Exec(), result::Ok);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].defaultExt, "bmp");
    // One question for each click on 103; choosing the file raised none.
    EXPECT_EQ(messages.texts().size(), 2);
  }
  EXPECT_FALSE(p.showBackground);
}

TEST(EditDisabledFieldsDlg, ReenablesThroughTheEditorAndDeletes) {
  Fixture fx;
  CTovLabel label(fx.ctx);
  label.m_Width = 400;
  label.m_Height = 300;
  AddField(label, kUnitNumeric, kPidPrice, {100, 100, 200, 130});
  AddField(label, kUnitText, kPidIngredients, {20, 200, 300, 240});
  labeleditor::testing::AsStored(label);
  // Puts both fields in the disabled state: the print ID is 0 and the real one is kept in
  // m_SavedPrintID. The X position of 9999 lies far outside the 400-dot label, so the last check
  // can tell whether re-enabling resets it.
  for (auto& f : label.m_PrintObjs) {
    f->m_SavedPrintID = f->m_PrintID;
    f->m_PrintID = 0;
    f->SetPropValue(labelmodel::kPropXPosition, 9999);
  }
  FakeDocument doc;
  QtLabelUi ui;
  ui.Bind(&label, &doc);
  Answer a([&](Dialog& dlg) {
    // Button 1001 opens the property editor from within the list dialog, so this function is
    // entered again for it and must return before the list's steps.
    if (auto* ed = qobject_cast<CEditPropertiesDlg*>(&dlg)) {
      ed->ControlAs<QAbstractButton>(1060)->setChecked(true);
      Click(*ed, result::Ok);
      return;
    }
    auto* list = dlg.ControlAs<QListView>(1003);
    EXPECT_EQ(list->model()->rowCount(), 2);
    SaveScreenshot(dlg, "dialog_edit_disabled_fields");
    Click(dlg, 1001);  // the first through the property editor
    EXPECT_EQ(list->model()->rowCount(), 1);
    Click(dlg, 1002);  // the other deleted
    EXPECT_EQ(list->model()->rowCount(), 0);
    Click(dlg, 1002);  // nothing left: nothing happens
    Click(dlg, result::Ok);
  });
  EXPECT_TRUE(RunEditDisabledFields(label, &doc, ui, nullptr));
  // Delete removed the ingredients field from the label itself, not just from the list. The price
  // field has its print ID back from m_SavedPrintID, and its X position went from 9999 to 0.
  ASSERT_EQ(label.m_PrintObjs.size(), 1u);
  EXPECT_EQ(label.m_PrintObjs[0]->m_PrintID, kPidPrice);
  EXPECT_EQ(label.m_PrintObjs[0]->GetPropValue(labelmodel::kPropXPosition), 0);
}

TEST(ItemListDlg, ModesAndSelectedRows) {
  struct Rows : CItemListDlg {
    Rows() : CItemListDlg("Rows") {
      AddColumn("One", 40);
      AddColumn("Two", 30);
      AddColumn("Three");
    }
    int edits = 0;
    bool OnEditItem(int&, bool&) override {
      ++edits;
      return false;
    }
    // Returning false ends the list, so the dialog shows six rows, 0 to 5.
    bool GetRowTexts(int row, QStringList& t) override {
      if (row >= 6) return false;
      t = {QString::number(row), "b", "c"};
      return true;
    }
  };
  Rows d;
  d.mode = CItemListDlg::SelectSeveral;
  Answer a([](Dialog& dlg) {
    auto& r = static_cast<Rows&>(dlg);
    EXPECT_TRUE(r.Control(102)->isVisible());
    EXPECT_FALSE(r.Control(1000)->isVisible());
    // Clears any row selected on opening, so the result can hold just the two rows picked next.
    r.list()->clearSelection();
    r.list()->selectRow(5);
    r.list()->selectRow(2);
    Click(r, result::Ok);
  });
  ASSERT_EQ(d.Exec(), result::Ok);
  // Rows come back in ascending order, although 5 was picked before 2.
  EXPECT_EQ(d.selectedRows, (std::vector<int>{2, 5}));

  // Viewing: Enter on the list edits the row and keeps the dialog open; OK
  // from elsewhere closes. The third column, without a width, gets 25 %.
  Rows v;
  v.mode = CItemListDlg::View;
  // Replaces the responder set by a, which is still alive but no longer called.
  Answer b([](Dialog& dlg) {
    auto& r = static_cast<Rows&>(dlg);
    // Widths are percentages of the viewport in whole pixels, multiplied before dividing: a
    // viewport of 333 gives 133 for 40 % and 83 for 25 %.
    const int w = r.list()->viewport()->width();
    EXPECT_EQ(r.list()->columnWidth(0), 40 * w / 100);
    EXPECT_EQ(r.list()->columnWidth(2), 25 * w / 100);
    EXPECT_FALSE(r.Control(result::Cancel)->isVisible());
    EXPECT_EQ(r.ControlAs<QPushButton>(result::Ok)->text().toStdString(), EditText(kStrClose));
    r.activateWindow();
    r.list()->setFocus();
    r.SelectRow(3);
    QTest::keyClick(r.list(), Qt::Key_Return);
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(r.edits, 1);
    // Moves the focus off the list first, because OK closes the dialog just when it comes from
    // elsewhere.
    r.ControlAs<QPushButton>(result::Ok)->setFocus();
    Click(r, result::Ok);
  });
  EXPECT_EQ(v.Exec(), result::Ok);
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

TEST(GeneralParametersDlg, ModelListHexFieldsAndDisplayFont) {
  // shown is the index in the model list, -1 for no choice; saved is the code expected after OK
  // with nothing changed.
  struct Case {
    uint16_t code;
    int shown;
    uint16_t saved;
  };
  // 8 shows as the third entry and is saved as 9; a code the list cannot
  // show opens with nothing chosen and is kept.
  for (const Case& c : {Case{8, 2, 9}, Case{13, 4, 13}, Case{3, -1, 3}, Case{40, -1, 40}}) {
    SCOPED_TRACE(c.code);
    labelmodel::CGenSetup gen;
    gen.m_ModelCode = c.code;
    CGeneralParametersDlg d(gen);
    Answer a([&](Dialog& dlg) {
      EXPECT_EQ(dlg.ControlAs<QComboBox>(1005)->currentIndex(), c.shown);
      if (c.code == 8) SaveScreenshot(dlg, "dialog_general_parameters");
      Click(dlg, result::Ok);
    });
    ASSERT_EQ(d.Exec(), result::Ok);
    EXPECT_EQ(gen.m_ModelCode, c.saved);
  }
  labelmodel::CGenSetup gen;
  gen.m_ModelCode = 7;
  MessageRecorder messages;
  // Stands in for the font dialog and returns a fixed font when button 102 is clicked. It is
  // static, so it is cleared after the dialog has run.
  CGeneralParametersDlg::SetFontChooser([](const QFont&, QWidget*) {
    QFont f("DejaVu Sans");
    f.setPixelSize(14);
    f.setBold(true);
    return std::optional<QFont>(f);
  });
  CGeneralParametersDlg d(gen);
  Answer a([&](Dialog& dlg) {
    EXPECT_TRUE(dlg.Control(1000)->isEnabled());  // model index 1
    // G is not a hex digit, so OK is refused and the edit then shows C0000. It is not touched
    // again, so the second OK saves 0xC0000.
    Type(dlg, 1000, "C00G0");
    Click(dlg, result::Ok);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.ControlAs<QLineEdit>(1000)->text(), "C0000");
    // Leading blanks and lower-case digits are accepted: this is saved as 0x1FFFE.
    Type(dlg, 1001, "  1fffe");
    // The width is entered with one decimal and saved in tenths: 60.5 becomes 605.
    Type(dlg, 1013, "60.5");
    Click(dlg, 102);
    Click(dlg, result::Ok);
  });
  ASSERT_EQ(d.Exec(), result::Ok);
  CGeneralParametersDlg::SetFontChooser({});
  EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(EditText(kMsgInvalidHex))});
  EXPECT_EQ(gen.m_LogoAreaOffset, 0xC0000u);
  EXPECT_EQ(gen.m_LogoAreaSize, 0x1FFFEu);
  EXPECT_EQ(gen.m_MaxLabelWidth, 605u);
  // As in a Windows LOGFONT, a negative height means character height, so 14 pixels is stored as
  // -14, and bold as weight 700. Converting back drops the sign.
  EXPECT_EQ(gen.m_DisplayFont.Height(), -14);
  EXPECT_EQ(gen.m_DisplayFont.Weight(), 700);
  EXPECT_EQ(gen.m_DisplayFont.FaceName(), "DejaVu Sans");
  EXPECT_EQ(FontFromLogFont(gen.m_DisplayFont).pixelSize(), 14);
}

}  // namespace
}  // namespace labeleditor::ui
