"""An orthographic camera for the mesh pictures: turns the model about the
vertical axis, tilts it towards the viewer and maps it onto the picture."""

import math

from melt_mesh import edges


class Camera:
    def __init__(self, yaw_degrees, pitch_degrees, scale, centre):
        self.cy, self.sy = math.cos(math.radians(yaw_degrees)), math.sin(math.radians(yaw_degrees))
        self.cp, self.sp = math.cos(math.radians(pitch_degrees)), math.sin(math.radians(pitch_degrees))
        self.scale, self.centre = scale, centre

    def to_view(self, p):
        """Model point to view space: x right, y up, z towards the viewer."""
        x, y, z = p
        x, z = self.cy * x + self.sy * z, -self.sy * x + self.cy * z
        y, z = self.cp * y - self.sp * z, self.sp * y + self.cp * z
        return x, y, z

    def to_screen(self, p):
        """Model point to (picture x, picture y, depth towards the viewer)."""
        x, y, z = self.to_view(p)
        return self.centre[0] + x * self.scale, self.centre[1] - y * self.scale, z

    def faces_viewer(self, points, face):
        """Whether a face wound outwards turns its front to the viewer."""
        a, b, c = (self.to_view(points[i]) for i in face[:3])
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        return u[0] * v[1] - u[1] * v[0] > 0

    def split_edges(self, points, faces):
        """(front, back): the edges of faces turned to the viewer, and the
        others, each as a pair of picture points."""
        front = set(edges([f for f in faces if self.faces_viewer(points, f)]))
        screen = [self.to_screen(p)[:2] for p in points]
        back = [e for e in edges(faces) if e not in front]
        return ([(screen[a], screen[b]) for a, b in front], [(screen[a], screen[b]) for a, b in back])
