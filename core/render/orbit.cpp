// The orbiting centre and the polar coordinates of the current position.
#include <cmath>

#include "core/render/render.h"
#include "core/render/stages.h"

namespace gc {

void OrbitCentreAt(PictureState& s, PositionTrig& t) {
  // The angle advances before it is used.
  Let(s.fi1, Real(s.fi1) + s.korakfi1);
  Let(s.fit, Real(s.fi0) + s.fi1);
  const SinCosPair fit = SinCos(Real(s.fit));
  t.cos_fit = fit.cos;
  t.sin_fit = fit.sin;
  double cx = 0, cy = 0, ox = 0, oy = 0;
  const Real r0(s.r0);
  Let(cx, r0 * t.cos_fit);
  Let(cy, r0 * t.sin_fit);
  Let(ox, Real(cx) - s.x);
  Let(oy, Real(cy) - s.y);
  Let(s.r, Sqr(Real(ox) * ox + Real(oy) * oy));
  // The slope's principal arctangent; on the centre's vertical (ox = 0) the
  // division fails and fi keeps the previous position's value.
  Let(s.fi, Atn(Real(oy) / ox));
}

void OrbitCentre(Picture& f) {
  PositionTrig t;
  OrbitCentreAt(f.st, t);
}

PositionTrig TrigOf(const PictureState& s) {
  PositionTrig t;
  const SinCosPair fit = SinCos(Real(s.fit)), r = SinCos(Real(s.r)), y = SinCos(Real(s.y));
  t.sin_fit = fit.sin;
  t.cos_fit = fit.cos;
  t.sin_r = r.sin;
  t.cos_r = r.cos;
  t.sin_x = Sin(Real(s.x));
  t.sin_y = y.sin;
  t.cos_y = y.cos;
  return t;
}

}  // namespace gc
