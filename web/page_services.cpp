#include "web/page_services.h"

#include <emscripten.h>

namespace gc::web {
namespace {

// Each message copies its bytes out of the module's memory and hands them
// over to the page without a second copy. A frame goes in a buffer of a
// whole picture (`whole_bytes`) from the pool the page gives back to
// (worker_loop.js), its band at the start; a new buffer only when the pool
// is empty.
EM_JS(void, gc_post_frame, (const void* rgba, int width, int top, int height, int rows_done, int whole_bytes), {
  const size = width * height * 4;
  let buffer = gcFrameBuffers.pop();
  if (!buffer || buffer.byteLength < size) {
    buffer = new ArrayBuffer(Math.max(size, whole_bytes));
    ++gcCard.freshBuffers;
  }
  ++gcCard.frames;
  new Uint8Array(buffer, 0, size).set(HEAPU8.subarray(rgba, rgba + size));
  postMessage({type: 'frame', width: width, top: top, height: height, rows: rows_done,
               pixels: buffer}, [buffer]);
});
EM_JS(void, gc_fill_frame_pool, (int whole_bytes), { gcFillFramePool(whole_bytes); });
EM_JS(void, gc_post_done, (int frames, double worker_ms, const char* caption), {
  postMessage({type: 'done', frames: frames, workerMs: worker_ms, caption: UTF8ToString(caption),
               cardFrames: gcCard.frames,
               freshBuffers: gcCard.freshBuffers, pooledBuffers: gcPooledFrames});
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

void FramePoster::Prepare() {
  if (picture_ == nullptr) return;
  const Canvas& c = picture_->Picture1;
  const std::size_t n = static_cast<std::size_t>(c.width()) * c.height();
  if (rgba_.size() != n) {
    rgba_.assign(n, 0);
    whole_ = true;
  }
}

std::pair<int, int> FramePoster::Convert() {
  const Canvas& c = picture_->Picture1;
  const int width = c.width(), height = c.height();
  // Packed colours are red in the low byte: in memory that is R, G, B, then
  // the top byte, which becomes an opaque alpha. Only the band of rows that
  // changed since the page's copy travels.
  int first = whole_ ? 0 : height, last = whole_ ? height - 1 : -1;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* src = c.pixels() + static_cast<std::size_t>(y) * width;
    std::uint32_t* dst = rgba_.data() + static_cast<std::size_t>(y) * width;
    std::uint32_t diff = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t v = (src[x] & 0xFFFFFFu) | 0xFF000000u;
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
  Prepare();
  const auto [first, last] = Convert();
  const int width = picture_->Picture1.width();
  PostFrame(rgba_.data() + static_cast<std::size_t>(first) * width, width, first, last - first + 1,
            rows_done, picture_->Picture1.height());
  last_post_ms_ = emscripten_get_now();
  ++frames_;
}

void FramePoster::WarmUp() {
  if (picture_ == nullptr) return;
  Prepare();
  Convert();
  whole_ = true;  // the page has not seen this copy
}

void PostFrame(const std::uint32_t* rgba, int width, int top, int height, int rows_done, int whole_height) {
  gc_post_frame(rgba, width, top, height, rows_done, width * whole_height * 4);
}
void PrepareFrames(int width, int height) { gc_fill_frame_pool(width * height * 4); }
void PostDone(int frames, double worker_ms, const std::string& caption) {
  gc_post_done(frames, worker_ms, caption.c_str());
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
