// The label editing window and the logo window as a user reaches them: on
// a shown main frame, through the window's own menu bar and its keys, with
// the view focused inside its frame. Also the window's first size, the
// focus after a dialog, the repaint of what a command changed, the printer
// commands and the bitmap editor.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QGridLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "framework/Files.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Printing.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/ui/EditChildWnd.h"
#include "labeleditor/ui/LabelEditView.h"
#include "labeleditor/ui/LabelMainFrame.h"
#include "labeleditor/ui/LogoChildWnd.h"
#include "labeleditor/ui/ZentaLabelDoc.h"
#include "labeleditor/ui/tests/QuilletTestSupport.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/TovLabel.h"
#include "labelmodel/ui/DibImage.h"
#include "labelmodel/ui/PainterDrawSink.h"

namespace labeleditor::ui {
namespace {

namespace fs = std::filesystem;
namespace fui = framework::ui;
namespace result = framework::ui::result;
using framework::ui::Dialog;
using framework::ui::FileDialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveMenuScreenshot;
using framework::ui::test::SaveScreenshot;
using labeleditor::testing::ScratchDir;
using labelmodel::CPrintObj;
using labelmodel::CTovLabel;

// A menu text as the user reads it: without '&' and the shortcut.
QString Plain(const QString& text) {
  QString t = text.section('\t', 0, 0);
  t.remove('&');
  return t;
}

// The item at path ("Edit", "Delete") of a menu bar; each menu on the way is
// updated as when it opens. Null when there is none.
QAction* ItemAt(QMenuBar& bar, const QStringList& path) {
  QList<QAction*> actions = bar.actions();
  QAction* found = nullptr;
  for (qsizetype i = 0; i < path.size(); ++i) {
    found = nullptr;
    for (QAction* a : actions)
      if (!a->isSeparator() && Plain(a->text()) == path[i]) {
        found = a;
        break;
      }
    if (found == nullptr) return nullptr;
    if (i + 1 < path.size()) {
      QMenu* menu = found->menu();
      if (menu == nullptr) return nullptr;
      emit menu->aboutToShow();
      actions = menu->actions();
    }
  }
  return found;
}

// The item of id in the menu at path, updated as when it opens.
QAction* ItemOf(QMenuBar& bar, const QStringList& path, uint32_t id) {
  QAction* popup = ItemAt(bar, path);
  if (popup == nullptr || popup->menu() == nullptr) return nullptr;
  emit popup->menu()->aboutToShow();
  for (QAction* a : popup->menu()->actions())
    if (fui::CommandRouter::IdOf(*a) == id) return a;
  return nullptr;
}

// Chooses an item as a user does; false when it is missing or grayed.
bool Choose(QAction* item) {
  if (item == nullptr || !item->isEnabled()) return false;
  item->trigger();
  return true;
}
bool Choose(QMenuBar& bar, const QStringList& path) { return Choose(ItemAt(bar, path)); }

// Every dialog that opens goes to fn when set, else is cancelled.
class Dialogs {
 public:
  Dialogs() {
    Dialog::SetResponder([this](Dialog& d) {
      titles << d.windowTitle();
      if (fn) fn(d);
      if (d.isVisible()) d.EndDialog(result::Cancel);
    });
  }
  ~Dialogs() { Dialog::SetResponder({}); }
  std::function<void(Dialog&)> fn;
  QStringList titles;
};

void PressOk(Dialog& d) { QTest::mouseClick(d.ControlAs<QPushButton>(result::Ok), Qt::LeftButton); }

// Confirms the dialogs of an insert as a user would: the last print ID
// offered (the first ones are the product and store names, which a label
// has already), the new field printed in sub-label 1.
void ConfirmInsert(Dialog& d) {
  if (auto* list = d.findChild<QListView*>(); list != nullptr && d.windowTitle() == "Select Print ID")
    list->setCurrentIndex(list->model()->index(list->model()->rowCount() - 1, 0));
  if (auto* first = d.ControlAs<QCheckBox>(1060)) first->setChecked(true);
  PressOk(d);
}

// The union of what the viewport painted while it was watched.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget& w) : w_(w) { w.installEventFilter(this); }
  ~PaintWatch() override { w_.removeEventFilter(this); }
  // Runs the event loop until the painted region holds all of r (10 s at
  // most).
  bool Covers(const QRect& r) {
    auto holds = [&] { return (QRegion(r) - painted).isEmpty(); };
    for (int i = 0; i < 1000 && !holds(); ++i) QTest::qWait(10);
    return holds();
  }
  QRegion painted;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == &w_ && e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
    return false;
  }

