#!/usr/bin/env python3
"""How children really draw a stroke: the handwriting model the stroke sets are made and judged by.

This is the one definition of the model. The converter chooses each stroke's geometry with it,
validate.py judges the stroke sets with it, and the C++ checker test reads the traces this file
writes (`--write`), so the app's own checker is judged on exactly the same fingers.

A trace is one finger position per frame (panel units), pressed on the first and lifted after the
last. The model has two profiles of the same hand.

"careful" (TODAY) follows the model stroke (its centre line) with any mix, each drawn uniformly
within its limit:
- a lateral offset up to OFFSET units (the whole stroke moved across its start-to-end chord);
- a wobble up to WOBBLE units (a slow sideways wave along the stroke);
- a slant up to SLANT degrees and a scale of 1 +- SCALE, both about the stroke's middle;
- a start up to START_OFF units off (the error fades out over the first part of the stroke);
- an end that stops short by up to max(SHORT, SHORT_SHARE of the stroke) or overshoots by up to OVER.
"Within half of every limit" (share 0.5) halves each limit, the speed range included.

"freer hand" (FREER) spreads as far as children's strokes measured against the model strokes do
(long strokes, panel units): the start point off by a median of 24 (90th percentile 44, 98th 58),
the end point by 26 (54, 72), the length 0.72-1.2 of the model's between the 10th and the 90th
percentile, the chord direction off by up to 11 degrees at the 90th percentile and 21 at the 98th,
the largest distance from the centre line 50 at the 90th and 67 at the 98th. Most strokes deviate a
little and few a lot: each deviation is drawn from a spread with those percentiles (a whole-stroke
shift, a turn and a scale about the middle, a bow and a wobble, an end that stops short or runs on,
a start placed off on its own), and a stroke beyond the limits (start 60, end 75, length 0.7-1.4,
direction 20 degrees, centre-line distance 65) is drawn again: a stroke shorter than 0.7 of its
model cannot be told from one lifted half way by any rule, and the rest lie past the 98th
percentile. `--stats` prints the percentiles the profile really produces.

Both profiles: speeds of SPEED_MIN to SPEED_MAX units a frame (with a random frame phase), and
sometimes a pause (the finger resting for a few frames, also right at the press).

Dots (strokes shorter than DOT_LENGTH) follow their own rule: a dot is a dab, so the errors of its
own shape (where it starts against where it is placed, where it ends) are scaled by its length
(DOT_LENGTH is full size). In the careful profile the whole dot is placed within the same scaled
error; in the freer profile it is placed off by a fingertip's error like any stroke.

Wrong strokes, which the stroke set must refuse, each drawn by the same profile: the due stroke
backwards, the previous or the next stroke of the kanji drawn (in its own place) in place of the due
one, the due stroke lifted before half its length, and, for strokes of MIN_TAP_LENGTH and longer
(a dot may be a dab), a piece shorter than half the stroke drawn along it from any point of it, a
tap and a touch held still at one point of the stroke's surroundings.

    handwriting.py --write FILE [--seed N]   writes every trace of every kanji for the C++ test
    handwriting.py --stats                   the freer profile's percentiles over the long strokes
"""

import argparse
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import geom  # noqa: E402

# careful profile
OFFSET = 30.0
WOBBLE = 10.0
SLANT = 6.0
SCALE = 0.15
START_OFF = 25.0
SHORT = 25.0
SHORT_SHARE = 0.15
OVER = 30.0

# freer profile: percentile tables (share, value) of each deviation, and the limits
FREE_SHIFT = ((0.0, 0.0), (0.5, 11.0), (0.9, 26.0), (0.98, 40.0), (1.0, 50.0))    # whole stroke
FREE_START = ((0.0, 0.0), (0.5, 12.0), (0.9, 26.0), (0.98, 38.0), (1.0, 44.0))    # start on its own
FREE_TURN = ((0.0, 0.0), (0.5, 3.0), (0.9, 8.5), (0.98, 18.0), (1.0, 22.0))       # degrees
FREE_SCALE = ((0.0, 0.7), (0.1, 0.85), (0.5, 1.0), (0.9, 1.16), (0.98, 1.33), (1.0, 1.42))
FREE_END = ((0.0, -0.45), (0.1, -0.3), (0.3, -0.1), (0.5, 0.0), (0.75, 0.06), (0.92, 0.14),
            (0.98, 0.24), (1.0, 0.3))                                              # share of the stroke
