#include "card/animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>
#include <stdexcept>

#include "card/card.h"
#include "core/flow/flow.h"

namespace gc::card {
namespace {

// Chosen by measuring cards of every brush mode (docs/performance.md, "Animated cards").
// The build-up's frames show only for 1/fps each: a low quality keeps the
// file small enough to send (the size barely depends on it: the brushes
// repaint wide bands, and the file grows with their area). Lossless level 1
// makes a card within a few per cent of level 6 in a fraction of the time
// and memory.
constexpr float kBuildQuality = 35;
constexpr int kBuildMethod = 2;
constexpr int kCardLosslessLevel = 1;

// Small frames for the build-up, an exact one for the card. The encoder
// stores only what changed since the frame before, lossy: a lossless film of
// a scan is several times the size a card may be sent at. Because lossy
// frames leave small errors behind wherever nothing changes later, the card
// itself is not handed to the encoder as one more change: it is a frame of
// its own, lossless, covering the whole canvas and not blended with what
// lies under it, so it decodes to exactly the card's pixels.
class WebpFilm {
 public:
  WebpFilm() {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&lossy_) || !WebPConfigInit(&lossless_) ||
        !WebPPictureInit(&frame_))
      throw std::runtime_error("libwebp version mismatch");
    options.anim_params.loop_count = 1;  // plays once and stays on the card
    // Key frames stay off (the default): a card is watched from its start.
    lossy_.quality = kBuildQuality;
    lossy_.method = kBuildMethod;
    if (!WebPConfigLosslessPreset(&lossless_, kCardLosslessLevel)) throw std::runtime_error("libwebp refused a preset");
    encoder_ = WebPAnimEncoderNew(kCanvasWidth, kCanvasHeight, &options);
    frame_.use_argb = 1;
    frame_.width = kCanvasWidth;
    frame_.height = kCanvasHeight;
    if (!encoder_ || !WebPPictureAlloc(&frame_)) throw std::runtime_error("out of memory for the animation");
  }
  ~WebpFilm() {
    WebPPictureFree(&frame_);
    WebPAnimEncoderDelete(encoder_);
  }
  WebpFilm(const WebpFilm&) = delete;
  WebpFilm& operator=(const WebpFilm&) = delete;

  // Encodes `picture` as it is now, shown from `timestamp_ms`.
  void Take(const Canvas& picture, int timestamp_ms) {
    Load(picture);
    if (!WebPAnimEncoderAdd(encoder_, &frame_, timestamp_ms, &lossy_)) FailEncoder();
  }

  // Ends the film with `card`, shown from `start_ms` to `end_ms`, and
  // returns the file.
  std::vector<std::uint8_t> End(const Canvas& card, int start_ms, int end_ms) {
    // The build-up, assembled; the encoder and its canvases go before the
    // card is encoded.
    WebPData build;
    WebPDataInit(&build);
    if (!WebPAnimEncoderAdd(encoder_, nullptr, start_ms, nullptr) || !WebPAnimEncoderAssemble(encoder_, &build))
      FailEncoder();
    WebPAnimEncoderDelete(encoder_);
    encoder_ = nullptr;
    std::unique_ptr<std::uint8_t, decltype(&WebPFree)> build_owner(const_cast<std::uint8_t*>(build.bytes),
                                                                          &WebPFree);

    Load(card);
    WebPMemoryWriter still;
    WebPMemoryWriterInit(&still);
    const std::unique_ptr<WebPMemoryWriter, decltype(&WebPMemoryWriterClear)> still_owner(&still,
                                                                                          &WebPMemoryWriterClear);
    frame_.writer = WebPMemoryWrite;
    frame_.custom_ptr = &still;
    if (!WebPEncode(&lossless_, &frame_)) Fail("encoding the card failed", frame_.error_code);

    WebPMux* mux = WebPMuxCreate(&build, 0);
    if (!mux) Fail("the build-up could not be read back", 0);
    std::unique_ptr<WebPMux, decltype(&WebPMuxDelete)> mux_owner(mux, &WebPMuxDelete);
    WebPMuxFrameInfo frame{};
    frame.bitstream = {still.mem, still.size};
    frame.x_offset = 0;
    frame.y_offset = 0;
    frame.duration = end_ms - start_ms;
    frame.id = WEBP_CHUNK_ANMF;
    frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
    frame.blend_method = WEBP_MUX_NO_BLEND;
    WebPData file;
    WebPDataInit(&file);
    if (WebPMuxPushFrame(mux, &frame, 0) != WEBP_MUX_OK || WebPMuxAssemble(mux, &file) != WEBP_MUX_OK)
      Fail("the card could not be added to the animation", 0);
    // At most two copies of the file at any time.
    mux_owner.reset();
    build_owner.reset();
    std::vector<std::uint8_t> bytes(file.bytes, file.bytes + file.size);
    WebPDataClear(&file);
    return bytes;
  }

