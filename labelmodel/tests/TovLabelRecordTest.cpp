#include <gtest/gtest.h>

#include "LabelFixture.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
using namespace testing;

CPrintObj* AddField(CTovLabel& label, uint16_t unit, uint16_t pid, int x, int y) {
  const CItemType* u = nullptr;
  auto o = label.CreatePrintObj(unit, pid, nullptr, &u, nullptr);
  o->SetDefaultValues(*u);
  o->SetPropValue(28, static_cast<uint16_t>(x));
  o->SetPropValue(27, static_cast<uint16_t>(y));
  label.UpdateObjectRect(*o);
  label.FitObject(*o);
  label.StoreObjectGeometry(*o);
  label.m_PrintObjs.push_back(std::move(o));
  return label.m_PrintObjs.back().get();
}

std::vector<uint8_t> Encode(const CTovLabel& label, FakeUi* ui = nullptr) {
  std::vector<uint8_t> rec(label.ScaleRecordSize());
  EXPECT_EQ(label.WriteScaleRecord(rec, ui), rec.size());
  return rec;
}

// Decodes in the two steps and in one (ReadScaleRecordLaidOut, which sizes
// each field once): both must leave the same label, to the natural sizes.
std::unique_ptr<CTovLabel> Decode(const LabelContext& ctx, const std::vector<uint8_t>& rec,
                                  FakeUi* ui = nullptr) {
  auto label = std::make_unique<CTovLabel>(ctx);
  EXPECT_TRUE(label->ReadScaleRecord(rec, nullptr, ui));
  label->ApplyScaleLayout();
  CTovLabel once(ctx);
  EXPECT_TRUE(once.ReadScaleRecordLaidOut(rec, nullptr, nullptr));
  EXPECT_EQ(once.m_Width, label->m_Width);
  EXPECT_EQ(once.m_Height, label->m_Height);
  EXPECT_EQ(once.m_Name, label->m_Name);
  EXPECT_EQ(once.m_PrintObjs.size(), label->m_PrintObjs.size());
  for (size_t i = 0; i < once.m_PrintObjs.size() && i < label->m_PrintObjs.size(); ++i) {
    const CPrintObj& a = *label->m_PrintObjs[i];
    const CPrintObj& b = *once.m_PrintObjs[i];
    EXPECT_EQ(a.m_Rect, b.m_Rect) << i;
    EXPECT_EQ(a.m_Values, b.m_Values) << i;
    EXPECT_EQ(a.m_PrintID, b.m_PrintID) << i;
    EXPECT_EQ(a.m_SavedPrintID, b.m_SavedPrintID) << i;
    EXPECT_EQ(a.m_Orient, b.m_Orient) << i;
    EXPECT_EQ(a.m_NatWidth, b.m_NatWidth) << i;
    EXPECT_EQ(a.m_NatHeight, b.m_NatHeight) << i;
  }
  return label;
}

// Every value but Sub-Label Data, whose value is the received byte (the
// sub-label flags carry it), and the geometry.
void ExpectSameFields(const CTovLabel& a, const CTovLabel& b) {
  ASSERT_EQ(a.m_PrintObjs.size(), b.m_PrintObjs.size());
  for (size_t i = 0; i < a.m_PrintObjs.size(); ++i) {
    const CPrintObj& x = *a.m_PrintObjs[i];
    const CPrintObj& y = *b.m_PrintObjs[i];
    EXPECT_EQ(x.m_PrintID, y.m_PrintID) << i;
    EXPECT_EQ(x.m_UnitType, y.m_UnitType) << i;
    EXPECT_EQ(x.m_ScaleUnit, y.m_ScaleUnit) << i;
    EXPECT_EQ(x.GetSubLabelMask(), y.GetSubLabelMask()) << i;
    EXPECT_EQ(x.m_Rect, y.m_Rect) << i;
    ASSERT_EQ(x.m_Values.size(), y.m_Values.size()) << i;
    const CItemType* unit = x.GetItemType();
    for (size_t v = 0; v < x.m_Values.size(); ++v) {
      const CLabProp* p = a.Ctx().Definition().FindProperty(unit->m_PropIDs[v]);
      if (p->m_PropCode != 41) {
        EXPECT_EQ(x.m_Values[v], y.m_Values[v]) << i << "/" << v;
      }
    }
  }
}

