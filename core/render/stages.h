// The per-pixel stages as the scan runs them: each selector (tip1, tip2,
// tip3, nac) picks its stage's formula once per row instead of once per
// position, and the sines and cosines that several stages read are computed
// once per position and handed to all of them.
//
// The named procedures (OrbitCentre, FieldValue, ...) run the very same
// code for a single position; see render.h.
#pragma once

#include "core/picture/picture.h"
#include "core/base/numbers.h"

namespace gc {

// Sines and cosines of one position: of fit and r as OrbitCentre left them,
// and of x and y where the picture's pattern reads them. Each is the value
// the C library gives for that argument, so sharing it changes no result.
struct PositionTrig {
  Real sin_fit{kFailed}, cos_fit{kFailed};
  Real sin_r{kFailed}, cos_r{kFailed};
  Real sin_x{kFailed}, sin_y{kFailed}, cos_y{kFailed};
  Real term_a{kFailed}, term_b{kFailed};  // the pattern's own terms, see FieldStage
};

// All of them, for a stage run on its own.
PositionTrig TrigOf(const PictureState& s);

// OrbitCentre, also leaving the sine and cosine of fit in `t` (the orbit
// needs them for the centre itself).
void OrbitCentreAt(PictureState& s, PositionTrig& t);

// The stages up to the brush colour read and write the picture's state only.
using StageFn = void (*)(PictureState&, const PositionTrig&);

// A whole row of positions for the stages from the field to the clamped
// colour index, each stage over the row in one call: the position values
// and the shared sines and cosines, and the arrays the stages fill (each
// stage reads the one before it filled). A failing statement keeps the
// value of the position before; the first position's carry comes from the
// state, and the state is left with the last position's values.
struct StageRow {
  int n;
  double y, sin_y, cos_y;
  const double *x, *r, *fi, *sin_r, *cos_r, *sin_fit, *sin_x, *term_a, *term_b;
  double *ba, *re, *gr, *bl, *barva;
};
using RowStageFn = void (*)(const StageRow&, PictureState&);

// A pattern's own terms over a row: what they are computed from, and the
// arrays that take them.
struct TermRows {
  const double *fit, *r, *fi, *x, *sin_r, *sin_x;
  int n;
  double *a, *b;
};
using TermRowsFn = void (*)(const TermRows&);

// The field formula the pattern selector picks, which sines of x and y it
// reads, and the costly terms of its own (a tangent, a power...), pure
// functions of the position's polar values, so a row takes them at once,
// two at a time; a single position is a row of one.
struct FieldStage {
  StageFn run;
  RowStageFn row;  // ba of every position
  bool sin_x, sin_y, cos_y;
  TermRowsFn term_rows;  // null when the formula has none
};
// The terms into t, from the state's polar values and t's sines.
void TakeTerms(const FieldStage& stage, const PictureState& s, PositionTrig& t);
FieldStage FieldValueFor(double tip1);
StageFn ShapeChannelsFor(double tip2);
StageFn ColourIndexFor(double tip3);
// The same over a row: re, gr and bl of every position; barva of every
// position, clamped as the brush stage clamps it.
RowStageFn ShapeChannelsRowFor(double tip2);
RowStageFn ColourIndexRowFor(double tip3);

// The sines and cosines of ret / 50, grt / 50 and blt / 50, which place the
// brush figure: pure values of the brush colour, so a row can take them all
// at once between the two halves of the brush stage.
struct OffsetTrig {
  Real sin_re{kFailed}, cos_re{kFailed}, sin_gr{kFailed}, cos_gr{kFailed};
  Real sin_bl{kFailed}, cos_bl{kFailed};
  // The line ends' angles: sin(blt / fi1), sin(grt / fi1), cos(grt / fi1),
  // cos(ret / fi1).
  Real sin_blt_fi1{kFailed}, sin_grt_fi1{kFailed}, cos_grt_fi1{kFailed}, cos_ret_fi1{kFailed};
};
// The offsets' sines and cosines; the line ends' too when asked.
OffsetTrig OffsetTrigOf(const PictureState& s, bool line_ends);

// The brush stage of a mode in two halves: the colour (clamp, ramp row,
// brush colour), then the figure (offsets, breathing radius, figure). The
// figure reads nothing the next position's colour half writes (and the
// colour half nothing the figure writes), so a row may run all colour halves
// first. `figures`: the figures of a whole row in order, from its colours;
// `offsets`: whether the figure reads OffsetTrig at all; `line_ends`:
// whether it reads the line ends' angles too.
struct ColourRow;
using FigureRowFn = void (*)(Picture&, const ColourRow&);
struct BrushHalves {
  StageFn colour;
  FigureRowFn figures;
  bool offsets;
  bool line_ends;
  void (*whole)(Picture&, const PositionTrig&);  // both halves, as the stage runs on its own
  FigureRowFn big_figures;  // `figures`, each also drawn on the picture's big canvas
};
BrushHalves BrushStageFor(double nac);

// The colour half split for a row whose other stages ran first: the clamp
// of the colour index, at each position (the next position's index may
// keep it); then the ramp colours of all positions from their clamped
// indices, each failure keeping the channel of the position before (the
// state's values before the first), and the state left with the last.
template <class State>
inline void ClampBrushIndex(State& s) {
  if (s.barva < 1) s.barva = 1;
  if (s.barva > 675) s.barva = 675;
}
struct BrushColourInputs {
  const double *barva, *sin_r, *sin_fit, *cos_r;
};
void BrushColourRow(PictureState& s, const BrushColourInputs& in, int n, double* ret, double* grt,
                    double* blt);

}  // namespace gc
