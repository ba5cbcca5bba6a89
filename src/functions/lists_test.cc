#include <gtest/gtest.h>

#include <string>

#include "functions/test_support.h"
#include "functions/function_table.h"

namespace vesk {
namespace {

using testing::Call;
using testing::FakeSession;

TEST(Lists, Results) {
  const struct {
    const char* name;
    std::initializer_list<std::string_view> args;
    const char* result;
  } cases[] = {
      {"IF", {"1", "yes", "no"}, "yes"},
      {"IF", {"0", "yes", "no"}, "no"},
      {"IF", {"2", "a", "b"}, "?"},
      {"IF", {"x", "a", "b"}, "?"},
      {"IF", {"$1", "a", "b"}, "a"},  // any text whose integer reading is 1
      {"AIF", {"-2", "n", "z", "p"}, "n"},
      {"AIF", {"0.000001", "n", "z", "p"}, "z"},
      {"AIF", {"-0.000001", "n", "z", "p"}, "z"},
      {"AIF", {"3", "n", "z", "p"}, "p"},
      {"ARITHIF", {"-0.5", "n", "z", "p"}, "n"},
      {"AIF", {"x", "n", "z", "p"}, "?"},
      {"ARGS", {}, "0"},
      {"ARGS", {""}, "0"},
      {"ARGS", {"", ""}, "2"},
      {"ARGS", {"a", "b", "c"}, "3"},
      {"NTHARG", {"2", "a", "b", "c"}, "b"},
      {"PICKARG", {"3", "a", "b", "c"}, "c"},
      {"NTHARG", {"4", "a", "b", "c"}, ""},
      {"NTHARG", {"0", "a"}, ""},
      {"NTHARG", {"-1", "a"}, ""},
      {"NTHARG", {"1.5", "a"}, "?"},
      {"MAX", {"3", "10", "2"}, "10"},
      {"MIN", {"3", "10", "2"}, "2"},
      {"MAX", {"1.5", "2"}, "2"},
      {"MIN", {"1.5", "2"}, "1.5"},
      {"MAX", {"-1", "-5"}, "-1"},
      {"MAX", {"3", "10", "x"}, "x"},
      {"MIN", {"3", "10", "x"}, "10"},  // "10" < "3" < "x" byte by byte
      {"MAX", {"abc", "abd"}, "abd"},
      {"MIN", {"b", "B"}, "B"},
      {"MIN", {"ab", "abc"}, "ab"},          // a prefix is smaller
      {"MAX", {"a", "\xE9"}, "\xE9"},        // bytes compare unsigned
      {"MAX", {"x", "", "y"}, "y"},
      {"MIN", {"x", "", "y"}, ""},
      {"MAX", {"$10", "3"}, "3"},            // hexadecimal counts with its real reading 0
      {"MAX", {"$10", "-3"}, "0"},           // and is written as that reading
      {"MAX", {"7.0", "2"}, "7"},
      {"MAX", {"3000000000", "1"}, "3000000000"},
      // Nothing beyond the start of the numeric pass: the start is the result.
      {"MAX", {"-1.701e38"}, "-1.70000000000001566E+0038"},
      {"MIN", {"1.701e38"}, "1.70000000000001566E+0038"},
      // Beyond the last four arguments as well as among them.
      {"MAX", {"90", "5", "1", "2", "3", "4"}, "90"},
      {"MIN", {"5", "-90", "1", "2", "3", "4"}, "-90"},
      {"MAX", {"x", "5", "1", "2", "3", "4"}, "x"},
      {"MIN", {"5", "1", "2", "3", "4", "-7.5"}, "-7.5"},
      {"MAX", {"7.0", "1", "2", "3", "4"}, "7"},
      {"MAX", {"2.5", "1", "2", "0", "1"}, "2.5"},
      {"MIN", {"1", "x", "2", "3", "4", "5"}, "1"},  // a String before the last four
      {"TYPE", {}, "Null"},
      {"TYPE", {""}, "Null"},
      {"TYPE", {"1"}, "Boolean"},
      {"TYPE", {"42"}, "Integer"},
      {"TYPE", {"1.5"}, "Real"},
      {"TYPE", {"abc"}, "String"},
      {"TYPE", {"1", "2"}, "?"},
  };
  for (const auto& c : cases) {
    FakeSession f;
    std::string args;
    for (std::string_view a : c.args) args += "'" + std::string(a) + "' ";
    EXPECT_EQ(Call(f.session, c.name, c.args), c.result) << c.name << " " << args;
  }
}

}  // namespace
}  // namespace vesk
