#!/usr/bin/env bash
# The installed game: installs a build into a temporary prefix, moves the prefix and plays from
# there; checks the menu entry, the AppStream file and the man page as installed; builds the
# Debian package and checks what it holds against the same install rules.
#   tests/install/run.sh [BUILD_FOLDER]   (default build/debug, which must be built)
set -euo pipefail
cd "$(dirname "$0")/../.."
source=$PWD
build=$(realpath "${1:-build/debug}")
work=$(mktemp -d)
game=
probe=
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$probe" ] && rm -f "$probe" && rmdir --ignore-fail-on-non-empty .cache
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

# Every file an install holds, below its prefix; BINDIR stands for the program's folder.
expected_files() {
  sed "s|^BINDIR/|$1/|" <<'LIST' | sort
BINDIR/quellix
share/applications/quellix.desktop
share/doc/quellix/LICENSE
share/doc/quellix/README.md
share/icons/hicolor/128x128/apps/quellix.png
share/icons/hicolor/16x16/apps/quellix.png
share/icons/hicolor/256x256/apps/quellix.png
share/icons/hicolor/32x32/apps/quellix.png
share/icons/hicolor/48x48/apps/quellix.png
share/icons/hicolor/64x64/apps/quellix.png
share/man/man6/quellix.6
share/metainfo/quellix.metainfo.xml
share/quellix/SCORE.DAT
share/quellix/bg2.pcx
share/quellix/pics2.pcx
LIST
}

# What the world table's server adds to an install; the package quellix-scores holds these.
scores_files() {
  printf '%s\n' bin/quellix-scores share/man/man8/quellix-scores.8
}

files_below() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | sort); }

# Waits until every file named exists, for at most 30 s; false if they never come.
wait_for_files() {
  for _ in $(seq 300); do
    local all=1
    for f in "$@"; do [ -e "$f" ] || all=0; done
    [ "$all" = 1 ] && return 0
    sleep 0.1
  done
  return 1
}

# ---- install, move, play --------------------------------------------------------------------
cmake --install "$build" --prefix "$work/first" --strip >/dev/null
mv "$work/first" "$work/moved"
prefix=$work/moved

if diff <( (expected_files bin; scores_files) | sort) <(files_below "$prefix") >"$work/diff"; then
  ok "the install holds the program, its data, menu entry, icons, AppStream file, man page, docs"\
" and the world table's server"
else
  fail "installed files differ from the install rules:"; cat "$work/diff" >&2
fi

if grep -qaF -e "$build" -e "$source/" "$prefix/bin/quellix"; then
  fail "the installed program names the build or source folder"
else
  ok "the installed program names no build or source folder"
fi

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
if [ "$("$prefix/bin/quellix" --version)" = "quellix $version" ]; then
  ok "--version says quellix $version"
else
  fail "--version says '$("$prefix/bin/quellix" --version)', the package is $version"
fi
grep -q "\"Quellix $version\"" "$prefix/share/man/man6/quellix.6" ||
  fail "the man page is not of version $version"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/quellix.metainfo.xml" ||
  fail "the AppStream file has no release $version"

# Starts PROGRAM without a display for a player whose data folder is XDG, waits until it has
# stocked the player's folder, and ends it as a desktop does, with SIGTERM; false on a fault.
start_stock_and_end() {
  local program=$1 xdg=$2 name=$3
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$xdg" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" >"$work/$name.out" 2>"$work/$name.err" &
  game=$!
  local stocked=0 status=0
  wait_for_files "$xdg/quellix/pics2.pcx" "$xdg/quellix/bg2.pcx" "$xdg/quellix/SCORE.DAT" ||
    stocked=1
  kill -TERM "$game"
  wait "$game" || status=$?
  game=
  if [ "$stocked" != 0 ] || [ "$status" != 0 ]; then
    echo "$program: folder stocked: $([ $stocked = 0 ] && echo yes || echo no), status $status:" \
      "$(cat "$work/$name.err")" >&2
    return 1
  fi
}

