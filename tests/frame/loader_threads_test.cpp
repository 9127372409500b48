// The object-load and character-load threads against a scene that records its strip loads and a
// fake clock: when a request is served, the deferred close and the end of both threads.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "base/game_clock.h"
#include "frame_fixture.h"
#include "platform/system/system.h"
#include "scene/loader_threads.h"
#include "world/jhuman_container.h"

namespace frame_test {
namespace {

// Counts its load steps in an atomic, because the character-load thread adds to it while the test
// thread polls it.
class CountingContainer : public JHumanContainer {
public:
    void LoadPendingHalf() override { steps.fetch_add(1); }
    std::atomic<int> steps{0};
};

// A scene whose strip loads are written down and may be held until the test lets them go.
class StreamingScene : public test_support::RecordingScene {
public:
    explicit StreamingScene(Trace& trace) : RecordingScene(trace, kSceneField, "world") {}
    int CheckNeighbourZones() override { return neighbours; }
    void ThreadLoadZoneStripA() override { Strip("A"); }
    void ThreadLoadZoneStripB() override { Strip("B"); }
    void ThreadLoadZoneStripC() override { Strip("C"); }
    void ThreadLoadZoneStripD() override { Strip("D"); }

    // Records the strip before raising entered, so a test that sees entered knows the load has
    // begun. While hold is set the calling thread stays in here, which is how a test keeps a load
    // in progress. The vector has no lock: tests read it after calls on their own thread or once
    // the threads are stopped.
    void Strip(const char* name) {
        loads.push_back(name);
        entered.store(true);
        while (hold.load()) platform::SleepMs(1);
    }

    std::vector<std::string> loads;
    // Non-zero stands for neighbours still missing, so a request that is still set loads again; 0
    // lets the next pass cancel it.
    int neighbours = 1;
    std::atomic<bool> hold{false};
    std::atomic<bool> entered{false};
};

// Publishes a StreamingScene as the current scene and sets the loader globals to a known state
// around each test.
class LoaderThreads : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // State 1 is the one in which requests are served; a thread that has ended leaves 2
        // behind, so both are set again for each test.
        g_nLoaderState = 1;
        g_nLoaderState2 = 1;
        g_bLoaderWorkedLastRound = 0;
        app.m_pTimerManager->SetServerTime(50000);
        scene = new StreamingScene(trace);
        g_pCurrentScene.store(scene);
    }
    void TearDown() override {
        // The threads read the current scene, so they are stopped before it is unpublished and
        // deleted.
        StopLoaderThreads();
        g_pCurrentScene.store(nullptr);
        delete scene;
        g_nLoaderState = 1;
        g_nLoaderState2 = 1;
        g_bLoaderExitRequest = 0;
        AppFixture::TearDown();
    }
    // Stamps the request with the current game time, so it isn't due until the clock has moved at
    // least 1 ms.
    void Request(int request) {
        scene->m_nLoadRequest = request;
        scene->m_dwLoadRequestTime = GameTime();
    }
    // Advancing the fake clock isn't enough by itself; the timer manager's update carries the new
    // tick into the game time.
    void MoveClock(uint32_t ms) {
        clock.Advance(ms);
        app.m_pTimerManager->Update();
    }
    // Has no time limit: a condition that never comes true hangs the test instead of failing it.
    template <typename Condition>
    static void WaitUntil(Condition condition) {
        while (!condition()) platform::SleepMs(1);
    }

    StreamingScene* scene = nullptr;
};

