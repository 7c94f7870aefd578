// Label fields rendered on a real painter and probed at known pixels.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>

#include "labelmodel/BCodeObj.h"
#include "labelmodel/BMPPrintObj.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/FixTextObj.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/TovLabel.h"
#include "labelmodel/tests/BmpFixture.h"
#include "labelmodel/tests/LabelFixture.h"
#include "labelmodel/ui/DibImage.h"
#include "labelmodel/ui/PainterDrawSink.h"

namespace labelmodel::ui {
namespace {
using namespace labelmodel::testing;

// Paints on a white canvas; the PNG goes to SCALE_SCREENSHOTS when set.
QImage Render(int w, int h, const QString& name, const std::function<void(PainterDrawSink&)>& draw) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    PainterDrawSink sink(p);
    draw(sink);
  }
  if (const char* dir = std::getenv("SCALE_SCREENSHOTS"); dir && *dir) {
    QDir d(QString::fromLocal8Bit(dir));
    d.mkpath(".");
    img.save(d.filePath("render_" + name + ".png"));
  }
  return img;
}

bool Dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

int DarkIn(const QImage& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += Dark(img, x, y);
  return n;
}

// The dark run through (x, y) along the column: {first, last} row.
std::pair<int, int> ColumnRun(const QImage& img, int x, int y) {
  int a = y, b = y;
  while (a > 0 && Dark(img, x, a - 1)) --a;
  while (b + 1 < img.height() && Dark(img, x, b + 1)) ++b;
  return {a, b};
}
std::pair<int, int> RowRun(const QImage& img, int x, int y) {
  int a = x, b = x;
  while (a > 0 && Dark(img, a - 1, y)) --a;
  while (b + 1 < img.width() && Dark(img, b + 1, y)) ++b;
  return {a, b};
}

template <class T>
T* AddField(CTovLabel& label, uint16_t unit, uint16_t pid,
            std::initializer_list<std::pair<uint16_t, uint16_t>> values) {
  const CItemType* u = nullptr;
  auto o = label.CreatePrintObj(unit, pid, nullptr, &u, nullptr);
  o->SetDefaultValues(*u);
  for (auto [code, v] : values) o->SetPropValue(code, v);
  label.m_PrintObjs.push_back(std::move(o));
  return dynamic_cast<T*>(label.m_PrintObjs.back().get());
}

TEST(Render, BarCodeStartsFromItsReferenceEdgeAndTurnsItsDigits) {
  Fixture f;
  CTovLabel label(f.ctx);
  auto* bc = AddField<CBCodeObj>(label, kUnitBarCode, kPidEan, {{20, 1}});
  ASSERT_TRUE(bc);
  struct Case {
    int orient;
    int w, h;
    std::pair<int, int> bars;  // extent across the bars
    // the digit strip: x0, y0, x1, y1; and the band that stays empty
    QRect strip, empty;
  };
  // A field of depth 100 across the bars: bars 80 deep, 4 in from the
  // reference edge, digits in the 14 units on the other side.
  const Case cases[] = {
      {1, 226, 100, {4, 83}, QRect(1, 87, 224, 12), QRect(1, 1, 224, 3)},
      {3, 226, 100, {16, 95}, QRect(1, 1, 224, 13), QRect(1, 97, 224, 2)},
      {2, 100, 226, {4, 83}, QRect(87, 1, 12, 224), QRect(1, 1, 3, 224)},
      {4, 100, 226, {16, 95}, QRect(1, 1, 13, 224), QRect(97, 1, 2, 224)},
  };
  for (const Case& c : cases) {
    bc->m_Orient = c.orient;
    const QImage img = Render(c.w, c.h, QString("barcode_%1").arg(c.orient), [&](PainterDrawSink& s) {
      bc->Draw(s, {0, 0, c.w, c.h}, 1, 1);
    });
    const bool across = c.orient == 1 || c.orient == 3;
    // The first bar met half way along the field, and how deep it runs.
    std::pair<int, int> run{-1, -1};
    for (int at = 10; at < 200 && run.first < 0; ++at) {
      const int x = across ? at : 50, y = across ? 50 : at;
      if (Dark(img, x, y)) run = across ? ColumnRun(img, x, y) : RowRun(img, x, y);
    }
    EXPECT_EQ(run, c.bars) << "orientation " << c.orient;
    EXPECT_EQ(DarkIn(img, c.empty.left(), c.empty.top(), c.empty.right() + 1, c.empty.bottom() + 1), 0)
        << "orientation " << c.orient;
    // Every digit shows: the ink of the strip runs most of the field's length.
    int first = 1 << 30, last = -1;
    for (int y = c.strip.top(); y <= c.strip.bottom(); ++y)
      for (int x = c.strip.left(); x <= c.strip.right(); ++x)
        if (Dark(img, x, y)) {
          const int along = across ? x : y;
          first = std::min(first, along);
          last = std::max(last, along);
        }
    EXPECT_GT(last - first, 100) << "orientation " << c.orient;
  }
}

