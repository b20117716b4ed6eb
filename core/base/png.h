// 24-bit RGB PNG encoding of a canvas (8 bits a channel, no alpha, not
// interlaced), and a decoder for the same kind of file. zlib does the
// deflate and the CRCs; the chunks are written here. Lives in its own
// library (gc_png) so that gc_core needs nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/canvas.h"

namespace gc {

// zlib level 2: about half the encoding time of the default level for
// files about 6 % larger (measured on a card).
inline constexpr int kPngLevel = 2;

std::vector<std::uint8_t> EncodePng(const Canvas& canvas, int level = kPngLevel);
// The same for any pixel rows (`stride` pixels apart); a pixel's top byte
// is ignored. Throws std::runtime_error if zlib fails (out of memory).
std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height,
                                    std::ptrdiff_t stride, int level = kPngLevel);

struct DecodedPng {
  int width = 0, height = 0;
  std::vector<Colour> pixels;  // row-major, top row first, packed colours
};
// Decodes an 8-bit RGB, non-interlaced PNG with any row filters; nullopt for
// anything else, and for a file with a bad CRC, a missing or misplaced
// chunk, or image data that is cut short, too long or not valid deflate.
std::optional<DecodedPng> DecodePng(const std::vector<std::uint8_t>& bytes);

}  // namespace gc
