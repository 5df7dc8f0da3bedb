#!/usr/bin/python3
"""Synthesises the club's sound effects into data/sounds/ (16-bit mono WAVE, 44100 Hz).

Every sound is made from oscillators, filtered noise, plucked strings and a small formant
voice, all driven by fixed numbers and generators seeded by each sound's own name, so a run
writes the same bytes every time and a sound added or changed changes its own file alone. Each sound gets a soft attack and a faded end, then all are brought to one
loudness (the loudest 100 ms window at LOUDNESS_DB) and a limiter keeps every peak at or below
PEAK_DB (loudness: K-weighted, as loudness meters weigh it). The files to make are the "sounds/" rows of tools/audio/sounds.txt; the run fails
when that table and the generators below disagree.

Run (from the repository's root): /usr/bin/python3 -m tools.audio.make_sounds [--out DIR] [--check]
"""

import math
import os
import struct
import sys
import wave
import zlib

from tools import gencheck
from tools.audio import xorshift

RATE = 44100
LOUDNESS_DB = -16.0  # K-weighted level of the loudest 100 ms window of every sound
QUIET_LOUDNESS_DB = -24.0  # the ambient loop sits under the effects
PEAK_DB = -1.5  # limiter ceiling: below the -1 dBFS the sounds must keep
TWO_PI = 2.0 * math.pi

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


Rng = xorshift.Rng


# ---- building blocks ------------------------------------------------------------------------

def n_of(ms):
    return int(round(ms * RATE / 1000.0))


def silence(ms):
    return [0.0] * n_of(ms)


def mix(length_ms, *parts):
    """Adds (offset ms, samples, gain) parts into one buffer of length_ms."""
    out = [0.0] * n_of(length_ms)
    for offset, samples, gain in parts:
        start = n_of(offset)
        for i, v in enumerate(samples):
            j = start + i
            if j >= len(out):
                break
            out[j] += gain * v
    return out


def envelope(n, attack_ms=5.0, decay_tau_ms=None, release_ms=10.0, hold=1.0):
    """Raised-cosine attack, optional exponential decay, raised-cosine release at the end."""
    a = max(1, n_of(attack_ms))
    r = max(1, n_of(release_ms))
    env = []
    for i in range(n):
        g = hold
        if i < a:
            g *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        if decay_tau_ms is not None:
            g *= math.exp(-max(0, i - a) / (decay_tau_ms * RATE / 1000.0))
        if i >= n - r:
            g *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / r)
        env.append(g)
    return env


def apply(samples, env):
    return [s * e for s, e in zip(samples, env)]


def glide(f0, f1, n, curve=1.0):
    """Frequencies from f0 to f1 over n samples (exponential path; curve bends it)."""
    if n <= 1:
        return [f0] * n
    return [f0 * (f1 / f0) ** ((i / (n - 1)) ** curve) for i in range(n)]


def osc(freqs, shape="sine", phase=0.0):
    """An oscillator following a frequency per sample. Saw and square are band-limited (PolyBLEP)."""
    out = []
    p = phase
    for f in freqs:
        dt = f / RATE
        if shape == "sine":
            v = math.sin(TWO_PI * p)
        elif shape == "tri":
            v = 4.0 * abs(p - 0.5) - 1.0
        elif shape == "saw":
            v = 2.0 * p - 1.0 - _blep(p, dt)
        else:  # square
            v = (1.0 if p < 0.5 else -1.0) + _blep(p, dt) - _blep((p + 0.5) % 1.0, dt)
        out.append(v)
        p += dt
        p -= math.floor(p)
    return out


def _blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def tone(freq, ms, shape="sine", attack_ms=5.0, decay_tau_ms=None, release_ms=15.0, to_freq=None, curve=1.0):
    n = n_of(ms)
    freqs = glide(freq, to_freq, n, curve) if to_freq else [freq] * n
    return apply(osc(freqs, shape), envelope(n, attack_ms, decay_tau_ms, release_ms))


