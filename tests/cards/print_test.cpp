// The card at a larger scale and as a printed page: --scale and --print as
// people type them, and the page's layout for every paper.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>

#include "card/card.h"
#include "card/print_card.h"
#include "core/base/png.h"
#include "core/overlays/overlays.h"
#include "tests/cards/run_tool.h"
#include "tests/cli/helpers.h"

namespace gc::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing;

using PrintTool = testing::ToolInScratchFolder;

TEST_F(PrintTool, BadScalesAndSizesAreUsageErrorsAndWriteNothing) {
  const std::string names = Write("names.txt", "ana\nbor\n");
  // Zero, nine, fractional and non-numeric scales must all be refused. A .pdf output without
  // --print must suggest "--print a6", and --print must refuse outputs that are not PDF as well as
  // --scale and --animate.
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"ana", "-o", Path("a.png"), "--scale", "0"}, "--scale"},
      {{"ana", "-o", Path("a.png"), "--scale", "9"}, "--scale"},
      {{"ana", "-o", Path("a.png"), "--scale", "2.5"}, "--scale"},
      {{"ana", "-o", Path("a.png"), "--scale", "x"}, "--scale"},
      {{"ana", "-o", Path("a.webp"), "--animate", "--scale", "2"}, "animation"},
      {{"--info", "ana", "--scale", "2"}, "--info"},
      {{"ana", "-o", Path("a.pdf"), "--print", "a7"}, "--print"},
      {{"ana", "-o", Path("a.pdf"), "--print", "letter"}, "--print"},
      {{"ana", "-o", Path("a.pdf"), "--print", ""}, "--print"},
      {{"ana", "-o", Path("a.pdf")}, "--print a6"},
      {{"ana", "-o", Path("a.png"), "--print", "a6"}, ".pdf"},
      {{"ana", "-o", Path("a.pdf"), "--print", "a6", "--scale", "2"}, "--scale"},
      {{"ana", "-o", Path("a.pdf"), "--print", "a6", "--animate"}, "--animate"},
      {{"--names", names, "-d", Path("c"), "--format", "pdf"}, "--print"},
      {{"--names", names, "-d", Path("c"), "--format", "png", "--print", "a5"}, "pdf"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const ToolResult r = Run(c.args);
    // These runs reuse the usage-error contract: exit 2 and a message naming the offending option.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_TRUE(FilesIn(dir_ / "c").empty());
  // No case may leave an output behind in any of the three formats.
  for (const char* f : {"a.png", "a.pdf", "a.webp"}) EXPECT_FALSE(fs::exists(Path(f))) << f;
}

TEST_F(PrintTool, ScaleOneIsTheCardByteForByte) {
  for (const char* ext : {".bmp", ".png"}) {
    ASSERT_EQ(Run({"ana novak", "-o", Path(std::string("card") + ext)}).status, 0);
    // For both formats, an explicit --scale 1 must give the same bytes as leaving the scale out.
    ASSERT_EQ(Run({"ana novak", "--scale", "1", "-o", Path(std::string("one") + ext)}).status, 0);
    EXPECT_EQ(ReadBytes(Path(std::string("card") + ext)), ReadBytes(Path(std::string("one") + ext))) << ext;
  }
}

TEST_F(PrintTool, ScaleGivesThePictureThatManyTimesLarger) {
  // A scale of 3 makes the 700×525 card 2100×1575. Its pixels must equal RenderScaledCard exactly,
  // so the PNG must be lossless.
  ASSERT_EQ(Run({"ana", "--scale", "3", "-o", Path("big.png")}).status, 0);
  const auto png = DecodePng(ReadBytes(Path("big.png")));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 2100);
  EXPECT_EQ(png->height, 1575);
  const Canvas big = card::RenderScaledCard("ana", 3);
  EXPECT_EQ(png->pixels, std::vector<Colour>(big.pixels(), big.pixels() + big.width() * big.height()));
}

