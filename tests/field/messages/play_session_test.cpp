// A play session as a player has it: the client's real loop (SDL offscreen, GL on Mesa, the sample
// folder with a monster name and its effects added) signs in through the scripted login server,
// lists its channels from the channel-list service, enters the world from a list of three
// characters, and the scripted game server then brings the own character, a player and a monster
// into view, the player walks the own character with the W key, the server puts a buff that locks
// the menu on the own character while the storage stands open and makes the player the party's
// leader, and the server takes the player away again with a fade. Each phase waits for what it needs
// (bounded) and checks what the player sees before the next begins.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "data/skill_record.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/login_state.h"
#include "frame/object_manager.h"
#include "frame/world_entry.h"
#include "platform/system/system.h"
#include "play_world.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::ScreenPicture;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

// A phase that waits longer than this (game time) fails.
constexpr int32_t kPhaseLimitMs = 20000;
// The buff that locks the menu: the sample's skill table has none, so one skill becomes it.
constexpr int16_t kLockBuff = 961;

// The player's session in phases; each waits for its event, acts and records what it saw.
struct Script {
    enum Phase {
        kEnter,
        kOwnSpawn,
        kBackground,
        kOthers,
        kSeen,
        kWalk,
        kWalkStop,
        kBarBefore,
        kBuff,
        kBuffDrawn,
        kParty,
        kRemove,
        kFade,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    // Step 2.
    bool ping_seen = false;
    bool picture_wanted = false;
    ScreenPicture entered;
    float feet_height = 0;
    // Step 3.
    int hp_gauge_width = -1;
    ScreenPicture background, seen, bar_before, bar_after;
    Ground player_at, monster_at;
    float player_height = 0, monster_height = 0;
    std::string player_name, player_guild, monster_name;
    int16_t monster_aura = -1;
    int32_t monster_hp = -1;
    int player_item9 = -1;
    // Step 4.
    float goal_ahead = 0;
    // Step 5.
    struct {
        int x = 0, y = 0;
    } icon_spot;
    test_support::Rgb icon_before, icon_after;
    bool storage_closed = false;
    bool bar_shown = false;
    uint32_t icon_colour = 0;
    int32_t menu_lock = 0;
    uint32_t player_name_colour = 0, player_mark_colour = 0;
    // Step 6.
    DWORD fade_started = 0;
    DWORD slot_freed = 0;
};

TEST(PlaySession, SignInEnterTheWorldMeetAPlayerAndAMonsterWalkAndSeeThePlayerLeave) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    // Three characters on the account; the first is the one played.
    session.record.hp = session.record.max_hp = 100;
    session.Game().list.slots[1].name = "Lark";
    session.Game().list.slots[2].name = "Moss";
    session.channel_reply = test_support::ChannelListReply({37});

