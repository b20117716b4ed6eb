#include "cli/list_plan.h"

namespace gc::cli {

PlannedLine ListPlanner::Next(const ListedName& entry) {
  PlannedLine p;
  const ShardFilter::Place place = shard_.Take(entry.text, entry.line);
  p.ours = place.owned;
  if (!entry.check.ok) {
    p.kind = PlannedLine::Kind::Invalid;
  } else if (place.first_line != entry.line) {
    p.kind = PlannedLine::Kind::Repeat;
    p.repeats = place.first_line;
  } else {
    // Named in every shard, so that the names before it decide its file
    // alike everywhere.
    p.file = files_.Next(entry.text);
  }
  return p;
}

}  // namespace gc::cli
