// Which points of a subdivision become one vertex. The extension always uses
// the vertex key; the command line can ask for a rule that does not depend on
// where the model sits.
#pragma once

#include <cstdint>

struct WeldRule {
    enum class Kind {
        Key,       // equal VertexKeys, each coordinate within the key's resolution
        Exact,     // equal coordinates (-0 is 0)
        Distance,  // each coordinate within distance of the vertex's position
    };
    Kind kind = Kind::Key;
    long double distance = 0.0L;  // Distance's bound, finite and 0 or more

    static WeldRule Key() { return {}; }
    static WeldRule Exact() { return {Kind::Exact, 0.0L}; }
    static WeldRule Within(long double distance) { return {Kind::Distance, distance}; }
};

// What a subdivision's rule merged that was not the same position.
struct WeldStatistics {
    // Distinct points that joined a vertex at another position: the vertices
    // that welding took away.
    std::int64_t welded = 0;
    // The largest difference in one coordinate between such a point and the
    // position of the vertex it joined.
    long double maxDistance = 0.0L;
};
