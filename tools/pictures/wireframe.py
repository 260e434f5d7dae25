"""The help window's 327 x 247 illustration, behind the first section of the
help text: the coarse cage on the left, a curved arrow, and on the right what
Melt makes of it (two subdivisions and three smoothing passes at 0 % tension,
computed by melt_mesh), both as wireframes with their hidden edges faint.
Light and thin, so that the black text over it stays readable."""

import math

from canvas import Canvas
from melt_mesh import box_cage, melt
from view import Camera

WIDTH, HEIGHT = 327, 247
CAGE_INK = (150, 104, 52)
MESH_INK = (0, 112, 112)
MESH_FILL = (0, 128, 128)
ARROW_INK = (0, 112, 112)

YAW, PITCH = 32, 22
CAGE_VIEW = Camera(YAW, PITCH, 34.0, (72.0, 150.0))
MESH_VIEW = Camera(YAW, PITCH, 40.0, (250.0, 152.0))


def _arrow(canvas):
    """A shallow arc from the cage to the melted shape, with its head."""
    centre, radius = (163.0, 185.0), 60.0
    arc = [(centre[0] + radius * math.cos(math.radians(a)), centre[1] - radius * math.sin(math.radians(a)))
           for a in range(128, 51, -4)]
    end = arc[-1]
    heading = math.atan2(arc[-1][1] - arc[-2][1], arc[-1][0] - arc[-2][0])
    head = [(end[0] - 9 * math.cos(heading + s * 0.5), end[1] - 9 * math.sin(heading + s * 0.5))
            for s in (-1, 1)]
    canvas.lines(list(zip(arc, arc[1:])) + [(end, head[0]), (end, head[1])], ARROW_INK, 2.2, 0.55)


def pixels():
    canvas = Canvas(WIDTH, HEIGHT)
    cage_points, cage_faces = box_cage()
    mesh_points, mesh_faces = melt(cage_points, cage_faces, divisions=2, passes=3, tension_percent=0)

    front, back = MESH_VIEW.split_edges(mesh_points, mesh_faces)
    canvas.lines(back, MESH_INK, 1.0, 0.16)
    screen = [MESH_VIEW.to_screen(p)[:2] for p in mesh_points]
    canvas.fills([[screen[i] for i in f] for f in mesh_faces if MESH_VIEW.faces_viewer(mesh_points, f)],
                 MESH_FILL, 0.10)
    canvas.lines(front, MESH_INK, 1.0, 0.55)

    front, back = CAGE_VIEW.split_edges(cage_points, cage_faces)
    canvas.lines(back, CAGE_INK, 1.3, 0.28)
    canvas.lines(front, CAGE_INK, 1.5, 0.7)

    _arrow(canvas)
    return canvas.rgba()
