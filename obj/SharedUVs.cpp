#include "obj/SharedUVs.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstddef>
#include <functional>

#include "parallel/FillOnWorkers.h"
#include "parallel/PoolRanges.h"
#include "parallel/WorkerPool.h"

namespace {

std::uint64_t BitsOf(const ObjTextureCoordinate& t) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(t.u)} << 32 | std::bit_cast<std::uint32_t>(t.v);
}

std::uint64_t Mixed(std::uint64_t bits) { return bits * 0x9E3779B97F4A7C15u; }

// Corners are numbered in 31 bits on the pool; this marks an entry that no
// corner names.
constexpr std::int32_t kNoCorner = INT32_MAX;

// Pairs are told apart in groups by the top bits of their hash, each group
// with a table small enough to stay in the cache: one table of millions of
// pairs spends its time missing it. Results do not depend on the grouping.
constexpr std::size_t kPairsPerGroup = std::size_t{1} << 15;

// The first of each group's pairs with the same bits: open addressing in
// flat arrays. Two NaNs mark a free slot; the pairs are finite.
class FirstOfBits {
public:
    explicit FirstOfBits(std::size_t most)
        : mask_(std::bit_ceil(most + most / 2 + 1) - 1), keys_(mask_ + 1, kFree), firsts_(mask_ + 1) {}

    // The first use given these bits, which is use when they are new.
    std::int32_t Find(std::uint64_t bits, std::int32_t use) {
        for (std::size_t slot = (Mixed(bits) >> 16) & mask_;; slot = (slot + 1) & mask_) {
            if (keys_[slot] == bits) return firsts_[slot];
            if (keys_[slot] == kFree) {
                keys_[slot] = bits;
                firsts_[slot] = use;
                return use;
            }
        }
    }

private:
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    std::size_t mask_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::int32_t> firsts_;
};

// The uv array entries that the faces use, in order of first use.
std::vector<std::int32_t> EntriesInOrderOfUse(const ObjDocument& document) {
    std::vector<std::int32_t> used;
    std::vector<bool> seen(document.uvs.size());
    for (const ObjFace& face : document.faces) {
        for (const ObjCorner& corner : face.corners) {
            if (seen[static_cast<std::size_t>(corner.uv)]) continue;
            seen[static_cast<std::size_t>(corner.uv)] = true;
            used.push_back(corner.uv);
        }
    }
    return used;
}

