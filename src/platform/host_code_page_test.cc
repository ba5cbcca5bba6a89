// The code page the host settings take from the locale and VESK_CODEPAGE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/posix_platform.h"

namespace vesk {
namespace {

HostSettings ReadFrom(std::vector<std::string> entries) {
  std::vector<char*> env;
  for (std::string& e : entries) env.push_back(e.data());
  env.push_back(nullptr);
  return HostSettings::Read(env.data());
}

TEST(HostCodePage, FromTheLocaleAndTheSetting) {
  const CodePage k437 = CodePage::k437;
  const CodePage kUtf8 = CodePage::kUtf8;
  struct Case {
    std::vector<std::string> env;
    CodePage expected;
    bool noted;
  } cases[] = {
      {{}, k437, false},
      {{"LANG=C.UTF-8"}, kUtf8, false},
      {{"LANG=en_US.utf8"}, kUtf8, false},
      {{"LANG=de_DE.UTF8@euro"}, kUtf8, false},
      {{"LANG=de_DE.utf-8"}, kUtf8, false},
      {{"LANG=de_DE.ISO-8859-1"}, k437, false},
      {{"LANG=de_DE@euro"}, k437, false},
      {{"LANG=C"}, k437, false},
      {{"LANG=POSIX"}, k437, false},
      {{"LANG=UTF-8"}, k437, false},  // no codeset: not a UTF-8 locale
      // The first set of LC_ALL, LC_CTYPE, LANG decides; empty is unset.
      {{"LANG=C.UTF-8", "LC_ALL=C"}, k437, false},
      {{"LC_ALL=", "LC_CTYPE=C.UTF-8", "LANG=C"}, kUtf8, false},
      {{"LC_CTYPE=C", "LANG=C.UTF-8"}, k437, false},
      {{"LC_ALL=en_US.UTF-8", "LC_CTYPE=C"}, kUtf8, false},
      {{"LC_MESSAGES=C.UTF-8", "LANGUAGE=de.UTF-8"}, k437, false},
      // VESK_CODEPAGE overrides the locale.
      {{"LANG=C.UTF-8", "VESK_CODEPAGE=437"}, k437, false},
      {{"VESK_CODEPAGE=UTF-8", "LC_ALL=C"}, kUtf8, false},
      {{"VESK_CODEPAGE=utf8"}, kUtf8, false},
      {{"VESK_CODEPAGE="}, k437, false},
      // A value that cannot be used is ignored and noted.
      {{"VESK_CODEPAGE=850", "LANG=C.UTF-8"}, kUtf8, true},
      {{"VESK_CODEPAGE=cp437"}, k437, true},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const std::string& e : c.env) described += e + " ";
    HostSettings s = ReadFrom(c.env);
    EXPECT_EQ(s.codePage, c.expected) << described;
    ASSERT_EQ(s.notes.size(), c.noted ? 1u : 0u) << described;
    if (c.noted) {
      EXPECT_EQ(s.notes[0].rfind("VESK_CODEPAGE is not 437 or UTF-8: the locale's ", 0), 0u)
          << s.notes[0];
    }
  }
}

}  // namespace
}  // namespace vesk
