#include "cli/file_names.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "core/base/utf8.h"

namespace gc::cli {
namespace {

constexpr char32_t kInvalid = kNotUtf8;

// What no file name may hold on Windows, what breaks a listing line by
// line, and what would make the file name shown run backwards over its
// extension.
bool Refused(char32_t c) {
  switch (c) {
    case ' ': case '/': case '\\': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
      return true;
    default:
      return c == kInvalid || c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 ||
             (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  }
}

// A word Windows takes for a device whatever the extension: "con.txt.png"
// opens the console.
bool IsDeviceWord(std::string_view word) {
  std::string up(word);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (up == "CON" || up == "PRN" || up == "AUX" || up == "NUL" || up == "CONIN$" || up == "CONOUT$") return true;
  const bool port = up.compare(0, 3, "COM") == 0 || up.compare(0, 3, "LPT") == 0;
  if (port && up.size() == 4) return up[3] >= '0' && up[3] <= '9';
  // Superscript one, two, three.
  return port && (up.substr(3) == "\xC2\xB9" || up.substr(3) == "\xC2\xB2" || up.substr(3) == "\xC2\xB3");
}

// The name made safe, before any cut.
std::string SafeStem(std::string_view name) {
  std::string stem;
  stem.reserve(name.size());
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t start = pos;
    const char32_t c = NextCodePoint(name, pos);
    if (Refused(c)) stem += '_';
    else stem.append(name.substr(start, pos - start));
  }
  // Windows drops dots that end a name; the card's extension follows, but
  // the stem stays a name of its own.
  for (std::size_t k = stem.size(); k > 0 && stem[k - 1] == '.'; --k) stem[k - 1] = '_';
  const std::size_t dot = std::min(stem.find('.'), stem.size());
  if (IsDeviceWord(std::string_view(stem).substr(0, dot))) stem.insert(dot, "_");
  return stem;
}

// stem + suffix + extension within kMaxFileBytes, the stem cut at a
// character if need be (the stem is valid UTF-8).
std::string Fit(std::string stem, std::string_view suffix, std::string_view extension) {
  const std::size_t room = kMaxFileBytes - suffix.size() - extension.size();
  if (stem.size() > room) {
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
    stem.resize(cut);
  }
  stem.append(suffix);
  stem.append(extension);
  return stem;
}

std::string PlainFileName(const std::string& stem, std::string_view name, std::string_view extension) {
  if (stem.size() + extension.size() <= kMaxFileBytes) return stem + std::string(extension);
  return Fit(stem, "~" + NameTag(name), extension);
}

// Pairs with the capital at the even code point, the small one after it.
bool EvenCapital(char32_t c) {
  return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x1DE && c <= 0x1EF) ||
         (c >= 0x1F4 && c <= 0x1F5) || (c >= 0x1F8 && c <= 0x21F) || (c >= 0x222 && c <= 0x233) ||
         (c >= 0x246 && c <= 0x24F) || (c >= 0x370 && c <= 0x373) || (c >= 0x376 && c <= 0x377) ||
         (c >= 0x3D8 && c <= 0x3EF) || (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
         (c >= 0x4D0 && c <= 0x52F) || (c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF) ||
         (c >= 0x2C72 && c <= 0x2C73) || (c >= 0x2C80 && c <= 0x2CE3) || (c >= 0xA640 && c <= 0xA66D) ||
         (c >= 0xA680 && c <= 0xA69B) || (c >= 0xA722 && c <= 0xA72F) || (c >= 0xA732 && c <= 0xA76F) ||
         (c >= 0xA77E && c <= 0xA787) || (c >= 0xA790 && c <= 0xA793) || (c >= 0xA796 && c <= 0xA7A9) ||
         (c >= 0xA7B4 && c <= 0xA7C3);
}

// ... and at the odd code point.
bool OddCapital(char32_t c) {
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x1CD && c <= 0x1DC) ||
         (c >= 0x4C1 && c <= 0x4CE) || (c >= 0x2C67 && c <= 0x2C6C) || (c >= 0x2C75 && c <= 0x2C76) ||
         (c >= 0xA779 && c <= 0xA77C) || (c >= 0xA78B && c <= 0xA78C);
}

// Capitals (and a few variant forms) that fold to a letter elsewhere, by
// code point.
constexpr std::pair<char32_t, char32_t> kSingles[] = {
    {0xB5, 0x3BC},    {0x178, 0xFF},    {0x17F, 's'},     {0x181, 0x253},   {0x182, 0x183},   {0x184, 0x185},
    {0x186, 0x254},   {0x187, 0x188},   {0x189, 0x256},   {0x18A, 0x257},   {0x18B, 0x18C},   {0x18E, 0x1DD},
    {0x18F, 0x259},   {0x190, 0x25B},   {0x191, 0x192},   {0x193, 0x260},   {0x194, 0x263},   {0x196, 0x269},
    {0x197, 0x268},   {0x198, 0x199},   {0x19C, 0x26F},   {0x19D, 0x272},   {0x19F, 0x275},   {0x1A0, 0x1A1},
    {0x1A2, 0x1A3},   {0x1A4, 0x1A5},   {0x1A6, 0x280},   {0x1A7, 0x1A8},   {0x1A9, 0x283},   {0x1AC, 0x1AD},
    {0x1AE, 0x288},   {0x1AF, 0x1B0},   {0x1B1, 0x28A},   {0x1B2, 0x28B},   {0x1B3, 0x1B4},   {0x1B5, 0x1B6},
    {0x1B7, 0x292},   {0x1B8, 0x1B9},   {0x1BC, 0x1BD},   {0x1C4, 0x1C6},   {0x1C5, 0x1C6},   {0x1C7, 0x1C9},
    {0x1C8, 0x1C9},   {0x1CA, 0x1CC},   {0x1CB, 0x1CC},   {0x1F1, 0x1F3},   {0x1F2, 0x1F3},   {0x1F6, 0x195},
    {0x1F7, 0x1BF},   {0x220, 0x19E},   {0x23A, 0x2C65},  {0x23B, 0x23C},   {0x23D, 0x19A},   {0x23E, 0x2C66},
    {0x241, 0x242},   {0x243, 0x180},   {0x244, 0x289},   {0x245, 0x28C},   {0x345, 0x3B9},   {0x37F, 0x3F3},
    {0x386, 0x3AC},   {0x388, 0x3AD},   {0x389, 0x3AE},   {0x38A, 0x3AF},   {0x38C, 0x3CC},   {0x38E, 0x3CD},
    {0x38F, 0x3CE},   {0x3C2, 0x3C3},   {0x3CF, 0x3D7},   {0x3D0, 0x3B2},   {0x3D1, 0x3B8},   {0x3D5, 0x3C6},
    {0x3D6, 0x3C0},   {0x3F0, 0x3BA},   {0x3F1, 0x3C1},   {0x3F4, 0x3B8},   {0x3F5, 0x3B5},   {0x3F7, 0x3F8},
    {0x3F9, 0x3F2},   {0x3FA, 0x3FB},   {0x3FD, 0x37B},   {0x3FE, 0x37C},   {0x3FF, 0x37D},   {0x4C0, 0x4CF},
    {0x10C7, 0x2D27}, {0x10CD, 0x2D2D}, {0x1FB8, 0x1FB0}, {0x1FB9, 0x1FB1}, {0x1FBA, 0x1F70}, {0x1FBB, 0x1F71},
    {0x1FBC, 0x1FB3}, {0x1FBE, 0x3B9},  {0x1FC8, 0x1F72}, {0x1FC9, 0x1F73}, {0x1FCA, 0x1F74}, {0x1FCB, 0x1F75},
    {0x1FCC, 0x1FC3}, {0x1FD8, 0x1FD0}, {0x1FD9, 0x1FD1}, {0x1FDA, 0x1F76}, {0x1FDB, 0x1F77}, {0x1FE8, 0x1FE0},
    {0x1FE9, 0x1FE1}, {0x1FEA, 0x1F7A}, {0x1FEB, 0x1F7B}, {0x1FEC, 0x1FE5}, {0x1FF8, 0x1F78}, {0x1FF9, 0x1F79},
    {0x1FFA, 0x1F7C}, {0x1FFB, 0x1F7D}, {0x1FFC, 0x1FF3}, {0x2126, 0x3C9},  {0x212A, 'k'},    {0x212B, 0xE5},
    {0x2132, 0x214E}, {0x2183, 0x2184},
};

// One character in the case a case-insensitive file system compares. Where
// Windows (which upper-cases) and macOS (which folds) differ, both
// spellings land on one key: a needless suffix is harmless, a missed one
// would overwrite a card.
void AppendFolded(std::string& out, char32_t c) {
  if (c == 0xDF || c == 0x1E9E) {  // ß, ẞ
    out += "ss";
    return;
  }
  const auto single = std::lower_bound(std::begin(kSingles), std::end(kSingles), std::pair<char32_t, char32_t>{c, 0});
  if (c >= 'A' && c <= 'Z') c += 0x20;
  else if (c == 0x130 || c == 0x131) c = 'i';  // İ, ı: Windows upper-cases ı to I
  else if (single != std::end(kSingles) && single->first == c) c = single->second;
  else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
           (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
    c += 0x20;
  else if (EvenCapital(c)) c |= 1;
  else if (OddCapital(c)) c += c & 1;
  else if (((c >= 0x1F00 && c <= 0x1F6F) || (c >= 0x1F80 && c <= 0x1FAF)) && (c & 8)) c -= 8;  // polytonic
  else if (c >= 0x400 && c <= 0x40F) c += 0x50;
  else if (c >= 0x531 && c <= 0x556) c += 0x30;
  else if (c >= 0x10A0 && c <= 0x10C5) c += 0x1C60;
  else if ((c >= 0x1C90 && c <= 0x1CBA) || (c >= 0x1CBD && c <= 0x1CBF)) c -= 0xBC0;
  else if (c >= 0x2160 && c <= 0x216F) c += 0x10;
  else if (c >= 0x24B6 && c <= 0x24CF) c += 26;
  else if (c >= 0x2C00 && c <= 0x2C2F) c += 0x30;                                  // Glagolitic
  else if (c >= 0xAB70 && c <= 0xABBF) c -= 0x97D0;                                // Cherokee, to its capitals
  else if (c >= 0x13F8 && c <= 0x13FD) c -= 8;
  else if ((c >= 0x10400 && c <= 0x10427) || (c >= 0x104B0 && c <= 0x104D3)) c += 0x28;  // Deseret, Osage
  else if (c >= 0x10C80 && c <= 0x10CB2) c += 0x40;                                // Old Hungarian
  else if ((c >= 0x118A0 && c <= 0x118BF) || (c >= 0x16E40 && c <= 0x16E5F)) c += 0x20;  // Warang Citi, Medefaidrin
  else if (c >= 0x1E900 && c <= 0x1E921) c += 0x22;                                // Adlam
  AppendUtf8(out, c);
}

std::uint64_t Hash64(std::string_view bytes) {
  std::uint64_t h = 0xCBF29CE484222325u;
  for (const char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return h;
}

}  // namespace

std::string NameTag(std::string_view name) {
  std::uint32_t h = 0x811C9DC5u;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(h));
  return hex;
}

std::string CardFileName(std::string_view name, Format format) {
  return PlainFileName(SafeStem(name), name, Extension(format));
}

std::string FoldedFileName(std::string_view file) {
  std::string out;
  out.reserve(file.size());
  for (std::size_t pos = 0; pos < file.size();) {
    const std::size_t start = pos;
    const char32_t c = NextCodePoint(file, pos);
    if (c == kInvalid) out += file[start];
    else AppendFolded(out, c);
  }
  return out;
}

bool KeySet::Insert(std::uint64_t key) {
  if (key == 0) return !std::exchange(has_zero_, true);
  // Grown to twice the size past 70% full.
  if ((size_ + 1) * 10 > slots_.size() * 7) {
    std::vector<std::uint64_t> old(std::max<std::size_t>(16, slots_.size() * 2), 0);
    old.swap(slots_);
    size_ = 0;
    for (const std::uint64_t k : old)
      if (k != 0) Insert(k);
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = static_cast<std::size_t>((key ^ (key >> 29)) * 0xBF58476D1CE4E5B9u) & mask;; i = (i + 1) & mask) {
    if (slots_[i] == key) return false;
    if (slots_[i] == 0) {
      slots_[i] = key;
      ++size_;
      return true;
    }
  }
}

bool CardFileNamer::Take(const std::string& file) { return taken_.Insert(Hash64(FoldedFileName(file))); }

std::string CardFileNamer::Next(std::string_view name) {
  const std::string stem = SafeStem(name);
  const std::string_view extension = Extension(format_);
  std::string file = PlainFileName(stem, name, extension);
  if (Take(file)) return file;
  const std::string tag = "~" + NameTag(name);
  for (unsigned n = 1;; ++n) {
    file = Fit(stem, n == 1 ? tag : tag + "~" + std::to_string(n), extension);
    if (Take(file)) return file;
  }
}

}  // namespace gc::cli
