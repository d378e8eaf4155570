#!/usr/bin/env bash
# Plays every scenario with two builds of the game and compares their
# screenshots pixel by pixel (shot_diff), so a change to drawing can show that
# what a player sees stayed the same.
#
#   tools/compare_shots.sh SMOOTHIE_BEFORE|BEFORE_DIR SMOOTHIE_AFTER OUT [SHOT_DIFF_OPTION...]
#
# The scenarios are tests/scenarios/* (run by tests/run_scenario.sh, as CTest
# does) and tests/promotion_online (a promotion server on loopback, python3),
# each at every size of SHOTS_SIZES (default "540x960 1080x1920"). A build's
# screenshots land in OUT/before and OUT/after as SIZE/SCENARIO/NAME.png, with
# SIZE/SCENARIO/ended saying how the run ended ("passed" or "failed line N");
# the pictures a scenario leaves in its data folder (the gallery's) come along
# under data/. Logs and data folders are in OUT/runs, shot_diff's table in
# OUT/shot_diff.txt, its marked pictures in OUT/diff.
#
# Some screens are drawn from a random draw that a headless run does not fix
# (the parental gate's question, the interstitial's app), or wait for
# downloads in real time (the promotion's icons). The before build plays every
# scenario three times, and the screenshots that differ between its runs are
# listed in OUT/before/varies.txt (shot_diff's tables of them in
# OUT/before/self_diff.txt): they are counted as "varies", never as failing,
# unless one is missing or changes size. A screen that varies but came out
# the same three times is not listed, and may fail a comparison by chance.
#
# BEFORE_DIR, the before folder of an earlier run (with its varies.txt), is
# compared again without playing the before build.
#
# Some scenarios check drags in pixels and fail at 1080 x 1920; the
# screenshots taken up to the failing line are still compared, as long as
# both builds fail at the same line. Exits 1 when a pair fails (outside
# varies.txt) or a scenario ends differently with the two builds, 0 otherwise.
# SHOT_DIFF names the shot_diff to use; by default build/shots/shot_diff is built.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: tools/compare_shots.sh SMOOTHIE_BEFORE|BEFORE_DIR SMOOTHIE_AFTER OUT [SHOT_DIFF_OPTION...]" >&2
  exit 2
fi
before="$(realpath "$1")"; after="$(realpath "$2")"; out="$(realpath -m "$3")"; shift 3
root="$(cd "$(dirname "$0")/.." && pwd)"
read -r -a sizes <<< "${SHOTS_SIZES:-540x960 1080x1920}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

shot_diff="${SHOT_DIFF:-}"
if [ -z "$shot_diff" ]; then
  (cd "$root" && source tools/setup.sh && SMOOTHIE_TARGETS=shot_diff build shots -DCMAKE_BUILD_TYPE=Release >/dev/null)
  shot_diff="$root/build/shots/shot_diff"
fi

# Headless frames step a fixed time, so these play the same side by side. The
# promotion server's downloads take real time, which headless frames do not
# wait for: that scenario plays alone, and up to three times until it passes
# (on a busy machine its 30 s wait for the download can pass in a second).
scenarios=()
for s in "$root"/tests/scenarios/*; do
  if [ -d "$s" ] || [[ "$s" == *.script ]]; then scenarios+=("$s"); fi
done
online="$root/tests/promotion_online"

# play SMOOTHIE SIDE SIZE SCENARIO: one run, its screenshots copied into OUT/SIDE.
play() {
  local smoothie="$1" side="$2" size="$3" scenario="$4"
  local name; name="$(basename "$scenario" .script)"
  local work="$out/runs/$side/$size/$name" shots="$out/$side/$size/$name"
  mkdir -p "$out/runs/$side/$size" "$shots"
  local ended=passed try
  if [ "$scenario" = "$online" ]; then
    for try in 1 2 3; do
      ended=passed
      "$scenario/run.sh" "$smoothie" "$work" --size "$size" >"$work.log" 2>&1 && break || ended=failed
    done
  else
    "$root/tests/run_scenario.sh" "$smoothie" "$scenario" "$work" --size "$size" >"$work.log" 2>&1 || ended=failed
  fi
  if [ "$ended" = failed ]; then
    local line; line="$(sed -n 's/^FAILED line \([0-9]*\):.*/\1/p' "$work.log" | head -n 1)"
    ended="failed${line:+ line $line}"
  fi
  (cd "$work" && find . -name tree -prune -o -name '*.png' -exec cp --parents {} "$shots" \;)
  echo "$ended" >"$shots/ended"
}

# play_all SMOOTHIE SIDE: every scenario at every size.
play_all() {
  local size scenario
  echo "playing the scenarios with $1 ($2)"
  rm -rf "${out:?}/runs/$2" "${out:?}/$2"
  for size in "${sizes[@]}"; do
    for scenario in "${scenarios[@]}"; do play "$1" "$2" "$size" "$scenario" & done
    wait
    play "$1" "$2" "$size" "$online"
  done
}

