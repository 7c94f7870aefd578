// Rules of the small label dialogs: millimetre entry rounded half away from
// zero and never wrapped, the label size checks, the field-title list and its
// mark, the unit-type candidates and re-enabling a disabled field.
#include <gtest/gtest.h>

#include "labeleditor/EditTexts.h"
#include "labeleditor/LabelDialogModels.h"
#include "labeleditor/tests/EditViewFixture.h"
#include "labelmodel/PrintObj.h"
#include "labelmodel/PropertyCodes.h"

namespace labeleditor::testing {
namespace {

TEST(MmEntry, ReadsMillimetresAsRoundedDots) {
  struct Case {
    const char* text;
    double dot;
    std::optional<int64_t> dots;
  };
  const Case cases[] = {
      {"0.5", 0.1, 5},        {"0.3", 0.1, 3},     {"12.34", 0.1, 123},  {"12.35", 0.1, 124},
      {"-0.25", 0.1, -3},     {"-0.24", 0.1, -2},  {" 1 .5", 0.1, 15},   {"1.", 0.1, 10},
      {".5", 0.1, 5},         {"10", 0.135, 74},   {"1e3", 0.1, std::nullopt},
      {"1,5", 0.1, std::nullopt},
      // Only digits, blanks, '-' and '.': read as far as they make a number,
      // nothing to read is 0 (an empty bitmap size aligns to the label).
      {"", 0.1, 0}, {"   ", 0.1, 0}, {"-", 0.1, 0}, {"--1", 0.1, 0}, {"1-", 0.1, 10}, {"1.2.3", 0.1, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MmTextToDots(c.text, c.dot), c.dots);
  }
  // Far too many digits stay far too large, never wrap into range.
  const auto big = MmTextToDots("99999999999999999999999", 0.1);
  ASSERT_TRUE(big);
  EXPECT_GT(*big, int64_t{1} << 32);
  const auto neg = MmTextToDots("-99999999999999999999999", 0.1);
  ASSERT_TRUE(neg);
  EXPECT_LT(*neg, -(int64_t{1} << 32));
}

TEST(MmEntry, ShowsDotsInMillimetres) {
  EXPECT_EQ(DotsToMmText(123, 0.1), "12.3");
  EXPECT_EQ(DotsToMmText(-15, 0.1), "-1.5");
  EXPECT_EQ(DotsToMmText(0, 0.1), "0.0");
  EXPECT_EQ(DotsToMmText(74, 0.135), "9.9");
  EXPECT_EQ(DotsToMm2(5, 0.1), "0.50");
}

TEST(LabelPropertiesModel, OpensClampedAndChecksEachSize) {
  Fixture fx(6);
  auto& gen = fx.ctx.Gen();
  gen.m_DotSizeX = gen.m_DotSizeY = 0.1f;
  gen.m_MaxLabelHeight = 500;
  gen.m_MaxLabelWidth = 400;
  LabelProperties p;
  p.height = 900;  // stored above today's maximum
  p.width = 2;
  LabelPropertiesModel m(gen, p);
  m.Open();
  EXPECT_EQ(p.height, 500);
  EXPECT_EQ(p.width, 5);

  auto c = m.Enter(LabelDim::Height, "0.3");
  EXPECT_FALSE(c.ok);
  EXPECT_EQ(c.messageId, kMsgOutOfRange);
  EXPECT_EQ(c.message, EditText(kMsgOutOfRange) + ": Min = 0.50, Max = 50.00");
  EXPECT_EQ(p.height, 500);
  EXPECT_TRUE(m.Enter(LabelDim::Height, "0.5").ok);
  EXPECT_EQ(p.height, 5);
  // An overflowing entry is out of range, not wrapped to a small size.
  EXPECT_FALSE(m.Enter(LabelDim::Width, "429496729.7").ok);
  EXPECT_EQ(p.width, 5);
  c = m.Enter(LabelDim::Width, "abc");
  EXPECT_EQ(c.messageId, kMsgNonNumeric);
  // Background offsets may be negative.
  EXPECT_TRUE(m.Enter(LabelDim::BgOffsetH, "-2.5").ok);
  EXPECT_EQ(p.bgOffsetX, -25);
  EXPECT_EQ(m.Show(LabelDim::BgOffsetH), "-2.5");

  // OK stops at the first bad field, then needs digits in the count field.
  const std::string good[6] = {"20", "30", "0", "0", "0", "0"};
  EXPECT_TRUE(m.OnOK(good, "3").ok);
  EXPECT_EQ(p.height, 200);
  EXPECT_EQ(p.width, 300);
  const std::string bad[6] = {"20", "x", "bad", "0", "0", "0"};
  auto r = m.OnOK(bad, "3");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failedField, 1);
  r = m.OnOK(good, "3a");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.failedField, 6);
  // Empty bitmap sizes and offsets are 0: the bitmap is laid to the label.
  p.bgWidth = p.bgHeight = 77;
  const std::string emptyBitmap[6] = {"20", "30", "", "", " ", ""};
  EXPECT_TRUE(m.OnOK(emptyBitmap, "3").ok);
  EXPECT_EQ(p.bgHeight, 0);
  EXPECT_EQ(p.bgWidth, 0);
  // An empty label size is 0, which its range refuses.
  const std::string emptyWidth[6] = {"20", "", "0", "0", "0", "0"};
  r = m.OnOK(emptyWidth, "3");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.check.messageId, kMsgOutOfRange);
}