def partials(freq, ms, overtones, attack_ms=3.0, release_ms=20.0):
    """A struck sound: (ratio, gain, decay ms) partials over a fundamental."""
    n = n_of(ms)
    out = [0.0] * n
    for ratio, gain, tau in overtones:
        f = freq * ratio
        if f >= 12000.0:  # higher partials only sound harsh
            continue
        env = envelope(n, attack_ms, tau, release_ms)
        w = TWO_PI * f / RATE
        for i in range(n):
            out[i] += gain * env[i] * math.sin(w * i)
    return out


# Partial sets of struck instruments: (frequency ratio, gain, decay time in ms).
BELL = [(1.0, 1.0, 300), (2.0, 0.5, 200), (2.76, 0.45, 140), (5.4, 0.25, 80), (8.93, 0.12, 50)]
GLOCK = [(1.0, 1.0, 220), (2.76, 0.35, 90), (5.4, 0.15, 40)]
MARIMBA = [(1.0, 1.0, 90), (3.93, 0.25, 25), (9.2, 0.06, 8)]
GLASS = [(1.0, 1.0, 180), (2.32, 0.6, 120), (4.25, 0.35, 70), (6.63, 0.15, 40)]
CERAMIC = [(1.0, 1.0, 60), (1.58, 0.7, 45), (2.31, 0.5, 30), (3.7, 0.3, 20)]
WOOD = [(1.0, 1.0, 14), (1.72, 0.5, 9), (2.9, 0.25, 5)]
METAL = [(1.0, 1.0, 60), (2.61, 0.6, 40), (4.15, 0.4, 25), (6.0, 0.2, 15)]
EPIANO = [(1.0, 1.0, 700), (2.0, 0.3, 300), (3.0, 0.1, 150), (7.0, 0.04, 30)]


def noise(ms, rng, attack_ms=2.0, decay_tau_ms=None, release_ms=10.0):
    n = n_of(ms)
    return apply([rng.noise() for _ in range(n)], envelope(n, attack_ms, decay_tau_ms, release_ms))


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff may be a number or a list per sample."""
    out = []
    y = 0.0
    for i, x in enumerate(samples):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1.0 - math.exp(-TWO_PI * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, centre, q=2.0):
    """Band-pass biquad (constant peak gain); centre may be a number or a list per sample."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        if i % 16 == 0:
            f = centre[i] if isinstance(centre, list) else centre
            w = TWO_PI * min(f, RATE * 0.45) / RATE
            alpha = math.sin(w) / (2.0 * q)
            a0 = 1.0 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def pluck(freq, ms, rng, damping=0.996, brightness=0.5):
    """Karplus-Strong string."""
    period = max(2, int(round(RATE / freq)))
    buf = [rng.noise() for _ in range(period)]
    # A softer pick: smooth the excitation.
    for _ in range(int(3 * (1.0 - brightness))):
        buf = [0.5 * (buf[i] + buf[i - 1]) for i in range(period)]
    n = n_of(ms)
    out = []
    for i in range(n):
        j = i % period
        v = buf[j]
        out.append(v)
        buf[j] = damping * 0.5 * (v + buf[(j + 1) % period])
    return apply(out, envelope(n, 5.0, None, 25.0))


def distort(samples, drive):
    return [math.tanh(drive * s) for s in samples]


def semis(base, st):
    return base * 2.0 ** (st / 12.0)


