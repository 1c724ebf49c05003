"""Plane geometry for the stroke sets: polylines, the buffered area outline, simplification."""

import math
from collections import deque


def length(pl):
    return sum(math.dist(pl[i], pl[i + 1]) for i in range(len(pl) - 1))


def resample(pl, step):
    """Points every `step` along the polyline, first and last point included."""
    if len(pl) < 2:
        return list(pl)
    out = [pl[0]]
    carry = 0.0  # distance travelled since the last emitted point
    for i in range(len(pl) - 1):
        a, b = pl[i], pl[i + 1]
        seg = math.dist(a, b)
        if seg == 0:
            continue
        pos = step - carry
        while pos <= seg:
            t = pos / seg
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            pos += step
        carry = seg - (pos - step)
    if math.dist(out[-1], pl[-1]) > 1e-6 * step:
        out.append(pl[-1])
    return out


def unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n) if n > 0 else (1.0, 0.0)


def point_at(dense, step, s):
    """Point at arc length s on a polyline resampled every `step` (clamped to its ends)."""
    if s <= 0:
        return dense[0]
    k = s / step
    i = int(k)
    if i >= len(dense) - 1:
        return dense[-1]
    t = k - i
    a, b = dense[i], dense[i + 1]
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def tangent_at(dense, step, s, window=4.0):
    total = (len(dense) - 1) * step
    a = point_at(dense, step, max(0.0, s - window))
    b = point_at(dense, step, min(total, s + window))
    return unit((b[0] - a[0], b[1] - a[1]))


def end_direction(dense, step, at_start, span=12.0):
    """Direction of the line over its first (or last) `span` units, pointing forward."""
    total = (len(dense) - 1) * step
    span = min(span, total)
    if at_start:
        a, b = dense[0], point_at(dense, step, span)
    else:
        a, b = point_at(dense, step, total - span), dense[-1]
    return unit((b[0] - a[0], b[1] - a[1]))


def seg_dist(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    L2 = dx * dx + dy * dy
    if L2 == 0:
        return math.dist(p, a)
    t = max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / L2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def dp_open(pts, tol):
    """Douglas-Peucker simplification of an open polyline."""
    if len(pts) < 3:
        return list(pts)
    keep = [False] * len(pts)
    keep[0] = keep[-1] = True
    stack = [(0, len(pts) - 1)]
    while stack:
        i, j = stack.pop()
        best, bi = -1.0, -1
        for k in range(i + 1, j):
            d = seg_dist(pts[k], pts[i], pts[j])
            if d > best:
                best, bi = d, k
        if best > tol:
            keep[bi] = True
            stack.append((i, bi))
            stack.append((bi, j))
    return [p for p, k in zip(pts, keep) if k]


def dp_closed(ring, tol):
    """Douglas-Peucker on a closed ring (no repeated closing vertex)."""
    n = len(ring)
    if n < 4:
        return list(ring)
    far = max(range(n), key=lambda k: math.dist(ring[0], ring[k]))
    a = dp_open(ring[:far + 1], tol)
    b = dp_open(ring[far:] + [ring[0]], tol)
    return a[:-1] + b[:-1]


def _cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def _segments_cross(p1, p2, p3, p4):
    d1, d2 = _cross(p3, p4, p1), _cross(p3, p4, p2)
    d3, d4 = _cross(p1, p2, p3), _cross(p1, p2, p4)
    if ((d1 > 0 and d2 < 0) or (d1 < 0 and d2 > 0)) and ((d3 > 0 and d4 < 0) or (d3 < 0 and d4 > 0)):
        return True

    def on(p, q, r):  # r on segment pq, given collinear
        return min(p[0], q[0]) <= r[0] <= max(p[0], q[0]) and min(p[1], q[1]) <= r[1] <= max(p[1], q[1])

    if d1 == 0 and on(p3, p4, p1):
        return True
    if d2 == 0 and on(p3, p4, p2):
        return True
    if d3 == 0 and on(p1, p2, p3):
        return True
    if d4 == 0 and on(p1, p2, p4):
        return True
    return False


def is_simple(ring):
    """True when no two non-adjacent edges of the closed ring touch or cross."""
    n = len(ring)
    if n < 3:
        return False
    if len(set(ring)) != n:
        return False
    edges = [(ring[i], ring[(i + 1) % n]) for i in range(n)]
    boxes = [(min(a[0], b[0]), max(a[0], b[0]), min(a[1], b[1]), max(a[1], b[1])) for a, b in edges]
    for i in range(n):
        bi = boxes[i]
        for j in range(i + 2, n):
            if i == 0 and j == n - 1:
                continue
            bj = boxes[j]
            if bi[1] < bj[0] or bj[1] < bi[0] or bi[3] < bj[2] or bj[3] < bi[2]:
                continue
            if _segments_cross(edges[i][0], edges[i][1], edges[j][0], edges[j][1]):
                return False
    return True


def ring_area(ring):
    return 0.5 * sum(ring[i][0] * ring[(i + 1) % len(ring)][1] - ring[(i + 1) % len(ring)][0] * ring[i][1]
                     for i in range(len(ring)))


def _capsule_row(a, b, r, y):
    """x interval where the horizontal line at y meets the capsule (segment ab buffered by r)."""
    lo, hi = math.inf, -math.inf
    for c in (a, b):
        dy = y - c[1]
        if abs(dy) <= r:
            h = math.sqrt(r * r - dy * dy)
            lo, hi = min(lo, c[0] - h), max(hi, c[0] + h)
    dx, dyy = b[0] - a[0], b[1] - a[1]
    L = math.hypot(dx, dyy)
    if L > 0:
        nx, ny = -dyy / L * r, dx / L * r
        quad = [(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny), (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)]
        for k in range(4):
            p, q = quad[k], quad[(k + 1) % 4]
            if (p[1] - y) * (q[1] - y) <= 0 and p[1] != q[1]:
                x = p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1])
                lo, hi = min(lo, x), max(hi, x)
    return lo, hi