TEST(GeneralParameters, ModelCodesMapToTheListAndBack) {
  struct Case {
    uint16_t code;
    int index;
    uint16_t saved;  // what OK stores with that index
  };
  const Case cases[] = {
      {6, 0, 6},  {7, 1, 7},   {9, 2, 9},   {10, 3, 10}, {13, 4, 13}, {11, 5, 11}, {14, 6, 14},
      {15, 7, 15}, {8, 2, 9},  {12, 6, 14},
      // Outside the list: nothing chosen, and the code is kept.
      {3, -1, 3}, {21, -1, 21}, {0, -1, 0}, {65535, -1, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ModelIndexOfCode(c.code), c.index);
    EXPECT_EQ(CodeOfModelIndex(c.index, c.code), c.saved);
  }
  EXPECT_EQ(CodeOfModelIndex(8, 6), 6);
  EXPECT_EQ(CodeOfModelIndex(-5, 6), 6);
}

TEST(GeneralParameters, HexFields) {
  EXPECT_EQ(ParseHexField("C0000"), 0xC0000u);
  EXPECT_EQ(ParseHexField("  3ffdf"), 0x3FFDFu);
  EXPECT_EQ(ParseHexField("FFFFFFFF"), 0xFFFFFFFFu);
  for (const char* bad : {"", "   ", "100000000", "12 ", "0x10", "G1", "-1"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseHexField(bad));
  }
}

TEST(FieldTitleListModel, AddsUpToFiftyAndDeletesOnlyTheLast) {
  Fixture fx(6);
  std::vector<std::string> texts = {"One", "Two", "Three"};
  std::vector<uint16_t> attrs = {3, 3, 3};
  FieldTitleListModel m(fx.ctx, texts, attrs);
  std::string msg;
  EXPECT_FALSE(m.Delete(0, msg));
  EXPECT_EQ(msg, EditText(kMsgDeleteLastTitle));
  EXPECT_EQ(texts.size(), 3u);
  msg.clear();
  EXPECT_TRUE(m.Delete(2, msg));
  EXPECT_EQ(texts, (std::vector<std::string>{"One", "Two"}));
  while (m.CanAdd()) ASSERT_TRUE(m.Store(m.Count(), m.NewAttribute(), "t"));
  EXPECT_EQ(texts.size(), 50u);
  EXPECT_FALSE(m.Store(50, 3, "one too many"));
  EXPECT_TRUE(m.Delete(49, msg));
  EXPECT_TRUE(m.CanAdd());
  EXPECT_EQ(attrs.size(), texts.size());
}

TEST(FieldTitleListModel, NewAttributeAndTheModel13Mark) {
  {
    Fixture fx(6);
    std::vector<std::string> t;
    std::vector<uint16_t> a;
    FieldTitleListModel m(fx.ctx, t, a);
    EXPECT_EQ(m.NewAttribute(), 1);  // the default of the font property (code 1)
    fx.ctx.Gen().m_ScaleType = 108;
    EXPECT_EQ(m.NewAttribute(), 6);
  }
  Fixture fx(13);
  std::vector<std::string> t;
  std::vector<uint16_t> a;
  FieldTitleListModel m(fx.ctx, t, a);
  ASSERT_TRUE(m.Store(0, 15, "Best &E-PRE; Before"));
  EXPECT_EQ(t[0], "Best \x81\xC0 Before");
  EXPECT_EQ(m.RowText(0), "Best &e-Pre; Before");
  // Other attributes keep the text as typed.
  ASSERT_TRUE(m.Store(1, 3, "Best &e-pre; Before"));
  EXPECT_EQ(t[1], "Best &e-pre; Before");
}