    Script s;
    test_support::ScriptedGameServer& game = session.Game();
    session.on_render = [&](JFieldScene&) {
        if (!s.picture_wanted) return;
        s.picture_wanted = false;
        ScreenPicture picture = test_support::ReadBackPicture();
        if (s.phase == Script::kEnter)
            s.entered = std::move(picture);
        else if (s.phase == Script::kBarBefore)
            s.bar_before = std::move(picture);
        else if (s.phase == Script::kBuffDrawn)
            s.bar_after = std::move(picture);
        else if (s.phase == Script::kBackground)
            s.background = std::move(picture);
        else
            s.seen = std::move(picture);
    };
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (s.since == 0) s.since = now;
        const int32_t elapsed = static_cast<int32_t>(now - s.since);
        auto next = [&](Script::Phase phase) {
            s.phase = phase;
            s.since = now;
        };
        auto fail = [&](const char* why) {
            s.failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
        switch (s.phase) {
            case Script::kEnter:
                if (!WorldEntered(world, game)) return true;
                s.ping_seen = true;
                if (s.entered.pixels.empty()) {
                    s.picture_wanted = true;
                    s.feet_height = own->m_fHeight;
                    return true;
                }
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(Script::kOwnSpawn);
                return true;
            case Script::kOwnSpawn: {
                if (g_pObjectManager->m_CharacterRecord.nHP != kOwnHp) return true;
                if (SControl* gauge = world.ControlById(kHpGauge)) s.hp_gauge_width = gauge->m_sW;
                s.picture_wanted = true;
                next(Script::kBackground);
                return true;
            }
            case Script::kBackground: {
                if (s.background.pixels.empty()) return true;
                s.player_at = InView(*own, 4.0f, 1.2f);
                s.monster_at = InView(*own, 5.0f, -1.5f);
                game.Send(PlayerSpawn(s.player_at));
                game.Send(MonsterSpawn(s.monster_at));
                next(Script::kOthers);
                return true;
            }
            case Script::kOthers: {
                JHuman* player = world.FindHumanById(kPlayer);
                JHuman* monster = world.FindHumanById(kMonster);
                if (!FadedIn(player, now) || !FadedIn(monster, now)) return true;
                s.player_name = player->m_NameLabel.GetText();
                s.player_guild = player->m_GuildLabel.GetText();
                s.player_item9 = player->m_sEquip[9];
                s.player_height = player->m_fHeight;
                s.monster_name = monster->m_NameLabel.GetText();
                s.monster_aura = monster->m_sAura[0];
                s.monster_hp = monster->m_nHP;
                s.monster_height = monster->m_fHeight;
                s.picture_wanted = true;
                next(Script::kSeen);
                return true;
            }
            case Script::kSeen:
                if (s.seen.pixels.empty()) return true;
                input::Key(SDL_SCANCODE_W, true);
                next(Script::kWalk);
                return true;
            case Script::kWalk: {
                D3DVECTOR d{};
                g_pObjectManager->GetCamera()->GetDirection(&d);
                s.goal_ahead =
                    (world.m_fMoveGoalX - own->m_fX) * d.x + (world.m_fMoveGoalZ - own->m_fZ) * d.z;
                if (s.goal_ahead < 0.5f) return true;
                input::Key(SDL_SCANCODE_W, false);
                next(Script::kWalkStop);
                return true;
            }
            case Script::kWalkStop: {
                if (world.m_dwMoveKeyReleaseTime != 0 || world.m_nKeyMoving != 0) return true;
                SControl* bar = world.m_pBuffWnd;
                SControl* icon = world.m_pBuffSlots[0][0];
                if (bar == nullptr || icon == nullptr || world.m_pWnd9217 == nullptr)
                    return fail("the buff bar or the storage window is missing");
                s.icon_spot = {bar->m_sX + icon->m_sX + icon->m_sW / 2,
                               bar->m_sY + icon->m_sY + icon->m_sH / 2};
                s.picture_wanted = true;
                next(Script::kBarBefore);
                return true;
            }
            case Script::kBarBefore: {
                if (s.picture_wanted) return true;
                world.m_pWnd9217->Show(1);
                SkillRecord& lock = g_SkillData[kLockBuff];
                lock.nBuffAbility[0] = 139;
                lock.nBuffValue[0] = 1;
                lock.nField224 = 3;
                test_support::BuffFields buffs{.id = kOwn};
                buffs.skills[0] = kLockBuff;
                buffs.ends[0] =
                    static_cast<uint32_t>(platform::GetWallClockSeconds() + ServerClockOffset + 600);
                game.Send(test_support::BuffRecordMessage(buffs));
                next(Script::kBuff);
                return true;
            }
            case Script::kBuff:
                if (own->m_Buffs[0] != kLockBuff) return true;
                s.storage_closed = world.m_pWnd9217->m_bVisible == 0;
                s.menu_lock = world.m_bActionLockBuff;
                s.bar_shown = world.m_pBuffWnd->m_bVisible != 0 && world.m_pBuffSlots[0][0]->m_bVisible != 0;
                if (auto* icon = dynamic_cast<SPanel*>(world.m_pBuffSlots[0][0]))
                    s.icon_colour = icon->m_Sprite.dwColor;
                s.picture_wanted = true;
                next(Script::kBuffDrawn);
                return true;
            case Script::kBuffDrawn:
                // The frame after the record drew the bar.
                if (s.picture_wanted) return true;
                s.icon_before = s.bar_before.At(s.icon_spot.x, s.icon_spot.y);
                s.icon_after = s.bar_after.At(s.icon_spot.x, s.icon_spot.y);
                game.Send(test_support::PartyGroupMessage({.ids = {kOwn, kPlayer}, .leader = kPlayer}));
                next(Script::kParty);
                return true;
            case Script::kParty: {
                const JHuman* player = world.FindHumanById(kPlayer);
                if (player == nullptr) return fail("the player went before the party came");
                if (player->m_bPartyMember == 0) return true;
                s.player_name_colour = player->m_NameLabel.m_TextSprite.dwColor;
                s.player_mark_colour = player->m_dwMarkColour;
                game.Send(test_support::RemoveObjectMessage(kPlayer, 1));
                next(Script::kRemove);
                return true;
            }
            case Script::kRemove: {
                const JHuman* player = world.FindHumanById(kPlayer);
                if (player == nullptr) return fail("the player went at once");
                if (player->m_bDeadFade == 0) return true;
                s.fade_started = player->m_dwRemoveFadeStart;
                next(Script::kFade);
                return true;
            }
            case Script::kFade:
                if (world.FindHumanById(kPlayer) != nullptr) return true;
                s.slot_freed = now;
                next(Script::kDone);
                return false;
            case Script::kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(s.phase, Script::kDone) << s.failure << " in phase " << s.phase;

    // 1. The launcher's account signed in; the channel list came from the service; the game login
    // carried the login server's session and key; three characters were listed.
    test_support::ExpectHandOffSignIn(session.Servers(), "player");
    EXPECT_GE(session.channel_queries, 1u);
    EXPECT_EQ(session.listed_population, 37);
    EXPECT_EQ(session.slots_shown, 3);

    // 2. The first slot entered with its PIN; the world answered with its ping; the terrain shows
    // where the clear colour was.
    ASSERT_TRUE(game.enter_request.has_value());
    EXPECT_EQ(game.enter_request->slot, 0);
    EXPECT_EQ(game.enter_request->pin, test_support::PinSelectPlayer::kPin);
    EXPECT_TRUE(s.ping_seen);
    ASSERT_FALSE(s.entered.pixels.empty());
    const test_support::Rgb ground =
        s.entered.AtWorld(session.record.saved_x + 1.5f, s.feet_height, session.record.saved_z - 1.5f);
    EXPECT_GT(test_support::Distance(ground, {}), 60) << "ground " << ground;

    // 3. Both characters stand in view, labelled, and draw where the camera shows them.
    EXPECT_EQ(s.hp_gauge_width, 101);
    EXPECT_EQ(s.player_name, "Ash");
    EXPECT_EQ(s.player_guild, "<Oaks>");
    EXPECT_EQ(s.player_item9, 1208);
    EXPECT_EQ(s.monster_name, kMobName);
    EXPECT_EQ(s.monster_aura, kMobAura);
    EXPECT_EQ(s.monster_hp, kMonsterHp);
    ASSERT_FALSE(s.seen.pixels.empty());
    for (const auto& [at, height, who] : {std::tuple{s.player_at, s.player_height, "player"},
                                          std::tuple{s.monster_at, s.monster_height, "monster"}}) {
        EXPECT_TRUE(s.seen.Shows(at.x, height + 0.5f, at.z)) << who;
        const test_support::Rgb before = s.background.AtWorld(at.x, height + 0.5f, at.z);
        const test_support::Rgb after = s.seen.AtWorld(at.x, height + 0.5f, at.z);
        EXPECT_GT(test_support::Distance(before, after), 30) << who << " " << before << " -> " << after;
    }

    // 4. The held W key put the own goal ahead.
    EXPECT_GT(s.goal_ahead, 0.5f);

    // 5. The menu-locking buff showed its icon in the harmful colour where the bar was hidden, closed
    // the storage and told the server so; the party named the player its leader.
    EXPECT_TRUE(s.storage_closed);
    EXPECT_EQ(s.menu_lock, 1);
    EXPECT_TRUE(s.bar_shown);
    // Its harmful category 3 tints the icon 0xFFFF0000.
    EXPECT_EQ(s.icon_colour, 0xFFFF0000u) << "probe " << s.icon_before << " -> " << s.icon_after;
    int closed_kinds = 0;
    for (const test_support::PeerFrame& frame : game.Received()) {
        if (frame.type == 0x3048 && test_support::ReadAt<int32_t>(frame.plain, 12) == 1) ++closed_kinds;
    }
    EXPECT_EQ(closed_kinds, 1) << "the storage's close notice";
    EXPECT_EQ(s.player_name_colour, 0xFFBBCCFFu);
    EXPECT_EQ(s.player_mark_colour, 0xFF4DABE4u) << "the party's leader";

    // 6. The removal faded the player out; its slot freed 3000 ms later.
    EXPECT_GE(static_cast<int32_t>(s.slot_freed - s.fade_started), 3000);
    EXPECT_LT(static_cast<int32_t>(s.slot_freed - s.fade_started), 3600);

    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
