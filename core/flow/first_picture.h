// The first picture a window shows for a name, made without a host: the
// card the headless renderer writes and the golden-card check recomputes.
#pragma once

#include <string>

#include "core/base/canvas.h"
#include "core/flow/form1.h"

namespace gc {

// A window with fresh state whose prompt answers `name`. The clock stands
// still (it only names saved files, never changes pixels), nothing yields
// and nothing is written; `fonts` (may be null) draw a caption beyond
// printable ASCII. Large (three canvases): keep it on the heap.
struct HeadlessWindow {
  explicit HeadlessWindow(const std::string& name, FontShelf* fonts = nullptr) : prompt({name}) {
    form.fonts = fonts;
  }
  ScriptedPrompt prompt;
  FixedClock clock;
  NoEvents events;
  NullFiles files;
  Form1 form{Services{clock, events, prompt, files, ""}};
};

// Picture1 after start-up with the viewer typing `name`. A name the prompt
// refuses is asked again and the script then cancels, so the picture is the
// empty name's: callers check names first (CheckName). `year` is the one
// the caption wishes for; `scan_ahead` lets a second core compute the scan's
// colours ahead (the same picture, sooner). `fonts` draw a caption beyond
// printable ASCII (without them such a caption throws FontError).
Canvas FirstPicture(const std::string& name, int year = kDefaultYear, bool scan_ahead = false,
                    FontShelf* fonts = nullptr);

// The same card drawn again at `scale` (kMinScale to kMaxScale) times the
// size on a ScaledCanvas: every decision that reads pixels is Picture1's,
// as in the card itself. Without `caption`, the big picture has no caption
// (for a host that sets the caption as text of its own).
Canvas FirstPictureScaled(const std::string& name, int scale, int year = kDefaultYear,
                          bool caption = true, bool scan_ahead = false, FontShelf* fonts = nullptr);

}  // namespace gc
