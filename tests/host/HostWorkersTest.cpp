// The host's copy and face adjacency on pools of several sizes: the same
// values, records and block layout as on one thread, over meshes large enough
// to be cut into many ranges, with the shapes that make the rule subtle
// (non-manifold and repeated edges, empty and missing faces).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/exports/HostControl.h"
#include "host/scene/AllocatorRegions.h"
#include "host/scene/FaceAdjacency.h"
#include "host/scene/FaceFingerprint.h"
#include "host/scene/FaceRecordsCopy.h"
#include "host/scene/HostAllocator.h"
#include "parallel/WorkerPool.h"
#include "tests/host/HostTestSupport.h"

namespace hosttest {
namespace {

// Faces in host memory, as the host's own polyhedra hold them; null entries
// where the mesh has a hole in its face array.
class FaceArray {
public:
    explicit FaceArray(size_t count) : faces_(count, nullptr) {}
    ~FaceArray() {
        for (FaceRecord* face : faces_) vornhost::ReleaseFace(face);
    }
    FaceArray(const FaceArray&) = delete;
    FaceArray& operator=(const FaceArray&) = delete;

    FaceRecord** data() { return faces_.data(); }
    int count() const { return static_cast<int>(faces_.size()); }
    FaceRecord*& operator[](size_t f) { return faces_[f]; }

private:
    std::vector<FaceRecord*> faces_;
};

struct MeshShape {
    std::string name;
    int faceCount;
    int vertexRange;  // 0: a closed-up grid of quads instead of random faces
    int largestFace;
    int missingEvery;         // every n-th face entry null; 0 for none
    bool allLargest = false;  // every face of largestFace corners
};

std::unique_ptr<FaceArray> MakeFaces(const MeshShape& shape) {
    auto faces = std::make_unique<FaceArray>(static_cast<size_t>(shape.faceCount));
    std::mt19937 random(20261225u + static_cast<unsigned>(shape.faceCount));
    for (int f = 0; f < shape.faceCount; ++f) {
        if (shape.missingEvery > 0 && f % shape.missingEvery == shape.missingEvery - 1) continue;
        FaceRecord* face = vornhost::AllocateFace();
        int count = shape.vertexRange == 0 ? 4 : static_cast<int>(random() % (shape.largestFace + 1));
        if (shape.allLargest) count = shape.largestFace;
        face->cornerCount = static_cast<int16_t>(count);
        face->materialIndex = static_cast<uint16_t>(f % 7);
        face->auxBytes[1] = static_cast<uint8_t>(f);
        if (count > 0) {
            face->corners = static_cast<CornerRecord*>(vornhost::Allocate(sizeof(CornerRecord) * count));
            for (int c = 0; c < count; ++c) {
                int vertex = 0;
                if (shape.vertexRange == 0) {
                    // Quads of a 300-wide strip, wrapped so that no edge is open.
                    const int row = f / 300;
                    const int column = f % 300;
                    const int dx = c == 1 || c == 2 ? 1 : 0;
                    const int dy = c >= 2 ? 1 : 0;
                    vertex = ((row + dy) % (shape.faceCount / 300)) * 300 + (column + dx) % 300;
                } else {
                    vertex = static_cast<int>(random() % static_cast<unsigned>(shape.vertexRange));
                }
                face->corners[c] = {vertex, c, 77, f};
            }
        }
        (*faces)[static_cast<size_t>(f)] = face;
    }
    return faces;
}

std::vector<std::vector<int32_t>> Adjacency(FaceArray& faces) {
    std::vector<std::vector<int32_t>> values(static_cast<size_t>(faces.count()));
    for (int f = 0; f < faces.count(); ++f) {
        const FaceRecord* face = faces[static_cast<size_t>(f)];
        if (face == nullptr) continue;
        for (int c = 0; c < face->cornerCount; ++c)
            values[static_cast<size_t>(f)].push_back(face->corners[c].adjacentFace);
    }
    return values;
}

// Each face's record bytes (the corner pointer left out), host flags and
// corners; whether the copy owns blocks of its own; where its blocks lie: the
// chunk and the offset within it (malloc's blocks count as chunk -1 at
// offset 0). The chunks that the copy found kept for reuse are numbered by
// their place in that list, the others in the order the copy's blocks first
// lie in them.
struct CopySnapshot {
    std::vector<std::string> records;
    bool sharesBlocks = false;
    std::vector<std::pair<int, ptrdiff_t>> layout;
    bool operator==(const CopySnapshot&) const = default;
};

class BlockLayout {
public:
    // The copy's chunks come first from these, kept empty in this order.
    explicit BlockLayout(const std::vector<const vornhost::RegionHeader*>& kept) {
        for (const vornhost::RegionHeader* chunk : kept) chunks_.emplace(chunk, static_cast<int>(chunks_.size()));
    }

