// Routing through the chain, update-UI of menus and toolbars, per-child menu
// swap, the document's life with its views, and the recent-file list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <memory>

#include "framework/ui/Application.h"
#include "framework/ui/ChildFrame.h"
#include "framework/ui/CommandIds.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Document.h"
#include "framework/ui/MainFrame.h"
#include "framework/ui/View.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace framework::ui;

namespace {

class TextView : public QLabel, public View {
 public:
  TextView() : View(static_cast<QWidget&>(*this)) { setText("view"); }
  int updates = 0;
  void OnUpdate(View*, int, const void*) override { ++updates; }
};

// A view that takes the focus and keeps the keys it is given.
class KeyView : public QWidget, public View {
 public:
  KeyView() : View(static_cast<QWidget&>(*this)) { setFocusPolicy(Qt::StrongFocus); }
  std::vector<QKeyCombination> keys;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // QTest presses the modifiers on their own first.
    if (e->key() != Qt::Key_Shift && e->key() != Qt::Key_Control && e->key() != Qt::Key_Alt)
      keys.push_back(e->keyCombination());
  }
};

class Doc : public Document {
 public:
  using Document::Document;
  int saves = 0;
  bool OnSaveDocument(const std::filesystem::path& p) override {
    ++saves;
    return Document::OnSaveDocument(p);
  }
};

struct Target : CommandTarget {};

QAction* MenuAction(QMenuBar& bar, const QString& title, uint32_t id) {
  for (QAction* a : bar.actions())
    if (a->menu() != nullptr && a->text() == title) return CommandRouter::FindAction(*a->menu(), id);
  return nullptr;
}

void ShowMenu(QMenu& menu) { emit menu.aboutToShow(); }

}  // namespace

TEST(CommandRouter, FirstTargetOfTheChainWinsAndUpdateFollowsIt) {
  Target view, doc, child, frame, app;
  std::vector<std::string> ran;
  CommandRouter router;
  router.SetChain([&] { return std::vector<CommandTarget*>{&view, &doc, nullptr, &frame, &app}; });

  // 100 only at the application; 101 at document and frame; 110..119 a
  // range at the frame; 120 has an update handler that disables it.
  app.OnCommand(100, [&] { ran.push_back("app100"); });
  doc.OnCommand(101, [&] { ran.push_back("doc101"); });
  frame.OnCommand(101, [&] { ran.push_back("frame101"); });
  frame.OnCommandRange(110, 119, [&](uint32_t id) { ran.push_back("frame" + std::to_string(id)); });
  view.OnCommand(120, [&] { ran.push_back("view120"); });
  view.OnUpdate(120, [](CommandUi& ui) { ui.Enable(false); });
  // An update handler without a command lower in the chain: the command
  // runs at the next target that handles it.
  view.OnUpdate(130, [](CommandUi& ui) { ui.SetCheck(true); ui.SetText("Checked"); });
  app.OnCommand(130, [&] { ran.push_back("app130"); });

  EXPECT_TRUE(router.Dispatch(100));
  EXPECT_TRUE(router.Dispatch(101));
  EXPECT_TRUE(router.Dispatch(115));
  EXPECT_FALSE(router.Dispatch(120));
  EXPECT_FALSE(router.Dispatch(999));
  EXPECT_TRUE(router.Dispatch(130));
  EXPECT_EQ(ran, (std::vector<std::string>{"app100", "doc101", "frame115", "app130"}));

  EXPECT_TRUE(router.Update(100).enabled);
  EXPECT_FALSE(router.Update(120).enabled);
  EXPECT_FALSE(router.Update(999).enabled) << "a command nobody handles is disabled";
  CommandUi ui = router.Update(130);
  EXPECT_TRUE(ui.checked);
  EXPECT_EQ(ui.text.value_or(""), "Checked");
}