TEST(TovLabelRecord, Model6HeaderGolden) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  label.m_LabelNo = 3;
  label.m_LinkedLabelNo = 12;
  label.m_Width = 400;
  label.m_Height = 300;
  label.m_Rotation = 2;
  label.m_FeedLength = 1234;
  label.m_FormatNo1 = 7;
  label.m_FormatNo2 = 8;
  AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  AddField(label, kUnitText, kPidIngredients, 10, 200);
  auto rec = Encode(label);
  ASSERT_EQ(rec.size(), 1024u);
  const std::vector<uint8_t> header = {0x03, 0x12, 0x04, 0x00, 0x02, 0x50, 0x02, 0x02,
                                       0x12, 0x34, 0x07, 0x08, 0x54, 0x76, 0,    0,
                                       0,    0,    0,    0,    0,    0,    0,    0};
  EXPECT_EQ(std::vector<uint8_t>(rec.begin(), rec.begin() + 24), header);
  EXPECT_EQ(rec[24], 2);   // first packet: numeric unit
  EXPECT_EQ(rec[44], 21);  // second: the text's scale unit code
  for (size_t i = 64; i < rec.size(); ++i) ASSERT_EQ(rec[i], 0) << i;
}

TEST(TovLabelRecord, LongHeadersByModel) {
  {
    Fixture f(10);
    f.ctx.Gen().m_ReverseFeed = 1;
    CTovLabel label(f.ctx);
    label.m_Width = 600;
    label.m_Height = 400;
    label.m_LinkedLabelNo = 5;
    label.m_LabelNo = 1234;
    auto rec = Encode(label);
    ASSERT_EQ(rec.size(), 3200u);
    EXPECT_EQ(rec[0], 0x34);
    EXPECT_EQ(rec[1], 0x05);
    EXPECT_EQ(rec[2], 0x06);
    EXPECT_EQ(rec[3], 0x00);
    EXPECT_EQ(rec[4], 0x04);
    EXPECT_EQ(rec[5], 0x00);
    EXPECT_EQ(rec[12], 0x04);
    EXPECT_EQ(rec[13], 0x25);
    EXPECT_EQ(rec[22], 0x54);
    EXPECT_EQ(rec[23], 0x76);
  }
  {
    Fixture f(13);
    CTovLabel label(f.ctx);
    label.m_LabelNo = 1234;
    label.m_PrinterType = 1;
    label.m_Name = "Deli";
    auto rec = Encode(label);
    ASSERT_EQ(rec.size(), 2048u);
    EXPECT_EQ(rec[0], 0x34);
    EXPECT_EQ(rec[1], 0x12);
    EXPECT_EQ(rec[6], 0x01);  // the name entry is the one entry
    EXPECT_EQ(rec[11], 0x01);
    EXPECT_EQ(rec[12], 0x54);
    EXPECT_EQ(rec[13], 0x77);
    EXPECT_EQ(rec[32], 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&rec[34])), "Deli");
    auto back = Decode(f.ctx, rec);
    EXPECT_EQ(back->m_LabelNo, 1234);
    EXPECT_EQ(back->m_Name, "Deli");
  }
}

TEST(TovLabelRecord, FullModel13LabelKeepsItsName) {
  Fixture f(13);
  CTovLabel label(f.ctx);
  label.m_Name = "Full";
  for (int i = 0; i < f.ctx.Gen().m_MaxFields; ++i)
    AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  auto rec = Encode(label);
  EXPECT_EQ(rec[6], 0x63);  // 62 fields and the name
  auto back = Decode(f.ctx, rec);
  EXPECT_EQ(back->m_Name, "Full");
  EXPECT_EQ(back->m_PrintObjs.size(), 62u);
}

TEST(TovLabelRecord, EntryCountCountsWrittenPacketsOnly) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  AddField(label, kUnitNumeric, kPidPrice, 10, 180);
  label.m_PrintObjs[0]->m_UnitType = 77;  // no longer in the definition
  FakeUi ui;
  auto rec = Encode(label, &ui);
  EXPECT_EQ(rec[6], 0x01);
  EXPECT_EQ(rec[24], 2);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], CTovLabel::kLostFieldsMsg);
}