TEST(UnitTypeCandidates, StaticKindsOrUsedByAPrintIdSortedByCode) {
  Fixture fx(6, true);
  auto codes = [](const std::vector<const labelmodel::CItemType*>& v) {
    std::vector<uint16_t> out;
    for (auto* t : v) out.push_back(t->m_Code);
    return out;
  };
  // Date USA (10) has no print ID and is not static: left out.
  EXPECT_EQ(codes(UnitTypeCandidates(fx.ctx.Definition(), false)),
            (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(codes(UnitTypeCandidates(fx.ctx.Definition(), true)), (std::vector<uint16_t>{8}));
}

TEST(DisabledFieldsModel, ListsAndReenablesAtXZero) {
  Fixture fx(6);
  CTovLabel label(fx.ctx);
  label.m_Width = 400;
  label.m_Height = 300;
  AddField(label, kUnitNumeric, kPidPrice, {100, 100, 200, 130});
  AddField(label, kUnitText, kPidIngredients, {20, 200, 300, 240});
  AsStored(label);
  FakeHost host;
  CLab1VwEdit view(host);
  view.OnInitialUpdate(&label, 0);
  view.SelectField(label.m_PrintObjs[0].get());
  view.DisableSelected();
  ASSERT_EQ(label.m_PrintObjs[0]->m_PrintID, 0);

  DisabledFieldsModel m(label, &host.doc);
  ASSERT_EQ(m.Lines().size(), 1u);
  EXPECT_EQ(m.Lines()[0].rfind("Numeric - Price (X=9999, Y=", 0), 0u) << m.Lines()[0];

  // Cancel in the editor: the field stays disabled where it was.
  host.ui.editOk = false;
  EXPECT_FALSE(m.Edit(0, host.ui));
  EXPECT_EQ(label.m_PrintObjs[0]->m_PrintID, 0);
  EXPECT_FALSE(m.Changed());

  host.ui.editOk = true;
  EXPECT_TRUE(m.Edit(0, host.ui));
  EXPECT_TRUE(m.Changed());
  EXPECT_TRUE(m.Lines().empty());
  const auto& f = *label.m_PrintObjs[0];
  EXPECT_EQ(f.m_PrintID, kPidPrice);
  EXPECT_EQ(f.GetPropValue(labelmodel::kPropXPosition), 0);
  EXPECT_EQ(label.m_PrintObjs.size(), 2u);

  // A field whose unit type is gone: the unit type is asked for; one not in
  // the definition is refused with 61265.
  view.SelectField(label.m_PrintObjs[0].get());
  view.DisableSelected();
  label.m_PrintObjs[0]->m_UnitType = 0;
  m.Fill();
  EXPECT_EQ(m.Lines()[0], "Unknown");
  host.ui.pickUnitType = 99;
  host.ui.messages.clear();
  EXPECT_FALSE(m.Edit(0, host.ui));
  EXPECT_EQ(host.ui.messages, (std::vector<std::string>{EditText(kMsgInternal)}));
  host.ui.pickUnitType = kUnitNumeric;
  EXPECT_TRUE(m.Edit(0, host.ui));
  EXPECT_EQ(label.m_PrintObjs[0]->m_UnitType, kUnitNumeric);
  EXPECT_EQ(label.m_PrintObjs[0]->m_PrintID, kPidPrice);

  // Delete removes a disabled field from the label.
  view.SelectField(label.m_PrintObjs[1].get());
  view.DisableSelected();
  m.Fill();
  ASSERT_EQ(m.Lines().size(), 1u);
  m.Delete(0);
  EXPECT_EQ(label.m_PrintObjs.size(), 1u);
  EXPECT_TRUE(m.Lines().empty());
  m.Delete(0);  // nothing left: nothing happens
  EXPECT_EQ(label.m_PrintObjs.size(), 1u);
}

}  // namespace
}  // namespace labeleditor::testing
