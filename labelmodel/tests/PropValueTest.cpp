/*
 * Checks the property value classes: list text, stored byte layouts, label sizes, copying and
 * reading back as objects. The layout tests write a value into an archive, compare the bytes with
 * a hand-built list and load them again. An optional setup context travels with the archive and
 * changes what is read or written, as with the old font layout or the export form without images.
 * Since stored data depends on these layouts, a changed byte order or width shows up here.
 */
#include "labelmodel/PropValue.h"

#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "labelmodel/BasicSetupContext.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/FontTypeValue.h"
#include "labelmodel/FontValue.h"
#include "labelmodel/LabDefClasses.h"
#include "labelmodel/OrientValue.h"

namespace labelmodel {
namespace {

// Maps the stored class names to constructors, which an archive needs when it has to create
// objects whose class it only learns while reading.
framework::ClassRegistry Registry() {
  framework::ClassRegistry r;
  AddLabDefClasses(r);
  return r;
}

// The context is attached before Serialize, which consults it; null means that none applies. The
// value is not const because the same Serialize also loads.
std::vector<uint8_t> Store(CPropValue& v, const SetupContext* ctx = nullptr) {
  framework::Archive ar;
  AttachSetupContext(ar, ctx);
  v.Serialize(ar);
  return ar.TakeBytes();
}

// Loads straight into a known class, so no registry is needed. The check for 0 remaining bytes
// catches a layout that reads too little, even if the fields looked right.
template <class T>
T LoadFrom(const std::vector<uint8_t>& bytes, const SetupContext* ctx = nullptr) {
  framework::Archive ar(bytes, nullptr);
  AttachSetupContext(ar, ctx);
  T v;
  v.Serialize(ar);
  EXPECT_EQ(ar.Remaining(), 0u);
  return v;
}

// The CPropValue part: string "F" and the value.
std::vector<uint8_t> Head(uint16_t value) {
  // A length byte of 1, the letter, then the value with its low byte first. Tests that compare
  // with this must set the meaning to "F".
  return {1, 'F', uint8_t(value), uint8_t(value >> 8)};
}

TEST(PropValueTest, ListText) {
  CPropValue small("Small", 7);
  // The star marks the entry whose value equals the argument. The number is padded to four digits
  // but not cut, so 12345 makes the line one longer. The meaning is padded with spaces or cut at
  // 25 characters.
  EXPECT_EQ(small.GetListText(7), "* 0007 Small                    ");
  EXPECT_EQ(small.GetListText(8), "  0007 Small                    ");
  CPropValue big("A meaning that is far longer than the column", 12345);
  EXPECT_EQ(big.GetListText(0), "  12345 A meaning that is far lon");
}

TEST(PropValueTest, FontValueLayouts) {
  CFontValue f;
  f.m_Meaning = "F";
  f.m_Value = 13;
  f.m_Height = 24;
  f.m_Width = 12;
  f.m_LowerCase = false;
  f.m_DoubleByte = true;
  const auto stored = Store(f);
  std::vector<uint8_t> expected = Head(13);
  // The first word, 0x04B0 = 1200, stands where the old layout has the height and tells the two
  // apart. Each flag takes four bytes; the 0 in fourth place is the lower case flag set to false
  // above.
  for (uint8_t b : {0xB0, 0x04, 24, 0, 12, 0}) expected.push_back(b);  // 1200, height, width
  for (uint8_t flag : {1, 1, 1, 0, 1}) expected.insert(expected.end(), {flag, 0, 0, 0});
  EXPECT_EQ(stored, expected);
  const auto back = LoadFrom<CFontValue>(stored);
  EXPECT_EQ(back.m_Height, 24);
  EXPECT_FALSE(back.m_LowerCase);
  EXPECT_TRUE(back.m_DoubleByte);
  EXPECT_EQ(Store(const_cast<CFontValue&>(back)), stored);

  // Old layout: the first word is the height, three flags, lower case by font code.
  for (auto [code, lower] : {std::pair{13, false}, {2, false}, {16, false}, {5, true}}) {
    std::vector<uint8_t> old = Head(uint16_t(code));
    // Height 20, width 10 and the flags 1, 0, 1. The old layout has no lower case flag, so it
    // follows from the font code: off for 2, 13 and 16, on for 5.
    for (uint8_t b : {20, 0, 10, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}) old.push_back(b);
    const auto v = LoadFrom<CFontValue>(old);
    EXPECT_EQ(v.m_Height, 20) << code;
    EXPECT_EQ(v.m_Width, 10) << code;
    EXPECT_TRUE(v.m_Alpha);
    EXPECT_FALSE(v.m_Numeric);
    EXPECT_TRUE(v.m_TitleUse);
    EXPECT_EQ(v.m_LowerCase, lower) << code;
    EXPECT_FALSE(v.m_DoubleByte);
  }

  // Setup version 200: height and width only, every flag its default.
  BasicSetupContext ctx;
  // The version has to be tested before the marker: in version 200 a first word of 1200 is a real
  // height and must not select the current layout.
  ctx.SetLoadVersion(200);
  std::vector<uint8_t> v200 = Head(4);
  for (uint8_t b : {0xB0, 0x04, 9, 0}) v200.push_back(b);  // even a height of 1200
  const auto v = LoadFrom<CFontValue>(v200, &ctx);
  EXPECT_EQ(v.m_Height, 1200);
  EXPECT_EQ(v.m_Width, 9);
  EXPECT_TRUE(v.m_Alpha && v.m_Numeric && v.m_TitleUse && v.m_LowerCase);
  EXPECT_FALSE(v.m_DoubleByte);
  // Other setup versions read the current layout.
  ctx.SetLoadVersion(203);
  EXPECT_TRUE(LoadFrom<CFontValue>(stored, &ctx).m_DoubleByte);
}

TEST(PropValueTest, FontTypeAndOrientation) {
  CFontTypeValue t;
  t.m_Meaning = "F";
  t.m_Value = 1;
  t.m_Reverse = true;
  auto bytes = Store(t);
  std::vector<uint8_t> expected = Head(1);
  // The flags are three words here, not the four-byte flags of the font value. Reverse is the
  // middle one.
  for (uint8_t b : {0, 0, 1, 0, 0, 0}) expected.push_back(b);
  EXPECT_EQ(bytes, expected);
  const auto tb = LoadFrom<CFontTypeValue>(bytes);
  EXPECT_TRUE(tb.m_Reverse);
  EXPECT_FALSE(tb.m_Bold || tb.m_Underline);

  COrientValue o;
  o.m_Meaning = "F";
  o.m_Value = 2;
  o.m_Orientation = 3;
  bytes = Store(o);
  expected = Head(2);
  expected.insert(expected.end(), {3, 0});
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(LoadFrom<COrientValue>(bytes).m_Orientation, 3);

  // List positions start at 0 and orientations at 1, so position 1 gives 2. Positions outside the
  // list, here -1 and 4, leave the old orientation.
  o.SetFromListIndex(-1);  // nothing selected in the list
  EXPECT_EQ(o.m_Orientation, 3);
  o.SetFromListIndex(1);
  EXPECT_EQ(o.m_Orientation, 2);
  o.SetFromListIndex(4);
  EXPECT_EQ(o.m_Orientation, 2);
  EXPECT_STREQ(COrientValue::OrientationName(4), "270 deg");
  EXPECT_EQ(COrientValue::OrientationName(0), nullptr);
  EXPECT_EQ(COrientValue::OrientationName(9), nullptr);
}

// Builds a one-bit picture in two colours with a single pixel set in the first corner, so that the
// picture is not uniform.
CDib OneBit(int w, int h) {
  testing::BmpSpec s{w, h, 1, false, {0, 0xFFFFFF}, {}};
  s.pixels.assign(size_t(h), std::vector<int>(size_t(w), 0));
  s.pixels[0][0] = 1;
  CDib d;
  d.ReadData(testing::BuildBmp(s));
  return d;
}

TEST(PropValueTest, BitmapValueStoredAndExportForms) {
  CBmpValue b;
  b.m_Meaning = "F";
  b.m_Value = 5;
  b.SetImage(OneBit(8, 2));
  // SetImage itself makes the turned copy, so 8 by 2 becomes 2 by 8 without a further call.
  ASSERT_EQ(b.m_RotatedImage.GetDimensions(), std::make_pair(2, 8));

  BasicSetupContext ctx;
  ctx.SetExportForm(true);
  EXPECT_EQ(Store(b, &ctx), Head(5));  // no image bytes in the export

  const auto stored = Store(b);
  // The head is followed by both pictures, each behind a four-byte length. The turned picture is
  // stored as well and not rebuilt from the first.
  EXPECT_EQ(stored.size(), 4u + 4 + b.m_Image.GetLength() + 4 + b.m_RotatedImage.GetLength());
  const auto back = LoadFrom<CBmpValue>(stored);
  EXPECT_EQ(back.m_Image, b.m_Image);
  EXPECT_EQ(back.m_RotatedImage, b.m_RotatedImage);

  CBmpValue empty;
  empty.m_Meaning = "F";
  std::vector<uint8_t> expected = Head(0);
  expected.insert(expected.end(), 8, 0);  // two DWORD 0 lengths
  EXPECT_EQ(Store(empty), expected);
}

TEST(PropValueTest, NewImageNeverKeepsTheOldRotatedImage) {
  CBmpValue b;
  b.SetImage(OneBit(8, 2));
  ASSERT_FALSE(b.m_RotatedImage.IsEmpty());

  testing::BmpSpec s24{2, 2, 24, false, {}, {{1, 2}, {3, 4}}};
  CDib colour;
  ASSERT_TRUE(colour.ReadData(testing::BuildBmp(s24)));
  b.SetImage(colour);
  EXPECT_EQ(b.m_Image, colour);
  // No turned copy is made for a 24-bit picture. The old one must go nevertheless, or sideways
  // output would show the previous picture.
  EXPECT_TRUE(b.m_RotatedImage.IsEmpty());

  b.SetImage(OneBit(16, 1));
  EXPECT_EQ(b.m_RotatedImage.GetDimensions(), std::make_pair(1, 16));
  b.SetImage(CDib(8, true));  // run-length compressed
  EXPECT_TRUE(b.m_RotatedImage.IsEmpty());
}

TEST(PropValueTest, LabelSizesThroughTheDotPitch) {
  CBmpValue b;
  b.SetImage(OneBit(104, 50));
  COrientValue upright, sideways, upsideDown;
  sideways.m_Orientation = 2;
  upsideDown.m_Orientation = 3;
  CPropValue plain;

  BasicSetupContext ctx;  // model 6: 0.135 across, 0.15 along
  // 104 dots x 1.35 = 140.4 gives 140, and 50 x 1.5 = 75. Without an orientation, or with a plain
  // value in its place, the picture counts as upright.
  EXPECT_EQ(b.GetLabelSize(ctx, nullptr), std::make_pair(140, 75));
  EXPECT_EQ(b.GetLabelSize(ctx, &upright), std::make_pair(140, 75));
  EXPECT_EQ(b.GetLabelSize(ctx, &upsideDown), std::make_pair(140, 75));
  EXPECT_EQ(b.GetLabelSize(ctx, &plain), std::make_pair(140, 75));
  // Orientations 2 and 4 swap the sides, so 104 now runs along the label: 104 x 1.5 = 156.
  // Orientation 3 keeps them.
  EXPECT_EQ(b.GetLabelSize(ctx, &sideways), std::make_pair(156, 67));  // 50 x 0.135 x 10 = 67.5
  sideways.m_Orientation = 4;
  EXPECT_EQ(b.GetLabelSize(ctx, &sideways), std::make_pair(156, 67));
  EXPECT_EQ(CBmpValue().GetLabelSize(ctx, nullptr), std::make_pair(0, 0));

  CFontValue f;
  f.m_Width = 100;
  f.m_Height = 100;
  // Model 13 has two pitches, chosen by m_Head12Dot. Without it 100 dots give 125 across and 140
  // along; with it both directions give 82.
  ctx.Gen().m_ModelCode = 13;
  ctx.Gen().m_Head12Dot = 1;
  EXPECT_EQ(f.GetLabelWidth(ctx), 82);
  EXPECT_EQ(f.GetLabelHeight(ctx), 82);
  ctx.Gen().m_Head12Dot = 0;
  EXPECT_EQ(f.GetLabelWidth(ctx), 125);
  EXPECT_EQ(f.GetLabelHeight(ctx), 140);
}

TEST(PropValueTest, CopyAndCloneKeepTheClass) {
  CFontValue f;
  f.m_Meaning = "Big";
  f.m_Value = 3;
  f.m_Height = 40;
  f.m_DoubleByte = true;
  // Cloning through a base reference shows that the copy keeps its real class and the font fields
  // with it.
  const CPropValue& asBase = f;
  auto c = asBase.Clone();
  auto* fc = dynamic_cast<CFontValue*>(c.get());
  ASSERT_NE(fc, nullptr);
  EXPECT_EQ(fc->m_Height, 40);
  EXPECT_TRUE(fc->m_DoubleByte);
  EXPECT_EQ(fc->m_Meaning, "Big");

  CBmpValue b, b2;
  b.SetImage(OneBit(8, 1));
  b2.Copy(b);
  EXPECT_EQ(b2.m_Image, b.m_Image);
  EXPECT_EQ(b2.m_RotatedImage, b.m_RotatedImage);

  // From another class only the plain part is copied.
  COrientValue o;
  o.m_Orientation = 4;
  // Copy accepts a value of another class: the plain value 3 arrives, while the orientation stays
  // 4 because a font has none to offer.
  o.Copy(f);
  EXPECT_EQ(o.m_Value, 3);
  EXPECT_EQ(o.m_Orientation, 4);
}

TEST(PropValueTest, ObjectsThroughTheRegistry) {
  const auto reg = Registry();
  framework::Archive out;
  CFontValue f;
  f.m_Value = 9;
  COrientValue o;
  o.m_Orientation = 2;
  // WriteObject stores the class along with the data, so the reader asks only for CPropValue and
  // gets the right class for each.
  out.WriteObject(&f);
  out.WriteObject(&o);
  framework::Archive in(out.Bytes(), &reg);
  auto a = in.Read<CPropValue>();
  auto b = in.Read<CPropValue>();
  ASSERT_NE(dynamic_cast<CFontValue*>(a.get()), nullptr);
  ASSERT_NE(dynamic_cast<COrientValue*>(b.get()), nullptr);
  EXPECT_EQ(static_cast<COrientValue&>(*b).m_Orientation, 2);

  // A short value inside an archive is an archive error, not a bad read.
  auto bytes = out.Bytes();
  // The missing byte belongs to the second object. The first still loads, and only the second read
  // throws.
  bytes.resize(bytes.size() - 1);
  framework::Archive cut(bytes, &reg);
  cut.Read<CPropValue>();
  EXPECT_THROW(cut.Read<CPropValue>(), framework::ArchiveError);
}

}  // namespace
}  // namespace labelmodel
