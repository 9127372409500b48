// The hot keys of the default key table in the play session: Tab selects the monster ahead, the
// first quick slot's key casts the aimed skill the server put there (the spell start reaches the
// server with the monster's id and position, and once the server echoes it the cast fires when
// its time is up), the second slot's key uses the bag item in it once per second, the third plays
// the emotion in it and the inventory key shows the bag.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/skill_sets.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/system/math_constants.h"
#include "play_world.h"
#include "support/sdl_input.h"
#include "support/writers/world_message_writers.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

// Limit for one phase, not for the session, since the clock restarts at every change of phase.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr int32_t kWorldSettleWaitMs = 2500;
constexpr uint16_t kSpellStart = 0x3020;
constexpr uint16_t kCast = 0x30C0;
constexpr uint16_t kUseItem = 0x301D;
constexpr uint16_t kMotion = 0x3004;
constexpr int kInventoryWindow = 29585;
constexpr int kPotionSlot = 4;
constexpr uint16_t kPotionItem = 1;

// Reads the preset as 32-bit words by copying bytes, so it depends neither on the array's element
// type nor on its alignment.
uint32_t SlotWord(const CharacterRecord& record, int slot) {
    uint32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const uint8_t*>(record.SkillPreset) + 4 * slot, 4);
    return word;
}

void Press(SDL_Scancode key) {
    test_support::sdl_input::Key(key, true);
    test_support::sdl_input::Key(key, false);
}

// What the frame callback observes, checked only after the run has ended. The -1 values mean that
// nothing was seen and fail their checks by themselves.
struct Seen {
    uint16_t spell_skill = 0;
    int32_t spell_target = -1;
    float spell_x = 0, spell_z = 0;
    float monster_x = 0, monster_z = 0;
    int32_t cast_after_ms = -1;
    size_t uses_after_second_press = 0;
    size_t uses_a_second_later = 0;
    bool bag_hidden_before = false;
    bool bag_shown = false;
};

