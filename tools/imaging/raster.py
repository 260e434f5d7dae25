"""Antialiased rendering of a picture described as colour = scene(x, y), plus
the 2-D geometry the pictures are drawn with. Pixel (i, j) covers
[i, i+1) x [j, j+1); y grows downwards."""

import math


def render(scene, width, height, samples=6):
    pixels = []
    for j in range(height):
        row = []
        for i in range(width):
            acc = [0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = scene(i + (sx + 0.5) / samples, j + (sy + 0.5) / samples)
                    for k in range(3):
                        acc[k] += c[k]
            n = samples * samples
            row.append(tuple(min(255, max(0, round(a / n))) for a in acc))
        pixels.append(row)
    return pixels


def render_rgba(scene, width, height, samples=6):
    """Like render, for a scene that returns (r, g, b, coverage) or None where
    nothing is drawn. Returns rows of (r, g, b, a) with straight alpha 0..255:
    colours are averaged weighted by coverage, so edges keep their colour."""
    pixels = []
    n = samples * samples
    for j in range(height):
        row = []
        for i in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = scene(i + (sx + 0.5) / samples, j + (sy + 0.5) / samples)
                    if c is not None:
                        r, g, b, a = c
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
            alpha = round(255 * acc[3] / n)
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(min(255, max(0, round(v / acc[3]))) for v in acc[:3]) + (alpha,))
        pixels.append(row)
    return pixels


def over(pixels, background):
    """Flattens straight-alpha pixels onto a plain colour."""
    return [[tuple(round(bg + (c - bg) * p[3] / 255) for c, bg in zip(p[:3], background))
             for p in row] for row in pixels]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def segment_distance(p, a, b):
    ax, ay = p[0] - a[0], p[1] - a[1]
    bx, by = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, (ax * bx + ay * by) / (bx * bx + by * by)))
    return math.hypot(ax - bx * t, ay - by * t)


def polyline_distance(p, points):
    return min(segment_distance(p, a, b) for a, b in zip(points, points[1:]))


class Parallelogram:
    """A face given by a corner and its two edge vectors; maps between screen
    points and face coordinates (u, v) in [0, 1]^2."""

    def __init__(self, origin, u_edge, v_edge):
        self.o, self.u, self.v = origin, u_edge, v_edge
        self.det = u_edge[0] * v_edge[1] - u_edge[1] * v_edge[0]

    def to_face(self, x, y):
        dx, dy = x - self.o[0], y - self.o[1]
        return ((dx * self.v[1] - dy * self.v[0]) / self.det,
                (self.u[0] * dy - self.u[1] * dx) / self.det)

    def contains(self, x, y):
        u, v = self.to_face(x, y)
        return 0.0 <= u <= 1.0 and 0.0 <= v <= 1.0

    def to_screen(self, u, v):
        return (self.o[0] + u * self.u[0] + v * self.v[0],
                self.o[1] + u * self.u[1] + v * self.v[1])


def median_cut(pixels, limit=256):
    """Reduces a picture to at most `limit` colours; returns (palette, indices)
    with the palette ordered by first appearance."""
    counts = {}
    for row in pixels:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    boxes = [list(counts)]
    while len(boxes) < limit and sum(len(b) for b in boxes) > len(boxes):
        box = max((b for b in boxes if len(b) > 1),
                  key=lambda b: max(max(c[k] for c in b) - min(c[k] for c in b) for k in range(3)))
        axis = max(range(3), key=lambda k: max(c[k] for c in box) - min(c[k] for c in box))
        box.sort(key=lambda c: c[axis])
        half = len(box) // 2
        boxes.remove(box)
        boxes += [box[:half], box[half:]]
    mapping = {}
    for box in boxes:
        weight = sum(counts[c] for c in box)
        mean = tuple(round(sum(c[k] * counts[c] for c in box) / weight) for k in range(3))
        for c in box:
            mapping[c] = mean
    palette, index_of, indices = [], {}, []
    for row in pixels:
        out = []
        for c in row:
            m = mapping[c]
            if m not in index_of:
                index_of[m] = len(palette)
                palette.append(m)
            out.append(index_of[m])
        indices.append(out)
    return palette, indices
