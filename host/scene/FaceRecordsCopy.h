// A polyhedron's face records and corner arrays copied in one sweep.
#pragma once

#include "tsxapi/TsxRecords.h"

namespace vornhost {

// Fills into[f] (null before) with a copy of faces[f] (null stays null) that
// owns its own copy of the first cornerCount corners, as CloneFace makes it.
// Throws std::bad_alloc when memory runs out, leaving the records copied so
// far in into for their owner to release.
void CopyFaceRecords(const FaceRecord* const* faces, int count, FaceRecord** into);

}  // namespace vornhost
