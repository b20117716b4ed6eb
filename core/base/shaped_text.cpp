#include "core/base/shaped_text.h"

#include <fribidi.h>
#include <hb.h>
#include <utf8proc.h>

#include <algorithm>
#include <new>
#include <numeric>
#include <span>
#include <string>

#include "core/base/font_chain.h"
#include "core/base/outline_fill.h"
#include "core/base/text.h"

namespace gc {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The explicit bidi formatting characters (embeddings, overrides, isolates
// and their ends): they steer the order and are not drawn.
bool IsBidiFormat(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool IsDefaultIgnorable(char32_t c) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(c))->ignorable;
}

// The line's characters: decoded, without control characters, and with or
// without the bidi formatting ones.
std::u32string Characters(std::string_view utf8, bool with_bidi_formats) {
  std::u32string out;
  for (const char32_t c : DecodeUtf8(utf8))
    if (!IsControl(c) && (with_bidi_formats || !IsBidiFormat(c))) out.push_back(c);
  return out;
}

constexpr int kNoFont = -1;

// The first font of the chain whose character map has every code point of
// the cluster but the default-ignorable ones (an empty condition for a
// cluster of those alone: the first font).
int FontFor(std::u32string_view cluster) {
  const auto chain = FontChain();
  for (std::size_t f = 0; f < chain.size(); ++f)
    if (std::all_of(cluster.begin(), cluster.end(),
                    [&](char32_t c) { return IsDefaultIgnorable(c) || Covers(chain[f], c); }))
      return static_cast<int>(f);
  return kNoFont;
}

struct Cluster {
  std::size_t begin, end;  // in the text
  int font;                // in the chain, or kNoFont
};

// The text's extended grapheme clusters, each with its font.
std::vector<Cluster> Clusters(const std::u32string& text) {
  std::vector<Cluster> out;
  utf8proc_int32_t state = 0;
  std::size_t begin = 0;
  for (std::size_t k = 1; k <= text.size(); ++k)
    if (k == text.size() || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(text[k - 1]),
                                                            static_cast<utf8proc_int32_t>(text[k]), &state)) {
      out.push_back({begin, k, FontFor(std::u32string_view(text).substr(begin, k - begin))});
      begin = k;
    }
  return out;
}

void AddMissing(const std::u32string& text, const Cluster& c, std::vector<char32_t>& missing) {
  for (std::size_t k = c.begin; k < c.end; ++k)
    if (!IsDefaultIgnorable(text[k]) && std::find(missing.begin(), missing.end(), text[k]) == missing.end())
      missing.push_back(text[k]);
}

// Embedding levels of a left-to-right paragraph (even: left to right).
std::vector<FriBidiLevel> BidiLevels(const std::u32string& text) {
  const auto n = static_cast<FriBidiStrIndex>(text.size());
  const std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiBracketType> brackets(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  fribidi_get_bidi_types(chars.data(), n, types.data());
  fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  // The paragraph is the line: this also gives trailing white space the
  // paragraph's level (rule L1).
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) == 0)
    throw std::bad_alloc();
  return levels;
}

bool IsRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

// Each character's script; common and inherited characters (spaces, digits,
// punctuation, marks) take the script before them in their run of one
// level, or at the run's start the first one after them.
std::vector<hb_script_t> Scripts(const std::u32string& text, const std::vector<FriBidiLevel>& levels) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_INVALID);
  for (std::size_t begin = 0, end; begin < text.size(); begin = end) {
    for (end = begin; end < text.size() && levels[end] == levels[begin];) ++end;
    hb_script_t last = HB_SCRIPT_INVALID, first = HB_SCRIPT_INVALID;
    for (std::size_t k = begin; k < end; ++k) {
      const hb_script_t s = hb_unicode_script(unicode, text[k]);
      if (IsRealScript(s)) {
        last = s;
        if (first == HB_SCRIPT_INVALID) first = s;
      }
      scripts[k] = last;
    }
    for (std::size_t k = begin; k < end && scripts[k] == HB_SCRIPT_INVALID; ++k)
      scripts[k] = first == HB_SCRIPT_INVALID ? HB_SCRIPT_COMMON : first;
  }
  return scripts;
}