TEST(CommandRouter, MenusUpdateOnShowToolbarsOnIdleAndAcceleratorsDispatch) {
  Target target;
  bool enabled = false;
  int runs = 0;
  target.OnCommand(200, [&] { ++runs; });
  target.OnUpdate(200, [&](CommandUi& ui) { ui.Enable(enabled); });
  target.OnCommand(201, [&] {});

  QMainWindow window;
  CommandRouter router;
  router.SetChain([&] { return std::vector<CommandTarget*>{&target}; });
  router.SetShortcutHost(&window);
  router.SetPrompt(200, "Runs the thing\nThing");
  MenuTable table{MenuItem::Popup("&Edit", {MenuItem::Command(200, "&Thing\tCtrl+T"), MenuItem::Separator(),
                                             MenuItem::Command(201, "&Other"), MenuItem::Command(202, "&Gone")})};
  ASSERT_TRUE(PruneMenuTable(table, 202));
  router.FillMenuBar(*window.menuBar(), table);
  QToolBar* bar = router.BuildToolBar({"Main", {200, 0, 201}}, &window);
  window.addToolBar(bar);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  QAction* item = MenuAction(*window.menuBar(), "&Edit", 200);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(MenuAction(*window.menuBar(), "&Edit", 202), nullptr);
  EXPECT_EQ(item->statusTip(), "Runs the thing");
  ShowMenu(*qobject_cast<QMenu*>(item->parent()));
  EXPECT_FALSE(item->isEnabled());
  enabled = true;
  ShowMenu(*qobject_cast<QMenu*>(item->parent()));
  EXPECT_TRUE(item->isEnabled());

  QAction* button = CommandRouter::FindAction(*bar, 200);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), "Thing");
  enabled = false;
  router.UpdateToolBars();
  EXPECT_FALSE(button->isEnabled());

  // The accelerator from the menu text does nothing while disabled.
  QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(runs, 0);
  enabled = true;
  QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
  EXPECT_EQ(runs, 1);
  item->trigger();
  EXPECT_EQ(runs, 2);
}

TEST(MainFrame, ChildMenusSwapOnActivationAndChainRunsViewDocChildFrame) {
  test::MessageRecorder messages;
  MainFrame frame;
  frame.resize(800, 600);
  frame.SetMenuTable({MenuItem::Popup("&File", {MenuItem::Command(id::FileNew, "&New"),
                                                MenuItem::Command(id::AppExit, "E&xit")})});
  frame.show();
  ASSERT_EQ(frame.menuBar()->actions().size(), 1);

  auto* doc = new Doc;
  doc->SetPathName("/tmp/One", false);
  auto* view = new TextView;
  view->SetDocument(doc);
  auto* child = new ChildFrame;
  child->SetView(*view);
  child->SetMenuTable({MenuItem::Popup("&File", {MenuItem::Command(id::FileSave, "&Save")}),
                       MenuItem::Popup("&Label", {MenuItem::Command(300, "&Zoom")})});
  frame.AddChild(child);
  QApplication::processEvents();

  ASSERT_EQ(frame.activeChild(), child);
  EXPECT_EQ(child->windowTitle(), "One");
  ASSERT_EQ(frame.menuBar()->actions().size(), 2);
  EXPECT_EQ(frame.menuBar()->actions()[1]->text(), "&Label");

  // The chain: the view's handler first, then the document's Save.
  std::vector<std::string> ran;
  view->OnCommand(300, [&] { ran.push_back("view"); });
  child->OnCommand(300, [&] { ran.push_back("child"); });
  child->OnCommand(301, [&] { ran.push_back("child301"); });
  frame.OnCommand(302, [&] { ran.push_back("frame302"); });
  EXPECT_TRUE(frame.router().Dispatch(300));
  EXPECT_TRUE(frame.router().Dispatch(301));
  EXPECT_TRUE(frame.router().Dispatch(302));
  EXPECT_EQ(ran, (std::vector<std::string>{"view", "child301", "frame302"}));
  doc->SetModifiedFlag();
  EXPECT_TRUE(frame.router().Dispatch(id::FileSave));
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->saves, 1);

  // A second child without its own menu shows the frame's, cascaded.
  auto* doc2 = new Doc;
  doc2->SetTitle("Two");
  auto* view2 = new TextView;
  view2->SetDocument(doc2);
  auto* child2 = new ChildFrame;
  child2->SetView(*view2);
  frame.AddChild(child2);
  QApplication::processEvents();
  ASSERT_EQ(frame.activeChild(), child2);
  EXPECT_EQ(frame.menuBar()->actions().size(), 1);
  EXPECT_EQ(child2->pos() - child->pos(), QPoint(MainFrame::kCascadeStep, MainFrame::kCascadeStep));
  test::SaveScreenshot(frame, "framework_MainFrame");

  frame.mdiArea()->setActiveSubWindow(child);
  QApplication::processEvents();
  EXPECT_EQ(frame.menuBar()->actions().size(), 2);

  // Closing the last view's frame asks to save a modified document; Cancel
  // keeps it open, No closes it and the document with it.
  doc->SetModifiedFlag();
  QPointer<Doc> watch(doc);
  messages.clear();
  child->close();
  QApplication::processEvents();
  EXPECT_EQ(messages.texts(), QStringList{"Save changes to One?"});
  EXPECT_TRUE(child->isVisible());
  test::MessageRecorder no({result::No});
  child->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(watch.isNull()) << "closing the last view closes its document";
  EXPECT_EQ(frame.children().size(), 1u);
}

