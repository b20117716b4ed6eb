// A file this service hands out as it is: the bytes, their type and their
// entity tag, made once and shared by every answer that sends them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gc::serve {

struct CardBytes {
  std::vector<std::uint8_t> bytes;
  std::string content_type;
  std::string etag;  // "\"<SHA-256 of the bytes in hex>\""
};

// Takes the bytes and computes their entity tag.
std::shared_ptr<const CardBytes> MakeCardBytes(std::vector<std::uint8_t> bytes, std::string content_type);

// The SHA-256 of `size` bytes at `data`, in lowercase hex.
std::string Sha256Hex(const void* data, std::size_t size);

}  // namespace gc::serve