# A player of the first builds, whose table is one folder too deep.
xdg=$work/xdg
folder=$xdg/quellix
mkdir -p "$folder/quellix"
cp "$build/data/SCORE.DAT" "$folder/quellix/SCORE.DAT"
printf 'old copy' >"$folder/quellix/pics2.pcx"
if start_stock_and_end "$prefix/bin/quellix" "$xdg" moved; then
  ok "the moved program stocked the player's folder and ended cleanly"
else
  fail "the moved program did not play"
fi
for f in pics2.pcx bg2.pcx SCORE.DAT; do
  cmp -s "$folder/$f" "$build/data/$f" || fail "$f in the player's folder is not the build's"
done
if [ ! -e "$folder/quellix" ]; then
  ok "the old table moved up and the old folder is gone"
else
  fail "the old folder is still there: $(ls "$folder/quellix")"
fi

# The same short script in the player's folder and in the build's data gives the same picture.
script='wait 500
mouse 160 100
click left
wait 1000
click left
wait 700
shot play.png
'
for where in player build; do
  mkdir -p "$work/run-$where"
  src=$folder
  [ "$where" = build ] && src=$build/data
  cp "$src/pics2.pcx" "$src/bg2.pcx" "$src/SCORE.DAT" "$work/run-$where/"
  printf '%s' "$script" >"$work/run-$where/play.txt"
  (cd "$work/run-$where" && "$build/quellix-headless" --time 10:00:00 play.txt >/dev/null) ||
    fail "the headless run in the $where files failed"
done
if [ -s "$work/run-build/play.png" ] && cmp -s "$work/run-player/play.png" "$work/run-build/play.png"; then
  ok "the installed data plays to the same picture as the build's"
else
  fail "the installed data plays to another picture than the build's"
fi

# No window: said in words, and no folder made for nothing.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/xdg-none" \
  SDL_VIDEODRIVER=nosuchdriver "$prefix/bin/quellix" >/dev/null 2>"$work/none.err" || status=$?
if [ "$status" = 1 ] && grep -q "cannot open a window" "$work/none.err" &&
  [ "$(wc -l <"$work/none.err")" = 1 ] && [ ! -e "$work/xdg-none" ]; then
  ok "without a window the program says so in one line and makes no folder"
else
  fail "without a window: status $status, '$(cat "$work/none.err")', folder made: $(ls "$work" | grep -c xdg-none)"
fi

# ---- the installed files as the desktop reads them -------------------------------------------
desktop-file-validate "$prefix/share/applications/quellix.desktop" && ok "desktop-file-validate" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/quellix.metainfo.xml" >"$work/as" 2>&1 &&
  ok "appstreamcli validate" || { fail "appstreamcli validate:"; cat "$work/as" >&2; }
for page in man6/quellix.6 man8/quellix-scores.8; do
  LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$prefix/share/man/$page" >/dev/null 2>"$work/man.err"
  if [ -s "$work/man.err" ]; then
    fail "man -l warns on $page:"; cat "$work/man.err" >&2
  else
    ok "man -l renders $page without warnings"
  fi
done

# ---- what a player's build asks for ---------------------------------------------------------
# The play command installs only tools/deps.sh's first set: the release configuration may not
# look for the test libraries.
if cmake --preset release -B "$work/release" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/release.log" 2>&1; then
  ok "the release configuration asks for no GoogleTest and no Benchmark"
else
  fail "the release configuration needs the test libraries:"
  grep -A3 'CMake Error' "$work/release.log" >&2
fi
# Debian builds the package with Build-Depends alone; every package of the play set that the
# build uses directly is named there (the compiler and make come with build-essential).
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' debian/control |
  grep -oE '[a-z0-9][a-z0-9.+-]+')
missing_depends=
for p in $(tools/deps.sh --list); do
  case $p in g++ | make) continue ;; esac
  grep -qx -e "$p" <<<"$build_depends" || missing_depends+=" $p"
done
if [ -z "$missing_depends" ]; then
  ok "debian/control's Build-Depends name every package the build uses"
