/*
 * Checks that the label editor's database reads what the data manager writes, and that PLU, store
 * and key records survive a round trip through the Jet form. DataManagerDb writes a file with
 * typed tables for those three kinds and raw blocks for the rest, and CZentaDB then opens it. Both
 * ways end in ExpectSampleRecords, which compares against the values set by the Sample functions,
 * so a change to one side needs the same change on the other. The last test covers the settings
 * source that such tables read from.
 */
#include "framework/testsupport/TempDir.h"
#include "labeleditor/ZentaDB.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/TableSettingsSource.h"
#include "labelmodel/BasicLabelContext.h"
#include "recorddb/ExtraMsgTb.h"
#include "recorddb/FieldTitleTb.h"
#include "recorddb/JetForm.h"
#include "scaletables/KeyDataTb.h"
#include "scaletables/PluDefTb.h"
#include "scaletables/StoreTb.h"

namespace labeleditor {
namespace {

namespace fs = std::filesystem;

using framework::test::TempDir;

// A block the label editor's set has no class for.
class CBlockRecord : public recorddb::CObjDBRecord {
 public:
  // The size is fixed at creation and the bytes start as zero, so whoever fills the record has to
  // create it with the length of its data.
  explicit CBlockRecord(uint32_t size) : data_(size) {}
  uint8_t* GetData() override { return data_.data(); }
  uint32_t GetDataSize() const override { return static_cast<uint32_t>(data_.size()); }

 private:
  std::vector<uint8_t> data_;
};

class CBlockTb : public recorddb::CDBZentaTb {
 public:
  using CDBZentaTb::CDBZentaTb;
  // The whole 32-bit range is accepted, so the key limits of a typed table play no part for raw
  // blocks.
  uint32_t GetMinKey() const override { return 0; }
  uint32_t GetMaxKey() const override { return 0xFFFFFFFFu; }
  std::unique_ptr<recorddb::CObjDBRecord> CreateRecord(uint32_t dataSize) override {
    return std::make_unique<CBlockRecord>(dataSize);
  }
};

// A data manager database written by the engine itself: its PLU, store and
// key tables, and plain blocks for the other kinds.
class DataManagerDb : public recorddb::CObjDB {
 public:
  // The data manager's profile is used for writing, while CZentaDB does the reading; the open test
  // depends on the two agreeing about the file.
  DataManagerDb() : CObjDB(recorddb::DbProfile::For(framework::Program::DataManager)) {}
  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t type) override {
    std::unique_ptr<recorddb::CObjDBTable> t;
    if (type == 21)
      t = std::make_unique<scaletables::CPluDefTb>(this, settings_);
    else if (type == 23)
      t = std::make_unique<scaletables::CStoreTb>(this, settings_);
    else if (type == 25)
      t = std::make_unique<scaletables::CKeyDataTb>(this, settings_);
    else
      return std::make_unique<CBlockTb>(type, this, "T");
    // Reached by the three typed tables alone. The raw block table has returned already and gets
    // no field definitions.
    t->DefineFields();
    return t;
  }
  // The record is created with the length of the bytes, so the copy fills it exactly. A failed
  // ASSERT leaves this helper but not the test that called it.
  void Put(uint16_t type, uint32_t key, std::vector<uint8_t> bytes) {
    auto* t = GetTable(type);
    auto rec = t->CreateRecord(static_cast<uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), rec->GetData());
    ASSERT_TRUE(t->AddRecord(key, static_cast<uint32_t>(bytes.size()), rec));
  }
  void Put(uint16_t type, uint32_t key, uint32_t size, std::unique_ptr<recorddb::CObjDBRecord> rec) {
    ASSERT_TRUE(GetTable(type)->AddRecord(key, size, rec));
  }

 private:
  scaletables::SimpleSettingsSource settings_;
};

// The number is a parameter because it has to match the key the record is stored under; the tests
// use 1001 for both.
std::unique_ptr<scaletables::CPluRec> SamplePlu(uint32_t no) {
  auto plu = std::make_unique<scaletables::CPluRec>();
  plu->SetPluNo(no);
  plu->SetUnitPrice(1999);
  plu->Set(scaletables::CPluRec::kTare, 2, 15);
  plu->SetPosCode("0012345678");
  plu->SetDesc("\x0d\x03LAMB CHOPS\x0d\x01FRESH");
  // The name comes from the description, so this has to follow SetDesc. The expected result is
  // "LAMB CHOPS", without the two control bytes in front of it.
  plu->MakeName({});
  return plu;
}

std::unique_ptr<scaletables::CStoreRec> SampleStore() {
  auto store = std::make_unique<scaletables::CStoreRec>();
  store->SetName("ACME MEATS");
  store->SetAddress("1 MARKET ROW");
  store->SetAddrFont(8);
  return store;
}

std::unique_ptr<scaletables::CKeyDataRec> SampleKey() {
  auto key = std::make_unique<scaletables::CKeyDataRec>();
  key->SetKeyNo(14);
  key->SetType(1);
  // This is the number the tests give the sample PLU, so the key refers to a record in the same
  // database.
  key->SetKeyData(1001);
  key->SetKeyText("LAMB");
  key->SetFaceName("Arial");
  return key;
}

