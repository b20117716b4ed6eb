// The Unicode facts from utf8proc's tables.
#include <cstdlib>
#include <memory>

#include "core/base/unicode.h"
#include "utf8proc.h"

namespace gc {

CodePointKind KindOf(char32_t c) {
  // Noncharacters are U+FDD0..U+FDEF and the last two code points of every plane (low 16 bits FFFE
  // or FFFF, e.g. U+1FFFF).
  if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return CodePointKind::kNoncharacter;
  // These format characters would otherwise fall to the default case as kAllowed, so they are
  // tested before the category.
  if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
      (c >= 0x2066 && c <= 0x2069))
    return CodePointKind::kBidiControl;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return CodePointKind::kControl;
    case UTF8PROC_CATEGORY_CO:
      return CodePointKind::kPrivateUse;
    case UTF8PROC_CATEGORY_CN:
    // Surrogates count as unassigned: they are never characters in valid text.
    case UTF8PROC_CATEGORY_CS:
      return CodePointKind::kUnassigned;
    default:
      return CodePointKind::kAllowed;
  }
}

bool HasUnicodeTables() { return true; }

std::string_view UnicodeVersion() { return utf8proc_unicode_version(); }

std::string ToNfc(std::string_view utf8) {
  utf8proc_uint8_t* out = nullptr;
  const utf8proc_ssize_t n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &out,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  // The library's buffer is freed on every return below, the failure path included.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
  // Only text already checked comes here; should the library refuse it
  // anyway, the text stays as it was rather than being lost.
  if (n < 0 || out == nullptr) return std::string(utf8);
  return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

bool GraphemeBreaks::StartsCluster(char32_t c) {
  // The first code point always starts a cluster without asking the library; later ones pass the
  // previous code point and the carried state.
  bool starts = first_;
  if (!first_) {
    utf8proc_int32_t state = state_;
    starts = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous_),
                                              static_cast<utf8proc_int32_t>(c), &state);
    state_ = state;
  }
  first_ = false;
  previous_ = c;
  return starts;
}

}  // namespace gc
