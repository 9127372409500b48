// The client started the way scripts/run.sh starts it: the sample program folder written for the
// edition and server run.sh chooses, the account and password as the launcher's two words, and the
// whole start-up flow. Only a login server and a game server answer (scripted, on loopback): no
// channel-list service, so the server list's own population is what lists the channel.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/cpsock.h"
#include "base/deploy_settings.h"
#include "base/edition.h"
#include "base/launcher.h"
#include "base/login_state.h"
#include "base/options.h"
#include "data/startup_records.h"
#include "data/strdef_table.h"
#include "frame/loading_state.h"
#include "frame/object_manager.h"
#include "frame/startup.h"
#include "frame/veyl_app.h"
#include "platform/system/system.h"
#include "platform/text/code_page.h"
#include "platform/window/message_queue.h"
#include "render/text_styles.h"
#include "scene/login_messages.h"
#include "support/fakes.h"
#include "support/frame_fakes.h"
#include "support/login_player.h"
#include "support/process.h"
#include "support/scripted_servers.h"
#include "support/temp_folder.h"
#include "support/world_session.h"

namespace scene_test {
namespace {

// Loading the sample folder takes most of it on a busy machine.
constexpr uint32_t kGiveUpMs = 100000;

class SampleRun : public ::testing::Test {
protected:
    // A window closed earlier in this process leaves the loaders' exit request behind.
    void SetUp() override {
        g_bLoaderExitRequest.store(0);
        g_nLoaderState.store(1);
        g_nLoaderState2.store(1);
    }
    void TearDown() override { test_support::ResetStartupGlobals(); }
};

TEST_F(SampleRun, AnAccountGivenToRunShReachesCharacterSelectionWithOnlyLoginAndGameServers) {
    test_support::TempProgramFolder folder;
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE,
                                       {"--edition", "6", "--server", "127.0.0.1", folder.Path().string()},
                                       folder.Path()),
              0);
    // What the client's entry does before the start-up flow.
    ASSERT_TRUE(LoadDeploySettings());
    ASSERT_TRUE(LoadMessageScrambleTable());
    platform::ResetMessageQueue();
    g_nLoadingProgress = 0;
    test_support::RecordingMessageBox boxes;

    test_support::SignInServers servers(test_support::ClientScrambleTable());
    test_support::Trace trace;
    SetSceneFactory([&](int state) -> JScene* {
        if (state == kSceneLogin) {
            auto* login = new test_support::LoginPlayer;
            login->on_step = [&servers](int step) { servers.Start(step); };
            return login;
        }
        auto* scene = new test_support::RecordingScene(trace, state, "select");
        scene->on_frame = [](test_support::RecordingScene&) {
            platform::PostMessage(g_hWnd, WM_CLOSE, 0, 0);
        };
        return scene;
    });

    // run.sh's two words, joined as the client's entry joins its arguments.
    const char* argv[] = {"veyl-client", "player", "s3cret-word"};
    std::string command_line = BuildCommandLine(3, const_cast<char**>(argv));
    test_support::GuardedStartup startup(kGiveUpMs);
    EXPECT_EQ(RunStartup(startup, nullptr, command_line.data()), 0);
    servers.Stop();
    EXPECT_EQ(g_nEdition, 6);
    EXPECT_EQ(startup.final_state, kSceneSelChar);

    test_support::ExpectHandOffSignIn(servers, "player");
    EXPECT_EQ(CurrentChannelIndex, 0);
    EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().text;

    // The password reached the login server and nothing the client wrote holds it.
    const std::string sent(reinterpret_cast<const char*>(servers.login.account_frame->plain.data()),
                           servers.login.account_frame->plain.size());
    EXPECT_NE(sent.find("s3cret-word"), std::string::npos);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        if (!entry.is_regular_file()) continue;
        const std::string text =
            folder.ReadText(std::filesystem::relative(entry.path(), folder.Path()).string());
        EXPECT_EQ(text.find("s3cret-word"), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace scene_test
