// Facings, motions (filtered by what the character is busy with, or not), and casts with their hits
// and push.
#include <gmock/gmock.h>

#include "base/game_clock.h"
#include "field/messages/motion_messages.h"
#include "object_update_fixture.h"
#include "world/jskin_mesh.h"

namespace field_messages_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Delivers facing, motion and cast messages to characters spawned by the fixture and checks what
// each one changes. Motion messages first pass TakesServerMotion, judged on the motion now playing
// and not on the one sent, while SetMotion messages skip that filter. Casts leave their results in
// the fixture's lists: hits for targets in view, or a request when the caster itself is unknown.
// Characters must be spawned before a message names them, since an id out of view changes no
// character.
TEST(ServerMotion, TakenFromIdlesAndFreeMotionsOnly) {
    for (int motion : {-128, -1, 0, 1, 2, 22, 39, 43, 59, 71, 127, 200})
        EXPECT_TRUE(TakesServerMotion(motion)) << motion;
    for (int motion : {3, 10, 21, 23, 33, 35, 36, 37, 38, 44, 58})
        EXPECT_FALSE(TakesServerMotion(motion)) << motion;
}

TEST_F(UpdateTest, RotateTurnsTheShorterWayToTheHeading) {
    JHuman* other = SpawnNear(30);
    Deliver(test_support::ObjectRotateMessage(30, 180));
    EXPECT_FLOAT_EQ(other->m_fTargetAngle, 3.1415927f);
    Deliver(test_support::ObjectRotateMessage(0, 90));
    EXPECT_FLOAT_EQ(other->m_fTargetAngle, 3.1415927f) << "no character has id 0";
}

TEST_F(UpdateTest, MotionPlaysFromFreeMotionsAndYieldsToBusyOnes) {
    JHuman* other = SpawnNear(30);
    // A refused motion normally leaves the current one playing, as 10 and 3 show. Motion 36 is the
    // exception: it is not free either, yet a sent 12 ends it by playing 41, neither the old
    // motion nor the sent one.
    const struct {
        int current;
        int sent;
        int plays;
    } cases[] = {{0, 12, 12},  {22, 12, 12}, {40, 12, 12}, {60, 12, 12},
                 {36, 12, 41}, {10, 12, 10}, {3, 0, 3}};
    for (const auto& c : cases) {
        other->SetMotion(c.current);
        Deliver(test_support::MotionMessage(30, c.sent));
        EXPECT_EQ(other->m_nMotion, c.plays) << c.current << " " << c.sent;
    }
    other->SetMotion(0);
    const int idle = other->m_nMotion;
    // From motion 0 the sent 12 would play, as the first row of the table shows, so the control
    // byte alone holds it back here.
    other->m_byControl = 1;
    Deliver(test_support::MotionMessage(30, 12));
    EXPECT_EQ(other->m_nMotion, idle) << "a locked motion keeps playing";
}

TEST_F(UpdateTest, GetUpMotionFromABusyStateUnlocksTheModel) {
    JHuman* other = SpawnNear(30);
    ASSERT_NE(other->m_pSkinModel, nullptr);
    other->SetMotion(10);
    // Motion 33 has a side effect apart from playing: the filter refuses it during motion 10, but
    // the model's lock is still cleared.
    other->m_pSkinModel->m_byLock = 1;
    Deliver(test_support::MotionMessage(30, 33));
    EXPECT_EQ(other->m_nMotion, 10);
    EXPECT_EQ(other->m_pSkinModel->m_byLock, 0);

    // Moving the clock on first gives the hop stamp a value of its own.
    Tick(100);
    Deliver(test_support::MotionMessage(30, 25));
    EXPECT_EQ(other->m_dwHopStart, GameTime()) << "a jump is stamped whatever plays";
}

TEST_F(UpdateTest, SetMotionPlaysWithoutTheFilterAndRestartsTheGetUpEffect) {
    JHuman* other = SpawnNear(30);
    other->SetMotion(10);
    Deliver(test_support::SetMotionMessage(30, 12));
    EXPECT_EQ(other->m_nMotion, 12);

    other->m_cKind = 21;
    Deliver(test_support::SetMotionMessage(30, 33));
    EXPECT_TRUE(HasEffect(*other, 1523));
    EXPECT_EQ(other->m_nMotion, 33);
    // Removing the effect while motion 33 still plays means that only a restart by the second
    // message could bring it back.
    other->RemoveEffect(1523);
    Deliver(test_support::SetMotionMessage(30, 33));
    EXPECT_FALSE(HasEffect(*other, 1523)) << "not again while it gets up";
}

TEST_F(UpdateTest, CastHitsTheTargetsInViewAndPushesTheCaster) {
    SpawnNear(kOwnId);
    JHuman* caster = SpawnNear(3000);
    JHuman* first = SpawnNear(30);
    JHuman* second = SpawnNear(31);
    // Of the eight target slots, 999 is not in view and 0 is empty; both are skipped without
    // ending the list, so 31 in the fourth slot becomes the second hit.
    Deliver(test_support::CastMessage(3000, {30, 999, 0, 31, 0, 0, 0, 0}, 12));
    ASSERT_EQ(update->hits.size(), 2u);
    EXPECT_EQ(update->hits[0].attacker, caster);
    EXPECT_EQ(update->hits[0].target, first);
    EXPECT_EQ(update->hits[1].target, second);
    EXPECT_EQ(update->hits[1].flag, 1) << "reactions without damage numbers";
    EXPECT_EQ(caster->m_nMotion, 12) << "the push";
    EXPECT_THAT(update->requests, IsEmpty());

    update->hits.clear();
    caster->SetMotion(0);
    const int idle = caster->m_nMotion;
    Deliver(test_support::CastMessage(3000, {999, 30, 0, 0, 0, 0, 0, 0}, 12));
    EXPECT_EQ(update->hits.size(), 1u);
    EXPECT_EQ(caster->m_nMotion, idle) << "only a first target in view pushes";

    update->hits.clear();
    Deliver(test_support::CastMessage(kOwnId, {30, 0, 0, 0, 0, 0, 0, 0}, 12));
    EXPECT_EQ(update->hits.size(), 1u);
    EXPECT_NE(own->m_nMotion, 12) << "the own character is not pushed";
}

TEST_F(UpdateTest, CastFromACasterOutOfViewAsksForIt) {
    SpawnNear(30);
    Deliver(test_support::CastMessage(3000, {30, 0, 0, 0, 0, 0, 0, 0}, 0));
    EXPECT_THAT(update->requests, ElementsAre(ElementsAre(3000, 0)));
    EXPECT_THAT(update->hits, IsEmpty());
}

}  // namespace
}  // namespace field_messages_test
