/*
 * Hashes positions to cells that hold vertex numbers, not coordinates, so Find reads the positions
 * from the caller's array and these must still be the ones filed. Reset sets the cell width that
 * File and Find share, so it comes before both.
 */
#include "mesh/PositionGrid.h"

#include <cmath>

#include "mesh/BitMix.h"
#include "mesh/ExtendedBits.h"
#include "mesh/WithinBound.h"

namespace {

std::uint64_t Bits(long double value) {
    const ExtendedBits parts = SplitExtended(value);
    return MixBits(parts.significand ^ (std::uint64_t{parts.biasedExponent} << 1) ^ std::uint64_t{parts.negative});
}

}  // namespace

// The added 1 and 2 and the second mixing make the axes count differently. A plain XOR would hash
// (1, 2, 3) and (3, 2, 1) alike, and equal x and y would cancel out.
std::size_t PositionGrid::CellHash::operator()(const Cell& cell) const noexcept {
    return static_cast<std::size_t>(Bits(cell.x) ^ MixBits(Bits(cell.y) + 1) ^ MixBits(Bits(cell.z) + 2));
}

void PositionGrid::Reset(long double distance) {
    distance_ = distance;
    cellWidth_ = 2 * distance;
    cells_.clear();
}

// Adding +0 makes -0 the cell of +0, so that equal coordinates share a cell.
long double PositionGrid::CellOf(float coordinate) const {
    if (cellWidth_ == 0) return static_cast<long double>(coordinate) + 0.0L;
    // With distance 0.5 cells are 1 wide: 0.9 falls in cell 0 and 1.3 in cell 1, neighbours.
    // Rounding down also keeps -0.25 out of cell 0.
    return std::floor(static_cast<long double>(coordinate) / cellWidth_) + 0.0L;
}

std::int32_t PositionGrid::Find(const vector3fObject& point, const vector3fObject* vertices) const {
    const Cell home{CellOf(point.x), CellOf(point.y), CellOf(point.z)};
    const int reach = cellWidth_ == 0 ? 0 : 1;
    std::int32_t best = -1;
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dz = -reach; dz <= reach; ++dz) {
                const auto found = cells_.find({home.x + dx, home.y + dy, home.z + dz});
                if (found == cells_.end()) continue;
                for (const std::int32_t number : found->second) {
                    // Numbers rise within a cell, so nothing after this one can beat best.
                    if (best >= 0 && number > best) break;
                    const vector3fObject& vertex = vertices[number];
                    if (WithinBound(vertex.x, point.x, distance_) && WithinBound(vertex.y, point.y, distance_) &&
                        WithinBound(vertex.z, point.z, distance_)) {
                        // Ends this cell only, as another may hold a lower number.
                        best = number;
                        break;
                    }
                }
            }
        }
    }
    return best;
}

void PositionGrid::File(const vector3fObject& point, std::int32_t number) {
    cells_[{CellOf(point.x), CellOf(point.y), CellOf(point.z)}].push_back(number);
}
