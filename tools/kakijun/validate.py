#!/usr/bin/env python3
"""Check the stroke sets in resources/Kakijun with the app's own checking rules.

Every stroke of every kanji is traced along its centre line, frame by frame, at several finger
speeds and a little to either side; each such trace must be accepted. Wrong strokes (written
backwards, lifted early, the next stroke instead of the due one) should be refused; the rate of
refusal is reported with the list of exceptions.

Usage: validate.py [--only ID[,ID...]] [--quiet]      exit status 1 when a correct trace fails
"""

import argparse
import math
import multiprocessing
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checker  # noqa: E402
import convert  # noqa: E402
import geom  # noqa: E402
import kvg  # noqa: E402

WRONG_SPEEDS = (4.0, 25.0)
LIFT_AT = 0.7
WIDE_OFFSETS = (-24.0, 24.0, -32.0, 32.0)
# two centre lines closer than this everywhere (Hausdorff distance) lie in one another's area
SAME_SHAPE = 40.0


def parse_points(text):
    return [tuple(float(v) for v in pair.split(",")[:2]) for pair in text.split()]


def load_set(path):
    """Strokes of a stroke-set template: (polygon, circles, centre line) from the XML itself."""
    root = ET.parse(path).getroot()
    if root.tag != "template":
        raise ValueError("%s: root element is %s" % (path, root.tag))
    objs = root.findall("object")
    if len(objs) != 1:
        raise ValueError("%s: template needs one root object" % path)
    strokes = []
    for so in objs[0].findall("object"):
        comps = {c.get("type"): c for c in so.findall("component")}
        polygon = parse_points(comps["PolygonShape"].get("points"))
        line = parse_points(comps["StrokePath"].get("points"))
        spos = [float(v) for v in so.get("pos", "0,0,0").split(",")]
        if any(abs(v) > 0 for v in spos[:2]) or so.get("scale") not in (None, "1,1,1", "1,1"):
            raise ValueError("%s: stroke objects must sit at the origin, scale 1" % path)
        circles = []
        for po in so.findall("object"):
            x, y = [float(v) for v in po.get("pos").split(",")[:2]]
            cs = [c for c in po.findall("component") if c.get("type") == "CircleShape"][0]
            ox, oy = [float(v) for v in cs.get("offset", "0,0").split(",")[:2]]
            circles.append(((x + ox, y + oy), float(cs.get("radius"))))
        strokes.append(checker.Stroke(polygon, circles, line))
    return strokes


