// The keyboard page on a fixture database: mouse and keys, the key
// clipboard, edits through the Key Template Settings dialog, Clear Changes
// and the save question, the zoom dialog, and the printed keysheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QClipboard>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "datamanager/DmMessages.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyFields.h"
#include "datamanager/LabProp.h"
#include "labelmodel/PropValue.h"
#include "datamanager/tests/DocFixture.h"
#include "datamanager/ui/ZentaKbdView.h"
#include "datamanager/ui/KeyTemplateDlg.h"
#include "datamanager/ui/PainterTwipSink.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "recorddb/DBZentaTb.h"
#include "recorddb/ObjDBTable.h"

using namespace datamanager;
using namespace datamanager::ui;
namespace fui = framework::ui;
using fui::test::MessageRecorder;

namespace {

// The face colour the fixture writes into every default key block. The print tests look for it on
// keys that were not marked.
constexpr Colour kDefaultFace = Rgb(250, 240, 200);

// A main frame whose "Preset Key" field names the key types.
struct KeysFrame : doctest::TestFrame {
  // Stands in for the field with id 1057. The frame owns it, and FindPluField hands out a plain
  // pointer, so that pointer is good only as long as the frame lives.
  CLabProp presetKey;
  explicit KeysFrame(std::filesystem::path dir) : TestFrame(std::move(dir)) {
    presetKey.m_FieldId = 1057;
    // The values have a gap between 3 and 17, so a combo index is not a type value: index 4 is
    // type 17. The dialog test counts on these five entries in this order.
    const std::pair<uint16_t, const char*> types[] = {
        {0, "None"}, {1, "PLU Key"}, {2, "Preset Tare"}, {3, "Clear"}, {17, "Unit Price Key"}};
    for (auto [v, name] : types) presetKey.m_Values.SetAt(v, std::make_unique<labelmodel::CPropValue>(name, v));
  }
  // Answers for 1057 alone; any other id goes on to TestFrame.
  const CLabProp* FindPluField(uint16_t id) const override {
    return id == 1057 ? &presetKey : TestFrame::FindPluField(id);
  }
};

// A keyboard page on an empty database, shown and laid out, so that tests can click real cell
// positions. Cells are counted from 0 and key numbers from 1. The tests reach the keys through
// Model() and send input to View() or its viewport.
struct KbdFixture {
  // The member order matters: the frame needs the directory's path, the document refers to the
  // frame and the ui, and the page refers to the document. Destruction runs the other way, so the
  // page goes first and the directory last.
  doctest::TempDir dir;
  KeysFrame frame{dir.path};
  doctest::ScriptedUi ui;
  CDorrickZentaDoc doc{frame, ui};
  std::unique_ptr<KbdPage> page;

  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow. A failed create or open is therefore reported, but the rest of the constructor still
  // runs.
  KbdFixture() {
    EXPECT_TRUE(doc.Database().Create(dir.path / "KEYS.zdb"));
    EXPECT_TRUE(doc.OpenDatabase(dir.path / "KEYS.zdb"));
    // The default keysheet: every key in the default look, a readable font.
    std::array<uint8_t, CKeyDataRec::kAppearanceSize> look{};
    // The block holds only the appearance part of a key record, so record offsets become block
    // offsets by subtracting kAppearance.
    look[0] = 1;  // UseDefault
    look[CKeyDataRec::kFontSize - CKeyDataRec::kAppearance] = 10;
    // Two bytes, low one first: 0x90 + 0x01 * 256 = 400, the normal weight. The font test later
    // expects at least 700 for bold.
    look[CKeyDataRec::kFontWeight - CKeyDataRec::kAppearance] = 0x90;
    look[CKeyDataRec::kFontWeight - CKeyDataRec::kAppearance + 1] = 0x01;
    for (int i = 0; i < 3; ++i)
      look[CKeyDataRec::kBkgColor - CKeyDataRec::kAppearance + i] = uint8_t(kDefaultFace >> (8 * i));
    // Upper keys have the numbers 1 to 66 and lower keys go up to 132, as the clipboard test shows
    // with cell 65, so 133 blocks take in both sets and one more. They are set before the page is
    // made, so that they are in place when it first loads.
    for (int n = 1; n <= 133; ++n) frame.settings.SetDefaultKeyBlock(n, look);
    page = std::make_unique<KbdPage>(doc, frame);
    page->resize(900, 460);
    page->show();
    // Called by hand, since no real main frame is there to do it. The events are then processed so
    // that showing and sizing are finished before a test asks for cell rectangles.
    View().OnInitialUpdate();
    QApplication::processEvents();
  }
  // The responder is shared by all dialogs and outlives a test, while the lambdas set as
  // responders refer to the test's local variables. Without this reset a dialog in a later test
  // would call into variables that are gone.
  ~KbdFixture() { fui::Dialog::SetResponder({}); }
  CZentaKbdView& View() { return page->View(); }
  ZentaKbdModel& Model() { return View().Model(); }
  // A key of its own look: type 1 (PLU), data, a face colour and a text.
  void Mark(int cell, uint32_t data, Colour face, const std::string& text = {}) {
    // Writes straight into the model's record and does not set the modified flag. Tests that need
    // unsaved edits call SetModified() themselves, and others rely on IsModified() still being
    // false after a Mark.
    CKeyDataRec& k = *Model().Upper(cell);
    // With the flag left at 1 the key would go on showing the default look instead of the colour
    // and text set below.
    k.Data()[CKeyDataRec::kUseDefault] = 0;
    k.SetType(1);
    k.SetKeyData(data);
    SetBkgColor(k, face);
    SetKeyU16(k, CKeyDataRec::kFontSize, 10);
    k.SetKeyText(text);
  }
  // In viewport coordinates, so mouse events must go to the viewport and not to the view.
  QPoint Centre(int cell) { return View().CellClientRect(cell).center(); }
  // The press is sent without modifiers and mods comes only with the release, so a copy or a move
  // is decided by what is held when the button goes up.
  void Drag(int from, int to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* vp = View().viewport();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, Centre(from));
    QTest::mouseMove(vp, Centre(to));
    QTest::mouseRelease(vp, Qt::LeftButton, mods, Centre(to));
  }
};

