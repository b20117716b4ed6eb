// Checks gc::cr::atan, atan2 and pow against MPFR, bit for bit, over
// several families of arguments: the card's own ranges, all exponents, and
// the hard cases (near overflow and underflow, whole exponents, exact and
// halfway results, bases next to 1, tiny and huge arctangents, ties among
// subnormal quotients). Every mismatch is printed and fails the run.
//
//   atan_pow_check [arguments per family, default 20000] [seed, default 1] [nobounds]
//
// (nobounds leaves out the slower measurement of the internal error bounds.)
//
// It also counts where the C library's own functions differ from MPFR,
// which is why the card no longer uses them.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/base/math/atan.h"
#include "core/base/math/exp_dd.h"
#include "core/base/math/log_dd.h"
#include "core/base/math/pow.h"
#include "tests/math/mpfr_oracle.h"

namespace {

using Rng = std::mt19937_64;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

double Uniform(Rng& g, double lo, double hi) {
  return lo + (hi - lo) * std::uniform_real_distribution<double>(0, 1)(g);
}
int Int(Rng& g, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); }
// A finite double with uniformly random bits (every exponent alike).
double AnyFinite(Rng& g) {
  for (;;) {
    const double v = std::bit_cast<double>(g());
    if (std::isfinite(v)) return v;
  }
}
double Ulps(double v, int n) {
  for (; n > 0; --n) v = std::nextafter(v, kInf);
  for (; n < 0; ++n) v = std::nextafter(v, -kInf);
  return v;
}

struct Tally {
  std::string name;
  long checked = 0, wrong = 0, libc_differs = 0;
};

class Checker {
 public:
  bool Atan(Tally& t, double x) {
    return Judge(t, gc::cr::atan(x), oracle_.Of(mpfr_atan, x), std::atan(x), [&] {
      std::printf("atan(%a)", x);
    });
  }
  bool Atan2(Tally& t, double y, double x) {
    return Judge(t, gc::cr::atan2(y, x), oracle_.Of(mpfr_atan2, y, x), std::atan2(y, x),
                 [&] { std::printf("atan2(%a, %a)", y, x); });
  }
  bool Pow(Tally& t, double x, double y) {
    return Judge(t, gc::cr::pow(x, y), oracle_.Of(mpfr_pow, x, y), std::pow(x, y),
                 [&] { std::printf("pow(%a, %a)", x, y); });
  }

 private:
  template <class Name>
  bool Judge(Tally& t, double got, double want, double libc, Name name) {
    ++t.checked;
    if (!Same(libc, want)) ++t.libc_differs;
    if (Same(got, want)) return true;
    if (++t.wrong <= 20) {
      std::printf("MISMATCH %s: ", t.name.c_str());
      name();
      std::printf(" = %a, expected %a\n", got, want);
    }
    return false;
  }
  gc::oracle::Mpfr oracle_;
};

// The card's world: pixels 0..700 x 0..525 at 58.33 per unit about the
// middle, a centre orbiting at radius r0 < 3.
struct Position {
  double x, y, ox, oy, r;
};
Position CardPosition(Rng& g) {
  const double dx = 700.0 / 12, dy = 525.0 / 9;
  Position p;
  p.x = Int(g, 0, 700) / dx - 6;
  p.y = 4.5 - Int(g, 0, 525) / dy;
  const double r0 = Uniform(g, 0, 3), fit = Uniform(g, 0, 50);
  p.ox = r0 * std::cos(fit) - p.x;
  p.oy = r0 * std::sin(fit) - p.y;
  p.r = std::sqrt(p.ox * p.ox + p.oy * p.oy);
  return p;
}

