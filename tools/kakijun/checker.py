"""The app's stroke checker and stroke capture, re-implemented for testing stroke sets.

This follows the runtime exactly:
- point in area: crossing-number (even-odd) test on the polygon's vertices, on x and y;
- point in checkpoint: distance to (checkpoint position + circle offset) <= radius;
- FirstCheck(s, p): p in area of stroke s and in checkpoint 0's circle;
- CheckTuukaPoint(s, p): 0 outside the area; else the first circle from the counter upward that
  holds p decides (a later one: 0; the due one: counter + 1, and 2 with the counter back at 0
  when that was the last); no circle: 1;
- capture: on the press FirstCheck, then CheckTuukaPoint in the same frame; one CheckTuukaPoint
  each following frame; 0 refuses, 2 accepts, a lift before 2 refuses (counter back to 0);
- frozen line of an accepted attempt: the points up to the one that reached the end circle, then
  each later one while the finger stays down in the stroke's area (the first one outside ends it).
"""

import math


def point_in_polygon(pts, x, y):
    inside = False
    n = len(pts)
    j = n - 1
    for i in range(n):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def point_in_circle(circle, x, y):
    (cx, cy), r = circle
    return math.hypot(x - cx, y - cy) <= r


class Stroke:
    """One stroke of a set: area polygon, checkpoint circles ((x, y), r), centre line."""

    def __init__(self, polygon, circles, path):
        self.polygon = polygon
        self.circles = circles
        self.path = path


class Checker:
    def __init__(self, strokes):
        self.strokes = strokes
        self.counter = 0  # m_nNowTuukaPointNumber

    def first_check(self, s, p):
        st = self.strokes[s]
        return point_in_polygon(st.polygon, p[0], p[1]) and point_in_circle(st.circles[0], p[0], p[1])

    def check_tuuka_point(self, s, p):
        st = self.strokes[s]
        if not point_in_polygon(st.polygon, p[0], p[1]):
            return 0
        n, m = self.counter, len(st.circles)
        for j in range(n, m):
            if point_in_circle(st.circles[j], p[0], p[1]):
                if j > n:
                    return 0
                self.counter = n + 1
                if self.counter == m:
                    self.counter = 0
                    return 2
                return 1
        return 1


def capture(checker, s, frames):
    """Run one attempt of stroke s with the finger at `frames` (one point per frame, pressed on
    the first, lifted after the last). Returns (result, frame index, detail):
    'accepted', 'nostart' (press refused by FirstCheck), 'broken' (result 0), 'lifted'."""
    checker.counter = 0
    if not frames or not checker.first_check(s, frames[0]):
        return "nostart", 0, None
    for k, p in enumerate(frames):
        n = checker.counter
        r = checker.check_tuuka_point(s, p)
        if r == 2:
            checker.counter = 0
            return "accepted", k, None
        if r == 0:
            inside = point_in_polygon(checker.strokes[s].polygon, p[0], p[1])
            checker.counter = 0
            return "broken", k, ("left area" if not inside else "skipped checkpoint %d" % n)
    checker.counter = 0
    return "lifted", len(frames) - 1, None


def frozen_line(checker, s, frames):
    """The points the frozen line of stroke s holds once the finger lifts after `frames`, or None
    when the attempt is not accepted."""
    out, k, _ = capture(checker, s, frames)
    if out != "accepted":
        return None
    polygon = checker.strokes[s].polygon
    shown = list(frames[:k + 1])
    for p in frames[k + 1:]:
        if not point_in_polygon(polygon, p[0], p[1]):
            break
        shown.append(p)
    return shown


def held_touch_points(stroke, step=2.0):
    """Points of a grid over the stroke's area where a finger held still passes every checkpoint (it
    passes one a frame while it stays in the area and in the due circle)."""
    xs = [x for x, _ in stroke.polygon]
    ys = [y for _, y in stroke.polygon]
    found = []
    y = min(ys)
    while y <= max(ys):
        x = min(xs)
        while x <= max(xs):
            if all(point_in_circle(c, x, y) for c in stroke.circles) and point_in_polygon(stroke.polygon, x, y):
                found.append((x, y))
            x += step
        y += step
    return found
