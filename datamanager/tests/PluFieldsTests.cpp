/*
 * Checks the helpers that turn PLU field values into text and back, and that read and write them
 * in a record by field id. A field definition drives the record access: it carries the id,
 * default, width, decimals and permitted values, and a map of definitions supplies defaults for a
 * new PLU.
 */
#include <gtest/gtest.h>

#include "datamanager/PluFields.h"
#include "datamanager/ScaleTableNames.h"
#include "scaletables/ScaleSettings.h"

using namespace datamanager;

namespace {
std::unique_ptr<CLabProp> Def(uint16_t fieldId, uint32_t def = 0, uint16_t width = 0) {
  auto p = std::make_unique<CLabProp>();
  p->m_FieldId = fieldId;
  p->m_Default = def;
  p->m_DisplayWidth = width;
  return p;
}
}  // namespace

TEST(FixedPoint, ParseTable) {
  // With a separator, lacking decimals are filled up and surplus ones cut: 12.5 and 12.509 both
  // give 1250. Without one the digits are taken as they stand, so 12 stays 12 and does not become
  // 1200. 4294967296 is one more than 32 bits hold and is refused.
  struct Case {
    const char* text;
    int decimals;
    char c;
    bool ok;
    uint32_t value;
  } cases[] = {
      {"12.5", 2, '.', true, 1250},  {"12.50", 2, '.', true, 1250}, {"12.509", 2, '.', true, 1250},
      {"12.", 2, '.', true, 1200},   {"12", 2, '.', true, 12},      {" 7 ", 0, 0, true, 7},
      {"", 2, '.', false, 0},        {"   ", 0, 0, false, 0},       {"-1", 0, 0, false, 0},
      {"1.2.3", 2, '.', false, 0},   {"12a", 2, '.', false, 0},     {"12.5", 0, '.', false, 0},
      {"12:30", 2, ':', true, 1230}, {".5", 2, '.', true, 50},      {"4294967296", 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    uint32_t v = 0;
    EXPECT_EQ(ParseFixedPoint(c.text, c.decimals, c.c, v), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
  }
}

TEST(FixedPoint, FormatTable) {
  EXPECT_EQ(FormatFixedPoint(2, '.', 1205), "12.05");
  // Zeros fill up to one digit before the separator, and a zero separator character counts as a
  // point.
  EXPECT_EQ(FormatFixedPoint(2, '.', 5), "0.05");
  EXPECT_EQ(FormatFixedPoint(2, '\0', 5), "0.05");
  EXPECT_EQ(FormatFixedPoint(0, '.', 1205), "1205");
  EXPECT_EQ(FormatFixedPoint(2, ':', 1230), "12:30");
  EXPECT_EQ(FormatFixedPoint(3, ',', 4294967295u), "4294967,295");
}

TEST(PluFieldsById, SetAndGetByKind) {
  CPluRec rec;
  EXPECT_TRUE(SetPluFieldById(rec.Fixed(), *Def(1061), 300));
  EXPECT_EQ(rec.Get(CPluRec::kExtraMessage2, 2), 300u);
  EXPECT_TRUE(SetPluFieldById(rec.Fixed(), *Def(1007), 0x1FF));  // byte field: low byte
  EXPECT_EQ(rec.Get(CPluRec::kSalesMode, 1), 0xFFu);
  // The neighbouring byte stays 0, so the upper part of 0x1FF did not spill over.
  EXPECT_EQ(rec.Get(CPluRec::kSalesMode + 1, 1), 0u);
  EXPECT_TRUE(SetPluFieldById(rec.Fixed(), *Def(1010), 123456789));
  EXPECT_EQ(rec.GetUnitPrice(), 123456789u);
  EXPECT_EQ(GetPluFieldById(rec.Fixed(), *Def(1010)), 123456789u);
  EXPECT_TRUE(SetPluFieldById(rec.Fixed(), *Def(1011), 5));  // accepted, stored nowhere
  EXPECT_EQ(GetPluFieldById(rec.Fixed(), *Def(1011)), 0u);
  for (uint16_t id : {1005, 1016, 1033, 1049, 1057, 1063, 0})
    EXPECT_FALSE(SetPluFieldById(rec.Fixed(), *Def(id), 1)) << id;
  EXPECT_EQ(GetPluFieldKind(1031), kKindText);
  EXPECT_EQ(GetPluFieldKind(1059), kKindLong);
  EXPECT_EQ(GetPluFieldKind(1057), kKindNone);
  EXPECT_TRUE(IsTimeField(*Def(1028)));
  EXPECT_EQ(PluFieldName(1062), "Extra Message 3");
}

TEST(PluFieldsById, NewPluDefaults) {
  PluFieldMap map;
  map.SetAt(1, Def(1031, 0, 6));
  map.SetAt(2, Def(1021, 777));
  map.SetAt(3, Def(1010, 250));
  CScaleSettings s;
  s.SetSizeWidth(1, 40);
  s.SetRange(1, 100, 200);
  CPluRec rec;
  rec.SetDesc("\x0d\x03OLD");
  // PLU 123 falls into the range 100 to 200, which yields label width 40. PosCode is the number
  // padded to width 6, the item code is the number and not the 777 from the map, and the old
  // description is cleared.
  InitNewPlu(123, rec, map, s);
  EXPECT_EQ(rec.GetPosCode(), "000123");
  EXPECT_EQ(rec.Get(CPluRec::kItemCode, 4), 123u);
  EXPECT_EQ(rec.GetUnitPrice(), 250u);
  EXPECT_EQ(rec.GetLabelWidth(), 40);
  EXPECT_EQ(rec.GetDescLength(), 0u);
}

TEST(PluFieldMap, FirstInMapOrderValuesAndArchive) {
  PluFieldMap map;
  auto a = Def(1010);
  a->m_Decimals = 2;
  auto b = Def(1010);
  b->m_Decimals = 3;
  map.SetAt(1, std::move(a));
  map.SetAt(2, std::move(b));
  // Keys 1 and 2 share a bucket; the newer entry comes first.
  EXPECT_EQ(GetPluFieldDecimals(map, 1010), 3);
  EXPECT_EQ(GetPluFieldDecimals(map, 1013), 0);

  CLabProp p;
  p.m_Name = "Sales Mode";
  p.m_Min = 2;
  p.m_Max = 5;
  EXPECT_TRUE(p.IsValidValue(2));
  EXPECT_FALSE(p.IsValidValue(6));
  EXPECT_EQ(p.m_Display, 0);
  EXPECT_EQ(p.m_PrintInReport, 0);
  p.m_Values.SetAt(7, std::make_unique<labelmodel::CPropValue>("A very long value name here", 7));
  p.m_Values.SetAt(1, std::make_unique<labelmodel::CPropValue>("One", 1));
  // Once values are listed they replace the range: 7 is valid though above 5, and 3 is not though
  // between 2 and 5.
  EXPECT_TRUE(p.IsValidValue(7));
  EXPECT_FALSE(p.IsValidValue(3));
  // The combo follows the value numbers, not the order of insertion, and cuts a meaning at 20
  // characters; the stored meaning keeps its full length.
  ValueCombo combo = FillValueCombo(p, 7);
  ASSERT_EQ(combo.items.size(), 2u);
  EXPECT_EQ(combo.items[0], "One");
  EXPECT_EQ(combo.items[1], "A very long value na");
  EXPECT_EQ(combo.selected, 1);
  EXPECT_EQ(GetSelectedValue(p, 1)->m_Value, 7);
  EXPECT_EQ(GetSelectedValue(p, 2), nullptr);

  framework::Archive out;
  out.WriteObject(&p);
  framework::ClassRegistry reg;
  // Reading creates the object through the registry, so CLabProp must be registered before the
  // archive is read.
  CLabProp::Register(reg);
  framework::Archive in(out.Bytes(), &reg);
  auto back = in.Read<CLabProp>();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Name, "Sales Mode");
  EXPECT_EQ(back->m_Min, 2u);
  EXPECT_EQ(back->m_Max, 5u);
  EXPECT_EQ(back->m_Values.size(), 2u);
  EXPECT_EQ(back->m_Values.Lookup(1)->m_Meaning, "One");
  auto copy = back->Clone();
  EXPECT_EQ(copy->m_Values.Lookup(7)->m_Meaning, "A very long value name here");
}