void CheckAtan(Checker& c, std::vector<Tally>& all, long n, Rng& g) {
  Tally card{"atan card slopes oy/ox"}, any{"atan all exponents"}, tiny{"atan near 0"},
      huge{"atan huge"}, knots{"atan near i/64 and 1"}, special{"atan special"};
  for (long k = 0; k < n; ++k) {
    const Position p = CardPosition(g);
    if (p.ox != 0) c.Atan(card, p.oy / p.ox);
    c.Atan(any, AnyFinite(g));
    c.Atan(tiny, std::ldexp(Uniform(g, -1, 1), Int(g, -40, -20)));
    c.Atan(huge, std::ldexp(Uniform(g, -1, 1), Int(g, 20, 70)));
    const double knot = Int(g, -64, 64) / 64.0;
    c.Atan(knots, Ulps(knot, Int(g, -200, 200)));
  }
  for (double v : {0.0, -0.0, kInf, -kInf, kNaN, 0x1p-1074, -0x1p-1074, 0x1p-27, 0x1p53,
                   Ulps(0x1p53, -1), Ulps(0x1p-27, -1), 1.0, -1.0, 0x1.fffffffffffffp1023})
    c.Atan(special, v);
  for (auto* t : {&card, &any, &tiny, &huge, &knots, &special}) all.push_back(*t);
}

void CheckAtan2(Checker& c, std::vector<Tally>& all, long n, Rng& g) {
  Tally pixels{"atan2 pixel offsets"}, any{"atan2 all exponents"}, ratios{"atan2 extreme ratios"},
      ties{"atan2 subnormal ties"}, special{"atan2 special"};
  for (long k = 0; k < n; ++k) {
    // The rasterizer's arcs: -(y - cy), x - cx about a centre on the
    // pixel grid, a half or anywhere.
    const double cx = Int(g, -50, 750) + (k % 3 == 0 ? 0.5 : k % 3 == 1 ? 0.0 : Uniform(g, 0, 1));
    const double cy = Int(g, -50, 575) + (k % 2 ? 0.5 : Uniform(g, 0, 1));
    c.Atan2(pixels, -(Int(g, -100, 625) - cy), Int(g, -100, 800) - cx);
    c.Atan2(any, AnyFinite(g), AnyFinite(g));
    const double x = AnyFinite(g);
    c.Atan2(ratios, std::ldexp(x, Int(g, -62, 62)) * Uniform(g, -2, 2), x);
    // (2m+1) 2^-1074 / 2: exactly halfway between two subnormals.
    const double odd = static_cast<double>(2 * Int(g, 0, 1 << 20) + 1) * 0x1p-1074;
    c.Atan2(ties, odd, Int(g, 0, 1) ? 2.0 : -2.0);
    c.Atan2(ties, -odd, std::ldexp(1.0, Int(g, 1, 60)));
  }
  const double v[] = {0.0, -0.0, kInf, -kInf, kNaN, 1.0, -1.0, 0x1p-1074, -0x1p-1074, 0x1p1023};
  for (double y : v)
    for (double x : v) c.Atan2(special, y, x);
  for (auto* t : {&pixels, &any, &ratios, &ties, &special}) all.push_back(*t);
}

