// The caption's font file, DejaVu Sans (assets/DejaVuSans.ttf), built into
// the program so that every PDF embeds the very same font whatever the
// machine has installed. Licence: assets/DejaVuSans-LICENSE.txt.
#pragma once

#include <cstdint>
#include <span>

namespace gc::card {

std::span<const std::uint8_t> DejaVuSansFile();

}  // namespace gc::card
