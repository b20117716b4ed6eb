/*
 * Loads the chain's font files on demand through a reader (by default from a folder, refusing a
 * file of the wrong size unread), checks each against the chain's size and SHA-256, and keeps its
 * bytes and a HarfBuzz face for the shelf's life. Use takes the one lock, loads the font, starts
 * FreeType on first need and builds one FreeTypeFont per font and size, kept from then on. A
 * FreeTypeFont renders glyphs to outline points and packed one-bit bitmaps, caching each by glyph
 * id, and supplies HarfBuzz with the hinted advances of those same glyphs.
 */
#include "core/base/font_shelf.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/base/font_chain.h"
#include "core/base/sha256.h"

namespace gc {
namespace {

// Size64 is in 1/64 points, so at 96 dpi a size64 of 768 (12 points) gives 16 pixels per em.
constexpr unsigned kDpi = 96;
// Hinted for one-bit output from the outlines; a font's embedded bitmaps
// would have no outline to draw larger.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;

// The bytes of the UTF-8 form, so messages read the same on every platform.
std::string PathText(const std::filesystem::path& path) {
  const std::u8string s = path.u8string();
  return {s.begin(), s.end()};
}

std::vector<std::uint8_t> ReadFromFolder(const std::filesystem::path& folder, const ChainFont& font) {
  // Not the working folder: a program that cannot tell where it is has none.
  if (folder.empty()) throw FontError("no folder to read the font file " + std::string(font.file) + " from");
  const std::filesystem::path path = folder / std::string(font.file);
  std::error_code ec;
  // The error_code form turns a missing or unreadable file into a FontError rather than a
  // filesystem exception.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw FontError("cannot read the font file " + PathText(path) + ": " + ec.message());
  // A file of another size is refused before it is read.
  if (size != font.bytes)
    throw FontError("the font file " + PathText(path) + " has " + std::to_string(size) + " bytes, not the " +
                    std::to_string(font.bytes) + " of the font this program was made with");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    throw FontError("cannot read the font file " + PathText(path));
  return bytes;
}

class FreeTypeFont final : public SizedFont {
 public:
  FreeTypeFont(FT_Library library, const std::vector<std::uint8_t>& bytes, const ChainFont& chain,
               hb_face_t* face, int size64) {
    // The constructor throws before the destructor can run, so a face already opened is released
    // here.
    if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), chain.face, &ft_) != 0 ||
        FT_Set_Char_Size(ft_, 0, size64, kDpi, kDpi) != 0) {
      if (ft_) FT_Done_Face(ft_);
      throw FontError("FreeType cannot open the font file " + std::string(chain.file));
    }
    // HarfBuzz's own OpenType functions in FreeType's units (1/64 pixel),
    // under a font of ours that gives FreeType's hinted advances.
    hb_font_t* parent = hb_font_create(face);
    const FT_Size_Metrics& m = ft_->size->metrics;
    // FreeType's 16.16 scale maps font units to 1/64 pixels; times units per em it gives 1/64
    // pixels per em. With 2048 units and 16 pixels, x_scale 32768 gives (32768 * 2048 + 32768) >>
    // 16 = 1024 = 16 * 64.
    const auto scale = [&](FT_Fixed s) {
      return static_cast<int>((static_cast<std::uint64_t>(s) * ft_->units_per_EM + (1u << 15)) >> 16);
    };
    hb_font_set_scale(parent, scale(m.x_scale), scale(m.y_scale));
    hb_font_set_ppem(parent, m.x_ppem, m.y_ppem);
    hb_font_ = hb_font_create_sub_font(parent);
    hb_font_destroy(parent);
    // HarfBuzz holds `this` as its data, which is why the font cannot be copied.
    hb_font_set_funcs(hb_font_, HintedFuncs(), this, nullptr);
  }
  ~FreeTypeFont() override {
    hb_font_destroy(hb_font_);
    FT_Done_Face(ft_);
  }
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  hb_font_t* Harfbuzz() override { return hb_font_; }

  // An image, once rendered, is kept for the font's life and shared with every caller.
  std::shared_ptr<const GlyphImage> Glyph(std::uint32_t id) override {
    auto& kept = glyphs_[id];
    if (!kept) kept = Render(id);
    return kept;
  }

 private:
  // One immutable set of functions, built once and shared by all fonts; only the horizontal
  // advance is replaced.
  static hb_font_funcs_t* HintedFuncs() {
    static hb_font_funcs_t* const funcs = [] {
      hb_font_funcs_t* f = hb_font_funcs_create();
      hb_font_funcs_set_glyph_h_advance_func(
          f,
          [](hb_font_t*, void* data, hb_codepoint_t glyph, void*) -> hb_position_t {
            // Shaping asks for the glyph itself, so the advances it uses are those of the glyphs
            // that are drawn, and each is rendered only once.
            return static_cast<FreeTypeFont*>(data)->Glyph(glyph)->advance;
          },
          nullptr, nullptr);
      hb_font_funcs_make_immutable(f);
      return f;
    }();
    return funcs;
  }

  // Each failure returns what is done so far: an outline with its advance but no bitmap when the
  // rendering fails, and an empty bitmap for a glyph with no ink.
  std::shared_ptr<const GlyphImage> Render(std::uint32_t id) {
    auto g = std::make_shared<GlyphImage>();
    // A glyph FreeType cannot load (a broken font) draws nothing.
    if (FT_Load_Glyph(ft_, id, kLoadFlags) != 0 || ft_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return g;
    const FT_GlyphSlot slot = ft_->glyph;
    g->advance = static_cast<std::int32_t>(slot->advance.x);
    const FT_Outline& o = slot->outline;
    for (int k = 0; k < o.n_points; ++k)
      g->points.push_back({static_cast<std::int32_t>(o.points[k].x), static_cast<std::int32_t>(o.points[k].y),
                           FT_CURVE_TAG(o.tags[k]) == FT_CURVE_TAG_ON});
    for (int c = 0; c < o.n_contours; ++c) g->contour_ends.push_back(static_cast<std::uint32_t>(o.contours[c]));
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.pixel_mode != FT_PIXEL_MODE_MONO) return g;
    g->left = slot->bitmap_left;
    g->top = slot->bitmap_top;
    g->width = static_cast<int>(bm.width);
    g->rows = static_cast<int>(bm.rows);
    const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    // One bit per pixel, so a glyph 10 pixels wide takes 2 bytes a row; copying only those bytes
    // drops the pitch's padding and leaves rows packed.
    const int row_bytes = (g->width + 7) / 8;
    g->bits.reserve(static_cast<std::size_t>(row_bytes) * g->rows);
    for (int r = 0; r < g->rows; ++r) {
      // A negative pitch stores the rows bottom-up.
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch < 0 ? g->rows - 1 - r : r) * pitch;
      g->bits.insert(g->bits.end(), row, row + row_bytes);
    }
    return g;
  }

  FT_Face ft_ = nullptr;
  hb_font_t* hb_font_ = nullptr;
  std::unordered_map<std::uint32_t, std::shared_ptr<const GlyphImage>> glyphs_;
};

}  // namespace

