#include "core/render/colour_ahead.h"

#include <exception>

namespace gc {

ColourAhead::ColourAhead(double last_row)
    : last_row_(last_row), memo_(std::make_unique<ColourMemo>()), thread_([this] { Run(); }) {}

ColourAhead::~ColourAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    ++generation_;
  }
  changed_.notify_all();
  thread_.join();
}

void ColourAhead::Restart(const PictureState& s) {
  std::unique_lock lock(mutex_);
  ++generation_;  // a row in progress is dropped when it ends
  changed_.wait(lock, [this] { return !busy_; });
  state_ = s;
  row_ = s.j;
  first_ = 0;
  ready_.store(0, std::memory_order_relaxed);
  active_ = true;
  lock.unlock();
  changed_.notify_all();
}

const ColourRow& ColourAhead::Next() {
  // A row takes a fraction of a millisecond and is mostly ready or nearly
  // so: waiting for it asleep would add the wake-up to every row, so the
  // wait spins a while first.
  for (int spin = 0; spin < 4000; ++spin) {
    if (ready_.load(std::memory_order_acquire) > 0) return rooms_[first_];
    std::this_thread::yield();
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return ready_.load(std::memory_order_acquire) > 0; });
  return rooms_[first_];
}

void ColourAhead::Done() {
  {
    std::lock_guard lock(mutex_);
    first_ = (first_ + 1) % kRooms;
    ready_.fetch_sub(1, std::memory_order_relaxed);
  }
  changed_.notify_all();
}

void ColourAhead::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      return stop_ || (active_ && ready_.load(std::memory_order_relaxed) < kRooms);
    });
    if (stop_) return;
    const unsigned generation = generation_;
    ColourRow& room = rooms_[(first_ + ready_.load(std::memory_order_relaxed)) % kRooms];
    busy_ = true;
    lock.unlock();
    state_.j = row_;
    try {
      ComputeColourRow(state_, PlanOf(state_), *memo_, room);
    } catch (...) {  // (none is known) the scan's thread gets it, rather than an end
      room.n = 0;
      room.after = ScanValues::Of(state_);
      room.failure = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    if (generation == generation_) {
      ready_.fetch_add(1, std::memory_order_release);
      row_ = row_ + 1;
      // A failure ends the scan; rows beyond the last are the scan's to ask for.
      if (room.failure || !(row_ <= last_row_)) active_ = false;
    }
    changed_.notify_all();
  }
}

}  // namespace gc