def note(name):
    """'C5' or 'F#4' to hertz."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    k = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        k += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        k -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + k
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---- the formant voice -----------------------------------------------------------------------

# Formant frequencies and bandwidths (Hz) of a man's voice; a woman's are scaled up.
VOWELS = {
    "a": ((730, 90), (1090, 110), (2440, 160)),
    "o": ((500, 80), (850, 100), (2400, 160)),
    "u": ((330, 70), (900, 100), (2250, 160)),
    "e": ((530, 70), (1840, 110), (2480, 160)),
    "i": ((300, 60), (2200, 120), (2950, 180)),
    "uh": ((620, 80), (1200, 110), (2550, 160)),
    "m": ((260, 60), (1100, 300), (2300, 400)),  # closed mouth: low first formant, damped rest
}

VOICES = {
    # base pitch (Hz), formant scale, breathiness
    "M": (118.0, 1.0, 0.06),
    "W": (225.0, 1.17, 0.1),
}


def syllable(voice, ms, pitch_from, pitch_to, vowel_from, vowel_to, rng, attack_ms=25.0, release_ms=45.0,
             breath=None, vibrato=0.25, curve=1.0):
    """One sung syllable: a glottal source (band-limited saw, softened) through three cascaded
    resonators whose formants glide from one vowel to another; pitches in semitones above the
    voice's base."""
    base, scale, breathiness = VOICES[voice]
    if breath is not None:
        breathiness = breath
    n = n_of(ms)
    f0 = [semis(base, pitch_from + (pitch_to - pitch_from) * ((i / max(1, n - 1)) ** curve)) for i in range(n)]
    # A slow vibrato that starts after the attack.
    f0 = [f * 2.0 ** (vibrato * math.sin(TWO_PI * 5.5 * i / RATE) * min(1.0, i / (0.12 * RATE)) / 12.0)
          for i, f in enumerate(f0)]
    src = lowpass(osc(f0, "saw"), 2600.0)
    src = [s + breathiness * rng.noise() for s in src]
    va, vb = VOWELS[vowel_from], VOWELS[vowel_to]
    out = src
    for k in range(3):
        fa, ba = va[k]
        fb, bb = vb[k]
        y1 = y2 = 0.0
        res = []
        for i, x in enumerate(out):
            if i % 32 == 0:
                t = i / max(1, n - 1)
                t = t * t * (3.0 - 2.0 * t)  # smooth vowel glide
                f = (fa + (fb - fa) * t) * scale
                bw = (ba + (bb - ba) * t) * scale
                r = math.exp(-math.pi * bw / RATE)
                c = -r * r
                b = 2.0 * r * math.cos(TWO_PI * f / RATE)
                a = 1.0 - b - c
            y = a * x + b * y1 + c * y2
            y2, y1 = y1, y
            res.append(y)
        out = res
    return apply(out, envelope(n, attack_ms, None, release_ms))


def voice_sound(voice, kind, rng):
    if kind == "ok1":  # "mm-hm", the second part higher
        return mix(330, (0, syllable(voice, 130, 0, 0.5, "m", "m", rng), 1.0),
                   (160, syllable(voice, 170, 4, 5.5, "m", "uh", rng, curve=0.6), 1.0))
    if kind == "ok2":  # "yeah!"
        return syllable(voice, 300, 2, 8, "i", "a", rng, attack_ms=30.0, release_ms=70.0, curve=0.5)
    if kind == "ok3":  # "o-kay"
        return mix(340, (0, syllable(voice, 130, 0, 0.5, "o", "o", rng), 1.0),
                   (120, syllable(voice, 220, 5, 4, "e", "i", rng), 1.0))
    if kind == "Fail1":  # "uh-oh", the second lower
        return mix(370, (0, syllable(voice, 140, 3, 3.5, "uh", "uh", rng, release_ms=30.0), 1.0),
                   (175, syllable(voice, 195, -1, -2.5, "o", "u", rng), 1.0))
    if kind == "Fail2":  # a long falling "aww"
        return syllable(voice, 360, 4, -4, "a", "o", rng, attack_ms=35.0, release_ms=90.0, curve=1.3)
    if kind == "No":  # closed-mouth "hm-mm", the second lower
        return mix(330, (0, syllable(voice, 120, 4, 4.5, "m", "m", rng), 1.0),
                   (150, syllable(voice, 180, -1, -2.5, "m", "m", rng), 1.0))
    if kind == "TimeOut":  # breathy, annoyed "hmph"
        grunt = syllable(voice, 170, -3, -6, "m", "uh", rng, attack_ms=15.0, release_ms=40.0, breath=0.35)
        exhale = bandpass(noise(200, rng, 8.0, 70.0, 60.0), 1400.0 * VOICES[voice][1], 1.5)
        return mix(340, (0, grunt, 1.0), (120, exhale, 2.0))
    raise ValueError(kind)


# ---- the effects -----------------------------------------------------------------------------

