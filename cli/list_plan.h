// What a batch does with each line of a names list: make a card into a file,
// report the line as invalid, or note it as a repeat. Every shard reads the
// whole list and gives each name the same file, so N shards together write
// exactly the files of one unsharded run.
#pragma once

#include <cstddef>
#include <string>

#include "cli/file_names.h"
#include "cli/names_file.h"
#include "cli/shard.h"

namespace gc::cli {

struct PlannedLine {
  enum class Kind { Card, Invalid, Repeat };
  Kind kind = Kind::Card;
  bool ours = true;          // this shard makes the card or reports the line
  std::string file;          // Card: its file name, whichever shard asks
  std::size_t repeats = 0;   // Repeat: the line it repeats
};

class ListPlanner {
 public:
  ListPlanner(Format format, Shard shard) : shard_(shard), files_(format) {}
  // The next non-blank line of the list, in file order; every line must be
  // given, also those of other shards.
  PlannedLine Next(const ListedName& entry);

 private:
  ShardFilter shard_;
  CardFileNamer files_;
};

}  // namespace gc::cli
