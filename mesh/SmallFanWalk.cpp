/*
 * Gathers the ring of a vertex with few faces, using small arrays searched from the start instead
 * of sets. GatherSmallFan drives a Fan forward and, at a border, backward from the start face; Fan
 * keeps the faces met and the ring across both walks. Meeting too many faces ends the walk with
 * -1, and the ring's contents are then not to be used.
 */
#include "mesh/SmallFanWalk.h"

namespace {

int Next(int corner, int n) { return corner + 1 == n ? 0 : corner + 1; }
int Previous(int corner, int n) { return corner == 0 ? n - 1 : corner - 1; }

// The walk's state: the faces met and the ring so far.
struct Fan {
    Fan(const CornerArray& faces, int32_t v, int32_t* ring) : faces(faces), v(v), ring(ring) {}

    const CornerArray& faces;
    int32_t v;
    int32_t* ring;
    int length = 0;
    int32_t met[kSmallFanFaces];
    int metCount = 0;
    bool tooMany = false;

    // A neighbour already in the ring is not appended again; v always is.
    void Append(int32_t neighbour) {
        if (neighbour != v) {
            for (int i = 0; i < length; ++i) {
                if (ring[i] == neighbour) return;
            }
        }
        // At most one entry per face met and one closing entry: 16 + 1 = 17, the room the caller
        // provides.
        ring[length++] = neighbour;
    }

    // Whether the walk goes on into face, which then holds v at corner.
    bool Enter(int32_t face, CornerArray::Face& entered, int& corner, bool& noFace) {
        noFace = face < 0 || face >= faces.Count();
        if (noFace) return false;
        for (int i = 0; i < metCount; ++i) {
            if (met[i] == face) return false;
        }
        // Tested after the search for repeats, so a closed fan of exactly 16 faces still ends
        // normally at its start.
        if (metCount == kSmallFanFaces) {
            tooMany = true;
            return false;
        }
        // Recorded before the search for v, so a face that does not hold v counts towards the
        // limit too.
        met[metCount++] = face;
        const CornerArray::Face record = faces.At(face);
        const int found = record.FirstCornerOf(v);
        if (found < 0) return false;
        entered = record;
        corner = found;
        return true;
    }
};

}  // namespace

int GatherSmallFan(const CornerArray& faces, int32_t v, int32_t startFace, int startCorner, int32_t* ring) {
    Fan fan(faces, v, ring);
    fan.met[fan.metCount++] = startFace;
    const CornerArray::Face start = faces.At(startFace);
    fan.Append(start.Vertex(Next(startCorner, start.count)));

    bool border = false;
    CornerArray::Face face = start;
    int corner = startCorner;
    while (fan.Enter(face.Adjacent(corner), face, corner, border)) {
        fan.Append(face.Vertex(Next(corner, face.count)));
    }
    // Must come before the border test: running out of room leaves border false, and the cut-off
    // ring would pass for a closed one.
    if (fan.tooMany) return -1;
    if (!border) return fan.length;

    CornerArray::Face last = start;
    int lastCorner = startCorner;
    bool noFace;
    face = start;
    corner = startCorner;
    while (fan.Enter(face.Adjacent(Previous(corner, face.count)), face, corner, noFace)) {
        last = face;
        lastCorner = corner;
        fan.Append(last.Vertex(Next(corner, last.count)));
    }
    if (fan.tooMany) return -1;
    // With triangles (v, a, b) and (v, b, c), starting in the first, the walks append a, then b,
    // and this adds c.
    fan.Append(last.Vertex(Previous(lastCorner, last.count)));
    return fan.length;
}
