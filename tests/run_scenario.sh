#!/usr/bin/env bash
# Runs one scenario script headless in a fresh data folder; screenshots land in OUT.
# usage: run_scenario.sh SMOOTHIE SCRIPT OUT
set -euo pipefail
smoothie="$1"; script="$2"; out="$3"
rm -rf "$out"; mkdir -p "$out"
cd "$out"
exec "$smoothie" --headless --quiet --data-dir "$out/data" --script "$script"
