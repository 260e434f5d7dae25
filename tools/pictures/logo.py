"""The help window's 133 x 100 logo, on the banner's black: the name
"Vornasheen" in rounded strokes lit from above, three of its letters
dripping into a pool of the tool's teal, with a soft glow behind."""

import math

from lettering import layout
from raster import mix, segment_distance
from shapes import capsule, circle, clamp01, ellipse, smooth_union

WIDTH, HEIGHT = 133, 100
BLACK = (0, 0, 0)
STROKE = 3.6
BASELINE = 50.0
TOP_COLOUR, MID_COLOUR, LOW_COLOUR = (236, 255, 252), (70, 210, 204), (0, 128, 128)
GLOW = (0, 150, 150)
SHINE = (255, 255, 255)
SHADE = (0, 70, 74)

_strokes, _starts, _right = layout('Vornasheen', 0.0, BASELINE, 1.1)
_shift = (WIDTH - _right) / 2
STROKES = [[(x + _shift, y) for x, y in line] for line in _strokes]
STARTS = [x + _shift for x in _starts]

# Drips from the stem of r, the right leg of h and the bottom of the last e:
# (x, length, drop radius). The long one reaches the pool.
DRIPS = [(STARTS[2], 27.5, 2.4), (STARTS[6] + 10.0, 15.0, 2.1), (STARTS[8] + 5.2, 8.0, 1.7)]
POOL = (WIDTH / 2, 80.0, 54.0, 4.2)         # centre x, y, half width, half height
REACH = 12.0           # beyond this the glow is black; farther distances are not needed
CELL = 4


def _segment_cells():
    """For every CELL x CELL square of the picture, the stroke segments that
    come within REACH of it, so that a point is only measured against those."""
    segments = [seg for line in STROKES for seg in zip(line, line[1:])]
    cells = {}
    for cy in range(0, HEIGHT, CELL):
        for cx in range(0, WIDTH, CELL):
            centre = (cx + CELL / 2, cy + CELL / 2)
            cells[(cx // CELL, cy // CELL)] = [
                seg for seg in segments if segment_distance(centre, *seg) < REACH + CELL]
    return cells


CELLS = _segment_cells()


def _stroke_distance(x, y):
    near = CELLS.get((int(x) // CELL, int(y) // CELL), [])
    return min((segment_distance((x, y), a, b) for a, b in near), default=REACH)


def _letters(x, y):
    d = _stroke_distance(x, y) - STROKE / 2
    for dx, length, radius in DRIPS:
        drip = capsule(x, y, (dx, BASELINE - 1.0), (dx, BASELINE + length), 1.0 + 0.25 * radius)
        drop = circle(x, y, dx, BASELINE + length, radius)
        d = smooth_union(d, smooth_union(drip, drop, 1.5), 1.6)
    return d


def _pool(x, y):
    return ellipse(x, y, *POOL)


def _field(x, y):
    return min(_letters(x, y), _pool(x, y))


def _fill(x, y):
    if y < BASELINE:
        t = clamp01((y - (BASELINE - 24.0)) / 24.0)
        return mix(TOP_COLOUR, MID_COLOUR, t)
    return mix(MID_COLOUR, LOW_COLOUR, clamp01((y - BASELINE) / 22.0))


def scene(x, y):
    d = _field(x, y)
    if d > 0:
        return mix(BLACK, GLOW, 0.45 * math.exp(-d / 2.2))
    colour = _fill(x, y)
    if _pool(x, y) <= 0 and _letters(x, y) > 0:
        # The pool: a flat teal surface with a light rim along its far edge.
        rim = clamp01(1.0 - (y - (POOL[1] - POOL[3])) / 2.0)
        return mix(mix(LOW_COLOUR, (0, 96, 100), clamp01((y - POOL[1]) / POOL[3])), SHINE, 0.45 * rim)
    # Bevel: brighter where the edge faces up and left, darker down and right.
    e = 0.25
    gx = _field(x + e, y) - _field(x - e, y)
    gy = _field(x, y + e) - _field(x, y - e)
    g = math.hypot(gx, gy) or 1.0
    facing = (-gx * -0.5 + -gy * -0.85) / g          # outward normal against the light
    edge = clamp01(1.0 + d / 1.3)
    if facing > 0:
        return mix(colour, SHINE, 0.55 * facing * edge)
    return mix(colour, SHADE, -0.5 * facing * edge)
