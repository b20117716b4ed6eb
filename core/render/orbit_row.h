// The orbit of a whole row at once: world coordinates, the orbiting centre,
// polar coordinates and their sines and cosines for every position of the
// row, before any stage runs.
//
// Nothing a stage does reads or writes what the orbit computes (x, y, fi1,
// fit, r, fi) or what it reads (fi0, r0, korakfi1, the geometry), so taking
// the orbit of the whole row first changes no value: each position's
// results are handed to the state just before its stages run, and every
// failing statement keeps the previous position's value as it would have.
// The functions then run over arrays, one kind at a time.
#pragma once

#include "core/picture/picture_state.h"
#include "core/render/stages.h"

namespace gc {

struct OrbitRow {
  static constexpr int kMaxPositions = 1024;
  int positions = 0;
  double y = 0;
  double x[kMaxPositions], fi1[kMaxPositions], fit[kMaxPositions], r[kMaxPositions];
  double sin_fit[kMaxPositions], cos_fit[kMaxPositions], sin_r[kMaxPositions], cos_r[kMaxPositions];
  double slope[kMaxPositions];  // oy / ox
  double angle[kMaxPositions];  // its arctangent; NaN where the statement fails
  double fi[kMaxPositions];     // fi after each position: a failure keeps the last
  double term_a[kMaxPositions], term_b[kMaxPositions];  // the pattern's terms, if any
};

// The orbit of positions i = 0, 1, ..., last_column of row j, from the state
// as the row begins. False, with nothing computed, when the row cannot be
// taken at once: a column count beyond the arrays, or world coordinates
// that fail (the scan then goes one position at a time and meets the
// failure where it always did).
bool ComputeOrbitRow(const PictureState& s, double last_column, OrbitRow& row);

// The pattern's terms of every position (FieldStage::terms), from the
// sines of x of the row's columns (read only if the pattern reads them).
void ComputeTermsRow(const FieldStage& stage, const double* sin_x, OrbitRow& row);

// Position k's values into the state (i itself is the scan's) and into the
// shared sines and cosines.
inline void TakeOrbitPosition(const OrbitRow& row, int k, PictureState& s, PositionTrig& t) {
  s.x = row.x[k];
  s.y = row.y;
  s.fi1 = row.fi1[k];
  s.fit = row.fit[k];
  s.r = row.r[k];
  s.fi = row.fi[k];
  t.sin_fit = Real(row.sin_fit[k]);
  t.cos_fit = Real(row.cos_fit[k]);
  t.sin_r = Real(row.sin_r[k]);
  t.cos_r = Real(row.cos_r[k]);
  t.term_a = Real(row.term_a[k]);
  t.term_b = Real(row.term_b[k]);
}

}  // namespace gc
