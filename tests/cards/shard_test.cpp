// Shards of a names list: what K/N means, and that N shards together make
// the whole list exactly once, each card into the file one unsharded run
// gives it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "cli/list_plan.h"
#include "cli/names_file.h"
#include "cli/shard.h"

namespace gc::cli {
namespace {

TEST(ParseShard, AcceptsKOfNWithKBelowN) {
  const struct {
    const char* text;
    bool ok;
    std::size_t k, n;
  } cases[] = {
      {"0/1", true, 0, 1},    {"0/4", true, 0, 4},     {"3/4", true, 3, 4},  {"12/100", true, 12, 100},
      {"999999/1000000", true, 999999, 1000000},
      {"4/4", false, 0, 0},   {"5/4", false, 0, 0},    {"0/0", false, 0, 0}, {"1/0", false, 0, 0},
      {"", false, 0, 0},      {"3", false, 0, 0},      {"/4", false, 0, 0},  {"3/", false, 0, 0},
      {"-1/4", false, 0, 0},  {"1/-4", false, 0, 0},   {"+1/4", false, 0, 0}, {" 1/4", false, 0, 0},
      {"1/4 ", false, 0, 0},  {"1/4/5", false, 0, 0},  {"1.0/4", false, 0, 0}, {"0x1/4", false, 0, 0},
      {"0/1000001", false, 0, 0}, {"1/99999999999999999999", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto s = ParseShard(c.text);
    ASSERT_EQ(s.has_value(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(s->index, c.k) << c.text;
      EXPECT_EQ(s->count, c.n) << c.text;
    }
  }
}

// The lines of `list` shard k of n takes, by line number.
std::vector<std::size_t> LinesOfShard(const std::string& list, Shard shard) {
  std::istringstream in(list);
  NamesReader reader(in);
  ShardFilter filter(shard);
  std::vector<std::size_t> lines;
  for (ListedName e; reader.Next(e);)
    if (filter.Take(e.text, e.line).owned) lines.push_back(e.line);
  return lines;
}

// Blank lines, repeats (also of an invalid line) and invalid names among
// valid ones: 9 distinct non-blank lines over 14 lines.
const std::string kList =
    "ana\n\nbor\n  \ncene\nana\nDora\nema\nfran\r\nDora\ngal\nhana\nbor\nivo\n";

TEST(ShardFilter, ShardsTogetherTakeEveryLineOnceAndRepeatsGoWithTheirFirst) {
  const std::size_t all = LinesOfShard(kList, {0, 1}).size();
  ASSERT_EQ(all, 12u);  // every non-blank line
  for (const std::size_t n : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 10u, 13u, 40u}) {
    SCOPED_TRACE(n);
    std::map<std::size_t, std::size_t> shard_of_line;
    for (std::size_t k = 0; k < n; ++k)
      for (const std::size_t line : LinesOfShard(kList, {k, n}))
        EXPECT_TRUE(shard_of_line.emplace(line, k).second) << "line " << line << " in two shards";
    EXPECT_EQ(shard_of_line.size(), all);
    // A repeat goes to the shard of its first appearance.
    EXPECT_EQ(shard_of_line[6], shard_of_line[1]);    // ana
    EXPECT_EQ(shard_of_line[13], shard_of_line[3]);   // bor
    EXPECT_EQ(shard_of_line[10], shard_of_line[7]);   // Dora, invalid
  }
}

TEST(ShardFilter, PositionsCountDistinctLinesModuloN) {
  // Distinct lines in order: ana bor cene Dora ema fran gal hana ivo.
  EXPECT_EQ(LinesOfShard(kList, {0, 3}), (std::vector<std::size_t>{1, 6, 7, 10, 11}));  // ana, Dora, gal
  EXPECT_EQ(LinesOfShard(kList, {1, 3}), (std::vector<std::size_t>{3, 8, 12, 13}));     // bor, ema, hana
  EXPECT_EQ(LinesOfShard(kList, {2, 3}), (std::vector<std::size_t>{5, 9, 14}));         // cene, fran, ivo
}

// What shard k of n does with `list`: the cards it makes (file -> name)
// and the lines it reports. The reader reads the list; a line that starts
// with '#' counts as invalid and every other as valid, whatever its script,
// as names beyond a to z will be.
struct ShardWork {
  std::map<std::string, std::string> cards;
  std::set<std::size_t> reported;
};
ShardWork WorkOfShard(const std::string& list, Shard shard) {
  std::istringstream in(list);
  NamesReader reader(in);
  ListPlanner planner(Format::Png, shard);
  ShardWork work;
  for (ListedName e; reader.Next(e);) {
    e.check.ok = e.text[0] != '#';
    const PlannedLine p = planner.Next(e);
    if (!p.ours) continue;
    if (p.kind == PlannedLine::Kind::Card) EXPECT_TRUE(work.cards.emplace(p.file, e.text).second) << p.file;
    else work.reported.insert(e.line);
  }
  return work;
}

TEST(ListPlanner, ShardsTogetherWriteExactlyTheFilesOfOneRun) {
  const std::string long_name(300, 'x');
  // Repeats, blank lines, invalid lines (one repeated), and names that are
  // one file on a case-insensitive file system, also after replacement or
  // a cut: each later one is tagged, in every shard alike.
  const std::string list = "Ana\n\nana\nbor\r\n#bad\na/b\n  \nANA\na:b\nana\ncon\nCON\n" + long_name + "a\n" +
                           long_name + "b\n\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0\n\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0\n"
                           "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\n#bad\nbor\na b\nema\n";
  const ShardWork whole = WorkOfShard(list, {0, 1});
  ASSERT_EQ(whole.cards.size(), 15u);  // the distinct valid names
  EXPECT_EQ(whole.reported, (std::set<std::size_t>{5, 10, 18, 19}));  // #bad twice, ana and bor again
  EXPECT_EQ(whole.cards.at("Ana.png"), "Ana");
  EXPECT_EQ(whole.cards.at("ana~" + NameTag("ana") + ".png"), "ana");
  EXPECT_EQ(whole.cards.at("a_b~" + NameTag("a b") + ".png"), "a b");
  for (const std::size_t n : {2u, 3u, 4u, 5u, 7u, 16u, 40u}) {
    SCOPED_TRACE(n);
    std::map<std::string, std::string> cards;
    std::multiset<std::size_t> reported;
    for (std::size_t k = 0; k < n; ++k) {
      const ShardWork part = WorkOfShard(list, {k, n});
      for (const auto& [file, name] : part.cards) EXPECT_TRUE(cards.emplace(file, name).second) << file << " in two shards";
      reported.insert(part.reported.begin(), part.reported.end());
    }
    EXPECT_EQ(cards, whole.cards);
    EXPECT_EQ(reported, std::multiset<std::size_t>(whole.reported.begin(), whole.reported.end()));
  }
}

}  // namespace
}  // namespace gc::cli
