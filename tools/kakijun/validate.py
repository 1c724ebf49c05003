"""Check the stroke sets in resources/Kakijun with the app's own checking rules.

Every stroke of every kanji is traced by the handwriting model (handwriting.py) in both its profiles,
careful and freer hand: correct strokes, whole kanji written (the careful profile within half of
every limit), and wrong strokes (backwards, lifted before half, a piece under half drawn from any
point, the previous or the next stroke drawn instead, a tap and a touch held still). Each trace
goes through the checker re-implementation (checker.py). Prints, for every kanji and profile, the
share of correct traces accepted, of writings gone through with no refusal and of wrong strokes
refused; names the strokes below the bar; prints the figures of each profile by kind; and checks
that no touch held still anywhere in the area of a stroke of handwriting.MIN_TAP_LENGTH or longer
passes all its checkpoints.

Usage: validate.py [--only ID[,ID...]] [--quiet] [--sets DIR]   exit status 1 when a figure is below its bar
"""

import argparse
import functools
import math
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checker  # noqa: E402
import geom  # noqa: E402
import handwriting  # noqa: E402
import kvg  # noqa: E402
import strokeset  # noqa: E402

TODAY, FREER = handwriting.TODAY, handwriting.FREER
# Bars per profile: correct traces accepted, whole kanji written through with no refusal, wrong
# strokes refused (%, over all kanji). The freer hand's bars are floors at what the sets reach, so
# that a later change cannot lower them quietly. The C++ stroke-set test holds the same bars (kBars in
# tests/practice/kakijun_checker_test.cpp): a change to one is made to both.
BARS = {TODAY: {"correct": 99.5, "writing": 98.0, "wrong": 99.0},
        FREER: {"correct": 97.4, "writing": 78.5, "wrong": 99.1}}
STROKE_BAR = 99.0    # a stroke below this share of correct or wrong traces is named
TAP_GRID = 2.0       # spacing of the points of an area where a touch held still is tried
CLOSE = 40.0         # strokes run close where the centre lines are nearer than this...
CLOSE_SHARE = 0.5    # ...along this share of the shorter one, or share a start when their starts are


def close_pairs(strokes):
    """Strokes that follow one another and run close or share a start, which a finger can mistake for
    each other: (s, s + 1, start distance, share of the shorter line within CLOSE of the other)."""
    out = []
    for s in range(len(strokes) - 1):
        a, b = strokes[s].path, strokes[s + 1].path
        short, other = (a, b) if geom.length(a) <= geom.length(b) else (b, a)
        dense = geom.resample(short, 4.0)
        near = sum(geom.dist_to_polyline(p, other) < CLOSE for p in dense) / len(dense)
        start = math.dist(a[0], b[0])
        if start < CLOSE or near >= CLOSE_SHARE:
            out.append((s, s + 1, start, near))
    return out


