#include "core/render/orbit_row.h"

#include <cmath>

#include "core/base/math/atan.h"
#include "core/base/math/trig_batch.h"
#include "core/base/numbers.h"

namespace gc {

bool ComputeOrbitRow(const PictureState& s, double last_column, OrbitRow& row) {
  if (!(last_column >= 0 && last_column < OrbitRow::kMaxPositions)) return false;
  const int n = static_cast<int>(last_column) + 1;  // i = 0, 1, ... while i <= last_column
  // World coordinates, as the scan maps each position.
  const Num y = Num(s.poly) - Num(s.j) / s.dy;
  if (y.failed()) return false;
  for (int k = 0; k < n; ++k) {
    const Num x = Num(static_cast<double>(k)) / s.dx - s.polx;
    if (x.failed()) return false;
    row.x[k] = x.v;
  }
  row.positions = n;
  row.y = y.v;

  // The angle advances before it is used; a failing step keeps the last.
  double fi1 = s.fi1, fit = s.fit;
  for (int k = 0; k < n; ++k) {
    Let(fi1, Real(fi1) + s.korakfi1);
    Let(fit, Real(s.fi0) + fi1);
    row.fi1[k] = fi1;
    row.fit[k] = fit;
  }
  cr::sincos_n(row.fit, row.sin_fit, row.cos_fit, n);

  // The centre, the distance to it and the slope towards it.
  const Real r0(s.r0);
  double r = s.r;
  for (int k = 0; k < n; ++k) {
    double cx = 0, cy = 0, ox = 0, oy = 0;
    Let(cx, r0 * row.cos_fit[k]);
    Let(cy, r0 * row.sin_fit[k]);
    Let(ox, Real(cx) - row.x[k]);
    Let(oy, Real(cy) - row.y);
    Let(r, Sqr(Real(ox) * ox + Real(oy) * oy));
    row.r[k] = r;
    // On the centre's vertical (ox = 0) the division fails.
    row.slope[k] = (Real(oy) / ox).v;
  }
  cr::sincos_n(row.r, row.sin_r, row.cos_r, n);
  // Atn: the arctangent of a finite slope, else the statement fails.
  cr::atan_n(row.slope, row.angle, n);
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(row.slope[k])) row.angle[k] = kFailed;
  double fi = s.fi;
  for (int k = 0; k < n; ++k) {
    Let(fi, Real(row.angle[k]));
    row.fi[k] = fi;
  }
  return true;
}

void ComputeTermsRow(const FieldStage& stage, const double* sin_x, OrbitRow& row) {
  if (stage.term_rows == nullptr) return;
  stage.term_rows({row.fit, row.r, row.fi, row.x, row.sin_r, sin_x, row.positions, row.term_a, row.term_b});
}

}  // namespace gc