// Drops the alpha byte, as Qrgb does, so that the two can be compared directly. The position is
// cut to whole pixels.
QRgb Probe(const QImage& img, QPointF p) { return img.pixel(int(p.x()), int(p.y())) & 0xFFFFFF; }
QRgb Qrgb(Colour c) { return ToQColor(c).rgb() & 0xFFFFFF; }

}  // namespace

// One key travels from cell 0 to 2 by a move and from 2 to 15 by a copy; its data, 42, shows where
// it is after each step.
TEST(KbdPage, MouseMovesAKeyAndCtrlCopiesIt) {
  KbdFixture f;
  f.Mark(0, 42, Rgb(200, 0, 0), "BEEF");
  f.Drag(0, 2);
  EXPECT_EQ(f.Model().Upper(2)->GetKeyData(), 42u);
  EXPECT_EQ(f.Model().Upper(2)->GetKeyText(), "BEEF");
  EXPECT_EQ(f.Model().Upper(0)->GetType(), 0) << "a move empties the source";
  // An emptied cell goes back to the default look, not just to type 0.
  EXPECT_EQ(f.Model().Upper(0)->Data()[CKeyDataRec::kUseDefault], 1);
  EXPECT_EQ(f.Model().Selected(), 2);
  EXPECT_TRUE(f.Model().IsModified());
  EXPECT_TRUE(f.page->findChild<QPushButton*>("32796")->isEnabled()) << "Save follows the edits";

  f.Drag(2, 15, Qt::ControlModifier);
  EXPECT_EQ(f.Model().Upper(15)->GetKeyData(), 42u);
  EXPECT_EQ(f.Model().Upper(2)->GetKeyData(), 42u) << "Ctrl copies: the source stays";
  // The key number belongs to the cell, being cell + 1, and is not carried along with the
  // contents.
  EXPECT_EQ(f.Model().Upper(15)->GetKeyNo(), 16) << "the target keeps its own key number";

  // A press off the keys selects nothing and drags nothing.
  QTest::mousePress(f.View().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  EXPECT_FALSE(f.Model().Dragging());
  EXPECT_EQ(f.Model().Selected(), 15);
  // Both view modes are drawn for the screenshots, the presets last.
  f.View().SetViewMode(ZentaKbdModel::kTemplate);
  fui::test::SaveScreenshot(*f.page, "brimvale_KeyboardPage_Template");
  f.View().SetViewMode(ZentaKbdModel::kUpperPresets);
  fui::test::SaveScreenshot(*f.page, "brimvale_KeyboardPage");
}

// Each step starts from the cell the one before it reached, so the order of the table matters. A
// row has 13 cells: Down takes 1 to 14, End goes to 25 and Home to 13. Shift+Tab from 0 wraps
// round to the extra key, 65, and Tab wraps back, while Left on cell 0 stays there.
TEST(KbdPage, KeysMoveTheSelectionAndDeleteAsks) {
  KbdFixture f;
  f.View().setFocus();
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int expected;
  } steps[] = {
      {Qt::Key_Right, Qt::NoModifier, 1}, {Qt::Key_Down, Qt::NoModifier, 14},
      {Qt::Key_End, Qt::NoModifier, 25},  {Qt::Key_Home, Qt::NoModifier, 13},
      {Qt::Key_Up, Qt::NoModifier, 0},    {Qt::Key_Tab, Qt::ShiftModifier, 65},
      {Qt::Key_Tab, Qt::NoModifier, 0},   {Qt::Key_Left, Qt::NoModifier, 0},
  };
  for (const Step& s : steps) {
    QTest::keyClick(&f.View(), s.key, s.mods);
    EXPECT_EQ(f.Model().Selected(), s.expected) << "key " << s.key;
  }
  // Qt normally uses Tab to pass the focus to the next widget, so the view has to take the key for
  // itself.
  EXPECT_TRUE(f.View().hasFocus()) << "Tab stays on the sheet";

  f.Mark(0, 7, Rgb(0, 200, 0));
  {
    // The question is asked once, and after No the key still has its data.
    MessageRecorder no({fui::result::No});
    QTest::keyClick(&f.View(), Qt::Key_Delete);
    EXPECT_EQ(no.ids(), (std::vector<uint32_t>{kMsgDeleteKey}));
    EXPECT_EQ(f.Model().Upper(0)->GetKeyData(), 7u);
  }
  // Two answers, one for the Delete key here and one for the bar's button further down; the count
  // of 2 at the end shows that both asked.
  MessageRecorder yes({fui::result::Yes, fui::result::Yes});
  QTest::keyClick(&f.View(), Qt::Key_Delete);
  EXPECT_EQ(f.Model().Upper(0)->GetType(), 0);
  EXPECT_EQ(f.Model().Upper(0)->Data()[CKeyDataRec::kUseDefault], 1);
  EXPECT_TRUE(f.Model().IsModified());

  // The bar's Delete acts on the key clicked.
  f.Mark(27, 8, Rgb(0, 0, 90));
  QTest::mouseClick(f.View().viewport(), Qt::LeftButton, Qt::NoModifier, f.Centre(27));
  EXPECT_EQ(f.Model().Selected(), 27);
  f.page->findChild<QPushButton*>("32795")->click();
  EXPECT_EQ(yes.ids().size(), 2u);
  EXPECT_EQ(f.Model().Upper(27)->GetType(), 0);
}