void CheckPow(Checker& c, std::vector<Tally>& all, long n, Rng& g) {
  Tally card{"pow card fields"}, any{"pow all exponents"}, edges{"pow near overflow/underflow"},
      whole{"pow whole exponents"}, exact{"pow exact and halfway"}, near1{"pow base near 1"},
      special{"pow special"}, short_near1{"pow base near 1, short exponent"},
      small_whole{"pow x^2, x^3, x^-1, x^-2"};
  for (long k = 0; k < n; ++k) {
    const Position p = CardPosition(g);
    // 1 + k 2^-52 to short powers: 1 + y k 2^-52 falls on or halfway
    // between doubles, the next term decides, 2^-104 further on.
    const double base1 = Ulps(1.0, Int(g, -2000, 2000));
    c.Pow(short_near1, base1, std::ldexp(Int(g, -64, 64), -Int(g, 0, 6)));
    c.Pow(short_near1, base1, Int(g, -1000000, 1000000));
    const double wide = std::fabs(AnyFinite(g));
    c.Pow(small_whole, wide, 2 + k % 2);
    c.Pow(small_whole, wide, -1 - k % 2);
    // r ^ (r + sin r), r ^ (1 + sin x), (r / |x|) ^ (1 + sin r + cos fi)
    c.Pow(card, p.r, p.r + std::sin(p.r));
    c.Pow(card, p.r, 1 + std::sin(p.x));
    if (p.x != 0 && p.ox != 0)
      c.Pow(card, p.r / std::fabs(p.x), 1 + std::sin(p.r) + std::cos(std::atan(p.oy / p.ox)));

    const double x = std::fabs(AnyFinite(g));
    const double lx = std::log(x);
    c.Pow(any, x, AnyFinite(g));
    if (x != 1 && x != 0) {
      c.Pow(any, x, Uniform(g, -1, 1) * 700 / lx);
      // y log x next to log(max double), the subnormal edge and half the
      // least subnormal.
      const double edge[] = {709.782712893384, -708.3964185322641, -744.4400719213812,
                             -745.1332191019411};
      c.Pow(edges, x, (edge[k % 4] + Uniform(g, -1e-6, 1e-6)) / lx);
      c.Pow(edges, x, (edge[k % 4] + Uniform(g, -3, 3)) / lx);
    }
    const double base = Uniform(g, 0, 4) * (Int(g, 0, 1) ? 1 : -1);
    c.Pow(whole, base, Int(g, -60, 60));
    c.Pow(whole, std::ldexp(Uniform(g, 0.5, 1), Int(g, -1074, 1024)), Int(g, -2000, 2000));
    // Odd 27-bit b: b^2 has 53 or 54 bits, often halfway between doubles.
    const double b = static_cast<double>((g() & ((1u << 26) - 1)) | (1u << 26) | 1u);
    c.Pow(exact, std::ldexp(b, Int(g, -600, 500)), 2);
    // Short mantissas: powers that fit, square and fourth roots.
    const double s = static_cast<double>(Int(g, 1, 255) * 2 + 1);
    const int m = Int(g, 1, 6);
    c.Pow(exact, std::ldexp(s, Int(g, -150, 150)), m);
    c.Pow(exact, -s, m);
    c.Pow(exact, s * s, 0.5 * (2 * Int(g, 0, 3) + 1));
    c.Pow(exact, s * s * s * s, 0.25 * (2 * Int(g, 0, 2) + 1));
    c.Pow(exact, std::ldexp(1.0, Int(g, -1074, 1023)), std::ldexp(Int(g, -64, 64), -Int(g, 0, 8)));
    const double nearly = Ulps(1.0, Int(g, -100, 100));
    c.Pow(near1, nearly, std::ldexp(Uniform(g, -1, 1), Int(g, 0, 62)));
    c.Pow(near1, nearly, std::round(std::ldexp(Uniform(g, -1, 1), Int(g, 0, 60))));
  }
  const double v[] = {0.0, -0.0, kInf, -kInf, kNaN, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, 3.0, -3.0,
                      0.25, 2.5, -2.5, 0x1p-1074, 0x1p1023, 0x1p53, -0x1p53, 0x1p66, 0x1.8p53};
  for (double x : v)
    for (double y : v) c.Pow(special, x, y);
  for (double y : {-1075.0, -1074.0, -1074.5, 1024.0, 1023.9999999999999}) c.Pow(special, 2.0, y);
  c.Pow(special, 4.0, -537.5);
  c.Pow(special, 0.5, 1074.5);
  for (auto* t : {&card, &any, &edges, &whole, &exact, &near1, &short_near1, &small_whole, &special})
    all.push_back(*t);
}

