// A new user's first start, through the windows: no setup file, the wizard
// receives the sample shop from a simulated scale that was started first and
// keeps offering, the main frame opens, Edit PLU shows the price, the PLU
// List report prints readable text, the keysheet is white with black text
// and a key can be given a PLU. Then what a user meets on the way: a
// database that cannot be made in the wizard, a file that is not a
// database, a store name typed in double-byte characters.
#include <QAbstractButton>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "DmFixture.h"
#include "datamanager/ui/BrimvaleApp.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/StoreRec.h"
#include "datamanager/ui/DmPage.h"
#include "datamanager/ui/EditPluDlg.h"
#include "datamanager/ui/InstallWiz.h"
#include "datamanager/ui/ZentaKbdView.h"
#include "datamanager/ui/PluListCtrl.h"
#include "datamanager/ui/DorrickZentaView.h"
#include "datamanager/ui/PrintView.h"
#include "framework/ui/Printing.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "linkprotocol/ui/CommsDialogs.h"
#include "scalesim/SimScale.h"
#include "scalesim/SimScript.h"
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

void Click(Dialog& d, int id) {
  auto* b = d.ControlAs<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  ASSERT_TRUE(b->isEnabled()) << id;
  QTest::mouseClick(b, Qt::LeftButton);
}

// The menu bar's item "menu > item", as a user picks it.
void Pick(QMainWindow& frame, const QString& menu, const QString& item) {
  ASSERT_TRUE(framework::ui::test::TriggerMenu(*frame.menuBar(), {menu, item}))
      << menu.toStdString() << " > " << item.toStdString();
}

// The page's own widget inside the frame's page.
template <class T>
T* PageOf(datamanager::ui::CMainFrame& frame, int page) {
  QWidget* p = frame.Page(page);
  if (!p) return nullptr;
  if (auto* self = dynamic_cast<T*>(p)) return self;
  for (QWidget* w : p->findChildren<QWidget*>())
    if (auto* t = dynamic_cast<T*>(w)) return t;
  return nullptr;
}

// Characters typed one by one, as a keyboard with that layout sends them.
void TypeText(QWidget* w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &release);
  }
}

linkprotocol::LinkTimeouts Patient() {
  linkprotocol::LinkTimeouts t;
  t.ackTimeout = 20s;
  t.handshakeTimeout = 60s;
  t.closeWait = 60s;
  return t;
}

// The sample shop of scalesim/samples, played by a scale that offers its
// first record until the program answers, as `scalesim serial --send` does.
std::unique_ptr<scalesim::SimScale> SampleScale(std::string& port) {
  scalesim::SimConfig cfg;
  cfg.role = scalesim::SimConfig::Sender;
  cfg.offerTries = 0;
  std::string error;
  EXPECT_TRUE(scalesim::LoadSimScript(std::string(SCALE_SOURCE_DIR) + "/scalesim/samples/shop.txt", cfg.script, error))
      << error;
  auto transport = std::make_unique<scalesim::PtyTransport>();
  port = transport->Address();
  return std::make_unique<scalesim::SimScale>(std::move(transport), cfg);
}

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  EXPECT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The wizard's pages as a user walks them: Next to the port page, the
// pseudo-terminal typed as COM1's device, Next to the receive page.
void WalkToReceivePage(Dialog& d, const std::string& port) {
  Click(d, CInstallWiz::kNextId);
  Click(d, CInstallWiz::kNextId);
  auto* device = d.findChild<QLineEdit*>("portDevice");
  ASSERT_NE(device, nullptr);
  device->setText(QString::fromStdString(port));
  Click(d, CInstallWiz::kNextId);
  ASSERT_EQ(qobject_cast<CInstallWiz*>(&d)->CurrentPage(), 4);
}

}  // namespace