// From the extra key, Left and Shift+Tab land on a cell a joined key may
// cover: the joined key is selected, never the hidden cell.
TEST(KbdPage, KeysFromTheExtraKeySelectTheJoinedKeyOverACoveredCell) {
  KbdFixture f;
  // Link value 1 joins a key with its right-hand neighbour, 11 with 12, the last cell of the first
  // row.
  SetLinkKey(*f.Model().Upper(11), 1);  // covers cell 12
  // Link value 2 joins a key with the one below it: 51 + 13 = 64, the last cell before the extra
  // key.
  SetLinkKey(*f.Model().Upper(51), 2);  // covers cell 64
  f.View().viewport()->update();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    int expected;
  } steps[] = {
      {Qt::Key_Left, Qt::NoModifier, 11},
      {Qt::Key_Tab, Qt::ShiftModifier, 51},
      {Qt::Key_Tab, Qt::NoModifier, 0},
  };
  for (const auto& s : steps) {
    // Each step starts again from the extra key, unlike the table in the test before.
    QTest::mouseClick(f.View().viewport(), Qt::LeftButton, Qt::NoModifier, f.Centre(65));
    ASSERT_EQ(f.Model().Selected(), 65);
    QTest::keyClick(&f.View(), s.key, s.mods);
    EXPECT_EQ(f.Model().Selected(), s.expected) << "key " << s.key;
  }
}

// The same text is typed in both rounds and only the button differs, so the first round shows that
// Cancel drops it and the second that OK stores it. The rounds also open the dialog in two ways,
// with Enter and with a double click.
TEST(KbdPage, EditKeyThroughTheDialogOkAndCancel) {
  KbdFixture f;
  f.Mark(3, 0, Rgb(10, 20, 30), "OLD");
  f.Model().SetSelected(3);
  int opened = 0;
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    ++opened;
    d.ControlAs<QLineEdit>(1153)->setText("HAM");
    if (opened == 1) {
      d.ControlAs<QPushButton>(fui::result::Cancel)->click();
      return;
    }
    fui::test::SaveScreenshot(d, "brimvale_KeyTemplateSettings");
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  // The dialog is modal and the responder closes it, so when keyClick returns the whole edit is
  // over and can be checked.
  QTest::keyClick(&f.View(), Qt::Key_Return);  // Enter edits
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(f.Model().Upper(3)->GetKeyText(), "OLD") << "Cancel changes nothing";
  EXPECT_FALSE(f.Model().IsModified());

  QTest::mouseDClick(f.View().viewport(), Qt::LeftButton, Qt::NoModifier, f.Centre(3));
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(f.Model().Upper(3)->GetKeyText(), "HAM");
  EXPECT_EQ(f.Model().Upper(3)->Data()[CKeyDataRec::kUseDefault], 0);
  EXPECT_TRUE(f.Model().IsModified());
}

