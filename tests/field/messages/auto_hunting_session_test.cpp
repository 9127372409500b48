// Auto-hunting as a player meets it in the sample client: the client's real start-up and loop (SDL
// offscreen, GL on Mesa) enter the world against the scripted servers with the character's
// hunting settings file written beforehand (a potion below 70 % health and the aimed skill in its
// first slot). The hunting key opens the window, its start button asks the server to start; once
// the server answers that hunting runs, the character selects the monster in its square and casts
// the slot's skill at it, the server's echo fires the cast; the server's result and removal kill
// it. The next monster, out of the skill's reach, is walked to and attacked; health under the
// threshold drinks the potion; the server's item-slot message puts the loot in the bag. The start
// button again asks to stop and the server's answer ends hunting.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "data/character_record.h"
#include "data/item_record.h"
#include "data/strdef_table.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "navigation/auto_hunt_settings.h"
#include "navigation/auto_hunting.h"
#include "platform/system/math_constants.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;
using K = test_support::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int32_t kWorldSettleWaitMs = 2500;
constexpr uint16_t kHuntState = 0x3097;
constexpr uint16_t kSpellStart = 0x3020;
constexpr uint16_t kCast = 0x30C0;
constexpr uint16_t kUseItem = 0x301D;
constexpr uint16_t kMove = 0x30BF;
constexpr uint16_t kSecondMonster = 3002;
constexpr int kPotionSlot = 4;
constexpr uint16_t kPotionItem = 1;
constexpr int16_t kHpPotionKind = 700;
constexpr int kLootSlot = 9;
constexpr uint16_t kLootItem = kBodyItem;
constexpr int kHpThreshold = 70;
constexpr int kHuntKey = SDL_SCANCODE_F12;

constexpr int kWindow = 24960;
constexpr int kStartButton = 24970;
constexpr int kTextStarted = 2023;
constexpr int kTextEnded = 2025;
constexpr const char* kStartedText = "Hunting has begun";
constexpr const char* kEndedText = "Hunting has ended";

// The window with what the settings need: the start button, the health threshold, the first
// health potion slot and its mirror, the first skill slot and its interval.
std::vector<test_support::FieldLayoutEntry> HuntingWindow() {
    return {{kWindow, 0, K::kPanel, {600, 100, 300, 300}, 0xFF404040, 5},
            {kStartButton, kWindow, K::kButton, {20, 20, 100, 30}, 0xFF606060, 5},
            {25011, kWindow, K::kEdit, {20, 60, 60, 20}},
            {25013, kWindow, K::kGrid, {20, 90, 32, 32}, 0xC0202830, -1, 1, 1},
            {25245, kWindow, K::kGrid, {60, 90, 32, 32}, 0xC0202830, -1, 1, 1},
            {25057, kWindow, K::kGrid, {20, 130, 32, 32}, 0xC0202830, -1, 1, 1},
            {25073, kWindow, K::kEdit, {60, 130, 60, 20}}};
}

std::vector<uint8_t> SettingsFile() {
    AutoHuntSettings settings{};
    ClearAutoHuntSettings(&settings);
    settings.byHpThreshold = kHpThreshold;
    settings.byHalfSize = 20;
    settings.sHpPotions[0] = kPotionItem;
    settings.sSkills[0] = kAimedSkill;
    settings.sSkillIntervals[0] = 0;
    std::vector<uint8_t> bytes(sizeof(settings));
    std::memcpy(bytes.data(), &settings, sizeof(settings));
    return bytes;
}

// The server's answer: whether hunting runs and the two remaining times in seconds.
std::vector<uint8_t> StateAnswer(int32_t active, int32_t remaining) {
    std::vector<uint8_t> body(16, 0);
    std::memcpy(body.data(), &active, 4);
    std::memcpy(body.data() + 4, &remaining, 4);
    return body;
}

std::vector<uint8_t> MonsterAt(uint16_t id, Ground at) {
    return test_support::SpawnObjectShortMessage({.id = id,
                                                  .items = {kBodyItem},
                                                  .x = at.x,
                                                  .z = at.z,
                                                  .max_hp = kMonsterHp,
                                                  .hp = kMonsterHp,
                                                  .level = 8},
                                                 kMobNumber);
}

// The requests of one type the server heard, in order.
std::vector<test_support::PeerFrame> Frames(const WorldSession& session, uint16_t type) {
    std::vector<test_support::PeerFrame> frames;
    for (const test_support::PeerFrame& frame : session.Received()) {
        if (frame.type == type) frames.push_back(frame);
    }
    return frames;
}

// The spell starts the server heard aimed at `target`.
size_t SpellsAt(const WorldSession& session, uint16_t target) {
    size_t n = 0;
    for (const test_support::PeerFrame& frame : Frames(session, kSpellStart))
        n += frame.plain.size() >= 20 && test_support::ReadAt<int32_t>(frame.plain, 16) == target ? 1 : 0;
    return n;
}

std::string Notice(const JFieldScene& world) {
    const SMessagePanel* panel = world.m_pNoticePanel;
    return panel != nullptr && panel->m_pPlainRows[0] != nullptr ? panel->m_pPlainRows[0]->GetText() : "";
}

