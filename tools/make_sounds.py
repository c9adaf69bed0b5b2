#!/usr/bin/env python3
"""Writes the game's sound effects and music track as small WAV files
(16-bit PCM, mono, 22050 Hz) into content/sounds/.

Each effect is built from a few oscillators and envelopes so that a player
can tell them apart: clicks are short and high, wins are rising major
chords, losses fall in minor, knocks are low noise bursts. The music is an
eight-bar loop whose last sample leads back into its first.

Run once from the repository root: python3 tools/make_sounds.py
"""

import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def note(name):
    """Frequency of a note name such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        semis += 1
        rest = rest[1:]
    elif rest[0] == "b":
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def osc(shape, phase):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(2 * math.pi * p)
    if shape == "square":
        return 1.0 if p < 0.5 else -1.0
    if shape == "triangle":
        return 4 * abs(p - 0.5) - 1
    if shape == "saw":
        return 2 * p - 1
    raise ValueError(shape)


def tone(freq, seconds, shape="sine", attack=0.005, decay=None, sustain=1.0, release=0.05, end_freq=None,
         vibrato=0.0):
    """One oscillator with an attack / exponential decay / release envelope;
    `end_freq` glides the pitch, `vibrato` wobbles it (share of the pitch)."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if end_freq is None else freq + (end_freq - freq) * (i / max(1, n - 1))
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * t)
        phase += f / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= sustain + (1 - sustain) * math.exp(-t / decay)
        left = seconds - t
        if left < release:
            env *= max(0.0, left / release)
        out.append(osc(shape, phase) * env)
    return out


def noise(seconds, decay=0.05, seed=1, smooth=0.0, attack=0.001):
    """White noise with an exponential decay; `smooth` (0..1) darkens it."""
    rnd = random.Random(seed)
    out = []
    last = 0.0
    for i in range(int(seconds * RATE)):
        t = i / RATE
        v = rnd.uniform(-1, 1)
        last = last * smooth + v * (1 - smooth)
        env = min(1.0, t / attack) * math.exp(-t / decay)
        out.append(last * env)
    return out


def mix(*parts):
    """Adds (offset seconds, samples, gain) parts into one track."""
    length = max(int(off * RATE) + len(s) for off, s, _ in parts)
    out = [0.0] * length
    for off, s, gain in parts:
        start = int(off * RATE)
        for i, v in enumerate(s):
            out[start + i] += v * gain
    return out


def chord(names, seconds, shape="sine", **kw):
    return mix(*[(0, tone(note(n), seconds, shape, **kw), 1.0 / len(names)) for n in names])


def normalise(samples, peak=0.8):
    top = max(1e-9, max(abs(v) for v in samples))
    return [v * peak / top for v in samples]


def write(name, samples, peak=0.8):
    samples = normalise(samples, peak)
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in samples))
    print("wrote", os.path.relpath(path), "%.2f s" % (len(samples) / RATE))


