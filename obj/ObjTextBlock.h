// A growing block of text written through a pointer: the writer asks for room
// for a whole line, fills it and says where the line ended.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class ObjTextBlock {
public:
    // Room for at least bytes more; valid until the next call.
    char* Room(std::size_t bytes) {
        if (size_ + bytes > capacity_) Grow(size_ + bytes);
        return data_.get() + size_;
    }
    // Room for bytes in all, taken now (from the calling thread's heap).
    void Reserve(std::size_t bytes) {
        if (bytes > capacity_) Grow(bytes);
    }

    // end lies in the room last given.
    void Took(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

    static char* Put(char* at, std::string_view text) {
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    std::string_view Text() const { return {data_.get(), size_}; }
    void Clear() { size_ = 0; }

private:
    void Grow(std::size_t wanted) {
        std::size_t capacity = capacity_ == 0 ? std::size_t{1} << 16 : capacity_;
        while (capacity < wanted) capacity *= 2;
        std::unique_ptr<char[]> data(new char[capacity]);
        if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};
