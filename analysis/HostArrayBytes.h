// The memory a polyhedron's arrays take in the replacement host, counted in
// the records of its 32-bit build, the one whose address space limits a run:
// the vertex array (12 bytes a Vec3f), the texture-coordinate array (8 a
// UV2f), the face pointer array (4 a pointer), the face records (28 each: the
// 24 of the FaceRecord that extensions see and the host's 4 behind it) and
// the corner arrays (16 a CornerRecord). Not counted: the allocator's own
// overhead, the material table and the scene's record of the object.
#pragma once

#include <cstdint>

struct HostArrayBytes {
    std::uint64_t vertices = 0;
    std::uint64_t uvs = 0;
    std::uint64_t facePointers = 0;
    std::uint64_t faces = 0;
    std::uint64_t corners = 0;

    std::uint64_t Total() const { return vertices + uvs + facePointers + faces + corners; }
};

// A polyhedron that holds exactly its records: the host's own copy of a mesh,
// and the copy that each smoothing pass makes. corners is the sum of the
// faces' corner counts.
HostArrayBytes ExactArrayBytes(std::uint64_t vertices, std::uint64_t uvs, std::uint64_t faces, std::uint64_t corners);

// The subdivision's result as the extension allocates it: one vertex record
// more than the vertex count, and room for five corners in every quad.
HostArrayBytes DividedArrayBytes(std::uint64_t vertices, std::uint64_t uvs, std::uint64_t quads);
