"""Renders the game's sound effects as dry WAV files.

    python3 sfx.py OUTDIR [NAME ...]

Each effect is a function below named after its file. Loudness, fades and
encoding are done afterwards by gen_sounds.sh with sox. Loopable effects
(listed in LOOPS) are built so their last sample runs on into their first,
and must not be faded or filtered afterwards.
"""
import math
import os
import random
import sys

from dsp import (SR, TAU, TRIANGLE, add, adsr, filt,
                 fold_loop, glide, multiply, ns, osc, partials, perc, pink,
                 scale, silence, smooth_random, steady_period, swell, white)

# Percussive sounds start this late so the 5 ms fade-in added by sox
# does not blunt their attack.
T0 = 0.005

LOOPS = {"drink_slush", "freezer_on", "blender", "fill_flavor"}


def bubble(sec, f0, f1, rise, decay, level=1.0):
    """A bubble: a sine whose pitch rises quickly as it dies away."""
    return osc(sec, glide(f0, f1, rise), perc(0.002, decay), ((1, level), (2, 0.08 * level)))


def chime(sec, f, decay, level=1.0):
    """Small bright bell used for sparkles and jingles."""
    return partials(sec, f, ((1.0, level, decay), (2.0, 0.25 * level, decay * 0.5),
                             (2.76, 0.08 * level, decay * 0.3)), attack=0.0015)


def whoosh(sec, rng, f_of_t, env, q=1.2):
    """Pink noise through a sweeping band-pass."""
    return multiply(filt(pink(sec, rng), "bandpass", f_of_t, q), env)


def sparkles(out, rng, count, t_from, t_to, level, notes=(2093.0, 2349.3, 2637.0, 3136.0, 3520.0, 4186.0)):
    """Scatter little chimes from a pentatonic set over [t_from, t_to]."""
    for _ in range(count):
        t = rng.uniform(t_from, t_to)
        f = rng.choice(notes)
        add(out, chime(0.2, f, rng.uniform(0.03, 0.07)), t, level * rng.uniform(0.5, 1.0))


# --- interface ---------------------------------------------------------------

def button_click():
    out = silence(0.08)
    add(out, bubble(0.07, 480, 1050, 0.045, 0.017), T0)
    return out


def button_click2():
    out = silence(0.1)
    add(out, bubble(0.09, 660, 1420, 0.05, 0.02), T0)
    return out


def popup_show():
    rng = random.Random(11)
    out = silence(0.35)
    add(out, whoosh(0.3, rng, glide(450, 2800, 0.24), swell(0.16, 0.17, 0.3)), 0.0, 0.5)
    add(out, osc(0.16, glide(420, 980, 0.07), perc(0.004, 0.045), TRIANGLE), 0.16, 0.9)
    return out


def popup_hide():
    rng = random.Random(12)
    out = silence(0.3)
    add(out, whoosh(0.3, rng, glide(2600, 420, 0.24), swell(0.05, 0.06, 0.28)), 0.0, 0.6)
    add(out, osc(0.25, glide(880, 360, 0.2), perc(0.01, 0.07), TRIANGLE), 0.01, 0.3)
    return out


def coins():
    rng = random.Random(13)
    out = silence(0.6)
    bell = ((1.0, 1.0, 0.12), (2.0, 0.3, 0.06), (3.0, 0.1, 0.04), (2.76, 0.06, 0.03))
    add(out, partials(0.1, 987.8, ((1.0, 1.0, 0.05), (2.0, 0.3, 0.03), (3.0, 0.1, 0.02))), T0, 0.8)
    add(out, partials(0.55, 1318.5, bell), 0.08)
    add(out, chime(0.3, 2637.0, 0.07), 0.17, 0.3)
    add(out, chime(0.3, 3951.1, 0.06), 0.25, 0.22)
    sparkles(out, rng, 3, 0.2, 0.4, 0.12, notes=(4186.0, 5274.0))
    return out


# --- cup and flavours ----------------------------------------------------------

def show_cup():
    rng = random.Random(21)
    out = silence(0.5)
    glass = ((1.0, 1.0, 0.16), (2.32, 0.25, 0.07), (4.25, 0.07, 0.035))
    add(out, partials(0.5, 1568.0, glass), T0, 0.9)
    sparkles(out, rng, 4, 0.06, 0.3, 0.18)
    return out


