// The card's side of the web page, run in a Web Worker: one window record
// for the life of the page, its services plugged into the picture flow as
// the desktop window plugs in its own. The page calls in through the
// functions below (worker_loop.js); everything flows back as messages.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/name_words.h"
#include "core/base/numbers.h"
#include "core/flow/flow.h"
#include "core/flow/run_handler.h"
#include "core/overlays/overlays.h"
#include "web/page_services.h"
#include "web/warm_up.h"

namespace gc::web {
namespace {

// Pictures of a card in progress, 30 a second: each is a copy of the whole
// canvas, converted, posted and painted by the page, and at 60 a second they
// took a quarter of a short card's time.
constexpr double kFrameIntervalMs = 1000.0 / 30;

// The page shows the card at the screen's density: its canvas has `scale`
// device pixels a side for each pixel of the card. Above 3 the page asks
// for 3 (page.js says why).
constexpr int kMaxPageScale = 3;

struct PageWindow {
  PageWindow() { events.Attach(form); }
  PageClock clock;
  FramePoster events{kFrameIntervalMs};
  PagePrompt prompt;
  MemoryFiles files;
  // Saves are named by the picture's stem alone; the page downloads them.
  Form1 form{Services{clock, events, prompt, files, ""}};
  // The card drawn again at the page's scale, when that is above 1: the
  // page is shown this one; every decision is still Picture1's.
  std::unique_ptr<gc::ScaledCanvas> big;
  // The share of the big canvas's rows this worker draws: part `part` of
  // `parts` (the page's other workers make the same cards and draw the
  // rest).
  int part = 0, parts = 1;
  bool started = false;
  bool ended = false;  // a failure reached a button handler
};

PageWindow& Window() {
  static auto* window = new PageWindow;  // lives as long as the page
  return *window;
}

// Draws the next cards at `scale` (1 to kMaxPageScale; anything else is
// 1): a big canvas of that scale is kept, drawn in this worker's share of
// its rows, or none at 1.
void SetScale(PageWindow& w, int scale) {
  if (scale < 2 || scale > kMaxPageScale) {
    w.big.reset();
  } else if (!w.big || w.big->scale() != scale) {
    w.big.reset();  // the old one's memory first
    w.big = std::make_unique<gc::ScaledCanvas>(w.form.Picture1.width(), w.form.Picture1.height(), scale);
    const int rows = w.form.Picture1.height() * scale;
    w.big->KeepRows(rows * w.part / w.parts, rows * (w.part + 1) / w.parts);
  }
  w.form.big = w.big.get();
}

// A failure that reaches a button handler ends the program, as on the
// desktop: the page shows the report and this window takes no more work.
bool RunHandler(PageWindow& w, FormHandler handler) {
  const auto status =
      gc::RunHandler(w.form, handler, [](const RuntimeError& e) { PostFailure(e.number, e.what()); });
  if (status) w.ended = true;
  return !status;
}

// Ends a warm-up card's scan after its first rows, as a handler moving the
// row counter would.
class FirstRowsOnly final : public EventPump {
 public:
  explicit FirstRowsOnly(int rows) : left_(rows) {}
  void Watch(PictureState& s) { s_ = &s; }
  void DoEvents() override {
    if (left_-- == 0) s_->j = s_->vis;
  }

 private:
  PictureState* s_ = nullptr;
  int left_;
};

// Drawn on `big` too, where the page's cards will be: their scaled drawing
// is then optimised as well.
void WarmUpCard(const char* name, ScaledCanvas* big) {
  FixedClock clock;
  FirstRowsOnly events(kWarmUpRows);
  ScriptedPrompt prompt({name});
  NullFiles files;
  auto form = std::make_unique<Form1>(Services{clock, events, prompt, files, ""});
  form->big = big;
  events.Watch(form->st);
  Form_Load(*form);
}

}  // namespace
}  // namespace gc::web

using gc::web::PageWindow;
using gc::web::Window;

