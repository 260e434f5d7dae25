#include "obj/SharedUVs.h"

#include <bit>
#include <cstddef>

namespace {

std::uint64_t BitsOf(const ObjTextureCoordinate& t) {
    return std::uint64_t{std::bit_cast<std::uint32_t>(t.u)} << 32 | std::bit_cast<std::uint32_t>(t.v);
}

// The numbers of the pairs seen so far, by their bits: open addressing in
// one flat array, for a table of millions of nodes spends its time missing
// the cache. Two NaNs mark a free slot; the pairs are finite.
class PairNumbers {
public:
    explicit PairNumbers(std::size_t most)
        : mask_(std::bit_ceil(most + most / 2 + 1) - 1), keys_(mask_ + 1, kFree), numbers_(mask_ + 1) {}

    // The number of bits, given number when they are new; whether they were.
    std::int32_t Find(std::uint64_t bits, std::int32_t number, bool& added) {
        for (std::size_t slot = Slot(bits);; slot = (slot + 1) & mask_) {
            if (keys_[slot] == bits) {
                added = false;
                return numbers_[slot];
            }
            if (keys_[slot] == kFree) {
                keys_[slot] = bits;
                numbers_[slot] = number;
                added = true;
                return number;
            }
        }
    }

private:
    static constexpr std::uint64_t kFree = ~std::uint64_t{0};

    std::size_t Slot(std::uint64_t bits) const {
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> 32) & mask_;
    }

    std::size_t mask_;
    std::vector<std::uint64_t> keys_;
    std::vector<std::int32_t> numbers_;
};

}  // namespace

WrittenUVs ShareUVs(const ObjDocument& document) {
    WrittenUVs written;
    if (document.uvs.empty()) return written;
    written.numberOf.assign(document.uvs.size(), -1);
    PairNumbers numbers(document.uvs.size());
    for (const ObjFace& face : document.faces) {
        for (const ObjCorner& corner : face.corners) {
            std::int32_t& number = written.numberOf[static_cast<std::size_t>(corner.uv)];
            if (number >= 0) continue;
            const ObjTextureCoordinate& t = document.uvs[static_cast<std::size_t>(corner.uv)];
            bool added = false;
            number = numbers.Find(BitsOf(t), static_cast<std::int32_t>(written.uvs.size()), added);
            if (added) written.uvs.push_back(t);
        }
    }
    return written;
}

WrittenUVs UnsharedUVs(const ObjDocument& document) {
    WrittenUVs written{document.uvs, std::vector<std::int32_t>(document.uvs.size())};
    for (std::size_t i = 0; i < written.numberOf.size(); ++i) written.numberOf[i] = static_cast<std::int32_t>(i);
    return written;
}
