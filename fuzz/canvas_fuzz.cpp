// Feeds the canvas sequences of operations decoded from the fuzzer's bytes:
// every operation, with arguments that include NaN, infinities, huge and
// negative values, and Print with arbitrary bytes. Besides the sanitizers'
// checks it verifies that pixels keep a zero top byte, that Point answers
// -1 or a colour, that lines from one start paint what the same lines one
// by one paint, and that the BMP round trip keeps the picture.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/base/bmp.h"
#include "core/base/canvas.h"
#include "core/base/math/atan.h"

namespace {

float Coordinate(FuzzedDataProvider& in) {
  static constexpr float kSpecial[] = {
      std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
      -std::numeric_limits<float>::infinity(), 1e30f, -1e30f, std::numeric_limits<float>::max(),
      -std::numeric_limits<float>::max(), 0.0f, -0.0f, 0.5f, -0.5f, 1e-40f, 16777217.0f,
      2147483648.0f, -2147483904.0f, 4.5e15f, 268435456.0f};
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.PickValueInArray(kSpecial);
    case 1: return in.ConsumeFloatingPoint<float>();
    default: return in.ConsumeFloatingPointInRange(-80.0f, 250.0f);
  }
}

gc::Colour AnyColour(FuzzedDataProvider& in) { return in.ConsumeIntegral<gc::Colour>(); }

void Check(bool ok) {
  if (!ok) std::abort();
}

// An arc paints exactly the outline pixels whose atan2 angle, taken to
// [0, 2 pi), lies from the start angle counter-clockwise to the end angle
// (the painter decides most of them by the sides of the two rays instead).
void CheckArcAgainstAngles(int w, int h, float x, float y, float r, float s, float e, float a) {
  constexpr double kTurn = 2 * 3.14159265358979323846;
  if (!std::isfinite(s) || !std::isfinite(e)) return;
  const double rs = std::fmod(std::fabs(static_cast<double>(s)), kTurn);
  const double re = std::fmod(std::fabs(static_cast<double>(e)), kTurn);
  if (rs == re || std::fabs(std::fabs(static_cast<double>(e)) - std::fabs(static_cast<double>(s))) >= kTurn)
    return;  // the complete outline
  gc::Canvas whole(w, h), arc(w, h);
  whole.Arc(x, y, r, 1, 1, 1, a);
  arc.Arc(x, y, r, 1, s, e, a);
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px) {
      const bool painted = arc.pixels()[py * w + px] != 0;
      if (whole.pixels()[py * w + px] == 0) {
        Check(!painted);
        continue;
      }
      double t = gc::cr::atan2(-(py - static_cast<double>(y)), px - static_cast<double>(x));
      if (t < 0) t += kTurn;
      Check(painted == (rs < re ? (t >= rs && t <= re) : (t >= rs || t <= re)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  gc::Canvas c(in.ConsumeIntegralInRange(0, 160), in.ConsumeIntegralInRange(0, 120));
  for (int op = 0; op < 64 && in.remaining_bytes() > 0; ++op) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0: c.SetBackColor(AnyColour(in)); break;
      case 1: c.Cls(); break;
      case 2: {
        const float x = Coordinate(in), y = Coordinate(in);
        c.PSet(x, y, AnyColour(in));
        break;
      }
      case 3: {
        const float x = Coordinate(in), y = Coordinate(in);
        const gc::Colour p = c.Point(x, y);
        Check(p == -1 || (p >= 0 && p <= 0xFFFFFF));
        break;
      }
      case 4: {  // lines from one start, which must paint what Line paints one by one
        const float x1 = Coordinate(in), y1 = Coordinate(in);
        const int n = in.ConsumeIntegralInRange(1, 20);
        float ex[20], ey[20];
        for (int k = 0; k < n; ++k) ex[k] = Coordinate(in), ey[k] = Coordinate(in);
        const gc::Colour colour = AnyColour(in);
        gc::Canvas one_by_one = c;
        for (int k = 0; k < n; ++k) one_by_one.Line(x1, y1, ex[k], ey[k], colour);
        c.LinesFrom(x1, y1, ex, ey, n, colour);
        Check(std::equal(c.pixels(), c.pixels() + c.width() * c.height(), one_by_one.pixels()));
        break;
      }
      case 5: {
        const float x1 = Coordinate(in), y1 = Coordinate(in), x2 = Coordinate(in), y2 = Coordinate(in);
        c.Box(x1, y1, x2, y2, AnyColour(in));
        break;
      }
      case 6: {
        const float x = Coordinate(in), y = Coordinate(in), r = Coordinate(in);
        c.Circle(x, y, r, AnyColour(in));
        break;
      }
      case 7: {
        const float x = Coordinate(in), y = Coordinate(in), r = Coordinate(in), a = Coordinate(in);
        c.Circle(x, y, r, AnyColour(in), a);
        break;
      }
      case 8: {
        const float x = Coordinate(in), y = Coordinate(in), r = Coordinate(in);
        const float s = Coordinate(in), e = Coordinate(in), a = Coordinate(in);
        c.Arc(x, y, r, AnyColour(in), s, e, a);
        CheckArcAgainstAngles(c.width(), c.height(), x, y, r, s, e, a);
        break;
      }
      case 9: c.fill_style = static_cast<gc::FillStyle>(in.ConsumeIntegralInRange(-1, 2)); break;
      case 10: c.fill_color = AnyColour(in); break;
      case 11: c.fore_color = AnyColour(in); break;
      case 12: c.font_size = Coordinate(in); break;
      case 13: c.current_x = Coordinate(in); break;
      case 14: c.current_y = Coordinate(in); break;
      case 15: c.Print(in.ConsumeRandomLengthString(48)); break;
    }
  }
  for (int k = 0; k < c.width() * c.height(); ++k) Check(c.pixels()[k] <= 0xFFFFFFu);
  const std::vector<std::uint8_t> bmp = gc::EncodeBmp(c);
  const auto back = gc::DecodeBmp(bmp);
  Check(back.has_value() && back->width == c.width() && back->height == c.height());
  for (int k = 0; k < c.width() * c.height(); ++k)
    Check(back->pixels[k] == static_cast<gc::Colour>(c.pixels()[k]));
  // And the decoder on bytes it did not make.
  (void)gc::DecodeBmp(in.ConsumeRemainingBytes<std::uint8_t>());
  return 0;
}