TEST(Document, LastViewClosedClosesItAndUpdatesSkipTheSender) {
  auto* doc = new Doc;
  QPointer<Doc> watch(doc);
  int closed = 0;
  QObject::connect(doc, &Document::closed, [&] { ++closed; });
  auto a = std::make_unique<TextView>();
  auto b = std::make_unique<TextView>();
  a->SetDocument(doc);
  b->SetDocument(doc);
  doc->UpdateAllViews(a.get(), 7);
  EXPECT_EQ(a->updates, 0);
  EXPECT_EQ(b->updates, 1);
  a.reset();
  EXPECT_EQ(closed, 0);
  b.reset();
  EXPECT_EQ(closed, 1);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

TEST(Document, SaveAsAsksForAPathWithTheDocumentsFilter) {
  Doc doc;
  doc.SetAutoDelete(false);
  doc.SetFileTypes("txt", "Text files (*.txt) |*.txt||");
  test::FileChooser files({std::nullopt, FileDialog::Answer{"/tmp/uifw-doc-saved", 1}});
  EXPECT_FALSE(doc.DoSave({}));
  EXPECT_EQ(doc.saves, 0);
  EXPECT_TRUE(doc.DoSave({}));
  EXPECT_EQ(doc.pathName(), std::filesystem::path("/tmp/uifw-doc-saved.txt"));
  EXPECT_EQ(doc.title(), "uifw-doc-saved.txt");
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].filter, "Text files (*.txt) |*.txt||");
}

TEST(RecentFileList, KeepsFourNewestFirstAndFillsTheMenu) {
  QSettings().remove("Recent File List");
  {
    RecentFileList list;
    for (const char* p : {"/d/a.zdb", "/d/b.zdb", "/d/c.zdb", "/d/d.zdb", "/d/e.zdb", "/d/c.zdb"}) list.Add(p);
    EXPECT_EQ(list.entries(), (QStringList{"/d/c.zdb", "/d/e.zdb", "/d/d.zdb", "/d/b.zdb"}));
  }
  // Stored values are checked when read back: blanks and repeats go.
  QSettings().setValue("Recent File List/File2", "");
  QSettings().setValue("Recent File List/File3", "/d/c.zdb");
  RecentFileList list;
  list.Load();
  EXPECT_EQ(list.entries(), (QStringList{"/d/c.zdb", "/d/b.zdb"}));

  CommandRouter router;
  Target target;
  std::vector<uint32_t> opened;
  target.OnCommandRange(id::FileMruFirst, id::FileMruFirst + 3, [&](uint32_t id) { opened.push_back(id); });
  router.SetChain([&] { return std::vector<CommandTarget*>{&target}; });
  router.AddMenuHook([&](QMenu& m) { list.UpdateMenu(m, router); });
  QWidget owner;
  QMenu* menu = router.BuildMenu(MenuItem::Popup("&File", {MenuItem::Command(id::FileOpen, "&Open"),
                                                           MenuItem::Command(id::FileMruFirst, "Recent File"),
                                                           MenuItem::Separator(),
                                                           MenuItem::Command(id::AppExit, "E&xit")}),
                                 &owner);
  ShowMenu(*menu);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  EXPECT_EQ(texts, (QStringList{"&Open", "&1 /d/c.zdb", "&2 /d/b.zdb", "", "E&xit"}));
  CommandRouter::FindAction(*menu, id::FileMruFirst + 1)->trigger();
  EXPECT_EQ(opened, (std::vector<uint32_t>{id::FileMruFirst + 1}));
  ShowMenu(*menu);  // a second showing does not add the entries again
  EXPECT_EQ(menu->actions().size(), 5);
}

