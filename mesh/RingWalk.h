// The walk around a vertex v from face to face through the host's face
// adjacency that gathers v's edge neighbours.
//
// From the start face S (v's first face, at v's first corner) the walk
// appends the vertex that follows v and crosses to the adjacentFace of v's
// corner; in every face it reaches, v's first corner is the one used. It
// stops at a face already visited (S is the normal end of a closed fan), at
// a face that does not hold v, or where there is no face (adjacentFace -1,
// or any value that names no face). Only when it stopped for want of a face
// does a backward walk follow: it leaves S across the adjacentFace of the
// corner before v's corner, appends in each face it reaches the vertex that
// follows v there and goes on across the corner before v, under the same stop
// rules; then the vertex that precedes v in the last face reached (S if none)
// is appended. A vertex already in the ring is not appended again, except v
// itself. A closed, consistently oriented fan thus gives what the plain walk
// gives, and a border vertex of a consistently oriented open mesh gets every
// edge neighbour once.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/WalkSet.h"

class RingWalk {
public:
    // Appends v's ring to ring; startFace holds v at startCorner. Faces is
    // RecordFaces (the host's records) or CornerArray (their compact copy):
    // the same faces give the same ring either way.
    template <typename Faces>
    void Gather(const Faces& faces, int32_t v, int32_t startFace, int startCorner, std::vector<int32_t>& ring);

private:
    // Whether the walk goes on into face, which then holds v at corner.
    template <typename Faces>
    bool Enter(const Faces& faces, int32_t v, int32_t face, typename Faces::Face& entered, int& corner, bool& noFace);
    void Append(int32_t neighbour, int32_t v, std::vector<int32_t>& ring) {
        if (neighbour == v || neighbours_.Insert(neighbour)) ring.push_back(neighbour);
    }

    WalkSet visitedFaces_;
    WalkSet neighbours_;
};
