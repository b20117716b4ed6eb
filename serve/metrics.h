// The service's counters, given out in the Prometheus text format at
// /metrics. Safe to update from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace gc::serve {

// What the counters cannot know themselves, read when /metrics is asked for.
struct Gauges {
  std::size_t cache_bytes = 0, cache_entries = 0;
  std::size_t queue_length = 0;  // renders waiting for a thread
  std::size_t renders_running = 0;
  std::size_t connections = 0;
};

class Metrics {
 public:
  // `route` is one of a few fixed words (the route table's), never text from
  // the request, so the number of series stays bounded.
  void CountRequest(const char* route, unsigned status);
  void ObserveRender(double seconds);
  void CountCacheHit() { cache_hits_.fetch_add(1, std::memory_order_relaxed); }
  void CountCacheMiss() { cache_misses_.fetch_add(1, std::memory_order_relaxed); }
  void CountShed() { shed_.fetch_add(1, std::memory_order_relaxed); }
  void CountRefusedConnection() { refused_connections_.fetch_add(1, std::memory_order_relaxed); }

  std::uint64_t renders() const;
  std::string Text(const Gauges& gauges) const;

  // Upper bounds of the render time histogram's buckets, in seconds.
  static constexpr std::array<double, 10> kRenderBuckets = {0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 60};

 private:
  mutable std::mutex mutex_;
  std::map<std::pair<std::string_view, unsigned>, std::uint64_t> requests_;
  std::array<std::uint64_t, kRenderBuckets.size()> render_buckets_{};
  std::uint64_t render_count_ = 0;
  double render_sum_ = 0;
  std::atomic<std::uint64_t> cache_hits_{0}, cache_misses_{0}, shed_{0}, refused_connections_{0};
};

}  // namespace gc::serve
