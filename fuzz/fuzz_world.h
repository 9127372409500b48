// The world scene of the targets whose readers are in-game message handlers: the current scene of
// the real scene manager, made once, with the own character at (300, 300) and the nine zones around
// (256, 256) in its window; and one message delivered as the message road hands it, in a zeroed
// 20000-byte copy with the form's type and the size the input asks for.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "base/login_state.h"
#include "base/msg_header.h"
#include "environment/jground.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "world/jhuman.h"

namespace fuzz_support {

inline JFieldScene& FuzzWorld(uint16_t wOwnId) {
    static JFieldScene* world = [wOwnId] {
        MakeProgramFolder({"UI"});
        OwnCharacterId = wOwnId;
        auto* manager = new ObjectManager;
        // The loader threads end with the manager, before the process tears its globals down.
        std::atexit([] { delete g_pObjectManager; });
        manager->SetCurrentState(kSceneField, 0, 0);
        auto* scene = dynamic_cast<JFieldScene*>(g_pCurrentScene.load());
        if (scene == nullptr) std::abort();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (scene->m_pGround[r][c] == nullptr) scene->m_pGround[r][c] = new JGround;
                scene->m_pGround[r][c]->m_nZoneX = c;
                scene->m_pGround[r][c]->m_nZoneZ = r;
            }
        }
        if (scene->m_pMyHuman != nullptr) {
            scene->m_pMyHuman->m_nId = wOwnId;
            scene->m_pMyHuman->SetPosition(300, 0, 300);
        }
        return scene;
    }();
    return *world;
}

// A seed: the form byte (exact size asked for) and the message.
template <typename T>
std::vector<uint8_t> MessageSeed(int nForm, const T& message) {
    std::vector<uint8_t> seed(1 + sizeof(T));
    seed[0] = static_cast<uint8_t>(0x80 | nForm);
    std::memcpy(seed.data() + 1, &message, sizeof(T));
    return seed;
}

// The message copy: `data` from its header on, its type `wType`, its size field the form's exact
// size `wExactSize` when `bExact`, else the length that arrived. Returns the copy.
inline char* MessageCopy(const uint8_t* data, size_t size, uint16_t wType, uint16_t wExactSize, bool bExact) {
    static std::array<char, MAX_MESSAGE_SIZE> copy;
    const size_t length = std::min(size, copy.size());
    copy.fill(0);
    std::memcpy(copy.data(), data, length);
    const auto arrived = static_cast<uint16_t>(std::max(length, sizeof(MSG_Header)));
    const uint16_t header_size = bExact ? wExactSize : arrived;
    std::memcpy(copy.data() + offsetof(MSG_Header, Size), &header_size, sizeof(header_size));
    std::memcpy(copy.data() + offsetof(MSG_Header, Type), &wType, sizeof(wType));
    return copy.data();
}

// One message form of a target: its type and its exact size.
struct MessageForm {
    uint16_t type;
    uint16_t size;
};

// The form of `wType` among `forms` (0 when it is none of them), for seeds.
template <size_t N>
int FormIndex(const MessageForm (&forms)[N], uint16_t wType) {
    for (size_t i = 0; i < N; ++i)
        if (forms[i].type == wType) return static_cast<int>(i);
    return 0;
}

// A seed for OfferMessage: the form of `wType` at its exact size, the header's type, and values
// written at their offsets of the message.
template <size_t N>
std::vector<uint8_t> FormSeed(const MessageForm (&forms)[N], uint16_t wType,
                              std::initializer_list<std::pair<size_t, int32_t>> ints = {},
                              std::initializer_list<std::pair<size_t, uint8_t>> bytes = {}) {
    const int form = FormIndex(forms, wType);
    std::vector<uint8_t> seed(1 + forms[form].size, 0);
    seed[0] = static_cast<uint8_t>(0x80 | form);
    std::memcpy(seed.data() + 1 + offsetof(MSG_Header, Type), &wType, sizeof(wType));
    for (auto [at, value] : ints) std::memcpy(seed.data() + 1 + at, &value, sizeof(value));
    for (auto [at, value] : bytes) seed[1 + at] = value;
    return seed;
}

// The input as one message to the world: the first byte's low seven bits pick the form, its high
// bit asks for the exact size, the rest is the message from its header on. False for no input.
template <size_t N>
bool OfferMessage(JFieldScene& world, const MessageForm (&forms)[N], const uint8_t* data, size_t size) {
    if (size < 1) return false;
    const MessageForm& form = forms[(data[0] & 0x7F) % N];
    world.OnPacket(form.type, MessageCopy(data + 1, size - 1, form.type, form.size, (data[0] & 0x80) != 0));
    return true;
}

}  // namespace fuzz_support
