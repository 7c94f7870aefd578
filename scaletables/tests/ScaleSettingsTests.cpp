/*
 * Checks that settings values sit at fixed byte offsets in one body image, and that the lookups
 * built on those values choose the right one. Setters write into the image that Body() exposes,
 * and SetBody() loads such an image into another object, so the offsets asserted here must not
 * move. Each test builds its own settings, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scaletables/ScaleSettings.h"

using namespace scaletables;

TEST(ScaleSettings, BodyOffsetsAndConstructionValues) {
  CScaleSettings blank = CScaleSettings::Blank();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(blank.GetSizeWidth(i), 60);
  EXPECT_EQ(blank.GetMaxPluNumber(), 0u);
  EXPECT_EQ(blank.GetLabelWidth(1), 60);
  EXPECT_EQ(blank.GetDescLength(123456), 132);

  // A fresh program must accept what the first-start wizard receives.
  CScaleSettings s;
  EXPECT_EQ(s.GetMaxPluNumber(), 999999u);
  EXPECT_EQ(s.GetTareIncrement(), 1);
  EXPECT_EQ(s.GetFixedWeightIncrement(), 1);

  s.SetScaleType(CScaleSettings::kNewZealand);
  s.SetCharSet(5);
  s.SetUseStorageInstructions(true);
  auto body = s.Body();
  EXPECT_EQ(body.size(), 13792u);
  EXPECT_EQ(body[12978], 10);
  EXPECT_EQ(body[12976], 5);
  EXPECT_EQ(body[13002], 1);
  EXPECT_EQ(body[76], 0x3F);  // 999999 little-endian
  EXPECT_EQ(body[77], 0x42);
  EXPECT_EQ(body[78], 0x0F);
  // The scale type alone is not enough; the mode also needs the nutrition flag set below.
  EXPECT_FALSE(s.IsNzNutritionMode());
  s.SetUseNutrition(true);
  EXPECT_TRUE(s.IsNzNutritionMode());

  CScaleSettings copy = CScaleSettings::Blank();
  // An image of the wrong length is refused: 100 bytes against 13792.
  EXPECT_FALSE(copy.SetBody(std::vector<uint8_t>(100, 0)));
  ASSERT_TRUE(copy.SetBody(std::vector<uint8_t>(body.begin(), body.end())));
  EXPECT_TRUE(copy.IsNzNutritionMode());
  EXPECT_EQ(copy.GetCodePage().id(), framework::CodePage::Western);
  // The code page follows the current character set, even after a body has been loaded.
  copy.SetCharSet(1);
  EXPECT_EQ(copy.GetCodePage().id(), framework::CodePage::Gb);
}

TEST(ScaleSettings, LabelSizeLookupsTakeTheLastMatchingSize) {
  CScaleSettings s;
  s.SetSizeWidth(0, 40);
  s.SetSizeDescLength(0, 300);
  s.SetRange(0, 1, 500);
  s.SetSizeWidth(2, 30);
  s.SetSizeDescLength(2, 200);
  s.SetRange(2, 400, 600);
  EXPECT_EQ(s.GetLabelWidth(100), 40);
  EXPECT_EQ(s.GetLabelWidth(450), 30);  // overlap: the later size wins
  EXPECT_EQ(s.GetDescLength(450), 200);
  EXPECT_EQ(s.GetLabelWidth(700), 60);
  EXPECT_EQ(s.GetDescLength(700), 132);

  s.SetSizeWidth(4, 10);  // outside 20..60: not offered
  // Widths keep size order with repeats dropped: 40, 60, 30, 60, 10, 60 gives 40, 60, 30. The
  // current width 45 is shown as text without joining the list.
  auto combo = s.FillLabelWidthCombo(45);
  EXPECT_EQ(combo.text, "45");
  EXPECT_EQ(combo.items, (std::vector<int>{40, 60, 30}));
}

TEST(ScaleSettings, DisplayFontFaceStaysInsideItsField) {
  CScaleSettings s;
  s.SetDisplayFont(-13, 700, true, "Liberation Sans");
  EXPECT_EQ(s.GetDisplayFontFace(), "Liberation Sans");
  EXPECT_EQ(s.GetDisplayFontHeight(), -13);
  EXPECT_EQ(s.GetDisplayFontWeight(), 700u);
  EXPECT_TRUE(s.GetDisplayFontItalic());
  // A face name that fills its field without a terminator ends there, not
  // in the label widths behind it.
  std::vector<uint8_t> body(s.Body().begin(), s.Body().end());
  // The face field covers body bytes 32 to 63, so this fill leaves no room for a terminator.
  std::fill_n(body.begin() + 4 + 28, 32, 'F');
  ASSERT_TRUE(s.SetBody(body));
  EXPECT_EQ(s.GetDisplayFontFace(), std::string(32, 'F'));
}

TEST(ScaleSettings, DefaultKeysheetBlocks) {
  CScaleSettings s;
  std::vector<uint8_t> block(96, 0xAB);
  s.SetDefaultKeyBlock(133, block);
  ASSERT_EQ(s.GetDefaultKeyBlock(133).size(), 96u);
  EXPECT_EQ(s.GetDefaultKeyBlock(133)[95], 0xAB);
  // Blocks count from 1, so block 133 covers bytes 12824 to 12919.
  EXPECT_EQ(s.Body()[152 + 132 * 96], 0xAB);
  EXPECT_EQ(s.Body()[12924], 1);  // the tare increment right behind it is intact
  EXPECT_TRUE(s.GetDefaultKeyBlock(0).empty());
  EXPECT_TRUE(s.GetDefaultKeyBlock(134).empty());
}
