// The face adjacency against a plain reference over a map of edges, on small
// meshes with every awkward shape, on random meshes and on meshes large enough
// to be cut into ranges, on one thread and on pools, whole and in tiny slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/scene/FaceAdjacency.h"
#include "parallel/WorkerPool.h"

namespace {

constexpr int32_t kUntouched = 0x7A7A7A7A;

// One face entry: null, or a record whose cornerCount may disagree with the
// corners it has (zero or negative counts over real corners).
struct FaceSpec {
    bool null = false;
    int count = 0;
    std::vector<int32_t> vertices;
};

FaceSpec Face(std::vector<int32_t> vertices) {
    const int count = static_cast<int>(vertices.size());
    return {false, count, std::move(vertices)};
}
FaceSpec Null() { return {true, 0, {}}; }
FaceSpec Counted(int count, std::vector<int32_t> vertices) { return {false, count, std::move(vertices)}; }

using Mesh = std::vector<FaceSpec>;
using Values = std::vector<std::vector<int32_t>>;

// The records of a mesh in plain memory, every adjacentFace set to kUntouched.
class Records {
public:
    explicit Records(const Mesh& mesh) : records_(mesh.size()), corners_(mesh.size()), pointers_(mesh.size()) {
        for (size_t f = 0; f < mesh.size(); ++f) {
            if (mesh[f].null) continue;
            for (const int32_t vertex : mesh[f].vertices) corners_[f].push_back({vertex, 0, kUntouched, 0});
            records_[f].cornerCount = static_cast<int16_t>(mesh[f].count);
            records_[f].corners = corners_[f].empty() ? nullptr : corners_[f].data();
            pointers_[f] = &records_[f];
        }
    }
    FaceRecord* const* faces() const { return pointers_.data(); }
    int count() const { return static_cast<int>(pointers_.size()); }

    void Reset() {
        for (auto& corners : corners_) {
            for (CornerRecord& corner : corners) corner.adjacentFace = kUntouched;
        }
    }
    // Every corner's adjacentFace, also of faces that have no corners to count.
    Values Stored() const {
        Values values(corners_.size());
        for (size_t f = 0; f < corners_.size(); ++f) {
            for (const CornerRecord& corner : corners_[f]) values[f].push_back(corner.adjacentFace);
        }
        return values;
    }

private:
    std::vector<FaceRecord> records_;
    std::vector<std::vector<CornerRecord>> corners_;
    std::vector<FaceRecord*> pointers_;
};

// The rule read plainly: every face that holds an edge as two consecutive
// corners, in a map by the edge's unordered pair of vertices; a corner names
// the lowest of them other than its own face. Corners of faces that count
// none keep what they had.
Values Reference(const Mesh& mesh) {
    auto edgeOf = [](const FaceSpec& face, int c) {
        const int32_t a = face.vertices[static_cast<size_t>(c)];
        const int32_t b = face.vertices[static_cast<size_t>((c + 1) % face.count)];
        return std::make_pair(std::min(a, b), std::max(a, b));
    };
    std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> holders;
    for (size_t f = 0; f < mesh.size(); ++f) {
        if (mesh[f].null) continue;
        for (int c = 0; c < mesh[f].count; ++c) holders[edgeOf(mesh[f], c)].insert(static_cast<int32_t>(f));
    }
    Values values(mesh.size());
    for (size_t f = 0; f < mesh.size(); ++f) {
        const FaceSpec& face = mesh[f];
        if (face.null) continue;
        values[f].assign(face.vertices.size(), kUntouched);
        for (int c = 0; c < face.count; ++c) {
            int32_t found = -1;
            for (const int32_t g : holders.at(edgeOf(face, c))) {
                if (g != static_cast<int32_t>(f)) {
                    found = g;
                    break;
                }
            }
            values[f][static_cast<size_t>(c)] = found;
        }
    }
    return values;
}

// Whole, and in slices down to one entry (one bucket per sweep).
const std::vector<size_t> kTinySlices = {SIZE_MAX, 1, 2, 7};

// Computes the mesh on one thread and on each pool, whole and in every slice
// size, and compares each result with the reference.
void ExpectReference(const Mesh& mesh, const std::vector<WorkerPool*>& pools,
                     const std::vector<size_t>& slices = kTinySlices) {
    const Values expected = Reference(mesh);
    Records records(mesh);
    vornhost::ComputeFaceAdjacency(records.faces(), records.count());
    EXPECT_EQ(records.Stored(), expected) << "as the host computes it";
    for (WorkerPool* pool : pools) {
        for (const size_t slice : slices) {
            SCOPED_TRACE(testing::Message()
                         << (pool == nullptr ? 1 : pool->Threads()) << " threads, slices of " << slice);
            records.Reset();
            vornhost::ComputeFaceAdjacencyInSlices(records.faces(), records.count(), slice, pool);
            EXPECT_EQ(records.Stored(), expected);
        }
    }
}

class FaceAdjacencyDifferential : public ::testing::Test {
protected:
    void TearDown() override { vornhost::ReleaseFaceAdjacencyScratch(); }
    std::vector<WorkerPool*> Pools() { return {nullptr, &three_, &eight_}; }

