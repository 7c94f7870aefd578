/*
 * Checks the field kinds of a label through what a user would see: sample text, natural size in
 * label units and the drawing operations they produce. Most tests build a fixture for a printer
 * model, put fields on a label with a helper that applies defaults and then overrides, and read
 * the result from the field or from a recording sink that keeps drawing calls as text. The model
 * matters because it sets the dot pitch, the decimal point position and the capacity table.
 * Property values are given as pairs of code and value.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "LabelFixture.h"
#include "labelmodel/BCodeObj.h"
#include "labelmodel/BMPPrintObj.h"
#include "labelmodel/DateObj.h"
#include "labelmodel/FixTextObj.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/NumericObj.h"
#include "labelmodel/RecordingDrawSink.h"
#include "labelmodel/TimeObj.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
using namespace testing;

// CreatePrintObj hands back the item type through u, which the defaults need. The label takes
// ownership, so the returned pointer lives as long as the label keeps the object. The dynamic_cast
// yields null when the field is not of kind T.
template <class T = CPrintObj>
T* Field(CTovLabel& label, uint16_t unit, uint16_t pid,
         std::initializer_list<std::pair<uint16_t, uint16_t>> values = {}) {
  const CItemType* u = nullptr;
  auto o = label.CreatePrintObj(unit, pid, nullptr, &u, nullptr);
  o->SetDefaultValues(*u);
  // Overrides come after the defaults so that they win, and before UpdateObjectRect so that the
  // rectangle is computed from the final values.
  for (auto [code, v] : values) o->SetPropValue(code, v);
  label.UpdateObjectRect(*o);
  label.m_PrintObjs.push_back(std::move(o));
  return dynamic_cast<T*>(label.m_PrintObjs.back().get());
}

// rfind with position 0 matches only at the start of an operation, so this counts the operations
// that begin with the prefix.
size_t Count(const RecordingDrawSink& dc, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(dc.ops().begin(), dc.ops().end(),
                                           [&](const auto& s) { return s.rfind(prefix, 0) == 0; }));
}

// Both models get the same values, five digits (code 6) and 2 for code 35. Model 10 sets the point
// after the first digit, model 9 before the last two.
TEST(PrintObjKinds, NumericSamplePlacesThePointByModel) {
  for (auto [model, want] : {std::pair<uint16_t, const char*>{10, "9.9999"}, {9, "999.99"}}) {
    Fixture f(model);
    CTovLabel label(f.ctx);
    auto* n = Field<CNumericObj>(label, kUnitNumeric, kPidPrice, {{6, 5}, {35, 2}});
    ASSERT_TRUE(n);
    EXPECT_EQ(n->SampleText(), want) << model;
  }
}

TEST(PrintObjKinds, NaturalSizesPerKindAndDotPitch) {
  struct Case {
    uint16_t model;
    uint16_t unit, pid;
    std::initializer_list<std::pair<uint16_t, uint16_t>> values;
    int32_t w, h;
  };
  // Expected sizes are dots x pitch x 10 with the fraction dropped, and text gets 1 more. For
  // model 6, 35 dots x 1.35 = 47.25 gives 47, and 14 x 1.5 = 21. The bold case has 6 characters of
  // 8 dots plus 6, so 54 x 1.35 = 72.9 gives 72. Sideways the pitches swap: 35 x 1.5 = 52.5 gives
  // 52. The time has 28 + 2 dots, as 7 / 3 is cut to 2, and 30 x 1.35 = 40.5 gives 40.
  const Case cases[] = {
      // 5 digits of 7 dots: 35 dots; 14 dots high.
      {6, kUnitNumeric, kPidPrice, {{6, 5}}, 1 + 47, 1 + 21},  // 0.135 / 0.15 mm
      {9, kUnitNumeric, kPidPrice, {{6, 5}}, 1 + 43, 1 + 19},  // 0.125 / 0.14 mm
      // Bold adds a dot per character; a decimal point adds a character and 6 dots.
      {6, kUnitNumeric, kPidPrice, {{6, 5}, {2, 1}, {35, 2}}, 1 + 72, 1 + 21},
      // Sideways the text runs along the label.
      {6, kUnitNumeric, kPidPrice, {{6, 5}, {3, 2}}, 1 + 52, 1 + 18},
      {6, kUnitBarCode, kPidEan, {}, 1 + 256, 30},
      {9, kUnitBarCode, kPidEan, {}, 1 + 237, 30},
      {6, kUnitLogo, kPidLogo, {{13, 7}}, 56, 15},
      {6, kUnitLogo, kPidLogo, {{13, 12}}, 65, 15},
      // "HH:MM": four characters of 7 dots and a colon of 7 / 3.
      {6, kUnitTime, kPidTime, {{6, 4}, {24, 2}}, 1 + 40, 1 + 21},
      // "Text 1": six characters of 7 dots, no title text.
      {6, kUnitTitle, kPidTitle, {{9, 1}}, 1 + 56, 1 + 21},
      {6, kUnitLine, kPidBox, {}, 0, 0},
  };
  for (const auto& c : cases) {
    // The model is fixed when the fixture is built, so a case needs its own fixture and label.
    Fixture f(c.model);
    CTovLabel label(f.ctx);
    CPrintObj* o = Field(label, c.unit, c.pid, c.values);
    o->CalcDefaultSize(*o->GetItemType());
    EXPECT_EQ(o->m_NatWidth, c.w) << c.model << " unit " << c.unit;
    EXPECT_EQ(o->m_NatHeight, c.h) << c.model << " unit " << c.unit;
  }
}

TEST(PrintObjKinds, WithoutAFontTheStoredSizeIsFiveByFive) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto* n = Field(label, kUnitNumeric, kPidPrice, {{1, 99}});
  // The return value and the stored size differ here: the call reports 0 by 0, while the members
  // hold 5 by 5. Code that wants to know whether a size could be computed has to look at the
  // return value.
  EXPECT_EQ(n->CalcDefaultSize(*n->GetItemType()), (std::pair<int32_t, int32_t>{0, 0}));
  EXPECT_EQ(n->m_NatWidth, 5);
  EXPECT_EQ(n->m_NatHeight, 5);
}

TEST(PrintObjKinds, DateAndTimePatterns) {
  Fixture f(6);
  // Gives property 39 a "DMY" entry under 1, which the first date field then selects to put the
  // day before the month.
  f.ctx.Def().FindProperty(39)->m_Values.SetAt(1, std::make_unique<CPropValue>("DMY", 1));
  CTovLabel label(f.ctx);
  // Code 6 counts the digits: 8 gives a four-digit year, 6 a two-digit one. Code 24 chooses the
  // separator.
  auto* d = Field<CDateObj>(label, kUnitDate, kPidPackDate, {{6, 8}, {24, 1}, {39, 1}});
  EXPECT_EQ(d->SampleText(), "DD.MM.YYYY");
  auto* d6 = Field<CDateObj>(label, kUnitDate, kPidPackDate, {{6, 6}, {24, 9}, {39, 0}});
  EXPECT_EQ(d6->SampleText(), "MM/DD/YY");
  // Six digits add the seconds and code 25 adds the AM mark. With two digits only the hour is
  // left, so no separator appears.
  auto* t = Field<CTimeObj>(label, kUnitTime, kPidTime, {{6, 6}, {24, 2}, {25, 1}});
  EXPECT_EQ(t->SampleText(), "HH:MM:SSAM");
  auto* t2 = Field<CTimeObj>(label, kUnitTime, kPidTime, {{6, 2}, {25, 0}});
  EXPECT_EQ(t2->SampleText(), "HH");
}

TEST(PrintObjKinds, RecordedDrawingOfEachKind) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  label.m_OriginY = 300;
  struct Case {
    uint16_t unit, pid;
    std::string glyphs;
    const char* op;
    size_t ops;
  } cases[] = {
      {kUnitText, kPidIngredients, "INGR", "frame", 1},
      {kUnitNumeric, kPidPrice, "99999", "frame", 1},
      {kUnitTitle, kPidTitle, "Text 1", "frame", 1},
      {kUnitLogo, kPidLogo, "Logo 1", "frame", 1},
      {kUnitDate, kPidPackDate, "MM/DD/YY", "frame", 1},
      {kUnitTime, kPidTime, "HH/MM", "frame", 1},
      {kUnitLine, kPidBox, "", "line", 1},  // a horizontal line, no outline
      {kUnitGraph, kPidGraph, "", "fill", 13},
  };
  for (const auto& c : cases) {
    // Codes 28 and 27 place the field at X and Y. A new sink per field keeps the counts from
    // adding up.
    CPrintObj* o = Field(label, c.unit, c.pid, {{28, 10}, {27, 200}, {29, 40}, {30, 80}});
    RecordingDrawSink dc;
    label.DrawPrintObj(dc, *o);
    EXPECT_EQ(dc.GlyphText(), c.glyphs) << "unit " << c.unit;
    EXPECT_EQ(Count(dc, c.op), c.ops) << "unit " << c.unit;
  }
  // A box draws its four sides, dashed for line types 1 to 4, as wide as its line width.
  CPrintObj* box =
      Field(label, kUnitLine, kPidBox, {{28, 10}, {27, 200}, {29, 40}, {30, 80}, {38, 2}, {10, 3}});
  // The scale unit decides the shape: with 'B' the same unit that gave one line in the table above
  // gives four.
  box->m_ScaleUnit = 'B';
  RecordingDrawSink dc;
  label.DrawPrintObj(dc, *box);
  EXPECT_EQ(Count(dc, "line"), 4u);
  EXPECT_NE(dc.ops()[0].find("dash 3"), std::string::npos);
  // DrawPrintObj emits nothing for this box once it is selected. The sink must be cleared first,
  // or the four earlier lines would still be in it.
  box->m_Selected = true;
  dc.Clear();
  label.DrawPrintObj(dc, *box);
  EXPECT_TRUE(dc.ops().empty());
}

TEST(PrintObjKinds, BarCodePlaceholderAndOcrDigits) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  CPrintObj* bc = Field(label, kUnitBarCode, kPidEan, {{28, 0}, {27, 120}, {15, 100}, {20, 1}});
  RecordingDrawSink dc;
  // Draw is called directly with a rectangle, so the label's own placement plays no part in this
  // result.
  bc->Draw(dc, {0, 0, 226, 100}, 1, 1);
  EXPECT_EQ(dc.GlyphText(), "9 999999 999999");
  EXPECT_GT(Count(dc, "fill 0") + Count(dc, "fill"), 10u);
  EXPECT_GT(Count(dc, "line"), 10u);
  dc.Clear();
  bc->Draw(dc, {0, 0, 226, 14}, 1, 1);  // too flat for bars
  EXPECT_EQ(Count(dc, "line"), 0u);
}

TEST(PrintObjKinds, TextAtNinetyDegreesRunsUpFromTheBottomLeft) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  CPrintObj* o = Field(label, kUnitText, kPidIngredients, {{3, 2}});
  RecordingDrawSink dc;
  o->Draw(dc, {10, 20, 40, 200}, 1, 1);
  const auto pts = dc.GlyphPoints();
  ASSERT_EQ(pts.size(), 4u);
  // The start lies one unit inside the corner: left 10 + 1 and bottom 200 - 1. Later characters
  // keep x at 11 while y falls.
  EXPECT_EQ(pts[0], (Point{11, 199}));
  EXPECT_LT(pts[1].y, pts[0].y);
  EXPECT_EQ(pts[1].x, 11);
  // Escapement is in tenths of a degree, so 900 is 90 degrees.
  EXPECT_NE(dc.ops()[2].find("esc 900"), std::string::npos);
}

TEST(PrintObjKinds, TextStopsAtTheFarEdgeAndReverseFills) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  CPrintObj* o = Field(label, kUnitNumeric, kPidPrice, {{6, 9}, {2, 2}});
  RecordingDrawSink dc;
  // Cells of 9 units (7 x 0.135 x 10): only 3 fit after the start at left + 1.
  o->Draw(dc, {0, 0, 30, 30}, 1, 1);
  // Cells start at 1, 10 and 19 and the third ends at 28. A fourth would end at 37, past the edge
  // at 30, so six of the nine digits are dropped.
  EXPECT_EQ(dc.GlyphText(), "999");
  // The reverse background has to be the first operation, otherwise it would cover the digits.
  EXPECT_EQ(dc.ops()[0], "fill 0,0,30,30 darkgray");
  dc.Clear();
  // With font creation failing, Draw must still return normally and simply leave out the text.
  dc.failFonts = true;
  o->Draw(dc, {0, 0, 30, 30}, 1, 1);
  EXPECT_EQ(dc.GlyphText(), "");
}

TEST(PrintObjKinds, CapacityOverlayOfAProductNameField) {
  Fixture f(10);
  CTovLabel label(f.ctx);
  CPrintObj* o = Field(label, kUnitText, kPidProductName, {{1, 1}, {4, 4}});
  // The value is written by position, not by property code, so the vector must be long enough
  // first. Two thirds of 300 give the 200 used in the line counts below, which come out as 14 and
  // 1.
  o->m_Values.resize(11);
  o->m_Values[10] = 300;
  RecordingDrawSink dc;
  o->Draw(dc, {0, 0, 600, 300}, 1, 1);
  const std::string g = dc.GlyphText();
  EXPECT_NE(g.find("Max. Lines"), std::string::npos);
  EXPECT_NE(g.find("(1)L5414"), std::string::npos);  // 200 / (10 + 4)
  EXPECT_NE(g.find("(14)C71"), std::string::npos);   // 200 / (120 + 4)
  dc.Clear();
  o->SetPropValue(3, 2);  // sideways: no overlay
  o->Draw(dc, {0, 0, 600, 300}, 1, 1);
  EXPECT_EQ(dc.GlyphText().find("Max. Lines"), std::string::npos);
}

TEST(PrintObjKinds, TitleTextFromTheLabelOrTheDocument) {
  {
    Fixture f(9);
    CTovLabel label(f.ctx);
    label.m_FieldTitles = {"Net", "Price/kg"};
    label.m_FieldTitleAttrs = {1, 2};
    // The map is built from the two lists, so they must be filled before this call. Title 2 is the
    // second entry, as title numbers start at 1.
    label.BuildFieldTitleMap();
    auto* t = Field<CFixTextObj>(label, kUnitTitle, kPidTitle, {{9, 2}, {1, 255}});
    EXPECT_EQ(t->TitleText(), "Price/kg");
    // Font 255 takes the font of the title's attribute (2, Large).
    t->CalcDefaultSize(*t->GetItemType());
    EXPECT_EQ(t->m_NatHeight, 1 + 39);  // 28 dots at 0.14 mm
  }
  {
    Fixture f(6);
    FakeDocument doc;
    doc.titles.SetAt(3, std::make_unique<CPropValue>("Best before", 3));
    CTovLabel label(f.ctx);
    auto* t = Field<CFixTextObj>(label, kUnitTitle, kPidTitle, {{9, 3}});
    // The document is attached after the field was created, so the title is looked up when asked
    // for. The document is declared before the label and therefore outlives the field that points
    // to it.
    t->m_pDoc = &doc;
    EXPECT_EQ(t->TitleText(), "Best before");
    EXPECT_EQ(t->GetInfoText(), "Font = Small, Text = \"Best before\"");
  }
}

}  // namespace
}  // namespace labelmodel
