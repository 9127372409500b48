// The login scene in the client's own window (SDL offscreen, the GL device) from the sample program
// folder, against the scripted login and game servers on loopback and the TLS test server as the
// channel-list service: a launcher account signs in from the server row to character selection.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/startup_records.h"
#include "data/startup_tables.h"
#include "data/strdef_table.h"
#include "frame/cpsock.h"
#include "frame/deploy_settings.h"
#include "frame/launcher.h"
#include "frame/loading_state.h"
#include "frame/login_state.h"
#include "frame/object_manager.h"
#include "frame/options.h"
#include "frame/veyl_app.h"
#include "platform/http/http_client.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "render/text_styles.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/http_test_server.h"
#include "support/process.h"
#include "support/scripted_peer.h"
#include "support/temp_folder.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"

namespace scene_test {
namespace {

constexpr uint32_t kLoginKey = 0x4B4B4B4B;
constexpr int32_t kSession = 5;
// Loading the sample folder takes most of it on a busy machine.
constexpr uint32_t kGiveUpMs = 100000;

// The login scene with a player's hand on the mouse: it clicks the server row once the list is
// there, double-clicks the channel group once it is listed, then the first channel.
class PlayerLogin : public JLoginScene {
public:
    int FrameMove(DWORD dwTime) override {
        const int result = JLoginScene::FrameMove(dwTime);
        if (step == 0 && m_pServerList != nullptr && m_pServerList->m_sCount > 0) {
            if (on_step) on_step(0);
            Click(m_pServerList, kLeftButtonDown);
            Click(m_pServerList, kLeftButtonUp);
            step = 1;
        } else if (step == 1 && m_pGroupPanel->m_bVisible && m_pGroupList->m_sCount > 0) {
            Click(m_pGroupList, kLeftButtonDoubleClick);
            step = 2;
        } else if (step == 2 && m_pChannelPanel->m_bVisible && m_pChannelList->m_sCount > 0) {
            if (on_step) on_step(2);
            Click(m_pChannelList, kLeftButtonDoubleClick);
            step = 3;
        }
        return result;
    }

    int step = 0;
    // Told before the clicks of steps 0 and 2 (the servers are asked to listen then).
    std::function<void(int)> on_step;

private:
    // On the first row of the list.
    void Click(SListBox* list, int message) {
        int x = 0, y = 0;
        list->GetAbsolutePosition(&x, &y);
        m_pControlContainer->DispatchMouse(message, message == kLeftButtonUp ? 0 : 1, x + 5, y + 5);
    }
};

std::string ChannelReply() {
    std::string reply = "10\r\n20\r\n";
    for (int c = 2; c < 25; ++c) reply += "-1\r\n";
    for (int v = 0; v < 30; ++v) reply += "0\r\n";
    return reply;
}

class LoginWindow : public ::testing::Test {
protected:
    void TearDown() override {
        SetSceneFactory({});
        g_Options = GameOptions{};
        ResetTextStyleTable();
        DeploySettings().Clear();
        platform::ResetMessageQueue();
        platform::http::SetCaFile("");
        std::memset(LauncherAccountId, 0, sizeof(LauncherAccountId));
        std::memset(LauncherPassword, 0, sizeof(LauncherPassword));
        std::memset(StrDefTable, 0, sizeof(StrDefTable));
        std::memset(g_ServerTable, 0, sizeof(g_ServerTable));
        g_nHttpsPort = 8090;
    }
};

TEST_F(LoginWindow, ALauncherAccountReachesCharacterSelection) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    ASSERT_TRUE(LoadDeploySettings());
    ASSERT_TRUE(LoadMessageScrambleTable());
    ASSERT_EQ(BASE_LoadStrDef(), 1);
    ASSERT_EQ(BASE_ReadSL(), 1);
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    test_support::RecordingMessageBox boxes;

