// The own walk on a fake clock: the move request's rate limit, split, forms and refusals; walking
// into attack range; the controller stepping along waypoints; stopping; a stalled deck walk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/edition.h"
#include "base/login_state.h"
#include "combat_fixture.h"
#include "data/skill_record.h"
#include "field/core/field_scene_globals.h"
#include "frame/event_translator.h"
#include "support/writers/terrain_window.h"
#include "ui/sbutton.h"
#include "ui/smessage_panel.h"
#include "ui/spanel.h"

namespace field_combat_test {
namespace {

constexpr uint16_t kMove = 0x30BF;

// One move request as read back from the wire: the target point, the form byte and the speed byte.
struct Step {
    float x, z;
    int form, speed;
};

// Starts with the character and the position last reported to the server on the same spot, so
// distances in the tests count from 100.5 unless a test moves one of them.
class OwnMovementTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        terrain = std::make_unique<test_support::TerrainWindow>(0, 0);
        scene->m_fServerPosX = scene->m_fServerPosZ = 100.5f;
        own->m_fX = own->m_fZ = 100.5f;
        g_bMoveStopped = 0;
    }
    void TearDown() override {
        terrain.reset();
        CombatTest::TearDown();
    }
    // Decodes the move requests sent since the last call. Reading drains the sink, so messages of
    // other types sent in that time are dropped and cannot be asked for afterwards.
    std::vector<Step> Steps() {
        std::vector<Step> steps;
        for (const auto& frame : Sent(kMove)) {
            EXPECT_EQ(frame.size, 32);
            EXPECT_EQ(At<uint16_t>(frame, 4), kOwnId);
            steps.push_back(
                {At<float>(frame, 12), At<float>(frame, 16), At<uint8_t>(frame, 26), At<uint8_t>(frame, 27)});
        }
        return steps;
    }

    std::unique_ptr<test_support::TerrainWindow> terrain;
};

// A step covers at most a tenth of the speed in units, so 70 allows 7; walking (kind 3) counts as
// speed 20, whatever m_nMoveSpeed says. A longer move goes out as two requests, the first to the
// midpoint and the second with form 0x10. From 100.5 to 105.5 on both axes is about 7.07 units, so
// it splits at 103. A goal in the cell last reported, in a blocked cell or not a number sends
// nothing.
TEST_F(OwnMovementTest, AMoveRequestIsSplitLimitedAndRefusedAsItsRulesSay) {
    struct Case {
        const char* what;
        int speed, kind, flag;
        float x, z;
        std::vector<Step> steps;
    } cases[] = {
        {"a run of 7 splits past 7 units",
         70,
         4,
         0,
         105.5f,
         105.5f,
         {{103, 103, 0, 70}, {105.5f, 105.5f, 0x10, 70}}},
        {"a run of 7 keeps 7 units whole", 70, 4, 0, 107.5f, 100.5f, {{107.5f, 100.5f, 0, 70}}},
        {"a walk of 2 keeps 2 units whole", 45, 3, 0, 102.5f, 100.5f, {{102.5f, 100.5f, 0, 20}}},
        {"a walk of 2 splits 3 units",
         45,
         3,
         0,
         103.5f,
         100.5f,
         {{102, 100.5f, 0, 20}, {103.5f, 100.5f, 0x10, 20}}},
        {"the stop form", 45, 4, 1, 101.5f, 100.5f, {{101.5f, 100.5f, 8, 15}}},
        {"the special kind", 45, 25, 0, 101.5f, 100.5f, {{101.5f, 100.5f, 4, 45}}},
        {"the same cell", 45, 4, 0, 100.9f, 100.1f, {}},
        {"a blocked cell", 45, 4, 0, 104.5f, 100.5f, {}},
        {"no number", 45, 4, 0, NAN, 100.5f, {}},
    };
    // Blocks the single cell 104, 100, which only the blocked case aims at.
    terrain->Wall(104, 100, 104, 100);
    for (const Case& c : cases) {
        // SendMove measures from the last reported position and moves it on success, so each case
        // has to put it back.
        scene->m_fServerPosX = scene->m_fServerPosZ = 100.5f;
        scene->m_nMoveSpeed = c.speed;
        scene->m_wMoveKind = static_cast<int16_t>(c.kind);
        // A full second between cases keeps the 50 ms limit from swallowing a request and the 260
        // ms rule from marking it as a repeat.
        scene->SendMove(c.x, 0, c.z, Advance(1000), c.flag);
        const std::vector<Step> steps = Steps();
        ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_FLOAT_EQ(steps[i].x, c.steps[i].x) << c.what << " " << i;
            EXPECT_FLOAT_EQ(steps[i].z, c.steps[i].z) << c.what << " " << i;
            EXPECT_EQ(steps[i].form, c.steps[i].form) << c.what << " " << i;
            EXPECT_EQ(steps[i].speed, c.steps[i].speed) << c.what << " " << i;
        }
        if (!steps.empty()) {
            // After a split the reported position is the final goal, not the midpoint.
            EXPECT_FLOAT_EQ(scene->m_fServerPosX, c.x) << c.what;
            EXPECT_EQ(scene->m_dwLastMoveSendTime, now) << c.what;
        }
    }
}

