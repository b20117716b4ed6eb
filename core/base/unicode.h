// The few Unicode facts a name needs, all from one pinned Unicode version
// (utf8proc's tables), so that a name is judged and normalised alike on
// every platform. A build without those tables (the web page's small
// module) knows ASCII only and says so.
#pragma once

#include <string>
#include <string_view>

namespace gc {

enum class CodePointKind {
  kAllowed,
  kControl,       // C0, DEL, C1, and the line and paragraph separators
  kBidiControl,   // marks, embeddings, overrides and isolates
  kPrivateUse,
  kUnassigned,
  kNoncharacter,
  kUnknown,       // a build without the Unicode tables, past ASCII
};
CodePointKind KindOf(char32_t c);

// Whether this build has the Unicode tables (KindOf never says kUnknown).
bool HasUnicodeTables();
// "15.0.0": the Unicode version of the tables ("" without them).
std::string_view UnicodeVersion();

// Canonical composition (NFC) of valid UTF-8 whose code points are all
// kAllowed.
std::string ToNfc(std::string_view utf8);

// Finds the grapheme clusters ("characters" as a reader counts them) of a
// sequence of code points, fed one at a time.
class GraphemeBreaks {
 public:
  // True where a new cluster starts before `c` (always for the first).
  bool StartsCluster(char32_t c);

 private:
  char32_t previous_ = 0;
  int state_ = 0;
  bool first_ = true;
};

}  // namespace gc