// A page's boxes as PDF text: [x0 y0 x1 y1].
std::vector<double> BoxOf(const std::string& pdf, const std::string& box) {
  // The pattern captures four numbers made of digits, minus signs and dots after the box's name.
  // If the box is absent the function returns an empty vector, which the size assertions then
  // report as a failure.
  const std::regex re("/" + box + " \\[([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\\]");
  std::smatch m;
  if (!std::regex_search(pdf, m, re)) return {};
  return {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

TEST_F(PrintTool, PagesHaveTheirPaperWithBleedAndTheSameNameGivesTheSameBytes) {
  // PDF units are 1/72 inch, so a 3 mm bleed is about 8.50 points and a 1/8 inch bleed is 9
  // points.
  constexpr double mm = 72 / 25.4, in = 72;
  const struct {
    const char* size;
    double width, height, bleed;
  } papers[] = {{"a6", 148 * mm, 105 * mm, 3 * mm}, {"a5", 210 * mm, 148 * mm, 3 * mm},
                {"5x7", 7 * in, 5 * in, in / 8}, {"4x6", 6 * in, 4 * in, in / 8}};
  for (const auto& p : papers) {
    SCOPED_TRACE(p.size);
    const std::string file = Path(std::string(p.size) + ".pdf");
    ASSERT_EQ(Run({"ana", "--print", p.size, "-o", file}).status, 0);
    const auto bytes = ReadBytes(file);
    const std::string pdf(bytes.begin(), bytes.end());
    const auto media = BoxOf(pdf, "MediaBox"), bleed = BoxOf(pdf, "BleedBox"), trim = BoxOf(pdf, "TrimBox");
    ASSERT_EQ(media.size(), 4u);
    // The bleed box must be the whole page, extending past the trim box by the bleed. The left
    // margin is trim[0] - media[0] and the top margin is media[3] - trim[3].
    EXPECT_EQ(bleed, media);
    ASSERT_EQ(trim.size(), 4u);
    EXPECT_NEAR(trim[2] - trim[0], p.width, 0.01);
    EXPECT_NEAR(trim[3] - trim[1], p.height, 0.01);
    EXPECT_NEAR(trim[0] - media[0], p.bleed, 0.001);
    EXPECT_NEAR(media[3] - trim[3], p.bleed, 0.001);
    EXPECT_NE(pdf.find("/Title (ana" + std::string(kGreetingText) + ")"), std::string::npos);
    EXPECT_EQ(pdf.find("Date"), std::string::npos);
  }
  ASSERT_EQ(Run({"ana", "--print", "a6", "-o", Path("again.pdf")}).status, 0);
  EXPECT_EQ(ReadBytes(Path("a6.pdf")), ReadBytes(Path("again.pdf")));
}

TEST_F(PrintTool, BatchOfPagesKeepsTheBatchGuarantees) {
  const std::string names = Write("names.txt", "ana\nbor\ncene\ndan\n");
  // Two shards make the whole list, each page as the single card makes it.
  ASSERT_EQ(Run({"--names", names, "-d", Path("all"), "--format", "pdf", "--print", "a6", "-q", "--shard", "0/2"}).status, 0);
  // The upper-case "PDF" must be accepted just like "pdf".
  ASSERT_EQ(Run({"--names", names, "-d", Path("all"), "--format", "PDF", "--print", "a6", "-q", "--shard", "1/2"}).status, 0);
  EXPECT_EQ(FilesIn(dir_ / "all"), (std::set<std::string>{"ana.pdf", "bor.pdf", "cene.pdf", "dan.pdf"}));
  ASSERT_EQ(Run({"bor", "--print", "a6", "-o", Path("bor.pdf")}).status, 0);
  // A page made in a batch must equal the single-card page for the same name.
  EXPECT_EQ(ReadBytes(Path("all/bor.pdf")), ReadBytes(Path("bor.pdf")));
  // --skip-existing leaves the pages there alone.
  Write("all/ana.pdf", "kept");
  fs::remove(dir_ / "all" / "dan.pdf");
  ASSERT_EQ(Run({"--names", names, "-d", Path("all"), "--format", "pdf", "--print", "a6", "-q", "--skip-existing"}).status, 0);
  EXPECT_EQ(SlurpText(dir_ / "all" / "ana.pdf"), "kept");
  EXPECT_TRUE(fs::exists(dir_ / "all" / "dan.pdf"));
}

// Every paper: at least 300 dots per inch over the whole bleed box, the
// rows cut off only where no ornament is, and the caption, short or as
// long as a name can be, inside the safe zone.
TEST(PrintLayout, EveryPaperKeepsResolutionOrnamentsAndCaption) {
  for (const card::Paper paper : {card::Paper::A6, card::Paper::A5, card::Paper::In5x7, card::Paper::In4x6}) {
    const card::PrintLayout l = card::LayoutFor(paper);
    SCOPED_TRACE(static_cast<int>(paper));
    EXPECT_GE(card::DotsPerInch(l), 300);
    EXPECT_LT(card::DotsPerInch(l), 600);  // the smallest scale that does it
    EXPECT_GE(l.crop_top, 0);
    EXPECT_LE(l.crop_top, (100 - 31) * l.scale);  // ornaments: centres 100 down, rims 30 around
    // The picture must run from crop_top to the bottom of the scaled 525 rows, so rows can only be
    // cut off the top.
    EXPECT_EQ(l.crop_top + l.picture_height, 525 * l.scale);
    // Stretched by less than a pixel to the page's shape.
    EXPECT_NEAR(l.picture_height, 700.0 * l.scale * l.height / l.width, 0.5);
    // The caption is checked with an empty name, an ordinary name and a 100-character name.
    for (const std::string& name : {std::string(), std::string("ana novak"), std::string(100, 'w')}) {
      const card::CaptionPlacement c = card::PlaceCaption(l, name + std::string(kGreetingText));
      // The safe zone is inset by bleed plus safe on the left, right and bottom. The shadow
      // reaches left of x, so the left edge checked is x - shadow.
      const double left = l.bleed + l.safe, right = l.width - l.bleed - l.safe, bottom = l.bleed + l.safe;
      EXPECT_GE(c.x - c.shadow, left - 1e-9) << name;
      EXPECT_LE(c.x + c.width, right + 1e-9) << name;
      EXPECT_GE(c.bottom, bottom - 1e-9) << name;
      // However long the name, the caption's size must stay above 3.
      EXPECT_GT(c.size, 3) << name;
    }
  }
}

}  // namespace
}  // namespace gc::cli