// The records of SamplePlu, SampleStore and SampleKey as the label editor's
// tables hold them.
void ExpectSampleRecords(CZentaDB& db) {
  // The cast proves that the table built its typed record and not a plain block; a missing record
  // gives null as well and stops the helper here.
  auto* plu = dynamic_cast<scaletables::CPluRec*>(db.GetTable(21)->GetRecord(1001));
  ASSERT_NE(plu, nullptr);
  EXPECT_EQ(plu->GetPluNo(), 1001u);
  EXPECT_EQ(plu->GetName(), "LAMB CHOPS");
  EXPECT_EQ(plu->GetUnitPrice(), 1999u);
  EXPECT_EQ(plu->Get(scaletables::CPluRec::kTare, 2), 15u);
  EXPECT_EQ(plu->GetPosCode(), "0012345678");
  EXPECT_EQ(plu->GetDesc(), "\x0d\x03LAMB CHOPS\x0d\x01FRESH");
  auto* store = dynamic_cast<scaletables::CStoreRec*>(db.GetTable(23)->GetRecord(1));
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetName(), "ACME MEATS");
  EXPECT_EQ(store->GetAddress(), "1 MARKET ROW");
  EXPECT_EQ(store->GetAddrFont(), 8);
  auto* key = dynamic_cast<scaletables::CKeyDataRec*>(db.GetTable(25)->GetRecord(14));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetType(), 1);
  EXPECT_EQ(key->GetKeyData(), 1001u);
  EXPECT_EQ(key->GetKeyText(), "LAMB");
  EXPECT_EQ(key->GetFaceName(), "Arial");
}

TEST(ZentaDBTest, TableSetByDataType) {
  labelmodel::BasicLabelContext ctx;
  GenSetupTableSettings settings(ctx.Setup());
  // No file is opened in this test: GetTable must hand out the tables of the set, with name and
  // type, before there is any database behind them.
  CZentaDB db(ctx, settings);
  struct Case {
    uint16_t id;
    const char* name;
  } cases[] = {{21, "Plus"},
               {22, "ExtraMsg"},
               {23, "Store"},
               {24, "Nutrition"},
               {25, "KeyData"},
               {26, "Config"},
               {27, "ZentaLabelFormat"},
               {28, "ZentaProduction"},
               {31, "ZentaQZLabelFormat"},
               {32, "ZentaQZLogo"},
               {36, "ZentaQZTitles"},
               {45, "BackgroundBmps"},
               {46, "ZentaLabelPrint"},
               {47, "ZentaLabelNo"},
               {48, "ZentaStoreIns"},
               {49, "ZentaCummProd"}};
  for (const auto& c : cases) {
    auto* t = db.GetTable(c.id);
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ(t->GetName(), c.name);
    EXPECT_EQ(t->GetTableType(), c.id);
  }
  EXPECT_FALSE(db.GetTable(22)->Fields().empty());
  // Types 48 and 36 share table classes with other kinds of data, so the class is checked as well
  // as the name.
  EXPECT_NE(dynamic_cast<recorddb::CExtraMsgTb*>(db.GetTable(48)), nullptr);
  EXPECT_NE(dynamic_cast<recorddb::CFieldTitleTb*>(db.GetTable(36)), nullptr);
  auto* plus = dynamic_cast<scaletables::CPluDefTb*>(db.GetTable(21));
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->GetMaxKey(), 999999u);
  EXPECT_EQ(plus->Fields().size(), 18u);  // no extra messages 2 and 3
  EXPECT_NE(dynamic_cast<scaletables::CStoreTb*>(db.GetTable(23)), nullptr);
  EXPECT_NE(dynamic_cast<scaletables::CKeyDataTb*>(db.GetTable(25)), nullptr);
  // Types outside the set give null. GetTableAt is asked after GetTable to show that the refused
  // request left no table behind, and 29 comes twice so that the refusal has to hold on a repeat.
  for (uint16_t id : {29, 29, 50, 63, 200}) {
    EXPECT_EQ(db.GetTable(id), nullptr) << id;
    EXPECT_EQ(db.GetTableAt(id), nullptr) << id;
  }
}

