// The property value dialogs and the grid and zoom dialogs: each opened,
// filled, confirmed and cancelled; the range checks that keep a dialog open;
// the bitmap file choice with its messages; the picture frame's drawing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>

#include "framework/ui/Dialog.h"
#include "framework/ui/testsupport/Responders.h"
#include "framework/ui/testsupport/Screenshot.h"
#include "framework/ui/testsupport/TabChain.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/GridSetup.h"
#include "labelmodel/OrientValue.h"
#include "labelmodel/tests/BmpFixture.h"
#include "labelmodel/ui/PropValueDialogs.h"

namespace labelmodel::ui {
namespace {

using framework::ui::Dialog;
namespace result = framework::ui::result;
using framework::ui::test::FileChooser;
using framework::ui::test::MessageRecorder;
using framework::ui::test::SaveScreenshot;

// Answers the next dialog with fn; a dialog fn leaves open is cancelled
// (and the test fails) so that a broken test never hangs.
class Answer {
 public:
  // Wraps fn in the process-wide responder. The destructor clears that slot instead of restoring
  // an earlier one, so two Answers must not overlap. That is why tests with several dialogs give
  // each Answer its own block or loop turn.
  explicit Answer(std::function<void(Dialog&)> fn) {
    Dialog::SetResponder([fn = std::move(fn)](Dialog& d) {
      fn(d);
      // A failed ASSERT inside fn returns from fn alone, not from the test, so the dialog can
      // still be open here even though fn normally closes it.
      if (d.isVisible()) {
        ADD_FAILURE() << "dialog left open";
        d.EndDialog(result::Cancel);
      }
    });
  }
  ~Answer() { Dialog::SetResponder({}); }
};

// setText replaces the whole entry and is not stopped by a validator, so text such as "-1" or
// "65536" reaches the dialog's own check on OK.
void Type(Dialog& d, int id, const QString& text) { d.ControlAs<QLineEdit>(id)->setText(text); }
QString TextOf(Dialog& d, int id) { return d.ControlAs<QLineEdit>(id)->text(); }
bool Checked(Dialog& d, int id) { return d.ControlAs<QAbstractButton>(id)->isChecked(); }
void SetChecked(Dialog& d, int id, bool on) { d.ControlAs<QAbstractButton>(id)->setChecked(on); }
// Sends a real press and release, so the button's click handler runs. result::Ok and
// result::Cancel double as the ids of the two closing buttons.
void Click(Dialog& d, int id) { QTest::mouseClick(d.ControlAs<QAbstractButton>(id), Qt::LeftButton); }

// Every pixel gets the one colour, written 0xRRGGBB. At 24 bits the pixels hold colours directly,
// so the spec needs no palette.
std::vector<uint8_t> SolidBmp(int width, int height, int rgb) {
  labelmodel::testing::BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitCount = 24;
  spec.pixels.assign(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), rgb));
  return labelmodel::testing::BuildBmp(spec);
}

// 4 x 2, run-length coded with 8 bits.
std::vector<uint8_t> Rle8Bmp() {
  // Starts from an ordinary 8-bit file to get valid headers and a two-colour palette, then
  // replaces the pixels and patches the header fields that depend on them.
  std::vector<uint8_t> bmp = labelmodel::testing::BuildBmp(
      {4, 2, 8, false, {0x000000, 0xFFFFFF}, {{0, 0, 0, 0}, {1, 1, 1, 1}}});
  // Pairs of count and colour, bottom row first: four pixels of colour 1, end of line (0 0), four
  // pixels of colour 0, end of bitmap (0 1).
  const std::vector<uint8_t> rle = {4, 1, 0, 0, 4, 0, 0, 1};
  // Keeps the file header (14), the info header (40) and two palette entries of 4 bytes each, 62
  // bytes in all, and so cuts off the uncompressed pixels.
  bmp.resize(14 + 40 + 8);
  bmp.insert(bmp.end(), rle.begin(), rle.end());
  // Low byte of the compression field, at 14 + 16; 1 means RLE8.
  bmp[30] = 1;
  const auto size = static_cast<uint32_t>(bmp.size());
  // The file size is stored at offset 2, low byte first: 62 + 8 = 70 gives 46 00 00 00 in hex.
  for (int i = 0; i < 4; ++i) bmp[2 + i] = static_cast<uint8_t>(size >> (8 * i));
  // The size of the pixel data, 8 here. One byte is written, so the run-length stream must stay
  // below 256 bytes.
  bmp[34] = static_cast<uint8_t>(rle.size());
  return bmp;
}

