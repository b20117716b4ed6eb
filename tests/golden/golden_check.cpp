// golden_check: makes every card of a golden table in-process, exactly as
// greetcard-render makes "NAME -o card.bmp" (the bytes a save writes), and
// compares SHA-256 digests. Plain standard C++ on gc_core, so the same check
// runs natively, under wine and under node.
//
//   golden_check TABLE            exit 0 all match, 1 some differ, 2 bad table
//   golden_check --update TABLE   rewrites TABLE with the digests of this build
//
// TABLE: one card a line, `<64 hex digits> "<name>"` (the name a to z and
// spaces, possibly empty), or `<64 hex digits> "<name>" --scale S` for the
// card drawn S times larger (greetcard-render NAME --scale S -o card.bmp);
// blank lines and lines starting with '#' are kept as they are.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/bmp.h"
#include "core/base/sha256.h"
#include "core/flow/first_picture.h"
#include "core/flow/flow.h"
#include "core/base/sha256.h"

namespace {

using gc::Sha256Hex;

struct Line {
  std::string text;  // as read, without its line end
  bool card = false;
  std::string digest, name;
  int scale = 1;
};

std::string Digest(const std::string& s) {
  return Sha256Hex(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The published test vectors: a wrong digest here would make every card
// look changed (or, worse, every change look alike).
bool Sha256Works() {
  return Digest("") == "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" &&
         Digest("abc") == "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" &&
         Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq") ==
             "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" &&
         Digest(std::string(1000000, 'a')) == "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
}

bool IsHex(const std::string& s) {
  for (const char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// False (with a message) for a line that is neither a card, a comment nor blank.
bool Parse(const std::string& text, Line& line, std::size_t number) {
  line = Line{};
  line.text = text;
  if (text.empty() || text[0] == '#') return true;
  // A scaled card's line ends in ` --scale S`, S one digit.
  std::string card = text;
  constexpr std::string_view kScale = " --scale ";
  if (card.size() > kScale.size() + 1 && card.compare(card.size() - kScale.size() - 1, kScale.size(), kScale) == 0) {
    const char digit = card.back();
    if (digit < '0' + gc::kMinScale || digit > '0' + gc::kMaxScale) {
      std::fprintf(stderr, "golden_check: line %zu: the scale must be %d to %d\n", number, gc::kMinScale,
                   gc::kMaxScale);
      return false;
    }
    line.scale = digit - '0';
    card.resize(card.size() - kScale.size() - 1);
  }
  const bool shaped = card.size() >= 67 && card[64] == ' ' && card[65] == '"' && card.back() == '"';
  if (!shaped || !IsHex(card.substr(0, 64))) {
    std::fprintf(stderr, "golden_check: line %zu: expected <64 hex digits> \"<name>\" [--scale S]\n", number);
    return false;
  }
  line.card = true;
  line.digest = card.substr(0, 64);
  line.name = card.substr(66, card.size() - 67);
  if (!gc::CheckName(line.name).ok) {
    std::fprintf(stderr, "golden_check: line %zu: \"%s\" is not a name the prompt accepts\n", number,
                 line.name.c_str());
    return false;
  }
  return true;
}

// The card file greetcard-render writes for `name`, made as a window makes
// it: the scan's colours computed ahead on a second thread where the build
// has threads (the renderer's batches check the scan on one).
std::string CardDigest(const std::string& name, int scale) {
  const std::vector<std::uint8_t> bmp = gc::EncodeBmp(
      scale == 1 ? gc::FirstPicture(name, gc::kDefaultYear, /*scan_ahead=*/true)
                 : gc::FirstPictureScaled(name, scale, gc::kDefaultYear, /*caption=*/true, /*scan_ahead=*/true));
  return Sha256Hex(bmp.data(), bmp.size());
}

int Usage() {
  std::fprintf(stderr, "usage: golden_check [--update] TABLE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool update = false;
  const char* path = nullptr;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--update") == 0)
      update = true;
    else if (!path && argv[k][0] != '-')
      path = argv[k];
    else
      return Usage();
  }
  if (!path) return Usage();
  if (!Sha256Works()) {
    std::fprintf(stderr, "golden_check: SHA-256 gives wrong digests for the test vectors\n");
    return 2;
  }

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "golden_check: cannot read %s\n", path);
    return 2;
  }
  std::vector<Line> lines;
  std::size_t cards = 0;
  for (std::string text; std::getline(in, text);) {
    if (!text.empty() && text.back() == '\r') text.pop_back();  // a checkout with CRLF line ends
    Line line;
    if (!Parse(text, line, lines.size() + 1)) return 2;
    cards += line.card;
    lines.push_back(line);
  }
  if (cards == 0) {
    std::fprintf(stderr, "golden_check: %s holds no cards\n", path);
    return 2;
  }

  std::size_t differ = 0;
  for (Line& line : lines) {
    if (!line.card) continue;
    const std::string got = CardDigest(line.name, line.scale);
    if (got == line.digest) continue;
    ++differ;
    if (!update)
      std::printf("differs: \"%s\"%s expected %s got %s\n", line.name.c_str(),
                  line.scale != 1 ? (" --scale " + std::to_string(line.scale)).c_str() : "", line.digest.c_str(),
                  got.c_str());
    line.digest = got;
    line.text = got + " \"" + line.name + "\"" + (line.scale != 1 ? " --scale " + std::to_string(line.scale) : "");
  }

  if (update) {
    std::ostringstream out;
    for (const Line& line : lines) out << line.text << '\n';
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!(file << out.str()) || !file.flush()) {
      std::fprintf(stderr, "golden_check: cannot write %s\n", path);
      return 2;
    }
    std::printf("golden cards: %zu in %s, %zu digests changed\n", cards, path, differ);
    return 0;
  }
  std::printf("golden cards: %zu checked, %zu differ\n", cards, differ);
  return differ ? 1 : 0;
}
