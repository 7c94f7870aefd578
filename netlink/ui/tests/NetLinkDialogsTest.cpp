// The network link dialogs, each opened, filled, confirmed and cancelled;
// the progress window running real jobs against simulated network scales.
#include <gtest/gtest.h>

#include <QTimer>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <deque>
#include <filesystem>
#include <functional>

#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "framework/ui/testsupport/TabChain.h"
#include "netlink/NetLinkTexts.h"
#include "netlink/tests/NetSite.h"
#include "recorddb/PathUtil.h"
#include "netlink/ui/NetLinkDialogs.h"

namespace netlink::ui {
namespace {

using framework::ui::Dialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
using scalesim::NetFaultPlan;
using scalesim::NetKind;
namespace result = framework::ui::result;
using Step = std::function<void(Dialog&)>;

// Check boxes and radio buttons take a click on their box, as a person
// clicks them; a stretched one does not take a click in its empty middle.
void Click(Dialog& d, int id) {
  // ASSERT_NE returns from Click alone, so when the control is missing or is not a button the
  // failure is recorded and the calling step carries on with its next line.
  auto* button = d.ControlAs<QAbstractButton>(id);
  ASSERT_NE(button, nullptr) << id;
  // The point lies 8 pixels from the left edge at half height: a check box 24 pixels high is
  // clicked at (8, 12) however wide the layout makes it. Plain push buttons react over their whole
  // area, so the default centre point does for them.
  if (button->isCheckable())
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  else
    QTest::mouseClick(button, Qt::LeftButton);
}
// setText replaces the whole content and emits textChanged but not textEdited, so a dialog reacts
// to this helper just through the former. The id must belong to a line edit, as the pointer is
// used unchecked.
void Type(Dialog& d, int id, const QString& text) { d.ControlAs<QLineEdit>(id)->setText(text); }
// The cast to a line edit yields null for a label, and that selects the second branch. The id must
// therefore name one of these two kinds; the label pointer is not checked.
QString TextOf(Dialog& d, int id) {
  if (auto* e = d.ControlAs<QLineEdit>(id)) return e->text();
  return d.ControlAs<QLabel>(id)->text();
}
bool Enabled(Dialog& d, int id) { return d.Control(id)->isEnabled(); }

// Answers the dialogs in the order they open, one step each; a step that
// leaves its dialog open fails the test and cancels it, so nothing hangs.
// Progress windows of network jobs go to onProgress and otherwise run on.
class Script {
 public:
  // The responder keeps a pointer to this object, so a Script must stay alive and in place while
  // its dialogs run. Tests create it just before the call that opens them and use a block where
  // its end must be checked before the next one starts.
  explicit Script(std::vector<Step> steps, Step onProgress = {})
      : steps_(steps.begin(), steps.end()), onProgress_(std::move(onProgress)) {
    Dialog::SetResponder([this](Dialog& d) {
      // This test comes before the queue is looked at, so a job window neither uses up a step nor
      // counts as unexpected when the queue is empty. The status dialog test relies on it: its
      // single step is already taken when its jobs run.
      if (qobject_cast<CNetCommsDlg*>(&d)) {
        if (onProgress_) onProgress_(d);
        return;
      }
      if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog " << d.windowTitle().toStdString();
        d.EndDialog(result::Cancel);
        return;
      }
      // The step is copied and removed before it runs because steps nest: clicking Add inside one
      // opens a further dialog, and this responder is entered again before the click returns. Were
      // the step still at the front, the inner dialog would get the outer step; were it a
      // reference, the pop would destroy the function being called.
      Step step = steps_.front();
      steps_.pop_front();
      step(d);
      // A step that stops early at a failed ASSERT also ends up here, since the assertion returns
      // from the step with the dialog still open. Cancelling it lets the modal call return and the
      // test finish.
      if (d.isVisible()) {
        ADD_FAILURE() << "dialog left open: " << d.windowTitle().toStdString();
        d.EndDialog(result::Cancel);
      }
    });
  }
  ~Script() {
    // The responder is cleared first because it refers to this object. Steps left over mean that
    // an expected dialog did not open, which would otherwise pass unnoticed.
    Dialog::SetResponder({});
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " dialogs never opened";
  }