// A label with a store name in the preprint area, a product-name area, a
// field above and one below that area and a title inside the preprint area.
struct FullLabel {
  explicit FullLabel(Fixture& f) : label(f.ctx) {
    label.m_LabelNo = 7;
    label.m_Width = 300;  // wide enough for the bar code's natural width
    label.AddSpecialField(2, nullptr);
    pn = label.AddSpecialField(1, nullptr);
    label.m_ProductNameArea = true;
    for (auto& o : label.m_PrintObjs) label.FitObject(*o), label.StoreObjectGeometry(*o);
    AddField(label, kUnitNumeric, kPidPrice, 10, 150);
    AddField(label, kUnitDate, kPidPackDate, 100, 298);
    AddField(label, kUnitTitle, kPidTitle, 60, 40);
    auto* bc = AddField(label, kUnitBarCode, kPidEan, 10, 120);
    bc->SetPropValue(20, 1);  // with the OCR digits
    bc->m_SubLabel = {true, false, true, false, false, false, false, true};
  }
  CTovLabel label;
  CPrintObj* pn = nullptr;
};

TEST(TovLabelRecord, RoundTripsWithPreprintAndProductNameAreas) {
  for (uint16_t model : {6, 10}) {
    Fixture f(model);
    FullLabel full(f);
    FakeUi ui;
    const auto rec = Encode(full.label, &ui);
    EXPECT_TRUE(ui.messages.empty());
    auto back = Decode(f.ctx, rec, &ui);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(back->m_Height, full.label.m_Height) << model;
    EXPECT_EQ(back->m_Width, full.label.m_Width);
    EXPECT_EQ(back->m_LabelNo, 7);
    EXPECT_TRUE(back->m_ProductNameArea);
    ExpectSameFields(full.label, *back);
    EXPECT_EQ(Encode(*back), rec) << model;
  }
}

TEST(TovLabelRecord, RoundTripsWithReverseFeedOrWithoutAStoreName) {
  for (uint16_t reverse : {1, 0}) {
    Fixture f(6);
    f.ctx.Gen().m_ReverseFeed = reverse;
    CTovLabel label(f.ctx);
    label.m_Height = 320;
    AddField(label, kUnitNumeric, kPidPrice, 10, 30);
    AddField(label, kUnitText, kPidIngredients, 10, 250);
    const auto rec = Encode(label);
    auto back = Decode(f.ctx, rec);
    // Without a store-name field the height comes from the header: it keeps
    // the label's own height instead of losing the spacing and preprint.
    EXPECT_EQ(back->m_Height, 320) << reverse;
    ExpectSameFields(label, *back);
    EXPECT_EQ(Encode(*back), rec) << reverse;
  }
}

// Wherever the user drags the store-name field (inside the preprint area
// or above it), the label keeps its height and every field its place.
TEST(TovLabelRecord, RoundTripsWithTheStoreNameAtAnyHeight) {
  for (int storeY : {50, 20, 100, 200, 299}) {
    SCOPED_TRACE(storeY);
    Fixture f(6);
    ASSERT_EQ(f.ctx.Gen().m_ReverseFeed, 0);
    CTovLabel label(f.ctx);
    label.m_Width = 400;
    label.m_Height = 300;
    CPrintObj* store = label.AddSpecialField(2, nullptr);
    ASSERT_NE(store, nullptr);
    store->SetPropValue(27, static_cast<uint16_t>(storeY));
    label.UpdateObjectRect(*store);
    label.FitObject(*store);
    label.StoreObjectGeometry(*store);
    AddField(label, kUnitNumeric, kPidPrice, 10, 150);
    AddField(label, kUnitText, kPidIngredients, 10, 260);
    AddField(label, kUnitTitle, kPidTitle, 60, 30);
    const auto rec = Encode(label);
    auto back = Decode(f.ctx, rec);
    EXPECT_EQ(back->m_Height, 300);
    ExpectSameFields(label, *back);
    EXPECT_EQ(Encode(*back), rec);
  }
}

TEST(TovLabelRecord, PositionsInTheScaleRecord) {
  Fixture f(6);
  FullLabel full(f);
  const auto rec = Encode(full.label);
  // g = 300 - 76 - 50 + 17 = 191; the product name lies at 290 - 76 - 50.
  auto yOf = [&](size_t entry) {
    const uint8_t* p = &rec[24 + entry * 20 + 4];
    return (p[0] >> 4) * 1000 + (p[0] & 15) * 100 + (p[1] >> 4) * 10 + (p[1] & 15);
  };
  EXPECT_EQ(yOf(0), 50 + 191);   // store name: in the preprint area, above the label
  EXPECT_EQ(yOf(1), 164);        // product name, with height 0
  EXPECT_EQ(yOf(2), 150 - 50);   // below the product-name area
  EXPECT_EQ(yOf(3), 298 - 126);  // above it
  EXPECT_EQ(yOf(4), 40 + 191);   // title in the preprint area
  EXPECT_EQ(rec[4], 0x01);       // height 300 - 76 - 50 = 174
  EXPECT_EQ(rec[5], 0x74);
}

