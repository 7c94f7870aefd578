// Each dialog of the frame and the document opened on the shop database,
// filled, confirmed and cancelled: OK stores, a failed check keeps the
// dialog open on its control, Cancel leaves everything as it was.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QMenuBar>
#include <QFontDialog>
#include <QTest>
#include <QTimer>

#include "DmFixture.h"
#include "datamanager/LabelSizesModel.h"
#include "datamanager/OptionsModel.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/StoreRec.h"
#include "datamanager/ui/DmDialogs.h"
#include "framework/ui/CommandRouter.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/testsupport/MenuPath.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "labelmodel/ui/PropValueDialogs.h"
#include "recorddb/ConfigTb.h"

using namespace dmui;
using namespace datamanager;
using framework::ui::Dialog;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;
namespace result = framework::ui::result;

namespace {

// Finds the button by id and clicks it. click() runs its handler before returning, so a dialog
// that the button opens has been answered and closed by the time the next statement runs. A failed
// ASSERT returns from this helper alone, and the calling step goes on.
void Click(Dialog& d, int id) {
  auto* b = d.ControlAs<QAbstractButton>(id);
  ASSERT_NE(b, nullptr) << id;
  b->click();
}
// Replaces the whole text of the edit rather than sending keys, so neither the focus nor the old
// contents matter, and the dialog checks the value when a later step confirms it.
void Type(Dialog& d, int id, const QString& text) {
  auto* e = d.ControlAs<QLineEdit>(id);
  ASSERT_NE(e, nullptr) << id;
  e->setText(text);
}

// Answers every dialog with fn (by its template name); one left open is
// cancelled and the test fails, so nothing hangs.
class Answer {
 public:
  explicit Answer(std::function<void(Dialog&)> fn) {
    // The callable is moved into the responder, so whatever a test captures by reference must
    // outlive the Answer. One callable serves nested dialogs as well, which is why some tests
    // branch on the template name.
    Dialog::SetResponder([fn = std::move(fn)](Dialog& d) {
      fn(d);
      if (d.isVisible()) {
        // ADD_FAILURE does not return, so the Cancel below still runs and ends the modal loop.
        ADD_FAILURE() << "dialog " << d.objectName().toStdString() << " left open";
        d.EndDialog(result::Cancel);
      }
    });
  }
  // Clears the responder instead of restoring an earlier one, so two Answers must not overlap; the
  // tests keep each in its own block or loop pass.
  ~Answer() { Dialog::SetResponder({}); }
};

// The frame is declared after the folder and so is destroyed first, while the database file it has
// open still has its folder.
struct Shop {
  ShopFolder folder;
  std::unique_ptr<CMainFrame> frame;
  explicit Shop(bool setupEditing = false) {
    folder.MakeShop();
    frame = folder.Open(setupEditing);
  }
  // Returns once the modal dialog has been answered. The result tells that the command was
  // handled, not that it was confirmed: the cancelled runs below expect true as well.
  bool Run(uint32_t id) { return frame->router().Dispatch(id); }
  CScaleSettings& Settings() { return frame->Model().Settings(); }
};

}  // namespace