 private:
  std::deque<Step> steps_;
  Step onProgress_;
};

// --- Communicating with Scales ------------------------------------------------------------------------

TEST(NetCommsDlg, CountsEveryRecordOfEveryLinkAndEndsWhenAllAreDone) {
  testing::NetSite site;
  site.Add(10);
  site.Add(10);
  site.Start();
  for (uint32_t k = 1; k <= 3; ++k) site.doc.Add(31, k, "fmt" + std::to_string(k));
  // The dialog may end before any responder sees it: watch it from its making.
  int counted = -1;
  QString shown;
  site.list.SetDialogFactory([&] {
    auto d = std::make_unique<CNetCommsDlg>();
    // The values are read in finished because the dialog belongs to the job and cannot be relied
    // on after Send returns. The raw pointer is captured by value: d is a local that is moved out
    // on return, so a reference to it would dangle by the time the signal fires.
    QObject::connect(d.get(), &QDialog::finished, d.get(), [&, p = d.get()] {
      counted = p->counter();
      shown = TextOf(*p, CNetCommsDlg::kStatus);
    });
    return d;
  });
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), 0u);
  EXPECT_EQ(site.Scale(0).Records(NetKind::LabelFormat).size(), 3u);
  EXPECT_EQ(site.Scale(1).Records(NetKind::LabelFormat).size(), 3u);
  // The counter adds up over the links: 3 records to each of 2 scales make 6, and the status text
  // shows the same total.
  EXPECT_EQ(counted, 6);
  EXPECT_EQ(shown, "6 records transferred");
}

TEST(NetCommsDlg, CancelStopsEveryLinkBeforeItReturns) {
  testing::NetSite site;
  // The stall plan goes to the first scale alone, so the cancel has to deal with one stalled link
  // and one ordinary link at the same time.
  site.Add(10, NetFaultPlan{.stall = true});
  site.Add(10);
  site.Start();
  site.doc.Add(31, 1, "a");
  UseQtProgressDialog(site.list);
  QString shown;
  // No steps are given, so any dialog other than the progress window fails the test. The status
  // text is taken when the window finishes, which shows what the user last read there, and the
  // handler is connected before the click that leads to it.
  Script script({}, [&](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Communicating with Scales");
    SaveScreenshot(d, "netlink_CommunicatingWithScales");
    QObject::connect(&d, &QDialog::finished, &d, [&, p = &d] { shown = TextOf(*p, CNetCommsDlg::kStatus); });
    Click(d, result::Cancel);
  });
  // The checks below run straight after Send with no waiting, so they hold only if Send comes back
  // after the workers have set their done events. A return that merely requested the stop would
  // leave the list busy here.
  EXPECT_EQ(site.list.Send(nullptr, &site.doc, {{0, 31, 1, 0xFFFFFFFF}}), kCancelledByUser);
  EXPECT_EQ(shown, "Cancelling. Please wait.");
  EXPECT_FALSE(site.list.IsBusy());
  for (auto& l : site.list.m_Links) EXPECT_TRUE(l->DoneEvent().IsSet()) << "every worker has ended";
}

// A link that reports elsewhere (another window, a job of its own) is
// neither started by this window nor waited for, and keeps its sink.
TEST(NetCommsDlg, RunsOnlyTheLinksAttachedToIt) {
  testing::NetSite site;
  site.Add(10);
  site.Add(10);
  struct Elsewhere : LinkProgressSink {
    void PostLinkProgress(int, uint16_t) override {}
  } elsewhere;
  CIdEnqLink& own = *site.list.m_Links[0];
  CIdEnqLink& other = *site.list.m_Links[1];
  CNetCommsDlg dialog;
  own.SetProgressSink(&dialog);
  other.SetProgressSink(&elsewhere);
  // The flags start at the opposite of what is expected of them later, so the test also fails if
  // the progress handler never runs.
  bool cancelledByTimer = false, ownStarted = false, otherStarted = true;
  Script script({}, [&](Dialog& d) {
    ownStarted = own.StartEvent().IsSet();
    otherStarted = other.StartEvent().IsSet();
    // The own link ends; were the window to wait for the other one too, it
    // would never end by itself.
    dialog.PostLinkProgress(kProgressSendDone, own.m_LinkId);
    // This is the guard against a hang: after 20 seconds it cancels the window and records that it
    // had to. The dialog is the timer's context object, so the callback is dropped if the dialog
    // is destroyed earlier.
    QTimer::singleShot(20000, &d, [&, p = &d] {
      cancelledByTimer = true;
      p->EndDialog(result::Cancel);
    });
  });
  EXPECT_TRUE(dialog.DoModal(site.list));
  EXPECT_FALSE(cancelledByTimer);
  EXPECT_TRUE(ownStarted);
  EXPECT_FALSE(otherStarted);
  EXPECT_FALSE(own.HasProgressSink());
  EXPECT_TRUE(other.IsAttachedTo(&elsewhere));
  // The sink is a local declared after the site, so it is destroyed before the links are.
  // Detaching it here keeps the link from holding a pointer to a dead object.
  other.SetProgressSink(nullptr);
}

