#include "cli/names_file.h"

namespace gc::cli {
namespace {

bool IsBlank(const std::string& s) {
  for (const char c : s)
    if (c != ' ' && c != '\t') return false;
  return true;
}

}  // namespace

bool NamesReader::Next(ListedName& out) {
  std::streambuf* sb = in_.rdbuf();
  constexpr int kEof = std::char_traits<char>::eof();
  while (sb->sgetc() != kEof) {
    ++line_;
    out.line = line_;
    out.text.clear();
    // Keep one byte beyond the limit, so that a '\r' ending a line of exactly
    // kKeptBytes is still seen and dropped.
    std::size_t length = 0;
    bool ends_in_cr = false;
    for (int c = sb->sbumpc(); c != kEof && c != '\n'; c = sb->sbumpc()) {
      if (out.text.size() <= kKeptBytes) out.text += static_cast<char>(c);
      ++length;
      ends_in_cr = c == '\r';
    }
    if (ends_in_cr && length-- == out.text.size()) out.text.pop_back();
    out.cut = length > kKeptBytes;
    if (out.cut) out.text.resize(kKeptBytes);
    if (line_ == 1 && out.text.compare(0, 3, "\xEF\xBB\xBF") == 0) out.text.erase(0, 3);
    if (!out.cut && IsBlank(out.text)) continue;
    out.check = CheckName(out.text);
    // One name however it was typed: repeats, shards and files go by the
    // caption form.
    if (out.check.ok) out.text = FormsOf(out.text).caption;
    return true;
  }
  return false;
}

}  // namespace gc::cli
