/*
 * Pins down the walk order of HashOrderMap, bucket by bucket with the newest entry first, and the
 * way WordToObMap passes ownership of its values in and out.
 */
#include <gtest/gtest.h>

#include "framework/WordToObMap.h"

using framework::HashOrderMap;

TEST(HashOrderMap, WalksBucketsUpwardNewestFirst) {
  HashOrderMap<uint32_t, int> m;
  // Buckets: 0x05 -> 0, 0x15 -> 1, 0x115 -> 17 % 17 = 0, 0x225 -> 34 % 17 = 0.
  for (uint32_t k : {0x05u, 0x15u, 0x115u, 0x225u}) m.Set(k, static_cast<int>(k));
  EXPECT_EQ(m.Keys(), (std::vector<uint32_t>{0x225, 0x115, 0x05, 0x15}));
  // Replacing keeps the place; removing and re-adding makes it newest.
  m.Set(0x115, 1);
  EXPECT_EQ(m.Keys(), (std::vector<uint32_t>{0x225, 0x115, 0x05, 0x15}));
  // 0x225 is already first in bucket 0, so re-adding it changes nothing visible; 0x05, last in
  // that bucket, moves to the front.
  EXPECT_TRUE(m.Remove(0x225));
  m.Set(0x225, 2);
  EXPECT_EQ(m.Keys(), (std::vector<uint32_t>{0x225, 0x115, 0x05, 0x15}));
  EXPECT_TRUE(m.Remove(0x05));
  m.Set(0x05, 3);
  EXPECT_EQ(m.Keys(), (std::vector<uint32_t>{0x05, 0x225, 0x115, 0x15}));
  // The walk meets 0x05 first and its value is now 3, so the search stops there.
  auto* first = m.FindFirst([](uint32_t, int v) { return v >= 2; });
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->first, 0x05u);
}

TEST(WordToObMap, OwnsAndHandsBackValues) {
  framework::WordToObMap<std::string> m;
  EXPECT_EQ(m.SetAt(7, std::make_unique<std::string>("a")), nullptr);
  auto old = m.SetAt(7, std::make_unique<std::string>("b"));
  ASSERT_TRUE(old);
  EXPECT_EQ(*old, "a");
  EXPECT_EQ(*m.Lookup(7), "b");
  auto taken = m.RemoveKey(7);
  EXPECT_EQ(*taken, "b");
  EXPECT_EQ(m.Lookup(7), nullptr);
  EXPECT_TRUE(m.empty());
}