TEST(FirstStart, ANewUserReceivesTheSampleShopAndWorksWithIt) {
  ShopFolder fresh;  // no setup file, no database
  std::string port;
  auto sim = SampleScale(port);
  sim->Start();  // started first, as the README has it
  auto frame = fresh.Open(false, false);
  frame->Model().Rs232().SetTimeouts(Patient());
  const fs::path db = fresh.dir / "SHOP.zdb";
  FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(db.string()), 1}});
  MessageRecorder messages;
  Dialog::SetResponder([&](Dialog& d) {
    if (auto* w = qobject_cast<CInstallWiz*>(&d)) {
      WalkToReceivePage(d, port);
      Click(d, CInstallWiz::kNextId);
      EXPECT_EQ(w->CurrentPage(), 5);
      Click(d, CInstallWiz::kFinishId);
    } else if (qobject_cast<lui::CStartCommsDlg*>(&d)) {
      Click(d, result::Ok);
    } else if (d.objectName() == "229") {
      EXPECT_EQ(d.ControlAs<QLineEdit>(1033)->text(), "CORNER SHOP");
      Click(d, result::Ok);
    }
  });
  const bool started = frame->Start();
  Dialog::SetResponder({});
  ASSERT_TRUE(started) << messages.texts().join(" | ").toStdString();
  ASSERT_TRUE(sim->Wait(60s));
  EXPECT_EQ(sim->GetOutcome(), scalesim::SimScale::Completed);
  EXPECT_EQ(frame->Doc().Table(21)->GetRecordCount(), 20u);
  frame->resize(1000, 700);
  frame->show();
  QApplication::processEvents();

  // Edit PLU of PLU 1 shows its price, in pounds and pence.
  auto* plus = PageOf<datamanager::ui::CDorrickZentaView>(*frame, kPagePlu);
  ASSERT_NE(plus, nullptr);
  plus->List().NumberBox()->setFocus();
  QTest::keyClick(plus->List().NumberBox(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(plus->List().NumberBox(), "1");
  QApplication::processEvents();
  ASSERT_NE(plus->List().Model().GetSelectedPlu(), nullptr);
  ASSERT_EQ(plus->List().Model().GetSelectedPlu()->m_Key, 1u);
  QString price;
  bool shown = false;
  Dialog::SetResponder([&](Dialog& d) {
    auto* edit = dynamic_cast<datamanager::ui::CEditPluDlg*>(&d);
    if (!edit) return;
    shown = true;
    SaveScreenshot(d, "brimvale_FirstStart_EditPlu");
    for (const auto& cell : edit->Model().Grid())
      if (cell.def->m_FieldId == 1010) {
        auto* e = d.ControlAs<QLineEdit>(cell.controlId);
        if (e) price = e->text();
      }
    Click(d, result::Cancel);
  });
  auto* editButton = plus->findChild<QAbstractButton*>("32806");
  ASSERT_NE(editButton, nullptr);
  ASSERT_TRUE(editButton->isEnabled());
  QTest::mouseClick(editButton, Qt::LeftButton);
  Dialog::SetResponder({});
  EXPECT_TRUE(shown);
  EXPECT_EQ(price.trimmed(), "2.49");

  // The PLU List report's first page: the PLU names in a legible size.
  QToolButton* listTab = frame->findChild<QToolButton*>(QString::number(PageInfoOf(kPagePluList).command));
  ASSERT_NE(listTab, nullptr);
  QTest::mouseClick(listTab, Qt::LeftButton);
  ASSERT_EQ(frame->CurrentPage(), kPagePluList);
  auto* report = PageOf<datamanager::ui::ReportPage>(*frame, kPagePluList);
  ASSERT_NE(report, nullptr);
  SaveScreenshot(*frame, "brimvale_FirstStart_PluListReport_Page");
  QTemporaryDir tmp;
  const QString pdf = tmp.filePath("plulist.pdf");
  ASSERT_TRUE(report->View().PrintToPdf(pdf));
  const QString text = RunTool("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
  for (const char* name : {"PLU List Report", "BANANAS", "APPLES GALA", "2.49"})
    EXPECT_TRUE(text.contains(name)) << name << "\n" << text.toStdString();
  // The text is 9 points high: pdftotext's boxes give each word's height.
  const QString boxes = RunTool("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
  const QRegularExpression word(R"re(<word xMin="[\d.]+" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">BANANAS<)re");
  const auto m = word.match(boxes);
  ASSERT_TRUE(m.hasMatch()) << boxes.left(2000).toStdString();
  EXPECT_GT(m.captured(2).toDouble() - m.captured(1).toDouble(), 6.0);
  if (const char* dir = std::getenv("SCALE_SCREENSHOTS"))
    RunTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf,
                     QString::fromUtf8(dir) + "/brimvale_FirstStart_PluListReport"});

  // The keysheet: white keys, and a key given PLU 1 in Key Template Settings.
  QToolButton* keysTab = frame->findChild<QToolButton*>(QString::number(PageInfoOf(kPageKeyboard).command));
  ASSERT_NE(keysTab, nullptr);
  QTest::mouseClick(keysTab, Qt::LeftButton);
  ASSERT_EQ(frame->CurrentPage(), kPageKeyboard);
  auto* keys = PageOf<datamanager::ui::KbdPage>(*frame, kPageKeyboard);
  ASSERT_NE(keys, nullptr);
  datamanager::ui::CZentaKbdView& view = keys->View();
  QImage sheet(900, 500, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    view.DrawPrintedSheet(p, sheet.rect(), 72, 72, false);
  }
  const TwipRect k = view.Model().Geometry().GetKeyRect(0, 0, 0);
  const QPoint centre(int((k.left + k.right) / 2 * 72 / 1440.0), int(-(k.top + k.bottom) / 2 * 72 / 1440.0));
  EXPECT_EQ(sheet.pixel(centre) & 0xFFFFFF, 0xFFFFFFu) << "the printed key face is white";
  int opened = 0;
  QStringList meanings;
  Dialog::SetResponder([&](Dialog& d) {
    if (d.ControlAs<QComboBox>(1094) == nullptr) return;
    ++opened;
    auto* type = d.ControlAs<QComboBox>(1094);
    for (int i = 0; i < type->count(); ++i) meanings << type->itemText(i);
    const int plu = type->findText("PLU");
    ASSERT_GE(plu, 0);
    type->setCurrentIndex(plu);
    emit type->activated(plu);
    auto* data = d.ControlAs<QLineEdit>(1095);
    ASSERT_TRUE(data->isEnabled());
    data->setText("1");
    SaveScreenshot(d, "brimvale_FirstStart_KeyTemplate");
    Click(d, result::Ok);
  });
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.CellClientRect(0).center());
  Dialog::SetResponder({});
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(meanings.contains("PLU")) << meanings.join(',').toStdString();
  ASSERT_NE(view.Model().Upper(0), nullptr);
  EXPECT_EQ(view.Model().Upper(0)->GetType(), 1);
  EXPECT_EQ(view.Model().Upper(0)->GetKeyData(), 1u);
  sim->Stop();
}