TEST(KbdPage, SetDefaultEditsTheDefaultLook) {
  KbdFixture f;
  int opened = 0;
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    ++opened;
    // The default look belongs to no single key, so the key type, its data and the split and
    // double key boxes have nothing to act on. Only the look can be edited.
    for (int id : {1094, 1095, 3, 5, 1145, 1155, 1001})
      EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
    d.ControlAs<QLineEdit>(1153)->setText("SPECIAL");
    fui::test::SaveScreenshot(d, "brimvale_KeyTemplateSettings_Default");
    d.ControlAs<QPushButton>(opened == 1 ? fui::result::Cancel : fui::result::Ok)->click();
  });
  f.View().HandleCommand(kbdcmd::SetDefault);
  EXPECT_EQ(f.Model().DefaultKey()->GetKeyText(), "");
  EXPECT_FALSE(f.Model().IsModified());
  f.View().HandleCommand(kbdcmd::SetDefault);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(f.Model().DefaultKey()->GetKeyText(), "SPECIAL");
  EXPECT_TRUE(f.Model().IsModified());
  // Keys in the default look show it.
  EXPECT_EQ(f.Model().GetEffectiveKey(1, 0, 5)->GetKeyText(), "SPECIAL");
}

TEST(KbdPage, KeyTemplateDialogChecksDataAndEnables) {
  KbdFixture f;
  ASSERT_TRUE(doctest::AddPlu(f.doc, 12, 100));
  // PLUs 12 and 60 leave 55 free between them: within the range, but without a PLU.
  ASSERT_TRUE(doctest::AddPlu(f.doc, 60, 100));
  // Copies, so what the dialog does is read from its own model below and not from the page's keys.
  CKeyDataRec upper = *f.Model().Upper(0), lower = *f.Model().Lower(0);
  upper.SetType(1);
  upper.SetKeyData(12);
  // The type and data controls are enabled only for such a key; the second dialog below shows the
  // other case.
  ASSERT_TRUE(upper.IsPresetKey());
  CKeyTemplateDlg dlg(upper, lower, false, {f.doc.Table(21), &f.frame}, 1000, 900, &f.frame.settings);
  int result = 0;
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    auto* data = d.ControlAs<QLineEdit>(1095);
    EXPECT_TRUE(data->isEnabled());
    EXPECT_EQ(data->text(), "12");
    // The type combo: its entries in value order, data controls by type.
    auto* type = d.ControlAs<QComboBox>(1094);
    ASSERT_EQ(type->count(), 5);
    EXPECT_EQ(type->currentText(), "PLU Key");
    struct TypeCase {
      int index;
      bool data, select;
    } types[] = {{2, true, false}, {3, false, false}, {4, true, false}, {1, true, true}};
    // Index 1, the PLU type, comes last on purpose: the number checks that follow need it to be
    // the current type.
    for (const TypeCase& t : types) {
      type->setCurrentIndex(t.index);
      // setCurrentIndex() does not emit activated(), which Qt sends only for a user's choice, so
      // it is emitted by hand.
      emit type->activated(t.index);
      EXPECT_EQ(data->isEnabled(), t.data) << t.index;
      EXPECT_EQ(d.Control(3)->isEnabled(), t.select) << t.index;
    }
    data->setText("12");
    // Likewise setText() does not count as finished editing, so the signal is sent here.
    emit data->editingFinished();
    EXPECT_FALSE(d.Control(1154)->isEnabled()) << "lower text only for a split key";
    d.ControlAs<QCheckBox>(1145)->click();
    EXPECT_TRUE(d.Control(1154)->isEnabled());
    EXPECT_TRUE(d.Control(1155)->isEnabled());
    d.ControlAs<QCheckBox>(1001)->click();  // Double key: joined to the right
    EXPECT_TRUE(d.Control(1002)->isEnabled());
    {
      // A PLU number without a PLU: the question, No keeps the dialog open.
      MessageRecorder no({fui::result::No});
      data->setText("55");
      d.ControlAs<QPushButton>(fui::result::Ok)->click();
      EXPECT_EQ(no.ids(), (std::vector<uint32_t>{kMsgPluNotRegistered}));
      EXPECT_TRUE(d.isVisible());
      // From here on this recorder takes the messages. It has no answers to give, as the two
      // refusals only inform.
      MessageRecorder bad;
      // Above the table's "Max. PLU Number" (not merely above the last PLU).
      f.frame.settings.SetMaxPluNumber(9999);
      // Confirms that the limit now comes from the setting. Without it the highest PLU is 60, and
      // 10000 is the first number above 9999.
      ASSERT_EQ(static_cast<recorddb::CDBZentaTb*>(f.doc.Table(21))->GetMaxKey(), 9999u);
      data->setText("10000");
      d.ControlAs<QPushButton>(fui::result::Ok)->click();
      data->setText("abc");
      d.ControlAs<QPushButton>(fui::result::Ok)->click();
      EXPECT_EQ(bad.ids(), (std::vector<uint32_t>{kMsgKeyDataRange, kMsgInvalidNumber}));
      // After a refusal the dialog stays open with the focus back in the field to be corrected.
      EXPECT_EQ(d.focusWidget(), data);
    }
    // A number that has a PLU, so this OK asks nothing and closes the dialog.
    data->setText("12");
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  result = dlg.Exec();
  EXPECT_EQ(result, fui::result::Ok);
  // Key(1) is the dialog's edited copy of the upper key. The two flags below come from the boxes
  // clicked above, 1 being the join to the right.
  EXPECT_EQ(dlg.Model().Key(1).GetKeyData(), 12u);
  EXPECT_TRUE(GetKeyFlag(dlg.Model().Key(1), CKeyDataRec::kSplitKey));
  EXPECT_EQ(GetLinkKey(dlg.Model().Key(1)), 1);

  // A cell without a scale key code edits only its look.
  CKeyDataRec plain = *f.Model().Upper(10);
  ASSERT_FALSE(plain.IsPresetKey());
  CKeyTemplateDlg look(plain, *f.Model().Lower(10), false, {f.doc.Table(21), &f.frame}, 1000, 900, nullptr);
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    EXPECT_FALSE(d.Control(1094)->isEnabled());
    EXPECT_FALSE(d.Control(1095)->isEnabled());
    EXPECT_FALSE(d.Control(3)->isEnabled());
    d.ControlAs<QPushButton>(fui::result::Cancel)->click();
  });
  EXPECT_EQ(look.Exec(), fui::result::Cancel);
}