def crowd(rng, ms, count, falling):
    parts = []
    for k in range(count):
        v = "M" if k % 2 == 0 else "W"
        start = rng.uniform(-2, 3)
        drop = rng.uniform(4, 7) if falling else rng.uniform(-2, 2)
        vowel = "a" if k % 3 else "o"
        length = ms - 30 * (k % 3)
        parts.append((rng.uniform(0, 30), syllable(v, length, start, start - drop, vowel, "o", rng,
                                                     attack_ms=50.0, release_ms=100.0), 1.0 / count))
    return mix(ms + 40, *parts)


def clap(rng):
    return bandpass(noise(30, rng, 0.5, 6.0, 5.0), rng.uniform(900, 2200), 1.2)


class Sounds(dict):
    """The effects by name. Each sound draws its random numbers from a generator of its own,
    seeded by its name alone (fx.rng(name)), so that adding, removing or changing one sound
    leaves the bytes of every other as they were. A sound stored with numbers drawn from another
    sound's generator is refused."""

    def __init__(self):
        super().__init__()
        self.drawn = set()

    def rng(self, name):
        sounds = self

        class Own(Rng):
            def next(self):
                sounds.drawn.add(name)
                return Rng.next(self)

        return Own(zlib.crc32(name.encode("utf-8")))

    def __setitem__(self, name, samples):
        if self.drawn - {name}:
            raise ValueError("make_sounds: %s drew from the generator of %s" % (name, sorted(self.drawn - {name})))
        self.drawn.clear()
        super().__setitem__(name, samples)


