"""A straight-alpha RGBA canvas that antialiased lines are painted onto one by
one, for pictures made of many strokes (a per-pixel scene function would test
every stroke at every pixel). Pixel (i, j) covers [i, i+1) x [j, j+1)."""

import math

from raster import segment_distance


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * width for _ in range(height)]

    def paint(self, i, j, colour, alpha):
        """Composites colour with the given opacity over pixel (i, j)."""
        r, g, b, a = self.pixels[j][i]
        out = alpha + a * (1 - alpha)
        if out <= 0:
            return
        mixed = tuple((c * alpha + old * a * (1 - alpha)) / out for c, old in zip(colour, (r, g, b)))
        self.pixels[j][i] = mixed + (out,)

    def lines(self, segments, colour, width, opacity=1.0):
        """Segments with round ends, painted as one layer: where they meet or
        cross, the strongest coverage counts, so joints do not darken.
        Coverage falls off over one pixel."""
        half = width / 2
        coverage = {}
        for p, q in segments:
            x0 = max(0, int(math.floor(min(p[0], q[0]) - half - 1)))
            x1 = min(self.width - 1, int(math.ceil(max(p[0], q[0]) + half + 1)))
            y0 = max(0, int(math.floor(min(p[1], q[1]) - half - 1)))
            y1 = min(self.height - 1, int(math.ceil(max(p[1], q[1]) + half + 1)))
            for j in range(y0, y1 + 1):
                for i in range(x0, x1 + 1):
                    c = half + 0.5 - segment_distance((i + 0.5, j + 0.5), p, q)
                    if c > coverage.get((i, j), 0.0):
                        coverage[(i, j)] = min(1.0, c)
        for (i, j), c in coverage.items():
            self.paint(i, j, colour, c * opacity)

    def fills(self, polygons, colour, opacity=1.0, samples=4):
        """Polygons that tile a surface, painted as one layer: coverages add
        up, so shared edges leave no seam."""
        coverage = {}
        step = 1.0 / samples
        for polygon in polygons:
            xs, ys = [p[0] for p in polygon], [p[1] for p in polygon]
            for j in range(max(0, int(min(ys))), min(self.height, int(max(ys)) + 1)):
                for i in range(max(0, int(min(xs))), min(self.width, int(max(xs)) + 1)):
                    inside = sum(_contains(polygon, i + (sx + 0.5) * step, j + (sy + 0.5) * step)
                                 for sy in range(samples) for sx in range(samples))
                    if inside:
                        coverage[(i, j)] = coverage.get((i, j), 0.0) + inside / samples ** 2
        for (i, j), c in coverage.items():
            self.paint(i, j, colour, min(1.0, c) * opacity)

    def rgba(self):
        """Rows of (r, g, b, a) with a in 0..255, as raster.render_rgba gives."""
        return [[tuple(min(255, max(0, round(c))) for c in (r, g, b)) + (round(255 * a),)
                 for r, g, b, a in row] for row in self.pixels]


def _contains(polygon, x, y):
    inside = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside
