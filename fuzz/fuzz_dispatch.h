// The in-game dispatch chain's input, shared by the targets that feed it: one seed per incoming
// type of the catalogue, and the input taken as the message road hands a message on (a zeroed
// copy of MAX_MESSAGE_SIZE bytes with the header's size set to the arrived length).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/msg_header.h"
#include "field/core/field_scene.h"
#include "field/messages/message_catalogue.h"

namespace fuzz_support {

// A header of each incoming type, then `extra` + 4 x (type % 8) zero bytes.
inline std::vector<std::vector<uint8_t>> CatalogueSeeds(size_t extra) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const IncomingMessageRow& row : IncomingMessages()) {
        MSG_Header header{};
        header.Size = sizeof(header);
        header.Type = row.wType;
        std::vector<uint8_t> seed(sizeof(header) + 4 * (row.wType % 8) + extra);
        std::memcpy(seed.data(), &header, sizeof(header));
        seeds.push_back(std::move(seed));
    }
    return seeds;
}

// The input, header first, to the scene's dispatch chain; inputs shorter than a header or longer
// than the largest message are not messages.
inline void DispatchAsArrived(JFieldScene& scene, const uint8_t* data, size_t size) {
    static std::array<char, MAX_MESSAGE_SIZE> copy;
    if (size < sizeof(MSG_Header) || size > MAX_MESSAGE_SIZE) return;
    copy.fill(0);
    std::memcpy(copy.data(), data, size);
    const auto length = static_cast<uint16_t>(size);
    std::memcpy(copy.data() + offsetof(MSG_Header, Size), &length, sizeof(length));
    uint16_t type = 0;
    std::memcpy(&type, copy.data() + offsetof(MSG_Header, Type), sizeof(type));
    scene.OnPacket(type, copy.data());
}

}  // namespace fuzz_support
