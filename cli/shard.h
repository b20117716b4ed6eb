// Splitting a names list over machines: shard K of N makes the cards whose
// position in the list is K modulo N. Positions count the distinct non-blank
// lines in order of first appearance, so N machines given shards 0 to N-1
// and the same file make every card exactly once, with nothing coordinated
// but the file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace gc::cli {

struct Shard {
  std::size_t index = 0;  // K
  std::size_t count = 1;  // N
};

// "K/N" in decimal digits with 0 <= K < N <= kMaxShards; anything else
// gives nothing.
inline constexpr std::size_t kMaxShards = 1000000;
std::optional<Shard> ParseShard(std::string_view text);

class ShardFilter {
 public:
  explicit ShardFilter(Shard shard) : shard_(shard) {}
  // Whether the non-blank line `text`, read in file order, is this shard's.
  // A repeated line gets the position of its first appearance, so the shard
  // that makes a card also reports its repeats, and an invalid line is
  // reported by exactly one shard.
  bool Owns(const std::string& text);

 private:
  Shard shard_;
  std::unordered_map<std::string, std::size_t> position_;
};

}  // namespace gc::cli
