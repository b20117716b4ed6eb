/*
 * Tests the web server's parts without running a server. It covers percent-decoding of URL text
 * and reading a card request's name and year query into a CardAsk, which carries status 400 and a
 * problem text when refused. It also covers a cache of card bytes kept within a byte budget, the
 * tag of card bytes, host and HTML checks for the page, and a file lookup that keeps paths inside
 * one folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "serve/card_ask.h"
#include "serve/card_cache.h"
#include "serve/card_page.h"
#include "serve/site_files.h"
#include "serve/url_text.h"

namespace gc::serve {
namespace {

// A lone %, a single hex digit or a non-hex digit makes the whole decode fail; hex digits count in
// either case, %00 gives a real NUL byte, and + becomes a space only when asked.
TEST(PercentDecode, EscapesPlusAndBrokenEscapes) {
  struct Case {
    const char* in;
    bool plus_is_space;
    std::optional<std::string> out;
  } cases[] = {
      {"ana+novak", true, "ana novak"},     {"ana+novak", false, "ana+novak"},
      {"ana%20novak", true, "ana novak"},   {"%41%6a%6A", true, "Ajj"},
      {"a%2Bb", true, "a+b"},               {"%00", true, std::string(1, '\0')},
      {"%", true, std::nullopt},            {"%4", true, std::nullopt},
      {"a%4", true, std::nullopt},          {"%g0", true, std::nullopt},
      {"%0g", true, std::nullopt},          {"", true, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in, c.plus_is_space), c.out) << c.in;
}

// A year must be 1 to 9999, written without sign or leading zeros and given at most once; other
// keys and bare keys are ignored. A name needs a letter and is refused for control or
// bidirectional characters, bad UTF-8 or broken escapes. Positions in the problem text count from
// 1.
TEST(CardAsk, NamesAndYearsAsTheCommandLineTakesThem) {
  struct Case {
    const char* name;
    const char* query;
    bool ok;
    int year;
    const char* problem_part;
  } cases[] = {
      {"ana+novak", "", true, kDefaultYear, ""},
      {"", "", true, kDefaultYear, ""},
      {"ana", "year=2025", true, 2025, ""},
      {"ana", "utm=x&year=9999&b", true, 9999, ""},
      {"ana", "year=1", true, 1, ""},
      {"ana", "year=0", false, 0, "from 1 to 9999"},
      {"ana", "year=012", false, 0, "leading zeros"},
      {"ana", "year=+12", false, 0, "without sign"},
      {"ana", "year=1&year=1", false, 0, "at most once"},
      {"2026", "", false, 0, "it has no letter"},
      {"%E2%80%AEana", "", false, 0, "U+202E (a bidirectional control) at position 1"},
      {"ana%0A", "", false, 0, "U+000A"},
      {"%FF", "", false, 0, "not valid UTF-8"},
      {"a%", "", false, 0, "percent-encoded"},
  };
  for (const auto& c : cases) {
    const CardAsk ask = ReadCardAsk(c.name, c.query);
    EXPECT_EQ(ask.ok, c.ok) << c.name << "?" << c.query;
    if (c.ok) {
      EXPECT_EQ(ask.year, c.year) << c.name << "?" << c.query;
    } else {
      EXPECT_EQ(ask.status, 400u);
      EXPECT_NE(ask.problem.find(c.problem_part), std::string::npos) << ask.problem;
    }
  }
  // With the third argument false, a year in the query is refused.
  EXPECT_FALSE(ReadCardAsk("ana", "year=2025", false).ok);
  // The name is given back decoded, with + as a space.
  EXPECT_EQ(ReadCardAsk("ana+novak", "").name, "ana novak");
}

// Zero-filled card bytes of the given size.
std::shared_ptr<const CardBytes> File(std::size_t size) { return MakeCardBytes(std::vector<std::uint8_t>(size), "x"); }

TEST(CardCache, DropsTheLeastRecentlyUsedAndStaysWithinItsBytes) {
  // The bookkeeping counts on top of the bytes, so a fourth 1000-byte file does not fit. Find
  // refreshes an entry, which is why b, not a, is dropped.
  CardCache cache(4500);  // three files of 1000 bytes and their bookkeeping
  cache.Insert("a", File(1000));
  cache.Insert("b", File(1000));
  cache.Insert("c", File(1000));
  ASSERT_NE(cache.Find("a"), nullptr);  // now b is the least recently used
  cache.Insert("d", File(1000));
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_NE(cache.Find("a"), nullptr);
  EXPECT_NE(cache.Find("c"), nullptr);
  EXPECT_NE(cache.Find("d"), nullptr);
  EXPECT_LE(cache.bytes(), 4500u);
  cache.Insert("huge", File(5000));  // larger than the whole cache: not kept, nothing dropped for it
  EXPECT_EQ(cache.Find("huge"), nullptr);
  EXPECT_EQ(cache.entries(), 3u);
  cache.Insert("a", File(10));  // replaced, not counted twice
  EXPECT_EQ(cache.entries(), 3u);
  EXPECT_EQ(cache.Find("a")->bytes.size(), 10u);
}

// The tag is the hex SHA-256 digest in double quotes, the way an HTTP entity tag is written.
TEST(CardBytes, TheTagIsTheSha256OfTheBytes) {
  const std::string abc = "abc";
  EXPECT_EQ(MakeCardBytes({abc.begin(), abc.end()}, "x")->etag,
            "\"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\"");
}

// A name, an IPv4 address or a bracketed IPv6 address may carry a port of digits. Spaces, quotes,
// angle brackets, slashes, @, a leading hyphen, an empty host or port, a six-digit port and
// letters in the port are refused.
TEST(CardPage, HostsThatCanStandInALinkAndEscapedText) {
  for (const char* good : {"localhost", "127.0.0.1:8080", "cards.example.org", "[::1]:80", "a-b.c"})
    EXPECT_TRUE(IsPlainHost(good)) << good;
  for (const char* bad : {"", "a b", "a\"b", "x><script>", "a:", "a:123456", "[::1", "[]", "a/b", "a@b", ":80",
                          "-a", "a:8o"})
    EXPECT_FALSE(IsPlainHost(bad)) << bad;
  // All five of <, >, ", ' and & are replaced.
  EXPECT_EQ(EscapeHtml("<a href=\"x\">'&'</a>"), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
}

TEST(SiteFiles, FindsFilesInsideTheFolderOnly) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent runs apart. secret.txt lies outside the served folder, and
  // link.txt inside it points there.
  const fs::path top = fs::temp_directory_path() / ("gc_site_" + std::to_string(::getpid()));
  fs::remove_all(top);
  fs::create_directories(top / "site" / "sub");
  std::ofstream(top / "site" / "index.html") << "i";
  std::ofstream(top / "site" / "sub" / "a.css") << "a";
  std::ofstream(top / "secret.txt") << "s";
  fs::create_symlink(top / "secret.txt", top / "site" / "link.txt");
  const SiteFiles site(top / "site");
  const fs::path root = site.root();
  // "/" gives index.html, and repeated slashes and escapes such as %2E are resolved before the
  // lookup.
  EXPECT_EQ(site.Find("/"), root / "index.html");
  EXPECT_EQ(site.Find("/sub/a.css"), root / "sub" / "a.css");
  EXPECT_EQ(site.Find("//sub//a%2Ecss"), root / "sub" / "a.css");
  // Links leading out, .. segments (escaped or not), folders, missing files, NUL bytes, paths
  // without a leading slash and broken escapes all find nothing.
  for (const char* outside : {"/link.txt", "/../secret.txt", "/sub/../../secret.txt", "/%2E%2E/secret.txt", "/sub",
                              "/missing", "/sub/a.css%00", "", "x", "/%zz"})
    EXPECT_EQ(site.Find(outside), std::nullopt) << outside;
  EXPECT_STREQ(SiteFiles::ContentType("x.css"), "text/css; charset=utf-8");
  // An empty folder path gives a site that is not present.
  EXPECT_FALSE(SiteFiles("").present());
  fs::remove_all(top);
}

}  // namespace
}  // namespace gc::serve
