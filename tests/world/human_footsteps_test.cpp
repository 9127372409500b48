// Footsteps, water and passengers: the water surface under a character, how often water splashes,
// the step windows of walking and running, and linking a passenger.
#include <gtest/gtest.h>

#include <memory>

#include "environment/jwater.h"
#include "human_fixture.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"

namespace human_test {
namespace {

// Drives the step and water code of one character against a scene filled in by hand. The fixture
// stands the walker at (100, 0, 100), and a test then adds waters to the block window, sets frames
// on the model, or takes two characters from the scene's container. Results are read from the
// returned water, the global water height, the effect ids the walker started and the sounds a
// recorder played. Blocks and the water height live outside the walker, so the fixture clears both
// when a test ends.
class HumanFootsteps : public HumanWorld {
protected:
    HumanFootsteps() {
        Build(walker, 3, 5);
        walker.SetPositionRaw(100, 0, 100);
    }
    ~HumanFootsteps() override {
        // Each slot is emptied by the exchange before its block is deleted, so the window holds no
        // pointer to a freed block; deleting an empty slot's null does nothing.
        for (auto& row : scene.m_pObjectContainer)
            for (auto& block : row) delete block.exchange(nullptr);
        g_fWaterHeight = 0;
    }
    // An animated water of half-size `half` (after the water's own 2-unit margin) centred on
    // (x, z) at `height`, in the block at (bx, bz) of the window.
    JWater2* Water(int bx, int bz, float x, float z, float height, float half = 10) {
        JObjectContainer* block = scene.m_pObjectContainer[bx][bz].load();
        // A block is made on first use, so two waters asked for at (1, 1) share one block and are
        // searched together.
        if (block == nullptr) {
            block = new JObjectContainer(nullptr);
            // No loading runs here, so the block is marked as loaded by hand before it is stored
            // in the window.
            block->m_bLoading = 0;
            block->m_bLoaded = 1;
            scene.m_pObjectContainer[bx][bz].store(block);
        }
        auto* water = new JWater2(1, x, height, z, 0, 0, 0xFFFFFFFF, 0, 0);
        water->m_fSizeX = water->m_fSizeZ = half;
        water->m_bVisible = 1;
        water->m_sExtra1 = 1;
        block->m_AnimatedWaters.Add(water, kAnimatedWaterLimit);
        return water;
    }