// --- Scales Comms Link (TCP/IP) ------------------------------------------------------------------------

std::unique_ptr<CHalvexLink> SampleLink() {
  const uint16_t ip[4] = {10, 1, 2, 3};
  auto link = MakeNewLink(12, 10, ip, "/var/log/scales");
  link->m_TimeoutSetting = 30;
  return link;
}

TEST(HalvexLinkDlg, ChoosingAScaleTypeSetsItsModelAndPort) {
  struct Case {
    const char* type;
    uint16_t model, port;
  };
  for (const Case& c : {Case{"Mabry-84", 15, 7061}, Case{"Mabry-84 (China)", 14, 7061}, Case{"ZentaQZ", 6, 50021}}) {
    SCOPED_TRACE(c.type);
    auto link = SampleLink();
    QtLinkSettingsPrompt prompt;
    Script script({[&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Scales Comms Link (TCP/IP)");
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kLinkNumber), "12");
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kName), "10.1.2.3");
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kPort), "4031");
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kIp4), "3");
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kLogFile), "/var/log/scales/10.1.2.3.txt");
      EXPECT_EQ(d.ControlAs<QComboBox>(CHalvexLinkDlg::kScaleType)->currentText(), "KV-620");
      EXPECT_EQ(d.ControlAs<QSpinBox>(CHalvexLinkDlg::kTimeout)->value(), 30);
      EXPECT_TRUE(d.ControlAs<QCheckBox>(CHalvexLinkDlg::kEnable)->isChecked());
      if (c.model == 15) SaveScreenshot(d, "netlink_ScalesCommsLinkTcpIp");
      auto* types = d.ControlAs<QComboBox>(CHalvexLinkDlg::kScaleType);
      types->setCurrentText(c.type);
      // Qt emits activated when a user picks an entry, not when code changes the selection, so the
      // signal is sent by hand after setCurrentText. The port is then checked before OK, which
      // shows that the choice acts at once and not on closing.
      emit types->activated(types->currentIndex());
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kPort), QString::number(c.port));
      Type(d, CHalvexLinkDlg::kName, "Deli");
      Type(d, CHalvexLinkDlg::kIp1, "192");
      Click(d, CHalvexLinkDlg::kEnable);
      Click(d, result::Ok);
    }});
    // The model, port, name and address are compared on the link itself, so this covers the way
    // from the controls back to the data. The enable box began ticked, hence the one click in the
    // step leaves the link disabled.
    ASSERT_TRUE(link->EditSettings(prompt));
    EXPECT_EQ(link->m_Scales[0]->m_ModelCode, c.model);
    EXPECT_EQ(link->m_Port, c.port);
    EXPECT_EQ(link->m_Name, "Deli");
    EXPECT_EQ(link->GetIpAddress()[0], 192);
    EXPECT_FALSE(link->m_Enabled);
  }
}

