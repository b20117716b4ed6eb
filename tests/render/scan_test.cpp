#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "core/flow/flow.h"
#include "core/params/params.h"
#include "core/render/render.h"
#include "core/render/world.h"
#include "tests/render/headless.h"

namespace gc {
namespace {

// Calls `on_yield` at every yield of the scan.
class RecordingPump final : public EventPump {
 public:
  std::function<void()> on_yield;
  int yields = 0;
  void DoEvents() override {
    ++yields;
    if (on_yield) on_yield();
  }
};

// A window whose generator is seeded from `name` and whose parameters are
// drawn, as NewPicture leaves it just before the scan.
struct ReadyToScan : Headless {
  explicit ReadyToScan(const std::string& name, EventPump* pump = nullptr)
      : Headless({name}, pump) {
    SeedFromName(f);
    BuildRamp(f);
    DrawParameters(f);
    for (int k = 0; k < 3; ++k) f.rnd.Draw();
  }
};

TEST(Scan, YieldsOnceBeforeEachRowAndEndsPastBothLoops) {
  RecordingPump pump;
  ReadyToScan w("e", &pump);
  PictureState& s = w.s();
  pump.on_yield = [&] {
    EXPECT_EQ(s.j, pump.yields - 1);
    if (pump.yields > 1) {
      EXPECT_EQ(s.i, 701);  // the previous row is complete
    }
  };
  RenderField(w.f);
  EXPECT_EQ(pump.yields, 526);
  EXPECT_EQ(s.i, 701);
  EXPECT_EQ(s.j, 526);
  double fi1 = 0;
  for (int k = 0; k < 701 * 526; ++k) fi1 = fi1 + 0.00002;
  EXPECT_EQ(s.fi1, fi1);
  EXPECT_NEAR(s.fi1, 7.37452, 1e-9);
}

TEST(Scan, GoesOnFromWhereAHandlerLeftTheSharedCounters) {
  RecordingPump pump;
  ReadyToScan w("e", &pump);
  pump.on_yield = [&] {
    if (w.s().j == 10) w.s().j = 520;
  };
  RenderField(w.f);
  EXPECT_EQ(pump.yields, 11 + 5);  // rows 0 to 10, then 521 to 525
  EXPECT_EQ(w.s().j, 526);
}

TEST(Scan, DrawsPerPictureByBrushModeClass) {
  struct Case {
    const char* name;
    int nac;
    std::uint64_t per_pixel;
  };
  for (const Case& c : {Case{"e", 1, 0}, Case{"b", 8, 1}, Case{"a", 14, 0}, Case{"i", 15, 1},
                        Case{"y", 18, 20}, Case{"ac", 9, 40}}) {
    ReadyToScan w(c.name);
    Rng start = w.f.rnd;
    const auto before = w.f.rnd.draws();
    RenderField(w.f);
    ASSERT_EQ(w.s().nac, c.nac) << c.name;
    EXPECT_EQ(w.f.rnd.draws() - before, 2 + 701 * 526 * c.per_pixel) << c.name;
    // rr and nac are the scan's first two draws.
    EXPECT_EQ(w.s().fr == 1 || w.s().fr == -1, true);
    EXPECT_EQ(Sng(BrushModeFrom((start.Draw(), start.Draw()))).v, c.nac);
  }
}

TEST(Scan, SameNameFromFreshStateGivesIdenticalPixels) {
  // Brush modes 1 (the field itself), 10 (reads pixels back) and 18 (rays).
  for (const char* name : {"e", "h", "y"}) {
    std::vector<std::uint32_t> first;
    for (int run = 0; run < 2; ++run) {
      Headless h({name});
      Form_Load(h.f);
      const auto pixels = Pixels(h.f.Picture1);
      if (run == 0) {
        first = pixels;
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p != 0; }),
                  100000)
            << name;
      } else {
        EXPECT_TRUE(pixels == first) << name;
      }
    }
  }
}

// The scan as its procedures define it, one position at a time.
void ScanPositionByPosition(Picture& f) {
  PictureState& s = f.st;
  f.Picture1.SetBackColor(0);
  s.rr = Must(Sng(BrushRadiusFrom(f.rnd.Draw())));
  s.fr = 1;
  f.surface.SetBackColor(0);
  s.nac = Must(Sng(BrushModeFrom(f.rnd.Draw())));
  for (s.j = 0; s.j <= s.vis; s.j = s.j + 1) {
    for (s.i = 0; s.i <= s.sir; s.i = s.i + 1) {
      MapToWorld(s);
      OrbitCentre(f);
      FieldValue(f);
      ShapeChannels(f);
      ColourIndex(f);
      BrushStage(f);
    }
  }
}