TEST(DmDialogs, OptionsStoreOnOkKeepOpenOnABadValueAndCancelKeepsEverything) {
  // The same checks run against both templates: 156 with setup editing, 243 without it. Control
  // 1034 shows in the first alone, 1033 in both.
  for (bool setupEditing : {false, true}) {
    SCOPED_TRACE(setupEditing);
    Shop shop(setupEditing);
    // OK with a new highest PLU and nutrition off: stored, menus follow.
    {
      Answer a([&](Dialog& d) {
        EXPECT_EQ(d.objectName(), setupEditing ? "156" : "243");
        EXPECT_EQ(d.windowTitle(), "Brimvale Options");
        EXPECT_EQ(d.Control(1034)->isVisible(), setupEditing);
        EXPECT_TRUE(d.Control(1033)->isVisible());
        SaveScreenshot(d, setupEditing ? "brimvale_Options_156" : "brimvale_Options_243");
        Type(d, 1033, "5000");
        d.ControlAs<QCheckBox>(1015)->setChecked(false);
        Click(d, result::Ok);
      });
      ASSERT_TRUE(shop.Run(32777));
    }
    EXPECT_EQ(shop.Settings().GetMaxPluNumber(), 5000u);
    EXPECT_FALSE(shop.Settings().GetUseNutrition());
    // Command 32809 must leave the menu bar through the dialog's OK alone, as the test does not
    // rebuild the menus itself.
    EXPECT_EQ(framework::ui::CommandRouter::FindAction(*shop.frame->menuBar(), 32809), nullptr);
    // A value out of range: the framework's message, the dialog stays with
    // the focus on the edit; then Cancel keeps the stored settings.
    {
      MessageRecorder messages;
      // Both flags are taken inside the step, before Cancel closes the dialog, and checked after
      // the command returns.
      bool stayed = false, focused = false;
      Answer a([&](Dialog& d) {
        Type(d, 1033, "12");
        // A second, valid change made beside the bad one. If the refused OK stored part of the
        // page, or Cancel kept it, the storage instructions check at the end would fail.
        d.ControlAs<QCheckBox>(1017)->setChecked(false);
        Click(d, result::Ok);
        stayed = d.isVisible();
        // Three ways to ask the same thing: a dialog whose window is not active has no
        // application-wide focus widget, but its own focusWidget() still names the control that
        // would get the focus.
        focused = QApplication::focusWidget() == d.Control(1033) || d.Control(1033)->hasFocus() ||
                  d.focusWidget() == d.Control(1033);
        Click(d, result::Cancel);
      });
      ASSERT_TRUE(shop.Run(32777));
      EXPECT_TRUE(stayed);
      EXPECT_TRUE(focused);
      ASSERT_EQ(messages.texts().size(), 1);
      EXPECT_TRUE(messages.texts()[0].contains("999")) << messages.texts()[0].toStdString();
    }
    EXPECT_EQ(shop.Settings().GetMaxPluNumber(), 5000u);
    EXPECT_TRUE(shop.Settings().GetUseStorageInstructions());
  }
}

TEST(DmDialogs, LabelSizesReadsTenthsAndRefusesShortLabels) {
  Shop shop;
  const uint16_t before = shop.Settings().GetSizeDescLength(1);
  {
    MessageRecorder messages;
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.objectName(), "161");
      SaveScreenshot(d, "brimvale_LabelSizes");
      // All six rows get the same range, 1 to 9999. The second OK accepts that, so overlapping
      // ranges are no reason for a refusal and the short label stays the one thing wrong at the
      // first.
      for (int r = 0; r < 6; ++r) {
        Type(d, LabelSizesModel::ControlId(r, LabelSizesModel::kFromPlu), "1");
        Type(d, LabelSizesModel::ControlId(r, LabelSizesModel::kToPlu), "9999");
      }
      Type(d, 1085, "25");
      // Lengths are typed in whole units with one decimal and stored in tenths: 25 becomes 250 and
      // 12.5 becomes 125. 4.9 would be 49, which is too short and is refused with message 62065.
      Type(d, 1086, "4.9");
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible());
      EXPECT_TRUE(d.Control(1086)->hasFocus() || d.focusWidget() == d.Control(1086));
      Type(d, 1086, "12.5");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(shop.Run(32811));
    // The whole list is compared, so the second OK must also pass without a message.
    EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62065u}));
  }
  EXPECT_EQ(shop.Settings().GetSizeDescLength(0), 250);
  EXPECT_EQ(shop.Settings().GetSizeDescLength(1), 125);
  EXPECT_EQ(shop.Settings().GetRangeLast(5), 9999u);
  {
    Answer a([&](Dialog& d) {
      // Would be stored as 990 if Cancel let it through; the check below still expects 250.
      Type(d, 1085, "99");
      Click(d, result::Cancel);
    });
    ASSERT_TRUE(shop.Run(32811));
  }
  EXPECT_EQ(shop.Settings().GetSizeDescLength(0), 250);
  (void)before;
}