TEST(KbdPage, ColourDialogOffersTheSixteenCustomColours) {
  KbdFixture f;
  // Slot 3 tests the way in, from the settings to the colour dialog, and slot 5 the way back.
  f.frame.settings.SetCustomColour(3, Rgb(1, 2, 3));
  CKeyTemplateDlg dlg(*f.Model().Upper(0), *f.Model().Lower(0), false, {f.doc.Table(21), &f.frame}, 1000, 900,
                     &f.frame.settings);
  QColor offered;
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    // The click on 1142 does not return until the colour dialog closes. The timer is therefore set
    // first and fires inside that dialog's own event loop, where it can be found as the active
    // modal widget.
    QTimer::singleShot(0, [&] {
      auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(colours, nullptr);
      offered = QColorDialog::customColor(3);
      QColorDialog::setCustomColor(5, QColor(9, 8, 7));
      colours->setCurrentColor(QColor(0, 0, 255));
      colours->accept();
    });
    d.ControlAs<QPushButton>(1142)->click();
    fui::test::SaveScreenshot(d, "brimvale_KeyTemplateSettings_Colour");
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  ASSERT_EQ(dlg.Exec(), fui::result::Ok);
  EXPECT_EQ(offered, QColor(1, 2, 3));
  EXPECT_EQ(GetBkgColor(dlg.Model().Key(1)), Rgb(0, 0, 255));
  EXPECT_EQ(f.frame.settings.GetCustomColour(5), Rgb(9, 8, 7)) << "the dialog's colours are kept";
}

