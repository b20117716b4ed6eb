// The fonts of the caption's font chain (core/base/font_chain.h) as a
// service a host hands to its pictures: each file read once, when a line
// first needs it, and checked against the chain's size and SHA-256; opened
// with FreeType and HarfBuzz at the sizes asked for; glyphs rendered once
// and kept. Thread-safe: pictures on several threads share one shelf (the
// fonts are used under its lock, one line's layout at a time; the glyph
// images it hands out are immutable and drawn without it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

struct hb_font_t;

namespace gc {

struct ChainFont;

// A font file that cannot be read, or that is not the file the chain was
// made with. Its message names the file. Not a RuntimeError: no picture
// step skips it, so a card is never drawn with other letters.
struct FontError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One glyph of a font at one size as FreeType hints it for one-bit output:
// its hinted advance, the bitmap filled from the hinted outline (each pixel
// whose centre lies inside) and that outline, for drawing it larger.
struct GlyphImage {
  std::int32_t advance = 0;            // 1/64 pixel
  int left = 0, top = 0;               // bitmap offset from the pen on the baseline (top: up)
  int width = 0, rows = 0;             // (width + 7) / 8 bytes a row, most significant bit first
  std::vector<std::uint8_t> bits;
  struct Point {
    std::int32_t x, y;  // 1/64 pixel from the pen on the baseline, y up
    bool on;            // on the curve, else a quadratic piece's control point
  };
  std::vector<Point> points;
  std::vector<std::uint32_t> contour_ends;  // each contour's last point
};

// A chain font at one size, as the shelf lends it out.
class SizedFont {
 public:
  virtual ~SizedFont() = default;
  // For HarfBuzz: the font's own OpenType tables, with FreeType's hinted
  // advances (whole pixels), scaled to 1/64 pixel.
  virtual hb_font_t* Harfbuzz() = 0;
  // The glyph `id` (glyph 0 is the font's missing-glyph box).
  virtual std::shared_ptr<const GlyphImage> Glyph(std::uint32_t id) = 0;
};

class FontShelf {
 public:
  // Reads a chain font's whole file; throws FontError naming it when it
  // cannot. Its size and SHA-256 are checked by the shelf.
  using Reader = std::function<std::vector<std::uint8_t>(const ChainFont& font)>;

  // The fonts are the files of that name in `folder` (an empty path: none).
  explicit FontShelf(std::filesystem::path folder);
  explicit FontShelf(Reader reader);
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;

  // Reads and checks the chain's fonts `indices` now, each once: a host's
  // way to report a missing or wrong file before it draws. Throws FontError.
  void Require(std::span<const std::size_t> indices);

  // Runs `use` on the chain's font `index` at `size64` (1/64 points at 96
  // dpi), its file read and checked on first use, under the shelf's lock.
  // Throws FontError.
  void Use(std::size_t index, int size64, const std::function<void(SizedFont&)>& use);

  // The font files read so far.
  std::size_t FilesRead() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gc
