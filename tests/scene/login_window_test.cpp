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

#include "base/cpsock.h"
#include "base/deploy_settings.h"
#include "base/launcher.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/startup_records.h"
#include "data/startup_tables.h"
#include "data/strdef_table.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "platform/http/http_client.h"
#include "platform/system/system.h"
#include "platform/window/message_queue.h"
#include "render/text_styles.h"
#include "scene/login_messages.h"
#include "scene/login_scene.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/login_player.h"
#include "support/loopback.h"
#include "support/process.h"
#include "support/scripted_peer.h"
#include "support/scripted_servers.h"
#include "support/sdl_input.h"
#include "support/temp_folder.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/spanel.h"

namespace scene_test {
namespace {

// Loading the sample folder takes most of it on a busy machine.
constexpr uint32_t kGiveUpMs = 100000;

class LoginWindow : public ::testing::Test {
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
        // Closing the window asked the loaders to end; the next window in this process starts afresh.
        g_bLoaderExitRequest.store(0);
        g_nLoaderState.store(1);
        g_nLoaderState2.store(1);
    }

    // The sample folder's settings, texts and server list, with a second channel of group 1 on
    // this machine (so the player chooses one) whose populations the channel-list service answers.
    void ReadSampleFolder() {
        ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
        ASSERT_TRUE(LoadDeploySettings());
        ASSERT_TRUE(LoadMessageScrambleTable());
        ASSERT_EQ(BASE_LoadStrDef(), 1);
        ASSERT_EQ(BASE_ReadSL(), 1);
        platform::ResetMessageQueue();
        g_nLoadingProgress = 0;
        ServerEntry second = g_ServerTable[0][0];
        std::snprintf(second.szName, sizeof(second.szName), "Sample 2");
        second.nChannel = 0;
        g_ServerTable[0][1] = second;
        std::snprintf(StrDefTable[29], kStrDefLength, "/channels/%%d.txt");
    }

    // Runs the client's window until character selection closes it, or a guard against a road
    // that stops halfway closes it after a while; true when the selection was reached.
    static bool RunToCharacterSelection() {
        VeylApp app;
        if (app.Create(nullptr) != 1) return false;
        std::atomic<bool> done{false};
        std::thread guard([&] {
            const uint32_t start = platform::GetTickMs();
            while (!done && platform::GetTickMs() - start < kGiveUpMs) platform::SleepMs(50);
            if (!done) platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        });
        const int code = app.Run();
        done = true;
        guard.join();
        EXPECT_EQ(code, 0);
        return app.m_pObjectManager != nullptr && app.m_pObjectManager->m_nState == kSceneSelChar;
    }

    test_support::TempProgramFolder folder;
    test_support::Trace trace;
};

TEST_F(LoginWindow, ALauncherAccountReachesCharacterSelection) {
    ReadSampleFolder();
    test_support::RecordingMessageBox boxes;
    test_support::ChannelListService channels(test_support::ChannelListReply({10, 20}));
    ASSERT_TRUE(channels.Ok());
    std::snprintf(LauncherAccountId, sizeof(LauncherAccountId), "player");
    std::snprintf(LauncherPassword, sizeof(LauncherPassword), "token");

    test_support::SignInServers servers(test_support::ClientScrambleTable());
    std::atomic<int> reached{0};
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            auto* login = new test_support::LoginPlayer;
            login->on_step = [&servers](int step) { servers.Start(step); };
            return login;
        }
        auto* scene = new test_support::RecordingScene(trace, state, "select");
        scene->on_frame = [&reached](test_support::RecordingScene&) {
            reached = 1;
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        };
        return scene;
    });
    EXPECT_TRUE(RunToCharacterSelection());
    servers.Stop();
    EXPECT_EQ(reached, 1);

    test_support::ExpectHandOffSignIn(servers, "player");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

// The login server refuses the first connect (nothing listens): the connection's box says
// "connect error :10061 -1" and the scene goes back to its server list, where the player chooses
// the server again and signs in. The log tells the refusal and its cause, the box, the connection
// and the scenes, and never the password.
class RetryingPlayer : public test_support::LoginPlayer {
public:
    int FrameMove(DWORD dwTime) override {
        if (phase == 0 && m_pServerList != nullptr && m_pServerList->m_sCount > 0) {
            int x = 0, y = 0;
            m_pServerList->GetAbsolutePosition(&x, &y);
            test_support::sdl_input::Click(x + 5, y + 5);
            phase = 1;
            return JLoginScene::FrameMove(dwTime);
        }
        if (phase == 1) {
            const int result = JLoginScene::FrameMove(dwTime);
            // Refused, and back at the list: the second try is the ordinary sign-in.
            if (refused && refused() && m_pServerPanel != nullptr && m_pServerPanel->m_bVisible &&
                m_dwSignInTime == 0) {
                phase = 2;
                if (on_retry) on_retry();
            }
            return result;
        }
        return phase == 2 ? LoginPlayer::FrameMove(dwTime) : JLoginScene::FrameMove(dwTime);
    }

    int phase = 0;
    std::function<bool()> refused;
    std::function<void()> on_retry;
};

TEST_F(LoginWindow, ARefusedSignInCanBeTriedAgainAndTheLogKeepsNoSecret) {
    ReadSampleFolder();
    test_support::RecordingMessageBox boxes;
    test_support::ChannelListService channels(test_support::ChannelListReply({10, 20}));
    ASSERT_TRUE(channels.Ok());
    constexpr const char* kPassword = "Pw-8213-secret";
    std::snprintf(LauncherAccountId, sizeof(LauncherAccountId), "player");
    std::snprintf(LauncherPassword, sizeof(LauncherPassword), "%s", kPassword);

    const uint16_t dead = test_support::UnusedLoopbackPort();
    ASSERT_NE(dead, 0);
    test_support::RedirectPort(kLoginServerPort, dead);
    std::optional<test_support::SignInServers> servers;
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            auto* login = new RetryingPlayer;
            login->refused = [&boxes] { return !boxes.shown.empty(); };
            login->on_retry = [&servers] { servers.emplace(test_support::ClientScrambleTable()); };
            login->on_step = [&servers](int step) {
                if (servers) servers->Start(step);
            };
            return login;
        }
        auto* scene = new test_support::RecordingScene(trace, state, "select");
        scene->on_frame = [](test_support::RecordingScene&) {
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        };
        return scene;
    });
    EXPECT_TRUE(RunToCharacterSelection());
    test_support::EndRedirect(kLoginServerPort);
    ASSERT_TRUE(servers.has_value());
    servers->Stop();
    test_support::ExpectHandOffSignIn(*servers, "player");

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "connect error :10061 -1");
    EXPECT_EQ(boxes.shown[0].caption, "ERROR");
    const std::string log = folder.ReadText("VeylClient.log");
    for (const char* line : {
             "Scene: login (30002)\r\n",
             "Connecting to the login server at 127.0.0.1:8831 failed: the connection was refused",
             "Message box \"ERROR\": connect error :10061 -1\r\n",
             "Connected to the login server at 127.0.0.1:8831\r\n",
             "The connection to the login server was closed by the client\r\n",
             "Connected to the game server at 127.0.0.1:8822\r\n",
             "Scene: character selection (30003)\r\n",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    EXPECT_EQ(log.find(kPassword), std::string::npos) << log;
}

}  // namespace
}  // namespace scene_test