struct FontShelf::Impl {
  struct Font {
    std::vector<std::uint8_t> bytes;  // FreeType and HarfBuzz read them in place
    hb_face_t* face = nullptr;
    std::map<int, std::unique_ptr<FreeTypeFont>> sizes;
    // The sized fonts' HarfBuzz fonts come from this face, so they go first.
    ~Font() {
      sizes.clear();
      hb_face_destroy(face);
    }
  };

  // One empty slot per chain font, filled by Loaded.
  explicit Impl(Reader r) : read(std::move(r)), fonts(FontChain().size()) {}
  // The faces belong to the library, so the fonts are freed before it.
  ~Impl() {
    fonts.clear();
    if (library) FT_Done_FreeType(library);
  }

  // The chain's font `index`, read and checked; under the lock.
  Font& Loaded(std::size_t index) {
    if (index >= fonts.size()) throw FontError("no font " + std::to_string(index) + " in the chain");
    if (fonts[index]) return *fonts[index];
    const ChainFont& chain = FontChain()[index];
    auto font = std::make_unique<Font>();
    // The check below applies to every reader, the folder's included; a file read counts even when
    // it is refused.
    font->bytes = read(chain);
    ++files_read;
    if (font->bytes.size() != chain.bytes ||
        Sha256Hex(font->bytes.data(), font->bytes.size()) != chain.sha256)
      throw FontError("the font file " + std::string(chain.file) +
                      " is not the one this program was made with (its size or SHA-256 differs)");
    // The blob points into the font's bytes without a copy; they stay in place while the Font,
    // held by pointer, lives.
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font->bytes.data()),
                                     static_cast<unsigned>(font->bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    font->face = hb_face_create(blob, static_cast<unsigned>(chain.face));
    hb_blob_destroy(blob);
    // A font that fails to load leaves its slot empty, so the next call reads it again.
    fonts[index] = std::move(font);
    return *fonts[index];
  }

  Reader read;
  mutable std::mutex lock;
  FT_Library library = nullptr;
  std::vector<std::unique_ptr<Font>> fonts;  // by index in the chain
  std::size_t files_read = 0;
};

FontShelf::FontShelf(std::filesystem::path folder)
    : FontShelf([folder = std::move(folder)](const ChainFont& font) { return ReadFromFolder(folder, font); }) {}

FontShelf::FontShelf(Reader reader) : impl_(std::make_unique<Impl>(std::move(reader))) {}

FontShelf::~FontShelf() = default;

// Loads fonts ahead of use so a missing or wrong file shows early; the first failure throws, and
// the fonts loaded before it stay.
void FontShelf::Require(std::span<const std::size_t> indices) {
  std::lock_guard hold(impl_->lock);
  for (const std::size_t i : indices) impl_->Loaded(i);
}

void FontShelf::Use(std::size_t index, int size64, const std::function<void(SizedFont&)>& use) {
  std::lock_guard hold(impl_->lock);
  Impl::Font& font = impl_->Loaded(index);
  // Started only here, so Require alone never starts FreeType.
  if (!impl_->library && FT_Init_FreeType(&impl_->library) != 0) {
    impl_->library = nullptr;
    throw FontError("FreeType cannot start");
  }
  // The callback runs under the shelf's lock, which is not recursive: it must not call back into
  // the shelf.
  auto& sized = font.sizes[size64];
  if (!sized) sized = std::make_unique<FreeTypeFont>(impl_->library, font.bytes, FontChain()[index], font.face, size64);
  use(*sized);
}

std::size_t FontShelf::FilesRead() const {
  std::lock_guard hold(impl_->lock);
  return impl_->files_read;
}

}  // namespace gc
