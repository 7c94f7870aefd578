/*
 * Runs the tables of a CZentaDB as a scale link would use them: received bytes become a record
 * through UnpackRecord, AddRecord stores it, and PackNextRecord walks the stored records with a
 * cursor and turns them back into bytes. Each test builds its own Fixture, so no records or
 * settings carry over between tests. Tables follow changes to the settings while they are in use,
 * which is why several tests alter a setting halfway. Only the reload test opens a database file;
 * the others work on tables in memory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataTb.h"
#include "datamanager/LabFmtBlockTb.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionTbs.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"
#include "datamanager/ZentaDB.h"

using namespace datamanager;
using Bytes = std::vector<uint8_t>;

namespace {

// The settings must be declared before db, because members are built in declaration order and db
// is constructed from them.
struct Fixture {
  SimpleSettingsSource settings;
  CZentaDB db{settings};
  // The cast is unchecked and relies on table 21 being the PLU table.
  CPluDefTb& Plus() { return *static_cast<CPluDefTb*>(db.GetTable(21)); }

  // Stores a PLU with the given description bytes, including any 0x0D and font prefix, and returns
  // whether the table took it. The used size is read before the move, since rec is empty
  // afterwards. AddRecord needs a named pointer of the base record type, hence the extra variable.
  bool AddPlu(uint32_t no, std::string_view desc, uint16_t nutrition = 0) {
    auto rec = std::make_unique<CPluRec>();
    rec->SetPluNo(no);
    rec->SetDesc(desc);
    rec->MakeName({});
    rec->Set(CPluRec::kNutrition, 2, nutrition);
    uint32_t size = rec->GetUsedSize();
    std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
    return Plus().AddRecord(no, size, base);
  }
};

}  // namespace

TEST(ZentaDB, TableSetByDataType) {
  Fixture f;
  struct Case {
    uint16_t id;
    const char* name;
  } named[] = {{2, "Plus"},
               {4, "ExtraMsg"},
               {8, "Coupon"},
               {9, "Nutrition"},
               {21, "ZentaPlus"},
               {22, "ZentaExtraMsg"},
               {23, "ZentaStore"},
               {24, "ZentaNutrition"},
               {25, "ZentaKeyData"},
               {26, "ZentaConfig"},
               {27, "ZentaLabelFormat"},
               {28, "ZentaProduction"},
               {46, "ZentaLabelPrint"},
               {47, "ZentaLabelNo"},
               {48, "ZentaStoreIns"},
               {49, "ZentaCummProd"},
               {50, "ZentaIngred"},
               {51, "ZentaNzNutr"}};
  for (const auto& c : named) {
    auto* t = f.db.GetTable(c.id);
    // Stops the test on a missing table, as the next line dereferences the pointer.
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->GetName(), c.name);
  }
  // Ids in the gaps and past 51 have no table, so callers that loop over ids have to expect null.
  for (uint16_t id : {1, 3, 20, 29, 45, 52, 53}) EXPECT_EQ(f.db.GetTable(id), nullptr) << id;
  EXPECT_EQ(f.db.GetTable(21)->Fields().size(), 20u);
  EXPECT_EQ(f.db.GetTable(25)->Fields().size(), 20u);
  EXPECT_EQ(f.db.GetTable(24)->Fields().size(), 9u + 60u);
  EXPECT_EQ(f.db.GetTable(51)->Fields().size(), 6u + 80u);
  EXPECT_EQ(f.db.GetTable(21)->FindField("ExMsg3")->m_ControlId, 1062);
}

TEST(PluTable, CapacityKeyRangeAndDigits) {
  Fixture f;
  // 1140 bytes is the largest PLU record the table creates; one byte more gives null.
  EXPECT_NE(f.Plus().CreateRecord(1140), nullptr);
  EXPECT_EQ(f.Plus().CreateRecord(1141), nullptr);
  for (auto [max, digits] : {std::pair{999u, 3}, {9999u, 4}, {99999u, 5}, {999999u, 6}}) {
    f.settings.settings.SetMaxPluNumber(max);
    EXPECT_EQ(f.Plus().GetPluDigits(), digits);
  }
  // The loop leaves the highest PLU at 999999, so 1000000 is the first key above the range.
  EXPECT_FALSE(f.Plus().IsValidKey(1000000));
  EXPECT_FALSE(f.Plus().IsValidKey(0));
}

TEST(PluTable, LongDescriptionSurvivesAReload) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  auto dir = std::filesystem::temp_directory_path() / ("dm_plu_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / "T.ZDB";
  {
    Fixture f;
    ASSERT_TRUE(f.db.Create(path));
    ASSERT_TRUE(f.db.Open(path));
    // The description is 2 prefix bytes plus 999 letters, 1001 in all, which brings the record
    // exactly to the 1140-byte limit.
    ASSERT_TRUE(f.AddPlu(5, "\x0d\x03" + std::string(999, 'L')));  // used size 1140
    ASSERT_TRUE(f.AddPlu(2000,
                         "\x0d\x03"
                         "HIGH"));
    f.db.Close();
  }
  {
    Fixture f;
    // This has to come before Open, because keys are checked against the highest PLU while the
    // file is loaded.
    f.settings.settings.SetMaxPluNumber(999);  // a lowered highest PLU skips 2000 on load
    ASSERT_TRUE(f.db.Open(path));
    auto* rec = static_cast<CPluRec*>(f.Plus().GetRecord(5));
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetDescLength(), 1001u);
    EXPECT_EQ(f.Plus().GetRecord(2000), nullptr);
    f.db.Close();
  }
  std::filesystem::remove_all(dir);
}

TEST(PluTable, PackWalkUnpackSearchAndPrice) {
  Fixture f;
  ASSERT_TRUE(f.AddPlu(3,
                       "\x0d\x03"
                       "ROAST BEEF 1"));
  // The prefix is a literal of its own because the B, E and F that follow are hex digits and would
  // be read into the escape.
  ASSERT_TRUE(f.AddPlu(7,
                       "\x0d\x03"
                       "BEEFS"));
  ASSERT_TRUE(f.AddPlu(9,
                       "\x0d\x03"
                       "beef"));
  std::vector<uint32_t> keys;
  // A pattern is tied to the start of the name but open at its end. In ROAST BEEF 1 the ? takes
  // the blank and the 1 is left over, in BEEFS it takes the S, and beef fails because nothing
  // follows its f.
  ASSERT_TRUE(f.Plus().FindByName("*BE*F?", keys));
  EXPECT_EQ(keys, (std::vector<uint32_t>{3, 7}));
  // Case is ignored, so beef matches, while ROAST BEEF 1 does not begin with the pattern. The
  // earlier result in keys is replaced, not extended.
  ASSERT_TRUE(f.Plus().FindByName("BEEF", keys));
  EXPECT_EQ(keys, (std::vector<uint32_t>{7, 9}));

  EXPECT_TRUE(f.Plus().SetUnitPrice(7, 4599));
  EXPECT_FALSE(f.Plus().SetUnitPrice(8, 1));
  EXPECT_EQ(static_cast<CPluRec*>(f.Plus().GetRecord(7))->GetUnitPrice(), 4599u);

  Bytes buf(2048);
  // No PLU 4 exists, so the walk goes on to 7 and leaves the cursor one past it, at 8. The next
  // call packs 9 and the third finds nothing.
  recorddb::KeyCursor cursor(4);
  size_t len = 0;
  ASSERT_TRUE(f.Plus().PackNextRecord(cursor, buf, len));
  EXPECT_EQ(cursor.key, 8u);
  auto back = f.Plus().UnpackRecord(std::span(buf).first(len));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Key, 7u);
  EXPECT_EQ(back->GetUnitPrice(), 4599u);
  EXPECT_EQ(back->m_UsedSize, back->GetUsedSize());
  ASSERT_TRUE(f.Plus().PackNextRecord(cursor, buf, len));
  EXPECT_FALSE(f.Plus().PackNextRecord(cursor, buf, len));
}

TEST(PluTable, NzLayoutLooksAtTheOtherTables) {
  Fixture f;
  f.settings.settings.SetScaleType(CScaleSettings::kNewZealand);
  f.settings.settings.SetUseNutrition(true);
  ASSERT_TRUE(f.AddPlu(4321, "", 1));
  auto* nz = f.db.GetTable(51);
  auto panel = nz->CreateRecord(768);
  ASSERT_TRUE(nz->AddRecord(4321, 768, panel));
  Bytes buf(2048);
  recorddb::KeyCursor cursor;
  size_t len = 0;
  ASSERT_TRUE(f.Plus().PackNextRecord(cursor, buf, len));
  EXPECT_EQ(len, 38u);
  // Key 4321, shared by the PLU and its panel, appears as six packed decimal digits: 00 43 21.
  EXPECT_EQ(Bytes(buf.begin() + 22, buf.begin() + 25), (Bytes{0, 0x43, 0x21}));
  EXPECT_EQ(Bytes(buf.begin() + 27, buf.begin() + 30), (Bytes{0, 0, 0}));

  // The panel goes only for a PLU whose nutrition flag is set.
  ASSERT_TRUE(f.AddPlu(5, "", 0));
  auto other = nz->CreateRecord(768);
  ASSERT_TRUE(nz->AddRecord(5, 768, other));
  recorddb::KeyCursor panels;
  // Panel 5 has the lower key but is passed over, so the first one packed is 4321, whose middle
  // key byte is 0x43.
  ASSERT_TRUE(static_cast<CNzNutritionTb*>(nz)->PackNextRecord(panels, buf, len));
  EXPECT_EQ(buf[1], 0x43);
  EXPECT_FALSE(static_cast<CNzNutritionTb*>(nz)->PackNextRecord(panels, buf, len));
}

TEST(KeyTable, ReceivedKeysKeepTheirLook) {
  Fixture f;
  auto* keys = static_cast<CKeyDataTb*>(f.db.GetTable(25));
  Bytes look(96, 0);
  look[0] = 0;     // UseDefault off
  look[48] = 'D';  // key text from the default keysheet
  f.settings.settings.SetDefaultKeyBlock(67, look);
  // Code 45 stands for key 67. No such key is stored yet, so its look comes from the default
  // block, and 00 01 23 reads as 123. UnpackRecord only returns the record; it does not add it to
  // the table.
  auto fresh = keys->UnpackRecord(Bytes{45, 1, 0x00, 0x01, 0x23});
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->m_Key, 67u);
  EXPECT_EQ(fresh->GetKeyText(), "D");
  EXPECT_EQ(fresh->GetKeyData(), 123u);

  auto stored = std::make_unique<CKeyDataRec>();
  stored->SetKeyNo(67);
  stored->SetKeyText("MINE");
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(stored);
  ASSERT_TRUE(keys->AddRecord(67, 128, base));
  // Now key 67 is stored, so its text MINE wins over the default D while type and data come from
  // the received bytes. With type 2 the number is 1234, taken from the first two data bytes; all
  // three would give 123400.
  auto merged = keys->UnpackRecord(Bytes{45, 2, 0x12, 0x34, 0x00});
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetKeyText(), "MINE");
  EXPECT_EQ(merged->GetType(), 2);
  EXPECT_EQ(merged->GetKeyData(), 1234u);
  EXPECT_EQ(keys->UnpackRecord(Bytes{89, 1, 0, 0, 0}), nullptr);

  // Only cells with a code are sent.
  for (uint16_t n : {9, 10, 13, 133}) {
    auto r = keys->CreateRecord(128);
    // Casting the raw pointer leaves ownership with r, which AddRecord needs next.
    static_cast<CKeyDataRec*>(r.get())->SetKeyNo(n);
    ASSERT_TRUE(keys->AddRecord(n, 128, r));
  }
  Bytes buf(8);
  recorddb::KeyCursor c;
  size_t len = 0;
  // Of the five stored keys only 67 is sent, and it goes out under its code 45 again.
  ASSERT_TRUE(keys->PackNextRecord(c, buf, len));
  EXPECT_EQ(buf[0], 45);
  EXPECT_FALSE(keys->PackNextRecord(c, buf, len));
}

TEST(MessageTable, PacksOnlyRealTextsAndChecksRanges) {
  Fixture f;
  auto* msgs = static_cast<CMessageTb*>(f.db.GetTable(22));
  EXPECT_EQ(msgs->GetMaxKey(), 99u);
  // Message number 0 is refused.
  EXPECT_EQ(msgs->UnpackRecord(Bytes{0x00, 0x00, 0x00, 0x00}), nullptr);
  // The length 5 counts the 0x0D and 0x01 prefix as well as the three letters.
  auto rec = msgs->UnpackRecord(Bytes{0x07, 0x00, 0x00, 0x05, 0x0D, 0x01, 'H', 'I', '!'});
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->m_Key, 7u);
  EXPECT_EQ(rec->m_UsedSize, 72u);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(msgs->AddRecord(7, 72, base));
  auto shortOne = msgs->CreateRecord(1272);
  // One letter after the prefix is too little to be sent, so the walk below skips message 3 and
  // starts with 7.
  static_cast<CMessageRec*>(shortOne.get())->SetText("\x0d\x01Z");
  ASSERT_TRUE(msgs->AddRecord(3, 1272, shortOne));
  Bytes buf(2048);
  recorddb::KeyCursor c;
  size_t len = 0;
  ASSERT_TRUE(msgs->PackNextRecord(c, buf, len));
  EXPECT_EQ(buf[0], 0x07);
  EXPECT_EQ(len, 10u);
  EXPECT_FALSE(msgs->PackNextRecord(c, buf, len));
  f.settings.settings.SetScaleType(CScaleSettings::kThailand);
  // The same table now accepts keys up to 9999, and message 7 stored before the change is still
  // there. Its list line pads the number to two digits and drops the prefix.
  EXPECT_EQ(msgs->GetMaxKey(), 9999u);
  EXPECT_EQ(msgs->GetListLine(*static_cast<CMessageRec*>(msgs->GetRecord(7))), "07 HI!");

  // An edited message is stored at the full 1272 bytes even for a short text, unlike the received
  // one with 72, and its name is cut from 40 to 30 characters.
  ASSERT_TRUE(msgs->StoreEdited(12, std::string(40, 'N'),
                                "\x0d\x02"
                                "EDITED",
                                50));
  auto* edited = static_cast<CMessageRec*>(msgs->GetRecord(12));
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->m_UsedSize, 1272u);
  EXPECT_EQ(edited->GetName(), std::string(30, 'N'));
  EXPECT_EQ(edited->GetLabelWidth(), 50);
  EXPECT_FALSE(msgs->StoreEdited(10000, "X", "", 60));  // outside the key range
}

TEST(StoreAndLabelTables, RecordsThroughTheTables) {
  Fixture f;
  auto* store = static_cast<CStoreTb*>(f.db.GetTable(23));
  Bytes two(205, 0);
  two[1] = 2;  // store number 2 is outside 1..1
  EXPECT_EQ(store->UnpackRecord(two), nullptr);
  two[1] = 1;
  ASSERT_NE(store->UnpackRecord(two), nullptr);

  auto* fmt = static_cast<CLabFmtBlockTb*>(f.db.GetTable(27));
  auto rec = fmt->UnpackRecord(Bytes{0x12, 0xAA, 0xBB});
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->m_Key, 12u);
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(fmt->AddRecord(12, 1296, base));
  Bytes buf(2048);
  recorddb::KeyCursor c;
  size_t len = 0;
  ASSERT_TRUE(fmt->PackNextRecord(c, buf, len));
  // The record was added with size 1296, yet only the three received bytes go out, so the length
  // sent follows the block and not the record size.
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + long(len)), (Bytes{0x12, 0xAA, 0xBB}));
}