TEST(HalvexLinkDlg, RangesLogFileChoiceAndCancel) {
  auto link = SampleLink();
  link->m_LogOn = false;
  link->m_LogPath.clear();
  QtLinkSettingsPrompt prompt;
  {
    MessageRecorder messages;
    // The empty answer stands for a file selection that the user dismisses. Ticking the log box
    // with no path set asks for a file at once, which is why exactly one request is expected
    // before OK is pressed.
    FileChooser files({std::nullopt});
    Script script({[&](Dialog& d) {
      EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kLogFile), "No file selected");
      Click(d, CHalvexLinkDlg::kLogOn);
      ASSERT_EQ(files.requests().size(), 1u) << "the log needs a file";
      EXPECT_EQ(files.requests()[0].title, "Select Log File");
      EXPECT_EQ(files.requests()[0].fileName, "*.txt");
      Type(d, CHalvexLinkDlg::kIp2, "256");
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(messages.texts(), QStringList{"Please enter an integer between 0 and 255."});
      // The port is made wrong before the address part is put right, so the second OK can be
      // refused for the port alone: 70000 is above 65535, the largest 16-bit port. The first
      // refusal, for 256, is the one whose message text is compared.
      Type(d, CHalvexLinkDlg::kPort, "70000");
      Type(d, CHalvexLinkDlg::kIp2, "7");
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible());
      Type(d, CHalvexLinkDlg::kPort, "9100");
      Click(d, result::Cancel);
    }});
    // By now the dialog holds a valid port of 9100 and a second address part of 7. Cancel must
    // drop both, so the link still has 4031 and 1 afterwards, and logging stays off.
    EXPECT_FALSE(link->EditSettings(prompt));
  }
  EXPECT_FALSE(link->m_LogOn);
  EXPECT_EQ(link->m_Port, 4031);
  EXPECT_EQ(link->GetIpAddress()[1], 1);

  QTemporaryDir dir;
  const QString chosen = dir.filePath("deli.txt");
  FileChooser files({framework::ui::FileDialog::Answer{chosen, 1}});
  Script script({[&](Dialog& d) {
    Click(d, CHalvexLinkDlg::kLogOn);
    // The label shows a path shortened with a limit of 40, while the link stores the full one. The
    // two are compared separately, so the abbreviated form must not find its way into m_LogPath.
    EXPECT_EQ(TextOf(d, CHalvexLinkDlg::kLogFile), QString::fromStdString(recorddb::AbbreviatePath(chosen.toStdString(), 40)));
    Click(d, result::Ok);
  }});
  ASSERT_TRUE(link->EditSettings(prompt));
  EXPECT_TRUE(link->m_LogOn);
  EXPECT_EQ(link->m_LogPath, chosen.toStdString());
  EXPECT_TRUE(std::filesystem::exists(chosen.toStdString())) << "created empty at once";
}

// --- Specify New Scale and Communication Links ------------------------------------------------------------

TEST(NewScaleDlg, PreselectionAndACompleteAddress) {
  struct Case {
    uint16_t preselected;
    int checked;
  };
  // Model 7 checks the same button as the KV-620, so one button can stand for several model codes.
  // That is why the code given at construction is kept until a button is clicked: reading it back
  // from the button could turn 7 into another code.
  for (const Case& c : {Case{15, CNewScaleDlg::kMabry}, Case{7, CNewScaleDlg::kKv620}}) {
    SCOPED_TRACE(c.preselected);
    CNewScaleDlg dlg(c.preselected);
    MessageRecorder messages;
    Script script({[&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Specify New Scale");
      EXPECT_TRUE(d.ControlAs<QAbstractButton>(c.checked)->isChecked());
      if (c.preselected == 15) SaveScreenshot(d, "netlink_SpecifyNewScale");
      auto& n = static_cast<CNewScaleDlg&>(d);
      // Part 2 is left out on purpose, giving 10.0._.4. OK must then show one message, keep the
      // dialog open and put the focus on the empty part; once it is filled with 3, the same OK is
      // accepted.
      n.address()->part(0)->setText("10");
      n.address()->part(1)->setText("0");
      n.address()->part(3)->setText("4");
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible()) << "a part is missing";
      EXPECT_EQ(messages.texts().size(), 1);
      EXPECT_EQ(d.focusWidget(), n.address()->part(2));
      n.address()->part(2)->setText("3");
      Click(d, result::Ok);
    }});
    ASSERT_EQ(dlg.Exec(), result::Ok);
    EXPECT_EQ(dlg.model(), c.preselected) << "the code stays until a button is clicked";
    EXPECT_EQ(dlg.ip()[2], 3);
  }
  CNewScaleDlg dlg(6);
  Script script({[](Dialog& d) {
    Click(d, CNewScaleDlg::kLisk);
    Click(d, result::Cancel);
  }});
  EXPECT_EQ(dlg.Exec(), result::Cancel);
}

Step NewScaleAt(const char* last, int button = CNewScaleDlg::kKv620) {
  // The step runs after this function has returned, so its values are captured by copy. For last
  // that copies just the pointer, so the text must outlive the script, as the string literals
  // passed here do. The address entered is 10.0.0 followed by last.
  return [last, button](Dialog& d) {
    auto& n = static_cast<CNewScaleDlg&>(d);
    Click(d, button);
    for (int i = 0; i < 3; ++i) n.address()->part(i)->setText(i == 0 ? "10" : "0");
    n.address()->part(3)->setText(last);
    Click(d, result::Ok);
  };
}
Step Press(int id) {
  return [id](Dialog& d) { Click(d, id); };
}

