// The brush stage: the pixel's colour from the ramp, the offsets that place
// its figure, the breathing radius, and the figure of the picture's mode.
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/render/colour_row.h"
#include "core/render/modes.h"
#include "core/render/render.h"
#include "core/render/stages.h"
#include "core/render/walk.h"

namespace gc {

namespace {

// ramp(row, column) for a whole-number row; a row outside the table fails
// the statement.
Real RampAt(const PictureState& s, double row, int column) {
  if (!(row >= 0 && row < PictureState::kRampRows)) return Real(kFailed);
  return Real(s.ramp[static_cast<int>(row)][column]);
}

float F(double v) { return static_cast<float>(v); }

// Offsets of one call. Locals start at 0, and a failed statement leaves 0.
struct Offsets {
  double sre = 0, sgr = 0, sbl = 0, cre = 0, cgr = 0, cbl = 0;
  double ofx = 0, ofy = 0;
  double qx1 = 0, qy1 = 0, qx2 = 0, qy2 = 0;
};

// Which offsets a mode reads; the others are never observed, so they are
// not computed.
constexpr bool UsesCircleOffsets(int mode) { return mode != 1; }
constexpr bool UsesAnchor(int mode) { return mode != 1 && mode != 3 && mode != 14 && mode != 15; }
constexpr bool UsesLineEnds(int mode) { return mode == 3; }

template <int mode>
Offsets ComputeOffsets(const PictureState& s, const OffsetTrig& a) {
  Offsets o;
  if constexpr (!UsesCircleOffsets(mode)) return o;
  const Real ret(s.ret), grt(s.grt), blt(s.blt);
  const SinCosPair re{a.sin_re, a.cos_re}, gr{a.sin_gr, a.cos_gr}, bl{a.sin_bl, a.cos_bl};
  // In the order the values are defined: sines, ofx, qx, cosines, ofy, qy.
  Let(o.sre, 150 * re.sin);
  Let(o.sgr, 150 * gr.sin);
  Let(o.sbl, 150 * bl.sin);
  if constexpr (UsesAnchor(mode)) Let(o.ofx, (Real(o.sre) + o.sgr + o.sbl) / 3);
  if constexpr (UsesLineEnds(mode)) {
    Let(o.qx1, (Real(o.sre) / 2) * a.sin_blt_fi1);
    Let(o.qx2, (Real(o.sgr) / 2) * a.sin_grt_fi1);
  }
  Let(o.cre, 150 * re.cos);
  Let(o.cgr, 150 * gr.cos);
  Let(o.cbl, 150 * bl.cos);
  if constexpr (UsesAnchor(mode)) Let(o.ofy, (Real(o.cre) + o.cgr + o.cbl) / 3);
  if constexpr (UsesLineEnds(mode)) {
    Let(o.qy1, (Real(o.cre) / 2) * a.cos_grt_fi1);
    Let(o.qy2, (Real(o.cgr) / 2) * a.cos_ret_fi1);
  }
  return o;
}

// A clamped barva (1 to 675) rounded halves-to-even, as a whole number.
inline int NearestWhole(double barva) {
#if GC_X86_ROUNDING
  return static_cast<int>(RoundToInt64(barva));
#else
  return static_cast<int>(RoundHalfEven(barva));
#endif
}

// Steps 2-3: the ramp row and the brush colour, from a clamped barva. A
// failed lookup keeps the channel.
inline void RampColour(const PictureState& s, double barva, Real sin_r, Real sin_fit, Real cos_r,
                       double& ret, double& grt, double& blt) {
  // Mod(barva, 280) with barva from 1 to 675: rounded halves-to-even (the
  // conversion does that), then at most two turns off, no division. A
  // remainder of 0 is +0, as the integer remainder gives.
  const double x = RoundHalfEven(barva);
  const double rem = x >= 560 ? x - 560 : (x >= 280 ? x - 280 : x);
  // Floor(rem + pozic0): a sum that is not finite fails the statement, and
  // idx keeps 0. A whole number: the row needs no rounding.
  const double sum = rem + s.pozic0;
  const double idx = std::isfinite(sum) ? FloorOf(sum) : 0;
  Let(ret, RampAt(s, idx, 1) * (sin_r + 1));
  Let(grt, RampAt(s, idx, 2) * (sin_fit + 1));
  Let(blt, RampAt(s, idx, 3) * (cos_r + 1));
}

// The first half of the stage in brush mode `mode`: the colour.
template <int mode>
void BrushColourOf(PictureState& s, const PositionTrig& t) {
  ClampBrushIndex(s);
  RampColour(s, s.barva, t.sin_r, t.sin_fit, t.cos_r, s.ret, s.grt, s.blt);
}

// The second half: the offsets, the breathing radius and the figure. With
// kBig, every figure is drawn again on the picture's big canvas, after the
// same figure on Picture1 and from the same decisions.
template <int mode, bool kBig>
void BrushFigureOf(Picture& f, const OffsetTrig& a) {
  PictureState& s = f.st;
  Canvas& pic = f.Picture1;
  ScaledCanvas* const big = kBig ? f.big : nullptr;

  // 4. Offsets.
  const Offsets o = ComputeOffsets<mode>(s, a);

  // 5. Breathing radius, before the figure.
  Let(s.rr, Real(s.rr) + Real(s.fr) * 0.001);
  if (s.rr > 25) s.fr = -1;
  if (s.rr < 3) s.fr = 1;

  // 6. The figure. A colour that does not convert fails the statement that
  // uses it: nothing is have_c (or the fill colour stays).
  Colour c = 0;
  const bool have_c = ConvertsToRGB(s.ret, s.grt, s.blt, c);
  const double i = s.i, j = s.j;
  const double ax = i + o.ofx, ay = j + o.ofy;
  switch (mode) {  // resolved when the stage is compiled
    case 1:
      if (have_c) pic.PSet(F(i), F(j), c);
      if constexpr (kBig)
        if (have_c) big->PSet(F(i), F(j), c);
      break;
    case 2:
      if (have_c) pic.Circle(F(ax), F(ay), 1, c);
      if constexpr (kBig)
        if (have_c) big->Circle(F(ax), F(ay), 1, c, 1, ScaledCanvas::FillOf(pic));
      break;
    case 3:
      if (have_c) pic.Line(F(i + o.qx1), F(j + o.qy1), F(i - o.qx2), F(j - o.qy2), c);
      if constexpr (kBig)
        if (have_c) big->Line(F(i + o.qx1), F(j + o.qy1), F(i - o.qx2), F(j - o.qy2), c);
      break;
    case 4:
      pic.fill_color = 0;
      if (have_c) pic.Circle(F(ax), F(ay), F(s.rr), c);
      if constexpr (kBig)
        if (have_c) big->Circle(F(ax), F(ay), F(s.rr), c, 1, ScaledCanvas::FillOf(pic));
      break;
    case 5:
      if (have_c) pic.fill_color = c;
      if (have_c) pic.Circle(F(ax), F(ay), F(s.rr), c);
      if constexpr (kBig)
        if (have_c) big->Circle(F(ax), F(ay), F(s.rr), c, 1, ScaledCanvas::FillOf(pic));
      break;
    case 6: {
      double asp = 0;
      Let(asp, Num(f.rnd.Draw()) * 2 + 0.1);
      pic.fill_color = 0;
      if (have_c) pic.Circle(F(ax), F(ay), F(2 * s.rr), c, F(asp));
      if constexpr (kBig)
        if (have_c) big->Circle(F(ax), F(ay), F(2 * s.rr), c, F(asp), ScaledCanvas::FillOf(pic));
      break;
    }
    case 7: {
      double asp = 0;
      Let(asp, Num(f.rnd.Draw()) * 5 + 0.01);
      if (have_c) pic.fill_color = c;
      if (have_c) pic.Circle(F(ax), F(ay), F(s.rr / 3), c, F(asp));
      if constexpr (kBig)
        if (have_c) big->Circle(F(ax), F(ay), F(s.rr / 3), c, F(asp), ScaledCanvas::FillOf(pic));
      break;
    }
    case 8: {
      // Equal start and end angles: the complete outline, never filled.
      double asp = 0;
      Let(asp, Num(f.rnd.Draw()) * 5 + 0.01);
      if (have_c) pic.fill_color = c;
      if (have_c) pic.Arc(F(ax), F(ay), F(5 * s.rr), c, 2, 2, F(asp));
      if constexpr (kBig)
        if (have_c) big->Arc(F(ax), F(ay), F(5 * s.rr), c, 2, 2, F(asp));
      break;
    }
    case 9:
    case 10:
    case 11: {
      // Whole-pixel steps from the anchor, two draws per step.
      const std::uint32_t span = mode == 9 ? 5 : 9;
      const int half = mode == 9 ? 2 : 4;
      if (mode == 10 && have_c) pic.fill_color = c;
      // Nothing inside the walk reads n or the generator but the walk, so
      // its points come first, then the figures; n holds its end value plus
      // one, as after any loop.
      WalkPoints w;
      TakeWalk(f.rnd, ax, ay, span, half, w);
      std::int64_t at[kWalkSteps];
      pic.IndicesOf(w.x, w.y, kWalkSteps, at);
      for (int n = 0; n < kWalkSteps; ++n) {
        if (at[n] < 0) {
          // Off Picture1: no dot (Point answers -1), but a point's square
          // may reach onto the big canvas.
          if constexpr (kBig)
            if (mode == 9 && have_c) big->PSet(w.x[n], w.y[n], c);
          continue;
        }
        if (mode == 9) {
          if (have_c) pic.PSetAt(at[n], c);
          if constexpr (kBig)
            if (have_c) big->PSet(w.x[n], w.y[n], c);
        } else if (pic.PointAt(at[n]) == 0) {
          // Decided on Picture1: the big canvas follows, whatever it holds.
          if (have_c) pic.Circle(w.x[n], w.y[n], 1, c);
          if constexpr (kBig)
            if (have_c) big->Circle(w.x[n], w.y[n], 1, c, 1, ScaledCanvas::FillOf(pic));
        }
      }
      s.n = kWalkSteps + 1;
      break;
    }
    case 12:
      if (have_c) pic.Line(F(i), F(j), F(ax), F(ay), c);
      if constexpr (kBig)
        if (have_c) big->Line(F(i), F(j), F(ax), F(ay), c);
      break;
    case 13:
      if (have_c) pic.Line(F(ax), F(ay), F(ax + o.sre / 5), F(ay + o.cre / 5), c);
      if constexpr (kBig)
        if (have_c) big->Line(F(ax), F(ay), F(ax + o.sre / 5), F(ay + o.cre / 5), c);
      break;
    case 14:
    case 15: {
      double dv = 5;
      if (mode == 15) {
        dv = 0;
        Let(dv, Num(f.rnd.Draw()) * 6 + 2);
      }
      const float x1 = F(i + o.sre / dv), y1 = F(j + o.cre / dv);
      const float x2 = F(i + o.sgr / dv), y2 = F(j + o.cgr / dv);
      const float x3 = F(i + o.sbl / dv), y3 = F(j + o.cbl / dv);
      if (have_c) {
        pic.Line(x1, y1, x2, y2, c);
        pic.Line(x2, y2, x3, y3, c);
        pic.Line(x3, y3, x1, y1, c);
        if constexpr (kBig) {
          big->Line(x1, y1, x2, y2, c);
          big->Line(x2, y2, x3, y3, c);
          big->Line(x3, y3, x1, y1, c);
        }
      }
      break;
    }
    case 16:
      if (have_c) pic.Box(F(ax), F(ay), F(ax + 40), F(ay + 40), c);
      if constexpr (kBig)
        if (have_c) big->Box(F(ax), F(ay), F(ax + 40), F(ay + 40), c, ScaledCanvas::FillOf(pic));
      break;
    case 17: {
      double side = 0;
      Let(side, (Sin(Num(s.blt) / 50) + 1) * 30);
      if (have_c) pic.Box(F(ax), F(ay), F(ax + side), F(ay + side), c);
      if constexpr (kBig)
        if (have_c) big->Box(F(ax), F(ay), F(ax + side), F(ay + side), c, ScaledCanvas::FillOf(pic));
      break;
    }
    case 18:
      // The ray counter is local, not n.
      // A draw is a multiple of 2^-24 below 1, so Rnd * 100 - 50 is exact
      // and cannot fail: no checks. The generator stays in registers.
      // The rays' ends come first, then the rays, all from one start.
      {
        Rng rnd = f.rnd;
        float ex[10], ey[10];
        for (int k = 0; k < 10; ++k) {
          const double rx = rnd.Draw() * 100 - 50;
          const double ry = rnd.Draw() * 100 - 50;
          ex[k] = F(ax + rx);
          ey[k] = F(ay + ry);
        }
        f.rnd = rnd;
        if (have_c) pic.LinesFrom(F(ax), F(ay), ex, ey, 10, c);
        if constexpr (kBig)
          if (have_c) big->LinesFrom(F(ax), F(ay), ex, ey, 10, c);
      }
      break;
    default:
      break;
  }
}

// The figures of positions 0 .. n - 1 of a row, with the sines and cosines
// that place them where the mode reads those (and its line ends' where it
// reads those too).
template <int mode, bool kBig>
void FigureRowOf(Picture& f, const ColourRow& row) {
  constexpr bool kOffsets = UsesCircleOffsets(mode), kLineEnds = UsesLineEnds(mode);
  PictureState& s = f.st;
  const double *const ret = row.ret.data(), *const grt = row.grt.data(), *const blt = row.blt.data();
  const double* const fi1 = row.fi1.data();
  const double *sin[3] = {}, *cos[3] = {};
  if constexpr (kOffsets)
    for (int a = 0; a < 3; ++a) sin[a] = row.sin[a].data(), cos[a] = row.cos[a].data();
  const double* ends[4] = {};
  if constexpr (kLineEnds)
    for (int e = 0; e < 4; ++e) ends[e] = row.ends[e].data();
  int k = 0;
  for (s.i = 0; k < row.n; s.i = s.i + 1, ++k) {
    s.fi1 = fi1[k];
    s.ret = ret[k];
    s.grt = grt[k];
    s.blt = blt[k];
    OffsetTrig a;
    if constexpr (kOffsets)
      a = {Real(sin[0][k]), Real(cos[0][k]), Real(sin[1][k]), Real(cos[1][k]), Real(sin[2][k]),
           Real(cos[2][k])};
    if constexpr (kLineEnds)
      a.sin_blt_fi1 = Real(ends[0][k]), a.sin_grt_fi1 = Real(ends[1][k]),
      a.cos_grt_fi1 = Real(ends[2][k]), a.cos_ret_fi1 = Real(ends[3][k]);
    BrushFigureOf<mode, kBig>(f, a);
  }
}

// Both halves, as the stage runs on its own.
template <int mode>
void BrushStageOf(Picture& f, const PositionTrig& t) {
  BrushColourOf<mode>(f.st, t);
  const OffsetTrig a = OffsetTrigOf(f.st, UsesLineEnds(mode));
  if (f.big) BrushFigureOf<mode, true>(f, a);
  else BrushFigureOf<mode, false>(f, a);
}

template <int mode>
constexpr BrushHalves HalvesOf() {
  return {&BrushColourOf<mode>, &FigureRowOf<mode, false>, UsesCircleOffsets(mode), UsesLineEnds(mode),
          &BrushStageOf<mode>, &FigureRowOf<mode, true>};
}

template <int... modes>
constexpr std::array<BrushHalves, sizeof...(modes) + 1> StagesOf(std::integer_sequence<int, modes...>) {
  return {HalvesOf<1>(), HalvesOf<modes + 1>()...};
}

}  // namespace

BrushHalves BrushStageFor(double nac) {
  static constexpr auto kStages = StagesOf(std::make_integer_sequence<int, 18>());
  return kStages[SelectRounded(nac, 18)];
}

OffsetTrig OffsetTrigOf(const PictureState& s, bool line_ends) {
  const Real ret(s.ret), grt(s.grt), blt(s.blt), fi1(s.fi1);
  const SinCosPair re = SinCos(ret / 50), gr = SinCos(grt / 50), bl = SinCos(blt / 50);
  OffsetTrig a{re.sin, re.cos, gr.sin, gr.cos, bl.sin, bl.cos};
  if (line_ends) {
    a.sin_blt_fi1 = Sin(blt / fi1);
    const SinCosPair g = SinCos(grt / fi1);
    a.sin_grt_fi1 = g.sin;
    a.cos_grt_fi1 = g.cos;
    a.cos_ret_fi1 = Cos(ret / fi1);
  }
  return a;
}

void BrushColourRow(PictureState& s, const BrushColourInputs& in, int n, double* ret, double* grt,
                    double* blt) {
  double r = s.ret, g = s.grt, b = s.blt;
  const double pozic0 = s.pozic0;
  if (std::fabs(pozic0) < 0x1p30 && FloorOf(pozic0) == pozic0) {
    // pozic0 as the parameters draw it, a whole number: then the row is
    // the remainder plus pozic0 exactly, all in integers, and a row outside
    // the table reads NaN, which fails the statements as the lookup does.
    static constexpr double kNoRow[4] = {kFailed, kFailed, kFailed, kFailed};
    const int base = static_cast<int>(pozic0);
    for (int k = 0; k < n; ++k) {
      const int x = NearestWhole(in.barva[k]);
      const int row = x - (x >= 280 ? 280 : 0) - (x >= 560 ? 280 : 0) + base;
      const double* ramp = static_cast<unsigned>(row) < PictureState::kRampRows ? s.ramp[row].data() : kNoRow;
      const double pr = ramp[1] * (in.sin_r[k] + 1), pg = ramp[2] * (in.sin_fit[k] + 1);
      const double pb = ramp[3] * (in.cos_r[k] + 1);
      if (std::isfinite(pr)) r = pr;
      if (std::isfinite(pg)) g = pg;
      if (std::isfinite(pb)) b = pb;
      ret[k] = r, grt[k] = g, blt[k] = b;
    }
    s.ret = r, s.grt = g, s.blt = b;
    return;
  }
  for (int k = 0; k < n; ++k) {
    RampColour(s, in.barva[k], Real(in.sin_r[k]), Real(in.sin_fit[k]), Real(in.cos_r[k]), r, g, b);
    ret[k] = r, grt[k] = g, blt[k] = b;
  }
  s.ret = r, s.grt = g, s.blt = b;
}

void BrushStage(Picture& f) { BrushStageFor(f.st.nac).whole(f, TrigOf(f.st)); }

}  // namespace gc
