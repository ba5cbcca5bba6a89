// The first run of a newcomer: an assignment run without a master
// environment (neither VESK_MASTER nor the shell integration) answers "Out
// of environment space", which on its own sends the user looking for a
// memory problem.  The hint line says how to get a master environment, and
// how to print results instead.
#ifndef VESK_ENV_MASTER_HINT_H_
#define VESK_ENV_MASTER_HINT_H_

namespace vesk {

struct Session;

// Called after an assignment was refused for want of room.  Writes the hint
// on the console when no master environment exists at all (a full block
// gets none) and answers whether it did; the caller gives it once per run.
bool HintAtMissingMaster(Session& s);

}  // namespace vesk

#endif  // VESK_ENV_MASTER_HINT_H_
