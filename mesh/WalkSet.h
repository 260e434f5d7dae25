// The faces or vertices that one ring walk has met. Almost every walk meets a
// handful, which a plain search of a small inline array handles fastest; past
// that the set hashes, so that a vertex with a million faces around it costs
// a million steps, not a million squared. Clearing a hashed set costs
// nothing, so one set serves every walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class WalkSet {
public:
    void Clear() noexcept {
        count_ = 0;
        if (hashed_) ForgetHashed();
    }

    // False, changing nothing, when the value is in the set already.
    bool Insert(int32_t value) {
        if (hashed_) return InsertHashed(value);
        for (int i = 0; i < count_; ++i) {
            if (inline_[i] == value) return false;
        }
        if (count_ == kInlineSize) return StartHashing(value);
        inline_[count_++] = value;
        return true;
    }

    bool Contains(int32_t value) const;

private:
    static constexpr int kInlineSize = 16;

    struct Slot {
        int32_t value;
        uint32_t generation;  // the slot is taken only in the current generation
    };

    void ForgetHashed() noexcept;
    bool StartHashing(int32_t value);
    bool InsertHashed(int32_t value);
    std::size_t SlotOf(int32_t value) const;
    void Rehash(std::size_t slotCount);

    int count_ = 0;
    int32_t inline_[kInlineSize];
    bool hashed_ = false;
    std::vector<int32_t> items_;  // every value, once hashed
    std::vector<Slot> slots_;
    uint32_t generation_ = 1;
};
