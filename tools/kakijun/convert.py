#!/usr/bin/env python3
"""Convert KanjiVG stroke data into the app's stroke sets and kanji images.

For every kanji identifier 4001..4202 (tools/sources/kanjidic2-202.tsv) this writes
  resources/Kakijun/<id>_KakijunList.xml   the stroke set template (areas, checkpoints, centre lines)
  resources/Kanji/levelzarv_<id>_img.png   the pale model kanji
  resources/Kanji/levelzarv_<id>_b_img.png the pale kanji with stroke numbers
All geometry is in "WritePracticePanel" local units: the 109-unit KanjiVG box is a 560 x 560
square centred on the panel origin, y up. The images cover exactly that square.

Usage: convert.py [--sets] [--images] [--only ID[,ID...]] [--jobs N]   (default: both, all)
"""

import argparse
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

OUT_SETS = os.path.join(kvg.REPO, "resources", "Kakijun")
OUT_IMAGES = os.path.join(kvg.REPO, "resources", "Kanji")

# Geometry, in panel units. Each stroke's geometry is chosen from the candidates below by running
# the handwriting model (handwriting.py) through the checker: correct traces of the stroke must be
# accepted, and its wrong strokes (backwards, lifted before half, the previous or the next stroke
# drawn instead) refused. The design traces use their own seed, not the one the validator uses.
AREA_WIDTHS = (36.0, 44.0, 52.0, 60.0, 68.0, 76.0, 86.0, 96.0)   # half-width of the area around the centre line
START_RADII = (40.0, 50.0, 60.0, 72.0, 86.0, 100.0)
START_BACKS = (0.0, 12.0, 24.0)    # checkpoint 0 set back along the start direction
END_RADII = (60.0, 90.0, 130.0, 180.0)
END_REACHES = (0.0, 0.04, 0.08, 0.12, 0.18)  # the end circle begins the model's longest stop short
                                    # plus this share of the stroke before the end
END_TURNS = (0.0, -45.0, 45.0, -90.0, 90.0)  # end circle direction off the end direction (hooks, curls)
MID_MARGIN = 12.0                   # middle checkpoints are this much wider than the area
MID_GAP = 150.0                     # most arc length between middle checkpoints, when they are used
CORNER_DEG = 45.0
CORNER_WINDOW = 12.0
MAX_VERTICES = 110
GRID = 1.0
FLARE = 0.1                         # growth of a flared area away from the stroke's middle (slant)
FLARE_STEP = 8.0
DESIGN_CORRECT = 200                # design traces per stroke: correct (and a quarter at half limits)
DESIGN_WRONG = 30                   # and per kind of wrong stroke
WRONG_WEIGHT = 1.3                  # an accepted wrong stroke costs this many refused correct ones
STRETCH = 1.3                       # design traces drawn this far beyond the limits...
STRETCH_WEIGHT = 0.2                # ...count this much
REACH_COST = 0.1                    # cost of the end circle beginning a whole stroke before the end
DESIGN_SEED = 7

DENSE = 1.0  # resampling step of centre lines


def fmt(v):
    s = "%.2f" % v
    if s in ("-0.00",):
        s = "0.00"
    s = s.rstrip("0").rstrip(".")
    return s or "0"


def r2(v):
    return round(v, 2)


def extensions(L):
    """How far the area reaches back past the start and on past the end: the model's start error
    and overshoot, plus the growth of a stroke drawn large, plus a margin."""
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