TEST(KbdPage, FontDialogSetsTheKeysFontAndEffects) {
  KbdFixture f;
  CKeyDataRec upper = *f.Model().Upper(0);
  SetKeyU16(upper, CKeyDataRec::kFontSize, 10);
  // The font dialog offers no control used here for the character set, so this value must come out
  // unchanged at the end.
  upper.Data()[CKeyDataRec::kCharSet] = 136;
  SetCharColor(upper, Rgb(0, 128, 0));
  CKeyTemplateDlg dlg(upper, *f.Model().Lower(0), false, {f.doc.Table(21), &f.frame}, 1000, 900, nullptr);
  int fonts = 0;
  // Serves two dialogs, one inside the other: the template dialog's branch at the bottom clicks
  // the Font button, and the font dialog then comes back into this same lambda. The window title
  // tells them apart.
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    if (d.windowTitle() == "Font") {
      ++fonts;
      auto* size = d.ControlAs<QComboBox>(1138);
      EXPECT_EQ(size->currentText(), "10");
      fui::test::SaveScreenshot(d, "brimvale_KeyFont");
      if (fonts == 1) {
        size->setEditText("14");
        d.ControlAs<QComboBox>(1137)->setCurrentIndex(3);  // Bold Italic
        d.ControlAs<QCheckBox>(1041)->setChecked(true);
        // Set before the click on the colour button, which blocks while the colour dialog is open.
        QTimer::singleShot(0, [] {
          auto* colours = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
          ASSERT_NE(colours, nullptr);
          colours->setCurrentColor(QColor(200, 0, 100));
          colours->accept();
        });
        d.ControlAs<QPushButton>(1139)->click();  // the text colour
        d.ControlAs<QPushButton>(fui::result::Ok)->click();
      } else {
        size->setEditText("0");
        MessageRecorder refused;
        d.ControlAs<QPushButton>(fui::result::Ok)->click();
        EXPECT_EQ(refused.requests().size(), 1u) << "a size of 0 is refused";
        d.ControlAs<QPushButton>(fui::result::Cancel)->click();
      }
      return;
    }
    d.ControlAs<QPushButton>(1144)->click();
    // The first round left 14 here. Putting 10 back lets the size check above hold for both
    // openings, and makes the final 10 speak for the second dialog alone: neither its 0 nor
    // anything else was taken over.
    SetKeyU16(dlg.Model().Key(1), CKeyDataRec::kFontSize, 10);  // the second opening starts at 10 again
    d.ControlAs<QPushButton>(1144)->click();
    d.ControlAs<QPushButton>(fui::result::Ok)->click();
  });
  ASSERT_EQ(dlg.Exec(), fui::result::Ok);
  EXPECT_EQ(fonts, 2);
  const CKeyDataRec& k = dlg.Model().Key(1);
  EXPECT_EQ(GetFontSize(k), 10) << "Cancel in the second font dialog kept the size";
  EXPECT_GE(GetFontWeight(k), 700);
  EXPECT_TRUE(GetKeyFlag(k, CKeyDataRec::kIsItalic));
  EXPECT_TRUE(GetKeyFlag(k, CKeyDataRec::kIsUnderline));
  EXPECT_FALSE(GetKeyFlag(k, CKeyDataRec::kIsStrikeOut));
  EXPECT_EQ(k.Data()[CKeyDataRec::kCharSet], 136) << "the character set stays";
  EXPECT_EQ(GetCharColor(k), Rgb(200, 0, 100));
}

TEST(KbdPage, KeyClipboardCopyCutAndPaste) {
  KbdFixture f;
  f.Mark(4, 99, Rgb(0, 0, 200), "PORK");
  f.Model().SetSelected(4);
  f.View().HandleCommand(fui::id::EditCopy);
  ASSERT_TRUE(fui::Clipboard::HasPrivate(framework::Program::DataManager, kKeyClipboardFormat));
  f.Model().SetSelected(65);
  EXPECT_TRUE(f.View().CanPaste());
  f.View().HandleCommand(fui::id::EditPaste);
  // Cell 65 has key number 66 on the upper side and 132 on the lower. Pasting fills in the
  // contents and leaves both numbers alone.
  EXPECT_EQ(f.Model().Upper(65)->GetKeyData(), 99u);
  EXPECT_EQ(f.Model().Upper(65)->GetKeyNo(), 66);
  EXPECT_EQ(f.Model().Lower(65)->GetKeyNo(), 132);

  // Blocks of any other size are refused.
  for (int size : {255, 257}) {
    fui::Clipboard::SetPrivate(framework::Program::DataManager, kKeyClipboardFormat,
                               std::vector<uint8_t>(size_t(size), 0x11));
    f.Model().SetSelected(20);
    f.View().OnEditPaste();
    EXPECT_NE(f.Model().Upper(20)->GetKeyData(), 0x11111111u) << size;
  }

  // Cut answered No: the key stays and is on the clipboard.
  f.Model().SetSelected(4);
  // The refused blocks have replaced the earlier copy on the clipboard, so the PORK pasted into
  // cell 30 can only have been put there by this Cut, before its question was answered.
  MessageRecorder no({fui::result::No});
  f.View().HandleCommand(fui::id::EditCut);
  EXPECT_EQ(no.ids(), (std::vector<uint32_t>{kMsgDeleteKey}));
  EXPECT_EQ(f.Model().Upper(4)->GetKeyData(), 99u);
  f.Model().SetSelected(30);
  f.View().OnEditPaste();
  EXPECT_EQ(f.Model().Upper(30)->GetKeyText(), "PORK");
}

