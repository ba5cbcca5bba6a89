// Helpers for the function tests: pushing call arguments as the parser
// does, and tables of calls with the texts they must give.
#ifndef VESK_FUNCTIONS_TEST_SUPPORT_H_
#define VESK_FUNCTIONS_TEST_SUPPORT_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/test_support.h"
#include "functions/function_table.h"

namespace vesk::testing {

// Calls function `name` with the arguments as the parser would push them.
inline std::string Call(Session& s, std::string_view name,
                        std::initializer_list<std::string_view> args) {
  for (std::string_view a : args) s.arguments.Push(a);
  return EvaluateFunction(s, FindFunction(name), static_cast<int>(args.size()));
}

// One row of a function table test: a call and the text it must give.
struct CallCase {
  std::string name;
  std::vector<std::string> args;
  std::string expected;
};

// Runs the call and empties the stack.
inline std::string CallAndClear(Session& s, const CallCase& c) {
  for (const std::string& a : c.args) s.arguments.Push(a);
  std::string result =
      EvaluateFunction(s, FindFunction(c.name), static_cast<int>(c.args.size()));
  s.arguments.Clear();
  return result;
}

// "NAME('a', 'b')" for failure messages.
inline std::string DescribeCall(const CallCase& c) {
  std::string d = c.name + "(";
  for (size_t i = 0; i < c.args.size(); ++i) d += (i ? ", '" : "'") + c.args[i] + "'";
  return d + ")";
}

inline void RunCallTable(Session& s, const std::vector<CallCase>& table) {
  for (const CallCase& c : table) EXPECT_EQ(CallAndClear(s, c), c.expected) << DescribeCall(c);
}

}  // namespace vesk::testing

#endif  // VESK_FUNCTIONS_TEST_SUPPORT_H_
