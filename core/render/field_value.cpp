// The field value of the current position, by the picture's pattern.
#include "core/base/math/pow.h"
#include "core/base/math/trig_batch.h"
#include "core/render/modes.h"
#include "core/render/orbit_row.h"
#include "core/render/render.h"
#include "core/render/stages.h"

namespace gc {
namespace {

constexpr bool HasTerms(int p) { return p == 6 || p == 7 || p == 8 || p == 12 || p == 14 || p == 15; }
// Which shared sines of x and y pattern p reads.
constexpr bool ReadsSinX(int p) { return p == 8 || p == 9 || p == 10 || p == 14; }
constexpr bool ReadsSinY(int p) { return p == 9 || p == 10; }
constexpr bool ReadsCosY(int p) { return p == 5; }

// Pow(base[k], exponent[k]) into out (which may be base).
void PowRow(double* base, const double* exponent, double* out, int n) {
  double p[OrbitRow::kMaxPositions];
  cr::pow_n(base, exponent, p, n);
  for (int k = 0; k < n; ++k) out[k] = PowFrom(Real(base[k]), Real(exponent[k]), p[k]).v;
}

// Pattern P's terms, the functions of its formula beyond the shared sines,
// over a row, one kind of function at a time:
//   6: a = Sin(fit * r), b = Pow(r, r + Sin(r))
//   7: a = Tan(fi)              8: a = Tan(r)
//  12: a = Cos(fit + r)        14: a = Pow(r, 1 + Sin(x))
//  15: a = Pow(r / Abs(x), 1 + Sin(r) + Cos(fi))
template <int P>
void TermRowsOf(const TermRows& in) {
  const int n = in.n;
  double u[OrbitRow::kMaxPositions], w[OrbitRow::kMaxPositions];
  if constexpr (P == 6) {
    for (int k = 0; k < n; ++k) in.a[k] = (Real(in.fit[k]) * Real(in.r[k])).v;
    cr::sin_n(in.a, in.a, n);
    for (int k = 0; k < n; ++k) {
      u[k] = in.r[k];
      w[k] = (Real(in.r[k]) + Real(in.sin_r[k])).v;
    }
    PowRow(u, w, in.b, n);
  }
  if constexpr (P == 7) cr::tan_n(in.fi, in.a, n);
  if constexpr (P == 8) cr::tan_n(in.r, in.a, n);
  if constexpr (P == 12) {
    for (int k = 0; k < n; ++k) in.a[k] = (Real(in.fit[k]) + Real(in.r[k])).v;
    cr::cos_n(in.a, in.a, n);
  }
  if constexpr (P == 14) {
    for (int k = 0; k < n; ++k) {
      u[k] = in.r[k];
      w[k] = (1 + Real(in.sin_x[k])).v;
    }
    PowRow(u, w, in.a, n);
  }
  if constexpr (P == 15) {
    cr::cos_n(in.fi, w, n);
    for (int k = 0; k < n; ++k) {
      u[k] = (Real(in.r[k]) / Abs(Real(in.x[k]))).v;
      w[k] = (1 + Real(in.sin_r[k]) + Real(w[k])).v;
    }
    PowRow(u, w, in.a, n);
  }
}

// Pattern P's formula; a failing one leaves ba as the previous position
// left it. `State` is the picture's state, or a row's position.
template <int P, class State>
void FieldValueOf(State& s, const PositionTrig& t) {
  const Real r(s.r), fi(s.fi), x(s.x), y(s.y);
  if constexpr (P == 1) Let(s.ba, r * r);
  if constexpr (P == 2) Let(s.ba, r * fi);
  if constexpr (P == 3) Let(s.ba, r * r * t.sin_r);
  if constexpr (P == 4) Let(s.ba, x * r);
  if constexpr (P == 5) Let(s.ba, r * t.sin_r * x * t.cos_y);
  if constexpr (P == 6) Let(s.ba, (r * r * (2 + t.term_a)) / t.term_b);  // Sin(fit r), Pow(r, r + sin r)
  if constexpr (P == 7) Let(s.ba, r * t.term_a * fi);                      // Tan(fi)
  if constexpr (P == 8) Let(s.ba, r * t.term_a * x * t.sin_x);             // Tan(r)
  if constexpr (P == 9) Let(s.ba, r * (1 + t.sin_r) + x * (1 + t.sin_x) + y * (1 + t.sin_y));
  if constexpr (P == 10) Let(s.ba, r * (1 + t.sin_r) + x * (1 + t.sin_x) * y * (1 + t.sin_y));
  if constexpr (P == 11) Let(s.ba, (r + x + y) / fi);
  if constexpr (P == 12) Let(s.ba, r * (1 + t.sin_r) * (1 + t.term_a) * fi);  // Cos(fit + r)
  if constexpr (P == 13) Let(s.ba, r / fi);
  if constexpr (P == 14) Let(s.ba, (Sqr(r) / fi) * t.term_a);  // Pow(r, 1 + sin x)
  if constexpr (P == 15) Let(s.ba, t.term_a);                  // Pow(r / |x|, 1 + sin r + Cos(fi))
}

// The position values the stages of a row read and write, kept where the
// compiler can hold them in registers across the row.
struct RowPosition {
  double x, y, r, fi, ba;
};

// Pattern P's formula over a row.
template <int P>
void FieldRowOf(const StageRow& in, PictureState& s) {
  RowPosition p{0, in.y, 0, 0, s.ba};
  PositionTrig t;
  if constexpr (ReadsSinY(P)) t.sin_y = Real(in.sin_y);
  if constexpr (ReadsCosY(P)) t.cos_y = Real(in.cos_y);
  for (int k = 0; k < in.n; ++k) {
    p.x = in.x[k], p.r = in.r[k], p.fi = in.fi[k];
    t.sin_r = Real(in.sin_r[k]);
    if constexpr (ReadsSinX(P)) t.sin_x = Real(in.sin_x[k]);
    if constexpr (HasTerms(P)) t.term_a = Real(in.term_a[k]), t.term_b = Real(in.term_b[k]);
    FieldValueOf<P>(p, t);
    in.ba[k] = p.ba;
  }
  s.ba = p.ba;
}

template <int P>
constexpr FieldStage Stage() {
  return {&FieldValueOf<P, PictureState>, &FieldRowOf<P>, ReadsSinX(P), ReadsSinY(P), ReadsCosY(P),
          HasTerms(P) ? &TermRowsOf<P> : nullptr};
}

}  // namespace

FieldStage FieldValueFor(double tip1) {
  // Only the selected formula is ever evaluated.
  static constexpr FieldStage kStages[16] = {
      Stage<1>(),  Stage<1>(),  Stage<2>(),  Stage<3>(),  Stage<4>(),  Stage<5>(),
      Stage<6>(),  Stage<7>(),  Stage<8>(),  Stage<9>(),  Stage<10>(), Stage<11>(),
      Stage<12>(), Stage<13>(), Stage<14>(), Stage<15>(),
  };
  return kStages[SelectExact(tip1, 15)];
}

void TakeTerms(const FieldStage& stage, const PictureState& s, PositionTrig& t) {
  if (stage.term_rows == nullptr) return;
  double a = kFailed, b = kFailed;
  stage.term_rows({&s.fit, &s.r, &s.fi, &s.x, &t.sin_r.v, &t.sin_x.v, 1, &a, &b});
  t.term_a = Real(a);
  t.term_b = Real(b);
}

void FieldValue(Picture& f) {
  const FieldStage stage = FieldValueFor(f.st.tip1);
  PositionTrig t = TrigOf(f.st);
  TakeTerms(stage, f.st, t);
  stage.run(f.st, t);
}

}  // namespace gc