TEST(KbdPage, ClearChangesAndTheSaveQuestion) {
  KbdFixture f;
  f.Mark(1, 5, Rgb(1, 1, 1));
  // Mark leaves the flag alone, so it is set here to make the edit count as unsaved.
  f.Model().SetModified();
  f.View().HandleCommand(kbdcmd::ClearChanges);
  EXPECT_FALSE(f.Model().IsModified());
  EXPECT_EQ(f.Model().Upper(1)->GetType(), 0) << "back to the stored keys";

  f.Mark(1, 5, Rgb(1, 1, 1));
  f.Model().SetModified();
  {
    MessageRecorder cancel({fui::result::Cancel});
    // False tells the caller to stay on the page, while true lets it go on, with or without
    // saving.
    EXPECT_FALSE(f.page->QuerySave());
    MessageRecorder no({fui::result::No});
    EXPECT_TRUE(f.page->QuerySave());
    EXPECT_TRUE(f.Model().IsModified()) << "No keeps the edits, asked again next time";
    EXPECT_EQ(no.ids(), (std::vector<uint32_t>{kMsgSaveKeyboard}));
  }
  MessageRecorder yes({fui::result::Yes});
  EXPECT_TRUE(f.page->QuerySave());
  EXPECT_FALSE(f.Model().IsModified());
  // Records are found by key number, so cell 1 is record 2.
  auto* stored = dynamic_cast<CKeyDataRec*>(f.doc.Table(25)->GetRecord(2));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetKeyData(), 5u);
  MessageRecorder none;
  EXPECT_TRUE(f.page->QuerySave());
  EXPECT_TRUE(none.ids().empty()) << "nothing to ask without edits";
}

TEST(KbdPage, ZoomFromTheBarAndTheCustomDialog) {
  KbdFixture f;
  // The width at the first entry of the zoom list, to compare with the wider sheet at 100.
  const int narrow = f.View().totalSize().width();
  auto* combo = f.page->findChild<QComboBox*>("1000");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentIndex(), 0);
  combo->setCurrentIndex(2);
  // Emitted by hand, as setting the index does not send it.
  emit combo->activated(2);
  EXPECT_EQ(f.Model().Zoom(), 100u);
  EXPECT_GT(f.View().totalSize().width(), narrow);

  int opened = 0;
  fui::Dialog::SetResponder([&](fui::Dialog& d) {
    auto* c = d.ControlAs<QComboBox>(1000);
    // The dialog opens with the zoom in force: 100 the first time and 200 the second.
    EXPECT_EQ(c->currentText(), QString::number(f.Model().Zoom()));
    ++opened;
    if (opened == 1) {
      MessageRecorder refused;
      // Just below and just above the allowed range, and something that is no number. Each is
      // refused with the same message and the box returns to 100.
      for (const char* bad : {"24", "201", "x"}) {
        c->setEditText(bad);
        d.ControlAs<QPushButton>(fui::result::Ok)->click();
        EXPECT_EQ(c->currentText(), "100") << bad;
      }
      EXPECT_EQ(refused.ids(), (std::vector<uint32_t>(3, kMsgZoomRange)));
      fui::test::SaveScreenshot(d, "brimvale_SetZoomPercentage");
      c->setEditText("200");
      d.ControlAs<QPushButton>(fui::result::Ok)->click();
    } else {
      c->setEditText("25");
      d.ControlAs<QPushButton>(fui::result::Cancel)->click();
    }
  });
  f.View().HandleCommand(kbdcmd::ZoomCustom);
  EXPECT_EQ(f.Model().Zoom(), 200u);
  f.View().HandleCommand(kbdcmd::ZoomCustom);
  EXPECT_EQ(f.Model().Zoom(), 200u) << "Cancel keeps the zoom";
}

