// The card painting itself: decoded with libwebp's own demuxer and decoder,
// the animation shows the flow's picture at the planned moments and ends on
// exactly the card.
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "card/animation.h"
#include "card/card.h"
#include "core/base/bmp.h"
#include "tests/cli/helpers.h"

namespace gc::card {
namespace {

using cli::testing::FlowWindow;
using cli::testing::NamesWithDifferentBrushes;
using cli::testing::Pixels;

// Plays a WebP animation frame by frame.
class Player {
 public:
  explicit Player(std::vector<std::uint8_t> file) : file_(std::move(file)), data_{file_.data(), file_.size()} {
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    decoder_ = WebPAnimDecoderNew(&data_, &options);
    if (decoder_) WebPAnimDecoderGetInfo(decoder_, &info_);
  }
  ~Player() { WebPAnimDecoderDelete(decoder_); }
  bool ok() const { return decoder_ != nullptr; }
  const WebPAnimInfo& info() const { return info_; }

  // The next frame, or false at the end. start/end in milliseconds.
  bool Next() {
    if (!WebPAnimDecoderHasMoreFrames(decoder_)) return false;
    start = end;
    if (!WebPAnimDecoderGetNext(decoder_, &rgba, &end)) return false;
    ++frames;
    return true;
  }
  // Packed colours (red + 256 green + 65536 blue) of the current frame;
  // a pixel that is not opaque reads as 0xFFFFFFFF.
  std::uint32_t At(std::size_t k) const {
    const std::uint8_t* p = rgba + 4 * k;
    return p[3] != 255 ? 0xFFFFFFFFu : p[0] | p[1] << 8 | p[2] << 16;
  }
  std::vector<std::uint32_t> Frame() const {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(info_.canvas_width) * info_.canvas_height);
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = At(k);
    return out;
  }

  std::uint8_t* rgba = nullptr;
  int start = 0, end = 0, frames = 0;

 private:
  std::vector<std::uint8_t> file_;
  WebPData data_;
  WebPAnimInfo info_{};
  WebPAnimDecoder* decoder_ = nullptr;
};

// Share of pixels in which a decoded frame and a picture clearly differ: a
// channel off by more than 48, beyond what most lossy coding leaves.
double ClearlyDifferent(const std::vector<std::uint32_t>& decoded, const std::vector<std::uint32_t>& picture) {
  std::size_t wrong = 0;
  const std::size_t n = picture.size();
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t a = decoded[k], b = picture[k];
    for (int shift = 0; shift < 24; shift += 8) {
      if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 48) {
        ++wrong;
        break;
      }
    }
  }
  return static_cast<double>(wrong) / static_cast<double>(n);
}

// The card for `name`, decoded from the BMP a still card is written as.
std::vector<std::uint32_t> BmpCard(const std::string& name, int year = kDefaultYear) {
  const auto bmp = DecodeBmp(EncodeCard(RenderCard(name, year), Format::Bmp));
  return {bmp->pixels.begin(), bmp->pixels.end()};
}

TEST(RenderAnimation, TheLastFrameIsTheCardLosslessAndWholeAndHeldTwoSeconds) {
  for (const auto& name : NamesWithDifferentBrushes(3)) {
    SCOPED_TRACE(name);
    const auto file = RenderAnimation(name, {});
    Player p(file);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.info().canvas_width, 700u);
    EXPECT_EQ(p.info().canvas_height, 525u);
    EXPECT_EQ(p.info().loop_count, 1u);
    while (p.Next()) {
    }
    EXPECT_EQ(p.end, 6000);
    EXPECT_EQ(p.end - p.start, kHoldMilliseconds);
    EXPECT_EQ(p.Frame(), BmpCard(name));

    // As stored: the last frame covers the canvas, replaces what is under
    // it, and is coded lossless.
    WebPData data{file.data(), file.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    ASSERT_NE(demux, nullptr);
    EXPECT_EQ(WebPDemuxGetI(demux, WEBP_FF_FRAME_COUNT), static_cast<std::uint32_t>(p.frames));
    WebPIterator last;
    ASSERT_TRUE(WebPDemuxGetFrame(demux, 0, &last));  // 0 is the last frame
    EXPECT_EQ(last.x_offset, 0);
    EXPECT_EQ(last.y_offset, 0);
    EXPECT_EQ(last.width, 700);
    EXPECT_EQ(last.height, 525);
    EXPECT_EQ(last.blend_method, WEBP_MUX_NO_BLEND);
    WebPBitstreamFeatures features;
    ASSERT_EQ(WebPGetFeatures(last.fragment.bytes, last.fragment.size, &features), VP8_STATUS_OK);
    EXPECT_EQ(features.format, 2) << "lossless";
    WebPDemuxReleaseIterator(&last);
    WebPDemuxDelete(demux);
  }
}

