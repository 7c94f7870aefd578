// The main frame started on a shop database: every tab, the report pages'
// checks, the menus by options and switch, and the window placement.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPageSetupDialog>
#include <QStatusBar>
#include <fstream>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include "DmFixture.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/DorrickZentaView.h"
#include "datamanager/DmMessages.h"
#include "datamanager/DmPages.h"
#include "datamanager/ZentaDB.h"
#include "datamanager/ui/DmDocument.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/ZentaKbdView.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Printing.h"
#include "framework/ui/View.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"

using namespace dmui;
using namespace datamanager;
using datamanager::ui::DmPage;
using framework::ui::CommandRouter;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;

namespace {

bool TabPressed(CMainFrame& f, int page) {
  QToolButton* b = f.Tab(page);
  return b != nullptr && b->isChecked();
}

int PressedTabs(CMainFrame& f) {
  int n = 0;
  for (int p = 1; p <= kPageCount; ++p) n += f.Tab(p) && f.Tab(p)->isChecked();
  return n;
}

}  // namespace

TEST(CMainFrame, StartsOnTheShopDatabaseAndShowsEveryTab) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  EXPECT_TRUE(frame->windowTitle().startsWith("SHOP.zdb")) << frame->windowTitle().toStdString();
  EXPECT_EQ(frame->CurrentPage(), kPagePlu);
  EXPECT_TRUE(TabPressed(*frame, kPagePlu));
  MessageRecorder messages;
  for (int page : TabPages(frame->Model().Settings())) {
    SCOPED_TRACE(page);
    QTest::mouseClick(frame->Tab(page), Qt::LeftButton);
    EXPECT_EQ(frame->CurrentPage(), page);
    ASSERT_NE(frame->Page(page), nullptr);
    EXPECT_TRUE(frame->Page(page)->isVisible());
    EXPECT_TRUE(TabPressed(*frame, page));
    EXPECT_EQ(PressedTabs(*frame), 1);
    EXPECT_EQ(frame->Bar(), PageInfoOf(page).bar);
    SaveScreenshot(*frame, QStringLiteral("brimvale_Page%1").arg(page, 2, 10, QChar('0')));
  }
  EXPECT_TRUE(messages.ids().empty());
  // Pages are kept: the PLU page is the same widget when chosen again.
  DmPage* plu = frame->Page(kPagePlu);
  EXPECT_TRUE(frame->router().Dispatch(32771));
  EXPECT_EQ(frame->Page(kPagePlu), plu);
  EXPECT_EQ(frame->CurrentPage(), kPagePlu);
  // The showing page is first in the command chain.
  auto chain = frame->router().chain();
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front(), static_cast<framework::ui::CommandTarget*>(plu));
}

TEST(CMainFrame, AReportPageWithoutDataKeepsTheCurrentPage) {
  ShopFolder shop;
  shop.MakeShop(AllOptions(), false);
  auto frame = shop.Open();
  ASSERT_TRUE(frame->ChoosePage(kPageComms));
  MessageRecorder messages;
  QTest::mouseClick(frame->Tab(kPageCumulative), Qt::LeftButton);
  EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62058u}));
  EXPECT_EQ(frame->CurrentPage(), kPageComms);
  EXPECT_TRUE(TabPressed(*frame, kPageComms));
  EXPECT_EQ(PressedTabs(*frame), 1);
  EXPECT_FALSE(frame->HasView(kPageCumulative));
}

