#!/usr/bin/env python3
"""Check the stroke sets in resources/Kakijun with the app's own checking rules.

Every stroke of every kanji is traced by the handwriting model (handwriting.py): correct strokes as
children draw them, whole kanji written within half of every limit, and wrong strokes (backwards,
lifted before half, the previous or the next stroke drawn instead). Each trace goes through the
checker re-implementation (checker.py). Prints, for every kanji, the share of correct traces
accepted, of writings gone through with no refusal and of wrong strokes refused; names the strokes
below the bar; and prints the three figures.

Usage: validate.py [--only ID[,ID...]] [--quiet]    exit status 1 when a figure is below its bar
"""

import argparse
import multiprocessing
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checker  # noqa: E402
import convert  # noqa: E402
import geom  # noqa: E402
import handwriting  # noqa: E402
import kvg  # noqa: E402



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


BAR_CORRECT = 99.0   # % of correct traces accepted, over all kanji
BAR_WRITING = 98.0   # % of whole kanji written through with no refusal (half limits)
BAR_WRONG = 99.0     # % of wrong strokes refused


def check_kanji(item):
    """Runs every model trace of one kanji through the checker re-implementation."""
    ident, kanji, nstrokes = item
    strokes = load_set(os.path.join(convert.OUT_SETS, "%d_KakijunList.xml" % ident))
    ck = checker.Checker(strokes)
    res = {"ident": ident, "kanji": kanji, "strokes": len(strokes), "table": nstrokes, "info": [],
           "correct": [[0, 0] for _ in strokes], "wrong": [[0, 0] for _ in strokes],
           "kinds": {}, "writings": {}, "wrong_exc": []}
    for s, st in enumerate(strokes):
        if len(st.polygon) > 120 or not geom.is_simple(st.polygon):
            res["info"].append("%d %s stroke %d: polygon of %d vertices, simple=%s"
                               % (ident, kanji, s + 1, len(st.polygon), geom.is_simple(st.polygon)))
    # where a stroke traced along its whole centre line is taken, and how much of what the finger drew
    # the frozen line shows once it lifts (centre lines and the model's accepted correct traces)
    res["taken"], res["shown"], res["taken_model"], res["shown_model"] = [], [], [], []
    for s, st in enumerate(strokes):
        d = geom.resample(st.path, 10.0)
        out, k, _ = checker.capture(ck, s, d)
        if out == "accepted":
            res["taken"].append(min(1.0, k * 10.0 / max(10.0, geom.length(st.path))))
            res["shown"].append(shown_share(checker.frozen_line(ck, s, d), d))
    for kind, s, t, frames in handwriting.kanji_traces(ident, [st.path for st in strokes]):
        ok = checker.capture(ck, s, frames)[0] == "accepted"
        if kind == handwriting.CORRECT and ok:
            shown = checker.frozen_line(ck, s, frames)
            k = checker.capture(ck, s, frames)[1]
            res["taken_model"].append(shown_share(frames[:k], frames))
            res["shown_model"].append(shown_share(shown, frames))
        if kind == handwriting.CORRECT:
            res["correct"][s][0] += 1
            res["correct"][s][1] += ok
        elif kind == handwriting.WRITING:
            res["writings"][t] = res["writings"].get(t, True) and ok
        else:
            res["wrong"][s][0] += 1
            res["wrong"][s][1] += not ok
            k = res["kinds"].setdefault(kind, [0, 0])
            k[0] += 1
            k[1] += not ok
            if ok:
                res["wrong_exc"].append("%d %s stroke %d: %s accepted" % (ident, kanji, s + 1,
                                                                         handwriting.KIND_NAMES[kind]))
    return res


def shown_share(shown, drawn):
    return min(1.0, geom.length(shown) / max(1.0, geom.length(drawn)))


