// greetcard-render run as a program, the way people and scripts run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/cli/helpers.h"
#include "greetcard_version.h"

namespace gc::cli {
namespace {

using card::CardInfo;
using card::DrawCardInfo;

namespace fs = std::filesystem;
using namespace testing;

struct Result {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

std::string Slurp(const fs::path& p) {
  const auto b = ReadBytes(p.string());
  return {b.begin(), b.end()};
}

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/greetcard-render-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool with `args` and no terminal, so no progress bar.
  Result Run(const std::vector<std::string>& args) {
    // Both capture files are shared by every run in a test; freopen with "w" truncates them, so
    // each Result holds only this run's output. For the status, exit(1) gives 1, and a child
    // killed by SIGINT (signal 2) gives 128 + 2 = 130.
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    const pid_t pid = Start(args, out, err);
    int ws = 0;
    ::waitpid(pid, &ws, 0);
    return {WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws), Slurp(out), Slurp(err)};
  }
  // Returns without waiting, so the caller must waitpid the child. The child sends its output to
  // the two files and clears the display variables so the tool finds no graphical display. Exit
  // code 99 means a redirect failed and 98 means execv itself failed.
  pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) _exit(99);
      // execv takes char* const[], so const_cast is needed; argv[0] is the tool's path and the
      // vector ends in nullptr as execv requires.
      std::vector<char*> argv{const_cast<char*>(GREETCARD_RENDER)};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::unsetenv("DISPLAY");
      ::unsetenv("QT_QPA_PLATFORM");
      ::unsetenv("WAYLAND_DISPLAY");
      ::execv(GREETCARD_RENDER, argv.data());
      // _exit rather than exit, so the forked copy does not flush stdio buffers or run exit
      // handlers inherited from the test process.
      _exit(98);
    }
    return pid;
  }
  // Always writes names.txt, so a later call replaces the earlier list; binary mode keeps "\r\n"
  // bytes exactly as given.
  std::string WriteNames(const std::string& content) {
    const fs::path p = dir_ / "names.txt";
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  // Every regular file in `d`, by name.
  static std::set<std::string> Files(const fs::path& d) {
    // Gives an empty set when `d` is missing or not a directory, so callers can poll a folder the
    // tool has not made yet.
    std::set<std::string> out;
    if (fs::is_directory(d))
      for (const auto& e : fs::directory_iterator(d)) out.insert(e.path().filename().string());
    return out;
  }

  // A fresh folder under /tmp made by SetUp and removed whole, with every card and log in it, by
  // TearDown.
  fs::path dir_;
};

TEST_F(RenderTool, BmpAndPngCardsAreThePictureTheWindowShows) {
  for (const auto& name : NamesWithDifferentBrushes(2)) {
    SCOPED_TRACE(name);
    // The same two paths are reused for each name, so each pass overwrites the last one's cards;
    // the upper-case ".PNG" must still be taken as PNG.
    const std::string bmp = (dir_ / "card.bmp").string(), png = (dir_ / "card.PNG").string();
    ASSERT_EQ(Run({name, "-o", bmp}).status, 0);
    const Result r = Run({name, "--output", png});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto bmp_bytes = ReadBytes(bmp), png_bytes = ReadBytes(png);
    ASSERT_GT(png_bytes.size(), 8u);
    // Offset 25 is the IHDR colour type: 8 signature + 4 length + 4 type + 4 width + 4 height + 1
    // bit depth. Offset 28 in the BMP is the bit count: 14 file header + 14 into the info header.
    EXPECT_EQ(png_bytes[25], 2) << "PNG colour type: 8-bit RGB, no alpha";
    EXPECT_EQ(bmp_bytes[28], 24) << "BMP bits per pixel";
    const auto expected = FlowPicture(name);
    EXPECT_TRUE(DecodeCard(bmp_bytes) == expected);
    EXPECT_TRUE(DecodeCard(png_bytes) == expected);
  }
}