TEST(DmDialogs, FieldDefinitionsMergeOnOkAndCancelDropsTheWorkingCopy) {
  Shop shop(true);
  // The reference is held across the three dialogs below, so OK has to change this very map and
  // not put another in its place.
  PluFieldMap& map = shop.frame->Model().PluFields();
  ASSERT_TRUE(map.empty());
  {
    // This callable is entered again while it is still running: Add in 132 opens 133, whose own
    // Add opens the property value dialog. Each inner dialog is finished before the outer Click
    // returns, so the list counts can be checked right after it.
    Answer a([&](Dialog& d) {
      if (d.objectName() == "132") {
        SaveScreenshot(d, "brimvale_FieldDefinitions");
        Click(d, 122);  // Add: Edit Field answers below
        EXPECT_EQ(d.ControlAs<QListWidget>(1003)->count(), 1);
        Click(d, result::Ok);
      } else if (d.objectName() == "133") {
        SaveScreenshot(d, "brimvale_EditField");
        Type(d, 1004, "Unit Price");
        d.ControlAs<QComboBox>(1013)->setCurrentIndex(5);  // field id 1010
        Type(d, 1051, "6");
        Type(d, 1067, "2");
        Type(d, 1049, "10");
        Type(d, 1050, "500");  // below the maximum: swapped
        // Button 1017 takes the default from the value list, so it is off while the list is empty.
        // Once a value exists it comes on and edit 1048 is locked, leaving the list as the source
        // of the default.
        EXPECT_FALSE(d.Control(1017)->isEnabled());
        Click(d, 122);  // a value: Set Property Value answers below
        auto* values = d.ControlAs<QListWidget>(1003);
        ASSERT_EQ(values->count(), 1);
        EXPECT_TRUE(d.Control(1017)->isEnabled());
        EXPECT_FALSE(d.Control(1048)->isEnabled());
        // The row has to be current before 1017 is clicked. Its value, 2, then appears in 1048 and
        // ends up as m_Default.
        values->setCurrentRow(0);
        Click(d, 1017);
        EXPECT_EQ(d.ControlAs<QLineEdit>(1048)->text(), "2");
        Click(d, result::Ok);
      } else if (qobject_cast<labelmodel::ui::CSetPropValueDlg*>(&d)) {
        Type(d, labelmodel::ui::ids::kName, "Each");
        Type(d, labelmodel::ui::ids::kValue, "2");
        Click(d, result::Ok);
      }
    });
    ASSERT_TRUE(shop.Run(32785));
  }
  ASSERT_EQ(map.size(), 1u);
  const CLabProp* def = shop.frame->Model().FindPluField(1010);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->m_Name, "Unit Price");
  EXPECT_EQ(def->m_Decimals, 2);
  EXPECT_EQ(def->m_Min, 10u);
  EXPECT_EQ(def->m_Max, 500u);
  EXPECT_EQ(def->m_Values.size(), 1u);
  EXPECT_EQ(def->m_Default, 2u);
  // Delete it and add another, then Cancel: the frame's map is untouched.
  {
    Answer a([&](Dialog& d) {
      if (d.objectName() == "132") {
        // The test selects no row first, so the button has to work on the single definition as the
        // dialog opens.
        Click(d, 1002);
        EXPECT_EQ(d.ControlAs<QListWidget>(1003)->count(), 0);
        Click(d, result::Cancel);
      }
    });
    ASSERT_TRUE(shop.Run(32785));
  }
  ASSERT_EQ(map.size(), 1u);
  EXPECT_NE(shop.frame->Model().FindPluField(1010), nullptr);
  // An Edit Field closed with an out-of-range width stays open.
  {
    MessageRecorder messages;
    Answer a([&](Dialog& d) {
      if (d.objectName() == "132") {
        // Opens 133 on the stored definition. Both dialogs are then cancelled, the inner one
        // first, since the outer Click returns only after it has closed.
        Click(d, 1006);
        Click(d, result::Cancel);
      } else if (d.objectName() == "133") {
        EXPECT_EQ(d.ControlAs<QLineEdit>(1004)->text(), "Unit Price");
        // One above a width that would pass is enough here: 6 was accepted in the first block, 11
        // is refused with one message.
        Type(d, 1051, "11");
        Click(d, result::Ok);
        EXPECT_TRUE(d.isVisible());
        Click(d, result::Cancel);
      }
    });
    ASSERT_TRUE(shop.Run(32785));
    EXPECT_EQ(messages.texts().size(), 1);
  }
}