def effects():
    # Button confirmation: a short bright blip.
    write("Check", mix((0, tone(1320, 0.09, "sine", decay=0.03, release=0.02), 1),
                       (0, tone(2640, 0.05, "sine", decay=0.015, release=0.01), 0.3)))
    # The microwave starts: a low hum with a beep on top.
    write("Microwave", mix((0, tone(110, 1.0, "saw", attack=0.05, release=0.2), 0.35),
                           (0, tone(220, 1.0, "sine", attack=0.05, release=0.2, vibrato=0.01), 0.4),
                           (0, tone(1000, 0.15, "square", release=0.02), 0.25)))
    # The microwave is done: a bell "ding" with inharmonic partials.
    write("MicrowaveDone", mix((0, tone(1568, 1.2, "sine", decay=0.35, sustain=0, release=0.1), 1),
                               (0, tone(1568 * 2.76, 1.2, "sine", decay=0.12, sustain=0, release=0.1), 0.35),
                               (0, tone(1568 * 5.4, 1.2, "sine", decay=0.05, sustain=0, release=0.1), 0.15)))
    # A task won: the pop of the confetti, then a rising C major arpeggio ending on a held chord
    # with a glittering chime over it.
    pop = 0.06
    parts = [(0, noise(0.07, decay=0.015, seed=11, smooth=0.2), 0.7),
             (0, tone(380, 0.08, "sine", decay=0.03, end_freq=900, release=0.02), 0.5)]
    parts += [(pop + i * 0.09, tone(note(n), 0.3, "triangle", decay=0.15, sustain=0.3), 0.6)
              for i, n in enumerate(["C5", "E5", "G5"])]
    parts.append((pop + 0.27, chord(["C5", "E5", "G5", "C6"], 0.55, "triangle", decay=0.3, sustain=0.2, release=0.2),
                  1.0))
    parts += [(pop + 0.3 + i * 0.06, tone(note(n), 0.35, "sine", decay=0.1, sustain=0), 0.18)
              for i, n in enumerate(["E7", "G7", "C8", "G7"])]
    write("Victory", mix(*parts))
    # A fridge item lands in a slot: a soft pop.
    write("FridgeCheck", tone(700, 0.12, "sine", decay=0.04, end_freq=380, release=0.02))
    # A box slides open: a rising swoosh.
    write("FridgePull", mix((0, noise(0.3, decay=0.2, seed=3, smooth=0.6, attack=0.08), 0.7),
                            (0, tone(300, 0.3, "sine", attack=0.05, end_freq=700, release=0.08), 0.4)))
    # A box slides shut: a falling swoosh and a thump.
    write("FridgePush", mix((0, noise(0.22, decay=0.12, seed=4, smooth=0.6, attack=0.03), 0.6),
                            (0, tone(600, 0.22, "sine", attack=0.02, end_freq=250, release=0.05), 0.4),
                            (0.2, tone(90, 0.12, "sine", decay=0.04), 0.9)))
    # Nothing left in the box: two low buzzes.
    write("FridgeError", mix((0, tone(155, 0.12, "square", release=0.02), 1),
                             (0.17, tone(147, 0.16, "square", release=0.03), 1)), peak=0.6)
    # The finished room is photographed: a shutter's two clicks.
    write("Photograph", mix((0, noise(0.06, decay=0.012, seed=5), 1),
                            (0.09, noise(0.12, decay=0.03, seed=6, smooth=0.3), 0.8),
                            (0.09, tone(2200, 0.05, "sine", decay=0.01), 0.3)))
    # A furniture model is switched: a quick sparkling upward chirp.
    write("SwitchFurniture", mix((0, tone(500, 0.28, "sine", end_freq=1500, release=0.06), 0.7),
                                 (0.05, tone(1000, 0.23, "sine", end_freq=2600, release=0.06), 0.3)))
    # A task lost: a falling minor line on a dull wave.
    parts = [(i * 0.22, tone(note(n), 0.32, "triangle", decay=0.2, sustain=0.4, vibrato=0.004), 0.8)
             for i, n in enumerate(["G4", "Eb4", "C4"])]
    parts.append((0.66, tone(note("B3"), 0.5, "triangle", decay=0.3, sustain=0.2, end_freq=note("A3")), 0.8))
    write("Fail", mix(*parts))
    # A piece of garbage collected: a coin-like two-note blip.
    write("Check2", mix((0, tone(note("B5"), 0.07, "square", release=0.01), 0.5),
                        (0.07, tone(note("E6"), 0.18, "square", decay=0.06, release=0.03), 0.5)), peak=0.55)
    # A model put together: a fast shimmering run of high notes.
    parts = [(i * 0.05, tone(note(n), 0.25, "sine", decay=0.08, sustain=0), 0.5)
             for i, n in enumerate(["C6", "G6", "E6", "C7", "G6", "E7"])]
    write("Synthesis", mix(*parts))
    # A brick knocked: a dark thud with a crack.
    write("Brick", mix((0, tone(85, 0.25, "sine", decay=0.07, end_freq=55), 1),
                       (0, noise(0.15, decay=0.03, seed=7, smooth=0.5), 0.6)))
    # The level is done: a short fanfare, C - F - G - C.
    parts = []
    for i, ch in enumerate([["C4", "E4", "G4"], ["F4", "A4", "C5"], ["G4", "B4", "D5"]]):
        parts.append((i * 0.28, chord(ch, 0.3, "saw", decay=0.2, sustain=0.5, release=0.05), 0.35))
    parts.append((0.84, chord(["C4", "E4", "G4", "C5"], 0.9, "saw", decay=0.5, sustain=0.3, release=0.3), 0.45))
    parts.append((0.84, tone(note("C6"), 0.9, "sine", decay=0.4, sustain=0.2, release=0.3), 0.3))
    write("LevelDone", mix(*parts))
    # The barbell drops: a heavy crash and a falling groan.
    write("BarbellFail", mix((0, noise(0.6, decay=0.18, seed=8, smooth=0.75), 1),
                             (0, tone(120, 0.6, "saw", decay=0.25, end_freq=45), 0.5)))
    # A plate lands on the barbell: a metallic clang.
    write("BarbellVictory", mix((0, tone(523, 0.6, "sine", decay=0.2, sustain=0, release=0.05), 0.6),
                                (0, tone(523 * 2.41, 0.6, "sine", decay=0.12, sustain=0, release=0.05), 0.4),
                                (0, tone(523 * 3.93, 0.6, "sine", decay=0.07, sustain=0, release=0.05), 0.3),
                                (0, noise(0.05, decay=0.01, seed=9), 0.3)))
    # --- drag tasks
    # A worn board rubbed away: a dry rasp that loops while the finger moves.
    write("BoardRub", mix((0, noise(0.6, decay=10, seed=21, smooth=0.35, attack=0.02), 0.8),
                          (0, noise(0.6, decay=10, seed=22, smooth=0.85, attack=0.02), 0.5)), peak=0.5)


