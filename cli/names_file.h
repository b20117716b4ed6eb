// Reading a list of names, one a line, and checking each against the rule
// the name prompt applies. No Qt and no rendering here, so the fuzzer can
// take it on its own.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "core/base/name_words.h"
#include "core/flow/flow.h"

namespace gc::cli {

// One non-blank line of a names file.
struct ListedName {
  std::size_t line = 0;  // 1-based
  std::string text;      // the line without its line end, at most kKeptBytes;
                         // a valid name in its caption form (NFC)
  bool cut = false;      // the line was longer than kKeptBytes
  NameCheck check;       // CheckName of the whole line
};

// A valid name has at most 400 bytes: a longer line is too long whatever
// its bytes, so its check does not depend on the rest and need not be kept
// in memory.
inline constexpr std::size_t kKeptBytes = kMaxNameBytes + 1;

// Reads lines one at a time: '\n' ends a line, one '\r' before it is
// dropped, a UTF-8 byte-order mark opening the file is dropped, and blank
// lines (empty, or only spaces and tabs) are skipped.
class NamesReader {
 public:
  explicit NamesReader(std::istream& in) : in_(in) {}
  // The next non-blank line, or false at the end of the input.
  bool Next(ListedName& out);

 private:
  std::istream& in_;
  std::size_t line_ = 0;
};

}  // namespace gc::cli