TEST(DmDialogs, StoreEditorStoresOnOkOnly) {
  Shop shop;
  auto name = [&] {
    auto* rec = dynamic_cast<CStoreRec*>(shop.frame->Doc().Table(23)->GetRecord(1));
    return rec ? rec->GetName() : std::string("<none>");
  };
  ASSERT_EQ(name(), "SHOP");
  {
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.objectName(), "229");
      EXPECT_EQ(d.ControlAs<QLineEdit>(1033)->text(), "SHOP");
      EXPECT_GT(d.ControlAs<QComboBox>(1035)->count(), 0);
      SaveScreenshot(d, "brimvale_StoreEdit");
      Type(d, 1033, "CORNER SHOP");
      Type(d, 1034, "1 HIGH STREET");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(shop.Run(32774));
  }
  EXPECT_EQ(name(), "CORNER SHOP");
  {
    Answer a([&](Dialog& d) {
      // Differs from the name stored by the first run, so a Cancel that stored anything would
      // show.
      Type(d, 1033, "SOMEWHERE ELSE");
      Click(d, result::Cancel);
    });
    ASSERT_TRUE(shop.Run(32774));
  }
  EXPECT_EQ(name(), "CORNER SHOP");
}

// ASCII in a Chinese store text: 62064, the texts turn full-width and the
// dialog stays open; a second OK stores them.
TEST(DmDialogs, StoreEditorTurnsAsciiFullWidthOnAChineseScale) {
  Shop shop;
  shop.Settings().SetCharSet(1);
  // Has to follow SetCharSet, so that the fonts are built for the new character set; the dialog's
  // combo box is then expected to offer four.
  shop.frame->Model().BuildScaleFonts();
  MessageRecorder messages;
  QString shown;
  Answer a([&](Dialog& d) {
    EXPECT_EQ(d.ControlAs<QComboBox>(1035)->count(), 4);
    Type(d, 1033, "AB");
    Click(d, result::Ok);
    EXPECT_TRUE(d.isVisible());
    // Read between the two OKs, while the dialog is still open: this is the converted text that
    // the second OK stores.
    shown = d.ControlAs<QLineEdit>(1033)->text();
    Click(d, result::Ok);
  });
  ASSERT_TRUE(shop.Run(32774));
  EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62064u}));
  // Full-width forms lie 0xFEE0 above ASCII, so A (0x41) becomes U+FF21 and B becomes U+FF22.
  EXPECT_EQ(shown, QString::fromUtf8("\uFF21\uFF22"));
  auto* rec = dynamic_cast<CStoreRec*>(shop.frame->Doc().Table(23)->GetRecord(1));
  ASSERT_NE(rec, nullptr);
  // In GB encoding the full-width letters are the byte 0xA3 followed by the ASCII code plus 0x80:
  // A is 0x41 + 0x80 = 0xC1.
  EXPECT_EQ(rec->GetName(), "\xA3\xC1\xA3\xC2");  // GB full-width A and B
}

TEST(DmDialogs, RomSwitchesTakeHexAndRefuseOther) {
  Shop shop;
  // Switch 0 is kept in byte 2 of the record's data. A missing record gives -1, which no byte can
  // equal.
  auto byte0 = [&] {
    auto* rec = dynamic_cast<recorddb::CConfigRec*>(shop.frame->Doc().Table(26)->GetRecord(1));
    return rec ? int(rec->Data()[2]) : -1;
  };
  ASSERT_EQ(byte0(), 0);
  {
    MessageRecorder messages;
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.objectName(), "230");
      auto* sw0 = d.findChild<QLineEdit*>("sw0");
      auto* sw9 = d.findChild<QLineEdit*>("sw9");
      ASSERT_TRUE(sw0 && sw9);
      EXPECT_EQ(sw9->text().toLower(), "1b");  // 9 * 3
      SaveScreenshot(d, "brimvale_RomSwitches");
      // G is not a hex digit, so OK is refused with message 62040 and the dialog stays. The single
      // digit 7 needs no leading zero and is stored as 7.
      sw0->setText("G");
      Click(d, result::Ok);
      EXPECT_TRUE(d.isVisible());
      sw0->setText("7");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(shop.Run(32802 + 0 * 1));
    EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62040u}));
  }
  EXPECT_EQ(byte0(), 7);
  {
    Answer a([&](Dialog& d) {
      // A valid value, 255, so it is Cancel and not the hex check that keeps the 7.
      d.findChild<QLineEdit*>("sw0")->setText("FF");
      Click(d, result::Cancel);
    });
    ASSERT_TRUE(shop.Run(32802));
  }
  EXPECT_EQ(byte0(), 7);
}

