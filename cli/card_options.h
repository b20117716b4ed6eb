// The options that change what a card is made as, beyond its name: the
// animation (--animate, --fps, --duration), the caption's year (--year), the
// picture's scale (--scale), the printed page (--print) and the part of a
// list this run makes (--shard). Kept apart from the tool's
// own options so each can be read on its own.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "card/settings.h"
#include "cli/batch.h"
#include "cli/file_names.h"
#include "cli/shard.h"

namespace gc::cli {

struct CardOptions {
  bool animate = false;
  card::CardSettings settings;  // its year is the year of every card
  std::optional<Shard> shard;

  // As typed, checked by CheckCardOptions.
  std::string year_text, shard_text, paper_text;
};

void AddCardOptions(CLI::App& app, CardOptions& o);

// Checks the options for the mode in hand and fills in the year and the
// shard. `format` is the one the output path or --format asked for (nothing
// if neither did); the result is the format the cards are made in. Throws
// CLI::ValidationError with a message for the user.
Format CheckCardOptions(const CLI::App& app, CardOptions& o, bool batch, bool info, std::optional<Format> format);

// Makes the file of one card for a valid name: `format`, the year, and for
// WebP the animation's timing.
CardMaker MakerFor(Format format, const CardOptions& o);

}  // namespace gc::cli
