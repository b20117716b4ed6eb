// Double-double arithmetic: a value carried as an unevaluated sum hi + lo of
// two doubles with |lo| <= ulp(hi) / 2, about 106 bits of precision.
//
// Only IEEE-754 double + - * / and sqrt, in a fixed order, under
// round-to-nearest-even: no fused multiply-add (the build forbids
// contraction), so products are split by Dekker's method. The same inputs
// give the same bits on every conforming machine and compiler.
#pragma once

namespace gc::dd {

struct DD {
  double hi = 0, lo = 0;
};

// a + b exactly, given |a| >= |b| (or a == 0).
inline DD FastTwoSum(double a, double b) {
  const double s = a + b;
  const double e = b - (s - a);
  return {s, e};
}

// a + b exactly, for any a and b.
inline DD TwoSum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  const double e = (a - (s - bb)) + (b - bb);
  return {s, e};
}

// Splits a into two halves of 26 bits whose sum is a (|a| < 2^996).
constexpr DD Split(double a) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double t = kSplitter * a;
  const double hi = t - (t - a);
  return {hi, a - hi};
}

// a * b exactly (barring overflow and underflow).
inline DD TwoProd(double a, double b) {
  const double p = a * b;
  const DD as = Split(a), bs = Split(b);
  const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// a * b exactly, with a's halves given (as Split(a) gives them).
inline DD TwoProd(double a, DD as, double b) {
  const double p = a * b;
  const DD bs = Split(b);
  const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
  return {p, e};
}

// The same bits as TwoProd(k, b) for a whole k with |k| < 2^26 and b > 0:
// k splits as {k, +0}, so the two terms of its low half are zeros, the first
// +0. Adding +0 is kept, as it turns a -0 sum into +0 exactly as they do.
inline DD TwoProdSmallInt(double k, double b) {
  const double p = k * b;
  const DD bs = Split(b);
  const double e = ((k * bs.hi - p) + k * bs.lo) + 0.0;
  return {p, e};
}

// a * a exactly.
inline DD TwoSquare(double a) {
  const double p = a * a;
  const DD as = Split(a);
  const double e = ((as.hi * as.hi - p) + 2.0 * as.hi * as.lo) + as.lo * as.lo;
  return {p, e};
}

// Double-double sum, relative error about 2^-104 (the accurate variant).
inline DD Add(DD a, DD b) {
  DD s = TwoSum(a.hi, b.hi);
  const DD t = TwoSum(a.lo, b.lo);
  s.lo += t.hi;
  s = FastTwoSum(s.hi, s.lo);
  s.lo += t.lo;
  return FastTwoSum(s.hi, s.lo);
}

inline DD Add(DD a, double b) {
  DD s = TwoSum(a.hi, b);
  s.lo += a.lo;
  return FastTwoSum(s.hi, s.lo);
}

inline DD Neg(DD a) { return {-a.hi, -a.lo}; }

// Double-double product, relative error about 2^-102.
inline DD Mul(DD a, DD b) {
  DD p = TwoProd(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return FastTwoSum(p.hi, p.lo);
}

inline DD Mul(DD a, double b) {
  DD p = TwoProd(a.hi, b);
  p.lo += a.lo * b;
  return FastTwoSum(p.hi, p.lo);
}

// Double-double quotient, relative error about 2^-100.
inline DD Div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = Add(a, Neg(Mul(b, q1)));
  const double q2 = r.hi / b.hi;
  r = Add(r, Neg(Mul(b, q2)));
  const double q3 = r.hi / b.hi;
  DD q = FastTwoSum(q1, q2);
  return Add(q, q3);
}

// Double-double quotient with one correction step (Joldes, Muller and
// Popescu's DW / DW), relative error below 2^-100; about half the work of Div.
inline DD DivFast(DD a, DD b) {
  const double q = a.hi / b.hi;
  const DD p = Mul(b, q);           // b q, to 2^-104
  const double d = (a.hi - p.hi) + (a.lo - p.lo);  // a.hi - p.hi is exact
  return FastTwoSum(q, d / b.hi);
}

inline DD Sub(DD a, DD b) { return Add(a, Neg(b)); }

// Double-double square, relative error about 2^-102.
inline DD Square(DD a) {
  DD p = TwoSquare(a.hi);
  p.lo += 2.0 * a.hi * a.lo;
  return FastTwoSum(p.hi, p.lo);
}

// a * b + c, each step rounded as Mul and Add do.
inline DD MulAdd(DD a, DD b, DD c) { return Add(Mul(a, b), c); }

}  // namespace gc::dd
