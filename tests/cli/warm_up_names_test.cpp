// The web page warms its engine up on the first rows of these cards; a kind
// of card none of them makes would run unoptimised in a person's card.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "card/card.h"
#include "web/warm_up.h"

namespace gc::cli {
namespace {

using card::CardInfo;
using card::DrawCardInfo;

std::set<int> OneTo(int n) {
  std::set<int> all;
  for (int k = 1; k <= n; ++k) all.insert(k);
  return all;
}

TEST(WarmUpNames, MakeEveryPatternShapingIndexAndBrushMode) {
  // Selector values 0 and 1 pick the same formula.
  std::set<int> patterns, shapings, indexes, modes;
  for (const char* name : web::kWarmUpNames) {
    const CardInfo info = DrawCardInfo(name);
    patterns.insert(std::max(1, static_cast<int>(info.tip1)));
    shapings.insert(std::max(1, static_cast<int>(info.tip2)));
    indexes.insert(std::max(1, static_cast<int>(info.tip3)));
    modes.insert(static_cast<int>(info.nac));
  }
  EXPECT_EQ(patterns, OneTo(15));
  EXPECT_EQ(shapings, OneTo(3));
  EXPECT_EQ(indexes, OneTo(4));
  EXPECT_EQ(modes, OneTo(18));
}

}  // namespace
}  // namespace gc::cli
