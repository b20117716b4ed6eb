// Arbitrary bytes as a names file and as a single name: the reader, the
// name check, the fold and the caption's layout must not crash; what the
// check accepts has a bounded seed form of a to z and spaces, is accepted
// again in its caption form with the same seed form, and makes a safe file
// name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cli/file_names.h"
#include "cli/names_file.h"
#include "core/base/name_words.h"
#include "core/base/shaped_text.h"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

bool Printable(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

void CheckOne(const std::string& text, const gc::NameCheck& check) {
  // Any text gives a file name every common file system takes.
  const std::string file = gc::cli::CardFileName(text, gc::cli::Format::Png);
  Require(file.size() <= gc::cli::kMaxFileBytes && Printable(file) &&
          file.find_first_of(" /\\:*?\"<>|") == std::string::npos);
  if (check.ok) {
    Require(text.size() <= gc::kMaxNameBytes && check.length <= gc::kMaxNameCharacters);
    const gc::NameForms forms = gc::FormsOf(text);
    Require(forms.caption.size() <= gc::kMaxNameBytes && forms.seed_form.size() <= gc::kMaxSeedFormLength);
    Require(std::all_of(forms.seed_form.begin(), forms.seed_form.end(),
                        [](char c) { return c == ' ' || (c >= 'a' && c <= 'z'); }));
    Require(text.empty() || forms.seed_form.find_first_not_of(' ') != std::string::npos);
    // The caption form is a name of its own, with the same seed form.
    Require(gc::CheckName(forms.caption).ok && gc::FormsOf(forms.caption).seed_form == forms.seed_form);
    // Which fonts its caption needs is known without opening any.
    (void)gc::PlanFonts(forms.caption);
  } else if (check.problem != gc::NameProblem::kTooLong && check.problem != gc::NameProblem::kNoLetter) {
    Require(check.position >= 1 && check.position <= check.length && check.length <= gc::kMaxNameCharacters);
  }
  const std::string problem = gc::DescribeProblem(check), quoted = gc::Quote(text);
  Require(Printable(problem) && Printable(quoted) && quoted.size() <= 2 + 40 * 10 + 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckOne(bytes, gc::CheckName(bytes));

  std::istringstream in(bytes);
  gc::cli::NamesReader reader(in);
  const auto lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  std::size_t last = 0;
  for (gc::cli::ListedName entry; reader.Next(entry);) {
    Require(entry.line > last && entry.line <= lines);
    last = entry.line;
    Require(entry.text.size() <= gc::cli::kKeptBytes && entry.text.find('\n') == std::string::npos);
    if (entry.cut) {
      Require(entry.check.problem == gc::NameProblem::kTooLong);
    } else {
      const gc::NameCheck again = gc::CheckName(entry.text);
      Require(again.ok == entry.check.ok && again.position == entry.check.position);
    }
    CheckOne(entry.text, entry.check);
  }
  return 0;
}