TEST(LinksDlg, AddCancelledInTheSettingsChangesNothingThenAddEditAndDelete) {
  CIdEnqLinkList list;
  list.SetGeneralModel(10);
  const uint16_t ip[4] = {10, 0, 0, 1};
  list.Add(MakeNewLink(1, 10, ip, "/logs"));
  QtLinksEditor editor;
  editor.SetLogFolder("/logs");
  // The two prepared answers serve the two messages of the second round: first the address clash,
  // then the one shown on deleting. The first round shows none, or the comparison at the end would
  // find extra texts.
  MessageRecorder messages({result::Ok, result::Ok});
  bool changed = true;
  {
    // The steps are listed in opening order, not in finishing order. The click on Add inside the
    // first step runs the new scale dialog and the settings dialog to their end before it returns,
    // so the lines after it see the final outcome.
    Script script({
        [&](Dialog& d) {
          EXPECT_EQ(d.windowTitle(), "Communication Links");
          EXPECT_EQ(d.ControlAs<QPushButton>(CLinksDlg::kClose)->text(), "Cancel");
          EXPECT_EQ(d.ControlAs<QListView>(CLinksDlg::kList)->model()->rowCount(), 1);
          Click(d, CLinksDlg::kAdd);
          EXPECT_EQ(list.m_Links.size(), 1u);
          EXPECT_EQ(d.ControlAs<QPushButton>(CLinksDlg::kClose)->text(), "Cancel") << "nothing changed yet";
          Click(d, CLinksDlg::kClose);
        },
        NewScaleAt("2"),
        Press(result::Cancel),  // the new link's settings
    });
    changed = list.EditLinks(editor);
  }
  EXPECT_FALSE(changed);
  EXPECT_EQ(list.m_Links.size(), 1u);

  {
    Script script({
        [&](Dialog& d) {
          Click(d, CLinksDlg::kAdd);
          ASSERT_EQ(list.m_Links.size(), 2u);
          EXPECT_EQ(static_cast<CLinksDlg&>(d).selectedRow(), 1);
          EXPECT_EQ(d.ControlAs<QPushButton>(CLinksDlg::kClose)->text(), "Close");
          SaveScreenshot(d, "netlink_CommunicationLinks");
          Click(d, CLinksDlg::kEdit);
          EXPECT_EQ(list.m_Links[1]->m_Name, "Deli");
          Click(d, CLinksDlg::kDelete);
          EXPECT_EQ(list.m_Links.size(), 1u);
          EXPECT_EQ(static_cast<CLinksDlg&>(d).selectedRow(), 0);
          Click(d, CLinksDlg::kClose);
        },
        NewScaleAt("1", CNewScaleDlg::kMabry),  // the address of link 1
        Press(result::Ok),                       // settings: clashes
        [](Dialog& d) {                          // shown again
          Type(d, CHalvexLinkDlg::kIp4, "9");
          Click(d, result::Ok);
        },
        [](Dialog& d) {  // Edit
          Type(d, CHalvexLinkDlg::kName, "Deli");
          Click(d, result::Ok);
        },
    });
    changed = list.EditLinks(editor);
  }
  // The list again holds one link, as at the start, yet the result is true: it reports that
  // something was added or deleted, not that the outcome differs.
  EXPECT_TRUE(changed);
  QStringList expected = {QString::fromStdString(LinkDialogMessage(62075)),
                          QString::fromStdString(LinkDialogMessage(62063))};
  EXPECT_EQ(messages.texts(), expected);
}

// --- Select Scale --------------------------------------------------------------------------------------------