TEST_F(RenderTool, InfoPrintsTheParametersAsRoundTrippingJson) {
  const std::string name = NamesWithDifferentBrushes(2).at(1);
  const Result r = Run({"--info", name});
  ASSERT_EQ(r.status, 0) << r.err;
  const CardInfo info = DrawCardInfo(name);
  // rfind at position 0 is a starts-with test: the JSON must open with the name, its seed form and
  // then the seed.
  EXPECT_EQ(r.out.rfind("{\"name\": \"" + name + "\", \"seed_form\": \"" + name + "\", \"seed\": ", 0), 0u) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
  const std::pair<const char*, double> fields[] = {
      {"seed", info.seed}, {"tip1", info.tip1}, {"tip2", info.tip2}, {"tip3", info.tip3},
      {"pozic0", info.pozic0}, {"fi0", info.fi0}, {"r0", info.r0}, {"fak1", info.fak1},
      {"fak2", info.fak2}, {"fak3", info.fak3}, {"rr", info.rr}, {"nac", info.nac}};
  for (const auto& [key, value] : fields) {
    const std::string tag = std::string("\"") + key + "\": ";
    const auto at = r.out.find(tag);
    ASSERT_NE(at, std::string::npos) << key;
    // Parses the number right after the key and compares it exactly, so the printed text must
    // round-trip to the very same double.
    EXPECT_EQ(std::strtod(r.out.c_str() + at + tag.size(), nullptr), value) << key;
  }
  // A name with no letter is rejected with status 1, not the usage status 2.
  EXPECT_EQ(Run({"--info", "2026"}).status, 1);
  // Both forms of a name beyond a to z.
  EXPECT_EQ(Run({"--info", "Jose\xCC\x81 N"}).out.rfind("{\"name\": \"Jos\xC3\xA9 N\", \"seed_form\": \"jose n\", ", 0), 0u);
}

TEST_F(RenderTool, BatchRendersTheValidNamesOnceAndReportsTheRest) {
  const std::string names = WriteNames(
      "ana\r\n"
      "\n"
      "bojan novak\n"
      "a\tb\n"
      "ana\n"
      "   \n"
      "2026\n"
      "Jose\xCC\x81\n" +  // decomposed: the file and the repeat go by the composed form
      std::string(101, 'z') + "\n" +
      "zala\n"
      "Jos\xC3\xA9");
  const fs::path out = dir_ / "new" / "cards";
  // The folder "new/cards" does not exist yet, so the tool must create both levels.
  const Result r = Run({"--names", names, "-d", out.string(), "-j", "2"});
  // Status 1 because some lines were rejected even though four cards were made.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Files(out), (std::set<std::string>{"ana.bmp", "bojan_novak.bmp", "Jos\xC3\xA9.bmp", "zala.bmp"}));
  for (const char* problem : {"line 4: \"a\\u{0009}b\": character U+0009 (a control character) at position 2",
                              "line 7: \"2026\": it has no letter", "line 9: ", "too long",
                              "line 5: \"ana\" repeats line 1", "line 11: \"Jos\xC3\xA9\" repeats line 8"})
    EXPECT_NE(r.err.find(problem), std::string::npos) << problem << "\n" << r.err;
  EXPECT_TRUE(DecodeCard(ReadBytes((out / "bojan_novak.bmp").string())) == FlowPicture("bojan novak"));
}