def make_effects():
    fx = Sounds()
    rng = fx.rng("btn_click")
    fx["btn_click"] = mix(70, (0, partials(1800, 60, WOOD, 3.0, 15.0), 1.0),
                          (0, highpass(noise(15, rng, 3.0, 3.0, 8.0), 3000.0), 0.2))
    fx["btn_hover"] = tone(1320, 60, "sine", 4.0, 20.0, 20.0)
    fx["button_click"] = partials(880, 80, WOOD, 3.0, 20.0)
    fx["balloon_click"] = tone(420, 130, "sine", 6.0, 45.0, 30.0, to_freq=950, curve=0.5)
    fx["balloon_hover"] = tone(880, 70, "tri", 5.0, 30.0, 20.0, to_freq=990)

    rng = fx.rng("payment")
    fx["payment"] = mix(400, (0, highpass(noise(25, rng, 3.0, 6.0, 10.0), 1500.0), 0.5),
                        (20, partials(1046.5, 60, WOOD, 3.0, 20.0), 0.5),
                        (70, partials(note("C7"), 330, BELL, 3.0, 60.0), 0.7),
                        (70, partials(note("E7"), 330, BELL, 3.0, 60.0), 0.5))
    rng = fx.rng("money")
    coins = [(i * 42 + rng.uniform(0, 15), partials(rng.uniform(3200, 5600), 120, METAL, 3.0, 40.0), 1.0)
             for i in range(6)]
    fx["money"] = mix(340, *coins)
    fx["cashier_start"] = mix(230, (0, partials(note("E5"), 110, MARIMBA, 3.0, 30.0), 1.0),
                              (90, partials(note("A5"), 140, MARIMBA, 3.0, 40.0), 1.0))
    sparkle = [(i * 55, partials(note(n), 400 - i * 55, GLOCK, 3.0, 40.0), 1.0)
               for i, n in enumerate(["C6", "E6", "G6", "C7"])]
    fx["present"] = mix(400, *sparkle)

    fx["goal"] = brass([("G4", 0, 130), ("C5", 130, 220)], 370)
    fx["expert"] = brass([("E5", 0, 100), ("G5", 100, 100), ("C6", 200, 190)], 400)
    fx["master"] = mix(400, (0, brass([("C5", 0, 70), ("E5", 70, 70), ("G5", 140, 70), ("C6", 210, 180)], 400), 1.0),
                       (210, partials(note("C7"), 190, GLOCK, 3.0, 40.0), 0.4),
                       (260, partials(note("G7"), 140, GLOCK, 3.0, 40.0), 0.3))
    fx["clicker_ok"] = partials(note("C6"), 160, MARIMBA, 3.0, 40.0)
    fx["clicker_full_ok"] = mix(260, (0, partials(note("C6"), 250, MARIMBA, 3.0, 50.0), 1.0),
                                (0, partials(note("G6"), 250, MARIMBA, 3.0, 50.0), 0.8),
                                (60, partials(note("C7"), 190, GLOCK, 3.0, 40.0), 0.35))
    fx["clicker_fail"] = lowpass(tone(330, 260, "square", 8.0, 120.0, 60.0, to_freq=200), 900.0)
    rng = fx.rng("swap")
    sweep = glide(500, 3200, n_of(300), 0.8)
    fx["swap"] = apply(bandpass([rng.noise() for _ in sweep], sweep, 3.0), envelope(len(sweep), 60.0, None, 90.0))
    rng = fx.rng("swap2")
    swirl = glide(1800, 500, n_of(350), 1.0)
    fx["swap2"] = mix(350, (0, apply(bandpass([rng.noise() for _ in swirl], swirl, 3.0),
                                     envelope(len(swirl), 40.0, None, 100.0)), 0.8),
                      (0, tone(600, 350, "sine", 30.0, None, 100.0, to_freq=1200), 0.3),
                      (0, tone(1200, 350, "sine", 30.0, None, 100.0, to_freq=600), 0.3))
    rng = fx.rng("clock")
    fx["clock"] = mix(330, (0, partials(2600, 50, WOOD, 3.0, 15.0), 1.0),
                      (0, highpass(noise(10, rng, 3.0, 2.0, 5.0), 4000.0), 0.3),
                      (190, partials(1700, 60, WOOD, 3.0, 15.0), 1.0),
                      (190, highpass(noise(10, rng, 3.0, 2.0, 5.0), 3000.0), 0.3))
    hits = [(i * 80, partials(1250, 400 - i * 80, BELL, 3.0, 40.0), 1.0 - i * 0.08) for i in range(5)]
    fx["break_bell"] = mix(400, *hits)

    fx["timeout"] = lowpass(tone(150, 300, "square", 12.0, None, 60.0), 1200.0)
    fx["line_out1"] = tone(1200, 260, "sine", 10.0, None, 80.0, to_freq=600, curve=0.7)
    fx["line_out2"] = mix(400, (0, tone(1300, 240, "sine", 10.0, None, 80.0, to_freq=650, curve=0.7), 0.7),
                          (110, tone(1000, 260, "sine", 10.0, None, 80.0, to_freq=500, curve=0.7), 0.7),
                          (250, tone(110, 140, "sine", 4.0, 40.0, 40.0, to_freq=70), 0.8))

    rng = fx.rng("right_item")
    fx["right_item"] = mix(240, (0, pluck(note("A5"), 120, rng, 0.995, 0.7), 1.0),
                           (90, pluck(note("E6"), 150, rng, 0.995, 0.7), 1.0))
    fx["wrong_item"] = lowpass(mix(270, (0, tone(note("E4"), 120, "square", 5.0, 60.0, 30.0), 1.0),
                                   (120, tone(note("Eb4"), 150, "square", 5.0, 70.0, 40.0), 1.0)), 700.0)
    fx["right_cocktail"] = mix(340, (0, partials(2800, 200, GLASS, 4.0, 40.0), 0.8),
                               (110, partials(note("E6"), 110, MARIMBA, 3.0, 30.0), 0.6),
                               (190, partials(note("B6"), 150, MARIMBA, 3.0, 40.0), 0.6))
    wob = [semis(300, -12.0 * i / n_of(300)) * (1.0 + 0.25 * math.sin(TWO_PI * 18.0 * i / RATE)) for i in range(n_of(300))]
    fx["wrong_cocktail"] = apply(osc(wob, "sine"), envelope(len(wob), 12.0, 150.0, 50.0))
    shake = lambda: highpass(lowpass(noise(170, rng, 25.0, None, 90.0), 9000.0), 2500.0)  # noqa: E731
    rng = fx.rng("shaker")
    fx["shaker"] = mix(400, (10, shake(), 1.0), (210, shake(), 1.0))
    fx["cocktail_ready"] = partials(2093.0, 400, BELL, 4.0, 80.0)

    fx["line_click"] = partials(1700, 130, METAL, 3.0, 30.0)
    rng = fx.rng("cashdesk_click")
    fx["cashdesk_click"] = mix(160, (0, highpass(noise(20, rng, 3.0, 5.0, 8.0), 1200.0), 0.6),
                               (5, partials(700, 60, WOOD, 3.0, 20.0), 0.7),
                               (40, partials(note("A6"), 120, BELL, 3.0, 40.0), 0.35))
    fx["rent_click"] = mix(190, (0, partials(1200, 50, WOOD, 3.0, 15.0), 0.8),
                           (70, partials(600, 70, WOOD, 3.0, 20.0), 1.0),
                           (70, tone(90, 110, "sine", 4.0, 40.0, 40.0), 0.7))
    fx["bar_click"] = mix(160, (0, partials(3100, 150, GLASS, 4.0, 40.0), 1.0),
                          (70, partials(3300, 90, GLASS, 4.0, 40.0), 0.5))
    rng = fx.rng("mgolf_click")
    fx["mgolf_click"] = mix(260, (0, partials(1500, 50, WOOD, 3.0, 15.0), 1.0),
                            (40, lowpass(noise(210, rng, 30.0, None, 80.0), 600.0), 1.5))
    rng = fx.rng("ahockey_click")
    fx["ahockey_click"] = mix(190, (0, partials(2200, 60, [(1.0, 1.0, 12), (1.51, 0.6, 8), (2.44, 0.4, 6)], 3.0, 15.0), 1.0),
                              (30, bandpass(noise(150, rng, 10.0, None, 70.0), 3000.0, 1.0), 0.5))
    rng = fx.rng("darts_click")
    fx["darts_click"] = mix(220, (0, bandpass(noise(70, rng, 25.0, None, 20.0), glide(1500, 4000, n_of(70)), 2.0), 0.4),
                            (70, tone(180, 140, "sine", 3.0, 35.0, 40.0, to_freq=120), 1.0),
                            (70, partials(900, 40, WOOD, 3.0, 12.0), 0.4))
    fx["cafe_click"] = mix(210, (0, partials(2200, 120, CERAMIC, 3.0, 30.0), 1.0),
                           (60, partials(2450, 140, CERAMIC, 3.0, 40.0), 0.5))
    rng = fx.rng("concert_click")
    strum = [(i * 18, pluck(note(n), 330 - i * 18, rng, 0.997, 0.5), 1.0)
             for i, n in enumerate(["E3", "B3", "E4", "G#4", "B4"])]
    fx["concert_click"] = mix(350, *strum)

    fx["game_won"] = mix(400, *[(i * 70, partials(note(n), 400 - i * 70, MARIMBA + [(2.0, 0.2, 60)], 3.0, 50.0), 1.0)
                               for i, n in enumerate(["C5", "E5", "G5", "C6"])],
                         (210, partials(note("E6"), 190, GLOCK, 3.0, 40.0), 0.4))
    rng = fx.rng("score_applause")
    claps = [(rng.uniform(0, 360), clap(rng), rng.uniform(0.5, 1.0)) for _ in range(28)]
    fx["score_applause"] = apply(mix(400, *claps), envelope(n_of(400), 40.0, None, 120.0))
    fx["game_loose"] = lowpass(mix(400, (0, brass_note(note("G3"), 130), 1.0), (130, brass_note(note("F#3"), 130), 1.0),
                                   (260, brass_note(note("F3"), 140, vibrato=True), 1.0)), 1400.0)
    rng = fx.rng("score_loose")
    fx["score_loose"] = crowd(rng, 340, 6, True)
    fx["style_relax"] = mix(400, *[(i * 12, partials(note(n), 388 - i * 12, EPIANO, 6.0, 90.0), 1.0)
                                   for i, n in enumerate(["F3", "A3", "C4", "E4"])])
    power = mix(400, *[(0, osc([note(n) * 1.003] * n_of(400), "saw"), 1.0) for n in ["E2", "B2", "E3"]],
                *[(0, osc([note(n) * 0.997] * n_of(400), "saw"), 1.0) for n in ["E2", "B2", "E3"]])
    fx["style_rock"] = apply(lowpass(distort(power, 3.0), 3000.0), envelope(n_of(400), 6.0, 300.0, 80.0))
    rng = fx.rng("style_country")
    roll = [(i * 55, pluck(note(n), 400 - i * 55, rng, 0.993, 0.9), 1.0)
            for i, n in enumerate(["G4", "B4", "D5", "G5", "D5", "B4"])]
    fx["style_country"] = mix(400, *roll)
    fx["trophy_unlock"] = mix(400, *[(i * 50, partials(note(n), 400 - i * 50, BELL, 3.0, 50.0), 0.8)
                                     for i, n in enumerate(["G5", "C6", "E6", "G6", "C7"])],
                              (0, tone(note("C5"), 400, "sine", 60.0, None, 120.0), 0.3))
    rng = fx.rng("ambient_club")
    fx["ambient_club"] = ambient(rng)

    for who in ("M", "W"):
        for kind in ("ok1", "ok2", "ok3", "Fail1", "Fail2", "No", "TimeOut"):
            name = who.lower() + "_" + kind.lower()
            fx[name] = voice_sound(who, kind, fx.rng(name))
    return fx


