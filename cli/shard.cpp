/*
 * Parses the --shard value and gives each distinct line of a list to one shard by the order in
 * which lines first appear. Take must see every line in file order, because the map's size is the
 * position.
 */
#include "cli/shard.h"

namespace gc::cli {
namespace {

std::optional<std::size_t> Decimal(std::string_view digits) {
  // Seven digits keep the value below 10^7, so it cannot overflow; ParseShard then rejects values
  // above kMaxShards.
  if (digits.empty() || digits.size() > 7) return std::nullopt;  // kMaxShards has 7 digits
  std::size_t v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::size_t>(c - '0');
  }
  return v;
}

}  // namespace

std::optional<Shard> ParseShard(std::string_view text) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto k = Decimal(text.substr(0, slash));
  const auto n = Decimal(text.substr(slash + 1));
  if (!k || !n || *n < 1 || *n > kMaxShards || *k >= *n) return std::nullopt;
  return Shard{*k, *n};
}

ShardFilter::Place ShardFilter::Take(const std::string& text, std::size_t line) {
  // A new line's position is the number of distinct lines before it.
  const bool owned = seen_.size() % shard_.count == shard_.index;
  // try_emplace keeps a repeated text's first entry, so its owner bit and first line come back
  // unchanged.
  const auto it = seen_.try_emplace(text, (owned ? kOwned : 0) | (line & ~kOwned)).first;
  return {(it->second & kOwned) != 0, static_cast<std::size_t>(it->second & ~kOwned)};
}

}  // namespace gc::cli