FREE_END_UNITS = (40.0, 220.0)      # the end share applies to the length within these bounds
FREE_BOW = ((0.0, 0.0), (0.5, 6.0), (0.9, 21.0), (0.98, 42.0), (1.0, 55.0))
FREE_WOBBLE = ((0.0, 0.0), (0.5, 3.0), (0.9, 8.0), (1.0, 12.0))
FREE_LIMITS = {"start": 60.0, "end": 75.0, "ratio": (0.7, 1.4), "direction": 20.0, "lateral": 65.0}
MAX_FREER_TRIES = 1000            # draws of one freer-hand trace before its line is refused

SPEED_MIN = 1.0
SPEED_MAX = 60.0
PAUSE_CHANCE = 0.4
PAUSE_FRAMES = (2, 12)
DOT_LENGTH = 60.0
LIFT_BEFORE = 0.5
PART_SHARES = (0.1, 0.5)       # a piece drawn along the stroke is this share of it
MIN_TAP_LENGTH = 60.0          # shorter strokes (dots) may take a fingertip's touch or a dab
HOLD_FRAMES = (2, 40)

TODAY, FREER = range(2)
PROFILE_NAMES = ("careful", "freer hand")

SEED = 2024
CORRECT_PER_STROKE = 60   # per profile
WRITINGS_PER_KANJI = 25   # whole kanji: careful within half of every limit, freer hand as it comes
WRONG_PER_KIND = 6        # per stroke, kind of wrong stroke and profile

# kinds of traces (also in the file for the C++ test, whose TraceKind, kKindNames and countsAsWrong
# follow these: a change to one is made to both)
CORRECT, WRITING, BACKWARDS, LIFTED, PREVIOUS, NEXT, PART, TAP, HOLD, SHORT_PART = range(10)
KIND_NAMES = ("correct", "writing", "backwards", "lifted before half", "previous stroke", "next stroke",
              "piece under half", "tap", "touch held still", "piece of a short stroke")
# The wrong strokes the bars count. A piece under half of a stroke so short that the profile's own
# correct strokes can cover as little of it (SHORT_PART, see piece_is_wrong) is drawn and reported,
# but no rule can tell it from a correct stroke.
WRONG_KINDS = (BACKWARDS, LIFTED, PREVIOUS, NEXT, PART, TAP, HOLD)

STEP = 1.0


def _rot(v, a):
    c, s = math.cos(a), math.sin(a)
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def _spread(rng, table):
    """A value drawn with the percentiles of `table` ((share, value) pairs, linear between)."""
    u = rng.random()
    for (p0, v0), (p1, v1) in zip(table, table[1:]):
        if u <= p1:
            return v0 + (v1 - v0) * (u - p0) / (p1 - p0)
    return table[-1][1]


def _careful(rng, L, share, dot):
    u = lambda lim: rng.uniform(-lim, lim) * share  # noqa: E731
    d = {"off": u(OFFSET), "wob": u(WOBBLE), "slant": math.radians(u(SLANT)), "scale": 1.0 + u(SCALE),
         "shift": (0.0, 0.0), "bow": 0.0, "start": rng.uniform(0.0, START_OFF) * share * dot}
    if rng.random() < 0.5:
        d["end"] = -rng.uniform(0.0, max(SHORT, SHORT_SHARE * L)) * share * dot
    else:
        d["end"] = rng.uniform(0.0, OVER) * share * dot
    return d


