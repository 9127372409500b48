/*
 * Builds little-endian byte records in memory and moves whole files between memory and disk. The
 * number and text writers append to one buffer, so the order of the calls is the layout of the
 * record. Saving text goes through the same path as saving bytes, and the return value tells
 * whether the file could be opened and written.
 */
#include "support/writers.h"

#include <cstring>
#include <fstream>

namespace test_support {

void ByteWriter::U16(uint16_t v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    bytes_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    U32(bits);
}

// Text that fills the field gets no terminating zero: "abc" in 5 bytes becomes a, b, c, 0, 0, but
// in 3 bytes just a, b, c.
void ByteWriter::FixedText(std::string_view text, size_t width) {
    size_t n = std::min(text.size(), width);
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<ptrdiff_t>(n));
    bytes_.insert(bytes_.end(), width - n, 0);
}

bool WriteFileBytes(const std::filesystem::path& folder, std::string_view relative,
                    std::span<const uint8_t> bytes) {
    std::filesystem::path path = folder / std::filesystem::path(std::string(relative));
    std::error_code ec;
    // The error code is not looked at, because a missing folder makes the open below fail.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    // Opening at the end makes tellg give the size, so the stream has to go back to 0 before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return in ? bytes : std::vector<uint8_t>{};
}

bool WriteFileText(const std::filesystem::path& folder, std::string_view relative, std::string_view text) {
    return WriteFileBytes(folder, relative,
                          std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace test_support
