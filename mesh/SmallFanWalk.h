// RingWalk's walk over the compact corners for the common vertex of few
// faces, with the same ring: the faces met and the ring so far are searched
// in place of RingWalk's sets, and the ring is written straight into the
// list.
#pragma once

#include <cstdint>

#include "mesh/CornerArray.h"

// The most faces a small fan meets; the longest ring it gives is one more.
constexpr int kSmallFanFaces = 16;

// Writes v's ring to ring (room for kSmallFanFaces + 1 entries) and returns
// its length; startFace holds v at startCorner. Returns -1, the ring not
// written in full, for a vertex that meets more faces: RingWalk walks that.
int GatherSmallFan(const CornerArray& faces, int32_t v, int32_t startFace, int startCorner, int32_t* ring);
