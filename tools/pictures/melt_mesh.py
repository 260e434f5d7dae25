"""The tool's own operation on a small mesh, for the pictures that show it:
quad subdivision (every n-gon becomes n quads of corner, next edge midpoint,
centroid and previous edge midpoint, shared points merged) and the smoothing
pass that moves every vertex to the tension-weighted average of itself and
its edge neighbours. Plain floats; the pictures need the shape, not the
extension's exact roundings."""

import math


def box_cage():
    """The coarse cage: a cube with a narrow neck pulled up from its top face,
    widening into a head, so that the melted result reads as a rounded body
    with a head rather than as a plain egg."""
    vertices = [(x, y, z) for y in (-1.0, 1.0) for z in (-1.0, 1.0) for x in (-1.0, 1.0)]
    # Index = 4 * (y > 0) + 2 * (z > 0) + (x > 0); faces wind outwards.
    faces = [[0, 1, 3, 2], [0, 4, 5, 1], [1, 5, 7, 3], [3, 7, 6, 2], [2, 6, 4, 0]]
    ring = [4, 5, 7, 6]     # the open top, in the order that winds the new sides outwards
    for height, size in ((1.55, 0.42), (2.2, 0.8), (2.75, 0.62)):
        base = len(vertices)
        vertices += [(math.copysign(size, vertices[i][0]), height, math.copysign(size, vertices[i][2]))
                     for i in ring]
        top = [base + k for k in range(4)]
        faces += [[ring[k], top[k], top[(k + 1) % 4], ring[(k + 1) % 4]] for k in range(4)]
        ring = top
    faces.append(ring[::-1])
    return vertices, faces


def quad_divide(vertices, faces):
    points = list(vertices)
    index = {}

    def point(key, position):
        if key not in index:
            index[key] = len(points)
            points.append(position)
        return index[key]

    quads = []
    for number, face in enumerate(faces):
        n = len(face)
        centroid = point(('face', number), tuple(sum(vertices[i][k] for i in face) / n for k in range(3)))
        mids = [point(('edge', frozenset((face[c], face[(c + 1) % n]))),
                      tuple((vertices[face[c]][k] + vertices[face[(c + 1) % n]][k]) / 2 for k in range(3)))
                for c in range(n)]
        quads += [[face[c], mids[c], centroid, mids[c - 1]] for c in range(n)]
    return points, quads


def edges(faces):
    """Every edge once, as a pair of vertex indices in a fixed order."""
    found = set()
    for face in faces:
        for c in range(len(face)):
            a, b = face[c], face[(c + 1) % len(face)]
            found.add((min(a, b), max(a, b)))
    return sorted(found)


def smooth(vertices, faces, tension_percent):
    weight = tension_percent * 0.1
    ring = [set() for _ in vertices]
    for a, b in edges(faces):
        ring[a].add(b)
        ring[b].add(a)
    return [tuple((weight * v[k] + sum(vertices[j][k] for j in ring[i])) / (weight + len(ring[i]))
                  for k in range(3))
            for i, v in enumerate(vertices)]


def melt(vertices, faces, divisions, passes, tension_percent):
    for _ in range(divisions):
        vertices, faces = quad_divide(vertices, faces)
    for _ in range(passes):
        vertices = smooth(vertices, faces, tension_percent)
    return vertices, faces
