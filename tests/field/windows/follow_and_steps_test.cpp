// Following a target, the point-to-point movement steps, the Pran cooldown start and the help
// pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/edition.h"
#include "environment/jcamera.h"
#include "field/core/field_actions_fixture.h"
#include "field/windows/follow_target.h"
#include "frame/object_manager.h"
#include "ui/stext.h"

namespace {

using field_core_test::ActionsTest;

// Records the stops the following asks for.
class StopScene : public JFieldScene {
public:
    // Counts instead of calling the base method, so a stop has no other effect in these tests.
    void StopMovement() override { ++stops; }
    int stops = 0;
};

class FollowTest : public ActionsTest {
protected:
    void SetUp() override {
        ActionsTest::SetUp();
        world = ReplaceScene(new StopScene);
        target = Human(100);
    }
    StopScene* world = nullptr;
    field_core_test::HostileHuman* target = nullptr;
};

// The clock runs in 16 ms frames from 10000 to 12992. With an interval of 1 second the goal is set
// at 10000, 11008 and 12016, because 63 frames (1008 ms) are the first to pass the interval; the
// next aim would fall at 13024, after the loop.
TEST_F(FollowTest, TheGoalIsReAimedOncePerIntervalAtSixtyFrames) {
    FollowTarget follow(world);
    follow.Set(target, 1, 1.0f, 3.0f);
    own->m_fX = own->m_fZ = 0;
    int reAims = 0;
    for (DWORD t = 10000; t < 13000; t += 16) {
        target->m_fX = 50.0f + static_cast<float>(t - 10000) / 1000;
        // -1 marks the goal as untouched. The target's X is 50 or more, so a goal taken from it
        // cannot be mistaken for the mark.
        world->m_fMoveGoalX = -1;
        follow.Update(t);
        if (world->m_fMoveGoalX != -1) ++reAims;
    }
    EXPECT_EQ(reAims, 3);
    EXPECT_EQ(world->stops, 0);
    EXPECT_EQ(world->m_wPathMoving, 1);
}

// The target is 2.5 away along X, inside the distance of 3 given to Set. The first Update asks for
// a stop and still moves the goal to the target's X.
TEST_F(FollowTest, ATargetWithinTheStopDistanceStopsAtOnce) {
    FollowTarget follow(world);
    follow.Set(target, 1, 1.0f, 3.0f);
    own->m_fX = 100;
    own->m_fZ = 100;
    target->m_fX = 102.5f;
    target->m_fZ = 100;
    follow.Update(5000);
    EXPECT_EQ(world->stops, 1);
    EXPECT_FLOAT_EQ(world->m_fMoveGoalX, 102.5f);
}

// ClearIf returns the object followed before the call, whether or not it clears it. Set with a
// null object keeps the current one while the active flag is 1 and takes the new interval; with
// the flag at 0 it drops the object and leaves the distance at 0.
TEST_F(FollowTest, ClearingAndSettingKeepWhatTheyShould) {
    FollowTarget follow(world);
    auto* other = Human(200);
    follow.Set(target, 1, 1.0f, 3.0f);
    EXPECT_EQ(follow.ClearIf(other), target);
    EXPECT_EQ(follow.m_bActive, 1);
    follow.Set(nullptr, 1, 2.0f, 4.0f);
    EXPECT_EQ(follow.m_pObject, target);
    EXPECT_FLOAT_EQ(follow.m_fInterval, 2.0f);
    EXPECT_EQ(follow.ClearIf(target), target);
    EXPECT_EQ(follow.m_bActive, 0);
    EXPECT_EQ(follow.m_pObject, nullptr);
    EXPECT_EQ(follow.ClearIf(target), nullptr);
    follow.Set(target, 1, 1.0f, 3.0f);
    follow.Set(nullptr, 0, 1.0f, 2.0f);
    EXPECT_EQ(follow.m_pObject, nullptr);
    EXPECT_FLOAT_EQ(follow.m_fDistance, 0);
    // Inactive or without an object nothing moves.
    follow.Update(9000);
    EXPECT_EQ(world->stops, 0);
}

// Without this the scene's own FollowTarget would keep pointing to a character that has left.
// Another character leaving must not end the following.
TEST_F(FollowTest, ACharacterLeavingTheSceneIsNoLongerFollowed) {
    ASSERT_NE(world->m_pFollowTarget, nullptr);
    world->m_pFollowTarget->Set(target, 1, 1.0f, 3.0f);
    world->ForgetEntity(Human(300));
    EXPECT_EQ(world->m_pFollowTarget->m_bActive, 1);
    world->ForgetEntity(target);
    EXPECT_EQ(world->m_pFollowTarget->m_bActive, 0);
    EXPECT_EQ(world->m_pFollowTarget->m_pObject, nullptr);
}

// The camera looks at a clicked character while it lives, and follows the own character again
// once the character it looks at leaves the scene.
TEST_F(FollowTest, TheCameraOnALeavingCharacterFollowsTheOwnOneAgain) {
    JCamera* camera = g_pObjectManager->GetCamera();
    ASSERT_NE(camera, nullptr);
    target->m_nHP = 0;
    world->SetCameraFocusEntity(target);
    EXPECT_EQ(camera->m_pTarget, nullptr) << "a dead character is not looked at";
    target->m_nHP = 10;
    world->SetCameraFocusEntity(target);
    EXPECT_EQ(camera->m_pTarget, target);
    world->ForgetEntity(Human(300));
    EXPECT_EQ(camera->m_pTarget, target);
    world->ForgetEntity(target);
    EXPECT_EQ(camera->m_pTarget, nullptr);
}

// Both step methods return the horizontal length before the step and write the position after it
// to m_fNextPoint. A step that covers the whole length copies the end point, height included, so
// it cannot overshoot.
TEST_F(ActionsTest, MovementStepsStopExactlyOnTheGoal) {
    scene->m_fMoveGoalX = 10;
    scene->m_fMoveGoalY = 2;
    scene->m_fMoveGoalZ = 0;
    EXPECT_FLOAT_EQ(scene->StepTowardGoal(0, 0, 4), 10);
    EXPECT_FLOAT_EQ(scene->m_fNextPoint[0], 4);
    EXPECT_FLOAT_EQ(scene->m_fNextPoint[2], 0);
    EXPECT_FLOAT_EQ(scene->StepTowardGoal(7, 0, 3), 3);
    EXPECT_EQ(scene->m_fNextPoint[0], 10.0f);
    EXPECT_EQ(scene->m_fNextPoint[1], 2.0f);

    // The follow pair: a step from the end point toward the start point, height unchanged.
    const float start[3] = {0, 5, 0};
    // The points lie 8 apart along Z and 4 apart in height; the expected result of 8 shows that
    // height does not count toward the length.
    const float end[3] = {0, 1, 8};
    std::memcpy(scene->m_fFollowPoints[0], start, sizeof(start));
    std::memcpy(scene->m_fFollowPoints[1], end, sizeof(end));
    // 9 is neither point's height, so a write to it would show. The step of 2 leaves it alone; the
    // step of 8 reaches the start point and takes its height, 5.
    scene->m_fNextPoint[1] = 9;
    EXPECT_FLOAT_EQ(scene->StepTowardFollowPoint(0, 8, 2), 8);
    EXPECT_FLOAT_EQ(scene->m_fNextPoint[2], 6);
    EXPECT_FLOAT_EQ(scene->m_fNextPoint[1], 9);
    EXPECT_FLOAT_EQ(scene->StepTowardFollowPoint(0, 8, 8), 8);
    EXPECT_FLOAT_EQ(scene->m_fNextPoint[1], 5);
    // Both points in one place: the next point is the start, no division by a zero length.
    std::memcpy(scene->m_fFollowPoints[1], start, sizeof(start));
    EXPECT_FLOAT_EQ(scene->StepTowardFollowPoint(3, 3, 1), 0);
    EXPECT_FLOAT_EQ(scene->m_fNextPoint[0], 0);
}

TEST_F(ActionsTest, PranSkillCooldownsStartByFamily) {
    Skill(5875).nCooldown = 4000;
    struct Case {
        int pranClass, skill, timer;
    };
    // Timer -1: nothing starts.
    const Case cases[] = {{70, 5875, 1}, {70, 5960, 9}, {60, 5960, -1}, {60, 5760, -1}, {0, 5, -1}};
    for (const Case& c : cases) {
        // A timer already running refuses a second start, so each case needs cleared start times.
        std::memset(scene->m_dwPranSkillStart, 0, sizeof(scene->m_dwPranSkillStart));
        g_pObjectManager->m_PranRecord.cClass = static_cast<int8_t>(c.pranClass);
        EXPECT_EQ(scene->StartPranSkillCooldown(c.skill), c.timer >= 0 ? 1 : 0) << c.skill;
        // With timer -1 no index matches, so all ten start times must stay 0.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(scene->m_dwPranSkillStart[i] != 0, i == c.timer) << c.skill << " timer " << i;
    }
    g_pObjectManager->m_PranRecord.cClass = 70;
    std::memset(scene->m_dwPranSkillStart, 0, sizeof(scene->m_dwPranSkillStart));
    EXPECT_EQ(scene->StartPranSkillCooldown(5875), 1);
    EXPECT_EQ(scene->m_dwPranSkillEnd[1], now + 4000);
    // A running timer is not started again.
    EXPECT_EQ(scene->StartPranSkillCooldown(5875), 0);
}

TEST_F(ActionsTest, HelpPagesAreCutIntoEightLines) {
    SText* lines[8] = {};
    for (int i = 0; i < 8; ++i) {
        // The text "old" makes it visible that ShowHelpPage also empties the lines a short page
        // does not fill.
        lines[i] = AddControl(new SText(-1, "old", 0xFFFFFFFF, 0, 0, 100, 20, 0, 0, 0, 0), 14354 + i);
        scene->m_pHelpLines[i] = lines[i];
    }
    scene->m_nHelpPageCount = 2;
    std::snprintf(scene->m_HelpPages[0].szBody, sizeof(scene->m_HelpPages[0].szBody), "short");
    // Page 1: 40 plain bytes, a double-byte character across byte 33, then more.
    std::string text(33, 'a');
    text += "\xB0\xA1";
    text += std::string(10, 'b');
    std::memcpy(scene->m_HelpPages[1].szBody, text.c_str(), text.size() + 1);

    scene->ShowHelpPage(0);
    EXPECT_EQ(scene->m_nHelpPage, 0);
    EXPECT_STREQ(lines[0]->GetText(), "short");
    for (int i = 1; i < 8; ++i) EXPECT_STREQ(lines[i]->GetText(), "") << i;

    // The edition decides the line width. Here the first line ends before the two-byte character,
    // which moves whole to the second line; a cut between its bytes would leave half a character
    // on each.
    g_nEdition = 4;
    scene->ShowHelpPage(1);
    EXPECT_EQ(std::string(lines[0]->GetText()), std::string(33, 'a'));
    EXPECT_EQ(std::string(lines[1]->GetText()), "\xB0\xA1" + std::string(10, 'b'));
    g_nEdition = 0;
    scene->ShowHelpPage(1);
    EXPECT_EQ(std::string(lines[0]->GetText()), std::string(28, 'a'));

    // Pages outside the count change nothing; a body without its terminator is cut at its end.
    scene->ShowHelpPage(2);
    scene->ShowHelpPage(-1);
    EXPECT_EQ(scene->m_nHelpPage, 1);
    // With no terminator left, only the size of the body can end the reading. Eight lines of 28
    // bytes take 224, and the last one is still full.
    std::memset(scene->m_HelpPages[0].szBody, 'c', sizeof(scene->m_HelpPages[0].szBody));
    scene->ShowHelpPage(0);
    EXPECT_EQ(std::string(lines[7]->GetText()), std::string(28, 'c'));
}

}  // namespace
