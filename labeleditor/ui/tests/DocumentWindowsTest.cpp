// The label document seen through its windows: closing a document with its
// editing, logo and list windows in every order, records that do not decode
// arriving while a label's window is open, new labels numbered into another
// slot, saving and opening files that fail, and the setup files written when
// a setup dialog is confirmed.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "framework/Files.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/FileDialog.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/ui/EditChildWnd.h"
#include "labeleditor/ui/LabelEditView.h"
#include "labeleditor/ui/LabelMainFrame.h"
#include "labeleditor/ui/LogoChildWnd.h"
#include "labeleditor/ui/MainListView.h"
#include "labeleditor/ui/MyChildWnd.h"
#include "labeleditor/ui/ZentaLabelDoc.h"
#include "labeleditor/ui/tests/QuilletTestSupport.h"
#include "labelmodel/Dib.h"
#include "labelmodel/LabelFormatRec.h"
#include "labelmodel/LogoTb.h"
#include "netlink/HalvexLink.h"
#include "netlink/LinkScale.h"
#include "netlink/ui/NetLinkDialogs.h"

namespace labeleditor::ui {
namespace {

namespace fs = std::filesystem;
using framework::ui::FileDialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::TriggerMenu;
using labeleditor::testing::ScratchDir;
using test::DialogScript;
namespace result = framework::ui::result;
namespace fx = labelmodel::testing;

struct StartFolder {
  explicit StartFolder(uint16_t model = 6) {
    fs::create_directories(dir.path / "temp");
    test::WriteBytes(dir.path / "labfmt.def", test::ScalesSetupFile(model));
  }
  ScratchDir dir;
  fs::path temp() const { return dir.path / "temp"; }
};

void Settle() {
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

template <class T>
T* ChildOf(CMainFrame& frame) {
  for (auto* c : frame.children())
    if (auto* w = dynamic_cast<T*>(c)) return w;
  return nullptr;
}

// A label with a logo field in slot 0 and a logo record, saved as shop.zdb;
// the document stays open on it.
CZentaLabelDoc* ShopDocument(CMainFrame& frame, const StartFolder& start) {
  CZentaLabelDoc* doc = frame.NewDocument();
  if (doc == nullptr) return nullptr;
  auto& m = doc->Model();
  fx::FakeUi fakeUi;
  if (!m.CreateLabel(0, fakeUi)) return nullptr;
  std::vector<uint8_t> dots(64 / 8 * 32, 0x5A);
  labelmodel::CDib dib;
  dib.CreateFromScaleImage(64, 32, true, dots);
  dynamic_cast<labelmodel::CLogoTb*>(m.Db().GetTable(32))->StoreBitmap(1, dib.Bytes());
  m.LoadLogoValues();
  m.GetLabel(0)->InsertPrintObj({40, 40, 200, 120}, fx::kUnitLogo, fx::kPidLogo, &m, fakeUi);
  if (!doc->DoSave(start.dir.path / "shop.zdb")) return nullptr;
  doc->UpdateAllViews();
  return doc;
}

// Shows the frame at a size that holds the list and an editing window, then
// runs its start as the program does.
void ShowAndStart(CMainFrame& frame) {
  frame.resize(1000, 760);
  frame.show();
  frame.Start();
}

// Closing a document ends its windows before the labels, maps and database
// they point at, in every order a user reaches (under ASan a use after free
// fails the test).
TEST(DocumentWindows, FileCloseEndsEveryWindowOfTheDocumentFirst) {
  enum class Before { LogoOpenedAndClosed, EditAndLogoOpen, Receive, EditClosed };
  for (Before step : {Before::LogoOpenedAndClosed, Before::EditAndLogoOpen, Before::Receive,
                      Before::EditClosed}) {
    SCOPED_TRACE(static_cast<int>(step));
    StartFolder start;
    MessageRecorder messages({result::No, result::No, result::No});
    CMainFrame frame(start.dir.path, start.temp());
    ShowAndStart(frame);
    CZentaLabelDoc* doc = ShopDocument(frame, start);
    ASSERT_NE(doc, nullptr);
    CEditChildWnd* edit = frame.OpenEditWindow(*doc, 0);
    ASSERT_NE(edit, nullptr);
    Settle();
    CLogoChildWnd* logo = frame.OpenLogoWindow(*doc);
    ASSERT_NE(logo, nullptr);
    Settle();
    if (step != Before::EditAndLogoOpen) {
      logo->close();
      Settle();
    }
    if (step == Before::Receive) {
      // What a receive into the current database does: merge, reload, update.
      std::vector<std::unique_ptr<recorddb::CObjDBRecord>> received;
      auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
      rec->m_TableType = doc->Model().GetLabelFormatTable();
      rec->m_Key = 1;
      rec->m_UsedSize = labelmodel::CLabelFormatRec::kDataSize;
      received.push_back(std::move(rec));
      doc->Model().Db().MergeRecords(received, true);
      doc->Model().LoadFromDatabase();
      doc->UpdateAllViews();
      Settle();
    }
    if (step == Before::EditClosed) {
      edit->close();
      Settle();
    }
    auto* list = ChildOf<CMyChildWnd>(frame);
    ASSERT_NE(list, nullptr);
    frame.mdiArea()->setActiveSubWindow(list);
    auto* items = list->findChild<QAbstractItemView*>();
    ASSERT_NE(items, nullptr);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    Settle();
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"File", "Save"}));
    Settle();
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"File", "Close"}));
    Settle();
    EXPECT_TRUE(frame.children().empty());
    EXPECT_TRUE(frame.Documents().empty());
    frame.close();
    Settle();
  }
}