// A fixed language for each script (never the process's locale), so that
// a font's language-specific forms are the same for every viewer.
hb_language_t LanguageOf(hb_script_t script) {
  const char* tag = "und";
  switch (script) {
    case HB_SCRIPT_LATIN: tag = "en"; break;
    case HB_SCRIPT_GREEK: tag = "el"; break;
    case HB_SCRIPT_CYRILLIC: tag = "ru"; break;
    case HB_SCRIPT_ARMENIAN: tag = "hy"; break;
    case HB_SCRIPT_GEORGIAN: tag = "ka"; break;
    case HB_SCRIPT_HEBREW: tag = "he"; break;
    case HB_SCRIPT_ARABIC: tag = "ar"; break;
    case HB_SCRIPT_DEVANAGARI: tag = "hi"; break;
    case HB_SCRIPT_BENGALI: tag = "bn"; break;
    case HB_SCRIPT_GURMUKHI: tag = "pa"; break;
    case HB_SCRIPT_GUJARATI: tag = "gu"; break;
    case HB_SCRIPT_ORIYA: tag = "or"; break;
    case HB_SCRIPT_TAMIL: tag = "ta"; break;
    case HB_SCRIPT_TELUGU: tag = "te"; break;
    case HB_SCRIPT_KANNADA: tag = "kn"; break;
    case HB_SCRIPT_MALAYALAM: tag = "ml"; break;
    case HB_SCRIPT_SINHALA: tag = "si"; break;
    case HB_SCRIPT_THAI: tag = "th"; break;
    case HB_SCRIPT_LAO: tag = "lo"; break;
    case HB_SCRIPT_KHMER: tag = "km"; break;
    case HB_SCRIPT_MYANMAR: tag = "my"; break;
    case HB_SCRIPT_ETHIOPIC: tag = "am"; break;
    case HB_SCRIPT_TIBETAN: tag = "bo"; break;
    case HB_SCRIPT_HAN: tag = "zh"; break;
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA: tag = "ja"; break;
    case HB_SCRIPT_HANGUL: tag = "ko"; break;
    default: break;
  }
  return hb_language_from_string(tag, -1);
}

// A run: clusters next to each other of one level, one script, one font.
struct Run {
  std::size_t first, last;  // clusters [first, last)
  FriBidiLevel level;
  hb_script_t script;
  int font;
};

std::vector<Run> Runs(const std::vector<Cluster>& clusters, const std::vector<FriBidiLevel>& levels,
                      const std::vector<hb_script_t>& scripts) {
  std::vector<Run> runs;
  for (std::size_t c = 0; c < clusters.size(); ++c) {
    const std::size_t at = clusters[c].begin;
    const Run here{c, c + 1, levels[at], scripts[at], clusters[c].font};
    if (!runs.empty() && runs.back().level == here.level && runs.back().script == here.script &&
        runs.back().font == here.font)
      runs.back().last = c + 1;
    else
      runs.push_back(here);
  }
  return runs;
}

// The runs in visual order, left to right (rule L2): from the highest
// level down to the lowest odd one, every stretch of runs at that level or
// higher reversed.
std::vector<std::size_t> VisualOrder(const std::vector<Run>& runs) {
  std::vector<std::size_t> order(runs.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  FriBidiLevel highest = 0, lowest_odd = 127;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2) lowest_odd = std::min(lowest_odd, r.level);
  }
  for (int level = highest; level >= lowest_odd; --level)
    for (std::size_t i = 0; i < order.size();) {
      if (runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  return order;
}

// 1/64 pixel to the nearest whole pixel (halves up).
std::int64_t Pixels(std::int64_t v64) { return (v64 + 32) >> 6; }

struct BufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

}  // namespace

FontPlan PlanFonts(std::string_view utf8) {
  const std::u32string text = Characters(utf8, false);
  FontPlan plan;
  for (const Cluster& c : Clusters(text)) {
    // A cluster no font has is DejaVu Sans's box.
    const std::size_t font = c.font == kNoFont ? kMainFont : static_cast<std::size_t>(c.font);
    if (std::find(plan.fonts.begin(), plan.fonts.end(), font) == plan.fonts.end()) plan.fonts.push_back(font);
    if (c.font == kNoFont) AddMissing(text, c, plan.missing);
  }
  std::sort(plan.fonts.begin(), plan.fonts.end());
  return plan;
}

