// A play session as a player has it: the client's real loop (SDL offscreen, GL on Mesa, the sample
// folder with a monster name and its effects added) signs in through the scripted login server,
// lists its channels from the channel-list service, enters the world from a list of three
// characters, and the scripted game server then brings the own character, a player and a monster
// into view; the player walks the own character with the W key, the server places it in the next
// zone and back and walks the other player; the own character casts at the monster, whose hit
// points fall after the result's delay with the loss floating over it until it falls; the server
// puts a buff that locks the menu on the own character while the storage stands open and makes the
// player the party's leader; and the server takes the other player away again with a fade. Each
// phase waits for what it needs (bounded) and checks what the player sees before the next begins.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "base/game_clock.h"
#include "base/login_state.h"
#include "base/world_entry.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/system/system.h"
#include "play_world.h"
#include "render/jfont3.h"
#include "render/jfont3_manager.h"
#include "render/text_styles.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::ScreenPicture;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

// A phase that waits longer than this (game time) fails.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kPlacedEffect = 14;
constexpr int kFallMotion = 30;
constexpr float kWalkLength = 20;
// A run: 20 units x 10000 / 50 take 4000 ms.
constexpr int8_t kWalkSpeed = 50;
constexpr int32_t kWalkMs = 4000;
constexpr int32_t kResultDelay = 300;
constexpr int32_t kDamage = 40;

bool HasEffect(const JHuman& human, int id) {
    for (const HumanEffectSlot& slot : human.m_EffectSlots) {
        if (slot.nEffectId == id && slot.dwStartTime != 0) return true;
    }
    return false;
}

int CentreZoneX(const JFieldScene& world) {
    const JGround* centre = world.m_pGround[1][1];
    return centre != nullptr ? centre->m_nZoneX : -1;
}

// The slot of the delayed queue that holds the own cast's result; -1 none.
int ResultSlot(const JFieldScene& world) {
    for (int i = 0; i < kDelayedResultCount; ++i) {
        const uint8_t* slot = world.m_DelayedResults[i];
        uint16_t sender = 0, skill = 0;
        uint32_t due = 0;
        std::memcpy(&sender, slot + 4, 2);
        std::memcpy(&skill, slot + 12, 2);
        std::memcpy(&due, slot + 24, 4);
        if (due != 0 && sender == kOwn && skill == kCastSkill) return i;
    }
    return -1;
}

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
        kPlaced,
        kBack,
        kPlayerWalk,
        kBeforeCast,
        kCast,
        kResult,
        kDeath,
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
    size_t walk_steps = 0;
    Ground back_at, placed_at;
    int placed_zone = -1, back_zone = -1;
    float placed_height = 0;
    bool placed_effect = false;
    Ground walk_to;
    float walk_start_x = 0;
    float walk_first_frame = -1;  // how far the player stood from its start when the order came
    DWORD walk_ordered = 0;
    int32_t walk_ms = -1;
    // Step 5.
    bool texts_wanted = false;
    ScreenPicture before_cast, with_text;
    std::vector<JFont3Quad> text_quads;
    int32_t text_age = -1;  // how long the damage text had floated in the picture
    std::string expected_caption, caption;
    bool cast_fired = false;
    DWORD group_start = 0, group_end = 0;
    int result_slot = -1;
    DWORD result_due = 0, last_held = 0, result_gone = 0;
    int32_t monster_hp_after = -1;
    int monster_motion = -1;
    // Step 6.
    struct {
        int x = 0, y = 0;
    } icon_spot;
    test_support::Rgb icon_before, icon_after;
    bool storage_closed = false;
    bool bar_shown = false;
    uint32_t icon_colour = 0;
    int32_t menu_lock = 0;
    uint32_t player_name_colour = 0, player_mark_colour = 0;
    // Step 7.
    DWORD fade_started = 0;
    DWORD slot_freed = 0;
};

