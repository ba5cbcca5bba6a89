#include "platform/shell_environment.h"

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/env_block.h"

namespace vesk {
namespace {

using namespace std::string_literals;

TEST(ShellEnvironmentTest, TheBlockHoldsTheEnvironmentLessTheVeskSettings) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    uint32_t given;
    size_t size;  // 0: refused
  };
  // 5000 bytes as an entry, so 5002 with its own zero and the list's. Since 5000 + 512 exceeds
  // 4096, the free room is 5512 and the block 10514 bytes.
  const std::string longest = "L=" + std::string(4998, 'v');
  // An entry costs its length plus one zero, and the list one zero more: "A=1" needs 3 + 1 + 1 = 5
  // bytes, so 5 is accepted and 4 refused. The 62002-byte entry would ask for 62004 + 62514 bytes
  // and is capped at 65535; the 65535-byte one needs 65537 and fits no block.
  const Case cases[] = {
      // "A=1\0B=x y\0\0" takes 11 bytes; the default adds 4096 free ones.
      {"default", {"A=1", "B=x y", "VESK_SHELL_FD=9", "VESK_ENVSIZE="}, 0, 4107},
      {"given", {"A=1"}, 64, 64},
      {"exact fit", {"A=1"}, 5, 5},
      {"too small", {"A=1"}, 4, 0},
      // A variable longer than the default free room gets 512 bytes beyond it.
      {"room for a long variable", {longest}, 0, 5002 + 5000 + 512},
      {"at most 65535", {"A=" + std::string(62000, 'a')}, 0, 65535},
      {"too large for any block", {"A=" + std::string(65533, 'a')}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShellEnvironment shell;
    std::string problem;
    std::vector<std::string_view> environment(c.environment.begin(), c.environment.end());
    EXPECT_EQ(shell.Start(environment, c.given, &problem), c.size != 0);
    // The same from a C environment array.
    std::vector<std::string> texts = c.environment;
    // The array points into `texts`, a copy that can be written to because the parameter takes
    // plain char pointers. Start counts entries up to the null pointer, so leaving that out would
    // make it read past the array.
    std::vector<char*> array;
    for (std::string& e : texts) array.push_back(e.data());
    array.push_back(nullptr);
    ShellEnvironment fromArray;
    std::string arrayProblem;
    EXPECT_EQ(fromArray.Start(array.data(), c.given, &arrayProblem), c.size != 0);
    // Both forms of Start end in the same sizing step, so they must agree on the message as well
    // as on the outcome.
    EXPECT_EQ(arrayProblem, problem);
    if (c.size == 0) {
      // Both refusals, for a given size and for the largest possible block, contain these words.
      EXPECT_NE(problem.find("more than"), std::string::npos) << problem;
      continue;
    }
    EXPECT_EQ(shell.block().size(), c.size);
    EXPECT_EQ(fromArray.block(), shell.block());
  }
  ShellEnvironment shell;
  std::string problem;
  // The views are of string literals, so they outlive the temporary vector that carries them.
  ASSERT_TRUE(shell.Start({"A=1", "", "VESK_MASTER=m", "B=x y"}, 16, &problem));
  // The entries and their zeros take 4 + 6 = 10 bytes and six more zeros fill the block to 16. The
  // s suffix keeps the zeros inside the literal, which a plain C string would end at the first
  // one.
  EXPECT_EQ(shell.block(), "A=1\0B=x y\0\0\0\0\0\0\0"s);
}

// The walk in two steps hands every entry that begins with "L" or "V" to
// the settings' reader, and keeps all but the empty ones and the VESK_
// settings, wherever they stand among the others.
TEST(ShellEnvironmentTest, TakeHandsOverTheSettingsAndKeepsTheRest) {
  std::vector<std::string> texts = {"VESK_ENVSIZE=64", "LANG=C.UTF-8", "A=1", "VESK_DRIVE_D=/x",
                                    "", "VAR=2", "LC_ALL=", "B=3", "VESK_"};
  std::vector<char*> array;
  for (std::string& e : texts) array.push_back(e.data());
  array.push_back(nullptr);
  ShellEnvironment shell;
  std::vector<const char*> noticed;
  shell.Take(array.data(), &noticed);
  std::vector<std::string_view> handed(noticed.begin(), noticed.end());
  EXPECT_EQ(handed, (std::vector<std::string_view>{"VESK_ENVSIZE=64", "LANG=C.UTF-8",
                                                    "VESK_DRIVE_D=/x", "VAR=2", "LC_ALL=",
                                                    "VESK_"}));
  std::vector<std::string_view> kept(shell.original().begin(), shell.original().end());
  EXPECT_EQ(kept, (std::vector<std::string_view>{"LANG=C.UTF-8", "A=1", "VAR=2", "LC_ALL=", "B=3"}));
  std::string problem;
  ASSERT_TRUE(shell.Size(64, &problem));
  std::string entries = "LANG=C.UTF-8\0A=1\0VAR=2\0LC_ALL=\0B=3\0"s;
  EXPECT_EQ(shell.block(), entries + std::string(64 - entries.size(), '\0'));
}

TEST(ShellEnvironmentTest, ChangesBecomeQuotedCommandsClosedByTheMarker) {
  ShellEnvironment shell;
  std::string problem;
  ASSERT_TRUE(shell.Start({"KEEP=1", "CHANGE=old", "GONE=x", "Q=a=b", "lower=1"}, 128, &problem));
  std::string warnings;
  EXPECT_EQ(shell.Commands(&warnings), std::string(kShellDoneMarker));  // nothing changed
  // The second zero at the end closes the new list. Each entry tries one rule: a quote, a value
  // that held "=", a name differing only in case, characters a shell would expand, a line feed,
  // and a name no shell accepts.
  ASSERT_TRUE(shell.Write("KEEP=1\0CHANGE=it's\0Q=c\0LOWER=2\0NEW=$(x)`y`\\\n\0A.B=1\0\0"s));
  // Sets come first in the order written, then removals in the order received. KEEP has its old
  // value and yields nothing; A.B yields only a warning.
  EXPECT_EQ(shell.Commands(&warnings),
            "\\export CHANGE='it'\\''s'\n"
            "\\export Q='c'\n"
            "\\export LOWER='2'\n"
            "\\export NEW='$(x)`y`\\'\"$_vesk_nl\"''\n"
            "\\unset -v GONE\n"
            "\\unset -v lower\n"
            "# vesk: done\n");
  EXPECT_EQ(warnings, "vesk: warning: \"A.B\" is not a valid shell name: not applied\n");
  // One byte more than the 128-byte block: Write refuses before it changes anything.
  EXPECT_FALSE(shell.Write(std::string(129, 'x')));
}

TEST(ShellEnvironmentTest, ChangesBetweenTwoListsOfEntries) {
  struct Case {
    const char* what;
    std::vector<std::string_view> before, after;
    std::string commands, warnings;
  };
  // In the case where the first entry decides, both lists hold X=1 or X=9 in swapped order. Only
  // the leading entries are compared, 1 against 9, so one export comes out although no entry is
  // new.
  const Case cases[] = {
      {"the first entry of a name counts", {"X=1"}, {"X=1", "X=2"}, "", ""},
      {"removed", {"X=1", "X=2"}, {}, "\\unset -v X\n", ""},
      {"sets in the order of the new list, then removals in the old order",
       {"A=1", "B=2", "C=3", "D=4", "E=5"}, {"D=5", "Z=1", "B=2", "A=0"},
       "\\export D='5'\n\\export Z='1'\n\\export A='0'\n\\unset -v C\n\\unset -v E\n", ""},
      {"the first entry of a name decides on both sides", {"X=1", "X=9"}, {"X=9", "X=1"},
       "\\export X='9'\n", ""},
      {"names differing in case are other names", {"path=a"}, {"PATH=a"},
       "\\export PATH='a'\n\\unset -v path\n", ""},
      {"entries without a name are no variables", {"junk", "=v"}, {"odd", "=w"}, "", ""},
      {"names checked", {}, {"1X=1", "_x1=2", "A-B=3", "\x84=4"},
       "\\export _x1='2'\n",
       "vesk: warning: \"1X\" is not a valid shell name: not applied\n"
       "vesk: warning: \"A-B\" is not a valid shell name: not applied\n"
       "vesk: warning: \"\\x84\" is not a valid shell name: not applied\n"},
      {"bytes pass unchanged", {}, {"B=\x01\r\x1f\x80\xff"}, "\\export B='\x01\r\x1f\x80\xff'\n", ""},
      {"line feeds outside the quotes", {}, {"N=\n# vesk: done\n"},
       "\\export N=''\"$_vesk_nl\"'# vesk: done'\"$_vesk_nl\"''\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Warnings are appended, never cleared, so each case starts with its own string.
    std::string warnings;
    EXPECT_EQ(ShellChanges(c.before, c.after, &warnings), c.commands);
    EXPECT_EQ(warnings, c.warnings);
  }
}

// The changes between two lists are those the general comparison finds,
// whatever the lists hold: random lists over a few names and values, with
// names given twice and entries without a name, and lists that differ in
// a few places from one another; equal entries are sometimes the same
// text, sometimes copies.
TEST(ShellEnvironmentTest, ListChangesAgreeWithTheGeneralComparison) {
  // The fixed seed gives the same lists on every run, so a failing round can be repeated.
  std::mt19937 random(1);
  // Gives 0 to n - 1. n must not be 0, which is why the callers below check for an empty list
  // first.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string_view entries[] = {"A=1", "A=2", "B=1", "B=", "C=x=y", "C=3", "junk", "=v",
                                      "LONG=" "0123456789012345678901234567890123456789", "a=1"};
  std::vector<std::string> copies;
  // The lists view these strings, and growing the vector would move them and leave the views
  // dangling. A round adds at most 11 copies, and clear() keeps the capacity, so 64 is never
  // exceeded.
  copies.reserve(64);
  auto list = [&](int count) {
    std::vector<std::string_view> out;
    for (int k = 0; k < count; ++k) out.push_back(entries[pick(10)]);
    return out;
  };
  for (int round = 0; round < 20000; ++round) {
    copies.clear();
    std::vector<std::string_view> before = list(pick(12));
    // Starts as the very same views, which ListChanges can skip by pointer and length; the cases
    // below then disturb some of them.
    std::vector<std::string_view> after = before;
    switch (pick(4)) {
      case 0:  // unrelated lists
        after = list(pick(12));
        break;
      case 1: {  // an entry removed and others added at the end, as assignments do
        // With a name given twice this reaches the fallback: from A=1, A=2 to A=2, the A=2 entries
        // pair off while A=1 stays unpaired, so the general comparison must decide, and it reports
        // A set to 2.
        if (!after.empty()) after.erase(after.begin() + pick(static_cast<int>(after.size())));
        for (std::string_view e : list(pick(3))) after.push_back(e);
        break;
      }
      case 2:  // one entry changed by a byte
        if (!after.empty()) {
          size_t at = static_cast<size_t>(pick(static_cast<int>(after.size())));
          copies.emplace_back(after[at]);
          // The byte may fall anywhere. A=1 can become 2=1 (another name), A21 (no name) or A=2
          // (another value), and a byte that was already 2 leaves an equal copy.
          copies.back()[static_cast<size_t>(pick(static_cast<int>(after[at].size())))] = '2';
          after[at] = copies.back();
        }
        break;
      default:  // the same entries, some of them copies
        // Equal text at another address defeats the pointer comparison, so the bytes must be
        // compared; no change may be reported.
        for (std::string_view& e : after) {
          if (pick(2) == 0) continue;
          copies.emplace_back(e);
          e = copies.back();
        }
    }
    SCOPED_TRACE(::testing::PrintToString(before) + " -> " + ::testing::PrintToString(after));
    std::vector<VariableChange> fast = ListChanges(before, after);
    std::vector<VariableChange> full = VariableChanges(before, after);
    // Stops here on a mismatch, since the loop indexes both results by the length of one. The
    // order of the changes must agree too.
    ASSERT_EQ(fast.size(), full.size());
    for (size_t k = 0; k < fast.size(); ++k) {
      EXPECT_EQ(fast[k].name, full[k].name);
      EXPECT_EQ(fast[k].value, full[k].value);
      EXPECT_EQ(fast[k].removed, full[k].removed);
    }
  }
}

// A list that views its base changes as a vector of its entries would:
// random bases over a few names (given twice, in both cases, entries
// without a name), random removals, replacements and additions anywhere.
// After each step the list's entries, bytes in use, longest entry and the
// entries it finds by their first bytes are those of the vector, and its
// changes from the base are those the general comparison finds.
TEST(ShellEnvironmentTest, ListsThatViewTheirBaseChangeAsVectors) {
  std::mt19937 random(3);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  const std::string_view texts[] = {"A=1", "A=2", "a=1", "B=", "C=x=y", "junk", "=v",
                                    "LONG=" "0123456789012345678901234567890123456789"};
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string_view> base;
    for (size_t k = pick(9); k > 0; --k) base.push_back(texts[pick(8)]);
    std::string firsts;
    uint64_t listBytes = 0;
    size_t longestAt = 0;
    for (size_t i = 0; i < base.size(); ++i) {
      firsts += base[i][0];
      listBytes += base[i].size() + 1;
      if (base[i].size() > base[longestAt].size()) longestAt = i;
    }
    EntryList list(base, firsts.data(), listBytes, longestAt);
    std::vector<std::string_view> model = base;
    for (int step = 0; step < 5; ++step) {
      size_t op = pick(3);
      std::string_view text = texts[pick(8)];
      if (op == 0 && !model.empty()) {
        size_t at = pick(model.size());
        list.Remove(at);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (op == 1 && !model.empty()) {
        size_t at = pick(model.size());
        list.Replace(at, text);
        model[at] = text;
      } else {
        list.Append(text);
        model.push_back(text);
      }
      SCOPED_TRACE(::testing::PrintToString(base) + " -> " + ::testing::PrintToString(model));
      ASSERT_EQ(list.entries(), model);
      ASSERT_EQ(list.size(), model.size());
      uint64_t bytes = 1;
      size_t longest = 0;
      for (std::string_view e : model) {
        bytes += e.size() + 1;
        longest = std::max(longest, e.size());
      }
      ASSERT_EQ(list.used(), std::max<uint64_t>(bytes, 2));
      if (!model.empty()) {
        ASSERT_EQ(list[list.LongestAt()].size(), longest);
      }
      for (std::string_view starts : {"A", "Aa", "=", "x"}) {
        std::vector<size_t> found, expected;
        list.FindStartingWith(starts, &found);
        for (size_t i = 0; i < model.size(); ++i)
          if (starts.find(model[i][0]) != std::string_view::npos) expected.push_back(i);
        ASSERT_EQ(found, expected) << starts;
      }
      std::vector<VariableChange> full = VariableChanges(base, model);
      const char* const withAndWithout[] = {firsts.data(), nullptr};
      for (const char* baseFirsts : withAndWithout) {
        std::vector<VariableChange> fast = ListChanges(base, baseFirsts, list);
        ASSERT_EQ(fast.size(), full.size());
        for (size_t k = 0; k < fast.size(); ++k) {
          EXPECT_EQ(fast[k].name, full[k].name);
          EXPECT_EQ(fast[k].value, full[k].value);
          EXPECT_EQ(fast[k].removed, full[k].removed);
        }
      }
    }
  }
}

TEST(ShellEnvironmentTest, EveryLineIsOneWholeCommandWhateverTheValuesHold) {
  // Values of every byte but 0, each beside the marker's text: the only
  // line feeds are those that end the commands, so every line begins with
  // a command word and no line but the program's last one is the marker.
  std::vector<std::string> values;
  for (int c = 1; c < 256; ++c)
    values.push_back("V" + std::to_string(c) + "=" + std::string(1, static_cast<char>(c)) +
                     "\n# vesk: done\n'" + std::string(1, static_cast<char>(c)));
  // Taken only once `values` is complete, because a later push_back could move the strings.
  std::vector<std::string_view> after(values.begin(), values.end());
  std::string warnings;
  std::string commands = ShellChanges({}, after, &warnings);
  EXPECT_EQ(warnings, "");
  size_t lines = 0;
  for (size_t start = 0; start < commands.size(); ++lines) {
    size_t end = commands.find('\n', start);
    // Must stop the test: npos + 1 wraps to 0, and the loop would start over without end.
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(commands.compare(start, 9, "\\export V"), 0) << commands.substr(start, end - start);
    start = end + 1;
  }
  // 255 values give 255 lines; ShellChanges itself adds no marker.
  EXPECT_EQ(lines, values.size());
}

TEST(ShellEnvironmentTest, BatchLinesForCmd) {
  struct Case {
    const char* what;
    bool delayed;
    std::vector<std::string_view> before, after;
    std::string lines, warnings;
  };
  // A removal is a change with an empty value, so it passes the same checks and comes out as
  // "GONE=". Hence P%Q, which is only removed, still draws a warning, placed after those for the
  // sets. The name is checked before the value, so a change gets at most one warning.
  const Case cases[] = {
      {"set, changed and removed", false, {"KEEP=1", "CHANGE=old", "GONE=x"},
       {"KEEP=1", "CHANGE=new", "NEW= a b "}, "CHANGE=new\r\nNEW= a b \r\nGONE=\r\n", ""},
      // Everything cmd would parse stays as it is: `set` never parses it.
      {"cmd's special characters are data", false, {},
       {"V=a\"&echo INJ&\"%PATH%^!x!|<>)(;", "A&B\"=1", ";S=2", "/A=3"},
       "V=a\"&echo INJ&\"%PATH%^!x!|<>)(;\r\nA&B\"=1\r\n;S=2\r\n/A=3\r\n", ""},
      {"bytes of any code page pass", false, {}, {"U=\x84\x82\x81\xcd\xc3\xa4"},
       "U=\x84\x82\x81\xcd\xc3\xa4\r\n", ""},
      {"line ends cannot be held", false, {}, {"A=1\r", "B=\n=vesk: done", "C=ok"}, "C=ok\r\n",
       "vesk: warning: the value of \"A\" cannot be held by cmd: not applied\n"
       "vesk: warning: the value of \"B\" cannot be held by cmd: not applied\n"},
      {"names set cannot take", false, {"P%Q=1"}, {"C\x01=1", "X!Y=2"}, "X!Y=2\r\n",
       "vesk: warning: \"C\\x01\" is not a name cmd can set: not applied\n"
       "vesk: warning: \"P%Q\" is not a name cmd can set: not applied\n"},
      {"delayed expansion takes every !", true, {}, {"A=hi!", "X!Y=1", "B=^^"}, "B=^^\r\n",
       "vesk: warning: the value of \"A\" cannot be held by cmd: not applied\n"
       "vesk: warning: \"X!Y\" is not a name cmd can set: not applied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string warnings;
    EXPECT_EQ(BatchChanges(c.before, c.after, c.delayed, &warnings), c.lines);
    EXPECT_EQ(warnings, c.warnings);
  }
}

TEST(ShellEnvironmentTest, NoBatchLineButTheMarkerBeginsWithEquals) {
  // Values of every byte beside the marker's text: CR, LF and the zero
  // byte are refused, and every line that comes out is one whole change
  // that begins with its name, so no line is the marker.
  std::vector<std::string> values;
  // Starts at 0, unlike the shell sweep, to show that the zero byte is refused; std::string and
  // the views carry it by length.
  for (int c = 0; c < 256; ++c)
    values.push_back("V" + std::to_string(c) + "=" + std::string(1, static_cast<char>(c)) +
                     "=vesk: done" + std::string(1, static_cast<char>(c)));
  std::vector<std::string_view> after(values.begin(), values.end());
  std::string warnings;
  std::string lines = BatchChanges({}, after, false, &warnings);
  EXPECT_EQ(warnings,
            "vesk: warning: the value of \"V0\" cannot be held by cmd: not applied\n"
            "vesk: warning: the value of \"V10\" cannot be held by cmd: not applied\n"
            "vesk: warning: the value of \"V13\" cannot be held by cmd: not applied\n");
  size_t count = 0;
  for (size_t start = 0; start < lines.size(); ++count) {
    size_t end = lines.find("\r\n", start);
    // Must stop the test: npos + 2 wraps to 1, and the loop would go round again.
    ASSERT_NE(end, std::string::npos);
    std::string line = lines.substr(start, end - start);
    EXPECT_EQ(line.compare(0, 1, "V"), 0) << line;
    // The length 3 takes in the literal's own closing zero, so the search covers CR, LF and the
    // zero byte.
    EXPECT_EQ(line.find_first_of(std::string_view("\r\n", 3)), std::string::npos) << line;
    start = end + 2;
  }
  // 256 values less the three refused leave 253 lines.
  EXPECT_EQ(count, values.size() - 3);
  EXPECT_EQ(kBatchDoneMarker.substr(0, 1), "=");
}

}  // namespace
}  // namespace vesk
