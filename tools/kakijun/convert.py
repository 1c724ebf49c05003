#!/usr/bin/env python3
"""Convert KanjiVG stroke data into the app's stroke sets and kanji images.

For every kanji identifier 4001..4202 (tools/sources/kanjidic2-202.tsv) this writes
  resources/Kakijun/<id>_KakijunList.xml   the stroke set template (areas, checkpoints, centre lines)
  resources/Kanji/levelzarv_<id>_img.png   the pale model kanji
  resources/Kanji/levelzarv_<id>_b_img.png the pale kanji with stroke numbers
All geometry is in "WritePracticePanel" local units: the 109-unit KanjiVG box is a 560 x 560
square centred on the panel origin, y up. The images cover exactly that square.

Usage: convert.py [--sets] [--images] [--only ID[,ID...]] [--jobs N] [--out DIR] [--wrong-weight W]
       (default: both, all)
"""

import argparse
import bisect
import itertools
import math
import multiprocessing
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checker  # noqa: E402
import geom  # noqa: E402
import handwriting  # noqa: E402
import kvg  # noqa: E402
import strokeset  # noqa: E402

OUT_SETS = strokeset.OUT_SETS
OUT_IMAGES = strokeset.OUT_IMAGES

# Geometry, in panel units. Each stroke's geometry is chosen from the candidates below by running
# the handwriting model (handwriting.py, both profiles) through the checker: correct traces of the
# stroke must be accepted, and its wrong strokes (backwards, lifted before half, a piece under half
# drawn from any point of it, the previous or the next stroke drawn instead) refused; a touch held
# still anywhere in the area of a stroke of handwriting.MIN_TAP_LENGTH or longer must never pass all
# its checkpoints. The design traces use their own seed, not the one the validator uses.
AREA_WIDTHS = (36.0, 44.0, 52.0, 60.0, 68.0, 76.0, 86.0, 96.0, 108.0)  # half-width around the centre line
START_RADII = (36.0, 40.0, 45.0, 50.0, 56.0, 62.0, 70.0, 80.0, 90.0, 100.0, 115.0, 130.0)
START_AHEADS = (12.0, 20.0, 28.0, 36.0, 44.0, 52.0, 64.0, 80.0)  # checkpoint 0 reaches this far along the
                                    # stroke past its start (its centre set back by the radius less this)
ARROW_BACK = 24.0                   # checkpoint 0's object, where the guide arrow stands, is set back at most
                                    # this much; a circle set back further keeps the rest as its offset
END_RADII = (60.0, 90.0, 130.0, 180.0)
END_REACHES = (0.0, 0.04, 0.08, 0.12, 0.18, 0.24, 0.3)  # the end circle begins the careful profile's
                                    # longest stop short plus this share of the stroke before the end
END_TURNS = (0.0, -45.0, 45.0, -90.0, 90.0)  # end circle direction off the end direction (hooks, curls)
MID_MARGIN = 12.0                   # middle checkpoints are this much wider than the area
MID_GAP = 150.0                     # most arc length between middle checkpoints, when they are used
CORNER_DEG = 45.0                   # a corner this sharp between 20 % of a stroke and its end circle
CORNER_WINDOW = 12.0                # always gets a middle checkpoint, so that the bend counts
MAX_VERTICES = 110
GRID = 1.0
FLARE = 0.1                         # growth of a flared area away from the stroke's middle (slant)
FLARE_STEP = 8.0
DESIGN_CORRECT = 400                # design traces per stroke and profile (and a quarter more of the
                                    # careful profile within half its limits)