TEST(DmDialogs, PropertiesItemCodeAndAbout) {
  Shop shop;
  {
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.objectName(), "232");
      // The counts are those of the database that MakeShop builds; table 1042 with one entry also
      // covers the singular wording.
      EXPECT_EQ(d.ControlAs<QLabel>(1043)->text(), "3 records");
      EXPECT_EQ(d.ControlAs<QLabel>(1045)->text(), "2 records");
      EXPECT_EQ(d.ControlAs<QLabel>(1042)->text(), "1 record");
      EXPECT_TRUE(d.ControlAs<QLabel>(1048)->text().contains("SHOP.zdb"));
      SaveScreenshot(d, "brimvale_Properties");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(shop.Run(32803));
  }
  // Select Item Code Data has only OK; Esc takes the choice shown too.
  for (bool esc : {false, true}) {
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.objectName(), "244");
      SaveScreenshot(d, "brimvale_ItemCode");
      // Picks the choice that is returned as 1. The run further down confirms without touching it
      // and gets 0, so the 1 has to come from this click.
      Click(d, 1065);
      if (esc)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        Click(d, result::Ok);
    });
    EXPECT_EQ(shop.frame->Ui().AskItemCodeSource(), 1);
  }
  {
    Answer a([&](Dialog& d) { Click(d, result::Ok); });
    EXPECT_EQ(shop.frame->Ui().AskItemCodeSource(), 0);
  }
  {
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "About Brimvale");
      SaveScreenshot(d, "brimvale_About");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(shop.Run(57664));
  }
}

TEST(DmDialogs, ReceivedFileOptionsEnablesTheReplaceChoiceOnlyForTheCurrentDatabase) {
  Shop shop;
  CountSummary summary = shop.frame->Doc().GetPropertiesSummary();
  for (bool ok : {true, false}) {
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.objectName(), "160");
      EXPECT_TRUE(d.ControlAs<QRadioButton>(1122)->isChecked());
      EXPECT_TRUE(d.ControlAs<QRadioButton>(1125)->isChecked());
      EXPECT_TRUE(d.Control(1124)->isEnabled());
      // Choosing 1121 turns off the pair 1124 and 1125. 1122 has to be chosen again before 1124 is
      // clicked, because click() does nothing on a disabled button.
      Click(d, 1121);
      EXPECT_FALSE(d.Control(1124)->isEnabled());
      EXPECT_FALSE(d.Control(1125)->isEnabled());
      SaveScreenshot(d, "brimvale_ReceivedFileOptions");
      Click(d, 1122);
      EXPECT_TRUE(d.Control(1124)->isEnabled());
      Click(d, 1124);
      Click(d, ok ? result::Ok : result::Cancel);
    });
    auto choice = shop.frame->Ui().AskReceivedFileOptions(summary, ReceivedChoice{});
    // Cancel has to give an empty result although the buttons were changed exactly as in the OK
    // pass.
    ASSERT_EQ(choice.has_value(), ok);
    if (ok) {
      EXPECT_EQ(choice->load, ReceivedLoad::CurrentDatabase);
      EXPECT_FALSE(choice->useScaleRecords);
    }
  }
}

