/*
 * Checks what print objects do regardless of how they look: conversion to and from the scale
 * packet and the clipboard block, placement within the label, hit testing and default values. The
 * conversion tests compare exact bytes and then load them into a second object of the same kind,
 * so both directions have to agree. The two readers treat refused input differently: a refused
 * packet empties the values, a refused clipboard block leaves them alone.
 */
#include "labelmodel/PrintObj.h"

#include <gtest/gtest.h>

#include "LabelFixture.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
using namespace testing;

// Returns an object that the caller owns and that is not added to the label. EXPECT is used
// because ASSERT needs a function returning void; the test runs on after a failure, hence the
// check before the defaults are set.
std::unique_ptr<CPrintObj> Make(CTovLabel& label, uint16_t unit, uint16_t pid) {
  const CItemType* u = nullptr;
  auto o = label.CreatePrintObj(unit, pid, nullptr, &u, nullptr);
  EXPECT_TRUE(o);
  if (o) o->SetDefaultValues(*u);
  return o;
}

TEST(PrintObj, PacketGoldenBytesWithBcdBinaryAndSubLabels) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto o = Make(label, kUnitNumeric, kPidPrice);
  o->SetPropValue(28, 1234);  // X, binary
  o->SetPropValue(27, 1234);  // Y, BCD
  o->SetPropValue(1, 2);
  o->SetPropValue(6, 5);
  // Clears the mask first so that only the three flags set next count: bits 0, 2 and 7 give 0x01 +
  // 0x04 + 0x80 = 0x85.
  o->SetSubLabelMask(0);
  o->m_SubLabel[0] = o->m_SubLabel[2] = o->m_SubLabel[7] = true;
  EXPECT_EQ(o->GetSubLabelMask(), 0x0085);
  // The 0xEE filling shows whether unused bytes are really cleared; the expected packet ends in
  // zeros.
  std::vector<uint8_t> packet(20, 0xEE);
  ASSERT_EQ(o->WriteScalePacket(packet), 20u);
  // unit, print ID, X (LE), Y (BCD), font, type, orient, pitch, digits, dec pt, sub-labels.
  const std::vector<uint8_t> want = {2, 3, 0xD2, 0x04, 0x12, 0x34, 2, 0, 1, 0,
                                     5, 0, 0x7A, 0,    0,    0,    0, 0, 0, 0};
  EXPECT_EQ(packet, want);

  auto back = Make(label, kUnitNumeric, kPidPrice);
  ASSERT_TRUE(back->ReadScalePacket(*back->GetItemType(), packet));
  // Reading keeps the raw packet byte in the value list, whereas GetSubLabelMask returns the mask
  // turned back to 0x85. The expected list is therefore a copy with entry 8 replaced.
  EXPECT_EQ(back->m_Values, o->m_Values.size() ? [&] {
    auto v = o->m_Values;
    v[8] = 0x7A;  // the Sub-Label Data value is the byte itself
    return v;
  }() : o->m_Values);
  EXPECT_EQ(back->GetSubLabelMask(), 0x0085);
}

TEST(PrintObj, DisabledFieldWritesItsSavedPrintId) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto o = Make(label, kUnitText, kPidIngredients);
  // A print ID of 0 marks the field as disabled, yet the packet still carries 17, so the field's
  // identity is not lost.
  o->m_PrintID = 0;
  std::vector<uint8_t> packet(20);
  o->WriteScalePacket(packet);
  EXPECT_EQ(packet[1], 17);
}

TEST(PrintObj, MissingPropertyGivesZeroPacketAndRefusedRead) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto o = Make(label, kUnitNumeric, kPidPrice);
  // Code 999 is listed by the item type but has no definition. It is added after Make, so the
  // defaults were set from the intact list.
  f.ctx.Def().FindItemType(kUnitNumeric)->m_PropIDs.push_back(999);
  std::vector<uint8_t> packet(20, 0xEE);
  EXPECT_EQ(o->WriteScalePacket(packet), 0u);
  // The whole buffer is zeroed on failure, so no stale or half-written packet remains.
  EXPECT_EQ(packet, std::vector<uint8_t>(20, 0));
  EXPECT_FALSE(o->ReadScalePacket(*o->GetItemType(), packet));
  EXPECT_TRUE(o->m_Values.empty());
}

