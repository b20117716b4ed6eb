// Arbitrary bytes as a request target: splitting it, decoding the name and
// the query must not crash, and what is accepted must be a valid name and
// year that the service's own links give back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/flow/flow.h"
#include "serve/card_ask.h"
#include "serve/url_text.h"

namespace {

void Require(bool ok) {
  if (!ok) __builtin_trap();
}

bool Printable(const std::string& s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string target(reinterpret_cast<const char*>(data), size);
  const auto split = gc::serve::SplitTarget(target);
  if (!split) return 0;
  Require(split->path.size() + split->query.size() <= target.size());
  Require(split->path.find('?') == std::string_view::npos);
  const auto decoded = gc::serve::PercentDecode(split->path, true);
  Require(!decoded || decoded->size() <= split->path.size());

  const gc::serve::CardAsk ask = gc::serve::ReadCardAsk(split->path.substr(1), split->query);
  if (ask.ok) {
    Require(gc::CheckName(ask.name).ok);
    Require(ask.year >= 1 && ask.year <= 9999);
    // The name as this service writes it in links reads back the same.
    const gc::serve::CardAsk again = gc::serve::ReadCardAsk(gc::serve::NameInUrl(ask.name), "");
    Require(again.ok && again.name == ask.name);
  } else {
    Require(ask.status == 400 && !ask.problem.empty() && Printable(ask.problem));
  }
  return 0;
}
