#!/usr/bin/env bash
# Runs a scenario headless in a fresh data folder; screenshots land in OUT.
# A scenario is one script, or a folder of scripts run in name order as
# successive launches of the game that share the data folder. OPTIONs (such
# as --size 1080x1920) go to every launch.
# usage: run_scenario.sh SMOOTHIE SCRIPT-OR-FOLDER OUT [OPTION...]
set -euo pipefail
smoothie="$1"; scenario="$2"; out="$3"; shift 3
rm -rf "$out"; mkdir -p "$out"
cd "$out"
if [ -d "$scenario" ]; then
  shopt -s nullglob
  scripts=("$scenario"/*.script)
  [ ${#scripts[@]} -gt 0 ] || { echo "no scripts in $scenario"; exit 1; }
  for script in "${scripts[@]}"; do
    echo "== launch: $(basename "$script")"
    "$smoothie" --headless --quiet --data-dir "$out/data" --script "$script" "$@"
  done
else
  exec "$smoothie" --headless --quiet --data-dir "$out/data" --script "$scenario" "$@"
fi