DESIGN_WRONG = 40                   # per kind of wrong stroke and profile
PROFILE_WEIGHTS = {handwriting.TODAY: 3.0, handwriting.FREER: 0.5}  # what each profile's shares count
WRONG_WEIGHT = 0.5                  # an accepted wrong stroke costs this many refused correct ones
CAREFUL_FLOOR = 0.98                # a stroke refusing more of the careful traces than this leaves...
CAREFUL_FLOOR_WEIGHT = 5.0          # ...pays this much more for each one below it
SHORT_PART_WEIGHT = 0.25            # a piece of a short stroke, which may be a correct one, counts this much
STRETCH = 1.3                       # careful design traces drawn this far beyond the limits...
STRETCH_WEIGHT = 0.2                # ...count this much
FREER_STRETCH = 1.2                 # freer-hand design traces drawn this far beyond its limits...
FREER_STRETCH_WEIGHT = 0.25         # ...count this much
REACH_COST = 0.1                    # cost of the end circle beginning a whole stroke before the end
TAP_MARGIN = 3.0                    # no point within this of the area lies in every checkpoint
DESIGN_SEED = 7

DENSE = 1.0  # resampling step of centre lines
SPINE_STEP = 3.0


def fmt(v):
    s = "%.2f" % v
    if s in ("-0.00",):
        s = "0.00"
    s = s.rstrip("0").rstrip(".")
    return s or "0"


def r2(v):
    return round(v, 2)


def extensions(L):
    """How far the area reaches back past the start and on past the end: the careful profile's start
    error and overshoot, plus the growth of a stroke drawn large, plus a margin."""
    dot = min(1.0, L / handwriting.DOT_LENGTH)
    grow = handwriting.SCALE * L / 2
    return (handwriting.START_OFF * dot + grow + 8.0, handwriting.OVER * dot + grow + 8.0)


def spine_capsules(dense, L, width, flare):
    """The area's spine (the centre line extended back past the start and on past the end) as
    capsules (a, b, radius). With `flare` the radius grows by FLARE per unit away from the middle,
    for the ends of a long stroke that a slanted finger moves sideways."""
    back, fwd = extensions(L)
    t0 = geom.end_direction(dense, DENSE, at_start=True, span=12.0)
    t1 = geom.end_direction(dense, DENSE, at_start=False, span=12.0)
    start, end = dense[0], dense[-1]
    head = (start[0] - back * t0[0], start[1] - back * t0[1])
    tail = (end[0] + fwd * t1[0], end[1] + fwd * t1[1])
    if not flare:
        line = [head] + geom.dp_open(dense, 0.3) + [tail]
        return [(line[i], line[i + 1], width) for i in range(len(line) - 1)]
    grow = lambda s: width + FLARE * abs(min(L, max(0.0, s)) - L / 2)  # noqa: E731
    caps = [(head, start, grow(0.0))]
    n = max(1, int(math.ceil(L / FLARE_STEP)))
    for k in range(n):
        s0, s1 = L * k / n, L * (k + 1) / n
        caps.append((geom.point_at(dense, DENSE, s0), geom.point_at(dense, DENSE, s1), max(grow(s0), grow(s1))))
    caps.append((end, tail, grow(L)))
    return caps


def area_polygon(capsules):
    ring = geom.buffer_outline(None, 0.0, GRID, capsules)
    tol = 0.8
    while tol < 12:
        simp = [(r2(x), r2(y)) for x, y in geom.dp_closed(ring, tol)]
        if len(simp) <= MAX_VERTICES and geom.is_simple(simp):
            return simp
        tol *= 1.25
    raise RuntimeError("no simple outline under %d vertices" % MAX_VERTICES)


