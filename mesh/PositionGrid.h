// The lookup of the weld rules that go by position alone (WeldRule::Exact and
// WeldRule::Distance): vertices filed in cubic cells, so that a point is
// compared only with the vertices of its own and the neighbouring cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "mesh/VertexObjects.h"
#include "mesh/WeldRule.h"

class PositionGrid {
public:
    // Empties the grid for the rule's bound: 0 for Exact.
    void Reset(long double distance);

    // The lowest-numbered vertex whose every coordinate lies within the bound
    // of the point's, or -1. vertices holds every vertex filed, by number.
    std::int32_t Find(const vector3fObject& point, const vector3fObject* vertices) const;
    // Files vertex number, at point; numbers are filed in increasing order.
    void File(const vector3fObject& point, std::int32_t number);

    // Empties the grid; Release also gives its memory back.
    void Clear() noexcept { cells_.clear(); }
    void Release() noexcept { decltype(cells_)().swap(cells_); }

private:
    struct Cell {
        long double x, y, z;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        std::size_t operator()(const Cell& cell) const noexcept;
    };

    // With a bound, cells are twice the bound wide: two coordinates within it
    // then lie in the same or neighbouring cells however the division rounds.
    // With none, a cell is one position.
    long double CellOf(float coordinate) const;

    long double distance_ = 0.0L;
    long double cellWidth_ = 0.0L;  // 0: one cell per position
    // Per cell: its vertices, in increasing number.
    std::unordered_map<Cell, std::vector<std::int32_t>, CellHash> cells_;
};