if [ -d "$before" ]; then
  case "$out/" in "$before/"*) echo "OUT lies in BEFORE_DIR: give another folder" >&2; exit 2 ;; esac
fi
mkdir -p "$out"
if [ -d "$before" ]; then
  before_shots="$before"
  [ -f "$before_shots/varies.txt" ] || { echo "no varies.txt in $before_shots" >&2; exit 2; }
else
  before_shots="$out/before"
  play_all "$before" before
  : >"$before_shots/self_diff.txt"
  for again in before_again_1 before_again_2; do
    play_all "$before" "$again"
    "$shot_diff" "$before_shots" "$out/$again" --tolerance 0 --max-fraction 0 >>"$before_shots/self_diff.txt" || true
    for ended in "$before_shots"/*/*/ended; do
      run="${ended#"$before_shots"/}"
      cmp -s "$ended" "$out/$again/$run" ||
        echo "warning: $run is '$(cat "$ended")' in one run of the before build, '$(cat "$out/$again/$run")' in another"
    done
  done
  awk '$NF == "OVER" { print $1 }' "$before_shots/self_diff.txt" | sort -u \
    >"$before_shots/varies.txt"
fi
play_all "$after" after

rm -rf "$out/diff"
diff_status=0
"$shot_diff" "$before_shots" "$out/after" --diff-dir "$out/diff" "$@" >"$out/shot_diff.txt" || diff_status=$?
[ "$diff_status" -le 1 ] || { cat "$out/shot_diff.txt"; exit 2; }

# The summary: per size and scenario, how both runs ended and shot_diff's
# verdicts; outside varies, worst is the largest fraction of differing pixels
# and largest the largest channel difference.
runs="$out/ended.txt"
: >"$runs"
for size in "${sizes[@]}"; do
  for scenario in "${scenarios[@]}" "$online"; do
    name="$(basename "$scenario" .script)"
    b="$(cat "$before_shots/$size/$name/ended" 2>/dev/null || echo "not played")"
    a="$(cat "$out/after/$size/$name/ended" 2>/dev/null || echo "not played")"
    printf '%s/%s/\t%s\t%s\n' "$size" "$name" "$b" "$a" >>"$runs"
  done
done
status=0
awk -F '\t' '
  FILENAME == ARGV[1] { varies[$1] = 1; next }
  FILENAME == ARGV[2] { order[++runs] = $1; before[$1] = $2; after[$1] = $3; next }
  FNR > 1 {
    split($0, f, " "); name = f[1]; v = f[length(f)]
    split(name, part, "/"); key = part[1] "/" part[2] "/"
    if (!(key in before)) next
    n[key]++
    if (v == "same") same[key]++
    else if (v == "ok") ok[key]++
    else if (v == "OVER" && (name in varies)) vary[key]++
    else bad[key]++
    if ((v == "same" || v == "ok" || v == "OVER") && !(name in varies)) {
      x = f[4]; sub(/%/, "", x); if (x + 0 > worst[key]) worst[key] = x + 0
      if (f[6] + 0 > largest[key]) largest[key] = f[6] + 0
    }
  }
  END {
    fmt = "%-10s %-20s %-15s %-15s %5s %5s %5s %6s %7s %9s %7s\n"
    printf fmt, "size", "scenario", "before", "after", "shots", "same", "ok", "varies", "failing", "worst", "largest"
    failing = 0
    for (i = 1; i <= runs; i++) {
      k = order[i]; split(k, part, "/")
      printf fmt, part[1], part[2], before[k], after[k], n[k] + 0, same[k] + 0, ok[k] + 0, vary[k] + 0, bad[k] + 0,
             sprintf("%.3f%%", worst[k]), largest[k] + 0
      t_n += n[k]; t_same += same[k]; t_ok += ok[k]; t_vary += vary[k]; t_bad += bad[k]
      if (before[k] != after[k]) ended++
    }
    printf fmt, "all", "", "", "", t_n, t_same, t_ok, t_vary, t_bad, "", ""
    if (ended) printf "%d scenario runs ended differently with the two builds\n", ended
    exit (t_bad + ended > 0) ? 1 : 0
  }
' "$before_shots/varies.txt" "$runs" "$out/shot_diff.txt" || status=1
if [ -s "$before_shots/varies.txt" ]; then
  echo "not counted, as they differ between two runs of the before build:"
  sed 's/^/  /' "$before_shots/varies.txt"
fi
[ "$status" -eq 0 ] || echo "FAILED; the table: $out/shot_diff.txt, marked pictures: $out/diff"
exit "$status"
