#!/usr/bin/python3
"""Composes the club's music into data/music/ as standard MIDI files (format 1).

A track is a form of eight-bar sections (A, B, C) over chord progressions; the bass, the
chords, the drums and the tune follow patterns of its style (menu, pop, rock, country), the
tune is drawn from a seeded generator (the same notes every run) and each repeated section
brings its tune back with small changes. Every note ends by the last bar line and the last
chord leads back to the first, so a track loops without a seam. General MIDI instruments
only, chosen among those the FluidR3 General MIDI sound font renders well.

Run (from the repository's root):
     /usr/bin/python3 -m tools.audio.make_music [--out DIR] [--check]
     /usr/bin/python3 -m tools.audio.make_music --repeat N --only NAME OUTPUT.mid
       (the track NAME played N times in a row, for rendering a seamless loop)
     /usr/bin/python3 -m tools.audio.make_music --seconds NAME   (one pass's length)
"""

import os
import sys

from tools import gencheck
from tools.audio import xorshift

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PPQ = 480
BAR = 4 * PPQ
DRUMS = 9  # channel 10


def Rng(seed):
    return xorshift.Rng(seed, salt=12345)


# ---- harmony ---------------------------------------------------------------------------------

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]  # natural minor; the V chord is raised to major below


class Key:
    def __init__(self, tonic, mode):
        self.tonic = tonic  # MIDI note of the tonic in octave 4 (60 = C)
        self.scale = MAJOR if mode == "major" else MINOR
        self.mode = mode

    def degree_pitch(self, degree):
        """Pitch of a scale degree counted from 0 (may be negative or above 6)."""
        octave, step = divmod(degree, 7)
        return self.tonic + 12 * octave + self.scale[step]

    def chord(self, symbol):
        """A chord symbol: a degree "1".."7", "7" after it adds the seventh ("57"). Answers the
        pitches from the tonic's octave up: root, third, fifth[, seventh]."""
        degree = int(symbol[0]) - 1
        tones = [self.degree_pitch(degree + k) for k in (0, 2, 4)]
        if "7" in symbol[1:]:
            tones.append(self.degree_pitch(degree + 6))
        if self.mode == "minor" and degree == 4:
            tones[1] += 1  # the major dominant of a minor key
        return tones

    def chord_degrees(self, symbol):
        d = int(symbol[0]) - 1
        return [d, d + 2, d + 4]


# ---- a track's notes ---------------------------------------------------------------------------

class Part:
    def __init__(self, name, channel, program, volume, pan, reverb=40, chorus=0):
        self.name = name
        self.channel = channel
        self.program = program
        self.volume = volume
        self.pan = pan
        self.reverb = reverb
        self.chorus = chorus
        self.notes = []  # (start tick, length ticks, key, velocity)

    def add(self, start, length, key, velocity):
        velocity = max(1, min(127, int(velocity)))
        if length > 0 and 0 <= key <= 127:
            self.notes.append((start, length, key, velocity))


# ---- MIDI file writing -------------------------------------------------------------------------