 private:
  QWidget& w_;
};

// A shown main frame on a model 9 setup with a new document whose label 1
// is open in its editing window, the view focused.
struct EditWindow {
  explicit EditWindow(uint16_t model = 9, QSize frameSize = {1200, 900},
                      const std::function<void(CTovLabel&)>& shape = {}) {
    fs::create_directories(dir.path / "temp");
    test::WriteBytes(dir.path / "labfmt.def", test::ScalesSetupFile(model));
    frame = std::make_unique<CMainFrame>(dir.path, dir.path / "temp");
    frame->resize(frameSize);
    {
      MessageRecorder quiet;
      frame->Start();
    }
    frame->show();
    frame->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    doc = frame->NewDocument();
    EXPECT_NE(doc, nullptr);
    labelmodel::testing::FakeUi fakeUi;
    EXPECT_TRUE(doc->Model().CreateLabel(0, fakeUi));
    if (shape) shape(Label());
    edit = frame->OpenEditWindow(*doc, 0);
    EXPECT_NE(edit, nullptr);
    view = dynamic_cast<LabelEditView*>(edit->activeView());
    EXPECT_NE(view, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), view);
  }
  ~EditWindow() {
    MessageRecorder no({result::No, result::No, result::No});
    frame->close();
  }
  QMenuBar& Bar() { return *frame->menuBar(); }
  CTovLabel& Label() { return *doc->Model().GetLabel(0); }
  size_t Fields() { return Label().m_PrintObjs.size(); }
  CPrintObj* Field(size_t i) { return Label().m_PrintObjs[i].get(); }
  QRect ClientRect(const CPrintObj& f) {
    const labelmodel::Rect r = Label().LabelToDeviceRect(f.m_Rect);
    const QPoint s = view->scrollPosition();
    return QRect(r.left - s.x(), r.top - s.y(), r.right - r.left, r.bottom - r.top).normalized();
  }
  // Clicks into the middle of a field (a press and release that move nothing).
  void Click(const CPrintObj& f) { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, ClientRect(f).center()); }
  // A key to the widget that has the focus, as the keyboard sends it.
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, mods);
  }
  // A click beside the label selects nothing.
  void Deselect() { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(3, 3)); }
  // A numeric field inserted through the Insert menu, confirmed in its
  // editor (a field that may be deleted and be there twice).
  CPrintObj* AddNumeric() {
    Dialogs dialogs;
    dialogs.fn = ConfirmInsert;
    const size_t before = Fields();
    if (!Choose(*frame->menuBar(), {"Insert", "Numeric"}) || Fields() != before + 1) return nullptr;
    return Field(before);
  }

  ScratchDir dir;
  std::unique_ptr<CMainFrame> frame;
  CZentaLabelDoc* doc = nullptr;
  CEditChildWnd* edit = nullptr;
  LabelEditView* view = nullptr;
};

