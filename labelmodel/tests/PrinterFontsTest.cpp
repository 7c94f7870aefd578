#include "labelmodel/PrinterFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace labelmodel {
namespace {

TEST(PrinterFonts, TablesAreCompleteWithIncreasingLargestFont) {
  const int rows[PrinterFonts::kTableCount] = {9, 4, 4, 10, 14, 6, 7};
  const int last[PrinterFonts::kTableCount] = {120, 80, 16, 128, 120, 32, 120};
  for (int t = 0; t < PrinterFonts::kTableCount; ++t) {
    auto table = PrinterFonts::CapacityTable(t);
    ASSERT_EQ(static_cast<int>(table.size()), rows[t]) << "table " << t;
    EXPECT_EQ(table.back().heightDots, last[t]) << "table " << t;
  }
  EXPECT_TRUE(PrinterFonts::CapacityTable(7).empty());
  EXPECT_TRUE(PrinterFonts::CapacityTable(-1).empty());
}

TEST(PrinterFonts, TableSelectionFirstMatchWins) {
  struct Case {
    int charSet, model, scaleType, table;
  } cases[] = {
      {0, 10, 100, 4}, {0, 10, 109, 3}, {0, 6, 100, 0},  {0, 6, 109, 0}, {3, 10, 109, 1},
      {11, 9, 100, 6}, {1, 10, 100, 2}, {2, 13, 100, 5}, {2, 6, 100, 2}, {0, 15, 101, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrinterFonts::SelectCapacityTable(c.charSet, c.model, c.scaleType), c.table)
        << c.charSet << "/" << c.model << "/" << c.scaleType;
}

TEST(PrinterFonts, CapacityCountsUseTwoThirdsOfTheHeight) {
  auto counts = PrinterFonts::CapacityCounts(4, 300, 4);
  ASSERT_EQ(counts.size(), 14u);
  EXPECT_EQ(counts.front(), 14);  // 200 / 14
  EXPECT_EQ(counts.back(), 1);    // 200 / 124
  // A negative gap that cancels a font height must not divide by zero.
  auto odd = PrinterFonts::CapacityCounts(0, 300, -14);
  EXPECT_EQ(odd.front(), 0);
}

TEST(PrinterFonts, ThaiWidthTables) {
  struct Case {
    int code, font;
    bool bold;
    int width;
  } cases[] = {
      {31, 1, false, 0},      {32, 1, false, 6},    {0x41, 1, false, 7},  {0x41, 227, false, 15},
      {232, 227, false, 16},  {232, 227, true, 11}, {232, 1, true, 6},    {0x41, 229, false, 14},
      {0x41, 230, false, 30}, {232, 233, true, 22}, {255, 227, false, 0}, {0xA1, 232, false, 13},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PrinterFonts::ThaiCharWidth(static_cast<uint8_t>(c.code), c.font, c.bold), c.width)
        << c.code << "/" << c.font << "/" << c.bold;
}

TEST(PrinterFonts, ThaiMeasureLetsCombiningMarksShareTheirCell) {
  // KO KAI (0xA1, 7 dots small) then MAI EK (0xE8, 6 dots): one cell.
  EXPECT_EQ(PrinterFonts::MeasureThaiText("\xA1\xE8", 1, 1, false), 8);
  // SARA II (0xD5, 8 dots) is wider than its base: the cell takes the wider.
  EXPECT_EQ(PrinterFonts::MeasureThaiText("\xA1\xD5", 1, 1, false), 9);
  // Two spacing characters add up.
  EXPECT_EQ(PrinterFonts::MeasureThaiText("\xA1\xA1", 1, 1, false), 16);
  // A leading mark has nothing to sit on and takes a cell of its own.
  EXPECT_EQ(PrinterFonts::MeasureThaiText("\xE8\xA1", 0, 1, false), 13);
  EXPECT_EQ(PrinterFonts::MeasureThaiText("", 3, 1, false), 0);
}

}  // namespace
}  // namespace labelmodel