    std::pair<int, ptrdiff_t> Of(const void* block) {
        const vornhost::RegionHeader* region = vornhost::FindRegion(block);
        if (region == nullptr) return {-1, 0};
        const int chunk = chunks_.emplace(region, static_cast<int>(chunks_.size())).first->second;
        return {chunk, static_cast<const char*>(block) - reinterpret_cast<const char*>(region)};
    }

private:
    std::map<const vornhost::RegionHeader*, int> chunks_;
};

// Empty chunks kept for reuse, the same before every copy: the first of
// them is the first that the copy takes.
std::vector<const vornhost::RegionHeader*> KeepEmptyChunks() {
    constexpr int kChunks = 12;
    vornhost::ReleaseEmptyChunks();
    std::vector<void*> records;
    {
        vornhost::RecordRun run;
        for (int c = 0; c < kChunks; ++c) records.push_back(run.Allocate(vornhost::kLargestRunRecord));
    }
    std::vector<const vornhost::RegionHeader*> kept;
    for (void* record : records) {
        kept.insert(kept.begin(), vornhost::FindRegion(record));
        vornhost::Release(record);
    }
    return kept;
}

CopySnapshot Snapshot(FaceArray& sources, const std::vector<FaceRecord*>& faces,
                      const std::vector<const vornhost::RegionHeader*>& kept) {
    CopySnapshot snapshot;
    BlockLayout layout(kept);
    for (size_t f = 0; f < faces.size(); ++f) {
        const FaceRecord* face = faces[f];
        if (face == nullptr) {
            snapshot.records.emplace_back("null");
            continue;
        }
        snapshot.layout.push_back(layout.Of(face));
        if (face->corners != nullptr) snapshot.layout.push_back(layout.Of(face->corners));
        FaceRecord fields = *face;
        fields.corners = nullptr;
        std::string record(reinterpret_cast<const char*>(&fields), sizeof fields);
        record += std::to_string(vornhost::HostPart(const_cast<FaceRecord*>(face)).hostFlags);
        if (face->corners == nullptr) {
            record += "no corners";
        } else {
            record.append(reinterpret_cast<const char*>(face->corners), sizeof(CornerRecord) * face->cornerCount);
            if (face->corners == sources[f]->corners) snapshot.sharesBlocks = true;
        }
        if (face == sources[f]) snapshot.sharesBlocks = true;
        snapshot.records.push_back(std::move(record));
    }
    return snapshot;
}

// Copies faces, failing the nth allocation when nth > 0, and describes what
// the copy left before it gives the blocks back.
CopySnapshot CopyAndRelease(FaceArray& faces, WorkerPool* workers, int nth, bool* failed) {
    std::vector<FaceRecord*> into(static_cast<size_t>(faces.count()), nullptr);
    const std::vector<const vornhost::RegionHeader*> kept = KeepEmptyChunks();
    if (nth > 0) vornhostFailAllocation(nth, false);
    *failed = false;
    try {
        vornhost::CopyFaceRecords(faces.data(), faces.count(), into.data(), workers);
    } catch (const std::bad_alloc&) {
        *failed = true;
    }
    vornhostFailAllocation(0, false);
    CopySnapshot snapshot = Snapshot(faces, into, kept);
    for (FaceRecord* face : into) vornhost::ReleaseFace(face);
    return snapshot;
}

std::vector<MeshShape> Shapes() {
    return {
        {"ClosedQuadGrid", 300 * 300, 0, 4, 0},
        // Few vertices: edges held by many faces, repeated within a face,
        // buckets long enough for the general sort.
        {"CrowdedNonManifold", 60000, 300, 6, 0},
        {"SparseNGonsWithEmptyAndMissingFaces", 80000, 1000000, 7, 13},
        // Every face of one corner count, as a pass's input has them: the
        // threads place their own faces.
        {"TrianglesOfManyChunks", 120000, 50000, 3, 0, true},
        {"FacesWithoutCorners", 70000, 1000, 0, 0},
    };
}

class HostWorkersTest : public HostTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        vornhostReset();
        HostTest::TearDown();
    }
};

TEST_P(HostWorkersTest, AdjacencyIsTheOneThreadAdjacency) {
    WorkerPool workers(GetParam());
    for (const MeshShape& shape : Shapes()) {
        std::unique_ptr<FaceArray> faces = MakeFaces(shape);
        // Whole, and in slices that end inside ranges of the sort.
        for (const size_t slice : {SIZE_MAX, size_t{9999}}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", slices of " << slice);
            vornhost::ComputeFaceAdjacencyInSlices(faces->data(), faces->count(), slice, nullptr);
            const auto expected = Adjacency(*faces);
            for (int f = 0; f < faces->count(); ++f) {
                FaceRecord* face = (*faces)[static_cast<size_t>(f)];
                for (int c = 0; face != nullptr && c < face->cornerCount; ++c) face->corners[c].adjacentFace = 77;
            }
            vornhost::ComputeFaceAdjacencyInSlices(faces->data(), faces->count(), slice, &workers);
            EXPECT_EQ(Adjacency(*faces), expected);
        }
    }
}

