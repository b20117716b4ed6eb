#include "core/base/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace gc {
namespace {

std::string Digest(std::string_view bytes) {
  Sha256 sha;
  sha.Update(bytes);
  return sha.HexDigest();
}

// The published test vectors: one block, two blocks, many.
TEST(Sha256, KnownDigests) {
  EXPECT_EQ(Digest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Digest(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Bytes given in pieces, the pieces ending anywhere in and across blocks,
// give the digest of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string message;
  for (int k = 0; k < 300; ++k) message += static_cast<char>('a' + k * 7 % 26);
  const std::string whole = Digest(message);
  const std::string_view m = message;
  constexpr std::size_t kSeconds[] = {0, 1, 63, 64, 65};
  for (std::size_t first = 0; first <= m.size(); ++first)
    for (const std::size_t second : kSeconds) {
      const std::size_t end = std::min(m.size(), first + second);
      Sha256 sha;
      sha.Update(m.substr(0, first));
      sha.Update(m.substr(first, end - first));
      sha.Update(m.substr(end));
      ASSERT_EQ(sha.HexDigest(), whole) << first << " + " << second;
    }
}

}  // namespace
}  // namespace gc