TEST(Render, TheWholeDisplayFontReachesThePainter) {
  auto rowsWithLongRuns = [](bool decorated) {
    Fixture f;
    LogFont& lf = f.ctx.Gen().m_DisplayFont;
    lf.SetHeight(-20);
    lf.SetWeight(700);
    lf.SetFaceName("DejaVu Sans");
    lf.SetPitchAndFamily(0x22);
    if (decorated) {
      lf.SetItalic(1);
      lf.SetUnderline(1);
      lf.SetStrikeOut(1);
    }
    CTovLabel label(f.ctx);
    auto* t = AddField<CPrintObj>(label, kUnitText, kPidIngredients, {{1, 2}});
    QFont used;
    const QImage img =
        Render(200, 40, decorated ? "font_decorated" : "font_plain", [&](PainterDrawSink& s) {
          t->Draw(s, {0, 0, 200, 40}, 1, 1);
          used = s.CurrentFont();
        });
    EXPECT_EQ(used.family(), "DejaVu Sans");
    EXPECT_EQ(used.italic(), decorated);
    EXPECT_EQ(used.underline(), decorated);
    EXPECT_EQ(used.strikeOut(), decorated);
    EXPECT_EQ(used.styleHint(), QFont::SansSerif);
    // Rows inside the field whose dark run spans most of the text.
    int rows = 0;
    for (int y = 2; y < 38; ++y) {
      int best = 0, cur = 0;
      for (int x = 2; x < 198; ++x) {
        cur = Dark(img, x, y) ? cur + 1 : 0;
        best = std::max(best, cur);
      }
      rows += best > 40;
    }
    return rows;
  };
  EXPECT_EQ(rowsWithLongRuns(false), 0);
  EXPECT_GE(rowsWithLongRuns(true), 2);  // the underline and the strike-out
}

TEST(Render, TwentyFourBitLogoDrawsTurnedSideways) {
  Fixture f;
  FakeDocument doc;
  // 20 x 10: the top half black, the bottom half white.
  BmpSpec spec{20, 10, 24, false, {}, {}};
  for (int y = 0; y < 10; ++y) spec.pixels.push_back(std::vector<int>(20, y < 5 ? 0 : 0xFFFFFF));
  auto bmp = std::make_unique<CBmpValue>();
  bmp->m_Value = 1;
  CDib dib;
  ASSERT_TRUE(dib.ReadData(BuildBmp(spec)));
  bmp->SetImage(dib);
  ASSERT_TRUE(bmp->m_RotatedImage.IsEmpty());
  doc.logos.SetAt(1, std::move(bmp));
  CTovLabel label(f.ctx);
  auto* logo = AddField<CBMPPrintObj>(label, kUnitLogo, kPidLogo, {{13, 1}});
  ASSERT_TRUE(logo);
  logo->m_pDoc = &doc;
  for (int o : {2, 4}) {
    logo->m_Orient = o;
    const QImage img = Render(40, 80, QString("logo24_%1").arg(o), [&](PainterDrawSink& s) {
      logo->Draw(s, {0, 0, 40, 80}, 1, 1);
    });
    // Turned a quarter left the black top is on the left; turned a quarter
    // right (drawn mirrored both ways) it is on the right.
    EXPECT_EQ(Dark(img, 10, 40), o == 2) << o;
    EXPECT_EQ(Dark(img, 30, 40), o == 4) << o;
    EXPECT_EQ(Dark(img, 10, 10), o == 2) << o;
  }
}

