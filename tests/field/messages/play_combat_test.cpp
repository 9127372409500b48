// A fight as a player has it, in the play session's world: a click on the monster beside the own
// character selects it (the target frame shows its name and hit points), clicks on it attack with
// the combo against the scripted server, the server's echo of an own spell start fires the skill
// after its cast time, and once the own character has died a click offers the revive box.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "play_world.h"
#include "render/render_device.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/world_message_writers.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

// Applies to each phase separately, because next() restarts the clock.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr uint16_t kCast = 0x30C0;
constexpr int kTargetFrame = 8545;
constexpr int kTargetName = 8546;
constexpr int kTargetBar = 8547;
// The sample class's targeted cast: 1500 ms, motion 31.
constexpr uint16_t kBolt = 17;

// Where a character's middle shows on the screen.
POINT ScreenPointOf(const JHuman& human) {
    // The aim point is raised 0.8 above the character's height value, so the click lands on the
    // body and not at its base.
    const D3DXVECTOR3 middle(human.m_fX, human.m_fHeight + 0.8f, human.m_fZ);
    D3DXVECTOR3 screen;
    D3DXMATRIX world;
    // The position is already in world coordinates, so the world matrix must be the identity. Only
    // the view, projection and viewport move the point.
    D3DXMatrixIdentity(&world);
    D3DXVec3Project(&screen, &middle, &g_pRenderDevice->m_Viewport, &g_pRenderDevice->m_matProj,
                    &g_pRenderDevice->m_matView, &world);
    return POINT{static_cast<int>(screen.x), static_cast<int>(screen.y)};
}

// State kept between calls of the step function, which captures it by reference. The phases run in
// the order listed, and the checks after the run read what each one recorded.
struct Fight {
    enum Phase { kEnter, kOwnSpawn, kMonster, kSelect, kAttack, kCombo, kEcho, kDie, kRevive, kDone };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    bool frame_shown = false;
    std::string target_name;
    // Stays -1 if the bar is never found, which fails the width check. revive_purpose uses -1 the
    // same way.
    int bar_width = -1;
    DWORD first_attack = 0, echo_sent = 0, bolt_fired = 0;
    int revive_purpose = -1;
};

