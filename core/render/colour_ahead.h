// The colour halves of the rows ahead, on a thread of their own: while the
// scan draws the figures of row j, the colours of row j + 1 are computed
// from a copy of the state. The copy evolves exactly as the state would,
// for no colour half reads what a figure or the yield between rows
// changes, unless a handler ran in that yield: then the scan starts the
// rows ahead again from the state as the handler left it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/render/colour_row.h"

namespace gc {

class ColourAhead {
 public:
  // Rows up to last_row are computed ahead (a row the scan asks for beyond
  // it, after a handler moved j, is computed when asked).
  explicit ColourAhead(double last_row);
  ~ColourAhead();  // drops the rows ahead and ends the thread
  ColourAhead(const ColourAhead&) = delete;
  ColourAhead& operator=(const ColourAhead&) = delete;

  // Drops every row computed so far and goes on from `s`, row s.j.
  void Restart(const PictureState& s);
  // The next row's colours, in order from the last restart; waits for them.
  const ColourRow& Next();
  // The row Next() gave has been drawn: its room takes a row further on.
  void Done();

 private:
  void Run();

  static constexpr int kRooms = 4;

  const double last_row_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Rooms ready from first_ on, the one being drawn included; read without
  // the lock while the scan waits for a row.
  std::atomic<int> ready_{0};
  int first_ = 0;  // written by the scan's thread, under the lock
  // Guarded by mutex_:
  bool stop_ = false;
  bool active_ = false;      // rows remain to be computed from row_
  bool busy_ = false;        // the thread works on state_ and a room now
  unsigned generation_ = 0;  // counts restarts: a row of an older one is dropped
  // Owned by the thread while busy_, by Restart otherwise:
  double row_ = 0;
  PictureState state_;
  std::unique_ptr<ColourMemo> memo_;
  ColourRow rooms_[kRooms];
  std::thread thread_;
};

}  // namespace gc
