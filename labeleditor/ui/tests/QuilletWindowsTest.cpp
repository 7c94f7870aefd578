// The label editor's windows on the offscreen platform: the program started
// on a fixture database and without any setup, menus by model and mode, the
// document's save and temporary databases, the child windows and the small
// dialogs of the application, the document and the main frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QStatusBar>
#include <QToolButton>

#include "framework/Files.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labeleditor/ListCommands.h"
#include "labeleditor/tests/DocFixture.h"
#include "labeleditor/ui/EditChildWnd.h"
#include "labeleditor/ui/FrameDialogs.h"
#include "labeleditor/ui/LabelMainFrame.h"
#include "labeleditor/ui/MyChildWnd.h"
#include "labeleditor/ui/QuilletApp.h"
#include "labeleditor/ui/ZentaLabelDoc.h"
#include "labeleditor/ui/tests/QuilletTestSupport.h"
#include "recorddb/FieldTitleTb.h"

namespace labeleditor::ui {
namespace {

namespace fs = std::filesystem;
using framework::ui::Dialog;
using framework::ui::FileDialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
using labeleditor::testing::ScratchDir;
using test::DialogScript;
namespace result = framework::ui::result;

// Searches linearly because MenuIds gives the ids in menu order, not sorted.
bool Has(const std::vector<uint32_t>& ids, uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A folder for one program start. With a model the constructor writes a labfmt.def made for that
// model; with nullopt the folder has no setup file, which is the start without setup. Declare it
// before the frame or app that is given its paths, so that it is destroyed after them.
struct StartFolder {
  explicit StartFolder(std::optional<uint16_t> model) {
    fs::create_directories(dir.path / "temp");
    // WriteBytes returns silently when it can't open the file, so a failed write is not noticed
    // here but in the expectations of the test that starts on the folder.
    if (model) test::WriteBytes(dir.path / "labfmt.def", test::ScalesSetupFile(*model));
  }
  // Declared after the constructor but still initialised before its body runs, so dir.path is
  // usable there.
  ScratchDir dir;
  fs::path temp() const { return dir.path / "temp"; }
};

// A database with two labels, a logo and two titles, made through the windows.
fs::path MakeShopDatabase(const StartFolder& start, uint16_t model) {
  (void)model;
  // The recorder is created before the frame and destroyed after it, so it covers messages from
  // the start, the save and the close.
  MessageRecorder quiet;
  labelmodel::testing::FakeUi fakeUi;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  CZentaLabelDoc* doc = frame.NewDocument();
  EXPECT_NE(doc, nullptr);
  auto& m = doc->Model();
  // Slots 0 and 2 leave slot 1 empty on purpose: a later LabelCount of 2 then shows that labels
  // are counted, not slots up to the last one.
  EXPECT_TRUE(m.CreateLabel(0, fakeUi));
  EXPECT_TRUE(m.CreateLabel(2, fakeUi));
  for (uint32_t k : {1u, 4u}) {
    auto rec = std::make_unique<recorddb::CFieldTitleRec>();
    rec->SetTitle("Title " + std::to_string(k));
    // SetTitle needs the derived type, while AddRecord is handed a variable of the base pointer
    // type. The move converts it and leaves rec null, so finish filling in the record before this
    // line.
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    m.Db().GetTable(36)->AddRecord(k, recorddb::CFieldTitleRec::kDataSize, base);
  }
  const fs::path path = start.dir.path / "shop.zdb";
  // DoSave is given the path directly, so no file dialog has to be answered. It must come before
  // the close, because the callers open this file in a second program start.
  EXPECT_TRUE(doc->DoSave(path));
  frame.close();
  return path;
}

// The whole start runs twice, without and with /D, each time in a new folder with a new database,
// so the second pass can't pass on files of the first. The database is made by a frame of its own
// that is gone before the app starts.
TEST(QuilletWindows, StartsOnAFixtureDatabaseWithItsListWindowAndPrunedMenus) {
  for (bool setupMode : {false, true}) {
    SCOPED_TRACE(setupMode ? "with D" : "without D");
    StartFolder start(9);
    const fs::path db = MakeShopDatabase(start, 9);
    MessageRecorder messages;
    CQuilletApp app;
    QStringList args = {QString::fromStdString(db.string())};
    // The switch goes before the database path, so the start must tell an option from a file name.
    // The argument list carries no program name.
    if (setupMode) args.prepend(QStringLiteral("/D"));
    // A fatal check, since the next line dereferences the frame that a successful start provides.
    ASSERT_TRUE(app.InitInstance(args, start.dir.path, start.temp()));
    CMainFrame& frame = *app.Frame();
    // No message at all means that both the setup and the database were read without complaint; a
    // start without setup gives two.
    EXPECT_TRUE(messages.ids().empty()) << messages.texts().join("|").toStdString();
    ASSERT_EQ(frame.Documents().size(), 1u);
    CZentaLabelDoc& doc = *frame.Documents()[0];
    EXPECT_EQ(doc.Model().LabelCount(), 2u);
    EXPECT_EQ(doc.Model().Path(), db);
    EXPECT_EQ(frame.windowTitle(), "Quillet: shop.zdb");
    ASSERT_FALSE(app.recentFiles().entries().isEmpty());
    EXPECT_EQ(app.recentFiles().entries().front(), QString::fromStdString(db.string()));

    // The list window must be the active child right after the start, without any command having
    // opened it.
    auto* list = dynamic_cast<CMyChildWnd*>(frame.activeChild());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Label List: shop.zdb");
    ASSERT_NE(list->TabBar(), nullptr);
    EXPECT_EQ(list->TabBar()->count(), 2) << "model 9 has no Field Titles tab";
    EXPECT_FALSE(list->FilterBar()->isVisible());

    // Looks for presence in the menu bar, not for the enabled state: a greyed command would still
    // count as there. The first three ids depend on /D, the rest on the model or on nothing, so
    // they are expected alike in both passes.
    const auto ids = test::MenuIds(*frame.menuBar());
    EXPECT_EQ(Has(ids, cmd::UnitProperties), setupMode);
    EXPECT_EQ(Has(ids, cmd::GeneralParameters), setupMode);
    EXPECT_EQ(Has(ids, cmd::SaveScaleSetup), setupMode);
    EXPECT_TRUE(Has(ids, cmd::LoadScaleSetup));
    EXPECT_FALSE(Has(ids, cmd::FtpFoldersSetup)) << "model 9";
    EXPECT_FALSE(Has(ids, cmd::kImportTitles)) << "model 9";
    EXPECT_FALSE(Has(ids, cmd::kNewTitle)) << "model 9";
    EXPECT_TRUE(Has(ids, cmd::RunPaint));
    SaveScreenshot(frame, setupMode ? "quillet-main-setup-mode" : "quillet-main");
    frame.close();
  }
}

TEST(QuilletWindows, StartsWithoutSetupOnATemporaryDatabase) {
  StartFolder start(std::nullopt);
  MessageRecorder messages;
  CQuilletApp app;
  ASSERT_TRUE(app.InitInstance({}, start.dir.path, start.temp()));
  CMainFrame& frame = *app.Frame();
  // The whole list is compared, so the test fails on a third message as well as on a missing one.
  EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{61250, 61250}));
  ASSERT_EQ(frame.Documents().size(), 1u);
  CZentaLabelDoc& doc = *frame.Documents()[0];
  EXPECT_TRUE(doc.Model().IsTemporary());
  EXPECT_TRUE(doc.pathName().empty());
  EXPECT_EQ(doc.title(), "Untitled");
  auto* list = dynamic_cast<CMyChildWnd*>(frame.activeChild());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Label List: Untitled");
  EXPECT_NE(list->TabBar(), nullptr) << "model 6 has the tab bar";
  EXPECT_EQ(list->TabBar()->count(), 3);
  // The path is taken while the document is open, because the checks below need the real file name
  // of a database whose pathName() is empty.
  const fs::path tempDb = doc.Model().Db().GetPath();
  EXPECT_TRUE(fs::exists(tempDb));
  for (const QString& entry : app.recentFiles().entries())
    EXPECT_NE(entry, QString::fromStdString(tempDb.string())) << "a temporary database is no recent file";
  // Going up twice must give the temp folder: the database lies in a subfolder, as in
  // temp/folder/file, not directly in temp.
  EXPECT_EQ(tempDb.parent_path().parent_path(), start.temp());
  SaveScreenshot(frame, "quillet-main-no-setup");
  frame.close();
  // Checked after the close, so that it also covers a setup written while the frame shuts down.
  EXPECT_FALSE(fs::exists(start.dir.path / "labfmt.def")) << "an unread setup is never written";
}

TEST(QuilletWindows, StatusBarShowsTheLockKeys) {
  StartFolder start(9);
  const fs::path db = MakeShopDatabase(start, 9);
  MessageRecorder messages;
  CQuilletApp app;
  // A first start (the program's settings are named by now): the frame
  // shows its status bar.
  QSettings().remove(QStringLiteral("Window size"));
  ASSERT_TRUE(app.InitInstance({QString::fromStdString(db.string())}, start.dir.path, start.temp()));
  CMainFrame& frame = *app.Frame();
  // Key clicks go to the focused widget or else to the active window, so the frame must really be
  // active before the first press.
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  auto pane = [&](const char* name) {
    auto* l = frame.statusBar()->findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
  };
  // Falls back to the active window when nothing has the focus. The widget is looked up at each
  // press, so a change of focus between presses does no harm.
  auto press = [](Qt::Key k) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : QApplication::activeWindow(), k);
  };
  // All three start empty, so the texts found after the presses come from these key clicks.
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
    auto* l = frame.statusBar()->findChild<QLabel*>(name);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    EXPECT_GT(l->x(), frame.statusBar()->width() / 2) << "the indicators sit at the right";
  }
  SaveScreenshot(frame, "quillet-status-bar-indicators");
  // A second press switches CAPS off again while NUM keeps its text: each key toggles its own
  // pane.
  press(Qt::Key_CapsLock);
  EXPECT_EQ(pane("CAPS"), "");
  EXPECT_EQ(pane("NUM"), "NUM");
  frame.close();
}

