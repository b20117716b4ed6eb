// Finished card files by key, the least recently used dropped first once
// their bytes pass the limit. Safe to use from any thread.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "serve/card_bytes.h"

namespace gc::serve {

class CardCache {
 public:
  explicit CardCache(std::size_t max_bytes) : max_bytes_(max_bytes) {}

  // The file for `key`, now the most recently used, or nullptr.
  std::shared_ptr<const CardBytes> Find(const std::string& key);
  // Keeps `file` under `key` (replacing what was there), then drops the
  // least recently used files until the total is within the limit. A file
  // larger than the whole limit is not kept.
  void Insert(const std::string& key, std::shared_ptr<const CardBytes> file);

  // What the cache holds: its files' bytes and bookkeeping.
  std::size_t bytes() const;
  std::size_t entries() const;

 private:
  struct Entry {
    std::string key;
    std::shared_ptr<const CardBytes> file;
    std::size_t cost;
  };
  static std::size_t Cost(const std::string& key, const CardBytes& file);

  const std::size_t max_bytes_;
  mutable std::mutex mutex_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
};

}  // namespace gc::serve
