// The picture flow driven headless: start-up order, seeding from the name,
// and the save, with a scripted prompt, a fixed clock and a temporary folder.
#include "system/disk_files.h"
#include "core/flow/flow.h"
#include "core/flow/run_handler.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/base/bmp.h"
#include "core/base/rng.h"
#include "tests/app/flow_fixture.h"

namespace gc {
namespace {

namespace fs = std::filesystem;
using testing::FakeHost;

// The two prompt lines, st.t1 and st.t2, joined by '\r' as the prompt first asks them; a reopened
// prompt must start with this text.
const std::string kPrompt = "enter your name and surname\rany name as you write it, at most 100 characters";

// --- Seeding from the name ------------------------------------------------

struct SeedCase {
  const char* label;
  std::vector<std::string> answers;  // one per opening; beyond them: cancel
  // The exact number of times the prompt must open.
  int openings;
  double seed;
  std::string caption;    // the accepted name as the caption prints it
  std::string seed_form;  // what the seed is computed from
};

std::vector<SeedCase> SeedCases() {
  // a100 has 100 one-byte letters and is accepted, while a101 with 101 is refused. c100 has 100
  // two-byte letters folding to 'c', 200 bytes in all, and is accepted, while c101 is refused: the
  // limit counts characters, not bytes.
  const std::string a100(100, 'z'), a101(101, 'a');
  std::string c100, c101;  // 100 and 101 characters of two bytes
  for (int k = 0; k < 100; ++k) c100 += "\xC4\x8D";
  c101 = c100 + "\xC4\x8D";
  // Cases with two or three openings give refused answers first: too long, no letter, bad or
  // overlong UTF-8, NUL, tab or newline, a right-to-left override, a private-use character, or 8
  // MiB of 'a'. Each is followed by an accepted answer or by a cancel. "naa" sharing the seed of
  // "ana" shows that letter order does not change the seed, and the decomposed case shows that the
  // caption keeps the composed form.
  return {
      {"empty", {""}, 1, 4396645, "", ""},
      {"cancelled", {}, 1, 4396645, "", ""},
      {"ana", {"ana"}, 1, 4397584, "ana", "ana"},
      {"naa same as ana", {"naa"}, 1, 4397584, "naa", "naa"},
      {"a space b", {"a b"}, 1, 4397353, "a b", "a b"},
      {"spaces count", {"  a  "}, 1, 4396645 + 5 * (97 + 4 * 32) + 125, "  a  ", "  a  "},
      {"100 letters z", {a100}, 1, 6616645, a100, a100},
      {"capitals fold", {"Ana"}, 1, 4397584, "Ana", "ana"},
      {"accents fold", {"\xC3\xA1na"}, 1, 4397584, "\xC3\xA1na", "ana"},
      {"decomposed is composed", {"a\xCC\x81na"}, 1, 4397584, "\xC3\xA1na", "ana"},
      {"digits and marks drop", {"an-a 1"}, 1, 4396645 + 4 * (97 + 110 + 97 + 32) + 64, "an-a 1", "ana "},
      {"100 two-byte letters", {c100}, 1, 4396645 + 100 * 100 * 99 + 1000000, c100, std::string(100, 'c')},
      {"101 letters", {a101, "ana"}, 2, 4397584, "ana", "ana"},
      {"101 characters then cancel", {c101}, 2, 4396645, "", ""},
      {"no letter", {"2026", "ana"}, 2, 4397584, "ana", "ana"},
      {"invalid byte", {"an\xFF" "a", "ana"}, 2, 4397584, "ana", "ana"},
      {"overlong a", {"an\xC1\xA1", "ana"}, 2, 4397584, "ana", "ana"},
      {"NUL", {std::string("an\0a", 4), "ana"}, 2, 4397584, "ana", "ana"},
      {"tab and newline", {"a\tb", "a\nb", "ana"}, 3, 4397584, "ana", "ana"},
      {"right-to-left override", {"\xE2\x80\xAE" "ana", "ana"}, 2, 4397584, "ana", "ana"},
      {"private use", {"\xEE\x80\x80" "ana", "ana"}, 2, 4397584, "ana", "ana"},
      {"megabytes pasted", {std::string(8 << 20, 'a'), "a b"}, 2, 4397353, "a b", "a b"},
  };
}

TEST(SeedFromName, SeedTable) {
  for (const SeedCase& c : SeedCases()) {
    SCOPED_TRACE(c.label);
    // Each case gets its own host, so the answer script and the record of questions start fresh.
    FakeHost h(c.answers);
    Form1& f = *h.form;
    f.st.t1 = "enter your name and surname";
    f.st.t2 = "any name as you write it, at most 100 characters";
    // The generator is seeded and drawn first, so the state check below shows SeedFromName
    // replaces whatever state it had.
    f.rnd.Seed(1234.5f);
    f.rnd.Draw();

    SeedFromName(f);

    // An ASSERT, so that front() below is never read from an empty list.
    ASSERT_EQ(static_cast<int>(h.prompt.asked.size()), c.openings);
    EXPECT_EQ(h.prompt.asked.front(), kPrompt);
    // A refused answer is said why when the prompt opens again.
    for (std::size_t k = 1; k < h.prompt.asked.size(); ++k)
      EXPECT_EQ(h.prompt.asked[k].rfind(kPrompt + "\r\"", 0), 0u) << h.prompt.asked[k];
    EXPECT_EQ(f.st.seed, c.seed);
    EXPECT_EQ(f.st.seed, SeedOf(c.seed_form));
    // The caption keeps the accepted name as typed, while the seed comes from its folded form.
    EXPECT_EQ(f.st.t, c.caption);
    // dolz is the byte length of the folded form, and codes holds its bytes starting at index 1.
    EXPECT_EQ(f.st.dolz, static_cast<double>(c.seed_form.size()));
    for (size_t k = 0; k < c.seed_form.size(); ++k)
      EXPECT_EQ(f.st.codes[k + 1], static_cast<unsigned char>(c.seed_form[k]));

    // The clock-seeded state is gone: only reset(-1) and the seed count.
    Rng ref;
    // Reset(-1) and then Seed(seed), with nothing else, must give the same state and the same next
    // draw.
    ref.Reset(-1);
    ref.Seed(c.seed);
    EXPECT_EQ(f.rnd.state(), ref.state());
    EXPECT_EQ(f.rnd.Draw(), ref.Draw());
  }
}

// --- Start-up -------------------------------------------------------------

// Fakes that write every call into one log, so the order can be checked.
struct CallLog {
  std::vector<std::string> calls;
  // The position of the first call with this name, or -1 if it never happened; the tests compare
  // positions to check the order of calls.
  int Index(const std::string& name) const {
    for (size_t k = 0; k < calls.size(); ++k)
      if (calls[k] == name) return static_cast<int>(k);
    return -1;
  }
};

class LoggingClock final : public Clock {
 public:
  LoggingClock(CallLog& log, float seconds) : log_(log), seconds_(seconds) {}
  // Turns seconds since midnight into a reading on 1 January 2011: 43210.5 gives 12:00:10 with
  // 500000000 ns.
  LocalTime Now() override {
    log_.calls.push_back("clock.now");
    const int whole = static_cast<int>(seconds_);
    return {2011, 1, 1, whole / 3600, whole / 60 % 60, whole % 60,
            static_cast<int>((seconds_ - static_cast<float>(whole)) * 1e9f)};
  }

