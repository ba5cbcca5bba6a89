#!/bin/sh
# Checks that no file in src/ includes a header of a floor above its own.
#
#   scripts/check_includes.sh [source root]
#
# The floors, from the top: each may include its own and those below it.
#   hosts      the ways the program is started (its main on each host, the
#              shells' modules, the run inside a shell)
#   driver lang functions env core values
#   platform   the host services' interface and what every host shares
# Below the floors' rule, src/platform/ holds one folder per implementation
# of the interface, platform/posix/, platform/windows/ and platform/fake/:
#   - such a folder includes the shared platform/ and itself, no other;
#   - the shared platform/ and every floor above it include none of them,
#     except that hosts/ includes platform/posix/ and platform/windows/ (it
#     makes the host's platform), and a test (*_test.cc, test_support.h)
#     anywhere includes platform/fake/.
# A test (*_test.cc, test_support.h) may include any floor: the tests link
# the whole program, and some check a floor's work through a whole
# statement.  One file of the program reaches up, by design, and is named
# here: the explanation of an error (core/diagnostics.cc) reads the
# statement again with the language's scanner and speaks of the function
# table's names and the master environment's size, once a run has failed.
# Only includes in double quotes that name a folder of src/ are checked.
set -eu
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
floors="hosts driver lang functions env core values platform"
reaching_up="core/diagnostics.cc"

cd "$root/src"
find . -type f \( -name '*.cc' -o -name '*.h' -o -name '*.c' -o -name '*.y' \) |
  sed 's|^\./||' | sort |
  xargs grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/' |
  awk -v floors="$floors" -v reaching_up="$reaching_up" '
    BEGIN {
      n = split(floors, list, " ")
      for (i = 1; i <= n; i++) rank[list[i]] = i
      n = split(reaching_up, list, " ")
      for (i = 1; i <= n; i++) allowed[list[i]] = 1
    }
    # The folder a path is in: a floor, or platform/<implementation>.
    function place(path,   parts) {
      split(path, parts, "/")
      if (parts[1] == "platform" && (parts[2] == "posix" || parts[2] == "windows" ||
                                     parts[2] == "fake"))
        return "platform/" parts[2]
      return parts[1]
    }
    function floor_of(p) { sub(/\/.*/, "", p); return p }
    {
      split($0, f, ":")
      file = f[1]; line = f[2]
      included = $0
      sub(/^[^"]*"/, "", included); sub(/".*$/, "", included)
      from = place(file); to = place(included)
      if (!(floor_of(to) in rank)) next
      test = (file ~ /_test\.cc$/ || file ~ /(^|\/)test_support\.h$/)
      why = ""
      if (rank[floor_of(to)] < rank[floor_of(from)]) {
        if (!test && !(file in allowed)) why = "a higher floor"
      } else if (to ~ /^platform\// && to != from) {
        if (to == "platform/fake") {
          if (!test) why = "the fake platform outside the tests"
        } else if (floor_of(from) != "hosts") {
          why = "a host'"'"'s platform outside src/hosts"
        }
      }
      if (why != "") {
        printf "src/%s:%s: includes %s (%s)\n", file, line, included, why
        bad = 1
      }
    }
    END { exit bad }
  ' || {
  echo "check_includes: a file includes a header it may not (the floors: $floors)" >&2
  exit 1
}
