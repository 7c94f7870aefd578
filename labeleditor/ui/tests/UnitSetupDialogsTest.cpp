// The scale setup's definition dialogs on working copies of a small label
// definition: each opened, confirmed and cancelled, the refusals that keep
// things as they were, and values loaded from a text file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>

#include "framework/ui/Dialog.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/EditTexts.h"
#include "labeleditor/ui/UnitSetupDialogs.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/tests/LabelFixture.h"
#include "labelmodel/ui/PropValueDialogs.h"

namespace labeleditor::ui {
namespace {

using framework::ui::Dialog;
namespace result = framework::ui::result;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
using namespace labelmodel::testing;

// Plays the user in tests of modal dialogs: while an Answer lives, its function is the global
// Dialog responder and gets each dialog that asks for input, nested ones too, so one lambda tells
// them apart by type. The tests build a dialog on fixture data, install the Answer, call Exec and
// then check the data and the recorded message texts. The function must leave its dialog closed;
// one still visible is reported as a failure and cancelled. The lambdas capture locals by
// reference, so an Answer is declared after what it uses. Its destructor clears the responder
// without restoring an earlier one, so two must not overlap.
class Answer {
 public:
  explicit Answer(std::function<void(Dialog&)> fn) {
    Dialog::SetResponder([fn = std::move(fn)](Dialog& d) {
      fn(d);
      if (d.isVisible()) {
        ADD_FAILURE() << "dialog left open: " << d.windowTitle().toStdString();
        d.EndDialog(result::Cancel);
      }
    });
  }
  ~Answer() { Dialog::SetResponder({}); }
};

void Click(Dialog& d, int id) { QTest::mouseClick(d.ControlAs<QAbstractButton>(id), Qt::LeftButton); }
// setText replaces the whole text and emits textChanged but not textEdited, so a handler on
// textEdited would not run here.
void Type(Dialog& d, int id, const QString& t) { d.ControlAs<QLineEdit>(id)->setText(t); }
void Select(Dialog& d, int listId, int row) {
  auto* v = d.ControlAs<QListView>(listId);
  v->setCurrentIndex(v->model()->index(row, 0));
}
int Rows(Dialog& d, int listId) { return d.ControlAs<QListView>(listId)->model()->rowCount(); }
// Selects the rows with these texts (several where the list allows it).
void SelectTexts(Dialog& d, int listId, const QStringList& texts) {
  auto* v = d.ControlAs<QListView>(listId);
  // Old selections would otherwise stay and be moved or deleted along with the matching rows.
  v->clearSelection();
  for (int r = 0; r < v->model()->rowCount(); ++r) {
    const QModelIndex i = v->model()->index(r, 0);
    // The match is on the exact display text. A text without a row is skipped silently, so it
    // shows only in a later check.
    if (texts.contains(i.data().toString())) {
      v->selectionModel()->select(i, QItemSelectionModel::Select);
      // NoUpdate moves the current row without touching the selection; the view's own
      // setCurrentIndex could drop the rows selected before. The last match ends up current.
      v->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    }
  }
}

TEST(UnitPropertiesDlg, AddsEditsAndRefusesToDeleteAUsedProperty) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  // Taken before Exec, because the dialog works on this same table and adds to it.
  const size_t count = def.m_Props.size();
  MessageRecorder messages;
  CUnitPropertiesDlg d(def.m_Props, def.m_ItemTypes, MemoryLayout{});
  Answer a([&](Dialog& dlg) {
    // This branch runs inside the list dialog's click on 1000 below: the responder is entered a
    // second time, and that click returns only when the definition is closed.
    if (auto* def103 = qobject_cast<CUnitPropertyDefDlg*>(&dlg)) {
      Type(*def103, 1004, "Added");
      // 1050 is the maximum and 1049 the minimum, as the checks on m_Max and m_Min at the end
      // show.
      Type(*def103, 1050, "100");
      Type(*def103, 1049, "10");
      SaveScreenshot(dlg, "dialog_unit_property_definition");
      Click(dlg, result::Ok);
      return;
    }
    EXPECT_EQ(Rows(dlg, 1003), static_cast<int>(count));
    SaveScreenshot(dlg, "dialog_unit_properties");
    Click(dlg, 1000);
    EXPECT_EQ(Rows(dlg, 1003), static_cast<int>(count) + 1);
    SelectTexts(dlg, 1003, {"P28"});  // X Position: the unit types list it
    Click(dlg, 1002);
    // Still the count with the added property: the delete was refused, and the reason is in the
    // recorded messages.
    EXPECT_EQ(Rows(dlg, 1003), static_cast<int>(count) + 1);
    Click(dlg, result::Ok);
  });
  ASSERT_EQ(d.Exec(), result::Ok);
  const CLabProp* added = nullptr;
  // The test did not choose the new property's code, so it is searched by name. The pointer goes
  // into m_Props and holds only while the table is unchanged.
  def.m_Props.ForEach([&](uint16_t, const CLabProp& p) {
    if (p.m_Name == "Added") added = &p;
  });
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_Min, 10);
  EXPECT_EQ(added->m_Max, 100);
  // The whole list is compared, so adding the property must not have raised a message of its own.
  EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(EditText(kMsgPropertyUsed))});
}

