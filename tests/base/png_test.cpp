/*
 * Tests EncodePng and DecodePng against the raw bytes. The file must be the PNG signature followed
 * by exactly IHDR, one IDAT and IEND, at 8-bit RGB without interlacing, with correct CRCs. Its
 * rows use all five filter types, and its default zlib level is 2. Be32 and Chunks walk the bytes
 * without the decoder, and zlib's crc32 and uncompress check the contents. The decoder must
 * restore every pixel. It must refuse damaged, cut-short or unsupported files and misplaced
 * chunks, and it must accept image data split over several chunks after an ancillary chunk.
 */
#include "core/base/png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/base/canvas.h"

namespace gc {
namespace {

// PNG stores integers big-endian; the caller must leave at least 4 bytes from at.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// A chunk's data begins at at + 8 and its CRC at at + 8 + length.
struct Chunk {
  std::string type;
  std::size_t at = 0;  // of the length field
  std::uint32_t length = 0;
};
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& b) {
  std::vector<Chunk> out;
  // The walk starts after the 8-byte signature. Each chunk takes 12 + length bytes (4 for the
  // length, 4 for the type, then the data, then 4 for the CRC), and the walk stops once fewer than
  // 12 bytes remain.
  for (std::size_t at = 8; at + 12 <= b.size();) {
    const std::uint32_t length = Be32(b, at);
    out.push_back({std::string(b.begin() + at + 4, b.begin() + at + 8), at, length});
    at += 12 + length;
  }
  return out;
}

// Rows of every kind the filters are made for: flat, horizontal and
// vertical gradients, a smooth two-way field, noise, and every value of
// every channel.
Canvas Varied(int w, int h) {
  Canvas c(w, h);
  std::uint32_t noise = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Colour v = 0;
      switch (y % 6) {
        case 0: v = 0x203040; break;
        // Case 1 depends only on x, a horizontal gradient; case 2 depends only on y, a vertical
        // one.
        case 1: v = (x * 3) % 256 + 256 * ((x * 7) % 256); break;
        case 2: v = 65536 * ((y * 5) % 256) + 97; break;
        case 3: v = ((x * x + y * y) / 16) % 256 + 256 * ((x * y / 8) % 256) + 65536 * ((x + 2 * y) % 256); break;
        // Noise from a linear congruential step; the top 24 bits become the colour.
        case 4: noise = noise * 1664525u + 1013904223u; v = static_cast<Colour>(noise >> 8); break;
        // x % 256 copied into all three channels, then XORed, reaches every value of every channel
        // once the width is 256 or more.
        default: v = (x % 256) * 0x010101 ^ 0x5A3C96; break;
      }
      c.PSet(static_cast<float>(x), static_cast<float>(y), v & 0xFFFFFF);
    }
  return c;
}

std::vector<Colour> Pixels(const Canvas& c) {
  // Row-major copy of width times height colours, for comparison with the decoder's pixels.
  return {c.pixels(), c.pixels() + static_cast<std::size_t>(c.width()) * c.height()};
}

TEST(Png, HeaderChunksAndCrcsAreThoseOfAn8BitRgbFile) {
  const std::vector<std::uint8_t> b = EncodePng(Varied(700, 525));
  const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(b.size(), 8u);
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), b.begin()));
  const auto chunks = Chunks(b);
  ASSERT_EQ(chunks.size(), 3u);
  EXPECT_EQ(chunks[0].type, "IHDR");
  EXPECT_EQ(chunks[1].type, "IDAT");
  EXPECT_EQ(chunks[2].type, "IEND");
  // IEND must be the last chunk: its 12 bytes end the file.
  EXPECT_EQ(chunks[2].at + 12, b.size()) << "nothing after IEND";
  EXPECT_EQ(chunks[0].length, 13u);
  // IHDR data starts at 16 (8 signature bytes, 4 length bytes, 4 type bytes). Width and height
  // come first, then depth 8, colour type 2 (RGB), compression 0, filter 0 and interlace 0 at
  // bytes 24 to 28.
  EXPECT_EQ(Be32(b, 16), 700u);
  EXPECT_EQ(Be32(b, 20), 525u);
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 24, b.begin() + 29), (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
  EXPECT_EQ(chunks[2].length, 0u);
  EXPECT_EQ(Be32(b, chunks[2].at + 8), 0xAE426082u) << "the CRC every empty IEND has";
  for (const Chunk& c : chunks) {
    // The CRC covers the type and the data but not the length, so it starts at at + 4.
    const auto crc = crc32(0, b.data() + c.at + 4, 4 + c.length);
    EXPECT_EQ(Be32(b, c.at + 8 + c.length), static_cast<std::uint32_t>(crc)) << c.type;
  }
}

TEST(Png, RoundTripKeepsEveryPixelAtEveryLevelAndSize) {
  // 1x1 and 2x7 leave the filters few neighbours; level 0 stores without compressing and 9
  // compresses hardest.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 7}, {47, 33}, {700, 525}})
    for (int level : {0, 2, 9}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " level " + std::to_string(level));
      const Canvas c = Varied(w, h);
      const auto d = DecodePng(EncodePng(c, level));
      ASSERT_TRUE(d.has_value());
      EXPECT_EQ(d->width, w);
      EXPECT_EQ(d->height, h);
      EXPECT_TRUE(d->pixels == Pixels(c));
    }
}