void Click(framework::ui::Dialog& d, int id) {
  QTest::mouseClick(d.ControlAs<QAbstractButton>(id), Qt::LeftButton);
}

CMainListView* ListViewOf(CMainFrame& frame) {
  auto* list = ChildOf<CMyChildWnd>(frame);
  return list != nullptr ? list->findChild<CMainListView*>() : nullptr;
}

// Clicks a row of the document's list window, as a user picks a label.
void ClickListRow(CMainFrame& frame, int row) {
  auto* list = ChildOf<CMyChildWnd>(frame);
  frame.mdiArea()->setActiveSubWindow(list);
  CMainListView* view = ListViewOf(frame);
  const QRect r = view->visualRect(view->model()->index(row, 0));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
  Settle();
}

// A record that does not decode, received while the label's editing window
// is open, leaves the window on its label as it was and says which label.
TEST(DocumentWindows, AnUndecodableReceivedRecordLeavesTheOpenWindowOnItsLabel) {
  StartFolder start;
  MessageRecorder messages({result::No});
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = ShopDocument(frame, start);
  ASSERT_NE(doc, nullptr);
  CEditChildWnd* edit = frame.OpenEditWindow(*doc, 0);
  ASSERT_NE(edit, nullptr);
  auto* view = edit->findChild<LabelEditView*>();
  ASSERT_NE(view, nullptr);
  labelmodel::CTovLabel* shown = view->Label();
  const size_t fields = shown->m_PrintObjs.size();
  messages.clear();

  std::vector<std::unique_ptr<recorddb::CObjDBRecord>> received;
  auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
  rec->m_TableType = doc->Model().GetLabelFormatTable();
  rec->m_Key = 1;
  rec->m_UsedSize = labelmodel::CLabelFormatRec::kDataSize;
  received.push_back(std::move(rec));
  doc->Binding().Db().MergeRecords(received, true);
  doc->Binding().LoadFromDatabase();
  doc->UpdateAllViews();
  Settle();
  EXPECT_EQ(doc->Model().GetLabel(0), shown);
  EXPECT_EQ(view->Label(), shown);
  EXPECT_EQ(shown->m_PrintObjs.size(), fields);
  view->repaint();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(60, 60));
  ASSERT_EQ(messages.ids(), (std::vector<uint32_t>{61244}));
  EXPECT_TRUE(messages.texts()[0].contains("Labels not read: 1"))
      << messages.texts()[0].toStdString();
  frame.close();
  Settle();
}

// A new label typed with another number in Edit Label Properties goes to
// that slot; the editing window opens on it, and the dialog is shown once.
TEST(DocumentWindows, ANewLabelRenumberedInItsDialogOpensOnceOnItsSlot) {
  StartFolder start;
  MessageRecorder messages({result::No});
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  {
    DialogScript script([](framework::ui::Dialog& d) {
      if (d.windowTitle() == "Edit Label Properties")
        d.ControlAs<QLineEdit>(1053)->setText("5");
      else
        d.ControlAs<QLineEdit>(netlink::ui::CNumberEntryDlg::kNumber)->setText("2");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"Label", "New Label"}));
    Settle();
    EXPECT_EQ(script.titles.count("Edit Label Properties"), 1)
        << script.titles.join(", ").toStdString();
  }
  EXPECT_EQ(doc->Model().GetLabel(1), nullptr);
  ASSERT_NE(doc->Model().GetLabel(4), nullptr);
  auto* edit = ChildOf<CEditChildWnd>(frame);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Slot(), 4);
  EXPECT_EQ(edit->findChild<LabelEditView*>()->Label(), doc->Model().GetLabel(4));
  frame.close();
  Settle();
}