 private:
  CallLog& log_;
  float seconds_;
};

class LoggingFiles final : public Files {
 public:
  explicit LoggingFiles(CallLog& log) : log_(log) {}
  // Logs, then does the real disk work, so the start-up folder really exists afterwards.
  FileResult CreateFolder(const std::string& path) override {
    log_.calls.push_back("files.mkdir");
    return disk_.CreateFolder(path);
  }
  FileResult WriteFileAtomically(const std::string& path,
                                 const std::vector<std::uint8_t>& bytes) override {
    log_.calls.push_back("files.write");
    return disk_.WriteFileAtomically(path, bytes);
  }

 private:
  CallLog& log_;
  DiskFiles disk_;
};

class LoggingPrompt final : public Prompt {
 public:
  LoggingPrompt(CallLog& log, std::string answer) : log_(log), answer_(std::move(answer)) {}
  // Also checks that the prompt is placed at 500, 8700; every call gives the same answer.
  std::string Ask(const std::string&, int left, int top) override {
    log_.calls.push_back("prompt.ask");
    EXPECT_EQ(left, 500);
    EXPECT_EQ(top, 8700);
    return answer_;
  }
  void ShowMessage(const std::string&) override { log_.calls.push_back("prompt.message"); }

 private:
  CallLog& log_;
  std::string answer_;
};

class LoggingEvents final : public EventPump {
 public:
  explicit LoggingEvents(CallLog& log) : log_(log) {}
  void DoEvents() override { log_.calls.push_back("events"); }

