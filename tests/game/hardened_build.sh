#!/bin/sh
# The game and its PC compiled as Debian's package builds them (dpkg-buildflags: -O2 and
# _FORTIFY_SOURCE, which marks the C library's reads as results to be checked), with every
# warning an error: what the package's build log would show, shown here first.
# Usage: hardened_build.sh CXX SOURCE_DIR
set -u
cxx=$1
src=$2
if command -v dpkg-buildflags >/dev/null 2>&1; then
  flags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
else
  flags="-D_FORTIFY_SOURCE=2 -O2 -fstack-protector-strong -Wformat -Werror=format-security"
fi
status=0
for file in "$src"/src/game/*.cpp "$src"/src/game/peli/*.cpp "$src"/src/pc/*.cpp; do
  # shellcheck disable=SC2086 # the flags are words
  "$cxx" -std=c++20 $flags -g0 -Wall -Wextra -Werror -I"$src/src/game" -I"$src/src/pc" \
    -c -o /dev/null "$file" || status=1
done
exit $status
