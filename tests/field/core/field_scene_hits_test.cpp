// The hit-damage queue: how a hit is spread over the attacker's hits and timed, which entries it
// takes, the stranger and double-hit kinds, the camera shakes, the delayed action results, the
// effects in front of the camera and the companion's screen rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/msg_header.h"
#include "environment/jcamera.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "render/render_device.h"
#include "world/jskin_mesh.h"
#include "world_effects_fixture.h"

namespace field_core_test {
namespace {

class HitQueueTest : public WorldEffectsTest {
protected:
    void SetUp() override {
        WorldEffectsTest::SetUp();
        attacker = Add(30, 3, 4);
        target = Add(31, 0, 0);
    }
    // The due times, damages and kinds of the target's first `n` entries.
    std::vector<DWORD> Due(int n) const { return {target->m_dwHitTime, target->m_dwHitTime + n}; }
    std::vector<int> Damage(int n) const { return {target->m_nHitDamage, target->m_nHitDamage + n}; }
    std::vector<int> Kinds(int n) const { return {target->m_byHitFlags, target->m_byHitFlags + n}; }

    JHuman* attacker = nullptr;
    JHuman* target = nullptr;
};

TEST_F(HitQueueTest, DamageIsSpreadOverTheAttackersHitsAtTheirFrames) {
    struct Case {
        int damage;
        std::vector<int> shown;
    } cases[] = {{7, {3, 1, 3}}, {2, {2, 0, 0}}, {3, {1, 1, 1}}};
    for (const Case& c : cases) {
        const DWORD start = GiveModel(*attacker, 3, 7, {10, 14, 20});
        attacker->m_cVariant = 2;
        attacker->m_nMotion = 6;
        attacker->m_sNpcIndex = 44;
        std::memset(target->m_dwHitTime, 0, sizeof(target->m_dwHitTime));
        const int last = world->QueueHitDamage(attacker, target, 0, c.damage, 9, 0, 0x05, 0, 0x11);
        // Frames counted from the first hit's, 40 ms each.
        EXPECT_EQ(Due(4), (std::vector<DWORD>{start, start + 160, start + 400, 0})) << c.damage;
        EXPECT_EQ(last, static_cast<int>(start + 400)) << c.damage;
        EXPECT_EQ(Damage(3), c.shown) << c.damage;
        // The attacker is a stranger to the target: the kind is marked.
        EXPECT_EQ(Kinds(3), (std::vector<int>{0x25, 0x25, 0x25})) << c.damage;
        EXPECT_EQ(target->m_byHitFlags2[2], 0x11);
        EXPECT_EQ(target->m_nHitNumber[1], 9);
        EXPECT_EQ(target->m_dwHitKinds[1], (3u << 24) | (2u << 16) | 6u);
        EXPECT_EQ(target->m_sHitEffect[1], 44);
        EXPECT_EQ(target->m_sHitFrame[1], 0);
        // Toward the attacker, (3, 0, 4) away.
        EXPECT_FLOAT_EQ(target->m_vHitPos[0][0], 0.6f);
        EXPECT_FLOAT_EQ(target->m_vHitPos[0][2], 0.8f);
    }
}

TEST_F(HitQueueTest, ASkillsHitWaitsForItsTravelAndDelay) {
    struct Case {
        const char* name;
        int travel_kind;
        int speed;
        int target_type;
        int hit_delay;
        float distance;
        DWORD travel;
    } cases[] = {
        {"150 raised to 200", 0, 50, 0, 0, 30, 200},  {"by distance", 3, 50, 0, 0, 100, 500},
        {"halved", 5, 50, 23, 0, 100, 250},           {"the speed is the time", 4, 700, 0, 40, 100, 740},
        {"a negative speed", 0, -50, 0, 0, 100, 200}, {"no travel", 1, 50, 0, 40, 100, 0},
    };
    for (const Case& c : cases) {
        Skill(100).nField336 = c.travel_kind;
        Skill(100).nFireTime = c.speed;
        Skill(100).nTargetType = c.target_type;
        Skill(100).nField324 = c.hit_delay;
        attacker->m_fX = c.distance;
        attacker->m_fZ = 0;
        const int last = world->QueueHitDamage(attacker, target, 100, 10, 0, 0, 0, 0, 0);
        // Without a model a hit lands 100 ms after the start.
        EXPECT_EQ(target->m_dwHitTime[0], now + c.travel + 100) << c.name;
        EXPECT_EQ(last, static_cast<int>(now + c.travel + 100)) << c.name;
        EXPECT_EQ(target->m_sHitSkill[0], 100) << c.name;
    }
}

TEST_F(HitQueueTest, AMissTakesTheFirstFreeEntryOfEightAndHitsAlwaysBeginAtTheFirst) {
    for (int i = 0; i < 8; ++i) target->m_dwHitTime[i] = 5;
    EXPECT_EQ(world->QueueHitDamage(attacker, target, 0, 0, 0, 0, 0x08, 0, 0), 0);
    EXPECT_EQ(target->m_dwHitTime[8], 0u) << "entries 8..15 are never taken by a miss";
    target->m_dwHitTime[3] = 0;
    EXPECT_EQ(world->QueueHitDamage(attacker, target, 0, 0, 0, 0, 0x08, 0, 0), 0) << "not from entry 0";
    EXPECT_EQ(target->m_dwHitTime[3], now + 100);
    EXPECT_EQ(world->QueueHitDamage(attacker, target, 0, 4, 0, 0, 0, 0, 0), static_cast<int>(now + 100));
    EXPECT_EQ(target->m_nHitDamage[0], 4);

    // Nothing without a target or from an attacker without a model type.
    EXPECT_EQ(world->QueueHitDamage(attacker, nullptr, 0, 4, 0, 0, 0, 0, 0), 0);
    attacker->m_sSkinType = -1;
    target->m_dwHitTime[0] = 0;
    EXPECT_EQ(world->QueueHitDamage(attacker, target, 0, 4, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(target->m_dwHitTime[0], 0u);
}

TEST_F(HitQueueTest, ADoubleHitAlternatesBetweenDamageAndTheSecondStroke) {
    GiveModel(*attacker, 3, 7, {1, 2, 3, 4});
    // Between party members nothing is marked; the first hit carries the bonus.
    world->m_PartyTable.Groups[2].sIds[3] = 30;
    world->QueueHitDamage(attacker, target, 0, 10, 5, 3, 0x40, 0, 0x77);
    EXPECT_EQ(Damage(4), (std::vector<int>{6, 0, 6, 0}));
    EXPECT_EQ(Kinds(4), (std::vector<int>{0, 0x40, 0, 0x40}));
    EXPECT_EQ(target->m_byHitFlags2[0], 0);
    EXPECT_EQ(target->m_nHitNumber[0], 8);
    EXPECT_EQ(target->m_nHitNumber[1], 5);
}

TEST_F(HitQueueTest, HitsPastTheSixteenthEntryAndHitDataBeyondEightAreNotWritten) {
    // A miss from entry 7 has room for nine of the hits; a count of 9 from the data is one hit.
    GiveModel(*attacker, 3, 7, {1, 2, 3, 4, 5, 6, 7, 8});
    for (int i = 0; i < 7; ++i) target->m_dwHitTime[i] = 5;
    world->QueueHitDamage(attacker, target, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_NE(target->m_dwHitTime[14], 0u);
    EXPECT_EQ(target->m_dwHitTime[15], 0u) << "eight hits from entry 7 end at entry 14";
    g_SkinKinds[3].dwAniValue[7] = 9;
    std::memset(target->m_dwHitTime, 0, sizeof(target->m_dwHitTime));
    world->QueueHitDamage(attacker, target, 0, 50, 0, 0, 0, 0, 0);
    EXPECT_EQ(target->m_nHitDamage[0], 50);
    EXPECT_EQ(target->m_dwHitTime[1], 0u);
}

TEST_F(HitQueueTest, TheStrongerShakeWinsAndEachShakeEndsAfterItsTime) {
    Skill(21).nField420 = 21;
    Skill(21).dwField424 = 300;
    Skill(12).nField420 = 12;
    Skill(22).nField420 = 22;
    Skill(121).nField420 = 121;
    world->QueueHitDamage(attacker, own, 21, 10, 0, 0, 0, 0, 0);
    const DWORD due = own->m_dwHitTime[0];
    EXPECT_EQ(world->m_dwShakeTimes[0], due);
    EXPECT_EQ(g_nShakeSkill, 21);
    world->ChooseCameraShake(12, due + 10);
    EXPECT_EQ(g_nShakeSkill, 21) << "12 is no stronger than 21";
    world->ChooseCameraShake(22, due + 10);
    EXPECT_EQ(g_nShakeSkill, 22);
    EXPECT_EQ(g_dwShakeStart, due + 10);
    // Skill 22 has no shake time: 200 ms, after which a weaker one takes over.
    world->ChooseCameraShake(12, due + 209);
    EXPECT_EQ(g_nShakeSkill, 22);
    world->ChooseCameraShake(12, due + 210);
    EXPECT_EQ(g_nShakeSkill, 12);

    // A hundreds digit keeps the shake to hits on or by the own character.
    world->m_dwShakeTimes[0] = 0;
    world->QueueHitDamage(attacker, target, 121, 10, 0, 0, 0, 0, 0);
    EXPECT_EQ(world->m_dwShakeTimes[0], 0u);

    JCamera* camera = g_pObjectManager->GetCamera();
    g_nShakeSkill = 21;
    world->m_dwShakeTimes[4] = due;
    world->UpdateCameraShake(due + 25);
    EXPECT_NEAR(camera->m_fShakeYaw, 0.005f, 1e-6f) << "ones digit 1 of a quarter turn";
    EXPECT_NEAR(camera->m_fShakePitch, 0.010f, 1e-6f) << "tens digit 2";
    world->UpdateCameraShake(due + 300);
    EXPECT_EQ(world->m_dwShakeTimes[4], due) << "its 300 ms have not passed";
    world->UpdateCameraShake(due + 301);
    EXPECT_EQ(world->m_dwShakeTimes[4], 0u);
    // Without a running shake skill only the first offset moves.
    g_nShakeSkill = 0;
    camera->m_fShakePitch = 0;
    world->m_dwShakeTimes[4] = due;
    world->UpdateCameraShake(due + 75);
    EXPECT_NEAR(camera->m_fShakeYaw, std::sin(0.75f * 2 * kPi) * 0.005f, 1e-6f);
    EXPECT_EQ(camera->m_fShakePitch, 0.0f);
}

class DelayedResultTest : public WorldEffectsTest {
protected:
    // A received action result in the road's zeroed copy: its size, a delay at byte 24 and a
    // marker byte at the end of its body.
    std::vector<char> Result(uint16_t size, uint32_t delay) {
        std::vector<char> msg(kMessageCopySize, 0);
        std::memcpy(msg.data(), &size, sizeof(size));
        std::memcpy(msg.data() + 24, &delay, sizeof(delay));
        msg[size - 1] = 0x5A;
        return msg;
    }
    DWORD DueOf(int slot) const {
        DWORD due = 0;
        std::memcpy(&due, world->m_DelayedResults[slot] + 24, sizeof(due));
        return due;
    }
};

TEST_F(DelayedResultTest, DelayedResultsWaitInTheFirstFreeSlotUntilTheirTime) {
    struct Case {
        const char* name;
        uint16_t size;
        uint32_t delay;
        DWORD waits;
    } cases[] = {
        {"short form, delay 1", 84, 1, 301},
        {"short form", 84, 40, 40},
        {"full form, delay 1", 280, 1, 1},
        {"a short message copies zeros after its end", 120, 7, 7},
    };
    int slot = 0;
    for (const Case& c : cases) {
        std::vector<char> msg = Result(c.size, c.delay);
        // The short form's slot is cleared past its 84 bytes.
        world->m_DelayedResults[slot][200] = 0x33;
        ASSERT_EQ(world->QueueActionResult(msg.data()), 1) << c.name;
        EXPECT_EQ(DueOf(slot), now + c.waits) << c.name;
        const uint8_t* copied = world->m_DelayedResults[slot];
        EXPECT_EQ(copied[c.size - 1], 0x5A) << c.name;
        int tail = 0;
        for (int i = c.size; i < kDelayedResultSize; ++i) tail += copied[i];
        EXPECT_EQ(tail, 0) << c.name;
        ++slot;
    }
    // Applied in the first frame after their time, then freed.
    world->ApplyDueActionResults(now + 1);
    EXPECT_EQ(DueOf(2), now + 1u) << "due, not yet past";
    world->ApplyDueActionResults(now + 2);
    EXPECT_EQ(DueOf(2), 0u);
    EXPECT_EQ(world->m_DelayedResults[2][279], 0);
    EXPECT_EQ(DueOf(0), now + 301u);
    world->ApplyDueActionResults(now + 302);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(DueOf(i), 0u) << i;
}

TEST_F(DelayedResultTest, WithoutDelayOrFreeSlotTheResultIsAppliedAtOnce) {
    EXPECT_EQ(world->QueueActionResult(Result(280, 0).data()), 0);
    for (int i = 0; i < kDelayedResultCount; ++i)
        ASSERT_EQ(world->QueueActionResult(Result(280, 1000).data()), 1) << i;
    EXPECT_EQ(world->QueueActionResult(Result(280, 1000).data()), 0) << "the 33rd";
    // A due time that comes to 0 on the wrapping clock still holds the slot.
    std::memset(world->m_DelayedResults, 0, sizeof(world->m_DelayedResults));
    ASSERT_EQ(world->QueueActionResult(Result(280, 0u - now).data()), 1);
    EXPECT_NE(DueOf(0), 0u);
}

class SelfEffectTest : public WorldEffectsTest {};

TEST_F(SelfEffectTest, AnEffectStartsInFrontOfTheCameraFacingAcrossTheGround) {
    Define(40, {{'B', 1, 0, 0}, {'Q', 1, 0, 0}, {'P', 1, 0, 0}, {'C', 1, 0, 0}});
    JCamera* camera = g_pObjectManager->GetCamera();
    camera->m_vEye = {10, 5, 20};
    camera->m_vDirection = {0, -0.6f, 0.8f};
    world->m_wSelfEffects[0] = 0;
    world->PlaySelfEffect(40, false);
    EXPECT_EQ(world->m_bSelfEffectsOn, 1);
    const int16_t* handles = world->m_wSelfEffects;
    ASSERT_GT(handles[0], 0);
    EXPECT_EQ(handles[1], 0) << "an unknown letter starts nothing";
    ASSERT_GT(handles[2], 0);
    ASSERT_GT(handles[3], 0);
    for (int p : {0, 2, 3}) {
        const JEffect* effect = Effect(handles[p]);
        EXPECT_EQ(effect->m_nAttachPoint, 15) << p;
        EXPECT_FLOAT_EQ(effect->m_vPosition.z, 20.8f) << p;
    }
    // Toward the camera, flat: the contain effect faces -z.
    EXPECT_NEAR(std::cos(Effect(handles[3])->m_fYaw), -1.0f, 1e-6f);

    // Playing again releases the first ones; an unknown id only releases.
    const int16_t first = handles[0];
    world->PlaySelfEffect(2560, true);
    EXPECT_EQ(handles[0], 0);
    EXPECT_TRUE(Effect(first)->m_bFree);
    EXPECT_EQ(world->m_bSelfEffectsOn, 0);
}

TEST_F(SelfEffectTest, TheCompanionsRectangleIsGivenOnlyWhenWhollyOnScreen) {
    RenderDevice device(800, 600, 32, 0);
    device.m_Viewport = {0, 0, 800, 600, 0, 1};
    D3DXMatrixIdentity(&device.m_matView);
    D3DXMatrixIdentity(&device.m_matProj);
    PranBoneBox& box = g_PranBoneBoxes[kPranLookBox];
    const PranBoneBox saved = box;
    // Corners in (-0.5..0.5, -0.5..0.5) moved by the bone's matrix.
    D3DXMatrixTranslation(&box.matBone, 0.25f, 0, 0);
    for (int i = 0; i < 8; ++i)
        box.vCorner[i] = D3DXVECTOR3(i % 2 ? -0.75f : 0.25f, i / 2 % 2 ? -0.5f : 0.5f, 0.5f);
    D3DXVECTOR2 top_left(9, 9), bottom_right(9, 9);
    world->ProjectToScreen(nullptr, &top_left, &bottom_right);
    EXPECT_FLOAT_EQ(top_left.x, 200);
    EXPECT_FLOAT_EQ(top_left.y, 150 - 400 * 0.3f);
    EXPECT_FLOAT_EQ(bottom_right.x, 600);
    EXPECT_FLOAT_EQ(bottom_right.y, 450);
    // Touching the left edge of the viewport: nothing.
    D3DXMatrixIdentity(&box.matBone);
    box.vCorner[1].x = -1.0f;
    world->ProjectToScreen(nullptr, &top_left, &bottom_right);
    EXPECT_EQ(top_left.x, 0.0f);
    EXPECT_EQ(top_left.y, 0.0f);
    EXPECT_EQ(bottom_right.x, 0.0f);
    EXPECT_EQ(bottom_right.y, 0.0f);
    box = saved;
}

}  // namespace
}  // namespace field_core_test
