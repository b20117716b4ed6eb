#include "core/base/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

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

// The whole-number draw is the same draw (random walks take their steps
// from it by a shift): same stream, same count, and the brush's step
// floor(Rnd * span - half) equals the shifted form for every draw.
TEST(Rng, WholeNumberDrawIsTheSameDraw) {
  Rng a, b;
  a.Reset(-1), b.Reset(-1);
  a.Seed(91), b.Seed(91);
  for (int k = 0; k < 100000; ++k) {
    const double v = a.Draw();
    const std::uint32_t m = b.Draw24();
    ASSERT_EQ(v * kScale, m);
    for (const auto& [span, half] : {std::pair{5u, 2}, std::pair{9u, 4}})
      ASSERT_EQ(std::floor(v * span - half),
                static_cast<int>((static_cast<std::uint64_t>(m) * span) >> 24) - half);
  }
  EXPECT_EQ(a.draws(), b.draws());
  EXPECT_EQ(a.state(), b.state());
}

// A block of draws is the same draws as one at a time, whatever its
// length (blocks are taken four at a time where the processor can), and
// leaves the generator where they would.
TEST(Rng, BlockOfDrawsIsTheDrawsOneByOne) {
  for (int n : {0, 1, 3, 4, 5, 8, 39, 40, 41, 100}) {
    Rng a, b;
    a.Reset(-1), b.Reset(-1);
    a.Seed(n), b.Seed(n);
    a.Draw();
    b.Draw();  // a state no block starts from by itself
    std::vector<std::uint32_t> block(static_cast<std::size_t>(n) + 1, 0xDEADBEEF);
    a.Draw24s(block.data(), n);
    for (int k = 0; k < n; ++k) ASSERT_EQ(block[k], b.Draw24()) << n << " " << k;
    EXPECT_EQ(block[n], 0xDEADBEEF) << n;  // nothing beyond the block
    EXPECT_EQ(a.draws(), b.draws()) << n;
    EXPECT_EQ(a.state(), b.state()) << n;
  }
}

}  // namespace
}  // namespace gc
