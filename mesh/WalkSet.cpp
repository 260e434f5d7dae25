/*
 * Holds distinct values in an inline array and moves to a hash table at the seventeenth. A slot
 * counts as taken only when its stamp equals generation_, so raising that number empties the table
 * at once; items_ keeps the values for refilling it.
 */
#include "mesh/WalkSet.h"

#include <algorithm>

bool WalkSet::Contains(int32_t value) const {
    if (hashed_) return slots_[SlotOf(value)].generation == generation_;
    return std::find(inline_, inline_ + count_, value) != inline_ + count_;
}

void WalkSet::ForgetHashed() noexcept {
    hashed_ = false;
    items_.clear();
    // Generation 0 marks blank slots, so on wrap-around the old stamps are wiped and counting
    // restarts at 1.
    if (++generation_ == 0) {
        std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
        generation_ = 1;
    }
}

bool WalkSet::StartHashing(int32_t value) {
    hashed_ = true;
    items_.assign(inline_, inline_ + count_);
    Rehash(std::max<std::size_t>(slots_.size(), 8 * kInlineSize));
    return InsertHashed(value);
}

bool WalkSet::InsertHashed(int32_t value) {
    Slot& slot = slots_[SlotOf(value)];
    if (slot.generation == generation_) return false;
    slot = {value, generation_};
    items_.push_back(value);
    // Keeps the table at most half full, so SlotOf can meet a free slot: the 65th value takes 128
    // slots to 256.
    if (2 * items_.size() > slots_.size()) Rehash(2 * slots_.size());
    return true;
}

// The value's slot, or the free slot where it belongs.
std::size_t WalkSet::SlotOf(int32_t value) const {
    uint32_t hash = static_cast<uint32_t>(value);
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].generation == generation_ && slots_[i].value != value) i = (i + 1) & mask;
    return i;
}

void WalkSet::Rehash(std::size_t slotCount) {
    if (slotCount != slots_.size()) {
        slots_.assign(slotCount, Slot{0, 0});
        generation_ = 1;
    } else if (++generation_ == 0) {
        std::fill(slots_.begin(), slots_.end(), Slot{0, 0});
        generation_ = 1;
    }
    for (int32_t item : items_) slots_[SlotOf(item)] = {item, generation_};
}
