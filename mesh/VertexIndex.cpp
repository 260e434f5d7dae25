/*
 * Numbers points by first appearance, merging those that the weld rule calls one vertex. Under the
 * key rule, Prepare hashes a point's key, AddVertex probes the slot table with that hash, and
 * MatchOrAppend walks the vertices sharing the key; under the other rules the search goes through
 * FPositions. Both routes end in AppendVertex when nothing matches. The rule must be set before
 * points are prepared, since a point prepared under a position rule carries no hash.
 */
#include "mesh/VertexIndex.h"

#include <algorithm>
#include <cmath>

#include "bridge/Exception.h"
#include "mesh/BitMix.h"
#include "mesh/ExtendedBits.h"
#include "mesh/FaultInOnWorkers.h"
#include "mesh/Real48.h"
#include "mesh/VertexKey.h"
#include "mesh/WithinBound.h"
#include "parallel/FillOnWorkers.h"
#include "parallel/HugePages.h"

namespace {

constexpr std::size_t kMinimumSlots = 16;

// Doubles up to at least twice the key count, staying a power of two so that a mask can wrap the
// probe: 100 keys give 256 slots.
std::size_t SlotCountFor(std::size_t keyCount) {
    std::size_t slots = kMinimumSlots;
    while (slots < 2 * keyCount) slots *= 2;
    return slots;
}

std::uint64_t KeyHash(const ExtendedBits& parts) {
    // A key has 40 significant bits and no negative zero, so equal keys have
    // equal bits.
    return MixBits((parts.significand >> 24) | (std::uint64_t{parts.biasedExponent} << 40) |
                   (std::uint64_t{parts.negative} << 56));
}

bool SameVertex(const vector3fObject& vertex, const vector3fObject& probe, long double resolution) {
    return WithinBound(vertex.x, probe.x, resolution) && WithinBound(vertex.y, probe.y, resolution) &&
           WithinBound(vertex.z, probe.z, resolution);
}

}  // namespace

void VertexIndex::SetWeldRule(const WeldRule& rule) {
    FWeldRule = rule;
    FCountWelds = true;
    FPositions.Reset(rule.kind == WeldRule::Kind::Distance ? rule.distance : 0.0L);
}

void VertexIndex::Reserve(std::size_t vertexCount, std::size_t uvCount, WorkerPool* workers) {
    FVertexList.reserve(vertexCount);
    FNextWithSameKey.reserve(vertexCount);
    FUVList.reserve(uvCount);
    // The workers write the texture coordinates themselves.
    FaultInReservedOnWorkers(FVertexList, workers);
    FaultInReservedOnWorkers(FNextWithSameKey, workers);
    const std::size_t slots = SlotCountFor(vertexCount);
    if (FKeyCount == 0) {
        // Nothing to move: the table is laid out afresh in the memory it has.
        FKeySlots.resize(std::max(slots, FKeySlots.size()));
        // Probed at random: with 4 KB pages nearly every probe misses the TLB.
        if (workers != nullptr) AdviseHugePages(FKeySlots.data(), FKeySlots.size() * sizeof(KeySlot));
        // Resizing leaves new slots with whatever the memory held, so every slot is marked free
        // before a probe can read it.
        FillOnWorkers(FKeySlots.data(), FKeySlots.size(), KeySlot{0, -1}, workers);
    } else if (slots > FKeySlots.size()) {
        RehashKeySlots(slots);
    }
}

VertexIndex::PreparedPoint VertexIndex::Prepare(float x, float y, float z) const {
    const long double keySum = VertexKeySum(x, y, z);
    return PrepareWithSum(x, y, z, keySum);
}

VertexIndex::PreparedPoint VertexIndex::PrepareWithSum(float x, float y, float z, const long double& keySum) const {
    PreparedPoint point{{x, y, z, 0}, 0, false};
    // The rules by position need no key, so they take any finite point.
    if (FWeldRule.kind != WeldRule::Kind::Key) return point;
    try {
        point.hash = KeyHash(RoundToReal48Parts(keySum));
    } catch (const EOverflow&) {
        // The overflow is only noted here; AddVertex raises it when the point's turn comes, so the
        // points ahead of it are still added.
        point.keyOutOfRange = true;
    }
    return point;
}

