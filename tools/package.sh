#!/usr/bin/env bash
# Builds the Debian package into build/package/ from a clean copy of the sources, then checks it
# with lintian. Installs what building and packaging need first, as tools/deps.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(debhelper dpkg-dev lintian desktop-file-utils appstream
          cmake make g++ pkg-config libsdl2-dev libpng-dev libcli11-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}" >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
out=build/package
tree="$out/quellix-$version"
rm -rf "$out"
mkdir -p "$tree"
# The sources without any build or version-control folder, so the package starts clean.
tar --exclude=./build --exclude=./.git --exclude=./obj-* -cf - . | tar -xf - -C "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc -b -j"$(nproc)" >../build.log 2>&1) || {
  tail -n 40 "$out/build.log" >&2
  exit 1
}
deb="$out/quellix_${version}_${arch}.deb"
lintian --fail-on error "$deb"
echo "$deb"