// The try after 49 ms is dropped and does not restart the wait, so the one a millisecond later
// goes out. It follows the first request by 50 ms in the same direction and gets 0x10; the last
// one comes 300 ms later, beyond the 260 ms, and has form 0.
TEST_F(OwnMovementTest, RequestsComeAtMostEvery50MsAndARepeatedDirectionWithin260MsIsMarked) {
    scene->m_nMoveSpeed = 45;
    scene->m_wMoveKind = 4;
    scene->SendMove(102.5f, 0, 100.5f, Advance(1000), 0);
    scene->SendMove(104.5f, 0, 100.5f, Advance(49), 0);
    EXPECT_EQ(Steps().size(), 1u) << "within 50 ms";
    scene->SendMove(104.5f, 0, 100.5f, Advance(1), 0);
    scene->SendMove(106.5f, 0, 100.5f, Advance(300), 0);
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].form, 0x10) << "the same direction 50 ms later";
    EXPECT_EQ(steps[1].form, 0) << "the same direction 300 ms later";
}

TEST_F(OwnMovementTest, AnApproachStopsShortOfTheTargetByTheSkillsRange) {
    constexpr int kSkill = 2000;  // a skill of another class line
    HostileHuman* target = Human(3001);
    struct Case {
        int range;
        int skill;
        bool npc;
        float keep;
    } cases[] = {
        {4, kSkill, false, 3.8f}, {3, kSkill, false, 1.9f}, {8, kSkill, false, 7.2f}, {4, 0, true, 1.9f}};
    for (const Case& c : cases) {
        Skill(kSkill).nRange = c.range;
        target->m_sNpcIndex = c.npc ? 4 : 0;
        target->m_fX = 110.5f;
        target->m_fZ = 100.5f;
        scene->SelectTarget(target);
        // Cleared so that the check below proves that this approach started the walk, not the one
        // before.
        scene->m_wPathMoving = 0;
        Advance(1000);
        scene->ApproachTarget(c.skill);
        EXPECT_EQ(scene->m_wPathMoving, 1) << c.range;
        EXPECT_NEAR(scene->m_fMoveGoalX, target->m_fX - c.keep, 1e-4f) << c.range;
        EXPECT_NEAR(scene->m_fMoveGoalZ, target->m_fZ, 1e-4f) << c.range;
    }
    // A target nearer than the distance to keep, and an approach 300 ms after a move request, stay.
    target->m_sNpcIndex = 0;
    Skill(kSkill).nRange = 4;
    // A goal of 0 serves as a marker: if it is still 0 after the call, the approach set nothing.
    scene->m_fMoveGoalX = scene->m_fMoveGoalZ = 0;
    target->m_fX = own->m_fX + 1;
    scene->ApproachTarget(kSkill);
    EXPECT_EQ(scene->m_fMoveGoalX, 0.0f);
    target->m_fX = 110.5f;
    // The target is far enough away again, so only the request sent 299 ms ago can hold this
    // approach back.
    scene->m_dwLastMoveSendTime = Advance(1000) - 299;
    scene->ApproachTarget(kSkill);
    EXPECT_EQ(scene->m_fMoveGoalX, 0.0f);
}

