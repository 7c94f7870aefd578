// Transfers through the windows against the simulated scale over a
// pseudo-terminal: the first start's install wizard receiving a scale's data
// into a new database, and the comms page sending everything and receiving
// it back into a new database, the same records byte for byte.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include "DmFixture.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/InstallWiz.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "linkprotocol/ui/CommsDialogs.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimTransport.h"

using namespace dmui;
using namespace datamanager;
using namespace std::chrono_literals;
using datamanager::ui::CInstallWiz;
using framework::ui::Dialog;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
namespace result = framework::ui::result;
namespace lui = linkprotocol::ui;

namespace {

using doctest::Stored;
using doctest::StoredScript;

// Uses click(), which needs no mouse position but does nothing on a disabled button, so callers
// check the outcome afterwards. A failed assertion here leaves only this helper; the caller goes
// on.
void Click(Dialog& d, int id) {
  auto* b = d.ControlAs<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  b->click();
}

// The worker waits on the window thread; on a busy machine that may take
// long, so the handshake allows far more than any run needs.
linkprotocol::LinkTimeouts Patient() {
  linkprotocol::LinkTimeouts t;
  t.ackTimeout = 20s;
  t.handshakeTimeout = 60s;
  t.closeWait = 60s;
  return t;
}

// The address goes out through port before the transport is moved into the scale, since the local
// pointer is null afterwards. The scale comes back not yet started: callers first give the port to
// the link and choose themselves when to call Start().
std::unique_ptr<scalesim::SimScale> Scale(scalesim::SimConfig::Role role, Stored script, std::string& port) {
  auto transport = std::make_unique<scalesim::PtyTransport>();
  port = transport->Address();
  scalesim::SimConfig cfg;
  cfg.role = role;
  cfg.script = std::move(script);
  cfg.startDelay = 300ms;
  return std::make_unique<scalesim::SimScale>(std::move(transport), cfg);
}

// The shop's records as a sending scale plays them (sent without windows).
Stored ShopScript(ShopFolder& shop) {
  doctest::TestFrame frame(shop.dir);
  frame.settings = AllOptions();
  frame.settings.SetMaxPluNumber(999999);
  doctest::ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions returning void
  // and this one returns the script.
  EXPECT_TRUE(doc.OpenDatabase(shop.db));
  std::string port;
  auto sim = Scale(scalesim::SimConfig::Receiver, {}, port);
  frame.link.m_strPort = port;
  frame.link.SetTimeouts(Patient());
  // The order counts here: the link has its port and timeouts and the receiver is running before
  // SendData uses them, and the receiver is stopped before its stored records are read.
  sim->Start();
  doc.SendData(0);
  sim->Stop();
  Stored script = StoredScript(*sim);
  // Closed before returning, because the first test opens the same database again in ShopDump.
  doc.OnCloseDocument();
  return script;
}

// Reads the records through a document of its own, without windows or a link, and closes it so
// that the same database can be opened again afterwards.
Dump ShopDump(ShopFolder& shop) {
  doctest::TestFrame frame(shop.dir);
  frame.settings = AllOptions();
  doctest::ScriptedUi ui;
  CDorrickZentaDoc doc(frame, ui);
  EXPECT_TRUE(doc.OpenDatabase(shop.db));
  Dump d = DumpOf(doc);
  doc.OnCloseDocument();
  return d;
}

// The kinds that travel: the production tables come only from a scale.
Dump Sent(Dump d) {
  // Works on a copy, so the caller's dump keeps its records. Both sides of a comparison go through
  // here: dropping tables 28 and 49 from just one would make the sizes differ. The order of the
  // rest is kept.
  std::erase_if(d, [](const auto& r) { return std::get<0>(r) == 28 || std::get<0>(r) == 49; });
  return d;
}

// Compares position by position, so both dumps must list their records in the same order. The size
// check is fatal because got[i] would otherwise run past the end of a shorter dump. Element 0 is
// the table, 1 the key and 2 the contents.
void ExpectSame(const Dump& got, const Dump& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(std::get<0>(got[i]), std::get<0>(want[i])) << i;
    EXPECT_EQ(std::get<1>(got[i]), std::get<1>(want[i])) << i;
    EXPECT_EQ(std::get<2>(got[i]), std::get<2>(want[i]))
        << "table " << std::get<0>(want[i]) << " key " << std::get<1>(want[i]);
  }
}

}  // namespace

