// Rules of the unit property, unit type and print ID setup dialogs on small
// working copies.
#include <gtest/gtest.h>

#include "labeleditor/EditTexts.h"
#include "labeleditor/UnitSetupModels.h"
#include "labelmodel/PropertyCodes.h"
#include "labelmodel/tests/LabelFixture.h"

namespace labeleditor {
namespace {

using namespace labelmodel::testing;

// The ID and the type code are left unset here, since Add assigns both; the first test sets them
// by hand where it fills the map directly.
std::unique_ptr<CLabProp> NewProp(const std::string& name, uint16_t min = 0, uint16_t max = 255) {
  auto p = std::make_unique<CLabProp>();
  p->m_Name = name;
  p->m_Min = min;
  p->m_Max = max;
  return p;
}

// With IDs 1, 2 and 4 in the map, the gap at 3 is taken rather than 5. The type name "Font Size"
// becomes code 1, and limits given as 100 to 10 are stored as 10 to 100.
TEST(UnitPropertiesModel, AddTakesTheLowestFreeIdAndOrdersTheLimits) {
  PropMap props;
  UnitMap units;
  for (uint16_t id : {1, 2, 4}) {
    auto p = NewProp("P" + std::to_string(id));
    p->m_PropID = id;
    // Codes run against the IDs (1 has 9, 2 has 8, 4 has 6), so a list ordered by ID could not
    // pass for one ordered by type.
    p->m_PropCode = static_cast<uint16_t>(10 - id);
    props.SetAt(id, std::move(p));
  }
  UnitPropertiesModel m(props, units);
  CLabProp* added = m.Add(NewProp("New", 100, 10), "Font Size", true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_PropID, 3);
  EXPECT_EQ(added->m_PropCode, 1);
  EXPECT_EQ(added->m_Min, 10);
  EXPECT_EQ(added->m_Max, 100);
  EXPECT_EQ(added->m_BcdFlag, 1);
  // An empty name is refused before anything is stored, hence the count of four: three prepared
  // properties and "New".
  EXPECT_EQ(m.Add(NewProp(""), "Font Size", false), nullptr);
  EXPECT_EQ(props.size(), 4u);
  EXPECT_EQ(m.Add(NewProp("Odd"), "no such type", false)->m_PropCode, 0);
  // Listed by type: Font Size (1) first, then the user-defined (0)...
  const auto sorted = m.Sorted();
  // The codes in order are 0, 1, 6, 8 and 9, which gives Odd, New, P4, P2, P1.
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ(sorted[0]->m_Name, "Odd");
  EXPECT_EQ(sorted[1]->m_Name, "New");
  EXPECT_EQ(sorted.back()->m_Name, "P1");

  // An edit keeps the ID and orders the limits too.
  CLabProp copy;
  copy.Copy(*props.Lookup(2));
  copy.m_Name = "Renamed";
  copy.m_Min = 50, copy.m_Max = 5;
  EXPECT_TRUE(m.ApplyEdit(*props.Lookup(2), copy, "Orientation", false));
  EXPECT_EQ(props.Lookup(2)->m_Name, "Renamed");
  EXPECT_EQ(props.Lookup(2)->m_PropID, 2);
  EXPECT_EQ(props.Lookup(2)->m_Min, 5);
  // A refused edit must leave the stored property as it was, so the name from the edit before is
  // still there.
  copy.m_Name.clear();
  EXPECT_FALSE(m.ApplyEdit(*props.Lookup(2), copy, "Orientation", false));
  EXPECT_EQ(props.Lookup(2)->m_Name, "Renamed");
}

TEST(UnitPropertiesModel, DeleteIsRefusedWhileAUnitTypeListsIt) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  UnitPropertiesModel m(def.m_Props, def.m_ItemTypes);
  uint32_t msg = 0;
  // In the fixture a unit type lists property 28, so the delete fails, sets the message and keeps
  // the entry. Property 60, added below, is in no unit type's list and can go.
  EXPECT_FALSE(m.Delete(28, msg));
  EXPECT_EQ(msg, kMsgPropertyUsed);
  EXPECT_NE(def.m_Props.Lookup(28), nullptr);
  AddProp(def, 60, 60);
  EXPECT_TRUE(m.Delete(60, msg));
  EXPECT_EQ(def.m_Props.Lookup(60), nullptr);
}

TEST(UnitPropertyDefModel, ValuesStayUniqueAndImageIdSwitchEmpties) {
  CLabProp p;
  p.m_PropCode = labelmodel::kPropImageId;
  UnitPropertyDefModel m(p);
  EXPECT_TRUE(m.CanLoadFromFile());
  // Without an old number StoreValue adds; with one it edits the value held under that number.
  EXPECT_TRUE(m.StoreValue(std::nullopt, std::make_unique<CPropValue>("Seven", 7)));
  EXPECT_TRUE(m.StoreValue(std::nullopt, std::make_unique<CPropValue>("Three", 3)));
  EXPECT_FALSE(m.StoreValue(std::nullopt, std::make_unique<CPropValue>("", 4)));
  // Add with a number in use overwrites; Edit to a new number moves and
  // replaces what held that number.
  EXPECT_TRUE(m.StoreValue(std::nullopt, std::make_unique<CPropValue>("Seven again", 7)));
  // The map holds 3 "Three" and 7 "Seven again" at this point. Moving 3 to 7 frees 3 and replaces
  // the old 7, so one value is left.
  EXPECT_TRUE(m.StoreValue(3, std::make_unique<CPropValue>("Moved", 7)));
  ASSERT_EQ(p.m_Values.size(), 1u);
  EXPECT_EQ(p.m_Values.Lookup(7)->m_Meaning, "Moved");
  m.SetDefault(7);
  // The asterisk marks the default value, the number is padded to four digits and the meaning is
  // filled up with blanks.
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"* 0007 Moved                    "}));
  // The property starts as Image ID, so leaving that type drops its values.
  m.ChangeType(labelmodel::kPropTextTableId);
  EXPECT_FALSE(m.HasValues());
  m.StoreValue(std::nullopt, std::make_unique<CPropValue>("Kept", 1));
  m.ChangeType(1);  // neither side is Image ID: the values stay
  EXPECT_TRUE(m.HasValues());
  EXPECT_FALSE(m.CanLoadFromFile());
}

