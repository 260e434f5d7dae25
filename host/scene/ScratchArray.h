// Working memory that the host keeps from call to call for work of its own,
// outside the blocks it counts: in the regions of large blocks where there
// are such, which a 32-bit Linux process may back with huge pages (the face
// adjacency scatters its edges over hundreds of megabytes) and a 64-bit one
// takes from the heap that the rest of the process reuses.
#pragma once

#include <cstddef>
#include <limits>
#include <new>

#include "host/scene/AllocatorRegions.h"
#include "host/scene/MappedBlocks.h"

namespace vornhost {

template <class T>
class ScratchArray {
public:
    ScratchArray() = default;
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;
    ~ScratchArray() { Free(); }

    // Room for at least count elements, their values left as they were only
    // when no room had to be added. Throws std::bad_alloc.
    T* Reserve(size_t count) {
        if (count <= capacity_) return data_;
        Free();
        if (count > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
        const size_t bytes = count * sizeof(T);
        void* block = nullptr;
        mapped_ = kMappedRegions && bytes >= kSmallestMappedBlock;
        block = mapped_ ? AllocateMappedBlock(bytes, false) : ::operator new(bytes, std::nothrow);
        if (block == nullptr) throw std::bad_alloc();
        data_ = static_cast<T*>(block);
        capacity_ = count;
        return data_;
    }

    T* data() const { return data_; }

    void Free() {
        if (data_ == nullptr) return;
        if (mapped_) {
            ReleaseMappedBlock(FindRegion(data_));
        } else {
            ::operator delete(data_);
        }
        data_ = nullptr;
        capacity_ = 0;
    }

private:
    T* data_ = nullptr;
    size_t capacity_ = 0;
    bool mapped_ = false;
};

}  // namespace vornhost
