/*
 * Empties three stores of memory held for reuse, one after another, through their owners.
 */
#include "host/scene/KeptMemory.h"

#include "host/scene/FaceAdjacency.h"
#include "host/scene/MappedBlocks.h"
#include "host/scene/SlabBlocks.h"

namespace vornhost {

void GiveBackKeptMemory() {
    ReleaseFaceAdjacencyScratch();
    ReleaseKeptMappedBlocks();
    ReleaseEmptyChunks();
}

}  // namespace vornhost