extern "C" {

// Makes the card for the name the page's form sent (UTF-8, `size` bytes)
// with the caption's year as typed (`year_size` bytes; none for the card's
// own), begun at the given local time: the window's first picture at
// start-up, a "repeat" after that. A name or year the prompt refuses is
// reported and draws nothing. `scale` is the page's density (1 to 3): the
// page is shown the card drawn that many times larger. Returns 1 when a
// card was made.
EMSCRIPTEN_KEEPALIVE int gc_card(const char* utf8, int size, const char* year_text, int year_size,
                                 int year, int month, int day, int hour, int minute, int second,
                                 int scale) {
  const double start_ms = emscripten_get_now();
  PageWindow& w = Window();
  if (w.ended) return 0;
  const std::string name(utf8, static_cast<std::size_t>(size));
  const std::string_view typed_year(year_text, static_cast<std::size_t>(year_size));
  const std::optional<int> caption_year =
      typed_year.empty() ? std::optional<int>(gc::kDefaultYear) : gc::ParseYear(typed_year);
  const gc::NameCheck check = gc::CheckName(name);
  if (!check.ok || !caption_year) {
    gc::web::PostRejected(!check.ok ? gc::Quote(name) + ": " + gc::DescribeProblem(check)
                                    : "the year must be a whole number from 1 to 9999");
    return 0;
  }
  w.form.caption_year = *caption_year;
  gc::web::SetScale(w, scale);
  w.clock.Set(gc::LocalTime{year, month, day, hour, minute, second, 0});
  w.prompt.Answer(name);
  w.events.Restart();
  bool made;
  if (!w.started) {
    w.started = true;
    gc::Form_Load(w.form);  // start-up skips failures itself
    made = true;
  } else {
    made = gc::web::RunHandler(w, gc::Command5_Click);
  }
  if (!made) return 0;
  w.events.Flush(static_cast<int>(w.form.st.vis) + 1);
  gc::web::PostDone(w.events.frames_posted(), emscripten_get_now() - start_ms,
                    w.form.st.t + gc::GreetingText(w.form.caption_year),
                    w.big && w.part == 0 ? &w.form.Picture1 : nullptr);
  return 1;
}

// Warm-up step `step` of gc_warm_up_steps(), run while the page waits for a
// name: the engine starts on quick baseline code and swaps in optimised
// code for what ran hot, so the card the person asks for is made at full
// speed from its first row. The first rows of a card of every kind: a
// whole card of one kind optimises shared code for that kind alone (a
// later card of another kind was a third slower). The first step also sets
// up the page's window, with the memory its first card would otherwise take
// fresh from the system (page faults of a few milliseconds a picture), and
// the frame buffers and their conversion. The cards go round twice: in the
// first round the engine's first optimised code for the row stages guessed
// their callees from the cards so far and was thrown away at the next kind,
// so the row stages were still on baseline code after one round (with the
// worker alone in a page, the first card was a fifth slower than a second).
EMSCRIPTEN_KEEPALIVE int gc_warm_up_steps() { return 2 * static_cast<int>(gc::web::kWarmUpNames.size()); }

//
// At a scale above 1 (gc_density) the warm-up cards are drawn on the
// window's big canvas too, so that the scaled figures are optimised as
// well; the page was shown what it holds, and the next card clears it.
EMSCRIPTEN_KEEPALIVE void gc_warm_up(int step) {
  PageWindow& w = Window();
  if (step == 0) {
    w.events.WarmUp();
    gc::web::PrepareFrames(w.form.Picture1.width(), w.form.Picture1.height());
  }
  const auto& names = gc::web::kWarmUpNames;
  gc::web::WarmUpCard(names.at(static_cast<std::size_t>(step) % names.size()), w.big.get());
}

// The page's density, told before the first card: the warm-up draws at it
// too, and the window's big canvas is made ahead. Where the page makes its
// cards in several workers (`parts`, 1 to 8), this one draws share `part`
// of the big canvas's rows; each makes the whole card itself (every
// decision is the card's), so each share comes out as the whole picture's.
EMSCRIPTEN_KEEPALIVE void gc_density(int scale, int part, int parts) {
  PageWindow& w = Window();
  if (parts >= 1 && parts <= 8 && part >= 0 && part < parts) w.part = part, w.parts = parts;
  w.big.reset();
  gc::web::SetScale(w, scale);
}

// "save": writes the picture as the desktop save does and posts the file.
EMSCRIPTEN_KEEPALIVE int gc_save() {
  PageWindow& w = Window();
  if (w.ended || !w.started) return 0;
  if (!gc::web::RunHandler(w, gc::Command3_Click)) return 0;
  gc::web::PostSaved(w.files.path(), w.files.bytes());
  return 1;
}

}  // extern "C"
