"""Renders the background music loop as a stereo WAV.

    python3 music.py OUT.wav

A 16-bar tune in C major at 120 bpm: soft square-ish lead with a light
echo, bouncy bass, sustained chord pads, a glockenspiel doubling on the
repeats, soft kick, shaker and (after the first phrase) a gentle clap.

At 120 bpm a beat is exactly 22050 samples, so the loop is exactly 16 bars
long. Everything is mixed into a circular buffer: release tails and echoes
from the last bar wrap round into the first, so the loop has no seam.
"""
import functools
import math
import random
import sys

from dsp import SR, TAU, adsr, filt, glide, multiply, ns, osc, perc, taper, white, write_wav

BPM = 120
BEAT = SR * 60 // BPM           # 22050 samples
BARS = 16
N = BARS * 4 * BEAT             # 32 s

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C5' -> 72, 'F#4' -> 66."""
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    elif rest.startswith("b"):
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def parse_bar(text):
    """'C5:1 E5:.5 -:1' -> [(beat, beats, midi or None), ...]; '-' is a rest."""
    out, beat = [], 0.0
    for tok in text.split():
        name, beats = tok.split(":")
        beats = float(beats)
        out.append((beat, beats, None if name == "-" else midi(name)))
        beat += beats
    assert abs(beat - 4.0) < 1e-9, text
    return out


MELODY = [parse_bar(b) for b in (
    "C5:1 E5:.5 G5:.5 A5:1 G5:1",
    "F5:1 A5:.5 G5:.5 F5:1 C5:1",
    "D5:.5 E5:.5 F5:.5 G5:.5 B4:1 D5:1",
    "C5:1.5 E5:.5 C5:1 -:1",
    "C5:1 E5:.5 G5:.5 C6:1 G5:1",
    "A5:.5 G5:.5 F5:.5 A5:.5 C6:1 A5:1",
    "G5:.5 F5:.5 E5:.5 D5:.5 F5:1 B4:1",
    "C5:1.5 G4:.5 C5:1 -:1",
    "A4:.5 C5:.5 F5:1 A5:1 F5:1",
    "G5:.5 E5:.5 C5:1 E5:1 G5:1",
    "F5:.5 E5:.5 D5:1 A5:1 F5:1",
    "D5:.5 E5:.5 F5:.5 G5:.5 B5:1 G5:1",
    "C6:1 G5:.5 E5:.5 G5:1 E5:1",
    "F5:.5 G5:.5 A5:1 C6:1 A5:1",
    "G5:1 F5:.5 E5:.5 D5:1 B4:1",
    "C5:2 -:1 G4:1",
)]

# Chord per bar: (bass root, pad voicing).
CHORDS = {
    "C": ("C3", ("C4", "E4", "G4")),
    "F": ("F2", ("C4", "F4", "A4")),
    "G": ("G2", ("B3", "D4", "G4")),
    "G7": ("G2", ("B3", "F4", "G4")),
    "Am": ("A2", ("C4", "E4", "A4")),
    "Dm": ("D3", ("D4", "F4", "A4")),
}
PROGRESSION = ("C F G C  C F G7 C  F C Dm G  C F G C").split()
assert len(MELODY) == len(PROGRESSION) == BARS


# --- instruments -------------------------------------------------------------

TABLE_SIZE = 4096


def wavetable(harmonics):
    t = [sum(a * math.sin(TAU * k * i / TABLE_SIZE) for k, a in harmonics) for i in range(TABLE_SIZE)]
    m = max(abs(v) for v in t)
    return [v / m for v in t]


LEAD_WAVE = wavetable(((1, 1.0), (2, 0.1), (3, 0.24), (4, 0.03), (5, 0.08), (7, 0.035)))
BELL_WAVE = wavetable(((1, 1.0), (2, 0.12), (3, 0.04)))
BASS_WAVE = wavetable(((1, 1.0), (2, 0.35), (3, 0.12), (4, 0.04)))
PAD_WAVE = wavetable(((1, 1.0), (2, 0.25), (3, 0.08)))


def play(table, freq, sec, env, vibrato=None):
    """Wavetable voice; vibrato = (rate Hz, depth as a ratio, ramp-in seconds)."""
    n = ns(sec)
    out = [0.0] * n
    ph = 0.0
    inc = freq * TABLE_SIZE / SR
    mask = TABLE_SIZE - 1
    for i in range(n):
        t = i / SR
        k = int(ph)
        fr = ph - k
        a = table[k & mask]
        out[i] = (a + (table[(k + 1) & mask] - a) * fr) * env(t)
        if vibrato:
            rate, depth, ramp = vibrato
            ph += inc * (1.0 + depth * min(t / ramp, 1.0) * math.sin(TAU * rate * t))
        else:
            ph += inc
    return taper(out)


