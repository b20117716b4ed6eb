// The array functions against the one-at-a-time ones, bit for bit, on every
// kind of argument: card-range values, arguments near multiples of pi/128
// and pi/2, ones whose fast step fails its rounding test (so a lane falls
// back to the scalar), tiny, subnormal, huge, signed zeros, infinities and
// NaN; at every array length up to 9 and every start offset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/math/atan.h"
#include "core/base/math/exp_dd.h"
#include "core/base/math/log_dd.h"
#include "core/base/math/pow.h"
#include "core/base/math/trig.h"
#include "core/base/math/trig_batch.h"

namespace gc {
namespace {

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// Both ways of the array functions: the widest lanes this processor has
// (four with AVX2) and SSE2's two.
constexpr lanes::Width kWidths[] = {lanes::Width::kWidest, lanes::Width::kTwo};
const char* NameOf(lanes::Width w) { return w == lanes::Width::kWidest ? "widest lanes" : "two lanes"; }

struct Lcg {
  std::uint64_t s;
  double Uniform(double half_width) {
    s = s * 6364136223846793005u + 1442695040888963407u;
    return (static_cast<double>(s >> 11) * 0x1p-53 * 2 - 1) * half_width;
  }
};

// Arguments for which `unsettled` (the fast step's rounding test failing)
// holds.
template <class Unsettled>
std::vector<double> Fallbacks(int wanted, std::uint64_t seed, Unsettled unsettled) {
  std::vector<double> out;
  Lcg g{seed};
  for (int tries = 0; tries < 20000000 && static_cast<int>(out.size()) < wanted; ++tries) {
    const double x = g.Uniform(tries % 2 ? 10 : 3000);
    if (unsettled(x)) out.push_back(x);
  }
  return out;
}

// Arguments whose fast sine or cosine the rounding test does not settle.
std::vector<double> TrigFallbacks(int wanted) {
  using namespace cr::trig_internal;
  return Fallbacks(wanted, 99, [](double x) {
    double v;
    return !RoundsSafely(Moderate<Kind::kSin>(x), v) || !RoundsSafely(Moderate<Kind::kCos>(x), v);
  });
}

std::vector<double> SpecialArguments() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<double> v = {0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(), 0x1p-1074, -0x1p-1074,
                           0x1p-1022, 0x0.8p-1022, 0x1p-27, std::nextafter(0x1p-27, 0.0), -0x1p-27,
                           0x1p-30, 0x1p20, std::nextafter(0x1p20, 0.0), -0x1p20, 0x1p21, 1e22,
                           -1e300, 0x1.fffffffffffffp1023, 1.0, -1.0};
  // Near k pi/128 (the table's knots and the reduction's ties) and k pi/2.
  for (int k = -1200; k <= 1200; k += 7) {
    for (double step : {M_PI / 128, M_PI / 2}) {
      double x = k * step;
      for (int u = 0; u < 3; ++u) {
        v.push_back(x);
        x = std::nextafter(x, kInf);
      }
    }
  }
  return v;
}

std::vector<double> TrigArguments() {
  std::vector<double> v = SpecialArguments();
  Lcg g{7};
  for (int i = 0; i < 20000; ++i) v.push_back(g.Uniform(i % 3 == 0 ? 10 : i % 3 == 1 ? 60 : 5000));
  const std::vector<double> hard = TrigFallbacks(24);
  // Each hard argument in both lanes, beside easy ones and beside each other.
  for (double h : hard) {
    v.insert(v.end(), {h, 0.5, 0.25, h, h, h});
  }
  return v;
}

TEST(SinCosN, FallbackArgumentsExist) {
  // Without them the lanes' fallback would go untested.
  EXPECT_GE(TrigFallbacks(24).size(), 24u);
}

TEST(SinCosN, SameBitsAsSinCosOnEveryElementAlsoAloneAndInPlace) {
  for (const lanes::Width width : kWidths) {
    SCOPED_TRACE(NameOf(width));
    const std::vector<double> x = TrigArguments();
    const int n = static_cast<int>(x.size());
    std::vector<double> s(n, 7.0), c(n, 7.0);
    cr::sincos_n(x.data(), s.data(), c.data(), n, width);
    for (int k = 0; k < n; ++k) {
      double es, ec;
      cr::sincos(x[k], &es, &ec);
      ASSERT_EQ(Bits(s[k]), Bits(es)) << "sin " << std::hexfloat << x[k] << " at " << k;
      ASSERT_EQ(Bits(c[k]), Bits(ec)) << "cos " << std::hexfloat << x[k] << " at " << k;
    }
    // In place: the sines, then the cosines, over the arguments.
    std::vector<double> in_s = x, in_c = x, other(n);
    cr::sincos_n(in_s.data(), in_s.data(), other.data(), n, width);
    cr::sincos_n(in_c.data(), other.data(), in_c.data(), n, width);
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(Bits(in_s[k]), Bits(s[k])) << "sin in place at " << k;
      ASSERT_EQ(Bits(in_c[k]), Bits(c[k])) << "cos in place at " << k;
    }
    // The sines alone and the cosines alone, in place.
    std::vector<double> only_s = x, only_c = x;
    cr::sin_n(only_s.data(), only_s.data(), n, width);
    cr::cos_n(only_c.data(), only_c.data(), n, width);
    for (int k = 0; k < n; ++k) {
      ASSERT_EQ(Bits(only_s[k]), Bits(cr::sin(x[k]))) << "sin_n " << std::hexfloat << x[k] << " at " << k;
      ASSERT_EQ(Bits(only_c[k]), Bits(cr::cos(x[k]))) << "cos_n " << std::hexfloat << x[k] << " at " << k;
    }
  }
}

