/*
 * Splits a request target into path and query, decodes %XX escapes, and turns a query into decoded
 * key and value pairs. QueryPairs cuts the query at each '&' and each part at its first '=', then
 * runs both halves through PercentDecode with '+' as a space. A single bad escape in any part
 * fails the whole query.
 */
#include "serve/url_text.h"

namespace gc::serve {
namespace {

// The value 0 to 15 of one hex digit, or -1 for any other byte, which PercentDecode takes as a bad
// escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Target> SplitTarget(std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  const auto mark = target.find('?');
  if (mark == std::string_view::npos) return Target{target, {}};
  return Target{target.substr(0, mark), target.substr(mark + 1)};
}

std::optional<std::string> PercentDecode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '%') {
      // Two more bytes must follow: "%4" at the end (size 2, k 0) fails because k + 2 = 2 is not
      // below 2.
      if (k + 2 >= text.size()) return std::nullopt;
      const int hi = HexDigit(text[k + 1]), lo = HexDigit(text[k + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      k += 2;
    } else if (c == '+' && plus_is_space) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::vector<std::pair<std::string, std::string>>> QueryPairs(std::string_view query) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!query.empty()) {
    const auto amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    // Skipping here drops "&&" and a trailing '&' without adding an empty pair.
    if (part.empty()) continue;
    const auto eq = part.find('=');
    auto key = PercentDecode(part.substr(0, eq), true);
    auto value = PercentDecode(eq == std::string_view::npos ? std::string_view{} : part.substr(eq + 1), true);
    if (!key || !value) return std::nullopt;
    pairs.emplace_back(std::move(*key), std::move(*value));
  }
  return pairs;
}

}  // namespace gc::serve