// Started with "d" in an empty folder, the program makes its untitled
// database at once: no wizard, and the setup-editing commands allowed.
TEST(FirstStart, TheSetupSwitchStartsWithoutTheWizard) {
  for (const char* sw : {"d", "/D"}) {
    SCOPED_TRACE(sw);
    ShopFolder fresh;
    MessageRecorder messages;
    QStringList dialogs;
    Dialog::SetResponder([&](Dialog& d) {
      dialogs << d.windowTitle();
      d.EndDialog(result::Cancel);
    });
    datamanager::ui::CBrimvaleApp app;
    const bool started = app.InitInstance({QString::fromLatin1(sw)}, fresh.dir);
    Dialog::SetResponder({});
    ASSERT_TRUE(started) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(" | ").toStdString();
    EXPECT_TRUE(app.SetupEditing());
    ASSERT_NE(app.Frame(), nullptr);
    EXPECT_TRUE(fs::exists(fresh.dir / "UNTITLED.ZDB"));
    app.Frame()->close();
  }
}

// A database the wizard cannot make leaves the wizard on its receive page
// with what it received: Next asks for another name, without a second
// receive, and the shop is in the database made then.
TEST(FirstStart, TheWizardGoesOnWhenTheDatabaseCannotBeMade) {
  ShopFolder fresh;
  std::string port;
  auto sim = SampleScale(port);
  sim->Start();
  auto frame = fresh.Open(false, false);
  frame->Model().Rs232().SetTimeouts(Patient());
  const fs::path bad = fresh.dir / "no such folder" / "SHOP.zdb";
  const fs::path good = fresh.dir / "SHOP.zdb";
  FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(bad.string()), 1},
                     framework::ui::FileDialog::Answer{QString::fromStdString(good.string()), 1}});
  MessageRecorder messages;
  int receives = 0, pageAfterFailure = 0;
  Dialog::SetResponder([&](Dialog& d) {
    if (auto* w = qobject_cast<CInstallWiz*>(&d)) {
      WalkToReceivePage(d, port);
      Click(d, CInstallWiz::kNextId);
      pageAfterFailure = w->CurrentPage();
      Click(d, CInstallWiz::kNextId);
      EXPECT_EQ(w->CurrentPage(), 5);
      Click(d, CInstallWiz::kFinishId);
    } else if (qobject_cast<lui::CCommsProgressDlg*>(&d)) {
      ++receives;
    } else if (qobject_cast<lui::CStartCommsDlg*>(&d)) {
      Click(d, result::Ok);
    } else if (d.objectName() == "229") {
      Click(d, result::Ok);
    }
  });
  const bool started = frame->Start();
  Dialog::SetResponder({});
  sim->Stop();
  ASSERT_TRUE(started) << messages.texts().join(" | ").toStdString();
  EXPECT_EQ(pageAfterFailure, 4) << messages.texts().join(" | ").toStdString();
  EXPECT_EQ(receives, 1);
  EXPECT_EQ(files.requests().size(), 2u);
  const auto ids = messages.ids();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 62047u), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 62043u), 1);
  const QString texts = messages.texts().join(" | ");
  EXPECT_TRUE(texts.contains("Error saving database!\n" + QString::fromStdString(bad.string()))) << texts.toStdString();
  EXPECT_EQ(frame->Doc().Title(), "SHOP.zdb");
  EXPECT_EQ(frame->Doc().Table(21)->GetRecordCount(), 20u);
  EXPECT_FALSE(fs::exists(fresh.dir / "UNTITLED.ZDB"));
}