TEST(UnitPropertyDefDlg, LoadsTextsAndSetsTheDefault) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("titles.txt").toStdString();
  // Binary mode keeps the CR LF pairs exactly as written, and the temporary stream closes the file
  // at the end of the statement, before the dialog reads it. The empty line gives no value and the
  // last line needs no line end: A, B and C become 1, 2 and 3.
  std::ofstream(path, std::ios::binary) << "A\r\n\r\nB\r\nC";
  CLabProp p;
  p.m_Name = "Text table";
  p.m_PropCode = labelmodel::kPropTextTableId;
  {
    CUnitPropertyDefDlg d(p, MemoryLayout{});
    d.m_TypeName = PropertyTypeName(labelmodel::kPropTextTableId);
    FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(path), 1}});
    Answer a([&](Dialog& dlg) {
      EXPECT_TRUE(dlg.Control(1020)->isEnabled());
      Click(dlg, 1020);
      EXPECT_EQ(Rows(dlg, 1003), 3);
      // The default cannot be typed for a text table; it is taken from the selected row with
      // button 1017.
      EXPECT_FALSE(dlg.Control(1048)->isEnabled());
      // Rows count from 0 but values from 1, so row 1 is B with the value 2, which the default
      // field then shows.
      Select(dlg, 1003, 1);
      Click(dlg, 1017);
      EXPECT_EQ(dlg.ControlAs<QLineEdit>(1048)->text(), "2");
      Click(dlg, result::Ok);
    });
    ASSERT_EQ(d.Exec(), result::Ok);
  }
  EXPECT_EQ(p.m_Default, 2);
  // An ASSERT, since the Lookup(3) below is dereferenced and would be null with fewer values.
  ASSERT_EQ(p.m_Values.size(), 3u);
  EXPECT_EQ(p.m_Values.Lookup(3)->m_Meaning, "C");
  // The type list: switching away from a text table keeps the values, to
  // Image ID empties them.
  {
    // p still holds the three values loaded above, so the 0 rows expected below come from the
    // change of type.
    CUnitPropertyDefDlg d(p, MemoryLayout{});
    d.m_TypeName = PropertyTypeName(labelmodel::kPropTextTableId);
    Answer a([&](Dialog& dlg) {
      auto* type = dlg.ControlAs<QComboBox>(1008);
      type->setCurrentIndex(labelmodel::kPropImageId);
      // Qt emits activated only for a choice by the user, not for setCurrentIndex, so the signal
      // is sent by hand. The property code serves as the row of the type list.
      emit type->activated(labelmodel::kPropImageId);
      EXPECT_EQ(Rows(dlg, 1003), 0);
      Click(dlg, result::Cancel);
    });
    EXPECT_EQ(d.Exec(), result::Cancel);
  }
}

