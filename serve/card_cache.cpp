/*
 * Keeps finished files in a list ordered by last use, with a hash index into that list, all under
 * one mutex. Find moves a hit to the front, and Insert evicts from the back until the summed cost
 * is within the limit.
 */
#include "serve/card_cache.h"

namespace gc::serve {

std::size_t CardCache::Cost(const std::string& key, const CardBytes& file) {
  // The list node, the index's node and the strings' own heap blocks.
  constexpr std::size_t kBookkeeping = 256;
  // The key is counted twice, once in the list entry and once in the index. Example: a 1000-byte
  // file with a 66-byte tag, type "image/png" and a 20-byte key costs 1000 + 66 + 9 + 40 + 256 =
  // 1371.
  return file.bytes.size() + file.etag.size() + file.content_type.size() + 2 * key.size() + kBookkeeping;
}

std::shared_ptr<const CardBytes> CardCache::Find(const std::string& key) {
  const std::lock_guard lock(mutex_);
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing keeps the iterator stored in the index valid, so the index needs no update.
  order_.splice(order_.begin(), order_, it->second);
  return it->second->file;
}

void CardCache::Insert(const std::string& key, std::shared_ptr<const CardBytes> file) {
  const std::size_t cost = Cost(key, *file);
  const std::lock_guard lock(mutex_);
  // The old entry leaves first, so its cost leaves the total; a file too large for the limit
  // therefore also drops the one it would have replaced.
  if (const auto it = index_.find(key); it != index_.end()) {
    bytes_ -= it->second->cost;
    order_.erase(it->second);
    index_.erase(it);
  }
  if (cost > max_bytes_) return;
  order_.push_front({key, std::move(file), cost});
  index_.emplace(key, order_.begin());
  bytes_ += cost;
  // The new entry costs at most the limit, so eviction stops before it reaches that entry at the
  // front.
  while (bytes_ > max_bytes_) {
    const Entry& last = order_.back();
    bytes_ -= last.cost;
    index_.erase(last.key);
    order_.pop_back();
  }
}

std::size_t CardCache::bytes() const {
  const std::lock_guard lock(mutex_);
  return bytes_;
}

std::size_t CardCache::entries() const {
  const std::lock_guard lock(mutex_);
  return order_.size();
}

}  // namespace gc::serve