 private:
  void Load(const Canvas& picture) {
    if (picture.width() != frame_.width || picture.height() != frame_.height)
      throw std::logic_error("the animation films a 700 x 525 canvas");
    const std::uint32_t* in = picture.pixels();
    for (int y = 0; y < frame_.height; ++y) {
      std::uint32_t* out = frame_.argb + static_cast<std::size_t>(y) * frame_.argb_stride;
      for (int x = 0; x < frame_.width; ++x) {
        const std::uint32_t c = *in++;  // red + 256 green + 65536 blue
        out[x] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      }
    }
  }
  [[noreturn]] void FailEncoder() {
    throw std::runtime_error(std::string("WebP animation encoding failed: ") + WebPAnimEncoderGetError(encoder_));
  }
  [[noreturn]] static void Fail(const char* what, int code) {
    throw std::runtime_error(std::string("WebP animation: ") + what + " (" + std::to_string(code) + ")");
  }

  WebPConfig lossy_, lossless_;
  WebPPicture frame_;
  WebPAnimEncoder* encoder_ = nullptr;
};

// Watches the picture being made and films it at the moments the plan
// names. It only reads Picture1, so the card is the same byte for byte.
class FilmingPump final : public EventPump {
 public:
  // `picture` need not be made yet; it is first read at the first yield.
  FilmingPump(const FramePlan& plan, const Canvas& picture) : plan_(plan), picture_(picture) {}

  void DoEvents() override {
    // More frames than rows repeat a row's picture; the encoder folds them.
    while (next_scan_ < plan_.scan_rows.size() && rows_ == plan_.scan_rows[next_scan_]) Take(next_scan_++);
    ++rows_;
  }

  void OnPainted(Painted step) override {
    switch (step) {
      case Painted::Field:
        ornaments_ = 0;
        break;
      case Painted::Ornament:
        ++ornaments_;
        break;
      case Painted::Caption:
        End();
        return;
    }
    while (next_ornament_ < plan_.ornament_counts.size() && ornaments_ == plan_.ornament_counts[next_ornament_]) {
      Take(plan_.scan_rows.size() + next_ornament_);
      ++next_ornament_;
    }
  }

  // The file. A picture abandoned before its caption (a failing overlay)
  // ends on whatever it shows.
  std::vector<std::uint8_t> Finish() {
    if (file_.empty()) End();
    return std::move(file_);
  }

 private:
  void Take(std::size_t frame) { film_.Take(picture_, plan_.timestamps[frame]); }
  // The caption finishes the card: its frame is held to the end.
  void End() {
    const int card = plan_.frames() - 1;
    file_ = film_.End(picture_, plan_.timestamps[card], plan_.timestamps[card + 1]);
  }

  const FramePlan& plan_;
  const Canvas& picture_;
  WebpFilm film_;
  int rows_ = 0, ornaments_ = 0;
  std::size_t next_scan_ = 0, next_ornament_ = 0;
  std::vector<std::uint8_t> file_;
};

}  // namespace

std::vector<std::uint8_t> RenderAnimation(const std::string& name, const CardSettings& settings) {
  RequireValid(name);
  const FramePlan plan = PlanFrames(settings.timing);
  // The same fresh window a still card is made in, with a camera for a pump.
  // Large (three canvases), so it lives on the heap.
  struct Window {
    Window(const std::string& n, const FramePlan& p) : prompt({n}), camera(p, form.Picture1) {}
    ScriptedPrompt prompt;
    FixedClock clock;
    NullFiles files;
    FilmingPump camera;
    Form1 form{Services{clock, camera, prompt, files, ""}};
  };
  auto w = std::make_unique<Window>(name, plan);
  w->form.caption_year = settings.year;
  w->form.fonts = settings.fonts;
  Form_Load(w->form);
  return w->camera.Finish();
}

}  // namespace gc::card