TEST(ZentaDBTest, OpensADataManagerDatabase) {
  TempDir dir;
  fs::path file = dir.path / "shop.zdb";
  {
    DataManagerDb dm;
    ASSERT_TRUE(dm.Create(file));
    ASSERT_TRUE(dm.Open(file));
    auto plu = SamplePlu(1001);
    // The size is read before the call that moves the record away. Within one call the order of
    // the arguments is not fixed, and plu could already be empty.
    const uint32_t used = plu->GetUsedSize();
    dm.Put(21, 1001, used, std::move(plu));
    // An extra message: label width 60, name, text "..Beef" at offset 64.
    std::vector<uint8_t> msg(72, 0);
    msg[0] = 60;
    std::string text = "..Beef";
    std::copy(text.begin(), text.end(), msg.begin() + 64);
    dm.Put(22, 7, msg);
    dm.Put(23, 1, scaletables::CStoreRec::kDataSize, SampleStore());
    dm.Put(25, 14, scaletables::CKeyDataRec::kDataSize, SampleKey());
    dm.Put(26, 1, std::vector<uint8_t>(162, 0x26));
    dm.Put(50, 3, std::vector<uint8_t>(40, 0x50));  // no table in the label editor
    // The writer is closed, and then destroyed with its scope, before the label editor opens the
    // same file.
    ASSERT_TRUE(dm.Close());
  }
  labelmodel::BasicLabelContext ctx;
  GenSetupTableSettings settings(ctx.Setup());
  CZentaDB db(ctx, settings);
  ASSERT_TRUE(db.Open(file)) << db.GetErrorText();
  EXPECT_EQ(db.GetTable(21)->GetRecordCount(), 1u);
  EXPECT_EQ(db.GetTable(23)->GetRecordCount(), 1u);
  EXPECT_EQ(db.GetTable(25)->GetRecordCount(), 1u);
  EXPECT_EQ(db.GetTable(26)->GetRecordCount(), 1u);
  auto* msg = dynamic_cast<recorddb::CExtraMsgRec*>(db.GetTable(22)->GetRecord(7));
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->Text(), "..Beef");
  // The block of type 50 in the file must not stop the open, and it must not bring a table into
  // being either.
  EXPECT_EQ(db.GetTable(50), nullptr);
  ExpectSampleRecords(db);
  db.Close();
}

TEST(ZentaDBTest, JetFormKeepsPluStoreAndKeyRecords) {
  TempDir dir;
  const fs::path mdb = dir.path / "LABELS.MDB";
  labelmodel::BasicLabelContext ctx;
  GenSetupTableSettings settings(ctx.Setup());
  {
    recorddb::JetForm jet;
    CZentaDB db(ctx, settings, nullptr, &jet);
    // The three tables are requested ahead of CreateDao here and ahead of OpenDao in the second
    // half. Keep that order when adding a type to this test.
    for (uint16_t id : {21, 23, 25}) ASSERT_NE(db.GetTable(id), nullptr);
    ASSERT_TRUE(jet.CreateDao(db, mdb)) << jet.LastError();
    ASSERT_TRUE(jet.OpenDao(db, mdb, true)) << jet.LastError();
    auto put = [&](uint16_t type, uint32_t key, uint32_t size, auto rec) {
      // AddRecord is handed a named unique_ptr of the base type, so the derived pointer is first
      // moved into one.
      std::unique_ptr<recorddb::CObjDBRecord> base = std::move(rec);
      ASSERT_TRUE(db.GetTable(type)->AddRecord(key, size, base));
    };
    auto plu = SamplePlu(1001);
    const uint32_t used = plu->GetUsedSize();
    put(21, 1001, used, std::move(plu));
    put(23, 1, scaletables::CStoreRec::kDataSize, SampleStore());
    put(25, 14, scaletables::CKeyDataRec::kDataSize, SampleKey());
    ASSERT_TRUE(jet.CloseDao(db));
  }
  // A new JetForm and a new database object make sure the records come from the file and not from
  // memory.
  recorddb::JetForm jet;
  CZentaDB db(ctx, settings, nullptr, &jet);
  for (uint16_t id : {21, 23, 25}) db.GetTable(id);
  ASSERT_TRUE(jet.OpenDao(db, mdb, true)) << jet.LastError();
  ExpectSampleRecords(db);
  // The size in use has to come back too: it is compared with that of a freshly built sample, not
  // with a fixed number.
  EXPECT_EQ(db.GetTable(21)->GetRecord(1001)->m_UsedSize, SamplePlu(1001)->GetUsedSize());
  jet.CloseDao(db);
}

}  // namespace

// The settings the tables read follow the general setup at every call, and
// a block a reader holds never changes under it (a packing worker keeps a
// consistent view while the user changes the setup).
TEST(TableSettingsSource, FollowsTheSetupWithoutChangingABlockInUse) {
  recorddb::FixedLabelTableSettings gen(100, 6, 0);
  TableSettingsSource source(gen);
  // This reference stands for a reader that keeps its block across a change of the setup.
  const scaletables::CScaleSettings& held = source.GetScaleSettings();
  EXPECT_EQ(held.GetScaleType(), 100);
  EXPECT_EQ(held.GetCharSet(), 0);
  gen.scaleType_ = 103;
  gen.charSet_ = 5;
  const scaletables::CScaleSettings& now = source.GetScaleSettings();
  EXPECT_EQ(now.GetScaleType(), 103);
  EXPECT_EQ(now.GetCharSet(), 5);
  EXPECT_EQ(held.GetScaleType(), 100) << "the block in use was rewritten";
  EXPECT_EQ(held.GetCharSet(), 0);
  gen.scaleType_ = 100;
  gen.charSet_ = 0;
  // Going back to the first values yields the very same block, shown by its address: a block once
  // handed out is kept and reused, not built again.
  EXPECT_EQ(&source.GetScaleSettings(), &held);
}

}  // namespace labeleditor
