/*
 * Maps formats to file extensions and back. Words are matched without regard to case. A path's
 * format comes from the text after its last dot.
 */
#include "card/format.h"

#include <algorithm>
#include <cctype>

namespace gc::card {
namespace {

// Only `a` is lowercased, so `b` must already be lowercase: "PNG" matches "png", but nothing
// matches "PNG" given as `b`.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == y;
         });
}

}  // namespace

// Bmp falls through to the ".bmp" after the switch.
const char* Extension(Format format) {
  switch (format) {
    case Format::Png:
      return ".png";
    case Format::Webp:
      return ".webp";
    case Format::Pdf:
      return ".pdf";
    case Format::Bmp:
      break;
  }
  return ".bmp";
}

std::optional<Format> FormatNamed(std::string_view word) {
  if (SameWord(word, "bmp")) return Format::Bmp;
  if (SameWord(word, "png")) return Format::Png;
  if (SameWord(word, "webp")) return Format::Webp;
  if (SameWord(word, "pdf")) return Format::Pdf;
  return std::nullopt;
}

// The dot must come after the last '/', so "dir.v1/card" gives nullopt. "card.PNG" gives Png.
// "card." asks FormatNamed for an empty word and gets nullopt.
std::optional<Format> FormatOfPath(std::string_view path) {
  const auto dot = path.rfind('.');
  const auto slash = path.rfind('/');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
  return FormatNamed(path.substr(dot + 1));
}

}  // namespace gc::card
