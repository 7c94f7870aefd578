/*
 * Drives the dialog models without a window: a test fills a model from a record, block, map or
 * table, changes it as a user would, and checks what comes back. The field models keep edits in a
 * working copy, which ApplyTo merges into the frame's map. Where a model has OnOK, its result
 * tells acceptance, a conversion that needs a second OK, the index of a bad edit, or the chosen
 * record number.
 */
#include <gtest/gtest.h>

#include <vector>

#include "datamanager/FieldDefsModel.h"
#include "datamanager/MessageTb.h"
#include "datamanager/RomSwitchModel.h"
#include "datamanager/SelectRecordModel.h"
#include "datamanager/StoreEditModel.h"
#include "datamanager/ZentaDB.h"

using namespace datamanager;

TEST(StoreEditModel, LimitsFontsAndChineseConversion) {
  CStoreRec rec;
  rec.SetName("Shop");
  rec.SetNameFont(14);
  rec.SetAddrFont(99);
  std::vector<ScaleFontChoice> fonts{{"Small", 6}, {"Medium", 14}};
  StoreEditModel m(rec, 0, 1, fonts);
  EXPECT_EQ(m.MaxChars(), 96u);
  EXPECT_EQ(m.nameFont, 1);
  EXPECT_EQ(m.addrFont, 0);  // no font has the code: the first entry
  EXPECT_EQ(StoreEditModel(rec, 3, 0, fonts).MaxChars(), 46u);

  // The first OK turns single-byte characters into two-byte GB forms and keeps the dialog open;
  // the second finds nothing left to convert and accepts. 'S' is 0x53 and becomes A3 D3 (0x53 +
  // 0x80), the space becomes A1 A1, and the pair B1 B1 passes unchanged.
  m.SetAddress("\xB1\xB1 1");
  ASSERT_EQ(m.OnOK(), StoreEditModel::OkResult::ConvertedKeepOpen);
  EXPECT_EQ(m.Name(), "\xA3\xD3\xA3\xE8\xA3\xEF\xA3\xF0");
  EXPECT_EQ(m.Address(), "\xB1\xB1\xA1\xA1\xA3\xB1");
  ASSERT_EQ(m.OnOK(), StoreEditModel::OkResult::Accepted);
  m.ApplyTo(rec);
  EXPECT_EQ(rec.GetAddrFont(), 6);
  EXPECT_EQ(rec.GetAddress(), "\xB1\xB1\xA1\xA1\xA3\xB1");

  // With 2 as second argument the codes are Big5, where the letters have a gap: 'v' ends at A2 FE
  // and 'w' goes on at A3 40, so 'z' is A3 43.
  EXPECT_EQ(FullWidthChar('A', 2), "\xA2\xCF");
  EXPECT_EQ(FullWidthChar('z', 2), "\xA3\x43");
  EXPECT_EQ(FullWidthChar('$', 2), "\xA2\x43");
  EXPECT_EQ(FullWidthChar(0x0D, 2), "\x0d");
  StoreEditModel western(rec, 0, 0, fonts);
  western.SetName("Plain");
  EXPECT_EQ(western.OnOK(), StoreEditModel::OkResult::Accepted);
}

TEST(RomSwitchModel, HexEditsAndTheRestOfTheBlock) {
  std::vector<uint8_t> block(160);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
  RomSwitchModel m(block);
  EXPECT_EQ(RomSwitchModel::Label(7), "SW07");
  EXPECT_EQ(RomSwitchModel::SwitchAt(2, 3), 19);
  EXPECT_EQ(m.Edit(10), "0a");
  m.Edit(10) = "7";
  m.Edit(11) = "1FF";  // the low byte is stored
  // -1 means that the edits parsed and were stored; otherwise the result is the index of the bad
  // edit, as with 12 below.
  ASSERT_EQ(m.OnOK(), -1);
  EXPECT_EQ(m.Block()[10], 0x07);
  EXPECT_EQ(m.Block()[11], 0xFF);
  EXPECT_EQ(m.Block()[100], 100);
  m.Edit(12) = "G";
  EXPECT_EQ(m.OnOK(), 12);
  EXPECT_EQ(m.Block()[12], 12);  // nothing stored while an edit is bad
}

