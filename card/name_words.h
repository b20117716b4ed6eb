// What the tools say about a name: why the name check refused it, and the
// name itself quoted safely for a message.
#pragma once

#include <string>

#include "core/flow/flow.h"

namespace gc::card {

// A one-line explanation of why `check` refused the name, e.g.
// "character 'A' (U+0041) at position 1 is not allowed: only small letters a to z and spaces".
std::string DescribeProblem(const NameCheck& check);

// The name as a short, printable quotation: control characters, line and
// paragraph separators, bidirectional controls, invalid UTF-8 and quotes
// escaped, cut after 40 characters.
std::string Quote(const std::string& text, bool cut = false);

}  // namespace gc::card