else
  fail "debian/control's Build-Depends lack:$missing_depends"
fi

# ---- the Debian package ----------------------------------------------------------------------
if [ "${QUELLIX_SKIP_PACKAGE:-}" != 1 ]; then
  arch=$(dpkg --print-architecture)
  deb=build/package/quellix_${version}_${arch}.deb
  tree=build/package/quellix-$version
  # An ignored file, as a build or npm leaves them, which the package may not take in.
  mkdir -p .cache
  probe=.cache/install-test-probe-$$
  echo "not ours to package" >"$probe"
  if tools/package.sh >"$work/package.log" 2>&1; then
    ok "tools/package.sh built $deb and lintian found no errors"
  else
    fail "tools/package.sh:"; tail -n 30 "$work/package.log" >&2
  fi
  rm -f "$probe"
  # The package's sources are the files git tracks, no more and no fewer; below debian/ the
  # build adds its own.
  if [ -d "$tree" ]; then
    if diff <(git ls-files | grep -v '^debian/' | sort) \
      <(cd "$tree" && find . -path ./debian -prune -o -path './obj-*' -prune -o -type f -print |
        sed 's|^\./||' | sort) >"$work/diff"; then
      ok "the package is built from the files git tracks"
    else
      fail "the package's sources differ from the files git tracks:"; cat "$work/diff" >&2
    fi
    # Only the programs are shipped: the build makes them and mkassets, which draws the data.
    built=$(find "$tree"/obj-* -maxdepth 1 -type f -executable -printf '%f\n' | sort | tr '\n' ' ')
    if [ "$built" = "mkassets quellix quellix-scores " ]; then
      ok "the package builds only the programs it ships, and mkassets for their data"
    else
      fail "the package builds programs it does not ship: $built"
    fi
  fi
  if [ -f "$deb" ]; then
    dpkg-deb -x "$deb" "$work/deb"
    # Debian adds its copyright and changelog, and compresses the man page.
    files_below "$work/deb/usr" | sed 's|\.gz$||' |
      grep -vx -e share/doc/quellix/copyright -e share/doc/quellix/changelog >"$work/deb.txt"
    if diff <(expected_files games) "$work/deb.txt" >"$work/diff"; then
      ok "the package holds what the install rules name"
    else
      fail "the package's files differ from the install rules:"; cat "$work/diff" >&2
    fi
    scores_deb=build/package/quellix-scores_${version}_${arch}.deb
    if [ -f "$scores_deb" ]; then
      dpkg-deb -x "$scores_deb" "$work/scores-deb"
      files_below "$work/scores-deb/usr" | sed 's|\.gz$||' |
        grep -vx -e share/doc/quellix-scores/copyright -e share/doc/quellix-scores/changelog \
          >"$work/scores-deb.txt"
      if diff <(scores_files) "$work/scores-deb.txt" >"$work/diff"; then
        ok "the package quellix-scores holds the server and its man page"
      else
        fail "the package quellix-scores holds other files:"; cat "$work/diff" >&2
      fi
      unit=$(find "$work/scores-deb" -name quellix-scores.service | head -n 1)
      if [ -n "$unit" ] && grep -qx DynamicUser=yes "$unit" &&
        grep -qx StateDirectory=quellix-scores "$unit"; then
        ok "the package quellix-scores holds its systemd unit"
      else
        fail "the package quellix-scores has no systemd unit with DynamicUser and its state"
      fi
    else
      fail "tools/package.sh built no $scores_deb"
    fi
    if start_stock_and_end "$work/deb/usr/games/quellix" "$work/xdg-deb" package &&
      cmp -s "$work/xdg-deb/quellix/bg2.pcx" "$build/data/bg2.pcx"; then
      ok "the packaged program finds its data from /usr/games"
    else
      fail "the packaged program does not find its data"
    fi
  fi
fi

[ "$failures" = 0 ] || { echo "$failures install checks failed" >&2; exit 1; }
echo "install checks passed"
