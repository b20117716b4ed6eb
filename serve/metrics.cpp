/*
 * Keeps the service's counters and writes them out as Prometheus exposition text. Request counts
 * and the render histogram share one mutex, so CountRequest, ObserveRender, renders and Text
 * serialise on it. The cache, shed and refused-connection counters are relaxed atomics, read
 * without the mutex. Text also takes a Gauges value filled by the caller, since those numbers live
 * in other objects.
 */
#include "serve/metrics.h"

#include <cstdio>

namespace gc::serve {
namespace {

// Writes one sample line: the series, a space, the value and a newline. %.17g gives enough digits
// for the double to read back exactly.
void Sample(std::string& out, const std::string& series, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " %.17g\n", value);
  out += series;
  out += buf;
}

// Writes the HELP and TYPE comment lines that come before a metric's samples.
void Help(std::string& out, const char* name, const char* type, const char* help) {
  out += std::string("# HELP ") + name + ' ' + help + "\n# TYPE " + name + ' ' + type + '\n';
}

}  // namespace

// The map key keeps `route` as a string_view, so the text it points at must outlive this object.
// Each (route, status) pair gets its own series, which starts at zero on first use.
void Metrics::CountRequest(const char* route, unsigned status) {
  const std::lock_guard lock(mutex_);
  ++requests_[{route, status}];
}

void Metrics::ObserveRender(double seconds) {
  const std::lock_guard lock(mutex_);
  // Buckets are cumulative: a sample raises every bucket whose bound is at least the sample. A 0.3
  // s render raises the 0.5, 1, 2, 5, 10, 20 and 60 buckets and leaves 0.05, 0.1 and 0.2 alone.
  for (std::size_t k = 0; k < kRenderBuckets.size(); ++k)
    if (seconds <= kRenderBuckets[k]) ++render_buckets_[k];
  ++render_count_;
  render_sum_ += seconds;
}

std::uint64_t Metrics::renders() const {
  const std::lock_guard lock(mutex_);
  return render_count_;
}

std::string Metrics::Text(const Gauges& gauges) const {
  std::string out;
  const std::lock_guard lock(mutex_);
  Help(out, "greetcard_http_requests_total", "counter", "HTTP requests answered, by route and status.");
  // std::map iterates in (route, status) order, so the series come out in the same order on every
  // scrape.
  for (const auto& [key, count] : requests_)
    Sample(out, "greetcard_http_requests_total{route=\"" + std::string(key.first) + "\",status=\"" + std::to_string(key.second) + "\"}",
           static_cast<double>(count));
  Help(out, "greetcard_render_seconds", "histogram", "Time to make one card file, encoding included.");
  for (std::size_t k = 0; k < kRenderBuckets.size(); ++k) {
    char le[32];
    std::snprintf(le, sizeof le, "%g", kRenderBuckets[k]);
    Sample(out, std::string("greetcard_render_seconds_bucket{le=\"") + le + "\"}",
           static_cast<double>(render_buckets_[k]));
  }
  // The +Inf bucket is the total count, which also takes in renders slower than the last bound.
  Sample(out, "greetcard_render_seconds_bucket{le=\"+Inf\"}", static_cast<double>(render_count_));
  Sample(out, "greetcard_render_seconds_sum", render_sum_);
  Sample(out, "greetcard_render_seconds_count", static_cast<double>(render_count_));
  Help(out, "greetcard_cache_hits_total", "counter", "Card requests answered from the cache.");
  Sample(out, "greetcard_cache_hits_total", static_cast<double>(cache_hits_.load()));
  Help(out, "greetcard_cache_misses_total", "counter", "Card requests not found in the cache.");
  Sample(out, "greetcard_cache_misses_total", static_cast<double>(cache_misses_.load()));
  Help(out, "greetcard_cache_bytes", "gauge", "Bytes the card cache holds, bookkeeping included.");
  Sample(out, "greetcard_cache_bytes", static_cast<double>(gauges.cache_bytes));
  Help(out, "greetcard_cache_entries", "gauge", "Card files the cache holds.");
  Sample(out, "greetcard_cache_entries", static_cast<double>(gauges.cache_entries));
  Help(out, "greetcard_render_queue_length", "gauge", "Renders waiting for a render thread.");
  Sample(out, "greetcard_render_queue_length", static_cast<double>(gauges.queue_length));
  Help(out, "greetcard_renders_running", "gauge", "Renders on a render thread now.");
  Sample(out, "greetcard_renders_running", static_cast<double>(gauges.renders_running));
  Help(out, "greetcard_requests_shed_total", "counter", "Card requests refused with 503 because the render queue was full.");
  Sample(out, "greetcard_requests_shed_total", static_cast<double>(shed_.load()));
  Help(out, "greetcard_connections", "gauge", "Open client connections.");
  Sample(out, "greetcard_connections", static_cast<double>(gauges.connections));
  Help(out, "greetcard_connections_refused_total", "counter", "Connections closed at once because the cap was reached.");
  Sample(out, "greetcard_connections_refused_total", static_cast<double>(refused_connections_.load()));
  return out;
}

}  // namespace gc::serve
