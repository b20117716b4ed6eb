// The picture record: everything one picture is made with. The picture
// state, the shared generator, the two canvases and the surface the picture
// is shown on, and the two things a picture asks of its host while it is
// made: the clock its file name is read from, and the per-row yield.
// Every procedure of a picture gets the record explicitly.
#pragma once

#include <vector>

#include "core/base/canvas.h"
#include "core/base/rng.h"
#include "core/base/scaled_canvas.h"
#include "core/picture/clock.h"
#include "core/picture/events.h"
#include "core/picture/picture_state.h"

namespace gc {

class FontShelf;

// Layout of the surface the picture is shown on (the window's client area),
// in pixels.
inline constexpr int kCanvasWidth = 700, kCanvasHeight = 525;
inline constexpr int kPicture1Left = 32, kPicture1Top = 24;
inline constexpr int kClientWidth = 764, kClientHeight = 665;

// The year the caption wishes a happy new year for. Hosts may offer another
// (the command line's --year, the web page's field); the default keeps every
// byte of the card as it always was.
inline constexpr int kDefaultYear = 2011;
inline constexpr int kMinYear = 1, kMaxYear = 9999;

struct Picture {
  Picture(Clock& c, EventPump& e) : clock(c), events(e) {
    // The surface's text (the caption's mark) shows white on its black.
    surface.fore_color = 0xFFFFFF;
  }

  PictureState st;
  Rng rnd;
  Canvas Picture1{kCanvasWidth, kCanvasHeight};
  Canvas Picture2{kCanvasWidth, kCanvasHeight};
  Canvas surface{kClientWidth, kClientHeight};  // the client area the picture is shown on
  Clock& clock;
  EventPump& events;

  // Set by "exit"; the host's event pump then ends the program at once by
  // throwing ProgramEnd out of the yield.
  bool end_requested = false;
  // Button handlers entered so far: the scan notices one run in its yield.
  unsigned handlers_run = 0;
  // The scan may compute the next row's colours on a second core while it
  // draws a row's figures (the same picture, sooner; where the build has
  // threads).
  bool scan_ahead = false;

  // Set by the host before the picture is made; kMinYear to kMaxYear.
  int caption_year = kDefaultYear;

  // Where the host wants the picture drawn again at a larger scale: every
  // figure, ornament and (with big_caption) the caption is drawn on it too,
  // after the same one on Picture1. Everything that reads pixels still reads
  // Picture1. Owned by the host; null for the card alone.
  ScaledCanvas* big = nullptr;
  bool big_caption = true;

  // The fonts a caption beyond printable ASCII is drawn with (see
  // core/base/shaped_text.h), shared by the host's pictures; null for a host
  // without them, whose captions must then be printable ASCII.
  FontShelf* fonts = nullptr;
  // Set when the caption is printed: the code points no font has, drawn as
  // boxes, each once, for the host to tell the viewer.
  std::vector<char32_t> missing_glyphs;
};

// Unwinds every unfinished procedure when the program ends mid-picture. Not a
// RuntimeError, so no procedure that skips failures stops it.
struct ProgramEnd {};

}  // namespace gc
