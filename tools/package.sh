#!/usr/bin/env bash
# Builds the Debian packages (quellix, quellix-scores) into build/package/ from a copy of the files
# git tracks, then checks them with lintian. Installs what building (tools/deps.sh's first set) and packaging need first.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t packages < <(tools/deps.sh --list)
packages+=(debhelper dpkg-dev lintian desktop-file-utils appstream)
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
# The sources as git tracks them, as they are in the working tree: nothing ignored or untracked
# (build folders, node_modules, editors' files) gets into the package.
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "package.sh: $PWD is not a git checkout; the package is built from the files git tracks" >&2
  exit 1
}
git ls-files -z | while IFS= read -r -d '' f; do
  # A tracked file deleted in the working tree is not part of it.
  if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi
done | tar --null --no-recursion -T - -cf - | tar -xf - -C "$tree"
(cd "$tree" && dpkg-buildpackage -us -uc -b -j"${JOBS:-$(nproc)}" >../build.log 2>&1) || {
  tail -n 40 "$out/build.log" >&2
  exit 1
}
# The game, and the world table's server beside it.
deb="$out/quellix_${version}_${arch}.deb"
scores_deb="$out/quellix-scores_${version}_${arch}.deb"
lintian --fail-on error "$deb" "$scores_deb"
echo "$deb"
echo "$scores_deb"