 private:
  CallLog& log_;
};

// Members are built in declaration order: the log first, because each fake keeps a reference to
// it, and the form last, because it takes the fakes.
struct LoggingHost {
  LoggingHost(std::string name, float seconds, std::string folder_path)
      : clock(log, seconds), files(log), prompt(log, std::move(name)), events(log),
        form(std::make_unique<Form1>(Services{clock, events, prompt, files, folder_path})) {}
  CallLog log;
  LoggingClock clock;
  LoggingFiles files;
  LoggingPrompt prompt;
  LoggingEvents events;
  std::unique_ptr<Form1> form;
};

TEST(FormLoad, StepsRunInOrderAndSetTheGeometry) {
  testing::TempDir tmp;
  const std::string folder = (tmp.path() / "wimgx").string() + "/";
  LoggingHost h("ana", 43210.5f, folder);
  Form1& f = *h.form;
  // A non-default fill style and back colour are set before loading, so the check at the end shows
  // that Form_Load sets the back colour to 0.
  f.Picture1.fill_style = FillStyle::Transparent;
  f.surface.SetBackColor(0x123456);

  Form_Load(f);

  const CallLog& log = h.log;
  // Start-up order: the clock reading, then folder creation, then the single prompt.
  ASSERT_EQ(log.Index("clock.now"), 0);
  EXPECT_EQ(log.Index("files.mkdir"), 1);
  EXPECT_EQ(log.Index("prompt.ask"), 2);
  ASSERT_GT(log.Index("events"), 2);  // the picture is built after seeding
  const int asks = static_cast<int>(std::count(log.calls.begin(), log.calls.end(), "prompt.ask"));
  EXPECT_EQ(asks, 1);
  // The picture's own reading (its file name) comes after the seeding.
  const auto second_reading =
      std::find(log.calls.begin() + 1, log.calls.end(), std::string("clock.now"));
  ASSERT_NE(second_reading, log.calls.end());
  EXPECT_GT(second_reading - log.calls.begin(), 2);
  EXPECT_TRUE(fs::is_directory(folder));

  EXPECT_EQ(f.st.t1, "enter your name and surname");
  EXPECT_EQ(f.st.t2, "any name as you write it, at most 100 characters");
  EXPECT_EQ(f.st.sir, 700);
  EXPECT_EQ(f.st.vis, 525);
  EXPECT_EQ(f.st.polx, 6.0);
  EXPECT_EQ(f.st.poly, 4.5);
  EXPECT_EQ(f.st.dx, 58.333333333333336);
  EXPECT_EQ(f.st.dy, 58.333333333333336);
  EXPECT_EQ(f.st.t, "ana");
  EXPECT_EQ(f.st.seed, 4397584);
  EXPECT_EQ(f.surface.BackColor(), 0);
}

TEST(FormLoad, AnExistingFolderIsFineAndAMissingParentIsSkipped) {
  testing::TempDir tmp;
  const std::string folder = (tmp.path() / "wimgx").string() + "/";
  // The folder already exists, so creating it fails; start-up must still end with the name's seed.
  fs::create_directory(folder);
  LoggingHost existing("ana", 0, folder);
  Form_Load(*existing.form);
  EXPECT_EQ(existing.form->st.seed, 4397584);

  // A folder whose parents are missing cannot be made; start-up still sets the geometry and the
  // seed.
  LoggingHost unreachable("ana", 0, (tmp.path() / "no" / "such" / "wimgx").string() + "/");
  Form_Load(*unreachable.form);
  EXPECT_EQ(unreachable.form->st.sir, 700);
  EXPECT_EQ(unreachable.form->st.seed, 4397584);
}

// Everything the generator gives after start-up follows from the name: the
// reset and seed come before any draw of the ramp or the picture, whatever
// the clock said.
TEST(FormLoad, GeneratorIsSeededFromTheNameBeforeTheFirstDraw) {
  testing::TempDir tmp;
  const std::string folder = (tmp.path() / "wimgx").string() + "/";
  // Two clock readings far apart share one folder; only the name may decide the generator state
  // and the picture.
  LoggingHost morning("ana", 30000.25f, folder);
  LoggingHost evening("ana", 80000.75f, folder);
  Form_Load(*morning.form);
  Form_Load(*evening.form);
  const Form1& a = *morning.form;
  const Form1& b = *evening.form;

  Rng ref;
  // Seeding from the clock first imitates the start-up reading, which Reset(-1) must wipe out.
  ref.Seed(30000.25f);
  ref.Reset(-1);
  ref.Seed(4397584);
  while (ref.draws() < a.rnd.draws()) ref.Draw();
  EXPECT_EQ(a.rnd.state(), ref.state());
  EXPECT_GE(a.rnd.draws(), 1u + 3u);  // the reset's draw and the three discarded

  EXPECT_EQ(a.rnd.state(), b.rnd.state());
  EXPECT_EQ(a.rnd.draws(), b.rnd.draws());
  // Every pixel of the two 700 × 525 pictures must match.
  EXPECT_TRUE(std::equal(a.Picture1.pixels(), a.Picture1.pixels() + 700 * 525, b.Picture1.pixels()));
}

TEST(Handlers, RepeatWithTheSameNameRebuildsTheSamePicture) {
  FakeHost h({"ana", "ana"});
  Form1& f = *h.form;
  Form_Load(f);
  // The first picture, the generator state and the number of event pumps are kept to compare after
  // the rebuild.
  const std::vector<std::uint32_t> first(f.Picture1.pixels(), f.Picture1.pixels() + 700 * 525);
  const auto state = f.rnd.state();
  const int rows = h.events.calls;

  Command5_Click(f);

  EXPECT_EQ(h.prompt.asked.size(), 2u);
  EXPECT_EQ(f.rnd.state(), state);
  // The rebuild pumps events exactly as many times as the first build did.
  EXPECT_EQ(h.events.calls, 2 * rows);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), f.Picture1.pixels()));
}

