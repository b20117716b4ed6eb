// The name of a card's file: the name with each space replaced by '_', plus
// the extension of the format.
#pragma once

#include <string>
#include <string_view>

#include "card/format.h"

namespace gc::cli {

using card::Extension;
using card::Format;
using card::FormatNamed;
using card::FormatOfPath;

// For a name that passed CheckName (a to z and spaces only) the result is a
// plain file name: distinct names give distinct files, and it never holds a
// separator.
std::string CardFileName(std::string_view name, Format format);

}  // namespace gc::cli