TEST(UnitTypesDlg, DefinitionChecksAndDeleteOfAUsedType) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  MessageRecorder messages;
  CUnitTypesDlg d(def.m_ItemTypes, def.m_Props, def.m_PrintIDs, fx.ctx.Gen());
  // Counts the definition dialogs: 0 is the one opened by adding, 1 the one opened by editing the
  // numeric type.
  int step = 0;
  Answer a([&](Dialog& dlg) {
    if (qobject_cast<CUnitTypeDefDlg*>(&dlg)) {
      if (step == 0) {
        // A new type without position properties cannot be confirmed.
        Type(dlg, 1004, "Extra");
        Type(dlg, 1016, "40");
        Click(dlg, result::Ok);
        EXPECT_TRUE(dlg.isVisible());
        SelectTexts(dlg, 1015, {"P27", "P28", "P29", "P30"});
        // Moves the selected properties into the type. Button 1000 of the list dialog is a
        // different one, which adds a type.
        Click(dlg, 1000);
        SaveScreenshot(dlg, "dialog_unit_type_definition");
        Click(dlg, result::Ok);
      } else {
        // The numeric type's code changed while a print ID uses it.
        Type(dlg, 1016, "41");
        Click(dlg, result::Ok);
        EXPECT_TRUE(dlg.isVisible());
        // The refusal also puts the old code back into the field, in place of the 41 typed above.
        EXPECT_EQ(dlg.ControlAs<QLineEdit>(1016)->text(), QString::number(kUnitNumeric));
        Click(dlg, result::Cancel);
      }
      ++step;
      return;
    }
    SaveScreenshot(dlg, "dialog_unit_types");
    const int before = Rows(dlg, 1003);
    Click(dlg, 1000);
    EXPECT_EQ(Rows(dlg, 1003), before + 1);
    Select(dlg, 1003, 1);  // Numeric, code 2
    Click(dlg, 1001);
    Click(dlg, 1002);  // used by print IDs
    // One more than at the start: neither the cancelled edit nor the refused delete changed the
    // list.
    EXPECT_EQ(Rows(dlg, 1003), before + 1);
    Click(dlg, result::Ok);
  });
  ASSERT_EQ(d.Exec(), result::Ok);
  const CItemType* extra = def.m_ItemTypes.Lookup(40);
  ASSERT_NE(extra, nullptr);
  EXPECT_TRUE(extra->HasPositionProperties(def.m_Props));
  // The test picks no kind, so 13 is what the dialog gives a new type.
  EXPECT_EQ(extra->m_Kind, 13);
  EXPECT_NE(def.m_ItemTypes.Lookup(kUnitNumeric), nullptr);
  // In the order of the steps: the first OK of the new type, the changed code of the numeric type,
  // then the delete.
  const QStringList expected{QString::fromStdString(EditText(kMsgMissingPosition)),
                             QString::fromStdString(EditText(kMsgCodeStillUsed)),
                             QString::fromStdString(EditText(kMsgUnitTypeUsed))};
  EXPECT_EQ(messages.texts(), expected);
}