TEST(SelectScaleDlg, ListsTheCompatibleScalesAndReturnsTheChosenOne) {
  CIdEnqLinkList list;
  list.SetGeneralModel(6);
  // Links 1 and 3 have the general model 6 and link 2 has model 10, so link 2 is left out. With
  // the "All Scales" entry in front that gives 3 rows, and row 2 is scale 3; row numbers are not
  // scale numbers.
  for (uint16_t i = 1; i <= 3; ++i) {
    const uint16_t ip[4] = {10, 0, 0, i};
    list.Add(MakeNewLink(i, i == 2 ? 10 : 6, ip, "/logs"));
  }
  QtScaleChooser chooser;
  std::vector<CScaleDef> targets = {{1, 1}};
  {
    Script script({[](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Select Scale");
      auto* view = d.ControlAs<QListView>(CSelectScaleDlg::kList);
      ASSERT_EQ(view->model()->rowCount(), 3);
      EXPECT_EQ(view->model()->index(0, 0).data().toString(), "All Scales");
      EXPECT_EQ(view->model()->index(2, 0).data().toString(), "10.0.0.3");
      EXPECT_EQ(view->currentIndex().row(), 0);
      SaveScreenshot(d, "netlink_SelectScale");
      EXPECT_EQ(framework::ui::test::TabChain(d),
                QStringList({QString::number(CSelectScaleDlg::kList), QStringLiteral("1"), QStringLiteral("2")}));
      view->setCurrentIndex(view->model()->index(2, 0));
      Click(d, CSelectScaleDlg::kSelect);
    }});
    ASSERT_TRUE(list.SelectScales(targets, true, chooser));
  }
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].m_ScaleId, 3);
  EXPECT_EQ(targets[0].m_LinkId, 3);
  Script script({Press(result::Cancel)});
  // Cancel must leave the targets alone, so scale 3 from the first call is still there.
  EXPECT_FALSE(list.SelectScales(targets, false, chooser));
  EXPECT_EQ(targets[0].m_ScaleId, 3);
}

// --- FTP folders ----------------------------------------------------------------------------------------------

TEST(FtpFolderDialogs, AddEditDeleteAndTheRememberedRow) {
  std::vector<CFtpFolder> folders(2);
  folders[0].m_Name = "Deli";
  folders[0].m_Path = "/srv/ftp/deli";
  folders[1].m_Name = "Bakery";
  folders[1].m_Path = "/srv/ftp/bakery";
  size_t remembered = 1;
  FileChooser files({framework::ui::FileDialog::Answer{"/srv/ftp/meat/any.bin", 1}});
  {
    Script script({
        [&](Dialog& d) {
          EXPECT_EQ(d.windowTitle(), "Select FTP Folder");
          auto& list = static_cast<CFtpFoldersDlg&>(d);
          auto* view = d.ControlAs<QTableView>(CFtpFoldersDlg::kList);
          EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "Name");
          EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal).toString(), "Path");
          EXPECT_EQ(list.selectedRows(), std::vector<size_t>{1}) << "the row chosen last time";
          SaveScreenshot(d, "netlink_SelectFtpFolder");
          Click(d, CFtpFoldersDlg::kAdd);
          ASSERT_EQ(folders.size(), 3u);
          EXPECT_EQ(list.selectedRows(), std::vector<size_t>{2});
          Click(d, CFtpFoldersDlg::kEdit);
          EXPECT_EQ(folders[2].m_Name, "Meat counter");
          // Deleting row 0 moves the others up: Bakery becomes row 0 and the new Meat counter,
          // formerly row 2, becomes row 1. The row chosen next, and the index returned, refer to
          // this shortened list.
          view->selectRow(0);
          Click(d, CFtpFoldersDlg::kDelete);
          EXPECT_EQ(folders.size(), 2u);
          view->selectRow(1);
          Click(d, result::Ok);
        },
        [&](Dialog& d) {
          EXPECT_EQ(d.windowTitle(), "Specify FTP Folder Path");
          SaveScreenshot(d, "netlink_SpecifyFtpFolderPath");
          Type(d, CFtpFolderPathDlg::kName, "Meat");
          Click(d, CFtpFolderPathDlg::kSelect);
          ASSERT_EQ(files.requests().size(), 1u);
          EXPECT_EQ(files.requests()[0].title, "Select any file in the FTP folder");
          EXPECT_EQ(files.requests()[0].defaultExt, "bin");
          // The dialog asks for a file but keeps its folder: from /srv/ftp/meat/any.bin the name
          // is dropped and /srv/ftp/meat remains.
          EXPECT_EQ(TextOf(d, CFtpFolderPathDlg::kPath), "/srv/ftp/meat");
          Click(d, result::Ok);
        },
        [](Dialog& d) {
          EXPECT_EQ(TextOf(d, CFtpFolderPathDlg::kName), "Meat");
          Type(d, CFtpFolderPathDlg::kName, "Meat counter");
          Click(d, result::Ok);
        },
    });
    const auto rows = ChooseFtpFolders(folders, true, remembered);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, std::vector<size_t>{1});
  }
  EXPECT_EQ(remembered, 1u);
  EXPECT_EQ(folders[1].m_Path, "/srv/ftp/meat");
  // The nested path dialog opened by Add takes the second step and is cancelled first; then the
  // outer step goes on and cancels the list. Neither may leave a new folder behind, so the count
  // stays at 2.
  Script script({[](Dialog& d) {
    Click(d, CFtpFoldersDlg::kAdd);
    Click(d, result::Cancel);
  },
                 Press(result::Cancel)});
  EXPECT_FALSE(ChooseFtpFolders(folders, false, remembered));
  EXPECT_EQ(folders.size(), 2u);
}