def brass_note(freq, ms, vibrato=False):
    n = n_of(ms)
    freqs = [freq * (1.0 + (0.012 * math.sin(TWO_PI * 6.0 * i / RATE) if vibrato else 0.0)) for i in range(n)]
    saw = osc(freqs, "saw")
    # The tone brightens as it swells, as a brass player's does.
    bright = [700.0 + 2500.0 * min(1.0, i / n_of(40)) for i in range(n)]
    return apply(lowpass(saw, bright), envelope(n, 12.0, None, 35.0))


def brass(notes, ms):
    return mix(ms, *[(start, brass_note(note(name), length + 30), 1.0) for name, start, length in notes])


def ambient(rng):
    """Two seconds of murmur: soft low noise and a few distant sung syllables, the end faded
    into the beginning so that the loop has no seam."""
    length = 2000
    fade = 400
    total = length + fade
    base = lowpass(lowpass([rng.noise() for _ in range(n_of(total))], 500.0), 800.0)
    parts = [(0, base, 2.5)]
    t = 0.0
    k = 0
    while t < total - 300:
        v = "M" if k % 3 else "W"
        vowels = ["a", "o", "e", "uh", "i"]
        p = rng.uniform(-3, 4)
        parts.append((t, lowpass(syllable(v, rng.uniform(150, 280), p, p + rng.uniform(-3, 2),
                                          vowels[k % 5], vowels[(k + 2) % 5], rng), 1500.0), 0.25))
        t += rng.uniform(90, 220)
        k += 1
    raw = mix(total, *parts)
    n = n_of(length)
    f = n_of(fade)
    out = raw[:n]
    # Cross-fade (equal power) the part past the end into the beginning.
    for i in range(f):
        w = i / f
        out[i] = raw[n + i] * math.cos(0.5 * math.pi * w) + raw[i] * math.sin(0.5 * math.pi * w)
    return out