std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = dir.filePath(QString::fromLatin1(name)).toStdString();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // anyone opens the returned path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

TEST(PropValueDialogs, SetPropertyValueLoadsConfirmsAndCancels) {
  CPropValue value("Weight", 7);
  {
    Answer answer([](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Set Property Value");
      EXPECT_EQ(TextOf(d, ids::kName), "Weight");
      EXPECT_EQ(TextOf(d, ids::kValue), "7");
      SaveScreenshot(d, "labelmodel_SetPropertyValue");
      Type(d, ids::kName, "Price");
      Type(d, ids::kValue, "42");
      Click(d, result::Ok);
    });
    EXPECT_TRUE(EditPropValue(value));
  }
  EXPECT_EQ(value.m_Meaning, "Price");
  EXPECT_EQ(value.m_Value, 42);
  {
    // Both entries are valid, so nothing but Cancel can keep them out of the value.
    Answer answer([](Dialog& d) {
      Type(d, ids::kName, "Other");
      Type(d, ids::kValue, "9");
      Click(d, result::Cancel);
    });
    EXPECT_FALSE(EditPropValue(value));
  }
  EXPECT_EQ(value.m_Meaning, "Price");
  EXPECT_EQ(value.m_Value, 42);
}

// Each case types one entry and presses OK. An accepted entry closes the dialog at once; a refused
// one must show its message, and is then corrected to 12 so that every case ends with a stored
// number.
TEST(PropValueDialogs, NumbersOutsideTheirRangeKeepTheDialogOpen) {
  struct Case {
    const char* what;
    std::function<bool(CPropValue&)> edit;
    // Builds a fresh value for each case, so no case sees what an earlier one stored.
    std::function<std::unique_ptr<CPropValue>()> make;
    int id;
    QString typed;
    QString message;  // empty: accepted
  };
  auto plain = [] { return std::make_unique<CPropValue>("x", 1); };
  auto font = [] { return std::make_unique<CFontValue>(); };
  auto byEditor = [](CPropValue& v) { return EditPropValue(v); };
  auto byManager = [](CPropValue& v) { return EditPlainPropValue(v); };
  // The same field has two limits depending on the function that opens it: 256 is refused through
  // EditPropValue but stored through EditPlainPropValue, which goes up to 65535. Values on both
  // sides of each upper limit pin down where it lies.
  const std::vector<Case> cases = {
      {"editor 256", byEditor, plain, ids::kValue, "256", "Please enter an integer between 0 and 255."},
      {"editor -1", byEditor, plain, ids::kValue, "-1", "Please enter an integer between 0 and 255."},
      {"editor 255", byEditor, plain, ids::kValue, "255", ""},
      {"manager 256", byManager, plain, ids::kValue, "256", ""},
      {"manager 65535", byManager, plain, ids::kValue, "65535", ""},
      {"manager 65536", byManager, plain, ids::kValue, "65536", "Please enter an integer between 0 and 65535."},
      {"font height 256", byEditor, font, ids::kFontHeight, "256", "Please enter an integer between 0 and 255."},
      {"font width -3", byEditor, font, ids::kFontWidth, "-3", "Please enter a positive integer."},
      {"font code 300", byEditor, font, ids::kValue, "300", "Please enter an integer between 0 and 255."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto value = c.make();
    MessageRecorder messages;
    Answer answer([&](Dialog& d) {
      Type(d, c.id, c.typed);
      Click(d, result::Ok);
      if (c.message.isEmpty()) {
        EXPECT_FALSE(d.isVisible());
        return;
      }
      EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
      // Comparing the whole list also proves that a refused entry brings up exactly one message.
      EXPECT_EQ(messages.texts(), QStringList{c.message});
      // The focus goes back to the refused field, so the user can retype it straight away.
      EXPECT_EQ(d.focusWidget(), d.Control(c.id));
      // Once the entry is valid, OK closes it.
      Type(d, c.id, "12");
      Click(d, result::Ok);
    });
    // True even for a refused entry, because the responder corrects it before the dialog closes.
    EXPECT_TRUE(c.edit(*value));
    // Picks the member that belongs to the edited control. The casts hold because the two font ids
    // are used only in cases whose make builds a CFontValue.
    const int stored = c.id == ids::kFontHeight ? static_cast<CFontValue&>(*value).m_Height
                       : c.id == ids::kFontWidth ? static_cast<CFontValue&>(*value).m_Width
                                                 : value->m_Value;
    // "manager 256" must store 256, while "editor 256" must store the correction, 12.
    EXPECT_EQ(stored, c.message.isEmpty() ? c.typed.toInt() : 12);
  }
}

TEST(PropValueDialogs, DataManagerFormIsItsOwnTemplateWithTheSameCaption) {
  // Both dialogs are only constructed, never run, so no Answer is needed. Without an argument the
  // constructor picks the form that EditPropValue's callers see as template 104.
  CSetPropValueDlg manager(CSetPropValueDlg::Range::Word);
  CSetPropValueDlg editor;
  EXPECT_EQ(manager.templateId(), 134);
  EXPECT_EQ(editor.templateId(), 104);
  EXPECT_EQ(manager.windowTitle(), editor.windowTitle());
  SaveScreenshot(manager, "labelmodel_SetPropertyValue_134");
}

TEST(PropValueDialogs, FontSizeExchangesCodeSizeAndFlags) {
  CFontValue font;
  font.m_Meaning = "Small";
  font.m_Value = 3;
  font.m_Height = 24;
  font.m_Width = 12;
  // The flags alternate between on and off, so two neighbouring boxes bound to each other's member
  // would show up below.
  font.m_Alpha = true;
  font.m_Numeric = false;
  font.m_TitleUse = true;
  font.m_LowerCase = false;
  font.m_DoubleByte = true;
  Answer answer([](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Font Size");
    EXPECT_EQ(TextOf(d, ids::kValue), "3");
    EXPECT_EQ(TextOf(d, ids::kFontHeight), "24");
    EXPECT_EQ(TextOf(d, ids::kFontWidth), "12");
    EXPECT_TRUE(Checked(d, ids::kAlpha));
    EXPECT_FALSE(Checked(d, ids::kNumeric));
    EXPECT_TRUE(Checked(d, ids::kTitleUse));
    EXPECT_FALSE(Checked(d, ids::kLowerCase));
    EXPECT_TRUE(Checked(d, ids::kDoubleByte));
    SaveScreenshot(d, "labelmodel_FontSize");
    Type(d, ids::kValue, "4");
    Type(d, ids::kFontHeight, "32");
    Type(d, ids::kFontWidth, "16");
    SetChecked(d, ids::kAlpha, false);
    SetChecked(d, ids::kNumeric, true);
    SetChecked(d, ids::kDoubleByte, false);
    Click(d, result::Ok);
  });
  ASSERT_TRUE(EditPropValue(font));
  EXPECT_EQ(font.m_Value, 4);
  EXPECT_EQ(font.m_Height, 32);
  EXPECT_EQ(font.m_Width, 16);
  EXPECT_FALSE(font.m_Alpha);
  EXPECT_TRUE(font.m_Numeric);
  // The dialog's title box was not touched, so the flag has to survive the round trip through the
  // form.
  EXPECT_TRUE(font.m_TitleUse);
  EXPECT_FALSE(font.m_DoubleByte);
}

TEST(PropValueDialogs, FontTypeExchangesItsThreeFlags) {
  CFontTypeValue type;
  type.m_Meaning = "Bold";
  type.m_Value = 1;
  // Only this flag is set; the check that the reverse box is clear relies on the default of a new
  // value.
  type.m_Bold = true;
  Answer answer([](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Font Type");
    EXPECT_TRUE(Checked(d, ids::kBold));
    EXPECT_FALSE(Checked(d, ids::kReverse));
    SaveScreenshot(d, "labelmodel_FontType");
    SetChecked(d, ids::kBold, false);
    SetChecked(d, ids::kReverse, true);
    SetChecked(d, ids::kUnderline, true);
    Click(d, result::Ok);
  });
  ASSERT_TRUE(EditPropValue(type));
  EXPECT_FALSE(type.m_Bold);
  EXPECT_TRUE(type.m_Reverse);
  EXPECT_TRUE(type.m_Underline);
}

// The stored orientation counts from 1 and the list from 0: 3 opens on index 2, and choosing index
// 1 stores 2.
TEST(PropValueDialogs, OrientationOpensOnItsEntryAndStoresTheChoice) {
  COrientValue orient;
  orient.m_Meaning = "Turned";
  orient.m_Value = 2;
  orient.m_Orientation = 3;
  Answer answer([](Dialog& d) {
    EXPECT_EQ(d.windowTitle(), "Property Meaning");
    auto* list = d.ControlAs<QComboBox>(ids::kMeaningList);
    // If the count is wrong this leaves the responder, Answer cancels the dialog, and the
    // ASSERT_TRUE on EditPropValue then ends the test.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(0), "Normal");
    EXPECT_EQ(list->itemText(3), "270 deg");
    EXPECT_EQ(list->currentIndex(), 2);
    SaveScreenshot(d, "labelmodel_PropertyMeaning");
    list->setCurrentIndex(1);
    Click(d, result::Ok);
  });
  ASSERT_TRUE(EditPropValue(orient));
  EXPECT_EQ(orient.m_Orientation, 2);
}

// Runs one value of each kind through its own form, changes whatever that form offers, and
// cancels. Name and value are typed without a null check, so every form must have those two
// fields.
TEST(PropValueDialogs, CancelLeavesEveryKindUnchanged) {
  std::vector<std::unique_ptr<CPropValue>> values;
  values.push_back(std::make_unique<CPropValue>("a", 1));
  values.push_back(std::make_unique<CFontValue>());
  values.push_back(std::make_unique<CFontTypeValue>());
  values.push_back(std::make_unique<COrientValue>());
  values.push_back(std::make_unique<CBmpValue>());
  for (auto& v : values) {
    SCOPED_TRACE(v->ClassName());
    v->m_Meaning = "kept";
    v->m_Value = 5;
    Answer answer([](Dialog& d) {
      Type(d, ids::kName, "changed");
      Type(d, ids::kValue, "6");
      // Flips whatever can be checked without naming ids, so the same responder serves all five
      // forms; plain push buttons are passed over.
      for (auto* box : d.findChildren<QAbstractButton*>())
        if (box->isCheckable()) box->toggle();
      // A form without the list skips this step. Index 3 would be stored as orientation 4, which
      // the check for 1 below would catch.
      if (auto* list = d.ControlAs<QComboBox>(ids::kMeaningList)) list->setCurrentIndex(3);
      Click(d, result::Cancel);
    });
    // Taken before EditPropValue, which is what runs the responder, so it holds the flags as they
    // were before the boxes were flipped.
    const auto before = v->Clone();
    EXPECT_FALSE(EditPropValue(*v));
    EXPECT_EQ(v->m_Meaning, "kept");
    EXPECT_EQ(v->m_Value, 5);
    if (auto* f = dynamic_cast<CFontValue*>(v.get())) {
      EXPECT_EQ(f->m_Alpha, static_cast<CFontValue&>(*before).m_Alpha);
    }
    if (auto* o = dynamic_cast<COrientValue*>(v.get())) {
      EXPECT_EQ(o->m_Orientation, 1);
    }
  }
}

TEST(PropValueDialogs, CustomBitmapReadsTheChosenFileAndTellsWhatWentWrong) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string good = WriteFile(dir, "red.bmp", SolidBmp(20, 10, 0xFF0000));
  const std::string rle = WriteFile(dir, "rle.bmp", Rle8Bmp());
  // Begins with the right two letters but ends after 5 bytes, well short of the 14-byte file
  // header.
  const std::string bad = WriteFile(dir, "bad.bmp", {'B', 'M', 1, 2, 3});
  const std::string missing = dir.filePath("missing.bmp").toStdString();
  struct Case {
    std::string file;
    QStringList messages;
    bool kept;        // the chosen picture is the dialog's bitmap
    bool keepsOld;    // the previous picture is still there
  };
  // The outcomes differ in what remains: a compressed file is kept despite its message, an
  // unreadable one empties the image after two messages, and a missing one leaves the old picture
  // alone.
  const std::vector<Case> cases = {
      {good, {}, true, false},
      {rle, {kCompressedBitmap}, true, false},
      {bad, {"Invalid bitmap file", kErrorReadingFile}, false, false},
      {missing, {kErrorLoadingBitmap}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CBmpValue value;
    value.m_Meaning = "Logo";
    value.m_Value = 3;
    // A 4 x 4 blue picture to start from, so a kept, replaced or emptied image can be told apart
    // afterwards.
    ASSERT_TRUE(value.m_Image.ReadData(SolidBmp(4, 4, 0x0000FF)));
    MessageRecorder messages;
    // Answers the file dialog that the custom bitmap button opens from inside the Answer below, so
    // it must be in place before the editor runs.
    FileChooser files({framework::ui::FileDialog::Answer{QString::fromStdString(c.file), 1}});
    Answer answer([&](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Set Bitmap");
      Click(d, ids::kCustomBitmap);
      ASSERT_EQ(files.requests().size(), 1u);
      EXPECT_EQ(files.requests()[0].defaultExt, "bmp");
      EXPECT_EQ(files.requests()[0].fileName, "*.bmp");
      EXPECT_EQ(messages.texts(), c.messages);
      if (c.file == good) SaveScreenshot(d, "labelmodel_SetBitmap");
      EXPECT_EQ(framework::ui::test::TabChain(d).join(' '), "1010 1011 1021 1 2");
      Click(d, result::Ok);
    });
    // OK succeeds even after a failed load; what it stores is then the old picture or an empty
    // one.
    ASSERT_TRUE(EditPropValue(value));
    if (c.kept) {
      std::vector<uint8_t> expected = c.file == good ? SolidBmp(20, 10, 0xFF0000) : Rle8Bmp();
      // With both end iterators given, a difference in length fails too. The compressed file must
      // come back byte for byte, still run-length coded.
      EXPECT_TRUE(std::equal(value.m_Image.Bytes().begin(), value.m_Image.Bytes().end(), expected.begin(),
                             expected.end()));
    } else if (c.keepsOld) {
      EXPECT_EQ(value.m_Image.GetDimensions(), (std::pair<int32_t, int32_t>{4, 4}));
    } else {
      EXPECT_TRUE(value.m_Image.IsEmpty()) << "a file that cannot be read leaves an empty image";
      EXPECT_TRUE(value.m_RotatedImage.IsEmpty());
    }
  }
}

TEST(PropValueDialogs, PictureIsDrawnInsideTheFrameLessFour) {
  struct Case {
    QSize image;
    QSize drawn;
  };
  // A frame of 150 x 100: a large picture is squeezed to 146 x 96, a small
  // one is drawn at its own size.
  const std::vector<Case> cases = {{{400, 300}, {146, 96}}, {{20, 10}, {20, 10}}};
  const QRgb red = qRgb(255, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image.width());
    // The frame is never shown; grab paints it off screen at its fixed size.
    BitmapFrame frame;
    frame.setFixedSize(150, 100);
    QImage picture(c.image, QImage::Format_RGB32);
    picture.fill(red);
    frame.SetImage(picture);
    const QImage shot = frame.grab().toImage();
    ASSERT_EQ(shot.size(), QSize(150, 100));
    EXPECT_EQ(shot.pixel(2, 2), red);
    // The picture starts at (2, 2), so its last pixel is at 2 + size - 1: (147, 97) for the large
    // one and (21, 11) for the small one.
    EXPECT_EQ(shot.pixel(1 + c.drawn.width(), 1 + c.drawn.height()), red);
    // One column past the picture, x = 148 or 22, must already be free of red; the next check does
    // the same for the row below it.
    EXPECT_NE(shot.pixel(2 + c.drawn.width(), 2), red);
    EXPECT_NE(shot.pixel(2, 2 + c.drawn.height()), red);
    EXPECT_NE(shot.pixel(1, 50), red) << "the outline one inside the edge";
    EXPECT_NE(shot.pixel(1, 50), shot.pixel(0, 50));
  }
}

