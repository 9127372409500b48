// Walking and fighting as a player does it in the play session's world, the own character standing
// south of the sample wall: a click on the ground behind the wall walks around the wall's open end
// to the clicked point, each step reported to the scripted server; two clicks on a monster out of
// reach select it and walk up to it until the basic attack goes out; and the server's result of a
// hit with a push shows on the monster: its points fall, the loss floats over it in the swing's
// hits and it slides back.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/game_clock.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "play_world.h"
#include "render/jfont3_manager.h"
#include "support/writers/world_message_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

constexpr int32_t kPhaseLimitMs = 20000;
// Clicks on the world are refused for a while after the first spawn.
constexpr int32_t kWorldSettleWaitMs = 2500;
constexpr uint16_t kMove = 0x30BF;
constexpr uint16_t kCast = 0x30C0;
constexpr int32_t kDamage = 40;
constexpr float kPushBack = 1.5f;

// The cells a straight segment passes, sampled finely; true when none is a wall cell.
bool ClearOfWall(float x0, float z0, float x1, float z1) {
    const float length = std::hypot(x1 - x0, z1 - z0);
    const int samples = static_cast<int>(length * 20) + 1;
    for (int i = 0; i <= samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(samples);
        const float x = x0 + (x1 - x0) * t, z = z0 + (z1 - z0) * t;
        if (test_support::IsSampleWallCell(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(z))))
            return false;
    }
    return true;
}

// The number a floating text shows, or -1 when it is not all digits.
int ShownNumber(const JFont3& text) {
    int value = 0;
    for (int i = 0; i < text.nGlyphCount && i < kJFont3MaxGlyphs; ++i) {
        const int digit = text.aGlyphs[i].nFrame;
        if (digit < 0 || digit > 9) return -1;
        value = value * 10 + digit;
    }
    return text.nGlyphCount > 0 ? value : -1;
}

struct MoveStep {
    float x, z;
};

std::vector<MoveStep> MoveSteps(const std::vector<test_support::PeerFrame>& frames, size_t from) {
    std::vector<MoveStep> steps;
    for (size_t i = from; i < frames.size(); ++i) {
        const test_support::PeerFrame& frame = frames[i];
        if (frame.type != kMove || frame.plain.size() < 32) continue;
        MoveStep step{};
        std::memcpy(&step.x, frame.plain.data() + 12, 4);
        std::memcpy(&step.z, frame.plain.data() + 16, 4);
        steps.push_back(step);
    }
    return steps;
}

struct Play {
    enum Phase { kEnter, kOwnSpawn, kAim, kWalk, kMonster, kSelect, kApproach, kResult, kSlide, kDone };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    MoveStep start{}, goal{};
    size_t frames_before_walk = 0, frames_after_walk = 0, frames_before_approach = 0;
    float walked_to_x = 0, walked_to_z = 0;
    float monster_start_distance = 0, distance_at_attack = 0;
    MoveStep push{};
    int hp_after = -1;
    // The floating numbers seen after the result (pool slot and start time, so each counts once).
    bool watch_texts = false;
    std::set<std::pair<int, DWORD>> texts_seen;
    int shown_total = 0;
    PlayerClick click;
};

