#!/usr/bin/env bash
# Runs the art and content generators into a copy of the tree and fails when a
# checked-in file they write differs from what they write now: a generated
# file edited by hand, or a generator changed and not run again.
#
#   tools/check_generated.sh [ROOT]      ROOT: the tree to check (default: this one)
#
# The generators find the content folder from where they lie, so they run from
# the copy of tools/ beside the copy of content/ and never touch ROOT.
set -euo pipefail
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/tools" "$root/content" "$tmp/"
# The pictures first (the kitchen and the cup scene list them), then the scenes.
generators=(art/gen_art.py art/gen_items.py)
for g in "$root"/tools/art/gen_*.py; do
  name="art/$(basename "$g")"
  [[ " ${generators[*]} " == *" $name "* ]] || generators+=("$name")
done
generators+=(content/gen_kitchen.py content/gen_cup_scene.py)
for g in "${generators[@]}"; do
  if ! python3 "$tmp/tools/$g" >"$tmp/out.txt" 2>&1; then
    echo "check_generated: tools/$g failed:" >&2
    cat "$tmp/out.txt" >&2
    exit 1
  fi
done
if ! diff -rq "$root/content" "$tmp/content" >"$tmp/diff.txt"; then
  echo "check_generated: these files differ from what the generators write now (run them again, or change the generator instead of the file):" >&2
  sed -e "s|$tmp/content|generated|g" -e "s|$root/||g" "$tmp/diff.txt" >&2
  exit 1
fi
echo "check_generated: content matches its generators (${#generators[@]} run)"
