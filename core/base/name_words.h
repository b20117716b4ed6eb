// What the programs say about a name: why it was refused, and the name
// itself quoted safely for a message.
#pragma once

#include <string>
#include <string_view>

#include "core/base/name.h"

namespace gc {

// A one-line explanation of why `check` refused the name, e.g.
// "character U+202E (a bidirectional control) at position 4 is not allowed:
// a name's direction comes from its letters".
std::string DescribeProblem(const NameCheck& check);

// What the name prompt says is accepted.
inline constexpr std::string_view kNameRule =
    "any name as you write it, at most 100 characters";

// The name as a short, printable quotation: control characters, invalid
// UTF-8, quotes and bidirectional controls escaped, cut after 40 characters.
std::string Quote(std::string_view text, bool cut = false);

}  // namespace gc