# ---- levels and output -----------------------------------------------------------------------

LOOPS = {"shaker", "ambient_club"}  # loop seamlessly: no end fade, their ends meet their starts


def biquad(samples, b0, b1, b2, a1, a2):
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def k_weighted(samples):
    """The loudness pre-filter of broadcast loudness meters: a high shelf of +4 dB above about
    1.5 kHz (the head's effect) and a high-pass at 38 Hz."""
    g, q, fc = 4.0, 1.0 / math.sqrt(2.0), 1500.0
    a = 10.0 ** (g / 40.0)
    w = TWO_PI * fc / RATE
    alpha = math.sin(w) / (2.0 * q)
    cw = math.cos(w)
    sa = 2.0 * math.sqrt(a) * alpha
    a0 = (a + 1) - (a - 1) * cw + sa
    shelf = (a * ((a + 1) + (a - 1) * cw + sa) / a0, -2 * a * ((a - 1) + (a + 1) * cw) / a0,
             a * ((a + 1) + (a - 1) * cw - sa) / a0, 2 * ((a - 1) - (a + 1) * cw) / a0,
             ((a + 1) - (a - 1) * cw - sa) / a0)
    w = TWO_PI * 38.0 / RATE
    alpha = math.sin(w) / (2.0 * 0.5)
    cw = math.cos(w)
    a0 = 1 + alpha
    hp = ((1 + cw) / 2 / a0, -(1 + cw) / a0, (1 + cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0)
    return biquad(biquad(samples, *shelf), *hp)


def loudness(samples):
    return window_rms(k_weighted(samples))


def window_rms(samples, ms=100.0):
    w = max(1, n_of(ms))
    best = 0.0
    acc = 0.0
    for i, s in enumerate(samples):
        acc += s * s
        if i >= w:
            acc -= samples[i - w] * samples[i - w]
        if i >= w - 1 or i == len(samples) - 1:
            best = max(best, acc / min(w, i + 1))
    return math.sqrt(max(best, 0.0))


def limit(samples, ceiling):
    """A look-ahead limiter: the gain at each sample is the mean over a short window of the
    running minimum of the gains the nearby peaks need, so no sample leaves the ceiling and the
    gain moves smoothly."""
    need = [min(1.0, ceiling / abs(s)) if s else 1.0 for s in samples]
    if min(need) >= 1.0:
        return samples
    w = n_of(3.0)
    n = len(samples)
    low = [min(need[max(0, i - w):i + w + 1]) for i in range(n)]
    half = w // 2
    gains = []
    acc = sum(low[0:min(n, half + 1)])
    count = min(n, half + 1)
    for i in range(n):
        gains.append(acc / count)
        add = i + half + 1
        drop = i - half
        if add < n:
            acc += low[add]
            count += 1
        if drop >= 0:
            acc -= low[drop]
            count -= 1
    return [s * g for s, g in zip(samples, gains)]


def finish(name, samples):
    """Trims the silence at both ends (not for loops), takes out any offset, brings the sound to
    the common loudness and the peak under the ceiling."""
    mean = sum(samples) / len(samples)
    samples = [s - mean for s in samples]
    if name not in LOOPS:
        peak = max(abs(s) for s in samples) or 1.0
        end = len(samples)
        while end > 1 and abs(samples[end - 1]) < peak * 1e-4:
            end -= 1
        samples = samples[:end]
        samples = apply(samples, envelope(len(samples), 0.5, None, 5.0))
    target = 10.0 ** ((QUIET_LOUDNESS_DB if name == "ambient_club" else LOUDNESS_DB) / 20.0)
    gain = target / (loudness(samples) or 1.0)
    samples = [s * gain for s in samples]
    return limit(samples, 10.0 ** (PEAK_DB / 20.0))


def write_wave(path, samples):
    frames = bytearray()
    for s in samples:
        frames += struct.pack("<h", max(-32767, min(32767, int(round(s * 32767.0)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def table_files():
    files = []
    with open(os.path.join(HERE, "sounds.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#") and len(fields) >= 2 and fields[1].startswith("sounds/"):
                files.append(fields[1][len("sounds/"):])
    return files


def write(out_dir):
    effects = make_effects()
    wanted = table_files()
    made = {name + ".wav" for name in effects}
    missing = sorted(set(wanted) - made)
    unlisted = sorted(made - set(wanted))
    if missing or unlisted:
        sys.exit("make_sounds: sounds.txt and the generators disagree; no generator for %s; not in the table: %s"
                 % (missing, unlisted))
    for name in sorted(effects):
        samples = finish(name, effects[name])
        write_wave(os.path.join(out_dir, name + ".wav"), samples)
        peak = max(abs(s) for s in samples)
        print("%-22s %4d ms  peak %6.2f dBFS  loudness %6.2f dB" % (
            name + ".wav", round(len(samples) * 1000 / RATE), 20 * math.log10(peak), 20 * math.log10(loudness(samples))))


def main(argv):
    return gencheck.run(argv, "make_sounds", os.path.join(ROOT, "data", "sounds"), write)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
