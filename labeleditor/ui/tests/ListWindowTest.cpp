// The list window, the logo window and their small dialogs on the offscreen
// platform: each list mode, the context menu, copy and paste of a label
// between two documents, a send from the list to the simulated scale with
// the progress dialog, the logo report on screen and on paper, and every
// dialog opened, confirmed and cancelled.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "framework/ui/ChildFrame.h"
#include "framework/ui/Document.h"
#include "framework/ui/Printing.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/DocListBinding.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/TransferTexts.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/tests/ListFixture.h"
#include "labeleditor/ui/ListDialogs.h"
#include "labeleditor/ui/ListWindowUi.h"
#include "labeleditor/ui/LogoView.h"
#include "labeleditor/ui/MainListView.h"
#include "labelmodel/LabelFormatRec.h"
#include "linkprotocol/ZentaRs232Link.h"
#include "linkprotocol/ui/CommsDialogs.h"
#include "linkprotocol/ui/QtSessionUi.h"
#include "netlink/tests/NetSite.h"
#include "netlink/ui/NetLinkDialogs.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimTransport.h"

namespace labeleditor::ui {
namespace {

using namespace std::chrono_literals;
using framework::ui::Dialog;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
using testing::ScriptedUi;
using testing::TestDoc;
namespace result = framework::ui::result;

// Answers each dialog with fn; one left open is cancelled and fails the test.
class Answer {
 public:
  // The responder is one setting shared by all dialogs, so a second Answer replaces the first
  // instead of stacking on it. Pass mayStayOpen for a run that shows a dialog which is meant to
  // outlast fn, such as a progress dialog that stays up while data is sent. Without it, such a
  // dialog would be cancelled as soon as it appeared.
  explicit Answer(std::function<void(Dialog&)> fn, bool mayStayOpen = false) {
    Dialog::SetResponder([fn = std::move(fn), mayStayOpen](Dialog& d) {
      fn(d);
      if (!mayStayOpen && d.isVisible()) {
        // ADD_FAILURE does not return, so the next line still ends the dialog and the test can go
        // on to its other checks.
        ADD_FAILURE() << "dialog left open: " << d.windowTitle().toStdString();
        d.EndDialog(result::Cancel);
      }
    });
  }
  // The lambdas given to Answer often capture locals of the test by reference, so the responder
  // must go before they do. This clears whatever is installed, not just its own: an Answer in an
  // inner scope leaves the outer one without a responder when it ends.
  ~Answer() { Dialog::SetResponder({}); }
};

// Sends a real mouse click to the button instead of ending the dialog directly, so the dialog's
// own checks run and may refuse to close. The id doubles as the result code, as with result::Ok
// and result::Cancel.
void Click(Dialog& d, int id) {
  QTest::mouseClick(d.ControlAs<QAbstractButton>(id), Qt::LeftButton);
}

// Reads through the item model with the default display role, so it gives the text as the user
// sees it. Row and col count from 0.
QString Cell(CMainListView& v, int row, int col) {
  return v.ItemModel().data(v.ItemModel().index(row, col)).toString();
}

// The first argument of MakeLabel is a slot counted from 0, while the list shows slot + 1. Slots
// 0, 1 and 4 therefore appear as labels 1, 2 and 5, and the gap shows that empty slots get no row.
// Sizes are in tenths of a millimetre.
void FillDoc(TestDoc& doc) {
  doc.MakeLabel(0, "Meat tray", 505, 1203);
  doc.MakeLabel(1, "Cheese", 400, 300);
  doc.MakeLabel(4, "Bakery", 600, 400);
  // Gives logos of 128 x 40, 160 x 80 and 192 x 120. The heights matter to the logo report test,
  // which adds up row heights.
  for (uint32_t n : {1, 2, 3})
    doc.AddLogo(n, 96 + 32 * static_cast<int>(n), 40 * static_cast<int>(n));
  doc.Logo(2)->SetName("Store logo with a very long name that is cut");
  // The numbers lie on both sides of 150, where product label titles begin: 151 and 160 pass the
  // default filter, while 1, 2 and 12 appear once all titles are shown.
  for (uint32_t n : {1, 2, 12, 151, 160}) doc.AddTitle(n, "Title number " + std::to_string(n));
}

TEST(ListWindow, ShowsEachModeWithItsColumnsAndRows) {
  ScriptedUi ui;
  TestDoc doc(10, ui);
  FillDoc(doc);
  CMainListView view(doc, ui);
  // The spy has to exist before the tab changes, since it records only signals sent after it was
  // made.
  QSignalSpy filterBar(&view, &CMainListView::filterBarVisibilityChanged);
  view.resize(720, 320);
  view.OnInitialUpdate();
  ASSERT_EQ(view.ItemModel().rowCount(), 3);
  EXPECT_EQ(view.ItemModel().headerData(2, Qt::Horizontal).toString(), "No. Units");
  EXPECT_EQ(Cell(view, 0, 0), "01");
  // Width 505 and height 1203 from FillDoc, each divided by ten.
  EXPECT_EQ(Cell(view, 0, 3), "50.5 x 120.3 mm");
  // The third row is slot 4, because slots 2 and 3 are empty and skipped.
  EXPECT_EQ(Cell(view, 2, 1), "Bakery");
  EXPECT_EQ(view.StatusText(), "Double click on a label to edit");
  EXPECT_EQ(view.currentIndex().row(), 0);
  SaveScreenshot(view, QStringLiteral("labeleditor_List_labels"));

  view.SetTab(1);
  ASSERT_EQ(view.ItemModel().rowCount(), 3);
  EXPECT_EQ(view.ItemModel().headerData(3, Qt::Horizontal).toString(), "Memory");
  // The role may also carry a vertical flag, so the value is masked and just the right-align bit
  // is compared.
  EXPECT_EQ(view.ItemModel()
                    .data(view.ItemModel().index(0, 3), Qt::TextAlignmentRole)
                    .value<Qt::Alignment>() &
                Qt::AlignRight,
            Qt::AlignRight);
  EXPECT_TRUE(view.StatusText().startsWith("3 logos, total size = "));
  SaveScreenshot(view, QStringLiteral("labeleditor_List_logos"));

  view.SetTab(2);
  EXPECT_EQ(view.ItemModel().columnCount(), 2);
  EXPECT_EQ(view.ItemModel().rowCount(), 2);  // product label titles only: above 150
  // Guards the call to last() below, which must not be made on an empty spy.
  ASSERT_FALSE(filterBar.isEmpty());
  EXPECT_TRUE(filterBar.last().at(0).toBool());
  ASSERT_TRUE(view.RunCommand(cmd::kFilterAllTitles));
  EXPECT_EQ(view.ItemModel().rowCount(), 5);
  // With all titles shown, the rows run 1, 2, 12, 151, 160, so row 2 holds number 12.
  EXPECT_EQ(Cell(view, 2, 1), "Title number 12");
  SaveScreenshot(view, QStringLiteral("labeleditor_List_titles"));
  view.SetTab(0);
  EXPECT_FALSE(filterBar.last().at(0).toBool());
}

TEST(ListWindow, SelectionCommandsAndTheContextMenu) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  FillDoc(doc);
  CMainListView view(doc, ui);
  view.OnInitialUpdate();
  // Selecting the third row with the mouse, then Enter opens label 5.
  view.show();
  view.selectRow(2);
  // The row index is 2 but the selected number is 5: commands work with label numbers, not rows,
  // so the model has to map one to the other.
  EXPECT_EQ(view.Model().SelectedNumber(), 5u);
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(doc.calls, (std::vector<std::string>{"open 5"}));

