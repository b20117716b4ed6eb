// Channel shaping (field value to three channel magnitudes) and the colour
// index folded from them.
#include "core/render/modes.h"
#include "core/render/render.h"
#include "core/render/stages.h"

namespace gc {
namespace {

// Six statements, each failing on its own.
template <int M, class State>
void ShapeChannelsOf(State& s, const PositionTrig& t) {
  const Real ba(s.ba);
  if constexpr (M == 1) {
    Let(s.re, ba * s.fak1);
    Let(s.gr, ba * s.fak2);
    Let(s.bl, ba * s.fak3);
  } else if constexpr (M == 2) {
    Let(s.re, ba * (10 + t.sin_r));
    Let(s.gr, ba * (10 + t.cos_r));
    Let(s.bl, ba * (10 + t.sin_fit));
  } else {
    Let(s.re, ba * (s.fak1 + t.sin_r));
    Let(s.gr, ba * (s.fak2 + t.cos_r));
    Let(s.bl, ba * (s.fak3 + t.sin_fit));
  }
  Let(s.re, Abs(Real(s.re)));
  Let(s.gr, Abs(Real(s.gr)));
  Let(s.bl, Abs(Real(s.bl)));
}

// A failing combination keeps barva as the brush stage last limited it.
template <int M, class State>
void ColourIndexOf(State& s, const PositionTrig& t) {
  const Real re(s.re), gr(s.gr), bl(s.bl), r(s.r);
  if constexpr (M == 1) Let(s.barva, re + gr + bl);
  if constexpr (M == 2) Let(s.barva, re + gr + bl * (1 + t.sin_r));
  if constexpr (M == 3) Let(s.barva, re / r + gr / Sqr(r));
  if constexpr (M == 4) Let(s.barva, re * t.sin_fit + gr * t.sin_r + bl * t.cos_r);
}

// A row's position as the shaping and the index read and write it, kept
// where the compiler can hold it in registers across the row.
struct RowPosition {
  double ba, r, fak1, fak2, fak3, re, gr, bl, barva;
};

template <int M>
void ShapeChannelsRowOf(const StageRow& in, PictureState& s) {
  RowPosition p{0, 0, s.fak1, s.fak2, s.fak3, s.re, s.gr, s.bl, 0};
  PositionTrig t;
  for (int k = 0; k < in.n; ++k) {
    p.ba = in.ba[k];
    t.sin_r = Real(in.sin_r[k]), t.cos_r = Real(in.cos_r[k]), t.sin_fit = Real(in.sin_fit[k]);
    ShapeChannelsOf<M>(p, t);
    in.re[k] = p.re, in.gr[k] = p.gr, in.bl[k] = p.bl;
  }
  s.re = p.re, s.gr = p.gr, s.bl = p.bl;
}

// The index, then the clamp that the brush stage's colour half begins with.
template <int M>
void ColourIndexRowOf(const StageRow& in, PictureState& s) {
  RowPosition p{0, 0, 0, 0, 0, 0, 0, 0, s.barva};
  PositionTrig t;
  for (int k = 0; k < in.n; ++k) {
    p.re = in.re[k], p.gr = in.gr[k], p.bl = in.bl[k], p.r = in.r[k];
    t.sin_r = Real(in.sin_r[k]), t.cos_r = Real(in.cos_r[k]), t.sin_fit = Real(in.sin_fit[k]);
    ColourIndexOf<M>(p, t);
    ClampBrushIndex(p);
    in.barva[k] = p.barva;
  }
  s.barva = p.barva;
}

}  // namespace

RowStageFn ShapeChannelsRowFor(double tip2) {
  static constexpr RowStageFn kStages[4] = {&ShapeChannelsRowOf<1>, &ShapeChannelsRowOf<1>,
                                            &ShapeChannelsRowOf<2>, &ShapeChannelsRowOf<3>};
  return kStages[SelectExact(tip2, 3)];
}

RowStageFn ColourIndexRowFor(double tip3) {
  static constexpr RowStageFn kStages[5] = {&ColourIndexRowOf<1>, &ColourIndexRowOf<1>, &ColourIndexRowOf<2>,
                                            &ColourIndexRowOf<3>, &ColourIndexRowOf<4>};
  return kStages[SelectExact(tip3, 4)];
}

StageFn ShapeChannelsFor(double tip2) {
  static constexpr StageFn kStages[4] = {&ShapeChannelsOf<1, PictureState>, &ShapeChannelsOf<1, PictureState>,
                                         &ShapeChannelsOf<2, PictureState>, &ShapeChannelsOf<3, PictureState>};
  return kStages[SelectExact(tip2, 3)];
}

StageFn ColourIndexFor(double tip3) {
  static constexpr StageFn kStages[5] = {&ColourIndexOf<1, PictureState>, &ColourIndexOf<1, PictureState>,
                                         &ColourIndexOf<2, PictureState>, &ColourIndexOf<3, PictureState>,
                                         &ColourIndexOf<4, PictureState>};
  return kStages[SelectExact(tip3, 4)];
}

void ShapeChannels(Picture& f) { ShapeChannelsFor(f.st.tip2)(f.st, TrigOf(f.st)); }
void ColourIndex(Picture& f) { ColourIndexFor(f.st.tip3)(f.st, TrigOf(f.st)); }

}  // namespace gc
