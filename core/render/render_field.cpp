// The raster scan: clears the canvas, draws the brush parameters and runs
// the per-pixel stages over all 701 x 526 positions, row by row: each row's
// colour halves first, then its figures in order.
#include <exception>
#include <memory>

#include "core/params/params.h"
#if GC_SCAN_AHEAD
#include "core/render/colour_ahead.h"
#endif
#include "core/render/colour_row.h"
#include "core/render/render.h"
#include "core/render/stages.h"

namespace gc {
namespace {

// The figures of a row in order, from its colours; then the failure that
// ended the row, if one did.
// A call of its own: a WebAssembly engine swaps in its optimised code only
// between calls, and a card is one long scan.
[[gnu::noinline]] void DrawFigureRow(Picture& f, const RowPlan& plan, const ColourRow& row) {
  (f.big ? plan.brush.big_figures : plan.brush.figures)(f, row);
  row.after.Into(f.st);  // i, and what the colour halves left, as after the scan's own loop
  if (row.failure) std::rethrow_exception(row.failure);
}

// One row: its colours, then its figures; a call of its own for the same
// reason. Called from a frame that has buffers to free on the way out, and
// WebAssembly's exceptions are JavaScript's: each such call goes out to
// JavaScript and back, so the row makes one such call rather than three.
[[gnu::noinline]] void ScanRow(Picture& f, ColourMemo& memo, ColourRow& row) {
  f.events.DoEvents();
  const RowPlan plan = PlanOf(f.st);
  ComputeColourRow(f.st, plan, memo, row);
  DrawFigureRow(f, plan, row);
}

// Each row's colours, then its figures, on this thread.
void ScanOnOneCore(Picture& f, double last_row) {
  PictureState& s = f.st;
  auto memo = std::make_unique<ColourMemo>();  // the row's arrays: too big for a stack
  ColourRow row;
  for (; s.j <= last_row; s.j = s.j + 1) ScanRow(f, *memo, row);
}

#if GC_SCAN_AHEAD
// The rows' colours on a second core, ahead of the figures drawn here; a
// handler run in a yield restarts them from the state it left.
void ScanWithColoursAhead(Picture& f, double last_row) {
  PictureState& s = f.st;
  ColourAhead ahead(last_row);
  ahead.Restart(s);
  for (; s.j <= last_row; s.j = s.j + 1) {
    const auto handled = f.handlers_run;
    f.events.DoEvents();
    if (f.handlers_run != handled) ahead.Restart(s);
    const RowPlan plan = PlanOf(s);
    DrawFigureRow(f, plan, ahead.Next());
    ahead.Done();
  }
}
#endif

}  // namespace

void RenderField(Picture& f) {
  PictureState& s = f.st;
  f.Picture1.SetBackColor(0);
  if (f.big) f.big->SetBackColor(0);
  s.rr = Must(Sng(BrushRadiusFrom(f.rnd.Draw())));
  s.fr = 1;
  f.surface.SetBackColor(0);
  s.nac = Must(Sng(BrushModeFrom(f.rnd.Draw())));

  // i and j are the shared counters: a handler run in the yield may move
  // them, and the scan goes on from wherever they are. End values are read
  // once per loop.
  const double last_row = s.vis;
  s.j = 0;
#if GC_SCAN_AHEAD
  // Mode 1's figures are single pixels: nothing to overlap its colours
  // with, and handing each row over would cost more than it saves.
  if (f.scan_ahead && s.nac != 1) {
    ScanWithColoursAhead(f, last_row);
  } else {
    ScanOnOneCore(f, last_row);
  }
#else
  ScanOnOneCore(f, last_row);
#endif
  f.events.OnPainted(Painted::Field);
}

}  // namespace gc
