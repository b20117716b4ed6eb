// The name of a card's file in a batch: the name as typed, with what a file
// system refuses replaced, plus the extension of the format; and, over a
// whole list, a suffix for a name whose file would be another's on a
// case-insensitive file system (Windows, macOS). docs/batch.md has the rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "card/format.h"

namespace gc::cli {

using card::Extension;
using card::Format;
using card::FormatNamed;
using card::FormatOfPath;

// The longest file name, in bytes of UTF-8 (ext4's limit; NTFS and APFS
// count UTF-16 units or characters, never more than these bytes).
inline constexpr std::size_t kMaxFileBytes = 255;

// The plain file name of one name, as if it were alone in its list: each
// space, / \ : * ? " < > |, control (U+0000-U+001F, U+007F-U+009F), line or
// paragraph separator, bidirectional embedding, override or isolate, and
// byte of invalid UTF-8 becomes '_'; so do dots that end it; a Windows
// device word before the first dot (CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM0-9, LPT0-9, COM and LPT with a superscript 1-3, any case) gets a '_'
// after it; a name too long for kMaxFileBytes is cut at a character and
// ends in ~ and its NameTag. A name of a to z and spaces only keeps every
// letter, its spaces become '_': distinct such names give distinct files.
std::string CardFileName(std::string_view name, Format format);

// Eight hex digits from the name's bytes (FNV-1a, 32 bits): the same on
// every machine, whatever else is in the list.
std::string NameTag(std::string_view name);

// What a case-insensitive file system compares: `file` with letters folded
// to one case (ASCII, Latin-1, Latin Extended-A, the regular pairs of
// Latin Extended-B and Additional, Greek, Cyrillic, Armenian, Georgian,
// fullwidth Latin, a few letterlike signs; ß and ẞ as "ss", ı and İ as i).
// Not normalised: a decomposed spelling of a name is another name.
std::string FoldedFileName(std::string_view file);

// Gives the distinct names of one list their files, in file order. The
// first name of a fold class keeps its plain file name; a later one whose
// file would be the same once folded gets "~" and its NameTag before the
// extension (then "~2", "~3" ... after that in the unlikely case that this
// is taken too). Only the names before it decide a name's file, so every
// shard of a list, and every run over it, gives each name the same file.
// A set of 64-bit keys in one array, open addressing: about 12 to 24 bytes
// a key, against about 40 in a set of nodes.
class KeySet {
 public:
  // Whether `key` was new.
  bool Insert(std::uint64_t key);

 private:
  std::vector<std::uint64_t> slots_;  // 0 marks an empty slot
  std::size_t size_ = 0;
  bool has_zero_ = false;
};

class CardFileNamer {
 public:
  explicit CardFileNamer(Format format) : format_(format) {}
  // The file of the next distinct name; a repeated name must not be given
  // again (it would get a second file).
  std::string Next(std::string_view name);

 private:
  bool Take(const std::string& file);

  Format format_;
  // 64-bit hashes of the folded names given so far: memory per name stays
  // small for lists of millions. Two different folded names that share a
  // hash only cost the later one a suffix, never a file.
  KeySet taken_;
};

}  // namespace gc::cli
