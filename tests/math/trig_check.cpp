// Checks gc::cr::sin, cos and tan against MPFR, bit for bit, on arguments
// from several generators; also checks the committed constant tables, the
// error bound the fast step claims, and the accurate step on its own.
// Usage: trig_check [arguments per generator and function] [seed]
// Prints every mismatch; exits 1 if there is any.
#include <mpfr.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/base/math/trig.h"
#include "tests/math/mpfr_oracle.h"

namespace {

using gc::cr::trig_internal::Kind;

struct SplitMix {
  std::uint64_t s;
  std::uint64_t Next() {
    std::uint64_t z = (s += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }  // [0, 1)
  double Uniform(double a, double b) { return a + (b - a) * Unit(); }
  bool Coin() { return (Next() & 1) != 0; }
};

double FromBits(std::uint64_t b) { return std::bit_cast<double>(b); }
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// A random double with biased exponent in [lo, hi] and a random sign.
double WithExponent(SplitMix& g, int lo, int hi) {
  const std::uint64_t e = lo + g.Next() % static_cast<std::uint64_t>(hi - lo + 1);
  const std::uint64_t m = g.Next() & ((std::uint64_t{1} << 52) - 1);
  return FromBits((g.Coin() ? std::uint64_t{1} << 63 : 0) | (e << 52) | m);
}

// High-precision helpers (the table and bound checks need more than 53 bits).
struct Wide {
  mpfr_t pi, a, b;
  Wide() { mpfr_inits2(2000, pi, a, b, static_cast<mpfr_ptr>(nullptr)); mpfr_const_pi(pi, MPFR_RNDN); }
  ~Wide() { mpfr_clears(pi, a, b, static_cast<mpfr_ptr>(nullptr)); }
};

// The double nearest k pi/2 (k may be huge, given as k = km 2^ke).
double NearestMultiple(Wide& w, double k) {
  mpfr_set_d(w.a, k, MPFR_RNDN);
  mpfr_mul(w.a, w.a, w.pi, MPFR_RNDN);
  mpfr_div_2ui(w.a, w.a, 1, MPFR_RNDN);
  return mpfr_get_d(w.a, MPFR_RNDN);
}

struct Generator {
  std::string name;
  std::function<double(SplitMix&)> next;
};

std::vector<Generator> Generators(Wide& w) {
  std::vector<Generator> g;
  // What the card passes: world coordinates and radii (|x| < 10), angles,
  // channel values over 50 or over a ratio, products of them.
  g.push_back({"card: uniform |x| < 4096", [](SplitMix& r) { return r.Uniform(-4096, 4096); }});
  g.push_back({"card: uniform |x| < 16", [](SplitMix& r) { return r.Uniform(-16, 16); }});
  g.push_back({"card: n/50, |n| < 2^20", [](SplitMix& r) {
                 return static_cast<double>(static_cast<std::int64_t>(r.Next() % (1u << 21)) - (1 << 20)) / 50;
               }});
  g.push_back({"card: a/b, ratios", [](SplitMix& r) {
                 return r.Uniform(-300, 300) / r.Uniform(0.01, 10);
               }});
  g.push_back({"all exponents", [](SplitMix& r) { return WithExponent(r, 0, 2046); }});
  g.push_back({"near k pi/2, |k| < 2^21", [&w](SplitMix& r) {
                 const double k = static_cast<double>(static_cast<std::int64_t>(r.Next() % (1u << 22)) - (1 << 21));
                 const double x = NearestMultiple(w, k);
                 return FromBits(Bits(x) + static_cast<std::int64_t>(r.Next() % 7) - 3);
               }});
  g.push_back({"near k pi/2, huge k", [&w](SplitMix& r) {
                 const double k = std::floor(std::fabs(WithExponent(r, 1023 + 21, 1023 + 1000)));
                 const double x = NearestMultiple(w, k);
                 return FromBits(Bits(x) + static_cast<std::int64_t>(r.Next() % 7) - 3);
               }});
  g.push_back({"huge 2^20 .. DBL_MAX", [](SplitMix& r) { return WithExponent(r, 1023 + 20, 2046); }});
  g.push_back({"tiny and subnormal", [](SplitMix& r) { return WithExponent(r, 0, 1023 - 20); }});
  return g;
}

// Arguments worth naming one by one.
std::vector<double> Specials() {
  std::vector<double> v = {0.0, -0.0, INFINITY, -INFINITY, NAN, 0x1p-1074, -0x1p-1074,
                           0x1p-1022, 0x1p-27, 0x1.fffffffffffffp-28, 0x1p-26, 0x1p20,
                           0x1.fffffffffffffp19, 0x1.fffffffffffffp1023, -0x1.fffffffffffffp1023,
                           0x1.921fb54442d18p0, 0x1.921fb54442d18p1, 0x1.921fb54442d18p-1,
                           6381956970095103.0 * 0x1p797, 0x1.6ac5b262ca1ffp849};
  for (int k = -64; k <= 64; ++k) v.push_back(k / 8.0);
  return v;
}

struct Function {
  const char* name;
  Kind kind;
  double (*ours)(double);
  gc::oracle::Mpfr::Unary mpfr;
  int (*wide)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
};

bool SameResult(double a, double b) { return std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b); }

// Table constants against MPFR at 2000 bits.
int CheckTables(Wide& w) {
  using namespace gc::cr::trig_tables;
  int bad = 0;
  mpfr_t v, h;
  mpfr_inits2(2000, v, h, static_cast<mpfr_ptr>(nullptr));
  // 2/pi words: sum of the words must be within 2^-1600 below 2/pi.
  mpfr_set_ui(v, 0, MPFR_RNDN);
  for (int n = 0; n < static_cast<int>(sizeof kTwoOverPi / 4); ++n) {
    mpfr_set_ui(h, kTwoOverPi[n], MPFR_RNDN);
    mpfr_div_2ui(h, h, 32 * (n + 1), MPFR_RNDN);
    mpfr_add(v, v, h, MPFR_RNDN);
  }
  mpfr_ui_div(h, 2, w.pi, MPFR_RNDN);
  mpfr_sub(v, h, v, MPFR_RNDN);
  if (mpfr_sgn(v) < 0 || mpfr_get_exp(v) > -1599) { std::printf("table: 2/pi words wrong\n"); ++bad; }
  mpfr_set_ui(v, 0, MPFR_RNDN);
  for (int n = 0; n < static_cast<int>(sizeof kPiOver2Fixed / 4); ++n) {
    mpfr_set_ui(h, kPiOver2Fixed[n], MPFR_RNDN);
    mpfr_div_2ui(h, h, 32 * n, MPFR_RNDN);
    mpfr_add(v, v, h, MPFR_RNDN);
  }
  mpfr_div_2ui(h, w.pi, 1, MPFR_RNDN);
  mpfr_sub(v, h, v, MPFR_RNDN);
  if (mpfr_sgn(v) < 0 || mpfr_get_exp(v) > -287) { std::printf("table: pi/2 words wrong\n"); ++bad; }
  // pi/128 in three parts; the first two must have 27 bits for k * part to
  // be exact (|k| < 2^26).
  mpfr_div_2ui(h, w.pi, 7, MPFR_RNDN);
  mpfr_set_d(v, kPiStep1, MPFR_RNDN);
  mpfr_add_d(v, v, kPiStep2, MPFR_RNDN);
  mpfr_add_d(v, v, kPiStep3, MPFR_RNDN);
  mpfr_sub(v, h, v, MPFR_RNDN);
  if (mpfr_get_exp(v) > -119) { std::printf("table: pi/128 parts miss by 2^-119 or more\n"); ++bad; }
  for (double part : {kPiStep1, kPiStep2})
    if ((Bits(part) & ((std::uint64_t{1} << 26) - 1)) != 0) { std::printf("table: pi/128 part %a too long\n", part); ++bad; }
  // sin(j pi/128) by a different route than the generator's (pi times j/128).
  mpfr_t head;
  mpfr_init2(head, 27);
  for (int j = 0; j < static_cast<int>(std::size(kSinTable)); ++j) {
    mpfr_mul_si(h, w.pi, j, MPFR_RNDN);
    mpfr_div_2ui(h, h, 7, MPFR_RNDN);
    mpfr_sin(v, h, MPFR_RNDN);
    const double* row = kSinTable[j];
    const bool full_ok = mpfr_get_d(v, MPFR_RNDN) == row[2];
    mpfr_set(head, v, MPFR_RNDN);
    const bool head_ok = mpfr_get_d(head, MPFR_RNDN) == row[0];
    mpfr_sub_d(v, v, row[0], MPFR_RNDN);
    const bool tail_ok = mpfr_get_d(v, MPFR_RNDN) == row[1];
    if (!full_ok || !head_ok || !tail_ok) { std::printf("table: row %d wrong\n", j); ++bad; }
  }
  mpfr_clear(head);
  mpfr_clears(v, h, static_cast<mpfr_ptr>(nullptr));
  return bad;
}

// Worst |fast estimate - exact| / claimed bound seen; must stay below 1.
struct BoundStats {
  double worst = 0;
  long fallbacks = 0, samples = 0;
};

void CheckBound(const Function& f, double x, mpfr_t exact, mpfr_t tmp, BoundStats& st) {
  const double ax = std::fabs(x);
  if (!(ax >= 0x1p-27 && ax < 0x1p20)) return;
  using namespace gc::cr::trig_internal;
  Estimate e;
  switch (f.kind) {
    case Kind::kSin: e = Moderate<Kind::kSin>(x); break;
    case Kind::kCos: e = Moderate<Kind::kCos>(x); break;
    case Kind::kTan: e = Moderate<Kind::kTan>(x); break;
  }
  double out;
  ++st.samples;
  if (!RoundsSafely(e, out)) ++st.fallbacks;
  mpfr_set_d(tmp, x, MPFR_RNDN);
  f.wide(exact, tmp, MPFR_RNDN);
  mpfr_sub_d(exact, exact, e.v.hi, MPFR_RNDN);
  mpfr_sub_d(exact, exact, e.v.lo, MPFR_RNDN);
  const double ratio = std::fabs(mpfr_get_d(exact, MPFR_RNDN)) / e.err;
  if (ratio > st.worst) st.worst = ratio;
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 20000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1;
  const auto start = std::chrono::steady_clock::now();
  Wide wide;
  gc::oracle::Mpfr oracle;
  long failures = CheckTables(wide);

  const Function functions[] = {
      {"sin", Kind::kSin, gc::cr::sin, mpfr_sin, mpfr_sin},
      {"cos", Kind::kCos, gc::cr::cos, mpfr_cos, mpfr_cos},
      {"tan", Kind::kTan, gc::cr::tan, mpfr_tan, mpfr_tan},
  };
  mpfr_t exact, tmp;
  mpfr_init2(exact, 400);
  mpfr_init2(tmp, 64);
  long total = 0;
  for (const Function& f : functions) {
    auto check = [&](double x, bool accurate_too) {
      const double want = oracle.Of(f.mpfr, x);
      const double got = f.ours(x);
      ++total;
      if (!SameResult(got, want)) {
        std::printf("MISMATCH %s(%a) = %a, MPFR %a\n", f.name, x, got, want);
        ++failures;
      }
      // sincos shares the reduction and table lookup but must round each alone.
      if (f.kind != Kind::kTan) {
        double sc[2];
        gc::cr::sincos(x, &sc[0], &sc[1]);
        const double pair_got = sc[f.kind == Kind::kSin ? 0 : 1];
        if (!SameResult(pair_got, want)) {
          std::printf("MISMATCH sincos %s(%a) = %a, MPFR %a\n", f.name, x, pair_got, want);
          ++failures;
        }
      }
      // The accurate step must be right on its own, not just where it is called.
      if (accurate_too && std::isfinite(x) && std::fabs(x) >= 0x1p-27) {
        const double acc = gc::cr::trig_internal::Accurate(f.kind, x);
        if (!SameResult(acc, want)) {
          std::printf("MISMATCH accurate %s(%a) = %a, MPFR %a\n", f.name, x, acc, want);
          ++failures;
        }
      }
    };
    for (double x : Specials()) check(x, true);
    SplitMix rng{seed};
    for (const Generator& g : Generators(wide)) {
      BoundStats st;
      const auto t0 = std::chrono::steady_clock::now();
      for (long i = 0; i < n; ++i) {
        const double x = g.next(rng);
        check(x, i % 64 == 0);
        if (i % 16 == 0) CheckBound(f, x, exact, tmp, st);
      }
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("%s %-28s %9ld args %7.1fs", f.name, g.name.c_str(), n, secs);
      if (st.samples > 0)
        std::printf("  bound use %.3f, fast-step fallbacks %ld/%ld", st.worst, st.fallbacks, st.samples);
      std::printf("\n");
      if (st.worst > 1) {
        std::printf("BOUND %s: fast-step error exceeds its claimed bound (%.3f)\n", f.name, st.worst);
        ++failures;
      }
    }
  }
  mpfr_clears(exact, tmp, static_cast<mpfr_ptr>(nullptr));
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%ld arguments checked in %.1fs, %ld failures\n", total, secs, failures);
  return failures == 0 ? 0 : 1;
}
