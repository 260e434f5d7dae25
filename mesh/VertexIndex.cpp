#include "mesh/VertexIndex.h"

#include <algorithm>
#include <cmath>

#include "bridge/Exception.h"
#include "mesh/ExtendedBits.h"
#include "mesh/Real48.h"
#include "mesh/VertexKey.h"

namespace {

constexpr std::size_t kMinimumSlots = 16;

std::size_t SlotCountFor(std::size_t keyCount) {
    std::size_t slots = kMinimumSlots;
    while (slots < 2 * keyCount) slots *= 2;
    return slots;
}

std::uint64_t KeyHash(long double key) {
    // A key has 40 significant bits and no negative zero, so equal keys have
    // equal bits.
    const ExtendedBits parts = SplitExtended(key);
    std::uint64_t bits =
        (parts.significand >> 24) | (std::uint64_t{parts.biasedExponent} << 40) | (std::uint64_t{parts.negative} << 56);
    bits ^= bits >> 30;
    bits *= 0xBF58476D1CE4E5B9u;
    bits ^= bits >> 27;
    bits *= 0x94D049BB133111EBu;
    bits ^= bits >> 31;
    return bits;
}

// |a - b| <= resolution, decided exactly. The rounded difference can land on
// the bound while the exact one lies just beyond it; the rounding error
// (TwoSum) tells which side it is on.
bool WithinResolution(float a, float b, long double resolution) {
    const long double wideA = a;
    const long double negB = -static_cast<long double>(b);
    const long double difference = wideA + negB;
    const long double magnitude = std::fabs(difference);
    if (magnitude != resolution) return magnitude < resolution;
    const long double aPart = difference - negB;
    const long double bPart = difference - aPart;
    const long double error = (wideA - aPart) + (negB - bPart);
    return difference > 0 ? error <= 0 : error >= 0;
}

bool SameVertex(const vector3fObject& vertex, const vector3fObject& probe, long double resolution) {
    return WithinResolution(vertex.x, probe.x, resolution) && WithinResolution(vertex.y, probe.y, resolution) &&
           WithinResolution(vertex.z, probe.z, resolution);
}

}  // namespace

void VertexIndex::Reserve(std::size_t vertexCount, std::size_t uvCount) {
    FVertexList.reserve(vertexCount);
    FNextWithSameKey.reserve(vertexCount);
    FUVList.reserve(uvCount);
    const std::size_t slots = SlotCountFor(vertexCount);
    if (FKeyCount == 0) {
        // Nothing to move: the table is laid out afresh in the memory it has.
        FKeySlots.assign(std::max(slots, FKeySlots.size()), KeySlot{0, -1});
    } else if (slots > FKeySlots.size()) {
        RehashKeySlots(slots);
    }
}

VertexIndex::PreparedPoint VertexIndex::Prepare(float x, float y, float z) const {
    PreparedPoint point{{x, y, z, 0}, 0.0L, 0, false};
    try {
        point.key = VertexKey(point.probe);
    } catch (const EOverflow&) {
        point.keyOutOfRange = true;
        return point;
    }
    point.hash = KeyHash(point.key);
    if (!FKeySlots.empty()) __builtin_prefetch(&FKeySlots[point.hash & (FKeySlots.size() - 1)]);
    return point;
}

std::int32_t VertexIndex::AddVertex(const PreparedPoint& point) {
    if (point.keyOutOfRange) ThrowReal48Overflow();
    const vector3fObject& probe = point.probe;
    if (2 * (FKeyCount + 1) > FKeySlots.size()) RehashKeySlots(SlotCountFor(FKeyCount + 1));

    const auto tag = static_cast<std::uint32_t>(point.hash >> 32);
    const std::size_t mask = FKeySlots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(point.hash) & mask;; i = (i + 1) & mask) {
        KeySlot& slot = FKeySlots[i];
        if (slot.firstVertex < 0) {
            const std::int32_t number = AppendVertex(probe);
            slot = {tag, number};
            ++FKeyCount;
            return number;
        }
        if (slot.tag != tag) continue;
        const vector3fObject& first = FVertexList[slot.firstVertex];
        // The same point again, the common case: same key, no distance.
        if (first.x == probe.x && first.y == probe.y && first.z == probe.z) return slot.firstVertex;
        if (VertexKey(first) == point.key) {
            return MatchOrAppend(slot.firstVertex, probe, Real48Resolution(point.key));
        }
    }
}

std::int32_t VertexIndex::MatchOrAppend(std::int32_t firstVertex, const vector3fObject& probe, long double resolution) {
    std::int32_t vertex = firstVertex;
    for (;;) {
        if (SameVertex(FVertexList[vertex], probe, resolution)) return vertex;
        if (FNextWithSameKey[vertex] < 0) break;
        vertex = FNextWithSameKey[vertex];
    }
    const std::int32_t number = AppendVertex(probe);
    FNextWithSameKey[vertex] = number;
    return number;
}

std::int32_t VertexIndex::AppendVertex(const vector3fObject& probe) {
    // Grow both lists together first, so that neither push below can fail
    // and leave them out of step.
    if (FVertexList.size() == FVertexList.capacity() || FNextWithSameKey.size() == FNextWithSameKey.capacity()) {
        const std::size_t capacity = std::max<std::size_t>(kMinimumSlots, 2 * FVertexList.size());
        FVertexList.reserve(capacity);
        FNextWithSameKey.reserve(capacity);
    }
    const auto number = static_cast<std::int32_t>(FVertexList.size());
    vector3fObject vertex = probe;
    vertex.index = number;
    FVertexList.push_back(vertex);
    FNextWithSameKey.push_back(-1);
    return number;
}

void VertexIndex::RehashKeySlots(std::size_t slotCount) {
    std::vector<KeySlot> slots(slotCount, KeySlot{0, -1});
    const std::size_t mask = slotCount - 1;
    for (const KeySlot& old : FKeySlots) {
        if (old.firstVertex < 0) continue;
        const std::uint64_t hash = KeyHash(VertexKey(FVertexList[old.firstVertex]));
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots[i].firstVertex >= 0) i = (i + 1) & mask;
        slots[i] = old;
    }
    FKeySlots = std::move(slots);
}

void VertexIndex::AddUV(float u, float v) { FUVList.push_back(UVObject{u, v}); }

void VertexIndex::Release() noexcept {
    Clear();
    FVertexList.shrink_to_fit();
    FUVList.shrink_to_fit();
    FKeySlots.shrink_to_fit();
    FNextWithSameKey.shrink_to_fit();
}

void VertexIndex::Clear() noexcept {
    FVertexList.clear();
    FUVList.clear();
    FKeySlots.clear();
    FKeyCount = 0;
    FNextWithSameKey.clear();
}
