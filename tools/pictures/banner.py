"""The help window's 100 x 99 banner picture, on the banner's black: the
melted shape of the illustration (melt_mesh) rendered shaded in the tool's
teal, its quads drawn on the surface, inside the faint cage it came from."""

from canvas import Canvas
from melt_mesh import box_cage, melt
from raster import mix
from shaded_mesh import render_mesh
from view import Camera

WIDTH, HEIGHT = 100, 99
BLACK = (0, 0, 0)
RAMP = [(0.0, (0, 34, 40)), (0.3, (0, 88, 92)), (0.55, (0, 128, 128)),
        (0.8, (40, 176, 170)), (1.0, (160, 236, 228))]
GRID = ((200, 250, 244), 0.55, 0.42)
CAGE_INK = (236, 170, 90)
LIGHT = (-0.45, 0.65, 0.62)
HALF = (-0.22, 0.33, 0.92)   # halfway between the light and the viewer

CAMERA = Camera(32, 22, 23.0, (50.0, 66.0))


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _ramp(t):
    for (t0, c0), (t1, c1) in zip(RAMP, RAMP[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return RAMP[-1][1]


def _shade(n):
    diffuse = max(0.0, _dot(n, LIGHT))
    specular = max(0.0, _dot(n, HALF)) ** 28
    colour = _ramp(min(1.0, 0.1 + 0.9 * diffuse))
    return tuple(min(255.0, c + 150 * specular) for c in colour)


def pixels():
    cage_points, cage_faces = box_cage()
    points, faces = melt(cage_points, cage_faces, divisions=2, passes=3, tension_percent=0)
    picture, covered = render_mesh(points, faces, CAMERA, WIDTH, HEIGHT, _shade, BLACK, GRID)
    # The cage around it: its hidden edges only where the shape does not
    # cover them, its visible ones faintly over the shape.
    front, back = CAMERA.split_edges(cage_points, cage_faces)
    behind, before = Canvas(WIDTH, HEIGHT), Canvas(WIDTH, HEIGHT)
    behind.lines(back, CAGE_INK, 0.9, 0.45)
    before.lines(front, CAGE_INK, 1.0, 0.45)
    out = []
    for row, cover, back_row, front_row in zip(picture, covered, behind.rgba(), before.rgba()):
        line = []
        for p, c, b, f in zip(row, cover, back_row, front_row):
            p = mix(p, b[:3], b[3] / 255 * (1 - c))
            line.append(tuple(round(v) for v in mix(p, f[:3], f[3] / 255)))
        out.append(line)
    return out
