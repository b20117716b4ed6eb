#include "core/render/colour_row.h"

#include <algorithm>

#include "core/base/math/trig_batch.h"
#include "core/render/world.h"

namespace gc {
namespace {

Real SinOf(Real a) { return Sin(a); }
Real CosOf(Real a) { return Cos(a); }

// The sines of x and y a pattern reads, the field, the shaping, the index
// and the colour half of the brush stage, at one position.
inline void RunColourStages(PictureState& s, const RowPlan& plan, ColourMemo& memo, PositionTrig& t) {
  if (plan.field.sin_x) {
    const double i = s.i;
    t.sin_x = i >= 0 && i < ColourMemo::kColumns ? memo.sin_x[static_cast<int>(i)].Of(s.x, SinOf)
                                                 : Sin(Real(s.x));
  }
  if (plan.field.sin_y) t.sin_y = memo.sin_y.Of(s.y, SinOf);
  if (plan.field.cos_y) t.cos_y = memo.cos_y.Of(s.y, CosOf);
  TakeTerms(plan.field, s, t);
  plan.field.run(s, t);
  plan.shape(s, t);
  plan.index(s, t);
  plan.brush.colour(s, t);
}

// Position k's figure inputs, the arrays grown when a row is longer than
// ever before.
inline void Keep(const PictureState& s, int k, ColourRow& row) {
  if (k >= static_cast<int>(row.ret.size())) {
    const std::size_t size = 2 * static_cast<std::size_t>(k) + 2;
    for (auto* v : {&row.ret, &row.grt, &row.blt, &row.fi1}) v->resize(size);
  }
  row.ret[k] = s.ret;
  row.grt[k] = s.grt;
  row.blt[k] = s.blt;
  row.fi1[k] = s.fi1;
}

// The sines and cosines of the line ends, channel / fi1 (as Sin and Cos of
// the quotient give them: a quotient that failed is NaN, and so is its sine).
void ComputeLineEnds(ColourRow& row) {
  const int n = row.n;
  for (auto& v : row.ends)
    if (v.size() < row.ret.size()) v.resize(row.ret.size());
  const double *const fi1 = row.fi1.data(), *const ret = row.ret.data();
  const double *const grt = row.grt.data(), *const blt = row.blt.data();
  double *const sin_blt = row.ends[0].data(), *const sin_grt = row.ends[1].data();
  double *const cos_grt = row.ends[2].data(), *const cos_ret = row.ends[3].data();
  for (int k = 0; k < n; ++k) {  // the arguments, each taken in place
    sin_blt[k] = (Real(blt[k]) / Real(fi1[k])).v;
    sin_grt[k] = (Real(grt[k]) / Real(fi1[k])).v;
    cos_ret[k] = (Real(ret[k]) / Real(fi1[k])).v;
  }
  cr::sin_n(sin_blt, sin_blt, n);
  cr::sincos_n(sin_grt, sin_grt, cos_grt, n);
  cr::cos_n(cos_ret, cos_ret, n);
}

// The sines and cosines that place the figures, for the modes that read
// them.
void ComputeOffsets(const RowPlan& plan, ColourRow& row) {
  if (!plan.brush.offsets) return;
  const int n = row.n;
  const double* channel[3] = {row.ret.data(), row.grt.data(), row.blt.data()};
  for (int a = 0; a < 3; ++a) {
    if (row.sin[a].size() < row.ret.size()) {
      row.sin[a].resize(row.ret.size());
      row.cos[a].resize(row.ret.size());
    }
    double* angle = row.sin[a].data();  // taken in place
    for (int k = 0; k < n; ++k) angle[k] = (Real(channel[a][k]) / 50).v;
    cr::sincos_n(angle, row.sin[a].data(), row.cos[a].data(), n);
  }
  if (plan.brush.line_ends) ComputeLineEnds(row);
}

}  // namespace

RowPlan PlanOf(const PictureState& s) {
  return {FieldValueFor(s.tip1),       ShapeChannelsFor(s.tip2),  ColourIndexFor(s.tip3),
          ShapeChannelsRowFor(s.tip2), ColourIndexRowFor(s.tip3), BrushStageFor(s.nac)};
}

ScanValues ScanValues::Of(const PictureState& s) {
  return {s.i, s.x, s.y, s.fi1, s.fit, s.r, s.fi, s.ba, s.re, s.gr, s.bl, s.barva, s.ret, s.grt, s.blt};
}

void ScanValues::Into(PictureState& s) const {
  s.i = i, s.x = x, s.y = y, s.fi1 = fi1, s.fit = fit, s.r = r, s.fi = fi, s.ba = ba;
  s.re = re, s.gr = gr, s.bl = bl, s.barva = barva, s.ret = ret, s.grt = grt, s.blt = blt;
}

void ComputeColourRow(PictureState& s, const RowPlan& plan, ColourMemo& memo, ColourRow& row) {
  const double last_column = s.sir;
  row.failure = nullptr;
  if (row.ret.size() < OrbitRow::kMaxPositions)
    for (auto* v : {&row.ret, &row.grt, &row.blt, &row.fi1}) v->resize(OrbitRow::kMaxPositions);
  int k = 0;
  OrbitRow& orbit = memo.orbit;
  if (ComputeOrbitRow(s, last_column, orbit)) {
    // The whole row's orbit first, then each stage over the whole row.
    const int n = orbit.positions;
    double sin_x[OrbitRow::kMaxPositions];
    if (plan.field.sin_x)
      for (int m = 0; m < n; ++m) sin_x[m] = memo.sin_x[m].Of(orbit.x[m], SinOf).v;
    else
      for (int m = 0; m < n; ++m) sin_x[m] = kFailed;
    ComputeTermsRow(plan.field, sin_x, orbit);
    const double sin_y = plan.field.sin_y ? memo.sin_y.Of(orbit.y, SinOf).v : kFailed;
    const double cos_y = plan.field.cos_y ? memo.cos_y.Of(orbit.y, CosOf).v : kFailed;
    // The stages' arrays, in locals that the stages' calls cannot touch.
    double ba[OrbitRow::kMaxPositions], re[OrbitRow::kMaxPositions], gr[OrbitRow::kMaxPositions];
    double bl[OrbitRow::kMaxPositions], barva[OrbitRow::kMaxPositions];
    const StageRow in{n,       orbit.y,      sin_y,        cos_y,       orbit.x,
                      orbit.r, orbit.fi,     orbit.sin_r,  orbit.cos_r, orbit.sin_fit,
                      sin_x,   orbit.term_a, orbit.term_b, ba,          re,
                      gr,      bl,           barva};
    plan.field.row(in, s);
    plan.shape_row(in, s);
    plan.index_row(in, s);
    // The scan's counter and the last position's orbit, as its loop leaves them.
    s.i = n;
    k = n;
    PositionTrig last;
    TakeOrbitPosition(orbit, n - 1, s, last);
    BrushColourRow(s, {barva, orbit.sin_r, orbit.sin_fit, orbit.cos_r}, n, row.ret.data(), row.grt.data(),
                   row.blt.data());
    std::copy(orbit.fi1, orbit.fi1 + n, row.fi1.begin());
  } else {
    // One position at a time, meeting a failure where it always was.
    try {
      for (s.i = 0; s.i <= last_column; s.i = s.i + 1, ++k) {
        MapToWorld(s);
        PositionTrig t;
        OrbitCentreAt(s, t);
        const SinCosPair r = SinCos(Real(s.r));
        t.sin_r = r.sin;
        t.cos_r = r.cos;
        RunColourStages(s, plan, memo, t);
        Keep(s, k, row);
      }
    } catch (...) {
      row.failure = std::current_exception();
    }
  }
  row.n = k;
  row.after = ScanValues::Of(s);
  ComputeOffsets(plan, row);
}

}  // namespace gc