// The keys a user presses reach the command a window's menu names, or else
// the focused widget: a child's Edit > Delete reaches its view, a disabled
// or unhandled shortcut takes no key, and a text box keeps its own keys.
TEST(CommandRouter, ShortcutsTakeOnlyKeysTheirCommandRuns) {
  MainFrame frame;
  frame.resize(800, 600);
  std::vector<std::string> ran;
  // The frame's own menu names Delete (nobody handles it) and Cut.
  frame.SetMenuTable({MenuItem::Popup("&Edit", {MenuItem::Command(id::EditCut, "Cu&t\tShift+Del"),
                                                MenuItem::Command(id::EditClear, "&Delete\tDel")})});
  frame.OnCommand(id::EditCut, [&] { ran.push_back("frame cut"); });
  frame.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

  // An editing child: its own Edit > Delete is 32771 with Del, handled by
  // its view while something is selected; a text box sits in its toolbar.
  auto* doc = new Doc;
  auto* view = new KeyView;
  view->SetDocument(doc);
  bool selected = true;
  view->OnCommand(32771, [&] { ran.push_back("view delete"); });
  view->CommandTarget::OnUpdate(32771, [&](CommandUi& ui) { ui.Enable(selected); });
  auto* child = new ChildFrame;
  child->SetView(*view);
  auto* box = new QLineEdit;
  child->inner().addToolBar("Find")->addWidget(box);
  child->SetMenuTable({MenuItem::Popup("&Edit", {MenuItem::Command(32771, "&Delete\tDel")})});
  frame.AddChild(child);
  // A second child that has only the frame's menus.
  auto* doc2 = new Doc;
  auto* plain = new KeyView;
  plain->SetDocument(doc2);
  auto* child2 = new ChildFrame;
  child2->SetView(*plain);
  frame.AddChild(child2);
  frame.mdiArea()->setActiveSubWindow(child);
  view->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), view);

  auto press = [](QKeyCombination key) {
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
  };
  const QKeyCombination del(Qt::Key_Delete), shiftDel(Qt::ShiftModifier, Qt::Key_Delete);

  // Something selected: Del runs the child's Delete, not the frame's.
  press(del);
  EXPECT_EQ(ran, (std::vector<std::string>{"view delete"}));
  EXPECT_TRUE(view->keys.empty());
  // Nothing selected: the command is disabled, the view gets the key.
  selected = false;
  press(del);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_EQ(view->keys, (std::vector<QKeyCombination>{del}));
  // The frame's enabled Cut still works from the view.
  press(shiftDel);
  EXPECT_EQ(ran.back(), "frame cut");

  // In the other child the frame's Delete, which nobody handles, leaves
  // Del to that view.
  frame.mdiArea()->setActiveSubWindow(child2);
  plain->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), plain);
  press(del);
  EXPECT_EQ(plain->keys, (std::vector<QKeyCombination>{del}));

  // The text box takes its own keys, the alternate clipboard keys too,
  // though the frame's Cut and the child's Delete are enabled.
  frame.mdiArea()->setActiveSubWindow(child);
  selected = true;
  box->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), box);
  ran.clear();
  QTest::keyClicks(box, "abcd");
  box->setSelection(0, 2);
  press(shiftDel);  // cut "ab"
  EXPECT_EQ(box->text(), "cd");
  EXPECT_EQ(QApplication::clipboard()->text(), "ab");
  box->end(false);
  press(Qt::ShiftModifier | Qt::Key_Insert);  // paste
  EXPECT_EQ(box->text(), "cdab");
  box->setSelection(0, 1);
  press(Qt::ControlModifier | Qt::Key_Insert);  // copy "c"
  EXPECT_EQ(QApplication::clipboard()->text(), "c");
  box->home(false);
  press(del);
  EXPECT_EQ(box->text(), "dab");
  press(Qt::AltModifier | Qt::Key_Backspace);  // undo the delete
  EXPECT_EQ(box->text(), "cdab");
  EXPECT_TRUE(ran.empty()) << ran.front();
  EXPECT_EQ(view->keys, (std::vector<QKeyCombination>{del})) << "the view saw none of the text box's keys";
}
