/*
 * Runs card jobs on a pool of worker threads. Each worker takes the next job index from a shared
 * atomic counter, makes the card and writes it through its own DiskFiles. Failures are collected
 * under a mutex, while successes only bump an atomic count. The calling thread waits on a
 * condition variable, reporting progress every 100 ms, until the last worker leaves; it then joins
 * the workers and builds the result.
 */
#include "system/disk_files.h"
#include "cli/batch.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "card/card_file.h"
#include "core/base/name_words.h"
#include "core/flow/files.h"

namespace gc::cli {

BatchResult RunBatch(const std::vector<CardJob>& jobs, Format format, unsigned threads,
                     const std::atomic<bool>& stop,
                     const std::function<void(std::size_t done)>& progress) {
  // Wraps CardFile with the default settings into a maker and hands over to the general overload.
  const CardMaker still = [format](const std::string& name) { return card::CardFile(name, format); };
  return RunBatch(jobs, still, threads, stop, progress);
}

BatchResult RunBatch(const std::vector<CardJob>& jobs, const CardMaker& make, unsigned threads,
                     const std::atomic<bool>& stop,
                     const std::function<void(std::size_t done)>& progress) {
  // `done` counts written cards and is read by the progress loop without taking the mutex.
  std::atomic<std::size_t> next{0}, done{0};
  std::mutex mutex;
  std::condition_variable finished_cv;
  unsigned running = 0;
  std::vector<std::string> failures;

  auto work = [&] {
    DiskFiles files;
    for (;;) {
      if (stop.load()) break;
      // fetch_add gives each index to exactly one worker; an index past the end means the list is
      // used up.
      const std::size_t k = next.fetch_add(1);
      if (k >= jobs.size()) break;
      std::string why;
      try {
        const FileResult r = files.WriteFileAtomically(jobs[k].path, make(jobs[k].name));
        if (!r.ok()) why = "cannot write " + jobs[k].path + ": " + r.description;
      } catch (const std::exception& e) {
        // An exception from the maker becomes a failure message, so one bad card ends neither the
        // worker nor the batch.
        why = "cannot make the card for " + Quote(jobs[k].name) + ": " + e.what();
      }
      if (!why.empty()) {
        std::lock_guard lock(mutex);
        failures.push_back(std::move(why));
      } else {
        ++done;
      }
    }
    std::lock_guard lock(mutex);
    // The last worker to finish wakes the waiting caller.
    if (--running == 0) finished_cv.notify_all();
  };

  // Clamped to between 1 and the number of jobs: 8 threads for 3 jobs gives 3 workers, 0 threads
  // gives 1.
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(jobs.size(), 1))));
  std::vector<std::thread> workers;
  // Set before any worker starts, so an early finisher cannot bring it to zero while others are
  // still being created.
  running = threads;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(work);
  {
    std::unique_lock lock(mutex);
    while (!finished_cv.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
      // The lock is dropped during the progress callback so workers can record failures and exit
      // meanwhile.
      lock.unlock();
      progress(done.load());
      lock.lock();
    }
  }
  for (auto& w : workers) w.join();
  progress(done.load());

  BatchResult result;
  result.written = done.load();
  result.failures = std::move(failures);
  // A raised stop counts as an interruption only if some job was neither written nor failed.
  result.interrupted = stop.load() && result.written + result.failures.size() < jobs.size();
  return result;
}

}  // namespace gc::cli
