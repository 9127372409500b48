// Choosing and fighting a monster with the mouse in the play session: a click on the monster beside
// the own character selects it and shows the target frame with its name and a bar of its share of
// hit points, with the selection ring drawn on the ground under it; a second click swings the basic attack at
// it, and the next swing of the combo follows by itself once that one has played out (the
// auto-attack button is on as the world opens), each going to the scripted server; and once the own
// character has fallen a click on the ground offers the revive box.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "play_world.h"
#include "support/screen_picture.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int32_t kWorldSettleWaitMs = 2500;
constexpr uint16_t kCast = 0x30C0;
constexpr int kTargetFrame = 8545;
constexpr int kTargetHpBar = 8547;
constexpr int kTargetName = 8546;
constexpr int32_t kMonsterHpNow = 150;
constexpr int kReviveBox = 5;

struct Swing {
    uint16_t target = 0;
    int16_t motion = -1, skill = -1;
};

std::vector<Swing> Swings(const std::vector<test_support::PeerFrame>& frames) {
    std::vector<Swing> swings;
    for (const test_support::PeerFrame& frame : frames) {
        if (frame.type != kCast || frame.plain.size() < 32) continue;
        Swing swing;
        std::memcpy(&swing.target, frame.plain.data() + 12, 2);
        std::memcpy(&swing.motion, frame.plain.data() + 28, 2);
        std::memcpy(&swing.skill, frame.plain.data() + 30, 2);
        swings.push_back(swing);
    }
    return swings;
}

struct Play {
    enum Phase {
        kEnter,
        kOwnSpawn,
        kSettle,
        kMonster,
        kSelect,
        kFirstSwing,
        kSecondSwing,
        kDeath,
        kRevive,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    PlayerClick click;
    bool frame_shown = false;
    int bar_width = -1;
    std::string target_name;
    bool revive_box = false;
    // The world drawn before the selection and once it took the monster, with where it stood.
    enum class Wanted { kNone, kBefore, kAfter } wanted = Wanted::kNone;
    test_support::ScreenPicture before, after;
    float feet_x = 0, feet_y = 0, feet_z = 0;
    DWORD selected_at = 0;
};

// Of a 5 x 5 grid of ground points around the feet (a tenth of a unit apart, inside the ring of
// the character's half width), those whose colour the selection changed.
int RingPoints(const Play& s) {
    if (s.before.width == 0 || s.after.width == 0) return -1;
    int changed = 0;
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) {
            const float x = s.feet_x + 0.1f * static_cast<float>(i),
                        z = s.feet_z + 0.1f * static_cast<float>(j);
            if (!s.before.Shows(x, s.feet_y, z)) continue;
            if (test_support::Distance(s.before.AtWorld(x, s.feet_y, z), s.after.AtWorld(x, s.feet_y, z)) >
                30)
                ++changed;
        }
    }
    return changed;
}