// Clear Background Bitmap in Edit Label Properties deletes the label's
// stored bitmap from the database and marks the document modified.
TEST(DocumentWindows, ClearBackgroundBitmapDeletesTheStoredBitmap) {
  StartFolder start;
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = ShopDocument(frame, start);
  ASSERT_NE(doc, nullptr);
  std::vector<uint8_t> dots(64 / 8 * 32, 0xA5);
  labelmodel::CDib dib;
  ASSERT_TRUE(dib.CreateFromScaleImage(64, 32, true, dots));
  ASSERT_TRUE(doc->Model().StoreBackgroundBitmap(1, "back", dib));
  ASSERT_TRUE(doc->DoFileSave());
  ASSERT_NE(doc->Model().BackgroundValues().Lookup(1), nullptr);
  ClickListRow(frame, 0);
  {
    MessageRecorder answers({result::Ok, result::No});
    DialogScript script([](framework::ui::Dialog& d) {
      Click(d, 103);
      Click(d, result::Ok);
    });
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"Label", "Edit Label Properties..."}));
    EXPECT_EQ(script.count, 1);
    ASSERT_FALSE(answers.texts().empty());
    EXPECT_TRUE(answers.texts()[0].startsWith(
        "This will delete the background bitmap image from the database."));
    EXPECT_EQ(doc->Model().Db().GetTable(45)->GetRecord(1), nullptr);
    EXPECT_EQ(doc->Model().BackgroundValues().Lookup(1), nullptr);
    EXPECT_TRUE(doc->isModified());
    EXPECT_FALSE(doc->Model().GetLabel(0)->m_ShowBackground);
    frame.close();
  }
  Settle();
}

// Saving into a folder that does not exist says so and leaves the document
// as it was; opening a file that is no database says 62046.
TEST(DocumentWindows, FileErrorsOfSaveAndOpenAreShown) {
  StartFolder start;
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  fx::FakeUi fakeUi;
  ASSERT_TRUE(doc->Model().CreateLabel(0, fakeUi));
  const fs::path missing = start.dir.path / "no-such-folder" / "shop.zdb";
  {
    MessageRecorder messages;
    FileChooser files({FileDialog::Answer{QString::fromStdString(missing.string()), 1}});
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"File", "Save As..."}));
    ASSERT_EQ(messages.ids(), (std::vector<uint32_t>{61251}));
    EXPECT_TRUE(messages.texts()[0].contains(QString::fromStdString(missing.string())));
  }
  EXPECT_EQ(doc->title(), "Untitled");
  EXPECT_TRUE(doc->isModified());
  EXPECT_NE(doc->Model().GetLabel(0), nullptr);
  EXPECT_FALSE(fs::exists(missing));

  for (const char* name : {"notes.zdb", "notes.mdb"}) {
    const fs::path text = start.dir.path / name;
    test::WriteBytes(text, {'b', 'r', 'e', 'a', 'd', '\n', 'm', 'i', 'l', 'k', '\n'});
    MessageRecorder messages({result::No});
    FileChooser files({FileDialog::Answer{QString::fromStdString(text.string()), 1}});
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"File", "Open..."}));
    ASSERT_FALSE(messages.ids().empty()) << name;
    EXPECT_EQ(messages.ids().back(), 62046u) << name;
    EXPECT_EQ(messages.texts().back(), "Cannot open file.\nNot a valid Quillet database file.")
        << name;
  }
  MessageRecorder quit({result::No, result::No});
  frame.close();
  Settle();
}

bool AddDeliLink(netlink::CIdEnqLinkList& list, QWidget*) {
  auto link = std::make_unique<netlink::CHalvexLink>();
  link->m_LinkId = 3;
  link->m_Name = "Deli";
  auto scale = std::make_unique<netlink::CLinkScale>();
  scale->m_ScaleId = 3;
  scale->m_ModelCode = 9;
  link->m_Scales.push_back(std::move(scale));
  list.m_Links.push_back(std::move(link));
  return true;
}

