// The stages over a whole row give, position by position, what each stage
// gives run on its own: every pattern, shaping and index, over a row with
// failing statements (products beyond the largest double, divisions by
// zero, failed terms) among ordinary ones, so that each failure must carry
// on the value of the position before, and the state must be left with the
// last position's values.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "core/render/stages.h"

namespace gc {
namespace {

constexpr int kN = 10;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Row {
  double x[kN] = {0.5, -3, 1e300, 2, 0, -0.25, 4, 1e-300, 6, -1e300};
  double r[kN] = {1.5, 0, 2.5, 1e300, 3, 0.75, 1e-200, 2, 5, 0.5};
  double fi[kN] = {0.3, 1.2, 0, -0.7, 1e300, 0, 2.2, -1.1, 0.9, 1e-310};
  double sin_r[kN] = {0.99, 0, 0.6, -0.3, 0.14, -1, 0.2, 0.9, -0.95, 0.5};
  double cos_r[kN] = {0.1, 1, -0.8, 0.95, -0.99, 0, 0.98, 0.4, 0.3, -0.87};
  double sin_fit[kN] = {-0.5, 0.7, 1, -1, 0, 0.25, -0.6, 0.8, 0.1, -0.2};
  double sin_x[kN] = {0.48, -0.14, 0.3, 0.9, 0, -0.25, -0.76, 0, -0.28, 0.6};
  double term_a[kN] = {0.5, kNaN, 1e300, -2, 0, 3, kNaN, 1, 2, -1e300};
  double term_b[kN] = {2, 0, 1, kNaN, 0.5, 1e-300, 3, 0, 1, -4};
  double ba[kN], re[kN], gr[kN], bl[kN], barva[kN];
  StageRow In() {
    return {kN, 1.75, 0.98, 0.18, x, r, fi, sin_r, cos_r, sin_fit, sin_x, term_a, term_b, ba, re, gr, bl, barva};
  }
};

// The carries a row starts from, and factors of which one overflows.
PictureState Start() {
  PictureState s;
  s.ba = 7, s.re = 1, s.gr = 2, s.bl = 3, s.barva = 300;
  s.fak1 = 12.5, s.fak2 = 1e300, s.fak3 = 10.75;
  return s;
}

PositionTrig TrigAt(const Row& row, int k) {
  PositionTrig t;
  t.sin_r = Real(row.sin_r[k]), t.cos_r = Real(row.cos_r[k]), t.sin_fit = Real(row.sin_fit[k]);
  t.sin_x = Real(row.sin_x[k]), t.sin_y = Real(0.98), t.cos_y = Real(0.18);
  t.term_a = Real(row.term_a[k]), t.term_b = Real(row.term_b[k]);
  return t;
}

std::uint64_t Bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(StageRows, EqualEachStageRunOnItsOwnAtEveryPosition) {
  for (int tip1 = 1; tip1 <= 15; ++tip1) {
    for (int tip2 = 1; tip2 <= 3; ++tip2) {
      for (int tip3 = 1; tip3 <= 4; ++tip3) {
        SCOPED_TRACE(testing::Message() << "pattern " << tip1 << ", shaping " << tip2 << ", index " << tip3);
        Row row;
        PictureState at_once = Start();
        const StageRow in = row.In();
        FieldValueFor(tip1).row(in, at_once);
        ShapeChannelsRowFor(tip2)(in, at_once);
        ColourIndexRowFor(tip3)(in, at_once);

        PictureState one = Start();
        int failures = 0;
        for (int k = 0; k < kN; ++k) {
          one.x = row.x[k], one.y = 1.75, one.r = row.r[k], one.fi = row.fi[k];
          const PositionTrig t = TrigAt(row, k);
          const double before[] = {one.ba, one.re, one.gr, one.bl, one.barva};
          FieldValueFor(tip1).run(one, t);
          ShapeChannelsFor(tip2)(one, t);
          ColourIndexFor(tip3)(one, t);
          ClampBrushIndex(one);
          failures += one.ba == before[0] || one.gr == before[2] || one.barva == before[4];
          EXPECT_EQ(Bits(row.ba[k]), Bits(one.ba)) << "ba at " << k;
          EXPECT_EQ(Bits(row.re[k]), Bits(one.re)) << "re at " << k;
          EXPECT_EQ(Bits(row.gr[k]), Bits(one.gr)) << "gr at " << k;
          EXPECT_EQ(Bits(row.bl[k]), Bits(one.bl)) << "bl at " << k;
          EXPECT_EQ(Bits(row.barva[k]), Bits(one.barva)) << "barva at " << k;
        }
        EXPECT_GT(failures, 0);  // the row does carry values on
        for (double PictureState::*field :
             {&PictureState::ba, &PictureState::re, &PictureState::gr, &PictureState::bl, &PictureState::barva})
          EXPECT_EQ(Bits(at_once.*field), Bits(one.*field));
      }
    }
  }
}

}  // namespace
}  // namespace gc