def check_kanji(item, folder=strokeset.OUT_SETS):
    """Runs every model trace of one kanji through the checker re-implementation."""
    ident, kanji, nstrokes = item
    strokes = strokeset.load_set(strokeset.set_path(ident, folder))
    ck = checker.Checker(strokes)
    n = len(strokes)
    res = {"ident": ident, "kanji": kanji, "strokes": n, "table": nstrokes, "info": [], "held": [],
           "correct": {p: [[0, 0] for _ in strokes] for p in (TODAY, FREER)},
           "wrong": {p: [[0, 0] for _ in strokes] for p in (TODAY, FREER)},
           "kinds": {p: {} for p in (TODAY, FREER)}, "writings": {p: {} for p in (TODAY, FREER)},
           "wrong_exc": []}
    res["close"] = close_pairs(strokes)
    res["prevnext"] = {p: {} for p in (TODAY, FREER)}
    for s, st in enumerate(strokes):
        if len(st.polygon) > 120 or not geom.is_simple(st.polygon):
            res["info"].append("%d %s stroke %d: polygon of %d vertices, simple=%s"
                               % (ident, kanji, s + 1, len(st.polygon), geom.is_simple(st.polygon)))
        if geom.length(st.path) >= handwriting.MIN_TAP_LENGTH:
            held = checker.held_touch_points(st, TAP_GRID)
            if held:
                res["held"].append("%d %s stroke %d: a touch held still at %d points, e.g. %s, passes every checkpoint"
                                   % (ident, kanji, s + 1, len(held), held[0]))
    # where a stroke traced along its whole centre line is taken, and how much of what the finger drew
    # the frozen line shows once it lifts (centre lines and the careful profile's accepted traces)
    res["taken"], res["shown"], res["taken_model"], res["shown_model"] = [], [], [], []
    for s, st in enumerate(strokes):
        d = geom.resample(st.path, 10.0)
        out, k, _ = checker.capture(ck, s, d)
        if out == "accepted":
            res["taken"].append(min(1.0, k * 10.0 / max(10.0, geom.length(st.path))))
            res["shown"].append(shown_share(checker.frozen_line(ck, s, d), d))
    for profile, kind, s, t, frames in handwriting.kanji_traces(ident, [st.path for st in strokes]):
        out, k, _ = checker.capture(ck, s, frames)
        ok = out == "accepted"
        if kind == handwriting.CORRECT and ok and profile == TODAY:
            res["taken_model"].append(shown_share(frames[:k], frames))
            res["shown_model"].append(shown_share(checker.frozen_line(ck, s, frames), frames))
        if kind == handwriting.CORRECT:
            res["correct"][profile][s][0] += 1
            res["correct"][profile][s][1] += ok
        elif kind == handwriting.WRITING:
            w = res["writings"][profile]
            w[t] = w.get(t, True) and ok
        else:
            c = res["kinds"][profile].setdefault(kind, [0, 0])
            c[0] += 1
            c[1] += not ok
            if kind in (handwriting.PREVIOUS, handwriting.NEXT):
                other = s - 1 if kind == handwriting.PREVIOUS else s + 1
                c = res["prevnext"][profile].setdefault((min(s, other), max(s, other)), [0, 0])
                c[0] += 1
                c[1] += not ok
            if kind not in handwriting.WRONG_KINDS:
                continue
            res["wrong"][profile][s][0] += 1
            res["wrong"][profile][s][1] += not ok
            if ok:
                res["wrong_exc"].append("%d %s stroke %d: %s, %s accepted"
                                        % (ident, kanji, s + 1, handwriting.PROFILE_NAMES[profile],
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
    ap.add_argument("--sets", default=strokeset.OUT_SETS, help="folder of the stroke sets")
    ap.add_argument("--quiet", action="store_true", help="no per-kanji lines and no list of accepted wrong strokes")
    a = ap.parse_args()
    items = kvg.load_kanji_list()
    if a.only:
        want = {int(x) for x in a.only.split(",")}
        items = [it for it in items if it[0] in want]
    with multiprocessing.Pool() as pool:
        results = pool.map(functools.partial(check_kanji, folder=a.sets), items)

    failed = False
    below = []
    print("kanji: %d, strokes: %d (handwriting model, seed %d)"
          % (len(results), sum(r["strokes"] for r in results), handwriting.SEED))
    for profile in (TODAY, FREER):
        name = handwriting.PROFILE_NAMES[profile]
        ctot = cok = wtot = wref = gtot = gok = through = 0
        kinds = {}
        for r in results:
            c = [sum(x) for x in zip(*r["correct"][profile])] or [0, 0]
            w = [sum(x) for x in zip(*r["wrong"][profile])] or [0, 0]
            g = list(r["writings"][profile].values())
            ctot, cok, wtot, wref = ctot + c[0], cok + c[1], wtot + w[0], wref + w[1]
            gtot, gok = gtot + len(g), gok + sum(g)
            through += bool(g) and g[0]
            for kind, (n, ref) in r["kinds"][profile].items():
                t = kinds.setdefault(kind, [0, 0])
                t[0] += n
                t[1] += ref
            for s, ((n, ok), (nw, ref)) in enumerate(zip(r["correct"][profile], r["wrong"][profile])):
                if pct(ok, n) < STROKE_BAR or pct(ref, nw) < STROKE_BAR:
                    below.append("%d %s stroke %d, %s: correct %.0f%% accepted, wrong %.0f%% refused"
                                 % (r["ident"], r["kanji"], s + 1, name, pct(ok, n), pct(ref, nw)))
            if not a.quiet:
                print("%d %s %-10s: correct %5.1f%% accepted, written through %5.1f%%, wrong %5.1f%% refused"
                      % (r["ident"], r["kanji"], name, pct(c[1], c[0]), pct(sum(g), len(g)), pct(w[1], w[0])))
        bars = BARS[profile]
        fc, fg, fw = pct(cok, ctot), pct(gok, gtot), pct(wref, wtot)
        print("%s:" % name)
        print("  correct strokes accepted: %.2f%% of %d (bar %g%%)" % (fc, ctot, bars["correct"]))
        print("  kanji written through with no refusal%s: %.2f%% of %d writings (bar %g%%); "
              "the first writing of %d of %d kanji"
              % (" (half limits)" if profile == TODAY else "", fg, gtot, bars["writing"], through, len(results)))
        print("  wrong strokes refused: %.2f%% of %d (bar %g%%)" % (fw, wtot, bars["wrong"]))
        for kind in sorted(kinds):
            n, ref = kinds[kind]
            print("    %-24s %6d of %6d refused (%.2f%%)%s" % (handwriting.KIND_NAMES[kind], ref, n, pct(ref, n),
                  "" if kind in handwriting.WRONG_KINDS else ", not in the bar: it may be a correct stroke"))
        failed |= fc < bars["correct"] or fg < bars["writing"] or fw < bars["wrong"]
    print("strokes below %g%% (%d):" % (STROKE_BAR, len(below)))
    for b in below:
        print("  ", b)
    if not a.quiet:
        exc = [e for r in results for e in r["wrong_exc"]]
        print("wrong strokes accepted (%d):" % len(exc))
        for e in exc:
            print("  ", e)
    close = [(r, pair) for r in results for pair in r["close"]]
    refused = lambda r, pair, p: pct(*reversed(r["prevnext"][p].get(pair[:2], [0, 0])))  # noqa: E731
    close.sort(key=lambda rp: (min(refused(rp[0], rp[1], p) for p in (TODAY, FREER)), rp[0]["ident"], rp[1]))
    print("strokes that follow one another and run close (within %g units along half the shorter) or share a "
          "start (under %g apart): %d pairs; the one drawn for the other, refused (careful / freer hand), worst first:"
          % (CLOSE, CLOSE, len(close)))
    for r, (s, t, start, near) in close:
        print("   %d %s strokes %d and %d: starts %.0f apart, %.0f%% close; %.0f%% / %.0f%%"
              % (r["ident"], r["kanji"], s + 1, t + 1, start, 100 * near, refused(r, (s, t), TODAY),
                 refused(r, (s, t), FREER)))
    held = [h for r in results for h in r["held"]]
    print("strokes of %g units or longer that a touch held still completes: %d"
          % (handwriting.MIN_TAP_LENGTH, len(held)))
    for h in held:
        print("  ", h)
    for i in (i for r in results for i in r["info"]):
        print("NOTE", i)
    mismatch = ["%d %s: stroke set has %d strokes, kanji table %d" % (r["ident"], r["kanji"], r["strokes"], r["table"])
                for r in results if r["strokes"] != r["table"]]
    print("stroke-count mismatches: %d" % len(mismatch))
    for m in mismatch:
        print("  ", m)
    for key, what in (("taken", "a stroke traced to its end is taken at"),
                      ("shown", "  and its frozen line shows, once the finger lifts,"),
                      ("taken_model", "a careful correct trace is taken at"),
                      ("shown_model", "  and its frozen line shows")):
        values = [x for r in results for x in r[key]]
        if values:
            print("%s %.1f%% of what was drawn on average (10th percentile %.1f%%, lowest %.1f%%)"
                  % ((what,) + mean_tenth_lowest(values)))
    return 1 if mismatch or held or failed else 0


if __name__ == "__main__":
    sys.exit(main())
