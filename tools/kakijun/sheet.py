#!/usr/bin/env python3
"""Draw stroke sets over their kanji images, to see that they line up.

One row per kanji, each tile the kanji's 560 x 560 panel square over its stroke-order image:
first every stroke's centre line with its checkpoint 0, then the areas (semi-transparent fill
and outline), centre lines and checkpoints (circles, numbered from 0) of the odd strokes and of
the even strokes, each stroke in its own colour.

Usage: sheet.py [--ids 4001,4002,...] [--strokes 1,2] [--out docs/stroke-sets.png] [--scale 0.5]
"""

import argparse
import base64
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kvg  # noqa: E402
import strokeset  # noqa: E402

# 愛 案 機 録, and two with hooks: 司 (the hooked turn ㇆) and 必 (the curling hook of 心)
DEFAULT_IDS = (4001, 4002, 4038, 4202, 4085, 4160)
COLOURS = ("#E53935", "#1E88E5", "#43A047", "#FB8C00", "#8E24AA", "#00897B", "#F4511E", "#3949AB",
           "#7CB342", "#D81B60", "#6D4C41", "#039BE5")
TILE = 560
CAPTION = 40


def tile_svg(ident, kanji, ox, oy, only=None, circles=True, caption=""):
    strokes = strokeset.load_set(strokeset.set_path(ident))
    img = os.path.join(strokeset.OUT_IMAGES, "levelzarv_%d_b_img.png" % ident)
    with open(img, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")

    def P(x, y):
        return "%.2f,%.2f" % (x + TILE / 2, TILE / 2 - y)

    out = ['<g transform="translate(%d,%d)">' % (ox, oy),
           '<rect x="0" y="0" width="%d" height="%d" fill="#FFFFFF" stroke="#B0B0B0"/>' % (TILE, TILE),
           '<image x="0" y="0" width="%d" height="%d" href="data:image/png;base64,%s"/>' % (TILE, TILE, data)]
    for s, st in enumerate(strokes):
        if only and (s + 1) not in only:
            continue
        c = COLOURS[s % len(COLOURS)]
        if circles:
            out.append('<polygon points="%s" fill="%s" fill-opacity="0.13" stroke="%s" stroke-opacity="0.6" '
                       'stroke-width="1.5"/>' % (" ".join(P(x, y) for x, y in st.polygon), c, c))
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.9"/>'
                   % (" ".join(P(x, y) for x, y in st.path), c))
        for k, ((cx, cy), r) in enumerate(st.circles):
            if not circles and k > 0:
                break
            x, y = cx + TILE / 2, TILE / 2 - cy
            if circles:
                out.append('<circle cx="%.2f" cy="%.2f" r="%.2f" fill="none" stroke="%s" stroke-width="2" '
                           'stroke-dasharray="%s"/>' % (x, y, r, c, "none" if k == 0 else "7,4"))
            out.append('<circle cx="%.2f" cy="%.2f" r="11" fill="%s"/>' % (x, y, c))
            out.append('<text x="%.2f" y="%.2f" font-size="15" font-family="DejaVu Sans" font-weight="bold" '
                       'fill="#FFFFFF" text-anchor="middle">%d</text>' % (x, y + 5.4, k))
    out.append('<text x="%d" y="%d" font-size="28" font-family="Noto Sans CJK JP, DejaVu Sans" '
               'fill="#333333" text-anchor="middle">%d %s %s</text>' % (TILE / 2, TILE + 32, ident, kanji, caption))
    out.append('</g>')
    return "\n".join(out)


def kanji_row(ident, kanji, oy, only=None):
    """Three tiles: all centre lines with checkpoint 0 (where each stroke starts), then the areas
    and checkpoints of the odd and of the even strokes."""
    n = len(strokeset.load_set(strokeset.set_path(ident)))
    nums = [k for k in range(1, n + 1) if not only or k in only]
    odd, even = nums[0::2], nums[1::2]
    tiles = [tile_svg(ident, kanji, 20, oy, set(nums), False, "(%d strokes): starts" % n),
             tile_svg(ident, kanji, 20 + TILE + 20, oy, set(odd), True,
                      "strokes " + ",".join(str(k) for k in odd))]
    if even:
        tiles.append(tile_svg(ident, kanji, 20 + 2 * (TILE + 20), oy, set(even), True,
                              "strokes " + ",".join(str(k) for k in even)))
    return "\n".join(tiles)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--ids", default=",".join(str(i) for i in DEFAULT_IDS))
    ap.add_argument("--strokes", default="", help="draw only these strokes (1-based)")
    ap.add_argument("--scale", type=float, default=0.5)
    ap.add_argument("--out", default=os.path.join(kvg.REPO, "docs", "stroke-sets.png"))
    a = ap.parse_args()
    table = {i: k for i, k, _ in kvg.load_kanji_list()}
    ids = [int(x) for x in a.ids.split(",")]
    only = {int(x) for x in a.strokes.split(",")} if a.strokes else None
    W, H = 3 * (TILE + 20) + 20, len(ids) * (TILE + CAPTION + 20) + 20
    body = [kanji_row(i, table[i], 20 + n * (TILE + CAPTION + 20), only) for n, i in enumerate(ids)]
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
           '<rect width="100%%" height="100%%" fill="#F4F4F4"/>\n%s\n</svg>\n' % (W, H, W, H, "\n".join(body)))
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "sheet.svg")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-z", str(a.scale), "-o", a.out, src], check=True)
    if not shutil.which("pngquant"):
        print("NOTE pngquant is missing: the sheet stays a full-colour PNG, about three times larger")
    elif subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "70-95", "--output", a.out, a.out],
                        check=False).returncode != 0:
        print("NOTE pngquant left the sheet as it was (it would not be smaller, or not within the quality asked)")
    print(a.out)


if __name__ == "__main__":
    main()
