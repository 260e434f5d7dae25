/*
 * Gives each distinct position an index by looking up the bits of its three floats in a hash map,
 * and appends new ones to the caller's vector. That vector must outlive the object.
 */
#include "formats/PositionWeld.h"

#include <bit>
#include <stdexcept>

std::size_t PositionWeld::KeyHash::operator()(const Key& key) const {
    // Multiplicative mixing: the high bits of each product carry every input bit.
    std::uint64_t bits = (std::uint64_t{key.x} << 32 | key.y) * 0x9E3779B97F4A7C15u;
    bits ^= (bits >> 29) ^ (std::uint64_t{key.z} * 0xBF58476D1CE4E5B9u);
    return static_cast<std::size_t>(bits ^ (bits >> 32));
}

std::int32_t PositionWeld::Add(const Vec3f& position) {
    const Key key{std::bit_cast<std::uint32_t>(position.x), std::bit_cast<std::uint32_t>(position.y),
                  std::bit_cast<std::uint32_t>(position.z)};
    // The number offered is the index the position would get if new; for a known key the stored
    // number stays. Adding A, B, A returns 0, 1, 0.
    const auto [found, added] = numbers_.try_emplace(key, static_cast<std::int32_t>(positions_.size()));
    if (added) {
        if (positions_.size() >= 0x7fffffff) throw std::length_error("more vertices than a mesh can number");
        positions_.push_back(position);
    }
    return found->second;
}