def find_corners(dense, L):
    """Arc lengths of corners sharper than CORNER_DEG (local maxima of the turn over a window)."""
    turns = []
    n = len(dense)
    for i in range(n):
        s = i * DENSE
        a = geom.point_at(dense, DENSE, max(0.0, s - CORNER_WINDOW))
        p = dense[i]
        b = geom.point_at(dense, DENSE, min(L, s + CORNER_WINDOW))
        u = (p[0] - a[0], p[1] - a[1])
        v = (b[0] - p[0], b[1] - p[1])
        if math.hypot(*u) < 5 or math.hypot(*v) < 5:
            turns.append(0.0)
            continue
        c = (u[0] * v[0] + u[1] * v[1]) / (math.hypot(*u) * math.hypot(*v))
        turns.append(math.degrees(math.acos(max(-1.0, min(1.0, c)))))
    corners = []
    i = 0
    while i < n:
        if turns[i] > CORNER_DEG:
            j = i
            while j + 1 < n and turns[j + 1] > CORNER_DEG:
                j += 1
            k = max(range(i, j + 1), key=lambda q: turns[q])
            corners.append(k * DENSE)
            i = j + 1
        else:
            i += 1
    return corners


def lens_distance(q, a, b):
    """Distance from point q to the common part of discs a and b ((centre, radius)); inf when they
    have none."""
    (ca, ra), (cb, rb) = a, b
    d = math.dist(ca, cb)
    if d >= ra + rb:
        return math.inf
    if d <= abs(ra - rb):
        c, r = (ca, ra) if ra <= rb else (cb, rb)
        return max(0.0, math.dist(q, c) - r)
    da, db = math.dist(q, ca), math.dist(q, cb)
    if da <= ra and db <= rb:
        return 0.0
    best = math.inf
    for (c, r, dq), (c2, r2_) in (((ca, ra, da), (cb, rb)), ((cb, rb, db), (ca, ra))):
        if dq > 0:
            p = (c[0] + (q[0] - c[0]) * r / dq, c[1] + (q[1] - c[1]) * r / dq)
            if math.dist(p, c2) <= r2_:
                best = min(best, abs(dq - r))
    # the two corners of the lens
    x = (d * d + ra * ra - rb * rb) / (2 * d)
    h = math.sqrt(max(0.0, ra * ra - x * x))
    ux, uy = (cb[0] - ca[0]) / d, (cb[1] - ca[1]) / d
    for sgn in (-1, 1):
        p = (ca[0] + x * ux - sgn * h * uy, ca[1] + x * uy + sgn * h * ux)
        best = min(best, math.dist(q, p))
    return best


