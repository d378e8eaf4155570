#!/usr/bin/env bash
# The installed game, two ways, each started from a folder of its own with no
# source tree behind it:
#   1. cmake --install into a temporary prefix;
#   2. cpack -G DEB, the package unpacked with dpkg-deb -x into a temporary root.
# Each plays short.script headless and must use its own installed content
# (--help names the content folder it defaults to). The package's declared
# dependencies must name the package of every library the executable links,
# and of the four it opens after the first frame. The desktop entry and the
# metainfo go through desktop-file-validate and appstreamcli when present.
#
# usage: tests/install/run.sh BUILD_DIR
set -Eeuo pipefail
trap 'echo "install test: a command failed at line $LINENO" >&2' ERR
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

# plays PREFIX: the game under PREFIX/bin, from an empty folder elsewhere.
plays() {
  local prefix="$1" name="$2"
  local content="$prefix/share/smoothie-swirl/content"
  mkdir -p "$work/$name/cwd"
  (cd "$work/$name/cwd" && "$prefix/bin/smoothie" --help) > "$work/$name/help.txt"
  grep -qF -- "--content DIR         the content folder (default $content)" "$work/$name/help.txt" ||
    fail "$name: the game does not default to its installed content $content:
$(grep -- --content "$work/$name/help.txt")"
  (cd "$work/$name/cwd" &&
   SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/smoothie" --headless --quiet \
     --data-dir "$work/$name/data" --script "$here/short.script") ||
    fail "$name: the short scenario failed (log: $work/$name/data)"
  for shot in home.png kitchen.png; do
    [ -s "$work/$name/cwd/$shot" ] || fail "$name: no $shot"
  done
  echo "install test: $name plays from $prefix"
}

validate() {
  local prefix="$1" name="$2"
  local desktop="$prefix/share/applications/org.smoothie.game.desktop"
  local metainfo="$prefix/share/metainfo/org.smoothie.game.metainfo.xml"
  [ -f "$desktop" ] || fail "$name: no desktop entry"
  [ -f "$metainfo" ] || fail "$name: no metainfo"
  for size in 16 22 24 32 48 64 128 256 512; do
    [ -s "$prefix/share/icons/hicolor/${size}x${size}/apps/org.smoothie.game.png" ] || fail "$name: no ${size}px icon"
  done
  [ -s "$prefix/share/icons/hicolor/scalable/apps/org.smoothie.game.svg" ] || fail "$name: no scalable icon"
  [ -s "$prefix/share/smoothie-swirl/screenshots/kitchen.png" ] || fail "$name: no screenshot"
  [ -s "$prefix/share/doc/smoothie-swirl/copyright" ] || fail "$name: no copyright file"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "$name: desktop-file-validate refused the desktop entry"
    echo "install test: desktop-file-validate passed"
  else
    echo "install test: desktop-file-validate not installed, not run"
  fi
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic "$metainfo" || fail "$name: appstreamcli refused the metainfo"
  else
    echo "install test: appstreamcli not installed, not run"
  fi
}

# 1. cmake --install
cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" || fail "cmake --install failed"
plays "$work/prefix" prefix
validate "$work/prefix" prefix

# 2. the Debian package
(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake") > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/package/smoothie-swirl_*.deb)
deb="${debs[0]}"
[ -f "$deb" ] || fail "cpack wrote no smoothie-swirl_*.deb"
echo "install test: built $(basename "$deb")"
dpkg-deb -x "$deb" "$work/root"
plays "$work/root/usr" package
validate "$work/root/usr" package

# Every library the executable links, and each late one, comes from a package the .deb depends on.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "install test: Depends: $depends"
declared=" $(echo "$depends" | tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/ //g' | tr '\n' ' ') "
needed="$(objdump -p "$work/root/usr/bin/smoothie" | awk '/NEEDED/ {print $2}')"
late="$(grep -oE 'LateLibrary lib\("[^"]+"\)' "$root/engine/core/LateLibrary.cpp" | sed -E 's/.*\("(.*)"\)/\1/')"
[ "$(echo "$late" | wc -w)" -ge 4 ] || fail "found only these late libraries: $late"
ldconfig -p > "$work/ldconfig.txt"  # read whole: a reader that stops early would break the pipe under pipefail
for soname in $needed $late; do
  path="$(awk -v s="$soname" '$1 == s && /x86-64|x86_64/ && !found {print $NF; found = 1}' "$work/ldconfig.txt")"
  [ -n "$path" ] || fail "no $soname on this machine"
  real="$(readlink -f "$path")"
  pkg="$(dpkg -S "$path" 2>/dev/null || dpkg -S "$real" 2>/dev/null || true)"
  pkg="${pkg%%:*}"
  [ -n "$pkg" ] || fail "no package owns $path"
  [[ "$declared" == *" $pkg "* ]] || fail "$soname comes from $pkg, which the package does not depend on"
done
echo "install test: the package depends on the packages of all $(echo $needed $late | wc -w) libraries it uses"
