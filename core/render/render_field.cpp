// The raster scan: clears the canvas, draws the brush parameters and runs
// the per-pixel stages over all 701 x 526 positions, row by row.
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/base/math/trig_batch.h"
#include "core/params/params.h"
#include "core/render/orbit_row.h"
#include "core/render/render.h"
#include "core/render/stages.h"
#include "core/render/world.h"

namespace gc {
namespace {

// A sine or cosine remembered with its argument: x repeats down a column,
// y along a row. A stored argument that differs in any bit is recomputed,
// so a remembered value is always the library's value for this argument.
struct Remembered {
  std::uint64_t key = 0x7FF8DEADBEEF0001ull;  // a NaN no argument carries
  Real value{kFailed};

  template <class Fn>
  Real Of(double a, Fn fn) {
    const auto bits = __builtin_bit_cast(std::uint64_t, a);
    if (bits != key) {
      key = bits;
      value = fn(Real(a));
    }
    return value;
  }
};

// What a row runs, picked after the yield before it (a handler run there
// may have drawn new parameters).
struct RowPlan {
  FieldStage field;
  StageFn shape, index;
  BrushHalves brush;
};

RowPlan PlanOf(const PictureState& s) {
  return {FieldValueFor(s.tip1), ShapeChannelsFor(s.tip2), ColourIndexFor(s.tip3),
          BrushStageFor(s.nac)};
}

constexpr int kColumns = 1024;

Real SinOf(Real a) { return Sin(a); }
Real CosOf(Real a) { return Cos(a); }

// The brush colours of a row, and the sines and cosines that place its
// figures.
struct BrushRow {
  static constexpr int kMax = OrbitRow::kMaxPositions;
  double ret[kMax], grt[kMax], blt[kMax];
  double angle[3][kMax], sin[3][kMax], cos[3][kMax];  // of ret / 50, grt / 50, blt / 50
};

// What the scan keeps from one position and one row to the next.
struct Memo {
  Remembered sin_y, cos_y;
  Remembered sin_x[kColumns];  // one per column
  OrbitRow orbit;
  BrushRow brush;
};

// The sines of x and y a pattern reads, the field, the shaping, the index
// and the colour half of the brush stage.
inline void RunColourStages(Picture& f, const RowPlan& plan, Memo& memo, PositionTrig& t,
                            bool terms_taken) {
  PictureState& s = f.st;
  if (plan.field.sin_x) {
    const double i = s.i;
    t.sin_x = i >= 0 && i < kColumns ? memo.sin_x[static_cast<int>(i)].Of(s.x, SinOf) : Sin(Real(s.x));
  }
  if (plan.field.sin_y) t.sin_y = memo.sin_y.Of(s.y, SinOf);
  if (plan.field.cos_y) t.cos_y = memo.cos_y.Of(s.y, CosOf);
  if (!terms_taken) TakeTerms(plan.field, s, t);
  plan.field.run(f, t);
  plan.shape(f, t);
  plan.index(f, t);
  plan.brush.colour(f, t);
}

inline void RunStages(Picture& f, const RowPlan& plan, Memo& memo, PositionTrig& t) {
  RunColourStages(f, plan, memo, t, false);
  plan.brush.figure(f, plan.brush.offsets ? OffsetTrigOf(f.st) : OffsetTrig{});
}

// A row taken at once: its orbit, then every position's colour, then the
// sines and cosines that place the figures, then the figures in order.
void ScanRowAtOnce(Picture& f, const RowPlan& plan, Memo& memo, double last_column) {
  PictureState& s = f.st;
  const OrbitRow& orbit = memo.orbit;
  BrushRow& b = memo.brush;
  if (plan.field.term_rows != nullptr) {
    double sin_x[OrbitRow::kMaxPositions];
    if (plan.field.sin_x)
      for (int m = 0; m < orbit.positions; ++m) sin_x[m] = memo.sin_x[m].Of(orbit.x[m], SinOf).v;
    else
      for (int m = 0; m < orbit.positions; ++m) sin_x[m] = kFailed;
    ComputeTermsRow(plan.field, sin_x, memo.orbit);
  }
  int k = 0;
  if (!plan.brush.offsets) {
    for (s.i = 0; s.i <= last_column; s.i = s.i + 1, ++k) {
      PositionTrig t;
      TakeOrbitPosition(orbit, k, s, t);
      RunColourStages(f, plan, memo, t, true);
      plan.brush.figure(f, OffsetTrig{});
    }
    return;
  }
  for (s.i = 0; s.i <= last_column; s.i = s.i + 1, ++k) {
    PositionTrig t;
    TakeOrbitPosition(orbit, k, s, t);
    RunColourStages(f, plan, memo, t, true);
    b.ret[k] = s.ret;
    b.grt[k] = s.grt;
    b.blt[k] = s.blt;
    b.angle[0][k] = (Real(s.ret) / 50).v;
    b.angle[1][k] = (Real(s.grt) / 50).v;
    b.angle[2][k] = (Real(s.blt) / 50).v;
  }
  const int n = k;
  for (int a = 0; a < 3; ++a) cr::sincos_n(b.angle[a], b.sin[a], b.cos[a], n);
  // The figures read only i and j, the brush colour and fi1 of their own
  // position, besides what the figures themselves carry on.
  k = 0;
  for (s.i = 0; s.i <= last_column; s.i = s.i + 1, ++k) {
    s.fi1 = orbit.fi1[k];
    s.ret = b.ret[k];
    s.grt = b.grt[k];
    s.blt = b.blt[k];
    plan.brush.figure(f, OffsetTrig{Real(b.sin[0][k]), Real(b.cos[0][k]), Real(b.sin[1][k]),
                                    Real(b.cos[1][k]), Real(b.sin[2][k]), Real(b.cos[2][k])});
  }
}

// One row of the scan. A call of its own: a WebAssembly engine swaps in its
// optimised code only between calls, and a card is one long scan.
[[gnu::noinline]] void ScanRow(Picture& f, const RowPlan& plan, Memo& memo) {
  PictureState& s = f.st;
  const double last_column = s.sir;
  if (ComputeOrbitRow(s, last_column, memo.orbit)) {
    ScanRowAtOnce(f, plan, memo, last_column);
    return;
  }
  for (s.i = 0; s.i <= last_column; s.i = s.i + 1) {
    MapToWorld(s);
    PositionTrig t;
    OrbitCentreAt(s, t);
    const SinCosPair r = SinCos(Real(s.r));
    t.sin_r = r.sin;
    t.cos_r = r.cos;
    RunStages(f, plan, memo, t);
  }
}

}  // namespace

void RenderField(Picture& f) {
  PictureState& s = f.st;
  f.Picture1.SetBackColor(0);
  s.rr = Must(Sng(BrushRadiusFrom(f.rnd.Draw())));
  s.fr = 1;
  f.surface.SetBackColor(0);
  s.nac = Must(Sng(BrushModeFrom(f.rnd.Draw())));

  auto memo = std::make_unique<Memo>();  // the row's arrays: too big for a stack

  // i and j are the shared counters: a handler run in the yield may move
  // them, and the scan goes on from wherever they are. End values are read
  // once per loop.
  const double last_row = s.vis;
  for (s.j = 0; s.j <= last_row; s.j = s.j + 1) {
    f.events.DoEvents();
    ScanRow(f, PlanOf(s), *memo);
  }
  f.events.OnPainted(Painted::Field);
}

}  // namespace gc