def var_len(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    return bytes(reversed(out))


def chunk(kind, data):
    return kind + len(data).to_bytes(4, "big") + data


def track_bytes(events, end):
    """events: (tick, order, bytes); note-offs (order 0) before note-ons (order 1) at one tick."""
    events = sorted(events, key=lambda e: (e[0], e[1], e[2]))
    data = bytearray()
    now = 0
    for tick, _, payload in events:
        data += var_len(tick - now) + payload
        now = tick
    data += var_len(end - now) + b"\xff\x2f\x00"
    return chunk(b"MTrk", bytes(data))


def write_midi(path, title, tempo_us, parts, length, repeat=1, level_db=0.0):
    """level_db evens out the loudness of the tracks: it scales every part's channel volume
    (and, past the volume's top, its velocities; both act as the square of the value in dB)."""
    factor = 10.0 ** (level_db / 40.0)
    tracks = []
    meta = [(0, 0, b"\xff\x03" + var_len(len(title)) + title.encode("ascii")),
            (0, 0, b"\xff\x51\x03" + tempo_us.to_bytes(3, "big")),
            (0, 0, b"\xff\x58\x04\x04\x02\x18\x08")]
    tracks.append(track_bytes(meta, length * repeat))
    for part in parts:
        ch = part.channel
        volume = part.volume * factor
        spare = max(1.0, volume / 127.0)
        events = [(0, 0, b"\xff\x03" + var_len(len(part.name)) + part.name.encode("ascii")),
                  (0, 0, bytes([0xB0 | ch, 7, min(127, int(round(volume)))])),
                  (0, 0, bytes([0xB0 | ch, 10, part.pan])),
                  (0, 0, bytes([0xB0 | ch, 91, part.reverb])),
                  (0, 0, bytes([0xB0 | ch, 93, part.chorus]))]
        if ch != DRUMS:
            events.append((0, 0, bytes([0xC0 | ch, part.program])))
        for r in range(repeat):
            base = r * length
            for start, dur, key, vel in part.notes:
                end = min(start + dur, length)  # nothing rings past the loop point
                if end <= start:
                    continue
                events.append((base + start, 1, bytes([0x90 | ch, key, min(127, int(round(vel * spare)))])))
                events.append((base + end, 0, bytes([0x80 | ch, key, 0])))
        tracks.append(track_bytes(events, length * repeat))
    header = chunk(b"MThd", (1).to_bytes(2, "big") + len(tracks).to_bytes(2, "big") + PPQ.to_bytes(2, "big"))
    with open(path, "wb") as f:
        f.write(header + b"".join(tracks))


# ---- the composer ------------------------------------------------------------------------------

E, Q, H, S = PPQ // 2, PPQ, 2 * PPQ, PPQ // 4  # eighth, quarter, half, sixteenth

# Tune rhythms of two bars, in eighths: (start, length) pairs.
RHYTHMS = {
    "calm": [[(0, 3), (3, 1), (4, 4), (8, 2), (10, 2), (12, 4)],
             [(0, 2), (2, 2), (4, 2), (6, 2), (8, 6)],
             [(1, 3), (4, 2), (6, 2), (8, 3), (11, 1), (12, 4)]],
    "pop": [[(0, 1), (1, 1), (2, 2), (4, 1), (5, 2), (8, 1), (9, 1), (10, 2), (12, 3)],
            [(0, 2), (2, 1), (3, 3), (6, 2), (8, 2), (10, 1), (11, 1), (12, 4)],
            [(1, 1), (2, 1), (3, 1), (4, 2), (6, 2), (9, 1), (10, 2), (12, 2), (14, 2)]],
    "rock": [[(0, 2), (2, 1), (3, 1), (4, 2), (6, 2), (8, 3), (11, 1), (12, 4)],
             [(0, 1), (1, 1), (2, 1), (3, 1), (4, 4), (8, 1), (9, 1), (10, 2), (12, 4)],
             [(0, 3), (3, 3), (6, 2), (8, 2), (10, 2), (12, 2), (14, 2)]],
    "country": [[(0, 1), (1, 1), (2, 2), (4, 2), (6, 2), (8, 1), (9, 1), (10, 2), (12, 4)],
                [(0, 2), (2, 2), (4, 1), (5, 1), (6, 2), (8, 4), (12, 2), (14, 2)],
                [(1, 1), (2, 1), (3, 1), (4, 3), (7, 1), (8, 2), (10, 2), (12, 4)]],
}


def chords_at(progression, bar, beat):
    """progression: one entry a bar, either a symbol or two symbols "a/b" (half a bar each)."""
    entry = progression[bar % len(progression)]
    halves = entry.split("/")
    return halves[0] if len(halves) == 1 or beat < 2 else halves[1]


class Composer:
    def __init__(self, plan):
        self.plan = plan
        self.key = Key(plan["tonic"], plan["mode"])
        self.rng = Rng(plan["seed"])
        self.parts = {}
        free = [c for c in range(16) if c != DRUMS]
        for role, (program, volume, pan, reverb, chorus) in plan["parts"].items():
            channel = DRUMS if role == "drums" else free.pop(0)
            self.parts[role] = Part(role, channel, program, volume, pan, reverb, chorus)
        self.sections = []  # (start bar, section letter, progression)
        bar = 0
        for letter in plan["form"]:
            self.sections.append((bar, letter, plan["progressions"][letter]))
            bar += len(plan["progressions"][letter])
        self.bars = bar
        self.tunes = {}  # section letter -> list of (start, length, degree) relative to the section

    def compose(self):
        seen = {}
        for bar, letter, prog in self.sections:
            self.harmony(bar, prog, letter)
            self.drums(bar, len(prog), letter)
            if "lead" in self.parts:
                tune = self.tune(letter, prog, seen.get(letter, 0))
                seen[letter] = seen.get(letter, 0) + 1
                self.play_tune(bar, tune)
        return self.parts.values(), self.bars * BAR

    # The tune: chord tones on the strong beats, steps in between, phrases a a' b a''.
    def tune(self, letter, prog, time_seen):
        if letter not in self.tunes:
            style = self.plan["style"]
            rhythms = RHYTHMS[style]
            bars = len(prog)
            notes = []
            phrase_rhythms = [self.rng.pick(rhythms) for _ in range(2)]
            prev = 2  # scale degree near the middle of the range
            low, high = self.plan.get("tune_range", (-3, 9))
            motif = None
            for p in range(bars // 2):
                shape = [0, 0, 1, 0][p % 4]
                rhythm = phrase_rhythms[shape]
                base = p * 2 * BAR
                degrees = []
                for i, (start8, len8) in enumerate(rhythm):
                    tick = base + start8 * E
                    chord = chords_at(prog, tick // BAR, (tick % BAR) // Q)
                    tones = self.key.chord_degrees(chord)
                    strong = (start8 % 2 == 0) or len8 >= 3
                    if motif is not None and shape == 0 and i < len(motif) and p % 4 != 3:
                        # The phrase comes back: same contour, moved onto this chord.
                        want = prev + motif[i]
                    elif strong:
                        want = prev + self.rng.pick([-2, -1, 0, 1, 2, 3, -3])
                    else:
                        want = prev + self.rng.pick([-1, 1, 1, -1, 2])
                    want = max(low, min(high, want))
                    if strong:
                        want = nearest_tone(want, tones)
                    degrees.append(want)
                    prev = want
                if motif is None:
                    motif = [0] + [b - a for a, b in zip(degrees, degrees[1:])]
                for (start8, len8), d in zip(rhythm, degrees):
                    notes.append((base + start8 * E, len8 * E, d))
            # The section ends on a long tone of its last chord.
            if notes:
                start, _, d = notes[-1]
                chord = chords_at(prog, bars - 1, 3)
                notes[-1] = (start, bars * BAR - start - E, nearest_tone(d, self.key.chord_degrees(chord)))
            self.tunes[letter] = notes
        notes = list(self.tunes[letter])
        if time_seen % 2 == 1:
            # A repeat: ornament a few longer notes with a neighbour tone before them.
            varied = []
            for start, length, d in notes:
                if length >= 2 * E and self.rng.chance(0.35):
                    varied.append((start, E, d + 1))
                    varied.append((start + E, length - E, d))
                else:
                    varied.append((start, length, d))
            notes = varied
        return notes

    def play_tune(self, bar, tune):
        part = self.parts["lead"]
        octave = self.plan.get("tune_octave", 0)
        for start, length, d in tune:
            tick = bar * BAR + start
            key = self.key.degree_pitch(d) + 12 * octave
            accent = 12 if start % BAR == 0 else (6 if start % Q == 0 else 0)
            part.add(tick, int(length * 0.92), key, self.plan["lead_velocity"] + accent - self.rng.below(8))

    def harmony(self, bar0, prog, letter):
        style = self.plan["style"]
        key = self.key
        for b in range(len(prog)):
            bar = bar0 + b
            t0 = bar * BAR
            for half in (0, 1):
                symbol = chords_at(prog, b, 2 * half)
                halves = "/" in prog[b]
                if half == 1 and not halves:
                    continue
                span = H if halves else BAR
                start = t0 + (H if half else 0)
                tones = key.chord(symbol)
                root = tones[0] - 24 if tones[0] - 24 >= 36 else tones[0] - 12
                fifth = root + (tones[2] - tones[0])
                self.bass(style, start, span, root, fifth, tones, letter)
                self.comp(style, start, span, tones, letter)

    def bass(self, style, start, span, root, fifth, tones, letter):
        part = self.parts["bass"]
        v = self.plan["bass_velocity"]
        if style == "calm":
            part.add(start, span - S, root, v)
            if span == BAR:
                part.add(start + 3 * Q, Q - S, fifth - 12 if fifth - 12 >= 28 else fifth, v - 15)
        elif style == "pop":
            pattern = [(0, E + S, root), (3 * E, E, root), (4 * E, E, root + 12), (6 * E, E, fifth)]
            for s, length, k in pattern:
                if s * 1 < span:
                    part.add(start + s, length, k, v - (0 if s == 0 else 10))
        elif style == "rock":
            for i in range(span // E):
                part.add(start + i * E, E - 30, root, v - (0 if i % 2 == 0 else 12))
        else:  # country: root and fifth alternating, a walk into the next chord
            for i in range(span // Q):
                k = root if i % 2 == 0 else (fifth - 12 if fifth - 12 >= 28 else fifth)
                part.add(start + i * Q, Q - 40, k, v - (0 if i % 2 == 0 else 10))

    def comp(self, style, start, span, tones, letter):
        rng = self.rng
        if style == "calm":
            pad = self.parts["pad"]
            for k in tones[:3]:
                pad.add(start, span - 20, k, self.plan["pad_velocity"])
            keys = self.parts["chords"]
            arp = [tones[0], tones[1], tones[2], tones[1] + 12 if len(tones) < 4 else tones[3]]
            for i in range(span // E):
                k = arp[i % len(arp)] + (12 if (i // 4) % 2 else 0)
                keys.add(start + i * E, E * 3, k, 56 + (8 if i % 4 == 0 else 0) - rng.below(6))
        elif style == "pop":
            keys = self.parts["chords"]
            # Pushed chords: on 1, the "and" of 2 and on 4.
            hits = [(0, Q + E), (3 * E, 2 * E), (3 * Q, E)]
            for s, length in hits:
                if s < span:
                    for k in tones:
                        keys.add(start + s, length, k, 66 - rng.below(6))
            if "pad" in self.parts:
                for k in tones[:3]:
                    self.parts["pad"].add(start, span - 20, k + 12, self.plan["pad_velocity"])
        elif style == "rock":
            gtr = self.parts["chords"]
            root = tones[0] - 12
            power = [root, root + 7, root + 12]
            if letter == "B":
                for k in power:  # open, ringing chords in the chorus
                    gtr.add(start, span - 30, k, 92)
                    gtr.add(start + span // 2, span // 2 - 30, k, 84)
            else:
                for i in range(span // E):
                    for k in power[:2]:
                        gtr.add(start + i * E, E - 60, k, 88 - (0 if i % 2 == 0 else 10))
            if "pad" in self.parts:
                for k in tones[:3]:
                    self.parts["pad"].add(start, span - 20, k, self.plan["pad_velocity"])
        else:  # country: "boom-chick" strums on 2 and 4, banjo rolls in the B section
            gtr = self.parts["chords"]
            for i in range(span // Q):
                if i % 2 == 1:
                    for j, k in enumerate(tones[:3]):
                        gtr.add(start + i * Q + j * 12, E, k, 70 - j * 3)
                else:
                    gtr.add(start + i * Q, Q - 30, tones[0] - 12, 72)
            if "banjo" in self.parts and letter in self.plan.get("banjo_sections", "B"):
                roll = [tones[0], tones[1], tones[2] + 12, tones[0] + 12, tones[2], tones[1] + 12, tones[0] + 12, tones[2] + 12]
                for i in range(span // E):
                    self.parts["banjo"].add(start + i * E, E, roll[i % 8], 64 + (10 if i % 3 == 0 else 0))

    def drums(self, bar0, bars, letter):
        if "drums" not in self.parts:
            return
        part = self.parts["drums"]
        style = self.plan["style"]
        rng = self.rng
        for b in range(bars):
            t = (bar0 + b) * BAR
            fill = b == bars - 1
            if style == "calm":
                for i in range(8):
                    part.add(t + i * E, S, 70, 30 + (8 if i % 2 == 0 else 0))  # soft maracas
                part.add(t + 3 * Q, S, 37, 45)  # side stick on 4
                continue
            if b == 0 and style != "country":
                part.add(t, E, 49, 90)  # crash on the section's first beat
            if style == "pop":
                for i in range(8):
                    if not (b == 0 and i == 0):
                        part.add(t + i * E, S, 42, 62 + (12 if i % 2 == 0 else 0) - rng.below(6))
                part.add(t, E, 36, 100)
                part.add(t + 5 * E, E, 36, 80)
                part.add(t + Q, E, 38, 92)
                part.add(t + 3 * Q, E, 38, 96)
                if fill:
                    for i in range(4):
                        part.add(t + 3 * Q + i * S, S, 38, 70 + 8 * i)
            elif style == "rock":
                ride = letter == "B"
                for i in range(8):
                    if not (b == 0 and i == 0):
                        part.add(t + i * E, S, 51 if ride else 42, 72 + (12 if i % 2 == 0 else 0) - rng.below(6))
                for s in (0, 3 * E, 4 * E):
                    part.add(t + s, E, 36, 105)
                part.add(t + Q, E, 38, 105)
                part.add(t + 3 * Q, E, 38, 110)
                if fill:
                    toms = [50, 50, 47, 47, 45, 45, 41, 41]
                    for i, k in enumerate(toms):
                        part.add(t + 2 * Q + i * S, S, k, 85 + 3 * i)
            else:  # country train beat: brushed snare sixteenths, accents on 2 and 4
                for i in range(16):
                    accent = i in (4, 12)
                    part.add(t + i * S, S, 38, 78 if accent else 34 + rng.below(8))
                part.add(t, E, 36, 88)
                part.add(t + 2 * Q, E, 36, 80)
                if b % 2 == 1:
                    part.add(t + 3 * Q + E, S, 44, 50)  # pedal hi-hat


def nearest_tone(degree, tones):
    """The chord tone (any octave) nearest to a degree, preferring the one above on a tie."""
    best = None
    for t in tones:
        for octave in (-14, -7, 0, 7, 14):
            c = t + octave
            if best is None or abs(c - degree) < abs(best - degree) or (abs(c - degree) == abs(best - degree) and c > best):
                best = c
    return best


# ---- the tracks ---------------------------------------------------------------------------------
# parts: role -> (GM program, volume, pan, reverb, chorus). Progressions are chord symbols,
# one a bar ("1/5" = two chords in the bar); every form ends on a chord leading to its start.

TRACKS = {
    "menu": dict(level=6.5, style="calm", tempo=80, tonic=65, mode="major", seed=11, form=['A', 'B', 'A', "B'"],
                 progressions={"A": ["1", "6", "4", "5", "1", "6", "2", "5"],
                               "B": ["4", "5", "3", "6", "2", "5", "1", "5"],
                               "B'": ["4", "5", "3", "6", "2", "4", "2", "5"]},
                 parts={"lead": (11, 84, 52, 60, 0), "chords": (4, 80, 76, 60, 20), "pad": (48, 62, 40, 70, 0),
                        "bass": (32, 86, 64, 20, 0), "drums": (0, 50, 64, 40, 0)},
                 lead_velocity=72, bass_velocity=70, pad_velocity=48, tune_octave=1, tune_range=(-2, 7)),
    "pop01": dict(level=4.7, style="pop", tempo=120, tonic=60, mode="major", seed=21, form=['A', 'A', 'B', "A'"],
                  progressions={"A": ["1", "5", "6", "4", "1", "5", "4", "5"],
                                "B": ["6", "4", "1", "5", "6", "4", "2", "5"],
                                "A'": ["1", "5", "6", "4", "1", "5", "4/2", "5"]},
                  parts={"lead": (11, 92, 56, 50, 0), "chords": (0, 84, 74, 40, 0), "pad": (49, 58, 44, 60, 0),
                         "bass": (33, 98, 64, 10, 0), "drums": (0, 86, 64, 30, 0)},
                  lead_velocity=80, bass_velocity=92, pad_velocity=44, tune_octave=1, tune_range=(-3, 8)),
    "pop02": dict(level=0.8, style="pop", tempo=100, tonic=67, mode="major", seed=22, form=['A', 'B', 'A', 'B', "A'", 'B'],
                  progressions={"A": ["1", "3", "4", "5", "1", "3", "4", "5"],
                                "B": ["4", "5", "6", "1", "4", "5", "2", "5"],
                                "A'": ["6", "3", "4", "1", "6", "3", "4", "5"]},
                  parts={"lead": (73, 90, 50, 60, 0), "chords": (4, 84, 78, 50, 30), "pad": (48, 56, 40, 60, 0),
                         "bass": (34, 96, 64, 10, 0), "drums": (0, 86, 64, 30, 0)},
                  lead_velocity=84, bass_velocity=90, pad_velocity=42, tune_octave=0, tune_range=(-1, 9)),
    "pop03": dict(level=0.8, style="pop", tempo=125, tonic=62, mode="major", seed=23, form=['A', 'A', 'B', 'B', 'A', 'C'],
                  progressions={"A": ["1", "4", "6", "5", "1", "4", "2", "5"],
                                "B": ["4", "1", "5", "6", "4", "1", "2/4", "5"],
                                "C": ["6", "5", "4", "3", "2", "4", "5", "5"]},
                  parts={"lead": (65, 88, 56, 50, 0), "chords": (27, 82, 80, 40, 40), "pad": (89, 52, 40, 60, 0),
                         "bass": (38, 94, 64, 0, 0), "drums": (0, 86, 64, 30, 0)},
                  lead_velocity=84, bass_velocity=90, pad_velocity=40, tune_octave=0, tune_range=(-1, 9)),
    "rock01": dict(level=-2.7, style="rock", tempo=150, tonic=64, mode="minor", seed=31, form=['A', 'A', 'B', 'A', 'B'],
                   progressions={"A": ["1", "1", "6", "7", "1", "1", "6", "7"],
                                 "B": ["4", "6", "3", "7", "4", "6", "7", "5"]},
                   parts={"lead": (30, 86, 58, 40, 0), "chords": (29, 92, 76, 30, 0),
                          "bass": (34, 100, 64, 0, 0), "drums": (0, 104, 64, 30, 0)},
                   lead_velocity=92, bass_velocity=100, pad_velocity=0, tune_octave=0, tune_range=(-1, 9)),
    "rock02": dict(level=-2.5, style="rock", tempo=128, tonic=69, mode="minor", seed=32, form=['A', 'A', 'B', 'A', 'B', 'B', 'A'],
                   progressions={"A": ["1", "7", "6", "7", "1", "7", "6", "5"],
                                 "B": ["6", "7", "1", "1", "6", "7", "4", "5"]},
                   parts={"lead": (29, 84, 54, 40, 0), "chords": (30, 88, 80, 30, 0), "pad": (61, 52, 44, 40, 0),
                          "bass": (33, 100, 64, 0, 0), "drums": (0, 104, 64, 30, 0)},
                   lead_velocity=90, bass_velocity=100, pad_velocity=50, tune_octave=-1, tune_range=(0, 10)),
    "rock03": dict(level=-2.2, style="rock", tempo=140, tonic=62, mode="minor", seed=33, form=['A', 'A', 'B', 'A', 'C', 'B'],
                   progressions={"A": ["1", "3", "7", "4", "1", "3", "7", "5"],
                                 "B": ["6", "3", "7", "4", "6", "3", "4", "5"],
                                 "C": ["4", "4", "6", "6", "4", "4", "5", "5"]},
                   parts={"lead": (30, 84, 60, 40, 0), "chords": (29, 92, 72, 30, 0),
                          "bass": (34, 100, 64, 0, 0), "drums": (0, 104, 64, 30, 0)},
                   lead_velocity=92, bass_velocity=100, pad_velocity=0, tune_octave=0, tune_range=(-1, 9)),
    "country01": dict(level=2.5, style="country", tempo=100, tonic=67, mode="major", seed=41, form=['A', 'A', 'B', 'A'],
                      progressions={"A": ["1", "1", "4", "1", "1", "1", "5", "5"],
                                    "B": ["4", "4", "1", "1", "2", "2", "5", "5"]},
                      parts={"lead": (40, 84, 46, 40, 0), "chords": (25, 92, 80, 30, 0), "banjo": (105, 74, 30, 30, 0),
                             "bass": (32, 100, 64, 0, 0), "drums": (0, 82, 64, 30, 0)},
                      lead_velocity=84, bass_velocity=96, pad_velocity=0, tune_octave=0, tune_range=(-1, 9),
                      banjo_sections="B"),
    "country02": dict(level=1.8, style="country", tempo=120, tonic=62, mode="major", seed=42, form=['A', 'A', 'B', 'A', 'B', 'A'],
                      progressions={"A": ["1", "4", "1", "5", "1", "4", "5", "1"],
                                    "B": ["4", "1", "2", "5", "4", "1", "5", "5"]},
                      parts={"lead": (22, 80, 52, 40, 0), "chords": (25, 92, 76, 30, 0), "banjo": (105, 72, 36, 30, 0),
                             "bass": (32, 100, 64, 0, 0), "drums": (0, 82, 64, 30, 0)},
                      lead_velocity=82, bass_velocity=96, pad_velocity=0, tune_octave=0, tune_range=(-1, 9),
                      banjo_sections="AB"),
    "country03": dict(level=4.3, style="country", tempo=96, tonic=69, mode="major", seed=43, form=['A', 'B', 'A', 'B'],
                      progressions={"A": ["1", "5", "6", "4", "1", "5", "4", "4"],
                                    "B": ["4", "1", "4", "1", "6", "4", "5", "5"]},
                      parts={"lead": (24, 86, 56, 40, 0), "chords": (25, 90, 78, 30, 0), "banjo": (105, 70, 32, 30, 0),
                             "bass": (32, 100, 64, 0, 0), "drums": (0, 80, 64, 30, 0), "pad": (40, 58, 40, 60, 0)},
                      lead_velocity=80, bass_velocity=94, pad_velocity=46, tune_octave=0, tune_range=(-1, 9),
                      banjo_sections="B"),
}


def tempo_us(bpm):
    return int(round(60000000 / bpm))


def build(name):
    plan = TRACKS[name]
    parts, length = Composer(plan).compose()
    return plan, list(parts), length


def seconds(name):
    plan, _, length = build(name)
    return length / PPQ * tempo_us(plan["tempo"]) / 1e6


def table_files():
    files = []
    with open(os.path.join(HERE, "sounds.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if fields and not fields[0].startswith("#") and len(fields) >= 2 and fields[1].startswith("music/"):
                files.append(os.path.splitext(fields[1][len("music/"):])[0])
    return files


def write(out_dir):
    wanted = set(table_files())
    if wanted != set(TRACKS):
        sys.exit("make_music: sounds.txt and the tracks disagree: %s" % sorted(wanted ^ set(TRACKS)))
    for name in sorted(TRACKS):
        plan, parts, length = build(name)
        write_midi(os.path.join(out_dir, name + ".mid"), name, tempo_us(plan["tempo"]), parts, length, 1,
                   plan.get("level", 0.0))
        print("%-10s %3d bars at %3d bpm: %6.2f s" % (name + ".mid", length // BAR, plan["tempo"], seconds(name)))


def main(argv):
    if argv[:1] == ["--repeat"]:
        if len(argv) != 5 or argv[2] != "--only" or not argv[1].isdigit():
            sys.exit("usage: make_music --repeat N --only NAME OUTPUT.mid")
        repeat, name, out = int(argv[1]), argv[3], argv[4]
        if name not in TRACKS:
            sys.exit("make_music: no track %r" % name)
        plan, parts, length = build(name)
        write_midi(out, name, tempo_us(plan["tempo"]), parts, length, repeat, plan.get("level", 0.0))
        return 0
    if argv[:1] == ["--seconds"]:
        if len(argv) != 2 or argv[1] not in TRACKS:
            sys.exit("usage: make_music --seconds NAME (a track of the table)")
        print("%.6f" % seconds(argv[1]))
        return 0
    return gencheck.run(argv, "make_music", os.path.join(ROOT, "data", "music"), write)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