// The same on the pool: every entry learns the first corner (numbered in face
// order) that names it, then each chunk of faces lists its first namings
// after those of the chunks before it. firstCorner has an element per entry,
// room that the caller fills again afterwards.
std::vector<std::int32_t> EntriesInOrderOfUse(const ObjDocument& document, WorkerPool& workers,
                                              std::vector<std::int32_t>& firstCorner) {
    const auto faces = static_cast<std::int64_t>(document.faces.size());
    const std::int64_t chunks = std::max<std::int64_t>(1, ChunkCountFor(workers, faces, 1 << 14));
    std::vector<std::uint64_t> cornerBase(static_cast<std::size_t>(chunks) + 1, 0);
    ForEachChunk(&workers, chunks, [&](std::int64_t chunk) {
        const ChunkRange range = RangeOfChunk(faces, chunks, chunk);
        std::uint64_t corners = 0;
        for (auto f = range.begin; f < range.end; ++f) {
            corners += document.faces[static_cast<std::size_t>(f)].corners.size();
        }
        cornerBase[static_cast<std::size_t>(chunk) + 1] = corners;
    });
    for (std::size_t chunk = 1; chunk < cornerBase.size(); ++chunk) cornerBase[chunk] += cornerBase[chunk - 1];
    if (cornerBase.back() >= static_cast<std::uint64_t>(kNoCorner)) return EntriesInOrderOfUse(document);

    FillOnWorkers(firstCorner.data(), document.uvs.size(), kNoCorner, &workers);
    const auto forCorners = [&](std::int64_t chunk, const auto& visit) {
        const ChunkRange range = RangeOfChunk(faces, chunks, chunk);
        auto corner = static_cast<std::int32_t>(cornerBase[static_cast<std::size_t>(chunk)]);
        for (auto f = range.begin; f < range.end; ++f) {
            for (const ObjCorner& c : document.faces[static_cast<std::size_t>(f)].corners) visit(c.uv, corner++);
        }
    };
    // The least corner number wins, whichever thread stores it.
    ForEachChunk(&workers, chunks, [&](std::int64_t chunk) {
        forCorners(chunk, [&](std::int32_t uv, std::int32_t corner) {
            const std::atomic_ref<std::int32_t> first(firstCorner[static_cast<std::size_t>(uv)]);
            std::int32_t known = first.load(std::memory_order_relaxed);
            while (corner < known && !first.compare_exchange_weak(known, corner, std::memory_order_relaxed)) {
            }
        });
    });
    const auto isFirst = [&](std::int32_t uv, std::int32_t corner) {
        return firstCorner[static_cast<std::size_t>(uv)] == corner;
    };
    std::vector<std::size_t> place(static_cast<std::size_t>(chunks) + 1, 0);
    ForEachChunk(&workers, chunks, [&](std::int64_t chunk) {
        std::size_t firsts = 0;
        forCorners(chunk, [&](std::int32_t uv, std::int32_t corner) { firsts += isFirst(uv, corner) ? 1 : 0; });
        place[static_cast<std::size_t>(chunk) + 1] = firsts;
    });
    for (std::size_t chunk = 1; chunk < place.size(); ++chunk) place[chunk] += place[chunk - 1];
    std::vector<std::int32_t> used(place.back());
    ForEachChunk(&workers, chunks, [&](std::int64_t chunk) {
        std::size_t next = place[static_cast<std::size_t>(chunk)];
        forCorners(chunk, [&](std::int32_t uv, std::int32_t corner) {
            if (isFirst(uv, corner)) used[next++] = uv;
        });
    });
    return used;
}

}  // namespace

