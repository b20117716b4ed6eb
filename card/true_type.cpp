/*
 * Reads a TrueType font held in memory and writes subsets of it. The constructor checks the table
 * directory and the tables it needs, reads metrics from head, hhea, maxp and OS/2, and expands the
 * format-4 Unicode cmap into a character-to-glyph map. GlyphOf, Advance and GlyphOffset answer
 * from that map and from hmtx and loca. Subset keeps the wanted glyphs and the parts of composite
 * glyphs, rebuilds glyf and loca, and assembles a new font file with its directory and checksums.
 * Reads past the data throw std::runtime_error through Bad.
 */
#include "card/true_type.h"

#include <algorithm>
#include <stdexcept>

namespace gc::card {
namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("font: " + what); }

// Big-endian, like every TrueType field; throws rather than read past the span.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  if (at + 2 > b.size()) Bad("truncated table");
  return static_cast<std::uint32_t>(b[at]) << 8 | b[at + 1];
}
// Built from two U16 reads, so it gets the same bounds check.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
// Reinterpreted as two's complement: 0xFFFF gives -1.
std::int16_t S16(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int16_t>(U16(b, at)); }

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v >> 16);
  Put16(out, v & 0xFFFF);
}
// Overwrites bytes in place without a bounds check, so at + 4 must lie within out.
void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
}
void Set16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v >> 8);
  out[at + 1] = static_cast<std::uint8_t>(v);
}

// The sum of a table's big-endian 32-bit words, zero-padded.
std::uint32_t CheckSum(std::span<const std::uint8_t> b) {
  std::uint32_t sum = 0;
  for (std::size_t k = 0; k < b.size(); k += 4) {
    std::uint32_t word = 0;
    // A last partial word is padded with zeros on the right: the bytes 01 02 count as 0x01020000.
    for (std::size_t j = 0; j < 4; ++j) word = word << 8 | (k + j < b.size() ? b[k + j] : 0);
    sum += word;
  }
  return sum;
}

}  // namespace

// file_ is a span, so the font's bytes must outlive this object.
TrueTypeFont::TrueTypeFont(std::span<const std::uint8_t> file) : file_(file) {
  const std::uint32_t version = U32(file, 0);
  if (version != 0x00010000 && version != 0x74727565) Bad("not a TrueType font");
  const std::uint32_t count = U16(file, 4);
  for (std::uint32_t k = 0; k < count; ++k) {
    // Directory entries are 16 bytes each and follow the 12-byte header: tag, checksum, offset,
    // length.
    const std::size_t at = 12 + 16 * k;
    if (at + 16 > file.size()) Bad("truncated table directory");
    const std::string tag(reinterpret_cast<const char*>(file.data() + at), 4);
    const Table t{U32(file, at + 8), U32(file, at + 12)};
    // The test is written as length > size - offset so that offset + length cannot overflow.
    if (t.offset > file.size() || t.length > file.size() - t.offset) Bad("table " + tag + " outside the file");
    tables_[tag] = t;
  }
  for (const char* need : {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "cmap"})
    if (!tables_.count(need)) Bad(std::string("no ") + need + " table");
  const auto head = Bytes(tables_["head"]);
  units_per_em_ = static_cast<int>(U16(head, 18));
  for (int k = 0; k < 4; ++k) bbox[k] = S16(head, 36 + 2 * k);
  // In head, 1 selects 32-bit loca offsets; any other value selects 16-bit offsets stored halved.
  long_offsets_ = S16(head, 50) == 1;
  const auto hhea = Bytes(tables_["hhea"]);
  ascent_ = S16(hhea, 4);
  descent_ = S16(hhea, 6);
  // The number of long metrics in hmtx; glyphs past it share the last advance, as Advance shows.
  metric_count_ = static_cast<int>(U16(hhea, 34));
  glyph_count_ = static_cast<int>(U16(Bytes(tables_["maxp"]), 4));
  // Without an OS/2 table of version 2 or later holding the field, the cap height is taken as the
  // ascent.
  cap_height_ = ascent_;
  if (tables_.count("OS/2")) {
    const auto os2 = Bytes(tables_["OS/2"]);
    if (U16(os2, 0) >= 2 && os2.size() >= 90) cap_height_ = S16(os2, 88);
  }
  // These checks let Advance clamp to metric_count_ - 1 and GlyphOffset read up to glyph_count_.
  if (units_per_em_ <= 0 || glyph_count_ <= 0 || metric_count_ <= 0 || metric_count_ > glyph_count_)
    Bad("bad metrics");
  if (tables_["hmtx"].length < 4u * metric_count_) Bad("short hmtx");
  // loca has glyph_count_ + 1 entries, the last of which marks the end of the final glyph.
  if (tables_["loca"].length < (long_offsets_ ? 4u : 2u) * (glyph_count_ + 1)) Bad("short loca");

  // The Unicode BMP subtable, format 4.
  const auto cmap = Bytes(tables_["cmap"]);
  std::size_t sub = 0;
  for (std::uint32_t k = 0, n = U16(cmap, 2); k < n; ++k) {
    const std::uint32_t platform = U16(cmap, 4 + 8 * k), encoding = U16(cmap, 6 + 8 * k);
    const std::uint32_t offset = U32(cmap, 8 + 8 * k);
    // Takes the first subtable of format 4 that is either Windows Unicode BMP (3, 1) or on the
    // Unicode platform (0).
    if (((platform == 3 && encoding == 1) || platform == 0) && offset < cmap.size() && U16(cmap, offset) == 4) {
      sub = offset;
      break;
    }
  }
  // No subtable lies at offset 0, where the cmap header is, so 0 means none was found.
  if (sub == 0) Bad("no Unicode cmap of format 4");
  // segCountX2 at offset 6 holds twice the number of segments.
  const std::size_t segs = U16(cmap, sub + 6) / 2;
  // The four arrays follow the 14-byte subtable header, with a 2-byte reserved pad between endCode
  // and startCode.
  const std::size_t ends = sub + 14, starts = ends + 2 * segs + 2, deltas = starts + 2 * segs,
                    ranges = deltas + 2 * segs;
  for (std::size_t s = 0; s < segs; ++s) {
    const std::uint32_t end = U16(cmap, ends + 2 * s), start = U16(cmap, starts + 2 * s);
    const std::uint32_t delta = U16(cmap, deltas + 2 * s), range = U16(cmap, ranges + 2 * s);
    // Code 0xFFFF, which closes the last segment, is never mapped.
    for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
      std::uint32_t g;
      if (range == 0) {
        // Without idRangeOffset the glyph is the code plus idDelta modulo 65536: code 0x41 with
        // delta 0xFFE3 gives (65 + 65507) & 0xFFFF = 36.
        g = (c + delta) & 0xFFFF;
      } else {
        // idRangeOffset counts bytes from its own slot in the array, so the glyph number lies at
        // that slot plus range plus two bytes per code past start.
        g = U16(cmap, ranges + 2 * s + range + 2 * (c - start));
        if (g != 0) g = (g + delta) & 0xFFFF;
      }
      // Glyph 0 and glyphs past maxp's count are not stored, so GlyphOf returns 0 for them just as
      // for unmapped characters.
      if (g != 0 && g < static_cast<std::uint32_t>(glyph_count_)) cmap_[c] = static_cast<std::uint16_t>(g);
    }
  }
}

