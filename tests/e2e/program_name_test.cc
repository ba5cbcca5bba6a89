// The name a program file is started by is the name it reports: a symbolic
// link gives the program a second name, as a copy would, while the
// directory in its own path stays where the executable really is.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e_util.h"

namespace vesk::e2e {
namespace {

namespace fs = std::filesystem;

// An absolute host directory as the program shows it on drive C: (mapped to
// "/"): upper case, "\" separators, at most 67 characters.
std::string DosDirectory(const fs::path& dir) {
  std::string dos = "C:";
  for (char c : dir.string()) dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  dos += '\\';
  return dos.substr(0, 67);
}

TEST(ProgramName, ASymbolicLinkGivesTheProgramItsName) {
  TempDir dir;
  fs::path binary = fs::canonical(VeskBinary());
  fs::create_symlink(binary, dir.path() + "/setit");
  RunOptions o;
  o.program = dir.path() + "/setit";

  o.args = {"-en", "X=1"};
  RunResult r = RunVeskWith(o);
  EXPECT_EQ(r.err, "SETIT: Error: Combined options not allowed! Type SETIT -h/-H for help\n");
  EXPECT_EQ(r.code, 255);

  o.args = {"-v"};
  EXPECT_NE(RunVeskWith(o).out.find("This is VESK/2 v1.0R - renamed to SETIT (from KORVAN 4).\n"),
            std::string::npos);

  // The directory is the executable's, not the link's.
  o.args = {"-*", "-n", "X=1"};
  r = RunVeskWith(o);
  std::string exe = "Debug: EXE = " + DosDirectory(binary.parent_path()) + "SETIT\n";
  EXPECT_NE(r.err.find(exe), std::string::npos) << r.err;
}

}  // namespace
}  // namespace vesk::e2e