TEST(CMainFrame, TabsAndMenusFollowTheOptionsAndTheSwitch) {
  struct Case {
    bool setupEditing;
    bool allOptions;
    std::vector<uint32_t> present, absent;
  };
  const Case cases[] = {
      {false, false, {32771, 32772, 32773, 32782, 32778, 32812, 32777}, {32820, 32810, 32816, 32824, 32785, 32819, 32802}},
      {true, true, {32820, 32810, 32816, 32824, 32785, 32819, 32802, 32817}, {32826, 32827}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setupEditing);
    ShopFolder shop;
    shop.MakeShop(c.allOptions ? AllOptions() : CScaleSettings());
    auto frame = shop.Open(c.setupEditing);
    for (uint32_t id : c.present) EXPECT_NE(CommandRouter::FindAction(*frame->menuBar(), id), nullptr) << id;
    for (uint32_t id : c.absent) EXPECT_EQ(CommandRouter::FindAction(*frame->menuBar(), id), nullptr) << id;
    // The tab bar has exactly the tab set, left to right without gaps.
    const std::vector<int> tabs = TabPages(frame->Model().Settings());
    int x = -1;
    for (int p = 1; p <= kPageCount; ++p) {
      const bool has = std::find(tabs.begin(), tabs.end(), p) != tabs.end();
      EXPECT_EQ(frame->Tab(p) != nullptr, has) << p;
      if (has) {
        EXPECT_GT(frame->Tab(p)->x(), x);
        x = frame->Tab(p)->x();
      }
    }
    SaveScreenshot(*frame, c.setupEditing ? "brimvale_MainFrame_setup" : "brimvale_MainFrame_user");
  }
}

TEST(CMainFrame, PlacementIsKeptAndAnUnusableOneIgnored) {
  ShopFolder shop;
  shop.MakeShop();
  {
    QSettings s;
    s.beginGroup("Window size");
    s.setValue("Rect", "0040 0050 1240 0750");
    s.setValue("icon", 0);
    s.setValue("max", 0);
    s.setValue("status", 1);
  }
  {
    auto frame = shop.Open(false, false);
    ASSERT_TRUE(frame->Start());
    frame->ApplySavedPlacement();
    QApplication::processEvents();
    EXPECT_EQ(frame->width(), 1200);
    EXPECT_FALSE(frame->isMaximized());
    frame->close();
  }
  {
    QSettings s;
    s.beginGroup("Window size");
    EXPECT_EQ(s.value("max").toInt(), 0);
    EXPECT_EQ(s.value("Rect").toString().size(), 19);
    s.setValue("Rect", "0040 00");
  }
  auto frame = shop.Open(false, false);
  ASSERT_TRUE(frame->Start());
  frame->ApplySavedPlacement();
  QApplication::processEvents();
  EXPECT_TRUE(frame->isMaximized() || frame->windowState().testFlag(Qt::WindowMaximized));
}

// Pending key edits: Cancel on the question keeps the keyboard page (and
// refuses a send), No leaves it.
TEST(CMainFrame, RefusedKeyboardLeaveKeepsTheKeyboardPage) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  ASSERT_TRUE(frame->ChoosePage(kPageKeyboard));
  auto* kbd = frame->Page(kPageKeyboard)->findChild<datamanager::ui::KbdPage*>();
  ASSERT_NE(kbd, nullptr);
  kbd->View().Model().SetModified();
  {
    MessageRecorder cancel({framework::ui::result::Cancel, framework::ui::result::Cancel});
    QTest::mouseClick(frame->Tab(kPagePlu), Qt::LeftButton);
    EXPECT_EQ(frame->CurrentPage(), kPageKeyboard);
    EXPECT_TRUE(TabPressed(*frame, kPageKeyboard));
    EXPECT_EQ(PressedTabs(*frame), 1);
    // No transfer dialog may open: the send stops at the question.
    framework::ui::Dialog::SetResponder([](framework::ui::Dialog& d) {
      ADD_FAILURE() << "dialog " << d.objectName().toStdString();
      d.EndDialog(framework::ui::result::Cancel);
    });
    frame->router().Dispatch(1000);
    framework::ui::Dialog::SetResponder({});
    EXPECT_EQ(cancel.ids(), (std::vector<uint32_t>{62035u, 62035u}));
  }
  MessageRecorder no({framework::ui::result::No});
  QTest::mouseClick(frame->Tab(kPagePlu), Qt::LeftButton);
  EXPECT_EQ(frame->CurrentPage(), kPagePlu);
  EXPECT_EQ(no.ids(), (std::vector<uint32_t>{62035u}));
}