TEST(GridZoomDialogs, ConfirmStoresCancelKeeps) {
  CGridSetup grid;
  {
    Answer answer([](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Grid Settings");
      EXPECT_EQ(TextOf(d, ids::kGridWidth), "10");
      SaveScreenshot(d, "labelmodel_GridSettings");
      Type(d, ids::kGridWidth, "25");
      Type(d, ids::kGridHeight, "50");
      SetChecked(d, ids::kSnapToGrid, true);
      SetChecked(d, ids::kDisplayGrid, true);
      Click(d, result::Ok);
    });
    ASSERT_TRUE(EditGrid(grid));
  }
  EXPECT_EQ(grid.m_GridWidth, 25);
  EXPECT_EQ(grid.m_GridHeight, 50);
  EXPECT_TRUE(grid.m_SnapToGrid);
  EXPECT_TRUE(grid.m_DisplayGrid);
  {
    Answer answer([](Dialog& d) {
      EXPECT_EQ(d.windowTitle(), "Zoom Settings");
      EXPECT_EQ(TextOf(d, ids::kZoomH), "100");
      SaveScreenshot(d, "labelmodel_ZoomSettings");
      Type(d, ids::kZoomH, "250");
      Type(d, ids::kZoomV, "20");
      Click(d, result::Ok);
    });
    ASSERT_TRUE(EditZoom(grid));
  }
  EXPECT_EQ(grid.m_ZoomH, 250);
  EXPECT_EQ(grid.m_ZoomV, 20);
  const CGridSetup before = grid;
  for (auto edit : {&EditGrid, &EditZoom}) {
    Answer answer([](Dialog& d) {
      // 60 lies within the limits of both grid and zoom fields, so a refused entry cannot be what
      // keeps the old settings.
      for (auto* e : d.findChildren<QLineEdit*>()) e->setText("60");
      Click(d, result::Cancel);
    });
    // A function pointer carries no default arguments, so the second one has to be given here.
    EXPECT_FALSE(edit(grid, nullptr));
  }
  EXPECT_EQ(grid.m_GridWidth, before.m_GridWidth);
  EXPECT_EQ(grid.m_ZoomH, before.m_ZoomH);
}