TEST(PrintObj, TextTableHundredsTravelInTheFillerBeforeIt) {
  for (uint16_t model : {10, 6}) {
    Fixture f(model);
    CTovLabel label(f.ctx);
    auto o = Make(label, kUnitTitle, kPidTitle);
    // One BCD byte holds at most 99. For 123 model 10 stores 0x23 and puts the hundreds digit 1
    // into the filler, while model 6 stores 123 as one binary byte and needs no carry.
    o->SetPropValue(9, 123);
    std::vector<uint8_t> packet(label.PacketSize());
    o->WriteScalePacket(packet);
    // X 2, Y 2, font, type, orient, filler at 9, pitch at 10, text table at 11.
    if (model == 10) {
      EXPECT_EQ(packet[11], 0x23);
      EXPECT_EQ(packet[9], 1);
    } else {
      EXPECT_EQ(packet[11], 123);
      EXPECT_EQ(packet[9], 0);
    }
    auto back = Make(label, kUnitTitle, kPidTitle);
    ASSERT_TRUE(back->ReadScalePacket(*back->GetItemType(), packet));
    EXPECT_EQ(back->GetPropValue(9), 123) << model;
    // After reading, code 31 is 0 for both models, so the borrowed hundreds do not turn up as a
    // value of their own.
    EXPECT_EQ(back->GetPropValue(31), 0) << model;
  }
}

TEST(PrintObj, ValuesStopAtTheEndOfTheMiniPacket) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto o = Make(label, kUnitNumeric, kPidPrice);
  // Two code bytes and two for X leave one byte, too few for the two-byte Y. Y is not split: the
  // last byte becomes 0, and reading gives 0 for Y.
  std::vector<uint8_t> small(5, 0xEE);
  o->SetPropValue(28, 0x0102);
  o->WriteScalePacket(small);  // room for the codes and X only
  EXPECT_EQ(small, (std::vector<uint8_t>{2, 3, 2, 1, 0}));
  auto back = Make(label, kUnitNumeric, kPidPrice);
  ASSERT_TRUE(back->ReadScalePacket(*back->GetItemType(), small));
  EXPECT_EQ(back->GetPropValue(28), 0x0102);
  EXPECT_EQ(back->GetPropValue(27), 0);
}

TEST(PrintObj, ClipboardBlockLayoutAndBounds) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto o = Make(label, kUnitNumeric, kPidPrice);
  o->m_Values = {11, 22, 33};
  o->m_AutoSize = 1;
  o->SetSubLabelMask(0x0085);
  auto block = o->WriteClipboardData(20);
  // Seven header words take 14 bytes, and room for 20 - 2 = 18 values takes 36, which makes 50
  // whatever the number of values in use.
  ASSERT_EQ(block.size(), 50u);
  auto word = [&](size_t i) { return block[2 * i] | block[2 * i + 1] << 8; };
  EXPECT_EQ(word(0), kPidPrice);
  EXPECT_EQ(word(2), kUnitNumeric);
  EXPECT_EQ(word(4), 1);
  EXPECT_EQ(word(5), 0x85);
  EXPECT_EQ(word(6), 3);
  EXPECT_EQ(word(7), 11);
  EXPECT_EQ(word(9), 33);
  // The three values end at 14 + 6 = 20; the rest of the block must be zero.
  for (size_t i = 20; i < block.size(); ++i) EXPECT_EQ(block[i], 0) << i;

  auto back = Make(label, kUnitNumeric, kPidPrice);
  ASSERT_TRUE(back->ReadClipboardData(block, 20));
  EXPECT_EQ(back->m_Values, o->m_Values);
  EXPECT_EQ(back->GetSubLabelMask(), 0x85);
  // A block that announces more values than it holds, or lacks its header,
  // is refused and changes nothing.
  std::vector<uint8_t> cut(block.begin(), block.begin() + 18);
  EXPECT_FALSE(back->ReadClipboardData(cut, 20));
  EXPECT_FALSE(back->ReadClipboardData(std::span(block).first(10), 20));
  EXPECT_EQ(back->m_Values, o->m_Values);
  // More values than a packet holds are cut to packet size - 2.
  block[12] = 200;
  std::vector<uint8_t> big(200);
  std::copy(block.begin(), block.end(), big.begin());
  ASSERT_TRUE(back->ReadClipboardData(big, 20));
  EXPECT_EQ(back->m_Values.size(), 18u);
}

