// Splitting a names list over machines: shard K of N makes the cards whose
// position in the list is K modulo N. Positions count the distinct non-blank
// lines in order of first appearance, so N machines given shards 0 to N-1
// and the same file make every card exactly once, with nothing coordinated
// but the file.
#pragma once

#include <cstddef>
#include <cstdint>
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
  struct Place {
    bool owned = false;          // this shard's line
    std::size_t first_line = 0;  // where the line first appeared
  };
  // Where the non-blank line `text`, read in file order at `line`, falls.
  // A repeated line gets the position of its first appearance, so the shard
  // that makes a card also reports its repeats, and an invalid line is
  // reported by exactly one shard.
  Place Take(const std::string& text, std::size_t line);

 private:
  // Each distinct line's first line number, with whether it is this shard's
  // in the top bit: one word a line, as lists run to millions of lines.
  static constexpr std::uint64_t kOwned = std::uint64_t{1} << 63;
  Shard shard_;
  std::unordered_map<std::string, std::uint64_t> seen_;
};

}  // namespace gc::cli