TEST(TovLabelRecord, FieldsBesideTheProductNameAreaSettleOnTheNearestPosition) {
  // The full label's geometry: preprint 50, area 76, product name at scale
  // Y 164, g = 191. Read back, a field lands in 51..214 (below the area) or
  // in 291..316 (above it); label Ys 215..290 have no exact scale Y.
  const auto nearest = [](int32_t L) {
    int32_t best = 0;
    for (int32_t r = 51; r <= 316; ++r) {
      if (r > 214 && r < 291) continue;
      if (best == 0 || std::abs(r - L) < std::abs(best - L)) best = r;
    }
    return best;
  };
  for (int32_t want = 150; want <= 300; want += 2) {
    SCOPED_TRACE(want);
    Fixture f(6);
    FullLabel full(f);
    auto* price = AddField(full.label, kUnitNumeric, kPidPrice, 200, want);
    const int32_t L = price->m_Rect.bottom;
    const size_t at = full.label.m_PrintObjs.size() - 1;
    auto once = Decode(f.ctx, Encode(full.label));
    const int32_t L1 = once->m_PrintObjs[at]->m_Rect.bottom;
    EXPECT_EQ(L1, nearest(L)) << "from " << L;
    // A second save and reopen leaves it where the first put it.
    const auto rec1 = Encode(*once);
    auto twice = Decode(f.ctx, rec1);
    EXPECT_EQ(twice->m_PrintObjs[at]->m_Rect.bottom, L1);
    EXPECT_EQ(Encode(*twice), rec1);
  }
}

TEST(TovLabelRecord, OcrHeightGoesOutWithoutTheStrip) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto* bc = AddField(label, kUnitBarCode, kPidEan, 10, 200);
  struct Case {
    uint16_t ocr, height, sent, back;
  } cases[] = {{1, 120, 94, 120}, {0, 120, 120, 120}, {1, 27, 1, 27},
               // 26 or less is not reduced: it goes out as it is (and the
               // received height gets the strip added as any other).
               {1, 26, 26, 52}, {1, 20, 20, 46}};
  for (const auto& c : cases) {
    bc->SetPropValue(20, c.ocr);
    bc->SetPropValue(15, c.height);
    std::vector<uint8_t> packet(20);
    bc->WriteScalePacket(packet);
    EXPECT_EQ(
        (packet[6] >> 4) * 1000 + (packet[6] & 15) * 100 + (packet[7] >> 4) * 10 + (packet[7] & 15),
        c.sent)
        << c.height;
    auto back = label.CreatePrintObj(kUnitBarCode, kPidEan, nullptr, nullptr, nullptr);
    ASSERT_TRUE(back->ReadScalePacket(*back->GetItemType(), packet));
    EXPECT_EQ(back->GetPropValue(15), c.back) << c.height;
  }
  // A binary height is adjusted as a binary number, not as BCD digits.
  f.ctx.Def().FindProperty(15)->m_BcdFlag = 0;
  bc->SetPropValue(20, 1);
  bc->SetPropValue(15, 300);
  std::vector<uint8_t> packet(20);
  bc->WriteScalePacket(packet);
  EXPECT_EQ(packet[6] | packet[7] << 8, 274);
}

TEST(TovLabelRecord, ReadRefusesShortOrImplausibleRecords) {
  Fixture f(6);
  FullLabel full(f);
  auto rec = Encode(full.label);
  CTovLabel target(f.ctx);
  target.m_Name = "Kept";
  AddField(target, kUnitNumeric, kPidPrice, 10, 150);
  // Too short for the header, for the entries it announces, or too small.
  EXPECT_FALSE(target.ReadScaleRecord(std::span(rec).first(23), nullptr, nullptr));
  EXPECT_FALSE(target.ReadScaleRecord(std::span(rec).first(24 + 4 * 20), nullptr, nullptr));
  auto tiny = rec;
  tiny[2] = tiny[3] = 0;
  tiny[3] = 0x04;
  EXPECT_FALSE(target.ReadScaleRecord(tiny, nullptr, nullptr));
  EXPECT_EQ(target.m_PrintObjs.size(), 1u);
  EXPECT_EQ(target.m_Name, "Kept");
}

