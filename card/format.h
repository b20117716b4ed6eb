// The file formats a card is made in.
#pragma once

#include <optional>
#include <string_view>

namespace gc::card {

// Webp is the card's animation (card/animation.h), not a still picture.
// Pdf is the print-ready page (card/print_card.h).
enum class Format { Bmp, Png, Webp, Pdf };

// ".bmp", ".png", ".webp" or ".pdf".
const char* Extension(Format format);
// The format named by "bmp", "png", "webp" or "pdf" (any case).
std::optional<Format> FormatNamed(std::string_view word);
// The format a path's extension asks for (".bmp", ".png", ".webp" or ".pdf", any case).
std::optional<Format> FormatOfPath(std::string_view path);

}  // namespace gc::card
