// SHA-256, as lower-case hex. Plain standard C++ so that the digests a test
// pins (cards, the fold) are computed alike on every target the cards are
// made on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gc {

// The digest of bytes given in pieces; the same as of their concatenation.
class Sha256 {
 public:
  void Update(const std::uint8_t* data, std::size_t size);
  void Update(std::string_view bytes) {
    Update(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
  // The digest of everything given so far; the object is spent afterwards.
  std::string HexDigest();

 private:
  std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, 64> block_{};  // the bytes not yet compressed
  std::size_t in_block_ = 0;
  std::uint64_t size_ = 0;  // bytes given in all
};

std::string Sha256Hex(const std::uint8_t* data, std::size_t size);

}  // namespace gc
