// From the game server's character list to the world in the client's own window (SDL offscreen,
// the GL device) with the sample program folder, against the scripted game server on loopback: the
// server lists one character protected by a PIN; the player (at once, or after a visit to the
// creation view) moves the mouse onto its model where the scene's camera shows it and clicks once
// the scene's pick has the model, presses the start button and types the PIN on the keypad; the
// server accepts and sends the enter-world data; the client pings and enters the world it built
// ahead, holding the server's record.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/cpsock.h"
#include "base/deploy_settings.h"
#include "base/launcher.h"
#include "base/login_state.h"
#include "base/options.h"
#include "base/world_entry.h"
#include "data/startup_records.h"
#include "data/startup_tables.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "scene/login_messages.h"
#include "scene/sel_char_scene.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/process.h"
#include "support/scripted_peer.h"
#include "support/temp_folder.h"
#include "support/world_session.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace scene_test {
namespace {

constexpr uint32_t kGiveUpMs = 100000;
constexpr const char* kPin = test_support::PinSelectPlayer::kPin;

// The world as the client builds it; it closes the window on its first frame.
class EnteredWorld : public JFieldScene {
public:
    int FrameMove(DWORD dwTime) override {
        const int result = JFieldScene::FrameMove(dwTime);
        if (!closing) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        closing = true;
        return result;
    }
    bool closing = false;
};

// Whether the player visits the creation view before choosing the character.
class SelCharWindow : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override {
        SetSceneFactory({});
        g_Options = GameOptions{};
        ResetTextStyleTable();
        DeploySettings().Clear();
        platform::ResetMessageQueue();
        std::memset(LauncherAccountId, 0, sizeof(LauncherAccountId));
        std::memset(LauncherPassword, 0, sizeof(LauncherPassword));
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        std::memset(CharacterListRecord, 0, sizeof(CharacterListRecord));
        g_bLoaderExitRequest.store(0);
        g_nLoaderState.store(1);
        g_nLoaderState2.store(1);
    }
};