  // HandleUpdate returns whether the view knows the command and writes the answer to enabled. A
  // command can therefore be known and still disabled, as New Logo is here while labels are
  // listed.
  framework::ui::CommandUi state;
  state.id = cmd::kEditLabel;
  ASSERT_TRUE(view.HandleUpdate(state));
  EXPECT_TRUE(state.enabled);
  framework::ui::CommandUi logo;
  logo.id = cmd::kNewLogo;
  ASSERT_TRUE(view.HandleUpdate(logo));
  EXPECT_FALSE(logo.enabled);

  // The menu gets no parent, so no other object would delete it; the unique_ptr owns it.
  std::unique_ptr<QMenu> menu(view.MakeContextMenu(nullptr));
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  // Nothing to paste: Paste is removed.
  EXPECT_EQ(texts,
            (QStringList{"Cu&t", "&Copy", "&New...", "&Edit...", "&Delete", "P&roperties..."}));

  // Delete from the menu asks first.
  MessageRecorder messages({result::Ok});
  // Finds the action by its command id, so the check does not depend on the menu text or its
  // mnemonics.
  for (QAction* a : menu->actions())
    if (a->property("commandId").toUInt() == cmd::kDelete) a->trigger();
  // Label 5 lives in slot 4. Its row goes too, which leaves labels 1 and 2.
  EXPECT_EQ(doc.LabelAt(4), nullptr);
  EXPECT_EQ(view.ItemModel().rowCount(), 2);
}

// The document's windows for a label document with the Qt clipboard.
struct QtDocWindows : DocWindows {
  labelmodel::testing::FakeUi labelUi;
  // Holds slots counted from 0, as OpenLabelWindow receives them, not label numbers.
  std::vector<int> opened;
  labelmodel::LabelUi& LabelDialogs() override { return labelUi; }
  void OpenLabelWindow(int slot) override { opened.push_back(slot); }
  void CloseLabelWindows(int) override {}
  bool ViewUnitList(int) override { return false; }
  void OpenLogoList() override {}
  void UpdateAllViews() override {}
  // The three clipboard methods pass straight to the shared clipboard functions and keep nothing
  // here. Two documents with separate QtDocWindows objects can therefore exchange a label, which a
  // block stored in a member would not allow.
  void PutLabelClipboard(const std::vector<uint8_t>& block) override { PutLabelBlock(block); }
  bool HasLabelClipboard() const override { return HasLabelBlock(); }
  std::optional<std::vector<uint8_t>> GetLabelClipboard() override { return GetLabelBlock(); }
  // With no serial link, no link list and no folders, these windows offer the document no route
  // for a transfer.
  linkprotocol::CZentaLink* SerialLink() override { return nullptr; }
  netlink::CIdEnqLinkList* LinkList() override { return nullptr; }
  std::vector<netlink::CFtpFolder> FtpFolders() const override { return {}; }
};

// Member order matters, since members are built from top to bottom: host takes the path of
// scratch, doc refers to host and dbUi, ui uses the context inside host, and binding joins doc,
// windows and ui. Destruction runs in reverse, so each object goes before those it refers to.
struct RealDoc {
  RealDoc() : host(7, scratch.path) {
    // Set before OnNewDocument. The paste test later sees this value as the highest number
    // offered.
    host.Gen().m_MaxLabels = 10;
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(doc.OnNewDocument());
  }
  testing::ScratchDir scratch;
  testing::FakeDocHost host;
  testing::RecordingDbUi dbUi;
  CZentaDbDoc doc{host, dbUi};
  QtDocWindows windows;
  QtListUi ui{host.fx.ctx};
  CDocListBinding binding{doc, windows, ui};
};

TEST(ListWindow, CopiesAndPastesALabelBetweenTwoDocuments) {
  RealDoc a, b;
  // Slot 1 is label 2 in the source. Its number differs from both the one proposed and the one
  // chosen on paste, so a number carried over by mistake would show.
  ASSERT_TRUE(a.doc.CreateLabel(1, a.windows.labelUi));
  a.doc.GetLabel(1)->m_SubLabelNames[0] = "Front";
  CMainListView from(a.binding, a.ui), to(b.binding, b.ui);
  from.OnInitialUpdate();
  to.OnInitialUpdate();
  ASSERT_TRUE(from.RunCommand(cmd::kCopy));
  ASSERT_TRUE(HasLabelBlock());
  // The target is empty, so number 1 is proposed whatever number the label had in the source. The
  // answer 3 puts the copy in slot 2, shown as 03.
  b.ui.specifyLabelNumber = [](uint32_t proposed, uint32_t min,
                               uint32_t max) -> std::optional<uint32_t> {
    EXPECT_EQ(proposed, 1u);
    EXPECT_EQ(min, 1u);
    EXPECT_EQ(max, 10u);
    return 3;
  };
  // Paste can be enabled in the target although the copy was made in another document, because the
  // state comes from the clipboard.
  framework::ui::CommandUi paste;
  paste.id = cmd::kPaste;
  to.HandleUpdate(paste);
  EXPECT_TRUE(paste.enabled);
  ASSERT_TRUE(to.RunCommand(cmd::kPaste));
  ASSERT_NE(b.doc.GetLabel(2), nullptr);
  EXPECT_EQ(b.doc.GetLabel(2)->m_SubLabelNames[0], "Front");
  // Compares object counts as well as the name, so a paste that brought just the header fields
  // would fail.
  EXPECT_EQ(b.doc.GetLabel(2)->m_PrintObjs.size(), a.doc.GetLabel(1)->m_PrintObjs.size());
  ASSERT_EQ(to.ItemModel().rowCount(), 1);
  EXPECT_EQ(Cell(to, 0, 0), "03");
  EXPECT_TRUE(b.doc.IsModified());
}

TEST(ListWindow, SendsAllLabelsToASimulatedScaleWithTheProgressDialog) {
  ScriptedUi scripted;
  TestDoc doc(7, scripted);
  doc.MakeLabel(0, "One");
  // Builds two records of 180 bytes whose first byte is the key and whose rest is 0x40 + k. For k
  // = 2 that is one byte 2 followed by 179 bytes of 0x42, which lets the end of the test tell the
  // records apart.
  for (uint32_t k : {1, 2}) {
    std::vector<uint8_t> data(180, static_cast<uint8_t>(0x40 + k));
    data[0] = static_cast<uint8_t>(k);
    auto rec = std::make_unique<labelmodel::CLabelFormatRec>();
    rec->SetScaleData(data);
    // AddRecord takes the base pointer by reference, and a unique_ptr to the derived class cannot
    // bind to that, so ownership moves to a base pointer first.
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    ASSERT_TRUE(doc.db.GetTable(27)->AddRecord(k, labelmodel::CLabelFormatRec::kDataSize, base));
  }
  auto transport = std::make_unique<scalesim::PtyTransport>();
  linkprotocol::CZentaRs232Link link(framework::Program::LabelEditor);
  // The address must be read here, before the transport is moved into the simulator below.
  link.m_strPort = transport->Address();
  QTemporaryDir logDir;
  link.m_strLogFile = logDir.filePath("Comms.txt").toStdString();
  linkprotocol::LinkTimeouts t;
  t.ackTimeout = 10s;
  t.readLimitTime = 10s;
  t.handshakeTimeout = 60s;
  t.closeWait = 60s;
  link.SetTimeouts(t);
  linkprotocol::ui::QtSessionUi session(framework::Program::LabelEditor);
  link.SetSessionUi(&session);
  scalesim::SimConfig cfg;
  cfg.ackTimeout = 10s;
  // The simulator is given the link's own acknowledge timeout, so both ends work with the same 10
  // seconds. Change the two together.
  cfg.peerTimeout = t.ackTimeout;
  scalesim::SimScale sim(std::move(transport), cfg);
  // The simulator has to be running before the send command, which needs a partner that answers.
  sim.Start();
  doc.serial = &link;

  CMainListView view(doc, scripted);
  view.OnInitialUpdate();
  bool sawProgress = false;
  // The start dialog is confirmed, while the progress dialog is only noted and left to the
  // transfer. That is why the Answer is told that dialogs may stay open; cancelling the progress
  // dialog would stop the send.
  Answer answer(
      [&](Dialog& d) {
        if (qobject_cast<linkprotocol::ui::CStartCommsDlg*>(&d)) {
          Click(d, result::Ok);
        } else if (qobject_cast<linkprotocol::ui::CCommsProgressDlg*>(&d)) {
          sawProgress = true;
          SaveScreenshot(d, QStringLiteral("labeleditor_List_send_progress"));
        }
      },
      true);
  MessageRecorder messages;
  ASSERT_TRUE(view.RunCommand(cmd::kSendAllLabels));
  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(doc.calls, (std::vector<std::string>{"rewrite"}));
  EXPECT_EQ(messages.texts(), QStringList{"Data sent OK."});
  // Waits for the simulator's side to finish, at most 30 seconds, and then stops it before the
  // stored data is read. Reading earlier could miss the last record.
  ASSERT_TRUE(sim.Wait(30s));
  sim.Stop();
  auto stored = sim.Stored();
  // The size is asserted first because the next lines index the second record.
  ASSERT_EQ(stored['F'].size(), 2u);
  EXPECT_EQ(stored['F'][1][0], 2);
  EXPECT_EQ(stored['F'][1].size(), 180u);
}

TEST(ListWindow, ClosingTheListClosesTheDocumentsOtherWindows) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  framework::ui::Document document;
  // The document is a local variable, so it must not delete itself when its last view goes.
  document.SetAutoDelete(false);
  // Made with new because the test itself deletes the list to set off the closing.
  auto* list = new CMainListView(doc, ui);
  list->SetDocument(&document);
  framework::ui::ChildFrame logoFrame;
  auto* logos = new CLogoView(doc, [] { return QString(); });
  logoFrame.SetView(*logos);
  logos->SetDocument(&document);
  logoFrame.show();
  // Without this check, a frame that never appeared would pass the final test.
  ASSERT_TRUE(logoFrame.isVisible());
  delete list;
  // Lets events queued by the deletion run before the frame is checked.
  QApplication::processEvents();
  EXPECT_FALSE(logoFrame.isVisible());
}