// A site file holding another program's data is not overwritten by a change
// confirmed in TCP/IP Comms Setup unless the user agrees; No keeps the change
// beside it, and says where.
TEST(DocumentWindows, AGuardedSiteFileIsAskedAboutAndAChangeIsKeptBesideIt) {
  StartFolder start;
  const fs::path site = start.dir.path / "LabSiteSetup.def";
  const std::vector<uint8_t> other = {0x37, 0x01, 0, 0, 0, 0, 0, 0, 9, 9, 9};
  test::WriteBytes(site, other);
  CMainFrame frame(start.dir.path, start.temp());
  frame.GetFactories().links = AddDeliLink;
  frame.show();
  {
    MessageRecorder startup;
    frame.Start();
  }
  {
    MessageRecorder answers({result::No});
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"Setup", "TCP/IP Comms Setup..."}));
    EXPECT_EQ(answers.ids(), (std::vector<uint32_t>{62066, 62096}));
    ASSERT_EQ(answers.texts().size(), 2);
    EXPECT_TRUE(answers.texts()[1].contains("LabSiteSetup.new.def"));
  }
  EXPECT_EQ(framework::ReadWholeFile(site).value(), other);
  frame.close();
  Settle();
  EXPECT_EQ(framework::ReadWholeFile(site).value(), other) << "not at close either";
  CMainFrameSettings check(start.dir.path, frame.Ui(), start.temp());
  ASSERT_TRUE(check.LoadSiteSetup(start.dir.path / "LabSiteSetup.new.def"));
  EXPECT_EQ(check.LinkList().m_Links.size(), 1u);
}

// A confirmed TCP/IP Comms Setup is in the site file at once, not only
// after a clean close.
TEST(DocumentWindows, AConfirmedSiteSetupIsWrittenAtOnce) {
  StartFolder start;
  CMainFrame frame(start.dir.path, start.temp());
  frame.GetFactories().links = [](netlink::CIdEnqLinkList& list, QWidget*) {
    auto link = std::make_unique<netlink::CHalvexLink>();
    link->m_LinkId = 3;
    link->m_Name = "Deli";
    auto scale = std::make_unique<netlink::CLinkScale>();
    scale->m_ScaleId = 3;
    scale->m_ModelCode = 9;
    link->m_Scales.push_back(std::move(scale));
    list.m_Links.push_back(std::move(link));
    return true;
  };
  frame.show();
  MessageRecorder messages;
  frame.Start();
  ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"Setup", "TCP/IP Comms Setup..."}));
  CMainFrameSettings check(start.dir.path, frame.Ui(), start.temp());
  ASSERT_TRUE(check.LoadSiteSetup(start.dir.path / "LabSiteSetup.def"));
  ASSERT_EQ(check.LinkList().m_Links.size(), 1u);
  EXPECT_EQ(check.LinkList().m_Links[0]->m_Name, "Deli");
  frame.close();
  Settle();
}

// Label properties changed from the list lay the label's open editing
// window out again: its outline and scroll size follow the new size.
TEST(DocumentWindows, LabelPropertiesFromTheListLayOpenWindowsOutAgain) {
  StartFolder start;
  MessageRecorder messages({result::No, result::No});
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = ShopDocument(frame, start);
  ASSERT_NE(doc, nullptr);
  CEditChildWnd* edit = frame.OpenEditWindow(*doc, 0);
  ASSERT_NE(edit, nullptr);
  auto* view = edit->findChild<LabelEditView*>();
  const int before = view->Model().Outline().right - view->Model().Outline().left;
  ClickListRow(frame, 0);
  const auto* label = doc->Model().GetLabel(0);
  const int wide = std::min<int>(label->m_Width + 100,
                                 static_cast<int>(frame.Settings().GetGenSetup().m_MaxLabelWidth));
  ASSERT_GT(wide, label->m_Width);
  {
    DialogScript script([&](framework::ui::Dialog& d) {
      d.ControlAs<QLineEdit>(1045)->setText(QString::number(wide / 10) + "." +
                                            QString::number(wide % 10));
      Click(d, result::Ok);
      if (d.isVisible()) Click(d, result::Cancel);
    });
    ASSERT_TRUE(TriggerMenu(*frame.menuBar(), {"Label", "Edit Label Properties..."}));
    ASSERT_EQ(script.count, 1);
  }
  ASSERT_EQ(doc->Model().GetLabel(0)->m_Width, wide);
  const int after = view->Model().Outline().right - view->Model().Outline().left;
  EXPECT_EQ(after, view->Model().ZoomScale(wide, true));
  EXPECT_GT(after, before);
  EXPECT_GE(view->horizontalScrollBar()->maximum() + view->viewport()->width(),
            view->Model().TotalSize().cx - 1);
  frame.close();
  Settle();
}

