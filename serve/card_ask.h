// What a card's URL asks for: the name from the path, the year from the
// query, or the answer to give when they are not acceptable. No Boost here,
// so the fuzzer takes it on its own.
#pragma once

#include <string>
#include <string_view>

#include "core/picture/picture.h"

namespace gc::serve {

struct CardAsk {
  bool ok = false;
  unsigned status = 400;  // when not ok
  std::string problem;    // when not ok: one line for the client, printable
  std::string name;       // when ok: a valid name
  int year = kDefaultYear;
  bool year_given = false;
};

// `encoded_name` as it stands in the path (percent-encoded, '+' and "%20"
// both a space); `query` the raw query string. `year_allowed` is false
// where the answer has no caption (the card's parameters). Other query
// parameters are ignored, so links may carry tracking or cache-busting ones.
CardAsk ReadCardAsk(std::string_view encoded_name, std::string_view query, bool year_allowed = true);

// The name as it stands in this service's URLs: a space is written '+',
// ASCII letters, digits and "-._~" stand for themselves, every other byte
// of its UTF-8 is percent-encoded (so a to z names read as before).
std::string NameInUrl(std::string_view name);

}  // namespace gc::serve
