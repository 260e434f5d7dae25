#include "obj/SharedUVs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <functional>

#include "parallel/WorkerPool.h"

namespace {

std::uint64_t BitsOf(const ObjTextureCoordinate& t) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(t.u)} << 32 | std::bit_cast<std::uint32_t>(t.v);
}

std::uint64_t Mixed(std::uint64_t bits) { return bits * 0x9E3779B97F4A7C15u; }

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

}  // namespace

WrittenUVs ShareUVs(const ObjDocument& document, WorkerPool* workers) {
    WrittenUVs written;
    if (document.uvs.empty()) return written;
    written.numberOf.assign(document.uvs.size(), -1);
    const std::vector<std::int32_t> used = EntriesInOrderOfUse(document);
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

    // A use that is its bits' first gets the next number; the others take it.
    for (std::size_t use = 0; use < used.size(); ++use) {
        const auto entry = static_cast<std::size_t>(used[use]);
        const auto firstUse = static_cast<std::size_t>(first[use]);
        if (firstUse == use) {
            written.numberOf[entry] = static_cast<std::int32_t>(written.uvs.size());
            written.uvs.push_back(document.uvs[entry]);
        } else {
            written.numberOf[entry] = written.numberOf[static_cast<std::size_t>(used[firstUse])];
        }
    }
    return written;
}

WrittenUVs UnsharedUVs(const ObjDocument& document) {
    WrittenUVs written{document.uvs, std::vector<std::int32_t>(document.uvs.size())};
    for (std::size_t i = 0; i < written.numberOf.size(); ++i) written.numberOf[i] = static_cast<std::int32_t>(i);
    return written;
}
