// Triple-double arithmetic for the last, rarely taken pass of the correctly
// rounded functions: a value carried as a0 + a1 + a2, about 150 bits.
//
// Every operation lists the exact partial results (products split by
// TwoProd) and sums them with error-free TwoSum sweeps: each sweep leaves
// the sum of the terms unchanged and settles one more leading term. Only
// IEEE + - * /, in a fixed order.
#pragma once

#include "core/base/math/double_double.h"

namespace gc::td {

struct TD {
  double a0 = 0, a1 = 0, a2 = 0;
};

// The terms e[0..N) (leading ones first), summed into a triple-double.
// Sweeps of TwoSum from the last term to the first leave the sum unchanged
// and carry it into the first term; three of them make the first term the
// sum to about 3 x 53 bits even through cancellation. The remaining terms
// hold the exact rest, which gives the next component the same way.
template <int N>
TD Sum(double (&e)[N]) {
  for (int lead = 0; lead < 3; ++lead) {
    for (int pass = 0; pass < 3; ++pass) {
      for (int i = N - 1; i > lead; --i) {
        const dd::DD s = dd::TwoSum(e[i - 1], e[i]);
        e[i - 1] = s.hi;
        e[i] = s.lo;
      }
    }
  }
  return {e[0], e[1], e[2]};
}

inline TD FromDD(dd::DD a) { return {a.hi, a.lo, 0}; }
inline TD FromParts(const double (&p)[3]) { return {p[0], p[1], p[2]}; }
inline TD Neg(TD a) { return {-a.a0, -a.a1, -a.a2}; }

inline TD Add(TD a, TD b) {
  double e[6] = {a.a0, b.a0, a.a1, b.a1, a.a2, b.a2};
  return Sum(e);
}
inline TD Sub(TD a, TD b) { return Add(a, Neg(b)); }

inline TD Mul(TD a, TD b) {
  const dd::DD p00 = dd::TwoProd(a.a0, b.a0), p01 = dd::TwoProd(a.a0, b.a1),
               p10 = dd::TwoProd(a.a1, b.a0);
  double e[9] = {p00.hi, p00.lo,         p01.hi,        p10.hi,       p01.lo,
                 p10.lo, a.a0 * b.a2,    a.a1 * b.a1,   a.a2 * b.a0};
  return Sum(e);
}

inline TD Mul(TD a, double b) {
  const dd::DD p0 = dd::TwoProd(a.a0, b), p1 = dd::TwoProd(a.a1, b);
  double e[5] = {p0.hi, p0.lo, p1.hi, p1.lo, a.a2 * b};
  return Sum(e);
}

// a / b, by three corrections of the quotient.
inline TD Div(TD a, TD b) {
  TD r = a;
  double q[3];
  for (double& qk : q) {
    qk = r.a0 / b.a0;
    r = Sub(r, Mul(b, qk));
  }
  double e[3] = {q[0], q[1], q[2]};
  return Sum(e);
}

}  // namespace gc::td
