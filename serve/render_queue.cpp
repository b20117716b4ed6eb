/*
 * Runs card renders on a fixed pool of threads fed from a bounded deque. Request queues a job and
 * records its callback in askers_ under the key; a later Request for the same key only appends its
 * callback, so one render serves every asker. A worker pops a job, runs make outside the lock and
 * caches the result. It then takes every callback for the key and calls each one. Stop empties the
 * deque, fails the askers of those jobs and joins the workers.
 */
#include "serve/render_queue.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <exception>

namespace gc::serve {
namespace {

// Renders run a little behind the threads that answer requests, so a
// cached card is answered at once even while every core is painting.
void LowerThisThreadsPriority() {
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
}

}  // namespace

RenderQueue::RenderQueue(unsigned threads, std::size_t max_waiting, CardCache& cache, Metrics& metrics)
    : cache_(cache), metrics_(metrics), max_waiting_(max_waiting) {
  for (unsigned k = 0; k < threads; ++k) threads_.emplace_back([this] { Work(); });
}

RenderQueue::~RenderQueue() { Stop(); }

RenderQueue::Taken RenderQueue::Request(const std::string& key, Make make, Done done) {
  std::unique_lock lock(mutex_);
  // This is checked first, so a key that is already waiting or running is joined rather than made
  // twice or shed.
  if (const auto it = askers_.find(key); it != askers_.end()) {
    it->second.push_back(std::move(done));
    return Taken::Joined;
  }
  // Made between the caller's look into the cache and now.
  if (auto file = cache_.Find(key)) {
    // The lock is released before `done` runs, so a callback that calls back into this queue does
    // not block on the mutex.
    lock.unlock();
    done(std::move(file), {});
    return Taken::Cached;
  }
  // When a request is shed, `done` is neither stored nor called, so the caller must send its own
  // answer.
  if (stopping_ || waiting_.size() >= max_waiting_) return Taken::Shed;
  askers_[key].push_back(std::move(done));
  waiting_.push_back({key, std::move(make)});
  lock.unlock();
  wake_.notify_one();
  return Taken::Queued;
}

std::size_t RenderQueue::waiting() const {
  const std::lock_guard lock(mutex_);
  return waiting_.size();
}

std::size_t RenderQueue::running() const {
  const std::lock_guard lock(mutex_);
  return running_;
}

void RenderQueue::Stop() {
  std::deque<Job> dropped;
  std::vector<std::vector<Done>> orphans;
  {
    const std::lock_guard lock(mutex_);
    // A second call, such as the destructor's after an explicit Stop, does nothing once the
    // threads are joined.
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
    dropped.swap(waiting_);
    for (const Job& job : dropped) {
      orphans.push_back(std::move(askers_[job.key]));
      askers_.erase(job.key);
    }
  }
  wake_.notify_all();
  for (auto& asked : orphans)
    for (auto& done : asked) done(nullptr, kShuttingDown);
  for (auto& t : threads_) t.join();
  threads_.clear();
}

void RenderQueue::Work() {
  LowerThisThreadsPriority();
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      // The deque can only be empty here when stopping_ is set, so the thread exits instead of
      // waiting again.
      if (waiting_.empty()) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
      ++running_;
    }
    std::shared_ptr<const CardBytes> file;
    std::string error;
    const auto start = std::chrono::steady_clock::now();
    try {
      file = job.make();
    } catch (const std::exception& e) {
      error = e.what();
    }
    metrics_.ObserveRender(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The file goes into the cache before the askers are taken. A Request in between still finds
    // the askers entry and joins, and a Request after finds the cache, so no request starts a
    // second render.
    if (file) cache_.Insert(job.key, file);
    std::vector<Done> asked;
    {
      const std::lock_guard lock(mutex_);
      asked = std::move(askers_[job.key]);
      askers_.erase(job.key);
      --running_;
    }
    for (auto& done : asked) done(file, error);
  }
}

}  // namespace gc::serve
