#include "core/base/outline_fill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/base/canvas.h"

namespace gc {
namespace {

constexpr std::uint32_t kInk = 0xFFFFFF;
using P = OutlineFill::Point;

int Painted(const Canvas& c) {
  int n = 0;
  for (int i = 0; i < c.width() * c.height(); ++i) n += c.pixels()[i] == kInk;
  return n;
}
bool At(const Canvas& c, int x, int y) { return c.pixels()[y * c.width() + x] == kInk; }

void Square(OutlineFill& f, double x0, double y0, double x1, double y1) {
  f.MoveTo({x0, y0});
  f.LineTo({x1, y0});
  f.LineTo({x1, y1});
  f.LineTo({x0, y1});
  f.Close();
}

// Pixels are painted when their centres lie inside: whole-pixel squares
// cover exactly their pixels; a hole is a contour turning the other way,
// and one turning the same way (non-zero rule) fills in.
TEST(OutlineFill, PixelCentresInsideTheNonZeroArea) {
  struct Case {
    std::string name;
    void (*draw)(OutlineFill&);
    int pixels;
    bool centre;  // pixel (15, 15)
  };
  for (const Case& k : std::vector<Case>{
           {"square", [](OutlineFill& f) { Square(f, 10, 10, 20, 20); }, 100, true},
           {"centres just inside", [](OutlineFill& f) { Square(f, 9.5, 9.5, 19.51, 19.51); }, 121, true},
           {"centres just outside", [](OutlineFill& f) { Square(f, 9.51, 9.51, 19.5, 19.5); }, 81, true},
           {"hole",
            [](OutlineFill& f) {
              Square(f, 10, 10, 20, 20);
              Square(f, 14, 16, 16, 14);  // the other way round
            },
            96, false},
           {"same way twice",
            [](OutlineFill& f) {
              Square(f, 10, 10, 20, 20);
              Square(f, 14, 14, 16, 16);
            },
            100, true},
           {"unclosed contour closes itself",
            [](OutlineFill& f) {
              f.MoveTo({10, 10});
              f.LineTo({20, 10});
              f.LineTo({20, 20});
              f.LineTo({10, 20});
            },
            100, true},
           {"half outside", [](OutlineFill& f) { Square(f, -5, -1e6, 5, 1e6); }, 5 * 40, false},
       }) {
    Canvas c(40, 40);
    OutlineFill f;
    k.draw(f);
    f.Fill(c.painter(), kInk);
    EXPECT_EQ(Painted(c), k.pixels) << k.name;
    EXPECT_EQ(At(c, 15, 15), k.centre) << k.name;
  }
}

// A circle of eight quadratic pieces (each within 0.1 pixel of the circle,
// flattened within 1/8 more): the true circle's pixels, but for centres
// closer to its edge than that.
TEST(OutlineFill, CurvesFollowTheirShape) {
  constexpr double kR = 30, kC = 40.3, kPi = 3.141592653589793;
  Canvas c(81, 81);
  OutlineFill f;
  const double ctl = kR / std::cos(kPi / 8);
  f.MoveTo({kC + kR, kC});
  for (int k = 1; k <= 8; ++k) {
    const double a = k * kPi / 4, m = a - kPi / 8;
    f.QuadTo({kC + ctl * std::cos(m), kC + ctl * std::sin(m)}, {kC + kR * std::cos(a), kC + kR * std::sin(a)});
  }
  f.Fill(c.painter(), kInk);
  int differ = 0, near_edge = 0;
  for (int y = 0; y < 81; ++y)
    for (int x = 0; x < 81; ++x) {
      const double d = std::hypot(x + 0.5 - kC, y + 0.5 - kC) - kR;
      if (std::fabs(d) < 0.25) ++near_edge;
      else differ += At(c, x, y) != (d < 0);
    }
  EXPECT_EQ(differ, 0);
  EXPECT_LT(near_edge, 120);  // the edge band is thin: the test says something
}

}  // namespace
}  // namespace gc