TEST(LogoWindow, ReportOnScreenAndOnPaper) {
  ScriptedUi ui;
  TestDoc doc(7, ui);
  FillDoc(doc);
  doc.AddLogo(4, 200, 120);
  CLogoView view(doc, [] { return QStringLiteral("/data/shop.zdb"); });
  // A fixed date keeps the report, and so its screenshot, the same from day to day.
  view.SetDate(QDate(2026, 12, 19));
  view.OnInitialUpdate();
  // The first 100 is the heading block. Logos 40 and 80 high take rows of 100, and the two that
  // are 120 high take 130, so the total is 560.
  EXPECT_EQ(view.totalSize(), QSize(810, 100 + 100 + 100 + 130 + 130));
  view.resize(860, 560);
  SaveScreenshot(view, QStringLiteral("labeleditor_LogoView"));

  framework::ui::PrintInfo info;
  ASSERT_TRUE(view.OnPreparePrinting(info));
  EXPECT_EQ(info.maxPage, 1);
  // Each entry is the first row of a page and the last entry is the end: rows 0 to 3 are on the
  // one page, and 4 is the row count.
  EXPECT_EQ(view.PageStarts(), (std::vector<uint16_t>{0, 4}));
  QTemporaryDir dir;
  const QString pdf = dir.filePath("logos.pdf");
  ASSERT_TRUE(framework::ui::PrintJob::PrintToPdf(view, pdf, QStringLiteral("Logos")));
  EXPECT_GT(QFileInfo(pdf).size(), 0);

  // Print from the menu: the print dialog comes first; cancelled, nothing prints.
  bool sawPrintDialog = false;
  // The print dialog has a responder of its own, separate from the one Answer sets.
  framework::ui::PrintJob::SetResponder([&](QDialog& d) {
    sawPrintDialog = true;
    d.reject();
  });
  // The command counts as handled even though the dialog is cancelled.
  EXPECT_TRUE(view.HandleCommand(framework::ui::id::FilePrint));
  // Removed by hand, since the lambda refers to a local variable and no guard object clears it.
  framework::ui::PrintJob::SetResponder({});
  EXPECT_TRUE(sawPrintDialog);

  // An empty database: the title, file and date lines and the header only.
  TestDoc empty(7, ui);
  CLogoView none(empty, [] { return QString(); });
  none.OnInitialUpdate();
  // Just the heading block of 100 remains, the same first term as in the sum above.
  EXPECT_EQ(none.totalSize(), QSize(810, 100));
}

