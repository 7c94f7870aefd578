/*
 * Runs the production and configuration tables on a database object that creates them on demand by
 * type number and is never given a file. Bytes go through UnpackRecord to a record, AddRecord
 * hands that record to its table, and the checks read it back by key, by cursor or by packing it
 * again. The clock is set by the test, so record dates do not depend on the day of the run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ObjDBTestFixture.h"
#include "recorddb/ConfigTb.h"
#include "recorddb/ProductionTb.h"

namespace recorddb {
namespace {

using Bytes = std::vector<uint8_t>;

class ScaleTablesDb : public CObjDB {
 public:
  // The clock is kept by reference and passed on to the production tables, so it must outlive the
  // database; the tests declare it first.
  explicit ScaleTablesDb(const framework::Clock& clock)
      : CObjDB(DbProfile::For(framework::Program::DataManager)), clock_(clock) {}
  std::unique_ptr<CObjDBTable> CreateTable(uint16_t type) override {
    std::unique_ptr<CObjDBTable> t;
    if (type == 26) t = std::make_unique<CConfigTb>(type, this, "ZentaConfig");
    // Both types share one class; they differ here only in the m_bCumulative flag that a test
    // sets.
    if (type == 28 || type == 49)
      t = std::make_unique<CProductionTb>(type, this, "ZentaProduction", clock_);
    if (t) t->DefineFields();
    return t;
  }
  // The cast is unchecked, so the type must be 28 or 49.
  CProductionTb& Production(uint16_t type = 28) {
    return *static_cast<CProductionTb*>(GetTable(type));
  }
  CConfigTb& Config() { return *static_cast<CConfigTb*>(GetTable(26)); }

 private:
  const framework::Clock& clock_;
};

// PLU, quantity, weight and price of one sale line.
Bytes Sale(uint8_t plu) {
  // Numbers are packed decimal, two digits to a byte with the high digits first: 0x12 0x34 reads
  // as 1234. The PLU ends at index 2, the quantity at 5, the weight at 9 and the price at 13.
  return {0x00, 0x00, plu, 0x00, 0x00, 0x02, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 0x56, 0x78};
}

bool Add(CObjDBTable& t, std::unique_ptr<CProductionRec> rec) {
  if (!rec) return false;
  // The key is read before the move empties rec. AddRecord takes a base-class pointer by
  // reference, hence the second pointer.
  uint32_t key = rec->m_Key;
  std::unique_ptr<CObjDBRecord> base = std::move(rec);
  return t.AddRecord(key, CProductionRec::kDataSize, base);
}

TEST(ProductionTb, SaleLinesByRunningNumberOrByPlu) {
  framework::ManualClock clock(std::chrono::system_clock::from_time_t(86400 * 365));
  ScaleTablesDb db(clock);
  CProductionTb& lines = db.Production(28);
  // PLU 7 comes twice and still gives two records, because the key is a running number and not the
  // PLU.
  for (uint8_t plu : {0x07, 0x07, 0x09}) ASSERT_TRUE(Add(lines, lines.UnpackRecord(Sale(plu))));
  std::vector<uint32_t> keys;
  KeyCursor c;
  while (CObjDBRecord* r = lines.GetNextRecord(c)) keys.push_back(r->m_Key);
  EXPECT_EQ(keys, (std::vector<uint32_t>{1, 2, 3}));
  auto* first = static_cast<CProductionRec*>(lines.GetRecord(1));
  EXPECT_EQ(first->Get(CProductionRec::kPluNo), 7u);
  EXPECT_EQ(first->Get(CProductionRec::kQuantity), 2u);
  EXPECT_EQ(first->Get(CProductionRec::kWeight), 1234u);
  EXPECT_EQ(first->Get(CProductionRec::kPrice), 5678u);
  // Day 25569 is 1 January 1970, and the clock stands 365 days later. The bound is one day lower,
  // which leaves room for a local time behind UTC.
  EXPECT_GT(first->GetDate().date, 25569.0 + 364.0);

  CProductionTb& cumulative = db.Production(49);
  cumulative.m_bCumulative = true;
  auto rec = cumulative.UnpackRecord(Sale(0x42));
  ASSERT_NE(rec, nullptr);
  // In a cumulative table the key is the PLU itself, with 0x42 read as decimal 42.
  EXPECT_EQ(rec->m_Key, 42u);

  // One byte less than a sale line is refused.
  EXPECT_EQ(lines.UnpackRecord(Bytes(13, 0)), nullptr);
  Bytes bad = Sale(0x07);
  // Index 8 lies in the weight, and the low half of 0x1F is not a decimal digit.
  bad[8] = 0x1F;
  EXPECT_EQ(lines.UnpackRecord(bad), nullptr);
  // With the running number at its highest value no further record is made, so keys cannot wrap
  // round to ones in use.
  lines.m_NextRecordNo = 0xFFFFFFFFu;
  EXPECT_EQ(lines.UnpackRecord(Sale(0x07)), nullptr);
}

TEST(ProductionTb, PurgeKeepsNewerRecordsRenumbered) {
  framework::ManualClock clock;
  ScaleTablesDb db(clock);
  CProductionTb& t = db.Production();
  // The dates are out of order on purpose: 150 follows 200, so a purge that stopped at the first
  // newer record would miss it. A limit of 160 removes 100 and 150 and leaves 200 and 300 under
  // keys 1 and 2.
  const double dates[] = {100.0, 200.0, 150.0, 300.0};
  for (double d : dates) {
    auto rec = t.UnpackRecord(Sale(1));
    rec->SetDate({0, d});
    ASSERT_TRUE(Add(t, std::move(rec)));
  }
  t.PurgeBefore({0, 160.0});
  ASSERT_EQ(t.GetRecordCount(), 2u);
  EXPECT_EQ(static_cast<CProductionRec*>(t.GetRecord(1))->GetDate().date, 200.0);
  EXPECT_EQ(static_cast<CProductionRec*>(t.GetRecord(2))->GetDate().date, 300.0);
  t.PurgeBefore({0, 50.0});
  EXPECT_EQ(t.GetRecordCount(), 2u);
  t.PurgeBefore({0, 1000.0});
  EXPECT_EQ(t.GetRecordCount(), 0u);
}

TEST(ConfigTb, KeepsTheBlockAsReceived) {
  framework::ManualClock clock;
  ScaleTablesDb db(clock);
  CConfigTb& t = db.Config();
  EXPECT_EQ(t.UnpackRecord(Bytes(161, 1)), nullptr);
  Bytes block(160);
  for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
  auto rec = t.UnpackRecord(block);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->m_Key, 1u);
  std::unique_ptr<CObjDBRecord> base = std::move(rec);
  ASSERT_TRUE(t.AddRecord(1, CConfigRec::kDataSize, base));

  Bytes out(2048);
  KeyCursor c;
  size_t len = 0;
  ASSERT_TRUE(t.PackNextRecord(c, out, len));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + long(len)), block);
  EXPECT_FALSE(t.PackNextRecord(c, out, len));

  // A stored size beyond the block is clamped; a short buffer refuses.
  auto* stored = static_cast<CConfigRec*>(t.GetRecord(1));
  // In either byte order these two bytes give a size far above the 160 bytes of the block.
  stored->Data()[0] = 0xFF;
  stored->Data()[1] = 0x7F;
  // A used cursor already stands past the only record, so each new pass needs its own.
  KeyCursor again;
  ASSERT_TRUE(t.PackNextRecord(again, out, len));
  EXPECT_EQ(len, 160u);
  Bytes tiny(10);
  KeyCursor third;
  EXPECT_FALSE(t.PackNextRecord(third, tiny, len));
}

}  // namespace
}  // namespace recorddb
