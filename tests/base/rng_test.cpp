#include "core/base/rng.h"

#include <gtest/gtest.h>

namespace gc {
namespace {

constexpr double kScale = 16777216.0;  // draws are multiples of 2^-24

TEST(Rng, ReferenceValues) {
  Rng fresh;
  EXPECT_EQ(fresh.Draw() * kScale, 14819496);

  Rng g;
  const double first = g.Reset(-1);
  EXPECT_EQ(first * kScale, 6804258);
  EXPECT_EQ(first, 0.40556538105010986);
  g.Seed(4397584);
  for (double expected : {3012074, 12080349, 14031651, 14175773, 2734648, 6330215})
    EXPECT_EQ(g.Draw() * kScale, expected);
}

TEST(Rng, ResetThenSeedForgetsEarlierState) {
  Rng a, b;
  a.Seed(43210.5f);  // the start-up seeding from the clock
  for (int k = 0; k < 17; ++k) a.Draw();
  a.Reset(-1);
  a.Seed(4397584);
  b.Reset(-1);
  b.Seed(4397584);
  for (int k = 0; k < 100; ++k) ASSERT_EQ(a.Draw(), b.Draw());
}

TEST(Rng, DrawsAreSingleExactAndBelowOne) {
  Rng g;
  g.Reset(-1);
  g.Seed(6616645);
  for (int k = 0; k < 100000; ++k) {
    const double v = g.Draw();
    ASSERT_GE(v, 0.0);
    ASSERT_LT(v, 1.0);
    ASSERT_EQ(v, static_cast<double>(static_cast<float>(v)));
  }
  EXPECT_EQ(g.draws(), 100001u);
}

}  // namespace
}  // namespace gc
