// The option flags of a run and what they carry, owned by the driver.
#ifndef VESK_DRIVER_OPTIONS_H_
#define VESK_DRIVER_OPTIONS_H_

#include <string>

namespace vesk {

struct Options {
  bool optDebug = false;       // -*: traces and debug lines
  bool optNoSet = false;       // -n: leave the master environment alone
  bool optPrint = false;       // -p (or -n without -e): print results
  bool optRepeat = false;      // -r: echo each statement
  bool optErrorLevel = false;  // -e: results set the exit code
  bool optFile = false;        // -f: statements from a file

  std::string statementFileName;  // empty: standard input
};

}  // namespace vesk

#endif  // VESK_DRIVER_OPTIONS_H_