def _freer(rng, L, share, dot):
    a = rng.uniform(0.0, 2 * math.pi)
    shift = _spread(rng, FREE_SHIFT)
    end_len = min(FREE_END_UNITS[1], max(FREE_END_UNITS[0], L))
    d = {"off": 0.0, "wob": _spread(rng, FREE_WOBBLE) * rng.choice((-1, 1)),
         "slant": math.radians(_spread(rng, FREE_TURN)) * rng.choice((-1, 1)),
         "scale": _spread(rng, FREE_SCALE), "shift": (shift * math.cos(a), shift * math.sin(a)),
         "bow": _spread(rng, FREE_BOW) * rng.choice((-1, 1)), "start": _spread(rng, FREE_START) * dot,
         "end": _spread(rng, FREE_END) * end_len * dot}
    if share != 1.0:
        for k in ("wob", "slant", "bow", "start", "end"):
            d[k] *= share
        d["scale"] = 1.0 + (d["scale"] - 1.0) * share
        d["shift"] = (d["shift"][0] * share, d["shift"][1] * share)
    return d


def deviations(line, frames, lateral=True):
    """How far a trace of `line` strays: start and end point off, length ratio, chord direction off
    (degrees, None for a stroke whose ends nearly meet) and the largest distance from the line."""
    L = geom.length(line)
    chord = (line[-1][0] - line[0][0], line[-1][1] - line[0][1])
    tchord = (frames[-1][0] - frames[0][0], frames[-1][1] - frames[0][1])
    direction = None
    if math.hypot(*chord) >= 0.3 * L and math.hypot(*tchord) > 1e-6:
        a = math.atan2(tchord[1], tchord[0]) - math.atan2(chord[1], chord[0])
        direction = abs(math.degrees((a + math.pi) % (2 * math.pi) - math.pi))
    return {"start": math.dist(frames[0], line[0]), "end": math.dist(frames[-1], line[-1]),
            "ratio": geom.length(frames) / L if L > 0 else 1.0, "direction": direction,
            "lateral": max(geom.dist_to_polyline(p, line) for p in frames) if lateral else None}


def within_freer_limits(line, frames, share=1.0):
    """deviations(line, frames) within FREE_LIMITS (each limit's deviation scaled by `share`), the cheap
    ones tried first."""
    lim = FREE_LIMITS
    if share != 1.0:
        low, high = lim["ratio"]
        lim = {"start": lim["start"] * share, "end": lim["end"] * share, "direction": lim["direction"] * share,
               "lateral": lim["lateral"] * share, "ratio": (1.0 - (1.0 - low) * share, 1.0 + (high - 1.0) * share)}
    if math.dist(frames[0], line[0]) > lim["start"] or math.dist(frames[-1], line[-1]) > lim["end"]:
        return False
    dev = deviations(line, frames, lateral=False)
    if not lim["ratio"][0] <= dev["ratio"] <= lim["ratio"][1]:
        return False
    if dev["direction"] is not None and dev["direction"] > lim["direction"]:
        return False
    return all(geom.dist_to_polyline(p, line) <= lim["lateral"] for p in frames)


def trace(line, rng, profile=TODAY, share=1.0, upto=None, part=None, reverse=False):
    """Frames of one imprecise finger along `line` (a polyline), drawn by `profile`. `share` scales
    every limit of the profile (and the freer hand's deviations); `upto` (fraction of the length) replaces the end error by a
    lift at that point; `part` = (a, b) draws only the piece between those fractions of the length."""
    pl = list(reversed(line)) if reverse else list(line)
    if part is not None:
        upto = part[1]
    # A freer hand's trace past its limits is drawn again (one to three tries for a real stroke); a line no
    # trace keeps within them (damaged points) is refused by name instead of being drawn for ever.
    for _ in range(MAX_FREER_TRIES):
        frames = _trace(pl, rng, profile, share, upto, part[0] if part else 0.0)
        if profile != FREER or upto is not None or len(pl) < 2 or within_freer_limits(pl, frames, share):
            return frames
    raise ValueError("no freer-hand trace within its limits after %d tries along %r" % (MAX_FREER_TRIES, line))