TEST(HotKeySession, TheDefaultKeysTargetCastUseAnItemPlayAnEmotionAndShowTheBag) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    session.record.equipment[kEquipSlotWeapon].id = kWeaponItem;

    // The steps in the order they run. Each waits for the visible result of the step before it,
    // then sends or presses something and moves on, so the test does not depend on how many frames
    // a reply takes.
    enum Phase {
        kEnter,
        kOwnSpawn,
        kSettle,
        kSlots,
        kTarget,
        kSpell,
        kCastDone,
        kPotion,
        kAgain,
        kEmotion,
        kBag,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0, echoed = 0;
    std::string failure;
    Seen seen;
    test_support::ScriptedGameServer& game = session.Game();
    // Called again and again as the session runs, with one phase handled per call. True keeps the
    // session going and false ends it.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        JHuman* own = world.m_pMyHuman;
        if (since == 0) since = now;
        const int32_t elapsed = static_cast<int32_t>(now - since);
        // Restarting the clock here makes elapsed count from the start of the phase, which both
        // the general limit and the fixed waits below rely on.
        auto next = [&](Phase to) {
            phase = to;
            since = now;
        };
        // Leaves the phase as it is, so the message after the run can name the step that failed.
        auto fail = [&](const char* why) {
            failure = why;
            return false;
        };
        if (g_pObjectManager->m_nState != kSceneField) return fail("left the world");
        if (elapsed > kPhaseLimitMs) return fail("a phase waited too long");
        // Looked up anew each time, since the monster is spawned only once the world has settled.
        JHuman* monster = world.FindHumanById(kMonster);
        const CharacterRecord& record = g_pObjectManager->m_CharacterRecord;
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                game.Send(OwnSpawn(*own, session.record.name.c_str()));
                next(kOwnSpawn);
                return true;
            case kOwnSpawn: {
                // The hit points sent with the own spawn arriving in the record show that the
                // message has been handled.
                if (record.nHP != kOwnHp) return true;
                JCamera* camera = g_pObjectManager->GetCamera();
                // A fixed view, so that where the monster appears on screen does not depend on the
                // camera's starting direction.
                camera->m_fYaw = kPi / 2;
                camera->m_fPitch = -0.6f;
                camera->m_fDistance = 10.0f;
                next(kSettle);
                return true;
            }
            case kSettle:
                if (elapsed < kWorldSettleWaitMs) return true;
                game.Send(MonsterSpawn(InView(*own, 1.5f, 0)));
                game.Send(test_support::ItemSlotMessage(
                    {.container = 1, .slot = kPotionSlot, .item = {.id = kPotionItem}}));
                // One slot of each kind the keys can trigger: kind 2 with the skill's id, kind 1
                // with the bag place rather than the item's id, and kind 4 with emotion 0.
                game.Send(test_support::HotKeySlotMessage(0, 2, kAimedSkill));
                game.Send(test_support::HotKeySlotMessage(1, 1, kPotionSlot));
                game.Send(test_support::HotKeySlotMessage(2, 4, 0));
                next(kSlots);
                return true;
            case kSlots:
                // Slot 2 was sent last, so once its kind reads 4 the earlier slot messages have
                // been handled too. The monster must also have faded in before Tab is pressed.
                if (!FadedIn(monster, now) || record.Bag[kPotionSlot].wItemId != kPotionItem ||
                    HotKeySlotKind(SlotWord(record, 2)) != 4)
                    return true;
                seen.bag_hidden_before = !world.IsControlShown(kInventoryWindow);
                Press(SDL_SCANCODE_TAB);
                next(kTarget);
                return true;
            case kTarget:
                if (world.m_pSelectedTarget != monster) return true;
                // The position is noted just before the key, for comparison with the one the
                // client puts in its spell start.
                seen.monster_x = monster->m_fX;
                seen.monster_z = monster->m_fZ;
                Press(SDL_SCANCODE_1);
                next(kSpell);
                return true;
            case kSpell: {
                const std::vector<test_support::PeerFrame> frames = session.Received();
                const test_support::PeerFrame* spell = nullptr;
                for (const test_support::PeerFrame& frame : frames) {
                    // The size check covers the last field read below, four bytes at offset 24,
                    // which ends at 28.
                    if (frame.type == kSpellStart && frame.plain.size() >= 28) spell = &frame;
                }
                if (spell == nullptr) return true;
                std::memcpy(&seen.spell_skill, spell->plain.data() + 12, 2);
                std::memcpy(&seen.spell_target, spell->plain.data() + 16, 4);
                std::memcpy(&seen.spell_x, spell->plain.data() + 20, 4);
                std::memcpy(&seen.spell_z, spell->plain.data() + 24, 4);
                // The server's answer repeats the position it was given. The client's cast has to
                // follow this echo and not the key press.
                game.Send(test_support::SpellStartMessage({.caster = kOwn,
                                                           .skill = kAimedSkill,
                                                           .target = kMonster,
                                                           .x = seen.spell_x,
                                                           .z = seen.spell_z}));
                echoed = 0;
                next(kCastDone);
                return true;
            }
            case kCastDone:
                // The cast's own start, stamped as the echo was handled.
                if (echoed == 0 && world.m_dwCastStartTime != 0) echoed = world.m_dwCastStartTime;
                if (game.CountReceived(kCast) == 0) return true;
                if (echoed != 0) seen.cast_after_ms = static_cast<int32_t>(now - echoed);
                Press(SDL_SCANCODE_2);
                next(kPotion);
                return true;
            case kPotion:
                if (game.CountReceived(kUseItem) == 0) return true;
                // Pressed as soon as the first use has reached the server, well inside the
                // one-second pause between uses, so this press should send nothing.
                Press(SDL_SCANCODE_2);
                next(kAgain);
                return true;
            case kAgain:
                // Half a second gives a wrongly sent use time to arrive before the count is taken.
                // The count is renewed on each call until 1100 ms have passed; by then the pause
                // is over and the third press may send a use.
                if (elapsed < 500) return true;
                seen.uses_after_second_press = game.CountReceived(kUseItem);
                if (elapsed < 1100) return true;
                Press(SDL_SCANCODE_2);
                next(kEmotion);
                return true;
            case kEmotion:
                if (elapsed < 300) return true;
                // This phase runs many times while it waits for the motion. The count is no longer
                // zero after the first pass, which keeps the emotion key from being pressed again.
                if (seen.uses_a_second_later == 0) {
                    seen.uses_a_second_later = game.CountReceived(kUseItem);
                    Press(SDL_SCANCODE_3);
                }
                if (game.CountReceived(kMotion) == 0) return true;
                Press(SDL_SCANCODE_I);
                next(kBag);
                return true;
            case kBag:
                if (!world.IsControlShown(kInventoryWindow)) return true;
                seen.bag_shown = true;
                next(kDone);
                // The phase is set to done before stopping, which tells a finished run from one
                // that fail ended.
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure << " in phase " << phase;

    EXPECT_EQ(seen.spell_skill, kAimedSkill);
    EXPECT_EQ(seen.spell_target, kMonster);
    EXPECT_NEAR(seen.spell_x, seen.monster_x, 0.01f);
    EXPECT_NEAR(seen.spell_z, seen.monster_z, 0.01f);
    // The start stamp and the frame that notices the cast are read at different moments, hence the
    // 50 ms of slack below. If no cast start was seen, the value is still -1 and fails here.
    EXPECT_GE(seen.cast_after_ms, kAimedSkillCastTime - 50) << "the cast fires when its time is up";
    EXPECT_LT(seen.cast_after_ms, kAimedSkillCastTime + 1000);
    EXPECT_EQ(seen.uses_after_second_press, 1u) << "a second press within a second asks nothing";
    EXPECT_EQ(seen.uses_a_second_later, 2u);
    std::vector<test_support::PeerFrame> uses;
    for (const test_support::PeerFrame& frame : session.Received()) {
        if (frame.type == kUseItem) uses.push_back(frame);
    }
    ASSERT_FALSE(uses.empty());
    int32_t from = 0, slot = -1;
    // The first use is read back to see what the key asked for: container 1, the same number the
    // item was delivered with, and the bag place from the slot's id.
    std::memcpy(&from, uses[0].plain.data() + 12, 4);
    std::memcpy(&slot, uses[0].plain.data() + 16, 4);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(slot, kPotionSlot);
    EXPECT_TRUE(seen.bag_hidden_before);
    EXPECT_TRUE(seen.bag_shown);
    // The text after the check is evaluated only when it fails, so front is not called on an empty
    // list.
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
