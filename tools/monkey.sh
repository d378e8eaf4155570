#!/usr/bin/env bash
# A long random-play run: the monkey test of the suite with many more events
# (default 100000 per playing scene) on the sanitizer build ./test uses.
# Not part of ./test. Prints the seed and the counts; exits non-zero on a fault.
# usage: tools/monkey.sh [EVENTS_PER_SCENE] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
ensure_packages
SMOOTHIE_TARGETS=unit_tests build debug -DCMAKE_BUILD_TYPE=Debug -DSMOOTHIE_SANITIZE=ON
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
export SMOOTHIE_MONKEY_EVENTS="${1:-100000}"
[ -n "${2:-}" ] && export SMOOTHIE_MONKEY_SEED="$2"
exec build/debug/unit_tests --gtest_filter='EveryScene/MonkeyTest.*'