WrittenUVs ShareUVs(const ObjDocument& document, WorkerPool* workers) {
    WrittenUVs written;
    if (document.uvs.empty()) return written;
    written.numberOf.resize(document.uvs.size());
    const std::vector<std::int32_t> used =
        Shares(workers) ? EntriesInOrderOfUse(document, *workers, written.numberOf) : EntriesInOrderOfUse(document);
    std::fill(written.numberOf.begin(), written.numberOf.end(), -1);
    const auto bitsOfUse = [&](std::size_t use) { return BitsOf(document.uvs[static_cast<std::size_t>(used[use])]); };

    // The uses of each group with their bits, in order (a counting sort by
    // group), so that each group reads its own part of memory only.
    const int groupBits = std::bit_width(std::max<std::size_t>(1, used.size() / kPairsPerGroup)) - 1;
    const std::size_t groups = std::size_t{1} << groupBits;
    const auto groupOf = [&](std::uint64_t bits) {
        return groupBits == 0 ? 0 : static_cast<std::size_t>(Mixed(bits) >> (64 - groupBits));
    };
    // Each piece of the uses counts its own per group, then writes its part
    // of each group after the parts of the pieces before it.
    const auto uses = static_cast<std::int64_t>(used.size());
    const std::int64_t pieces =
        workers == nullptr ? 1 : std::max<std::int64_t>(1, ChunkCountFor(*workers, uses, 1 << 16));
    std::vector<std::size_t> place(static_cast<std::size_t>(pieces) * groups, 0);  // by piece, then group
    ForEachChunk(workers, pieces, [&](std::int64_t p) {
        std::size_t* counts = place.data() + static_cast<std::size_t>(p) * groups;
        const ChunkRange range = RangeOfChunk(uses, pieces, p);
        for (auto use = static_cast<std::size_t>(range.begin); use < static_cast<std::size_t>(range.end); ++use) {
            ++counts[groupOf(bitsOfUse(use))];
        }
    });
    std::vector<std::size_t> groupStart(groups + 1, 0);
    for (std::size_t g = 0, at = 0; g < groups; ++g) {
        groupStart[g] = at;
        for (std::size_t p = 0; p < static_cast<std::size_t>(pieces); ++p) {
            const std::size_t count = place[p * groups + g];
            place[p * groups + g] = at;
            at += count;
        }
        groupStart[g + 1] = at;
    }
    struct Use {
        std::uint64_t bits;
        std::int32_t use;
    };
    std::vector<Use> byGroup(used.size());
    ForEachChunk(workers, pieces, [&](std::int64_t p) {
        std::size_t* next = place.data() + static_cast<std::size_t>(p) * groups;
        const ChunkRange range = RangeOfChunk(uses, pieces, p);
        for (auto use = static_cast<std::size_t>(range.begin); use < static_cast<std::size_t>(range.end); ++use) {
            const std::uint64_t bits = bitsOfUse(use);
            byGroup[next[groupOf(bits)]++] = {bits, static_cast<std::int32_t>(use)};
        }
    });

    // For every use, the first use of its bits.
    std::vector<std::int32_t> first(used.size());
    ForEachChunk(workers, static_cast<std::int64_t>(groups), [&](std::int64_t g) {
        const std::size_t begin = groupStart[static_cast<std::size_t>(g)];
        const std::size_t end = groupStart[static_cast<std::size_t>(g) + 1];
        FirstOfBits firsts(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            first[static_cast<std::size_t>(byGroup[i].use)] = firsts.Find(byGroup[i].bits, byGroup[i].use);
        }
    });

    // A use that is its bits' first gets the next number, counted per chunk
    // of uses after the chunks before it; the others take their first's.
    std::vector<std::size_t> numbered(static_cast<std::size_t>(pieces) + 1, 0);
    ForEachChunk(workers, pieces, [&](std::int64_t p) {
        const ChunkRange range = RangeOfChunk(uses, pieces, p);
        std::size_t firsts = 0;
        for (auto use = range.begin; use < range.end; ++use) {
            firsts += first[static_cast<std::size_t>(use)] == use ? 1 : 0;
        }
        numbered[static_cast<std::size_t>(p) + 1] = firsts;
    });
    for (std::size_t p = 1; p < numbered.size(); ++p) numbered[p] += numbered[p - 1];
    written.uvs.resize(numbered.back());
    ForEachChunk(workers, pieces, [&](std::int64_t p) {
        const ChunkRange range = RangeOfChunk(uses, pieces, p);
        std::size_t number = numbered[static_cast<std::size_t>(p)];
        for (auto use = range.begin; use < range.end; ++use) {
            if (first[static_cast<std::size_t>(use)] != use) continue;
            const auto entry = static_cast<std::size_t>(used[static_cast<std::size_t>(use)]);
            written.numberOf[entry] = static_cast<std::int32_t>(number);
            written.uvs[number++] = document.uvs[entry];
        }
    });
    ForEachChunk(workers, pieces, [&](std::int64_t p) {
        const ChunkRange range = RangeOfChunk(uses, pieces, p);
        for (auto use = range.begin; use < range.end; ++use) {
            const auto firstUse = static_cast<std::size_t>(first[static_cast<std::size_t>(use)]);
            if (firstUse == static_cast<std::size_t>(use)) continue;
            written.numberOf[static_cast<std::size_t>(used[static_cast<std::size_t>(use)])] =
                written.numberOf[static_cast<std::size_t>(used[firstUse])];
        }
    });
    return written;
}

WrittenUVs UnsharedUVs(const ObjDocument& document) {
    WrittenUVs written{document.uvs, std::vector<std::int32_t>(document.uvs.size())};
    for (std::size_t i = 0; i < written.numberOf.size(); ++i) written.numberOf[i] = static_cast<std::int32_t>(i);
    return written;
}
