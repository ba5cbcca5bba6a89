/*
 * Runs the DOS path text functions over tables of cases, with no host files involved. Most tests
 * walk an array that pairs input with the expected result and print the input on a mismatch, so a
 * new rule usually needs just a new row. The pattern tables go through the matcher twice, under
 * code page 437 and under UTF-8: the first expects the same answer from both, the second holds an
 * answer for each. The last test guards the matcher's running time.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(DosPath, DrivePrefix) {
  struct Case {
    const char* path;
    int drive;
  };
  // "@" and "[" are the ASCII neighbours of "A" and "Z", so they catch a letter range that is off
  // by one. In "CD:" the colon comes third, which makes it no prefix.
  const Case cases[] = {{"C:", 3},      {"c:\\x", 3}, {"a:", 1},  {"Z:y", 26},
                        {"", 0},        {"C", 0},     {"1:", 0},  {"\\C:", 0},
                        {"CD:", 0},     {"\xe4:", 0}, {"@:", 0},  {"[:", 0}};
  for (const Case& c : cases) EXPECT_EQ(DrivePrefix(c.path), c.drive) << c.path;
}

TEST(DosPath, SplitsIntoDriveDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
  };
  // The first "." of the last component splits it, hence ".OLD.TXT". A "." further left belongs to
  // the directory: "DIR.D\README" has no extension.
  const Case cases[] = {
      {"C:\\DOS\\FORMAT.COM", "C:", "\\DOS\\", "FORMAT", ".COM"},
      {"LETTER.OLD.TXT", "", "", "LETTER", ".OLD.TXT"},
      {"c:x.txt", "c:", "", "x", ".txt"},
      {"C:", "C:", "", "", ""},
      {"C:\\", "C:", "\\", "", ""},
      {"/usr/lib/libc.so.6", "", "/usr/lib/", "libc", ".so.6"},
      {"a\\b/c", "", "a\\b/", "c", ""},
      {"..", "", "", "", ".."},
      {"DIR.D\\README", "", "DIR.D\\", "README", ""},
      {".profile", "", "", "", ".profile"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    DosPathPieces p = SplitDosPath(c.path);
    // The pieces are string views, so these compare text and not pointers. The views stay valid
    // because they point into string literals.
    EXPECT_EQ(p.drive, c.drive) << c.path;
    EXPECT_EQ(p.directory, c.directory) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.extension, c.extension) << c.path;
  }
}

TEST(DosPath, AppliesDotsWithoutClimbingAboveTheRoot) {
  struct Case {
    const char* current;
    const char* path;
    std::vector<std::string> expected;
  };
  // Row seven step by step: from WORK, both "." are dropped, A is added, "." is dropped, B is
  // added and ".." takes B away, which leaves WORK, A. Surplus ".." at the root are ignored
  // without spoiling what follows, so "..\..\X" still gives X. Three dots are an ordinary name.
  const Case cases[] = {
      {"WORK", "LETTER.TXT", {"WORK", "LETTER.TXT"}},
      {"WORK\\SUB", "..", {"WORK"}},
      {"WORK\\SUB", "..\\..\\..\\..", {}},
      {"", "..\\..\\X", {"X"}},
      {"WORK", "\\DOS", {"DOS"}},
      {"WORK", "/DOS//UTIL/", {"DOS", "UTIL"}},
      {"WORK", ".\\.\\A\\.\\B\\..", {"WORK", "A"}},
      {"A\\B", "", {"A", "B"}},
      {"", "\\", {}},
      {"", "...", {"..."}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyDosPath(c.current, c.path), c.expected) << c.current << " + " << c.path;
}

TEST(DosPath, MatchesWildcardsAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README", true},
      {"*.*", "letter.txt", true},
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.*", ".profile", true},
      {"*.*", "archive.tar.gz", true},
      {"*", "README", true},
      {"*", "letter.txt", false},  // no "." in the pattern: no extension
      {"*.TXT", "letter.txt", true},
      {"*.TXT", "letter.txt.bak", false},
      {"LETTER.*", "Letter", true},
      {"L?TTER.TXT", "letter.txt", true},
      {"LETTER??.TXT", "letter.txt", true},  // "?" matches nothing at the end
      {"L??TER.TXT", "LTER.TXT", false},     // but not in the middle
      {"?", "", true},
      {"A*B.C", "AXXB.C", true},
      {"A*B.C", "AXXC.C", false},
      {"*B*.*", "abc.d", true},
      {"LETTER.TXT", "LETTER.TXT", true},
      {"letter.txt", "LETTER.TXT", true},
      {"LETTER.TXT", "LETTERS.TXT", false},
      {"M\xc3\xa4rz.txt", "m\xc3\xa4rz.TXT", true},
      {"M\xc3\x84RZ.txt", "m\xc3\xa4rz.TXT", false},  // only ASCII folds
      {"verylongname.text", "VeryLongName.Text", true},
      {"*.t?t", "a.txt", true},
      {"*.t?t", "a.tt", false},
  };
  // Rows here must hold under both code pages; one whose answer depends on the page belongs in the
  // next test.
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name, CodePage::k437), c.matches)
        << c.pattern << " against " << c.name;
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name, CodePage::kUtf8), c.matches)
        << c.pattern << " against " << c.name << " in UTF-8";
  }
}

// "?" is one character of the code page: a byte in code page 437, a whole
// UTF-8 sequence under UTF-8, where neither "?" nor "*" ends inside one.
TEST(DosPath, WildcardsCountCharactersOfTheCodePage) {
  struct Case {
    const char* pattern;
    const char* name;
    bool in437;
    bool inUtf8;
  };
  const Case cases[] = {
      {"?.txt", "\xc3\xbc.txt", false, true},            // "ü.txt"
      {"??.txt", "\xc3\xbc.txt", true, true},            // the second matches nothing
      {"a?c", "a\xe2\x82\xac" "c", false, true},          // "a€c"
      {"?", "\xe2\x82\xac", false, true},
      {"*??x", "\xe2\x82\xac" "x", true, false},          // one character before "x"
      {"*?x", "\xe2\x82\xac" "x", true, true},
      {"\xc3?", "\xc3\xa4", true, false},                // a lone lead byte is no "ä"
      {"\xc3\xa4*", "\xc3\xa4" "bc", true, true},
      {"x.?", "x.\xc3\xa4", false, true},
      {"??", "\xe2\x82", true, true},                     // a cut sequence: two characters
      {"?", "\xe2\x82", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name, CodePage::k437), c.in437)
        << c.pattern << " against " << c.name;
    EXPECT_EQ(MatchesDosPattern(c.pattern, c.name, CodePage::kUtf8), c.inUtf8)
        << c.pattern << " against " << c.name << " in UTF-8";
  }
}

TEST(DosPath, WildcardsAndCase) {
  EXPECT_TRUE(HasWildcards("*.TXT"));
  EXPECT_TRUE(HasWildcards("A?"));
  EXPECT_FALSE(HasWildcards("C:\\DOS\\FORMAT.COM"));
  EXPECT_TRUE(SameNameIgnoringCase("Work", "WORK"));
  EXPECT_FALSE(SameNameIgnoringCase("Work", "WORKS"));
  // These two bytes differ by 0x20, just as ASCII case pairs do, so folding without a range check
  // would wrongly call them equal.
  EXPECT_FALSE(SameNameIgnoringCase("\xe4", "\xc4"));
}

// A pattern full of stars must not take exponential time.
TEST(DosPath, ManyStarsMatchQuickly) {
  // The name has no "b", so the match must fail, and a matcher that retries each star's length
  // independently would try a huge number of combinations first. No time limit is set here: such a
  // matcher shows up as a test that does not finish.
  std::string pattern(100, '*');
  pattern += "b";
  std::string name(200, 'a');
  EXPECT_FALSE(MatchesDosPattern(pattern, name, CodePage::k437));
  EXPECT_FALSE(MatchesDosPattern(pattern, name, CodePage::kUtf8));
}

}  // namespace
}  // namespace vesk
