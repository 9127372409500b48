// Fixture writers: code that writes the game's binary formats for tests and for the sample
// program folder. One header per format family under tests/support/writers/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Little-endian byte builder for records and files.
class ByteWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(v); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void Bytes(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    // Writes `text` into a fixed field of `width` bytes, zero-padded (cut when longer).
    void FixedText(std::string_view text, size_t width);
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t>& Data() { return bytes_; }
    const std::vector<uint8_t>& Data() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// Writes bytes to `folder / relative` (creating parent folders); relative uses '/' separators.
bool WriteFileBytes(const std::filesystem::path& folder, std::string_view relative,
                    std::span<const uint8_t> bytes);
bool WriteFileText(const std::filesystem::path& folder, std::string_view relative, std::string_view text);
// The whole file (empty when it cannot be read).
std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);

}  // namespace test_support
