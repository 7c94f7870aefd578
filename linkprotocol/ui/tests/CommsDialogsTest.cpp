// The transfer dialogs: the serial link's settings through EditSettings, the
// send mode and start questions, and the progress dialog running real
// sessions against the simulated scale over a pseudo-terminal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "linkprotocol/tests/LinkRig.h"
#include "linkprotocol/ui/QtSessionUi.h"

namespace linkprotocol::ui {
namespace {

using namespace std::chrono_literals;
using framework::Program;
using framework::ui::Dialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
namespace result = framework::ui::result;

// A simulated mouse click emits clicked, which setChecked does not; the log rule and the send mode
// both hang on that signal.
void Click(Dialog& d, int id) { QTest::mouseClick(d.ControlAs<QAbstractButton>(id), Qt::LeftButton); }
QString Combo(Dialog& d, int id) { return d.ControlAs<QComboBox>(id)->currentText(); }
QString Label(Dialog& d, int id) { return d.ControlAs<QLabel>(id)->text(); }
const char* Short(Program p) { return p == Program::DataManager ? "dm" : "le"; }

// Answers each dialog with fn; a dialog fn leaves open is cancelled and the
// test fails, so that nothing hangs.
class Answer {
 public:
  // The responder is one slot shared by all dialogs, so a test keeps a single Answer alive at a
  // time. Whether fn has ended the dialog is read from its visibility. Pass mayStayOpen for a
  // dialog that has to run on after fn returns, such as the progress.
  explicit Answer(std::function<void(Dialog&)> fn, bool mayStayOpen = false) {
    Dialog::SetResponder([fn = std::move(fn), mayStayOpen](Dialog& d) {
      fn(d);
      if (!mayStayOpen && d.isVisible()) {
        ADD_FAILURE() << "dialog left open";
        d.EndDialog(result::Cancel);
      }
    });
  }
  // The responder often captures a test's locals by reference, so it must be removed before they
  // go out of scope.
  ~Answer() { Dialog::SetResponder({}); }
};

// --- Scales Comms Link ----------------------------------------------------------

TEST(CommsLinkDlg, OpensWithTheStoredSettingsAndOkStoresThem) {
  // The link stores parity as a letter while the list shows a word, so each case pairs the two.
  // The way back is checked after OK, where "ODD" has to return as "O".
  struct Case {
    Program program;
    const char* parity;
    QString parityText;
  };
  const std::vector<Case> cases = {{Program::DataManager, "E", "EVEN"},
                                   {Program::LabelEditor, "O", "ODD"},
                                   {Program::LabelEditor, "N", "NONE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parity);
    CZentaRs232Link link(c.program);
    link.m_strParity = c.parity;
    link.m_strPort = "COM3";
    link.m_strBaudRate = "9600";
    link.m_bLogOn = false;
    link.m_strLogFile = "/var/log/scales/comms.txt";
    // The data manager's list has a single entry, so only 0 fits. The label editor starts at 1,
    // which makes the later switch to 0 a real change.
    link.m_nScaleTypeIndex = c.program == Program::DataManager ? 0 : 1;
    QtSerialSettingsEditor editor;
    link.SetSettingsEditor(&editor);
    // Runs while the dialog is open: first the loaded values are checked, then they are changed
    // and confirmed with OK.
    Answer answer([&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Scales Comms Link");
      EXPECT_EQ(Combo(d, CCommsLinkDlg::kParity), c.parityText);
      EXPECT_EQ(Combo(d, CCommsLinkDlg::kPort), "COM3");
      EXPECT_EQ(Combo(d, CCommsLinkDlg::kBaudRate), "9600");
      EXPECT_EQ(Label(d, CCommsLinkDlg::kLogFile), "/var/log/scales/comms.txt");
      auto* types = d.ControlAs<QComboBox>(CCommsLinkDlg::kScaleType);
      if (c.program == Program::DataManager) {
        EXPECT_EQ(types->count(), 1);
        EXPECT_NE(d.Control(CCommsLinkDlg::kDeletion), nullptr);
      } else {
        EXPECT_EQ(types->itemText(1), "Corvin-93");
        EXPECT_EQ(types->currentIndex(), 1);
        EXPECT_EQ(d.Control(CCommsLinkDlg::kDeletion), nullptr) << "data manager only";
      }
      SaveScreenshot(d, QStringLiteral("linkprotocol_CommsLink_%1_%2").arg(Short(c.program), c.parity));
      d.ControlAs<QComboBox>(CCommsLinkDlg::kParity)->setCurrentText("ODD");
      d.ControlAs<QComboBox>(CCommsLinkDlg::kBaudRate)->setCurrentText("19200");
      d.ControlAs<QComboBox>(CCommsLinkDlg::kPort)->setCurrentText("COM2");
      d.ControlAs<QComboBox>(CCommsLinkDlg::kStopBits)->setCurrentText("2");
      types->setCurrentIndex(0);
      Click(d, result::Ok);
    });
    ASSERT_TRUE(link.EditSettings());
    EXPECT_EQ(link.m_strParity, "O");
    EXPECT_EQ(link.m_strBaudRate, "19200");
    EXPECT_EQ(link.m_strPort, "COM2");
    EXPECT_EQ(link.m_strStopBits, "2");
    EXPECT_EQ(link.m_nScaleTypeIndex, 0);
    // The log path was not touched in the dialog and has to come back in full.
    EXPECT_EQ(link.m_strLogFile, "/var/log/scales/comms.txt");
  }
}

// Two rounds on the same link. The first changes parity and the deletion box and then cancels, so
// neither may reach the link. The second confirms with OK and shows that a port outside the COM
// list is displayed and returned unchanged.
TEST(CommsLinkDlg, CancelKeepsTheLinkAndADevicePathSurvivesOk) {
  CZentaRs232Link link(Program::DataManager);
  link.m_strPort = "/dev/ttyUSB0";
  link.m_bDeletionSupported = 1;
  QtSerialSettingsEditor editor;
  link.SetSettingsEditor(&editor);
  {
    // Each round has its own block, so that its Answer is gone before the next one takes the
    // shared responder slot.
    Answer answer([](Dialog& d) {
      d.ControlAs<QComboBox>(CCommsLinkDlg::kParity)->setCurrentText("EVEN");
      d.ControlAs<QAbstractButton>(CCommsLinkDlg::kDeletion)->setChecked(false);
      Click(d, result::Cancel);
    });
    EXPECT_FALSE(link.EditSettings());
  }
  // The test sets no parity, so "N" is the value a new link starts with.
  EXPECT_EQ(link.m_strParity, "N");
  EXPECT_EQ(link.m_bDeletionSupported, 1);
  {
    Answer answer([](Dialog& d) {
      EXPECT_EQ(Combo(d, CCommsLinkDlg::kPort), "/dev/ttyUSB0");
      d.ControlAs<QAbstractButton>(CCommsLinkDlg::kDeletion)->setChecked(false);
      Click(d, result::Ok);
    });
    EXPECT_TRUE(link.EditSettings());
  }
  EXPECT_EQ(link.m_strPort, "/dev/ttyUSB0");
  EXPECT_EQ(link.m_bDeletionSupported, 0);
}

// Covers both ends of the file choice that the log box opens, cancelled and confirmed, and then
// the case where the file already in use is chosen again.
TEST(CommsLinkDlg, TurningTheLogOnWithoutAFileAsksForOne) {
  QTemporaryDir dir;
  const QString chosen = dir.filePath("chosen.txt");
  {
    // The old contents give the size check after the loop something to detect: a file that was
    // never emptied would not have size 0.
    std::ofstream(chosen.toStdString()) << "old contents";
  }
  // An empty answer stands for a cancelled file choice; file and shown are what the link and the
  // label must hold afterwards.
  struct Case {
    const char* what;
    std::optional<framework::ui::FileDialog::Answer> answer;
    std::string file;  // stored afterwards
    QString shown;
  };
  const std::vector<Case> cases = {
      {"cancelled", std::nullopt, "", "No file selected"},
      {"chosen", framework::ui::FileDialog::Answer{chosen, 1}, chosen.toStdString(),
       QString::fromStdString(serial_settings::LogFileDisplay(chosen.toStdString()))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZentaRs232Link link(Program::LabelEditor);
    link.m_bLogOn = false;
    link.m_strLogFile = "";
    QtSerialSettingsEditor editor;
    link.SetSettingsEditor(&editor);
    FileChooser files({c.answer});
    MessageRecorder messages({result::Yes});  // replacing the existing file
    Answer answer([&](Dialog& d) {
      EXPECT_EQ(Label(d, CCommsLinkDlg::kLogFile), "No file selected");
      Click(d, CCommsLinkDlg::kLogOn);
      // A failed ASSERT leaves only this lambda. The dialog is then still open, and Answer cancels
      // it and reports that as well.
      ASSERT_EQ(files.requests().size(), 1u) << "the file choice opens at once";
      const auto& r = files.requests()[0];
      EXPECT_EQ(r.mode, framework::ui::FileDialog::SaveAs);
      EXPECT_EQ(r.defaultExt, "txt");
      // No path is stored, so the pattern is offered in place of a name.
      EXPECT_EQ(r.fileName, "*.txt");
      EXPECT_EQ(r.filter, "Text files (*.txt) |*.txt|All files (*.*) |*.*||");
      // The box stays checked even when the file choice was cancelled.
      EXPECT_TRUE(d.ControlAs<QAbstractButton>(CCommsLinkDlg::kLogOn)->isChecked());
      EXPECT_EQ(Label(d, CCommsLinkDlg::kLogFile), c.shown);
      Click(d, result::Ok);
    });
    ASSERT_TRUE(link.EditSettings());
    // After the cancelled case the link holds the log switched on with an empty path, and OK
    // accepts that combination.
    EXPECT_TRUE(link.m_bLogOn);
    EXPECT_EQ(link.m_strLogFile, c.file);
  }
  // Checked after the loop because only the second case chooses this file.
  EXPECT_EQ(std::filesystem::file_size(chosen.toStdString()), 0u) << "a chosen file starts empty";

  // Choosing the file in use again through "Change File..." keeps its log.
  {
    std::ofstream(chosen.toStdString()) << "logged";
  }
  CZentaRs232Link link(Program::DataManager);
  link.m_bLogOn = true;
  link.m_strLogFile = chosen.toStdString();
  QtSerialSettingsEditor editor;
  link.SetSettingsEditor(&editor);
  FileChooser files({framework::ui::FileDialog::Answer{chosen, 1}});
  MessageRecorder messages({result::Yes});
  Answer answer([&](Dialog& d) {
    // The log is already on and has a file, so the button is used to reach the file choice.
    Click(d, CCommsLinkDlg::kChangeFile);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].fileName, chosen) << "the current file is offered";
    Click(d, result::Ok);
  });
  ASSERT_TRUE(link.EditSettings());
  // The 6 bytes of "logged" are still there: the chosen path equals the stored one, so
  // OnChangeFile returns before it empties the file.
  EXPECT_EQ(std::filesystem::file_size(chosen.toStdString()), 6u);
}

TEST(CommsLinkDlg, ALogOnWithoutAFileLogsNothing) {
  // The state a cancelled choice leaves: the session runs and writes no file.
  linktest::Rig rig(Program::LabelEditor, linktest::Line::Pty, {});
  rig.link->m_bLogOn = true;
  rig.link->m_strLogFile = "";
  // The provider is given no records, and the send still has to end with 0.
  EXPECT_EQ(0, rig.link->Send(&rig.provider));
  EXPECT_FALSE(std::filesystem::exists(rig.logPath));
}

// --- Send to Zenta and Start Comms on Scale ---------------------------------------------

TEST(SessionQuestions, SendModeIsPreselectedAndTheClickIsTheAnswer) {
  // Each of the four combinations preselects one button and clicks the other. The result must be
  // the opposite of the start value, so an answer that merely echoed the input would fail.
  for (Program program : {Program::DataManager, Program::LabelEditor}) {
    for (bool add : {true, false}) {
      SCOPED_TRACE(std::string(Short(program)) + (add ? " add" : " overwrite"));
      QtSessionUi ui(program);
      bool mode = add;
      Answer answer([&](Dialog& d) {
        EXPECT_EQ(d.windowTitle(), "Send to Zenta");
        EXPECT_EQ(d.ControlAs<QAbstractButton>(CSendModeDlg::kAdd)->isChecked(), add);
        EXPECT_EQ(d.ControlAs<QAbstractButton>(CSendModeDlg::kOverwrite)->isChecked(), !add);
        if (add) SaveScreenshot(d, QStringLiteral("linkprotocol_SendMode_%1").arg(Short(program)));
        Click(d, add ? CSendModeDlg::kOverwrite : CSendModeDlg::kAdd);
        Click(d, result::Ok);
      });
      ASSERT_TRUE(ui.AskSendMode(mode));
      EXPECT_EQ(mode, !add);
    }
  }
  // Here the click changes the dialog's own mode, but Cancel keeps it from being copied out, so
  // mode stays true.
  QtSessionUi ui(Program::DataManager);
  bool mode = true;
  Answer answer([](Dialog& d) {
    Click(d, CSendModeDlg::kOverwrite);
    Click(d, result::Cancel);
  });
  EXPECT_FALSE(ui.AskSendMode(mode));
  EXPECT_TRUE(mode);
}

TEST(SessionQuestions, StartCommsNamesTheScalesMenuAndMode) {
  // The expected menu and mode include their quotation marks, which ties the match to the inserted
  // name: "Download" in quotes does not match "Down Load".
  struct Case {
    Program program;
    int templateId;
    QString menu, mode;
    bool hasCancel;
  };
  const std::vector<Case> cases = {
      {Program::DataManager, 239, "\"Communication\"", "\"Receive Data\"", true},
      {Program::LabelEditor, 239, "\"Communication\"", "\"Download\"", false},
      {Program::LabelEditor, 274, "\"RS-232C\"", "\"Down Load\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateId);
    QtSessionUi ui(c.program);
    Answer answer([&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Start Comms on Scale");
      // The step labels carry no ids, so the texts of all labels are joined and searched together.
      QStringList texts;
      for (auto* l : d.findChildren<QLabel*>()) texts << l->text();
      const QString all = texts.join('\n');
      EXPECT_TRUE(all.contains("1. Set the scale to Registration mode (Enter 5173 MODE)"));
      EXPECT_TRUE(all.contains(c.menu)) << all.toStdString();
      EXPECT_TRUE(all.contains(c.mode)) << all.toStdString();
      // The label editor's dialog still contains the Cancel button, only hidden, so its visibility
      // can be asked in every case.
      EXPECT_EQ(d.Control(result::Cancel)->isVisible(), c.hasCancel);
      SaveScreenshot(d, QStringLiteral("linkprotocol_StartComms_%1_%2").arg(Short(c.program)).arg(c.templateId));
      Click(d, result::Ok);
    });
    EXPECT_TRUE(ui.ConfirmStartComms(c.templateId));
  }
  // With the button hidden, Esc is the label editor's way to back out, and it has to count as a
  // refusal.
  QtSessionUi ui(Program::LabelEditor);
  Answer answer([](Dialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_FALSE(ui.ConfirmStartComms(239));
}

// --- Progress ------------------------------------------------------------------------------

// The worker waits on the dialog's thread; on a loaded machine it may wait
// long, so the handshake allows far more than any run takes.
linkprotocol::LinkTimeouts PatientTimeouts() {
  linkprotocol::LinkTimeouts t = linktest::ShortTimeouts();
  // Just the handshake and close waits are raised; the other limits keep their short test values.
  t.handshakeTimeout = 60s;
  t.closeWait = 60s;
  return t;
}

// Answers the session's questions (add mode, start) and lets onProgress see
// the progress dialog, which then runs on.
class SessionScript {
 public:
  // Passes true for mayStayOpen because the progress dialog must outlive the callback: it is
  // closed by the worker's last message, not by the script. The send mode branch is simply not
  // reached in a session that does not ask that question.
  explicit SessionScript(std::function<void(CCommsProgressDlg&)> onProgress = {})
      : answer_(
            [onProgress](Dialog& d) {
              if (qobject_cast<CSendModeDlg*>(&d)) {
                Click(d, CSendModeDlg::kAdd);
                Click(d, result::Ok);
              } else if (qobject_cast<CStartCommsDlg*>(&d)) {
                Click(d, result::Ok);
              } else if (auto* p = qobject_cast<CCommsProgressDlg*>(&d)) {
                if (onProgress) onProgress(*p);
              }
            },
            true) {}

 private:
  Answer answer_;
};

// The parameter is the program, so every test of this suite runs once for the data manager and
// once for the label editor.
class ProgressSession : public ::testing::TestWithParam<Program> {};

TEST_P(ProgressSession, SendOfThreeRecordsStoresThemAtTheScaleAndCountsFour) {
  linktest::Rig rig(GetParam(), linktest::Line::Pty, {});
  rig.link->SetTimeouts(PatientTimeouts());
  QtSessionUi ui(GetParam());
  rig.link->SetSessionUi(&ui);
  // The records differ in length and pattern seed, so the comparison at the end covers order as
  // well as content.
  const std::vector<linktest::Bytes> records = {linktest::Pattern(12, 1), linktest::Pattern(300, 2),
                                                linktest::Pattern(40, 3)};
  for (const auto& r : records) rig.provider.toSend.push_back({0, r});
  int finalCount = -1;
  QString finalText;
  bool sawAnimation = false;
  MessageRecorder messages;
  SessionScript script([&](CCommsProgressDlg& p) {
    EXPECT_FALSE(p.isReceive());
    EXPECT_EQ(p.windowTitle(),
              GetParam() == Program::DataManager ? "Sending to Zenta" : "Communicating with Scales");
    // Only the data manager's dialog has the bar. The lookup may therefore return null, and
    // sawAnimation then stays false.
    if (auto* bar = p.findChild<QProgressBar*>(QString::number(CCommsProgressDlg::kAnimation)))
      sawAnimation = bar->isVisible();
    SaveScreenshot(p, QStringLiteral("linkprotocol_Progress_send_%1").arg(Short(GetParam())));
    // The dialog is a local of RunProgress and is gone once Send returns, so its last count and
    // text are picked up when it finishes.
    QObject::connect(&p, &QDialog::finished, &p, [&] {
      finalCount = p.counter();
      finalText = p.findChild<QLabel*>(QString::number(CCommsProgressDlg::kCounter))->text();
    });
  });
  EXPECT_EQ(0, rig.link->Send(&rig.provider));
  EXPECT_EQ(finalCount, 4) << "three records and the end command";
  EXPECT_EQ(finalText, "Sent 4 records");
  EXPECT_EQ(sawAnimation, GetParam() == Program::DataManager);
  EXPECT_EQ(messages.texts(), QStringList{"Data sent OK."});
  // The simulated scale has to be finished before its stored records are read.
  ASSERT_TRUE(rig.sim->Wait(30s));
  EXPECT_EQ(rig.sim->Stored()['I'], records);
}

TEST_P(ProgressSession, CancelAtAnyStepEndsWith62007) {
  // The three points at which the operator can back out of a send; each must give the same result
  // code.
  enum Step { SendMode, Start, Progress };
  for (Step step : {SendMode, Start, Progress}) {
    SCOPED_TRACE(step);
    // The scale never answers: only Cancel ends the progress.
    linktest::Rig rig(GetParam(), linktest::Line::Pty, {}, false);
    auto t = PatientTimeouts();
    // These limits are raised so that no timeout or read limit ends the session before Cancel
    // does.
    t.ackTimeout = 60s;
    t.readLimit = 1000000;
    t.readLimitTime = 60s;
    rig.link->SetTimeouts(t);
    QtSessionUi ui(GetParam());
    rig.link->SetSessionUi(&ui);
    rig.provider.toSend.push_back({0, linktest::Pattern(5, 1)});
    bool progressShown = false;
    Answer answer(
        [&](Dialog& d) {
          // True only for the dialog of the step under test. The dialogs before it are confirmed
          // with OK, so the session gets that far.
          const bool here = (step == SendMode && qobject_cast<CSendModeDlg*>(&d)) ||
                            (step == Start && qobject_cast<CStartCommsDlg*>(&d)) ||
                            (step == Progress && qobject_cast<CCommsProgressDlg*>(&d));
          progressShown |= qobject_cast<CCommsProgressDlg*>(&d) != nullptr;
          if (here) {
            // The label editor's start dialog hides its Cancel button, so Esc is used there
            // instead.
            if (auto* b = d.ControlAs<QPushButton>(result::Cancel); b && b->isVisible())
              Click(d, result::Cancel);
            else
              QTest::keyClick(&d, Qt::Key_Escape);
          } else {
            Click(d, result::Ok);
          }
        },
        true);
    EXPECT_EQ(62007, rig.link->Send(&rig.provider));
    // Backing out of either question must end the send before a progress dialog opens.
    EXPECT_EQ(progressShown, step == Progress);
    // The worker has to be stopped by the time Send returns, also when it was cancelled while
    // waiting for the scale.
    EXPECT_FALSE(rig.link->WorkerRunning());
  }
}

TEST_P(ProgressSession, ReceiveShowsTheStepsUntilTheFirstRecord) {
  scalesim::SimConfig cfg;
  // The simulated scale is the sending side here and offers two records under 'I'.
  cfg.role = scalesim::SimConfig::Sender;
  const std::vector<linktest::Bytes> records = {linktest::Pattern(20, 5), linktest::Pattern(260, 6)};
  cfg.script = {{'I', records}};
  cfg.startDelay = 0ms;
  // The last argument keeps the rig from starting the scale by itself; the progress callback does
  // that, so the steps can be seen before a record arrives.
  linktest::Rig rig(GetParam(), linktest::Line::Pty, cfg, false);
  rig.link->SetTimeouts(PatientTimeouts());
  QtSessionUi ui(GetParam());
  rig.link->SetSessionUi(&ui);
  // The checked flags start as the opposite of what is expected, so a callback that never ran
  // makes the test fail.
  bool stepsBefore = false, receivingBefore = true, stepsAfter = true, receivingAfter = false;
  QString finalText;
  SessionScript script([&](CCommsProgressDlg& p) {
    EXPECT_TRUE(p.isReceive());
    stepsBefore = p.Control(CCommsProgressDlg::kStep1)->isVisible();
    receivingBefore = p.Control(CCommsProgressDlg::kReceiving)->isVisible();
    SaveScreenshot(p, QStringLiteral("linkprotocol_Progress_receive_%1").arg(Short(GetParam())));
    QObject::connect(&p, &QDialog::finished, &p, [&] {
      stepsAfter = p.Control(CCommsProgressDlg::kStep1)->isVisible();
      receivingAfter = p.Control(CCommsProgressDlg::kReceiving)->isVisible();
      finalText = p.findChild<QLabel*>(QString::number(CCommsProgressDlg::kCounter))->text();
    });
    // The scale starts sending once the operator sees the steps.
    rig.sim->Start();
  });
  EXPECT_EQ(0, rig.link->Receive(&rig.provider));
  EXPECT_TRUE(stepsBefore);
  EXPECT_FALSE(receivingBefore);
  EXPECT_FALSE(stepsAfter);
  // A receive counts the records alone, so two give 2, whereas the send test counts its end
  // command too and reaches 4 for three.
  EXPECT_EQ(finalText, "Received 2 records");
  ASSERT_EQ(rig.provider.received.size(), 2u);
  EXPECT_EQ(rig.provider.received[0].bytes, records[0]);
  EXPECT_EQ(rig.provider.received[1].bytes, records[1]);
  ASSERT_TRUE(rig.sim->Wait(30s));
  (void)receivingAfter;  // hidden with the dialog once it has ended
}

// The generator ends each test name in dm or le, so a failure shows which program it belongs to.
INSTANTIATE_TEST_SUITE_P(Programs, ProgressSession, ::testing::Values(Program::DataManager, Program::LabelEditor),
                         [](const auto& info) { return std::string(Short(info.param)); });

// The dialogs are built and shown directly, without Run. Nothing is attached to the link and no
// start is signalled, so only the constructor's choices are examined.
TEST(CommsProgressDlg, TemplatesTitlesAndTheProductionTotalsHint) {
  struct Case {
    Program program;
    int templateId;
    ProgressOptions options;
    QString title;
    bool hint;
    QString hintText;
  };
  const QString usa = CCommsProgressDlg::kTotalsUsa, other = CCommsProgressDlg::kTotalsOther;
  // The third case has the totals switched off: the hint exists but is hidden. For the label
  // editor it is never created, even with both options set.
  const std::vector<Case> cases = {
      {Program::DataManager, 238, {true, true}, "Receiving from Zenta", true, usa},
      {Program::DataManager, 238, {true, false}, "Receiving from Zenta", true, other},
      {Program::DataManager, 238, {false, true}, "Receiving from Zenta", false, usa},
      {Program::LabelEditor, 238, {true, true}, "Communicating with Scales", false, ""},
      {Program::LabelEditor, 275, {}, "Communicating with Scales", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.toStdString() + " " + std::to_string(c.templateId));
    CZentaRs232Link link(c.program);
    CCommsProgressDlg dlg(link, c.templateId, c.options);
    // A child widget counts as visible only while its window is shown, so the checks below need
    // this.
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), c.title);
    auto* hint = dlg.findChild<QLabel*>(QString::number(CCommsProgressDlg::kProductionHint));
    // One condition covers both ways of having no hint, a missing label and a hidden one.
    EXPECT_EQ(hint != nullptr && hint->isVisible(), c.hint);
    if (c.hint) {
      EXPECT_EQ(hint->text(), c.hintText);
    }
    if (c.templateId == 275) {
      EXPECT_TRUE(dlg.findChild<QLabel*>(QString::number(CCommsProgressDlg::kStep2))->text().contains("RS-232C"));
    }
    if (c.hint && c.options.usaMexico) SaveScreenshot(dlg, "linkprotocol_Progress_receive_dm_totals");
    dlg.hide();
  }
}

}  // namespace
}  // namespace linkprotocol::ui