TEST_P(HostWorkersTest, CopyIsTheOneThreadCopy) {
    WorkerPool workers(GetParam());
    for (const MeshShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        std::unique_ptr<FaceArray> faces = MakeFaces(shape);
        const size_t blocks = vornhost::LiveBlockCount();
        bool failed = false;
        const CopySnapshot expected = CopyAndRelease(*faces, nullptr, 0, &failed);
        ASSERT_FALSE(failed);
        EXPECT_EQ(CopyAndRelease(*faces, &workers, 0, &failed), expected);
        EXPECT_FALSE(failed);
        EXPECT_EQ(vornhost::LiveBlockCount(), blocks);
    }
}

// Out of memory part-way, the copy leaves what the one-thread copy leaves:
// the faces before the failure copied, a face whose corners failed without
// them, nothing after; with faces of mixed sizes and with faces placed by
// the threads, at the first and last allocations and at a face's and at its
// corners'.
TEST_P(HostWorkersTest, CopyOutOfMemoryLeavesWhatOneThreadLeaves) {
    WorkerPool workers(GetParam());
    for (const size_t s : {size_t{2}, size_t{3}}) {
        const MeshShape shape = Shapes()[s];
        std::unique_ptr<FaceArray> faces = MakeFaces(shape);
        const size_t blocks = vornhost::LiveBlockCount();
        for (const int nth : {1, 2, 3, 40001, 40002, 2 * shape.faceCount}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", allocation " << nth);
            bool failedAlone = false;
            const CopySnapshot expected = CopyAndRelease(*faces, nullptr, nth, &failedAlone);
            bool failed = false;
            EXPECT_EQ(CopyAndRelease(*faces, &workers, nth, &failed), expected);
            EXPECT_EQ(failed, failedAlone);
            EXPECT_EQ(vornhost::LiveBlockCount(), blocks);
        }
    }
}

// The vertex and texture coordinate arrays of a copy: every byte, whatever
// the size next to the ranges of pages the threads take, and wherever the
// arrays begin within a page.
TEST_P(HostWorkersTest, CopiedBytesAreTheSource) {
    WorkerPool workers(GetParam());
    constexpr size_t kPage = 4096;
    constexpr size_t kRange = 64 * kPage;
    std::mt19937 random(7u);
    for (const size_t bytes : {size_t{0}, size_t{1}, kPage - 1, kPage + 1, kRange, 3 * kRange + 17, 40 * kRange - 5}) {
        for (const size_t offset : {size_t{0}, size_t{12}}) {
            SCOPED_TRACE(testing::Message() << bytes << " bytes at " << offset);
            std::vector<unsigned char> source(bytes + offset);
            for (unsigned char& byte : source) byte = static_cast<unsigned char>(random());
            std::vector<unsigned char> into(bytes + 2 * offset + 1, 0xA5);
            vornhost::CopyBytes(into.data() + offset, source.data() + offset, bytes, &workers);
            EXPECT_TRUE(std::equal(source.begin() + static_cast<std::ptrdiff_t>(offset), source.end(),
                                   into.begin() + static_cast<std::ptrdiff_t>(offset)));
            EXPECT_TRUE(std::all_of(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(offset),
                                    [](unsigned char b) { return b == 0xA5; }));
            EXPECT_TRUE(std::all_of(into.begin() + static_cast<std::ptrdiff_t>(offset + bytes), into.end(),
                                    [](unsigned char b) { return b == 0xA5; }))
                << "written past the end";
        }
    }
}

// The same value on every pool, and a change in any range, the last one
// included, changes it.
TEST_P(HostWorkersTest, FingerprintIsTheOneThreadFingerprint) {
    WorkerPool workers(GetParam());
    for (const MeshShape& shape : Shapes()) {
        SCOPED_TRACE(shape.name);
        std::unique_ptr<FaceArray> faces = MakeFaces(shape);
        vornhost::ComputeFaceAdjacency(faces->data(), faces->count());
        const auto alone = vornhost::FingerprintFaces(faces->data(), faces->count());
        ASSERT_TRUE(alone.has_value());
        EXPECT_EQ(vornhost::FingerprintFaces(faces->data(), faces->count(), &workers), alone);
        for (int f : {0, faces->count() / 2, faces->count() - 3}) {
            while (f < faces->count() &&
                   ((*faces)[static_cast<size_t>(f)] == nullptr || (*faces)[static_cast<size_t>(f)]->cornerCount == 0))
                ++f;
            if (f == faces->count()) continue;  // no corner from here on to change
            CornerRecord& corner = (*faces)[static_cast<size_t>(f)]->corners[0];
            ++corner.adjacentFace;
            EXPECT_NE(vornhost::FingerprintFaces(faces->data(), faces->count(), &workers), alone) << f;
            --corner.adjacentFace;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, HostWorkersTest, ::testing::Values(1, 2, 8),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace hosttest