// The same sheet is drawn on a wide and on a tall page. On the tall one it is turned, so a point
// of the sheet has to pass through TurnPoint before it is looked up. Key 0 is red, key 1 keeps the
// default face and key 2 carries the text.
TEST(KbdPrint, TemplateOnLandscapeAndTurnedOnPortraitPages) {
  KbdFixture f;
  f.Mark(0, 1, Rgb(220, 0, 0));
  f.Mark(2, 1, Rgb(255, 255, 255), "BEEF ROAST");
  SetKeyU16(*f.Model().Upper(2), CKeyDataRec::kFontSize, 14);
  f.View().SetViewMode(ZentaKbdModel::kUpperPresets);  // printing shows the template anyway
  const int dpi = 72;
  const KbdGeometry& g = f.Model().Geometry();
  const TwipRect key0 = g.GetKeyRect(0, 0, 0);
  const TwipRect key1 = g.GetKeyRect(0, 1, 0);
  const TwipPoint c0{(key0.left + key0.right) / 2, (key0.top + key0.bottom) / 2};
  const TwipPoint c1{(key1.left + key1.right) / 2, (key1.top + key1.bottom) / 2};
  // A twip is 1/1440 inch and the sheet's y runs negative downwards, while pixels count down from
  // the top. At 72 dpi the point (2880, -1440) becomes pixel (144, 72).
  auto px = [&](TwipPoint p) { return QPointF(p.x * dpi / 1440.0, -p.y * dpi / 1440.0); };

  QImage landscape(900, 500, QImage::Format_RGB32);
  landscape.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read.
    QPainter p(&landscape);
    f.View().DrawPrintedSheet(p, landscape.rect(), dpi, dpi, false);
  }
  EXPECT_EQ(Probe(landscape, px(c0)), Qrgb(Rgb(220, 0, 0)));
  EXPECT_EQ(Probe(landscape, px(c1)), Qrgb(kDefaultFace));

  QImage portrait(500, 900, QImage::Format_RGB32);
  portrait.fill(Qt::white);
  {
    QPainter p(&portrait);
    f.View().DrawPrintedSheet(p, portrait.rect(), dpi, dpi, false);
  }
  EXPECT_EQ(Probe(portrait, px(g.TurnPoint(c0))), Qrgb(Rgb(220, 0, 0)));
  EXPECT_EQ(Probe(portrait, px(g.TurnPoint(c1))), Qrgb(kDefaultFace));
  // Rules out a sheet drawn unturned, which would show red at this place.
  EXPECT_NE(Probe(portrait, px(c0)), Qrgb(Rgb(220, 0, 0))) << "the key is not where it stands unturned";
  // The turned text stands inside its own key, not in the next one.
  auto inkIn = [&](const QImage& img, const TwipRect& r) {
    // Two pixels are taken off each side so that the key's border does not count as ink, and
    // normalized() puts the corners in order whichever way the rectangle runs.
    const QRectF box = QRectF(px({r.left, r.top}), px({r.right, r.bottom})).normalized().adjusted(2, 2, -2, -2);
    int ink = 0;
    for (int y = int(box.top()); y < int(box.bottom()); ++y)
      for (int x = int(box.left()); x < int(box.right()); ++x) ink += qGray(img.pixel(x, y)) < 100;
    // Ink is any pixel darker than grey 100. The default face has a grey of 237 and key 2 is
    // white, so only text counts there; the red of key 0 would be 75 and count as ink, which is
    // why that key is not measured.
    return ink;
  };
  const TwipRect key2 = g.GetKeyRect(0, 2, 0);
  EXPECT_GT(inkIn(landscape, key2), 10);
  EXPECT_EQ(inkIn(landscape, key1), 0);
  EXPECT_GT(inkIn(portrait, g.TurnRect(key2)), 10);
  EXPECT_EQ(inkIn(portrait, g.TurnRect(key1)), 0);
  // The pictures are kept only if this variable names a folder; the checks do not depend on it.
  if (const char* dir = std::getenv("SCALE_SCREENSHOTS")) {
    landscape.save(QString::fromUtf8(dir) + "/brimvale_Keysheet_Landscape.png");
    portrait.save(QString::fromUtf8(dir) + "/brimvale_Keysheet_Portrait.png");
  }
}

TEST(KbdPrint, PrintsOnePageToPdf) {
  KbdFixture f;
  f.Mark(0, 1, Rgb(220, 0, 0), "LAMB");
  QTemporaryDir tmp;
  const QString path = tmp.filePath("keys.pdf");
  ASSERT_TRUE(fui::PrintJob::PrintToPdf(f.View(), path, "Keysheet"));
  // Needs pdfinfo, and below it pdftotext, on the path. If a program cannot be started,
  // waitForFinished() returns false and the test stops there.
  QProcess info;
  info.start("pdfinfo", {path});
  ASSERT_TRUE(info.waitForFinished(60000));
  const QString text = QString::fromUtf8(info.readAllStandardOutput());
  // The line break after the 1 keeps 10 or 12 pages from matching.
  EXPECT_TRUE(text.contains(QRegularExpression("Pages:\\s+1\\n"))) << text.toStdString();
  QProcess words;
  words.start("pdftotext", {path, "-"});
  ASSERT_TRUE(words.waitForFinished(60000));
  // The key's text can be found as words, so it is printed as text and not as a picture.
  EXPECT_TRUE(QString::fromUtf8(words.readAllStandardOutput()).contains("LAMB"));
}

TEST(KbdPrint, PreviewHidesTheBarAndBringsItBack) {
  KbdFixture f;
  bool hiddenDuring = false;
  fui::PrintJob::SetResponder([&](QDialog& d) {
    // Read while the preview is open, as the bar is back by the time HandleCommand returns.
    hiddenDuring = !f.page->Bar().isVisible();
    fui::test::SaveScreenshot(d, "brimvale_Keysheet_Preview");
    d.reject();
  });
  f.View().HandleCommand(fui::id::FilePrintPreview);
  // This responder is separate from the one for dialogs, and the fixture's destructor does not
  // reset it, so it must be cleared here before its captured variables go.
  fui::PrintJob::SetResponder({});
  EXPECT_TRUE(hiddenDuring);
  EXPECT_TRUE(f.page->Bar().isVisible());
}
