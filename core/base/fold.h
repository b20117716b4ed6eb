// The fold: what one code point of a name's caption form (the name as typed,
// in NFC) stands for in its seed form, the name in the small letters a to z
// and spaces that seeds the picture. Derived once from any-ascii's
// transliterations and frozen in core/base/fold_table.inc: the fold is part
// of what a card means, so it changes only deliberately, with kFoldVersion
// (docs/fold.md).
#pragma once

#include <string>
#include <string_view>

namespace gc {

inline constexpr int kFoldVersion = 1;

// A code point's fold is at most this many letters per byte of its UTF-8
// encoding, so a name of at most 400 bytes has a seed form of at most 1200
// letters.
inline constexpr int kFoldLettersPerByte = 3;

// The letters a to z that `cp` folds to, or " " for white space, or nothing
// (marks, digits, punctuation, controls, surrogates, unassigned code points
// and anything above U+10FFFF). The view is into constant storage, valid
// for the life of the program; no allocation, thread-safe.
std::string_view FoldOf(char32_t cp);

// The table's fold of any code point (FoldOf's past ASCII). Only in builds
// with the text module; FoldOf answers ASCII itself.
std::string_view FoldFromTable(char32_t cp);

// The SHA-256 (hex) of the whole fold: every code point U+0000..U+10FFFF in
// order, its fold and a line feed. The table's header records the same.
std::string FoldDigest();

}  // namespace gc