TEST(ListDialogs, ShowLogoRenamesOnOkOnly) {
  ScriptedUi scripted;
  TestDoc doc(7, scripted);
  doc.AddLogo(1, 128, 64);
  doc.Logo(1)->SetName("Old name");
  QtListUi ui(doc.ctx);
  {
    // The inner scope ends this Answer before the cancelling one is installed.
    Answer answer([](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Show Logo");
      EXPECT_EQ(d.ControlAs<QLineEdit>(CShowLogoDlg::kName)->text(), "Old name");
      EXPECT_EQ(d.ControlAs<QLineEdit>(CShowLogoDlg::kName)->maxLength(), 30);
      EXPECT_TRUE(d.ControlAs<QLabel>(CShowLogoDlg::kMemory)->text().startsWith("("));
      // The image control must hold the logo's 128 dots plus 6 more for its surround.
      EXPECT_GE(d.Control(CShowLogoDlg::kImage)->width(), 128 + 6);
      SaveScreenshot(d, QStringLiteral("labeleditor_ShowLogo"));
      d.ControlAs<QLineEdit>(CShowLogoDlg::kName)->setText("New name");
      Click(d, result::Ok);
    });
    // The name goes in and out through this variable: Ok writes the edited text to it, while
    // Cancel leaves it as it was.
    std::string name = "Old name";
    ASSERT_TRUE(ui.ShowLogo(*doc.Logo(1), name));
    EXPECT_EQ(name, "New name");
  }
  Answer cancel([](Dialog& d) {
    d.ControlAs<QLineEdit>(CShowLogoDlg::kName)->setText("Dropped");
    Click(d, result::Cancel);
  });
  std::string name = "Kept";
  EXPECT_FALSE(ui.ShowLogo(*doc.Logo(1), name));
  EXPECT_EQ(name, "Kept");
}

