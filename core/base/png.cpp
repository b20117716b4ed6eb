#include "core/base/png.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace gc {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kMaxSide = 1 << 16;  // far beyond any surface here
constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
constexpr std::size_t kChannels = 3;

enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 24));
  b.push_back(static_cast<std::uint8_t>(v >> 16));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
std::uint32_t Get32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
              std::size_t size) {
  Put32(out, static_cast<std::uint32_t>(size));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  const auto crc = crc32(crc32(0, nullptr, 0), out.data() + type_at, static_cast<uInt>(4 + size));
  Put32(out, static_cast<std::uint32_t>(crc));
}

// The neighbour (left a, above b, upper left c) nearest to a + b - c; ties
// go to a, then b. Written with selects, no branches, for speed.
inline int Paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  const int b_or_c = pb <= pc ? b : c;
  return pa <= pb && pa <= pc ? a : b_or_c;
}

// One filter over a row of `n` bytes into out[0..n-1]; returns the sum of
// the outputs' magnitudes read as signed bytes. A template per filter keeps
// the byte loop free of branches.
template <Filter kFilter>
int Predict(int a, int b, int c) {
  if constexpr (kFilter == kSub) return a;
  if constexpr (kFilter == kUp) return b;
  if constexpr (kFilter == kAverage) return (a + b) / 2;
  if constexpr (kFilter == kPaeth) return Paeth(a, b, c);
  return 0;
}

template <Filter kFilter>
std::uint32_t ApplyFilter(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n,
                          std::uint8_t* out) {
  std::uint32_t cost = 0;  // at most 128 a byte: fits for any row allowed here
  auto one = [&](std::size_t k, int a, int c) {
    const auto v = static_cast<std::uint8_t>(row[k] - Predict<kFilter>(a, prev[k], c));
    out[k] = v;
    cost += v < 128 ? v : 256 - v;
  };
  // The first pixel has no left neighbour; the rest do.
  for (std::size_t k = 0; k < kChannels && k < n; ++k) one(k, 0, 0);
  for (std::size_t k = kChannels; k < n; ++k) one(k, row[k - kChannels], prev[k - kChannels]);
  return cost;
}

// Filters one row (`prev` is the row above, zeros for the first) into
// out[1..n] with out[0] the filter type. Each row takes the filter whose
// output has the smallest sum of magnitudes, the usual heuristic: it makes
// rows of slow gradients compress well and costs little.
void FilterRow(const std::uint8_t* row, const std::uint8_t* prev, std::size_t n, std::uint8_t* out,
               std::vector<std::uint8_t>& trial) {
  trial.resize(5 * n);
  const std::uint32_t costs[5] = {
      ApplyFilter<kNone>(row, prev, n, trial.data()), ApplyFilter<kSub>(row, prev, n, trial.data() + n),
      ApplyFilter<kUp>(row, prev, n, trial.data() + 2 * n),
      ApplyFilter<kAverage>(row, prev, n, trial.data() + 3 * n),
      ApplyFilter<kPaeth>(row, prev, n, trial.data() + 4 * n)};
  std::size_t best = 0;
  for (std::size_t f = 1; f < 5; ++f)
    if (costs[f] < costs[best]) best = f;
  out[0] = static_cast<std::uint8_t>(best);
  std::memcpy(out + 1, trial.data() + best * n, n);
}

// Undoes FilterRow in place on row[0..n-1]; false for an unknown filter.
bool UnfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prev, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    const int a = k >= kChannels ? row[k - kChannels] : 0, b = prev[k];
    const int c = k >= kChannels ? prev[k - kChannels] : 0;
    int predicted = 0;
    switch (filter) {
      case kNone: predicted = 0; break;
      case kSub: predicted = a; break;
      case kUp: predicted = b; break;
      case kAverage: predicted = (a + b) / 2; break;
      case kPaeth: predicted = Paeth(a, b, c); break;
      default: return false;
    }
    row[k] = static_cast<std::uint8_t>(row[k] + predicted);
  }
  return true;
}

