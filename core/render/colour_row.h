// The colour halves of one row of the scan: for every position the orbit,
// the field, the shaping, the index and the brush colour, and of those what
// the row's figures read afterwards.
//
// The figures read only i and j, the brush colour and fi1 of their own
// position (besides what they carry on themselves), and no colour half reads
// what a figure writes. So a row's colours can all be taken before its
// figures are drawn, on another thread too, from a copy of the state.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "core/picture/picture_state.h"
#include "core/render/orbit_row.h"
#include "core/render/stages.h"

namespace gc {

// What a row runs, picked after the yield before it (a handler run there
// may have drawn new parameters).
struct RowPlan {
  FieldStage field;
  StageFn shape, index;             // one position at a time
  RowStageFn shape_row, index_row;  // a whole row
  BrushHalves brush;
};
RowPlan PlanOf(const PictureState& s);

// Every value the colour halves write, as a row leaves them (the scan tests
// compare each of them against a scan on one core).
struct ScanValues {
  double i, x, y, fi1, fit, r, fi, ba, re, gr, bl, barva, ret, grt, blt;
  static ScanValues Of(const PictureState& s);
  void Into(PictureState& s) const;
};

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

// What the colour halves keep from one row to the next.
struct ColourMemo {
  static constexpr int kColumns = 1024;
  Remembered sin_y, cos_y;
  Remembered sin_x[kColumns];  // one per column
  OrbitRow orbit;
};

// One row's colours: positions 0 .. n - 1 (i = 0, 1, ...).
struct ColourRow {
  int n = 0;
  std::vector<double> ret, grt, blt, fi1;
  std::vector<double> sin[3], cos[3];  // of ret / 50, grt / 50, blt / 50, if the mode reads them
  // sin(blt / fi1), sin(grt / fi1), cos(grt / fi1), cos(ret / fi1), if the
  // mode's line ends read them
  std::vector<double> ends[4];
  ScanValues after{};                 // the state's values as the colour halves left them
  // A failure that ended the row at position n: the figures before it are
  // drawn, then it goes on up.
  std::exception_ptr failure;
};

// Runs the colour halves of row s.j over `s`, as the scan would, into `row`.
void ComputeColourRow(PictureState& s, const RowPlan& plan, ColourMemo& memo, ColourRow& row);

}  // namespace gc
