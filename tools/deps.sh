#!/usr/bin/env bash
# Installs the Debian packages that are missing for one job; works as root or through sudo and
# asks nothing.
#   tools/deps.sh           building and playing the desktop program (the release preset)
#   tools/deps.sh --web     building and serving the web page (tools/web.sh)
#   tools/deps.sh --test    everything every test, the package and the benchmarks need
#   tools/deps.sh --list [--web|--test]   prints the packages instead, one a line
# A player needs a small part of what the tests need: no sanitizer compiler, browser, virtual X
# server or packaging tools, so the play command installs only the first set.
set -euo pipefail

list=0
job=play
for arg in "$@"; do
  case $arg in
    --list) list=1 ;;
    --web) job=web ;;
    --test) job=test ;;
    *) echo "deps.sh: unknown option '$arg' (--web, --test, --list)" >&2; exit 2 ;;
  esac
done

# Building and playing: the compiler, CMake, SDL2 for the window, libpng for screenshots and
# animated PNGs, giflib for GIFs of a replay, zlib for the recordings, CLI11 for the command
# lines, Xlib for asking whether a window manager runs and for presenting to the X server
# itself, libXext for doing that from shared memory; and the world table (quellix --submit,
# and the server quellix-scores that one build makes beside the game): cpp-httplib for HTTP,
# nlohmann's JSON, SQLite for the table, OpenSSL's libcrypto for the recordings' SHA-256 (and
# httplib's https); libpqxx for a table in
# PostgreSQL, where several servers share one.
packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgif-dev zlib1g-dev libcli11-dev
  libx11-dev libxext-dev libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libssl-dev libpqxx-dev)
# The web page: its compiler and a file server.
[ "$job" = play ] || packages+=(emscripten python3)
if [ "$job" = test ]; then
  # The unit tests.
  packages+=(libgtest-dev)
  # The world table's tests on PostgreSQL start throwaway clusters of Debian's server.
  packages+=(postgresql)
  # The world table's benchmark fills its table with sqlite3 and asks the server with curl.
  packages+=(sqlite3 curl bc)
  # Installing and packaging, and the checks of the installed files.
  packages+=(debhelper dpkg-dev lintian desktop-file-utils appstream man-db)
  # The sanitizer build with clang, and its sanitizer run-time.
  packages+=(clang-14 libclang-rt-14-dev)
  # The desktop program under a virtual X server with no window manager, in its tests and
  # benchmarks.
  packages+=(xvfb xauth xdotool)
  # The page's tests: their driver's run-time and the browser it drives.
  packages+=(nodejs chromium)
  # npm comes with some builds of nodejs; beside Debian's own nodejs it is a package of its own.
  # A clean machine has no npm, which is what --list tells of.
  if [ "$list" = 1 ] || ! command -v npm >/dev/null; then packages+=(npm); fi
fi

if [ "$list" = 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}" >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
