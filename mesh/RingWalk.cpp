#include "mesh/RingWalk.h"

#include "mesh/FirstCornerTable.h"

namespace {

int Next(int corner, int n) { return corner + 1 == n ? 0 : corner + 1; }
int Previous(int corner, int n) { return corner == 0 ? n - 1 : corner - 1; }

}  // namespace

void RingWalk::Gather(FaceRecord* const* faces, int32_t faceCount, int32_t v, int32_t startFace, int startCorner,
                      std::vector<int32_t>& ring) {
    visitedFaces_.Clear();
    neighbours_.Clear();
    visitedFaces_.Insert(startFace);

    const FaceRecord* start = faces[startFace];
    const int startCount = start->cornerCount;
    Append(start->corners[Next(startCorner, startCount)].vertexIndex, v, ring);

    bool border = false;
    int32_t face = start->corners[startCorner].adjacentFace;
    for (;;) {
        int corner;
        face = Enter(faces, faceCount, v, face, corner, border);
        if (face < 0) break;
        const FaceRecord* record = faces[face];
        Append(record->corners[Next(corner, record->cornerCount)].vertexIndex, v, ring);
        face = record->corners[corner].adjacentFace;
    }
    if (!border) return;

    const FaceRecord* last = start;
    int lastCorner = startCorner;
    face = start->corners[Previous(startCorner, startCount)].adjacentFace;
    for (;;) {
        int corner;
        bool noFace;
        face = Enter(faces, faceCount, v, face, corner, noFace);
        if (face < 0) break;
        last = faces[face];
        lastCorner = corner;
        Append(last->corners[Next(corner, last->cornerCount)].vertexIndex, v, ring);
        face = last->corners[Previous(corner, last->cornerCount)].adjacentFace;
    }
    Append(last->corners[Previous(lastCorner, last->cornerCount)].vertexIndex, v, ring);
}

int32_t RingWalk::Enter(FaceRecord* const* faces, int32_t faceCount, int32_t v, int32_t face, int& corner,
                        bool& noFace) {
    noFace = face < 0 || face >= faceCount;
    if (noFace || !visitedFaces_.Insert(face)) return -1;
    corner = FirstCornerOf(faces[face], v);
    return corner < 0 ? -1 : face;
}

void RingWalk::Append(int32_t neighbour, int32_t v, std::vector<int32_t>& ring) {
    if (neighbour == v || neighbours_.Insert(neighbour)) ring.push_back(neighbour);
}
