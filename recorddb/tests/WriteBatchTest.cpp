#include <gtest/gtest.h>

#include "ObjDBTestFixture.h"

using namespace recorddb;
using namespace recorddb::testing;

namespace {
// A database whose every file write is counted.
class CountingDb : public TestDb {
 public:
  using TestDb::TestDb;
  int writes = 0;
  std::error_code WriteFileBytes(uint64_t pos, std::span<const uint8_t> bytes) override {
    ++writes;
    return CObjDB::WriteFileBytes(pos, bytes);
  }
};
}  // namespace

TEST(WriteBatch, CollectsInPlaceRewritesAndKeepsEveryOrderingOnTheFile) {
  TempDir dir;
  const auto path = dir / "b.zdb";
  {
    CountingDb db(framework::Program::DataManager);
    ASSERT_TRUE(db.Create(path));
    ASSERT_TRUE(db.Open(path));
    for (uint32_t k = 1; k <= 50; ++k) ASSERT_TRUE(db.Put(1, k, 100, uint8_t(k)));
    CObjDBTable* t = db.GetTable(1);
    const int before = db.writes;
    db.BeginWriteBatch();
    // Every record changed (one of them twice), in an order unlike the file's.
    for (uint32_t k = 50; k >= 1; --k) {
      BlockRecord* r = db.Rec(1, k);
      r->GetData()[0] = uint8_t(200 + k % 50);
      ASSERT_TRUE(t->UpdateRecord(r, 100));
    }
    db.Rec(1, 7)->GetData()[1] = 0xEE;
    ASSERT_TRUE(t->UpdateRecord(db.Rec(1, 7), 100));
    EXPECT_EQ(db.writes, before);  // nothing written yet
    // A delete inside the batch writes what is collected first, then frees.
    ASSERT_TRUE(t->DeleteKey(10));
    // A record that grows moves: its new copy and the freed old area follow
    // the collected rewrites.
    db.Rec(1, 20)->GetData()[0] = 0x42;
    ASSERT_TRUE(t->UpdateRecord(db.Rec(1, 20), 100));
    db.Rec(1, 30)->Fill(9, 300);
    ASSERT_TRUE(t->UpdateRecord(db.Rec(1, 30), 300));
    EXPECT_TRUE(db.EndWriteBatch());
    // The records lie back to back, so the first flush is one write.
    EXPECT_LT(db.writes - before, 10);
  }
  TestDb back(framework::Program::DataManager);
  ASSERT_TRUE(back.Open(path));
  for (uint32_t k = 1; k <= 50; ++k) {
    if (k == 10) {
      EXPECT_EQ(back.Rec(1, k), nullptr);
      continue;
    }
    BlockRecord* r = back.Rec(1, k);
    ASSERT_NE(r, nullptr) << k;
    if (k == 20)
      EXPECT_EQ(r->GetData()[0], 0x42);
    else if (k == 30)
      EXPECT_EQ(r->m_UsedSize, 300u);
    else
      EXPECT_EQ(r->GetData()[0], uint8_t(200 + k % 50)) << k;
  }
  EXPECT_EQ(back.Rec(1, 7)->GetData()[1], 0xEE);
}

TEST(WriteBatch, CloseWritesWhatABatchLeftOpen) {
  TempDir dir;
  const auto path = dir / "c.zdb";
  {
    TestDb db(framework::Program::DataManager);
    ASSERT_TRUE(db.Create(path));
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Put(1, 1, 10, 0));
    db.BeginWriteBatch();
    db.Rec(1, 1)->GetData()[0] = 0x77;
    ASSERT_TRUE(db.GetTable(1)->UpdateRecord(db.Rec(1, 1), 10));
  }
  TestDb back(framework::Program::DataManager);
  ASSERT_TRUE(back.Open(path));
  EXPECT_EQ(back.Rec(1, 1)->GetData()[0], 0x77);
}