// --- Number entry -----------------------------------------------------------------------------------------------

TEST(NumberEntryDlg, RangeAndDeleteAll) {
  struct Case {
    CNumberEntryDlg::Kind kind;
    bool showAll, tickAll;
    QString typed;
    bool accepted;
    uint32_t number;
  };
  // With the range 10 to 15, the values 9 and 16 lie just outside either end and are refused,
  // while 15 shows that the upper limit is included. With the delete all box ticked the typed 999
  // is not checked, and the number returned is 0.
  const std::vector<Case> cases = {
      {CNumberEntryDlg::LabelFormat, true, false, "12", true, 12},
      {CNumberEntryDlg::LabelFormat, true, false, "16", false, 0},
      {CNumberEntryDlg::LabelFormat, true, false, "9", false, 0},
      {CNumberEntryDlg::LabelFormat, true, true, "999", true, 0},
      {CNumberEntryDlg::FieldTitle, false, false, "15", true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    CNumberEntryDlg dlg(c.kind, {10, 15}, c.showAll);
    MessageRecorder messages;
    bool stayed = false;
    Script script({[&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), c.kind == CNumberEntryDlg::LabelFormat ? "Specify Label Format Number"
                                                                        : "Specify Field Title Number");
      EXPECT_EQ(d.Control(CNumberEntryDlg::kDeleteAll)->isVisible(), c.showAll);
      if (c.showAll && !c.tickAll) SaveScreenshot(d, "netlink_SpecifyLabelFormatNumber");
      if (c.kind == CNumberEntryDlg::FieldTitle) SaveScreenshot(d, "netlink_SpecifyFieldTitleNumber");
      Type(d, CNumberEntryDlg::kNumber, c.typed);
      if (c.tickAll) {
        Click(d, CNumberEntryDlg::kDeleteAll);
        EXPECT_FALSE(Enabled(d, CNumberEntryDlg::kNumber));
      }
      Click(d, result::Ok);
      stayed = d.isVisible();
      // A refused number leaves the dialog open, so it is cancelled here to let Exec return; that
      // also makes the result differ from Ok, as the check on r expects.
      if (stayed) Click(d, result::Cancel);
    }});
    const int r = dlg.Exec();
    EXPECT_EQ(r == result::Ok, c.accepted);
    EXPECT_EQ(stayed, !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(dlg.number(), c.number);
    }
  }
}

// --- Recieve Data from Scale --------------------------------------------------------------------------------------

