/*
 * Tests the steps that turn one picture position into a field value. MapToWorld maps the pixel (i,
 * j) to world (x, y). OrbitCentre advances the orbit angle, then measures r and fi from the moving
 * centre. FieldValue picks one of fifteen patterns by tip1. The row-at-once path (ComputeOrbitRow,
 * TakeOrbitPosition) must equal the single-position steps bit for bit. Each fixture holds a
 * Headless window, sets the fields a step reads, calls it and checks what it wrote; a failing
 * statement is detected by its target keeping the earlier value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/render/orbit_row.h"
#include "core/render/render.h"
#include "core/render/world.h"
#include "tests/render/headless.h"

namespace gc {
namespace {

// With the geometry that start-up leaves, column 0 and row 0 sit at (-6, 4.5) and (700, 525) at
// (6, -4.5), so y falls as j grows; the half-way point (350, 262.5) must land exactly on (0, 0).
TEST(World, CornersAndTheMiddleColumn) {
  Headless h;
  PictureState& s = h.s();
  struct Case {
    double i, j, x, y;
  };
  for (const Case& c : {Case{0, 0, -6, 4.5}, Case{700, 525, 6, -4.5}, Case{350, 262.5, 0, 0},
                        Case{350, 525, 0, -4.5}}) {
    s.i = c.i;
    s.j = c.j;
    MapToWorld(s);
    EXPECT_EQ(s.x, c.x) << c.i;
    EXPECT_EQ(s.y, c.y) << c.j;
  }
}

// The centre runs on a circle of radius r0 = 2.5 at angle fi0 + fi1, and fi1 grows by korakfi1 on
// each call; fi = 0.123 is a marker that shows when fi is kept.
class Orbit : public ::testing::Test {
 protected:
  Orbit() {
    s.fi0 = 1.0;
    s.r0 = 2.5;
    s.korakfi1 = 0.00002;
    s.fi1 = 0;
    s.fi = 0.123;
  }
  Headless h;
  PictureState& s = h.s();
};

// The first call already uses fi1 = 0.00002, so fit is 1.00002 and not 1.0; fi comes from atan(oy
// / ox), not from a two-argument arctangent, and a second call adds korakfi1 again.
TEST_F(Orbit, AngleAdvancesBeforeUse) {
  s.x = -3;
  s.y = 1.25;
  OrbitCentre(h.f);
  EXPECT_EQ(s.fi1, 0.00002);
  EXPECT_EQ(s.fit, 1.0 + 0.00002);
  const double ox = 2.5 * std::cos(s.fit) - -3, oy = 2.5 * std::sin(s.fit) - 1.25;
  EXPECT_EQ(s.r, std::sqrt(ox * ox + oy * oy));
  EXPECT_EQ(s.fi, std::atan(oy / ox));
  OrbitCentre(h.f);
  EXPECT_EQ(s.fi1, 0.00002 + 0.00002);
}

// x is computed exactly as the call will compute the centre, so ox is exactly 0 and the division
// for fi fails, leaving 0.123, while r is still |oy|.
TEST_F(Orbit, OnTheCentresVerticalFiKeepsThePreviousValue) {
  const double fit = s.fi0 + (s.fi1 + s.korakfi1);
  s.x = 2.5 * std::cos(fit);
  s.y = -1.5;
  OrbitCentre(h.f);
  EXPECT_EQ(s.fi, 0.123);
  EXPECT_EQ(s.r, std::fabs(2.5 * std::sin(fit) - -1.5));
  // The centre itself: r is 0, fi still kept.
  const double next = s.fi0 + (s.fi1 + s.korakfi1);
  // fi1 has already advanced once, so this point is exactly the centre for the next call: ox and
  // oy are both 0.
  s.x = 2.5 * std::cos(next);
  s.y = 2.5 * std::sin(next);
  OrbitCentre(h.f);
  EXPECT_EQ(s.r, 0);
  EXPECT_EQ(s.fi, 0.123);
}

// With the centre held at (2.5, 0), the offsets are (1, 0.5) and (-1, -0.5); both have the ratio
// 0.5, so atan gives the same positive fi for both points.
TEST_F(Orbit, MirrorImagesThroughTheCentreShareFi) {
  s.korakfi1 = 0;  // keep the centre still for the two calls
  s.fi0 = 0;       // centre at (2.5, 0)
  s.x = 2.5 - 1;
  s.y = -0.5;
  OrbitCentre(h.f);
  const double below_left = s.fi;
  s.x = 2.5 + 1;
  s.y = 0.5;
  OrbitCentre(h.f);
  EXPECT_EQ(s.fi, below_left);
  EXPECT_GT(s.fi, 0);
}

class Field : public ::testing::Test {
 protected:
  // An ordinary position.
  static constexpr double r = 1.5, fi = 0.3, fit = 2.0, x = 0.7, y = -1.2;
  // Place writes r, fi and x, and always writes the same fit and y; Evaluate sets tip1, runs
  // FieldValue and returns ba.
  Field() { Place(r, fi, x); }
  void Place(double r_, double fi_, double x_) {
    s.r = r_;
    s.fi = fi_;
    s.fit = fit;
    s.x = x_;
    s.y = y;
  }
  double Evaluate(double tip1) {
    s.tip1 = tip1;
    FieldValue(h.f);
    return s.ba;
  }
  Headless h;
  PictureState& s = h.s();
};

TEST_F(Field, EachPatternAtAnOrdinaryPoint) {
  using std::cos, std::sin, std::tan, std::pow, std::sqrt, std::fabs;
  const double expected[16] = {
      0,
      r * r,
      r * fi,
      r * r * sin(r),
      x * r,
      r * sin(r) * x * cos(y),
      (r * r * (2 + sin(fit * r))) / pow(r, r + sin(r)),
      r * tan(fi) * fi,
      r * tan(r) * x * sin(x),
      r * (1 + sin(r)) + x * (1 + sin(x)) + y * (1 + sin(y)),
      r * (1 + sin(r)) + x * (1 + sin(x)) * y * (1 + sin(y)),
      (r + x + y) / fi,
      r * (1 + sin(r)) * (1 + cos(fit + r)) * fi,
      r / fi,
      (sqrt(r) / fi) * pow(r, 1 + sin(x)),
      pow(r / fabs(x), 1 + sin(r) + cos(fi)),
  };
  // Entry p of expected is the formula for tip1 = p, so the loop checks entries 1 to 15.
  for (int p = 1; p <= 15; ++p) EXPECT_EQ(Evaluate(p), expected[p]) << "pattern " << p;
  // Spot values worked out on paper.
  EXPECT_EQ(Evaluate(1), 2.25);
  // Pattern 11 is (1.5 + 0.7 - 1.2) / 0.3 = 1 / 0.3.
  EXPECT_NEAR(Evaluate(11), 1.0 / 0.3, 1e-15);
  // Pattern 13 is 1.5 / 0.3 = 5.
  EXPECT_NEAR(Evaluate(13), 5.0, 1e-15);
}

TEST_F(Field, UnknownSelectorsUsePatternOne) {
  // The selector is not rounded: 2.5 and 14.999 fall back to pattern 1, just as 0, 16 and -3 do.
  for (double tip1 : {0.0, 16.0, -3.0, 2.5, 14.999}) EXPECT_EQ(Evaluate(tip1), r * r) << tip1;
}

// ba is preset to -42.5 and must survive each failure. fi = 0 divides by zero in patterns 11, 13
// and 14, giving 0/0 in 14 when r is also 0. x = 0 divides r by |x| in pattern 15.
TEST_F(Field, FailingPatternsKeepThePreviousValue) {
  struct Case {
    int tip1;
    double r, fi, x;
  };
  for (const Case& c : {Case{11, r, 0, x}, Case{13, r, 0, x}, Case{14, r, 0, x},
                        Case{14, 0, 0, x}, Case{15, r, fi, 0}, Case{15, 0, fi, 0}}) {
    s.ba = -42.5;
    Place(c.r, c.fi, c.x);
    EXPECT_EQ(Evaluate(c.tip1), -42.5) << "pattern " << c.tip1;
  }
}

// A zero factor gives 0 without failing. In pattern 6, r = 0 gives 0 / pow(0, 0) = 0 / 1; in 14
// and 15, the power of 0 is 0; in 2, 7 and 12, fi = 0 multiplies the result.
TEST_F(Field, ZeroRadiusAndZeroAngleGiveZeroWithoutFailing) {
  struct Case {
    int tip1;
    double r, fi, x;
  };
  for (const Case& c : {Case{6, 0, fi, x}, Case{14, 0, fi, x}, Case{15, 0, fi, x}, Case{2, r, 0, x},
                        Case{7, r, 0, x}, Case{12, r, 0, x}}) {
    s.ba = -42.5;
    Place(c.r, c.fi, c.x);
    EXPECT_EQ(Evaluate(c.tip1), 0) << "pattern " << c.tip1;
  }
}

}  // namespace
}  // namespace gc

namespace gc {
namespace {

// The whole row's orbit, taken at once, against the same positions taken one
// by one as the procedures define them: the same bits everywhere, failing
// statements included.
TEST(OrbitRowAtOnce, EqualsThePositionsOneByOne) {
  struct Case {
    const char* what;
    double fi0, r0, korakfi1, j;
  };
  // The cases cover an ordinary row; r0 = 0, where the middle column gives ox = 0; an angle sum
  // that overflows; and an angle large enough to need exact reduction.
  const Case cases[] = {
      {"an ordinary row", 1.0, 2.5, 0.00002, 17},
      {"no orbit: ox = 0 in the middle column, fi kept", 0.3, 0.0, 0.001, 100},
      {"the angle overflows: fi1 and fit keep their last values", 1e308, 1.0, 8e307, 300},
      {"a huge angle: the exact reduction", 3e15, 4.0, 1e12, 525},
  };
  for (const Case& c : cases) {
    Headless one, all;
    // Both windows start from the same carried values, so a value kept by a failing statement is
    // the same on both sides.
    for (PictureState* s : {&one.s(), &all.s()}) {
      s->fi0 = c.fi0;
      s->r0 = c.r0;
      s->korakfi1 = c.korakfi1;
      s->fi1 = 0.5;
      s->fit = 0.25;
      s->r = 7;
      s->fi = 0.123;
      s->j = c.j;
    }
    auto row = std::make_unique<OrbitRow>();
    ASSERT_TRUE(ComputeOrbitRow(all.s(), all.s().sir, *row)) << c.what;
    ASSERT_EQ(row->positions, 701) << c.what;
    // Raw bits are compared so that 0 and -0, or differing NaNs, do not pass as equal.
    auto bits = [](double v) { return __builtin_bit_cast(std::uint64_t, v); };
    // One window steps column by column while the other takes the same column from the row, so
    // each window's carried state advances in step and must match at every k.
    for (int k = 0; k < row->positions; ++k) {
      PictureState& s = one.s();
      s.i = k;
      MapToWorld(s);
      PositionTrig expected;
      OrbitCentreAt(s, expected);
      const SinCosPair r = SinCos(Real(s.r));
      PositionTrig got;
      TakeOrbitPosition(*row, k, all.s(), got);
      const PictureState& a = all.s();
      ASSERT_EQ(bits(a.x), bits(s.x)) << c.what << " at " << k;
      ASSERT_EQ(bits(a.y), bits(s.y)) << c.what << " at " << k;
      ASSERT_EQ(bits(a.fi1), bits(s.fi1)) << c.what << " at " << k;
      ASSERT_EQ(bits(a.fit), bits(s.fit)) << c.what << " at " << k;
      ASSERT_EQ(bits(a.r), bits(s.r)) << c.what << " at " << k;
      ASSERT_EQ(bits(a.fi), bits(s.fi)) << c.what << " at " << k;
      ASSERT_EQ(bits(got.sin_fit.v), bits(expected.sin_fit.v)) << c.what << " at " << k;
      ASSERT_EQ(bits(got.cos_fit.v), bits(expected.cos_fit.v)) << c.what << " at " << k;
      ASSERT_EQ(bits(got.sin_r.v), bits(r.sin.v)) << c.what << " at " << k;
      ASSERT_EQ(bits(got.cos_r.v), bits(r.cos.v)) << c.what << " at " << k;
    }
  }
}

// A row whose world coordinates fail is not taken at once: the scan meets
// the failure position by position, where it always did.
TEST(OrbitRowAtOnce, DeclinesRowsItCannotTake) {
  Headless h;
  auto row = std::make_unique<OrbitRow>();
  PictureState& s = h.s();
  // The last column passed as the row size must lie in range; OrbitRow::kMaxPositions and -1 are
  // both refused.
  EXPECT_FALSE(ComputeOrbitRow(s, OrbitRow::kMaxPositions, *row));
  EXPECT_FALSE(ComputeOrbitRow(s, -1, *row));
  // A zero step in x or in y is refused as well.
  s.dx = 0;
  EXPECT_FALSE(ComputeOrbitRow(s, s.sir, *row));
  s.dx = 1;
  s.dy = 0;
  EXPECT_FALSE(ComputeOrbitRow(s, s.sir, *row));
}

}  // namespace
}  // namespace gc
