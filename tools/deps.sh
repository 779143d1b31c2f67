#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, if any are missing.
# Works as root or through sudo; asks nothing.
set -euo pipefail

packages=(cmake make g++ pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev)
# Installing and packaging, and the checks of the installed files.
packages+=(debhelper dpkg-dev lintian desktop-file-utils appstream man-db)
# The sanitizer build with clang, and its sanitizer run-time.
packages+=(clang-14 libclang-rt-14-dev)
# The desktop program under a virtual X server with no window manager, in its tests and benchmark.
packages+=(libx11-dev xvfb xauth xdotool)
# Recordings are compressed with zlib.
packages+=(zlib1g-dev)
# The web page: its compiler, its test driver's run-time, the browser it drives, a file server.
packages+=(emscripten nodejs chromium python3)
# npm comes with some builds of nodejs; beside Debian's own nodejs it is a package of its own.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}" >&2
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
