"""Stroke sets as files: where they live and how one is read back.

The converter writes the sets, and the validator, the handwriting model's trace writer and the sheet
read them; each imports this module and none imports another of them.
"""

import math
import os
import xml.etree.ElementTree as ET

import checker
import kvg

OUT_SETS = os.path.join(kvg.REPO, "resources", "Kakijun")
OUT_IMAGES = os.path.join(kvg.REPO, "resources", "Kanji")


def set_path(ident, folder=OUT_SETS):
    return os.path.join(folder, "%d_KakijunList.xml" % ident)


def parse_points(text):
    points = [tuple(float(v) for v in pair.split(",")[:2]) for pair in text.split()]
    if not all(math.isfinite(v) for p in points for v in p):
        raise ValueError("a point is not a finite number")
    return points


def load_set(path):
    """Strokes of a stroke-set template: (polygon, circles, centre line) from the XML itself."""
    root = ET.parse(path).getroot()
    if root.tag != "template":
        raise ValueError("%s: root element is %s" % (path, root.tag))
    objs = root.findall("object")
    if len(objs) != 1:
        raise ValueError("%s: template needs one root object" % path)
    strokes = []
    for n, so in enumerate(objs[0].findall("object"), 1):
        try:
            strokes.append(load_stroke(so))
        except (KeyError, AttributeError, IndexError, ValueError) as e:
            # a damaged stroke names its file and place, not only the missing piece
            raise ValueError("%s stroke %d: %s %s" % (path, n, type(e).__name__, e)) from e
    return strokes


def load_stroke(so):
    """One stroke object: its PolygonShape, StrokePath and the CircleShape of each point object."""
    comps = {c.get("type"): c for c in so.findall("component")}
    polygon = parse_points(comps["PolygonShape"].get("points"))
    line = parse_points(comps["StrokePath"].get("points"))
    spos = [float(v) for v in so.get("pos", "0,0,0").split(",")]
    if any(abs(v) > 0 for v in spos[:2]) or so.get("scale") not in (None, "1,1,1", "1,1"):
        raise ValueError("stroke objects must sit at the origin, scale 1")
    circles = []
    for po in so.findall("object"):
        x, y = [float(v) for v in po.get("pos").split(",")[:2]]
        cs = [c for c in po.findall("component") if c.get("type") == "CircleShape"][0]
        ox, oy = [float(v) for v in cs.get("offset", "0,0").split(",")[:2]]
        circles.append(((x + ox, y + oy), float(cs.get("radius"))))
    return checker.Stroke(polygon, circles, line)