TEST(ListDialogs, ShowLogoStaysInTheWorkArea) {
  const QRect area(0, 0, 1024, 768);
  // Frames are x, y, width, height. In the second case the right edge would be at 1300, so x
  // becomes 1024 - 400 = 624, and y becomes 768 - 300 = 468. In the third, 1024 - 2000 is
  // negative, so the position stops at 0 and the title bar stays reachable.
  struct Case {
    QRect frame;
    QPoint at;
  } cases[] = {
      {{100, 100, 400, 300}, {100, 100}},  // fits
      {{900, 600, 400, 300}, {624, 468}},  // moved left and up
      {{-50, 10, 2000, 900}, {0, 0}},      // larger than the area: not past 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(CShowLogoDlg::KeepInArea(c.frame, area), c.at) << c.frame.x();
}

TEST(ListDialogs, SpecifyLogoRefusesNumbersOutsideTheRules) {
  ScriptedUi scripted;
  TestDoc doc(13, scripted);
  QtListUi ui(doc.ctx);
  MessageRecorder messages;
  int shownBefore = -1;
  Answer answer([&](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Specify Logo ID and Name");
    SaveScreenshot(d, QStringLiteral("labeleditor_SpecifyLogo"));
    // 200 lies within 1 to 999 but is a multiple of 100, so it tests the second half of the rule.
    // The dialog must stay open after the message and then take 201.
    d.ControlAs<QLineEdit>(CSpecifyLogoDlg::kNumber)->setText("200");
    Click(d, result::Ok);
    EXPECT_TRUE(d.isVisible());
    // Counted between the two clicks, to show that the message came from the refused number and
    // not from the accepted one.
    shownBefore = static_cast<int>(messages.texts().size());
    d.ControlAs<QLineEdit>(CSpecifyLogoDlg::kNumber)->setText("201");
    d.ControlAs<QLineEdit>(CSpecifyLogoDlg::kName)->setText("Organic");
    Click(d, result::Ok);
  });
  uint32_t number = 7;
  std::string name;
  ASSERT_TRUE(ui.SpecifyLogo(number, name, 1, 999));
  EXPECT_EQ(number, 201u);
  EXPECT_EQ(name, "Organic");
  EXPECT_EQ(shownBefore, 1);
  ASSERT_FALSE(messages.texts().isEmpty());
  EXPECT_EQ(messages.texts()[0],
            "The logo number must be in the range 1 to 999 and not a multiple of 100 (100, 200, "
            "etc...)!");

  // Replaces the responder of the first Answer, which is still in scope.
  Answer cancel([](Dialog& d) { Click(d, result::Cancel); });
  number = 5;
  EXPECT_FALSE(ui.SpecifyLogo(number, name, 1, 999));
  EXPECT_EQ(number, 5u);
}

TEST(ListDialogs, EditFieldTitleByModel) {
  // Runs the same dialog for two models. The hint is the one control here whose visibility
  // differs: shown for 13, hidden for 7.
  for (uint16_t model : {13, 7}) {
    ScriptedUi scripted;
    TestDoc doc(model, scripted);
    QtListUi ui(doc.ctx);
    Answer answer([&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Edit Field Title");
      auto* number = d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kNumber);
      // An existing title keeps its number, so the field is shown but cannot be edited.
      EXPECT_FALSE(number->isEnabled());
      EXPECT_EQ(number->text(), "12");
      EXPECT_FALSE(d.Control(CEditFieldTitleDlg::kFontSize)->isVisible());
      EXPECT_FALSE(d.Control(CEditFieldTitleDlg::kFontSizeLabel)->isVisible());
      EXPECT_EQ(d.Control(CEditFieldTitleDlg::kHint)->isVisible(), model == 13);
      auto* text = d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kText);
      EXPECT_EQ(text->maxLength(), 46);
      SaveScreenshot(d, QStringLiteral("labeleditor_EditFieldTitle_%1").arg(model));
      text->setText("Packed on");
      Click(d, result::Ok);
    });
    TitleEdit edit{"Old", 12, 3};
    ASSERT_TRUE(ui.EditFieldTitle(edit));
    EXPECT_EQ(edit.text, "Packed on");
    EXPECT_EQ(edit.number, 12u);
  }
  ScriptedUi scripted;
  TestDoc doc(7, scripted);
  QtListUi ui(doc.ctx);
  {
    // Title 150 kept from a model-10 setup on a model-6 one (titles 1..49):
    // its text can still be edited.
    TestDoc six(6, scripted);
    QtListUi sixUi(six.ctx);
    Answer answer([](Dialog& d) {
      d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kText)->setText("Kept number");
      Click(d, result::Ok);
      EXPECT_FALSE(d.isVisible());
    });
    TitleEdit kept{"Old", 150, 3};
    // Number 150 is outside the range for this model, so Ok must not apply a range check to a
    // number the user cannot change.
    ASSERT_TRUE(sixUi.EditFieldTitle(kept));
    EXPECT_EQ(kept.text, "Kept number");
    EXPECT_EQ(kept.number, 150u);
  }
  Answer cancel([](Dialog& d) {
    d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kText)->setText("Dropped");
    // Leaves by Escape instead of the Cancel button; both must discard the text.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  TitleEdit edit{"Kept", 3, 3};
  EXPECT_FALSE(ui.EditFieldTitle(edit));
  EXPECT_EQ(edit.text, "Kept");
}