// The background bitmap shows under the label's outline on screen: the
// paper is laid first, the bitmap on it, the outline over both.
TEST(DocumentWindows, TheBackgroundBitmapIsVisibleInTheEditingWindow) {
  StartFolder start;
  MessageRecorder messages({result::No, result::No});
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = ShopDocument(frame, start);
  ASSERT_NE(doc, nullptr);
  labelmodel::CTovLabel* label = doc->Model().GetLabel(0);
  // Stripes of four dots, half of them black whichever way the bits read.
  std::vector<uint8_t> dots(128 / 8 * 64, 0xF0);
  labelmodel::CDib dib;
  ASSERT_TRUE(dib.CreateFromScaleImage(128, 64, true, dots));
  ASSERT_TRUE(doc->Model().StoreBackgroundBitmap(1, "stripes", dib));
  label->m_ShowBackground = true;
  label->m_BgWidth = label->m_BgHeight = label->m_BgOffsetX = label->m_BgOffsetY = 0;
  label->m_Grid.m_ZoomH = label->m_Grid.m_ZoomV = 100;
  label->m_Grid.m_DisplayGrid = false;
  CEditChildWnd* edit = frame.OpenEditWindow(*doc, 0);
  ASSERT_NE(edit, nullptr);
  Settle();
  auto* view = edit->findChild<LabelEditView*>();
  const QImage img = view->viewport()->grab().toImage();
  framework::ui::test::SaveScreenshot(frame, "quillet-background-bitmap-100");
  const labelmodel::Rect b = view->Model().BitmapRect();
  const QPoint s = view->scrollPosition();
  const QRect shown =
      QRect(b.left - s.x(), b.top - s.y(), b.right - b.left, b.bottom - b.top) & img.rect();
  ASSERT_FALSE(shown.isEmpty());
  int dark = 0, all = 0;
  for (int y = shown.top(); y <= shown.bottom(); y += 3)
    for (int x = shown.left(); x <= shown.right(); x += 3, ++all)
      if (img.pixelColor(x, y).lightness() < 128) ++dark;
  EXPECT_GT(dark * 4, all) << dark << " dark of " << all;
  frame.close();
  Settle();
}

// A field drawn in the editing window with the toolbox shows at once in the
// label's row of the list ("No. Units").
TEST(DocumentWindows, TheListRowFollowsFieldsAddedInTheEditingWindow) {
  StartFolder start;
  MessageRecorder messages({result::No, result::No});
  CMainFrame frame(start.dir.path, start.temp());
  ShowAndStart(frame);
  CZentaLabelDoc* doc = ShopDocument(frame, start);
  ASSERT_NE(doc, nullptr);
  CMainListView* list = ListViewOf(frame);
  auto units = [&] { return list->model()->data(list->model()->index(0, 2)).toString(); };
  const size_t fields = doc->Model().GetLabel(0)->m_PrintObjs.size();
  EXPECT_EQ(units(), QString::asprintf("%02d", static_cast<int>(fields)));
  CEditChildWnd* edit = frame.OpenEditWindow(*doc, 0);
  ASSERT_NE(edit, nullptr);
  Settle();
  auto* view = edit->findChild<LabelEditView*>();
  const auto kinds = edit->Kinds();
  const auto line = std::find(kinds.begin(), kinds.end(), 3);
  ASSERT_NE(line, kinds.end());
  auto* tool = edit->findChild<QAbstractButton*>(
      QString::number(CEditChildWnd::kFirstToolId + static_cast<int>(line - kinds.begin())));
  ASSERT_NE(tool, nullptr);
  QTest::mouseClick(tool, Qt::LeftButton);
  const labelmodel::Rect o = view->Model().Outline();
  const QPoint s = view->scrollPosition();
  const QPoint from(o.left - s.x() + 20, o.bottom - s.y() - 40), to = from + QPoint(80, 20);
  {
    DialogScript script([](framework::ui::Dialog& d) {
      if (auto* ok = d.ControlAs<QAbstractButton>(result::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
      if (d.isVisible()) d.EndDialog(result::Ok);
    });
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), (from + to) / 2);
    QTest::mouseMove(view->viewport(), to);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, to);
    Settle();
  }
  ASSERT_EQ(doc->Model().GetLabel(0)->m_PrintObjs.size(), fields + 1);
  EXPECT_EQ(units(), QString::asprintf("%02d", static_cast<int>(fields + 1)));
  frame.close();
  Settle();
}

}  // namespace
}  // namespace labeleditor::ui