TEST(GridZoomDialogs, RangesAreEnforced) {
  struct Case {
    bool zoom;
    int id;
    QString typed;
    bool accepted;
  };
  // Tests both sides of a limit: grid sizes run from 5 to 100 and zoom from 20 to 500. The
  // untouched fields keep their defaults, which must be valid for an accepted case to close.
  const std::vector<Case> cases = {
      {false, ids::kGridWidth, "4", false},  {false, ids::kGridWidth, "5", true},
      {false, ids::kGridHeight, "100", true}, {false, ids::kGridHeight, "101", false},
      {true, ids::kZoomH, "19", false},       {true, ids::kZoomH, "20", true},
      {true, ids::kZoomV, "500", true},       {true, ids::kZoomV, "501", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    CGridSetup grid;
    MessageRecorder messages;
    bool stayedOpen = false;
    Answer answer([&](Dialog& d) {
      Type(d, c.id, c.typed);
      Click(d, result::Ok);
      stayedOpen = d.isVisible();
      // A refused entry is cancelled here, since a dialog left open would make Answer report a
      // failure.
      if (stayedOpen) Click(d, result::Cancel);
    });
    const bool ok = c.zoom ? EditZoom(grid) : EditGrid(grid);
    EXPECT_EQ(ok, c.accepted);
    EXPECT_EQ(stayedOpen, !c.accepted);
    EXPECT_EQ(messages.texts().size(), c.accepted ? 0 : 1);
  }
}

}  // namespace
}  // namespace labelmodel::ui
