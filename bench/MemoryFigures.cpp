/*
 * Gives the two sides of a benchmark's memory ratio: the process's peak as the kernel reports it,
 * and the bytes that the host arrays should take. For a peak of the measured work alone,
 * RestartPeakResident has to succeed before that work and PeakResidentBytes be read after it.
 */
#include "bench/MemoryFigures.h"

#include <sys/resource.h>

#include <fstream>

#include "host/scene/Host.h"
#include "host/scene/HostAllocator.h"

namespace benchfigures {

bool RestartPeakResident() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    // The stream buffers the write; only after the flush does good() tell whether the kernel took
    // it.
    clearRefs.flush();
    return clearRefs.good();
}

size_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes.
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

size_t HostArrayBytes(tsxHandle polyhedron) {
    const vornhost::Polyhedron* mesh = vornhost::CurrentHost().FindPolyhedron(polyhedron);
    if (mesh == nullptr) return 0;
    size_t bytes = sizeof(Vec3f) * mesh->vertexCount() + sizeof(UV2f) * mesh->uvCount() +
                   (sizeof(FaceRecord*) + sizeof(vornhost::HostFace)) * mesh->faceCount();
    for (int f = 0; f < mesh->faceCount(); ++f) {
        const FaceRecord* face = mesh->faceRecords()[f];
        // A face without corners still counts for its pointer and record above.
        if (face != nullptr && face->cornerCount > 0) bytes += sizeof(CornerRecord) * face->cornerCount;
    }
    return bytes;
}

size_t DividedHostArrayBytes(const DivideStatistics& divide) {
    const size_t quads = static_cast<size_t>(divide.quads);
    return sizeof(Vec3f) * (static_cast<size_t>(divide.vertices) + 1) + sizeof(UV2f) * divide.uvs +
           (sizeof(FaceRecord*) + sizeof(vornhost::HostFace) + 5 * sizeof(CornerRecord)) * quads;
}

}  // namespace benchfigures
