#include "core/base/fold.h"

#include "core/base/sha256.h"

namespace gc {

std::string_view FoldOf(char32_t cp) {
  // ASCII as the table has it, without the table: a name of ASCII alone
  // needs no more (the web page's small module has no table).
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
  if (cp >= 0x80) return FoldFromTable(cp);
  if (cp >= 'a' && cp <= 'z') return {kLetters + (cp - 'a'), 1};
  if (cp >= 'A' && cp <= 'Z') return {kLetters + (cp - 'A'), 1};
  return cp == ' ' ? " " : "";
}

std::string FoldDigest() {
  Sha256 sha;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    sha.Update(FoldOf(cp));
    sha.Update("\n");
  }
  return sha.HexDigest();
}

}  // namespace gc
