"""The Cancel button's 50 x 20 face: a rounded purple lozenge with a glossy
upper half and a dark rim, transparent outside. The caption is drawn over it
by the button itself."""

from raster import mix
from shapes import clamp01, ellipse, rounded_box

WIDTH, HEIGHT = 50, 20
RADIUS = 7.5
RIM = (48, 8, 70)
TOP, BOTTOM = (176, 96, 214), (86, 28, 128)
GLOSS = (255, 255, 255)


def scene(x, y):
    d = rounded_box(x, y, 0.0, 0.0, WIDTH, HEIGHT, RADIUS)
    if d > 0.5:
        return None
    alpha = clamp01(0.5 - d)
    if d > -1.0:
        return RIM + (alpha,)
    body = mix(TOP, BOTTOM, clamp01((y - 1.0) / (HEIGHT - 2.0)))
    # A soft gloss over the upper half, strongest at its top.
    gloss = clamp01(-ellipse(x, y, WIDTH / 2, 4.5, WIDTH / 2 - 4.0, 4.2) / 2.5)
    body = mix(body, GLOSS, 0.32 * gloss * clamp01((10.0 - y) / 8.0))
    # A thin light bevel just inside the rim at the top.
    if d > -2.0 and y < HEIGHT / 2:
        body = mix(body, GLOSS, 0.35)
    return body + (1.0,)