// Pictures, state and generator of two windows must be the same.
void ExpectSameWindows(const Headless& a, const Headless& b, const std::string& what) {
  EXPECT_TRUE(Pixels(a.f.Picture1) == Pixels(b.f.Picture1)) << what;
  EXPECT_TRUE(Pixels(a.f.Picture2) == Pixels(b.f.Picture2)) << what;
  EXPECT_TRUE(Pixels(a.f.surface) == Pixels(b.f.surface)) << what;
  EXPECT_EQ(a.f.rnd.draws(), b.f.rnd.draws()) << what;
  EXPECT_EQ(a.f.rnd.state(), b.f.rnd.state()) << what;
  const double PictureState::*fields[] = {
      &PictureState::i,  &PictureState::j,   &PictureState::x,     &PictureState::y,
      &PictureState::fi1, &PictureState::fit, &PictureState::r,     &PictureState::fi,
      &PictureState::ba, &PictureState::re,  &PictureState::gr,    &PictureState::bl,
      &PictureState::barva, &PictureState::ret, &PictureState::grt, &PictureState::blt,
      &PictureState::rr, &PictureState::fr,  &PictureState::n,     &PictureState::nac,
      &PictureState::tip1, &PictureState::seed};
  for (auto field : fields) EXPECT_EQ(a.f.st.*field, b.f.st.*field) << what;
}

// The scan takes a row's orbit, colours and figure placements at once, the
// colours possibly on a second core; the picture, the state and the
// generator must come out exactly as position by position. Brush modes 1
// (no offsets; always on one core), 3 (line ends read fi1), 10 (reads
// pixels back, draws) and 17 (a sine of its own); patterns 3 to 8 (6, 7
// and 8 have terms of their own), in mode 1 and in other modes (u, an, d,
// b), so that the second core sees every one of them.
TEST(Scan, RowsAtOnceEqualThePositionsOneByOne) {
  for (const bool ahead : {false, true}) {
    for (const char* name : {"af", "c", "h", "f", "aafzz", "aapz", "ayzzz", "u", "an", "d", "b"}) {
      ReadyToScan at_once(name), one_by_one(name);
      at_once.f.scan_ahead = ahead;
      RenderField(at_once.f);
      ScanPositionByPosition(one_by_one.f);
      ExpectSameWindows(at_once, one_by_one, std::string(name) + (ahead ? " ahead" : ""));
    }
  }
}

// With the colours computed ahead, whatever a handler does in a yield is
// seen by the rows after it, exactly as in a scan on one core: a save moves
// the shared counters past the end (one more row, off the canvas, is still
// drawn), a repeat paints a whole new picture within the scan, and a
// failure half-way through a row leaves that row's earlier figures drawn.
TEST(Scan, ColoursAheadFollowWhatHandlersDoInTheYield) {
  struct Case {
    const char* what;
    int at_row;
    std::function<void(Headless&)> handler;
    bool fails;
  };
  const Case cases[] = {
      {"save", 40, [](Headless& w) { Command3_Click(w.f); }, false},
      {"repeat", 7, [](Headless& w) { Command5_Click(w.f); }, false},
      {"failing row", 300,
       [](Headless& w) {
         ++w.f.handlers_run;
         w.s().dx = 1e-320;  // x overflows from the second column on
       },
       true},
  };
  for (const Case& c : cases) {
    for (const char* name : {"y", "h", "b"}) {  // rays, pixels read back, arcs
      RecordingPump one_pump, two_pump;
      ReadyToScan one_core(name, &one_pump), two_cores(name, &two_pump);
      one_core.prompt = ScriptedPrompt({"ana novak"});
      two_cores.prompt = ScriptedPrompt({"ana novak"});
      two_cores.f.scan_ahead = true;
      for (auto* w : {&one_core, &two_cores}) {
        RecordingPump& pump = w == &one_core ? one_pump : two_pump;
        bool done = false;
        pump.on_yield = [&, w] {
          if (!done && w->s().j == c.at_row) {
            done = true;
            c.handler(*w);
          }
        };
        if (c.fails)
          EXPECT_THROW(RenderField(w->f), RuntimeError) << c.what << " " << name;
        else
          RenderField(w->f);
      }
      EXPECT_EQ(one_pump.yields, two_pump.yields) << c.what << " " << name;
      ExpectSameWindows(one_core, two_cores, std::string(c.what) + " " + name);
    }
  }
}

}  // namespace
}  // namespace gc
