/*
 * Feeds a mesh's arrays through one running hash, a byte at a time, so the order of elements
 * counts as much as their values.
 */
#include "host/scene/MeshDigest.h"

#include <cstring>

namespace vornhost {

namespace {

class Fnv1a {
public:
    template <class T>
    void Add(const T& value) {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (unsigned char byte : bytes) hash_ = (hash_ ^ byte) * 0x100000001B3ull;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace

uint64_t MeshDigest(const MeshData& mesh) {
    Fnv1a digest;
    for (const Vec3f& p : mesh.positions) digest.Add(p);
    for (const UV2f& uv : mesh.uvs) digest.Add(uv);
    for (const MeshFace& face : mesh.faces) {
        // Hashed ahead of the corners, so that seven corners split 3 and 4 give other input than 4
        // and 3.
        digest.Add(static_cast<uint32_t>(face.corners.size()));
        for (const MeshCorner& corner : face.corners) digest.Add(corner);
        digest.Add(face.material);
    }
    return digest.value();
}

}  // namespace vornhost
