// The character-selection scene's readers over arbitrary bytes: the first byte picks the reader
// (the model places "UI\SelPos.bin", or one message of the game server: the character list, the
// account block, the enter-world answer and data, the rename and deletion-check answers, the speed
// cap) and the rest becomes the file or the message's body, in a zeroed copy as the message road
// hands it. The scene is made by the real scene manager in an empty program folder.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "fuzz_scenes.h"
#include "fuzz_seeds.h"
#include "scene/login_messages.h"
#include "scene/sel_char_scene.h"

namespace {

constexpr int kTypes[] = {kMsgCharacterList,   kMsgAccountBlock, kMsgEnterWorld, kMsgEnterWorldData,
                          kMsgRenameCharacter, kMsgDeleteCheck,  kMsgSpeedCap,   kMsgReturnToSelection};
constexpr int kReaders = 1 + static_cast<int>(sizeof(kTypes) / sizeof(kTypes[0]));

std::vector<std::vector<uint8_t>> MakeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<uint8_t> places(1 + 9 * 12, 0);
    seeds.push_back(places);
    for (int r = 1; r < kReaders; ++r) {
        std::vector<uint8_t> body(1 + 4700, 0);
        body[0] = static_cast<uint8_t>(r);
        body[1] = 'A';
        seeds.push_back(body);
    }
    return seeds;
}

ObjectManager& Manager() {
    static ObjectManager& manager = []() -> ObjectManager& {
        fuzz_support::MakeProgramFolder({"UI"});
        return fuzz_support::SceneManager(
            [](int state) -> JScene* { return state == kSceneSelChar ? new JSelCharScene : nullptr; });
    }();
    return manager;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    ObjectManager& manager = Manager();
    const int reader = data[0] % kReaders;
    if (reader == 0) {
        platform::fs::WriteFile("UI/SelPos.bin", std::span(data + 1, size - 1));
        manager.SetCurrentState(kSceneLogin, 0, 0);
        manager.SetCurrentState(kSceneSelChar, 0, 0);
        return 0;
    }
    if (manager.m_nState != kSceneSelChar) manager.SetCurrentState(kSceneSelChar, 0, 0);
    auto message = std::make_unique<uint8_t[]>(MAX_MESSAGE_SIZE);
    std::memset(message.get(), 0, MAX_MESSAGE_SIZE);
    const size_t body = std::min(size - 1, static_cast<size_t>(MAX_MESSAGE_SIZE - 12));
    std::memcpy(message.get() + 12, data + 1, body);
    const uint16_t length = static_cast<uint16_t>((12 + body) & ~size_t{3});
    const auto type = static_cast<uint16_t>(kTypes[reader - 1]);
    std::memcpy(message.get(), &length, 2);
    std::memcpy(message.get() + 6, &type, 2);
    manager.DispatchPacket(type, reinterpret_cast<char*>(message.get()));
    return 0;
}