TEST(ReceiveDataDlg, EnablesFollowTheTicksAndOkChecksTheChoice) {
  ReceiveOptions none;
  {
    CReceiveDataDlg dlg(none, 10, {10, 15});
    // The answers are used in this order: nothing ticked, number 16 out of range, then the
    // question about formats without titles, answered No and on the next OK Yes. That makes the 4
    // messages counted at the end.
    MessageRecorder messages({result::Ok, result::Ok, result::No, result::Yes});
    Script script({[&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Recieve Data from Scale");
      EXPECT_FALSE(Enabled(d, CReceiveDataDlg::kAllFormats)) << "until Label formats is ticked";
      EXPECT_FALSE(Enabled(d, CReceiveDataDlg::kFormatNo));
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(messages.texts(), QStringList{QString::fromStdString(LinkDialogMessage(62067))});
      Click(d, CReceiveDataDlg::kFormats);
      EXPECT_TRUE(Enabled(d, CReceiveDataDlg::kAllFormats));
      EXPECT_TRUE(Enabled(d, CReceiveDataDlg::kFormatNo));
      Type(d, CReceiveDataDlg::kFormatNo, "16");
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible()) << "format number outside 10..15";
      // The field still contains 16, which was refused a moment ago. Ticking all formats disables
      // it and takes it out of the check, so the next OK gets as far as the question about titles.
      Click(d, CReceiveDataDlg::kAllFormats);
      EXPECT_FALSE(Enabled(d, CReceiveDataDlg::kFormatNo));
      SaveScreenshot(d, "netlink_RecieveDataFromScale");
      Click(d, result::Ok);  // formats without titles: No stays
      EXPECT_TRUE(d.isVisible());
      Click(d, result::Ok);  // Yes
    }});
    ASSERT_EQ(dlg.Exec(), result::Ok);
    EXPECT_TRUE(dlg.options().formats);
    EXPECT_TRUE(dlg.options().allFormats);
    EXPECT_EQ(messages.texts().size(), 4);
  }
  ReceiveOptions titles;
  titles.titles = true;
  titles.logos = true;
  titles.logoNo = 7;
  // The options passed in ask for titles, but model 9 does not offer them: the tick is removed on
  // opening and stays out of the result. The logo number 7 is carried through unchanged.
  CReceiveDataDlg dlg(titles, 9, {10, 15});
  Script script({[&](Dialog& d) {
    EXPECT_FALSE(d.ControlAs<QCheckBox>(CReceiveDataDlg::kTitles)->isChecked()) << "model 9 has no titles";
    EXPECT_FALSE(Enabled(d, CReceiveDataDlg::kTitles));
    EXPECT_EQ(TextOf(d, CReceiveDataDlg::kLogoNo), "7");
    Click(d, result::Ok);
  }});
  ASSERT_EQ(dlg.Exec(), result::Ok);
  EXPECT_FALSE(dlg.options().titles);
  EXPECT_EQ(dlg.options().logoNo, 7u);
  CReceiveDataDlg cancelled(titles, 10, {10, 15});
  // This script replaces the responder of the one above, which is still in scope. That works
  // because the earlier script has already used its single step; any step it still held could no
  // longer run.
  Script again({Press(result::Cancel)});
  EXPECT_EQ(cancelled.Exec(), result::Cancel);
}

// --- Scale Communications Status ---------------------------------------------------------------------------------

TEST(CommsStatusDlg, TestsOnOpeningAndTestEnableDisableTheSelectedRows) {
  testing::NetSite site;
  site.Add(10);
  site.Add(10);
  site.list.m_Links[1]->m_Enabled = false;
  site.Start();
  UseQtProgressDialog(site.list);
  // The text is read from the model behind the tree, by row and column. Rows follow the order of
  // the links; in the checks below column 1 tells whether a link is enabled and column 2 whether
  // its scale is connected.
  auto cell = [](Dialog& d, int row, int column) {
    return d.ControlAs<QTreeView>(CCommsStatusDlg::kList)->model()->index(row, column).data().toString();
  };
  CCommsStatusDlg dlg(site.list, &site.doc);
  Script script({[&](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Scale Communications Status");
    auto& status = static_cast<CCommsStatusDlg&>(d);
    ASSERT_EQ(status.rows().size(), 2u);
    EXPECT_EQ(cell(d, 0, 0), "Scale 1");
    EXPECT_EQ(cell(d, 0, 1), "Yes");
    EXPECT_EQ(cell(d, 0, 2), "Yes") << "tested when the dialog opened";
    EXPECT_EQ(cell(d, 1, 1), "No");
    EXPECT_EQ(cell(d, 1, 2), "No");
    SaveScreenshot(d, "netlink_ScaleCommunicationsStatus");
    // Row 1 is the link disabled before the start, so the test has to reach a scale that the
    // opening test left unconnected. Its enabled state must come back as it was, while the
    // connection found is kept in the scale.
    status.SelectRows({1});
    Click(d, CCommsStatusDlg::kTest);
    EXPECT_EQ(cell(d, 1, 1), "No") << "disabled again after its test";
    EXPECT_TRUE(site.list.m_Links[1]->m_Scales[0]->m_Connected);
    Click(d, CCommsStatusDlg::kEnable);
    EXPECT_EQ(cell(d, 1, 1), "Yes");
    EXPECT_EQ(cell(d, 1, 2), "Yes");
    status.SelectRows({0, 1});
    Click(d, CCommsStatusDlg::kDisable);
    EXPECT_EQ(cell(d, 0, 1), "No");
    EXPECT_EQ(cell(d, 1, 1), "No");
    Click(d, CCommsStatusDlg::kClose);
  }});
  dlg.Exec();
  // The dialog works on the links of the list it was given, so Disable still holds after it has
  // closed.
  EXPECT_FALSE(site.list.m_Links[0]->m_Enabled);
}

}  // namespace
}  // namespace netlink::ui
