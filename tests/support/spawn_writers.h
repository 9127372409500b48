// Builders of the messages that bring characters into view and take them away, written byte by
// byte from the wire layout (not from the client's records), for the handler tests and for the
// scripted peer's world sessions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// The fields of one spawn record; the defaults make a living, standing character with 100 points.
struct SpawnFields {
    uint16_t id = 1;
    uint32_t time = 0;
    std::string name = "Someone";  // monsters and NPCs: the decimal mob number
    std::array<int16_t, 10> items{};
    std::array<uint8_t, 10> refine{};  // one nibble each
    float x = 0;
    float z = 0;
    int16_t facing = 0;
    uint16_t value66 = 0;
    int32_t max_hp = 100;
    int32_t max_mp = 100;
    int32_t hp = 100;
    int32_t mp = 100;
    int8_t value84 = 0;
    int8_t speed = 20;
    uint8_t appear_flags = 0;
    std::array<uint8_t, 3> shape{7, 0x77, 0x77};
    int16_t npc_code = 0;
    int8_t stance = 0;
    int8_t relation = 0;
    int16_t set_item = 0;
    std::array<uint8_t, 360> buffs{};  // bytes 12..371 of the buff record
    std::string guild;
    // Written as offset 488 when set; else nation << 12 | title.
    int raw_nation_title = -1;
    int nation = 0;
    int title = 0;
    uint16_t value490 = 0;
    uint8_t level = 1;
    uint8_t kind = 0;
    int16_t aura = 0;
    uint8_t second_flags = 0;
    int8_t motion = 0;
    uint8_t cell_kind = 0;
    int8_t band_count = 0;
    uint8_t tint = 0;
    uint8_t value501 = 0;
    uint8_t vehicle_key = 0;
    std::array<uint8_t, 2> title_text{};
    int16_t faction = 0;
};

// 0x3049 after its 12-byte head (496 bytes), and the whole 508-byte message with its head (size
// 508, the id as sender, type 0x3049, the time stamp).
std::vector<uint8_t> SpawnObjectBody(const SpawnFields& fields);
std::vector<uint8_t> SpawnObjectMessage(const SpawnFields& fields);

// 0x305E after its head (72 bytes) and whole (84 bytes): the fields the short form carries, the
// name as the number `name_number`.
std::vector<uint8_t> SpawnObjectShortBody(const SpawnFields& fields, int16_t name_number);
std::vector<uint8_t> SpawnObjectShortMessage(const SpawnFields& fields, int16_t name_number);

// 0x1001 after its head (8 bytes) and whole (20 bytes).
std::vector<uint8_t> RemoveObjectBody(uint16_t id, int32_t kind);
std::vector<uint8_t> RemoveObjectMessage(uint16_t id, int32_t kind);

// A whole message: the head (size, sender id, type, time) and the body.
std::vector<uint8_t> WithHead(uint16_t type, uint16_t sender_id, uint32_t time,
                              const std::vector<uint8_t>& body);

}  // namespace test_support