// Storage Instructions takes Send Nutrition's place when nutrition is off.
TEST(CMainFrame, CommsPageButtonsFollowTheOptions) {
  struct Case {
    bool storage, nutrition;
    bool storageShown, nutritionShown, samePlace;
    const char* shot;
  };
  const Case cases[] = {
      {true, false, true, false, true, "brimvale_CommsPage_storage"},
      {true, true, true, true, false, nullptr},
      {false, false, false, false, false, "brimvale_CommsPage_plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storage * 2 + c.nutrition);
    CScaleSettings s;
    s.SetUseStorageInstructions(c.storage);
    s.SetUseNutrition(c.nutrition);
    ShopFolder shop;
    shop.MakeShop(s);
    auto frame = shop.Open();
    ASSERT_TRUE(frame->ChoosePage(kPageComms));
    QApplication::processEvents();
    auto* page = frame->Page(kPageComms);
    auto* storage = page->findChild<QWidget*>("32822");
    auto* nutrition = page->findChild<QWidget*>("32809");
    ASSERT_TRUE(storage && nutrition);
    EXPECT_EQ(storage->isVisible(), c.storageShown);
    EXPECT_EQ(nutrition->isVisible(), c.nutritionShown);
    // Send Nutrition's place is beside Send Messages.
    auto* messages = page->findChild<QWidget*>("1004");
    ASSERT_NE(messages, nullptr);
    QWidget* besideMessages = c.samePlace ? storage : nutrition;
    if (c.samePlace || c.nutritionShown) {
      EXPECT_EQ(besideMessages->y(), messages->y());
      EXPECT_GT(besideMessages->x(), messages->x());
    }
    if (c.storageShown && c.nutritionShown) EXPECT_GT(storage->y(), nutrition->y());
    if (c.shot) SaveScreenshot(*frame, c.shot);
  }
}

// The standard keys as a user presses them in the main frame: Ctrl+O opens
// another database, Ctrl+N starts the document again on the last database,
// Ctrl+S has nothing to save and asks nothing, the alternate clipboard keys
// reach the page, and a text box on the page keeps all of them.
TEST(CMainFrame, StandardKeysReachTheirCommandsAndTextBoxesKeepTheirOwn) {
  ShopFolder shop;
  CScaleSettings settings = AllOptions();
  settings.SetU8(CScaleSettings::kBackupAtStart, 1);
  shop.MakeShop(settings);
  auto frame = shop.Open();
  QApplication::setActiveWindow(frame.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  auto* page = frame->Page(kPagePlu)->findChild<datamanager::ui::CDorrickZentaView*>();
  ASSERT_NE(page, nullptr);
  auto key = [](QKeyCombination k) {
    QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
  };
  auto pluOnClipboard = [] {
    return QApplication::clipboard()->mimeData()->hasFormat("application/x-brimvale-czentaplurec");
  };

  // The list has the focus: Ctrl+Ins copies the selected PLU.
  page->List().SelectNumber(2);
  page->List().List()->setFocus();
  QApplication::processEvents();
  QApplication::clipboard()->clear();
  key(Qt::ControlModifier | Qt::Key_Insert);
  EXPECT_TRUE(pluOnClipboard());

  // In the PLU number box the same keys edit the box's text.
  auto* number = frame->findChild<QLineEdit*>("111");
  ASSERT_NE(number, nullptr);
  number->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), number);
  number->setText("4321");
  number->setSelection(0, 2);
  key(Qt::ControlModifier | Qt::Key_Insert);
  EXPECT_EQ(QApplication::clipboard()->text(), "43");
  key(Qt::ShiftModifier | Qt::Key_Delete);
  EXPECT_EQ(number->text(), "21");
  key(Qt::ShiftModifier | Qt::Key_Insert);
  EXPECT_EQ(number->text(), "4321");
  key(Qt::AltModifier | Qt::Key_Backspace);
  EXPECT_EQ(number->text(), "21");
  EXPECT_FALSE(pluOnClipboard());
  EXPECT_EQ(frame->Doc().Table(21)->GetRecordCount(), 3u) << "the page's Cut did not run";

  // Ctrl+S: the database is written through, nothing asks for a name.
  MessageRecorder messages;
  {
    framework::ui::test::FileChooser files;
    key(Qt::ControlModifier | Qt::Key_S);
    EXPECT_TRUE(files.requests().empty());
  }
  // Ctrl+O: the database Open dialog, then the chosen database is open.
  const fs::path other = shop.dir / "OTHER.zdb";
  fs::copy_file(shop.db, other);
  {
    framework::ui::test::FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(other.string()), 1}});
    key(Qt::ControlModifier | Qt::Key_O);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_TRUE(files.requests()[0].filter.contains("*.zdb"));
  }
  EXPECT_TRUE(frame->windowTitle().startsWith("OTHER.zdb")) << frame->windowTitle().toStdString();
  // Ctrl+N: the start again, on the last database after its backup.
  fs::remove_all(shop.dir / "Backup");
  key(Qt::ControlModifier | Qt::Key_N);
  EXPECT_TRUE(frame->windowTitle().startsWith("OTHER.zdb")) << frame->windowTitle().toStdString();
  EXPECT_TRUE(frame->Doc().Database().IsOpen());
  bool backedUp = false;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(shop.dir / "Backup", ec))
    backedUp = backedUp || e.path().filename().string().starts_with("OTHER_");
  EXPECT_TRUE(backedUp);
  EXPECT_TRUE(messages.ids().empty());
}

