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
#include "support/login_player.h"
#include "support/process.h"
#include "support/scripted_servers.h"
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
    test_support::ChannelListService channels(test_support::ChannelListReply({10, 20}));
    ASSERT_TRUE(channels.Ok());
    std::snprintf(LauncherAccountId, sizeof(LauncherAccountId), "player");
    std::snprintf(LauncherPassword, sizeof(LauncherPassword), "token");

    test_support::SignInServers servers(test_support::ClientScrambleTable());
    test_support::Trace trace;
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
    servers.Stop();
    EXPECT_EQ(reached, 1);

    test_support::ExpectHandOffSignIn(servers, "player");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;
}

}  // namespace
}  // namespace scene_test
