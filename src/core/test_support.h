// Helpers for unit tests: a session on a fake platform and a guard that
// turns the program's end into a value.
#ifndef VESK_CORE_TEST_SUPPORT_H_
#define VESK_CORE_TEST_SUPPORT_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/fake/fake_platform.h"

namespace vesk::testing {

// A session on its own fake platform; the program name is "VESK".
struct FakeSession {
  FakeSession() : session(platform) { session.messages.Start("C:\\VESK.EXE"); }
  FakePlatform platform;
  Session session;
};

// Expects `r` to be the readings Classify gives `text`.
inline void ExpectReadingsOf(std::string_view text, const Readings& r) {
  Value expected = Classify(text);
  EXPECT_EQ(r.kind, expected.kind) << text;
  EXPECT_EQ(r.intValue, expected.intValue) << text;
  EXPECT_EQ(r.realValue.value(), expected.realValue.value()) << text;
  EXPECT_EQ(r.boolValue, expected.boolValue) << text;
}

// The first line of a text with its line end: a message line without the
// explanation written under it.
inline std::string FirstLine(std::string_view text) {
  return std::string(text.substr(0, text.find('\n') + 1));
}

// Runs `body`; the exit code when it ended the program, else nullopt.
inline std::optional<int> ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const FakeExit& e) {
    return e.code;
  }
  return std::nullopt;
}

}  // namespace vesk::testing

#endif  // VESK_CORE_TEST_SUPPORT_H_