// Waypoint 0 is the starting place, so the walk begins with index 1 and needs three steps. The
// waypoints are 4 units apart and speed 45 covers 4.5, so one step reaches each of them.
TEST_F(OwnMovementTest, TheControllerStepsAlongWaypointsOncePer500MsAndEndsThePath) {
    const float points[4][2] = {{100.5f, 100.5f}, {104.5f, 100.5f}, {104.5f, 104.5f}, {108.5f, 104.5f}};
    std::memcpy(scene->m_PathPoints, points, sizeof(points));
    scene->m_nPathCount = 4;
    scene->m_nPathIndex = 1;
    scene->m_fMoveGoalX = points[1][0];
    scene->m_fMoveGoalZ = points[1][1];
    scene->m_wPathMoving = 1;
    scene->m_nMoveSpeed = 45;
    std::vector<DWORD> sent;
    // Advancing by 0 reads the clock without moving it.
    const DWORD start = Advance(0);
    // The frame limit ends the loop even if the path never ends.
    for (int frame = 0; frame < 40 && scene->m_bPathEnded == 0; ++frame) {
        scene->UpdateMovement(Advance(100), 0);
        if (!Sent(kMove).empty()) sent.push_back(now - start);
        // The character arrives where it was ordered by the next frame.
        own->m_fX = own->m_fPathTargetX;
        own->m_fZ = own->m_fPathTargetZ;
    }
    // The first step needs no wait. After it the steps are 600 ms apart, because on frames of 100
    // ms the one at exactly 500 ms does not send yet.
    EXPECT_EQ(sent, (std::vector<DWORD>{100, 700, 1300}));
    EXPECT_EQ(scene->m_bPathEnded, 1);
    EXPECT_EQ(scene->m_wPathMoving, 0);
    EXPECT_EQ(scene->m_nPathCount, 0);
    EXPECT_FLOAT_EQ(scene->m_fServerPosX, points[3][0]);
    EXPECT_FLOAT_EQ(scene->m_fServerPosZ, points[3][1]);
}

// A character walking slower than its steps go out can stand where the next step lands in the cell
// of the last one: it keeps its waypoint until the step moves on, never cutting the corner.
TEST_F(OwnMovementTest, ACharacterShortOfItsLastStepKeepsItsWaypoint) {
    const float points[3][2] = {{100.5f, 100.5f}, {110.5f, 100.5f}, {110.5f, 110.5f}};
    std::memcpy(scene->m_PathPoints, points, sizeof(points));
    scene->m_nPathCount = 3;
    scene->m_nPathIndex = 1;
    scene->m_fMoveGoalX = points[1][0];
    scene->m_fMoveGoalZ = points[1][1];
    scene->m_wPathMoving = 1;
    // Speed 20 makes steps of 2 units, too short for the waypoint 10 units away, so index 1 must
    // stay through the whole test.
    scene->m_nMoveSpeed = 20;
    scene->UpdateMovement(Advance(600), 0);
    EXPECT_EQ(Steps().size(), 1u);
    EXPECT_FLOAT_EQ(scene->m_fServerPosX, 102.5f);

    // 600 ms on the character has come only 0.3 units: the step lands in the reported cell again.
    own->m_fX = 100.8f;
    // A step is measured from where the character stands: 100.8 + 2 = 102.8, in the same cell as
    // the reported 102.5. Nothing is sent, and that must not be taken for having reached the
    // waypoint.
    scene->UpdateMovement(Advance(600), 0);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(scene->m_nPathIndex, 1);
    EXPECT_FLOAT_EQ(scene->m_fMoveGoalX, points[1][0]);
    EXPECT_FLOAT_EQ(scene->m_fMoveGoalZ, points[1][1]);

    // Once it has come far enough the next step goes out toward the same waypoint.
    own->m_fX = 101.6f;
    // 101.6 + 2 = 103.6 is a new cell. The step goes out only 100 ms after the empty try because
    // the wait counts from the last request really sent, 700 ms ago.
    scene->UpdateMovement(Advance(100), 0);
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0].x, 103.6f);
    EXPECT_FLOAT_EQ(steps[0].z, 100.5f);
    EXPECT_EQ(scene->m_nPathIndex, 1);
}

