// Figures drawn S times larger: S x S times the pixels of the card's own
// figure (within its edge), in the same place, and nothing for what the
// card's canvas refuses.
#include "core/base/scaled_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gc {
namespace {

constexpr Colour kInk = 0x0000FF, kFill = 0x00FF00;
constexpr int kW = 120, kH = 90, kScale = 4;

struct Count {
  double pixels = 0, x = 0, y = 0;  // painted pixels and their centroid
};
Count Painted(const Canvas& c) {
  Count n;
  for (int y = 0; y < c.height(); ++y)
    for (int x = 0; x < c.width(); ++x)
      if (c.pixels()[y * c.width() + x] != 0) n.pixels += 1, n.x += x, n.y += y;
  if (n.pixels > 0) n.x /= n.pixels, n.y /= n.pixels;
  return n;
}

// One figure, drawn by the same call on the card's canvas and the big one.
struct Figure {
  std::string name;
  std::function<void(Canvas&)> small;
  std::function<void(ScaledCanvas&)> big;
  double tolerance;  // of the big count against S^2 times the small one
};

std::vector<Figure> Figures() {
  const auto solid = std::optional<Colour>(kFill);
  return {
      {"shallow line", [](Canvas& c) { c.Line(10.3f, 20.7f, 90.2f, 50.1f, kInk); },
       [](ScaledCanvas& b) { b.Line(10.3f, 20.7f, 90.2f, 50.1f, kInk); }, 0.05},
      {"steep line", [](Canvas& c) { c.Line(40.6f, 80.2f, 30.1f, 10.4f, kInk); },
       [](ScaledCanvas& b) { b.Line(40.6f, 80.2f, 30.1f, 10.4f, kInk); }, 0.05},
      {"dot", [](Canvas& c) { c.PSet(33.3f, 44.6f, kInk); }, [](ScaledCanvas& b) { b.PSet(33.3f, 44.6f, kInk); }, 0},
      {"disc", [](Canvas& c) { c.Circle(60.4f, 45.2f, 20, kInk); },
       [solid](ScaledCanvas& b) { b.Circle(60.4f, 45.2f, 20, kInk, 1, solid); }, 0.05},
      {"ellipse", [](Canvas& c) { c.Circle(60, 45, 30, kInk, 0.4f); },
       [solid](ScaledCanvas& b) { b.Circle(60, 45, 30, kInk, 0.4f, solid); }, 0.05},
      {"ring",
       [](Canvas& c) {
         c.fill_style = FillStyle::Transparent;
         c.Circle(60.2f, 45.7f, 25, kInk);
       },
       [](ScaledCanvas& b) { b.Circle(60.2f, 45.7f, 25, kInk, 1, std::nullopt); }, 0.25},
      {"arc", [](Canvas& c) { c.Arc(60.2f, 45.7f, 25, kInk, 0.5f, 2.5f); },
       [](ScaledCanvas& b) { b.Arc(60.2f, 45.7f, 25, kInk, 0.5f, 2.5f, 1); }, 0.25},
      {"radius-1 dot", [](Canvas& c) { c.Circle(50.3f, 40.6f, 1, kInk); },
       [solid](ScaledCanvas& b) { b.Circle(50.3f, 40.6f, 1, kInk, 1, solid); }, 0.5},
      {"box", [](Canvas& c) { c.Box(20.2f, 30.6f, 70.4f, 60.1f, kInk); },
       [solid](ScaledCanvas& b) { b.Box(20.2f, 30.6f, 70.4f, 60.1f, kInk, solid); }, 0.05},
      {"thin ellipse", [](Canvas& c) { c.Circle(60, 45, 30, kInk, 0.005f); },
       [solid](ScaledCanvas& b) { b.Circle(60, 45, 30, kInk, 0.005f, solid); }, 0.1},
  };
}

TEST(ScaledCanvas, FiguresCoverScaleSquaredTimesThePixelsInTheSamePlace) {
  for (const Figure& f : Figures()) {
    Canvas small(kW, kH);
    small.fill_color = kFill;
    f.small(small);
    ScaledCanvas big(kW, kH, kScale);
    f.big(big);
    const Count s = Painted(small), b = Painted(big.canvas());
    ASSERT_GT(s.pixels, 0) << f.name;
    const double want = s.pixels * kScale * kScale;
    EXPECT_LE(std::fabs(b.pixels - want), f.tolerance * want) << f.name << ": " << b.pixels << " vs " << want;
    // The same place: the centroid S times as far, within half a card pixel.
    EXPECT_NEAR(b.x, kScale * s.x + (kScale - 1) / 2.0, kScale / 2.0 + 0.5) << f.name;
    EXPECT_NEAR(b.y, kScale * s.y + (kScale - 1) / 2.0, kScale / 2.0 + 0.5) << f.name;
  }
}

TEST(ScaledCanvas, OutlineAndFillKeepTheirColours) {
  ScaledCanvas big(kW, kH, kScale);
  big.Circle(60, 45, 20, kInk, 1, kFill);
  const Canvas& c = big.canvas();
  const auto at = [&](int x, int y) { return c.pixels()[y * c.width() + x]; };
  // Across the middle row from the centre (241.5, 181.5): fill, then an
  // outline band S pixels wide at radius 80, then nothing.
  EXPECT_EQ(at(242, 181), static_cast<std::uint32_t>(kFill));
  int band = 0;
  for (int x = 242; x < c.width(); ++x) band += at(x, 181) == static_cast<std::uint32_t>(kInk);
  EXPECT_EQ(band, kScale);
  EXPECT_EQ(at(241 + 85, 181), 0u);
}

TEST(ScaledCanvas, WhatTheCardRefusesPaintsNothing) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  ScaledCanvas big(kW, kH, kScale);
  big.Line(kNaN, 1, 5, 5, kInk);
  big.Line(1, 1, kInf, 5, kInk);
  big.PSet(kNaN, 3, kInk);
  big.Circle(10, 10, -1, kInk, 1, kFill);
  big.Circle(10, 10, 5, kInk, 0, kFill);
  big.Circle(kInf, 10, 5, kInk, 1, kFill);
  big.Box(1, 2, kNaN, 4, kInk, kFill);
  big.Arc(10, 10, 5, kInk, kNaN, 1, 1);
  big.Line(3, 3, 3, 3, kInk);  // no length
  // Far outside, huge: clipped without harm.
  big.Line(-1e30f, -1e30f, 1e30f, 1e30f, kInk);
  big.Circle(-1e20f, 5, 1e25f, kInk, 1, kFill);
  const Count n = Painted(big.canvas());
  // Only the two far figures may show; the line crosses the canvas.
  EXPECT_GT(n.pixels, 0);
  ScaledCanvas quiet(kW, kH, kScale);
  quiet.Line(kNaN, 1, 5, 5, kInk);
  quiet.PSet(kNaN, 3, kInk);
  quiet.Circle(10, 10, -1, kInk, 1, kFill);
  quiet.Circle(10, 10, 5, kInk, 0, kFill);
  quiet.Box(1, 2, kNaN, 4, kInk, kFill);
  quiet.Arc(10, 10, 5, kInk, kNaN, 1, 1);
  quiet.Line(3, 3, 3, 3, kInk);
  EXPECT_EQ(Painted(quiet.canvas()).pixels, 0);
}

