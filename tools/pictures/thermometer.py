"""The tool window's 48 x 179 thermometer, on the window's teal: a glass tube
with a scale over a round bulb of red. The tube's inner channel is exactly
where the progress meter lies when the picture is placed at (18, 40) and the
meter at (36, 66) of their panel (x 18..31, y 26..119 here), and plain teal,
so that the meter's unlit segments vanish into it and its lit ones continue
the red column that rises from the bulb. The bulb is centred under the Melt
caption (y 142..170 here)."""

import math

from raster import mix
from shapes import capsule, circle, clamp01, smooth_union

WIDTH, HEIGHT = 48, 179
TEAL = (0, 128, 128)
RED = (168, 0, 0)                       # the meter's lit colour

AXIS_X = 24.5                           # centre of the channel x 18..31
CHANNEL_TOP, CHANNEL_BOTTOM = 26.0, 119.0
CHANNEL_HALF = 6.5
WALL = 3.2                              # glass thickness around the channel
BULB_CENTRE, BULB_RED, BULB_GLASS = (AXIS_X, 156.0), 14.6, 17.4

GLASS = mix(TEAL, (214, 255, 250), 0.42)
GLASS_SHINE = (236, 255, 252)
GLASS_EDGE = (0, 70, 74)
SCALE = (206, 242, 236)
RED_DARK, RED_LIGHT = (86, 0, 0), (255, 120, 104)


def _glass_distance(x, y):
    tube = capsule(x, y, (AXIS_X, CHANNEL_TOP), (AXIS_X, BULB_CENTRE[1]), CHANNEL_HALF + WALL)
    return smooth_union(tube, circle(x, y, *BULB_CENTRE, BULB_GLASS), 4.0)


def _red_distance(x, y):
    column = max(abs(x - AXIS_X) - CHANNEL_HALF, CHANNEL_BOTTOM - y, y - BULB_CENTRE[1])
    return smooth_union(column, circle(x, y, *BULB_CENTRE, BULB_RED), 3.0)


def _scale_mark(x, y):
    """Marks level with the meter's separators, where one segment ends and the
    next begins (its bands split the 93 rows as the meter does), longer at 0,
    50 and 100 %."""
    left = AXIS_X + CHANNEL_HALF + WALL + 1.5
    if x < left:
        return False
    height = int(CHANNEL_BOTTOM - CHANNEL_TOP)
    for k in range(11):
        row = int(CHANNEL_BOTTOM) - (2 * k * height + 10) // 20
        length = 6.5 if k % 5 == 0 else 3.5
        if int(y) == row and x < left + length:
            return True
    return False


def _red(x, y):
    """Flat meter red in the column; a lit sphere in the bulb."""
    bx, by = BULB_CENTRE
    r = math.hypot(x - bx, y - by)
    if y < by - BULB_RED + 2.5 or r > BULB_RED + 0.5:
        return RED
    nx, ny = (x - bx) / BULB_RED, (y - by) / BULB_RED
    nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
    light = -0.45 * nx - 0.5 * ny + 0.74 * nz           # from the upper left, in front
    colour = mix(RED_DARK, RED, clamp01(light / 0.74))
    highlight = clamp01((light - 0.86) / 0.12)
    return mix(colour, RED_LIGHT, highlight)


def scene(x, y):
    red = _red_distance(x, y)
    if red <= 0:
        return _red(x, y)
    glass = _glass_distance(x, y)
    inner = abs(x - AXIS_X) <= CHANNEL_HALF and CHANNEL_TOP <= y < CHANNEL_BOTTOM
    if inner or circle(x, y, AXIS_X, CHANNEL_TOP, CHANNEL_HALF) <= 0:
        return TEAL
    if glass > 0:
        return SCALE if _scale_mark(x, y) else TEAL
    if glass > -0.9:
        return GLASS_EDGE
    colour = GLASS
    # A streak of light down the left of the glass.
    if x < AXIS_X:
        streak = clamp01(1.0 - abs(x - (AXIS_X - CHANNEL_HALF - WALL * 0.45)) / 0.9)
        if y < BULB_CENTRE[1] - BULB_RED:
            colour = mix(colour, GLASS_SHINE, 0.8 * streak)
    return colour
