// The login scene's own message handling over arbitrary bytes: the first byte picks the message
// (the login server's account answer 130 and queue notice 134, the game server's character list
// 6145 and login refusal 6156), the edition and whether the form is on show; the rest becomes the
// message's body, in a zeroed copy as the message road hands it. The scene is made by the real
// scene manager from a small layout in an empty program folder; a character list takes it to
// character selection, and the next input starts from a new login scene.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/edition.h"
#include "base/msg_header.h"
#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "fuzz_scenes.h"
#include "fuzz_seeds.h"
#include "platform/fs/path_resolver.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"
#include "support/writers/login_layout.h"
#include "ui/spanel.h"

namespace {

constexpr int kTypes[] = {kMsgAccountLoginResult, kMsgLoginQueue, kMsgCharacterList, kMsgGameLoginRefused};
constexpr int kEditions[] = {0, 6, 7, 10};

// The choice byte: bits 0-1 the message, 2-3 the edition, 4 the form on show; values at their
// offsets in the message, whose body (from offset 12) has `body` bytes.
std::vector<uint8_t> Seed(uint8_t choice, std::initializer_list<std::pair<size_t, int32_t>> ints,
                          size_t body) {
    std::vector<uint8_t> seed(1 + body, 0);
    seed[0] = choice;
    for (auto [at, value] : ints) std::memcpy(seed.data() + 1 + at - 12, &value, sizeof(value));
    return seed;
}

std::vector<std::vector<uint8_t>> MakeSeeds() {
    return {
        Seed(0x10, {{12, 5}, {16, 0x5EC2E7}}, 16),            // accepted
        Seed(0x14, {{12, -1}, {24, -33 & 0xFF}}, 16),         // edition 6, refused
        Seed(0x0C, {{12, 1}, {24, -11 & 0xFF}}, 16),          // edition 10, blocked
        Seed(0x01, {}, 4),                                    // the queue notice
        Seed(0x02, {}, sizeof(MSG_CharacterList) - 12),       // the character list
        Seed(0x03, {{12, 4}}, sizeof(MSG_GameLoginRefused)),  // another session
        Seed(0x13, {{12, 2147483647}}, sizeof(MSG_GameLoginRefused)),
    };
}

ObjectManager& Manager() {
    static ObjectManager& manager = []() -> ObjectManager& {
        fuzz_support::MakeProgramFolder({"UI"});
        for (int edition : kEditions) {
            const std::vector<uint8_t> layout = test_support::SmallLoginLayout();
            platform::fs::WriteFile("UI/LoginScene" + std::to_string(edition) + ".bin", layout);
        }
        return fuzz_support::SceneManager(
            [](int state) -> JScene* { return state == kSceneLogin ? new JLoginScene : nullptr; });
    }();
    return manager;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ObjectManager& manager = Manager();
    g_nEdition = kEditions[(data[0] >> 2) & 3];
    if (manager.m_nState != kSceneLogin) manager.SetCurrentState(kSceneLogin, 0, 0);
    auto* scene = dynamic_cast<JLoginScene*>(g_pCurrentScene.load());
    if (scene == nullptr) std::abort();
    if (scene->m_pForm != nullptr) scene->m_pForm->Show((data[0] & 0x10) != 0 ? 1 : 0);

    auto message = std::make_unique<uint8_t[]>(MAX_MESSAGE_SIZE);
    std::memset(message.get(), 0, MAX_MESSAGE_SIZE);
    const size_t body = std::min(size - 1, static_cast<size_t>(MAX_MESSAGE_SIZE - 12));
    std::memcpy(message.get() + 12, data + 1, body);
    const auto length = static_cast<uint16_t>(12 + body);
    const auto type = static_cast<uint16_t>(kTypes[data[0] & 3]);
    std::memcpy(message.get(), &length, 2);
    std::memcpy(message.get() + 6, &type, 2);
    char* msg = reinterpret_cast<char*>(message.get());
    if (type == kMsgAccountLoginResult || type == kMsgLoginQueue)
        scene->OnLoginServerReply(type, msg);
    else
        manager.DispatchPacket(type, msg);
    return 0;
}