// Nearly everything happens inside frame->Start(): the dialogs it opens go to the responder, which
// clicks through the wizard, cancels the first transfer and lets the scale send in the second. The
// flags and counters set on the way are checked after Start() has returned.
TEST(DmTransfers, FirstStartWizardReceivesTheScalesDataIntoANewDatabase) {
  ShopFolder source;
  source.MakeShop();
  const Stored script = ShopScript(source);
  ASSERT_FALSE(script.empty());
  const Dump want = Sent(ShopDump(source));

  ShopFolder fresh;  // no setup file, no database: a first start
  std::string port;
  auto sim = Scale(scalesim::SimConfig::Sender, script, port);
  auto frame = fresh.Open(false, false);
  frame->Model().Rs232().SetTimeouts(Patient());
  // A port other than COM1, so that the later check for COM1 proves that the wizard changed it.
  frame->Model().Rs232().m_strPort = "COM7";
  const fs::path newDb = fresh.dir / "NEWSHOP.zdb";
  FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(newDb.string()), 1}});
  MessageRecorder messages;
  int wizardRuns = 0, progressRuns = 0;
  bool stayedOnFour = false, portForced = false;
  Dialog::SetResponder([&](Dialog& d) {
    if (auto* w = qobject_cast<CInstallWiz*>(&d)) {
      ++wizardRuns;
      SaveScreenshot(d, "brimvale_Wizard1");
      Click(d, CInstallWiz::kNextId);
      SaveScreenshot(d, "brimvale_Wizard2");
      Click(d, CInstallWiz::kNextId);
      portForced = frame->Model().Rs232().m_strPort == "COM1";
      auto* device = d.findChild<QLineEdit*>("portDevice");
      ASSERT_NE(device, nullptr);
      // The device field gets the pseudo-terminal's address, so the transfer reaches the simulated
      // scale and not a real serial port.
      device->setText(QString::fromStdString(port));
      SaveScreenshot(d, "brimvale_Wizard3");
      Click(d, CInstallWiz::kNextId);
      SaveScreenshot(d, "brimvale_Wizard4");
      Click(d, CInstallWiz::kNextId);
      // Read after the first Next on page 4, whose transfer the responder cancelled in a nested
      // call: the wizard must still be on 4. The second Next runs the transfer to its end and
      // leads to page 5.
      stayedOnFour = w->CurrentPage() == 4;
      Click(d, CInstallWiz::kNextId);
      EXPECT_EQ(w->CurrentPage(), 5);
      EXPECT_FALSE(d.Control(CInstallWiz::kBackId)->isEnabled());
      SaveScreenshot(d, "brimvale_Wizard5");
      Click(d, CInstallWiz::kFinishId);
    } else if (qobject_cast<lui::CStartCommsDlg*>(&d)) {
      Click(d, result::Ok);
    } else if (qobject_cast<lui::CCommsProgressDlg*>(&d)) {
      // The first try is cancelled while the scale has not started.
      if (progressRuns++ == 0) {
        // The counter is compared before it is raised, so the first progress dialog sees 0 and is
        // cancelled, the second sees 1 and starts the scale, and the final count is 2. Escape
        // stands in when no Cancel button is visible.
        if (auto* b = d.ControlAs<QAbstractButton>(result::Cancel); b && b->isVisible())
          b->click();
        else
          QTest::keyClick(&d, Qt::Key_Escape);
      } else {
        // The scale starts sending once the operator sees the steps.
        sim->Start();
      }
    } else if (d.objectName() == "229") {
      Click(d, result::Ok);
    }
  });
  const bool started = frame->Start();
  // The responder refers to locals of this test and must be gone before they are. This and the
  // stop below come before the fatal check, so they also run when the start failed.
  Dialog::SetResponder({});
  sim->Stop();
  ASSERT_TRUE(started);
  EXPECT_EQ(wizardRuns, 1);
  EXPECT_TRUE(portForced);
  EXPECT_TRUE(stayedOnFour);
  EXPECT_EQ(progressRuns, 2);
  const auto ids = messages.ids();
  // Looks for the three message ids anywhere in the list; neither their order nor further messages
  // matter.
  EXPECT_NE(std::find(ids.begin(), ids.end(), 62043u), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 62042u), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 62044u), ids.end());
  EXPECT_EQ(frame->Doc().Title(), "NEWSHOP.zdb");
  EXPECT_EQ(frame->Model().LastDatabasePath(), newDb.string());
  ExpectSame(Sent(DumpOf(frame->Doc())), want);
  frame->close();
  // The port and its device are kept for the next start.
  EXPECT_TRUE(fs::exists(fresh.dir / "ZentaSetup.def"));
}

