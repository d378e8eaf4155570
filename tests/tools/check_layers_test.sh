#!/usr/bin/env bash
# tools/check_layers.py passes on this tree and fails on a copy of it in which
# a folder low in the engine includes one above it, naming the line.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/check_layers.py" "$root"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp -r "$root/engine" "$copy/"
sed -i '0,/^#include "engine\/render\/Drawable.h"/s//#include "engine\/runtime\/Runtime.h"/' "$copy/engine/ui/Graphic.h"
if "$root/tools/check_layers.py" "$copy" 2>"$copy/err.txt"; then
  echo "check_layers_test: engine/ui including engine/runtime passed the check" >&2
  exit 1
fi
grep -q "engine/ui/Graphic.h:[0-9]*: engine/ui may not include engine/runtime" "$copy/err.txt" || {
  echo "check_layers_test: the failure does not name the line:" >&2
  cat "$copy/err.txt" >&2
  exit 1
}
echo "check_layers_test: the upward include was found"
