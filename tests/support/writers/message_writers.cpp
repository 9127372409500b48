/*
 * Builds messages by writing the head field by field and appending the body, then lets tests
 * resize the result or read fixed-width text out of it.
 */
#include "support/writers/message_writers.h"

#include <algorithm>

#include "support/writers.h"

namespace test_support {

std::vector<uint8_t> WithHead(uint16_t type, uint16_t sender_id, uint32_t time,
                              const std::vector<uint8_t>& body) {
    ByteWriter w;
    // The field has 16 bits, so the body may hold at most 65523 bytes for the size to be true.
    w.U16(static_cast<uint16_t>(kHeadSize + body.size()));
    w.U8(0);
    w.U8(0);
    w.U16(sender_id);
    w.U16(type);
    w.U32(time);
    w.Bytes(body);
    return w.Data();
}

std::vector<uint8_t> HeaderOnly(uint16_t type, uint16_t sender_id, uint32_t time) {
    return WithHead(type, sender_id, time, {});
}

std::vector<uint8_t> Resized(std::vector<uint8_t> message, size_t size) {
    // The floor keeps two bytes for the size field: a `size` of 4 still gives 12.
    message.resize(std::max(size, kHeadSize), 0);
    const auto length = static_cast<uint16_t>(message.size());
    std::memcpy(message.data(), &length, sizeof(length));
    return message;
}

std::string TextAt(std::span<const uint8_t> message, size_t offset, size_t width) {
    if (offset >= message.size()) return {};
    const size_t end = std::min(message.size(), offset + width);
    const auto first = message.begin() + static_cast<ptrdiff_t>(offset);
    // Without a zero byte the text fills the whole field.
    const auto last = std::find(first, message.begin() + static_cast<ptrdiff_t>(end), uint8_t{0});
    return std::string(first, last);
}

}  // namespace test_support
