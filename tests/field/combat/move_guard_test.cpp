// The move guard over frames of a fake clock: how long a stand must last, the re-plan from the last
// sent position, the end of the watch at the goal, and a re-plan that finds no path.
#include <gtest/gtest.h>

#include <memory>

#include "combat_fixture.h"
#include "field/core/field_scene_globals.h"
#include "navigation/grid_map.h"
#include "navigation/move_guard.h"
#include "navigation/path_finding.h"
#include "support/writers/terrain_window.h"

namespace field_combat_test {
namespace {

class MoveGuardTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        terrain = std::make_unique<test_support::TerrainWindow>(0, 0);
        guard = scene->m_pMoveGuard;
        ASSERT_NE(guard, nullptr);
        guard->Update(now);
        own->m_fX = 100.5f;
        own->m_fZ = 100.5f;
        scene->m_fServerPosX = 99.5f;
        scene->m_fServerPosZ = 99.5f;
        // The point walked to now lies ahead; the final goal farther.
        scene->m_fMoveGoalX = scene->m_fMoveGoalZ = 110.5f;
        guard->Start(1, own->m_fX, own->m_fZ, 150.5f, 150.5f, 5);
    }
    void TearDown() override {
        terrain.reset();
        g_PathGridMap.SetSize(0, 0);
        g_PathSearchResult.Reset();
        CombatTest::TearDown();
    }
    // `frames` updates `spacing` ms apart, the character standing.
    void Stand(int frames, uint32_t spacing) {
        for (int i = 0; i < frames; ++i) guard->Update(Advance(spacing));
    }
    bool Replanned() const { return scene->m_nPathCount > 0; }

    std::unique_ptr<test_support::TerrainWindow> terrain;
    MoveGuard* guard = nullptr;
};

TEST_F(MoveGuardTest, AStandMustLastElevenFramesAnd2000MsBeforeTheWalkIsPlannedAgain) {
    Stand(10, 250);
    EXPECT_FALSE(Replanned()) << "10 frames over 2500 ms";
    guard->Start(1, own->m_fX, own->m_fZ, 150.5f, 150.5f, 5);
    guard->m_nStillFrames = 0;
    Stand(11, 181);
    EXPECT_FALSE(Replanned()) << "11 frames within 1999 ms";
    Stand(1, 200);
    ASSERT_TRUE(Replanned());
    // From where the server last heard the character, to the watched goal; the watch goes on.
    EXPECT_FLOAT_EQ(scene->m_PathPoints[0][0], 99.5f);
    EXPECT_FLOAT_EQ(scene->m_PathPoints[0][1], 99.5f);
    EXPECT_FLOAT_EQ(scene->m_PathPoints[scene->m_nPathCount - 1][0], 150.5f);
    EXPECT_TRUE(guard->m_bActive);
    EXPECT_EQ(guard->m_nStillFrames, 0);
    EXPECT_EQ(guard->m_nStillTime, 0);
}

TEST_F(MoveGuardTest, WalkingAlongAnAxisCountsAsStanding) {
    for (int i = 0; i < 11; ++i) {
        own->m_fX += 0.5f;
        guard->Update(Advance(200));
    }
    EXPECT_TRUE(Replanned());
}

TEST_F(MoveGuardTest, StandingWithinAUnitOfTheMoveGoalEndsTheWatch) {
    scene->m_fMoveGoalX = own->m_fX + 1;
    scene->m_fMoveGoalZ = own->m_fZ - 1;
    Stand(11, 200);
    EXPECT_FALSE(Replanned());
    EXPECT_FALSE(guard->m_bActive);
    Stand(20, 200);
    EXPECT_FALSE(Replanned());
}

TEST_F(MoveGuardTest, AReplanThatFindsNoPathKeepsWatching) {
    terrain->Ring(150, 150, 4);
    Stand(11, 200);
    EXPECT_FALSE(Replanned());
    EXPECT_TRUE(guard->m_bActive);
    EXPECT_EQ(guard->m_nStillFrames, 0);
    // It tries again after the next long stand; a way found then is walked.
    terrain->Gap(140, 140, 160, 160);
    Stand(11, 200);
    EXPECT_TRUE(Replanned());
}

}  // namespace
}  // namespace field_combat_test
