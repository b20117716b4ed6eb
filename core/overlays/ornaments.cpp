// The circle ornaments: shaded discs spread over an upright triangle.
#include "core/overlays/checked.h"
#include "core/overlays/overlays.h"

namespace gc {

using overlays_detail::Single;

// The half-width allowed at row j is (j - top) / 4, so with top 120 and j 200 the centre must lie
// within 20 of axis; rows above top are refused.
bool OrnamentCentreAccepted(double i, double j, double axis, double top) {
  return !(Must(Abs(Num(i) - axis)) > Must((Num(j) - top) / 4));
}

void DrawOrnaments(Picture& f) {
  PictureState& s = f.st;
  // The triangle, fixed for the pass, in single precision.
  const double top = Must(Sng(Num(100) + 50 * Num(f.rnd.Draw())));
  const double height = Must(Sng(Num(s.vis) - top));
  const double basew = Must(Sng(Num(height) / 2));
  const double axis = Must(Sng(Num(100) + (Num(s.sir) - 200) * f.rnd.Draw()));
  const double left = Must(Sng(Num(axis) - Num(basew) / 2));
  for (s.n = 1; s.n <= 100; s.n = Must(Num(s.n) + 1)) {
    // Draws over the triangle's bounding box until a point falls inside.
    do {
      s.i = Must(Num(left) + Num(basew) * f.rnd.Draw());
      s.j = Must(Num(top) + Num(height) * f.rnd.Draw());
    } while (!OrnamentCentreAccepted(s.i, s.j, axis, top));
    OrnamentCircle(f);
    f.events.OnPainted(Painted::Ornament);
  }
}

void OrnamentCircle(Picture& f) {
  PictureState& s = f.st;
  f.Picture1.fill_style = FillStyle::Transparent;
  // Picks rows 1 to 100, the ones ReadBackPass fills; any other pick raises a subscript error.
  const double pick = Must(Floor(Num(f.rnd.Draw()) * 100 + 1));
  if (!(pick >= 0 && pick < PictureState::kSampleRows)) {
    throw RuntimeError(kErrSubscript, "Subscript out of range");
  }
  const auto& sample = s.samples[static_cast<size_t>(pick)];
  s.ret = sample[1];
  s.grt = sample[2];
  s.blt = sample[3];
  // Rings from the centre outwards, each 3 darker than the one inside it.
  for (s.r = 0; s.r <= 30; s.r = Must(Num(s.r) + 1)) {
    // Even ring 0 is 3 darker than the sample: a level of 200 ends at 107 on ring 30, and levels
    // never go below 0.
    s.ret = Must(Num(s.ret) - 3);
    s.grt = Must(Num(s.grt) - 3);
    s.blt = Must(Num(s.blt) - 3);
    if (s.ret < 0) s.ret = 0;
    if (s.grt < 0) s.grt = 0;
    if (s.blt < 0) s.blt = 0;
    // Red sits in the low byte, blue in the high one.
    const auto colour = static_cast<Colour>(Must(Num(s.ret) + 256 * Num(s.grt) + 65536 * Num(s.blt)));
    const float radius = Single(s.r);
    // Three copies offset by one pixel thicken each ring; the big canvas repeats them with
    // Picture1's fill style.
    f.Picture1.Circle(Single(s.i), Single(s.j), radius, colour);
    f.Picture1.Circle(Single(Must(Num(s.i) + 1)), Single(s.j), radius, colour);
    f.Picture1.Circle(Single(s.i), Single(Must(Num(s.j) + 1)), radius, colour);
    if (f.big) {
      const auto fill = ScaledCanvas::FillOf(f.Picture1);
      f.big->Circle(Single(s.i), Single(s.j), radius, colour, 1, fill);
      f.big->Circle(Single(Must(Num(s.i) + 1)), Single(s.j), radius, colour, 1, fill);
      f.big->Circle(Single(s.i), Single(Must(Num(s.j) + 1)), radius, colour, 1, fill);
    }
  }
}

}  // namespace gc