TEST(PrintObj, ClampToLabelTable) {
  // Y grows upwards, so top holds the lower edge. The label is 250 wide and 300 high, and a field
  // may not lie across the line at 50: it moves to the side that holds the larger part. A field
  // from 40 to 70 has 20 above and 10 below, so it goes to 50 to 80.
  struct Case {
    Rect in;
    int32_t natW, natH;
    int orient;
    Rect out;
  } cases[] = {
      {{10, 100, 50, 120}, 0, 0, 1, {10, 100, 50, 120}},       // inside, untouched
      {{230, 100, 240, 120}, 40, 0, 1, {210, 100, 250, 120}},  // natural width pushes left
      {{-20, 100, 30, 120}, 0, 0, 1, {0, 100, 50, 120}},       // moved right
      {{-10, 100, 300, 120}, 0, 0, 1, {0, 100, 250, 120}},     // wider than the label
      {{10, 100, 50, 110}, 0, 30, 1, {10, 80, 50, 110}},       // too low: lower edge drops
      {{10, -10, 50, 20}, 0, 0, 1, {10, 0, 50, 30}},           // moved up to 0
      {{10, 280, 50, 320}, 0, 0, 1, {10, 280, 50, 300}},       // cut at the top
      {{10, 40, 50, 70}, 0, 0, 1, {10, 50, 50, 80}},           // straddles, more above
      {{10, 10, 50, 55}, 0, 0, 1, {10, 5, 50, 50}},            // straddles, more below
      {{10, 100, 20, 120}, 40, 0, 2, {10, 80, 20, 120}},       // sideways: width runs along Y
  };
  Fixture f(6);
  CTovLabel label(f.ctx);
  for (const auto& c : cases) {
    auto o = Make(label, kUnitText, kPidIngredients);
    // The rectangle, natural size and orientation are set directly, so the outcome does not depend
    // on fonts or property values. A natural size of 0 demands no minimum.
    o->m_Rect = c.in;
    o->m_NatWidth = c.natW;
    o->m_NatHeight = c.natH;
    o->m_Orient = c.orient;
    o->ClampToLabel(250, 300, 50);
    EXPECT_EQ(o->m_Rect, c.out) << c.in.left << "," << c.in.top;
  }
}

TEST(PrintObj, HitTestGrowsSmallAndSelectedFields) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto o = Make(label, kUnitLine, kPidBox);
  // A line has no height, so it could hardly be hit without some tolerance: 2 units away counts, 4
  // does not. The taller field below gets this margin only while it is selected.
  o->m_Rect = {10, 100, 60, 100};  // a horizontal line
  EXPECT_TRUE(o->HitTest({20, 102}));
  EXPECT_FALSE(o->HitTest({20, 104}));
  o->m_Rect = {10, 100, 60, 140};
  EXPECT_FALSE(o->HitTest({9, 120}));
  o->m_Selected = true;
  EXPECT_TRUE(o->HitTest({9, 120}));
}

TEST(PrintObj, DefaultsByKindAndProductName) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  auto date = Make(label, kUnitDate, kPidPackDate);
  // The defaults are digit counts: 6 for day, month and short year, 4 for hours and minutes.
  EXPECT_EQ(date->GetPropValue(6), 6);
  auto time = Make(label, kUnitTime, kPidTime);
  EXPECT_EQ(time->GetPropValue(6), 4);
  auto name = Make(label, kUnitText, kPidProductName);
  EXPECT_EQ(name->GetPropValue(1), 255);
  EXPECT_EQ(name->GetPropValue(12), 223);
  EXPECT_EQ(name->m_ScaleUnit, kUnitText);
  // A text field of another print ID takes the first special-meaning code that is not 1.
  auto other = Make(label, kUnitText, kPidIngredients);
  EXPECT_EQ(other->m_ScaleUnit, 21);
}

}  // namespace
}  // namespace labelmodel
