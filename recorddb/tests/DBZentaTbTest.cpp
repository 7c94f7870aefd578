/*
 * Exercises the table base class through a small subclass whose packed items hold just the key, so
 * a test can read from the buffer which records were visited. The walks keep their place in a key
 * variable that each call moves forward, and they end when a call returns false. Key limits come
 * from the subclass, while the records are indexed directly, which lets a test place some outside
 * the limits. Item headers are checked byte by byte.
 */
#include "recorddb/DBZentaTb.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "recorddb/Bcd.h"

namespace recorddb {
namespace {

using Bytes = std::vector<uint8_t>;

struct FakeScale : NetScale {
  uint16_t ModelCode() const override { return 9; }
  uint16_t ScaleId() const override { return 1; }
};

// A table that packs a record or a delete as a 1-byte item holding the key.
class KeyTable : public CDBZentaTb {
 public:
  KeyTable(uint16_t type, uint32_t minKey, uint32_t maxKey, bool packs = true)
      : CDBZentaTb(type, nullptr, "Keys"), min_(minKey), max_(maxKey), packs_(packs) {}
  uint32_t GetMinKey() const override { return min_; }
  uint32_t GetMaxKey() const override { return max_; }
  // Does not compare the key with the table's limits; the walk tests rely on this to add records
  // above the highest key.
  void Add(uint32_t key) {
    auto rec = std::make_unique<CObjDBRecord>();
    rec->m_Key = key;
    ASSERT_TRUE(IndexRecord(key, rec));
  }
  bool NetPackRecord(const NetScale&, CObjDBRecord& record, std::span<uint8_t> buffer,
                     size_t& length, uint16_t& command) override {
    // With packs_ off the base class answers, and the walk test expects it to pack nothing.
    if (!packs_) return CDBZentaTb::NetPackRecord(FakeScale(), record, buffer, length, command);
    buffer[0] = static_cast<uint8_t>(record.m_Key);
    length = 1;
    command = 37;
    return true;
  }
  bool NetPackDelete(const NetScale&, uint32_t key, std::span<uint8_t> buffer, size_t& length,
                     uint16_t& command) override {
    buffer[0] = static_cast<uint8_t>(key);
    length = 1;
    command = 7;
    return true;
  }

