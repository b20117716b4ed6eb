// The render threads: cards are made on at most `threads` threads, at most
// `max_waiting` renders wait for one, and a card asked for again while it is
// being made (or waits) is made once and handed to every asker.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "serve/card_bytes.h"
#include "serve/card_cache.h"
#include "serve/metrics.h"

namespace gc::serve {

// The error given to askers whose render was dropped by Stop().
inline constexpr const char* kShuttingDown = "the service is shutting down";

class RenderQueue {
 public:
  // Called once, on a render thread: the file, or nullptr and why not.
  using Done = std::function<void(std::shared_ptr<const CardBytes> file, const std::string& error)>;
  using Make = std::function<std::shared_ptr<const CardBytes>()>;

  RenderQueue(unsigned threads, std::size_t max_waiting, CardCache& cache, Metrics& metrics);
  ~RenderQueue();  // Stop()
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  enum class Taken { Queued, Joined, Cached, Shed };
  // Asks for the file under `key`. Cached: already made, `done` has run on
  // this thread. Joined: the same card is being made or waits, and `done`
  // runs when it is ready. Queued: `make` runs on a render thread, then
  // `done`. Shed: the queue is full or stopping, `done` is dropped.
  Taken Request(const std::string& key, Make make, Done done);

  // Renders still waiting and running now.
  std::size_t waiting() const;
  std::size_t running() const;

  // Drops the renders still waiting (their askers get an error) and joins
  // the threads once their renders in hand are done.
  void Stop();

 private:
  struct Job {
    std::string key;
    Make make;
  };
  void Work();

  CardCache& cache_;
  Metrics& metrics_;
  const std::size_t max_waiting_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;
  std::unordered_map<std::string, std::vector<Done>> askers_;  // by key: waiting or running
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace gc::serve
