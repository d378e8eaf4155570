#!/usr/bin/env bash
# tools/check_generated.sh passes on this tree and fails on a copy of it whose
# generated kitchen scene was edited by hand, naming that file.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/tools/check_generated.sh" "$root"
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp -r "$root/tools" "$root/content" "$copy/"
sed -i '0,/"MainCamera"/s//"MainKamera"/' "$copy/content/scenes/MixSmoothie.json"
if "$root/tools/check_generated.sh" "$copy" 2>"$copy/err.txt"; then
  echo "check_generated_test: a hand-edited generated file passed the check" >&2
  exit 1
fi
grep -q "content/scenes/MixSmoothie.json" "$copy/err.txt" || {
  echo "check_generated_test: the failure does not name the edited file:" >&2
  cat "$copy/err.txt" >&2
  exit 1
}
echo "check_generated_test: the hand edit was found"
