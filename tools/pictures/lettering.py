"""Stroke letters for the logo: each glyph is a list of polylines along the
centre of its strokes, in pixels from its origin at the left end of the
baseline, y growing downwards. Only the letters of the name are drawn."""

import math

X_HEIGHT, ASCENDER = 16.0, 24.0


def _arc(cx, cy, rx, ry, start, end, steps=16):
    """Angles in degrees, 90 pointing up."""
    return [(cx + rx * math.cos(math.radians(a)), cy - ry * math.sin(math.radians(a)))
            for a in (start + (end - start) * k / steps for k in range(steps + 1))]


def _bowl(cx, rx):
    return _arc(cx, -X_HEIGHT / 2, rx, X_HEIGHT / 2 - 1.4, 0, 360, 32)


def _arch(left, right):
    """The shoulder of n and h: up from the stem and down into the right leg."""
    cx, rx = (left + right) / 2, (right - left) / 2
    return _arc(cx, -9.5, rx, X_HEIGHT - 9.5 - 1.4, 180, 0, 16) + [(right, 0.0)]


# glyph: (advance, strokes)
GLYPHS = {
    'V': (15.5, [[(0.0, -ASCENDER + 1.4), (7.2, 0.0), (14.4, -ASCENDER + 1.4)]]),
    'o': (12.0, [_bowl(5.6, 4.8)]),
    'r': (8.0, [[(0.0, -X_HEIGHT + 1.4), (0.0, 0.0)], _arc(6.6, -7.6, 6.6, 7.0, 180, 100, 8)]),
    'n': (11.6, [[(0.0, -X_HEIGHT + 1.4), (0.0, 0.0)], _arch(0.0, 10.0)]),
    'a': (11.8, [_bowl(4.9, 4.6), [(9.9, -X_HEIGHT + 1.4), (9.9, 0.0)]]),
    's': (10.0, [_arc(4.6, -11.2, 3.9, 3.4, 35, 270, 14) + _arc(4.6, -4.4, 4.2, 3.4, 90, -150, 14)[1:]]),
    'h': (11.6, [[(0.0, -ASCENDER + 1.4), (0.0, 0.0)], _arch(0.0, 10.0)]),
    'e': (11.8, [[(0.5, -8.2), (9.8, -8.2)] + _arc(5.2, -8.0, 4.9, 6.6, 0, 310, 28)]),
}


def layout(text, left, baseline, spacing):
    """The strokes of a line of text in picture coordinates, and where each
    letter starts."""
    strokes, starts, x = [], [], left
    for ch in text:
        advance, glyph = GLYPHS[ch]
        starts.append(x)
        strokes += [[(x + px, baseline + py) for px, py in line] for line in glyph]
        x += advance + spacing
    return strokes, starts, x - spacing