TEST(Handlers, ExitOnlyAsksTheHostToEnd) {
  FakeHost h({"ana"});
  Form1& f = *h.form;
  Form_Load(f);
  const auto state = f.rnd.state();
  EXPECT_FALSE(f.end_requested);
  // Command2_Click only sets end_requested: no draws and no new prompt.
  Command2_Click(f);
  EXPECT_TRUE(f.end_requested);
  EXPECT_EQ(f.rnd.state(), state);
  EXPECT_EQ(h.prompt.asked.size(), 1u);
}

// --- Running a handler as a window does ----------------------------------

void Finishes(Form1&) {}
// One handler for each way a handler can end: returning, throwing ProgramEnd, setting
// end_requested, or throwing a RuntimeError.
void EndsTheProgram(Form1&) { throw ProgramEnd{}; }
void AsksToEnd(Form1& f) { f.end_requested = true; }
void Fails(Form1&) { throw RuntimeError(kErrSubscript, "Subscript out of range"); }

TEST(Handlers, RunAsAWindowDoesEndsOnlyOnExitOrFailure) {
  struct Case {
    const char* label;
    FormHandler handler;
    // The exit status RunHandler must return; nullopt means the program keeps running.
    std::optional<int> status;
    std::string reported;
  };
  const Case cases[] = {
      {"finishes", &Finishes, std::nullopt, ""},
      {"ended inside a picture", &EndsTheProgram, 0, ""},
      {"exit while idle", &AsksToEnd, 0, ""},
      {"failure", &Fails, 1, "Run-time error '9':\n\nSubscript out of range"},
  };
  for (const Case& c : cases) {
    FakeHost h;
    std::string reported;
    // The callback gets the RuntimeError and keeps the text RuntimeErrorText makes of it, which
    // stays empty unless the handler failed.
    const auto status = RunHandler(*h.form, c.handler, [&](const RuntimeError& e) { reported = RuntimeErrorText(e); });
    EXPECT_EQ(status, c.status) << c.label;
    EXPECT_EQ(reported, c.reported) << c.label;
  }
}