TEST(Png, RowsTakeEveryFilterTypeAndTheDefaultLevelIsTwo) {
  const std::vector<std::uint8_t> b = EncodePng(Varied(700, 525));
  const auto idat = Chunks(b).at(1);
  // Each decompressed row is one filter byte and 700 * 3 RGB bytes: 2101 bytes, or 1,103,025 for
  // 525 rows.
  std::vector<std::uint8_t> raw(525 * (1 + 700 * 3));
  uLongf size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &size, b.data() + idat.at + 8, idat.length), Z_OK);
  ASSERT_EQ(size, raw.size());
  std::set<int> filters;
  // A row's first byte is its filter type, 0 to 4.
  for (std::size_t y = 0; y < 525; ++y) filters.insert(raw[y * (1 + 700 * 3)]);
  EXPECT_EQ(filters, (std::set<int>{0, 1, 2, 3, 4}));
  // The zlib header's level field: 1 stands for the fast levels 2 to 5.
  EXPECT_EQ(b[idat.at + 9] >> 6, 1);
  EXPECT_EQ(kPngLevel, 2);
  // Encoding with no level gives the same bytes as kPngLevel.
  EXPECT_EQ(EncodePng(Varied(700, 525), kPngLevel), b);
}

TEST(Png, DecoderRefusesDamagedAndUnsupportedFiles) {
  const std::vector<std::uint8_t> good = EncodePng(Varied(40, 30));
  ASSERT_TRUE(DecodePng(good).has_value());
  const auto chunks = Chunks(good);
  const std::size_t idat_data = chunks[1].at + 8;
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Each case corrupts one byte, flipping all of its bits when value is 0. Only the CRC, or the
  // signature itself, reveals the change.
  for (const Case& c : std::vector<Case>{
           {"signature", 1, 'Q'},
           {"IHDR CRC", chunks[0].at + 8 + 13, 0},
           {"IDAT byte (CRC no longer matches)", idat_data + 5, 0x55},
           {"IEND type", chunks[2].at + 5, 'X'},
       }) {
    auto bad = good;
    bad[c.at] ^= c.value ? c.value : 0xFF;
    EXPECT_FALSE(DecodePng(bad).has_value()) << c.what;
  }
  // Header fields changed with their CRC made good again: 16-bit depth,
  // RGBA, palette, interlaced.
  for (auto [at, value] : std::vector<std::pair<std::size_t, std::uint8_t>>{{24, 16}, {25, 6}, {25, 3}, {28, 1}}) {
    auto bad = good;
    bad[at] = value;
    // The CRC runs over the IHDR type and its 13 data bytes (bytes 12 to 28) and is written
    // big-endian at 29 to 32, so only the unsupported value can cause the refusal.
    const auto crc = crc32(0, bad.data() + 12, 17);
    for (int k = 0; k < 4; ++k) bad[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    EXPECT_FALSE(DecodePng(bad).has_value()) << "header byte " << at << " = " << int{value};
  }
  // Cuts: empty, signature only, after IHDR (8 + 25 = 33), inside the image data, and one byte
  // short of the end.
  for (std::size_t cut : {std::size_t{0}, std::size_t{8}, std::size_t{33}, idat_data + 10, good.size() - 1})
    EXPECT_FALSE(DecodePng(std::vector<std::uint8_t>(good.begin(), good.begin() + cut)).has_value()) << "cut at " << cut;
}

TEST(Png, DecoderReadsImageDataSplitOverChunksAndSkipsAncillaryOnes) {
  const Canvas c = Varied(40, 30);
  const std::vector<std::uint8_t> good = EncodePng(c);
  const auto chunks = Chunks(good);
  // Writes the length big-endian, the type, the data and the CRC over the type and data, as the
  // encoder lays out its chunks.
  auto put_chunk = [](std::vector<std::uint8_t>& out, const std::string& type, const std::uint8_t* data, std::uint32_t n) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(n >> (24 - 8 * k)));
    const std::size_t at = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + n);
    const auto crc = crc32(0, out.data() + at, 4 + n);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * k)));
  };
  // Copies the signature and IHDR, everything before the original IDAT.
  std::vector<std::uint8_t> split(good.begin(), good.begin() + chunks[1].at);
  // Keyword, zero separator, text; sizeof - 1 drops the literal's terminating zero but keeps the
  // embedded one.
  const std::uint8_t text[] = "Comment\0made here";
  put_chunk(split, "tEXt", text, sizeof text - 1);
  const std::uint8_t* idat = good.data() + chunks[1].at + 8;
  // With an odd length, the second chunk takes the extra byte.
  const std::uint32_t half = chunks[1].length / 2;
  put_chunk(split, "IDAT", idat, half);
  put_chunk(split, "IDAT", idat + half, chunks[1].length - half);
  put_chunk(split, "IEND", nullptr, 0);
  const auto d = DecodePng(split);
  ASSERT_TRUE(d.has_value());
  EXPECT_TRUE(d->pixels == Pixels(c));

  // An unknown critical chunk, or an ancillary one between two image data
  // chunks, makes the file unreadable.
  for (const std::string type : {"ABCD", "tEXt"}) {
    std::vector<std::uint8_t> bad(good.begin(), good.begin() + chunks[1].at);
    put_chunk(bad, "IDAT", idat, half);
    put_chunk(bad, type, text, 4);
    put_chunk(bad, "IDAT", idat + half, chunks[1].length - half);
    put_chunk(bad, "IEND", nullptr, 0);
    EXPECT_FALSE(DecodePng(bad).has_value()) << type;
  }
}

}  // namespace
}  // namespace gc
