#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "LabelFixture.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/PacketLayout.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
using namespace testing;

void AddField(CTovLabel& label, uint16_t unit, uint16_t pid, int x, int y) {
  const CItemType* u = nullptr;
  auto o = label.CreatePrintObj(unit, pid, nullptr, &u, nullptr);
  ASSERT_TRUE(o);
  o->SetDefaultValues(*u);
  o->SetPropValue(28, static_cast<uint16_t>(x));
  o->SetPropValue(27, static_cast<uint16_t>(y));
  label.UpdateObjectRect(*o);
  label.FitObject(*o);
  label.StoreObjectGeometry(*o);
  label.m_PrintObjs.push_back(std::move(o));
}

// One of every kind of field, some turned, on a model-10 label.
std::vector<uint8_t> EncodedLabel(const Fixture& f) {
  CTovLabel label(f.ctx);
  label.m_Width = 400;
  label.m_Height = 300;
  label.AddSpecialField(2, nullptr);
  label.AddSpecialField(1, nullptr);
  label.m_ProductNameArea = true;
  const uint16_t kinds[][2] = {{kUnitNumeric, kPidPrice}, {kUnitTitle, kPidTitle},
                               {kUnitBarCode, kPidEan},   {kUnitLine, kPidBox},
                               {kUnitLogo, kPidLogo},     {kUnitDate, kPidPackDate},
                               {kUnitTime, kPidTime},     {kUnitGraph, kPidGraph},
                               {kUnitText, kPidIngredients}};
  int i = 0;
  for (const auto& k : kinds) {
    AddField(label, k[0], k[1], 10 + 30 * i, 60 + 20 * i);
    ++i;
  }
  label.m_PrintObjs[3]->SetPropValue(3, 2);  // a turned price
  label.m_PrintObjs[7]->SetPropValue(3, 4);  // a date upside down
  std::vector<uint8_t> rec(label.ScaleRecordSize());
  label.WriteScaleRecord(rec, nullptr);
  return rec;
}

struct Geometry {
  Rect rect;
  std::vector<uint16_t> values;
  int32_t natWidth, natHeight, orient;
  bool operator==(const Geometry&) const = default;
};

// The field sized and stored again, by the definition's own lookups or by a
// layout of its unit type.
Geometry Resize(CTovLabel& label, CPrintObj& field, const PacketLayout* layout) {
  label.UpdateObjectRect(field, layout);
  if (field.IsEnabled()) label.FitObject(field, layout);
  label.StoreObjectGeometry(field, layout);
  return {field.m_Rect, field.m_Values, field.m_NatWidth, field.m_NatHeight, field.m_Orient};
}