def fill_cup():
    rng = random.Random(22)
    sec = 1.5
    rising = glide(480, 1500, 1.4)  # the cup's air column shortens as it fills
    noise = white(sec, rng)
    body = filt(noise, "bandpass", rising, q=3.0)
    air = filt(noise, "bandpass", lambda t: 2.1 * rising(t), q=4.0)
    flutter = smooth_random(sec, rng, 14.0)

    def env(t):
        if t < 0.09:
            return t / 0.09
        return 1.0 if t < 1.25 else max(0.0, (sec - t) / 0.25)
    bed = [(b + 0.5 * a) * (0.8 + 0.2 * fl) * env(i / SR)
           for i, (b, a, fl) in enumerate(zip(body, air, flutter))]
    out = scale(bed, 1.4)
    add(out, multiply(filt(white(0.2, rng), "lowpass", 1800), perc(0.005, 0.05)), 0.0, 0.35)
    t = 0.05
    while t < 1.35:
        base = rising(t) * rng.uniform(0.7, 1.1)
        add(out, bubble(0.08, base * 0.8, base * 1.6, 0.03, rng.uniform(0.015, 0.03)),
            t, rng.uniform(0.12, 0.28))
        t += rng.uniform(0.03, 0.11)
    return out


def unlock_flavor():
    rng = random.Random(23)
    out = silence(0.6)
    notes = (1046.5, 1318.5, 1568.0, 2093.0, 2637.0)
    for k, f in enumerate(notes):
        level = 1.0 if k < 4 else 0.5
        tone = osc(0.34, f, perc(0.003, 0.12), ((1, 1.0), (2, 0.18), (3, 0.04)))
        add(out, tone, T0 + 0.07 * k, level)
        add(out, osc(0.3, f * 2.004, perc(0.003, 0.08)), T0 + 0.07 * k, 0.12 * level)
    sparkles(out, rng, 6, 0.2, 0.45, 0.12)
    return out


def empty_flavor():
    out = silence(0.5)
    add(out, osc(0.2, glide(784, 740, 0.1), perc(0.008, 0.07), TRIANGLE), T0)
    add(out, osc(0.33, glide(523.3, 466, 0.2), perc(0.008, 0.11), TRIANGLE), 0.15, 0.9)
    return out


def fill_flavor():
    """Seamless 1.5 s loop of glugs over a soft liquid bed."""
    rng = random.Random(24)
    sec = 1.5
    n = ns(sec)
    bed = fold_loop(filt(white(sec + 0.2, rng), "bandpass", 700.0, q=2.0), n)
    flutter = smooth_random(sec + 0.2, rng, 9.0)
    flutter = fold_loop(flutter, n)
    out = [b * (0.6 + 0.4 * f) * 0.35 for b, f in zip(bed, flutter)]
    for k in range(6):
        t = k * 0.25 + rng.uniform(-0.02, 0.02)
        low = rng.uniform(150, 185)
        glug = osc(0.14, glide(low, low * 2.4, 0.07), perc(0.006, 0.045), ((1, 1.0), (2, 0.2), (3, 0.05)))
        add(out, glug, t, wrap=True, gain=0.9)
        add(out, bubble(0.06, 600, 1100, 0.025, 0.015), t + rng.uniform(0.05, 0.12), 0.25, wrap=True)
    return out


# --- decorations and drinking ---------------------------------------------------

def decoration():
    out = silence(0.25)

    def f(t):
        up = 520.0 * (1.0 + 0.5 * (1.0 - math.exp(-t / 0.02)))
        return up * (1.0 + 0.06 * math.exp(-t / 0.06) * math.sin(TAU * 22.0 * t))
    add(out, osc(0.24, f, perc(0.003, 0.07), ((1, 1.0), (2, 0.1))), T0)
    return out


