"""Small synthesis toolkit for the game's sounds.

Signals are plain Python lists of floats at SR samples per second. Anything
random takes an explicit random.Random, so every render is repeatable.
Parameters given as "number or f(t)" may be a constant or a function of the
time in seconds since the start of the signal.
"""
import array
import math
import sys
import wave

SR = 44100
TAU = 2.0 * math.pi
NYQUIST_GUARD = 18000.0  # harmonics above this are dropped to avoid aliasing


def ns(sec):
    """Seconds to a whole number of samples."""
    return int(round(sec * SR))


def silence(sec):
    return [0.0] * ns(sec)


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Mix src into dst starting at `at` seconds.

    With wrap=True the write position runs modulo len(dst): material that runs
    past the end continues at the start, which keeps loops seamless.
    """
    off = ns(at)
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(off + i) % n] += v * gain
        return dst
    start = max(0, -off)
    stop = min(len(src), n - off)
    for i in range(start, stop):
        dst[off + i] += src[i] * gain
    return dst


def scale(sig, gain):
    return [v * gain for v in sig]


def taper(sig, sec=0.003):
    """Fade the last few ms to silence so a cut-off tail cannot click."""
    k = min(ns(sec), len(sig))
    for i in range(k):
        sig[len(sig) - 1 - i] *= i / k
    return sig


def multiply(sig, env):
    """Apply an envelope given as a list (same length) or f(t); the result
    is tapered, as it is meant to be a finished event."""
    if callable(env):
        return taper([v * env(i / SR) for i, v in enumerate(sig)])
    return taper([v * e for v, e in zip(sig, env)])


# --- envelopes -------------------------------------------------------------

def perc(attack, decay):
    """Linear attack, then exponential decay with time constant `decay`."""
    def e(t):
        if t < attack:
            return t / attack
        return math.exp(-(t - attack) / decay)
    return e


def adsr(attack, decay, sustain, release, gate):
    """Classic ADSR; the release starts at `gate` seconds from the level reached."""
    def level(t):
        if t < attack:
            return t / attack
        t -= attack
        if t < decay:
            return 1.0 - (1.0 - sustain) * (t / decay)
        return sustain

    end = level(gate) if gate > 0 else 0.0

    def e(t):
        if t < gate:
            return level(t)
        r = (t - gate) / release
        return end * (1.0 - r) ** 2 if r < 1.0 else 0.0
    return e


def swell(rise, peak_at, end):
    """Raised-cosine hump: silent until peak_at - rise, up to 1 at peak_at,
    back down to 0 at end."""
    start = peak_at - rise

    def e(t):
        if t <= start or t >= end:
            return 0.0
        if t < peak_at:
            x = (t - start) / rise
        else:
            x = 1.0 - (t - peak_at) / (end - peak_at)
        return 0.5 - 0.5 * math.cos(math.pi * x)
    return e


def glide(f0, f1, sec):
    """Exponential pitch glide from f0 to f1 over `sec`, then hold f1."""
    ratio = f1 / f0

    def f(t):
        return f1 if t >= sec else f0 * ratio ** (t / sec)
    return f


# --- oscillators -----------------------------------------------------------

SINE = ((1, 1.0),)
TRIANGLE = ((1, 1.0), (3, -1.0 / 9), (5, 1.0 / 25), (7, -1.0 / 49))


def osc(sec, freq, amp=1.0, harmonics=SINE, phase=0.0, tapered=True):
    """Additive oscillator. freq and amp: number or f(t).

    harmonics: (multiple, level) pairs; multiples need not be integers, which
    gives bell- and glass-like inharmonic tones. The end is tapered unless
    tapered=False (for tones that must stay exactly periodic in a loop).
    """
    n = ns(sec)
    out = [0.0] * n
    fconst = not callable(freq)
    aconst = not callable(amp)
    ph = phase
    for i in range(n):
        t = i / SR
        f = freq if fconst else freq(t)
        a = amp if aconst else amp(t)
        if a != 0.0:
            s = 0.0
            for k, lv in harmonics:
                if k * f < NYQUIST_GUARD:
                    s += lv * math.sin(TAU * k * ph)
            out[i] = a * s
        ph += f / SR
    return taper(out) if tapered else out


def partials(sec, f0, tones, attack=0.002):
    """Sum of decaying sine partials: tones = (ratio, level, decay) triples."""
    out = [0.0] * ns(sec)
    for ratio, level, decay in tones:
        add(out, osc(sec, f0 * ratio, perc(attack, decay)), gain=level)
    return out


# --- noise -----------------------------------------------------------------

def white(sec, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(ns(sec))]


def pink(sec, rng):
    """Pink-ish noise (Paul Kellet's economy filter), roughly unit peak."""
    b0 = b1 = b2 = 0.0
    out = []
    for _ in range(ns(sec)):
        w = rng.uniform(-1.0, 1.0)
        b0 = 0.99765 * b0 + w * 0.0990460
        b1 = 0.96300 * b1 + w * 0.2965164
        b2 = 0.57000 * b2 + w * 1.0526913
        out.append((b0 + b1 + b2 + w * 0.1848) * 0.25)
    return out


def smooth_random(sec, rng, rate):
    """Slowly wandering value in [-1, 1]: cosine-interpolated random points
    `rate` times per second. Useful for flutter and irregular modulation."""
    n = ns(sec)
    step = SR / rate
    points = [rng.uniform(-1.0, 1.0) for _ in range(int(n / step) + 3)]
    out = []
    for i in range(n):
        x = i / step
        k = int(x)
        fr = x - k
        w = 0.5 - 0.5 * math.cos(math.pi * fr)
        out.append(points[k] * (1 - w) + points[k + 1] * w)
    return out


# --- filters ---------------------------------------------------------------

def _coeffs(kind, f, q):
    f = min(max(f, 20.0), 0.45 * SR)
    w = TAU * f / SR
    cw = math.cos(w)
    alpha = math.sin(w) / (2.0 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    elif kind == "bandpass":  # 0 dB gain at the centre
        b0, b1, b2 = alpha, 0.0, -alpha
    else:
        raise ValueError(kind)
    a0 = 1 + alpha
    return b0 / a0, b1 / a0, b2 / a0, -2 * cw / a0, (1 - alpha) / a0


def filt(sig, kind, freq, q=0.707, step=32):
    """RBJ biquad. freq may be f(t) for a sweep; coefficients are refreshed
    every `step` samples."""
    sweep = callable(freq)
    b0, b1, b2, a1, a2 = _coeffs(kind, freq(0.0) if sweep else freq, q)
    x1 = x2 = y1 = y2 = 0.0
    out = [0.0] * len(sig)
    for i, x in enumerate(sig):
        if sweep and i % step == 0:
            b0, b1, b2, a1, a2 = _coeffs(kind, freq(i / SR), q)
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out[i] = y
    return out


# --- loops -----------------------------------------------------------------

def fold_loop(sig, n):
    """Turn a render of more than n samples into a seamless n-sample loop.

    The extra tail (which continues the head's last sample smoothly) is
    cross-faded with equal power into the loop's start, so sample n-1 runs
    straight on into sample 0. Suits noise and other uncorrelated material.
    """
    x = len(sig) - n
    assert x > 0
    out = sig[:n]
    for i in range(x):
        w = (i + 0.5) / x * (math.pi / 2)
        out[i] = sig[i] * math.sin(w) + sig[n + i] * math.cos(w)
    return out


def steady_period(render, n):
    """For a periodic signal passed through filters: render two periods and
    keep the second, so the filters' start-up transient is gone and the end
    meets the start exactly. `render(samples)` must return that many samples."""
    return render(2 * n)[n:]


# --- output ----------------------------------------------------------------

def write_wav(path, channels, peak=0.5):
    """Write 1 or 2 equal-length channels as 32-bit PCM, scaled to `peak`.
    Final loudness is set later by sox; the headroom keeps its filters and
    reverb from clipping on the way."""
    m = max(max(abs(v) for v in ch) for ch in channels) or 1.0
    g = peak / m * 2147483647.0
    frames = array.array("i", [0]) * (len(channels[0]) * len(channels))
    nch = len(channels)
    for c, ch in enumerate(channels):
        for i, v in enumerate(ch):
            frames[i * nch + c] = int(v * g)
    if sys.byteorder == "big":
        frames.byteswap()  # WAV data is little-endian
    with wave.open(path, "wb") as w:
        w.setnchannels(nch)
        w.setsampwidth(4)
        w.setframerate(SR)
        w.writeframes(frames.tobytes())