TEST(UnitTypesModel, KindsCodesAndUse) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  UnitTypesModel m(def.m_ItemTypes, def.m_PrintIDs);
  EXPECT_EQ(KindIndex("Bar Code"), 5);
  // A name that matches no kind gives 13 instead of an error.
  EXPECT_EQ(KindIndex("Something else"), 13);
  uint32_t msg = 0;
  EXPECT_FALSE(m.Delete(kUnitText, msg));
  EXPECT_EQ(msg, kMsgUnitTypeUsed);

  auto t = std::make_unique<CItemType>();
  t->m_Name = "Scale code";
  CItemType* added = m.Add(std::move(t), "Register Code", 40);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_Kind, 12);
  EXPECT_EQ(m.Sorted().back(), added);
  EXPECT_TRUE(m.Delete(40, msg));

  // Adding with a code in use updates that unit type.
  auto same = std::make_unique<CItemType>();
  same->m_Name = "Replaced title";
  // The existing object is updated in place: the returned pointer is the one the map already held.
  CItemType* upd = m.Add(std::move(same), "Field Title", kUnitTitle);
  EXPECT_EQ(upd, def.m_ItemTypes.Lookup(kUnitTitle));
  EXPECT_EQ(upd->m_Name, "Replaced title");

  // An edit to a new code moves it there.
  CItemType copy;
  copy.Copy(*def.m_ItemTypes.Lookup(kUnitGraph));
  // The property list is assigned explicitly, so the comparison at the end does not depend on what
  // Copy carries over.
  copy.m_PropIDs = def.m_ItemTypes.Lookup(kUnitGraph)->m_PropIDs;
  CItemType* moved = m.ApplyEdit(*def.m_ItemTypes.Lookup(kUnitGraph), copy, "Graph", 77);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(def.m_ItemTypes.Lookup(kUnitGraph), nullptr);
  EXPECT_EQ(def.m_ItemTypes.Lookup(77), moved);
  EXPECT_EQ(moved->m_PropIDs, copy.m_PropIDs);
}