// The error bounds the rounding tests rely on, measured against MPFR at 300
// bits on the internal double-double results: a bound that does not hold
// would misround rarely enough to slip past the checks above.
class BoundChecker {
 public:
  BoundChecker() { mpfr_inits2(300, exact_, got_, static_cast<mpfr_ptr>(nullptr)); }
  ~BoundChecker() { mpfr_clears(exact_, got_, static_cast<mpfr_ptr>(nullptr)); }
  BoundChecker(const BoundChecker&) = delete;
  BoundChecker& operator=(const BoundChecker&) = delete;

  // |got - exact| / |exact| against `bound`; exact_ set by the caller.
  void Judge3(Tally& t, gc::td::TD got, int scale, double& worst) {
    mpfr_set_d(got_, got.a0, MPFR_RNDN);
    mpfr_add_d(got_, got_, got.a1, MPFR_RNDN);
    mpfr_add_d(got_, got_, got.a2, MPFR_RNDN);
    Compare(t, scale, 0x1p-140, worst);
  }
  void Judge(Tally& t, gc::dd::DD got, int scale, double bound, double& worst) {
    mpfr_set_d(got_, got.hi, MPFR_RNDN);
    mpfr_add_d(got_, got_, got.lo, MPFR_RNDN);
    Compare(t, scale, bound, worst);
  }
  void Compare(Tally& t, int scale, double bound, double& worst) {
    ++t.checked;
    mpfr_mul_2si(got_, got_, scale, MPFR_RNDN);
    mpfr_sub(got_, got_, exact_, MPFR_RNDN);
    mpfr_div(got_, got_, exact_, MPFR_RNDN);
    const double ratio = std::fabs(mpfr_get_d(got_, MPFR_RNDN)) / bound;
    if (ratio > worst) worst = ratio;
    if (ratio > 1 && ++t.wrong <= 10) std::printf("BOUND %s exceeded %.3g times\n", t.name.c_str(), ratio);
  }
  void Atan(Tally& t, double y, double x, bool accurate, double& worst) {
    AtanExact(y, x);
    Judge(t, gc::cr::detail::AtanOfRatio(y, x, accurate), 0, accurate ? 0x1p-95 : 0x1p-64, worst);
  }
  // atan's own quick pass, a on either side of 1.
  void AtanOne(Tally& t, double a, double& worst) {
    mpfr_set_d(exact_, a, MPFR_RNDN);
    mpfr_atan(exact_, exact_, MPFR_RNDN);
    Judge(t, gc::cr::detail::AtanQuick(a), 0, 0x1p-64, worst);
  }
  void Log(Tally& t, double x, bool accurate, double& worst) {
    mpfr_set_d(exact_, x, MPFR_RNDN);
    mpfr_log(exact_, exact_, MPFR_RNDN);
    Judge(t, gc::cr::detail::LogOf(x, accurate), 0, accurate ? 0x1p-99 : 0x1p-69, worst);
  }
  void Exp(Tally& t, gc::dd::DD z, bool accurate, double& worst) {
    mpfr_set_d(exact_, z.hi, MPFR_RNDN);
    mpfr_add_d(exact_, exact_, z.lo, MPFR_RNDN);
    mpfr_exp(exact_, exact_, MPFR_RNDN);
    const gc::cr::detail::Scaled r = gc::cr::detail::ExpOf(z, accurate);
    const double size = std::fabs(z.hi);
    Judge(t, r.m, r.e, accurate ? 0x1p-99 + size * 0x1p-104 : 0x1p-69 + size * 0x1p-104, worst);
  }
  // The triple-double passes, within 2^-140.
  void Last(Tally& t, double ay, double ax, double x, double e, double& worst) {
    AtanExact(ay, ax);
    Judge3(t, gc::cr::detail::AtanOfRatio3(ay, ax), 0, worst);
    mpfr_set_d(exact_, x, MPFR_RNDN);
    mpfr_log(exact_, exact_, MPFR_RNDN);
    Judge3(t, gc::cr::detail::LogOf3(x), 0, worst);
    mpfr_set_d(exact_, e, MPFR_RNDN);
    mpfr_exp(exact_, exact_, MPFR_RNDN);
    const gc::cr::detail::Scaled3 r = gc::cr::detail::ExpOf3({e, 0, 0});
    Judge3(t, r.m, r.e, worst);
  }

