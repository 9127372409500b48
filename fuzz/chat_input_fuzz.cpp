// What a player types into the chat is outside input: the first byte picks the chat mode (0..10,
// and 11 for one above), the second the operations run on the line (Enter, the first character,
// Tab, the item link, a mode chosen from the menu), the rest is the typed text of any bytes and
// length. The world scene of the real scene manager holds the chat input and its box, the own
// character 5 and an emote table of unterminated words; without a game connection nothing is sent.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "field/windows/chat_input.h"
#include "frame/object_manager.h"
#include "fuzz_folder.h"
#include "fuzz_seeds.h"
#include "platform/text/code_page.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace {

constexpr uint16_t kOwnId = 5;

std::vector<std::vector<uint8_t>> MakeSeeds() {
    const std::vector<std::string> lines = {"/",
                                            "/bob hi",
                                            "/bob",
                                            "/me hi",
                                            "+" + std::string(16, 'n'),
                                            "+Abc",
                                            "`time",
                                            "/fps",
                                            "hi wave",
                                            std::string(130, 'x'),
                                            "#visit $",
                                            "!ab",
                                            "&loud",
                                            "%",
                                            "$",
                                            std::string(300, '\xB0')};
    std::vector<std::vector<uint8_t>> seeds;
    for (int mode : {0, 1, 2, 4, 9, 10}) {
        for (const std::string& line : lines) {
            std::vector<uint8_t> seed = {static_cast<uint8_t>(mode), 0x1F};
            seed.insert(seed.end(), line.begin(), line.end());
            seeds.push_back(seed);
        }
    }
    return seeds;
}

struct World {
    JFieldScene* scene = nullptr;
    SEditableText* input = nullptr;
};

World& TheWorld() {
    static World world = [] {
        World w;
        fuzz_support::MakeProgramFolder({"UI"});
        OwnCharacterId = kOwnId;
        auto* manager = new ObjectManager;
        std::atexit([] { delete g_pObjectManager; });
        manager->SetCurrentState(kSceneField, 0, 0);
        w.scene = dynamic_cast<JFieldScene*>(g_pCurrentScene.load());
        if (w.scene == nullptr || w.scene->m_pControlContainer == nullptr || w.scene->m_pMyHuman == nullptr)
            std::abort();
        w.scene->m_pMyHuman->m_nId = kOwnId;
        std::memcpy(manager->m_CharacterRecord.szName, "meeeeeeeeeeeeeee", 16);  // unterminated
        manager->m_CharacterRecord.cNation = 1;
        manager->m_CharacterRecord.sLevel = 30;
        for (int i = 0; i < 11; ++i) {
            manager->m_Emotes[i].nMotion = 60 + i;
            std::memset(manager->m_Emotes[i].szWord, 'a' + i, sizeof(manager->m_Emotes[i].szWord));
        }
        std::memcpy(manager->m_Emotes[3].szWord, "wave", 5);
        auto* box = new SPanel(0, 0, 0, 300, 24, 0xFFFFFFFF, 6, 0, 0);
        box->m_nId = 8196;
        w.scene->m_pControlContainer->AddControl(box);
        w.input = new SEditableText(-1, nullptr, 255, 0, 0xFFFFFFFF, 0, 0, 300, 20, 1, 0, 0, 0);
        w.input->m_nId = kChatInputId;
        box->AddChild(w.input);
        w.scene->m_pChatInput = w.input;
        w.scene->m_pChatInputBar = box;
        return w;
    }();
    return world;
}

}  // namespace

VEYL_FUZZ_SEEDS(MakeSeeds)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    World& world = TheWorld();
    JFieldScene& scene = *world.scene;
    const int mode = data[0] % 12;
    const uint8_t ops = data[1];
    // Double-byte handling for half of the inputs.
    platform::text::SetActiveCodePage((ops & 0x80) != 0 ? 949 : 1252);
    g_nEdition = (ops & 0x80) != 0 ? 1 : 0;
    const std::string typed(reinterpret_cast<const char*>(data + 2), size - 2);
    scene.m_nChatMode = mode;
    scene.m_pChatInputBar->Show(1);
    scene.m_pControlContainer->SetFocus(world.input);
    world.input->SetText(typed.c_str());
    if ((ops & 0x01) != 0) scene.ParseChatPrefix();
    if ((ops & 0x02) != 0) scene.SendChat(nullptr);
    if ((ops & 0x04) != 0) scene.SendChat(typed.c_str());
    if ((ops & 0x08) != 0) scene.OnChatChannelKey();
    if ((ops & 0x10) != 0) scene.SendItemChat(1, data[0]);
    if ((ops & 0x20) != 0) scene.SetChatMode(static_cast<int8_t>(data[0]));
    if ((ops & 0x40) != 0) scene.BuildChatPrefix(typed.c_str(), 0);
    return 0;
}