TEST(EditWindowMenus, TheMenuBarOffersEveryCommandOfTheWindowWithItsKeys) {
  EditWindow w;
  QStringList titles;
  for (QAction* a : w.Bar().actions()) titles << Plain(a->text());
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Insert", "Comms", "Setup", "Window", "Help"}));
  struct Item {
    QStringList path;
    uint32_t id;
    QString keys;
  } items[] = {
      {{"File", "Print..."}, fui::id::FilePrint, "Ctrl+P"},
      {{"File", "Print Preview"}, fui::id::FilePrintPreview, ""},
      {{"File", "Print Setup..."}, fui::id::FilePrintSetup, ""},
      {{"Edit", "Undo"}, kCmdUndo, "Ctrl+Z"},
      {{"Edit", "Redo"}, kCmdRedo, "Ctrl+Y"},
      {{"Edit", "Cut"}, kCmdCut, "Ctrl+X"},
      {{"Edit", "Copy"}, kCmdCopy, "Ctrl+C"},
      {{"Edit", "Paste"}, kCmdPaste, "Ctrl+V"},
      {{"Edit", "Delete"}, kCmdDelete, "Del"},
      {{"Edit", "View Unit List..."}, kCmdUnitList, ""},
      {{"Edit", "Edit Field Titles..."}, kCmdFieldTitles, ""},
      {{"Edit", "Edit Properties..."}, kCmdEditProperties, ""},
      {{"Edit", "Disable Field"}, kCmdDisable, ""},
      {{"Edit", "Edit Disabled Fields..."}, kCmdEditDisabled, ""},
      {{"Edit", "Dump Label Contents"}, kCmdDump, ""},
      {{"View", "Sub-Labels", "All"}, kCmdSubLabelAll, ""},
      {{"View", "Sub-Labels", "Define..."}, kCmdSubLabelDefine, ""},
      {{"View", "Zoom..."}, kCmdZoom, ""},
      {{"View", "Grid..."}, kCmdGrid, ""},
      {{"View", "Millimetres"}, cmd::DisplayMm, ""},
      {{"View", "Dots"}, cmd::DisplayDots, ""},
      {{"Comms", "Send to Scale (Current Label Only)"}, kCmdSend, ""},
  };
  for (const auto& item : items) {
    SCOPED_TRACE(item.path.join(" / ").toStdString());
    QAction* a = ItemAt(w.Bar(), item.path);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(fui::CommandRouter::IdOf(*a), item.id);
    EXPECT_EQ(a->text().section('\t', 1), item.keys);
  }
  for (int n = 1; n <= 8; ++n)
    EXPECT_NE(ItemOf(w.Bar(), {"View", "Sub-Labels"}, SubLabelCommand(n)), nullptr) << n;

  // The Insert menu in its order; a kind the definition lacks is grayed.
  const std::pair<QString, uint32_t> inserts[] = {
      {"Text Field", kCmdInsertText},   {"Numeric", kCmdInsertNumeric}, {"Date", kCmdInsertDate},
      {"Bar Code", kCmdInsertBarCode},  {"Field Title", kCmdInsertTitle}, {"Image", kCmdInsertImage},
      {"Line or Box", kCmdInsertLineBox}, {"Time", kCmdInsertTime},     {"Bar Graph", kCmdInsertGraph},
      {"Register Code", kCmdInsertRegCode}, {"User-Defined", kCmdInsertUserDefined}};
  QMenu* insert = ItemAt(w.Bar(), {"Insert"})->menu();
  emit insert->aboutToShow();
  QList<QAction*> entries;
  for (QAction* a : insert->actions())
    if (!a->isSeparator()) entries << a;
  ASSERT_EQ(entries.size(), 11);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(inserts[i].first.toStdString());
    EXPECT_EQ(Plain(entries[i]->text()), inserts[i].first);
    EXPECT_EQ(fui::CommandRouter::IdOf(*entries[i]), inserts[i].second);
    const int kind = InsertKindOfCommand(inserts[i].second);
    const auto& kinds = w.edit->Kinds();
    EXPECT_EQ(entries[i]->isEnabled(), std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
  }

  // Look at each menu open over the window.
  for (QAction* a : w.Bar().actions())
    if (a->menu() != nullptr)
      SaveMenuScreenshot(*w.frame, *a->menu(), QStringLiteral("quillet-edit-menu-%1").arg(Plain(a->text())));
  SaveMenuScreenshot(*w.frame, *ItemAt(w.Bar(), {"View"})->menu(), "quillet-edit-menu-View-Sub-Labels",
                     ItemAt(w.Bar(), {"View", "Sub-Labels"})->menu());
}

