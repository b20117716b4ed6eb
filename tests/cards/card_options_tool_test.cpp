// --year, --shard and --animate as people type them.
#include <gtest/gtest.h>
#include <webp/demux.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/cards/run_tool.h"
#include "tests/cli/helpers.h"

namespace gc::cli {
namespace {

using card::RenderCard;

namespace fs = std::filesystem;
using namespace testing;

using CardOptionsTool = testing::ToolInScratchFolder;

// Bad values are usage errors (exit 2) that say what is wanted.
TEST_F(CardOptionsTool, BadValuesAreUsageErrorsThatSayWhatIsWanted) {
  // Each case pairs a command line with a phrase its error message must contain. For example,
  // "--year 0999" must mention leading zeros, while "0", "10000", "20x5", an empty value and
  // "--year=-5" must all name the range 1 to 9999.
  const std::string names = Write("names.txt", "ana\nbor\n");
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"ana", "-o", Path("a.bmp"), "--year", "0"}, "1 to 9999"},
      {{"ana", "-o", Path("a.bmp"), "--year", "10000"}, "1 to 9999"},
      {{"ana", "-o", Path("a.bmp"), "--year", "20x5"}, "1 to 9999"},
      {{"ana", "-o", Path("a.bmp"), "--year", "0999"}, "leading zeros"},
      {{"ana", "-o", Path("a.bmp"), "--year", ""}, "1 to 9999"},
      {{"ana", "-o", Path("a.bmp"), "--year=-5"}, "1 to 9999"},
      {{"--info", "ana", "--year", "2025"}, "--info"},
      {{"--names", names, "-d", Path("c"), "--shard", "4/4"}, "0 <= K < N"},
      {{"--names", names, "-d", Path("c"), "--shard", "0/0"}, "0 <= K < N"},
      {{"--names", names, "-d", Path("c"), "--shard", "1"}, "K/N"},
      {{"--names", names, "-d", Path("c"), "--shard", "-1/3"}, "K/N"},
      {{"ana", "-o", Path("a.bmp"), "--shard", "0/2"}, "--names"},
      {{"ana", "-o", Path("a.png"), "--animate"}, ".webp"},
      {{"--names", names, "-d", Path("c"), "--animate", "--format", "png"}, "webp"},
      {{"ana", "-o", Path("a.bmp"), "--fps", "10"}, "--animate"},
      {{"ana", "-o", Path("a.webp"), "--fps", "0"}, "--fps"},
      {{"ana", "-o", Path("a.webp"), "--fps", "61"}, "--fps"},
      {{"ana", "-o", Path("a.webp"), "--duration", "2"}, "--duration"},
      {{"ana", "-o", Path("a.webp"), "--duration", "long"}, "--duration"},
  };
  for (const auto& c : cases) {
    std::string line;
    // The trace is the arguments joined with a trailing space each, so a failing case shows the
    // command much as it was typed.
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const ToolResult r = Run(c.args);
    // Exit status 2 marks a usage error; stderr is printed with any failure so the actual message
    // can be seen.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Every case must be refused before anything is written: the batch folder stays empty and no
  // single output exists, whatever its extension.
  EXPECT_TRUE(FilesIn(dir_ / "c").empty());
  EXPECT_FALSE(fs::exists(Path("a.bmp")) || fs::exists(Path("a.png")) || fs::exists(Path("a.webp")));
}

TEST_F(CardOptionsTool, TheYearChangesTheCaptionAndTheDefaultChangesNoByte) {
  // The second run differs only by giving 2011 explicitly, and its file must equal the first byte
  // for byte, so the tool must use 2011 as its year when none is given.
  ASSERT_EQ(Run({"ana novak", "-o", Path("plain.bmp")}).status, 0);
  ASSERT_EQ(Run({"ana novak", "-o", Path("same.bmp"), "--year", "2011"}).status, 0);
  ASSERT_EQ(Run({"ana novak", "-o", Path("later.bmp"), "--year", "2025"}).status, 0);
  const auto plain = ReadBytes(Path("plain.bmp"));
  EXPECT_EQ(DecodeCard(plain), FlowPicture("ana novak"));
  EXPECT_EQ(ReadBytes(Path("same.bmp")), plain);
  // A year other than the default must reach the caption: the file must decode to the card
  // rendered for 2025 and must differ from the default file.
  EXPECT_EQ(DecodeCard(ReadBytes(Path("later.bmp"))), Pixels(RenderCard("ana novak", 2025)));
  EXPECT_NE(ReadBytes(Path("later.bmp")), plain);
}

