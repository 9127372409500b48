// The parts every message builder and reader shares: the 12-byte head {u16 size, u8 checksum,
// u8 key, u16 sender, u16 type, u32 time} written and read by offset, and the overrides that make
// a well-built message bad (another length, other bytes). The framing on the wire (key, checksum,
// scrambling) is the scripted peer's.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace test_support {

inline constexpr size_t kHeadSize = 12;
// The ping of the game connection, both ways: the head alone.
inline constexpr uint16_t kPingType = 0x3CBE;

// A whole message: the head (the body's length + 12 as size, sender id, type, time) and the body.
std::vector<uint8_t> WithHead(uint16_t type, uint16_t sender_id, uint32_t time,
                              const std::vector<uint8_t>& body);
std::vector<uint8_t> HeaderOnly(uint16_t type, uint16_t sender_id = 0, uint32_t time = 0);
inline std::vector<uint8_t> PingMessage(uint16_t sender_id = 0) {
    return HeaderOnly(kPingType, sender_id);
}

// Size override: the message cut or zero-padded to `size` bytes (at least the head), its size
// field saying so.
std::vector<uint8_t> Resized(std::vector<uint8_t> message, size_t size);

// Byte override: `value` written little-endian at `offset`, the message grown with zeros (and its
// size field with it) when it was shorter.
template <typename T>
std::vector<uint8_t> Patched(std::vector<uint8_t> message, size_t offset, T value) {
    if (message.size() < offset + sizeof(T)) message = Resized(std::move(message), offset + sizeof(T));
    std::memcpy(message.data() + offset, &value, sizeof(T));
    return message;
}

// Reading a message by offset: zero past its end, so a reader of a short message sees zeros.
template <typename T>
T ReadAt(std::span<const uint8_t> message, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= message.size()) std::memcpy(&value, message.data() + offset, sizeof(T));
    return value;
}
// A zero-terminated text in a fixed field of `width` bytes (cut at the message's end).
std::string TextAt(std::span<const uint8_t> message, size_t offset, size_t width);

inline uint16_t MessageSize(std::span<const uint8_t> m) {
    return ReadAt<uint16_t>(m, 0);
}
inline uint16_t MessageSender(std::span<const uint8_t> m) {
    return ReadAt<uint16_t>(m, 4);
}
inline uint16_t MessageType(std::span<const uint8_t> m) {
    return ReadAt<uint16_t>(m, 6);
}
inline uint32_t MessageTime(std::span<const uint8_t> m) {
    return ReadAt<uint32_t>(m, 8);
}

}  // namespace test_support
