#!/usr/bin/env bash
# What each set of tools/deps.sh costs on a clean Debian 12: makes a minimal bookworm root with
# mmdebstrap in a temporary folder and asks its apt what it would install for each set, without
# installing anything. Needs root, mmdebstrap and Debian's mirror; the README's numbers come
# from here.
#   tools/install_size.sh [ROOT]   (ROOT: an existing root to ask, instead of making one)
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=${1:-}
if [ -z "$root" ]; then
  root=$work/root
  mmdebstrap --variant=minbase --quiet bookworm "$root" \
    "deb http://deb.debian.org/debian bookworm main" \
    "deb http://deb.debian.org/debian bookworm-updates main" \
    "deb http://deb.debian.org/debian-security bookworm-security main"
fi
chroot "$root" apt-get update -qq

for job in play web test; do
  option=
  [ "$job" = play ] || option=--$job
  mapfile -t packages < <(tools/deps.sh --list $option)
  count=$(chroot "$root" apt-get install -s --no-install-recommends "${packages[@]}" |
    grep -c '^Inst ')
  # apt's own summary of the download and the disk space; it answers no to its question.
  summary=$(chroot "$root" env LC_ALL=C apt-get install --assume-no --no-install-recommends \
    "${packages[@]}" 2>/dev/null | grep -E '^(Need to get|After this operation)' |
    tr '\n' ' ' || true)
  echo "tools/deps.sh${option:+ $option}: $count packages; $summary"
done
