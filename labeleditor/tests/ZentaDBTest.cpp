#include "framework/testsupport/TempDir.h"
#include "labeleditor/ZentaDB.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "labeleditor/GenSetupTableSettings.h"
#include "labeleditor/KeptRecordTb.h"
#include "labelmodel/BasicLabelContext.h"
#include "recorddb/ExtraMsgTb.h"
#include "recorddb/FieldTitleTb.h"

namespace labeleditor {
namespace {

namespace fs = std::filesystem;

using framework::test::TempDir;

// A data manager database of plain blocks, written by the engine itself.
class DataManagerDb : public recorddb::CObjDB {
 public:
  DataManagerDb() : CObjDB(recorddb::DbProfile::For(framework::Program::DataManager)) {}
  std::unique_ptr<recorddb::CObjDBTable> CreateTable(uint16_t type) override {
    return std::make_unique<CKeptRecordTb>(type, this, "T");
  }
  void Put(uint16_t type, uint32_t key, std::vector<uint8_t> bytes) {
    auto* t = GetTable(type);
    auto rec = t->CreateRecord(static_cast<uint32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), rec->GetData());
    ASSERT_TRUE(t->AddRecord(key, static_cast<uint32_t>(bytes.size()), rec));
  }
};

TEST(ZentaDBTest, TableSetByDataType) {
  labelmodel::BasicLabelContext ctx;
  GenSetupTableSettings settings(ctx.Setup());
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
  EXPECT_NE(dynamic_cast<recorddb::CExtraMsgTb*>(db.GetTable(48)), nullptr);
  EXPECT_NE(dynamic_cast<recorddb::CFieldTitleTb*>(db.GetTable(36)), nullptr);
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
    dm.Put(21, 1001, std::vector<uint8_t>(140, 0x21));
    // An extra message: label width 60, name, text "..Beef" at offset 64.
    std::vector<uint8_t> msg(72, 0);
    msg[0] = 60;
    std::string text = "..Beef";
    std::copy(text.begin(), text.end(), msg.begin() + 64);
    dm.Put(22, 7, msg);
    dm.Put(23, 1, std::vector<uint8_t>(300, 0x23));
    dm.Put(25, 4, std::vector<uint8_t>(128, 0x25));
    dm.Put(26, 1, std::vector<uint8_t>(162, 0x26));
    dm.Put(50, 3, std::vector<uint8_t>(40, 0x50));  // no table in the label editor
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
  EXPECT_EQ(db.GetTable(50), nullptr);
  auto* plu = db.GetTable(21)->GetRecord(1001);
  ASSERT_NE(plu, nullptr);
  EXPECT_EQ(plu->GetData()[139], 0x21);
  db.Close();
}

}  // namespace
}  // namespace labeleditor
