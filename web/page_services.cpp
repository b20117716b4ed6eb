#include "web/page_services.h"

#include <emscripten.h>

namespace gc::web {
namespace {

// Each message copies its bytes out of the module's memory and hands them
// over to the page without a second copy. A frame goes in a buffer from the
// pool the page gives back to (worker_loop.js), its band at the start; a
// new buffer (`fresh_bytes`, at least the band's) only when the pool has
// none large enough.
EM_JS(void, gc_post_frame, (const void* rgba, int width, int top, int height, int rows_done, int whole_height,
                            int scale, int fresh_bytes), {
  const size = width * height * 4;
  let buffer = gcFrameBuffers.pop();
  if (buffer && buffer.byteLength < size) {
    gcFrameBuffers.push(buffer);  // kept for a smaller frame
    buffer = undefined;
  }
  if (!buffer) {
    buffer = new ArrayBuffer(Math.max(size, fresh_bytes));
    ++gcCard.freshBuffers;
  }
  ++gcCard.frames;
  new Uint8Array(buffer, 0, size).set(HEAPU8.subarray(rgba, rgba + size));
  postMessage({type: 'frame', width: width, top: top, height: height, wholeHeight: whole_height,
               scale: scale, rows: rows_done, pixels: buffer}, [buffer]);
});
EM_JS(void, gc_fill_frame_pool, (int whole_bytes), { gcFillFramePool(whole_bytes); });
EM_JS(void, gc_post_done, (int frames, double worker_ms, const char* caption, const void* card_rgba,
                           int card_width, int card_height), {
  const msg = {type: 'done', frames: frames, workerMs: worker_ms, caption: UTF8ToString(caption),
               cardFrames: gcCard.frames,
               freshBuffers: gcCard.freshBuffers, pooledBuffers: gcPooledFrames};
  if (!card_rgba) {
    postMessage(msg);
    return;
  }
  const card = HEAPU8.slice(card_rgba, card_rgba + card_width * card_height * 4);
  msg.card = {width: card_width, height: card_height, pixels: card.buffer};
  postMessage(msg, [card.buffer]);
});
EM_JS(void, gc_post_rejected, (const char* reason), { postMessage({type: 'rejected', reason: UTF8ToString(reason)}); });
EM_JS(void, gc_post_saved, (const char* name, const void* bytes, int size), {
  const data = HEAPU8.slice(bytes, bytes + size);
  postMessage({type: 'saved', name: UTF8ToString(name), bytes: data.buffer}, [data.buffer]);
});
EM_JS(void, gc_post_message_box, (const char* text), {
  postMessage({type: 'message', text: UTF8ToString(text)});
});
EM_JS(void, gc_post_failure, (int number, const char* description), {
  postMessage({type: 'failure', number: number, description: UTF8ToString(description)});
});

// Packed colours are red in the low byte: in memory that is R, G, B, then
// the top byte, which becomes an opaque alpha.
std::uint32_t Rgba(std::uint32_t packed) { return (packed & 0xFFFFFFu) | 0xFF000000u; }

}  // namespace

std::string PagePrompt::Ask(const std::string&, int, int) {
  std::string name = answer_.value_or("");
  answer_.reset();
  return name;
}

void PagePrompt::ShowMessage(const std::string& text) { PostMessageBox(text); }

void FramePoster::DoEvents() {
  const double now = emscripten_get_now();
  if (picture_ == nullptr || now - last_post_ms_ < min_interval_ms_) return;
  Flush(static_cast<int>(picture_->st.j));
}

const Canvas& FramePoster::Shown() { return picture_->big ? picture_->big->canvas() : picture_->Picture1; }

void FramePoster::Prepare(const Canvas& c) {
  const std::size_t n = static_cast<std::size_t>(c.width()) * c.height();
  if (rgba_.size() != n || width_ != c.width()) {
    rgba_.assign(n, 0);
    width_ = c.width();
    whole_ = true;
  }
}

std::pair<int, int> FramePoster::Convert(const Canvas& c) {
  const int width = c.width();
  // The rows this worker draws (a share of a big canvas's, or all).
  const int from = picture_->big ? picture_->big->kept_first() : 0;
  const int to = picture_->big ? picture_->big->kept_last() : c.height();
  // Only the band of rows that changed since the page's copy travels.
  int first = whole_ ? from : to, last = whole_ ? to - 1 : -1;
  for (int y = from; y < to; ++y) {
    const std::uint32_t* src = c.pixels() + static_cast<std::size_t>(y) * width;
    std::uint32_t* dst = rgba_.data() + static_cast<std::size_t>(y) * width;
    std::uint32_t diff = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = Rgba(src[x]);
      diff |= v ^ dst[x];
      dst[x] = v;
    }
    if (diff != 0) {
      if (y < first) first = y;
      last = y;
    }
  }
  whole_ = false;
  if (last < first) return {0, -1};  // nothing changed: the progress alone
  return {first, last};
}

void FramePoster::Flush(int rows_done) {
  if (picture_ == nullptr) return;
  const Canvas& c = Shown();
  Prepare(c);
  const auto [first, last] = Convert(c);
  const int scale = picture_->big ? picture_->big->scale() : 1;
  PostFrame(rgba_.data() + static_cast<std::size_t>(first) * c.width(), c.width(), first, last - first + 1,
            rows_done, c.height(), scale);
  last_post_ms_ = emscripten_get_now();
  ++frames_;
}

void FramePoster::WarmUp() {
  if (picture_ == nullptr) return;
  const Canvas& c = Shown();
  Prepare(c);
  Convert(c);
  whole_ = true;  // the page has not seen this copy
}

void PostFrame(const std::uint32_t* rgba, int width, int top, int height, int rows_done, int whole_height,
               int scale) {
  const int fresh_rows = scale == 1 ? whole_height : height;
  gc_post_frame(rgba, width, top, height, rows_done, whole_height, scale, width * fresh_rows * 4);
}
void PrepareFrames(int width, int height) { gc_fill_frame_pool(width * height * 4); }
void PostDone(int frames, double worker_ms, const std::string& caption, const Canvas* card) {
  if (card == nullptr) {
    gc_post_done(frames, worker_ms, caption.c_str(), nullptr, 0, 0);
    return;
  }
  std::vector<std::uint32_t> rgba(static_cast<std::size_t>(card->width()) * card->height());
  for (std::size_t k = 0; k < rgba.size(); ++k) rgba[k] = Rgba(card->pixels()[k]);
  gc_post_done(frames, worker_ms, caption.c_str(), rgba.data(), card->width(), card->height());
}
void PostRejected(const std::string& reason) { gc_post_rejected(reason.c_str()); }
void PostSaved(const std::string& file_name, const std::vector<std::uint8_t>& bytes) {
  gc_post_saved(file_name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}
void PostMessageBox(const std::string& text) { gc_post_message_box(text.c_str()); }
void PostFailure(int number, const std::string& description) {
  gc_post_failure(number, description.c_str());
}

}  // namespace gc::web