 private:
  uint32_t min_, max_;
  bool packs_;
};

// Both ends of the key range are valid. A type without a built-in name gives an empty text, and an
// entry in the string table takes the place of the built-in name.
TEST(DBZentaTbTest, KeyRangeAndNames) {
  KeyTable t(21, 1, 99);
  EXPECT_FALSE(t.IsValidKey(0));
  EXPECT_TRUE(t.IsValidKey(1));
  EXPECT_TRUE(t.IsValidKey(99));
  EXPECT_FALSE(t.IsValidKey(100));
  EXPECT_EQ(t.GetTypeName(), "PLU");
  EXPECT_EQ(KeyTable(32, 1, 2).GetTypeName(), "ZentaQZ Logo");
  EXPECT_EQ(KeyTable(27, 1, 2).GetTypeName(), "Zenta Label Format");
  EXPECT_EQ(KeyTable(28, 1, 2).GetTypeName(), "");
  framework::StringTable strings;
  strings.Add(20421, "Article");
  EXPECT_EQ(t.GetTypeName(strings), "Article");
}

// The search starts at the given key and goes up: with 5, 6 and 8 taken, 5 leads to 7 and 8 leads
// to 9. A start above the highest key gives 0, meaning none.
TEST(DBZentaTbTest, FirstUnusedKey) {
  KeyTable t(22, 1, 999);
  for (uint32_t k : {5, 6, 8}) t.Add(k);
  const std::vector<std::pair<uint32_t, uint32_t>> cases = {{5, 7}, {4, 4}, {9, 9},
                                                            {8, 9}, {6, 7}, {1000, 0}};
  for (auto [start, expect] : cases) EXPECT_EQ(t.FirstUnusedKey(start), expect) << start;
  EXPECT_EQ(KeyTable(22, 1, 99).FirstUnusedKey(3), 3u);  // empty table

  KeyTable full(22, 1, 99);
  for (uint32_t k = 5; k <= 99; ++k) full.Add(k);
  // Keys 1 to 4 are free, but the search does not go back to them.
  EXPECT_EQ(full.FirstUnusedKey(5), 0u);
  EXPECT_EQ(full.FirstUnusedKey(4), 4u);

  // One more than the highest 32-bit key wraps to 0, so the search must end there instead of
  // starting over at the bottom.
  KeyTable top(22, 0, 0xFFFFFFFF);
  top.Add(0xFFFFFFFE);
  top.Add(0xFFFFFFFF);
  EXPECT_EQ(top.FirstUnusedKey(0xFFFFFFFE), 0u);  // the run passes the highest key
}

// Packs the records from key up to the last key given, here 3 and 5. The call that meets 9 returns
// false but still reports it and moves key on to 10.
TEST(DBZentaTbTest, NetPackNextRecordWalksExistingRecords) {
  KeyTable t(32, 1, 50);
  for (uint32_t k : {3, 5, 9, 60}) t.Add(k);
  FakeScale scale;
  Bytes buf(16);
  uint32_t key = 0, found = 0;
  size_t len = 0;
  uint16_t cmd = 0;
  std::vector<uint32_t> packed;
  while (t.NetPackNextRecord(scale, key, 8, buf, len, found, cmd)) {
    EXPECT_EQ(len, 1u);
    EXPECT_EQ(cmd, 37);
    packed.push_back(buf[0]);
  }
  EXPECT_EQ(packed, (std::vector<uint32_t>{3, 5}));
  EXPECT_EQ(found, 9u);  // reported, but above the last key
  EXPECT_EQ(key, 10u);
  // Above the table's range nothing is packed, even when a record is there.
  key = 51;
  EXPECT_FALSE(t.NetPackNextRecord(scale, key, 100, buf, len, found, cmd));
  // A table that a network scale does not take packs nothing.
  KeyTable plain(32, 1, 50, false);
  plain.Add(3);
  key = 0;
  EXPECT_FALSE(plain.NetPackNextRecord(scale, key, 50, buf, len, found, cmd));
  // The record is reported as found although it could not be packed.
  EXPECT_EQ(found, 3u);
}

// Without the existing flag every key from 2 to 6 gets a delete, whether or not a record is there;
// with it only 3 and 5 do.
TEST(DBZentaTbTest, NetPackNextDelete) {
  KeyTable t(31, 1, 20);
  for (uint32_t k : {3, 5, 30}) t.Add(k);
  FakeScale scale;
  Bytes buf(16);
  size_t len = 0;
  uint16_t cmd = 0;
  for (bool existing : {false, true}) {
    uint32_t key = 2, found = 0;
    std::vector<uint32_t> deleted;
    int guard = 0;
    // The guard ends the loop if key should stop moving forward.
    while (t.NetPackNextDelete(scale, key, 6, buf, len, found, cmd, existing) && ++guard < 50) {
      EXPECT_EQ(cmd, 7);
      deleted.push_back(buf[0]);
    }
    const std::vector<uint32_t> expect =
        existing ? std::vector<uint32_t>{3, 5} : std::vector<uint32_t>{2, 3, 4, 5, 6};
    EXPECT_EQ(deleted, expect);
  }
  uint32_t key = 21, found = 0;
  EXPECT_FALSE(t.NetPackNextDelete(scale, key, 40, buf, len, found, cmd, false));
}

// The command is stored as decimal digits, so 48 becomes 0x48 and 1022 becomes 10 22, while the
// length is a plain 16-bit number in the last two bytes. Length 300 is 0x012C and reads 01 2C in
// big-endian order; 52 reads 34 00 in the other.
TEST(DBZentaTbTest, ItemHeaders) {
  struct Case {
    bool bigEndian;
    uint16_t command;
    size_t length;
    Bytes header;
  };
  const std::vector<Case> cases = {
      {false, 48, 52, {0x48, 0, 0, 0, 0, 0, 0x34, 0x00}},
      {false, 7, 0x1234, {0x07, 0, 0, 0, 0, 0, 0x34, 0x12}},
      {true, 1022, 300, {0x10, 0x22, 0, 0, 0, 0, 0x01, 0x2C}},
      {true, 22, 0xFFFF, {0x00, 0x22, 0, 0, 0, 0, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    Bytes buf(10, 0xEE);
    const size_t n = c.bigEndian ? CDBZentaTb::PutItemHeaderBE(buf, c.command, c.length)
                                 : CDBZentaTb::PutItemHeader(buf, c.command, c.length);
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 8), c.header) << c.command;
    // The byte after the 8-byte header belongs to the item's data and must not be touched.
    EXPECT_EQ(buf[8], 0xEE);
  }
  Bytes small(7);
  EXPECT_THROW(CDBZentaTb::PutItemHeader(small, 1, 1), std::out_of_range);
  Bytes buf(8);
  // 0xFFFF is the longest length two bytes can hold; one more must throw rather than be stored as
  // 0.
  EXPECT_THROW(CDBZentaTb::PutItemHeaderBE(buf, 1, 0x10000), std::length_error);
}

}  // namespace
}  // namespace recorddb
