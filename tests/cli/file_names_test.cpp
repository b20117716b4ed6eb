// The files of a batch's cards: any name gives a file name every common file
// system takes, and no two names of one list share a file, not even on a
// file system that ignores case.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "cli/file_names.h"

namespace gc::cli {
namespace {

// Whether `s` is valid UTF-8 (shortest forms, no surrogates).
bool ValidUtf8(const std::string& s) {
  for (std::size_t k = 0; k < s.size();) {
    const auto b = static_cast<unsigned char>(s[k]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || k + n > s.size()) return false;
    char32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t pos = 1; pos < n; ++pos) {
      const auto t = static_cast<unsigned char>(s[k + pos]);
      if ((t & 0xC0) != 0x80) return false;
      c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[n] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return false;
    k += n;
  }
  return true;
}

// What Windows, macOS or Linux would refuse or change in a file name.
void ExpectSafe(const std::string& file, const std::string& why) {
  EXPECT_LE(file.size(), kMaxFileBytes) << why;
  EXPECT_TRUE(ValidUtf8(file)) << why;
  for (const unsigned char c : file) {
    EXPECT_TRUE(c >= 0x20 && c != 0x7F) << why;
    EXPECT_EQ(std::string(" /\\:*?\"<>|").find(static_cast<char>(c)), std::string::npos) << why << ": " << c;
  }
  EXPECT_NE(file.back(), '.') << why;
  std::string word = file.substr(0, file.find('.'));
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const std::set<std::string> devices = [] {
    std::set<std::string> d = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const std::string port : {"COM", "LPT"})
      for (const std::string n : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
        d.insert(port + n);
    return d;
  }();
  EXPECT_EQ(devices.count(word), 0u) << why << ": a Windows device";
}

TEST(CardFileName, ReplacesWhatFileSystemsRefuseAndKeepsTheRest) {
  const std::string han300 = [] {
    std::string s;
    for (int k = 0; k < 100; ++k) s += "\xE7\x8E\x8B";  // 王, three bytes each
    return s;
  }();
  const struct {
    std::string name, file;
  } cases[] = {
      // Names of a to z and spaces keep their file of old.
      {"ana novak", "ana_novak.png"},
      {" a  b ", "_a__b_.png"},
      {"", ".png"},
      // Case is kept; the list decides between "Ana" and "ana" (below).
      {"Ana", "Ana.png"},
      {"a/b", "a_b.png"},
      {"a:b", "a_b.png"},
      {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h.png"},
      {std::string("a\0b", 3), "a_b.png"},
      {"a\tb\r\n", "a_b__.png"},
      {"a\x7F" "b\xC2\x85" "c\xC2\x9F", "a_b_c_.png"},   // DEL, C1 controls
      {"a\xE2\x80\xA8" "b", "a_b.png"},                  // line separator
      {"ann\xE2\x80\xAEgnp.exe", "ann_gnp.exe.png"},     // right-to-left override
      {"a\xE2\x81\xA6" "b\xE2\x81\xA9", "a_b_.png"},     // isolates
      {"a\xFF" "b\xC3", "a_b_.png"},                     // invalid UTF-8, a byte each
      {"\xE2\x82", "__.png"},
      // Dots that end the name, which Windows would drop.
      {"x.", "x_.png"},
      {"x ", "x_.png"},
      {"x..", "x__.png"},
      {".", "_.png"},
      {"x. ", "x._.png"},
      {".hidden", ".hidden.png"},
      // Windows devices, whatever follows their first dot.
      {"CON", "CON_.png"},
      {"con", "con_.png"},
      {"con.txt", "con_.txt.png"},
      {"CON ", "CON_.png"},
      {"nul.tar.gz", "nul_.tar.gz.png"},
      {"Aux", "Aux_.png"},
      {"prn", "prn_.png"},
      {"com1", "com1_.png"},
      {"LPT9", "LPT9_.png"},
      {"com0", "com0_.png"},
      {"COM\xC2\xB9", "COM\xC2\xB9_.png"},
      {"lpt\xC2\xB3.x", "lpt\xC2\xB3_.x.png"},
      {"conin$", "conin$_.png"},
      {"CONOUT$", "CONOUT$_.png"},
      {"console", "console.png"},
      {"com10", "com10.png"},
      {"lpt", "lpt.png"},
      {"a.con", "a.con.png"},
      // Other scripts as they are.
      {"\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0 \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0",
       "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0_\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB0.png"},  // Анна Петрова
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E", "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E.png"},          // 王小明
      {"\xC4\x8D\xC5\xA1\xC5\xBE \xF0\x9F\x8E\x82", "\xC4\x8D\xC5\xA1\xC5\xBE_\xF0\x9F\x8E\x82.png"},  // čšž 🎂
      // Too long: cut at a character, tagged by the whole name, 255 bytes at most.
      {std::string(300, 'a'), std::string(242, 'a') + "~" + NameTag(std::string(300, 'a')) + ".png"},
      {std::string(242, 'a'), std::string(242, 'a') + ".png"},
      {std::string(251, 'a'), std::string(251, 'a') + ".png"},
      {std::string(252, 'a'), std::string(242, 'a') + "~" + NameTag(std::string(252, 'a')) + ".png"},
      {han300, han300.substr(0, 240) + "~" + NameTag(han300) + ".png"},
      {"con" + std::string(300, 'x'), "con" + std::string(239, 'x') + "~" + NameTag("con" + std::string(300, 'x')) + ".png"},
      {"con." + std::string(300, 'x'), "con_." + std::string(237, 'x') + "~" + NameTag("con." + std::string(300, 'x')) + ".png"},
  };
  for (const auto& c : cases) {
    const std::string file = CardFileName(c.name, Format::Png);
    EXPECT_EQ(file, c.file) << "name \"" << c.name << "\"";
    if (!c.name.empty()) ExpectSafe(file, c.name);
  }
  EXPECT_EQ(CardFileName("ana", Format::Bmp), "ana.bmp");
  EXPECT_EQ(CardFileName(std::string(300, 'a'), Format::Webp).size(), kMaxFileBytes);  // 241 + 9 + 5
}

TEST(CardFileName, EveryStringGivesASafeFileName) {
  // Bytes of every kind at every place, and names that end in each kind.
  const std::vector<std::string> pieces = {"a", " ", ".", "/", ":", "\x01", "\x7F", "\xC2\x85", "\xE2\x80\xAE",
                                           "\xFF", "\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC1\xA1",
                                           "\xE7\x8E\x8B", "\xF0\x9F\x8E\x82", "con", "COM\xC2\xB2"};
  for (const auto& a : pieces)
    for (const auto& b : pieces)
      for (const auto& c : pieces) {
        const std::string name = a + b + c;
        ExpectSafe(CardFileName(name, Format::Pdf), name);
        ExpectSafe(CardFileName(std::string(250, 'x') + name, Format::Pdf), name);
        ExpectSafe(CardFileName(std::string(249, 'x') + name + std::string(40, '\xFF'), Format::Pdf), name);
      }
}

TEST(CardFileName, TagIsFnv1aOfTheNameBytes) {
  // The published test vectors: the same tag on every machine.
  EXPECT_EQ(NameTag(""), "811c9dc5");
  EXPECT_EQ(NameTag("a"), "e40c292c");
  EXPECT_EQ(NameTag("foobar"), "bf9cf968");
}

TEST(FoldedFileName, FoldsCaseAsCaseInsensitiveFileSystemsDo) {
  const std::pair<std::string, std::string> same[] = {
      {"Ana.png", "ana.PNG"},
      {"\xC3\x80\xC3\x89\xC3\x96\xC3\x98\xC3\x9E", "\xC3\xA0\xC3\xA9\xC3\xB6\xC3\xB8\xC3\xBE"},  // ÀÉÖØÞ àéöøþ
      {"\xC4\x8C\xC5\xA0\xC5\xBD\xC4\x86\xC4\x90", "\xC4\x8D\xC5\xA1\xC5\xBE\xC4\x87\xC4\x91"},  // ČŠŽĆĐ čšžćđ
      {"\xC5\x81\xC5\x83\xC5\xB9\xC5\xBB\xC4\xBD", "\xC5\x82\xC5\x84\xC5\xBA\xC5\xBC\xC4\xBE"},  // ŁŃŹŻĽ łńźżľ
      {"\xC8\x98\xC8\x9A", "\xC8\x99\xC8\x9B"},                                                  // ȘȚ șț
      {"\xC7\x84\xC7\x85", "\xC7\x86\xC7\x86"},                                                  // Ǆǅ ǆǆ
      {"\xE1\xBA\xA0\xE1\xBB\xB8", "\xE1\xBA\xA1\xE1\xBB\xB9"},                                  // ẠỸ ạỹ
      {"\xC5\xB8", "\xC3\xBF"},                                                                  // Ÿ ÿ
      {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1"},  // ΣΟΦΙΑ σοφια
      {"\xCE\x86\xCE\x8F", "\xCE\xAC\xCF\x8E"},                                                  // ΆΏ άώ
      {"\xCF\x82", "\xCF\x83"},                                                                  // ς σ
      {"\xC2\xB5", "\xCE\xBC"},                                                                  // µ μ
      {"\xD0\x81\xD0\x90\xD0\xAF\xD0\x88", "\xD1\x91\xD0\xB0\xD1\x8F\xD1\x98"},                  // ЁАЯЈ ёаяј
      {"\xD2\x90\xD3\x98\xD3\x80", "\xD2\x91\xD3\x99\xD3\x8F"},                                  // ҐӘӀ ґәӏ
      {"\xD4\xB1", "\xD5\xA1"},                                                                  // Ա ա
      {"\xE1\x82\xA0", "\xE2\xB4\x80"},                                                          // Ⴀ ⴀ
      {"\xEF\xBC\xA1", "\xEF\xBD\x81"},                                                          // Ａ ａ
      {"Stra\xC3\x9F" "e", "STRASSE"},                                                           // ß
      {"\xE1\xBA\x9E", "ss"},                                                                    // ẞ
      {"\xC4\xB1", "I"},                                                                         // ı: Windows upper-cases it to I
      {"\xC4\xB0", "i"},                                                                         // İ
      {"\xE2\x84\xAA", "k"},                                                                     // kelvin sign
      {"\xC6\xA0\xC6\xAF\xC6\x8F", "\xC6\xA1\xC6\xB0\xC9\x99"},                                        // ƠƯƏ ơưə
  };
  for (const auto& [a, b] : same) EXPECT_EQ(FoldedFileName(a), FoldedFileName(b)) << a << " / " << b;
  const std::pair<std::string, std::string> distinct[] = {
      {"e", "\xC3\xA9"},                  // e é
      {"\xD0\xB8", "\xD0\xB9"},            // и й
      {"\xC5\x9B", "\xC5\x9F"},            // ś ş
      {"a_b", "a__b"},
      {"\xE7\x8E\x8B", "\xE7\x8E\x8C"},    // two Han characters
      {std::string("a\xFF", 2), "a\xFE"},  // stray bytes stay apart
  };
  for (const auto& [a, b] : distinct) EXPECT_NE(FoldedFileName(a), FoldedFileName(b)) << a << " / " << b;
}

TEST(KeySet, KeepsEveryKeyOnceAcrossGrowth) {
  // Keys alike in their low bits, and the key 0, which marks empty slots.
  KeySet set;
  for (std::uint64_t k = 0; k < 5000; ++k) EXPECT_TRUE(set.Insert(k << 40)) << k;
  for (std::uint64_t k = 0; k < 5000; ++k) EXPECT_FALSE(set.Insert(k << 40)) << k;
  EXPECT_TRUE(set.Insert(1));
  EXPECT_FALSE(set.Insert(1));
}

// The files a whole list gets, in order.
std::vector<std::string> FilesOf(const std::vector<std::string>& names) {
  CardFileNamer namer(Format::Png);
  std::vector<std::string> files;
  for (const auto& n : names) files.push_back(namer.Next(n));
  return files;
}

TEST(CardFileNamer, LaterNamesOfOneFileOnAFoldingFileSystemGetTheirTag) {
  const std::string long_a = std::string(300, 'a'), long_b = std::string(300, 'a') + "b";
  const std::vector<std::string> names = {
      "Ana", "ana", "ANA", "bor", "a/b", "a:b", "a b", "con", "CON", "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0",
      "\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", long_a, long_b, "ema"};  // Анна, анна
  const std::vector<std::string> expected = {
      "Ana.png",
      "ana~" + NameTag("ana") + ".png",
      "ANA~" + NameTag("ANA") + ".png",
      "bor.png",
      "a_b.png",
      "a_b~" + NameTag("a:b") + ".png",
      "a_b~" + NameTag("a b") + ".png",
      "con_.png",
      "CON_~" + NameTag("CON") + ".png",
      "\xD0\x90\xD0\xBD\xD0\xBD\xD0\xB0.png",
      "\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0~" + NameTag("\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0") + ".png",
      std::string(242, 'a') + "~" + NameTag(long_a) + ".png",
      std::string(242, 'a') + "~" + NameTag(long_b) + ".png",
      "ema.png",
  };
  EXPECT_EQ(FilesOf(names), expected);

  // A later name that is itself an earlier one's tagged file, and the
  // rare tag that is taken too: counted on from 2.
  const std::string tagged = "ana~" + NameTag("ana");
  EXPECT_EQ(FilesOf({"Ana", "ana", tagged}),
            (std::vector<std::string>{"Ana.png", tagged + ".png", tagged + "~" + NameTag(tagged) + ".png"}));
  const std::string x_tagged = "X~" + NameTag("X");
  EXPECT_EQ(FilesOf({"x", x_tagged, "X"}),
            (std::vector<std::string>{"x.png", x_tagged + ".png", x_tagged + "~2.png"}));
}

TEST(CardFileNamer, FilesOfAListAreDistinctOnceFoldedAndSafe) {
  // Many names that fold, replace or cut to the same file.
  std::vector<std::string> names;
  for (const std::string& base : {std::string("ana"), std::string(260, 'z'), std::string("con")})
    for (const std::string end : {"", " ", ".", "/", ":", "?", "A", "a", "\xC3\x80", "\xC3\xA0"})
      for (const std::string start : {"", "A", "a", " "}) names.push_back(start + base + end);
  const auto files = FilesOf(names);
  std::set<std::string> folded;
  for (std::size_t k = 0; k < files.size(); ++k) {
    ExpectSafe(files[k], names[k]);
    EXPECT_TRUE(folded.insert(FoldedFileName(files[k])).second) << files[k] << " given twice";
  }
  // The same list gives the same files.
  EXPECT_EQ(FilesOf(names), files);
}

}  // namespace
}  // namespace gc::cli
