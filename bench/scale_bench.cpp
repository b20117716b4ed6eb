// The card drawn again at a larger scale, against the card itself.
//
//   scale_bench [--scale S] [--rounds N]
//       one name per brush mode: the card and the card at scale S (default
//       4), in turn, N rounds (default 3), best processor time of each, and
//       the ratio
//   scale_bench --compare NAME OTHER [--scale S]
//       the card at scale S box-filtered back to 700 x 525 against NAME's
//       card, and against OTHER's card: mean absolute difference per channel
//   scale_bench --crops DIR NAME X Y W H [--scale S]
//       DIR/NAME-crop.png: the card's W x H pixels at (X, Y) enlarged S times
//       (each pixel an S x S block) beside the same area of the card at
//       scale S
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/png.h"
#include "core/flow/first_picture.h"

namespace {

// The first name for each brush mode 1 to 18 (render_bench --find-names).
constexpr const char* kModeNames[18] = {
    "e", "ah", "c", "l", "u", "au", "an", "b", "ac", "h", "x", "k", "d", "a", "i", "t", "f", "y",
};

// Processor time of this process: both cards are made on one core, and on a
// shared machine the time spent waiting for a core is left out.
double Seconds(std::clock_t t0) { return static_cast<double>(std::clock() - t0) / CLOCKS_PER_SEC; }

int Channel(std::uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }

int Time(int scale, int rounds) {
  std::printf("| mode | name | card ms | --scale %d ms | ratio |\n|---|---|---|---|---|\n", scale);
  double worst = 0;
  for (int mode = 1; mode <= 18; ++mode) {
    const std::string name = kModeNames[mode - 1];
    double small = 1e9, big = 1e9;
    for (int r = 0; r < rounds; ++r) {
      auto t0 = std::clock();
      gc::Canvas c = gc::FirstPicture(name);
      small = std::min(small, Seconds(t0));
      t0 = std::clock();
      gc::Canvas b = gc::FirstPictureScaled(name, scale);
      big = std::min(big, Seconds(t0));
    }
    worst = std::max(worst, big / small);
    std::printf("| %d | %s | %.0f | %.0f | %.1f |\n", mode, name.c_str(), small * 1e3, big * 1e3, big / small);
    std::fflush(stdout);
  }
  std::printf("\nlargest ratio %.1f (area ratio %d)\n", worst, scale * scale);
  return 0;
}

// Mean absolute difference per channel between `card` and the S x S box
// average (rounded) of `big`.
double BoxFilteredDifference(const gc::Canvas& big, const gc::Canvas& card, int s) {
  double sum = 0;
  for (int y = 0; y < card.height(); ++y)
    for (int x = 0; x < card.width(); ++x)
      for (int c = 0; c < 3; ++c) {
        int total = 0;
        for (int dy = 0; dy < s; ++dy)
          for (int dx = 0; dx < s; ++dx)
            total += Channel(big.pixels()[(y * s + dy) * big.width() + x * s + dx], c);
        const int mean = (total + s * s / 2) / (s * s);
        sum += std::abs(mean - Channel(card.pixels()[y * card.width() + x], c));
      }
  return sum / (3.0 * card.width() * card.height());
}

int Compare(const std::string& name, const std::string& other, int scale) {
  const gc::Canvas big = gc::FirstPictureScaled(name, scale);
  const double same = BoxFilteredDifference(big, gc::FirstPicture(name), scale);
  const double different = BoxFilteredDifference(big, gc::FirstPicture(other), scale);
  std::printf("| \"%s\" --scale %d box-filtered | vs its card | vs \"%s\"'s card |\n|---|---|---|\n", name.c_str(),
              scale, other.c_str());
  std::printf("| mean abs. difference per channel (0-255) | %.2f | %.2f |\n", same, different);
  return 0;
}

int Crops(const std::string& dir, const std::string& name, int x0, int y0, int w, int h, int s) {
  const gc::Canvas card = gc::FirstPicture(name);
  const gc::Canvas big = gc::FirstPictureScaled(name, s);
  const int gap = 8, width = 2 * w * s + gap;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * h * s, 0xFFFFFF);
  for (int y = 0; y < h * s; ++y)
    for (int x = 0; x < w * s; ++x) {
      const int cx = std::min(x0 + x / s, card.width() - 1), cy = std::min(y0 + y / s, card.height() - 1);
      out[y * width + x] = card.pixels()[cy * card.width() + cx];
      const int bx = std::min(x0 * s + x, big.width() - 1), by = std::min(y0 * s + y, big.height() - 1);
      out[y * width + w * s + gap + x] = big.pixels()[by * big.width() + bx];
    }
  const auto bytes = gc::EncodePng(out.data(), width, h * s, width, 9);
  const std::string path = dir + "/" + name + "-crop.png";
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  std::printf("%s\n", path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int scale = 4, rounds = 3;
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) {
    if (!std::strcmp(argv[k], "--scale") && k + 1 < argc) scale = std::atoi(argv[++k]);
    else if (!std::strcmp(argv[k], "--rounds") && k + 1 < argc) rounds = std::atoi(argv[++k]);
    else args.push_back(argv[k]);
  }
  if (scale < gc::kMinScale || scale > gc::kMaxScale || rounds < 1) {
    std::fprintf(stderr, "scale_bench: --scale 1..8, --rounds >= 1\n");
    return 2;
  }
  if (args.empty()) return Time(scale, rounds);
  if (args[0] == "--compare" && args.size() == 3) return Compare(args[1], args[2], scale);
  if (args[0] == "--crops" && args.size() == 7)
    return Crops(args[1], args[2], std::atoi(args[3].c_str()), std::atoi(args[4].c_str()),
                 std::atoi(args[5].c_str()), std::atoi(args[6].c_str()), scale);
  std::fprintf(stderr, "usage: scale_bench [--scale S] [--rounds N] | --compare NAME OTHER | --crops DIR NAME X Y W H\n");
  return 2;
}
