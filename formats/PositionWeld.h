// Numbers positions so that bit-identical ones share one vertex, in order of
// first appearance: the files that repeat a point per corner (STL, glTF's
// vertices split by texture coordinate) give the mesh an OBJ of the same shape
// gives. Bits, not values, decide, so -0 and 0 stay two points.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tsxapi/TsxRecords.h"

class PositionWeld {
public:
    explicit PositionWeld(std::vector<Vec3f>& positions) : positions_(positions) {}

    std::int32_t Add(const Vec3f& position);

private:
    struct Key {
        std::uint32_t x, y, z;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::vector<Vec3f>& positions_;
    std::unordered_map<Key, std::int32_t, KeyHash> numbers_;
};