TEST(EditWindowMenus, DeleteCutCopyPasteUndoAndRedoThroughMenusAndKeys) {
  EditWindow w;
  ASSERT_NE(w.AddNumeric(), nullptr);
  const size_t start = w.Fields();
  const uint16_t pid = w.Field(start - 1)->m_PrintID;
  auto count = [&] {
    size_t n = 0;
    for (size_t i = 0; i < w.Fields(); ++i)
      if (w.Field(i)->m_PrintID == pid) ++n;
    return n;
  };
  // Shift+Tab with nothing selected selects the last field: the new one.
  auto selectTarget = [&] {
    w.Deselect();
    w.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_NE(w.Label().GetFirstSelected(), nullptr);
    ASSERT_EQ(w.Label().GetFirstSelected()->m_PrintID, pid);
  };

  // Nothing selected: the field commands are grayed and Delete deletes nothing.
  w.Deselect();
  for (const char* item : {"Delete", "Cut", "Copy", "Disable Field"})
    EXPECT_FALSE(ItemAt(w.Bar(), {"Edit", item})->isEnabled()) << item;
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(w.Fields(), start);

  // The Delete key deletes the selected field; the undo keys bring it back.
  selectTarget();
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(count(), 0u);
  EXPECT_TRUE(w.doc->isModified());
  w.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(count(), 1u);
  w.Key(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(count(), 0u) << "Ctrl+Y redoes";
  w.Key(Qt::Key_Backspace, Qt::AltModifier);
  EXPECT_EQ(count(), 1u) << "Alt+Backspace undoes";

  // The same through the Edit menu.
  selectTarget();
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Delete"}));
  EXPECT_EQ(count(), 0u);
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Undo"}));
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Redo"}));
  EXPECT_EQ(count(), 0u);
  EXPECT_FALSE(ItemAt(w.Bar(), {"Edit", "Redo"})->isEnabled()) << "nothing left to redo";
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Undo"}));
  ASSERT_EQ(count(), 1u);

  // Copy (Ctrl+Ins) and paste (Shift+Ins) add a copy; cut (Shift+Del)
  // takes the selected one away; the menu's Copy, Paste and Cut do the same.
  selectTarget();
  w.Key(Qt::Key_Insert, Qt::ControlModifier);
  EXPECT_TRUE(ItemAt(w.Bar(), {"Edit", "Paste"})->isEnabled()) << "the clipboard holds a field";
  w.Key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(count(), 2u);
  ASSERT_NE(w.Label().GetFirstSelected(), nullptr) << "the pasted field is selected";
  w.Key(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(count(), 1u);
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Paste"}));
  EXPECT_EQ(count(), 2u);
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Cut"}));
  EXPECT_EQ(count(), 1u);
  selectTarget();
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Copy"}));
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Paste"}));
  EXPECT_EQ(count(), 2u);
  w.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(count(), 1u);

  // Disable Field hides it; Edit Disabled Fields opens on it.
  selectTarget();
  EXPECT_FALSE(ItemAt(w.Bar(), {"Edit", "Edit Disabled Fields..."})->isEnabled());
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Disable Field"}));
  EXPECT_EQ(count(), 0u) << "a disabled field has print ID 0";
  Dialogs dialogs;
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Edit Disabled Fields..."}));
  EXPECT_EQ(dialogs.titles.join("|"), "Edit Disabled Fields");
}

TEST(EditWindowMenus, TheEditMenusDialogsAndTheDump) {
  EditWindow w;
  Dialogs dialogs;
  FileChooser files;
  // Nothing selected: Edit Properties edits the label's properties.
  w.Deselect();
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Edit Properties..."}));
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "View Unit List..."}));
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Edit Field Titles..."})) << "model 9 keeps titles in the label";
  EXPECT_TRUE(Choose(w.Bar(), {"View", "Sub-Labels", "Define..."}));
  EXPECT_TRUE(Choose(w.Bar(), {"View", "Grid..."}));
  ASSERT_EQ(dialogs.titles.size(), 5) << dialogs.titles.join("|").toStdString();
  EXPECT_EQ(dialogs.titles[0], "Edit Label Properties");
  EXPECT_EQ(dialogs.titles[1], "Label Unit List");
  EXPECT_EQ(dialogs.titles[3], "Sub-Label Names");
  EXPECT_EQ(dialogs.titles[4], "Grid Settings");
  // The dump asks where to write (cancelled here: nothing is started).
  EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Dump Label Contents"}));
  EXPECT_EQ(files.requests().size(), 1u);
}