// --- Saving ---------------------------------------------------------------

std::vector<std::uint8_t> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> Entries(const fs::path& dir) {
  std::vector<fs::path> out;
  // Lists every entry of a folder, so a test can show that no temporary file is left.
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  return out;
}

class Save : public ::testing::Test {
 protected:
  // Fixes the picture's size and file name, paints it and creates the save folder, so each test
  // starts with a picture ready to save.
  void SetUp() override {
    Form1& f = *h.form;
    f.st.sir = 700;
    f.st.vis = 525;
    f.st.imeslike = "T20110101123456";
    Paint(1);
    ASSERT_EQ(f.os.files.CreateFolder(f.os.folder).number, 0);
  }
  // A picture with every pixel different, standing in for field, ornaments
  // and caption alike.
  void Paint(std::uint32_t salt) {
    std::uint32_t* p = h.form->Picture1.pixels();
    // Only the low 24 bits are kept, and the salt makes each save's picture different.
    for (std::uint32_t k = 0; k < 700u * 525u; ++k) p[k] = (k * 2654435761u + salt * 40503u) & 0xFFFFFF;
  }
  void ExpectFileHoldsPicture1(const fs::path& file) {
    const auto bmp = DecodeBmp(ReadFile(file));
    ASSERT_TRUE(bmp.has_value());
    ASSERT_EQ(bmp->width, 700);
    ASSERT_EQ(bmp->height, 525);
    const std::uint32_t* p = h.form->Picture1.pixels();
    // The decoded pixels must equal Picture1's, in the same order.
    for (size_t k = 0; k < bmp->pixels.size(); ++k)
      ASSERT_EQ(static_cast<std::uint32_t>(bmp->pixels[k]), p[k]) << "pixel " << k;
  }
  // The name the save must use: st.imeslike plus ".bmp" in the host's folder.
  fs::path Target() const { return fs::path(h.folder) / "T20110101123456.bmp"; }

  FakeHost h;
};

TEST_F(Save, FileHoldsPicture1AndTheCountersEndPastTheirLoops) {
  Form1& f = *h.form;
  EXPECT_EQ(SavePath(f), h.folder + "T20110101123456.bmp");
  SavePictureFile(f);
  ExpectFileHoldsPicture1(Target());
  // The counters end one past 700 columns and 525 rows.
  EXPECT_EQ(f.st.i, 701);
  EXPECT_EQ(f.st.j, 526);
  EXPECT_EQ(f.st.col, -1);  // the last read lies outside the canvas
  EXPECT_TRUE(h.prompt.messages.empty());
}

