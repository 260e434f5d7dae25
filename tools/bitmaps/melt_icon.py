"""Bitmap 2: the extension's own icon. A cube cage in three-quarter view with
the rounded, melting shape that the tool makes of it inside, its quad grid
drawn on the surface, in the tool's teal."""

import math

from raster import mix, segment_distance

BACKGROUND = (192, 192, 192)
RAMP = [(0.0, (0, 40, 46)), (0.3, (0, 92, 96)), (0.55, (0, 128, 128)),
        (0.8, (40, 172, 166)), (1.0, (150, 230, 222))]
GRID_LINE = (190, 246, 238)
CAGE = (0, 52, 56)

ROUNDNESS = 2.6      # superellipsoid exponent: 2 is a sphere, large is a cube
GRID = 2             # quads along each cube edge
CAGE_SIZE = 1.13     # half edge of the cage around the unit shape
YAW, PITCH = math.radians(38), math.radians(30)
SCALE, CENTRE = 8.0, (17.0, 16.6)   # pixels per unit; screen point of the origin
LIGHT = (-0.5, 0.8, 0.35)

_l = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _l for c in LIGHT)
VIEW = (0.0, math.sin(PITCH), math.cos(PITCH))
_COS, _SIN = math.cos(YAW), math.sin(YAW)


def _cube_frame(x, y, z):
    return _COS * x - _SIN * z, y, _SIN * x + _COS * z


def _cube_point(u, y, w):
    return _COS * u + _SIN * w, y, -_SIN * u + _COS * w


def _to_world(sx, sy, depth):
    """Screen point and depth towards the viewer, to world coordinates."""
    x, y = (sx - CENTRE[0]) / SCALE, (CENTRE[1] - sy) / SCALE
    c, s = math.cos(PITCH), math.sin(PITCH)
    return (x, c * y + s * depth, c * depth - s * y)


def _to_screen(p):
    """World point to (screen x, screen y, depth towards the viewer)."""
    c, s = math.cos(PITCH), math.sin(PITCH)
    return (CENTRE[0] + p[0] * SCALE, CENTRE[1] - (c * p[1] - s * p[2]) * SCALE,
            s * p[1] + c * p[2])


def _body(x, y, z):
    u, y, w = _cube_frame(x, y, z)
    spread = 1.0 + 0.18 * max(0.0, -y) ** 2     # the lower half sags outwards
    u, w = u / spread, w / spread
    return (abs(u) ** ROUNDNESS + abs(y) ** ROUNDNESS + abs(w) ** ROUNDNESS) ** (1 / ROUNDNESS) - 1.0


# The drop that runs down the right-hand face and out of the cage.
DRIP_AXIS = _cube_point(0.35, 0.0, 0.75)
DRIP_TOP, DRIP_FOOT, DRIP_RADIUS = -0.6, -1.42, 0.24


def _drip(x, y, z):
    axis = math.hypot(x - DRIP_AXIS[0], z - DRIP_AXIS[2])
    t = max(0.0, min(1.0, (DRIP_TOP - y) / (DRIP_TOP - DRIP_FOOT)))
    stem = max(axis - DRIP_RADIUS * (0.6 + 0.3 * t), y - DRIP_TOP, DRIP_FOOT - y)
    drop = math.hypot(axis, y - DRIP_FOOT) - DRIP_RADIUS
    return min(stem, drop)


def _smin(a, b, k):
    h = max(0.0, min(1.0, 0.5 + 0.5 * (b - a) / k))
    return b + (a - b) * h - k * h * (1 - h)


def field(p):
    return _smin(_body(*p), _drip(*p), 0.3)


def _hit(sx, sy):
    """Sphere-traces the ray of a screen point; returns (point, depth)."""
    depth = 3.0
    while depth > -3.0:
        p = _to_world(sx, sy, depth)
        d = field(p)
        if d < 1e-3:
            return p, depth
        depth -= max(0.6 * d, 2e-3)
    return None, None


def _normal(p):
    e = 1e-3
    g = []
    for i in range(3):
        hi = [p[k] + (e if k == i else 0.0) for k in range(3)]
        lo = [p[k] - (e if k == i else 0.0) for k in range(3)]
        g.append(field(hi) - field(lo))
    n = math.sqrt(sum(v * v for v in g)) or 1.0
    return [v / n for v in g]


def _ramp(t):
    for (t0, c0), (t1, c1) in zip(RAMP, RAMP[1:]):
        if t <= t1:
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return RAMP[-1][1]


def _on_grid(p):
    """Whether p lies on an edge of the quads of the cube the shape was
    melted from: p projected radially onto that cube, its face coordinates
    tested."""
    if abs(_body(*p)) > 0.02:
        return False                       # on the drop
    q = _cube_frame(*p)
    m = max(abs(v) for v in q)
    dominant = max(range(3), key=lambda k: abs(q[k]))
    for k in range(3):
        if k != dominant:
            g = (q[k] / m + 1.0) * GRID / 2
            if abs(g - round(g)) < 0.08:
                return True
    return False


def _cage_edges():
    h = CAGE_SIZE
    corners = [(u, y, w) for u in (-h, h) for y in (-h, h) for w in (-h, h)]
    for a in corners:
        for b in corners:
            if a < b and sum(x != y for x, y in zip(a, b)) == 1:
                yield _to_screen(_cube_point(*a)), _to_screen(_cube_point(*b))


CAGE_EDGES = list(_cage_edges())
CAGE_CORNERS = {p for edge in CAGE_EDGES for p in edge}


def _cage_depth(x, y):
    """Depth of the front-most cage edge or corner at (x, y), if any."""
    best = None
    for cx, cy, depth in CAGE_CORNERS:
        if math.hypot(x - cx, y - cy) <= 1.05:
            best = depth if best is None else max(best, depth)
    for a, b in CAGE_EDGES:
        if segment_distance((x, y), a, b) <= 0.5:
            dx, dy = b[0] - a[0], b[1] - a[1]
            t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)))
            depth = a[2] + (b[2] - a[2]) * t
            best = depth if best is None else max(best, depth)
    return best


def _shade(p):
    n = _normal(p)
    diffuse = max(0.0, sum(a * b for a, b in zip(n, LIGHT)))
    half = [a + b for a, b in zip(LIGHT, VIEW)]
    hl = math.sqrt(sum(v * v for v in half))
    specular = max(0.0, sum(a * b / hl for a, b in zip(n, half))) ** 30
    colour = _ramp(min(1.0, 0.12 + 0.88 * diffuse))
    if _on_grid(p):
        colour = mix(colour, GRID_LINE, 0.65)
    return tuple(min(255.0, a + 255 * 0.5 * specular) for a in colour)


def scene(x, y):
    p, depth = _hit(x, y)
    cage = _cage_depth(x, y)
    if cage is not None and (p is None or cage > depth):
        return CAGE
    if p is None:
        return BACKGROUND
    colour = _shade(p)
    # A cage edge behind the shape shows faintly through it.
    return mix(colour, CAGE, 0.18) if cage is not None else colour