TEST(EditWindowMenus, ViewMenuShowsSubLabelsZoomsAndSwitchesDots) {
  EditWindow w;
  auto& label = w.Label();
  // Sub-label 3 only, then all again; the only one shown cannot be unticked.
  QAction* three = ItemOf(w.Bar(), {"View", "Sub-Labels"}, SubLabelCommand(3));
  ASSERT_TRUE(Choose(three));
  EXPECT_EQ(label.m_SubLabelEnabled, (std::array<bool, 8>{false, false, true, false, false, false, false, false}));
  three = ItemOf(w.Bar(), {"View", "Sub-Labels"}, SubLabelCommand(3));
  EXPECT_TRUE(three->isChecked());
  EXPECT_FALSE(three->isEnabled());
  EXPECT_EQ(Plain(three->text()), QString::fromStdString(label.m_SubLabelNames[2]));
  EXPECT_FALSE(ItemOf(w.Bar(), {"View", "Sub-Labels"}, SubLabelCommand(4))->isChecked());
  ASSERT_TRUE(Choose(w.Bar(), {"View", "Sub-Labels", "All"}));
  EXPECT_EQ(label.m_SubLabelEnabled, (std::array<bool, 8>{true, true, true, true, true, true, true, true}));

  // Zoom to 200 %: the view's scroll size doubles.
  const QSize before = w.view->totalSize();
  {
    Dialogs dialogs;
    dialogs.fn = [](Dialog& d) {
      d.ControlAs<QLineEdit>(1033)->setText("200");
      d.ControlAs<QLineEdit>(1034)->setText("200");
      PressOk(d);
    };
    ASSERT_TRUE(Choose(w.Bar(), {"View", "Zoom..."}));
    EXPECT_EQ(dialogs.titles.join("|"), "Zoom Settings");
  }
  EXPECT_EQ(label.m_Grid.m_ZoomH, 200);
  EXPECT_GT(w.view->totalSize().width(), before.width() * 3 / 2);

  // Millimetres or dots, checked by the mode; the property editor follows.
  CPrintObj* price = w.AddNumeric();
  ASSERT_NE(price, nullptr);
  auto unitsShown = [&] {
    QStringList units;
    Dialogs dialogs;
    dialogs.fn = [&](Dialog& d) {
      for (auto* l : d.findChildren<QLabel*>())
        if (l->text() == "mm" || l->text() == "Dots") units << l->text();
    };
    w.Click(*price);
    EXPECT_TRUE(Choose(w.Bar(), {"Edit", "Edit Properties..."}));
    EXPECT_EQ(dialogs.titles.join("|"), "Edit Properties");
    units.removeDuplicates();
    return units;
  };
  EXPECT_TRUE(ItemAt(w.Bar(), {"View", "Millimetres"})->isChecked());
  EXPECT_FALSE(ItemAt(w.Bar(), {"View", "Dots"})->isChecked());
  EXPECT_EQ(unitsShown(), QStringList{"mm"});
  ASSERT_TRUE(Choose(w.Bar(), {"View", "Dots"}));
  EXPECT_TRUE(ItemAt(w.Bar(), {"View", "Dots"})->isChecked());
  EXPECT_FALSE(ItemAt(w.Bar(), {"View", "Millimetres"})->isChecked());
  EXPECT_EQ(unitsShown(), QStringList{"Dots"});
  ASSERT_TRUE(Choose(w.Bar(), {"View", "Millimetres"}));
  EXPECT_EQ(unitsShown(), QStringList{"mm"});

  // The frame's own bars stay reachable from this window.
  ASSERT_TRUE(Choose(w.Bar(), {"View", "Status Bar"}));
  EXPECT_FALSE(w.frame->statusBar()->isVisible());
  ASSERT_TRUE(Choose(w.Bar(), {"View", "Status Bar"}));
  EXPECT_TRUE(w.frame->statusBar()->isVisible());
}

// The line edit beside a caption of the property editor, or null.
QLineEdit* EditBeside(Dialog& d, const QString& caption) {
  for (auto* label : d.findChildren<QLabel*>()) {
    if (label->text() != caption) continue;
    auto* grid = qobject_cast<QGridLayout*>(label->parentWidget()->layout());
    if (grid == nullptr) continue;
    int row = 0, col = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &col, &rs, &cs);
    if (QLayoutItem* item = grid->itemAtPosition(row, col + 1)) return qobject_cast<QLineEdit*>(item->widget());
  }
  return nullptr;
}

