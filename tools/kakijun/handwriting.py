#!/usr/bin/env python3
"""How children really draw a stroke: the handwriting model the stroke sets are made and judged by.

This is the one definition of the model. The converter chooses each stroke's geometry with it,
validate.py judges the stroke sets with it, and the C++ checker test reads the traces this file
writes (`--write`), so the app's own checker is judged on exactly the same fingers.

A trace is one finger position per frame (panel units), pressed on the first and lifted after the
last. A correct trace follows the model stroke (its centre line) with any mix, each drawn
uniformly within its limit:
- a lateral offset up to OFFSET units (the whole stroke moved across its start-to-end chord);
- a wobble up to WOBBLE units (a slow sideways wave along the stroke);
- a slant up to SLANT degrees and a scale of 1 +- SCALE, both about the stroke's middle;
- a start up to START_OFF units off (the error fades out over the first part of the stroke);
- an end that stops short by up to max(SHORT, SHORT_SHARE of the stroke) or overshoots by up to OVER;
- speeds of SPEED_MIN to SPEED_MAX units a frame (with a random frame phase), and sometimes a pause
  (the finger resting for a few frames, also right at the press).
"Within half of every limit" (share 0.5) halves each limit, the speed range included.

Dots (strokes shorter than DOT_LENGTH) follow their own rule: a dot is a dab, and a finger of 30
to 55 units cannot place a 20 to 60 unit dab to the unit, so its start and end errors are scaled
by the dot's length (DOT_LENGTH is full size), while offset, wobble, slant and speed stay as they
are. The end of a dot therefore still comes short by up to a quarter of it or past it.

Wrong strokes, which the stroke set must refuse: the due stroke drawn backwards, the previous or
the next stroke of the kanji drawn (in its own place, by the same imprecise finger) in place of the
due one, and the due stroke lifted before half its length. All carry the same imprecision.

    handwriting.py --write FILE [--seed N]   writes every trace of every kanji for the C++ test
"""

import argparse
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geom  # noqa: E402

OFFSET = 30.0
WOBBLE = 10.0
SLANT = 6.0
SCALE = 0.15
START_OFF = 25.0
SHORT = 25.0
SHORT_SHARE = 0.15
OVER = 30.0
SPEED_MIN = 1.0
SPEED_MAX = 60.0
PAUSE_CHANCE = 0.4
PAUSE_FRAMES = (2, 12)
DOT_LENGTH = 60.0
LIFT_BEFORE = 0.5

SEED = 2024
CORRECT_PER_STROKE = 60   # full limits
WRITINGS_PER_KANJI = 25   # whole kanji, half limits
WRONG_PER_KIND = 6        # per stroke and kind of wrong stroke

# kinds of traces (also in the file for the C++ test)
CORRECT, WRITING, BACKWARDS, LIFTED, PREVIOUS, NEXT = range(6)
KIND_NAMES = ("correct", "writing", "backwards", "lifted before half", "previous stroke", "next stroke")
WRONG_KINDS = (BACKWARDS, LIFTED, PREVIOUS, NEXT)

STEP = 1.0


