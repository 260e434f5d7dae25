"""The LED switch's two 12 x 13 pictures: a round red lens in a dark bezel,
lit (bright, glowing core) and unlit (dark red), both with a small specular
highlight at the upper left. Transparent around the bezel."""

from raster import mix
from shapes import circle, clamp01, ellipse

WIDTH, HEIGHT = 12, 13
CX, CY = 6.0, 6.5
BEZEL, LENS = 5.8, 4.6

# (distance from the lens centre as a share of its radius, colour)
LIT = [(0.0, (255, 190, 160)), (0.35, (255, 60, 30)), (0.75, (215, 10, 5)), (1.0, (130, 0, 0))]
UNLIT = [(0.0, (150, 40, 34)), (0.4, (110, 12, 10)), (0.8, (72, 4, 4)), (1.0, (44, 0, 0))]
BEZEL_TOP, BEZEL_BOTTOM = (20, 24, 24), (118, 150, 146)   # recessed: dark above, light below


def _ramp(stops, t):
    for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def scene(lit):
    stops, shine = (LIT, 0.95) if lit else (UNLIT, 0.55)

    def colour(x, y):
        if circle(x, y, CX, CY, BEZEL) > 0:
            return None
        if circle(x, y, CX, CY, LENS) > 0:
            return mix(BEZEL_TOP, BEZEL_BOTTOM, clamp01((y - CY + BEZEL) / (2 * BEZEL))) + (1.0,)
        # The glow centre sits a little above the middle, where the light enters.
        t = clamp01(circle(x, y, CX - 0.3, CY - 0.6, 0.0) / LENS)
        c = _ramp(stops, t)
        spot = clamp01(-ellipse(x, y, 4.5, 4.3, 1.8, 1.25) / 0.9)
        return mix(c, (255, 255, 255), shine * spot) + (1.0,)

    return colour