// A layout holds what the definition says when it is built: sizing a field
// by it gives what the definition's lookups give, also for unit types with a
// code twice (the last one decides, or each is written) and after the
// definition's codes or lists have been edited since the record was written.
TEST(PacketLayout, SizingByALayoutMatchesTheDefinitionLookups) {
  const std::pair<const char*, std::function<void(CLabDef&)>> edits[] = {
      {"as set up", [](CLabDef&) {}},
      {"a second height and a second width",
       [](CLabDef& d) {
         AddProp(d, 50, 29, 40, true);
         AddProp(d, 51, 22, 90, true);
         for (uint16_t u : {kUnitText, kUnitDate, kUnitLine}) {
           d.FindItemType(u)->m_PropIDs.push_back(50);
           d.FindItemType(u)->m_PropIDs.push_back(51);
         }
       }},
      {"a second orientation, position and font",
       [](CLabDef& d) {
         auto& turn = AddProp(d, 52, 3, 3);
         for (uint16_t o = 1; o <= 4; ++o) {
           const auto key = static_cast<uint16_t>(50 + o);
           auto v = std::make_unique<COrientValue>();
           v->m_Value = key, v->m_Orientation = o;
           turn.m_Values.SetAt(key, std::move(v));
         }
         AddProp(d, 53, 28, 5);
         AddProp(d, 54, 1, 2);  // a second font size, none of whose values is a font
         d.FindItemType(kUnitNumeric)->m_PropIDs.push_back(52);
         d.FindItemType(kUnitNumeric)->m_PropIDs.push_back(54);
         d.FindItemType(kUnitTime)->m_PropIDs.push_back(54);
         d.FindItemType(kUnitDate)->m_PropIDs.push_back(53);
       }},
      {"property codes changed",
       [](CLabDef& d) {
         d.FindProperty(30)->m_PropCode = 16;  // width read as a bar code width
         d.FindProperty(24)->m_PropCode = 6;   // separator read as digits
         d.FindProperty(3)->m_PropCode = 12;   // no orientation any more
       }},
      {"property lists reordered",
       [](CLabDef& d) {
         d.m_ItemTypes.ForEach([](uint16_t, CItemType& t) {
           std::reverse(t.m_PropIDs.begin(), t.m_PropIDs.end());
         });
       }},
  };
  for (const auto& [name, edit] : edits) {
    Fixture f(10);
    const auto rec = EncodedLabel(f);
    edit(f.ctx.Def());
    CTovLabel label(f.ctx);
    ASSERT_TRUE(label.ReadScaleRecord(rec, nullptr, nullptr)) << name;
    label.ApplyScaleLayout();
    ASSERT_GT(label.m_PrintObjs.size(), 8u) << name;
    PacketLayoutCache layouts(f.ctx.Definition(), f.ctx.Gen());
    for (size_t i = 0; i < label.m_PrintObjs.size(); ++i) {
      CPrintObj& field = *label.m_PrintObjs[i];
      const CItemType* unit = field.GetItemType();
      ASSERT_TRUE(unit) << name << " " << i;
      const PacketLayout& layout = layouts.For(*unit);
      // A code's later values differ from its first (a valid orientation
      // for the second one), so that taking the wrong one shows.
      for (size_t v = 0; v < field.m_Values.size() && v < layout.props.size(); ++v)
        if (const int first = layout.IndexOf(layout.props[v]->m_PropCode); first >= 0 &&
                                                                         first < static_cast<int>(v))
          field.m_Values[v] = layout.props[v]->m_PropCode == 3 ? 52 : static_cast<uint16_t>(37 + 11 * v);
      const CItemType* made = nullptr;
      auto copy = label.CreatePrintObj(field.m_UnitType, field.m_PrintID, nullptr, &made, nullptr);
      ASSERT_TRUE(copy) << name << " " << i;
      copy->Copy(field);
      const Geometry byLookups = Resize(label, *copy, nullptr);
      const Geometry byLayout = Resize(label, field, &layout);
      EXPECT_TRUE(byLookups == byLayout) << name << ", field " << i;
    }
  }
}

// A layout built for another unit type, or one with a missing property, is
// not used: the field is sized by its own unit type.
TEST(PacketLayout, ALayoutOfAnotherUnitTypeIsIgnored) {
  Fixture f(10);
  CTovLabel label(f.ctx);
  label.m_Width = 400;
  label.m_Height = 300;
  AddField(label, kUnitDate, kPidPackDate, 40, 200);
  CPrintObj& field = *label.m_PrintObjs[0];
  const CItemType* made = nullptr;
  auto copy = label.CreatePrintObj(field.m_UnitType, field.m_PrintID, nullptr, &made, nullptr);
  copy->Copy(field);
  const Geometry want = Resize(label, *copy, nullptr);

  PacketLayout other;
  other.Build(f.ctx.Definition(), f.ctx.Gen(), *f.ctx.Definition().FindItemType(kUnitBarCode));
  EXPECT_TRUE(Resize(label, field, &other) == want);

  f.ctx.Def().FindItemType(kUnitDate)->m_PropIDs.push_back(99);  // no such property
  PacketLayout broken;
  broken.Build(f.ctx.Definition(), f.ctx.Gen(), *field.GetItemType());
  ASSERT_FALSE(broken.ok);
  copy->Copy(field);
  EXPECT_TRUE(Resize(label, field, &broken) == Resize(label, *copy, nullptr));
}

}  // namespace
}  // namespace labelmodel