TEST(PlaySession,
     SignInEnterTheWorldMeetAPlayerAndAMonsterWalkBePlacedCastTakeABuffJoinAPartyAndSeeThePlayerLeave) {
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
    // The damage text is read back in each frame while it grows and is still opaque, within its
    // 800 ms, keeping the last (largest); slow frames may leave few such frames.
    session.on_texts = [&](JFieldScene& world) {
        if (!s.texts_wanted) return;
        if (s.phase == Script::kBeforeCast) {
            s.texts_wanted = false;
            s.before_cast = test_support::ReadBackPicture();
            return;
        }
        const JFont3* text = DamageText(world, kDamage);
        if (text == nullptr || text->fProgress >= 0.5f) {
            s.texts_wanted = false;
            return;
        }
        if (text->fProgress < 0.2f) return;
        s.with_text = test_support::ReadBackPicture();
        JFont3Quad quads[kJFont3MaxGlyphs];
        s.text_quads.assign(quads, quads + text->BuildGlyphQuads(g_fUIScaleX, quads));
        s.text_age = static_cast<int32_t>(GameTime() - text->dwStartTime);
    };
    // The server's placement of the own character at `at`, facing as it faced.
    int16_t heading = 0;
    auto place_own = [&](Ground at) {
        game.Send(test_support::ObjectMoveMessage(
            {.id = kOwn, .x = at.x, .z = at.z, .heading = heading, .flags = test_support::kMovePlaced}));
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
        // The cast timer fires the own cast (its strike request) once its cast time is over; on a
        // slow machine the request may reach the server only after the result has landed.
        if (s.phase >= Script::kCast && game.CountReceived(0x30C0) > 0) s.cast_fired = true;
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
                // The server hears the steps.
                s.walk_steps = game.CountReceived(0x30BF);
                if (s.walk_steps == 0) return true;
                input::Key(SDL_SCANCODE_W, false);
                next(Script::kWalkStop);
                return true;
            }
            case Script::kWalkStop: {
                if (world.m_dwMoveKeyReleaseTime != 0 || world.m_nKeyMoving != 0) return true;
                // Placed in the next zone, facing as it faced.
                s.back_at = {own->m_fX, own->m_fZ};
                s.placed_at = {static_cast<float>(kEastZoneX * 256 + 40), own->m_fZ};
                heading = static_cast<int16_t>(std::lround(own->m_vAngle[1] * 180 / 3.1415927f));
                place_own(s.placed_at);
                next(Script::kPlaced);
                return true;
            }
            case Script::kPlaced:
                if (!At(*own, s.placed_at)) return true;
                s.placed_zone = CentreZoneX(world);
                s.placed_height = own->m_fHeight;
                s.placed_effect = HasEffect(*own, kPlacedEffect);
                // And back beside the monster for the cast.
                place_own(s.back_at);
                next(Script::kBack);
                return true;
            case Script::kBack: {
                if (!At(*own, s.back_at)) return true;
                s.back_zone = CentreZoneX(world);
                const JHuman* player = world.FindHumanById(kPlayer);
                if (player == nullptr) return fail("the player went away");
                s.walk_start_x = player->m_fX;
                s.walk_to = {player->m_fX + kWalkLength, player->m_fZ};
                game.Send(test_support::ObjectMoveMessage(
                    {.id = kPlayer, .x = s.walk_to.x, .z = s.walk_to.z, .speed = kWalkSpeed}));
                next(Script::kPlayerWalk);
                return true;
            }
            case Script::kPlayerWalk: {
                const JHuman* player = world.FindHumanById(kPlayer);
                if (player == nullptr) return fail("the player went away");
                if (s.walk_ordered == 0) {
                    if (player->m_fPathTargetX != s.walk_to.x) return true;
                    s.walk_ordered = now;
                    s.walk_first_frame = std::fabs(player->m_fX - s.walk_start_x);
                }
                if (!At(*player, s.walk_to)) return true;
                s.walk_ms = static_cast<int32_t>(now - s.walk_ordered);
                s.texts_wanted = true;
                next(Script::kBeforeCast);
                return true;
            }
            case Script::kBeforeCast: {
                if (s.before_cast.pixels.empty()) return true;
                const JHuman* monster = world.FindHumanById(kMonster);
                if (monster == nullptr) return fail("the monster went away");
                char caption[kStrDefLength + 64];
                std::snprintf(caption, sizeof caption, "%s.%d %s", StrDefTable[1704], kCastSkillLevel,
                              kCastSkillName);
                s.expected_caption = caption;
                game.Send(test_support::SpellStartMessage({.caster = kOwn,
                                                           .skill = kCastSkill,
                                                           .target = kMonster,
                                                           .x = monster->m_fX,
                                                           .z = monster->m_fZ}));
                test_support::ObjectActionFields result{
                    .sender = kOwn, .skill = static_cast<int16_t>(kCastSkill), .delay = kResultDelay};
                result.entries[0].id = kOwn;
                result.entries[1] = {.id = kMonster, .damage = kDamage, .hp_after = kMonsterHp - kDamage};
                game.Send(test_support::ObjectActionMessage(result));
                game.Send(test_support::HpMpMessage(
                    {.id = kMonster, .max_hp = kMonsterHp, .hp = kMonsterHp - kDamage, .display_mode = 1}));
                next(Script::kCast);
                return true;
            }
            case Script::kCast: {
                const JHuman* monster = world.FindHumanById(kMonster);
                if (monster == nullptr) return fail("the monster went away");
                const int slot = ResultSlot(world);
                if (slot < 0 || monster->m_nHP != kMonsterHp - kDamage ||
                    DamageText(world, kDamage) == nullptr)
                    return true;
                if (auto* caption = dynamic_cast<SText*>(world.ControlById(kCastCaption)))
                    s.caption = caption->GetText();
                s.group_start = world.m_dwGroupStart[kCastSkillGroup];
                s.group_end = world.m_dwGroupEnd[kCastSkillGroup];
                s.monster_hp_after = monster->m_nHP;
                s.result_slot = slot;
                std::memcpy(&s.result_due, world.m_DelayedResults[slot] + 24, 4);
                s.last_held = now;
                s.texts_wanted = true;
                next(Script::kResult);
                return true;
            }
            case Script::kResult:
                if (s.result_gone == 0) {
                    if (ResultSlot(world) == s.result_slot) {
                        s.last_held = now;
                    } else {
                        s.result_gone = now;
                    }
                }
                if (s.result_gone == 0 || s.texts_wanted) return true;
                game.Send(test_support::HpMpMessage(
                    {.id = kMonster, .max_hp = kMonsterHp, .hp = 0, .display_mode = 1}));
                next(Script::kDeath);
                return true;
            case Script::kDeath: {
                const JHuman* monster = world.FindHumanById(kMonster);
                if (monster == nullptr) return fail("the monster went away");
                if (monster->m_nHP != 0) return true;
                s.monster_motion = monster->m_nMotion;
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

    // 4. The held W key put the own goal ahead and its steps went to the server. The server's placement in
    // the next zone loaded it and stood the own character on its ground with the arrival effect; the
    // placement back loaded the first again. The other player walked its 20 units, not jumped.
    EXPECT_GT(s.goal_ahead, 0.5f);
    EXPECT_GT(s.walk_steps, 0u);
    EXPECT_EQ(s.placed_zone, kEastZoneX);
    EXPECT_NEAR(s.placed_height, 3.0f, 0.01f);
    EXPECT_TRUE(s.placed_effect);
    EXPECT_EQ(s.back_zone, test_support::kSampleZoneX);
    // A slow frame on a loaded machine may carry it a few units; a jump would carry it all 20.
    EXPECT_LT(s.walk_first_frame, 4.0f);
    EXPECT_GE(s.walk_ms, kWalkMs - 500);
    EXPECT_LE(s.walk_ms, kWalkMs + 1000);

    // 5. The own cast at the monster set the cast bar's caption, started its cooldown group and was
    // fired at its end; the result waited in the delayed queue and went to its application in the
    // first frame past its 300 ms; the monster's points fell with a white "40" floating over it,
    // drawn on the screen, and at 0 it fell.
    EXPECT_EQ(s.caption, s.expected_caption);
    EXPECT_TRUE(s.cast_fired) << "the cast of the server's spell start was fired";
    EXPECT_NE(s.group_start, 0u);
    EXPECT_EQ(s.group_end - s.group_start, static_cast<DWORD>(kCastSkillCooldown));
    EXPECT_EQ(s.monster_hp_after, kMonsterHp - kDamage);
    const DWORD queued = s.result_due - kResultDelay;
    EXPECT_LE(static_cast<int32_t>(s.last_held - s.result_due), 0) << "held until its time";
    EXPECT_GT(static_cast<int32_t>(s.result_gone - s.result_due), 0);
    EXPECT_GE(static_cast<int32_t>(s.result_gone - queued), kResultDelay);
    ASSERT_EQ(s.text_quads.size(), 2u);
    EXPECT_LT(s.text_age, 800);
    for (const JFont3Quad& glyph : s.text_quads) {
        const int before = WhitePixels(s.before_cast, glyph), after = WhitePixels(s.with_text, glyph);
        EXPECT_GE(after, before + 8) << "glyph at " << glyph.cx << ", " << glyph.cy;
    }
    EXPECT_EQ(s.monster_motion, kFallMotion);

    // 6. The menu-locking buff showed its icon in the harmful colour where the bar was hidden, closed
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

    // 7. The removal faded the player out; its slot freed 3000 ms later.
    EXPECT_GE(static_cast<int32_t>(s.slot_freed - s.fade_started), 3000);
    EXPECT_LT(static_cast<int32_t>(s.slot_freed - s.fade_started), 3600);

    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
