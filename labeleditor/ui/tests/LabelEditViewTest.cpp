// The label editing window on a label built here: painting in layers with
// one batched grid call, a drag and a handle resize with the mouse, a field
// of every kind inserted, a property edited through the editor, undo and
// redo, the multi-field context menu, and printing to PDF.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "framework/ui/Dialog.h"
#include "framework/ui/MessageBox.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/EditTexts.h"
#include "labeleditor/tests/EditViewFixture.h"
#include "labeleditor/ui/LabelDialogs.h"
#include "labeleditor/ui/LabelEditView.h"
#include "labeleditor/ui/PropertyEditorDialog.h"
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
using labelmodel::CPrintObj;
using labelmodel::CTovLabel;

// Answers every dialog with fn; one left open is cancelled and the test
// fails, so a broken test never hangs.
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

void PressOk(Dialog& d) { QTest::mouseClick(d.ControlAs<QPushButton>(result::Ok), Qt::LeftButton); }

// A label of 40 x 30 mm with a name, a price and a box.
struct EditFixture {
  explicit EditFixture(uint16_t model = 10) : fx(model), label(fx.ctx) {
    label.m_Width = 400;
    label.m_Height = 300;
    label.m_Name = "Test label";
    label.m_Grid.m_DisplayGrid = true;
    label.m_Grid.m_SnapToGrid = false;
    name = AddField(label, kUnitText, kPidProductName, {20, 240, 300, 280});
    price = AddField(label, kUnitNumeric, kPidPrice, {200, 110, 360, 150});
    box = AddField(label, kUnitLine, kPidBox, {10, 60, 390, 100});
    AsStoredKeepingPointers();
  }
  // Fields made by hand get their record values; pointers are refreshed.
  void AsStoredKeepingPointers() {
    labeleditor::testing::AsStored(label);
    name = label.m_PrintObjs[0].get();
    price = label.m_PrintObjs[1].get();
    box = label.m_PrintObjs[2].get();
  }
  Fixture fx;
  FakeDocument doc;
  CTovLabel label;
  CPrintObj* name = nullptr;
  CPrintObj* price = nullptr;
  CPrintObj* box = nullptr;
};

void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