def _rot(v, a):
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def trace(line, rng, share=1.0, upto=None, reverse=False):
    """Frames of one imprecise finger along `line` (a polyline). `share` scales every limit;
    `upto` (fraction of the length) replaces the end error by a lift at that point."""
    dense = geom.resample(list(reversed(line)) if reverse else list(line), STEP)
    L = (len(dense) - 1) * STEP
    if L <= 0:
        return [dense[0]]
    u = lambda lim: rng.uniform(-lim, lim) * share  # noqa: E731
    dot = min(1.0, L / DOT_LENGTH)
    chord = (dense[-1][0] - dense[0][0], dense[-1][1] - dense[0][1])
    if math.hypot(*chord) < 0.3 * L:
        chord = geom.end_direction(dense, STEP, at_start=True)
    cx, cy = geom.unit(chord)
    normal = (-cy, cx)
    off = u(OFFSET)
    wob_a = u(WOBBLE)
    wob_len = rng.uniform(80.0, 240.0)
    wob_ph = rng.uniform(0.0, 2 * math.pi)
    slant = math.radians(u(SLANT))
    scale = 1.0 + u(SCALE)
    sa = rng.uniform(0.0, 2 * math.pi)
    start_off = rng.uniform(0.0, START_OFF) * share * dot
    start_vec = (start_off * math.cos(sa), start_off * math.sin(sa))
    fade = max(10.0, min(60.0, 0.5 * L))
    if upto is not None:
        stop = upto * L
    elif rng.random() < 0.5:
        stop = L - rng.uniform(0.0, max(SHORT, SHORT_SHARE * L)) * share * dot
    else:
        stop = L + rng.uniform(0.0, OVER) * share * dot
    stop = max(0.0, stop)
    speed = rng.uniform(SPEED_MIN, SPEED_MIN + (SPEED_MAX - SPEED_MIN) * share)
    middle = geom.point_at(dense, STEP, 0.5 * L)
    tend = geom.end_direction(dense, STEP, at_start=False)

    def at(s):
        if s <= L:
            p = geom.point_at(dense, STEP, s)
        else:
            p = (dense[-1][0] + (s - L) * tend[0], dense[-1][1] + (s - L) * tend[1])
        w = off + wob_a * math.sin(2 * math.pi * s / wob_len + wob_ph)
        p = (p[0] + w * normal[0] - middle[0], p[1] + w * normal[1] - middle[1])
        p = _rot((p[0] * scale, p[1] * scale), slant)
        k = max(0.0, 1.0 - s / fade)
        return (middle[0] + p[0] + k * start_vec[0], middle[1] + p[1] + k * start_vec[1])

    ss = [0.0]
    s = speed * (1.0 - rng.random())
    while s < stop:
        ss.append(s)
        s += speed
    if ss[-1] < stop:
        ss.append(stop)
    frames = [at(s) for s in ss]
    if rng.random() < PAUSE_CHANCE:
        k = rng.randrange(len(frames))
        frames[k + 1:k + 1] = [frames[k]] * rng.randint(*PAUSE_FRAMES)
    return frames


def kanji_traces(ident, lines, seed=SEED, correct=CORRECT_PER_STROKE, writings=WRITINGS_PER_KANJI,
                 wrong=WRONG_PER_KIND):
    """Every trace of one kanji as (kind, due stroke, trial, frames), in a fixed order from `seed`."""
    rng = random.Random(seed * 100003 + ident)
    out = []
    n = len(lines)
    for s, line in enumerate(lines):
        for t in range(correct):
            out.append((CORRECT, s, t, trace(line, rng)))
    for t in range(writings):
        for s, line in enumerate(lines):
            out.append((WRITING, s, t, trace(line, rng, share=0.5)))
    for s, line in enumerate(lines):
        for t in range(wrong):
            out.append((BACKWARDS, s, t, trace(line, rng, reverse=True)))
            out.append((LIFTED, s, t, trace(line, rng, upto=rng.uniform(0.05, LIFT_BEFORE))))
            if s > 0:
                out.append((PREVIOUS, s, t, trace(lines[s - 1], rng)))
            if s + 1 < n:
                out.append((NEXT, s, t, trace(lines[s + 1], rng)))
    return out


# ---- the trace file read by the C++ test ----------------------------------------------------------
# little endian: "KTRC", u32 version, u32 trace count; per trace u32 kanji, u16 due stroke, u8 kind,
# u8 0, u16 trial, u32 frame count, then the frames as float32 x, y.

MAGIC = b"KTRC"
VERSION = 1


def _stroke_lines(ident):
    import validate  # noqa: E402  (reads the stroke sets)
    import convert  # noqa: E402
    return [st.path for st in validate.load_set(os.path.join(convert.OUT_SETS, "%d_KakijunList.xml" % ident))]


def _pack_kanji(ident, seed=SEED):
    chunks = []
    traces = kanji_traces(ident, _stroke_lines(ident), seed)
    for kind, s, t, frames in traces:
        chunks.append(struct.pack("<IHBBHI", ident, s, kind, 0, t, len(frames)))
        chunks.append(struct.pack("<%df" % (2 * len(frames)), *[c for p in frames for c in p]))
    return len(traces), b"".join(chunks)


def write_file(path, seed=SEED):
    import functools
    import multiprocessing
    import kvg  # noqa: E402
    ids = [i for i, _, _ in kvg.load_kanji_list()]
    with multiprocessing.Pool() as pool:
        parts = pool.map(functools.partial(_pack_kanji, seed=seed), ids)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(MAGIC + struct.pack("<II", VERSION, sum(n for n, _ in parts)))
        for _, data in parts:
            f.write(data)
    os.replace(tmp, path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--write", required=True, help="trace file for the C++ checker test")
    ap.add_argument("--seed", type=int, default=SEED)
    a = ap.parse_args()
    write_file(a.write, a.seed)


if __name__ == "__main__":
    main()