TEST(QuilletWindows, SaveGivesThePathOnlyWhenItWorked) {
  StartFolder start(6);
  MessageRecorder messages;
  labelmodel::testing::FakeUi fakeUi;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->Model().CreateLabel(0, fakeUi));
  // CreateLabel is called on the model, not on the document, so this also checks the link between
  // the two.
  EXPECT_TRUE(doc->isModified()) << "the model's flag reaches the window document";
  {
    // The folder "gone" is never created, so the save fails after a name has been chosen. The
    // inner scope ends this chooser before the next one takes over.
    FileChooser files({FileDialog::Answer{QString::fromStdString((start.dir.path / "gone" / "x.zdb").string()), 1}});
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(files.requests().size(), 1u) << "a temporary database asks for a name";
  }
  // After the failed save the document must look as before: still modified and still untitled,
  // with at least one message shown. Losing the flag here would let unsaved labels be closed
  // without a question.
  EXPECT_TRUE(doc->isModified());
  EXPECT_EQ(doc->title(), "Untitled");
  EXPECT_FALSE(messages.ids().empty());
  {
    // The same call with a folder that exists. Success has to reach four places: the modified
    // flag, the document title, the last database in the settings and the list window's title.
    FileChooser files({FileDialog::Answer{QString::fromStdString((start.dir.path / "new.zdb").string()), 1}});
    EXPECT_TRUE(doc->DoFileSave());
  }
  EXPECT_FALSE(doc->isModified());
  EXPECT_EQ(doc->title(), "new.zdb");
  EXPECT_EQ(frame.Settings().LastDatabase(), (start.dir.path / "new.zdb").string());
  auto* list = dynamic_cast<CMyChildWnd*>(frame.activeChild());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), "Label List: new.zdb");
  frame.close();
}

