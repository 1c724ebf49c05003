"""Reading KanjiVG files: stroke centre lines, stroke-number positions, the kanji list.

KanjiVG draws each kanji in a 109 x 109 box with y pointing down. The practice panel shows
that box as a 560 x 560 square centred on its origin with y up; `to_panel` does that mapping.
"""

import math
import os
import re
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
DATA = os.path.join(REPO, "tools", "sources")
KANJIVG_DIR = os.path.join(DATA, "kanjivg")
KANJI_TSV = os.path.join(DATA, "kanjidic2-202.tsv")

BOX = 109.0
PANEL = 560.0
SCALE = PANEL / BOX

SVG_NS = "{http://www.w3.org/2000/svg}"


def to_panel(x, y):
    """KanjiVG box coordinates -> panel-local units (origin at centre, y up)."""
    return ((x - BOX / 2) * SCALE, (BOX / 2 - y) * SCALE)


def load_kanji_list(path=KANJI_TSV):
    """[(id, kanji, strokes)] in file order."""
    out = []
    with open(path, encoding="utf-8") as f:
        header = f.readline().rstrip("\n").split("\t")
        i_id, i_k, i_s = header.index("id"), header.index("kanji"), header.index("strokes")
        for line in f:
            cols = line.rstrip("\n").split("\t")
            if len(cols) <= i_s:
                continue
            out.append((int(cols[i_id]), cols[i_k], int(cols[i_s])))
    return out


def svg_path_for(kanji):
    return os.path.join(KANJIVG_DIR, "%05x.svg" % ord(kanji))


_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def _cubic(p0, p1, p2, p3, n):
    pts = []
    for i in range(1, n + 1):
        t = i / n
        u = 1 - t
        a, b, c, d = u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t
        pts.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                    a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))
    return pts


def _steps(length, step):
    return max(1, int(math.ceil(length / step)))


def flatten_path(d, step=0.25):
    """Flatten SVG path data into one polyline (box units). Curves are sampled so that no
    piece is longer than about `step` (their control polygon bounds the curve length)."""
    toks = _TOKEN.findall(d)
    pts = []
    cur = (0.0, 0.0)
    start = (0.0, 0.0)
    last_ctrl = None  # second control point of the previous C/S, for S
    last_qctrl = None
    cmd = None
    i = 0

    def num():
        nonlocal i
        v = float(toks[i])
        i += 1
        return v

    while i < len(toks):
        t = toks[i]
        if t.isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                if pts and cur != start:
                    n = _steps(math.dist(cur, start), step)
                    pts += [(cur[0] + (start[0] - cur[0]) * k / n, cur[1] + (start[1] - cur[1]) * k / n)
                            for k in range(1, n + 1)]
                cur = start
                last_ctrl = last_qctrl = None
                continue
        if cmd is None:
            raise ValueError("path data starts without a command: %r" % d)
        rel = cmd.islower()
        c = cmd.upper()
        ox, oy = cur if rel else (0.0, 0.0)
        if c == "M":
            cur = (ox + num(), oy + num())
            start = cur
            pts.append(cur)
            cmd = "l" if rel else "L"  # further pairs are implicit line-tos
            last_ctrl = last_qctrl = None
        elif c in "LHV":
            if c == "L":
                nxt = (ox + num(), oy + num())
            elif c == "H":
                nxt = ((cur[0] if rel else 0.0) + num(), cur[1])
            else:
                nxt = (cur[0], (cur[1] if rel else 0.0) + num())
            n = _steps(math.dist(cur, nxt), step)
            pts += [(cur[0] + (nxt[0] - cur[0]) * k / n, cur[1] + (nxt[1] - cur[1]) * k / n)
                    for k in range(1, n + 1)]
            cur = nxt
            last_ctrl = last_qctrl = None
        elif c in "CS":
            if c == "C":
                p1 = (ox + num(), oy + num())
            else:
                p1 = (2 * cur[0] - last_ctrl[0], 2 * cur[1] - last_ctrl[1]) if last_ctrl else cur
            p2 = (ox + num(), oy + num())
            p3 = (ox + num(), oy + num())
            ln = math.dist(cur, p1) + math.dist(p1, p2) + math.dist(p2, p3)
            pts += _cubic(cur, p1, p2, p3, _steps(ln, step))
            last_ctrl = p2
            last_qctrl = None
            cur = p3
        elif c in "QT":
            if c == "Q":
                q = (ox + num(), oy + num())
            else:
                q = (2 * cur[0] - last_qctrl[0], 2 * cur[1] - last_qctrl[1]) if last_qctrl else cur
            p3 = (ox + num(), oy + num())
            p1 = (cur[0] + 2 / 3 * (q[0] - cur[0]), cur[1] + 2 / 3 * (q[1] - cur[1]))
            p2 = (p3[0] + 2 / 3 * (q[0] - p3[0]), p3[1] + 2 / 3 * (q[1] - p3[1]))
            ln = math.dist(cur, q) + math.dist(q, p3)
            pts += _cubic(cur, p1, p2, p3, _steps(ln, step))
            last_qctrl = q
            last_ctrl = None
            cur = p3
        else:
            raise ValueError("unsupported path command %r" % cmd)
    # drop repeated points
    out = []
    for p in pts:
        if not out or math.dist(out[-1], p) > 1e-9:
            out.append(p)
    return out


class KanjiSvg:
    """The strokes (path data, in writing order) and stroke-number positions of one file."""

    def __init__(self, path):
        self.path = path
        root = ET.parse(path).getroot()
        self.strokes = []  # (id, d)
        self.numbers = []  # (text, x, y) in box units, baseline-left as KanjiVG places them
        for g in root.iter(SVG_NS + "g"):
            gid = g.get("id", "")
            if gid.startswith("kvg:StrokePaths_"):
                for p in g.iter(SVG_NS + "path"):
                    self.strokes.append((p.get("id"), p.get("d")))
            elif gid.startswith("kvg:StrokeNumbers_"):
                for t in g.iter(SVG_NS + "text"):
                    m = re.match(r"matrix\(\s*1\s+0\s+0\s+1\s+([-\d.]+)\s+([-\d.]+)\s*\)", t.get("transform", ""))
                    if m:
                        self.numbers.append((t.text.strip(), float(m.group(1)), float(m.group(2))))
        # stroke ids end in -s1, -s2, ... in document order; make sure nothing is out of order
        for k, (sid, _) in enumerate(self.strokes):
            if not sid or not sid.endswith("-s%d" % (k + 1)):
                raise ValueError("%s: stroke %d has id %r" % (path, k + 1, sid))

    def centre_lines(self, step=0.25):
        """Each stroke's centre line as a polyline in panel units."""
        return [[to_panel(x, y) for (x, y) in flatten_path(d, step)] for (_, d) in self.strokes]
