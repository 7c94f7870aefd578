/*
 * Writes one record into each of seven record tables through a JetForm, closes the database file,
 * then reads the records back through a second JetForm and CZentaDB and compares the fields. The
 * two scopes share nothing but the settings object and the file on disk, so a value that matches
 * has been through the file. In both scopes GetTable runs for the listed ids before OpenDao, and
 * the writing scope also calls CreateDao between the two.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "datamanager/ScaleTableNames.h"
#include "scaletables/KeyDataTb.h"
#include "datamanager/MessageTb.h"
#include "datamanager/NutritionTbs.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"
#include "datamanager/ZentaDB.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/JetForm.h"

using namespace datamanager;
namespace fs = std::filesystem;

namespace {

const uint16_t kJetTables[] = {21, 22, 23, 24, 25, 26, 27, 28, 46, 47, 48, 49, 50, 51};

// AddRecord is handed a named pointer of the base record type, and a unique_ptr to a derived
// record is a different type, so the pointer is converted here first. Whatever AddRecord leaves in
// base is destroyed on return; the caller's pointer is empty either way.
template <class Rec>
bool Put(recorddb::CObjDBTable* t, uint32_t key, uint32_t size, std::unique_ptr<Rec> rec) {
  std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
  return t->AddRecord(key, size, base);
}

}  // namespace

TEST(JetTables, EveryFieldListSurvivesTheJetForm) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("dm_jet_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path mdb = dir / "SHOP.MDB";
  SimpleSettingsSource settings;
  {
    // Declared before db because db holds a pointer to it: locals are destroyed in reverse order,
    // so the form outlives the database object.
    recorddb::JetForm jet;
    CZentaDB db(settings, nullptr, &jet);
    for (uint16_t id : kJetTables) ASSERT_NE(db.GetTable(id), nullptr);
    ASSERT_TRUE(jet.CreateDao(db, mdb)) << jet.LastError();
    ASSERT_TRUE(jet.OpenDao(db, mdb, true)) << jet.LastError();

    auto plu = std::make_unique<CPluRec>();
    plu->SetPluNo(42);
    plu->SetUnitPrice(1999);
    // 321 is 0x141, so a field cut to one byte would come back as 65.
    plu->Set(CPluRec::kExtraMessage3, 2, 321);
    // The leading zeros would be lost if the code went through a numeric column.
    plu->SetPosCode("0012345678");
    // Read before the call below, since the order in which arguments are evaluated is not fixed
    // and plu could already be moved from when its size is asked for.
    const uint32_t used = plu->GetUsedSize();
    ASSERT_TRUE(Put(db.GetTable(21), 42, used, std::move(plu)));

    auto msg = std::make_unique<CMessageRec>();
    msg->SetName("Hello");
    msg->SetText(
        "\x0d\x01"
        "HELLO WORLD");
    msg->SetLabelWidth(40);
    ASSERT_TRUE(Put(db.GetTable(22), 7, CMessageRec::kDataSize, std::move(msg)));

    auto key = std::make_unique<CKeyDataRec>();
    key->SetKeyNo(14);
    key->SetType(1);
    key->SetKeyData(42);
    key->SetKeyText("BEEF");
    key->SetFaceName("Arial");
    ASSERT_TRUE(Put(db.GetTable(25), 14, CKeyDataRec::kDataSize, std::move(key)));

    auto nut = std::make_unique<CNutritionDataRec>();
    nut->SetContent(14, "0.5");
    nut->SetPercent(9, 12);
    ASSERT_TRUE(Put(db.GetTable(24), 5, CNutritionDataRec::kDataSize, std::move(nut)));

    auto nz = std::make_unique<CNzNutritionRec>();
    nz->SetPer100(8, "12.5");
    nz->SetUnit100(8, 0);
    ASSERT_TRUE(Put(db.GetTable(51), 4321, CNzNutritionRec::kDataSize, std::move(nz)));

    auto store = std::make_unique<CStoreRec>();
    store->SetName("ACME");
    store->SetAddrFont(8);
    ASSERT_TRUE(Put(db.GetTable(23), 1, CStoreRec::kDataSize, std::move(store)));

    auto cfg = std::make_unique<recorddb::CConfigRec>();
    // The size and the last byte, index 159, are checked after reloading, so a shortened block
    // shows up.
    std::vector<uint8_t> block(160, 0x5A);
    cfg->SetBlock(block);
    ASSERT_TRUE(Put(db.GetTable(26), 1, recorddb::CConfigRec::kDataSize, std::move(cfg)));
    ASSERT_TRUE(jet.CloseDao(db));
  }
  {
    // A new form and database start without the records added above.
    recorddb::JetForm jet;
    CZentaDB db(settings, nullptr, &jet);
    for (uint16_t id : kJetTables) db.GetTable(id);
    ASSERT_TRUE(jet.OpenDao(db, mdb, true)) << jet.LastError();
    // The cast is unchecked and relies on table 21 holding CPluRec records; a null result stays
    // null and is caught by the assertion.
    auto* plu = static_cast<CPluRec*>(db.GetTable(21)->GetRecord(42));
    ASSERT_NE(plu, nullptr);
    EXPECT_EQ(plu->GetPluNo(), 42u);
    EXPECT_EQ(plu->GetUnitPrice(), 1999u);
    EXPECT_EQ(plu->Get(CPluRec::kExtraMessage3, 2), 321u);
    EXPECT_EQ(plu->GetPosCode(), "0012345678");
    auto* msg = static_cast<CMessageRec*>(db.GetTable(22)->GetRecord(7));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->GetName(), "Hello");
    EXPECT_EQ(msg->GetText(),
              "\x0d\x01"
              "HELLO WORLD");
    EXPECT_EQ(msg->GetLabelWidth(), 40);
    auto* key = static_cast<CKeyDataRec*>(db.GetTable(25)->GetRecord(14));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetKeyData(), 42u);
    EXPECT_EQ(key->GetKeyText(), "BEEF");
    EXPECT_EQ(key->GetFaceName(), "Arial");
    auto* nut = static_cast<CNutritionDataRec*>(db.GetTable(24)->GetRecord(5));
    ASSERT_NE(nut, nullptr);
    EXPECT_EQ(nut->GetContent(14), "0.5");
    EXPECT_EQ(nut->GetPercent(9), 12);
    auto* nz = static_cast<CNzNutritionRec*>(db.GetTable(51)->GetRecord(4321));
    ASSERT_NE(nz, nullptr);
    EXPECT_EQ(nz->GetPer100(8), "12.5");
    EXPECT_EQ(nz->GetUnit100(8), 0);
    auto* store = static_cast<CStoreRec*>(db.GetTable(23)->GetRecord(1));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetName(), "ACME");
    EXPECT_EQ(store->GetAddrFont(), 8);
    auto* cfg = static_cast<recorddb::CConfigRec*>(db.GetTable(26)->GetRecord(1));
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->GetBlockSize(), 160u);
    EXPECT_EQ(cfg->GetBlock()[159], 0x5A);
    jet.CloseDao(db);
  }
  fs::remove_all(dir);
}