TEST(TovLabelRecord, UnknownCodesAreDisabledOrLostWithAWarning) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  AddField(label, kUnitNumeric, kPidPrice, 10, 180);
  AddField(label, kUnitText, kPidIngredients, 10, 200);
  auto rec = Encode(label);
  rec[24 + 1] = 99;  // print ID not defined: kept disabled, with its unit type
  rec[44] = 88;      // unit code unknown: lost
  rec[64] = 1;       // the special-meaning code 1 resolves to the text unit type
  FakeUi ui;
  CTovLabel back(f.ctx);
  ASSERT_TRUE(back.ReadScaleRecord(rec, nullptr, &ui));
  ASSERT_EQ(back.m_PrintObjs.size(), 2u);
  EXPECT_EQ(back.m_PrintObjs[0]->m_PrintID, 0);
  EXPECT_EQ(back.m_PrintObjs[0]->m_SavedPrintID, 99);
  EXPECT_EQ(back.m_PrintObjs[0]->m_UnitType, kUnitNumeric);
  EXPECT_EQ(back.m_PrintObjs[0]->GetPropValue(27), 100);  // scale position, before layout
  EXPECT_EQ(back.m_PrintObjs[1]->m_UnitType, kUnitText);
  EXPECT_EQ(back.m_PrintObjs[1]->m_ScaleUnit, 1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("Label No = 1 "), std::string::npos);
}

// A field whose print ID belongs to a unit type its own does not accept is
// kept disabled, and the label is reported as not matching the setup.
TEST(TovLabelRecord, PrintIdOfAnIncompatibleUnitTypeWarns) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  AddField(label, kUnitNumeric, kPidEan, 10, 180);  // a bar-code print ID: accepted
  auto rec = Encode(label);
  FakeUi quiet;
  CTovLabel same(f.ctx);
  ASSERT_TRUE(same.ReadScaleRecord(rec, nullptr, &quiet));
  EXPECT_TRUE(quiet.messages.empty());

  rec[24 + 1] = kPidIngredients;  // a text print ID on a numeric field
  FakeUi ui;
  CTovLabel back(f.ctx);
  ASSERT_TRUE(back.ReadScaleRecord(rec, nullptr, &ui));
  ASSERT_EQ(back.m_PrintObjs.size(), 2u);
  EXPECT_EQ(back.m_PrintObjs[0]->m_PrintID, 0);
  EXPECT_EQ(back.m_PrintObjs[0]->m_SavedPrintID, kPidIngredients);
  EXPECT_EQ(back.m_PrintObjs[1]->m_PrintID, kPidEan);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("invalid property data"), std::string::npos);
  EXPECT_NE(ui.messages[0].find("Label No = 1 "), std::string::npos);
}

TEST(TovLabelRecord, OlderFormatCodePutsEveryFieldOnAllSubLabels) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto* o = AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  o->SetSubLabelMask(0x01);
  auto rec = Encode(label);
  rec[12] = 0x54;
  rec[13] = 0x75;
  CTovLabel back(f.ctx);
  ASSERT_TRUE(back.ReadScaleRecord(rec, nullptr, nullptr));
  EXPECT_EQ(back.m_PrintObjs[0]->GetSubLabelMask(), 0xFF);
  EXPECT_EQ(back.m_PrintObjs[0]->GetPropValue(41), 0);
}

TEST(TovLabelRecord, FieldTitlesOfModel9) {
  Fixture f(9);
  CTovLabel label(f.ctx);
  label.m_FieldTitles = {"Net", "Price/kg"};
  label.m_FieldTitleAttrs = {1, 2};
  label.BuildFieldTitleMap();
  for (int i = 0; i < 60; ++i) AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  auto rec = Encode(label);
  ASSERT_EQ(rec.size(), 2048u);
  const size_t at = 32 + 60 * 32;
  EXPECT_EQ(2048 - at, 96u);
  EXPECT_EQ(rec[at], 0x0D);
  EXPECT_EQ(rec[at + 1], 1);
  EXPECT_EQ(rec[at + 2], 'N');
  EXPECT_EQ(rec[12], 0x54);
  EXPECT_EQ(rec[13], 0x77);
  CTovLabel back(f.ctx);
  ASSERT_TRUE(back.ReadScaleRecord(rec, nullptr, nullptr));
  EXPECT_EQ(back.m_FieldTitles, label.m_FieldTitles);
  EXPECT_EQ(back.m_FieldTitleAttrs, label.m_FieldTitleAttrs);
  ASSERT_TRUE(back.m_FieldTitleMap.Lookup(2));
  EXPECT_EQ(back.m_FieldTitleMap.Lookup(2)->m_Meaning, "Price/kg");
  EXPECT_EQ(label.GetScaleDataSize(), 60u * 32 + 32 + 5 + 10);
}