// StopMovement sends nothing itself. It drops the path, shortens the goal and raises
// g_bMoveStopped; the next UpdateMovement reports the stop and clears the flags.
TEST_F(OwnMovementTest, AStopPullsTheGoalOneUnitAheadAndTheNextStepSendsTheStopForm) {
    scene->m_fMoveGoalX = 110.5f;
    scene->m_fMoveGoalZ = 100.5f;
    scene->m_wPathMoving = 1;
    scene->m_nPathCount = 2;
    // With the reported position one unit behind the character, the goal shows which of the two is
    // used: 100.5 + 1 = 101.5 from the character, where the reported position would give 100.5.
    scene->m_fServerPosX = 99.5f;
    scene->StopMovement();
    EXPECT_FLOAT_EQ(scene->m_fMoveGoalX, 101.5f);
    EXPECT_FLOAT_EQ(scene->m_fMoveGoalZ, 100.5f);
    EXPECT_FLOAT_EQ(scene->m_fStepPoint[0], 101.5f);
    EXPECT_EQ(scene->m_nPathCount, 0);
    EXPECT_EQ(g_bMoveStopped, 1);
    scene->UpdateMovement(Advance(10), 0);
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    // The stop form reports the place where the character stands, not the shortened goal.
    EXPECT_FLOAT_EQ(steps[0].x, own->m_fX);
    EXPECT_FLOAT_EQ(steps[0].z, own->m_fZ);
    EXPECT_EQ(steps[0].form, 8);
    EXPECT_EQ(steps[0].speed, 15);
    EXPECT_EQ(scene->m_bStopNotice, 0);
    EXPECT_EQ(g_bMoveStopped, 0);
}

// A held walk key (with the run toggle clear) walks the stop out first; the stop form follows
// once the key is let go.
TEST_F(OwnMovementTest, AHeldWalkKeyPutsTheStopFormOffUntilItIsLetGo) {
    std::unique_ptr<EventTranslator> made;
    // A translator is made only if there is none yet. Its constructor has to register it in
    // g_pEventTranslator, which is used on the next line, and it lives until the test ends.
    if (g_pEventTranslator == nullptr) made = std::make_unique<EventTranslator>();
    g_pEventTranslator->SetDefaultHotKeys();
    scene->m_nWalkKey = 0;
    // Entry 0 is a movement key; taking the key from the table keeps the test independent of the
    // default binding.
    const int key = g_pEventTranslator->m_HotKey[0].byKey;
    g_pEventTranslator->m_nKeyState[key] = 1;
    scene->m_fMoveGoalX = 110.5f;
    scene->m_fMoveGoalZ = 100.5f;
    scene->m_wPathMoving = 1;
    scene->StopMovement();
    scene->UpdateMovement(Advance(10), 0);
    std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0].x, 101.5f) << "walked toward the pulled goal, not reported in place";
    // Kind 3 is the walk, so the remaining unit is walked even if the character ran before.
    EXPECT_EQ(scene->m_wMoveKind, 3);
    EXPECT_EQ(scene->m_bStopNotice, 1);
    // The run toggle set: the stop form at once, key held or not.
    scene->m_bTypingRun = 1;
    // Asks for the stop again, this time with the run toggle set. The 600 ms that follow are more
    // than the 500 ms between steps.
    scene->m_bStopPending = 1;
    scene->UpdateMovement(Advance(600), 0);
    steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0].x, own->m_fX);
    EXPECT_EQ(steps[0].form, 8);
    EXPECT_EQ(scene->m_bStopNotice, 0);
    // The translator may be shared with other tests, so the key must not stay pressed.
    g_pEventTranslator->m_nKeyState[key] = 0;
    scene->m_bTypingRun = 0;
}