def music():
    """Eight bars at 112 beats per minute in C major: a plucked melody over a
    walking bass and soft chords. Every note ends inside the loop, so the
    end joins the start without a click."""
    beat = 60.0 / 112
    bars = [  # (chord, bass notes per beat, melody as (beat offset, note, beats))
        (["C4", "E4", "G4"], ["C3", "G2", "C3", "E3"], [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5)]),
        (["A3", "C4", "E4"], ["A2", "E3", "A2", "C3"], [(0, "A5", 1), (1, "G5", 0.5), (1.5, "E5", 0.5), (2, "C5", 2)]),
        (["F3", "A3", "C4"], ["F2", "C3", "F2", "A2"], [(0, "F5", 1), (1, "A5", 1), (2, "G5", 1), (3, "F5", 1)]),
        (["G3", "B3", "D4"], ["G2", "D3", "G2", "B2"], [(0, "E5", 1.5), (1.5, "D5", 0.5), (2, "D5", 2)]),
        (["C4", "E4", "G4"], ["C3", "G2", "C3", "E3"], [(0, "E5", 1), (1, "G5", 1), (2, "E6", 1.5), (3.5, "D6", 0.5)]),
        (["A3", "C4", "E4"], ["A2", "E3", "A2", "C3"], [(0, "C6", 1), (1, "A5", 1), (2, "G5", 1), (3, "E5", 1)]),
        (["F3", "A3", "C4"], ["F2", "C3", "G2", "B2"], [(0, "F5", 1), (1, "E5", 1), (2, "D5", 1), (3, "B4", 1)]),
        (["C4", "E4", "G4"], ["C3", "G2", "C3", "G2"], [(0, "C5", 3), (3, "G4", 0.75)]),
    ]
    parts = []
    for b, (ch, bass, melody) in enumerate(bars):
        start = b * 4 * beat
        parts.append((start, chord(ch, 4 * beat - 0.02, "triangle", attack=0.08, decay=1.2, sustain=0.4,
                                   release=0.2), 0.22))
        for i, n in enumerate(bass):
            parts.append((start + i * beat, tone(note(n), beat * 0.9, "triangle", decay=0.25, sustain=0.3,
                                                  release=0.05), 0.45))
        for off, n, beats in melody:
            parts.append((start + off * beat, tone(note(n), beats * beat * 0.95, "sine", decay=0.35,
                                                   sustain=0.25, release=0.06, vibrato=0.003), 0.5))
    track = mix(*parts)
    total = int(8 * 4 * beat * RATE)
    track = (track + [0.0] * total)[:total]
    write("Music", track, peak=0.6)


# ---------------------------------------------------------------- the rubbing tasks

def painting_sounds():
    # Running water from the knife task's pipe, looped: soft noise with a slow burble; it
    # fades in and out over the same few samples so the loop joins without a click.
    rnd = random.Random(21)
    n = int(1.6 * RATE)
    last = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        last = last * 0.6 + rnd.uniform(-1, 1) * 0.4
        burble = 0.75 + 0.25 * math.sin(2 * math.pi * 5 * t) * math.sin(2 * math.pi * 1.25 * t)
        edge = min(1.0, i / 400, (n - i) / 400)
        out.append(last * burble * (0.7 + 0.3 * edge))
    write("Water", out, peak=0.5)


# ---------------------------------------------------------------- the fire's own sources (timing families)

def fire_sounds():
    """The fire's crackle (a loop: pops over a soft rumble, the same at its end as at its start) and the
    roar of the big fire (a swell of dark noise)."""
    rnd = random.Random(21)
    length = 2.0
    parts = [(0, noise(length, decay=1e9, seed=22, smooth=0.92, attack=0.001), 0.35)]
    for _ in range(26):
        at = rnd.uniform(0, length - 0.05)
        parts.append((at, noise(0.04, decay=0.008, seed=rnd.randrange(1000), smooth=0.2), rnd.uniform(0.4, 1.0)))
    crackle = mix(*parts)[:int(length * RATE)]
    # Fade the rumble's first and last few milliseconds so the loop has no click.
    edge = int(0.01 * RATE)
    for i in range(edge):
        crackle[i] *= i / edge
        crackle[-1 - i] *= i / edge
    write("FireCrackle", crackle, peak=0.7)
    roar = noise(2.4, decay=1e9, seed=23, smooth=0.96, attack=0.001)
    n = len(roar)
    roar = [v * min(1.0, i / (0.35 * RATE)) * min(1.0, (n - i) / (1.2 * RATE)) for i, v in enumerate(roar)]
    write("FireRoar", mix((0, roar, 1), (0, tone(70, 2.4, "sine", attack=0.3, release=1.0), 0.3)))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    effects()
    fire_sounds()
    music()
    painting_sounds()