// Arguments whose fast tangent the rounding test does not settle.
std::vector<double> TanFallbacks(int wanted) {
  using namespace cr::trig_internal;
  return Fallbacks(wanted, 31, [](double x) {
    double v;
    return !RoundsSafely(Moderate<Kind::kTan>(x), v);
  });
}

TEST(TanN, SameBitsAsTanOnEveryElementAndLength) {
  for (const lanes::Width width : kWidths) {
    SCOPED_TRACE(NameOf(width));
    const std::vector<double> hard = TanFallbacks(16);
    ASSERT_GE(hard.size(), 16u);  // else the lanes' fallback goes untested
    std::vector<double> x = TrigArguments();
    for (double h : hard) x.insert(x.end(), {h, 0.5, 0.25, h, h, h});
    const int n = static_cast<int>(x.size());
    std::vector<double> t(n, 7.0);
    cr::tan_n(x.data(), t.data(), n, width);
    for (int k = 0; k < n; ++k)
      ASSERT_EQ(Bits(t[k]), Bits(cr::tan(x[k]))) << std::hexfloat << x[k] << " at " << k;
    // In place, at every short length and offset; the element past the end
    // stays.
    for (int len = 0; len <= 9; ++len) {
      for (int first = 0; first < 4; ++first) {
        std::vector<double> y(x.begin() + 100, x.begin() + 100 + first + len + 1);
        cr::tan_n(y.data() + first, y.data() + first, len, width);
        for (int k = 0; k < len; ++k)
          ASSERT_EQ(Bits(y[first + k]), Bits(cr::tan(x[100 + first + k]))) << len << " " << first;
        ASSERT_EQ(Bits(y[first + len]), Bits(x[100 + first + len]));
      }
    }
  }
}