TEST_P(SelCharWindow, APinProtectedCharacterEntersTheWorldWithTheServersRecord) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    ASSERT_TRUE(LoadDeploySettings());
    ASSERT_TRUE(LoadMessageScrambleTable());
    ASSERT_EQ(BASE_LoadStrDef(), 1);
    ASSERT_EQ(BASE_ReadSL(), 1);
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    test_support::RecordingMessageBox boxes;

    // One character with a PIN and some experience, in slot 0.
    MSG_CharacterList list{};
    list.dwAccountNumber = 4242;
    CharacterListEntry& hazel = list.Entries[0];
    std::snprintf(hazel.szName, sizeof(hazel.szName), "Hazel");
    hazel.sEquipment[0] = 10;
    hazel.sEquipment[1] = 7700;
    hazel.llExperience = 500;
    hazel.bPinProtected = 1;
    hazel.cIntro = 1;

    auto record = std::make_unique<CharacterRecord>();
    std::memset(record.get(), 0, sizeof(*record));
    std::snprintf(record->szName, sizeof(record->szName), "Hazel");
    record->sSavedX = 2100;
    record->sSavedZ = 2100;
    // The world shows 1 until the server sends the real hit points.
    record->nHP = record->nMaxHP = 1;

    // The game server: the character list once the client is connected, then the answers to the
    // enter-world request.
    test_support::ScrambleTable table{};
    std::memcpy(table.data(), GetMessageScrambleTable(), table.size());
    test_support::ScriptedPeer game(table);
    game.Redirect(kGameServerPort);
    std::optional<test_support::PeerFrame> request, ping;
    auto serve = [&](test_support::ScriptedPeer& peer) {
        if (!peer.Accept() || !peer.ExpectGreeting()) return;
        test_support::FrameOptions list_options;
        list_options.sender_id = 1234;
        peer.SendFrame(kMsgCharacterList,
                       std::span(reinterpret_cast<const uint8_t*>(&list) + 12, sizeof(list) - 12),
                       list_options);
        // The player needs a while on a busy machine: the server waits for the request longer
        // than one read's guard. The world built ahead of time sends its own messages first.
        for (int tries = 0; tries < 20 && !request && peer.Connected(); ++tries) {
            request = peer.ReadFrame();
            if (request && request->type != kMsgEnterWorld) request.reset();
        }
        if (!request) return;
        MSG_EnterWorld answer{};
        answer.nResult = 1;
        peer.SendFrame(kMsgEnterWorld,
                       std::span(reinterpret_cast<const uint8_t*>(&answer) + 12, sizeof(answer) - 12));
        auto data = std::make_unique<MSG_EnterWorldData>();
        std::memset(data.get(), 0, sizeof(*data));
        data->nSession = 3;
        data->wOwnId = 99;
        std::memcpy(&data->Record, record.get(), sizeof(CharacterRecord));
        test_support::FrameOptions options;
        options.time_stamp = 7'000'000;
        peer.SendFrame(kMsgEnterWorldData,
                       std::span(reinterpret_cast<const uint8_t*>(data.get()) + 12, sizeof(*data) - 12),
                       options);
        for (int tries = 0; tries < 20 && !ping && peer.Connected(); ++tries) ping = peer.ReadFrame();
    };

    test_support::Trace trace;
    JScene* preloaded = nullptr;
    bool connected = false;
    bool model_picked = false;
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            // The login's end as the login scene has it: the game server is connected once the
            // client has loaded, and its character list leads to the selection.
            auto* login = new test_support::RecordingScene(trace, state, "login");
            login->on_frame = [&game, &serve, &connected](test_support::RecordingScene&) {
                if (connected || g_nLoadingProgress.load() != 100 || g_pApp == nullptr) return;
                // The server listens from now: loading may take longer than it waits.
                game.Run(serve);
                connected = g_pApp->ConnectGameServer("127.0.0.1") == 1;
            };
            login->on_packet = [](test_support::RecordingScene&, int type, char* msg) {
                if (type != kMsgCharacterList) return;
                std::memcpy(&OwnCharacterId, msg + 4, sizeof(OwnCharacterId));
                std::memcpy(CharacterListRecord, msg, sizeof(CharacterListRecord));
                g_pObjectManager->SetCurrentState(kSceneSelChar, 1, 0);
            };
            return login;
        }
        if (state == kSceneSelChar) {
            auto* select = new test_support::PinSelectPlayer(&model_picked);
            select->visit_creation = GetParam();
            return select;
        }
        auto* world = new EnteredWorld;
        preloaded = world;
        return world;
    });
    bool entered = false;
    {
        VeylApp app;
        ASSERT_EQ(app.Create(nullptr), 1);
        std::atomic<bool> done{false};
        std::thread guard([&] {
            const uint32_t start = platform::GetTickMs();
            while (!done && platform::GetTickMs() - start < kGiveUpMs) platform::SleepMs(50);
            if (!done) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        });
        EXPECT_EQ(app.Run(), 0);
        done = true;
        guard.join();
        ASSERT_NE(app.m_pObjectManager, nullptr);
        EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneField);
        entered = g_pCurrentScene.load() != nullptr && g_pCurrentScene.load() == preloaded;
        EXPECT_EQ(
            std::memcmp(&app.m_pObjectManager->m_CharacterRecord, record.get(), sizeof(CharacterRecord)), 0);
    }
    game.Join();
    EXPECT_TRUE(entered) << "the world built ahead is the one entered";
    EXPECT_TRUE(model_picked) << "the click on the model went through the scene's pick";

    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->type, kMsgEnterWorld);
    int32_t slot = -1, flag = -1;
    std::memcpy(&slot, request->plain.data() + 12, 4);
    std::memcpy(&flag, request->plain.data() + 16, 4);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(flag, kPinVerify);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->plain.data() + 20), 4), kPin);
    ASSERT_TRUE(ping.has_value());
    EXPECT_EQ(ping->type, kMsgPing);
    EXPECT_EQ(ping->sender_id, 99);
    EXPECT_EQ(OwnCharacterId, 99);
    EXPECT_EQ(g_cIntroFlag, 1);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

INSTANTIATE_TEST_SUITE_P(Ways, SelCharWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "AfterTheCreationView" : "Directly");
                         });

}  // namespace
}  // namespace scene_test
