// SHA-256 of a byte string, as lower-case hex: the golden-card digests and
// the check of the font files the caption is drawn with. Plain standard C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gc {

std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace gc
