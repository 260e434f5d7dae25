// A polyhedron's face records and corner arrays copied in one sweep.
#pragma once

#include <cstddef>

#include "tsxapi/TsxRecords.h"

class WorkerPool;

namespace vornhost {

// Fills into[f] (null before) with a copy of faces[f] (null stays null) that
// owns its own copy of the first cornerCount corners, as CloneFace makes it.
// Throws std::bad_alloc when memory runs out, leaving the records copied so
// far in into for their owner to release. workers (may be null) share the
// copying of the bytes; the blocks and what they hold are the same for every
// number of threads.
void CopyFaceRecords(const FaceRecord* const* faces, int count, FaceRecord** into, WorkerPool* workers = nullptr);

// memcpy of bytes from from to into, shared by workers (may be null): each
// thread writes, and so faults in, its own part of the destination.
void CopyBytes(void* into, const void* from, size_t bytes, WorkerPool* workers);

}  // namespace vornhost
