# Sourced by the shell tests: runs "$work/body.sh" in dash, bash, zsh and
# busybox ash (those that are installed), each in a directory of its own
# with its own TMPDIR, and exits with 1 when any of them failed.
# Needs: work, program, source_dir.
status=0
ran=0
for shell in dash bash zsh "busybox ash"; do
  set -- $shell
  if ! command -v "$1" >/dev/null 2>&1 || ! $shell -c : 2>/dev/null; then
    echo "skip: $shell is not installed"
    continue
  fi
  dir="$work/$1"
  mkdir -p "$dir/tmp"
  if (cd "$dir" && env VESK_PROGRAM="$program" SOURCE_DIR="$source_dir" \
        TMPDIR="$dir/tmp" shell_name="$shell" $shell "$work/body.sh"); then
    echo "ok: $shell"
    ran=$((ran + 1))
  else
    echo "FAILED: $shell"
    status=1
  fi
done
[ "$ran" -gt 0 ] || [ "$status" -ne 0 ] || echo "no shell ran"
exit "$status"