TEST(EditWindowMenus, EveryInsertPasteUndoAndRedoRepaintsWhatItChanged) {
  EditWindow w;
  PaintWatch paints(*w.view->viewport());
  // Where drawing the field (not selected) puts ink, in client units.
  auto inked = [&](CPrintObj& f) {
    QImage img(w.view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      p.translate(-w.view->scrollPosition());
      labelmodel::ui::PainterDrawSink sink(p);
      const bool selected = f.m_Selected;
      f.m_Selected = false;
      w.Label().DrawPrintObj(sink, f);
      f.m_Selected = selected;
    }
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (qAlpha(img.pixel(x, y)) != 0) ink |= QRect(x, y, 1, 1);
    return ink;
  };
  auto watch = [&] {
    QApplication::processEvents();
    paints.painted = QRegion();
  };
  Dialogs dialogs;
  dialogs.fn = [](Dialog& d) {
    // A line or box 12 dots wide.
    if (QLineEdit* width = EditBeside(d, "P10")) width->setText("12");
    ConfirmInsert(d);
  };
  QMenu* insert = ItemAt(w.Bar(), {"Insert"})->menu();
  emit insert->aboutToShow();
  for (QAction* entry : insert->actions()) {
    if (entry->isSeparator() || !entry->isEnabled()) continue;
    SCOPED_TRACE(Plain(entry->text()).toStdString());
    const size_t before = w.Fields();
    watch();
    ASSERT_TRUE(Choose(entry));
    ASSERT_EQ(w.Fields(), before + 1);
    EXPECT_TRUE(paints.Covers(w.ClientRect(*w.Field(before)))) << "the new field is drawn";
  }
  SaveScreenshot(*w.frame, "quillet-edit-window-every-kind");

  // The wide box, selected with Tab: drawn under its tracker, and drawn
  // whole again when Tab moves on.
  CPrintObj* box = nullptr;
  for (size_t i = 0; i < w.Fields(); ++i)
    if (w.Field(i)->GetItemType() && w.Field(i)->GetItemType()->m_Kind == labelmodel::kKindLineBox) box = w.Field(i);
  ASSERT_NE(box, nullptr);
  const QRect boxInk = inked(*box);
  ASSERT_FALSE(boxInk.isEmpty());
  const QRect around = w.ClientRect(*box).adjusted(-3, -3, 3, 3);
  ASSERT_FALSE(around.contains(boxInk)) << "the pen reaches past the rectangle";
  const QPoint outside = boxInk.topLeft() + QPoint(1, 1);
  ASSERT_FALSE(around.contains(outside));
  w.Deselect();
  watch();
  for (size_t i = 0; i < w.Fields() && w.Label().GetFirstSelected() != box; ++i) w.Key(Qt::Key_Tab);
  ASSERT_EQ(w.Label().GetFirstSelected(), box);
  EXPECT_TRUE(paints.Covers(boxInk));
  EXPECT_EQ(w.view->viewport()->grab().toImage().pixelColor(outside), QColor(Qt::black)) << "shown while selected";
  watch();
  w.Key(Qt::Key_Tab);
  ASSERT_NE(w.Label().GetFirstSelected(), box);
  EXPECT_TRUE(paints.Covers(boxInk)) << "drawn whole when another field is selected";

  // Undo takes the last field away and redo brings it back, each drawn.
  const QRect last = inked(*w.Field(w.Fields() - 1)) | w.ClientRect(*w.Field(w.Fields() - 1));
  const size_t all = w.Fields();
  watch();
  ASSERT_TRUE(Choose(w.Bar(), {"Edit", "Undo"}));
  ASSERT_EQ(w.Fields(), all - 1);
  EXPECT_TRUE(paints.Covers(last));
  watch();
  ASSERT_TRUE(Choose(w.Bar(), {"Edit", "Redo"}));
  ASSERT_EQ(w.Fields(), all);
  EXPECT_TRUE(paints.Covers(last));
  // A pasted field is drawn where it lands.
  w.Deselect();
  w.Key(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(Choose(w.Bar(), {"Edit", "Copy"}));
  watch();
  ASSERT_TRUE(Choose(w.Bar(), {"Edit", "Paste"}));
  ASSERT_EQ(w.Fields(), all + 1);
  EXPECT_TRUE(paints.Covers(inked(*w.Field(all)) | w.ClientRect(*w.Field(all))));
}

TEST(EditWindowMenus, FocusReturnsToTheViewWhenADialogCloses) {
  EditWindow w;
  CPrintObj* price = w.AddNumeric();
  ASSERT_NE(price, nullptr);
  const size_t start = w.Fields();
  Dialogs dialogs;
  for (const QStringList& path : {QStringList{"View", "Zoom..."}, QStringList{"View", "Grid..."},
                                  QStringList{"Edit", "Edit Properties..."}}) {
    SCOPED_TRACE(path.join(" / ").toStdString());
    w.Click(*price);
    ASSERT_TRUE(Choose(w.Bar(), path));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.view);
  }
  // The next key goes to the view: Delete deletes the selected field.
  w.Key(Qt::Key_Delete);
  EXPECT_EQ(w.Fields(), start - 1);
  w.Key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(w.Fields(), start);
}