TEST(PlayTargeting, ClicksSelectAndSwingAtAMonsterAndAFallenCharactersClickOffersTheReviveBox) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    session.record.equipment[kEquipSlotWeapon].id = kWeaponItem;
    // The selection ring's texture, opaque white.
    ASSERT_TRUE(test_support::AddEffectTextures(session.Folder().Path(), {{5, 0xFFFFFFFF}}));

    Play s;
    session.on_render = [&](JFieldScene&) {
        if (s.wanted == Play::Wanted::kBefore) s.before = test_support::ReadBackPicture();
        if (s.wanted == Play::Wanted::kAfter) s.after = test_support::ReadBackPicture();
        s.wanted = Play::Wanted::kNone;
    };
    test_support::ScriptedGameServer& game = session.Game();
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
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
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
                JCamera* camera = g_pObjectManager->GetCamera();
                camera->m_fYaw = kPi / 2;
                camera->m_fPitch = -0.6f;
                camera->m_fDistance = 10.0f;
                next(Play::kSettle);
                return true;
            }
            case Play::kSettle:
                if (elapsed < kWorldSettleWaitMs) return true;
                // Within the weapon's reach, with a quarter of its points gone.
                game.Send(MonsterSpawn(InView(*own, 1.5f, 0)));
                game.Send(
                    test_support::HpMpMessage({.id = kMonster, .max_hp = kMonsterHp, .hp = kMonsterHpNow}));
                next(Play::kMonster);
                return true;
            case Play::kMonster:
                if (!FadedIn(monster, now) || monster->m_nHP != kMonsterHpNow) return true;
                if (s.before.width == 0) {
                    s.wanted = Play::Wanted::kBefore;
                    s.feet_x = monster->m_fX;
                    s.feet_y = monster->m_fHeight;
                    s.feet_z = monster->m_fZ;
                    return true;
                }
                if (!ClickPickedCharacter(world, *monster)) return true;
                next(Play::kSelect);
                return true;
            case Play::kSelect: {
                if (world.m_pSelectedTarget != monster) {
                    if (elapsed > 1000 && elapsed % 1000 < 40) ClickPickedCharacter(world, *monster);
                    return true;
                }
                s.frame_shown = world.IsControlShown(kTargetFrame);
                if (const SControl* bar = world.ControlById(kTargetHpBar)) s.bar_width = bar->m_sW;
                if (auto* name = dynamic_cast<SText*>(world.ControlById(kTargetName)))
                    s.target_name = name->GetText();
                if (game.CountReceived(kCast) != 0) return fail("a selecting click attacked");
                // The ring has come to the monster's feet within a few frames.
                if (s.selected_at == 0) s.selected_at = now;
                if (s.after.width == 0) {
                    if (now - s.selected_at >= 300) s.wanted = Play::Wanted::kAfter;
                    return true;
                }
                if (!ClickPickedCharacter(world, *monster)) return true;
                next(Play::kFirstSwing);
                return true;
            }
            case Play::kFirstSwing:
                if (game.CountReceived(kCast) == 0) return true;
                next(Play::kSecondSwing);
                return true;
            case Play::kSecondSwing:
                // No more clicks: once the first swing has played out the next follows by itself.
                if (game.CountReceived(kCast) < 2) return true;
                game.Send(test_support::HpMpMessage({.id = kOwn, .max_hp = 100, .hp = 0}));
                next(Play::kDeath);
                return true;
            case Play::kDeath: {
                if (own->m_nHP > 0 || elapsed < 500) return true;
                const Ground behind = InView(*own, -3.0f, 2.0f);
                s.click.Aim(ScreenPoint(behind.x, own->m_fHeight, behind.z));
                next(Play::kRevive);
                return true;
            }
            case Play::kRevive: {
                const SMessageBox* box = world.m_pMessageBox;
                if (box == nullptr || box->m_bVisible == 0) return true;
                s.revive_box = box->m_nPurpose == kReviveBox;
                next(Play::kDone);
                return false;
            }
            case Play::kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(s.phase, Play::kDone) << s.failure << " in phase " << s.phase;

    EXPECT_TRUE(s.frame_shown);
    EXPECT_GE(RingPoints(s), 8) << "the selection ring drawn under the monster";
    EXPECT_EQ(s.bar_width, 200 * kMonsterHpNow / kMonsterHp);
    EXPECT_NE(s.target_name.find(kMobName), std::string::npos) << s.target_name;
    const std::vector<Swing> swings = Swings(session.Received());
    ASSERT_GE(swings.size(), 2u);
    EXPECT_EQ(swings[0].target, kMonster);
    EXPECT_EQ(swings[0].skill, 0);
    EXPECT_EQ(swings[0].motion, 5);
    EXPECT_EQ(swings[1].target, kMonster);
    EXPECT_EQ(swings[1].motion, 6);
    EXPECT_TRUE(s.revive_box);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