namespace {

// A view beside the pages that counts the document's updates.
class CountingView : public QWidget, public framework::ui::View {
 public:
  CountingView() : View(static_cast<QWidget&>(*this)) {}
  int updates = 0;
  void OnUpdate(framework::ui::View*, int, const void*) override { ++updates; }
};

// A database that notes, whenever it makes a table, whether the wait
// cursor shows.
class CursorProbeDb : public datamanager::CZentaDB {
 public:
  CursorProbeDb(const datamanager::ISettingsSource& s, recorddb::DbUi* ui, std::vector<bool>& waits)
      : CZentaDB(s, ui), waits_(waits) {}
  ~CursorProbeDb() override { Close(); }
  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t type) override {
    const QCursor* c = QApplication::overrideCursor();
    waits_.push_back(c != nullptr && c->shape() == Qt::WaitCursor);
    return CZentaDB::CreateTable(type);
  }

 private:
  std::vector<bool>& waits_;
};

}  // namespace

// File > Print Setup hands the printer's new page to every view afterwards,
// confirmed or cancelled.
TEST(CMainFrame, PrintSetupUpdatesEveryView) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  CountingView probe;
  probe.SetDocument(&frame->Document());
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    probe.updates = 0;
    bool shown = false;
    framework::ui::PrintJob::SetResponder([&](QDialog& d) {
      shown = qobject_cast<QPageSetupDialog*>(&d) != nullptr;
      ok ? d.accept() : d.reject();
    });
    EXPECT_TRUE(framework::ui::test::TriggerMenu(*frame->menuBar(), {"File", "Print Setup..."}));
    framework::ui::PrintJob::SetResponder({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(probe.updates, 1);
  }
  probe.SetDocument(nullptr);
}

// Opening a database shows the wait cursor while the file is read; a
// message on the way shows the ordinary one, and none is left after.
TEST(CMainFrame, OpeningADatabaseShowsTheWaitCursor) {
  ShopFolder shop;
  shop.MakeShop();
  std::vector<bool> waits;
  CMainFrame::Options o;
  o.startDir = o.currentDir = shop.dir;
  o.factory = [&](datamanager::DmFrame& f, recorddb::DbUi* ui) -> std::unique_ptr<recorddb::CObjDB> {
    return std::make_unique<CursorProbeDb>(f, ui, waits);
  };
  framework::ui::MessageBox::SetStringTable(&datamanager::DmStrings());
  auto frame = std::make_unique<CMainFrame>(o);
  ASSERT_TRUE(frame->Start());
  frame->show();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  const fs::path other = shop.dir / "OTHER.zdb";
  fs::copy_file(shop.db, other);
  const fs::path text = shop.dir / "notes.zdb";
  std::ofstream(text) << "not a database\n";
  std::vector<int> cursorsAtMessages;
  framework::ui::MessageBox::SetResponder([&](const framework::ui::MessageBox::Request& r) {
    const QCursor* c = QApplication::overrideCursor();
    cursorsAtMessages.push_back(c ? int(c->shape()) : -1);
    return framework::ui::test::DefaultAnswer(r);
  });
  waits.clear();
  {
    // The text file fails with a message, the Open dialog comes again and
    // the copy of the shop opens.
    framework::ui::test::FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(text.string()), 1},
                                            framework::ui::FileDialog::Answer{QString::fromStdString(other.string()), 1}});
    EXPECT_TRUE(framework::ui::test::TriggerMenu(*frame->menuBar(), {"File", "Change Database"}));
    EXPECT_EQ(files.requests().size(), 2u);
  }
  framework::ui::test::InstallDefaultResponders();
  EXPECT_TRUE(frame->windowTitle().startsWith("OTHER.zdb")) << frame->windowTitle().toStdString();
  ASSERT_FALSE(waits.empty());
  EXPECT_EQ(std::count(waits.begin(), waits.end(), false), 0) << "a table was made without the wait cursor";
  ASSERT_FALSE(cursorsAtMessages.empty());
  for (int shape : cursorsAtMessages) EXPECT_EQ(shape, int(Qt::ArrowCursor));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The status bar's lock indicators follow the lock keys pressed in the frame.