def mean_tenth_lowest(values):
    v = sorted(values)
    return 100.0 * sum(v) / len(v), 100.0 * v[len(v) // 10], 100.0 * v[0]


def pct(a, b):
    return 100.0 * a / b if b else 100.0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--only", default="")
    ap.add_argument("--quiet", action="store_true", help="no per-kanji lines and no list of accepted wrong strokes")
    a = ap.parse_args()
    items = kvg.load_kanji_list()
    if a.only:
        want = {int(x) for x in a.only.split(",")}
        items = [it for it in items if it[0] in want]
    with multiprocessing.Pool() as pool:
        results = pool.map(check_kanji, items)

    ctot = cok = wtot = wref = gtot = gok = 0
    below = []
    kinds = {}
    for r in results:
        c = [sum(x) for x in zip(*r["correct"])] or [0, 0]
        w = [sum(x) for x in zip(*r["wrong"])] or [0, 0]
        g = list(r["writings"].values())
        ctot, cok, wtot, wref = ctot + c[0], cok + c[1], wtot + w[0], wref + w[1]
        gtot, gok = gtot + len(g), gok + sum(g)
        for kind, (n, ref) in r["kinds"].items():
            t = kinds.setdefault(kind, [0, 0])
            t[0] += n
            t[1] += ref
        for s, ((n, ok), (nw, ref)) in enumerate(zip(r["correct"], r["wrong"])):
            if pct(ok, n) < BAR_CORRECT or pct(ref, nw) < BAR_WRONG:
                below.append("%d %s stroke %d: correct %.0f%% accepted, wrong %.0f%% refused"
                             % (r["ident"], r["kanji"], s + 1, pct(ok, n), pct(ref, nw)))
        if not a.quiet:
            print("%d %s: correct %5.1f%% accepted, written through %5.1f%%, wrong %5.1f%% refused"
                  % (r["ident"], r["kanji"], pct(c[1], c[0]), pct(sum(g), len(g)), pct(w[1], w[0])))

    mismatch = ["%d %s: stroke set has %d strokes, kanji table %d" % (r["ident"], r["kanji"], r["strokes"], r["table"])
                for r in results if r["strokes"] != r["table"]]
    print("kanji: %d, strokes: %d (handwriting model, seed %d)"
          % (len(results), sum(r["strokes"] for r in results), handwriting.SEED))
    print("strokes below the bar (%d):" % len(below))
    for b in below:
        print("  ", b)
    if not a.quiet:
        exc = [e for r in results for e in r["wrong_exc"]]
        print("wrong strokes accepted (%d):" % len(exc))
        for e in exc:
            print("  ", e)
    for kind in sorted(kinds):
        n, ref = kinds[kind]
        print("  %-20s %6d of %6d refused (%.2f%%)" % (handwriting.KIND_NAMES[kind], ref, n, pct(ref, n)))
    for i in (i for r in results for i in r["info"]):
        print("NOTE", i)
    print("stroke-count mismatches: %d" % len(mismatch))
    for m in mismatch:
        print("  ", m)
    for key, what in (("taken", "a stroke traced to its end is taken at"),
                      ("shown", "  and its frozen line shows, once the finger lifts,"),
                      ("taken_model", "a correct model trace is taken at"),
                      ("shown_model", "  and its frozen line shows")):
        values = [x for r in results for x in r[key]]
        if values:
            print("%s %.1f%% of what was drawn on average (10th percentile %.1f%%, lowest %.1f%%)"
                  % ((what,) + mean_tenth_lowest(values)))
    fc, fg, fw = pct(cok, ctot), pct(gok, gtot), pct(wref, wtot)
    print("correct strokes accepted: %.2f%% of %d (bar %g%%)" % (fc, ctot, BAR_CORRECT))
    print("kanji written through with no refusal (half limits): %.2f%% of %d writings (bar %g%%)"
          % (fg, gtot, BAR_WRITING))
    print("wrong strokes refused: %.2f%% of %d (bar %g%%)" % (fw, wtot, BAR_WRONG))
    return 1 if mismatch or fc < BAR_CORRECT or fg < BAR_WRITING or fw < BAR_WRONG else 0


if __name__ == "__main__":
    sys.exit(main())
