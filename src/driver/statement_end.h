// The end of every assignment: store the result in the master environment
// (unless -n), print it (-p), and turn it into the exit code (-e).
#ifndef VESK_DRIVER_STATEMENT_END_H_
#define VESK_DRIVER_STATEMENT_END_H_

#include <cstdint>
#include <string_view>

#include "core/session.h"
#include "driver/options.h"

namespace vesk {

class AssignmentEnd : public StatementEnd {
 public:
  AssignmentEnd(Session& s, const Options& options) : s_(s), options_(options) {}

  void AssignVariable(std::string_view target, std::string_view value) override;

  // ExitLevel, 0..255: set by each assignment under -e.
  uint16_t exitLevel = 0;
  // An assignment under -e gave exitLevel its value.
  bool resultGiven = false;

 private:
  // AssignVariable for every run but one with -n and -p alone, whose way
  // is the one taken by every statement of a file and is kept apart.
  [[gnu::noinline]] void AssignOtherwise(std::string_view target, std::string_view value);
  // Stores the variable and prints it under -p; false when it could not be
  // stored (the warning is given).
  bool StoreAndPrint(std::string_view target, std::string_view value);
  // Sets exitLevel from the value and prints it under -p.
  void SetExitLevel(std::string_view value);

  Session& s_;
  const Options& options_;
  bool masterHintGiven_ = false;  // once per run
};

}  // namespace vesk

#endif  // VESK_DRIVER_STATEMENT_END_H_