TEST(QuilletWindows, EditAndLogoWindowsWithTheToolbox) {
  StartFolder start(6);
  MessageRecorder messages;
  CMainFrame frame(start.dir.path, start.temp());
  frame.resize(900, 700);
  frame.Start();
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  CEditChildWnd* edit = nullptr;
  {
    // Opening an empty slot shows a dialog before OpenEditWindow returns, so the responder must be
    // set first. It clicks the button named "1", which is OK in these dialogs.
    DialogScript script([](Dialog& d) {
      SaveScreenshot(d, "quillet-new-label-properties");
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    edit = frame.OpenEditWindow(*doc, 4);
    EXPECT_EQ(script.titles, QStringList{"Edit Label Properties"}) << "a new label is shown in its dialog";
  }
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(doc->Model().GetLabel(4), nullptr) << "the label is made when its slot is empty";
  // The name has 30 characters and the window title takes the first 20, which ends in "thirty
  // cha". The field is set directly, so Retitle must be called for the window to follow.
  doc->Model().GetLabel(4)->m_Name = "A name of thirty characters ..";
  edit->Retitle();
  EXPECT_EQ(edit->windowTitle(), "Label Edit: A name of thirty cha");
  // This call runs outside the script's scope: with the window already open, the properties dialog
  // is not expected again.
  EXPECT_EQ(frame.OpenEditWindow(*doc, 4), edit) << "an open window is activated";

  // The fixture's definition: text, numeric, date, bar code, title, logo,
  // line, time and graph; the cursor first.
  const auto buttons = edit->Toolbox()->findChildren<QToolButton*>();
  // One kind per tool, in toolbox order and without the cursor, which has no kind and reads as -1.
  EXPECT_EQ(edit->Kinds(), (std::vector<int>{1, 2, 7, 5, 0, 4, 3, 11, 6}));
  EXPECT_EQ(edit->GetSelectedKind(), -1);
  // The button names follow the order of the kinds, with 101 for the cursor and the tools from
  // 102. The date, kind 7, is at index 2 of the list, so its button is 102 + 2 = 104.
  auto* date = edit->findChild<QToolButton*>(QStringLiteral("104"));
  ASSERT_NE(date, nullptr);
  QTest::mouseClick(date, Qt::LeftButton);
  EXPECT_EQ(edit->GetSelectedKind(), 7);
  EXPECT_EQ(frame.statusBar()->currentMessage(), "Insert a date field");
  // Selecting -1 goes back to the cursor. The code path must move the checked state as a click
  // does, so that one button is checked at a time.
  edit->SelectTool(-1);
  EXPECT_TRUE(edit->findChild<QToolButton*>(QStringLiteral("101"))->isChecked());
  EXPECT_FALSE(date->isChecked());
  SaveScreenshot(frame, "quillet-edit-window");

  auto* logo = frame.OpenLogoWindow(*doc);
  ASSERT_NE(logo, nullptr);
  // A document has one logo window; asking again gives the same window, as with the edit window of
  // a label.
  EXPECT_EQ(frame.OpenLogoWindow(*doc), logo);
  SaveScreenshot(frame, "quillet-logo-window");

  // Closing the list window closes the document's other windows.
  frame.children().front()->close();
  auto* list = [&]() -> CMyChildWnd* {
    for (auto* c : frame.children())
      if (auto* l = dynamic_cast<CMyChildWnd*>(c)) return l;
    return nullptr;
  }();
  ASSERT_NE(list, nullptr);
  {
    // One answer is prepared for the save question, and No lets the close go on without saving.
    MessageRecorder answers({result::No});
    list->close();
    EXPECT_EQ(answers.requests().size(), 1u) << "the new label is unsaved";
  }
  // Qt deletes objects given to deleteLater when it handles their DeferredDelete events. No event
  // loop runs here, so they are flushed by hand before children and documents are counted.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(frame.children().empty());
  EXPECT_TRUE(frame.Documents().empty());
  frame.close();
}

TEST(QuilletWindows, SetupCommandsAreRefusedWhileAWindowIsOpenAndSiteFilesAreGuarded) {
  StartFolder start(6);
  MessageRecorder messages;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  // Drops what the start reported, so that it isn't mixed with the messages of the commands.
  messages.clear();
  {
    // A chooser without answers acts as a cancelled file dialog, but still records that it was
    // asked.
    FileChooser cancelled;
    frame.router().Dispatch(cmd::LoadScaleSetup);
    EXPECT_EQ(cancelled.requests().size(), 1u) << "without a window open the file is asked for";
  }
  ASSERT_NE(frame.NewDocument(), nullptr);
  {
    // The refusal must come before the file dialog: one message, and no request at the chooser.
    MessageRecorder refused;
    FileChooser none;
    frame.router().Dispatch(cmd::LoadScaleSetup);
    EXPECT_EQ(refused.ids(), (std::vector<uint32_t>{61237}));
    EXPECT_TRUE(none.requests().empty());
  }
  EXPECT_FALSE(frame.router().Update(cmd::LoadTextTable).enabled) << "model 7 only";
  EXPECT_TRUE(frame.router().Update(cmd::UnitProperties).enabled);

  // Saving the site over another program's site file asks first.
  const fs::path other = start.dir.path / "other.sit";
  test::WriteBytes(other, {0x37, 0x01, 0, 0, 1, 2, 3});
  // The full content is kept for comparison, since a rewritten file could have the same size.
  const auto before = framework::ReadWholeFile(other).value();
  {
    // Replace the file? Yes; overwrite the other program's data? No.
    MessageRecorder answers({result::Yes, result::No});
    // The chooser names a file that exists, so two questions follow in a fixed order: message 0
    // for replacing the file, then 62066 for the foreign data. The No answers the second one, and
    // the bytes must stay as they were.
    FileChooser files({FileDialog::Answer{QString::fromStdString(other.string()), 1}});
    frame.router().Dispatch(cmd::SaveSiteSetup);
    EXPECT_EQ(answers.ids(), (std::vector<uint32_t>{0, 62066}));
  }
  EXPECT_EQ(framework::ReadWholeFile(other).value(), before);
  {
    // With Yes to both questions the save goes through and a third message, 62065, follows. The
    // recorder has no prepared answer for that one.
    MessageRecorder answers({result::Yes, result::Yes});
    FileChooser files({FileDialog::Answer{QString::fromStdString(other.string()), 1}});
    frame.router().Dispatch(cmd::SaveSiteSetup);
    EXPECT_EQ(answers.ids(), (std::vector<uint32_t>{0, 62066, 62065}));
  }
  EXPECT_NE(framework::ReadWholeFile(other).value(), before);

  // Dump and export, which have keys only.
  const auto* dumpKey = frame.router().Update(cmd::DumpDefinition).enabled ? &frame : nullptr;
  EXPECT_NE(dumpKey, nullptr);
  const fs::path dump = start.dir.path / "dump.txt";
  const fs::path exported = start.dir.path / "setup.ist";
  {
    // The answers are used up in order, so the two dispatches below must stay in this order or the
    // dump would land in setup.ist.
    FileChooser files({FileDialog::Answer{QString::fromStdString(dump.string()), 1},
                       FileDialog::Answer{QString::fromStdString(exported.string()), 1}});
    frame.router().Dispatch(cmd::DumpDefinition);
    frame.router().Dispatch(cmd::ExportSetup);
  }
  ASSERT_TRUE(fs::exists(dump));
  EXPECT_NE(framework::ReadWholeFile(dump).value().size(), 0u);
  EXPECT_TRUE(fs::exists(exported));
  // Exporting must not leave the frame's own settings in export form.
  EXPECT_FALSE(frame.Settings().IsExportForm());
  frame.close();
}

TEST(QuilletWindows, BinaryLabelOutputAsksWhichLabels) {
  StartFolder start(6);
  MessageRecorder messages;
  labelmodel::testing::FakeUi fakeUi;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->Model().CreateLabel(0, fakeUi));
  ASSERT_TRUE(doc->Model().CreateLabel(1, fakeUi));
  // Taken from the model rather than written as a number, so the expected sizes follow the record
  // layout.
  const size_t record = doc->Model().GetScaleRecordSize();
  const fs::path out = start.dir.path / "FOMT.001";
  struct Case {
    const char* button;
    size_t records;
  } cases[] = {{"1061", 2}, {"1062", 1}};
  // Picks the current label before the dialogs run, because button 1062 has to output a single
  // record although the document holds two labels.
  doc->Model().SetCurrentLabel(1);
  for (const auto& c : cases) {
    DialogScript script([&](Dialog& d) {
      SaveScreenshot(d, "quillet-export-labels");
      QTest::mouseClick(d.findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
    });
    FileChooser files({FileDialog::Answer{QString::fromStdString(out.string()), 1}});
    // The second pass finds the file of the first one, so a Yes is ready for the question about
    // replacing it.
    MessageRecorder replace({result::Yes});
    frame.router().Dispatch(cmd::OutputLabels);
    EXPECT_EQ(script.titles, QStringList{"Export Labels"});
    // The file is the records plus padding that depends on their number: for "1061" that is 2 *
    // record plus LabelOutputPadding(2, record), for "1062" 1 * record plus LabelOutputPadding(1,
    // record).
    const size_t bytes = c.records * record;
    EXPECT_EQ(fs::file_size(out), bytes + CZentaDbDoc::LabelOutputPadding(c.records, record)) << c.button;
  }
  // Esc: nothing is written.
  fs::remove(out);
  {
    DialogScript script([](Dialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    // A valid file name is ready even so. If Esc were ignored, the output would go there and the
    // check below would find it.
    FileChooser files({FileDialog::Answer{QString::fromStdString(out.string()), 1}});
    frame.router().Dispatch(cmd::OutputLabels);
  }
  EXPECT_FALSE(fs::exists(out));
  frame.close();
}

TEST(QuilletDialogs, ReceivedFileOptions) {
  // Eleven counts shown in labels 1042 to 1052, where index i goes to 1042 + i: index 1 gives 1043
  // with 250, index 10 gives 1052 with 7. A count of 1 is worded in the singular.
  const CReceivedFileOptionsDlg::Counts counts = {1, 250, 0, 12, 3, 1, 0, 44, 0, 0, 7};
  {
    // The choice of 2 shows as radio button 1122 and the last argument of 1 as 1125. Clicking 1121
    // therefore has to give back a choice of 1.
    CReceivedFileOptionsDlg dlg(counts, 2, 1);
    // This body doesn't run here but inside Exec below, once the dialog is shown.
    DialogScript script([](Dialog& d) {
      EXPECT_EQ(d.ControlAs<QLabel>(1042)->text(), "1 record");
      EXPECT_EQ(d.ControlAs<QLabel>(1043)->text(), "250 records");
      EXPECT_EQ(d.ControlAs<QLabel>(1052)->text(), "7 records");
      EXPECT_TRUE(d.ControlAs<QRadioButton>(1122)->isChecked());
      EXPECT_TRUE(d.ControlAs<QRadioButton>(1125)->isChecked());
      EXPECT_TRUE(d.Control(1124)->isEnabled());
      SaveScreenshot(d, "quillet-received-file-options");
      d.ControlAs<QRadioButton>(1121)->click();
      EXPECT_FALSE(d.Control(1124)->isEnabled()) << "replace only for the current database";
      EXPECT_FALSE(d.Control(1125)->isEnabled());
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.Exec(), result::Ok);
    EXPECT_EQ(dlg.choice, 1);
  }
  {
    CReceivedFileOptionsDlg dlg(counts, 2, 1);
    DialogScript script([](Dialog& d) {
      // Button 1123 stands for choice 3 in this numbering, so a choice that is still 2 afterwards
      // proves that the click was dropped.
      d.ControlAs<QRadioButton>(1123)->click();
      d.EndDialog(result::Cancel);
    });
    EXPECT_EQ(dlg.Exec(), result::Cancel);
    EXPECT_EQ(dlg.choice, 2) << "a cancelled dialog gives nothing back";
  }
}

TEST(QuilletDialogs, NumberDialogsAndAbout) {
  // Delete All gives 0; without it the number must lie in its range.
  {
    // The final true offers the Delete All box, which starts checked and disables the number
    // field. OK then gives 0, a value outside the range 1 to 99 that can't be confused with a
    // typed number.
    CSpecifyNumberDlg dlg(CSpecifyNumberDlg::LabelFormat, 1, 99, 1, true);
    DialogScript script([](Dialog& d) {
      EXPECT_TRUE(d.ControlAs<QCheckBox>(1021)->isChecked());
      EXPECT_FALSE(d.Control(1014)->isEnabled());
      SaveScreenshot(d, "quillet-specify-label-format-number");
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.Exec(), result::Ok);
    EXPECT_EQ(dlg.result(), 0);
  }
  {
    MessageRecorder messages;
    CSpecifyNumberDlg dlg(CSpecifyNumberDlg::FieldTitle, 1, 49, 1, true);
    DialogScript script([&](Dialog& d) {
      // The box must be cleared first; while it is checked OK gives 0 and the number isn't looked
      // at.
      d.ControlAs<QCheckBox>(1021)->setChecked(false);
      auto* edit = d.ControlAs<QLineEdit>(1014);
      // 50 is one above the upper limit of 49, so the first OK gives one message and leaves the
      // dialog open. The same dialog then takes 12, which becomes its result.
      edit->setText("50");
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
      EXPECT_TRUE(d.isVisible()) << "out of range keeps the dialog open";
      EXPECT_EQ(messages.requests().size(), 1u);
      edit->setText("12");
      SaveScreenshot(d, "quillet-specify-field-title-number");
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    ASSERT_EQ(dlg.Exec(), result::Ok);
    EXPECT_EQ(dlg.result(), 12);
  }
  {
    CSpecifyNumberDlg dlg(CSpecifyNumberDlg::LabelFormat, 1, 99, 5, false);
    DialogScript script([](Dialog& d) {
      // isVisibleTo asks whether the box would show within its dialog, so the answer doesn't
      // depend on the dialog itself being on screen.
      EXPECT_FALSE(d.Control(1021)->isVisibleTo(&d));
      d.EndDialog(result::Cancel);
    });
    EXPECT_EQ(dlg.Exec(), result::Cancel);
  }
  {
    CAboutDlg about;
    DialogScript script([](Dialog& d) {
      SaveScreenshot(d, "quillet-about");
      QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    EXPECT_EQ(about.Exec(), result::Ok);
  }
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

TEST(QuilletWindows, SetupMenuOpensTheLinkDialogsOnTheFramesSettings) {
  StartFolder start(13);
  MessageRecorder messages;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  const auto ids = test::MenuIds(*frame.menuBar());
  EXPECT_TRUE(Has(ids, cmd::FtpFoldersSetup)) << "model 13";
  EXPECT_FALSE(Has(ids, cmd::SerialSetup)) << "model 13";
  EXPECT_FALSE(Has(ids, cmd::TcpIpSetup)) << "model 13";
  EXPECT_FALSE(frame.router().Update(cmd::CommsStatus).enabled) << "no links yet";

  // Cancelled: nothing changes; confirmed: the serial settings are taken.
  for (uint32_t id : {cmd::SerialSetup, cmd::TcpIpSetup, cmd::FtpFoldersSetup}) {
    // A new script for each command, so count starts at 0 and must be exactly 1 per dialog.
    DialogScript script([&](Dialog& d) {
      SaveScreenshot(d, QStringLiteral("quillet-setup-%1").arg(id));
      d.EndDialog(result::Cancel);
    });
    // The command goes straight to the router. It therefore opens its dialog even for the serial
    // and TCP/IP setup, which this model's menu doesn't have.
    EXPECT_TRUE(frame.router().Dispatch(id)) << id;
    EXPECT_EQ(script.count, 1) << id;
  }
  EXPECT_TRUE(frame.Settings().LinkList().m_Links.empty());
  EXPECT_TRUE(frame.Settings().FtpFolders().empty());
  frame.Settings().SerialLink().m_strPort = "COM2";
  {
    DialogScript script([](Dialog& d) { QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton); });
    // The port set above travels into the dialog and back on OK; a dialog that opened with
    // defaults would overwrite "COM2".
    frame.router().Dispatch(cmd::SerialSetup);
    EXPECT_EQ(script.count, 1);
  }
  EXPECT_EQ(frame.Settings().SerialLink().m_strPort, "COM2") << "OK keeps what the dialog showed";
  frame.close();
}

TEST(QuilletWindows, LabelsCopyAndPasteBetweenTwoDocuments) {
  StartFolder start(6);
  MessageRecorder messages;
  labelmodel::testing::FakeUi fakeUi;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  CZentaLabelDoc* a = frame.NewDocument();
  CZentaLabelDoc* b = frame.NewDocument();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->Model().CreateLabel(0, fakeUi));
  a->Model().GetLabel(0)->m_Width = 321;
  ASSERT_TRUE(a->Binding().CopyLabel(0));
  // The copy was made through the first document, yet the second one sees it: the label clipboard
  // is shared between documents.
  EXPECT_TRUE(b->HasLabelClipboard());
  ASSERT_TRUE(b->Binding().PasteLabel(5));
  ASSERT_NE(b->Model().GetLabel(5), nullptr);
  // The content comes from the source, but the name from the target slot: slot 5 gives "Label 6",
  // counted from 1.
  EXPECT_EQ(b->Model().GetLabel(5)->m_Width, 321);
  EXPECT_EQ(b->Model().GetLabel(5)->m_Name, "Label 6");
  EXPECT_TRUE(b->isModified());
  frame.close();
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

TEST(QuilletWindows, DefinitionDialogsWorkOnCopiesMergedOnlyAfterOk) {
  StartFolder start(6);
  CMainFrame frame(start.dir.path, start.temp());
  {
    // The start gets a recorder of its own, so its messages stay out of the lists checked below.
    MessageRecorder messages;
    frame.Start();
  }
  auto& def = frame.Settings().Def();
  const auto before = def.m_ItemTypes.Keys();
  // With no item types the later comparisons of keys would pass without proving anything.
  ASSERT_FALSE(before.empty());
  for (uint32_t id : {cmd::UnitProperties, cmd::UnitTypes, cmd::PrintIds, cmd::GeneralParameters}) {
    // Each of the four commands must give warning 61257 exactly once and still open its dialog
    // afterwards.
    MessageRecorder warning;
    DialogScript script([&](Dialog& d) {
      SaveScreenshot(d, QStringLiteral("quillet-setup-%1").arg(id));
      d.EndDialog(result::Cancel);
    });
    frame.router().Dispatch(id);
    EXPECT_EQ(warning.ids(), (std::vector<uint32_t>{61257})) << id;
    EXPECT_EQ(script.count, 1) << id;
  }
  EXPECT_EQ(def.m_ItemTypes.Keys(), before);
  EXPECT_EQ(frame.Settings().GetGenSetup().m_ModelCode, 6);
  // General Parameters confirmed: the model's limits are set from the copy.
  frame.Settings().Gen().m_MaxFields = 7;
  {
    MessageRecorder warning;
    DialogScript script([](Dialog& d) {
      SaveScreenshot(d, "quillet-general-parameters");
      // The limit was set to 7 just before, a value that differs from the model's. Finding 50
      // afterwards shows that OK really applied the limits and didn't merely leave the old value.
      d.EndDialog(result::Ok);
    });
    frame.router().Dispatch(cmd::GeneralParameters);
    EXPECT_EQ(script.count, 1);
  }
  EXPECT_EQ(frame.Settings().GetGenSetup().m_MaxFields, 50) << "model 6's limit after OK";
  // OK merges the copy back: the same objects stay in the definition.
  const auto* text = def.FindItemType(labelmodel::testing::kUnitText);
  {
    MessageRecorder warning;
    DialogScript script([](Dialog& d) { d.EndDialog(result::Ok); });
    frame.router().Dispatch(cmd::UnitTypes);
  }
  // Compares addresses, not contents: if OK replaced the objects instead of merging into them,
  // pointers held by other code would dangle.
  EXPECT_EQ(def.FindItemType(labelmodel::testing::kUnitText), text);
  EXPECT_EQ(def.m_ItemTypes.Keys(), before);
  frame.close();
}

}  // namespace
}  // namespace labeleditor::ui

namespace labeleditor::ui {
namespace {

TEST(QuilletWindows, PlacementAndListSizeComeBackNextTime) {
  StartFolder start(6);
  MessageRecorder messages;
  // Removes what earlier runs or tests stored, since the first expectation depends on there being
  // no saved placement.
  QSettings().remove(QStringLiteral("Window size"));
  {
    // The inner scope destroys the first frame before the second is made, so the values below can
    // reach it through the stored settings alone.
    CMainFrame first(start.dir.path, start.temp());
    first.Start();
    first.RestoreWindowPlacement();
    EXPECT_TRUE(first.windowState() & Qt::WindowMaximized) << "the first start is maximised";
    // The maximised state has to be left before the geometry is set, because the next start is
    // expected to come back unmaximised at this rectangle.
    first.setWindowState(Qt::WindowNoState);
    first.setGeometry(40, 50, 700, 500);
    first.Settings().m_listWidth = 420;
    first.Settings().m_listHeight = 330;
    first.Settings().SetLastDatabase("/srv/shop.zdb");
    first.SaveWindowPlacement();
  }
  QSettings s;
  s.beginGroup(QStringLiteral("Window size"));
  // Width and height are stored as one text, each padded with zeros to four digits: 420 and 330
  // become "0420 0330".
  EXPECT_EQ(s.value(QStringLiteral("List size")).toString(), "0420 0330");
  EXPECT_EQ(s.value(QStringLiteral("LastDb")).toString(), "/srv/shop.zdb");
  EXPECT_EQ(s.value(QStringLiteral("icon")).toInt(), 0);
  EXPECT_EQ(s.value(QStringLiteral("max")).toInt(), 0);
  s.endGroup();
  CMainFrame next(start.dir.path, start.temp());
  next.Start();
  next.RestoreWindowPlacement();
  EXPECT_FALSE(next.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(next.geometry(), QRect(40, 50, 700, 500));
  EXPECT_EQ(next.Settings().m_listWidth, 420);
  EXPECT_EQ(next.Settings().LastDatabase(), "/srv/shop.zdb");
}

}  // namespace
}  // namespace labeleditor::ui

#include "netlink/HalvexLink.h"
#include "netlink/tests/NetSite.h"
#include "netlink/ui/NetLinkDialogs.h"

namespace labeleditor::ui {
namespace {

// The program's own path to a networked scale: the list window's send goes
// through the frame's site with the "Communicating with Scales" window, and
// what the scale stored comes back into a new document by Receive.
TEST(QuilletWindows, SendsAllLabelsToANetworkScaleAndReceivesThemIntoANewDocument) {
  // Declared first and so destroyed last: the frame's links use the site's environment and must
  // not outlive it.
  netlink::testing::NetSite site;
  site.Add(9);
  site.Start();
  StartFolder start(9);
  MessageRecorder quiet;
  labelmodel::testing::FakeUi fakeUi;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  auto& list = frame.Settings().LinkList();
  list.SetEnv(site.env);
  for (auto& link : site.list.m_Links) {
    // The frame's list owns its links, so it gets copies and the site keeps its own. The cast
    // isn't checked at run time and holds as long as the site's list contains socket links.
    auto copy = std::make_unique<netlink::CHalvexLink>();
    copy->CopyFrom(static_cast<const netlink::CHalvexSocketLink&>(*link));
    list.Add(std::move(copy));
  }
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  for (int slot : {0, 1, 4}) ASSERT_TRUE(doc->Model().CreateLabel(slot, fakeUi));
  // The labels were made directly in the model, so the views are told before a command of the list
  // window works on them.
  doc->UpdateAllViews();

  int progress = 0;
  {
    DialogScript script([&](Dialog& d) {
      // The post-increment runs just for the communication window, thanks to the short circuit. It
      // counts each appearance and takes the screenshot at the first.
      if (qobject_cast<netlink::ui::CNetCommsDlg*>(&d) && progress++ == 0)
        SaveScreenshot(d, "quillet-communicating-with-scales");
    });
    MessageRecorder messages;
    EXPECT_TRUE(frame.router().Dispatch(cmd::kSendAllLabels));
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
  }
  EXPECT_GE(progress, 1);
  // Slots 0, 1 and 4 arrive as three records: the empty slots between them aren't sent.
  EXPECT_EQ(site.Scale(0).Records(scalesim::NetKind::LabelFormat).size(), 3u);

  // Receive From Scale with no window active makes a new document from
  // what the scale holds.
  {
    MessageRecorder dontSave({result::No});
    for (auto* c : frame.children()) c->close();
    // The closed windows have to be really deleted here, because the receive below must start with
    // no document left.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ASSERT_TRUE(frame.Documents().empty());
  {
    // Confirms the receive dialog alone; any other dialog, such as the one showing progress, is
    // left to end by itself.
    DialogScript script([](Dialog& d) {
      if (qobject_cast<netlink::ui::CReceiveDataDlg*>(&d)) d.EndDialog(result::Ok);
    });
    MessageRecorder messages({result::Ok});
    frame.router().Dispatch(cmd::ReceiveFromScale);
  }
  ASSERT_EQ(frame.Documents().size(), 1u);
  CZentaLabelDoc* received = frame.Documents().back();
  EXPECT_TRUE(received->Model().IsTemporary());
  // Checks both the stored records and the labels the model made of them, since records could
  // arrive without being read as labels.
  EXPECT_EQ(received->Model().Db().GetTable(31)->GetRecordCount(), 3u);
  EXPECT_EQ(received->Model().LabelCount(), 3u);
  EXPECT_TRUE(received->isModified());
  {
    // The received document is temporary and modified, so the close may ask about saving; a few No
    // answers are kept ready.
    MessageRecorder no({result::No, result::No, result::No});
    frame.close();
  }
}

}  // namespace
}  // namespace labeleditor::ui

#include <QTableView>

#include "labeleditor/ui/LabelUnitListDlg.h"

namespace labeleditor::ui {
namespace {

TEST(QuilletDialogs, LabelUnitListDeletesFieldsButNotTheStoreName) {
  StartFolder start(6);
  MessageRecorder quiet;
  labelmodel::testing::FakeUi fakeUi;
  CMainFrame frame(start.dir.path, start.temp());
  frame.Start();
  CZentaLabelDoc* doc = frame.NewDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->Model().CreateLabel(0, fakeUi));
  auto& label = *doc->Model().GetLabel(0);
  // A new label starts with two fields, one of them the store name. The row numbers and the final
  // count of 1 rest on this.
  ASSERT_EQ(label.m_PrintObjs.size(), 2u);
  CLabelUnitListDlg dlg(label, &doc->Model(), fakeUi);
  DialogScript script([&](Dialog& d) {
    auto& u = static_cast<CLabelUnitListDlg&>(d);
    ASSERT_EQ(u.Table()->model()->rowCount(), 2);
    SaveScreenshot(d, "quillet-label-unit-list");
    // Select the store name's row and delete: refused.
    for (int row = 0; row < 2; ++row) {
      // Selects first and compares afterwards, so the loop stops with the store name's row
      // selected. Column 6 holds the name that is compared.
      u.List().Select(row);
      if (u.Table()->model()->index(row, 6).data().toString() == "Store Name") break;
    }
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("104")), Qt::LeftButton);
    // The refusal goes through the UI object passed to the dialog, not through a message box, so
    // it is looked up in fakeUi. Nothing may have changed at this point.
    EXPECT_EQ(fakeUi.messages, (std::vector<std::string>{labelmodel::LabelUnitList::kStoreNameMsg}));
    EXPECT_EQ(u.Table()->model()->rowCount(), 2);
    EXPECT_FALSE(u.Changed());
    // The other one goes.
    for (int row = 0; row < 2; ++row)
      if (u.Table()->model()->index(row, 6).data().toString() != "Store Name") u.List().Select(row);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("104")), Qt::LeftButton);
    EXPECT_EQ(u.Table()->model()->rowCount(), 1);
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
  });
  // The script above runs inside this call. Its count is checked next, because without it the
  // expectations in the script could have been skipped unnoticed.
  dlg.Exec();
  EXPECT_EQ(script.count, 1);
  EXPECT_TRUE(dlg.Changed());
  EXPECT_EQ(label.m_PrintObjs.size(), 1u);
  frame.close();
}

}  // namespace
}  // namespace labeleditor::ui
