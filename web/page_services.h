// The services the picture flow talks to, as the web page's worker provides
// them: the page's local clock, the name the page's form sent, finished
// frames posted to the page at each per-row yield, and files kept in memory
// for the page to download.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/flow/files.h"
#include "core/flow/prompt.h"
#include "core/picture/clock.h"
#include "core/picture/events.h"
#include "core/picture/picture.h"

namespace gc::web {

// The browser's local time, read by the page when the name was entered.
class PageClock final : public Clock {
 public:
  void Set(const LocalTime& t) { now_ = t; }
  LocalTime Now() override { return now_; }

 private:
  LocalTime now_;
};

// The page asks for the name in its own form and checks it first; the flow's
// prompt then answers that name. A second question for the same card means
// the flow refused a name the check passed: it is cancelled (the empty name).
class PagePrompt final : public Prompt {
 public:
  void Answer(std::string name) { answer_ = std::move(name); }
  std::string Ask(const std::string& message, int, int) override;
  void ShowMessage(const std::string& text) override;

 private:
  std::optional<std::string> answer_;
};

// Sends the picture to the page as RGBA rows: at a per-row yield when at
// least one display frame has passed since the last one, and on Flush(). A
// frame carries the band of rows that changed since the one before; the
// first after Restart() carries them all. The picture shown is Picture1, or
// where the picture has a big canvas (the card at the screen's density),
// that one.
class FramePoster final : public EventPump {
 public:
  explicit FramePoster(double min_interval_ms) : min_interval_ms_(min_interval_ms) {}
  void Attach(Picture& picture) { picture_ = &picture; }
  void DoEvents() override;
  // Posts the picture as it is now, with the number of rows finished.
  void Flush(int rows_done);
  // Makes the page's copy of the picture and runs a frame's conversion
  // without posting it, ahead of the first card: no card pays for the
  // copy's memory, and the engine has optimised the conversion by then.
  void WarmUp();
  // The page's canvas is to be drawn afresh: the next frame is whole.
  void Restart() { whole_ = true; }
  int frames_posted() const { return frames_; }

 private:
  // The canvas shown: the big one with every figure so far drawn, or Picture1.
  const Canvas& Shown();
  // Makes the page's copy of the picture, at the shown canvas's size.
  void Prepare(const Canvas& c);
  // Brings the page's copy up to date; the band of rows that changed.
  std::pair<int, int> Convert(const Canvas& c);

  Picture* picture_ = nullptr;
  std::vector<std::uint32_t> rgba_;  // the picture as the page has it
  int width_ = 0;                     // its width
  bool whole_ = true;
  double min_interval_ms_;
  double last_post_ms_ = -1e300;
  int frames_ = 0;
};

// Keeps the last file written, for the page to download.
class MemoryFiles final : public Files {
 public:
  FileResult CreateFolder(const std::string&) override { return {}; }
  FileResult WriteFileAtomically(const std::string& path,
                                 const std::vector<std::uint8_t>& bytes) override {
    path_ = path;
    bytes_ = bytes;
    return {};
  }
  const std::string& path() const { return path_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::string path_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace gc::web

namespace gc::web {

// Messages to the page (see worker_loop.js for their handling there).
// Rows top .. top + height - 1 of a picture whole_height rows high, drawn
// `scale` times the card's size. A buffer the pool lacks is made the size
// of the whole picture at scale 1, of the band alone above (a whole big
// picture a frame would take tens of megabytes a second).
void PostFrame(const std::uint32_t* rgba, int width, int top, int height, int rows_done, int whole_height,
               int scale);
// The pool's buffers for frames of a width x height picture, made ready
// ahead: a new one costs a few milliseconds of page faults, which a card
// would otherwise pay at every frame.
void PrepareFrames(int width, int height);
// The card is finished; `caption` is the line printed on it, which the page
// gives the canvas as its text alternative. When the page was shown a big
// canvas, `card` is Picture1 (the card itself, for sharing), else null.
void PostDone(int frames, double worker_ms, const std::string& caption, const Canvas* card);
void PostRejected(const std::string& reason);
void PostSaved(const std::string& file_name, const std::vector<std::uint8_t>& bytes);
void PostMessageBox(const std::string& text);
void PostFailure(int number, const std::string& description);

}  // namespace gc::web