// Shards of one list, made as separate runs, are the whole batch exactly
// once, also with more shards than names.
TEST_F(CardOptionsTool, ShardsTogetherMakeTheWholeBatchOnce) {
  // Of these nine lines, the empty line, the all-space line and the second "ana" must add no file,
  // and "2026" is refused. That leaves the five files checked below.
  const std::string names = Write("names.txt", "ana\n\nbor\nana\ncene\n  \ndora\nema\n2026\n");
  ASSERT_EQ(Run({"--names", names, "-d", Path("all")}).status, 1);  // the invalid line
  const auto all = FilesIn(dir_ / "all");
  ASSERT_EQ(all, (std::set<std::string>{"ana.bmp", "bor.bmp", "cene.bmp", "dora.bmp", "ema.bmp"}));
  // Two shards is fewer than the five valid names. With eight shards, at least three shards get no
  // card, yet they must still succeed.
  for (const int n : {2, 8}) {
    SCOPED_TRACE(n);
    std::set<std::string> seen;
    int reported_invalid = 0;
    for (int k = 0; k < n; ++k) {
      const auto out = dir_ / ("n" + std::to_string(n) + "_" + std::to_string(k));
      const ToolResult r = Run({"--names", names, "-d", out.string(), "--shard", std::to_string(k) + "/" + std::to_string(n)});
      const bool has_bad = r.err.find("\"2026\"") != std::string::npos;
      reported_invalid += has_bad;
      EXPECT_EQ(r.status, has_bad ? 1 : 0) << r.err;
      for (const auto& f : FilesIn(out)) {
        // insert returns false in .second when the file name is already in the set, which catches
        // two shards writing the same card. Each file must also match the full run's copy byte for
        // byte.
        EXPECT_TRUE(seen.insert(f).second) << f << " made by two shards";
        EXPECT_EQ(ReadBytes((out / f).string()), ReadBytes((dir_ / "all" / f).string())) << f;
      }
    }
    // The union of all shards must equal the unsharded run, so no card is lost.
    EXPECT_EQ(seen, all);
    EXPECT_EQ(reported_invalid, 1);
  }
}

TEST_F(CardOptionsTool, AnimateWritesWebpOneAndBatchWithTheCardLast) {
  // This still card for 2030 is the reference that the animation's last frame must match exactly.
  ASSERT_EQ(Run({"ana novak", "-o", Path("a.bmp"), "--year", "2030"}).status, 0);
  const ToolResult one = Run({"ana novak", "--animate", "-o", Path("a.webp"), "--year", "2030", "--fps", "10",
                              "--duration", "4"});
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string names = Write("names.txt", "ana novak\nbor\n");
  // This batch run passes --format webp without --animate, and it must still produce animations.
  // The name "ana novak" becomes the file "ana_novak.webp", and that file must be identical to the
  // single-card run above.
  const ToolResult batch = Run({"--names", names, "-d", Path("cards"), "--format", "webp", "--fps", "10",
                                "--duration", "4", "--year", "2030"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(FilesIn(dir_ / "cards"), (std::set<std::string>{"ana_novak.webp", "bor.webp"}));
  EXPECT_EQ(ReadBytes(Path("cards/ana_novak.webp")), ReadBytes(Path("a.webp")));

  const auto file = ReadBytes(Path("a.webp"));
  WebPData data{file.data(), file.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  ASSERT_NE(decoder, nullptr);
  std::uint8_t* rgba = nullptr;
  int end = 0, frames = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder) && WebPAnimDecoderGetNext(decoder, &rgba, &end)) ++frames;
  EXPECT_EQ(end, 4000);
  EXPECT_GT(frames, 10);
  std::vector<std::uint32_t> last(700 * 525);
  // The packing is red + 256 green + 65536 blue, with alpha ignored. rgba still points at the
  // decoder's canvas for the last frame, and that buffer belongs to the decoder, so the copy must
  // happen before the delete on the next line.
  for (std::size_t k = 0; k < last.size(); ++k) last[k] = rgba[4 * k] | rgba[4 * k + 1] << 8 | rgba[4 * k + 2] << 16;
  WebPAnimDecoderDelete(decoder);
  EXPECT_EQ(last, DecodeCard(ReadBytes(Path("a.bmp"))));
}

}  // namespace
}  // namespace gc::cli