TEST(CMainFrame, StatusBarShowsTheLockKeys) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  QApplication::setActiveWindow(frame.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  auto pane = [&](const char* name) {
    auto* l = frame->statusBar()->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
  };
  auto press = [](Qt::Key k) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : QApplication::activeWindow(), k);
  };
  EXPECT_EQ(pane("CAPS"), "");
  EXPECT_EQ(pane("NUM"), "");
  EXPECT_EQ(pane("SCRL"), "");
  press(Qt::Key_CapsLock);
  press(Qt::Key_NumLock);
  press(Qt::Key_ScrollLock);
  EXPECT_EQ(pane("CAPS"), "CAPS");
  EXPECT_EQ(pane("NUM"), "NUM");
  EXPECT_EQ(pane("SCRL"), "SCRL");
  for (const char* name : {"CAPS", "NUM", "SCRL"}) {
    auto* l = frame->statusBar()->findChild<QLabel*>(name);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_GT(l->x(), frame->statusBar()->width() / 2) << "the indicators sit at the right";
  }
  SaveScreenshot(*frame, "brimvale_StatusBarIndicators");
  press(Qt::Key_CapsLock);
  EXPECT_EQ(pane("CAPS"), "");
  EXPECT_EQ(pane("NUM"), "NUM");
  // Off, a pane keeps its width.
  EXPECT_GT(frame->statusBar()->findChild<QLabel*>("CAPS")->width(), 10);
}

// No page widens the frame: the PLU List's bar is cut at the frame's edge.
TEST(CMainFrame, OpeningAPageNeverResizesTheFrame) {
  ShopFolder shop;
  shop.MakeShop(CScaleSettings());
  auto frame = shop.Open();
  frame->resize(780, 540);
  QApplication::processEvents();
  const QSize before = frame->size();
  ASSERT_EQ(before.width(), 780);
  for (int page : TabPages(frame->Model().Settings())) {
    SCOPED_TRACE(page);
    QTest::mouseClick(frame->Tab(page), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(frame->size(), before);
  }
}

// The stored "max" follows the window's last state before it was
// minimised: maximised, then restored, then minimised is not maximised.
TEST(CMainFrame, StoredMaximisedFollowsTheLastState) {
  ShopFolder shop;
  shop.MakeShop();
  struct Case {
    bool maximiseFirst, restoreBeforeMinimise;
    int max;
  };
  for (const Case c : {Case{true, true, 0}, Case{true, false, 1}, Case{false, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.maximiseFirst << c.restoreBeforeMinimise);
    auto frame = shop.Open(false, false);
    ASSERT_TRUE(frame->Start());
    QSettings().remove("Window size");
    QSettings().setValue("Window size/Rect", "0010 0010 0790 0550");
    QSettings().setValue("Window size/max", c.maximiseFirst ? 1 : 0);
    frame->ApplySavedPlacement();
    QApplication::processEvents();
    EXPECT_EQ(frame->isMaximized(), c.maximiseFirst);
    if (c.restoreBeforeMinimise) {
      frame->showNormal();
      QApplication::processEvents();
    }
    frame->showMinimized();
    QApplication::processEvents();
    frame->close();
    EXPECT_EQ(QSettings().value("Window size/icon").toInt(), 1);
    EXPECT_EQ(QSettings().value("Window size/max").toInt(), c.max);
  }
}