void Drag(LabelEditView& view, QPoint from, QPoint to) {
  QWidget* vp = view.viewport();
  Send(vp, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  Send(vp, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
  Send(vp, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  Send(vp, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

QRect ClientRectOf(LabelEditView& view, const CPrintObj& f) {
  const labelmodel::Rect r = view.Label()->LabelToDeviceRect(f.m_Rect);
  const QPoint s = view.scrollPosition();
  return QRect(r.left - s.x(), r.top - s.y(), r.right - r.left, r.bottom - r.top);
}

TEST(LabelEditView, PaintsLayersWithOneGridCallAtTwoZooms) {
  EditFixture e(10);
  e.label.m_Grid.m_GridWidth = e.label.m_Grid.m_GridHeight = 10;
  LabelEditView view(&e.doc, &e.label, 0);
  view.resize(720, 520);
  view.show();
  for (int zoom : {100, 200}) {
    SCOPED_TRACE(zoom);
    e.label.m_Grid.m_ZoomH = e.label.m_Grid.m_ZoomV = static_cast<uint16_t>(zoom);
    view.Model().UpdateScrollSizes();
    const QImage img = view.viewport()->grab().toImage();
    EXPECT_EQ(view.lastGridCalls(), 1);
    EXPECT_GT(view.lastGridDots(), 100);
    // Grey surround at the corner, white inside the label.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(235, 235, 235));
    const labelmodel::Rect o = view.Model().Outline();
    const QPoint s = view.scrollPosition();
    EXPECT_EQ(img.pixelColor(o.left - s.x() + 3, o.top - s.y() + 3), QColor(Qt::white));
    SaveScreenshot(view, QString("edit_view_model10_zoom%1").arg(zoom));
  }
  // A zoom and grid far out of range from a file are clamped before painting.
  e.label.m_Grid.m_ZoomH = e.label.m_Grid.m_ZoomV = 60000;
  e.label.m_Grid.m_GridWidth = e.label.m_Grid.m_GridHeight = 0;
  view.Model().UpdateScrollSizes();
  view.viewport()->grab();
  EXPECT_LE(e.label.m_Grid.m_ZoomH, 500);
  EXPECT_GE(e.label.m_Grid.m_GridWidth, 5);
}

TEST(LabelEditView, MouseDragMovesAndHandleResizes) {
  EditFixture e;
  LabelEditView view(&e.doc, &e.label, 0);
  view.resize(700, 500);
  view.show();
  CPrintObj& price = *e.price;
  const labelmodel::Rect before = price.m_Rect;
  const int xBefore = price.GetPropValue(labelmodel::kPropXPosition);
  const int yBefore = price.GetPropValue(labelmodel::kPropYPosition);
  const QRect r = ClientRectOf(view, price);

  // A move from the middle: 20 pixels right and 10 down at 100 % is 2 mm
  // right and 1 mm lower (label Y grows upward).
  Drag(view, r.center(), r.center() + QPoint(20, 10));
  EXPECT_TRUE(price.m_Selected);
  EXPECT_EQ(price.m_Rect.left, before.left + 20);
  EXPECT_EQ(price.m_Rect.right, before.right + 20);
  EXPECT_EQ(price.m_Rect.top, before.top - 10);
  EXPECT_EQ(price.m_Rect.bottom, before.bottom - 10);
  // The stored position follows: 2 mm right, 1 mm toward the bottom edge.
  EXPECT_EQ(price.GetPropValue(labelmodel::kPropXPosition) - xBefore, 20);
  EXPECT_EQ(price.GetPropValue(labelmodel::kPropYPosition) - yBefore, -10);
  EXPECT_EQ(view.Model().Undo().CanUndo(), true);

  // A text field's right-edge handle widens it; the left edge stays.
  CPrintObj& name = *e.name;
  view.Model().SelectField(&name);
  const labelmodel::Rect start = name.m_Rect;
  const QRect t = view.TrackerClientRect();
  ASSERT_FALSE(t.isEmpty());
  const QPoint handle(t.right() - 1, t.center().y());
  Drag(view, handle, handle + QPoint(30, 0));
  EXPECT_TRUE(name.m_Selected);
  EXPECT_EQ(name.m_Rect.left, start.left);
  EXPECT_EQ(name.m_Rect.right, start.right + 30);
  EXPECT_EQ(name.m_Rect.top, start.top);
  EXPECT_EQ(name.m_Rect.bottom, start.bottom);

  // A press outside every field clears the selection.
  Drag(view, QPoint(5, 5), QPoint(5, 5));
  EXPECT_FALSE(name.m_Selected);
  EXPECT_TRUE(view.TrackerClientRect().isEmpty());
}

TEST(LabelEditView, InsertsAFieldOfEveryKindFromTheMenuAndTheToolbox) {
  EditFixture e;
  e.label.RemoveAll();
  LabelEditView view(&e.doc, &e.label, 0);
  view.resize(700, 500);
  view.show();
  int modified = 0;
  view.hooks.setModified = [&] { ++modified; };
  Answer answer([](Dialog& d) {
    // A new field prints in sub-label 1.
    if (auto* box = d.ControlAs<QAbstractButton>(1060)) box->setChecked(true);
    PressOk(d);
  });
  MessageRecorder messages;
  view.hooks.canInsertKind = [&](int kind) {
    bool found = false;
    e.fx.ctx.Definition().m_ItemTypes.ForEach([&](uint16_t, const labelmodel::CItemType& t) {
      found = found || labelmodel::AreKindsCompatible(t.m_Kind, kind);
    });
    return found;
  };
  struct Case {
    uint32_t command;
    int kind;
    bool inserted;
  };
  const Case cases[] = {
      {kCmdInsertText, labelmodel::kKindText, true},       {kCmdInsertNumeric, labelmodel::kKindNumeric, true},
      {kCmdInsertDate, labelmodel::kKindDate, true},       {kCmdInsertBarCode, labelmodel::kKindBarCode, true},
      {kCmdInsertTitle, labelmodel::kKindFieldTitle, true}, {kCmdInsertImage, labelmodel::kKindLogo, true},
      {kCmdInsertLineBox, labelmodel::kKindLineBox, true}, {kCmdInsertTime, labelmodel::kKindTime, true},
      {kCmdInsertGraph, labelmodel::kKindGraph, true},
      // The fixture's definition has no unit type of these kinds: the
      // frame disables them.
      {kCmdInsertRegCode, labelmodel::kKindRegCode, false},
      {kCmdInsertUserDefined, labelmodel::kKindUserDefined, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    messages.clear();
    const size_t n = e.label.m_PrintObjs.size();
    EXPECT_EQ(view.RunCommand(c.command), c.inserted);
    ASSERT_EQ(e.label.m_PrintObjs.size(), n + (c.inserted ? 1 : 0)) << messages.texts().join("|").toStdString();
    if (c.inserted) {
      const CPrintObj& f = *e.label.m_PrintObjs.back();
      EXPECT_TRUE(f.m_Selected);
      ASSERT_NE(f.GetItemType(), nullptr);
      EXPECT_TRUE(labelmodel::AreKindsCompatible(f.GetItemType()->m_Kind, c.kind));
      EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
    }
  }
  EXPECT_GE(modified, 9);

  // The toolbox: a band drawn in the outline places a line there.
  int tool = labelmodel::kKindLineBox;
  view.hooks.currentTool = [&] { return tool; };
  view.hooks.resetTool = [&] { tool = -1; };
  const labelmodel::Rect o = view.Model().Outline();
  const QPoint s = view.scrollPosition();
  const QPoint from(o.left - s.x() + 40, o.top - s.y() + 40);
  const size_t n = e.label.m_PrintObjs.size();
  Drag(view, from, from + QPoint(60, 30));
  ASSERT_EQ(e.label.m_PrintObjs.size(), n + 1);
  EXPECT_EQ(tool, -1);
  const labelmodel::Rect placed = e.label.m_PrintObjs.back()->m_Rect;
  const labelmodel::Point corner = e.label.DeviceToLabelPoint({from.x() + s.x(), from.y() + s.y()});
  EXPECT_EQ(placed.left, corner.x);
  SaveScreenshot(view, "edit_view_every_kind");
}

TEST(LabelEditView, EditsAPropertyThroughTheEditorAndUndoesIt) {
  EditFixture e;
  LabelEditView view(&e.doc, &e.label, 0);
  view.resize(700, 500);
  view.show();
  view.Model().SelectField(e.price);
  const uint16_t digitsBefore = e.price->GetPropValue(6);
  bool shown = false;
  {
    Answer answer([&](Dialog& d) {
      auto* ed = qobject_cast<CEditPropertiesDlg*>(&d);
      ASSERT_NE(ed, nullptr);
      shown = true;
      const auto& rows = ed->Model().Rows();
      for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].code == 6) {
          auto* edit = qobject_cast<QLineEdit*>(ed->RowControl(r));
          ASSERT_NE(edit, nullptr);
          edit->setText("7");
        }
      SaveScreenshot(d, "property_editor");
      PressOk(d);
    });
    EXPECT_TRUE(view.RunCommand(kCmdEditProperties));
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(e.price->GetPropValue(6), 7);
  ASSERT_NE(digitsBefore, 7);

  // Undo goes back to the value before the edit, redo forward again.
  EXPECT_TRUE(view.RunCommand(kCmdUndo));
  CPrintObj* price = e.label.m_PrintObjs[1].get();
  EXPECT_EQ(price->GetPropValue(6), digitsBefore);
  EXPECT_TRUE(view.CommandState(kCmdRedo).enabled);
  EXPECT_TRUE(view.RunCommand(kCmdRedo));
  EXPECT_EQ(e.label.m_PrintObjs[1]->GetPropValue(6), 7);
  EXPECT_FALSE(view.CommandState(kCmdRedo).enabled);

  // A key move is undone as one step.
  CPrintObj* f = e.label.m_PrintObjs[2].get();
  view.Model().SelectField(f);
  const int left = f->m_Rect.left;
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(e.label.m_PrintObjs[2]->m_Rect.left, left + 1);
  view.RunCommand(kCmdUndo);
  EXPECT_EQ(e.label.m_PrintObjs[2]->m_Rect.left, left);
}

TEST(LabelEditView, CancelledEditorLeavesTheFieldAlone) {
  EditFixture e;
  LabelEditView view(&e.doc, &e.label, 0);
  view.Model().SelectField(e.price);
  const auto values = e.price->m_Values;
  Answer answer([](Dialog& d) {
    auto* ed = qobject_cast<CEditPropertiesDlg*>(&d);
    for (size_t r = 0; r < ed->Model().Rows().size(); ++r)
      if (auto* edit = qobject_cast<QLineEdit*>(ed->RowControl(r))) edit->setText("1");
    QTest::mouseClick(d.ControlAs<QPushButton>(result::Cancel), Qt::LeftButton);
  });
  view.RunCommand(kCmdEditProperties);
  EXPECT_EQ(e.price->m_Values, values);
}

TEST(PropertyEditorDialog, FocusLossCheckDoesNotReenterWhileItsMessageIsUp) {
  EditFixture e;
  const labelmodel::CPrintID* pid = nullptr;
  const labelmodel::CItemType* unit = nullptr;
  ASSERT_TRUE(e.price->GetDefinition(pid, unit));
  CEditPropertiesDlg d(*e.price, *unit, pid, e.label, &e.doc, 0, 2, true);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  std::vector<QLineEdit*> edits;
  for (size_t r = 0; r < d.Model().Rows().size(); ++r)
    if (auto* edit = qobject_cast<QLineEdit*>(d.RowControl(r))) edits.push_back(edit);
  ASSERT_GE(edits.size(), 2u);
  // While the message is up the focus moves again, as it does when a real
  // box takes it and gives it back: no second check, no second message.
  int boxes = 0;
  framework::ui::MessageBox::SetResponder([&](const framework::ui::MessageBox::Request&) {
    ++boxes;
    edits[1]->setFocus(Qt::MouseFocusReason);
    edits[0]->setFocus(Qt::MouseFocusReason);
    edits[1]->setFocus(Qt::MouseFocusReason);
    return result::Ok;
  });
  const std::string stored = edits[0]->text().toStdString();
  edits[0]->setFocus(Qt::MouseFocusReason);
  edits[0]->setText("12x");
  edits[1]->setFocus(Qt::MouseFocusReason);
  framework::ui::test::InstallDefaultResponders();
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(d.focusChecks(), 1);
  EXPECT_EQ(edits[0]->text().toStdString(), stored);
  d.close();
}

TEST(LabelEditView, ContextMenuListsOverlappingFieldsAndRunsAnEntry) {
  EditFixture e;
  // Three fields over one point.
  AddField(e.label, kUnitText, kPidIngredients, {150, 100, 380, 160});
  AddField(e.label, kUnitText, kPidIngredients, {180, 105, 370, 155});
  labeleditor::testing::AsStored(e.label);
  LabelEditView view(&e.doc, &e.label, 0);
  view.resize(700, 500);
  view.show();
  const QPoint p = ClientRectOf(view, *e.label.m_PrintObjs[1]).center();
  auto menu = view.BuildContextMenu(p);
  QMenu* del = nullptr;
  for (QAction* a : menu->actions())
    if (a->menu() && a->text() == "&Delete") del = a->menu();
  ASSERT_NE(del, nullptr);
  QStringList names;
  for (QAction* a : del->actions()) names << a->text();
  EXPECT_EQ(names, (QStringList{"Price", "Ingredients", "Ingredients"}));
  const size_t n = e.label.m_PrintObjs.size();
  EXPECT_EQ(del->actions()[0]->property("commandId").toUInt(), static_cast<uint32_t>(kCtxDelete));
  del->actions()[0]->trigger();
  EXPECT_EQ(e.label.m_PrintObjs.size(), n - 1);
  for (const auto& f : e.label.m_PrintObjs) EXPECT_NE(f->m_UnitType, kUnitNumeric);
}

TEST(LabelEditView, PrintsTheLabelToPdf) {
  EditFixture e;
  LabelEditView view(&e.doc, &e.label, 0);
  QTemporaryDir dir;
  const QString path = dir.filePath("label.pdf");
  ASSERT_TRUE(view.PrintToPdf(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(5).startsWith("%PDF"));
  EXPECT_GT(f.size(), 500);
}

}  // namespace
}  // namespace labeleditor::ui

#include "labeleditor/ZentaDbDoc.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/ui/QtLabelUi.h"

namespace labeleditor::ui {
namespace {

// A label made in a database through Edit Label Properties, opened in the
// editing window, one property of its product name changed through the
// property editor, saved and read back from the file.
TEST(LabelEditView, EditsALabelOfADatabaseAndTheRecordKeepsIt) {
  testing::ScratchDir scratch;
  testing::FakeDocHost host(10, scratch.path);
  testing::RecordingDbUi dbUi;
  const auto file = scratch.path / "labels.zdb";
  uint16_t pitchBefore = 0;
  {
    CZentaDbDoc doc(host, dbUi);
    ASSERT_TRUE(doc.OnNewDocument());
    QtLabelUi create;
    {
      // CreateLabel binds nothing: the dialog needs the label's setup only.
      Answer answer([](Dialog& d) {
        d.ControlAs<QLineEdit>(1045)->setText("40.0");
        PressOk(d);
      });
      labelmodel::CTovLabel probe(host.fx.ctx);
      create.Bind(&probe, &doc);
      ASSERT_TRUE(doc.CreateLabel(0, create));
    }
    CTovLabel* label = doc.GetLabel(0);
    ASSERT_NE(label, nullptr);
    LabelEditView view(&doc, label, 0);
    view.resize(700, 500);
    view.show();
    bool modified = false;
    view.hooks.setModified = [&] { modified = true; };
    CPrintObj* name = label->FindSpecialField(labelmodel::kSpecialProductName);
    ASSERT_NE(name, nullptr);
    pitchBefore = name->GetPropValue(4);
    {
      Answer answer([](Dialog& d) {
        auto* ed = qobject_cast<CEditPropertiesDlg*>(&d);
        ASSERT_NE(ed, nullptr);
        for (size_t r = 0; r < ed->Model().Rows().size(); ++r)
          if (ed->Model().Rows()[r].code == 4)
            qobject_cast<QLineEdit*>(ed->RowControl(r))->setText("3");
        ed->ControlAs<QAbstractButton>(1060)->setChecked(true);
        PressOk(d);
      });
      // A double click on the field opens its editor.
      const QPoint p = ClientRectOf(view, *name).center();
      QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, p);
    }
    EXPECT_TRUE(modified);
    EXPECT_EQ(name->GetPropValue(4), 3);
    SaveScreenshot(view, "edit_view_database_label");
    ASSERT_TRUE(doc.OnSaveDocument(file));
  }
  ASSERT_NE(pitchBefore, 3);
  CZentaDbDoc back(host, dbUi);
  ASSERT_TRUE(back.OnOpenDocument(file));
  CTovLabel* label = back.GetLabel(0);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->m_Width, 296);  // 40 mm at model 10's 0.135 mm data dots
  CPrintObj* name = label->FindSpecialField(labelmodel::kSpecialProductName);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetPropValue(4), 3);
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

// Twenty edit-type properties: the first page holds sixteen and "More...";
// the second page starts at the seventeenth, and its OK brings its values
// back to the first page's field, which OK then gives the label.
TEST(PropertyEditorDialog, MoreOpensTheNextPageAndKeepsItsValues) {
  Fixture fx(6);
  fx.ctx.Gen().m_DotSizeX = fx.ctx.Gen().m_DotSizeY = 0.1f;
  auto& def = fx.ctx.Def();
  std::vector<uint16_t> ids;
  for (uint16_t i = 0; i < 20; ++i) {
    AddProp(def, static_cast<uint16_t>(100 + i), 0);
    ids.push_back(static_cast<uint16_t>(100 + i));
  }
  auto t = std::make_unique<labelmodel::CItemType>();
  t->m_Code = 20, t->m_Kind = 13, t->m_Name = "Many";
  t->m_PropIDs = ids;
  def.m_ItemTypes.SetAt(20, std::move(t));
  AddPid(def, 40, 20, "Many");
  CTovLabel label(fx.ctx);
  label.m_Width = 400;
  label.m_Height = 500;
  CPrintObj* f = AddField(label, 20, 40, {10, 100, 50, 130});
  f->m_SubLabel[0] = true;
  FakeDocument doc;
  QtLabelUi ui;
  ui.Bind(&label, &doc);
  int pages = 0;
  Answer answer([&](Dialog& d) {
    auto* ed = qobject_cast<CEditPropertiesDlg*>(&d);
    ASSERT_NE(ed, nullptr);
    if (pages++ == 0) {
      EXPECT_EQ(ed->Model().Rows().size(), 16u);
      ASSERT_NE(d.Control(114), nullptr);
      SaveScreenshot(d, "property_editor_page1");
      QTest::mouseClick(d.ControlAs<QPushButton>(114), Qt::LeftButton);
      PressOk(d);
      return;
    }
    EXPECT_EQ(ed->Model().Rows().size(), 4u);
    EXPECT_EQ(d.Control(114), nullptr);
    qobject_cast<QLineEdit*>(ed->RowControl(0))->setText("42");
    SaveScreenshot(d, "property_editor_page2");
    PressOk(d);
  });
  ASSERT_TRUE(label.EditPrintObj(*f, &doc, ui));
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(f->m_Values[16], 42);
}

}  // namespace
}  // namespace labeleditor::ui

#include "framework/ui/Clipboard.h"

namespace labeleditor::ui {
namespace {

TEST(LabelEditView, CutAndPasteThroughTheClipboard) {
  EditFixture e;
  LabelEditView view(&e.doc, &e.label, 0);
  view.Model().SelectField(e.price);
  const size_t n = e.label.m_PrintObjs.size();
  const auto values = e.price->m_Values;
  ASSERT_TRUE(view.RunCommand(kCmdCut));
  EXPECT_EQ(e.label.m_PrintObjs.size(), n - 1);
  ASSERT_TRUE(view.CommandState(kCmdPaste).enabled);
  ASSERT_TRUE(view.RunCommand(kCmdPaste));
  ASSERT_EQ(e.label.m_PrintObjs.size(), n);
  const CPrintObj& pasted = *e.label.GetFirstSelected();
  EXPECT_EQ(pasted.m_PrintID, kPidPrice);
  EXPECT_EQ(pasted.m_Values, values);

  // A block far larger than any field is not taken from the clipboard.
  std::vector<uint8_t> huge(QtLabelUi::kMaxObjectBlock + 1, 0x41);
  framework::ui::Clipboard::SetPrivate(framework::Program::LabelEditor, QtLabelUi::kObjectFormat, huge);
  MessageRecorder messages;
  view.RunCommand(kCmdPaste);
  EXPECT_EQ(e.label.m_PrintObjs.size(), n);
  // Nor is a short block of nonsense.
  framework::ui::Clipboard::SetPrivate(framework::Program::LabelEditor, QtLabelUi::kObjectFormat,
                                       std::vector<uint8_t>{1, 2, 3});
  view.RunCommand(kCmdPaste);
  EXPECT_EQ(e.label.m_PrintObjs.size(), n);
}

}  // namespace
}  // namespace labeleditor::ui

#include <QComboBox>

namespace labeleditor::ui {
namespace {

// Model 13: a field title's editor edits the label's own titles and its
// Text Table ID list offers the new one at once.
TEST(PropertyEditorDialog, EditFieldTitlesRefillsTheTextTableList) {
  Fixture fx(13);
  CTovLabel label(fx.ctx);
  label.m_Width = 400;
  label.m_Height = 300;
  label.m_FieldTitles = {"Packed"};
  label.m_FieldTitleAttrs = {3};
  label.BuildFieldTitleMap();
  CPrintObj* f = AddField(label, kUnitTitle, kPidTitle, {10, 100, 200, 140});
  f->m_SubLabel[0] = true;
  FakeDocument doc;
  QtLabelUi ui;
  ui.Bind(&label, &doc);
  CFieldTitleListDlg::SetEditTitle([](int, uint16_t&, std::string& text, QWidget*) {
    text = "Best before";
    return true;
  });
  int before = -1, after = -1;
  Answer answer([&](Dialog& d) {
    if (auto* list = qobject_cast<CFieldTitleListDlg*>(&d)) {
      QTest::mouseClick(list->ControlAs<QPushButton>(1000), Qt::LeftButton);
      PressOk(d);
      return;
    }
    auto* ed = qobject_cast<CEditPropertiesDlg*>(&d);
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(d.Control(102)->isVisible());
    QComboBox* table = nullptr;
    for (size_t r = 0; r < ed->Model().Rows().size(); ++r)
      if (ed->Model().Rows()[r].code == labelmodel::kPropTextTableId)
        table = qobject_cast<QComboBox*>(ed->RowControl(r));
    ASSERT_NE(table, nullptr);
    before = table->count();
    QTest::mouseClick(d.ControlAs<QPushButton>(102), Qt::LeftButton);
    after = table->count();
    PressOk(d);
  });
  EXPECT_TRUE(label.EditPrintObj(*f, &doc, ui));
  CFieldTitleListDlg::SetEditTitle({});
  EXPECT_EQ(label.m_FieldTitles, (std::vector<std::string>{"Packed", "Best before"}));
  EXPECT_EQ(after, before + 1);
}

}  // namespace
}  // namespace labeleditor::ui