TEST(EditWindowMenus, OpensAtASizeThatShowsTheLabelWithinTheFrame) {
  struct Case {
    const char* name;
    int width, height, zoom;  // 0.1 mm, percent
    bool whole;               // the label fits in the frame
  } cases[] = {{"small", 400, 300, 100, true}, {"wide", 900, 250, 100, true}, {"zoomed", 600, 500, 300, false}};
  QSize previous;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EditWindow w(9, {1200, 900}, [&](CTovLabel& label) {
      label.m_Width = c.width;
      label.m_Height = c.height;
      label.m_Grid.m_ZoomH = label.m_Grid.m_ZoomV = static_cast<uint16_t>(c.zoom);
    });
    QApplication::processEvents();
    const QRect area = w.frame->mdiArea()->viewport()->rect();
    EXPECT_TRUE(area.contains(w.edit->geometry())) << "inside the frame";
    for (auto* button : w.edit->Toolbox()->findChildren<QToolButton*>())
      if (button->objectName().toInt() >= CEditChildWnd::kCursorId) {
        EXPECT_TRUE(button->isVisible()) << "tool " << button->text().toStdString();
      }
    const QSize shown = w.view->viewport()->size();
    const QSize total = w.view->totalSize();
    if (c.whole) {
      EXPECT_GE(shown.width(), total.width());
      EXPECT_GE(shown.height(), total.height());
      EXPECT_FALSE(w.view->horizontalScrollBar()->isVisible());
      EXPECT_FALSE(w.view->verticalScrollBar()->isVisible());
      EXPECT_NE(w.edit->size(), previous) << "sized by the label";
      previous = w.edit->size();
    } else {
      EXPECT_EQ(w.edit->width(), area.width());
      EXPECT_EQ(w.edit->height(), area.height());
    }
  }
}

TEST(EditWindowMenus, PrintPreviewAndPrintSetupFromTheEditingAndLogoWindows) {
  EditWindow w;
  // The label with a background bitmap, drawn at 100 %.
  {
    QImage img(200, 150, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((x / 20 + y / 20) % 2 == 0) img.setPixel(x, y, qRgb(90, 140, 220));
    labelmodel::CDib dib;
    ASSERT_TRUE(labelmodel::ui::ImageToDib(img, dib));
    ASSERT_TRUE(w.doc->Model().StoreBackgroundBitmap(1, "check", dib));
    w.Label().m_ShowBackground = true;
    w.view->Model().UpdateScrollSizes();
    w.view->viewport()->update();
    SaveScreenshot(*w.frame, "quillet-edit-window-background-bitmap");
  }
  struct Seen {
    QStringList kinds;
    int previewPages = 0;
  };
  auto run = [&](const QString& shot) {
    Seen seen;
    fui::PrintJob::SetResponder([&](QDialog& d) {
      if (auto* preview = qobject_cast<QPrintPreviewDialog*>(&d)) {
        seen.kinds << "preview";
        QApplication::processEvents();
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>()) seen.previewPages = pages->pageCount();
        SaveScreenshot(d, shot + "-preview");
      } else if (qobject_cast<QPrintDialog*>(&d)) {
        seen.kinds << "print";
      } else if (qobject_cast<QPageSetupDialog*>(&d)) {
        seen.kinds << "setup";
      }
      d.reject();
    });
    EXPECT_TRUE(Choose(w.Bar(), {"File", "Print..."}));
    EXPECT_TRUE(Choose(w.Bar(), {"File", "Print Preview"}));
    EXPECT_TRUE(Choose(w.Bar(), {"File", "Print Setup..."}));
    fui::PrintJob::SetResponder({});
    return seen;
  };
  Seen label = run("quillet-edit-window");
  EXPECT_EQ(label.kinds, (QStringList{"print", "preview", "setup"}));
  EXPECT_EQ(label.previewPages, 1);

  CLogoChildWnd* logo = w.frame->OpenLogoWindow(*w.doc);
  ASSERT_NE(logo, nullptr);
  QApplication::processEvents();
  QStringList titles;
  for (QAction* a : w.Bar().actions()) titles << Plain(a->text());
  EXPECT_EQ(titles.front(), "File") << "the logo window's own menus";
  EXPECT_FALSE(titles.contains("Insert"));
  Seen report = run("quillet-logo-list");
  EXPECT_EQ(report.kinds, (QStringList{"print", "preview", "setup"}));
  EXPECT_EQ(report.previewPages, 1) << "the Logo List Report of a database without logos";
  if (QAction* file = ItemAt(w.Bar(), {"File"})) SaveMenuScreenshot(*w.frame, *file->menu(), "quillet-logo-menu-File");
}