TEST(ListWindow, NewTitleThroughTheDialog) {
  ScriptedUi scripted;
  TestDoc doc(7, scripted);
  doc.AddTitle(1, "One");
  QtListUi ui(doc.ctx);
  CMainListView view(doc, ui);
  view.OnInitialUpdate();
  view.SetTab(2);
  // Fills in just the text and keeps the number the dialog proposes, which is 2 because title 1 is
  // taken.
  Answer answer([](Dialog& d) {
    d.ControlAs<QLineEdit>(CEditFieldTitleDlg::kText)->setText("Two");
    Click(d, result::Ok);
  });
  MessageRecorder messages({result::No});  // not sent
  ASSERT_TRUE(view.RunCommand(cmd::kNewTitle));
  EXPECT_EQ(doc.Title(2), "Two");
  EXPECT_EQ(messages.texts(), QStringList{"Send updated data to scales?"});
  EXPECT_EQ(view.ItemModel().rowCount(), 2);
  // The new title becomes the selected row, so a following command applies to it.
  EXPECT_EQ(view.Model().SelectedNumber(), 2u);
}

TEST(ListWindow, SendsLogosToAFleetAndReceivesThemBackThroughTheDialogs) {
  netlink::testing::NetSite site;
  site.Add(10);
  site.Add(10);
  site.Start();
  netlink::ui::UseQtProgressDialog(site.list);
  ScriptedUi scripted;
  // The dialogs need a context before the document exists, because TestDoc takes the ui in its
  // constructor. They therefore get their own context, set to the same model as the document.
  labelmodel::BasicLabelContext uiCtx;
  uiCtx.Gen().m_ModelCode = 10;
  QtListUi ui(uiCtx);
  // The answer 0 sends to both scales, as the record counts below show.
  ui.selectScale = [](const netlink::CIdEnqLinkList&, bool) -> std::optional<uint16_t> {
    return 0;
  };
  TestDoc doc(10, scripted, &ui);
  doc.site = &site.list;
  for (uint32_t n : {1, 2, 3}) doc.AddLogo(n, 64, 32);
  CMainListView view(doc, ui);
  view.OnInitialUpdate();
  view.SetTab(1);
  bool sawProgress = false;
  {
    Answer answer(
        [&](Dialog& d) {
          if (qobject_cast<netlink::ui::CNetCommsDlg*>(&d)) {
            // The responder can be called more than once for progress dialogs, so just the first
            // is captured.
            if (!sawProgress)
              SaveScreenshot(d, QStringLiteral("labeleditor_List_network_progress"));
            sawProgress = true;
          }
        },
        true);
    MessageRecorder messages;
    ASSERT_TRUE(view.RunCommand(cmd::kSendAllLogos));
    // A send without trouble shows no message; if one does appear, its text is added to the
    // failure.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
  }
  EXPECT_TRUE(sawProgress);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(site.Scale(i).Records(scalesim::NetKind::Logo).size(), 3u) << i;

  // Into an empty document: logos only, through "Recieve Data from Scale".
  QtListUi backUi(uiCtx);
  backUi.selectScale = [](const netlink::CIdEnqLinkList&, bool) -> std::optional<uint16_t> {
    return 1;
  };
  TestDoc back(10, scripted, &backUi);
  back.site = &site.list;
  CMainListView backView(back, backUi);
  backView.OnInitialUpdate();
  bool sawOptions = false;
  {
    Answer answer(
        [&](Dialog& d) {
          if (qobject_cast<netlink::ui::CReceiveDataDlg*>(&d)) {
            sawOptions = true;
            SaveScreenshot(d, QStringLiteral("labeleditor_ReceiveData"));
            // A click toggles the box, so one that is already clear must be left alone or it would
            // be switched on.
            auto uncheck = [&](int id) {
              auto* b = d.ControlAs<QAbstractButton>(id);
              if (b->isChecked()) QTest::mouseClick(b, Qt::LeftButton);
            };
            uncheck(netlink::ui::CReceiveDataDlg::kFormats);
            uncheck(netlink::ui::CReceiveDataDlg::kTitles);
            Click(d, result::Ok);
          }
        },
        true);
    MessageRecorder messages({result::Ok});
    ASSERT_TRUE(backView.RunCommand(cmd::kReceive));
  }
  EXPECT_TRUE(sawOptions);
  EXPECT_EQ(back.db.GetTable(32)->GetRecordCount(), 3u);
  // The formats and titles boxes were cleared, so this table stays empty while the three logos
  // arrive in table 32.
  EXPECT_EQ(back.db.GetTable(31)->GetRecordCount(), 0u);
  EXPECT_EQ(back.modified, 1);
  backView.SetTab(1);
  EXPECT_EQ(backView.ItemModel().rowCount(), 3);
}

TEST(ListWindow, NewLabelAsksForItsNumber) {
  ScriptedUi scripted;
  TestDoc doc(7, scripted);
  doc.ctx.Gen().m_MaxLabels = 5;
  doc.MakeLabel(0, "A");
  QtListUi ui(doc.ctx);
  CMainListView view(doc, ui);
  view.OnInitialUpdate();
  {
    Answer answer([](Dialog& d) {
      auto* number = d.ControlAs<QLineEdit>(netlink::ui::CNumberEntryDlg::kNumber);
      // Label 1 exists, so the lowest free number is proposed.
      EXPECT_EQ(number->text(), "2");
      SaveScreenshot(d, QStringLiteral("labeleditor_SpecifyLabelNumber"));
      number->setText("4");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(view.RunCommand(cmd::kNewLabel));
  }
  EXPECT_EQ(doc.calls, (std::vector<std::string>{"open 4"}));
  Answer cancel([](Dialog& d) { Click(d, result::Cancel); });
  // A cancelled dialog still counts as a handled command, so the proof is that no second window
  // was opened.
  ASSERT_TRUE(view.RunCommand(cmd::kNewLabel));
  EXPECT_EQ(doc.calls.size(), 1u);
}

}  // namespace
}  // namespace labeleditor::ui