TEST_F(RenderTool, TwoWorkersWriteTheSameFilesAsOne) {
  std::string list;
  // Appending " x" gives four two-word names, so the file names hold an underscore too.
  for (const auto& name : NamesWithDifferentBrushes(4)) list += name + " x\n";
  const std::string names = WriteNames(list);
  for (const char* jobs : {"1", "2"}) {
    const Result r = Run({"--names", names, "-d", (dir_ / jobs).string(), "-j", jobs, "--format", "png"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const auto one = Files(dir_ / "1");
  ASSERT_EQ(one.size(), 4u);
  EXPECT_EQ(Files(dir_ / "2"), one);
  // The cards made by one worker and by two must match byte for byte.
  for (const auto& f : one) EXPECT_TRUE(ReadBytes((dir_ / "1" / f).string()) == ReadBytes((dir_ / "2" / f).string())) << f;
}

TEST_F(RenderTool, UnwritableOutputsFailCleanly) {
  const fs::path plain = dir_ / "plain-file";
  std::ofstream(plain) << "x";
  const std::string names = WriteNames("ana\nzala\n");

  // A single card under a regular file: the path, the reason, no file.
  const std::string target = (plain / "ana.bmp").string();
  Result r = Run({"ana", "-o", target});
  EXPECT_EQ(r.status, 1);
  // "Not a directory" is the ENOTDIR message, reported together with the path the tool was given.
  EXPECT_NE(r.err.find(target + ": Not a directory"), std::string::npos) << r.err;

  // A batch folder under a regular file.
  r = Run({"--names", names, "-d", (plain / "cards").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find((plain / "cards").string()), std::string::npos) << r.err;
  // The regular file under which the folder was asked for must be left as it was.
  EXPECT_EQ(Slurp(plain), "x");

  // One card's place taken by a folder: the other cards are still made, and
  // no temporary file is left behind.
  const fs::path cards = dir_ / "cards";
  fs::create_directories(cards / "ana.bmp");
  r = Run({"--names", names, "-d", cards.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write " + (cards / "ana.bmp").string()), std::string::npos) << r.err;
  // The set still lists "ana.bmp" because Files counts the folder too; anything else would be a
  // leftover temporary file.
  EXPECT_EQ(Files(cards), (std::set<std::string>{"ana.bmp", "zala.bmp"}));
  EXPECT_TRUE(fs::is_directory(cards / "ana.bmp"));

  // A names file that cannot be read.
  EXPECT_EQ(Run({"--names", (dir_ / "missing.txt").string(), "-d", cards.string()}).status, 1);
  // A directory given as the names file cannot be read as a list, so the run fails with 1.
  EXPECT_EQ(Run({"--names", dir_.string(), "-d", cards.string()}).status, 1);
}

TEST_F(RenderTool, UsageErrorsExitWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"ana"},
      {"ana", "-o", "card.jpg"},
      {"ana", "-o", "card"},
      {"--names", "x.txt"},
      {"--names", "x.txt", "-d", "out", "-j", "0"},
      {"--names", "x.txt", "-d", "out", "--format", "gif"},
      {"--names", "x.txt", "-d", "out", "ana"},
      {"--info"},
      {"--info", "ana", "-o", "card.bmp"},
      {"ana", "-o", "card.bmp", "-j", "2"},
      {"--frobnicate"},
  };
  for (const auto& args : cases) {
    std::string shown;
    // Joins the arguments into a text that failure messages print, to show which case failed.
    for (const auto& a : args) shown += a + " ";
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_NE(r.err, "") << shown;
  }
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--names"), std::string::npos);
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // GREETCARD_VERSION is a string macro, joined to the literals at compile time.
  EXPECT_EQ(version.out, "greetcard-render " GREETCARD_VERSION "\n");
}

TEST_F(RenderTool, SkipExistingRendersOnlyWhatIsMissing) {
  const std::string names = WriteNames("ana\nzala\nbojan\n");
  const fs::path cards = dir_ / "cards";
  ASSERT_EQ(Run({"--names", names, "-d", cards.string(), "-q"}).status, 0);
  const auto zala = ReadBytes((cards / "zala.bmp").string());
  // Leaves one card missing and one replaced by other bytes, so the second run shows which files
  // it skips.
  fs::remove(cards / "zala.bmp");
  std::ofstream(cards / "ana.bmp") << "kept";
  const Result r = Run({"--names", names, "-d", cards.string(), "--skip-existing"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(cards / "ana.bmp"), "kept");
  // The remade zala card must match the first run's bytes exactly.
  EXPECT_TRUE(ReadBytes((cards / "zala.bmp").string()) == zala);
}

// Names of a to z and spaces keep their file names, but for the four that
// Windows takes for devices whatever the extension; --skip-existing looks
// for the same files.
TEST_F(RenderTool, BatchFileNamesAreTheNamesMadeSafe) {
  // Lines with a leading or trailing space, and the device names con, nul and aux, each need a
  // safe file name. "nul x" is not a device name as a whole, so it only gets its space replaced.
  const std::string names = WriteNames("con\n ana\nana \nnul x\naux\n");
  const fs::path cards = dir_ / "cards";
  const Result r = Run({"--names", names, "-d", cards.string(), "-q"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Files(cards), (std::set<std::string>{"con_.bmp", "_ana.bmp", "ana_.bmp", "nul_x.bmp", "aux_.bmp"}));
  EXPECT_TRUE(DecodeCard(ReadBytes((cards / "con_.bmp").string())) == FlowPicture("con"));
  std::ofstream(cards / "con_.bmp") << "kept";
  fs::remove(cards / "aux_.bmp");
  const Result again = Run({"--names", names, "-d", cards.string(), "--skip-existing", "-q"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(Slurp(cards / "con_.bmp"), "kept");
  // Still five files: aux_.bmp is made again and con_.bmp is kept as found.
  EXPECT_EQ(Files(cards).size(), 5u);
}

TEST_F(RenderTool, InterruptedCardSaysSoAndWritesNothing) {
  // A long animation, so that the interrupt comes while it is being made.
  const fs::path out = dir_ / "long.webp";
  const pid_t pid =
      Start({"ana", "-o", out.string(), "--animate", "--duration", "30", "--fps", "30"}, dir_ / "o", dir_ / "e");
  // 30 seconds at 30 frames per second is 900 frames, long enough that the interrupt half a second
  // in comes mid-render.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ::kill(pid, SIGINT);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  // The tool must catch SIGINT and exit with 130 itself rather than be killed by the signal.
  ASSERT_TRUE(WIFEXITED(ws)) << "ended by signal " << WTERMSIG(ws);
  EXPECT_EQ(WEXITSTATUS(ws), 130) << Slurp(dir_ / "e");
  EXPECT_NE(Slurp(dir_ / "e").find("interrupted"), std::string::npos) << Slurp(dir_ / "e");
  // Start writes only "o" and "e" here, so any third entry would be the card or a temporary file.
  EXPECT_EQ(Files(dir_).size(), 2u) << "only the two logs";  // neither the card nor a temporary file
}

TEST_F(RenderTool, InterruptedBatchLeavesOnlyCompleteCards) {
  std::string list;
  // 26 × 3 = 78 names "a a" to "z c", each saved as a 7-character file such as "a_a.bmp".
  for (char a = 'a'; a <= 'z'; ++a)
    for (char b = 'a'; b <= 'c'; ++b) list += std::string{a, ' ', b} + "\n";
  const std::string names = WriteNames(list);
  const fs::path cards = dir_ / "cards";
  const pid_t pid = Start({"--names", names, "-d", cards.string(), "-j", "2"}, dir_ / "o", dir_ / "e");
  // Interrupt once the first card is there, while others are in progress.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  bool seen = false;
  // Polls every 5 ms, for up to two minutes, until some finished ".bmp" card appears.
  while (!seen && std::chrono::steady_clock::now() < deadline) {
    for (const auto& f : Files(cards)) seen = seen || (f.size() > 4 && f.substr(f.size() - 4) == ".bmp");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(seen);
  ::kill(pid, SIGINT);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  ASSERT_TRUE(WIFEXITED(ws)) << "ended by signal " << WTERMSIG(ws);
  EXPECT_EQ(WEXITSTATUS(ws), 130) << Slurp(dir_ / "e");
  EXPECT_NE(Slurp(dir_ / "e").find("interrupted"), std::string::npos);
  const auto files = Files(cards);
  // Fewer than 78 cards shows the interrupt came before the batch could finish.
  EXPECT_LT(files.size(), 78u);
  for (const auto& f : files) {
    ASSERT_EQ(f.size(), 7u) << "not a card: " << f;  // "x_y.bmp"; temporary files have a suffix
    // Every card left must decode to the full 700 × 525 pixels.
    EXPECT_EQ(DecodeCard(ReadBytes((cards / f).string())).size(), 700u * 525u) << f;
  }
}

}  // namespace
}  // namespace gc::cli