def straw():
    """A straw squeaking through a lid: a stick-slip tone with a wandering pitch."""
    rng = random.Random(31)
    sec = 0.4
    wander = smooth_random(sec, rng, 30.0)
    grains = smooth_random(sec, rng, 45.0)

    def f(t):
        return (950.0 + 380.0 * math.sin(math.pi * min(t / 0.36, 1.0))) * (1.0 + 0.025 * wander[min(ns(t), len(wander) - 1)])
    env = adsr(0.03, 0.05, 0.8, 0.06, 0.3)
    tone = osc(sec, f, 1.0, ((1, 1.0), (2, 0.5), (3, 0.3), (4, 0.15), (5, 0.08)))
    tone = [v * env(i / SR) * (0.75 + 0.25 * g) for i, (v, g) in enumerate(zip(tone, grains))]
    tone = filt(filt(tone, "bandpass", 1500.0, q=0.8), "lowpass", 4500.0)
    return tone


def drink_slush():
    """Seamless 2.5 s loop of slurping: airy suction in irregular pulls, with gurgles."""
    rng = random.Random(32)
    sec = 2.5
    n = ns(sec)
    extra = 0.25
    noise = white(sec + extra, rng)
    air = filt(filt(noise, "bandpass", 1300.0, q=1.2), "lowpass", 3500.0)
    suck = filt(noise, "bandpass", 480.0, q=2.5)
    bed = fold_loop([a + 0.8 * s for a, s in zip(air, suck)], n)

    # Pulls of the straw: raised-cosine bumps placed around the loop.
    pulls = [0.25] * n
    t = 0.0
    starts = []
    while t < sec - 0.2:
        width = rng.uniform(0.25, 0.45)
        starts.append((t, width))
        bump = [0.75 * (0.5 - 0.5 * math.cos(TAU * i / ns(width))) for i in range(ns(width))]
        add(pulls, bump, t, wrap=True)
        t += width * rng.uniform(0.7, 1.0)
    out = [b * p for b, p in zip(bed, pulls)]
    for t, width in starts:
        for _ in range(rng.randint(3, 6)):
            low = rng.uniform(170, 320)
            g = bubble(0.09, low, low * rng.uniform(1.8, 2.6), 0.03, rng.uniform(0.015, 0.03))
            add(out, g, t + rng.uniform(0.05, width - 0.05), rng.uniform(0.25, 0.5), wrap=True)
    return out


def camera():
    rng = random.Random(33)
    out = silence(0.4)

    def click(bright, body):
        c = multiply(filt(white(0.04, rng), "bandpass", bright, q=1.0), perc(0.0005, 0.006))
        add(c, osc(0.05, glide(body, body * 0.7, 0.03), perc(0.001, 0.015)), 0.0, 0.5)
        return c
    add(out, click(3000.0, 190.0), T0, 1.0)
    add(out, multiply(filt(white(0.1, rng), "bandpass", 1200.0, q=1.5), swell(0.03, 0.05, 0.1)), 0.03, 0.08)
    add(out, click(2400.0, 150.0), 0.13, 0.8)
    return filt(out, "lowpass", 6500.0)


# --- moulds and freezer ----------------------------------------------------------

def mold_selected():
    rng = random.Random(41)
    out = silence(0.2)
    add(out, osc(0.15, glide(690, 640, 0.03), perc(0.001, 0.04)), T0)
    add(out, partials(0.1, 1720.0, ((1.0, 0.35, 0.02), (1.69, 0.1, 0.012))), T0)
    add(out, multiply(filt(white(0.02, rng), "lowpass", 3000.0), perc(0.0005, 0.003)), T0, 0.25)
    return out


def show_freezer():
    """Frosty reveal: a rising airy whoosh with a quick icy shimmer on top."""
    rng = random.Random(42)
    out = silence(0.4)
    add(out, whoosh(0.35, rng, glide(800, 4200, 0.3), swell(0.15, 0.16, 0.35)), 0.0, 0.35)
    for k, f in enumerate((1568.0, 1760.0, 2093.0, 2637.0, 3136.0)):
        add(out, chime(0.25, f, 0.07), 0.06 + 0.035 * k, 0.5)
    sparkles(out, rng, 4, 0.15, 0.3, 0.12)
    return out


