// SHA-256 of a byte string, as lower-case hex. Plain standard C++ so that the
// golden-card check builds for every target the cards are made on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gc::golden {

std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace gc::golden