// File > Change Database on a text file: the program's own words, the Open
// dialog again, and the shop's database still open after Cancel.
TEST(FirstStart, AFileThatIsNotADatabaseIsSaidToBeOne) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  const fs::path notes = shop.dir / "notes.zdb";
  std::ofstream(notes) << "shopping list\nbananas\napples\n";
  FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(notes.string()), 1}});
  MessageRecorder messages;
  Pick(*frame, "File", "Change Database");
  ASSERT_FALSE(messages.texts().isEmpty());
  EXPECT_EQ(messages.texts().front(),
            "Cannot open database.\nThe database file is not a recognized Brimvale database format.");
  EXPECT_EQ(files.requests().size(), 2u);  // the Open dialog again, cancelled
  EXPECT_EQ(frame->Doc().Title(), "SHOP.zdb");
  EXPECT_EQ(frame->Doc().Table(21)->GetRecordCount(), 3u);
}

// With a double-byte character set the store name takes 96 bytes: 48
// Chinese characters, the ones typed after them refused, and OK keeps what
// shows.
TEST(FirstStart, StoreNameIsLimitedInBytesOfTheScalesCodePage) {
  ShopFolder shop;
  shop.MakeShop();
  auto frame = shop.Open();
  frame->Model().Settings().SetCharSet(1);  // Chinese (Simple), GB
  frame->Model().BuildScaleFonts();
  QString shownName;
  Dialog::SetResponder([&](Dialog& d) {
    if (d.objectName() != "229") return;
    auto* name = d.ControlAs<QLineEdit>(1033);
    name->selectAll();
    TypeText(name, QString(60, QChar(0x4E2D)));  // 60 x "middle"
    shownName = name->text();
    Click(d, result::Ok);
  });
  Pick(*frame, "Scale", "Store Name & Address...");
  Dialog::SetResponder({});
  EXPECT_EQ(shownName, QString(48, QChar(0x4E2D)));
  auto* rec = dynamic_cast<CStoreRec*>(frame->Doc().Table(23)->GetRecord(1));
  ASSERT_NE(rec, nullptr);
  std::string gb;
  for (int i = 0; i < 48; ++i) gb += "\xD6\xD0";
  EXPECT_EQ(rec->GetName(), gb);
}