TEST(Render, ReverseTitleInTheDoubleByteAndThaiPath) {
  for (uint16_t charSet : {1, 3}) {
    Fixture f;
    f.ctx.Gen().m_CharSetIndex = charSet;
    CTovLabel label(f.ctx);
    auto* t = AddField<CFixTextObj>(label, kUnitTitle, kPidTitle, {{2, 2}, {1, 2}});
    ASSERT_TRUE(t);
    const QImage img = Render(160, 40, QString("reverse_title_%1").arg(charSet),
                              [&](PainterDrawSink& s) { t->Draw(s, {0, 0, 160, 40}, 1, 1); });
    // Dark grey ground (not bold) and white letters.
    EXPECT_EQ(qGray(img.pixel(150, 35)), 64) << charSet;
    EXPECT_GT(160 * 40 - DarkIn(img, 0, 0, 160, 40), 20) << charSet;
  }
}

TEST(Render, TextTurnsAboutItsStartPoint) {
  Fixture f;
  CTovLabel label(f.ctx);
  auto* t = AddField<CPrintObj>(label, kUnitText, kPidIngredients, {{1, 2}, {3, 2}});
  t->m_Orient = 2;
  const QImage img =
      Render(40, 120, "text_90", [&](PainterDrawSink& s) { t->Draw(s, {0, 0, 40, 120}, 1, 1); });
  // "INGR" runs upward from the bottom-left: ink low in the field, none at the top.
  EXPECT_GT(DarkIn(img, 1, 60, 39, 119), 30);
  EXPECT_EQ(DarkIn(img, 1, 1, 39, 4), 0);
}

TEST(DibImage, ConvertsEveryDepthBothWays) {
  for (uint16_t bits : {1, 4, 8, 24}) {
    BmpSpec spec{5, 3, bits, false, {}, {}};
    if (bits == 1) spec.palette = {0x000000, 0xFFFFFF};
    if (bits == 4 || bits == 8) spec.palette = {0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF};
    const int red = bits == 24 ? 0xFF0000 : 1;
    const int white = bits == 24 ? 0xFFFFFF : bits == 1 ? 1 : 3;
    spec.pixels = {{0, white, 0, white, 0}, {white, 0, white, 0, white},
                   {bits == 1 ? 0 : red, 0, 0, 0, white}};
    CDib dib;
    ASSERT_TRUE(dib.ReadData(BuildBmp(spec))) << bits;
    const QImage img = DibToImage(dib);
    ASSERT_FALSE(img.isNull()) << bits;
    EXPECT_EQ(img.size(), QSize(5, 3));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0)) << bits;
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 255, 255)) << bits;
    EXPECT_EQ(img.pixel(0, 2), bits == 1 ? qRgb(0, 0, 0) : qRgb(255, 0, 0)) << bits;

    CDib back;
    ASSERT_TRUE(ImageToDib(img, back)) << bits;
    EXPECT_EQ(back.GetBitCount(), bits == 1 ? 1u : 4u) << bits;  // the fewest bits that hold it
    EXPECT_EQ(DibToImage(back), img) << bits;
    if (bits == 1) {
      EXPECT_EQ(back.GetMonoColors().first, (RgbQuad{0, 0, 0, 0}));
    }
  }
  // More than 256 colours keeps 24 bits.
  QImage many(20, 20, QImage::Format_RGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) many.setPixel(x, y, qRgb(x * 10, y * 10, 7));
  CDib dib;
  ASSERT_TRUE(ImageToDib(many, dib));
  EXPECT_EQ(dib.GetBitCount(), 24u);
  EXPECT_EQ(DibToImage(dib), many);
  EXPECT_FALSE(ImageToDib(QImage(), dib));
}

TEST(DibImage, RunLengthImagesAreDecodedOnlyForDrawing) {
  // RLE8, 4 x 2: bottom row four of colour 1, top row four of colour 0.
  std::vector<uint8_t> bmp = BuildBmp({4, 2, 8, false, {0x000000, 0xFFFFFF}, {{0, 0, 0, 0}, {1, 1, 1, 1}}});
  const std::vector<uint8_t> rle = {4, 1, 0, 0, 4, 0, 0, 1};
  bmp.resize(14 + 40 + 8);
  bmp.insert(bmp.end(), rle.begin(), rle.end());
  bmp[30] = 1;  // compression RLE8
  const uint32_t size = static_cast<uint32_t>(bmp.size());
  for (int i = 0; i < 4; ++i) bmp[2 + i] = static_cast<uint8_t>(size >> (8 * i));
  bmp[34] = static_cast<uint8_t>(rle.size());
  CDib dib;
  ASSERT_TRUE(dib.ReadData(bmp));
  ASSERT_TRUE(dib.IsCompressed());
  EXPECT_TRUE(DibToImage(dib).isNull());
  const QImage img = DibToImage(dib, true);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(0, 1), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace labelmodel::ui
