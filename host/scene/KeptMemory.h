// What the host keeps for its next requests once its meshes are gone: empty
// slab chunks, freed large blocks, the face adjacency's working memory.
#pragma once

namespace vornhost {

// Gives all of it back to the system, or where regions come from the heap,
// to the heap, so that what the program allocates next, of any size, finds
// it (KeepFreedMemory). The host's blocks in use stay as they are.
void GiveBackKeptMemory();

}  // namespace vornhost
