#!/bin/sh
# Installs the Debian packages that building and testing VESK need
# (scripts/apt-packages.txt), but only those that are missing.  With the
# argument "windows", those of the Windows build instead
# (scripts/apt-packages-windows.txt: mingw-w64 and wine).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
list="$here/apt-packages.txt"
[ "${1:-}" = "windows" ] && list="$here/apt-packages-windows.txt"
missing=""
for pkg in $(grep -v '^#' "$list"); do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $pkg"
  fi
done
[ -z "$missing" ] && exit 0
echo "bootstrap: installing$missing" >&2
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
elif command -v sudo >/dev/null 2>&1; then
  sudo="sudo"
else
  echo "bootstrap: please install as root:$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