TEST(TovLabelRecord, ClipboardFormRoundTripAndSizeWordCheck) {
  Fixture f(6);
  FullLabel full(f);
  std::vector<uint8_t> block(full.label.ClipboardBufferSize());
  ASSERT_EQ(full.label.WriteClipboardRecord(block), block.size());
  EXPECT_EQ(block[0] | block[1] << 8, static_cast<int>(block.size()));
  EXPECT_EQ(block[2 + 4], 0x03);  // no area taken off the height: 300
  EXPECT_EQ(block[2 + 5], 0x00);
  CTovLabel back(f.ctx);
  size_t size = 0;
  ASSERT_TRUE(back.ReadClipboardRecord(block, size, nullptr));
  EXPECT_EQ(size, block.size());
  ExpectSameFields(full.label, back);
  // A size word beyond the block, or a block cut short, is refused.
  CTovLabel refused(f.ctx);
  EXPECT_FALSE(refused.ReadClipboardRecord(std::span(block).first(200), size, nullptr));
  auto bad = block;
  bad[0] = 0xFF;
  bad[1] = 0xFF;
  EXPECT_FALSE(refused.ReadClipboardRecord(bad, size, nullptr));
  EXPECT_TRUE(refused.m_PrintObjs.empty());
}

TEST(TovLabelRecord, FullModel13LabelThroughTheClipboardForm) {
  // The name entry takes 32 bytes, not a field block: a label with every
  // field and its name must still be accepted back.
  Fixture f(13);
  CTovLabel label(f.ctx);
  label.m_Name = "Full";
  for (int i = 0; i < f.ctx.Gen().m_MaxFields; ++i)
    AddField(label, kUnitNumeric, kPidPrice, 10, 150);
  std::vector<uint8_t> block(label.ClipboardBufferSize());
  ASSERT_EQ(label.WriteClipboardRecord(block), block.size());
  EXPECT_EQ(block[2 + 6], 0x63);  // 62 fields and the name
  CTovLabel back(f.ctx);
  size_t size = 0;
  ASSERT_TRUE(back.ReadClipboardRecord(block, size, nullptr));
  EXPECT_EQ(back.m_Name, "Full");
  ExpectSameFields(label, back);
  // One byte short of the name entry is still refused.
  block.resize(block.size() - 3);
  block[0] = static_cast<uint8_t>(block.size());
  block[1] = static_cast<uint8_t>(block.size() >> 8);
  CTovLabel refused(f.ctx);
  EXPECT_FALSE(refused.ReadClipboardRecord(block, size, nullptr));
}

TEST(TovLabelRecord, ObjectClipboardCopyAndPaste) {
  Fixture f(6);
  FullLabel full(f);
  FakeUi ui;
  ASSERT_TRUE(full.label.CopyPrintObjToClipboard(*full.label.m_PrintObjs[2], ui));
  CTovLabel other(f.ctx);
  CPrintObj* pasted = other.PastePrintObjFromClipboard(nullptr, ui);
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->m_Values, full.label.m_PrintObjs[2]->m_Values);
  // A second product name is refused; a closed clipboard says so.
  ASSERT_TRUE(full.label.CopyPrintObjToClipboard(*full.pn, ui));
  EXPECT_FALSE(full.label.PastePrintObjFromClipboard(nullptr, ui));
  EXPECT_EQ(ui.messages.back(), CTovLabel::kOneProductNameMsg);
  ui.clipboardOpen = false;
  EXPECT_FALSE(full.label.CopyPrintObjToClipboard(*full.pn, ui));
  EXPECT_EQ(ui.messages.back(), CTovLabel::kClipboardMsg);
}

}  // namespace
}  // namespace labelmodel
