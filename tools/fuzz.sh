#!/usr/bin/env bash
# Fuzzes the readers of outside text with libFuzzer (fuzz/*.cpp): the stored
# unlock lists, scene files, animation files and automation scripts.
#
#   tools/fuzz.sh [ITERATIONS]      inputs per target (default 20000)
#
# Installs clang if it is missing, builds build/fuzz (clang, -DSMOOTHIE_FUZZ=ON),
# seeds each target's corpus from the real files, then runs each target for
# ITERATIONS inputs or FUZZ_SECONDS seconds (default 300), whichever ends first.
# Exits 1 when a target crashed, broke one of the readers' promises, spent more
# than FUZZ_TIMEOUT seconds on one input (default 10) or ran out of memory.
#
# Per target, under build/fuzz/corpus/TARGET/:
#   seed/     the real files, copied afresh on every run
#   grown/    inputs libFuzzer found new paths with, kept between runs
#   crashes/  reproducers: crash-*, timeout-*, oom-*, leak-*
# A reproducer runs on its own:  build/fuzz/fuzz_TARGET FILE
#
# FUZZ_TARGETS="scene anim" picks targets (unlock_list scene anim script);
# FUZZ_SEED (default 1) is libFuzzer's random seed, so a run can be repeated.
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-20000}"
seconds="${FUZZ_SECONDS:-300}"
timeout="${FUZZ_TIMEOUT:-10}"
seed="${FUZZ_SEED:-1}"
read -r -a targets <<< "${FUZZ_TARGETS:-unlock_list scene anim script}"
if ! [[ "$runs" =~ ^[0-9]+$ && "$seconds" =~ ^[0-9]+$ && "$timeout" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh [ITERATIONS]   (FUZZ_SECONDS, FUZZ_TIMEOUT and FUZZ_SEED are whole numbers)" >&2
  exit 2
fi

for target in "${targets[@]}"; do
  if [[ " unlock_list scene anim script " != *" $target "* ]]; then
    echo "no fuzz target '$target' (unlock_list scene anim script)" >&2
    exit 2
  fi
done

source tools/setup.sh
ensure_packages "${SMOOTHIE_FUZZ_PACKAGES[@]}"

out=build/fuzz
mkdir -p "$out/logs"
echo "Building the fuzz targets (log: $out/logs/build.log)"
if ! SMOOTHIE_TARGETS="${targets[*]/#/fuzz_}" build fuzz -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSMOOTHIE_FUZZ=ON > "$out/logs/build.log" 2>&1; then
  tail -n 30 "$out/logs/build.log" >&2
  exit 2
fi

# seed_corpus TARGET DIR: the real files that target reads, one seed a file.
seed_corpus() {
  local target="$1" dir="$2" f name
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$target" in
    unlock_list)
      # What the game writes and the defaults it reads when nothing is stored.
      printf '%s' "1,1,1,1,1,1,1,1,1,1,1,1," > "$dir/written12"
      printf '%s' "1,0,0,0,0,0,0,0,0,0,0,0,0,0,1," > "$dir/written15"
      printf '%s' "1,0,1,0,1,0,1,0,1,0,1,0" > "$dir/default12"
      printf '%s' "1,0,1,0,1,0,1,0,1,0,1,0,1,0,1" > "$dir/default15"
      printf '%s' "1,0,1,0,1,0,1,0,1" > "$dir/default9"
      printf '%s' "1,,x,2147483648,-1,0," > "$dir/odd_pieces"
      ;;
    scene)
      for f in content/scenes/*.json; do cp "$f" "$dir/scene_$(basename "$f")"; done
      for f in content/templates/*.json; do
        name="$(basename "$f" .json)"
        cp "$f" "$dir/template_$name.json"
        printf '{"objects": [{"template": "%s", "name": "%s"}]}\n' "$name" "$name" > "$dir/instance_$name.json"
      done
      ;;
    anim)
      for f in content/anim/*.json; do cp "$f" "$dir/"; done
      ;;
    script)
      while IFS= read -r f; do
        name="${f#tests/}"
        cp "$f" "$dir/${name//\//_}"
      done < <(find tests/scenarios tests/scripts -name '*.script' | sort)
      ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}symbolize=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-}${UBSAN_OPTIONS:+:}print_stacktrace=1:halt_on_error=1"

failed=()
for target in "${targets[@]}"; do
  bin="$out/fuzz_$target"
  corpus="$out/corpus/$target"
  log="$out/logs/$target.log"
  export TMPDIR="$PWD/$out/tmp/$target"  # the target's scratch content root goes here
  seed_corpus "$target" "$corpus/seed"
  mkdir -p "$corpus/grown" "$corpus/crashes" "$TMPDIR"
  dict=()
  [ -f "fuzz/dict/$target.dict" ] && dict=("-dict=fuzz/dict/$target.dict")
  echo "== $target: $runs inputs, at most $seconds s (log: $log)"
  start=$SECONDS
  status=0
  "$bin" -runs="$runs" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -seed="$seed" \
    -artifact_prefix="$corpus/crashes/" -print_final_stats=1 "${dict[@]}" \
    "$corpus/grown" "$corpus/seed" > "$log" 2>&1 || status=$?
  rm -rf "$TMPDIR"
  done_line="$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1 || true)"
  if [ "$status" -eq 0 ]; then
    echo "   ${done_line:-done} ($((SECONDS - start)) s), nothing found"
    continue
  fi
  failed+=("$target")
  echo "   FOUND after $((SECONDS - start)) s (exit $status):"
  { grep -E '^==[0-9]+==ERROR|runtime error|^fuzz: |ALARM|out-of-memory|^SUMMARY' "$log" || true; } |
    head -n 4 | sed 's/^/   /'
  { grep -E '^ +#[0-9]+ ' "$log" || true; } | { grep -E "$PWD/(engine|game|fuzz)/" || true; } | head -n 6 | sed 's/^/   /'
  reproducer="$({ grep -oE 'Test unit written to .*' "$log" || true; } | tail -n 1 | sed 's/^Test unit written to //')"
  if [ -n "$reproducer" ]; then
    echo "   reproducer: $reproducer"
    echo "   run it again: $bin $reproducer"
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "Fuzzing found nothing in: ${targets[*]}"