TEST(DmDialogs, SetKeysheetAsDefaultAsksAndIsKeptOnlyOnOk) {
  Shop shop(true);
  // A fill pattern that the button would overwrite with the block in missing, so the two outcomes
  // can be told apart.
  const std::vector<uint8_t> marked(CScaleSettings::kKeyBlockSize, 0xAA);
  const auto missing = OptionsModel::MissingKeyBlock();
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    // Set again in each pass, so neither depends on what the other left behind.
    shop.Settings().SetDefaultKeyBlock(1, marked);
    // The question is answered with OK in both passes; what differs is how the options dialog
    // itself is closed.
    MessageRecorder messages({result::Ok});
    Answer a([&](Dialog& d) {
      Click(d, OptionsModel::kSetKeysheetButton);
      Click(d, ok ? result::Ok : result::Cancel);
    });
    ASSERT_TRUE(shop.Run(32777));
    EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62041u}));
    auto block = shop.Settings().GetDefaultKeyBlock(1);
    // The shop has no key records: every key gets the default block.
    const bool same = ok ? std::equal(block.begin(), block.end(), missing.begin(), missing.end())
                         : std::equal(block.begin(), block.end(), marked.begin(), marked.end());
    EXPECT_TRUE(same);
  }
}

TEST(DmDialogs, SetupCommandsThroughTheMenus) {
  Shop shop(true);
  const fs::path def = shop.folder.dir / "ZentaSetup.def";
  const fs::path saved = shop.folder.dir / "shop.set";
  {
    framework::ui::test::FileChooser files(
        {framework::ui::FileDialog::Answer{QString::fromStdString(saved.string()), 1}});
    ASSERT_TRUE(shop.Run(32814));
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].defaultExt, "set");
    EXPECT_TRUE(files.requests()[0].overwritePrompt);
  }
  ASSERT_TRUE(fs::exists(saved));
  // Saving over it asks first; No leaves the file as it was.
  const auto stamp = fs::last_write_time(saved);
  // Moved back an hour so that a rewrite would show in the time stamp even where the file system
  // keeps coarse times.
  fs::last_write_time(saved, stamp - std::chrono::hours(1));
  {
    framework::ui::test::FileChooser files(
        {framework::ui::FileDialog::Answer{QString::fromStdString(saved.string()), 1}});
    MessageRecorder no({result::No});
    // The command counts as handled although No stopped the save.
    ASSERT_TRUE(shop.Run(32814));
    EXPECT_EQ(no.requests().size(), 1u);
  }
  EXPECT_EQ(fs::last_write_time(saved), stamp - std::chrono::hours(1));
  // Removed before the load, so that finding the file afterwards proves that loading a setup
  // writes it again.
  fs::remove(def);
  // The setup was saved with nutrition on. Switching it off here, and rebuilding the menus by
  // hand, gives the load something to restore; after the load the test does not rebuild them, so
  // the command must do so itself.
  shop.Settings().SetUseNutrition(false);
  shop.frame->RebuildMenus();
  EXPECT_EQ(framework::ui::CommandRouter::FindAction(*shop.frame->menuBar(), 32809), nullptr);
  {
    framework::ui::test::FileChooser files(
        {framework::ui::FileDialog::Answer{QString::fromStdString(saved.string()), 1}});
    MessageRecorder messages;
    ASSERT_TRUE(shop.Run(32815));
    EXPECT_EQ(messages.ids(), (std::vector<uint32_t>{62057u}));
  }
  EXPECT_TRUE(shop.Settings().GetUseNutrition());
  EXPECT_NE(framework::ui::CommandRouter::FindAction(*shop.frame->menuBar(), 32809), nullptr);
  EXPECT_TRUE(fs::exists(def));
  // Comms Setup is the serial link's own dialog; Cancel keeps the port.
  shop.frame->Model().Rs232().m_strPort = "COM2";
  {
    Answer a([&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Scales Comms Link");
      SaveScreenshot(d, "brimvale_CommsSetup");
      Click(d, result::Cancel);
    });
    ASSERT_TRUE(shop.Run(32781));
  }
  EXPECT_EQ(shop.frame->Model().Rs232().m_strPort, "COM2");
}

