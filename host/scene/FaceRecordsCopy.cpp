#include "host/scene/FaceRecordsCopy.h"

#include <cstring>
#include <new>

#include "host/scene/HostAllocator.h"

namespace vornhost {

// The faces and the corner arrays each fill a run of their own, so that the
// copy writes two streams in order instead of blocks scattered over the
// chunks of two size classes.
void CopyFaceRecords(const FaceRecord* const* faces, int count, FaceRecord** into) {
    RecordRun faceRun;
    RecordRun cornerRun;
    for (int f = 0; f < count; ++f) {
        const FaceRecord* source = faces[f];
        if (source == nullptr) continue;
        auto* face = static_cast<HostFace*>(faceRun.Allocate(sizeof(HostFace)));
        if (face == nullptr) throw std::bad_alloc();
        *face = HostFace{*source, 0};
        face->record.corners = nullptr;
        into[f] = &face->record;
        if (source->cornerCount > 0) {
            const size_t bytes = sizeof(CornerRecord) * static_cast<size_t>(source->cornerCount);
            auto* corners = static_cast<CornerRecord*>(cornerRun.Allocate(bytes));
            if (corners == nullptr) throw std::bad_alloc();
            std::memcpy(corners, source->corners, bytes);
            face->record.corners = corners;
        }
    }
}

}  // namespace vornhost