TEST(SinCosN, EveryLengthAndOffsetTouchesExactlyItsElements) {
  for (const lanes::Width width : kWidths) {
    SCOPED_TRACE(NameOf(width));
    std::vector<double> x = TrigArguments();
    x.resize(64 + 13);
    for (int offset = 0; offset < 4; ++offset) {
      for (int n = 0; n <= 9; ++n) {
        for (int start = 0; start + offset + n + 1 <= static_cast<int>(x.size()); start += 9) {
          const int first = start + offset;
          std::vector<double> s(x.size(), 7.0), c(x.size(), 7.0);
          cr::sincos_n(x.data() + first, s.data() + first, c.data() + first, n, width);
          for (int k = 0; k < static_cast<int>(x.size()); ++k) {
            double es = 7.0, ec = 7.0;
            if (k >= first && k < first + n) cr::sincos(x[k], &es, &ec);
            ASSERT_EQ(Bits(s[k]), Bits(es)) << "n " << n << " first " << first << " k " << k;
            ASSERT_EQ(Bits(c[k]), Bits(ec)) << "n " << n << " first " << first << " k " << k;
          }
        }
      }
    }
  }
}

// Arguments whose quick arctangent lies near a rounding boundary (the quick
// pass, normalised, tested as atan's own test does): lanes that fall back.
std::vector<double> AtanFallbacks(int wanted) {
  std::vector<double> out;
  Lcg g{5};
  for (int tries = 0; tries < 2000000 && static_cast<int>(out.size()) < wanted; ++tries) {
    const double x = tries % 2 ? g.Uniform(4) : 1 / g.Uniform(1);
    const dd::DD r = cr::detail::AtanQuick(std::fabs(x));
    const double err = 0x1p-64 * r.hi;
    if (r.hi + (r.lo + err) != r.hi + (r.lo - err)) out.push_back(x);
  }
  return out;
}

std::vector<double> AtanArguments() {
  std::vector<double> v = SpecialArguments();
  v.insert(v.end(), {0x1p53, std::nextafter(0x1p53, 0.0), -0x1p53, 0x1p60, 1.0 / 64, 63.0 / 64,
                     65.0 / 64, 64.0, std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0)});
  Lcg g{11};
  // Slopes: mostly small, some steep (a > 1 takes the other branch).
  for (int i = 0; i < 20000; ++i) v.push_back(i % 4 == 0 ? 1 / g.Uniform(1) : g.Uniform(i % 4 == 1 ? 1 : 50));
  for (double h : AtanFallbacks(24)) v.insert(v.end(), {h, 0.5, 3.0, h, h, -h});
  return v;
}

TEST(AtanN, FallbackArgumentsExist) { EXPECT_GE(AtanFallbacks(24).size(), 24u); }

TEST(AtanN, SameBitsAsAtanOnEveryElementAndLength) {
  for (const lanes::Width width : kWidths) {
    SCOPED_TRACE(NameOf(width));
    const std::vector<double> x = AtanArguments();
    const int n = static_cast<int>(x.size());
    std::vector<double> out(n, 7.0);
    cr::atan_n(x.data(), out.data(), n, width);
    for (int k = 0; k < n; ++k)
      ASSERT_EQ(Bits(out[k]), Bits(cr::atan(x[k]))) << std::hexfloat << x[k] << " at " << k;
    // Short arrays at every offset leave their neighbours alone; in place too.
    for (int first = 0; first < 4; ++first) {
      for (int len = 0; len <= 9; ++len) {
        std::vector<double> o(16, 7.0), in(x.begin() + 40, x.begin() + 56);
        cr::atan_n(in.data() + first, o.data() + first, len, width);
        cr::atan_n(in.data() + first, in.data() + first, len, width);
        for (int k = 0; k < 16; ++k) {
          const bool inside = k >= first && k < first + len;
          const double want = inside ? cr::atan(x[40 + k]) : 7.0;
          ASSERT_EQ(Bits(o[k]), Bits(want)) << "len " << len << " first " << first << " k " << k;
          ASSERT_EQ(Bits(in[k]), Bits(inside ? want : x[40 + k])) << "in place, len " << len;
        }
      }
    }
  }
}

