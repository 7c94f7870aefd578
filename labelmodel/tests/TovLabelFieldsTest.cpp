/*
 * Exercises the fields of a CTovLabel: creating and inserting them, choosing what they print,
 * dumping them as a text list, and editing the label's own properties. Each test builds a label on
 * a Fixture context, and where dialogs are involved a FakeUi answers for the user: answers are set
 * before the call, and what it was offered or told is read afterwards. The answers stay until
 * changed, so later steps of a test depend on earlier ones.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "LabelFixture.h"
#include "labelmodel/BMPPrintObj.h"
#include "labelmodel/BmpValue.h"
#include "labelmodel/Dib.h"
#include "labelmodel/ItemType.h"
#include "labelmodel/TovLabel.h"

namespace labelmodel {
namespace {
using namespace testing;

TEST(TovLabelFields, FactoryMakesTheClassOfTheKind) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  const CItemType* unit = nullptr;
  const CPrintID* pid = nullptr;
  auto logo = label.CreatePrintObj(kUnitLogo, kPidLogo, nullptr, &unit, &pid);
  EXPECT_TRUE(dynamic_cast<CBMPPrintObj*>(logo.get()));
  EXPECT_EQ(logo->m_pLabel, &label);
  EXPECT_EQ(logo->m_SavedPrintID, kPidLogo);
  // An undefined print ID still yields a field and leaves pid null, while the undefined unit type
  // 77 below yields no object at all.
  auto unknownPid = label.CreatePrintObj(kUnitText, 99, nullptr, &unit, &pid);
  EXPECT_TRUE(unknownPid);
  EXPECT_FALSE(pid);
  EXPECT_FALSE(label.CreatePrintObj(77, kPidLogo, nullptr, &unit, &pid));
}

TEST(TovLabelFields, InsertRefusesTheFieldPastTheMaximumAndASecondProductName) {
  Fixture f(6);
  // Two fields fill the label, so the maximum is reached with the fewest inserts.
  f.ctx.Gen().m_MaxFields = 2;
  CTovLabel label(f.ctx);
  FakeUi ui;
  ASSERT_TRUE(label.InsertPrintObj({10, 100, 60, 130}, kUnitText, kPidProductName, nullptr, ui));
  EXPECT_EQ(ui.editedNumber, 1);
  // Only one of the two places is taken here, so this refusal comes from the repeated product name
  // and not from the maximum.
  EXPECT_FALSE(label.InsertPrintObj({10, 100, 60, 130}, kUnitText, kPidProductName, nullptr, ui));
  EXPECT_EQ(ui.messages.back(), CTovLabel::kOneProductNameMsg);
  ASSERT_TRUE(label.InsertPrintObj({10, 100, 60, 130}, kUnitNumeric, kPidPrice, nullptr, ui));
  EXPECT_FALSE(label.InsertPrintObj({10, 100, 60, 130}, kUnitNumeric, kPidPrice, nullptr, ui));
  EXPECT_EQ(ui.messages.back(), CTovLabel::kMaxFieldsMsg);
  EXPECT_EQ(label.m_PrintObjs.size(), 2u);
  // A new field prints on no sub-label until the user chooses.
  EXPECT_EQ(label.m_PrintObjs[1]->GetSubLabelMask(), 0);
}

TEST(TovLabelFields, CancelledInsertAddsNothingAndOkAppliesTheEdit) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  FakeUi ui;
  ui.editOk = false;
  EXPECT_FALSE(label.InsertPrintObj({10, 100, 60, 130}, kUnitNumeric, kPidPrice, nullptr, ui));
  EXPECT_TRUE(label.m_PrintObjs.empty());
  ui.editOk = true;
  // The change must reach the inserted field on OK, and the field's rectangle must then be sized
  // again from the new value.
  ui.edit = [](CPrintObj& copy) { copy.SetPropValue(6, 3); };
  CPrintObj* o = label.InsertPrintObj({10, 100, 60, 130}, kUnitNumeric, kPidPrice, nullptr, ui);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->GetPropValue(6), 3);
  // 21 dots are 2.835 mm, or 28 in the label's tenths of a millimetre. The 50-wide rectangle
  // passed in does not decide the width.
  EXPECT_EQ(o->m_Rect.Width(), 1 + 28);  // three 9s of 7 dots at 0.135 mm
}

TEST(TovLabelFields, ImageNumberFixedToTheSmallestLogo) {
  Fixture f(6);
  FakeDocument doc;
  // Logo 9 goes in before logo 4, so taking the first one added instead of the lowest number would
  // fail.
  doc.logos.SetAt(9, std::make_unique<CBmpValue>());
  doc.logos.SetAt(4, std::make_unique<CBmpValue>());
  CTovLabel label(f.ctx);
  FakeUi ui;
  CPrintObj* o = label.InsertPrintObj({10, 100, 60, 130}, kUnitLogo, kPidLogo, &doc, ui);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->GetPropValue(13), 4);
}

TEST(TovLabelFields, SpecialFieldsOfANewLabel) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  CPrintObj* pn = label.AddSpecialField(1, nullptr);
  ASSERT_TRUE(pn);
  // Properties 28 and 27 are X and Y, 30 and 29 width and height. On the default width of 250 the
  // field leaves 1 free at each side, hence 248.
  EXPECT_EQ(pn->GetPropValue(27), 290);
  EXPECT_EQ(pn->GetPropValue(29), 76);
  EXPECT_EQ(pn->GetPropValue(28), 1);
  EXPECT_EQ(pn->GetPropValue(30), 248);
  CPrintObj* store = label.AddSpecialField(2, nullptr);
  EXPECT_EQ(store->m_Rect, (Rect{1, 0, 249, 50}));
  // The setting is changed in the context before the second label is made. With reverse feed the
  // store name is 21 high instead of 50.
  f.ctx.Gen().m_ReverseFeed = 1;
  CTovLabel reverse(f.ctx);
  EXPECT_EQ(reverse.AddSpecialField(2, nullptr)->m_Rect, (Rect{1, 0, 249, 21}));  // Small font
  EXPECT_FALSE(label.AddSpecialField(4, nullptr));
}

TEST(TovLabelFields, ChoosingThePrintIdAndUnitTypeOfANewField) {
  // The second argument gives the setup two date unit types; the fixture further down, made
  // without it, has one.
  Fixture f(6, true);
  CTovLabel label(f.ctx);
  FakeUi ui;
  uint16_t pid = 0, unit = 0;
  // A field title offers every print ID, sorted by code.
  ui.pickPrintId = "Time";
  ASSERT_TRUE(label.ChoosePrintId(kKindFieldTitle, pid, unit, ui));
  ASSERT_EQ(ui.offeredPrintIds.size(), 11u);
  EXPECT_EQ(ui.offeredPrintIds.front(), "Product Name");
  EXPECT_EQ(ui.offeredPrintIds.back(), "Ingredients");
  EXPECT_EQ(pid, kPidTime);
  EXPECT_EQ(unit, kUnitTitle);
  // One numeric candidate besides the bar code (a bar code counts as a number).
  ui.pickPrintId = "EAN";
  ASSERT_TRUE(label.ChoosePrintId(kKindNumeric, pid, unit, ui));
  EXPECT_EQ(ui.offeredPrintIds, (std::vector<std::string>{"Price", "EAN"}));
  // The unit type follows the chosen print ID, so picking EAN turns a numeric request into a bar
  // code field.
  EXPECT_EQ(unit, kUnitBarCode);
  // A date with two date unit types asks for the unit type; Cancel gives nothing.
  ui.offeredUnitTypes = 0;
  ui.pickUnitType = kUnitDate2;
  // pickPrintId still holds "EAN" from the step before, yet the pack date comes back, so that
  // answer plays no part here.
  ASSERT_TRUE(label.ChoosePrintId(kKindDate, pid, unit, ui));
  EXPECT_EQ(ui.offeredUnitTypes, 2u);
  EXPECT_EQ(pid, kPidPackDate);
  EXPECT_EQ(unit, kUnitDate2);
  ui.pickUnitType.reset();
  EXPECT_FALSE(label.ChoosePrintId(kKindDate, pid, unit, ui));
  // No unit type of a static kind: the internal error.
  EXPECT_FALSE(label.ChoosePrintId(kKindRegCode, pid, unit, ui));
  Fixture one(6);
  CTovLabel single(one.ctx);
  // Cleared so that a leftover count cannot hide a question. With a single date unit type none is
  // asked, and the call succeeds although pickUnitType is still empty.
  ui.offeredUnitTypes = 0;
  ASSERT_TRUE(single.ChoosePrintId(kKindDate, pid, unit, ui));
  EXPECT_EQ(ui.offeredUnitTypes, 0u);
  EXPECT_EQ(unit, kUnitDate);
}

TEST(TovLabelFields, FieldListDumpByteForByte) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  label.m_Name = "Deli";
  label.m_LabelNo = 3;
  // Set before the product name is added, because that field takes its width from the label: 405 -
  // 2 = 403 in the dump.
  label.m_Width = 405;
  label.AddSpecialField(1, nullptr);
  FakeUi ui;
  // Four digits of 7 dots are 3.78 mm, cut to 37, plus 1: the 38 in the WIDTH column.
  ui.edit = [](CPrintObj& c) { c.SetPropValue(6, 4); };
  label.InsertPrintObj({20, 100, 60, 130}, kUnitNumeric, kPidPrice, nullptr, ui);
  CPrintObj* unknown =
      label.InsertPrintObj({20, 150, 60, 170}, kUnitNumeric, kPidPrice, nullptr, ui);
  // A zero print ID with a saved ID that is not defined is listed as Unknown, with the saved
  // number.
  unknown->m_PrintID = 0;
  unknown->m_SavedPrintID = 44;
  CPrintObj* disabled =
      label.InsertPrintObj({20, 200, 60, 230}, kUnitNumeric, kPidPrice, nullptr, ui);
  disabled->m_PrintID = 0;
  // Only the left edge moves, so the listed width turns negative: 58 - 9999 = -9941. The saved
  // print ID is still Price, which is why the row can name it.
  disabled->m_Rect.left = 9999;
  CPrintObj* gone = label.InsertPrintObj({20, 240, 60, 260}, kUnitNumeric, kPidPrice, nullptr, ui);
  gone->m_PrintID = 0;
  gone->m_SavedPrintID = 45;
  gone->m_Rect.left = 9999;
  // CreatePrintObj refuses unit type 77, so the field is made as a price and given the unknown
  // type afterwards.
  label.m_PrintObjs.push_back(
      label.CreatePrintObj(kUnitNumeric, kPidPrice, nullptr, nullptr, nullptr));
  label.m_PrintObjs.back()->m_UnitType = 77;  // not listed at all
  // X is the rectangle's left edge and Y its bottom, so the price inserted at 100 to 130 is listed
  // at Y 130.
  std::ostringstream want;
  want << "      Label Field List  -  Deli\r\n"
       << " Label No. 3  :  Width = 40.5mm Height = 30.0mm\r\n\r\n"
       << "FIELD    X    Y WIDTH HEIGHT  PRINT ID\r\n"
       // The product name lists its unit code's special meaning; font 255 has no info.
       << "    1    1  290   403     76  Product Name         (Name) \r\n"
       << "    2   20  130    38     22  Price                (Numeric) Font = Small\r\n"
       << "    3   20  170    38     22  Unknown              (Id = 44 - Numeric)\r\n"
       << "    4 9999  230  -9941     22  Disabled             (Id = Price - Numeric)\r\n"
       << "    5 9999  260  -9941     22  Disabled and Unknown (Id = 45 - Numeric)\r\n";
  EXPECT_EQ(label.FieldListText(), want.str());

  const auto path = std::filesystem::temp_directory_path() / "field-list-dump.txt";
  ui.saveFile = path;
  ui.yes = true;
  ASSERT_TRUE(label.DumpFieldList(ui));
  // Binary mode keeps the \r\n pairs as written; text mode could translate them and spoil the
  // comparison.
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, want.str());
  EXPECT_EQ(ui.messages.back(), "Do you wish to view the label dump list?");
  EXPECT_EQ(ui.started.back(), "Notepad|" + path.string());
  std::filesystem::remove(path);
  ui.saveFile = std::filesystem::path("/nonexistent-dir/x.txt");
  // Drops the Notepad entry of the successful dump, so an empty list proves that a failed save
  // starts no viewer.
  ui.started.clear();
  EXPECT_FALSE(label.DumpFieldList(ui));
  EXPECT_TRUE(ui.started.empty());
}

TEST(TovLabelFields, EditLabelPropertiesCopiesBackOnOk) {
  Fixture f(6);
  CTovLabel label(f.ctx);
  FakeUi ui;
  ui.editLabel = [](LabelProperties& p) {
    p.name = "New";
    p.rotation = 2;
    p.bitmapFile = "/nonexistent/bg.bmp";
  };
  // A background file that cannot be opened only gives a message: the call still succeeds, and the
  // name and rotation are kept.
  ASSERT_TRUE(label.EditLabelProperties(nullptr, ui));
  EXPECT_EQ(label.m_Name, "New");
  EXPECT_EQ(label.m_Rotation, 2);
  EXPECT_EQ(ui.messages.back(), "Error opening file");
  // A file that is not a bitmap says so; one the document cannot store too.
  const auto junk = std::filesystem::temp_directory_path() / "not-a-bitmap.bmp";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // label reads it.
  std::ofstream(junk) << "hello";
  ui.editLabel = [&](LabelProperties& p) { p.bitmapFile = junk; };
  ASSERT_TRUE(label.EditLabelProperties(nullptr, ui));
  EXPECT_EQ(ui.messages.back(), CDib::kInvalidBitmap);
  std::filesystem::remove(junk);
  // With Cancel the name "Other" must not reach the label, which keeps "New" from the first edit.
  ui.editOk = false;
  ui.editLabel = [](LabelProperties& p) { p.name = "Other"; };
  EXPECT_FALSE(label.EditLabelProperties(nullptr, ui));
  EXPECT_EQ(label.m_Name, "New");
}

}  // namespace
}  // namespace labelmodel