 private:
  void AtanExact(double y, double x) {
    mpfr_set_d(exact_, y, MPFR_RNDN);
    mpfr_set_d(got_, x, MPFR_RNDN);
    mpfr_div(exact_, exact_, got_, MPFR_RNDN);
    mpfr_atan(exact_, exact_, MPFR_RNDN);
  }
  mpfr_t exact_, got_;
};

void CheckBounds(std::vector<Tally>& all, long n, Rng& g) {
  BoundChecker b;
  Tally atan{"bound atan reduced"}, log{"bound log"}, exp{"bound exp"}, last{"bound triple-double"};
  double worst[7] = {};
  for (long k = 0; k < n; ++k) {
    for (int accurate = 0; accurate < 2; ++accurate) {
      // Ratios down to 2^-57, near the table's knots too, of doubles
      // scaled as atan and atan2 scale them (the larger one in [1, 2)).
      const double ax = Uniform(g, 1, 2);
      const double ratio = k % 8 ? std::ldexp(Uniform(g, 0, 1), -Int(g, 0, 57))
                                 : Ulps(Int(g, 1, 64) / 64.0, Int(g, -5, 5));
      const double ay = std::fmin(ax * std::fmin(ratio, 1.0), ax);
      b.Atan(atan, ay, ax, accurate, worst[accurate]);
      if (!accurate) {
        const double r = ay / ax, a = k % 2 ? std::fmax(r, 0x1p-27) : 1 / std::fmax(r, 0x1p-52);
        b.AtanOne(atan, a, worst[0]);
      }
      // Any size; near 1, where log x is small and t is not.
      const double x = k % 4 == 0   ? Ulps(1.0, Int(g, -3000, 3000))
                       : k % 4 == 1 ? Uniform(g, 0.7, 1.42)
                                    : std::fabs(AnyFinite(g));
      if (x != 0 && x != 1) b.Log(log, x, accurate, worst[2 + accurate]);
      const double e = Uniform(g, -745, 709);
      b.Exp(exp, {e, std::ldexp(Uniform(g, -0.5, 0.5), std::ilogb(e) - 52)}, accurate,
            worst[4 + accurate]);
      if (accurate && x != 0 && x != 1 && k % 4 == 0) b.Last(last, ay, ax, x, e, worst[6]);
    }
  }
  std::printf(
      "worst error / bound: atan %.3f %.3f  log %.3f %.3f  exp %.3f %.3f (quick, accurate)"
      "  triple-double %.3f\n",
      worst[0], worst[1], worst[2], worst[3], worst[4], worst[5], worst[6]);
  for (auto* t : {&atan, &log, &exp, &last}) all.push_back(*t);
}

}  // namespace

int main(int argc, char** argv) {
  const long n = argc > 1 ? std::atol(argv[1]) : 20000;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  Rng g(seed);
  Checker c;
  std::vector<Tally> all;
  CheckAtan(c, all, n, g);
  CheckAtan2(c, all, n, g);
  CheckPow(c, all, n, g);
  if (!(argc > 3 && std::string(argv[3]) == "nobounds")) CheckBounds(all, n, g);
  long wrong = 0, checked = 0;
  for (const Tally& t : all) {
    std::printf("%-32s %10ld checked %6ld wrong  (C library differs: %ld)\n", t.name.c_str(),
                t.checked, t.wrong, t.libc_differs);
    wrong += t.wrong;
    checked += t.checked;
  }
  std::printf("%ld arguments, %ld misrounded\n", checked, wrong);
  return wrong == 0 ? 0 : 1;
}