    Human walker;
};

TEST_F(HumanFootsteps, TheWaterSurfaceIsTheOneAboveTheFeet) {
    EXPECT_EQ(walker.FindWaterSurface(), nullptr);
    JWater2* below = Water(1, 1, 100, 100, -1);
    EXPECT_EQ(walker.FindWaterSurface(), nullptr) << "water under the feet is not stood in";
    // The water lies over the walker although its block is a corner of the window: the point is
    // tested against the water's own coordinates, not the block's place.
    JWater2* side = Water(0, 2, 100, 100, 3);
    EXPECT_EQ(walker.FindWaterSurface(), side) << "the other blocks are asked when the centre has none";
    EXPECT_EQ(g_fWaterHeight, 3.0f);
    JWater2* centre = Water(1, 1, 100, 100, 2);
    EXPECT_EQ(walker.FindWaterSurface(), centre) << "the centre block first";
    EXPECT_EQ(g_fWaterHeight, 2.0f);
    // The centre block still holds the water at -1, yet the search goes on to the side block: a
    // block counts only if it has a usable water.
    centre->m_bVisible = 0;
    EXPECT_EQ(walker.FindWaterSurface(), side) << "a hidden water contains nothing";
    scene.m_bShiftingWindow = 1;
    EXPECT_EQ(walker.FindWaterSurface(), nullptr) << "nothing while the window shifts";
    scene.m_bShiftingWindow = 0;
    (void)below;

    // The surface counts from 2 units inside its edges: left and top edges in, right and bottom out.
    const JWater2& w = *centre;
    // ContainsPoint answers 0 for a hidden water, so it has to be visible again before its edges
    // are tested.
    centre->m_bVisible = 1;
    struct Case {
        float x, z;
        // With centre 100, half-size 10 and the margin of 2, the inside runs from 100 - 10 + 2 =
        // 92 up to, but not including, 100 + 10 - 2 = 108.
        int inside;
    } cases[] = {{92, 100, 1}, {91.9f, 100, 0}, {107.9f, 100, 1}, {108, 100, 0},
                 {100, 92, 1}, {100, 108, 0},   {1.0e30f, 100, 0}};
    for (const Case& c : cases) EXPECT_EQ(w.ContainsPoint(c.x, c.z), c.inside) << c.x << ", " << c.z;
}

TEST_F(HumanFootsteps, WaterSplashesEvery200MsMovingAnd1800Standing) {
    Water(1, 1, 100, 100, 1);
    const auto splashes = [&] {
        int n = 0;
        for (int id : walker.started) n += id == 11;
        return n;
    };
    walker.m_nMotion = 3;
    walker.UpdateFootsteps(Now());
    EXPECT_EQ(splashes(), 1);
    Advance(199);
    walker.UpdateFootsteps(Now());
    EXPECT_EQ(splashes(), 1);
    Advance(1);
    walker.UpdateFootsteps(Now());
    EXPECT_EQ(splashes(), 2);
    walker.m_nMotion = 0;
    // The wait is counted from the splash at 200 ms and uses the motion of the current call: 1799
    // ms would be plenty when moving, but is 1 ms short when standing.
    Advance(1799);
    walker.UpdateFootsteps(Now());
    EXPECT_EQ(splashes(), 2);
    Advance(1);
    walker.UpdateFootsteps(Now());
    EXPECT_EQ(splashes(), 3);
}

TEST_F(HumanFootsteps, WalkingStepsTwicePerStrideOnTheGroundClassSound) {
    RecordedSound recorded({{12, "Sound\\step.wav", 10.0f}});
    JSkinMesh* body = walker.ReadyModel();
    // Plays are counted as a difference, so sounds of earlier runs on the same recorder do not
    // enter the result.
    const auto steps_at = [&](int motion, std::initializer_list<int> frames) {
        const int before = recorded.Plays();
        walker.m_nMotion = motion;
        // Each run has to begin outside a step: the walking run ends on frame 3 and the running
        // one begins on frame 1, both inside a step window.
        walker.m_bStep = 0;
        for (int frame : frames) {
            body->m_nFrame = frame;
            walker.UpdateFootsteps(Now());
            Advance(100);
        }
        return recorded.Plays() - before;
    };
    // Frame 3 sounds and 4 to 6 stay silent in the same window; 7 leaves it, 12 sounds, 0 leaves
    // again and the second 3 sounds: three plays.
    EXPECT_EQ(steps_at(3, {3, 4, 5, 6, 7, 12, 13, 15, 0, 3}), 3)
        << "frames 3..6, 12..15, then the next stride";
    EXPECT_EQ(steps_at(4, {1, 2, 3, 7, 8, 9, 1}), 3) << "running: frames 1..3 and 7..8";
    EXPECT_EQ(steps_at(0, {3, 12}), 0) << "standing makes no steps";
    // Without a ground under the character its class is 2: sound 10 + 2, the only one listed.
    for (const auto& channel : recorded.backend.channels)
        if (channel.sample != nullptr) {
            EXPECT_EQ(channel.sample->name, "Sound\\step.wav");
        }
}

TEST_F(HumanFootsteps, APassengerIsLinkedAndLetGo) {
    JHumanContainer* characters = scene.m_pHumanContainer;
    ASSERT_NE(characters, nullptr);
    JHuman& carrier = *characters->GetHuman(0);
    JHuman& passenger = *characters->GetHuman(1);
    Build(carrier, 3, 7);
    Build(passenger, 3, 8);
    // A motion other than 0 is set first, so that the return to motion 0 on release can be seen.
    passenger.SetMotion(1);
    carrier.SetPassenger(1);
    EXPECT_EQ(carrier.m_sPassengerIndex, 1);
    EXPECT_EQ(passenger.m_sCarrierIndex, 0);
    EXPECT_EQ(passenger.m_pSkinModel->m_bAttached, 1);
    // The capacity is the first index past the last character. It counts as no passenger: the old
    // link is undone on both sides and -1 is stored, not the index.
    carrier.SetPassenger(characters->Capacity());
    EXPECT_EQ(carrier.m_sPassengerIndex, -1);
    EXPECT_EQ(passenger.m_sCarrierIndex, -1);
    EXPECT_EQ(passenger.m_pSkinModel->m_bAttached, 0);
    EXPECT_EQ(passenger.m_nMotion, 0);
    carrier.SetPassenger(-1);
    EXPECT_EQ(carrier.m_sPassengerIndex, -1) << "unlinking twice is harmless";
}

}  // namespace
}  // namespace human_test
