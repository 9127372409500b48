// Sequential little-endian reads over a byte range that refuse to run past its end: the readers of
// the client's binary files take every count and size from the file through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::fs {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Copies `count` bytes and moves on; false (nothing read) when fewer are left.
    bool Take(void* out, size_t count) {
        if (count > size_ - pos_) return false;
        if (count > 0) std::memcpy(out, data_ + pos_, count);
        pos_ += count;
        return true;
    }
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Take(&value, sizeof(T));
    }
    bool Skip(uint64_t count) {
        if (count > size_ - pos_) return false;
        pos_ += static_cast<size_t>(count);
        return true;
    }
    // The next `count` bytes in place, or null when fewer are left (the position then stays).
    const uint8_t* View(uint64_t count) {
        if (count > size_ - pos_) return nullptr;
        const uint8_t* at = data_ + pos_;
        pos_ += static_cast<size_t>(count);
        return at;
    }
    size_t Left() const { return size_ - pos_; }
    size_t Position() const { return pos_; }
    // Moves to `pos` (the end when past it).
    void Seek(size_t pos) { pos_ = pos <= size_ ? pos : size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace platform::fs
