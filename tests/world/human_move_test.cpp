// Movement and the per-frame update: moves, their durations and easing, climbs, hops and turns, and
// when a character leaves the scene or hides.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "base/packet_recorder.h"
#include "field/core/field_scene_globals.h"
#include "frame/object_manager.h"
#include "frame/veyl_app.h"
#include "human_fixture.h"
#include "platform/system/math_constants.h"
#include "scene/loader_threads.h"
#include "support/temp_folder.h"
#include "world/jhuman_container.h"
#include "world/jvehicle.h"

namespace human_test {
namespace {

// A world whose ground rises by one unit every unit east.
class SlopeScene : public WorldScene {
public:
    // Height depends on x alone. The slope starts at 0, so the ground is flat except in the test
    // that raises it.
    float GetHeight(float x, float, JGround**, int, int) override { return x * slope; }
    float slope = 0;
};

// Replaces the current scene with a slope world and puts a built character of id 7 in it at (10.2,
// 20.7) with walking speed 20. This character stands outside the scene's container, so tests about
// removal use Slot, whose character the container can find by id.
class HumanMove : public HumanWorld {
protected:
    HumanMove() {
        g_pCurrentScene.store(&ground);
        Build(human, 3, 7);
        human.m_cMoveSpeed = 20;
        human.SetPosition(10.2f, 0, 20.7f);
        human.SetMotion(0, 1);
    }
    ~HumanMove() override {
        // Tests may point this at a character in the scene's own container, and the two flags are
        // globals, so all three are reset to keep them from reaching later code.
        ground.m_pMyHuman = nullptr;
        g_bObserverMode = 0;
        g_bShowAll = 0;
    }
    // The character in the scene's container slot 0, built at (x, z).
    JHuman& Slot(int id, float x = 10, float z = 10) {
        JHuman& slot = *ground.m_pHumanContainer->GetHuman(0);
        Build(slot, 3, id);
        slot.SetPosition(x, 0, z);
        return slot;
    }
    bool Present(int id) { return ground.m_pHumanContainer->FindIndexById(id) >= 0; }

