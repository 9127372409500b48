// The input of a target read front to back as values of any width; past its end every value is 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz_support {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    void Fill(void* out, size_t n) {
        auto* bytes = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < n; ++i) bytes[i] = at_ < size_ ? data_[at_++] : 0;
    }
    template <typename T>
    T Take() {
        T value;
        Fill(&value, sizeof(value));
        return value;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace fuzz_support
