// The parts of a request target, decoded: no Boost here, so the fuzzer
// takes it on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gc::serve {

// A request target in origin form: "/path?query". The query is empty when
// there is none; a target not starting with '/' is nothing.
struct Target {
  std::string_view path, query;
};
std::optional<Target> SplitTarget(std::string_view target);

// %XX escapes decoded (either case of hex digits); with `plus_is_space`,
// '+' is a space as in forms and query strings. A '%' not followed by two
// hex digits makes the whole text invalid. Any byte may come out, NUL
// included: the caller checks what it got.
std::optional<std::string> PercentDecode(std::string_view text, bool plus_is_space);

// "a=1&b=2" as decoded pairs, in order; empty parts ("a=1&&b") are skipped,
// a part without '=' has an empty value. Nothing if any part is badly encoded.
std::optional<std::vector<std::pair<std::string, std::string>>> QueryPairs(std::string_view query);

}  // namespace gc::serve