    SlopeScene ground;
    Human human;
};

TEST_F(HumanMove, AMoveWithinTheSameWholeUnitKeepsTheMotion) {
    // Start and target both lie in the whole unit (10, 20), so no walk starts. The next move to
    // 11.5 enters unit 11 and does start one.
    human.MoveTo(10.9f, 20.1f, 3, 0, 0);
    EXPECT_EQ(human.m_nMotion, 0);
    human.MoveTo(11.5f, 20.1f, 3, 0, 0);
    EXPECT_EQ(human.m_nMotion, 3);
}

TEST_F(HumanMove, DurationsFollowTheSpeedAndZeroArrivesAtOnce) {
    human.SetPosition(0, 0, 0);
    human.MoveTo(10, 0, 3, 20, 0);
    EXPECT_FLOAT_EQ(human.m_fMoveDuration, 5000.0f) << "10 units x 10000 / 20";
    Advance(2500);
    human.Update(Now());
    EXPECT_NEAR(human.m_fX, 5.0f, 1e-3f) << "walking is not eased";

    human.m_cMoveSpeed = 0;
    // A speed argument of 0 means the character's own speed is used. That is 0 as well here, so
    // the duration becomes 0 without a division, and the next Update arrives.
    human.MoveTo(30, 0, 3, 0, 0);
    EXPECT_EQ(human.m_fMoveDuration, 0.0f) << "a walking speed of 0 arrives at once";
    human.Update(Now());
    EXPECT_EQ(human.m_fX, 30.0f);

    human.m_byMoveMode = 24;
    human.MoveTo(40, 0, 3, 5, 0);
    // At speed 5 the usual formula would give 10 x 10000 / 5 = 20000 ms. In move mode 24 the
    // duration is fixed.
    EXPECT_EQ(human.m_fMoveDuration, 1200.0f) << "boats";
}

TEST_F(HumanMove, LongMovesEaseOut) {
    human.SetPosition(0, 0, 0);
    human.MoveTo(10, 0, 4, 10, 0);
    ASSERT_FLOAT_EQ(human.m_fMoveDuration, 10000.0f);
    Advance(5000);
    human.Update(Now());
    // Half of the time gives sin(pi / 4), so the character has already covered about 7.07 of the
    // 10 units.
    EXPECT_NEAR(human.m_fX, 10.0f * std::sin(0.5f * kPi / 2.0f), 1e-3f);
}

TEST_F(HumanMove, AJumpHopsFor700Ms) {
    human.MoveTo(12, 21, 25, 1, 0);
    EXPECT_EQ(human.m_nMotion, 25);
    // About 1.8 units at speed 1 take some 18000 ms. The hop keeps its own 700 ms clock, so it
    // ends long before the move does.
    EXPECT_GT(human.m_fMoveDuration, 10000.0f) << "a slow move";
    Advance(350);
    human.Update(Now());
    // 350 ms is the middle of the hop and therefore its highest point.
    EXPECT_NEAR(human.m_fHeightOffset, 0.8f * human.ModelHeight(), 1e-3f);
    Advance(351);
    human.Update(Now());
    EXPECT_EQ(human.m_fHeightOffset, 0.0f);
    EXPECT_EQ(human.m_dwHopStart, 0u);
}

TEST_F(HumanMove, SteepClimbsTakeTwoSecondsInWorldStateZero) {
    ground.m_nWorldState = 0;
    ground.slope = 1.0f;
    human.SetPosition(0, 0, 0);
    human.MoveTo(6, 0, 3, 60, 0);
    // 6 x 10000 / 60 is 1000 ms. The stored duration stays that way even for a climb, and the
    // stretching to 2000 ms shows only in how far Update moves the character.
    ASSERT_EQ(human.m_fMoveDuration, 1000.0f);
    Advance(1000);
    human.Update(Now());
    EXPECT_NEAR(human.m_fX, 3.0f, 1e-3f) << "half way after one second";
    Advance(1000);
    human.Update(Now());
    EXPECT_EQ(human.m_fX, 6.0f);

    ground.m_nWorldState = 1;
    human.MoveTo(0, 0, 3, 60, 0);
    Advance(1000);
    human.Update(Now());
    EXPECT_EQ(human.m_fX, 0.0f) << "outside world state 0 the move takes its own time";
}

TEST_F(HumanMove, TurningIsLinearOver150MsAndSnapsWithinADegree) {
    human.SetAngleNow(0, 0, 0);
    human.MoveTo(20.2f, 20.7f, 3, 0, 0);
    EXPECT_NEAR(human.m_fTargetAngle, kPi / 2, 1e-5f);
    Advance(75);
    human.UpdateTurn(Now());
    EXPECT_NEAR(human.m_vAngle[1], kPi / 4, 1e-4f);
    Advance(75);
    human.UpdateTurn(Now());
    EXPECT_NEAR(human.m_vAngle[1], kPi / 2, 1e-5f);

    human.SetAngleNow(0, 1.0f, 0);
    // 0.017 radians is about 0.97 degrees, just inside the limit. The turn starts at this very
    // moment, so only the snap can reach the target.
    human.m_fTargetAngle = 1.0f + 0.017f;
    human.m_dwTurnStartTime = Now();
    human.UpdateTurn(Now());
    EXPECT_FLOAT_EQ(human.m_vAngle[1], 1.017f) << "within one degree it snaps";

    // A turn across north goes the short way round.
    human.SetAngleNow(0, 6.0f, 0);
    human.MoveTo(human.m_fX + 0.5f, human.m_fZ + 5, 3, 0, 0);
    // The target may go beyond a full turn. Here it is 0.1 + 6.28 = 6.38, so the turn from 6.0
    // covers 0.38 and not almost a whole circle backwards.
    EXPECT_NEAR(human.m_fTargetAngle, std::atan2(0.5f, 5.0f) + 2 * kPi, 1e-4f);
}

// The yaw is the second angle: a character set to face south turns its model about the vertical
// and stays upright, as does the turn of a move.
TEST_F(HumanMove, TheSecondAngleTurnsTheModelAboutTheVertical) {
    ASSERT_NE(human.ReadyModel(), nullptr);
    human.SetAngleNow(0, kPi, 0);
    EXPECT_FLOAT_EQ(human.Facing(), kPi);
    EXPECT_FLOAT_EQ(human.ReadyModel()->m_vAngles.y, kPi) << "the model's yaw";
    EXPECT_FLOAT_EQ(human.ReadyModel()->m_vAngles.x, 0.0f) << "the model's pitch";
    human.MoveTo(human.m_fX + 5, human.m_fZ, 3, 0, 0);
    Advance(200);
    human.UpdateTurn(Now());
    EXPECT_NEAR(human.ReadyModel()->m_vAngles.y, kPi / 2, 1e-5f);
    EXPECT_FLOAT_EQ(human.ReadyModel()->m_vAngles.x, 0.0f);
}

TEST_F(HumanMove, ARemoveOnArrivalCharacterLeavesAtTheEnd) {
    JHuman& walker = Slot(300);
    walker.m_cMoveSpeed = 20;
    walker.MoveTo(20, 10, 3, 0, 0);
    walker.m_bRemoveOnArrival = 1;
    // 10 units at speed 20 take 5000 ms, so this is the last millisecond before arrival.
    Advance(4999);
    EXPECT_EQ(walker.Update(Now()), 1);
    EXPECT_TRUE(Present(300));
    Advance(1);
    // A return of 0 tells that the character has left the scene. The check after it goes by id and
    // reads nothing more from the character.
    EXPECT_EQ(walker.Update(Now()), 0);
    EXPECT_FALSE(Present(300));
}

TEST_F(HumanMove, TheDeadLeaveFiveSecondsAfterTheirDeathTime) {
    JHuman& monster = Slot(3000);
    // The death time lies 1000 ms ahead, so the character leaves after 1000 + 5000 = 6000 ms and
    // is still there at 5999.
    monster.m_dwDeathTime = Now() + 1000;
    Advance(5999);
    monster.Update(Now());
    EXPECT_TRUE(Present(3000));
    Advance(1);
    monster.Update(Now());
    EXPECT_FALSE(Present(3000));
}

TEST_F(HumanMove, FarCharactersGoAfterThirtySecondsOfCleanup) {
    JHuman& far = Slot(301, 100, 0);
    // This first update fills in the squared distance. The limit 6400 is 80 units squared,
    // compared without taking a root.
    far.Update(Now());
    ASSERT_GT(far.m_fDistSq, 6400.0f);
    ground.m_dwFarCleanupTime = Now();
    Advance(30000);
    far.Update(Now());
    EXPECT_TRUE(Present(301));
    Advance(1);
    far.Update(Now());
    EXPECT_FALSE(Present(301));
    EXPECT_EQ(ground.m_bFarCleanup, 1);
}

TEST_F(HumanMove, TheOwnCharacterIsNeverRemovedHere) {
    JHuman& own = Slot(5, 100, 0);
    ground.m_pMyHuman = &own;
    own.m_dwDeathTime = Now();
    ground.m_dwFarCleanupTime = Now();
    own.m_bRemoveOnArrival = 1;
    // A minute is past each of the limits tested above, and arrival removal is set too. Neither
    // these nor the direct call may remove the own character.
    Advance(60000);
    own.Update(Now());
    own.RemoveFromScene();
    EXPECT_TRUE(Present(5));
}

TEST_F(HumanMove, TheHideTimerHidesAndObserversSeeAgain) {
    human.m_dwHideTime = Now();
    // At exactly 1000 ms the character is still shown. Hiding comes one millisecond later and
    // clears the timer, so it acts once.
    Advance(1000);
    human.Update(Now());
    EXPECT_EQ(human.m_bShown.load(), 1);
    Advance(1);
    human.Update(Now());
    EXPECT_EQ(human.m_bShown.load(), 0);
    EXPECT_EQ(human.m_bHidden, 1);
    EXPECT_EQ(human.m_dwHideTime, 0u);
    g_bObserverMode = 2;
    human.Update(Now());
    EXPECT_EQ(human.m_bShown.load(), 1);
}

TEST_F(HumanMove, RemovingTheEventActorSendsTheStopMessageOnce) {
    test_support::TempProgramFolder folder;
    VeylApp app;
    EnableLoaderThreads(false);
    // The factory yields no scene, and the loader threads are off, so the manager is built around
    // the test's own world, which is made current again right after.
    SetSceneFactory([](int) -> JScene* { return nullptr; });
    auto manager = std::make_unique<ObjectManager>();
    g_pCurrentScene.store(&ground);
    std::FILE* record = std::tmpfile();
    ASSERT_NE(record, nullptr);
    g_PacketRecorder.pRecordFile = record;

    JHuman& actor = Slot(400);
    manager->m_pEventActor = &actor;
    manager->m_bEventObject = 1;
    actor.RemoveFromScene();
    EXPECT_FALSE(Present(400));
    // Removing the actor clears this flag. The second actor below is therefore removed without
    // another message, although it is the event actor too.
    EXPECT_EQ(manager->m_bEventObject, 0);
    JHuman& second = Slot(401);
    manager->m_pEventActor = &second;
    second.RemoveFromScene();

    std::fflush(record);
    std::rewind(record);
    int messages = 0;
    uint8_t head[16];
    // Each record is read as 16 bytes: 4 in front and then a message of 12. The length stands at
    // byte 4 and the message code at byte 10, low byte first. A longer message would fail the
    // length check.
    while (std::fread(head, 1, 16, record) == 16) {
        ++messages;
        EXPECT_EQ(head[4] | head[5] << 8, 12) << "a header only";
        EXPECT_EQ(head[10] | head[11] << 8, 0x305C);
    }
    EXPECT_EQ(messages, 1);
    // The recorder lets go of the file before it is closed, so nothing sent later can write to a
    // closed file.
    g_PacketRecorder.pRecordFile = nullptr;
    std::fclose(record);
    // The manager deletes the current scene, which the test owns.
    g_pCurrentScene.store(nullptr);
    manager.reset();
    SetSceneFactory({});
    EnableLoaderThreads(true);
    g_pCurrentScene.store(&ground);
}

TEST_F(HumanMove, APositionOnAVehicleIsTakenFromItsStartOrWhereItIsNow) {
    JVehicle other, ship;
    other.m_cKey = 2;
    ship.m_cKey = 4;
    ship.m_fOriginX = 100;
    ship.m_fOriginZ = 200;
    ship.m_fX = 130;
    ship.m_fZ = 260;
    // The slots 3 and 7 differ from the keys 2 and 4 on purpose: the vehicle has to be found by
    // its key and not by its slot.
    ground.m_pVehicles[3] = &other;
    ground.m_pVehicles[7] = &ship;
    human.m_cVehicleKey = 4;
    // With 1 the ride position counts from the ship's origin, 110 - 100 = 10 and 205 - 200 = 5.
    // With 0 it counts from where the ship is now, 110 - 130 = -20 and 205 - 260 = -55.
    EXPECT_EQ(human.SetPositionOnVehicle(110, 205, 1), 1);
    EXPECT_FLOAT_EQ(human.m_fRideX, 10);
    EXPECT_FLOAT_EQ(human.m_fRideZ, 5);
    human.SetPositionOnVehicle(110, 205, 0);
    EXPECT_FLOAT_EQ(human.m_fRideX, -20);
    EXPECT_FLOAT_EQ(human.m_fRideZ, -55);
    // Without a key, or with a key no vehicle holds, nothing changes.
    for (int key : {0, 9}) {
        human.m_cVehicleKey = static_cast<int8_t>(key);
        EXPECT_EQ(human.SetPositionOnVehicle(0, 0, 1), 1);
        EXPECT_FLOAT_EQ(human.m_fRideX, -20) << key;
    }
    // Both vehicles are local to this test and end before the scene does, so the scene must not
    // keep pointers to them.
    ground.m_pVehicles[3] = ground.m_pVehicles[7] = nullptr;
}

}  // namespace
}  // namespace human_test