def freezer_open():
    rng = random.Random(43)
    out = silence(0.5)
    add(out, osc(0.1, glide(220, 110, 0.04), perc(0.002, 0.035)), T0, 0.7)  # the seal lets go
    add(out, multiply(filt(white(0.05, rng), "lowpass", 800.0), perc(0.001, 0.01)), T0, 0.5)
    add(out, whoosh(0.45, rng, glide(1400, 550, 0.35), swell(0.07, 0.11, 0.45), q=0.9), 0.02, 0.45)
    return out


def freezer_close():
    rng = random.Random(44)
    out = silence(0.4)
    add(out, whoosh(0.08, rng, 900.0, swell(0.04, 0.045, 0.07), q=0.9), 0.0, 0.3)
    add(out, osc(0.2, glide(180, 90, 0.06), perc(0.002, 0.06), ((1, 1.0), (2, 0.5), (3, 0.2))), 0.055)
    add(out, multiply(filt(white(0.06, rng), "lowpass", 500.0), perc(0.001, 0.03)), 0.055, 0.6)
    latch = multiply(filt(white(0.02, rng), "bandpass", 2500.0, q=1.5), perc(0.0005, 0.004))
    add(latch, osc(0.03, 1800.0, perc(0.0005, 0.008)), 0.0, 0.3)
    add(out, latch, 0.11, 0.3)
    return out


def freezer_on():
    """Seamless 1.5 s hum. Every partial completes whole cycles in the loop
    (110 Hz = 165 cycles, 111.33 Hz = 167) so the end meets the start."""
    rng = random.Random(45)
    sec = 1.5
    n = ns(sec)
    hum = ((1, 1.0), (2, 0.6), (3, 0.35), (4, 0.15), (5, 0.06))
    slow = lambda t: 1.0 + 0.12 * math.sin(TAU * t / sec)
    out = osc(sec, 110.0, slow, hum, tapered=False)
    add(out, osc(sec, 167.0 / sec, 0.35, ((1, 1.0), (2, 0.3)), tapered=False))
    air = fold_loop(filt(pink(sec + 0.2, rng), "lowpass", 350.0), n)
    add(out, air, 0.0, 0.5)
    return out


def knife_cut():
    rng = random.Random(46)
    out = silence(0.2)
    slice_ = multiply(filt(filt(white(0.05, rng), "bandpass", 4000.0, q=1.2), "lowpass", 7000.0),
                      perc(0.003, 0.012))
    add(out, slice_, T0, 0.5)
    add(out, osc(0.12, glide(220, 150, 0.04), perc(0.001, 0.035)), T0 + 0.012, 0.8)
    add(out, osc(0.08, 610.0, perc(0.001, 0.018)), T0 + 0.012, 0.25)
    add(out, multiply(filt(white(0.03, rng), "lowpass", 1500.0), perc(0.0005, 0.008)), T0 + 0.012, 0.4)
    return out


def insert_ice():
    rng = random.Random(47)
    out = silence(0.3)
    for t, f, level in ((0.0, 2600.0, 1.0), (0.075, 3100.0, 0.7), (0.16, 2850.0, 0.45)):
        t += T0 + rng.uniform(0.0, 0.01)
        clink = partials(0.12, f, ((1.0, 1.0, 0.045), (1.63, 0.5, 0.03), (2.7, 0.2, 0.018)), attack=0.0008)
        add(clink, multiply(filt(white(0.01, rng), "bandpass", 5000.0, q=0.7), perc(0.0003, 0.0015)), 0.0, 0.3)
        add(out, clink, t, level)
    return out


def insert_fruit():
    rng = random.Random(48)
    out = silence(0.3)
    add(out, bubble(0.15, 180, 520, 0.04, 0.05), T0, 0.9)
    splash = multiply(filt(filt(white(0.25, rng), "lowpass", 2500.0), "bandpass", 900.0, q=0.8),
                      perc(0.005, 0.07))
    add(out, splash, T0 + 0.01, 0.6)
    for _ in range(3):
        f = rng.uniform(900, 1600)
        add(out, bubble(0.06, f, f * 1.7, 0.02, 0.012), rng.uniform(0.06, 0.2), 0.15)
    return out


# --- blending and pouring ----------------------------------------------------------

