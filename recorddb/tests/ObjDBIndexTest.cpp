/*
 * Tests the index that keeps records in ascending key order and finds them by 32-bit key. Make
 * fills an index through SetAt, and the tests then query it by position, by exact key, by the next
 * key present and by the next key free. The position search is compared with std::lower_bound on
 * several key layouts. The last tests cover who holds a record after a replace, a removal or a
 * refused insert.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "recorddb/ObjDBIndex.h"

namespace recorddb {
namespace {

CObjDBIndex Make(const std::vector<uint32_t>& keys) {
  CObjDBIndex idx;
  for (uint32_t k : keys) {
    auto r = std::make_unique<CObjDBRecord>();
    r->m_Key = k;
    // EXPECT is used because a failing ASSERT returns without a value, which a function returning
    // an index cannot do.
    EXPECT_TRUE(idx.SetAt(k, r));
  }
  return idx;
}

TEST(ObjDBIndex, FindGivesInsertPositionAndEntry) {
  CObjDBIndex empty;
  EXPECT_EQ(empty.Find(3).position, 0u);
  EXPECT_EQ(empty.Find(3).record, nullptr);

  CObjDBIndex idx = Make({5, 6, 7});
  // Past the last key the position is the count, but the record is still the last entry: 8 gives
  // position 3 and the record with key 7.
  struct Case {
    uint32_t key;
    size_t pos;
    uint32_t entryKey;
  } cases[] = {{4, 0, 5}, {5, 0, 5},          {6, 1, 6}, {7, 2, 7},
               {8, 3, 7}, {0xFFFFFFFF, 3, 7}, {0, 0, 5}};
  for (const auto& c : cases) {
    auto r = idx.Find(c.key);
    EXPECT_EQ(r.position, c.pos) << c.key;
    ASSERT_NE(r.record, nullptr);
    EXPECT_EQ(r.record->m_Key, c.entryKey) << c.key;
  }
}

// The interpolation search (with its bisection fallback) must agree with a
// plain lower bound on every key layout, dense, sparse and skewed.
TEST(ObjDBIndex, PositionMatchesLowerBoundOnAnyLayout) {
  std::mt19937 rng(7);
  std::vector<std::vector<uint32_t>> layouts;
  std::vector<uint32_t> dense(3000);
  for (uint32_t i = 0; i < dense.size(); ++i) dense[i] = i + 1;
  layouts.push_back(dense);
  // One far key ruins a guess based on even spacing: with 0xFFFFFFFF added, key 1500 seems to lie
  // near position 0, not 1499. The layout with a lone 0 below a high block errs toward the other
  // end.
  auto skewed = dense;
  skewed.push_back(0xFFFFFFFFu);
  layouts.push_back(skewed);
  std::vector<uint32_t> skewLow = {0};
  for (uint32_t i = 0; i < 2000; ++i) skewLow.push_back(0xFFFF0000u + i);
  layouts.push_back(skewLow);
  std::vector<uint32_t> random;
  for (int i = 0; i < 3000; ++i) random.push_back(rng());
  // Sorted, distinct keys are needed for the vector's positions to equal those in the index.
  std::sort(random.begin(), random.end());
  random.erase(std::unique(random.begin(), random.end()), random.end());
  layouts.push_back(random);
  layouts.push_back({0, 0xFFFFFFFFu});
  layouts.push_back({42});

  for (const auto& keys : layouts) {
    CObjDBIndex idx = Make(keys);
    std::vector<uint32_t> probes = {0, 1, 0xFFFFFFFEu, 0xFFFFFFFFu};
    for (int i = 0; i < 2000; ++i) {
      const uint32_t k = keys[rng() % keys.size()];
      probes.push_back(k);
      // Unsigned wraparound is harmless here: 0xFFFFFFFF + 1 probes 0, and 0 - 1 probes
      // 0xFFFFFFFF.
      probes.push_back(k + 1);
      probes.push_back(k - 1);
      probes.push_back(rng());
    }
    for (uint32_t p : probes) {
      bool found = false;
      const size_t pos = idx.PositionOf(p, &found);
      const size_t want =
          static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), p) - keys.begin());
      ASSERT_EQ(pos, want) << "key " << p << " of " << keys.size();
      EXPECT_EQ(found, want < keys.size() && keys[want] == p);
    }
  }
}

TEST(ObjDBIndex, NextFreeKey) {
  // A free start key is returned as it is, even 0. Otherwise the search goes upward, and past
  // 0xFFFFFFFF it resumes at 1, not 0: with only the two highest keys taken, the result is 1.
  struct Case {
    std::vector<uint32_t> keys;
    uint32_t start;
    bool ok;
    uint32_t result;
  } cases[] = {
      {{}, 17, true, 17},
      {{1, 2, 3, 10}, 2, true, 4},
      {{1, 2, 3, 10}, 11, true, 11},
      {{1, 3, 0xFFFFFFFF}, 0xFFFFFFFF, true, 2},
      {{1, 0xFFFFFFFF}, 0xFFFFFFFF, true, 2},
      {{1, 2, 0xFFFFFFFF}, 0xFFFFFFFF, true, 3},
      {{2, 0xFFFFFFFF}, 0xFFFFFFFF, true, 1},
      {{0xFFFFFFFE, 0xFFFFFFFF}, 0xFFFFFFFE, true, 1},
      // A key 0 in the table is not mistaken for a free key 1.
      {{0, 1, 0xFFFFFFFF}, 0xFFFFFFFF, true, 2},
      {{1, 2}, 0, true, 0},
  };
  for (const auto& c : cases) {
    CObjDBIndex idx = Make(c.keys);
    uint32_t k = c.start;
    EXPECT_EQ(idx.NextFreeKey(k), c.ok);
    EXPECT_EQ(k, c.result) << "start " << c.start;
  }
}

TEST(ObjDBIndex, SetAtRemoveAndCapacity) {
  CObjDBIndex idx = Make({1, 2, 3});
  auto other = std::make_unique<CObjDBRecord>();
  // The raw pointer is kept because SetAt swaps the contents of other: the new record goes in and
  // the old one comes out.
  CObjDBRecord* raw = other.get();
  ASSERT_TRUE(idx.SetAt(2, other));
  EXPECT_EQ(idx.GetCount(), 3u);
  EXPECT_EQ(idx.Lookup(2), raw);
  ASSERT_NE(other, nullptr);  // the replaced record comes back

  EXPECT_EQ(idx.RemoveKey(9), nullptr);
  EXPECT_EQ(idx.GetCount(), 3u);
  auto removed = idx.RemoveKey(2);
  EXPECT_EQ(removed.get(), raw);
  EXPECT_EQ(idx.Lookup(2), nullptr);

  // With 2 removed the keys are 1 and 3, so a search from 2 changes key to 3 at position 1.
  uint32_t key = 2;
  size_t pos = 0;
  CObjDBRecord* rec = nullptr;
  ASSERT_TRUE(idx.FindAtOrAfter(key, pos, rec));
  EXPECT_EQ(key, 3u);
  EXPECT_EQ(pos, 1u);
  key = 4;
  EXPECT_FALSE(idx.FindAtOrAfter(key, pos, rec));
}

TEST(ObjDBIndex, HoldsAtMost65535Entries) {
  CObjDBIndex idx;
  for (uint32_t k = 0; k < CObjDBIndex::kMaxEntries; ++k) {
    auto r = std::make_unique<CObjDBRecord>();
    ASSERT_TRUE(idx.SetAt(k, r));
  }
  // The key is not yet present, so it needs a new entry instead of replacing one. The refusal
  // leaves the record with the caller.
  auto extra = std::make_unique<CObjDBRecord>();
  EXPECT_FALSE(idx.SetAt(0x100000, extra));
  EXPECT_NE(extra, nullptr);
  EXPECT_EQ(idx.GetCount(), CObjDBIndex::kMaxEntries);
}

}  // namespace
}  // namespace recorddb
