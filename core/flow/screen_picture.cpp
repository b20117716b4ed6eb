#include "core/flow/screen_picture.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace gc {

int WindowScaleFor(double ratio) {
  if (!(ratio > 1.01)) return 1;  // NaN too
  return static_cast<int>(std::min<double>(kMaxWindowScale, std::ceil(ratio - 0.01)));
}

void ScreenPicture::SetScale(int scale) {
  scale = std::clamp(scale, 1, kMaxWindowScale);
  if (scale == this->scale()) return;
  picture_.big = nullptr;
  big_.reset();  // the old one's memory first
  if (scale == 1) return;
  big_ = std::make_unique<ScaledCanvas>(picture_.Picture1.width(), picture_.Picture1.height(), scale);
  // A person waits for this picture: a second core, if there is one, draws
  // half the big figures' bands.
  big_->SetThreads(std::thread::hardware_concurrency() > 1 ? 2 : 1);
  const Canvas& small = picture_.Picture1;
  Canvas& big = big_->canvas();
  for (int y = 0; y < big.height(); ++y) {
    const std::uint32_t* in = small.pixels() + static_cast<std::size_t>(y / scale) * small.width();
    std::uint32_t* out = big.pixels() + static_cast<std::size_t>(y) * big.width();
    for (int x = 0; x < big.width(); ++x) out[x] = in[x / scale];
  }
  picture_.big = big_.get();
}

const Canvas& ScreenPicture::Shown() { return big_ ? big_->canvas() : picture_.Picture1; }

}  // namespace gc