// Filled figures are drawn band of rows by band of rows, later: the same
// pixels as each figure drawn whole, at once, in the same order, lines and
// points between them included.
TEST(ScaledCanvas, BandsPaintWhatWholeFiguresPaint) {
  constexpr int kS = 3;
  ScaledCanvas banded(kW, kH, kS);
  Canvas whole(kW * kS, kH * kS);
  const Painter p = whole.painter();
  const auto at = [](double c) { return kS * c + (kS - 1) / 2.0; };
  std::uint32_t state = 12345;
  const auto next = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (int k = 0; k < 3000; ++k) {
    const float x = next(-20, kW + 20), y = next(-20, kH + 20), r = next(0, 40), asp = next(0.01f, 5);
    const Colour c = static_cast<Colour>(k * 2654435761u & 0xFFFFFF), fill = c ^ 0x00FF00;
    double rx = r, ry = r * asp;
    if (asp > 1) rx = r / asp, ry = r;
    switch (k % 5) {
      case 0:
        banded.Circle(x, y, r, c, asp, fill);
        thick::Ellipse(p, at(x), at(y), kS * rx, kS * ry, kS, c, fill);
        break;
      case 1:
        banded.Arc(x, y, r, c, 2, 2, asp);
        thick::Ellipse(p, at(x), at(y), kS * rx, kS * ry, kS, c, std::nullopt, thick::ArcAngles{2, 2});
        break;
      case 2:
        banded.Box(x, y, x + r, y + r * asp, c, k % 2 ? std::optional<Colour>(fill) : std::nullopt);
        thick::Box(p, at(x), at(y), at(x + r), at(y + r * asp), kS, c,
                   k % 2 ? std::optional<std::uint32_t>(fill) : std::nullopt);
        break;
      case 3:
        banded.Line(x, y, x + r, y - r * asp, c);
        thick::Line(p, at(x), at(y), at(x + r), at(y - r * asp), kS, c);
        break;
      case 4:
        banded.PSet(x, y, c);
        thick::Square(p, at(x), at(y), kS, c);
        break;
    }
  }
  const Canvas& b = banded.canvas();
  ASSERT_EQ(b.width(), whole.width());
  EXPECT_TRUE(std::equal(b.pixels(), b.pixels() + b.width() * b.height(), whole.pixels()));
}

