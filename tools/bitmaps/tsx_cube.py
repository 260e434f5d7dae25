"""Bitmap 1: the host's generic extension picture, a brown cube in
three-quarter view with the letters t, S and X on its visible faces."""

import math

from raster import Parallelogram, mix, polyline_distance, segment_distance

BACKGROUND = (192, 192, 192)
OUTLINE = (58, 32, 14)
TOP, LEFT, RIGHT = (214, 160, 98), (170, 108, 54), (122, 72, 34)
EDGE_LIGHT = (240, 204, 150)
INK_DARK, INK_LIGHT = (86, 46, 18), (252, 236, 196)

# Corners: top, left, front, right of the upper face; the lower corners lie
# HEIGHT below. Edges run at the 2:1 slope of pixel-art isometry.
T, L, F, R = (17.0, 1.5), (2.5, 8.75), (17.0, 16.0), (31.5, 8.75)
HEIGHT = 16.5


def _down(p):
    return (p[0], p[1] + HEIGHT)


LEFT_FACE = Parallelogram(L, (F[0] - L[0], F[1] - L[1]), (0.0, HEIGHT))
RIGHT_FACE = Parallelogram(F, (R[0] - F[0], R[1] - F[1]), (0.0, HEIGHT))
SILHOUETTE = [T, R, _down(R), _down(F), _down(L), L, T]
INNER_EDGES = [(L, F), (F, R), (F, _down(F))]


def _arc(cx, cy, rx, ry, start, end, steps=10):
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start + (end - start) * k / steps for k in range(steps + 1))]


# Glyph strokes in a unit box (x right, y down).
GLYPH_T = [[(0.42, 0.02), (0.42, 0.78)] + _arc(0.62, 0.78, 0.20, 0.20, 180, 90, 4)[1:],
           [(0.16, 0.30), (0.76, 0.30)]]
GLYPH_S = [_arc(0.5, 0.27, 0.34, 0.25, -30, -270, 12) + _arc(0.5, 0.73, 0.34, 0.25, -90, 150, 12)]
GLYPH_X = [[(0.1, 0.0), (0.9, 1.0)], [(0.9, 0.0), (0.1, 1.0)]]


def _letter_on_face(face, glyph, box):
    """Strokes of a glyph placed in box (u0, v0, u1, v1) of a face, in screen space."""
    u0, v0, u1, v1 = box
    return [[face.to_screen(u0 + x * (u1 - u0), v0 + y * (v1 - v0)) for x, y in stroke]
            for stroke in glyph]


def _letter_upright(glyph, centre, width, height):
    """Strokes of a glyph lying on the upper face, turned to face the viewer."""
    cx, cy = centre
    return [[(cx + (x - 0.5) * width, cy + (y - 0.5) * height) for x, y in stroke]
            for stroke in glyph]


LETTERS = [
    (LEFT_FACE, _letter_on_face(LEFT_FACE, GLYPH_T, (0.24, 0.16, 0.76, 0.82)), INK_LIGHT, 1.15),
    (None, _letter_upright(GLYPH_S, (17.0, 8.75), 9.0, 8.0), INK_DARK, 0.95),
    (RIGHT_FACE, _letter_on_face(RIGHT_FACE, GLYPH_X, (0.26, 0.2, 0.74, 0.8)), INK_LIGHT, 1.05),
]


def _face_colour(x, y):
    if LEFT_FACE.contains(x, y):
        return mix(LEFT, (0, 0, 0), 0.18 * LEFT_FACE.to_face(x, y)[1]), LEFT_FACE
    if RIGHT_FACE.contains(x, y):
        return mix(RIGHT, (0, 0, 0), 0.18 * RIGHT_FACE.to_face(x, y)[1]), RIGHT_FACE
    # Upper face: the rhombus T L F R.
    if abs(x - 17.0) / 14.5 + abs(y - 8.75) / 7.25 <= 1.0:
        return TOP, None
    return None, None


def scene(x, y):
    p = (x, y)
    if polyline_distance(p, SILHOUETTE) <= 0.7:
        return OUTLINE
    colour, face = _face_colour(x, y)
    if colour is None:
        return BACKGROUND
    if any(segment_distance(p, a, b) <= 0.45 for a, b in INNER_EDGES):
        return EDGE_LIGHT
    for letter_face, strokes, ink, half_width in LETTERS:
        if letter_face is face and min(polyline_distance(p, s) for s in strokes) <= half_width:
            return ink
    return colour
