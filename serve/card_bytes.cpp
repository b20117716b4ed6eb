/*
 * Turns a finished file's bytes into a shared record that cannot change, with a quoted SHA-256
 * entity tag, hashing the bytes once when the record is made.
 */
#include "serve/card_bytes.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace gc::serve {

std::string Sha256Hex(const void* data, std::size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr)) throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned k = 0; k < length; ++k) {
    hex += kHex[digest[k] >> 4];
    hex += kHex[digest[k] & 15];
  }
  return hex;
}

std::shared_ptr<const CardBytes> MakeCardBytes(std::vector<std::uint8_t> bytes, std::string content_type) {
  auto file = std::make_shared<CardBytes>();
  // The tag is taken before the vector is moved into the record; in quotes it has the form of a
  // strong HTTP entity tag.
  file->etag = '"' + Sha256Hex(bytes.data(), bytes.size()) + '"';
  file->bytes = std::move(bytes);
  file->content_type = std::move(content_type);
  return file;
}

}  // namespace gc::serve