// A picture's rows shared among several canvases, each keeping its own:
// every kept row as the whole picture's, lines, points, text and figures
// reaching across the parts' edges included.
TEST(ScaledCanvas, KeptRowsAreTheWholePicturesRows) {
  constexpr int kS = 2;
  ScaledCanvas whole(kW, kH, kS);
  const int h = whole.canvas().height();
  std::vector<std::unique_ptr<ScaledCanvas>> parts;
  const int edges[] = {0, 37, h / 2 + 1, h};  // not on band or block edges
  for (int k = 0; k < 3; ++k) {
    parts.push_back(std::make_unique<ScaledCanvas>(kW, kH, kS));
    parts.back()->KeepRows(edges[k], edges[k + 1]);
  }
  Canvas small(kW, kH);
  small.font_size = 10;
  small.fore_color = 0xFFFFFF;
  std::uint32_t state = 777;
  const auto next = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  auto each = [&](const std::function<void(ScaledCanvas&)>& draw) {
    draw(whole);
    for (auto& p : parts) draw(*p);
  };
  each([](ScaledCanvas& c) { c.SetBackColor(0x102030); });
  for (int k = 0; k < 2000; ++k) {
    const float x = next(-20, kW + 20), y = next(-20, kH + 20), r = next(0, 40), asp = next(0.01f, 5);
    const Colour c = static_cast<Colour>(k * 2654435761u & 0xFFFFFF);
    const float ex[3] = {x + r, x - r, x}, ey[3] = {y - r * asp, y + r, y + 2 * r};
    switch (k % 6) {
      case 0: each([&](ScaledCanvas& b) { b.Circle(x, y, r, c, asp, c ^ 0x00FF00); }); break;
      case 1: each([&](ScaledCanvas& b) { b.Arc(x, y, r, c, 0.5f, 4, asp); }); break;
      case 2: each([&](ScaledCanvas& b) { b.Box(x, y, x + r, y + r * asp, c, std::nullopt); }); break;
      case 3: each([&](ScaledCanvas& b) { b.Line(x, y, x + r, y - r * asp, c); }); break;
      case 4: each([&](ScaledCanvas& b) { b.LinesFrom(x, y, ex, ey, 3, c); }); break;
      case 5: each([&](ScaledCanvas& b) { b.PSet(x, y, c); }); break;
    }
  }
  small.current_x = 5, small.current_y = 30;
  each([&](ScaledCanvas& b) { b.Print(small, "parts"); });
  const Canvas& w = whole.canvas();
  for (int k = 0; k < 3; ++k) {
    const Canvas& part = parts[k]->canvas();
    const std::size_t from = static_cast<std::size_t>(edges[k]) * w.width();
    const std::size_t to = static_cast<std::size_t>(edges[k + 1]) * w.width();
    EXPECT_TRUE(std::equal(w.pixels() + from, w.pixels() + to, part.pixels() + from)) << "part " << k;
  }
}

// The taken-down figures drawn by several threads, each its own bands: the
// pixels one thread draws.
TEST(ScaledCanvas, ThreadsPaintWhatOneThreadPaints) {
  constexpr int kS = 2;
  ScaledCanvas one(kW, kH, kS), three(kW, kH, kS);
  three.SetThreads(3);
  std::uint32_t state = 99;
  const auto next = [&](float lo, float hi) {
    state = state * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(state >> 8) / 16777216.0f;
  };
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 1500; ++k) {
      const float x = next(-20, kW + 20), y = next(-20, kH + 20), r = next(0, 40), asp = next(0.01f, 5);
      const Colour c = static_cast<Colour>(k * 2654435761u & 0xFFFFFF);
      for (ScaledCanvas* b : {&one, &three}) {
        if (k % 3 == 0) b->Circle(x, y, r, c, asp, c ^ 0x00FF00);
        else if (k % 3 == 1) b->Arc(x, y, r, c, 2, 2, asp);
        else b->Box(x, y, x + r, y + r * asp, c, std::nullopt);
      }
    }
    one.PSet(5, 5, 0xFFFFFF);  // a point between: everything before it drawn first
    three.PSet(5, 5, 0xFFFFFF);
  }
  const Canvas &a = one.canvas(), &b = three.canvas();
  EXPECT_TRUE(std::equal(a.pixels(), a.pixels() + a.width() * a.height(), b.pixels()));
}

TEST(ScaledCanvas, ScaleIsClamped) {
  EXPECT_EQ(ScaledCanvas(10, 10, 0).scale(), kMinScale);
  EXPECT_EQ(ScaledCanvas(10, 10, 99).scale(), kMaxScale);
  EXPECT_EQ(ScaledCanvas(10, 10, 3).canvas().width(), 30);
}

}  // namespace
}  // namespace gc