// A server move starts the walk, the fight and the potion cooldowns afresh, ages the notices, puts
// the seat toggle back on and closes the server's prompt window with its value.
TEST_F(OwnMovementTest, TheResetAfterAServerMoveForgetsTimersNoticesAndThePromptWindow) {
    scene->m_PotionTimers[1].dwStart = now;
    scene->m_PotionTimers[1].dwLength = 30000;
    scene->m_PotionTimers[1].dwShownEnd = now + 30000;
    // A row stamped with the current time shows the ageing: after the reset its time lies 1500 ms
    // in the past.
    scene->m_pNoticePanel->m_dwRowTimes[0] = now;
    auto* toggle = AddControl(new SButton(1, -1, 0, 0, 10, 10, 0, 0, "", 0xFFFFFFFF, 0, nullptr), 8243);
    // The toggle starts disabled, so finding it enabled later proves that the reset switched it
    // on.
    toggle->SetEnabled(0, 0);
    scene->m_pHudButton8243 = toggle;
    SControl* prompt = AddControl(new SPanel(0, 0, 0, 10, 10, 0xFFFFFFFF, 6, 0, 0), 19713);
    prompt->Show(1);
    scene->m_nServiceValue = 4;
    scene->ResetFieldState();
    for (const auto& timer : scene->m_PotionTimers) {
        EXPECT_EQ(timer.dwStart, 0u);
        EXPECT_EQ(timer.dwLength, 0u);
        EXPECT_EQ(timer.dwShownEnd, 0u);
    }
    EXPECT_EQ(scene->m_pNoticePanel->m_dwRowTimes[0], now - 1500);
    EXPECT_EQ(toggle->m_bEnabled, 1);
    EXPECT_EQ(prompt->m_bVisible, 0);
    EXPECT_EQ(scene->m_nServiceValue, 0);
    const auto closes = Sent(0x3048);
    ASSERT_EQ(closes.size(), 1u);
    // The message that closes the prompt carries 33 at offset 12, and m_nServiceValue is back at
    // 0.
    EXPECT_EQ(At<int32_t>(closes[0], 12), 33);
    // Edition 7 on channels 10 to 14 keeps the toggle off.
    g_nEdition = 7;
    const int channel = CurrentChannelIndex;
    // 12 lies inside the range of channels. The first reset left the toggle enabled, so the second
    // one has to switch it off and not merely leave it alone.
    CurrentChannelIndex = 12;
    scene->ResetFieldState();
    EXPECT_EQ(toggle->m_bEnabled, 0);
    CurrentChannelIndex = channel;
}

TEST_F(OwnMovementTest, ADeckWalkThatHasNotComeNearerWhileItsTargetMovesSendsNothing) {
    HostileHuman* target = Human(3001);
    target->m_nMotion = 4;
    scene->SelectTarget(target);
    own->m_cVehicleKey = 1;
    scene->m_fDeckPosX = scene->m_fDeckPosZ = 10.5f;
    scene->m_fDeckGoal[0] = 20.5f;
    scene->m_fDeckGoal[2] = 10.5f;
    scene->m_nPathIndex = 1;
    scene->m_wPathMoving = 1;
    scene->m_nMoveSpeed = 45;
    scene->m_nLastDistances[0] = scene->m_nLastDistances[1] = 100;
    // Differs from the deck position on purpose: the later step is 10.5 + 4.5 = 15, counted from
    // the deck position and not from the reported 11.5.
    scene->m_fServerPosX = 11.5f;
    scene->m_fServerPosZ = 10.5f;
    scene->UpdateMovement(Advance(1000), 0);
    EXPECT_TRUE(Steps().empty()) << "stalled";
    // Once it came nearer, it steps again.
    scene->m_nLastDistances[0] = 110;
    scene->UpdateMovement(Advance(1000), 0);
    const std::vector<Step> steps = Steps();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_FLOAT_EQ(steps[0].x, 15.0f);
    EXPECT_EQ(scene->m_nLastDistances[0], 100);
}

}  // namespace
}  // namespace field_combat_test
