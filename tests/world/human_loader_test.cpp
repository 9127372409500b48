// Characters built on the real character-load thread while the main thread runs its frames.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

#include "frame/loading_state.h"
#include "human_fixture.h"
#include "scene/loader_threads.h"
#include "world/jhuman_container.h"

namespace human_test {
namespace {

// Queues twenty characters in a scene and lets the loader threads build their models while the
// main thread keeps advancing time, drawing and updating. The load state is the hand-over between
// the two sides: queued until the loader's pass finishes a model, loaded until Update activates it
// on the main thread, then ready. The container has to be in the scene before the threads start,
// and the threads have to be stopped before the final checks read plain fields and before the
// container is deleted.
constexpr int kQueued = 20;

// The characters of the scene; the loader's pass builds every queued one.
class QueuedHumans : public JHumanContainer {
public:
    void LoadPendingHalf() override {
        for (JHuman& human : humans) {
            // The loader may run this pass many times. Testing for the queued state keeps a later
            // pass from building a character that is already loaded or ready.
            if (human.m_sSkinType == kPendingSkinType && human.m_cLoadState.load() == kModelQueued)
                human.FinishModelLoad();
        }
    }
    std::array<JHuman, kQueued> humans;
};

TEST_F(HumanWorld, TheCharacterLoadThreadBuildsQueuedCharactersDuringFrames) {
    Item(300).sModel = 4;
    auto* container = new QueuedHumans;
    for (int i = 0; i < kQueued; ++i) {
        JHuman& human = container->humans[static_cast<size_t>(i)];
        human.m_nId = 100 + i;
        human.m_sEquip[0] = 300;
        human.m_sSkinType = kPendingSkinType;
        human.m_cLoadState = kModelQueued;
        human.SetMotion(3, 1);
        // On a long walk, so the update keeps the walking motion.
        human.m_dwMoveStartTime = Now();
        human.m_fMoveDuration = 1.0e9f;
    }
    JHumanContainer* scene_container = scene.m_pHumanContainer;
    scene.m_pHumanContainer = container;
    g_bLoaderExitRequest = 0;
    EnableLoaderThreads(true);
    StartLoaderThreads();

    std::array<int, kQueued> activations{};
    int ready = 0;
    // The limit is in real time, unlike the game time that Advance moves, so a stalled loader ends
    // in failed counts and not in a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ready < kQueued && std::chrono::steady_clock::now() < deadline) {
        Advance(16);
        for (int i = 0; i < kQueued; ++i) {
            JHuman& human = container->humans[static_cast<size_t>(i)];
            const bool loaded = human.m_cLoadState.load() == kModelLoaded;
            // Only Update, called on this same thread, makes a character ready, so the state
            // cannot become ready between this test and the Render call.
            if (human.m_cLoadState.load() != kModelReady) {
                EXPECT_EQ(human.Render(), 0);
            }
            human.Update(Now());
            if (loaded && human.m_cLoadState.load() == kModelReady) {
                ++activations[static_cast<size_t>(i)];
                ++ready;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    StopLoaderThreads();
    for (int i = 0; i < kQueued; ++i) {
        SCOPED_TRACE(i);
        const JHuman& human = container->humans[static_cast<size_t>(i)];
        EXPECT_EQ(activations[static_cast<size_t>(i)], 1);
        EXPECT_EQ(human.m_sSkinType, 3);
        EXPECT_EQ(human.m_nMotion, 3);
        EXPECT_EQ(human.m_bShown.load(), 1);
    }
    scene.m_pHumanContainer = scene_container;
    delete container;
}

}  // namespace
}  // namespace human_test
