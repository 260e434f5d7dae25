// Marks the host allocator's free memory as unaddressable under AddressSanitizer,
// so that a use after free of a slab block is caught as it would be for malloc's.
// Without it the marks cost nothing.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VORNHOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNHOST_ASAN 1
#endif
#endif

#if defined(VORNHOST_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace vornhost {

#if defined(VORNHOST_ASAN)
inline constexpr bool kPoisonsMemory = true;
inline void PoisonMemory(const void* start, size_t bytes) { __asan_poison_memory_region(start, bytes); }
inline void UnpoisonMemory(const void* start, size_t bytes) { __asan_unpoison_memory_region(start, bytes); }
#else
inline constexpr bool kPoisonsMemory = false;
inline void PoisonMemory(const void*, size_t) {}
inline void UnpoisonMemory(const void*, size_t) {}
#endif

}  // namespace vornhost