struct Seen {
    bool window_shown = false;
    std::string threshold;
    int32_t start_request = -1;
    std::string started_notice;
    int32_t running = 0;
    uint8_t saved_auto_attack = 0;
    float anchor_x = 0, anchor_z = 0;
    bool first_selected = false;
    bool cast_fired = false;
    bool first_gone = false;
    size_t moves_before_second = 0, moves_to_second = 0;
    bool second_selected = false;
    int32_t use_from = -1, use_slot = -1;
    uint16_t loot = 0;
    int32_t stop_request = -1;
    std::string ended_notice;
    int32_t running_after = -1;
};

TEST(AutoHuntingSession, TheCharacterHuntsInItsSquareWhileTheServerSaysSoAndStopsWhenItAnswers) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), HuntingWindow());
    session.record.equipment[kEquipSlotWeapon].id = kWeaponItem;
    session.record.bag.push_back({kPotionSlot, {.id = kPotionItem}});
    // The file of account 4242 (the scripted list's), character slot 0.
    ASSERT_EQ(session.Game().list.account_number, 4242u);
    session.Folder().Write("UI/AHI-001000000424200.bin", SettingsFile());

    enum Phase {
        kEnter,
        kOwnSpawn,
        kSettle,
        kKeyUp,
        kOpened,
        kStartSent,
        kStarted,
        kFirstCast,
        kFirstFired,
        kFirstGone,
        kSecond,
        kSecondCast,
        kPotion,
        kLoot,
        kStopSent,
        kStopped,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    Seen seen;
    test_support::ScriptedGameServer& game = session.Game();
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (since == 0) since = now;
        const int32_t elapsed = static_cast<int32_t>(now - since);
        auto next = [&](Phase to) {
            phase = to;
            since = now;
        };
        auto fail = [&](const char* why) {
            failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
        AutoHunting* hunting = world.m_pAutoHunting;
        const CharacterRecord& record = g_pObjectManager->m_CharacterRecord;
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                if (hunting == nullptr) return fail("no hunting object");
                std::snprintf(StrDefTable[kTextStarted], kStrDefLength, "%s", kStartedText);
                std::snprintf(StrDefTable[kTextEnded], kStrDefLength, "%s", kEndedText);
                // The sample's item 1 becomes a usable health potion.
                g_ItemList[kPotionItem].sKind = kHpPotionKind;
                g_ItemList[kPotionItem].sStackKind = 1;
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(kOwnSpawn);
                return true;
            case kOwnSpawn: {
                if (record.nHP != kOwnHp) return true;
                JCamera* camera = g_pObjectManager->GetCamera();
                camera->m_fYaw = kPi / 2;
                camera->m_fPitch = -0.6f;
                camera->m_fDistance = 10.0f;
                next(kSettle);
                return true;
            }
            case kSettle:
                if (elapsed < kWorldSettleWaitMs) return true;
                if (world.ControlById(kWindow) == nullptr) return fail("the layout lacks the hunting window");
                input::Key(kHuntKey, true);
                next(kKeyUp);
                return true;
            case kKeyUp:
                input::Key(kHuntKey, false);
                next(kOpened);
                return true;
            case kOpened:
                if (!world.IsControlShown(kWindow)) return true;
                seen.window_shown = true;
                if (auto* edit = dynamic_cast<SText*>(world.ControlById(25011)))
                    seen.threshold = edit->GetText();
                ClickCentre(world.ControlById(kStartButton));
                next(kStartSent);
                return true;
            case kStartSent: {
                const std::vector<test_support::PeerFrame> states = Frames(session, kHuntState);
                if (states.empty()) return true;
                seen.start_request = test_support::ReadAt<int32_t>(states[0].plain, 12);
                if (hunting->m_bRunning != 0) return fail("hunting ran before the server said so");
                // The player had auto-attack on before hunting.
                world.SetAutoAttackButton(1);
                // The monster stands in the square, in front and within the skill's reach.
                game.Send(MonsterAt(kMonster, InView(*own, 1.5f, 0)));
                session.SendToClient(kHuntState, StateAnswer(1, 3600));
                next(kStarted);
                return true;
            }
            case kStarted:
                if (hunting->m_bRunning == 0) return true;
                seen.running = hunting->m_bRunning;
                seen.started_notice = Notice(world);
                seen.saved_auto_attack = hunting->m_bySavedAutoAttack;
                seen.anchor_x = hunting->m_fAnchorX;
                seen.anchor_z = hunting->m_fAnchorZ;
                next(kFirstCast);
                return true;
            case kFirstCast: {
                JHuman* monster = world.FindHumanById(kMonster);
                if (monster != nullptr && world.m_pSelectedTarget == monster) seen.first_selected = true;
                if (monster == nullptr || SpellsAt(session, kMonster) == 0) return true;
                game.Send(test_support::SpellStartMessage({.caster = kOwn,
                                                           .skill = kAimedSkill,
                                                           .target = kMonster,
                                                           .x = monster->m_fX,
                                                           .z = monster->m_fZ}));
                next(kFirstFired);
                return true;
            }
            case kFirstFired: {
                if (game.CountReceived(kCast) == 0) return true;
                seen.cast_fired = true;
                test_support::ObjectActionFields result{.sender = kOwn,
                                                        .skill = static_cast<int16_t>(kAimedSkill)};
                result.entries[0].id = kOwn;
                result.entries[1] = {.id = kMonster, .damage = kMonsterHp, .hp_after = 0};
                game.Send(test_support::ObjectActionMessage(result));
                game.Send(test_support::RemoveObjectMessage(kMonster, 1));
                next(kFirstGone);
                return true;
            }
            case kFirstGone: {
                JHuman* monster = world.FindHumanById(kMonster);
                if (monster != nullptr && monster->m_nHP > 0) return true;
                if (world.m_pSelectedTarget != nullptr && world.m_pSelectedTarget == monster) return true;
                seen.first_gone = true;
                seen.moves_before_second = Frames(session, kMove).size();
                // The next one stands in the square but out of the skill's three units.
                game.Send(MonsterAt(kSecondMonster, InView(*own, 9.0f, 0)));
                next(kSecond);
                return true;
            }
            case kSecond: {
                JHuman* monster = world.FindHumanById(kSecondMonster);
                if (monster != nullptr && world.m_pSelectedTarget == monster) seen.second_selected = true;
                if (SpellsAt(session, kSecondMonster) == 0) return elapsed < 15000;
                seen.moves_to_second = Frames(session, kMove).size() - seen.moves_before_second;
                game.Send(test_support::SpellStartMessage({.caster = kOwn,
                                                           .skill = kAimedSkill,
                                                           .target = kSecondMonster,
                                                           .x = monster != nullptr ? monster->m_fX : 0,
                                                           .z = monster != nullptr ? monster->m_fZ : 0}));
                next(kSecondCast);
                return true;
            }
            case kSecondCast:
                if (game.CountReceived(kCast) < 2) return true;
                game.Send(test_support::HpMpMessage({.id = kOwn, .max_hp = 100, .hp = kHpThreshold - 20}));
                next(kPotion);
                return true;
            case kPotion: {
                const std::vector<test_support::PeerFrame> uses = Frames(session, kUseItem);
                if (uses.empty()) return true;
                seen.use_from = test_support::ReadAt<int32_t>(uses[0].plain, 12);
                seen.use_slot = test_support::ReadAt<int32_t>(uses[0].plain, 16);
                game.Send(test_support::HpMpMessage({.id = kOwn, .max_hp = 100, .hp = 100}));
                game.Send(test_support::ItemSlotMessage(
                    {.container = 1, .slot = kLootSlot, .item = {.id = kLootItem}}));
                next(kLoot);
                return true;
            }
            case kLoot:
                if (record.Bag[kLootSlot].wItemId != kLootItem) return true;
                seen.loot = record.Bag[kLootSlot].wItemId;
                ClickCentre(world.ControlById(kStartButton));
                next(kStopSent);
                return true;
            case kStopSent: {
                const std::vector<test_support::PeerFrame> states = Frames(session, kHuntState);
                if (states.size() < 2) return true;
                seen.stop_request = test_support::ReadAt<int32_t>(states[1].plain, 12);
                session.SendToClient(kHuntState, StateAnswer(0, 3500));
                next(kStopped);
                return true;
            }
            case kStopped:
                if (hunting->m_bRunning != 0) return true;
                seen.running_after = hunting->m_bRunning;
                seen.ended_notice = Notice(world);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure << " in phase " << phase;

    // The window showed the file's settings; its start button asked to start, and only the
    // server's answer started hunting, where the character stood.
    EXPECT_TRUE(seen.window_shown);
    EXPECT_EQ(seen.threshold, "70");
    EXPECT_EQ(seen.start_request, 1);
    EXPECT_EQ(seen.running, 1);
    EXPECT_EQ(seen.started_notice, kStartedText);
    EXPECT_EQ(seen.saved_auto_attack, 1) << "auto-attack, on before, is kept for the end";
    EXPECT_NE(seen.anchor_x, 0.0f);
    EXPECT_NE(seen.anchor_z, 0.0f);

    // The monster in the square was selected and the slot's skill cast at it; the echo fired the
    // cast, the result and removal took it away.
    EXPECT_TRUE(seen.first_selected);
    EXPECT_TRUE(seen.cast_fired);
    EXPECT_TRUE(seen.first_gone);

    // The second monster, out of reach, was walked to before the skill was cast at it.
    EXPECT_TRUE(seen.second_selected);
    EXPECT_GT(seen.moves_to_second, 0u);

    // Health under the threshold used the potion from the bag; the loot reached the bag.
    EXPECT_EQ(seen.use_from, 1);
    EXPECT_EQ(seen.use_slot, kPotionSlot);
    EXPECT_EQ(seen.loot, kLootItem);

    // The button asked to stop; the server's answer ended hunting.
    EXPECT_EQ(seen.stop_request, 0);
    EXPECT_EQ(seen.running_after, 0);
    EXPECT_EQ(seen.ended_notice, kEndedText);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