TEST(PrintIdsDlg, AddOverwritesASameCodeAndEditMoves) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  CPrintIdsDlg d(def.m_PrintIDs, def.m_ItemTypes);
  int step = 0;
  Answer a([&](Dialog& dlg) {
    if (qobject_cast<CPrintIdDefDlg*>(&dlg)) {
      if (step++ == 0) {
        Type(dlg, 1004, "Unit Price");
        Type(dlg, 1005, "UPRICE");
        // The fixture already has a print ID with this code, so confirming replaces that entry and
        // the row count stays the same.
        Type(dlg, 1016, QString::number(kPidPrice));
        dlg.ControlAs<QComboBox>(1008)->setCurrentText("Numeric");
        // The row of this list is stored as m_Special, checked as 4 at the end.
        dlg.ControlAs<QComboBox>(1009)->setCurrentIndex(4);
        SaveScreenshot(dlg, "dialog_print_id_definition");
        Click(dlg, result::Ok);
      } else {
        Click(dlg, result::Cancel);
      }
      return;
    }
    const int before = Rows(dlg, 1003);
    Click(dlg, 1000);
    EXPECT_EQ(Rows(dlg, 1003), before);  // overwrote Price
    Select(dlg, 1003, 0);
    Click(dlg, 1001);  // cancelled: nothing changes
    SaveScreenshot(dlg, "dialog_print_ids");
    // The replacement left the count at before, so before - 1 is the last row.
    Select(dlg, 1003, before - 1);
    Click(dlg, 1002);
    EXPECT_EQ(Rows(dlg, 1003), before - 1);
    Click(dlg, result::Ok);
  });
  ASSERT_EQ(d.Exec(), result::Ok);
  const CPrintID* price = def.m_PrintIDs.Lookup(kPidPrice);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->m_Name, "Unit Price");
  EXPECT_EQ(price->m_ShortName, "UPRICE");
  EXPECT_EQ(price->m_Special, 4);
  EXPECT_EQ(price->m_UnitType, kUnitNumeric);
  EXPECT_EQ(def.m_PrintIDs.Lookup(kPidIngredients), nullptr);  // the last, deleted
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

TEST(UnitTypeDefDlg, UnitCodesAndRemovedProperties) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  CItemType work;
  work.Copy(*def.m_ItemTypes.Lookup(kUnitText));
  work.m_PropIDs = def.m_ItemTypes.Lookup(kUnitText)->m_PropIDs;
  MessageRecorder messages;
  CUnitTypeDefDlg d(work, def.m_Props, fx.ctx.Gen(), -1);
  // Code and kind name are members of the dialog, set apart from the work object and before Exec.
  d.m_Code = kUnitText;
  d.m_KindName = kUnitKindNames[1];
  Answer a([&](Dialog& dlg) {
    // Clicking 102 below opens this second dialog from within the first, so the responder is
    // entered again.
    if (!qobject_cast<CUnitTypeDefDlg*>(&dlg)) {  // the code's value dialog
      Type(dlg, labelmodel::ui::ids::kName, "Seven");
      Type(dlg, labelmodel::ui::ids::kValue, "7");
      Click(dlg, result::Ok);
      return;
    }
    EXPECT_EQ(Rows(dlg, 1068), 2);  // the codes 1 and 21 of the fixture
    Click(dlg, 102);
    EXPECT_EQ(Rows(dlg, 1068), 3);
    // Row 0 holds code 1, so after adding 7 and deleting 1 the codes 7 and 21 remain.
    Select(dlg, 1068, 0);
    Click(dlg, 104);
    EXPECT_EQ(Rows(dlg, 1068), 2);
    SelectTexts(dlg, 1012, {"P28"});
    Click(dlg, 1002);  // X Position back to the available list
    Click(dlg, result::Ok);
    EXPECT_TRUE(dlg.isVisible());  // no X Position: 61241
    Click(dlg, result::Cancel);
  });
  EXPECT_EQ(d.Exec(), result::Cancel);
  // Cancel does not undo these changes: the added and deleted codes and the removed property are
  // already in work. A caller that wants to discard them must pass a copy.
  EXPECT_EQ(work.m_Special.Lookup(1), nullptr);
  ASSERT_NE(work.m_Special.Lookup(7), nullptr);
  EXPECT_EQ(work.m_Special.Lookup(7)->m_Meaning, "Seven");
  EXPECT_EQ(std::count(work.m_PropIDs.begin(), work.m_PropIDs.end(), 28), 0);
  EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(EditText(kMsgMissingPosition))});
}

}  // namespace
}  // namespace labeleditor::ui