def _trace(line, rng, profile, share, upto, begin):
    dense = geom.resample(line, STEP)
    L = (len(dense) - 1) * STEP
    if L <= 0:
        return [dense[0]]
    dot = min(1.0, L / DOT_LENGTH)
    d = _careful(rng, L, share, dot) if profile == TODAY else _freer(rng, L, share, dot)
    chord = (dense[-1][0] - dense[0][0], dense[-1][1] - dense[0][1])
    if math.hypot(*chord) < 0.3 * L:
        chord = geom.end_direction(dense, STEP, at_start=True)
    cx, cy = geom.unit(chord)
    normal = (-cy, cx)
    wob_len = rng.uniform(80.0, 240.0)
    wob_ph = rng.uniform(0.0, 2 * math.pi)
    sa = rng.uniform(0.0, 2 * math.pi)
    start_vec = (d["start"] * math.cos(sa), d["start"] * math.sin(sa))
    fade = max(10.0, min(60.0, 0.5 * L))
    b0 = begin * L
    stop = upto * L if upto is not None else L + d["end"]
    stop = max(b0, stop)
    speed = rng.uniform(SPEED_MIN, SPEED_MIN + (SPEED_MAX - SPEED_MIN) * (share if profile == TODAY else 1.0))
    middle = geom.point_at(dense, STEP, 0.5 * L)
    tend = geom.end_direction(dense, STEP, at_start=False)
    shift = d["shift"] if profile == FREER else (0.0, 0.0)

    def at(s):
        if s <= L:
            p = geom.point_at(dense, STEP, s)
        else:
            p = (dense[-1][0] + (s - L) * tend[0], dense[-1][1] + (s - L) * tend[1])
        w = (d["off"] + d["wob"] * math.sin(2 * math.pi * s / wob_len + wob_ph)
             + d["bow"] * math.sin(math.pi * min(1.0, max(0.0, s / L))))
        p = (p[0] + w * normal[0] - middle[0], p[1] + w * normal[1] - middle[1])
        p = _rot((p[0] * d["scale"], p[1] * d["scale"]), d["slant"])
        k = max(0.0, 1.0 - (s - b0) / fade)
        return (middle[0] + p[0] + k * start_vec[0] + shift[0], middle[1] + p[1] + k * start_vec[1] + shift[1])

    ss = [b0]
    s = b0 + speed * (1.0 - rng.random())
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


def touch(line, rng, profile, hold):
    """A tap (one frame) or a touch held still, somewhere along `line` or just past its ends, as far
    off the line as the profile's hand strays."""
    dense = geom.resample(line, STEP)
    L = (len(dense) - 1) * STEP
    reach = START_OFF if profile == TODAY else FREE_LIMITS["start"]
    side = OFFSET + WOBBLE if profile == TODAY else FREE_LIMITS["lateral"]
    s = rng.uniform(-reach, L + reach)
    p = geom.point_at(dense, STEP, min(L, max(0.0, s)))
    t = geom.tangent_at(dense, STEP, min(L, max(0.0, s)))
    if s < 0 or s > L:
        e = s if s < 0 else s - L
        p = (p[0] + e * t[0], p[1] + e * t[1])
    w = rng.uniform(-side, side)
    p = (p[0] - w * t[1], p[1] + w * t[0])
    return [p] * (rng.randint(*HOLD_FRAMES) if hold else 1)


def piece_is_wrong(L, profile):
    """Whether every correct stroke of the profile covers more than half of a centre line of length
    L: the careful hand starts up to START_OFF late, draws at 1 - SCALE and stops short by up to
    max(SHORT, SHORT_SHARE of it); the freer hand starts up to its start limit late and draws down
    to the least length ratio. Below that length a piece under half can be a correct stroke."""
    if profile == TODAY:
        least = L * (1.0 - SCALE) - START_OFF - max(SHORT, SHORT_SHARE * L)
    else:
        least = L * FREE_LIMITS["ratio"][0] - FREE_LIMITS["start"]
    return least > LIFT_BEFORE * L


