#!/usr/bin/env python3
"""Convert KanjiVG stroke data into the app's stroke sets and kanji images.

For every kanji identifier 4001..4202 (../shared/data/kanjidic2-202.tsv) this writes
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
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checker  # noqa: E402
import geom  # noqa: E402
import kvg  # noqa: E402

OUT_SETS = os.path.join(kvg.REPO, "resources", "Kakijun")
OUT_IMAGES = os.path.join(kvg.REPO, "resources", "Kanji")

# Geometry, in panel units. A finger at 60 frames a second moves up to ~40 units a frame.
BACK_EXTENSION = 51.0   # the area reaches this far back past the start (the press may land early)
AREA_HALF_WIDTH = 46.0  # buffer around the centre line
START_RADIUS = 51.0
MID_RADIUS = 57.0       # wider than the area, so every finger path through the area crosses it
END_RADIUS = 57.0
END_REACH = 16.0        # how far before the end the last circle begins (circle moved past the end)
MAX_GAP = 103.0         # most arc length between consecutive checkpoints
CORNER_DEG = 45.0
CORNER_WINDOW = 12.0
MAX_VERTICES = 110
GRID = 1.0

# Correct traces that every stroke set must accept (also used by validate.py)
SPEEDS = (4.0, 25.0, 40.0)
OFFSETS = (-12.0, 0.0, 12.0)
PHASES = (0.0, 0.5)
WIDE_OFFSETS = (-24.0, 24.0)

DENSE = 1.0  # resampling step of centre lines for placement and traces


def fmt(v):
    s = "%.2f" % v
    if s in ("-0.00",):
        s = "0.00"
    s = s.rstrip("0").rstrip(".")
    return s or "0"


def r2(v):
    return round(v, 2)


def area_polygon(dense, t0):
    start = dense[0]
    ext = [(start[0] - BACK_EXTENSION * t0[0], start[1] - BACK_EXTENSION * t0[1])] + dense
    ring = geom.buffer_outline(geom.dp_open(ext, 0.3), AREA_HALF_WIDTH, GRID)
    tol = 0.8
    best = None
    while tol < 12:
        simp = geom.dp_closed(ring, tol)
        simp = [(r2(x), r2(y)) for x, y in simp]
        if len(simp) <= MAX_VERTICES and geom.is_simple(simp):
            best = simp
            break
        tol *= 1.25
    if best is None:
        raise RuntimeError("no simple outline under %d vertices" % MAX_VERTICES)
    return best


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


def fine_traces(dense):
    return [checker.trace(dense, DENSE, v, off, ph) for v in (2.0,) + SPEEDS for off in OFFSETS
            for ph in (PHASES if v > 2 else (0.0,))]


def last_circle(dense, L, traces):
    """The end circle: moved past the end so that it is only reached near the end. Where the end
    is a hook or a curl, the direction that keeps the circle off the earlier part of the stroke
    is chosen. Returns ((x, y), r)."""
    end = dense[-1]
    r = END_RADIUS
    reach = max(8.0, min(END_REACH, 0.2 * L))  # shorter strokes: reached nearer the end
    e = r - reach
    tdir = geom.end_direction(dense, DENSE, at_start=False, span=12.0)
    nrm = (-tdir[1], tdir[0])
    must = [end] + [(end[0] + d * nrm[0], end[1] + d * nrm[1]) for d in (-14.0, 14.0)]

    def enter(c):
        # first arc length at which a slow trace (2 units a frame) enters the circle
        first = math.inf
        for tr in traces[:len(OFFSETS)]:
            for k, p in enumerate(tr):
                if math.hypot(p[0] - c[0], p[1] - c[1]) <= r:
                    first = min(first, k * 2.0)
                    break
        return first

    best = (end[0] + e * tdir[0], end[1] + e * tdir[1])
    best_s = enter(best)
    if best_s < L - reach - 6:
        for deg in range(-90, 91, 10):
            a = math.radians(deg)
            d = (tdir[0] * math.cos(a) - tdir[1] * math.sin(a), tdir[0] * math.sin(a) + tdir[1] * math.cos(a))
            for ee in (e, e - 10, e - 20):
                c = (end[0] + ee * d[0], end[1] + ee * d[1])
                if any(math.hypot(p[0] - c[0], p[1] - c[1]) > r - 4 for p in must):
                    continue
                s = enter(c)
                if s > best_s + 1:
                    best, best_s = c, s
    return best, r


def build_stroke(path):
    dense = geom.resample(path, DENSE)
    L = (len(dense) - 1) * DENSE
    t0 = geom.end_direction(dense, DENSE, at_start=True, span=12.0)
    polygon = area_polygon(dense, t0)

    # checkpoint 0: on the start; for short strokes smaller and set back a little, so that a
    # press on the far end of the stroke (a stroke written backwards) does not start it
    f = max(25.0, min(START_RADIUS, L - 30.0))
    back = (START_RADIUS - f) * 0.8
    r0 = f + back
    c0 = (dense[0][0] - back * t0[0], dense[0][1] - back * t0[1])

    keys = [0.0] + [s for s in find_corners(dense, L) if 30.0 <= s <= L - 10.0] + [L]
    mids = []
    for a, b in zip(keys, keys[1:]):
        n = max(1, int(math.ceil((b - a) / MAX_GAP - 1e-9)))
        mids += [a + (b - a) * k / n for k in range(1, n + 1)]
    mids = mids[:-1]  # the end gets the last circle instead
    traces = fine_traces(dense)
    # wider traces only help decide which checkpoints to drop (a sloppy finger on a hook)
    wide = [checker.trace(dense, DENSE, v, off) for v in (2.0,) + SPEEDS for off in WIDE_OFFSETS]
    circles = [((r2(c0[0]), r2(c0[1])), r2(r0))]
    for s in mids:
        p = geom.point_at(dense, DENSE, s)
        circles.append(((r2(p[0]), r2(p[1])), MID_RADIUS))
    cl, rl = last_circle(dense, L, traces)
    circles.append(((r2(cl[0]), r2(cl[1])), rl))

    # drop checkpoints that a correct trace reaches only after a later one (hooks, curls)
    st = checker.Stroke(polygon, circles, path)
    planned = len(circles)
    problems = []
    while True:
        ck = checker.Checker([st])
        dropped = False
        for tr in traces + wide:
            res, k, detail = checker.capture(ck, 0, tr)
            if res == "broken" and detail.startswith("skipped"):
                n = int(detail.split()[-1])
                p = tr[k]
                j = next(j for j in range(n, len(st.circles)) if checker.point_in_circle(st.circles[j], *p))
                del st.circles[max(1, n):j]
                dropped = True
                break
        if not dropped:
            break
    ck = checker.Checker([st])
    for tr in traces:
        res, k, detail = checker.capture(ck, 0, tr)
        if res != "accepted":
            problems.append("%s at frame %d (%s)" % (res, k, detail))
    path_out = [(r2(x), r2(y)) for x, y in geom.dp_open(path, 0.4)]
    return st, path_out, problems, planned - len(st.circles)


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
    strokes = []
    problems = []
    dropped = 0
    for i, path in enumerate(svg.centre_lines()):
        st, path_out, pr, nd = build_stroke(path)
        dropped += nd
        strokes.append((st, path_out))
        problems += ["%d %s stroke %d: %s" % (ident, kanji, i + 1, p) for p in pr]
    with open(os.path.join(OUT_SETS, "%d_KakijunList.xml" % ident), "w", encoding="utf-8") as f:
        f.write(stroke_set_xml(ident, strokes))
    note = None
    if len(strokes) != nstrokes:
        note = "%d %s: KanjiVG has %d strokes, kanji table says %d" % (ident, kanji, len(strokes), nstrokes)
    return ident, len(strokes), sum(len(st.circles) for st, _ in strokes), dropped, problems, note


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
            total = points = dropped = 0
            for ident, n, npoints, ndropped, problems, note in pool.imap(convert_set, items):
                total += n
                points += npoints
                dropped += ndropped
                for p in problems:
                    print("PROBLEM", p)
                    rc = 1
                if note:
                    print("STROKE COUNT", note)
                    rc = 1
            print("stroke sets: %d kanji, %d strokes, %d checkpoints (%d dropped where a later one came first)"
                  % (len(items), total, points, dropped))
        if a.images:
            if not shutil.which("rsvg-convert"):
                sys.exit("rsvg-convert not found (Debian package librsvg2-bin)")
            for _ in pool.imap_unordered(convert_images, items):
                pass
            print("images: %d kanji" % len(items))
    return rc


if __name__ == "__main__":
    sys.exit(main())