TEST(UnitTypeDefModel, PacketBudgetAndOkChecks) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  auto& gen = fx.ctx.Gen();
  gen.m_FieldPacketSize = 20;
  CItemType t;
  t.m_Code = 50;
  // 27, 28, 29, 30, 15, 16? -> two-byte ones: 27 28 29 30 15 (10 bytes) + 8 one-byte = 18.
  t.m_PropIDs = {27, 28, 29, 30, 15, 1, 2, 3, 4, 6, 9, 10, 12};
  UnitTypeDefModel m(t, def.m_Props, gen);
  // Five two-byte and eight one-byte properties make 18 of the 20 bytes allowed by
  // m_FieldPacketSize.
  ASSERT_EQ(m.Budget(), 18);
  EXPECT_TRUE(m.CanAdd());
  // 13 brings the total to 19 and 20 brings it to 20; 24 would make 21 and is left out. The list
  // therefore grows from 13 to 15 entries and ends with 20.
  m.AddProperties({13, 20, 24});  // three one-byte properties: two fit
  EXPECT_EQ(t.m_PropIDs.size(), 15u);
  EXPECT_EQ(t.m_PropIDs.back(), 20);
  EXPECT_EQ(m.Budget(), 20);
  EXPECT_FALSE(m.CanAdd());
  for (const CLabProp* p : m.Available()) EXPECT_EQ(std::count(t.m_PropIDs.begin(), t.m_PropIDs.end(), p->m_PropID), 0);
  m.RemoveProperties({13});
  EXPECT_TRUE(m.CanAdd());

  // The second argument is the code the unit type had before, with -1 when there is none to give
  // up.
  EXPECT_EQ(m.CheckOk(50, -1), 0u);
  EXPECT_EQ(m.CheckOk(51, 50), kMsgCodeStillUsed);  // a print ID uses 50
  // Keeping the old code as an entry in m_Special lets the same change from 50 to 51 pass.
  t.m_Special.SetAt(50, std::make_unique<CPropValue>("old code", 50));
  EXPECT_EQ(m.CheckOk(51, 50), 0u);
  t.m_PropIDs = {29, 30};
  EXPECT_EQ(m.CheckOk(50, -1), kMsgMissingPosition);
}

TEST(PrintIdsModel, LinesAndCodesKeptUnique) {
  Fixture fx;
  auto& def = fx.ctx.Def();
  PrintIdsModel m(def.m_PrintIDs, def.m_ItemTypes);
  EXPECT_EQ(PrintIdLine(*def.m_PrintIDs.Lookup(kPidPrice)), "0003  Price                  ");
  auto p = std::make_unique<CPrintID>();
  p->m_Name = "Offer";
  // Adding under a number in use overwrites that print ID in place, and the unit type given by
  // name is stored as its code.
  CPrintID* over = m.Add(std::move(p), "Numeric", kPidPrice);
  EXPECT_EQ(over, def.m_PrintIDs.Lookup(kPidPrice));
  EXPECT_EQ(over->m_Name, "Offer");
  EXPECT_EQ(over->m_UnitType, kUnitNumeric);
  // The copy is made by value before the edit. Once the print ID has moved to 90 the old key is
  // empty, so the checks go through the returned pointer.
  CPrintID copy = *over;
  CPrintID* moved = m.ApplyEdit(*over, copy, "Logo", 90);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(def.m_PrintIDs.Lookup(kPidPrice), nullptr);
  EXPECT_EQ(moved->m_UnitType, kUnitLogo);
  EXPECT_EQ(m.Sorted().back(), moved);
  EXPECT_EQ(m.UnitTypeName(kUnitLogo), "Logo");
}

}  // namespace
}  // namespace labeleditor