TEST(RenderAnimation, TheCaptionCarriesTheChosenYear) {
  const std::string name = "ana novak";
  CardSettings settings;
  settings.year = 2025;
  settings.timing = {10, 3};  // few frames: only the card matters here
  Player p(RenderAnimation(name, settings));
  ASSERT_TRUE(p.ok());
  while (p.Next()) {
  }
  const auto card = p.Frame();
  EXPECT_EQ(card, BmpCard(name, 2025));
  EXPECT_NE(card, BmpCard(name));
}

// Plays the animation alongside the flow making the same picture. At every
// planned moment the frame on show is the picture as it is then, up to lossy
// coding: it is closer to that picture than to the moment before, and the
// frame before it is closer to the moment before than to this one.
class Watcher final : public EventPump {
 public:
  Watcher(Player& player, const FramePlan& plan, const Canvas& picture)
      : player_(player), plan_(plan), picture_(picture) {}

  void DoEvents() override {
    while (next_scan_ < plan_.scan_rows.size() && rows_ == plan_.scan_rows[next_scan_]) Check(next_scan_++);
    ++rows_;
  }
  void OnPainted(Painted step) override {
    if (step == Painted::Caption) return Check(plan_.timestamps.size() - 2);
    ornaments_ = step == Painted::Field ? 0 : ornaments_ + 1;
    while (next_orn_ < plan_.ornament_counts.size() && ornaments_ == plan_.ornament_counts[next_orn_])
      Check(plan_.scan_rows.size() + next_orn_++);
  }

  int checked = 0;
  double worst_own = 0;           // share clearly different from its own moment
  double least_margin = 1;        // over the neighbouring moment, both ways

 private:
  void Check(std::size_t frame) {
    const int at = plan_.timestamps[frame];
    while (player_.end <= at)
      if (!player_.Next()) {
        ADD_FAILURE() << "no frame on show at " << at << " ms";
        return;
      }
    ++checked;
    auto now = Pixels(picture_);
    auto shown = player_.Frame();
    const double own = ClearlyDifferent(shown, now);
    worst_own = std::max(worst_own, own);
    if (!previous_.empty() && previous_ != now) {
      least_margin = std::min(least_margin, ClearlyDifferent(shown, previous_) - own);
      least_margin = std::min(least_margin,
                              ClearlyDifferent(shown_before_, now) - ClearlyDifferent(shown_before_, previous_));
    }
    previous_ = std::move(now);
    shown_before_ = std::move(shown);
  }

  Player& player_;
  const FramePlan& plan_;
  const Canvas& picture_;
  int rows_ = 0, ornaments_ = 0;
  std::size_t next_scan_ = 0, next_orn_ = 0;
  std::vector<std::uint32_t> previous_, shown_before_;
};

TEST(RenderAnimation, EachFrameShowsThePictureAtItsMoment) {
  for (const auto& name : NamesWithDifferentBrushes(2)) {
    SCOPED_TRACE(name);
    const FramePlan plan = PlanFrames({});
    Player player(RenderAnimation(name, {}));
    ASSERT_TRUE(player.ok());
    auto w = std::make_unique<FlowWindow>(name);
    Watcher watcher(player, plan, w->form.Picture1);
    w->events.on_yield = [&] { watcher.DoEvents(); };
    w->events.on_painted = [&](Painted step) { watcher.OnPainted(step); };
    Form_Load(w->form);
    EXPECT_EQ(watcher.checked, plan.frames());
    std::printf("%s: at worst %.4f of a frame clearly off its moment; least margin over a neighbour %.4f\n",
                name.c_str(), watcher.worst_own, watcher.least_margin);
    EXPECT_LT(watcher.worst_own, 0.5);  // noisy modes blur at the build-up's quality
    EXPECT_GT(watcher.least_margin, 0.0);
  }
}

}  // namespace
}  // namespace gc::card