// Whether pow's quick pass leaves x^y unsettled (its test, written out).
bool PowQuickUnsettled(double x, double y) {
  const dd::DD l = cr::detail::LogQuick(x);
  dd::DD z = dd::TwoProd(y, l.hi);
  z.lo += y * l.lo;
  if (!(z.hi < 700 && z.hi > -700)) return false;
  const cr::detail::Scaled r = cr::detail::ExpQuick(z);
  const double err = (1 + std::fabs(z.hi)) * 0x1p-67 * r.m.hi;
  return r.m.hi + (r.m.lo + err) != r.m.hi + (r.m.lo - err);
}

// Base and exponent pairs: the card's (a distance to a power near one or
// two, a ratio to a power near one), pow's special cases, results that
// overflow, underflow or turn subnormal, exact and halfway powers, and
// pairs whose quick pass does not settle.
std::vector<std::pair<double, double>> PowArguments() {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::pair<double, double>> v;
  Lcg g{13};
  for (int i = 0; i < 20000; ++i) {
    const double r = std::fabs(g.Uniform(i % 2 ? 40 : 2));
    v.push_back({r, i % 3 ? 1 + g.Uniform(1) : r + g.Uniform(1)});
  }
  const double specials[] = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, 3.0, -3.0, 0x1p-1074, 0x1p-1022,
                             0x0.8p-1022, 1e300, -1e300, kInf, -kInf, nan, 1.5, -0.75,
                             std::nextafter(1.0, 2.0), std::nextafter(1.0, 0.0)};
  for (double x : specials)
    for (double y : specials) v.push_back({x, y});
  for (double y : {1023.9, 1024.0, 1024.1, -1021.5, -1022.0, -1060.25, -1074.0, -1075.5, 0x1p66, 0x1p70, 9.0, 0.5})
    for (double x : {2.0, 0.5, 1.0000001, 0.9999999, 9.0}) v.push_back({x, y});
  for (double x : {4.0, 9.0, 0x1.8p0, 625.0, 0x1.0000000000001p0}) v.push_back({x, 0.5});  // exact and halfway
  int hard = 0;
  for (int i = 0; i < 3000000 && hard < 24; ++i) {
    const double x = std::fabs(g.Uniform(i % 2 ? 40 : 2)), y = i % 3 ? std::floor(g.Uniform(8)) : g.Uniform(3);
    if (x > 0 && PowQuickUnsettled(x, y)) {
      ++hard;
      v.insert(v.end(), {{x, y}, {0.5, 2.5}, {x, y}, {x, y}});
    }
  }
  EXPECT_GE(hard, 24);  // else the lanes' fallback goes untested
  return v;
}

TEST(PowN, SameBitsAsPowOnEveryElementLengthAndOffset) {
  const std::vector<std::pair<double, double>> args = PowArguments();
  const int n = static_cast<int>(args.size());
  std::vector<double> x(n), y(n), out(n, 7.0);
  for (int k = 0; k < n; ++k) std::tie(x[k], y[k]) = args[k];
  cr::pow_n(x.data(), y.data(), out.data(), n);
  for (int k = 0; k < n; ++k)
    ASSERT_EQ(Bits(out[k]), Bits(cr::pow(x[k], y[k]))) << std::hexfloat << x[k] << " ^ " << y[k] << " at " << k;
  // Short arrays at every offset leave their neighbours alone; in place too.
  for (int first = 0; first < 4; ++first) {
    for (int len = 0; len <= 9; ++len) {
      std::vector<double> o(16, 7.0), in(x.begin(), x.begin() + 16);
      cr::pow_n(in.data() + first, y.data() + first, o.data() + first, len);
      cr::pow_n(in.data() + first, y.data() + first, in.data() + first, len);
      for (int k = 0; k < 16; ++k) {
        const bool inside = k >= first && k < first + len;
        const double want = inside ? cr::pow(x[k], y[k]) : 7.0;
        ASSERT_EQ(Bits(o[k]), Bits(want)) << "len " << len << " first " << first << " k " << k;
        ASSERT_EQ(Bits(in[k]), Bits(inside ? want : x[k])) << "in place, len " << len;
      }
    }
  }
}

}  // namespace
}  // namespace gc