    WorkerPool three_{3};
    WorkerPool eight_{8};
};

struct MeshCase {
    std::string name;
    Mesh mesh;
};

std::vector<MeshCase> SmallMeshes() {
    const int32_t far = 1 << 30;
    return {
        {"ClosedCube",
         {Face({0, 2, 3, 1}), Face({4, 5, 7, 6}), Face({0, 1, 5, 4}), Face({2, 6, 7, 3}), Face({0, 4, 6, 2}),
          Face({1, 3, 7, 5})}},
        {"OpenStripOfTriangles", {Face({0, 1, 2}), Face({2, 1, 3}), Face({2, 3, 4}), Face({4, 3, 5})}},
        // Edge 0-1 in five faces, run both ways; the lowest holder comes last.
        {"EdgeOfFiveFacesBothWays",
         {Face({2, 3, 4}), Face({1, 0, 5}), Face({0, 1, 6}), Face({7, 1, 0}), Face({0, 1, 8, 9}), Face({1, 0, 2})}},
        {"EdgeTwiceInOneFaceBothOrders", {Face({0, 1, 0, 2}), Face({1, 0, 3}), Face({3, 4, 5})}},
        {"RepeatedVertices", {Face({4, 4, 5}), Face({4, 5, 5, 4}), Face({5, 4, 6}), Face({4, 4, 4})}},
        {"OneAndTwoCornerFaces", {Face({5}), Face({5}), Face({5, 6}), Face({6, 5}), Face({5, 6, 7}), Face({8})}},
        {"NullAndUncountedFaces",
         {Null(), Counted(0, {0, 1, 2}), Face({1, 0, 3}), Counted(-3, {0, 1, 3}), Null(), Face({0, 1, 4}),
          Counted(0, {})}},
        {"OnlyNullOrEmpty", {Null(), Counted(0, {}), Null()}},
        {"NoFaces", {}},
        {"VerticesFarAboveTheFaceCount",
         {Face({far, far + 1, far + 2}), Face({far + 1, far, 3}), Face({INT32_MAX, far, INT32_MAX - 1}),
          Face({INT32_MAX - 1, INT32_MAX, 0})}},
        {"NegativeVertices",
         {Face({-1, -2, 0}), Face({0, -2, -1}), Face({INT32_MIN, -1, 0}), Face({-1, INT32_MIN, 5}),
          Face({0, -1, INT32_MIN})}},
        // Four faces make eight buckets: the lower vertex of an edge just
        // below that number, and at it.
        {"LowerVertexBelowTheBucketCount", {Face({0, 7, 9}), Face({9, 7, 1}), Face({7, 9, 2}), Face({7, 8, 3})}},
        {"LowerVertexAtTheBucketCount", {Face({0, 8, 9}), Face({9, 8, 1}), Face({8, 9, 2}), Face({7, 8, 3})}},
    };
}

TEST_F(FaceAdjacencyDifferential, SmallMeshesMatchTheReference) {
    for (const MeshCase& test : SmallMeshes()) {
        SCOPED_TRACE(test.name);
        ExpectReference(test.mesh, Pools());
    }
}

// size faces; sized says how many corners each has, and vertex picks a
// corner's vertex.
Mesh RandomMesh(std::mt19937& random, int size, int nullPercent, int widest, int32_t low, uint32_t range) {
    Mesh mesh;
    for (int f = 0; f < size; ++f) {
        const auto roll = static_cast<int>(random() % 100);
        if (roll < nullPercent) {
            mesh.push_back(Null());
            continue;
        }
        std::vector<int32_t> vertices(random() % static_cast<unsigned>(widest + 1));
        for (int32_t& vertex : vertices) vertex = static_cast<int32_t>(static_cast<uint32_t>(low) + random() % range);
        // A few faces count fewer corners than they have, down to none.
        int count = static_cast<int>(vertices.size());
        if (roll >= 97) count = roll == 99 ? -count : 0;
        mesh.push_back(Counted(count, std::move(vertices)));
    }
    return mesh;
}

// A kind of random mesh: faces of up to widest corners over vertices low to
// low + range - 1.
struct Kind {
    const char* name;
    int widest;
    int32_t low;
    uint32_t range;
};

TEST_F(FaceAdjacencyDifferential, RandomMeshesMatchTheReference) {
    // Few vertices give edges held by many faces and repeated within a face;
    // many, or far-off and negative ones, give mostly distinct edges.
    const Kind kinds[] = {
        {"crowded", 5, 0, 6},
        {"sparse", 8, 0, 200},
        {"farAbove", 6, 1 << 28, 300},
        {"aroundZero", 4, -20, 40},
        {"anyIndex", 4, INT32_MIN, UINT32_MAX},
    };
    for (const Kind& kind : kinds) {
        std::mt19937 random(7100u + static_cast<unsigned>(kind.widest) + kind.range);
        for (int mesh = 0; mesh < 60; ++mesh) {
            SCOPED_TRACE(testing::Message() << kind.name << " mesh " << mesh);
            const int size = 1 + static_cast<int>(random() % 60);
            ExpectReference(RandomMesh(random, size, 5, kind.widest, kind.low, kind.range), Pools());
            if (HasFailure()) return;
        }
    }
}

TEST_F(FaceAdjacencyDifferential, MeshesOfManyRangesMatchTheReference) {
    // Enough faces for every pool thread to take ranges of its own.
    const Kind kinds[] = {
        {"crowdedNonManifold", 6, 0, 3000},
        {"denseTriangles", 3, 0, 40000},
        {"farAboveWithNulls", 7, 1 << 29, 200000},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::mt19937 random(4242u + kind.range);
        const Mesh mesh = RandomMesh(random, 70000, 3, kind.widest, kind.low, kind.range);
        const Values expected = Reference(mesh);
        Records records(mesh);
        for (WorkerPool* pool : Pools()) {
            for (const size_t slice : {SIZE_MAX, size_t{4099}}) {
                SCOPED_TRACE(testing::Message()
                             << (pool == nullptr ? 1 : pool->Threads()) << " threads, slices of " << slice);
                records.Reset();
                vornhost::ComputeFaceAdjacencyInSlices(records.faces(), records.count(), slice, pool);
                EXPECT_EQ(records.Stored(), expected);
            }
        }
    }
}

TEST_F(FaceAdjacencyDifferential, WidestFacesBesideManyFaces) {
    // A face of the most corners a record counts, among as many faces as leave
    // just room in 32 bits for the face and corner numbers, and one face more.
    for (const int faceCount : {1 << 17, (1 << 17) + 1}) {
        SCOPED_TRACE(faceCount);
        Mesh mesh;
        std::vector<int32_t> ring(INT16_MAX);
        for (size_t c = 0; c < ring.size(); ++c) ring[c] = static_cast<int32_t>(c % 40000);
        mesh.push_back(Face(ring));
        // Fans that share the ring's edges, then triangles of a strip.
        for (int f = 1; f < faceCount; ++f) {
            if (f < 1000) {
                mesh.push_back(Face({f, f + 1, 50000 + f}));
            } else {
                mesh.push_back(Face({f, f + 1, f + 2}));
            }
        }
        ExpectReference(mesh, {nullptr, &eight_}, {SIZE_MAX, 30011});
    }
}

}  // namespace
