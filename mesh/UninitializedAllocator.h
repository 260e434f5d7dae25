// An allocator for vectors of plain records that are written in full right
// after they are added: growing such a vector leaves the new records as the
// memory has them, so that the first write to fresh pages is the one that
// fills them, on whichever thread does it, rather than a serial zeroing.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

template <typename T>
struct UninitializedAllocator : std::allocator<T> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

    template <typename U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };

    UninitializedAllocator() = default;
    template <typename U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

    // Added without a value: left as it is.
    template <typename U>
    void construct(U*) noexcept {}
    template <typename U, typename... Arguments>
    void construct(U* at, Arguments&&... arguments) {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};