TEST(EditWindowMenus, SendToScaleStoresTheLabelAndSendsIt) {
  EditWindow w;
  auto* formats = w.doc->Model().Db().GetTable(31);
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(formats->GetRecordCount(), 0u);
  MessageRecorder messages;
  Dialogs dialogs;
  EXPECT_TRUE(Choose(w.Bar(), {"Comms", "Send to Scale (Current Label Only)"}));
  EXPECT_EQ(formats->GetRecordCount(), 1u) << "stored before it is sent";
  EXPECT_FALSE(messages.requests().empty() && dialogs.titles.isEmpty()) << "the site without scales says so";
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

// Run MS-Paint, from the list window's File menu: the bitmap the user picks
// goes to the program the settings name; one that cannot start is reported.
TEST(QuilletWindows, RunMsPaintOpensTheChosenBitmapWithTheSettingsProgram) {
  ScratchDir dir;
  fs::create_directories(dir.path / "temp");
  test::WriteBytes(dir.path / "labfmt.def", test::ScalesSetupFile(9));
  CMainFrame frame(dir.path, dir.path / "temp");
  {
    MessageRecorder quiet;
    frame.Start();
  }
  ASSERT_NE(frame.NewDocument(), nullptr);
  const fs::path bitmap = dir.path / "ScalesData" / "01IM1001.BMP";
  test::WriteBytes(bitmap, {'B', 'M'});
  const fs::path got = dir.path / "editor-got.txt";
  const fs::path editor = dir.path / "editor.sh";
  test::WriteBytes(editor, [&] {
    const std::string s = "#!/bin/sh\necho \"$1\" > '" + got.string() + ".part' && mv '" + got.string() + ".part' '" +
                          got.string() + "'\n";
    return std::vector<uint8_t>(s.begin(), s.end());
  }());
  fs::permissions(editor, fs::perms::owner_all);
  QSettings settings;
  auto runPaint = [&](std::optional<fs::path> choose) {
    FileChooser files({choose ? std::optional<FileDialog::Answer>(FileDialog::Answer{
                                    QString::fromStdString(choose->string()), 1})
                              : std::nullopt});
    EXPECT_TRUE(Choose(*frame.menuBar(), {"File", "Run MS-Paint"}));
    EXPECT_EQ(files.requests().size(), 1u);
    if (!files.requests().empty()) {
      EXPECT_EQ(files.requests().front().fileName.toStdString(), ((dir.path / "ScalesData") / "").string())
          << "opens in the scales-data folder";
    }
  };
  {
    // Cancelled: nothing starts and nothing is said.
    settings.setValue(CMainFrame::kImageEditorKey, QString::fromStdString(editor.string()));
    MessageRecorder messages;
    runPaint(std::nullopt);
    EXPECT_TRUE(messages.requests().empty());
  }
  {
    MessageRecorder messages;
    runPaint(bitmap);
    EXPECT_TRUE(messages.requests().empty()) << messages.texts().join("|").toStdString();
    for (int i = 0; i < 3000 && !fs::exists(got); ++i) QTest::qWait(10);
    ASSERT_TRUE(fs::exists(got));
    const auto text = framework::ReadWholeFile(got).value();
    EXPECT_EQ(std::string(text.begin(), text.end()), bitmap.string() + "\n");
  }
  {
    settings.setValue(CMainFrame::kImageEditorKey, QString::fromStdString((dir.path / "no-such-editor").string()));
    MessageRecorder messages;
    runPaint(bitmap);
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_TRUE(messages.texts().front().contains("no-such-editor"));
  }
  settings.remove(CMainFrame::kImageEditorKey);
  MessageRecorder no({result::No});
  frame.close();
}

}  // namespace
}  // namespace labeleditor::ui