TEST(PlayMovement, AClickedWalkGoesAroundTheWallAndAClickedMonsterIsWalkedUpToAttackedAndPushedBack) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    session.record.equipment[kEquipSlotWeapon].id = kWeaponItem;
    session.record.hp = session.record.max_hp = 100;
    session.record.saved_x = test_support::kSampleSpawnX;
    session.record.saved_z = test_support::kSampleSpawnZ;

    Play s;
    test_support::ScriptedGameServer& game = session.Game();
    session.on_texts = [&](JFieldScene& world) {
        if (!s.watch_texts || world.m_pFloatingTexts == nullptr) return;
        for (int i = 0; i < kJFont3PoolSize; ++i) {
            const JFont3& text = world.m_pFloatingTexts->m_pFonts[i];
            if (text.bActive == 0 || !s.texts_seen.insert({i, text.dwStartTime}).second) continue;
            if (const int value = ShownNumber(text); value > 0) s.shown_total += value;
        }
    };
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (s.since == 0) s.since = now;
        const int32_t elapsed = static_cast<int32_t>(now - s.since);
        auto next = [&](Play::Phase phase) {
            s.phase = phase;
            s.since = now;
        };
        auto fail = [&](const char* why) {
            s.failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (s.click.Fire()) return true;
        JHuman* monster = world.FindHumanById(kMonster);
        switch (s.phase) {
            case Play::kEnter:
                if (!WorldEntered(world, game)) return true;
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(Play::kOwnSpawn);
                return true;
            case Play::kOwnSpawn: {
                if (g_pObjectManager->m_CharacterRecord.nHP != kOwnHp) return true;
                // The camera behind the character, looking north over the wall.
                JCamera* camera = g_pObjectManager->GetCamera();
                camera->m_fYaw = kPi / 2;
                camera->m_fPitch = -0.6f;
                camera->m_fDistance = 12.0f;
                next(Play::kAim);
                return true;
            }
            case Play::kAim: {
                if (elapsed < kWorldSettleWaitMs) return true;
                s.start = {own->m_fX, own->m_fZ};
                s.goal = {static_cast<float>(test_support::kSampleGoalX) + 0.5f,
                          static_cast<float>(test_support::kSampleGoalZ) + 0.5f};
                s.frames_before_walk = session.Received().size();
                s.click.Aim(
                    ScreenPoint(s.goal.x, world.GetHeight(s.goal.x, s.goal.z, nullptr, 1, -1), s.goal.z));
                next(Play::kWalk);
                return true;
            }
            case Play::kWalk: {
                const bool arrived = std::hypot(own->m_fX - s.goal.x, own->m_fZ - s.goal.z) < 1.0f &&
                                     own->m_nMotion != 3 && own->m_nMotion != 4;
                if (!arrived || elapsed < 1000) return true;
                s.frames_after_walk = session.Received().size();
                s.walked_to_x = own->m_fX;
                s.walked_to_z = own->m_fZ;
                const Ground at = InView(*own, 8.0f, 0);
                game.Send(MonsterSpawn(at));
                next(Play::kMonster);
                return true;
            }
            case Play::kMonster:
                if (!FadedIn(monster, now) || !ClickPickedCharacter(world, *monster)) return true;
                next(Play::kSelect);
                return true;
            case Play::kSelect:
                if (world.m_pSelectedTarget != monster) {
                    if (elapsed > 1000 && elapsed % 1000 < 40) ClickPickedCharacter(world, *monster);
                    return true;
                }
                if (elapsed < 600 || !ClickPickedCharacter(world, *monster)) return true;
                s.monster_start_distance = std::hypot(monster->m_fX - own->m_fX, monster->m_fZ - own->m_fZ);
                s.frames_before_approach = session.Received().size();
                next(Play::kApproach);
                return true;
            case Play::kApproach: {
                if (game.CountReceived(kCast) == 0) {
                    if (elapsed > 1000 && elapsed % 1000 < 40 && world.m_bAutoAttack == 0)
                        ClickPickedCharacter(world, *monster);
                    return true;
                }
                s.distance_at_attack = std::hypot(monster->m_fX - own->m_fX, monster->m_fZ - own->m_fZ);
                // The server's result: 40 damage pushing the monster back, away from the own character.
                const float dx = monster->m_fX - own->m_fX, dz = monster->m_fZ - own->m_fZ;
                const float length = std::hypot(dx, dz);
                s.push = {monster->m_fX + dx / length * kPushBack, monster->m_fZ + dz / length * kPushBack};
                test_support::ObjectActionFields result{.sender = kOwn, .skill = 0, .stagger = 3};
                result.entries[0] = {.id = kOwn, .motion = 5};
                result.entries[1] = {.id = kMonster,
                                     .motion = 26,
                                     .damage = kDamage,
                                     .hp_after = kMonsterHp - kDamage,
                                     .x = s.push.x,
                                     .z = s.push.z};
                s.watch_texts = true;
                game.Send(test_support::ObjectActionMessage(result));
                next(Play::kResult);
                return true;
            }
            case Play::kResult:
                // The numbers go up over the swing; its hits are all out well within 1.5 s.
                if (monster->m_nHP != kMonsterHp - kDamage || s.shown_total == 0 || elapsed < 1500)
                    return true;
                s.hp_after = monster->m_nHP;
                next(Play::kSlide);
                return true;
            case Play::kSlide:
                if (std::hypot(monster->m_fX - s.push.x, monster->m_fZ - s.push.z) > 0.05f) return true;
                next(Play::kDone);
                return false;
            case Play::kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(s.phase, Play::kDone) << s.failure << " in phase " << s.phase;

    const std::vector<test_support::PeerFrame> received = session.Received();
    // 1. The walk went around the wall: every reported segment clear of its cells, the last at the
    // clicked point.
    const std::vector<MoveStep> walk = MoveSteps(
        std::vector<test_support::PeerFrame>(received.begin(), received.begin() + s.frames_after_walk),
        s.frames_before_walk);
    ASSERT_GE(walk.size(), 3u);
    MoveStep from = s.start;
    for (const MoveStep& step : walk) {
        EXPECT_TRUE(ClearOfWall(from.x, from.z, step.x, step.z))
            << from.x << ", " << from.z << " -> " << step.x << ", " << step.z;
        from = step;
    }
    EXPECT_NEAR(walk.back().x, s.goal.x, 0.5f);
    EXPECT_NEAR(walk.back().z, s.goal.z, 0.5f);
    EXPECT_NEAR(s.walked_to_x, s.goal.x, 1.0f);
    EXPECT_NEAR(s.walked_to_z, s.goal.z, 1.0f);

    // 2. The monster out of reach was walked up to before the attack went out.
    EXPECT_GT(s.monster_start_distance, kWeaponRange + 2.0f);
    EXPECT_FALSE(MoveSteps(received, s.frames_before_approach).empty());
    size_t first_cast = received.size();
    for (size_t i = s.frames_before_approach; i < received.size(); ++i) {
        if (received[i].type == kCast) {
            first_cast = i;
            break;
        }
    }
    ASSERT_LT(first_cast, received.size());
    EXPECT_FALSE(
        MoveSteps(std::vector<test_support::PeerFrame>(received.begin(), received.begin() + first_cast),
                  s.frames_before_approach)
            .empty())
        << "steps before the attack";
    EXPECT_LE(s.distance_at_attack, kWeaponRange + 0.5f);

    // 3. The hit took the points down, its loss floated over the monster split over the swing's
    // hits, and it pushed the monster back.
    EXPECT_EQ(s.hp_after, kMonsterHp - kDamage);
    EXPECT_GT(s.shown_total, 0);
    EXPECT_LE(s.shown_total, kDamage);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
