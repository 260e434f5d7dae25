"""Renders a quad mesh shaded, with its quad edges drawn on the surface:
triangles rasterised with a depth buffer at several samples per pixel,
smooth normals, then each pixel the average of its samples."""

import math

from raster import mix, segment_distance


def _sub(a, b):
    return [a[k] - b[k] for k in range(3)]


def _normalise(v):
    n = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / n for c in v]


def _vertex_normals(view_points, faces):
    normals = [[0.0, 0.0, 0.0] for _ in view_points]
    for face in faces:
        a, b, c = (view_points[i] for i in face[:3])
        u, v = _sub(b, a), _sub(c, a)
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        for i in face:
            normals[i] = [normals[i][k] + n[k] for k in range(3)]
    return [_normalise(n) for n in normals]


def render_mesh(points, faces, camera, width, height, shade, background, grid, samples=4):
    """shade(normal) gives a surface colour; grid is (colour, opacity, half
    width in pixels) for the quad edges. Returns the pixels and, per pixel,
    the share of it that the mesh covers."""
    screen = [camera.to_screen(p) for p in points]
    normals = _vertex_normals([camera.to_view(p) for p in points], faces)
    depth = {}
    for face in faces:
        if not camera.faces_viewer(points, face):
            continue
        outline = [screen[i][:2] for i in face]
        for tri in ((face[0], face[1], face[2]), (face[0], face[2], face[3])):
            (x0, y0, z0), (x1, y1, z1), (x2, y2, z2) = (screen[i] for i in tri)
            det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0)
            if det == 0:
                continue
            i0 = max(0, int(min(x0, x1, x2) * samples))
            i1 = min(width * samples - 1, int(max(x0, x1, x2) * samples) + 1)
            j0 = max(0, int(min(y0, y1, y2) * samples))
            j1 = min(height * samples - 1, int(max(y0, y1, y2) * samples) + 1)
            for j in range(j0, j1 + 1):
                y = (j + 0.5) / samples
                for i in range(i0, i1 + 1):
                    x = (i + 0.5) / samples
                    b1 = ((x - x0) * (y2 - y0) - (x2 - x0) * (y - y0)) / det
                    b2 = ((x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)) / det
                    b0 = 1.0 - b1 - b2
                    if min(b0, b1, b2) < 0:
                        continue
                    z = b0 * z0 + b1 * z1 + b2 * z2
                    if (i, j) in depth and depth[(i, j)][0] >= z:
                        continue
                    n = _normalise([b0 * normals[tri[0]][k] + b1 * normals[tri[1]][k] + b2 * normals[tri[2]][k]
                                    for k in range(3)])
                    edge = min(segment_distance((x, y), a, b) for a, b in zip(outline, outline[1:] + outline[:1]))
                    depth[(i, j)] = (z, n, edge)
    grid_colour, grid_opacity, grid_half = grid
    pixels, coverage = [], []
    for j in range(height):
        row, covered = [], []
        for i in range(width):
            acc, hits = [0.0, 0.0, 0.0], 0
            for sj in range(samples):
                for si in range(samples):
                    hit = depth.get((i * samples + si, j * samples + sj))
                    if hit is None:
                        c = background
                    else:
                        _, n, edge = hit
                        hits += 1
                        c = shade(n)
                        if edge < grid_half:
                            c = mix(c, grid_colour, grid_opacity)
                    for k in range(3):
                        acc[k] += c[k]
            row.append(tuple(min(255, max(0, round(a / samples ** 2))) for a in acc))
            covered.append(hits / samples ** 2)
        pixels.append(row)
        coverage.append(covered)
    return pixels, coverage