TEST(FieldDefsModel, WorkingCopyAndMerge) {
  PluFieldMap frame;
  auto price = std::make_unique<CLabProp>();
  price->m_Name = "Price";
  price->m_FieldId = 1010;
  price->m_SeqNo = 1;
  frame.SetAt(1, std::move(price));
  auto tare = std::make_unique<CLabProp>();
  tare->m_Name = "Tare";
  tare->m_FieldId = 1015;
  tare->m_SeqNo = 2;
  frame.SetAt(2, std::move(tare));

  FieldDefsModel m(frame);
  EXPECT_EQ(m.ListLines(), (std::vector<std::string>{"Price", "Tare"}));
  auto added = std::make_unique<CLabProp>();
  added->m_Name = "Item";
  added->m_Min = 9;
  added->m_Max = 3;
  // The second argument is an offset from field id 1005, so 16 gives 1021. Add swaps a minimum
  // above its maximum (9 and 3 become 3 and 9) and gives the next sequence number, 3.
  EXPECT_EQ(m.Add(std::move(added), 1021 - 1005), 2);
  EXPECT_EQ(m.Add(std::make_unique<CLabProp>(), 3), -1);  // no name: nothing added
  auto item = m.CopyOf(2);
  EXPECT_EQ(item->m_FieldId, 1021);
  EXPECT_EQ(item->m_Min, 3u);
  EXPECT_EQ(item->m_Max, 9u);
  EXPECT_EQ(item->m_SeqNo, 3);
  auto edit = m.CopyOf(0);
  edit->m_Name = "Unit Price";
  EXPECT_EQ(m.Edit(0, *edit, 1010 - 1005), 0);
  EXPECT_TRUE(m.Delete(1));     // Tare
  EXPECT_EQ(frame.size(), 2u);  // the frame's map is untouched until OK

  // The merge keeps key 1 for the edited entry, drops key 2 and files the new entry under its
  // field id, 1021.
  m.ApplyTo(frame);
  EXPECT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame.Lookup(1)->m_Name, "Unit Price");
  EXPECT_EQ(frame.Lookup(2), nullptr);
  EXPECT_EQ(frame.Lookup(1021)->m_Name, "Item");
}

TEST(EditFieldModel, ValuesDefaultAndEnableRules) {
  CLabProp def;
  def.m_FieldId = 1007;
  def.m_DisplayWidth = 1;
  EditFieldModel m(def);
  EXPECT_TRUE(m.NumberEditsEnabled());
  EXPECT_FALSE(m.AddValue(labelmodel::CPropValue("", 1)));
  EXPECT_TRUE(m.AddValue(labelmodel::CPropValue("Weighed", 0)));
  EXPECT_TRUE(m.AddValue(labelmodel::CPropValue("Fixed", 1)));
  EXPECT_TRUE(m.AddValue(labelmodel::CPropValue("Fixed price", 1)));  // same number: replaced
  // Once values are listed, a default can be chosen from them and the number edits are switched
  // off.
  EXPECT_TRUE(m.SetDefaultEnabled());
  EXPECT_FALSE(m.NumberEditsEnabled());
  EXPECT_TRUE(m.SetDefault(1));
  EXPECT_EQ(m.Def().m_Default, 1u);
  auto lines = m.ValueLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 7), "* 0001 ");
  EXPECT_TRUE(m.EditValue(0, labelmodel::CPropValue("Weighed", 5)));
  EXPECT_EQ(m.Def().m_Values.Lookup(0), nullptr);
  EXPECT_EQ(m.Def().m_Values.Lookup(5)->m_Meaning, "Weighed");
  EXPECT_TRUE(m.DeleteValue(0));
  EXPECT_EQ(m.Def().m_Values.size(), 1u);
  EXPECT_TRUE(m.IsValid());
  m.Def().m_DisplayWidth = 11;
  EXPECT_FALSE(m.IsValid());
  EXPECT_EQ(def.m_Values.size(), 0u);  // the caller's definition is untouched
}

TEST(SelectRecordModel, ListsInKeyOrderAndMapsTheSelectionBack) {
  SimpleSettingsSource settings;
  CZentaDB db(settings);
  auto* msgs = static_cast<CMessageTb*>(db.GetTable(22));
  for (uint32_t n : {9u, 2u, 5u}) {
    auto r = msgs->CreateRecord(1272);
    static_cast<CMessageRec*>(r.get())->SetName("M" + std::to_string(n));
    ASSERT_TRUE(msgs->AddRecord(n, 1272, r));
  }
  SelectRecordModel m(
      *msgs,
      [&](const recorddb::CObjDBRecord& r) {
        return msgs->GetListLine(static_cast<const CMessageRec&>(r));
      },
      5);
  // FillList selects the line whose record number matches the current one, 5, at index 1; with 4,
  // which has no record, it falls back to the first line.
  m.FillList();
  EXPECT_EQ(m.Lines(), (std::vector<std::string>{"02 M2", "05 M5", "09 M9"}));
  EXPECT_EQ(m.Selected(), 1);
  m.Select(2);
  EXPECT_EQ(m.OnOK(), 9u);
  m.SetCurrent(4);
  m.FillList();
  EXPECT_EQ(m.Selected(), 0);
  m.Select(-1);
  EXPECT_EQ(m.OnOK(), std::nullopt);
}