TEST_F(Save, ProgressMarkRestsAtTheEndOfTheStrip) {
  Form1& f = *h.form;
  SavePictureFile(f);
  const Canvas& s = f.surface;
  // In rows 560 to 566 of the strip, only columns 730 and 731 are white; columns 0 to 729 and
  // column 732 are black.
  for (int y = 560; y <= 566; ++y) {
    EXPECT_EQ(s.Point(730, y), 0xFFFFFF) << y;
    EXPECT_EQ(s.Point(731, y), 0xFFFFFF) << y;
    for (int x = 0; x < 730; ++x) ASSERT_EQ(s.Point(x, y), 0) << x << "," << y;
    EXPECT_EQ(s.Point(732, y), 0) << y;
  }
}

TEST_F(Save, SecondSaveReplacesTheFirst) {
  Form1& f = *h.form;
  SavePictureFile(f);
  Paint(2);
  SavePictureFile(f);
  // There is a single entry, so the file was replaced in place and no temporary file remains; its
  // bytes are the second picture.
  EXPECT_EQ(Entries(h.folder), std::vector<fs::path>{Target()});
  ExpectFileHoldsPicture1(Target());
}

TEST_F(Save, AMissingFolderIsMadeAgain) {
  // The folder is removed after SetUp: saving must make it again, with no message.
  fs::remove_all(h.folder);
  SavePictureFile(*h.form);
  ExpectFileHoldsPicture1(Target());
  EXPECT_TRUE(h.prompt.messages.empty());
}

// Tests run as root, so permissions do not stop a write; a folder that has
// become a regular file does.
TEST_F(Save, AnUnwritableFolderIsReportedAndTheProgramGoesOn) {
  Form1& f = *h.form;
  fs::remove_all(h.folder);
  { std::ofstream(fs::path(h.folder).parent_path()) << "not a folder"; }
  const std::vector<std::uint32_t> before(f.Picture1.pixels(), f.Picture1.pixels() + 700 * 525);

  // A regular file now sits at the folder's own path, so the save fails with ENOTDIR; the message
  // must name the path, the error number and its text.
  SavePictureFile(f);

  ASSERT_EQ(h.prompt.messages.size(), 1u);
  const std::string& m = h.prompt.messages[0];
  EXPECT_NE(m.find(SavePath(f)), std::string::npos) << m;
  EXPECT_NE(m.find(std::to_string(ENOTDIR)), std::string::npos) << m;
  EXPECT_NE(m.find(std::strerror(ENOTDIR)), std::string::npos) << m;
  // The picture is left untouched, and the file standing in the way keeps its bytes.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), f.Picture1.pixels()));
  EXPECT_EQ(f.st.i, 701);  // the copy and its mark ran to the end first
  EXPECT_EQ(f.surface.Point(731, 563), 0xFFFFFF);
  EXPECT_EQ(ReadFile(fs::path(h.folder).parent_path()), std::vector<std::uint8_t>({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'}));
}

// A disk that fills up mid-write: the file-size limit makes write() fail
// with EFBIG after part of the picture is out.
TEST_F(Save, AWriteFailingMidwayKeepsTheEarlierFile) {
  Form1& f = *h.form;
  SavePictureFile(f);
  const std::vector<std::uint8_t> earlier = ReadFile(Target());
  Paint(3);

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // With SIGXFSZ ignored, going past the limit makes write() return EFBIG instead of ending the
  // process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // 100000 bytes is far below what a 700 × 525 picture needs, so the write stops partway.
  small.rlim_cur = 100000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  SavePictureFile(f);
  // The limit and the signal handler are restored right after the save, before any assertion can
  // return early.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_NE(h.prompt.messages[0].find(std::strerror(EFBIG)), std::string::npos) << h.prompt.messages[0];
  // The failed save leaves the first file exactly as it was.
  EXPECT_EQ(ReadFile(Target()), earlier);
  EXPECT_EQ(Entries(h.folder), std::vector<fs::path>{Target()});  // no partial file left
}

}  // namespace
}  // namespace gc