TEST_F(LoaderThreads, ARequestIsServedOnceTheClockHasMovedOn) {
    struct Case {
        // Request 7 names no strip, yet the pass still returns true and counts as work done.
        int request;
        std::vector<std::string> loads;
    } cases[] = {{1, {"B"}}, {5, {"C"}}, {9, {"A"}}, {13, {"D"}}, {7, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        scene->loads.clear();
        g_bLoaderWorkedLastRound = 0;
        Request(c.request);
        EXPECT_FALSE(ServeObjectRequest()) << "a request of this millisecond waits for the next pass";
        MoveClock(1);
        EXPECT_TRUE(ServeObjectRequest());
        EXPECT_EQ(scene->loads, c.loads);
        EXPECT_EQ(g_bLoaderWorkedLastRound.load(), 1);
    }
}

TEST_F(LoaderThreads, ARequestStillSetIsCheckedAgainstTheNeighbours) {
    Request(1);
    MoveClock(5);
    ASSERT_TRUE(ServeObjectRequest());
    EXPECT_TRUE(ServeObjectRequest());
    EXPECT_EQ(scene->loads, (std::vector<std::string>{"B", "B"})) << "neighbours still missing";

    scene->neighbours = 0;
    // Set to a non-zero value so that the reset to 0 by the cancelled request can be seen.
    scene->m_byZoneLoadState = 5;
    EXPECT_TRUE(ServeObjectRequest());
    EXPECT_EQ(scene->loads.size(), 2u) << "cancelled before any loading";
    EXPECT_EQ(scene->m_nLoadRequest.load(), 0);
    EXPECT_EQ(scene->m_dwLoadRequestTime.load(), 0u);
    EXPECT_EQ(scene->m_byZoneLoadState.load(), 0);
    EXPECT_FALSE(ServeObjectRequest());
}

TEST_F(LoaderThreads, NothingIsServedUnlessThreadedLoadingIsOn) {
    Request(1);
    MoveClock(5);
    g_nLoaderState = 0;  // only 1 serves requests
    EXPECT_FALSE(ServeObjectRequest());
    g_pCurrentScene.store(nullptr);
    g_nLoaderState = 1;
    EXPECT_FALSE(ServeObjectRequest()) << "no scene, nothing to serve";
    EXPECT_TRUE(scene->loads.empty());
}

TEST_F(LoaderThreads, TheCharacterStepRunsOnTheCurrentScenesContainer) {
    CountingContainer container;
    // This step runs on the scene's own container; only the one after the swap may be counted,
    // hence the expected 1.
    RunHumanLoadStep();
    delete scene->m_pHumanContainer;
    scene->m_pHumanContainer = &container;
    RunHumanLoadStep();
    EXPECT_EQ(container.steps.load(), 1);
    // The container lives on the stack, so the scene must let go of it before TearDown deletes the
    // scene.
    scene->m_pHumanContainer = nullptr;
}

TEST_F(LoaderThreads, ACloseDuringALoadWaitsAndTheLoaderPostsItAgain) {
    EnableLoaderThreads(true);
    CountingContainer container;
    delete scene->m_pHumanContainer;
    scene->m_pHumanContainer = &container;
    // Set before the threads start, so the first strip load can't slip through before the close is
    // sent.
    scene->hold = true;
    StartLoaderThreads();
    ASSERT_TRUE(LoaderThreadsRunning());
    Request(5);
    // The game clock moves on without touching the tick source the loader reads.
    app.m_pTimerManager->SetServerTime(static_cast<int>(GameTime()) + 1);
    WaitUntil([&] { return scene->entered.load(); });
    // The character thread makes its steps while the object thread is still held inside the strip
    // load.
    WaitUntil([&] { return container.steps.load() > 0; });

    HWND window = app.m_hWnd;
    EXPECT_EQ(platform::SendMessage(window, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(platform::IsWindow(window)) << "deferred while the strip loads";
    EXPECT_EQ(g_bLoaderExitRequest.load(), 1);
    EXPECT_FALSE(ClosePosted());

    scene->hold = false;
    // The object loader sets 2 when it ends, which it can do only after the held strip load
    // returns.
    WaitUntil([] { return g_nLoaderState.load() == 2; });
    StopLoaderThreads();
    EXPECT_FALSE(LoaderThreadsRunning());
    EXPECT_EQ(g_nLoaderState2.load(), 2);
    EXPECT_EQ(g_bObjectLoadBusy.load(), 0);
    EXPECT_EQ(g_bHumanLoadBusy.load(), 0);
    EXPECT_TRUE(ClosePosted()) << "the loader posts the close once its pass is over";
    EXPECT_EQ(scene->loads, (std::vector<std::string>{"C"}));
    scene->m_pHumanContainer = nullptr;
}

TEST_F(LoaderThreads, BothThreadsEndWithTheSceneManager) {
    EnableLoaderThreads(true);
    // Without a scene the threads have nothing to serve, so only the scene manager's deletion is
    // left to end them.
    g_pCurrentScene.store(nullptr);
    StartSceneManager();
    EXPECT_TRUE(LoaderThreadsRunning());
    delete app.m_pObjectManager;
    app.m_pObjectManager = nullptr;
    EXPECT_FALSE(LoaderThreadsRunning());
    EXPECT_EQ(g_nLoaderState.load(), 2);
    EXPECT_FALSE(ClosePosted()) << "ending with the scene manager closes nothing";
    g_pCurrentScene.store(scene);
}

}  // namespace
}  // namespace frame_test