@functools.lru_cache(maxsize=None)
def lead(m, beats):
    gate = beats * 60.0 / BPM * 0.8
    return play(LEAD_WAVE, hz(m), gate + 0.12, adsr(0.012, 0.12, 0.55, 0.09, gate), (5.0, 0.0035, 0.18))


@functools.lru_cache(maxsize=None)
def bell(m):
    return play(BELL_WAVE, hz(m), 0.9, perc(0.002, 0.22))


@functools.lru_cache(maxsize=None)
def bass(m):
    gate = 0.45 * 60.0 / BPM
    return play(BASS_WAVE, hz(m), gate + 0.08, adsr(0.006, 0.18, 0.45, 0.05, gate))


@functools.lru_cache(maxsize=None)
def pad(m, detune_cents):
    gate = 4 * 60.0 / BPM - 0.1
    return play(PAD_WAVE, hz(m) * 2.0 ** (detune_cents / 1200.0), gate + 0.5, adsr(0.3, 0.5, 0.8, 0.45, gate))


def kick():
    body = osc(0.3, glide(170, 55, 0.06), perc(0.002, 0.09))
    tick = osc(0.02, 1000.0, perc(0.0005, 0.003))
    for i, v in enumerate(tick):
        body[i] += 0.15 * v
    return body


def shakers(rng, count=4):
    out = []
    for _ in range(count):
        s = filt(filt(white(0.07, rng), "highpass", 5000.0), "lowpass", 10000.0)
        out.append(multiply(s, perc(0.006, 0.022)))
    return out


def clap(rng):
    noise = filt(white(0.12, rng), "bandpass", 1500.0, q=0.9)
    bursts = (0.0, 0.008, 0.016)

    def env(t):
        e = sum(math.exp(-(t - b) / 0.004) for b in bursts if t >= b) * 0.5
        return e + (math.exp(-(t - 0.016) / 0.05) if t >= 0.016 else 0.0)
    return filt(multiply(noise, env), "lowpass", 4000.0)


# --- arrangement -------------------------------------------------------------

class Mix:
    def __init__(self):
        self.left = [0.0] * N
        self.right = [0.0] * N

    def put(self, sig, beat, gain, pan=0.0):
        """Mix at an absolute beat (wrapping round the loop); pan in [-1, 1]."""
        a = (pan + 1.0) * math.pi / 4.0
        gl, gr = gain * math.cos(a) * math.sqrt(2), gain * math.sin(a) * math.sqrt(2)
        off = int(round(beat * BEAT))
        left, right = self.left, self.right
        for i, v in enumerate(sig):
            j = (off + i) % N
            left[j] += v * gl
            right[j] += v * gr


def arrange():
    rng = random.Random(7)
    mix = Mix()
    kick_hit = kick()
    shaker_hits = shakers(rng)
    clap_hit = clap(rng)

    for bar in range(BARS):
        at = bar * 4
        root_name, voicing = CHORDS[PROGRESSION[bar]]
        root = midi(root_name)

        for beat, beats, m in MELODY[bar]:
            if m is None:
                continue
            mix.put(lead(m, beats), at + beat, 0.36)
            mix.put(lead(m, beats), at + beat + 0.75, 0.09, -0.6)   # echo, left
            mix.put(lead(m, beats), at + beat + 1.5, 0.05, 0.6)    # echo, right
            if 4 <= bar < 8 or bar >= 12:
                mix.put(bell(m + 12), at + beat, 0.09, 0.3)

        if 8 <= bar < 12:   # the middle phrase bounces on the octave
            pattern = ((0, root), (1, root + 12), (2, root + 7), (3, root + 12))
        else:
            pattern = ((0, root), (1, root + 7), (2, root), (2.5, root + 12), (3, root + 7))
        for beat, m in pattern:
            mix.put(bass(m), at + beat, 0.30)

        for m in voicing:
            mix.put(pad(midi(m), -5), at, 0.055, -0.6)
            mix.put(pad(midi(m), 5), at, 0.055, 0.6)

        for beat in (0, 2):
            mix.put(kick_hit, at + beat, 0.30)
        for k in range(8):
            mix.put(shaker_hits[(bar * 8 + k) % len(shaker_hits)], at + k * 0.5,
                    0.16 if k % 2 else 0.09, 0.35)
        if bar >= 4:
            for beat in (1, 3):
                mix.put(clap_hit, at + beat, 0.14, -0.15)
    return mix


def main(argv):
    mix = arrange()
    write_wav(argv[1], [mix.left, mix.right])


if __name__ == "__main__":
    main(sys.argv)
