/*
 * Turns a request's encoded name and query into a CardAsk, stopping at the first fault with a
 * readable problem text, and writes names back into URL form. ReadCardAsk decodes and checks the
 * name before it looks at the query, so a bad name is reported even when the query is also bad.
 * Only year keys are read, and every other key is ignored.
 */
#include "serve/card_ask.h"

#include "core/base/name.h"
#include "core/base/name_words.h"
#include "core/flow/flow.h"
#include "core/overlays/overlays.h"
#include "serve/url_text.h"

namespace gc::serve {
namespace {

// Only the problem text is set here, so every other field keeps CardAsk's defaults, which leave ok
// unset.
CardAsk Refuse(std::string problem) {
  CardAsk ask;
  ask.problem = std::move(problem);
  return ask;
}

}  // namespace

CardAsk ReadCardAsk(std::string_view encoded_name, std::string_view query, bool year_allowed) {
  const auto name = PercentDecode(encoded_name, true);
  if (!name) return Refuse("the name is not properly percent-encoded: a '%' must be followed by two hex digits");
  const NameCheck check = CheckName(*name);
  if (!check.ok) return Refuse("invalid name " + Quote(*name) + ": " + DescribeProblem(check));

  const auto pairs = QueryPairs(query);
  if (!pairs) return Refuse("the query is not properly percent-encoded: a '%' must be followed by two hex digits");
  CardAsk ask;
  for (const auto& [key, value] : *pairs) {
    if (key != "year") continue;
    // A year key is refused when years are not allowed, even if its value is a valid year.
    if (!year_allowed) return Refuse("year changes the caption only; the card's parameters have no caption");
    if (ask.year_given) return Refuse("give year at most once");
    const auto year = ParseYear(value);
    if (!year)
      return Refuse("year=" + Quote(value) +
                    ": the year must be a whole number from 1 to 9999, written without sign or leading zeros");
    ask.year = *year;
    ask.year_given = true;
  }
  ask.ok = true;
  ask.status = 200;
  // One card for every spelling of one name: the caption form keys the
  // cache and the ETag.
  ask.name = FormsOf(*name).caption;
  return ask;
}

// Spaces become '+', unreserved ASCII passes through, and every other byte becomes %XX in upper
// case: "Ann Lee" gives "Ann+Lee", and "Zoë" (bytes C3 AB for ë) gives "Zo%C3%AB". ReadCardAsk
// reads the result back as the same name.
std::string NameInUrl(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == ' ') {
      out += '+';
    } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '-' ||
               c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}

}  // namespace gc::serve