std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw, int level) {
  z_stream z{};
  if (deflateInit(&z, level) != Z_OK) throw std::runtime_error("PNG encoding failed: deflateInit");
  std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(raw.size())));
  z.next_in = const_cast<Bytef*>(raw.data());
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int r = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) throw std::runtime_error("PNG encoding failed: deflate");
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::uint32_t* pixels, int width, int height,
                                    std::ptrdiff_t stride, int level) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    throw std::invalid_argument("PNG encoding: no image of that size");
  const std::size_t n = static_cast<std::size_t>(width) * kChannels;
  std::vector<std::uint8_t> row(n), prev(n, 0), trial;
  std::vector<std::uint8_t> raw((n + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* in = pixels + y * stride;
    for (int x = 0; x < width; ++x) {
      row[kChannels * x] = in[x] & 0xFF;  // red
      row[kChannels * x + 1] = (in[x] >> 8) & 0xFF;
      row[kChannels * x + 2] = (in[x] >> 16) & 0xFF;  // blue
    }
    FilterRow(row.data(), prev.data(), n, raw.data() + (n + 1) * static_cast<std::size_t>(y), trial);
    row.swap(prev);
  }
  const std::vector<std::uint8_t> idat = Deflate(raw, level);

  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  out.reserve(out.size() + 3 * 12 + 13 + idat.size());
  std::vector<std::uint8_t> ihdr;
  Put32(ihdr, static_cast<std::uint32_t>(width));
  Put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filters, no interlace
  PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
  PutChunk(out, "IDAT", idat.data(), idat.size());
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

std::vector<std::uint8_t> EncodePng(const Canvas& canvas, int level) {
  return EncodePng(canvas.pixels(), canvas.width(), canvas.height(), canvas.width(), level);
}

std::optional<DecodedPng> DecodePng(const std::vector<std::uint8_t>& b) {
  if (b.size() < kSignature.size() || std::memcmp(b.data(), kSignature.data(), kSignature.size()) != 0)
    return std::nullopt;
  int width = 0, height = 0;
  std::vector<std::uint8_t> idat;
  bool seen_header = false, in_idat = false, idat_done = false;
  std::size_t at = kSignature.size();
  for (;;) {
    if (b.size() - at < 12) return std::nullopt;  // cut short before IEND
    const std::uint32_t length = Get32(b.data() + at);
    if (length > 0x7FFFFFFFu || length > b.size() - at - 12) return std::nullopt;
    const std::uint8_t* type = b.data() + at + 4;
    const std::uint8_t* data = type + 4;
    const auto crc = crc32(crc32(0, nullptr, 0), type, 4 + length);
    if (static_cast<std::uint32_t>(crc) != Get32(data + length)) return std::nullopt;
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    at += 12 + length;
    if (!seen_header) {
      if (name != "IHDR" || length != 13) return std::nullopt;
      const std::uint32_t w = Get32(data), h = Get32(data + 4);
      if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
      if (std::uint64_t{w} * h > kMaxPixels) return std::nullopt;
      if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0)
        return std::nullopt;
      width = static_cast<int>(w);
      height = static_cast<int>(h);
      seen_header = true;
    } else if (name == "IDAT") {
      if (idat_done) return std::nullopt;  // image data must be one run of chunks
      in_idat = true;
      idat.insert(idat.end(), data, data + length);
    } else if (name == "IEND") {
      if (length != 0 || !in_idat) return std::nullopt;
      break;
    } else {
      if (in_idat) idat_done = true;
      // Ancillary chunks (lower-case first letter) and a suggested palette
      // may be skipped; any other critical chunk is not understood.
      if (!(type[0] & 0x20) && name != "PLTE") return std::nullopt;
    }
  }

  const std::size_t n = static_cast<std::size_t>(width) * kChannels;
  std::vector<std::uint8_t> raw((n + 1) * static_cast<std::size_t>(height));
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = idat.data();
  z.avail_in = static_cast<uInt>(idat.size());
  z.next_out = raw.data();
  z.avail_out = static_cast<uInt>(raw.size());
  const int r = inflate(&z, Z_FINISH);
  const bool complete = r == Z_STREAM_END && z.total_out == raw.size() && z.avail_in == 0;
  inflateEnd(&z);
  if (!complete) return std::nullopt;

  DecodedPng d{width, height, std::vector<Colour>(static_cast<std::size_t>(width) * height)};
  const std::vector<std::uint8_t> zeros(n, 0);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* line = raw.data() + (n + 1) * static_cast<std::size_t>(y);
    const std::uint8_t* prev = y ? line - n : zeros.data();
    if (!UnfilterRow(line[0], line + 1, prev, n)) return std::nullopt;
    Colour* out = d.pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x)
      out[x] = line[1 + kChannels * x] | (line[2 + kChannels * x] << 8) | (line[3 + kChannels * x] << 16);
  }
  return d;
}

}  // namespace gc
