// The second character loader, which the client never starts: its pass, its busy flag, and its
// end by the exit request or with the other loaders.
#include <gtest/gtest.h>

#include <atomic>

#include "frame_fixture.h"
#include "platform/system/system.h"
#include "scene/loader_threads.h"
#include "world/jhuman_container.h"

namespace frame_test {
namespace {

// Counts the calls instead of loading anything, with one counter for each half, so a test can tell
// which half a pass asked for. The counters are atomic because a loader thread adds to them while
// the test thread reads them.
class HalvesContainer : public JHumanContainer {
public:
    void LoadPendingHalf() override { first.fetch_add(1); }
    void LoadPendingOtherHalf() override { other.fetch_add(1); }
    std::atomic<int> first{0};
    std::atomic<int> other{0};
};

class SecondHumanLoader : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_nLoaderState = 1;
        g_nLoaderState2 = 1;
        g_bSecondHumanLoadBusy = 0;
        scene = new test_support::RecordingScene(trace, kSceneField, "world");
        // The scene deletes the container it holds, so the one it was made with is freed here
        // before the fixture's own member takes its place.
        delete scene->m_pHumanContainer;
        scene->m_pHumanContainer = &container;
        g_pCurrentScene.store(scene);
    }
    void TearDown() override {
        // The threads stop first, since they read the current scene and its container, which the
        // next lines take away.
        StopLoaderThreads();
        g_pCurrentScene.store(nullptr);
        // The container is a member of the fixture and not a heap object, so the scene must let go
        // of it before it is deleted.
        scene->m_pHumanContainer = nullptr;
        delete scene;
        g_nLoaderState = 1;
        g_nLoaderState2 = 1;
        g_bLoaderExitRequest = 0;
        g_bSecondHumanLoadBusy = 0;
        AppFixture::TearDown();
    }
    // The scenes the scene manager makes get their container before it publishes them: from then
    // on the loader threads read the member. The scene owns (and deletes) it.
    JScene* MakeScene(int state) override {
        JScene* made = AppFixture::MakeScene(state);
        delete made->m_pHumanContainer;
        owned = new HalvesContainer;
        made->m_pHumanContainer = owned;
        return made;
    }
    // Polls once a millisecond with no time limit of its own, so the condition must be one that a
    // running loader will bring about.
    template <typename Condition>
    static void WaitUntil(Condition condition) {
        while (!condition()) platform::SleepMs(1);
    }

    HalvesContainer container;
    HalvesContainer* owned = nullptr;
    test_support::RecordingScene* scene = nullptr;
};

TEST_F(SecondHumanLoader, APassLoadsTheOtherHalfUnlessTheLoaderIsBusy) {
    EXPECT_TRUE(RunSecondHumanLoadStep());
    EXPECT_EQ(container.other.load(), 1);
    EXPECT_EQ(container.first.load(), 0);
    EXPECT_EQ(g_bSecondHumanLoadBusy.load(), 0);

    g_bSecondHumanLoadBusy = 1;
    EXPECT_FALSE(RunSecondHumanLoadStep()) << "a pass is skipped while the flag is set";
    EXPECT_EQ(container.other.load(), 1);

    g_bSecondHumanLoadBusy = 0;
    g_pCurrentScene.store(nullptr);
    EXPECT_TRUE(RunSecondHumanLoadStep()) << "no scene: the pass does nothing";
    EXPECT_EQ(container.other.load(), 1);
}

TEST_F(SecondHumanLoader, NothingStartsItAndItEndsWithTheOtherLoaders) {
    EnableLoaderThreads(true);
    // The scene manager opens and owns its own scene.
    g_pCurrentScene.store(nullptr);
    StartSceneManager();
    ASSERT_NE(Current(), nullptr);
    ASSERT_NE(owned, nullptr);
    ASSERT_EQ(Current()->m_pHumanContainer, owned);
    EXPECT_TRUE(LoaderThreadsRunning());
    EXPECT_FALSE(SecondHumanLoaderRunning());

    StartSecondHumanLoadThread();
    ASSERT_TRUE(SecondHumanLoaderRunning());
    WaitUntil([&] { return owned->other.load() > 0; });
    // The scene owns the container, so owned is not read again from here on.
    delete app.m_pObjectManager;
    app.m_pObjectManager = nullptr;
    EXPECT_FALSE(SecondHumanLoaderRunning());
    EXPECT_FALSE(ClosePosted()) << "ending with the scene manager closes nothing";
}

TEST_F(SecondHumanLoader, TheExitRequestMakesItPostTheClose) {
    EnableLoaderThreads(true);
    StartSecondHumanLoadThread();
    WaitUntil([&] { return container.other.load() > 0; });
    g_bLoaderExitRequest = 1;
    // The wait lets the loader answer the request by itself. Stopping the threads sooner could end
    // it before it had posted the close.
    WaitUntil([] { return g_nLoaderState.load() == 2; });
    StopLoaderThreads();
    EXPECT_FALSE(SecondHumanLoaderRunning());
    EXPECT_EQ(g_nLoaderState2.load(), 2);
    EXPECT_TRUE(ClosePosted());
}

}  // namespace
}  // namespace frame_test