class Design:
    """The model traces of one stroke, with each frame's distance to the area's spine worked out
    once (plain and flared), so that candidate geometries are tried quickly: a frame is in the area
    when that distance is within the width, or when it lies in the start bulb. The polygon written
    later follows the same shapes to within a unit."""

    def __init__(self, ident, s, lines):
        rng = random.Random(DESIGN_SEED * 100003 + ident * 100 + s)
        line = lines[s]
        self.dense = geom.resample(line, DENSE)
        self.L = (len(self.dense) - 1) * DENSE
        self.spines = {f: [(a, b, r) for a, b, r in spine_capsules(self.dense, self.L, 0.0, f)] for f in (False, True)}
        tr = handwriting.trace
        self.correct = ([tr(line, rng) for _ in range(DESIGN_CORRECT)]
                        + [tr(line, rng, share=0.5) for _ in range(DESIGN_CORRECT // 4)])
        self.wrong = ([tr(line, rng, reverse=True) for _ in range(DESIGN_WRONG)]
                      + [tr(line, rng, upto=rng.uniform(0.05, handwriting.LIFT_BEFORE)) for _ in range(DESIGN_WRONG)]
                      + [tr(lines[k], rng) for k in (s - 1, s + 1) if 0 <= k < len(lines) for _ in range(DESIGN_WRONG)])
        # a little beyond the limits: among equal choices the one with room to spare wins
        self.stretch = [tr(line, rng, share=STRETCH) for _ in range(DESIGN_CORRECT // 2)]
        self.sd = [self.distances(f) for f in self.stretch]
        self.cd = [self.distances(f) for f in self.correct]
        self.wd = [self.distances(f) for f in self.wrong]

    def distances(self, frames):
        """Per flare choice, each frame's distance beyond the spine's own growth."""
        return {f: [min(geom.seg_dist(p, a, b) - g for a, b, g in caps) for p in frames]
                for f, caps in self.spines.items()}

    @staticmethod
    def accepted(frames, dists, g):
        width, circles = g["width"], g["circles"]
        dist = dists[g["flare"]]
        bulb = circles[0] if g["bulb"] else None

        def inside(k):
            if dist[k] <= width:
                return True
            if bulb:
                (cx, cy), r = bulb
                p = frames[k]
                return (p[0] - cx) ** 2 + (p[1] - cy) ** 2 <= r * r
            return False

        if not frames or not inside(0):
            return False
        (cx, cy), r = circles[0]
        if (frames[0][0] - cx) ** 2 + (frames[0][1] - cy) ** 2 > r * r:
            return False
        n, m = 0, len(circles)
        for k, p in enumerate(frames):
            if not inside(k):
                return False
            for j in range(n, m):
                (cx, cy), r = circles[j]
                if (p[0] - cx) ** 2 + (p[1] - cy) ** 2 <= r * r:
                    if j > n:
                        return False
                    n += 1
                    if n == m:
                        return True
                    break
        return False

    def in_area(self, p, g):
        if min(geom.seg_dist(p, a, b) - gr for a, b, gr in self.spines[g["flare"]]) <= g["width"]:
            return True
        return g["bulb"] and checker.point_in_circle(g["circles"][0], *p)

    def score(self, g):
        # every checkpoint lies in the stroke's area: the last one is where the stroke ends
        if not self.in_area(g["circles"][-1][0], g):
            return -math.inf, 0, 0
        ok = sum(self.accepted(f, d, g) for f, d in zip(self.correct, self.cd))
        bad = sum(self.accepted(f, d, g) for f, d in zip(self.wrong, self.wd))
        spare = sum(self.accepted(f, d, g) for f, d in zip(self.stretch, self.sd))
        # an early end circle cuts short the line a child sees frozen when the stroke is taken
        cut = g["reach"] / self.L
        return (ok / len(self.correct) + STRETCH_WEIGHT * spare / len(self.stretch)
                - WRONG_WEIGHT * bad / max(1, len(self.wrong)) - REACH_COST * cut, ok, bad)


def end_reach(L, q):
    """How far before the end the end circle begins on the centre line: the model's longest stop
    short plus the share q of the stroke."""
    dot = min(1.0, L / handwriting.DOT_LENGTH)
    return max(handwriting.SHORT, handwriting.SHORT_SHARE * L) * dot + q * L


def candidate(design, p):
    """Area (width, flare, start bulb) and circles of one choice of parameters."""
    dense, L = design.dense, design.L
    width = p["width"]
    t0 = geom.end_direction(dense, DENSE, at_start=True, span=12.0)
    c0 = (dense[0][0] - p["back"] * t0[0], dense[0][1] - p["back"] * t0[1])
    circles = [((r2(c0[0]), r2(c0[1])), p["r0"])]
    if p["mids"]:
        keys = [0.0] + [s for s in find_corners(dense, L) if 30.0 <= s <= L - 30.0] + [L]
        mids = []
        for a, b in zip(keys, keys[1:]):
            n = max(1, int(math.ceil((b - a) / MID_GAP - 1e-9)))
            mids += [a + (b - a) * k / n for k in range(1, n + 1)]
        for s in mids[:-1]:
            if 0.2 * L < s < L - end_reach(L, p["reach"]):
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
    return {"width": width, "flare": p["flare"], "bulb": p["bulb"], "circles": circles, "reach": reach}


CHOICES = {"width": AREA_WIDTHS, "r0": START_RADII, "back": START_BACKS, "re": END_RADII,
           "reach": END_REACHES, "turn": END_TURNS, "mids": (False, True), "flare": (False, True),
           "bulb": (False, True)}


def choose(design):
    """The best scoring parameters: first every area width and start radius, plain or flared, with
    and without the start bulb, then one parameter at a time until nothing improves. Ties go to the
    earlier (plainer) choice."""
    base = {"width": 52.0, "r0": 50.0, "back": 12.0, "re": 90.0, "reach": 0.08, "turn": 0.0, "mids": False,
            "flare": False, "bulb": False}
    p, best = None, None
    for flare in (False, True):
        for bulb in (False, True):
            for width in AREA_WIDTHS:
                for r0 in START_RADII:
                    q = dict(base, flare=flare, bulb=bulb, width=width, r0=r0)
                    sc = design.score(candidate(design, q))
                    if best is None or sc[0] > best[0] + 1e-9:
                        p, best = q, sc
    for _ in range(3):
        changed = False
        for key, values in CHOICES.items():
            for v in values:
                if v == p[key]:
                    continue
                q = dict(p, **{key: v})
                sc = design.score(candidate(design, q))
                if sc[0] > best[0] + 1e-9:
                    p, best, changed = q, sc, True
        if not changed:
            break
    return p, best


def build_stroke(ident, s, lines):
    """Geometry of stroke s of a kanji whose centre lines (as written to the set) are `lines`."""
    design = Design(ident, s, lines)
    p, (_, ok, bad) = choose(design)
    g = candidate(design, p)
    caps = spine_capsules(design.dense, design.L, g["width"], g["flare"])
    if g["bulb"]:
        (cx, cy), r = g["circles"][0]
        caps.append(((cx, cy), (cx, cy), r))
    polygon = area_polygon(caps)
    problems = []
    if ok < len(design.correct) or bad:
        problems.append("design traces: %d of %d correct accepted, %d of %d wrong accepted"
                        % (ok, len(design.correct), bad, len(design.wrong)))
    return checker.Stroke(polygon, g["circles"], lines[s]), p, problems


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
            lines.append('      <object name="Point%d" pos="%s,%s,0">' % (k, fmt(cx), fmt(cy)))
            lines.append('        <component type="CircleShape" radius="%s" offset="0,0"/>' % fmt(r))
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
    with open(os.path.join(OUT_SETS, "%d_KakijunList.xml" % ident), "w", encoding="utf-8") as f:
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--sets", action="store_true")
    ap.add_argument("--images", action="store_true")
    ap.add_argument("--only", default="")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    a = ap.parse_args()
    if not a.sets and not a.images:
        a.sets = a.images = True
    items = kvg.load_kanji_list()
    if a.only:
        want = {int(x) for x in a.only.split(",")}
        items = [it for it in items if it[0] in want]
    os.makedirs(OUT_SETS, exist_ok=True)
    os.makedirs(OUT_IMAGES, exist_ok=True)
    rc = 0
    with multiprocessing.Pool(a.jobs) as pool:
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