def buffer_outline(pl, r, cell=2.0, capsules=None):
    """Outer outline of the union of discs of radius r centred on the polyline, or, when `capsules`
    is given instead, of the union of capsules (segment a-b buffered by its own radius), a list of
    (a, b, radius) where a == b makes a disc.

    The union is rasterised on a grid of `cell` units (a cell is inside when its centre is),
    holes are filled, diagonal-only contacts between cells are closed so that the outline never
    touches itself, and the cell boundary is traced into a closed ring (no repeated vertex)."""
    if capsules is None:
        capsules = [(pl[i], pl[i + 1], r) for i in range(len(pl) - 1)] or [(pl[0], pl[0], r)]
    x0 = min(min(a[0], b[0]) - rr for a, b, rr in capsules) - 2 * cell
    y0 = min(min(a[1], b[1]) - rr for a, b, rr in capsules) - 2 * cell
    W = int(math.ceil((max(max(a[0], b[0]) + rr for a, b, rr in capsules) + 2 * cell - x0) / cell)) + 1
    H = int(math.ceil((max(max(a[1], b[1]) + rr for a, b, rr in capsules) + 2 * cell - y0) / cell)) + 1
    grid = [bytearray(W) for _ in range(H)]
    for i in range(H):
        y = y0 + (i + 0.5) * cell
        row = grid[i]
        for a, b, r in capsules:
            if min(a[1], b[1]) - r > y or max(a[1], b[1]) + r < y:
                continue
            lo, hi = _capsule_row(a, b, r, y)
            if lo > hi:
                continue
            j0 = max(0, int(math.ceil((lo - x0) / cell - 0.5)))
            j1 = min(W - 1, int(math.floor((hi - x0) / cell - 0.5)))
            if j1 >= j0:
                row[j0:j1 + 1] = b"\x01" * (j1 - j0 + 1)
    # fill holes: everything not reachable from the border through outside cells is inside
    outside = [bytearray(W) for _ in range(H)]
    q = deque()
    for i in range(H):
        for j in (0, W - 1):
            if not grid[i][j] and not outside[i][j]:
                outside[i][j] = 1
                q.append((i, j))
    for j in range(W):
        for i in (0, H - 1):
            if not grid[i][j] and not outside[i][j]:
                outside[i][j] = 1
                q.append((i, j))
    while q:
        i, j = q.popleft()
        for a, b in ((i + 1, j), (i - 1, j), (i, j + 1), (i, j - 1)):
            if 0 <= a < H and 0 <= b < W and not grid[a][b] and not outside[a][b]:
                outside[a][b] = 1
                q.append((a, b))
    for i in range(H):
        for j in range(W):
            grid[i][j] = 0 if outside[i][j] else 1
    # close diagonal-only contacts (2x2 blocks 10/01 or 01/10)
    changed = True
    while changed:
        changed = False
        for i in range(H - 1):
            g0, g1 = grid[i], grid[i + 1]
            for j in range(W - 1):
                a, b, c, d = g0[j], g0[j + 1], g1[j], g1[j + 1]
                if a == d and b == c and a != b:
                    g0[j] = g0[j + 1] = g1[j] = g1[j + 1] = 1
                    changed = True
    # directed boundary edges, region on the left; vertex (j, i) is the corner at x0+j*cell, y0+i*cell
    nxt = {}
    for i in range(H):
        for j in range(W):
            if not grid[i][j]:
                continue
            if i == 0 or not grid[i - 1][j]:
                nxt[(j, i)] = (j + 1, i)
            if j == W - 1 or not grid[i][j + 1]:
                nxt[(j + 1, i)] = (j + 1, i + 1)
            if i == H - 1 or not grid[i + 1][j]:
                nxt[(j + 1, i + 1)] = (j, i + 1)
            if j == 0 or not grid[i][j - 1]:
                nxt[(j, i + 1)] = (j, i)
    if not nxt:
        raise ValueError("empty buffer")
    start = min(nxt)
    ring = [start]
    v = nxt[start]
    while v != start:
        ring.append(v)
        v = nxt[v]
        if len(ring) > len(nxt):
            raise ValueError("outline does not close")
    # midpoints of the cell edges (in half-cell units) cut the staircase corners, as marching
    # squares would; then drop collinear vertices
    n = len(ring)
    mid = [(ring[k][0] + ring[(k + 1) % n][0], ring[k][1] + ring[(k + 1) % n][1]) for k in range(n)]
    out = []
    for k in range(n):
        p, c, s = mid[k - 1], mid[k], mid[(k + 1) % n]
        if (c[0] - p[0]) * (s[1] - c[1]) - (c[1] - p[1]) * (s[0] - c[0]) != 0:
            out.append(c)
    return [(x0 + j * cell / 2, y0 + i * cell / 2) for (j, i) in out]


def dist_to_polyline(p, pl):
    return min(seg_dist(p, pl[i], pl[i + 1]) for i in range(len(pl) - 1)) if len(pl) > 1 else math.dist(p, pl[0])