std::uint16_t TrueTypeFont::GlyphOf(char32_t c) const {
  const auto it = cmap_.find(c);
  return it == cmap_.end() ? 0 : it->second;
}

int TrueTypeFont::Advance(std::uint16_t glyph) const {
  const auto hmtx = Bytes(tables_.at("hmtx"));
  // Glyphs from metric_count_ on reuse the last long metric's advance.
  const int k = std::min<int>(glyph, metric_count_ - 1);
  return static_cast<int>(U16(hmtx, 4 * static_cast<std::size_t>(k)));
}

std::uint32_t TrueTypeFont::GlyphOffset(int glyph) const {
  const auto loca = Bytes(tables_.at("loca"));
  // Short offsets are stored divided by two.
  return long_offsets_ ? U32(loca, 4 * static_cast<std::size_t>(glyph))
                       : 2 * U16(loca, 2 * static_cast<std::size_t>(glyph));
}

std::vector<std::uint8_t> TrueTypeFont::Subset(const std::set<std::uint16_t>& wanted) const {
  const auto glyf = Bytes(tables_.at("glyf"));
  // The glyphs kept: glyph 0, the wanted ones and, transitively, the parts
  // of composite glyphs.
  std::set<std::uint16_t> keep{0};
  // Walked depth-first with a stack; glyph 0 is always kept.
  std::vector<std::uint16_t> todo(wanted.begin(), wanted.end());
  todo.push_back(0);
  while (!todo.empty()) {
    const std::uint16_t g = todo.back();
    todo.pop_back();
    // Glyph numbers past the font, including ones named by a composite, are skipped rather than
    // read.
    if (g >= glyph_count_) continue;
    keep.insert(g);
    const std::uint32_t from = GlyphOffset(g), to = GlyphOffset(g + 1);
    // An empty glyph (to == from) has no outline and no components.
    if (to <= from || to > glyf.size()) continue;
    // A negative numberOfContours marks a composite glyph.
    if (S16(glyf, from) >= 0) continue;  // a simple glyph
    // Components begin after the glyph's 10-byte header.
    std::size_t at = from + 10;
    for (;;) {  // the components of a composite glyph
      const std::uint32_t flags = U16(glyf, at), part = U16(glyf, at + 2);
      if (!keep.count(static_cast<std::uint16_t>(part))) todo.push_back(static_cast<std::uint16_t>(part));
      // Flags and glyph number take 4 bytes; with bit 0x0001 the two arguments are 2 bytes each,
      // otherwise 1 byte each.
      at += 4 + ((flags & 0x0001) ? 4 : 2);                       // arguments: words or bytes
      // Then comes the scale: one value (0x0008), an x and y pair (0x0040), or a 2×2 matrix
      // (0x0080).
      at += (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;  // scale
      // With bit 0x0020 clear, this was the last component.
      if (!(flags & 0x0020)) break;                               // no more components
    }
  }

  // New glyf (kept outlines, 4-byte aligned) and long loca.
  std::vector<std::uint8_t> new_glyf, new_loca;
  // Every glyph keeps its number, so the caption's glyph ids stay valid; a dropped glyph gets two
  // equal loca offsets and no outline.
  for (int g = 0; g < glyph_count_; ++g) {
    Put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));
    if (!keep.count(static_cast<std::uint16_t>(g))) continue;
    const std::uint32_t from = GlyphOffset(g), to = GlyphOffset(g + 1);
    if (to <= from || to > glyf.size()) continue;
    // Each outline is padded so that every loca offset stays a multiple of four.
    new_glyf.insert(new_glyf.end(), glyf.begin() + from, glyf.begin() + to);
    while (new_glyf.size() % 4) new_glyf.push_back(0);
  }
  // The closing entry marks the end of the last glyph.
  Put32(new_loca, static_cast<std::uint32_t>(new_glyf.size()));

  std::vector<std::uint8_t> head(Bytes(tables_.at("head")).begin(), Bytes(tables_.at("head")).end());
  // Zeroed because the adjustment below is computed over the whole file with this field at 0.
  Set32(head, 8, 0);   // checkSumAdjustment, set below
  // The rebuilt loca always uses 32-bit offsets.
  Set16(head, 50, 1);  // long loca
  // post version 3: no glyph names.
  std::vector<std::uint8_t> post;
  if (tables_.count("post")) {
    const auto p = Bytes(tables_.at("post"));
    // Only the 32-byte header is kept and relabelled version 3; a post table shorter than that is
    // dropped.
    post.assign(p.begin(), p.begin() + std::min<std::size_t>(32, p.size()));
    if (post.size() == 32) Set32(post, 0, 0x00030000);
    else post.clear();
  }

  // Tables in tag order, as the directory lists them.
  std::map<std::string, std::vector<std::uint8_t>> out_tables;
  // Copied unchanged when present; the std::map keeps the tables ordered by the bytes of their
  // tags, the order the directory is written in.
  for (const char* tag : {"OS/2", "cmap", "cvt ", "fpgm", "hhea", "hmtx", "maxp", "name", "prep"})
    if (tables_.count(tag)) {
      const auto b = Bytes(tables_.at(tag));
      out_tables[tag].assign(b.begin(), b.end());
    }
  out_tables["glyf"] = std::move(new_glyf);
  out_tables["loca"] = std::move(new_loca);
  out_tables["head"] = std::move(head);
  if (!post.empty()) out_tables["post"] = std::move(post);

  const auto n = static_cast<std::uint32_t>(out_tables.size());
  // The largest power of two not above n gives searchRange, entrySelector and rangeShift: n = 11
  // gives power 8 and log2 3, so 128, 3 and 176 - 128 = 48.
  std::uint32_t power = 1, log2 = 0;
  while (power * 2 <= n) power *= 2, ++log2;
  std::vector<std::uint8_t> out;
  Put32(out, 0x00010000);
  Put16(out, n);
  Put16(out, power * 16);
  Put16(out, log2);
  Put16(out, n * 16 - power * 16);
  // Table data starts after the 12-byte header and the n 16-byte directory entries.
  std::size_t offset = 12 + 16 * static_cast<std::size_t>(n);
  std::size_t head_at = 0;
  for (const auto& [tag, bytes] : out_tables) {
    out.insert(out.end(), tag.begin(), tag.end());
    // head's checksum is taken while its adjustment field is still zero.
    Put32(out, CheckSum(bytes));
    Put32(out, static_cast<std::uint32_t>(offset));
    Put32(out, static_cast<std::uint32_t>(bytes.size()));
    if (tag == "head") head_at = offset;
    // Each table starts on a four-byte boundary, matching the padding written below.
    offset += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, bytes] : out_tables) {
    out.insert(out.end(), bytes.begin(), bytes.end());
    while (out.size() % 4) out.push_back(0);
  }
  // Sets checkSumAdjustment to the TrueType format's constant minus the sum of the whole file,
  // taken while the field is still zero.
  Set32(out, head_at + 8, 0xB1B0AFBAu - CheckSum(out));
  return out;
}

}  // namespace gc::card