ShapedLine ShapeLine(FontShelf& fonts, std::string_view utf8, double points) {
  ShapedLine line;
  line.ascent = MetricsFor(points).ascent;
  const int size64 = DrawnSize64(points);

  // Levels from the whole line, its bidi controls included; then the text
  // without them, as it is drawn.
  const std::u32string all = Characters(utf8, true);
  if (all.empty()) return line;
  const std::vector<FriBidiLevel> all_levels = BidiLevels(all);
  std::u32string text;
  std::vector<FriBidiLevel> levels;
  for (std::size_t k = 0; k < all.size(); ++k)
    if (!IsBidiFormat(all[k])) text.push_back(all[k]), levels.push_back(all_levels[k]);
  if (text.empty()) return line;

  const std::vector<Cluster> clusters = Clusters(text);
  const std::vector<hb_script_t> scripts = Scripts(text, levels);
  const std::vector<Run> runs = Runs(clusters, levels, scripts);
  for (const Cluster& c : clusters)
    if (c.font == kNoFont) AddMissing(text, c, line.missing);

  // The caption's own font spaced as the baked caption is, without kerning,
  // so that its letters stand where they always did; other fonts as made.
  static const hb_feature_t kNoKerning[] = {
      {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END}};
  const std::vector<std::uint32_t> codes(text.begin(), text.end());
  std::int64_t pen = 0;  // 1/64 pixel
  const auto place = [&](std::shared_ptr<const GlyphImage> image, std::size_t font, std::uint32_t id,
                         std::int64_t dx, std::int64_t dy, std::int64_t advance) {
    line.glyphs.push_back({std::move(image), font, id, Pixels(pen + dx), -Pixels(dy)});
    pen += advance;
  };
  for (const std::size_t r : VisualOrder(runs)) {
    const Run& run = runs[r];
    const bool rtl = run.level % 2 != 0;
    if (run.font == kNoFont) {
      fonts.Use(kMainFont, size64, [&](SizedFont& font) {
        const std::shared_ptr<const GlyphImage> box = font.Glyph(0);
        for (std::size_t c = run.first; c < run.last; ++c) place(box, kMainFont, 0, 0, 0, box->advance);
      });
      continue;
    }
    const auto font_index = static_cast<std::size_t>(run.font);
    fonts.Use(font_index, size64, [&](SizedFont& font) {
      const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
      // The whole text around the run is its context (Arabic joins across a
      // change of font).
      const std::size_t begin = clusters[run.first].begin, end = clusters[run.last - 1].end;
      hb_buffer_add_utf32(buffer.get(), codes.data(), static_cast<int>(codes.size()), static_cast<unsigned>(begin),
                          static_cast<int>(end - begin));
      hb_buffer_set_direction(buffer.get(), rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      hb_buffer_set_script(buffer.get(), run.script);
      hb_buffer_set_language(buffer.get(), LanguageOf(run.script));
      const bool main = font_index == kMainFont;
      hb_shape(font.Harfbuzz(), buffer.get(), main ? kNoKerning : nullptr, main ? 1 : 0);
      unsigned count = 0;
      const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer.get(), &count);
      const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer.get(), &count);
      for (unsigned g = 0; g < count; ++g)
        place(font.Glyph(info[g].codepoint), font_index, info[g].codepoint, pos[g].x_offset, pos[g].y_offset,
              pos[g].x_advance);
    });
  }
  line.advance = Pixels(pen);
  return line;
}

void DrawShaped(const Painter& painter, std::int64_t left, std::int64_t top, const ShapedLine& line,
                std::uint32_t colour) {
  const std::int64_t baseline = top + line.ascent;
  for (const PlacedGlyph& g : line.glyphs) {
    const GlyphImage& image = *g.image;
    if (image.width > 0 && image.rows > 0)
      painter.MonoBitmap(left + g.x + image.left, baseline + g.y - image.top, image.bits.data(),
                         (image.width + 7) / 8, image.width, image.rows, colour);
  }
}

void DrawShapedScaled(const Painter& painter, std::int64_t left, std::int64_t top, const ShapedLine& line,
                      std::uint32_t colour, int scale) {
  const double s = scale;
  const std::int64_t baseline = top + line.ascent;
  // Past this origin no glyph reaches back onto the surface (none reaches
  // four ascents left of its origin).
  const std::int64_t last = painter.width() / scale + 1 + 4 * static_cast<std::int64_t>(line.ascent);
  OutlineFill fill;
  for (const PlacedGlyph& g : line.glyphs) {
    if (left + g.x > last) continue;
    const GlyphImage& image = *g.image;
    AddContours(fill, std::span<const GlyphImage::Point>(image.points),
                std::span<const std::uint32_t>(image.contour_ends), 0, s * static_cast<double>(left + g.x),
                s * static_cast<double>(baseline + g.y), s / 64);
    fill.Fill(painter, colour);
  }
}

}  // namespace gc
