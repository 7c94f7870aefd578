/*
 * These tests pin down, for model codes 6 to 15, which family checks hold and how many millimetres
 * a dot measures, then check how dots become tenths of a millimetre. The first sets model and head
 * type on a fresh context per row; the second passes pitches directly.
 */
#include "labelmodel/ModelTests.h"

#include <gtest/gtest.h>

#include "labelmodel/BasicSetupContext.h"

namespace labelmodel {
namespace {

TEST(ModelTestsTest, FamiliesAndPitchForEveryModelCode) {
  struct Case {
    uint16_t model;
    bool head12;
    bool f9_11_13, f9_10_11_13_15, f10_15;
    float x, y;
  } cases[] = {
      {6, false, false, false, false, 0.135f, 0.15f},
      {7, false, false, false, false, 0.135f, 0.15f},
      {8, false, false, false, false, 0.135f, 0.15f},
      {9, false, true, true, false, 0.125f, 0.14f},
      {10, false, false, true, true, 0.135f, 0.15f},
      {11, false, true, true, false, 0.125f, 0.14f},
      {12, false, false, false, false, 0.135f, 0.15f},
      {13, false, true, true, false, 0.125f, 0.14f},
      {13, true, true, true, false, 0.083f, 0.083f},
      {14, false, false, false, false, 0.135f, 0.15f},
      {15, false, false, true, true, 0.125f, 0.15f},
      // The 12 dot/mm head changes only model 13.
      {9, true, true, true, false, 0.125f, 0.14f},
      {6, true, false, false, false, 0.135f, 0.15f},
  };
  for (const auto& c : cases) {
    BasicSetupContext ctx;
    ctx.Gen().m_ModelCode = c.model;
    ctx.Gen().m_Head12Dot = c.head12;
    SCOPED_TRACE(::testing::Message() << "model " << c.model << " head12 " << c.head12);
    EXPECT_EQ(ctx.IsModel9_11_13(), c.f9_11_13);
    EXPECT_EQ(ctx.IsModel9_10_11_13_15(), c.f9_10_11_13_15);
    EXPECT_EQ(ctx.IsModel10_15(), c.f10_15);
    // Exact float comparison is intended: the stored constants must come back unchanged, since a
    // tiny difference can shift a truncated result by one.
    EXPECT_EQ(ctx.GetMmPerDotX(), c.x);
    EXPECT_EQ(ctx.GetMmPerDotY(), c.y);
  }
}

TEST(ModelTestsTest, PitchConstantsAreUsedAsStored) {
  // 0.083f is 0.0829999968..., so 100 dots are 8.2999 mm: 82 tenths, not 83.
  EXPECT_EQ(DotsToTenthsMm(100, 0.083f), 82);
  // The error grows with length: 82.9999 mm gives 829 tenths, not 830.
  EXPECT_EQ(DotsToTenthsMm(1000, 0.083f), 829);
  EXPECT_EQ(DotsToTenthsMm(100, 0.135f), 135);
  EXPECT_EQ(DotsToTenthsMm(100, 0.15f), 150);
  EXPECT_EQ(DotsToTenthsMm(100, 0.14f), 140);
  // Three dots are 0.375 mm, or 3.75 tenths, and the fraction is dropped.
  EXPECT_EQ(DotsToTenthsMm(3, 0.125f), 3);
  EXPECT_EQ(DotsToTenthsMm(-3, 0.135f), -4);  // toward zero: -4.05
  EXPECT_EQ(DotsToTenthsMm(0, 0.135f), 0);
}

}  // namespace
}  // namespace labelmodel