def check_kanji(item):
    ident, kanji, nstrokes = item
    path = os.path.join(convert.OUT_SETS, "%d_KakijunList.xml" % ident)
    strokes = load_set(path)
    ck = checker.Checker(strokes)
    dens = [geom.resample(st.path, convert.DENSE) for st in strokes]
    res = {"ident": ident, "kanji": kanji, "strokes": len(strokes), "table": nstrokes,
           "correct": 0, "correct_fail": [], "wrong": {}, "wrong_exc": [], "info": [], "wide": {}}

    for s, st in enumerate(strokes):
        if len(st.circles) < 2:
            res["info"].append("%d %s stroke %d: %d checkpoint(s)" % (ident, kanji, s + 1, len(st.circles)))
        if len(st.polygon) > 120 or not geom.is_simple(st.polygon):
            res["info"].append("%d %s stroke %d: polygon of %d vertices, simple=%s"
                               % (ident, kanji, s + 1, len(st.polygon), geom.is_simple(st.polygon)))
        d = dens[s]
        for v in convert.SPEEDS:
            for off in convert.OFFSETS:
                for ph in convert.PHASES:
                    out, k, detail = checker.capture(ck, s, checker.trace(d, convert.DENSE, v, off, ph))
                    res["correct"] += 1
                    if out != "accepted":
                        res["correct_fail"].append("%d %s stroke %d: speed %g offset %+g phase %g: %s at frame %d%s"
                                                   % (ident, kanji, s + 1, v, off, ph, out, k,
                                                      " (%s)" % detail if detail else ""))

        # tolerance beyond the required traces (reported, not required)
        for off in WIDE_OFFSETS:
            for v in convert.SPEEDS:
                out, _, _ = checker.capture(ck, s, checker.trace(d, convert.DENSE, v, off))
                t = res["wide"].setdefault(off, [0, 0])
                t[0] += 1
                t[1] += out == "accepted"

        def wrong(case, frames, v):
            out, k, detail = checker.capture(ck, s, frames)
            tally = res["wrong"].setdefault(case, [0, 0])
            tally[0] += 1
            if out == "accepted":
                res["wrong_exc"].append("%d %s stroke %d: %s, speed %g" % (ident, kanji, s + 1, case, v))
            else:
                tally[1] += 1

        for v in WRONG_SPEEDS:
            wrong("backwards", checker.trace(d, convert.DENSE, v, reverse=True), v)
            wrong("lifted at %d%%" % round(LIFT_AT * 100), checker.trace(d, convert.DENSE, v, upto=LIFT_AT), v)
            if s + 1 < len(strokes):
                nd = dens[s + 1]
                wrong("next stroke in its place", checker.trace(nd, convert.DENSE, v), v)
                dx, dy = d[0][0] - nd[0][0], d[0][1] - nd[0][1]
                moved = [(x + dx, y + dy) for x, y in nd]
                frames = checker.trace(moved, convert.DENSE, v)
                # a translated next stroke that runs within the area's tolerance of the due
                # stroke's line all the way (two parallel strokes) cannot be told apart
                # The checker accepts a stroke when the finger reaches its end and never sees
                # what the finger does after that, so a next stroke that begins with the due
                # stroke's shape (within the area's tolerance) is accepted by design.
                prefix = moved[:len(d) + 5]
                close = max(max(geom.dist_to_polyline(p, d) for p in prefix[::4]),
                            max(geom.dist_to_polyline(p, prefix) for p in d[::4])) < SAME_SHAPE
                wrong("next stroke from the due start" + (" (begins like the due one)" if close else ""), frames, v)
    return res


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--only", default="")
    ap.add_argument("--quiet", action="store_true", help="do not list the exceptions")
    a = ap.parse_args()
    items = kvg.load_kanji_list()
    if a.only:
        want = {int(x) for x in a.only.split(",")}
        items = [it for it in items if it[0] in want]
    with multiprocessing.Pool() as pool:
        results = pool.map(check_kanji, items)

    correct = sum(r["correct"] for r in results)
    fails = [f for r in results for f in r["correct_fail"]]
    wrong = {}
    for r in results:
        for case, (n, refused) in r["wrong"].items():
            t = wrong.setdefault(case, [0, 0])
            t[0] += n
            t[1] += refused
    mismatch = ["%d %s: stroke set has %d strokes, kanji table %d" % (r["ident"], r["kanji"], r["strokes"], r["table"])
                for r in results if r["strokes"] != r["table"]]
    info = [i for r in results for i in r["info"]]
    nstrokes = sum(r["strokes"] for r in results)

    print("kanji: %d, strokes: %d" % (len(results), nstrokes))
    print("correct traces: %d of %d accepted (speeds %s units/frame, offsets %s, phases %s)"
          % (correct - len(fails), correct, "/".join("%g" % v for v in convert.SPEEDS),
             "/".join("%+g" % v for v in convert.OFFSETS), "/".join("%g" % v for v in convert.PHASES)))
    for f in fails:
        print("  FAIL", f)
    wide = {}
    for r in results:
        for off, (n, ok) in r["wide"].items():
            t = wide.setdefault(off, [0, 0])
            t[0] += n
            t[1] += ok
    print("wider traces (not required): " + ", ".join(
        "offset %+g: %.1f%%" % (off, 100.0 * wide[off][1] / wide[off][0]) for off in sorted(wide)))
    print("wrong strokes refused (speeds %s):" % "/".join("%g" % v for v in WRONG_SPEEDS))
    tn = tr = 0
    for case in sorted(wrong):
        n, refused = wrong[case]
        tn += n
        tr += refused
        print("  %-45s %5d of %5d  (%.1f%%)" % (case, refused, n, 100.0 * refused / n))
    print("  %-45s %5d of %5d  (%.1f%%)" % ("all", tr, tn, 100.0 * tr / tn))
    if not a.quiet:
        exc = [e for r in results for e in r["wrong_exc"]]
        print("wrong strokes accepted (%d):" % len(exc))
        for e in exc:
            print("  ", e)
    for i in info:
        print("NOTE", i)
    print("stroke-count mismatches: %d" % len(mismatch))
    for m in mismatch:
        print("  ", m)
    return 1 if fails or mismatch else 0


if __name__ == "__main__":
    sys.exit(main())