TEST(PlayCombat, ClicksSelectAndAttackAMonsterEchoedCastsFireAndDeathOffersTheReviveBox) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    // The target frame with its name and hit-point bar.
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    hud.push_back({kHpGauge, 8498, test_support::FieldControlKind::kPanel, {2, 2, 127, 11}, 0xFFC02020, 5});
    hud.push_back({kTargetName, kTargetFrame, test_support::FieldControlKind::kText, {0, 4, 300, 16}});
    hud.push_back(
        {kTargetBar, kTargetFrame, test_support::FieldControlKind::kPanel, {50, 30, 200, 8}, 0xFFC02020, 5});
    // The layout and the equipped weapon are set up before session.Run, since the world is entered
    // during that call.
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));
    session.record.equipment[kEquipSlotWeapon].id = 1;

    Fight s;
    test_support::ScriptedGameServer& game = session.Game();
    // Called repeatedly while the client runs: true keeps it going, false ends the run. Each phase
    // waits by returning true until its condition holds, then acts and moves on.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        // Zero marks a clock not yet started, so time spent before the first call does not count
        // against the first phase.
        if (s.since == 0) s.since = now;
        // Subtracting unsigned and then reading as signed stays right when the tick counter wraps.
        const int32_t elapsed = static_cast<int32_t>(now - s.since);
        auto next = [&](Fight::Phase phase) {
            s.phase = phase;
            s.since = now;
        };
        // Leaves the phase untouched, so the final message names the one that got stuck.
        auto fail = [&](const char* why) {
            s.failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
        // Looked up afresh on every call, as the monster does not exist until its spawn is
        // handled. The unqualified kMonster is the character's id; Fight::kMonster is a phase.
        JHuman* monster = world.FindHumanById(kMonster);
        // Dereferences monster, so it is used only from the kMonster phase on. The screen point is
        // worked out again for every click, which follows changes in position or camera.
        auto click = [&] {
            const POINT at = ScreenPointOf(*monster);
            input::Move(at.x, at.y);
            input::Click(at.x, at.y);
        };
        switch (s.phase) {
            case Fight::kEnter:
                if (!WorldEntered(world, game)) return true;
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(Fight::kOwnSpawn);
                return true;
            case Fight::kOwnSpawn:
                // The hit points arriving in the record show that the own spawn was handled before
                // the monster is sent.
                if (g_pObjectManager->m_CharacterRecord.nHP != kOwnHp) return true;
                game.Send(MonsterSpawn(InView(*own, 1.2f, 0)));
                next(Fight::kMonster);
                return true;
            case Fight::kMonster:
                if (!FadedIn(monster, now)) return true;
                click();
                next(Fight::kSelect);
                return true;
            case Fight::kSelect: {
                if (world.m_pSelectedTarget != monster) {
                    // Retries in a 40 ms window once a second: at 2010 ms the remainder is 10 and
                    // it clicks, at 2500 ms it is 500 and it waits.
                    if (elapsed > 1000 && elapsed % 1000 < 40) click();  // the pick may need a frame
                    return true;
                }
                const SControl* frame = world.ControlById(kTargetFrame);
                // These readings repeat on each call until 600 ms after the phase began, so the
                // last one is what gets checked.
                s.frame_shown = frame != nullptr && frame->m_bVisible != 0;
                if (auto* name = dynamic_cast<SText*>(world.ControlById(kTargetName)))
                    s.target_name = name->GetText();
                if (const SControl* bar = world.ControlById(kTargetBar)) s.bar_width = bar->m_sW;
                if (elapsed < 600) return true;
                click();
                next(Fight::kAttack);
                return true;
            }
            case Fight::kAttack:
                // The count covers the whole session, so the phases wait for a total of 1, 2 and
                // then 3 casts.
                if (game.CountReceived(kCast) < 1) return true;
                if (s.first_attack == 0) s.first_attack = now;
                // Measured from the click that opened this phase, which keeps the two attack
                // clicks at least 600 ms apart.
                if (elapsed < 600) return true;
                click();
                next(Fight::kCombo);
                return true;
            case Fight::kCombo:
                if (game.CountReceived(kCast) < 2) return true;
                game.Send(test_support::SpellStartMessage({.caster = kOwn,
                                                           .skill = kBolt,
                                                           .target = kMonster,
                                                           .x = monster->m_fX,
                                                           .z = monster->m_fZ}));
                // The cast time is measured from sending the echo to first seeing the third cast,
                // so it also includes delivery and frame delays.
                s.echo_sent = now;
                next(Fight::kEcho);
                return true;
            case Fight::kEcho:
                if (game.CountReceived(kCast) < 3) return true;
                s.bolt_fired = now;
                game.Send(test_support::HpMpMessage({.id = kOwn, .hp = 0}));
                next(Fight::kDie);
                return true;
            case Fight::kDie:
                // Death has to reach both the character record and the human in the world before
                // the click, and 600 ms must have passed since the message was sent.
                if (g_pObjectManager->m_CharacterRecord.nHP > 0 || own->m_nHP > 0 || elapsed < 600)
                    return true;
                // Hides any box already open, so that one seen in the next phase comes from the
                // click.
                world.m_pMessageBox->Show(0);
                click();
                next(Fight::kRevive);
                return true;
            case Fight::kRevive:
                if (world.m_pMessageBox == nullptr || world.m_pMessageBox->m_bVisible == 0) return true;
                s.revive_purpose = world.m_nMessageBoxPurpose;
                next(Fight::kDone);
                return false;
            case Fight::kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    // Reports a stalled or failed phase without stopping, so the checks below still show how far
    // the fight got.
    EXPECT_EQ(s.phase, Fight::kDone) << s.failure << " in phase " << s.phase;

    // The first click selected the monster: its frame, name and a full bar.
    EXPECT_TRUE(s.frame_shown);
    EXPECT_EQ(s.target_name, kMobName);
    // The division cancels to the full 200 set in the layout, as the monster has not been hit when
    // the bar is read.
    EXPECT_EQ(s.bar_width, 200 * kMonsterHp / kMonsterHp);

    // Clicks on it attacked with motions 5 and 6 of the combo; the echo fired the bolt after its
    // 1500 ms cast time.
    std::vector<test_support::PeerFrame> casts;
    for (test_support::PeerFrame& frame : session.Received()) {
        if (frame.type == kCast) casts.push_back(std::move(frame));
    }
    // Has to stop the test here, because the checks below index the first three casts.
    ASSERT_GE(casts.size(), 3u);
    // Joins two bytes, low one first, into a signed 16-bit value: 0x1F then 0x00 gives 31, and
    // 0xFF twice gives -1.
    auto word = [](const test_support::PeerFrame& frame, size_t at) {
        return static_cast<int>(static_cast<int16_t>(frame.plain[at] | frame.plain[at + 1] << 8));
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(casts[i].size, 48) << i;
        EXPECT_EQ(word(casts[i], 12), kMonster) << i;
    }
    // Offset 28 holds the motion and offset 30 the skill, which is 0 for a plain attack and 17 for
    // the bolt.
    EXPECT_EQ(word(casts[0], 28), 5);
    EXPECT_EQ(word(casts[0], 30), 0);
    EXPECT_EQ(word(casts[1], 28), 6);
    EXPECT_EQ(word(casts[2], 28), 31);
    EXPECT_EQ(word(casts[2], 30), kBolt);
    // Strictly more than the cast time: a bolt seen 1516 ms after the echo passes, one at exactly
    // 1500 ms does not.
    EXPECT_GT(static_cast<int32_t>(s.bolt_fired - s.echo_sent), 1500);

    // Dead, a click offered the revive box.
    EXPECT_EQ(s.revive_purpose, 5);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