// Set Display Font edits the copy of the description font: kept on OK of
// the options, dropped on Cancel.
TEST(DmDialogs, DisplayFontIsKeptOnlyWithTheOptions) {
  Shop shop(true);
  // A face name used as a marker. It is set once, before the loop, so the cancelled pass has to
  // come first: after the OK pass the name would already be replaced.
  shop.Settings().SetDisplayFont(-13, 400, false, "Nothing Such");
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Answer a([&](Dialog& d) {
      // The font dialog belongs to Qt and does not go through the responder. The timer has to be
      // queued before the click, which blocks in the font dialog's event loop; that loop then runs
      // the lambda, which finds the dialog as the active modal widget.
      QTimer::singleShot(0, [] {
        auto* fd = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        QFont f("DejaVu Sans");
        f.setPixelSize(20);
        f.setBold(true);
        f.setItalic(true);
        fd->setCurrentFont(f);
        fd->accept();
      });
      Click(d, OptionsModel::kDisplayFontButton);
      // The font dialog was accepted in both passes, so this button alone decides whether the font
      // is kept.
      Click(d, ok ? result::Ok : result::Cancel);
    });
    ASSERT_TRUE(shop.Run(32777));
    const CScaleSettings& s = shop.Settings();
    EXPECT_EQ(s.GetDisplayFontFace(), ok ? "DejaVu Sans" : "Nothing Such");
    EXPECT_EQ(s.GetDisplayFontItalic(), ok);
    if (ok) {
      // The stored height is the negated pixel size, so 20 pixels become -20; bold is weight 700.
      EXPECT_EQ(s.GetDisplayFontHeight(), -20);
      EXPECT_EQ(s.GetDisplayFontWeight(), 700u);
    }
  }
}

// Underline and strike-out of the display font reach the font dialog and
// come back from it, each on and off.
TEST(DmDialogs, DisplayFontKeepsUnderlineAndStrikeOut) {
  Shop shop;
  struct Case {
    bool underline, strikeOut;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << c.underline << c.strikeOut);
    // Start as the opposite of what is expected, so the checks fail if the font dialog never
    // opened and the lambda did not run.
    bool shownUnderline = !c.underline, shownStrikeOut = !c.strikeOut;
    // What was stored is what the dialog shows; the choice turns both over.
    Answer a([&](Dialog& d) {
      QTimer::singleShot(0, [&] {
        auto* fd = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fd, nullptr);
        QFont f = fd->currentFont();
        shownUnderline = f.underline();
        shownStrikeOut = f.strikeOut();
        // Both are inverted, so the four cases cover switching each one on and off. The cases with
        // just one set would also catch the two being mixed up.
        f.setUnderline(!c.underline);
        f.setStrikeOut(!c.strikeOut);
        fd->setCurrentFont(f);
        fd->accept();
      });
      Click(d, OptionsModel::kDisplayFontButton);
      Click(d, result::Ok);
    });
    // Laid out as a 60-byte LOGFONT with little-endian numbers: F3 FF FF FF is -13, 90 01 is 0x190
    // = 400, underline and strike-out are bytes 21 and 22, and the face name starts at 28. The
    // zero fill ends the name after its 11 characters.
    std::array<uint8_t, 60> lf{};
    lf[0] = 0xF3, lf[1] = lf[2] = lf[3] = 0xFF;  // height -13
    lf[16] = 0x90, lf[17] = 0x01;                // weight 400
    lf[21] = c.underline;
    lf[22] = c.strikeOut;
    std::copy_n("DejaVu Sans", 11, lf.begin() + 28);
    // Written byte by byte, as the SetDisplayFont call used in the test above passes no underline
    // or strike-out.
    for (size_t i = 0; i < lf.size(); ++i) shop.Settings().SetU8(CScaleSettings::kDisplayFont + i, lf[i]);
    ASSERT_TRUE(framework::ui::test::TriggerMenu(*shop.frame->menuBar(), {"Setup", "Options..."}));
    EXPECT_EQ(shownUnderline, c.underline);
    EXPECT_EQ(shownStrikeOut, c.strikeOut);
    // Compared with zero, since any other value counts as on.
    EXPECT_EQ(shop.Settings().GetU8(CScaleSettings::kDisplayFont + 21) != 0, !c.underline);
    EXPECT_EQ(shop.Settings().GetU8(CScaleSettings::kDisplayFont + 22) != 0, !c.strikeOut);
  }
}
