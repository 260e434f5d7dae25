/*
 * Gathers a vertex's neighbours by crossing from face to face. Gather walks forward from the start
 * face and, only when that ends for want of a face, backward from the same start. Both directions
 * share the visited faces and the neighbours found, and Enter decides each step.
 */
#include "mesh/RingWalk.h"

#include "mesh/CornerArray.h"
#include "mesh/RecordFaces.h"

namespace {

int Next(int corner, int n) { return corner + 1 == n ? 0 : corner + 1; }
int Previous(int corner, int n) { return corner == 0 ? n - 1 : corner - 1; }

}  // namespace

template <typename Faces>
void RingWalk::Gather(const Faces& faces, int32_t v, int32_t startFace, int startCorner, std::vector<int32_t>& ring) {
    visitedFaces_.Clear();
    neighbours_.Clear();
    visitedFaces_.Insert(startFace);

    const typename Faces::Face start = faces.At(startFace);
    const int startCount = start.CornerCount();
    Append(start.Vertex(Next(startCorner, startCount)), v, ring);

    bool border = false;
    typename Faces::Face face = start;
    int corner = startCorner;
    // Each Enter rewrites border, so after the loop it tells whether the last step lacked a face.
    while (Enter(faces, v, face.Adjacent(corner), face, corner, border)) {
        Append(face.Vertex(Next(corner, face.CornerCount())), v, ring);
    }
    if (!border) return;

    typename Faces::Face last = start;
    int lastCorner = startCorner;
    bool noFace;
    face = start;
    corner = startCorner;
    while (Enter(faces, v, face.Adjacent(Previous(corner, face.CornerCount())), face, corner, noFace)) {
        last = face;
        lastCorner = corner;
        Append(last.Vertex(Next(corner, last.CornerCount())), v, ring);
    }
    // In a lone triangle (v, a, b) the forward walk appends a, neither walk finds another face,
    // and this appends b.
    Append(last.Vertex(Previous(lastCorner, last.CornerCount())), v, ring);
}

template <typename Faces>
bool RingWalk::Enter(const Faces& faces, int32_t v, int32_t face, typename Faces::Face& entered, int& corner,
                     bool& noFace) {
    noFace = face < 0 || face >= faces.Count();
    if (noFace || !visitedFaces_.Insert(face)) return false;
    const typename Faces::Face record = faces.At(face);
    const int found = record.FirstCornerOf(v);
    if (found < 0) return false;
    // Written only on success, because callers pass their current face and corner here.
    entered = record;
    corner = found;
    return true;
}

// The template's body is visible only here, so other files can link just these two instantiations.
template void RingWalk::Gather(const RecordFaces&, int32_t, int32_t, int, std::vector<int32_t>&);
template void RingWalk::Gather(const CornerArray&, int32_t, int32_t, int, std::vector<int32_t>&);