class Trace:
    """One design trace with what every candidate needs of it worked out once: each frame's
    distance beyond the spine (plain and flared) and its running maximum, and per circle the first
    frame after the press inside it."""

    __slots__ = ("frames", "dist", "pmax", "first")

    def __init__(self, frames, spines):
        self.frames = frames
        self.dist, self.pmax = {}, {}
        for f, caps in spines.items():
            d = [min(geom.seg_dist(p, a, b) - g for a, b, g in caps) for p in frames]
            self.dist[f] = d
            self.pmax[f] = list(itertools.accumulate(d, max))
        self.first = {}

    def first_in(self, circle):
        k = self.first.get(circle)
        if k is None:
            (cx, cy), r = circle
            rr = r * r
            k = len(self.frames)
            for i in range(1, len(self.frames)):
                x, y = self.frames[i]
                if (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rr:
                    k = i
                    break
            self.first[circle] = k
        return k

    def accepted(self, g):
        """The capture's verdict on this trace with candidate geometry g (the area as the spine's
        buffer of g's width, with the start bulb when g has one)."""
        circles = g["circles"]
        frames = self.frames
        (cx, cy), r = circles[0]
        x, y = frames[0]
        if (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r:
            return False
        width, dist = g["width"], self.dist[g["flare"]]
        out = bisect.bisect_right(self.pmax[g["flare"]], width)
        if g["bulb"]:
            rr = r * r
            n = len(frames)
            while out < n:
                x, y = frames[out]
                if dist[out] > width and (x - cx) * (x - cx) + (y - cy) * (y - cy) > rr:
                    break
                out += 1
        elif out == 0:
            return False
        m = len(circles)
        if m == 2:
            return self.first_in(circles[1]) < out
        n = 1
        for k in range(1, out):
            x, y = frames[k]
            for j in range(n, m):
                (cx, cy), r = circles[j]
                if (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r:
                    if j > n:
                        return False
                    n += 1
                    if n == m:
                        return True
                    break
        return False


class Design:
    """The model traces of one stroke, both profiles, prepared once so that candidate geometries are
    tried quickly. A frame is in the area when its distance to the spine is within the width, or
    when it lies in the start bulb; the polygon written later follows the same shapes to within a
    unit."""

    def __init__(self, ident, s, lines):
        rng = random.Random(DESIGN_SEED * 100003 + ident * 100 + s)
        line = lines[s]
        self.dense = geom.resample(line, DENSE)
        self.L = (len(self.dense) - 1) * DENSE
        self.spines = {f: spine_capsules(self.dense, self.L, 0.0, f) for f in (False, True)}
        tr = handwriting.trace
        self.correct, self.wrong, self.loose = {}, {}, {}
        for profile in (handwriting.TODAY, handwriting.FREER):
            frames = [tr(line, rng, profile) for _ in range(DESIGN_CORRECT)]
            if profile == handwriting.TODAY:
                frames += [tr(line, rng, share=0.5) for _ in range(DESIGN_CORRECT // 4)]
            self.correct[profile] = [Trace(f, self.spines) for f in frames]
            if profile == handwriting.TODAY:
                # a little beyond the limits: among equal choices the one with room to spare wins
                self.stretch = [Trace(tr(line, rng, share=STRETCH), self.spines) for _ in range(DESIGN_CORRECT // 2)]
            wrong = handwriting.stroke_traces(lines, s, rng, profile, DESIGN_WRONG)
            self.wrong[profile] = [Trace(f, self.spines) for kind, f in wrong
                                   if kind not in (handwriting.TAP, handwriting.HOLD, handwriting.SHORT_PART)]
            self.loose[profile] = [Trace(f, self.spines) for kind, f in wrong if kind == handwriting.SHORT_PART]
        # the freer hand a little beyond its limits, where the straying strokes past its 98th percentile lie
        self.stretch_freer = [Trace(tr(line, rng, handwriting.FREER, share=FREER_STRETCH), self.spines)
                              for _ in range(DESIGN_CORRECT // 4)]
        self.taps = self.L >= handwriting.MIN_TAP_LENGTH
        self.spine_points = {}
        for f, caps in self.spines.items():
            pts = []
            for a, b, g in caps:
                n = max(1, int(math.ceil(math.dist(a, b) / SPINE_STEP)))
                pts += [((a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n), g) for k in range(n + 1)]
            self.spine_points[f] = pts
        self.common = {}
        # every corner of the centre line (candidate() places middle checkpoints between them) and those past
        # the first 20 %, which always get one
        self.corners = find_corners(self.dense, self.L)
        self.bends = [c for c in self.corners if 0.2 * self.L < c]

    def in_area(self, p, g):
        if min(geom.seg_dist(p, a, b) - gr for a, b, gr in self.spines[g["flare"]]) <= g["width"]:
            return True
        return g["bulb"] and checker.point_in_circle(g["circles"][0], *p)

    def common_distance(self, flare, circles):
        """How close the spine (less its growth) comes to the part every circle holds: a touch held
        still there passes them all. inf when the circles hold no point in common."""
        key = (flare, tuple(circles))
        d = self.common.get(key)
        if d is None:
            d = math.inf
            pairs = [(a, b) for i, a in enumerate(circles) for b in circles[i + 1:]]
            if all(math.dist(a[0], b[0]) < a[1] + b[1] for a, b in pairs):
                if len(circles) == 2:
                    a, b = circles
                    d = min(lens_distance(q, a, b) - g for q, g in self.spine_points[flare])
                else:
                    d = self._grid_common(flare, circles)
            self.common[key] = d
        return d

    def _grid_common(self, flare, circles):
        x0 = max(c[0] - r for c, r in circles)
        x1 = min(c[0] + r for c, r in circles)
        y0 = max(c[1] - r for c, r in circles)
        y1 = min(c[1] + r for c, r in circles)
        best = math.inf
        y = y0
        while y <= y1:
            x = x0
            while x <= x1:
                if all(math.dist((x, y), c) <= r + 1.0 for c, r in circles):
                    best = min(best, min(geom.seg_dist((x, y), a, b) - gr for a, b, gr in self.spines[flare]))
                x += 2.0
            y += 2.0
        return best

    def held_touch_passes(self, g, margin):
        if not self.taps:
            return False
        d = self.common_distance(g["flare"], g["circles"])
        if d == math.inf:
            return False
        # with the start bulb the area holds all of circle 0, and with it any common part
        return g["bulb"] or d <= g["width"] + margin

    def score(self, g, margin=TAP_MARGIN):
        # every checkpoint lies in the stroke's area: the last one is where the stroke ends
        if not self.in_area(g["circles"][-1][0], g) or self.held_touch_passes(g, margin):
            return -math.inf, {}, 0
        ok = {p: sum(t.accepted(g) for t in ts) for p, ts in self.correct.items()}
        bad = {p: sum(t.accepted(g) for t in ts) for p, ts in self.wrong.items()}
        loose = {p: sum(t.accepted(g) for t in ts) for p, ts in self.loose.items()}
        # an early end circle cuts short the line a child sees frozen when the stroke is taken
        cut = g["reach"] / self.L
        spare = sum(t.accepted(g) for t in self.stretch)
        spare_freer = sum(t.accepted(g) for t in self.stretch_freer)
        sc = (STRETCH_WEIGHT * PROFILE_WEIGHTS[handwriting.TODAY] * spare / len(self.stretch)
              + FREER_STRETCH_WEIGHT * PROFILE_WEIGHTS[handwriting.FREER] * spare_freer / len(self.stretch_freer)
              - REACH_COST * cut)
        for p, weight in PROFILE_WEIGHTS.items():
            sc += weight * (ok[p] / len(self.correct[p]) - WRONG_WEIGHT * bad[p] / max(1, len(self.wrong[p]))
                            - WRONG_WEIGHT * SHORT_PART_WEIGHT * loose[p] / max(1, len(self.wrong[p])))
        careful = ok[handwriting.TODAY] / len(self.correct[handwriting.TODAY])
        sc -= CAREFUL_FLOOR_WEIGHT * max(0.0, CAREFUL_FLOOR - careful)
        return sc, ok, sum(bad.values())


def end_reach(L, q):
    """How far before the end the end circle begins on the centre line: the careful profile's
    longest stop short plus the share q of the stroke."""
    dot = min(1.0, L / handwriting.DOT_LENGTH)
    return max(handwriting.SHORT, handwriting.SHORT_SHARE * L) * dot + q * L


def candidate(design, p):
    """Area (width, flare, start bulb) and circles of one choice of parameters."""
    dense, L = design.dense, design.L
    width = p["width"]
    t0 = geom.end_direction(dense, DENSE, at_start=True, span=12.0)
    back = max(0.0, p["r0"] - p["ahead"])
    c0 = (dense[0][0] - back * t0[0], dense[0][1] - back * t0[1])
    anchor = min(back, ARROW_BACK)
    anchor = (r2(dense[0][0] - anchor * t0[0]), r2(dense[0][1] - anchor * t0[1]))
    circles = [((r2(c0[0]), r2(c0[1])), p["r0"])]
    reach_at = L - end_reach(L, p["reach"])
    if p["mids"] or any(s < reach_at for s in design.bends):
        keys = [0.0] + [s for s in design.corners if 30.0 <= s <= L - 30.0] + [L]
        mids = []
        for a, b in zip(keys, keys[1:]):
            n = max(1, int(math.ceil((b - a) / MID_GAP - 1e-9))) if p["mids"] else 1
            mids += [a + (b - a) * k / n for k in range(1, n + 1)]
        for s in mids[:-1]:
            if 0.2 * L < s < reach_at:
                q = geom.point_at(dense, DENSE, s)
                grow = FLARE * abs(s - L / 2) if p["flare"] else 0.0
                circles.append(((r2(q[0]), r2(q[1])), r2(width + grow + MID_MARGIN)))
    re = p["re"]
    reach = min(re, end_reach(L, p["reach"]))
    t1 = geom.end_direction(dense, DENSE, at_start=False, span=12.0)
    a = math.radians(p["turn"])
    d = (t1[0] * math.cos(a) - t1[1] * math.sin(a), t1[0] * math.sin(a) + t1[1] * math.cos(a))
    e = re - reach
    end = dense[-1]
    circles.append(((r2(end[0] + e * d[0]), r2(end[1] + e * d[1])), re))
    return {"width": width, "flare": p["flare"], "bulb": p["bulb"], "circles": circles, "reach": reach,
            "anchor": anchor}


CHOICES = {"width": AREA_WIDTHS, "r0": START_RADII, "ahead": START_AHEADS, "re": END_RADII,
           "reach": END_REACHES, "turn": END_TURNS, "mids": (False, True), "flare": (False, True),
           "bulb": (False, True)}


def choose(design, margin=TAP_MARGIN):
    """The best scoring parameters: first every area width and start radius, plain or flared, with
    and without the start bulb, then one parameter at a time until nothing improves. Ties go to the
    earlier (plainer) choice."""
    base = {"width": 52.0, "r0": 50.0, "ahead": 36.0, "re": 90.0, "reach": 0.08, "turn": 0.0, "mids": False,
            "flare": False, "bulb": False}
    p, best = None, None
    for flare in (False, True):
        for bulb in (False, True):
            for width in AREA_WIDTHS:
                for r0 in START_RADII:
                    q = dict(base, flare=flare, bulb=bulb, width=width, r0=r0)
                    sc = design.score(candidate(design, q), margin)
                    if best is None or sc[0] > best[0] + 1e-9:
                        p, best = q, sc
    if best[0] == -math.inf:
        # every plain choice lets a touch held still pass (a hook curling back towards its start): try the end
        # circle in every direction and size with the start circle set back
        for turn in END_TURNS:
            for re in END_RADII:
                for ahead in START_AHEADS:
                    for width in AREA_WIDTHS[::2]:
                        for r0 in START_RADII:
                            q = dict(base, turn=turn, re=re, ahead=ahead, width=width, r0=r0)
                            sc = design.score(candidate(design, q), margin)
                            if sc[0] > best[0] + 1e-9:
                                p, best = q, sc
    for _ in range(4):
        changed = False
        for key, values in CHOICES.items():
            for v in values:
                if v == p[key]:
                    continue
                q = dict(p, **{key: v})
                sc = design.score(candidate(design, q), margin)
                if sc[0] > best[0] + 1e-9:
                    p, best, changed = q, sc, True
        if not changed:
            break
    return p, best


def build_stroke(ident, s, lines):
    """Geometry of stroke s of a kanji whose centre lines (as written to the set) are `lines`."""
    design = Design(ident, s, lines)
    margin = TAP_MARGIN
    while True:
        p, (sc, ok, bad) = choose(design, margin)
        g = candidate(design, p)
        caps = spine_capsules(design.dense, design.L, g["width"], g["flare"])
        if g["bulb"]:
            (cx, cy), r = g["circles"][0]
            caps.append(((cx, cy), (cx, cy), r))
        stroke = checker.Stroke(area_polygon(caps), g["circles"], lines[s])
        stroke.anchor = g["anchor"]
        # the written polygon may stray a little from the spine's buffer: check it, not the buffer
        held = checker.held_touch_points(stroke) if design.taps else []
        if not held or margin > 100:
            break
        margin *= 2
    problems = []
    if held:
        problems.append("a touch held still passes every checkpoint at %d points of the written polygon" % len(held))
    if sc == -math.inf:
        problems.append("no geometry keeps a touch held still from passing every checkpoint")
    else:
        for profile, traces in design.correct.items():
            if ok[profile] < len(traces):
                problems.append("%s design traces: %d of %d correct accepted"
                                % (handwriting.PROFILE_NAMES[profile], ok[profile], len(traces)))
        if bad:
            problems.append("design traces: %d of %d wrong accepted"
                            % (bad, sum(len(ts) for ts in design.wrong.values())))
    return stroke, p, problems


def stroke_set_xml(ident, strokes):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Stroke set of kanji %d, derived from KanjiVG (Ulrich Apel, CC BY-SA 3.0);"
             " see ATTRIBUTION.md. Generated by tools/kakijun/convert.py. -->" % ident,
             '<template name="%d_KakijunList">' % ident,
             '  <object name="KakijunList" pos="0,0,0">']
    for i, (st, path) in enumerate(strokes):
        lines.append('    <object name="Stroke%d" pos="0,0,0">' % (i + 1))
        lines.append('      <component type="PolygonShape" points="%s"/>'
                     % " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in st.polygon))
        lines.append('      <component type="StrokePath" points="%s"/>'
                     % " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in path))
        for k, ((cx, cy), r) in enumerate(st.circles):
            ax, ay = st.anchor if k == 0 else (cx, cy)
            lines.append('      <object name="Point%d" pos="%s,%s,0">' % (k, fmt(ax), fmt(ay)))
            lines.append('        <component type="CircleShape" radius="%s" offset="%s,%s"/>'
                         % (fmt(r), fmt(cx - ax), fmt(cy - ay)))
            lines.append('      </object>')
        lines.append('    </object>')
    lines.append('  </object>')
    lines.append('</template>')
    return "\n".join(lines) + "\n"


def convert_set(item):
    ident, kanji, nstrokes = item
    svg = kvg.KanjiSvg(kvg.svg_path_for(kanji))
    lines = [[(r2(x), r2(y)) for x, y in geom.dp_open(path, 0.4)] for path in svg.centre_lines()]
    strokes = []
    problems = []
    for s in range(len(lines)):
        st, _, pr = build_stroke(ident, s, lines)
        strokes.append((st, lines[s]))
        problems += ["%d %s stroke %d: %s" % (ident, kanji, s + 1, p) for p in pr]
    with open(strokeset.set_path(ident, OUT_SETS), "w", encoding="utf-8") as f:
        f.write(stroke_set_xml(ident, strokes))
    note = None
    if len(strokes) != nstrokes:
        note = "%d %s: KanjiVG has %d strokes, kanji table says %d" % (ident, kanji, len(strokes), nstrokes)
    return ident, len(strokes), sum(len(st.circles) for st, _ in strokes), problems, note


# ---- images ------------------------------------------------------------------------------

MODEL_COLOUR = "#C9D6E8"
NUMBER_COLOUR = "#E57373"
MODEL_WIDTH = 0.075 * kvg.BOX        # about 42 px at 560
NUMBER_SIZE = 26.0 / kvg.SCALE       # 26 px, in box units
NUMBER_FONT = "Noto Sans CJK JP, DejaVu Sans, sans-serif"


def number_centre(text, x, y):
    """Centre of a stroke number as KanjiVG places it (baseline-left at x, y, font size 8)."""
    return x + 0.29 * 8 * len(text), y - 0.36 * 8


def kanji_svg(svg, with_numbers):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="560" height="560" viewBox="0 0 109 109">',
           '<g style="fill:none;stroke:%s;stroke-width:%.3f;stroke-linecap:round;stroke-linejoin:round">'
           % (MODEL_COLOUR, MODEL_WIDTH)]
    for _, d in svg.strokes:
        out.append('<path d="%s"/>' % d)
    out.append('</g>')
    if with_numbers:
        out.append('<g style="font-family:%s;font-weight:bold;font-size:%.3fpx;fill:%s;stroke:#FFFFFF;'
                   'stroke-width:%.3f;stroke-linejoin:round;paint-order:stroke" text-anchor="middle">'
                   % (NUMBER_FONT, NUMBER_SIZE, NUMBER_COLOUR, 3.0 / kvg.SCALE))
        for text, x, y in svg.numbers:
            cx, cy = number_centre(text, x, y)
            out.append('<text x="%.2f" y="%.2f">%s</text>' % (cx, cy + 0.36 * NUMBER_SIZE, text))
        out.append('</g>')
    out.append('</svg>')
    return "\n".join(out) + "\n"


def rasterise(svg_text, png_path, tmpdir):
    src = os.path.join(tmpdir, os.path.basename(png_path) + ".svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", "560", "-h", "560", "-b", "none", "-o", png_path, src], check=True)
    if shutil.which("pngquant"):
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "70-95", "--speed", "1",
                        "--output", png_path, png_path], check=False)
    if shutil.which("optipng"):
        subprocess.run(["optipng", "-quiet", "-o2", png_path], check=False)


def convert_images(item):
    ident, kanji, _ = item
    svg = kvg.KanjiSvg(kvg.svg_path_for(kanji))
    with tempfile.TemporaryDirectory() as tmp:
        rasterise(kanji_svg(svg, False), os.path.join(OUT_IMAGES, "levelzarv_%d_img.png" % ident), tmp)
        rasterise(kanji_svg(svg, True), os.path.join(OUT_IMAGES, "levelzarv_%d_b_img.png" % ident), tmp)
    return ident


def configure(out_sets, wrong_weight):
    """Sets where the sets go and what a wrong stroke costs, in this process (and in each worker: a worker
    started afresh, as under the spawn start method, would otherwise see the defaults)."""
    global OUT_SETS, WRONG_WEIGHT
    OUT_SETS = out_sets
    WRONG_WEIGHT = wrong_weight


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--sets", action="store_true")
    ap.add_argument("--images", action="store_true")
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--out", help="folder for the stroke sets (default resources/Kakijun)")
    ap.add_argument("--wrong-weight", type=float, default=None,
                    help="what an accepted wrong stroke costs in refused correct ones (strict is high)")
    a = ap.parse_args()
    settings = (a.out or OUT_SETS, a.wrong_weight if a.wrong_weight is not None else WRONG_WEIGHT)
    configure(*settings)
    if not a.sets and not a.images:
        a.sets = a.images = True
    items = kvg.load_kanji_list()
    if a.only:
        want = {int(x) for x in a.only.split(",")}
        items = [it for it in items if it[0] in want]
    os.makedirs(OUT_SETS, exist_ok=True)
    os.makedirs(OUT_IMAGES, exist_ok=True)
    rc = 0
    with multiprocessing.Pool(a.jobs, initializer=configure, initargs=settings) as pool:
        if a.sets:
            total = points = 0
            for ident, n, npoints, problems, note in pool.imap(convert_set, items):
                total += n
                points += npoints
                for p in problems:
                    print("NOTE", p)
                if note:
                    print("STROKE COUNT", note)
                    rc = 1
            print("stroke sets: %d kanji, %d strokes, %d checkpoints" % (len(items), total, points))
        if a.images:
            if not shutil.which("rsvg-convert"):
                sys.exit("rsvg-convert not found (Debian package librsvg2-bin)")
            for _ in pool.imap_unordered(convert_images, items):
                pass
            print("images: %d kanji" % len(items))
    return rc


if __name__ == "__main__":
    sys.exit(main())
