/*
 * Checks LabelSizesModel, which shows six rows of label width, length and PLU range as texts and
 * writes them back on OK. The tests load a model from settings, change single cells with SetText()
 * and call OnOK() on a copy of those settings. A refusal must name the message and the control to
 * focus and leave the copy untouched.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "datamanager/LabelSizesModel.h"

using namespace datamanager;
using L = LabelSizesModel;

namespace {
// Six sizes that all pass.
CScaleSettings Filled() {
  // Lengths are in tenths, so row 0 has 10.0. The ranges run 1-99, 101-199 and so on up to
  // 501-599, leaving each round hundred free.
  CScaleSettings s;
  s.SetMaxPluNumber(9999);
  for (int r = 0; r < 6; ++r) {
    s.SetSizeWidth(r, uint16_t(30 + r));
    s.SetSizeDescLength(r, uint16_t(100 + r));
    s.SetRange(r, uint32_t(100 * r + 1), uint32_t(100 * r + 99));
  }
  return s;
}
bool SameBody(const CScaleSettings& a, const CScaleSettings& b) {
  // std::equal takes its length from a alone, so b must be at least as long.
  return std::equal(a.Body().begin(), a.Body().end(), b.Body().begin());
}
}  // namespace

TEST(LabelSizesModel, ShowsTheStoredSizes) {
  CScaleSettings s = Filled();
  s.SetSizeDescLength(1, 132);
  L m(s);
  EXPECT_EQ(m.Text(1, L::kLength), "13.2");
  EXPECT_EQ(m.Text(2, L::kWidth), "32");
  EXPECT_EQ(m.Text(5, L::kToPlu), "599");
  EXPECT_EQ(L::ControlId(0, L::kToPlu), 1012);
  EXPECT_EQ(L::ControlId(5, L::kLength), 1090);
  EXPECT_EQ(m.Text(6, L::kWidth), "");  // out of the grid
}

TEST(LabelSizesModel, LengthsReadWithOneDecimal) {
  // Accepted lengths run from 5.0 to 999.9 and are stored in tenths; a second decimal is dropped,
  // so 12.34 gives 123. Empty text counts as 0 and gets the range message 62065, while malformed
  // or overflowing text gets 62020.
  struct Case {
    const char* text;
    uint32_t message;  // 0: accepted
    uint16_t stored;
  } cases[] = {
      {"25", 0, 250},
      {"25.5", 0, 255},
      {"5.0", 0, 50},
      {"999.9", 0, 9999},
      {" 12.34", 0, 123},
      {"4.9", 62065, 0},
      {"1000", 62065, 0},
      {"0", 62065, 0},
      {"abc", 62020, 0},
      {"12,5", 62020, 0},
      {"", 62065, 0},
      {"1.2.3", 62020, 0},
      {"99999999999", 62020, 0},
  };
  for (const auto& c : cases) {
    CScaleSettings s = Filled();
    L m(s);
    m.SetText(3, L::kLength, c.text);
    CScaleSettings out = s;
    DialogCheck r = m.OnOK(out);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(r.accepted, c.message == 0);
    EXPECT_EQ(r.messageId, c.message);
    if (c.message) {
      // 1088 is the length control of row 3: row 5 has 1090, and the ids rise by one per row.
      EXPECT_EQ(r.focusControl, 1088);
      EXPECT_TRUE(SameBody(out, s));
    } else {
      EXPECT_EQ(out.GetSizeDescLength(3), c.stored);
    }
  }
}

TEST(LabelSizesModel, WidthsAndRangesAreChecked) {
  // From 9999 passes in row 1 although To is 199 there, because a To below From is raised on
  // storing and not refused.
  struct Case {
    int row;
    L::Column column;
    const char* text;
    bool ok;
  } cases[] = {
      {0, L::kWidth, "19", false},    {0, L::kWidth, "20", true},   {4, L::kWidth, "60", true},
      {4, L::kWidth, "61", false},    {1, L::kFromPlu, "0", false}, {1, L::kFromPlu, "9999", true},
      {2, L::kToPlu, "10000", false}, {2, L::kToPlu, "x", false},
  };
  for (const auto& c : cases) {
    CScaleSettings s = Filled();
    L m(s);
    m.SetText(c.row, c.column, c.text);
    CScaleSettings out = s;
    DialogCheck r = m.OnOK(out);
    EXPECT_EQ(r.accepted, c.ok) << c.row << "/" << c.column << " '" << c.text << "'";
    if (!c.ok) {
      EXPECT_EQ(r.focusControl, L::ControlId(c.row, c.column));
      EXPECT_TRUE(SameBody(out, s));
    }
  }
  // Without a highest PLU number no range is valid.
  CScaleSettings none = Filled();
  // Valid PLU numbers run from 1 to this maximum, so 0 leaves none and even the otherwise good
  // rows fail.
  none.SetMaxPluNumber(0);
  CScaleSettings out = none;
  EXPECT_FALSE(L(none).OnOK(out).accepted);
}

TEST(LabelSizesModel, OkStoresRowsWithToNeverBelowFrom) {
  CScaleSettings s = Filled();
  L m(s);
  m.SetText(0, L::kWidth, "58");
  m.SetText(0, L::kFromPlu, "500");
  m.SetText(0, L::kToPlu, "20");
  m.SetText(5, L::kLength, "60");
  CScaleSettings out = s;
  ASSERT_TRUE(m.OnOK(out).accepted);
  EXPECT_EQ(out.GetSizeWidth(0), 58);
  EXPECT_EQ(out.GetRangeFirst(0), 500u);
  // The entered To of 20 is below From, so it is stored as 500.
  EXPECT_EQ(out.GetRangeLast(0), 500u);
  EXPECT_EQ(out.GetSizeDescLength(5), 600);
  EXPECT_EQ(out.GetRangeLast(1), 199u);
  // Only row 0 covers PLU 500 now, since row 4 ends at 499 and row 5 starts at 501. The lookup
  // therefore gives the new width of 58.
  EXPECT_EQ(out.GetLabelWidth(500), 58);
}