    // Two channels of group 1 on this machine; the channel-list service answers their populations.
    ServerEntry second = g_ServerTable[0][0];
    std::snprintf(second.szName, sizeof(second.szName), "Sample 2");
    second.nChannel = 0;
    g_ServerTable[0][1] = second;
    std::snprintf(StrDefTable[29], kStrDefLength, "/channels/%%d.txt");
    test_support::HttpTestServer channels(test_support::HttpTestServer::Kind::Tls);
    ASSERT_TRUE(channels.Ok());
    channels.SetReplyBody(ChannelReply());
    platform::http::SetCaFile(channels.CaFile().string());
    g_nHttpsPort = channels.Port();
    std::snprintf(LauncherAccountId, sizeof(LauncherAccountId), "player");
    std::snprintf(LauncherPassword, sizeof(LauncherPassword), "token");

    test_support::ScrambleTable table{};
    std::memcpy(table.data(), GetMessageScrambleTable(), table.size());
    test_support::ScriptedPeer login_peer(table);
    test_support::ScriptedPeer game_peer(table);
    login_peer.Redirect(kLoginServerPort);
    game_peer.Redirect(kGameServerPort);
    std::optional<test_support::PeerFrame> account;
    std::optional<test_support::PeerFrame> game_login;
    // The servers accept only once the client is about to connect: loading takes a while.
    auto start_servers = [&](int step) {
        if (step == 0) {
            login_peer.Run([&](test_support::ScriptedPeer& peer) {
                if (!peer.Accept() || !peer.ExpectGreeting()) return;
                account = peer.ReadFrame();
                std::vector<uint8_t> body(14, 0);
                std::memcpy(body.data(), &kSession, 4);
                std::memcpy(body.data() + 4, &kLoginKey, 4);
                peer.SendFrame(kMsgAccountLoginResult, body);
            });
        } else {
            game_peer.Run([&](test_support::ScriptedPeer& peer) {
                if (!peer.Accept() || !peer.ExpectGreeting()) return;
                game_login = peer.ReadFrame();
                std::vector<uint8_t> list(336 - 12, 0);
                list[12] = 'H';
                test_support::FrameOptions options;
                options.sender_id = 1234;
                peer.SendFrame(kMsgCharacterList, list, options);
            });
        }
    };
    test_support::Trace trace;
    std::atomic<int> reached{0};
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            auto* login = new PlayerLogin;
            login->on_step = start_servers;
            return login;
        }
        auto* scene = new test_support::RecordingScene(trace, state, "select");
        scene->on_frame = [&reached](test_support::RecordingScene&) {
            reached = 1;
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        };
        return scene;
    });
    {
        VeylApp app;
        ASSERT_EQ(app.Create(nullptr), 1);
        // A guard against a road that stops halfway: the window is closed after a while.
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
        EXPECT_EQ(app.m_pObjectManager->m_nState, kSceneSelChar);
    }
    login_peer.Join();
    game_peer.Join();
    EXPECT_EQ(reached, 1);

    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->type, kMsgAccountLogin);
    int16_t mode = 0;
    std::memcpy(&mode, account->plain.data() + 1070, 2);
    EXPECT_EQ(mode, kSignInHandOff);
    EXPECT_STREQ(reinterpret_cast<const char*>(account->plain.data() + 12), "player");

    ASSERT_TRUE(game_login.has_value());
    EXPECT_EQ(game_login->type, kMsgGameLogin);
    EXPECT_EQ(game_login->size, 1120);
    int32_t session = 0;
    uint32_t key = 0;
    int16_t version = 0;
    std::memcpy(&session, game_login->plain.data() + 12, 4);
    std::memcpy(&key, game_login->plain.data() + 48, 4);
    std::memcpy(&version, game_login->plain.data() + 66, 2);
    EXPECT_EQ(session, kSession);
    EXPECT_EQ(key, kLoginKey);
    EXPECT_EQ(version, kProtocolVersion);
    EXPECT_EQ(OwnCharacterId, 1234);
    EXPECT_EQ(CharacterListRecord[24], 'H');
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

}  // namespace
}  // namespace scene_test
