// The finaliser of splitmix64: spreads every input bit over the whole word, so
// that hash tables indexed by the low bits see no clusters.
#pragma once

#include <cstdint>

inline std::uint64_t MixBits(std::uint64_t bits) {
    bits ^= bits >> 30;
    bits *= 0xBF58476D1CE4E5B9u;
    bits ^= bits >> 27;
    bits *= 0x94D049BB133111EBu;
    bits ^= bits >> 31;
    return bits;
}