std::int32_t VertexIndex::AddVertex(const PreparedPoint& point) {
    if (point.keyOutOfRange) ThrowReal48Overflow();
    const vector3fObject& probe = point.probe;
    if (FWeldRule.kind != WeldRule::Kind::Key) return MatchOrAppendByPosition(probe);
    // Growing before the probe guarantees a free slot, without which the loop below might not end.
    // Sixteen slots hold eight keys; with eight present, 2 * 9 exceeds 16 and the table goes to
    // 32. An empty table gets 16.
    if (2 * (FKeyCount + 1) > FKeySlots.size()) RehashKeySlots(SlotCountFor(FKeyCount + 1));

    // The low hash bits choose the slot; a differing high half rules out a key without reading its
    // vertex.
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
        // Equal tags do not prove equal keys, so the keys themselves are compared; if they differ,
        // probing goes on.
        const long double key = VertexKey(probe);
        if (VertexKey(first) == key) return MatchOrAppend(slot.firstVertex, probe, Real48Resolution(key));
    }
}

// Walks the same-key vertices in increasing number, so the lowest one within the resolution wins.
// Without a match, vertex ends on the chain's last entry and the new number is linked there, which
// keeps the chain ascending.
std::int32_t VertexIndex::MatchOrAppend(std::int32_t firstVertex, const vector3fObject& probe, long double resolution) {
    std::int32_t vertex = firstVertex;
    for (;;) {
        if (SameVertex(FVertexList[vertex], probe, resolution)) {
            NoteJoined(FVertexList[vertex], probe);
            return vertex;
        }
        if (FNextWithSameKey[vertex] < 0) break;
        vertex = FNextWithSameKey[vertex];
    }
    const std::int32_t number = AppendVertex(probe);
    FNextWithSameKey[vertex] = number;
    return number;
}

std::int32_t VertexIndex::MatchOrAppendByPosition(const vector3fObject& probe) {
    const std::int32_t found = FPositions.Find(probe, FVertexList.data());
    if (found >= 0) {
        NoteJoined(FVertexList[found], probe);
        return found;
    }
    const std::int32_t number = AppendVertex(probe);
    FPositions.File(probe, number);
    return number;
}

// Counts a point once however often it is offered: if (0.25, 0.5, 0) joins a vertex at the origin
// twice, welded rises by 1 and maxDistance becomes at least 0.5, the larger single-axis gap.
void VertexIndex::NoteJoined(const vector3fObject& vertex, const vector3fObject& probe) {
    if (!FCountWelds) return;
    if (vertex.x == probe.x && vertex.y == probe.y && vertex.z == probe.z) return;
    if (!FWeldedPoints.emplace(probe.x, probe.y, probe.z).second) return;
    ++FWelds.welded;
    const float apart[3][2] = {{vertex.x, probe.x}, {vertex.y, probe.y}, {vertex.z, probe.z}};
    for (const auto& pair : apart) {
        const long double distance = std::fabs(static_cast<long double>(pair[0]) - static_cast<long double>(pair[1]));
        if (distance > FWelds.maxDistance) FWelds.maxDistance = distance;
    }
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

// A slot keeps only half the hash, so the whole is formed again from its first vertex. Slots hold
// distinct keys, so the first free place will do without comparing. The old table stays in use
// until the new one is complete.
void VertexIndex::RehashKeySlots(std::size_t slotCount) {
    decltype(FKeySlots) slots(slotCount, KeySlot{0, -1});
    const std::size_t mask = slotCount - 1;
    for (const KeySlot& old : FKeySlots) {
        if (old.firstVertex < 0) continue;
        const std::uint64_t hash = KeyHash(VertexKeyParts(FVertexList[old.firstVertex]));
        std::size_t i = static_cast<std::size_t>(hash) & mask;
        while (slots[i].firstVertex >= 0) i = (i + 1) & mask;
        slots[i] = old;
    }
    FKeySlots = std::move(slots);
}

void VertexIndex::AddUV(float u, float v) { FUVList.push_back(UVObject{u, v}); }

// The new pairs hold no set values, and the pointer is good only until the list next reallocates.
UVObject* VertexIndex::AppendUVs(std::size_t count) {
    FUVList.resize(FUVList.size() + count);
    return FUVList.data() + (FUVList.size() - count);
}

void VertexIndex::Release() noexcept {
    Clear();
    FVertexList.shrink_to_fit();
    FUVList.shrink_to_fit();
    FKeySlots.shrink_to_fit();
    FNextWithSameKey.shrink_to_fit();
    FPositions.Release();
}

// The weld rule and its counting stay in force. The slot table drops to size zero, so Reserve or
// the next AddVertex under the key rule lays it out again.
void VertexIndex::Clear() noexcept {
    FVertexList.clear();
    FUVList.clear();
    FKeySlots.clear();
    FKeyCount = 0;
    FNextWithSameKey.clear();
    FPositions.Clear();
    FWelds = {};
    FWeldedPoints.clear();
}