def blender():
    """Seamless 2 s loop of a gentle motor: a buzzing 95 Hz tone with a slow
    1 Hz pitch sway (whole cycles in the loop), blade flutter, and band-limited
    noise."""
    rng = random.Random(51)
    sec = 2.0
    n = ns(sec)
    f0 = 95.0
    buzz_h = tuple((k, 1.0 / k) for k in range(1, 13))

    def motor(samples):
        s = samples / SR
        sway = lambda t: f0 * (1.0 + 0.012 * math.sin(TAU * t))
        tone = osc(s, sway, lambda t: 1.0 + 0.18 * math.sin(TAU * 47.5 * t), buzz_h, tapered=False)
        tone = filt(tone, "lowpass", 900.0, q=0.9)
        add(tone, osc(s, lambda t: 4 * sway(t), 0.12, tapered=False))
        return tone
    out = steady_period(motor, n)
    noise = filt(filt(white(sec + 0.25, rng), "bandpass", 1100.0, q=0.7), "lowpass", 3000.0)
    noise = fold_loop(noise, n)
    chop = [1.0 + 0.25 * math.sin(TAU * 47.5 * i / SR) for i in range(n)]
    add(out, [v * c for v, c in zip(noise, chop)], 0.0, 0.9)
    return out


def water():
    """Water from a pitcher: a fluttering stream with a stream of small bubbles."""
    rng = random.Random(52)
    sec = 1.6
    noise = white(sec, rng)
    stream = [a + 0.8 * b for a, b in zip(filt(noise, "bandpass", 1600.0, q=0.8),
                                          filt(noise, "bandpass", 650.0, q=1.6))]
    flutter = smooth_random(sec, rng, 22.0)

    def env(t):
        if t < 0.05:
            return t / 0.05
        if t > 1.3:
            return max(0.0, (sec - t) / 0.3) ** 1.5
        return 1.0
    out = [v * (0.6 + 0.4 * f) * env(i / SR) for i, (v, f) in enumerate(zip(stream, flutter))]
    out = filt(out, "lowpass", 4000.0)
    add(out, multiply(filt(white(0.2, rng), "lowpass", 2500.0), perc(0.004, 0.05)), 0.0, 0.5)
    t = 0.03
    while t < 1.4:
        f = rng.uniform(500, 1800)
        add(out, bubble(0.05, f, f * 1.7, 0.018, rng.uniform(0.008, 0.018)), t, rng.uniform(0.12, 0.3))
        t += rng.uniform(0.015, 0.05)
    return out


# --- celebration -----------------------------------------------------------------

def action_completed():
    rng = random.Random(61)
    out = silence(1.8)
    pluck = ((1, 1.0), (2, 0.25), (3, 0.08), (4, 0.03))
    for k, f in enumerate((523.3, 659.3, 784.0)):
        add(out, osc(0.3, f, perc(0.004, 0.12), pluck), T0 + 0.09 * k, 0.8)
    add(out, osc(0.25, 1046.5, perc(0.004, 0.08), pluck), T0 + 0.3, 0.8)

    # "Ta-da" chord: warm, brass-like, with a little vibrato.
    brass = tuple((k, 1.0 / k ** 1.6) for k in range(1, 7))
    for f in (523.3, 659.3, 784.0, 1046.5):
        vib = lambda t, f=f: f * (1.0 + 0.004 * min(t / 0.3, 1.0) * math.sin(TAU * 5.5 * t))
        tone = osc(1.25, vib, adsr(0.025, 0.2, 0.7, 0.5, 0.7), brass)
        add(out, filt(tone, "lowpass", 3500.0), T0 + 0.45, 0.4)
    sparkles(out, rng, 12, 0.5, 1.45, 0.22)
    return out


EFFECTS = {fn.__name__: fn for fn in (
    button_click, button_click2, popup_show, popup_hide, coins,
    show_cup, fill_cup, unlock_flavor, empty_flavor, fill_flavor,
    decoration, straw, drink_slush, camera,
    mold_selected, show_freezer, freezer_open, freezer_close, freezer_on,
    knife_cut, insert_ice, insert_fruit,
    blender, water, action_completed,
)}


def main(argv):
    from dsp import write_wav
    outdir = argv[1]
    names = argv[2:] or sorted(EFFECTS)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        write_wav(os.path.join(outdir, name + ".wav"), [EFFECTS[name]()])


if __name__ == "__main__":
    main(sys.argv)