TEST(DmTransfers, CommsPageSendsAllAndReceivesItBackIntoANewDatabase) {
  ShopFolder shop;
  shop.MakeShop();
  // Taken before the main window opens the same database; ShopDump has closed its own document by
  // then.
  const Dump before = Sent(ShopDump(shop));
  auto frame = shop.Open();
  frame->Model().Rs232().SetTimeouts(Patient());
  ASSERT_TRUE(frame->ChoosePage(kPageComms));
  datamanager::ui::DmPage* comms = frame->Page(kPageComms);
  ASSERT_NE(comms, nullptr);
  // The page's buttons carry their command id as object name, so 1000 is found as "1000". An
  // unknown id gives null.
  auto button = [&](uint32_t id) { return comms->findChild<QAbstractButton*>(QString::number(id)); };
  ASSERT_TRUE(button(1000) && button(32776));
  EXPECT_TRUE(button(32809)->isVisible());
  EXPECT_TRUE(button(32822)->isVisible());

  std::string port;
  auto receiver = Scale(scalesim::SimConfig::Receiver, {}, port);
  frame->Model().Rs232().m_strPort = port;
  // The receiver runs before the send button is clicked, so that the sending side finds a partner.
  // The sender further down is started from the progress dialog instead.
  receiver->Start();
  bool progressSeen = false;
  {
    // The recorder lives in a block of its own, so the messages of the send and of the receive are
    // kept apart.
    MessageRecorder messages({result::Ok});
    Dialog::SetResponder([&](Dialog& d) {
      if (qobject_cast<lui::CSendModeDlg*>(&d)) {
        Click(d, lui::CSendModeDlg::kAdd);
        Click(d, result::Ok);
      } else if (qobject_cast<lui::CStartCommsDlg*>(&d)) {
        Click(d, result::Ok);
      } else if (qobject_cast<lui::CCommsProgressDlg*>(&d)) {
        if (!progressSeen) SaveScreenshot(d, "brimvale_SendProgress");
        progressSeen = true;
      }
    });
    // The click returns after the dialogs it opened have closed, so the message can be checked
    // straight away.
    QTest::mouseClick(button(1000), Qt::LeftButton);
    Dialog::SetResponder({});
    EXPECT_TRUE(messages.texts().contains("Data sent OK.")) << messages.texts().join('|').toStdString();
  }
  receiver->Stop();
  EXPECT_TRUE(progressSeen);
  const Stored script = StoredScript(*receiver);
  ASSERT_FALSE(script.empty());

  // A new scale means a new pseudo-terminal: port is overwritten here and has to be given to the
  // link again.
  auto sender = Scale(scalesim::SimConfig::Sender, script, port);
  frame->Model().Rs232().m_strPort = port;
  const fs::path copy = shop.dir / "COPY.zdb";
  FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(copy.string()), 1}});
  bool optionsSeen = false;
  {
    MessageRecorder messages;
    Dialog::SetResponder([&](Dialog& d) {
      if (qobject_cast<lui::CStartCommsDlg*>(&d)) {
        Click(d, result::Ok);
      } else if (qobject_cast<lui::CCommsProgressDlg*>(&d)) {
        SaveScreenshot(d, "brimvale_ReceiveProgress");
        sender->Start();
      } else if (d.objectName() == "160") {
        optionsSeen = true;
        Click(d, 1121);
        Click(d, result::Ok);
      }
    });
    QTest::mouseClick(button(32776), Qt::LeftButton);
    Dialog::SetResponder({});
  }
  sender->Stop();
  EXPECT_TRUE(optionsSeen);
  // This makes the comparison below meaningful: were the shop's own database still open, its
  // records would be compared with themselves and match without any transfer.
  EXPECT_EQ(frame->Doc().Title(), "COPY.zdb");
  ExpectSame(Sent(DumpOf(frame->Doc())), before);
  // The views were told: the comms page is still the showing page.
  EXPECT_EQ(frame->CurrentPage(), kPageComms);
}

// Cancel in the wizard ends the first start: no database is left behind and
// the program does not run.
TEST(DmTransfers, CancelledWizardEndsTheFirstStart) {
  ShopFolder fresh;
  auto frame = fresh.Open(false, false);
  int wizards = 0;
  Dialog::SetResponder([&](Dialog& d) {
    if (qobject_cast<CInstallWiz*>(&d)) {
      ++wizards;
      // One Next first, so the cancel comes from within the wizard and not from its opening page.
      Click(d, CInstallWiz::kNextId);
      Click(d, result::Cancel);
    }
  });
  const bool started = frame->Start();
  Dialog::SetResponder({});
  EXPECT_FALSE(started);
  EXPECT_EQ(wizards, 1);
  EXPECT_FALSE(fs::exists(fresh.dir / "UNTITLED.ZDB"));
}