def stroke_traces(lines, s, rng, profile, wrong):
    """The wrong strokes of stroke s, `wrong` of each kind, as (kind, frames)."""
    line = lines[s]
    long_enough = geom.length(line) >= MIN_TAP_LENGTH
    out = []
    for _ in range(wrong):
        out.append((BACKWARDS, trace(line, rng, profile, reverse=True)))
        out.append((LIFTED, trace(line, rng, profile, upto=rng.uniform(0.05, LIFT_BEFORE))))
        if long_enough:
            size = rng.uniform(*PART_SHARES)
            a = rng.uniform(0.0, 1.0 - size)
            kind = PART if piece_is_wrong(geom.length(line), profile) else SHORT_PART
            out.append((kind, trace(line, rng, profile, part=(a, a + size))))
        if s > 0:
            out.append((PREVIOUS, trace(lines[s - 1], rng, profile)))
        if s + 1 < len(lines):
            out.append((NEXT, trace(lines[s + 1], rng, profile)))
        if long_enough:
            out.append((TAP, touch(line, rng, profile, hold=False)))
            out.append((HOLD, touch(line, rng, profile, hold=True)))
    return out


def kanji_traces(ident, lines, seed=SEED, correct=CORRECT_PER_STROKE, writings=WRITINGS_PER_KANJI,
                 wrong=WRONG_PER_KIND):
    """Every trace of one kanji as (profile, kind, due stroke, trial, frames), in a fixed order from
    `seed`."""
    out = []
    for profile in (TODAY, FREER):
        rng = random.Random((seed * 100003 + ident) * 7 + profile)
        for s, line in enumerate(lines):
            for t in range(correct):
                out.append((profile, CORRECT, s, t, trace(line, rng, profile)))
        for t in range(writings):
            for s, line in enumerate(lines):
                out.append((profile, WRITING, s, t, trace(line, rng, profile, share=0.5 if profile == TODAY else 1.0)))
        for s in range(len(lines)):
            counts = {}
            for kind, frames in stroke_traces(lines, s, rng, profile, wrong):
                out.append((profile, kind, s, counts.get(kind, 0), frames))
                counts[kind] = counts.get(kind, 0) + 1
    return out


# ---- the trace file read by the C++ test ----------------------------------------------------------
# little endian: "KTRC", u32 version, u32 trace count; per trace u32 kanji, u16 due stroke, u8 kind,
# u8 profile, u16 trial, u32 frame count, then the frames as float32 x, y.

MAGIC = b"KTRC"
VERSION = 2


def _stroke_lines(ident):
    import strokeset  # noqa: E402
    return [st.path for st in strokeset.load_set(strokeset.set_path(ident))]


def _pack_kanji(ident, seed=SEED):
    chunks = []
    traces = kanji_traces(ident, _stroke_lines(ident), seed)
    for profile, kind, s, t, frames in traces:
        chunks.append(struct.pack("<IHBBHI", ident, s, kind, profile, t, len(frames)))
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


def percentile(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(p * len(v)))] if v else float("nan")


def freer_stats(min_length=200.0, per_stroke=10, seed=SEED):
    """Percentiles of the freer profile's deviations over the long strokes of every kanji."""
    import kvg  # noqa: E402
    rng = random.Random(seed)
    devs = {k: [] for k in ("start", "end", "ratio", "direction", "lateral")}
    for ident, _, _ in kvg.load_kanji_list():
        for line in _stroke_lines(ident):
            if geom.length(line) < min_length:
                continue
            for _ in range(per_stroke):
                dev = deviations(line, trace(line, rng, FREER))
                for k, v in dev.items():
                    if v is not None:
                        devs[k].append(v)
    return devs


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--write", help="trace file for the C++ checker test")
    ap.add_argument("--seed", type=int, default=SEED)
    ap.add_argument("--stats", action="store_true", help="the freer profile's percentiles over long strokes")
    a = ap.parse_args()
    if a.stats:
        devs = freer_stats(seed=a.seed)
        print("freer hand, strokes of 200 units and longer (%d traces):" % len(devs["start"]))
        for k, v in devs.items():
            print("  %-9s  2nd %6.2f  10th %6.2f  median %6.2f  90th %6.2f  98th %6.2f  most %6.2f"
                  % ((k,) + tuple(percentile(v, p) for p in (0.02, 0.1, 0.5, 0.9, 0.98)) + (max(v),)))
    if a.write:
        write_file(a.write, a.seed)
    if not a.stats and not a.write:
        ap.error("give --write FILE or --stats")


if __name__ == "__main__":
    main()
