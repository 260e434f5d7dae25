"""The slider's thumb (8 x 8: a small silver knob with an engraved grip line
across its middle) and ruler tick (6 x 5: a short embossed bar), both drawn
for the teal panel and transparent around their shapes."""

from raster import mix
from shapes import clamp01, rounded_box

THUMB_WIDTH = THUMB_HEIGHT = 8
TICK_WIDTH, TICK_HEIGHT = 6, 5

OUTLINE = (18, 40, 40)
METAL_TOP, METAL_BOTTOM = (250, 252, 248), (140, 156, 154)
GRIP_DARK, GRIP_LIGHT = (70, 86, 86), (255, 255, 255)


def thumb(x, y):
    d = rounded_box(x, y, 0.0, 0.0, 8.0, 8.0, 1.6)
    if d > 0:
        return None
    if d > -1.0:
        return OUTLINE + (1.0,)
    body = mix(METAL_TOP, METAL_BOTTOM, clamp01((y - 1.0) / 6.0))
    if 2.0 <= x < 6.0:
        if 3.0 <= y < 4.0:
            return GRIP_DARK + (1.0,)
        if 4.0 <= y < 5.0:
            return GRIP_LIGHT + (1.0,)
    return body + (1.0,)


TICK_LIGHT, TICK_SHADOW = (196, 238, 232), (0, 64, 66)


def tick(x, y):
    light = rounded_box(x, y, 0.0, 1.0, 6.0, 3.0, 1.0)
    shadow = rounded_box(x, y, 0.0, 2.0, 6.0, 4.0, 1.0)
    if light <= 0:
        return TICK_LIGHT + (clamp01(0.5 - light),)
    if shadow <= 0:
        return TICK_SHADOW + (clamp01(0.5 - shadow) * 0.9,)
    return None
