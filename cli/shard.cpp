#include "cli/shard.h"

namespace gc::cli {
namespace {

std::optional<std::size_t> Decimal(std::string_view digits) {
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

bool ShardFilter::Owns(const std::string& text) {
  const auto [it, fresh] = position_.emplace(text, position_.size());
  (void)fresh;
  return it->second % shard_.count == shard_.index;
}

}  // namespace gc::cli
