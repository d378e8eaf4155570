#!/usr/bin/env bash
# Regenerates every sound in content/sounds/ from scratch.
#
#   tools/sound/gen_sounds.sh [OUTDIR]
#
# sfx.py and music.py synthesise dry WAVs (pure Python standard library);
# sox then adds room, fades and loudness and encodes OGG Vorbis, 44.1 kHz.
# Effects are mono with peaks at -3 dBFS, the music is stereo at -6 dBFS so
# effects sit above it. Output is byte-for-byte repeatable: all randomness
# is seeded, and `sox -R` fixes the Ogg stream serial numbers.
# The run fails when any file, as decoded, peaks above MAX_PEAK_DB: Vorbis
# coding moves peaks, and a sound at full scale clips on every device.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../content/sounds}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

command -v sox >/dev/null || { echo "gen_sounds: sox is required (apt-get install sox libsox-fmt-all)" >&2; exit 1; }
python="${PYTHON:-python3}"
export PYTHONDONTWRITEBYTECODE=1  # keep tools/sound free of __pycache__

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

echo "synthesising..."
( cd "$here" && "$python" sfx.py "$tmp" && "$python" music.py "$tmp/music_loop.wav" )

MAX_PEAK_DB=-1.0  # headroom every file keeps
FX_QUALITY=4     # Vorbis -q for one-shot effects
MUSIC_QUALITY=3  # for the music loop
# Loops get the top quality: at lower settings the coding error of the
# steady low hums is large enough that its jump between the last and the
# first sample ticks audibly every time round. They are short, so it is cheap.
LOOP_QUALITY=10

# effect NAME [SOX_EFFECT ...]: one-shot effect, extra sox effects applied
# before the 5 ms fades and the normalisation.
# The fade-out position is given in seconds: reverb works in stereo, and
# sox's fade mis-measures "-0" (the end) once the channel count changes.
effect() {
    local name="$1"; shift
    local len
    len="$(soxi -D "$tmp/$name.wav")"
    sox -R "$tmp/$name.wav" -C "$FX_QUALITY" "$out/$name.ogg" \
        highpass 60 "$@" channels 1 fade q 0.005 "$len" 0.005 norm -3
}

# loop NAME: a sound built to repeat seamlessly; only its gain changes,
# as any filter or fade here would put a seam back at the loop point.
loop() {
    sox -R "$tmp/$1.wav" -C "$LOOP_QUALITY" "$out/$1.ogg" norm -3
}

# A small room for the glassy and musical sounds, its wet signal 4 dB
# below the dry one.
room="reverb 30 60 25 100 0 -4"

effect button_click
effect button_click2
effect popup_show
effect popup_hide
effect show_cup $room
effect fill_cup
effect unlock_flavor $room
effect empty_flavor
effect action_completed $room
effect decoration
effect straw
effect camera
effect mold_selected
effect water
effect show_freezer $room
effect freezer_open
effect freezer_close
effect knife_cut
effect insert_ice $room
effect insert_fruit
effect coins $room
loop drink_slush
loop freezer_on
loop blender
loop fill_flavor

sox -R "$tmp/music_loop.wav" -C "$MUSIC_QUALITY" "$out/music_loop.ogg" norm -6

printf '%-22s %8s %8s\n' file seconds "peak dB"
loud=()
for f in "$out"/*.ogg; do
    len="$(soxi -D "$f")"
    peak="$(sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')"
    printf '%-22s %8.3f %8s\n' "$(basename "$f")" "$len" "$peak"
    if [ -z "$peak" ] || awk -v p="$peak" -v m="$MAX_PEAK_DB" 'BEGIN {exit !(p + 0 > m + 0)}'; then
        loud+=("$(basename "$f") (${peak:-no peak read})")
    fi
done
du -ch "$out"/*.ogg | tail -n 1
if [ ${#loud[@]} -gt 0 ]; then
    echo "gen_sounds: above $MAX_PEAK_DB dBFS: ${loud[*]}" >&2
    exit 1
fi
