// The cards the web page makes while it waits for a name, so that the
// engine has optimised the code of every kind of card before a person's.
#pragma once

#include <array>

namespace gc::web {

// Between them, every field pattern (1 to 15), channel shaping (1 to 3),
// colour index (1 to 4) and brush mode (1 to 18).
inline constexpr std::array<const char*, 18> kWarmUpNames = {
    "emub",   "chcrn", "xw", "pwvc", "rd",     "sd",    "uus",    "ugldrw", "csj",
    "pkxojt", "tdp",   "gy", "pgk",  "ozuett", "gazjx", "gpvrny", "usvo",   "da"};

// Rows of each warm-up card's scan: enough for the engine to optimise its
// stages, a few milliseconds to tens of them each on unoptimised code. The
// rest of the card (read-back, ornaments, caption) runs whole.
inline constexpr int kWarmUpRows = 40;

}  // namespace gc::web
