// A play session as a player has it: the client's real loop (SDL offscreen, GL on Mesa, the sample
// folder with a monster name and its effects added) signs in through the scripted login server,
// lists its channels from the channel-list service, enters the world from a list of three
// characters, and the scripted game server then brings the own character, a player and a monster
// into view, the player walks the own character with the W key, and the server takes the player
// away again with a fade. Each phase waits for what it needs (bounded) and checks what the player
// sees before the next begins.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/item_record.h"
#include "environment/jcamera.h"
#include "field/core/field_scene.h"
#include "field/messages/message_catalogue.h"
#include "frame/login_state.h"
#include "frame/object_manager.h"
#include "render/render_device.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/effect_writers.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/skin_writers.h"
#include "support/writers/table_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/spanel.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::ScreenPicture;
using test_support::WorldSession;
namespace input = test_support::sdl_input;

constexpr uint16_t kOwn = WorldSession::kOwnId;
constexpr uint16_t kPlayer = 7;
constexpr uint16_t kMonster = 3001;
constexpr int16_t kMobNumber = 12;
constexpr const char* kMobName = "Boar";
constexpr int16_t kMobAura = 1;  // the sample's composite effect
constexpr int kHpGauge = 8501;
constexpr int16_t kBodyItem = 11;
constexpr uint32_t kBodyColour = 0xFF20E020;
// A phase that waits longer than this (game time) fails.
constexpr int32_t kPhaseLimitMs = 20000;

// The world point `ahead` units in front of the camera and `aside` to its right, on the ground
// plane of `from`.
struct Ground {
    float x = 0, z = 0;
};
Ground InView(const JHuman& from, float ahead, float aside) {
    D3DVECTOR d{};
    g_pObjectManager->GetCamera()->GetDirection(&d);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    const float fx = length > 0 ? d.x / length : 1, fz = length > 0 ? d.z / length : 0;
    return {from.m_fX + fx * ahead + fz * aside, from.m_fZ + fz * ahead - fx * aside};
}

bool FadedIn() {
    const SPanel* fade = g_pObjectManager->m_pFadePanel;
    return fade == nullptr || !fade->m_bVisible || (fade->m_Sprite.dwColor >> 24) == 0;
}

// A character whose model is built and has faded in since it appeared.
bool FadedIn(const JHuman* human, DWORD now) {
    return human != nullptr && human->m_pSkinModel != nullptr &&
           (human->m_dwSpawnTime == 0 || static_cast<int32_t>(now - human->m_dwSpawnTime) > 1000);
}

// What the sample folder lacks for this session: the monster's name and effects, an item whose
// model is the sample's skinned model (mesh 0 of its body in green) for the player and the monster
// to wear, and the head-up display's hit-point gauge.
void WriteSessionFixtures(const test_support::TempProgramFolder& folder) {
    std::vector<std::string> mob_names(4096);
    mob_names[1] = "Sample monster";
    mob_names[kMobNumber] = kMobName;
    folder.Write("UI/MN.bin", test_support::ScrambledPosition(test_support::TextBlock(mob_names, 128, 4096)));
    MobEffectRecord aura{};
    aura.Ani1Effect1 = kMobAura;
    aura.Vscale = 1.0f;
    folder.Write(
        "Effect/MobEffect.bin",
        test_support::EffectTableFile(std::map<int, MobEffectRecord>{{kMobNumber, aura}}, kMobEffectCount));

    std::vector<uint8_t> items(sizeof(ItemRecord) * kItemRecordCount, 0);
    std::memcpy(items.data() + sizeof(ItemRecord), "Sample item", 11);
    const int16_t model = test_support::kSampleSkinType + 1;
    std::memcpy(items.data() + sizeof(ItemRecord) * kBodyItem + offsetof(ItemRecord, sModel), &model, 2);
    folder.Write("ItemList6.bin", test_support::ItemListFile(items));
    ASSERT_TRUE(test_support::WriteSampleSkinPart(folder.Path(), 0, 0, kBodyColour));

    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    hud.push_back({kHpGauge, 8498, test_support::FieldControlKind::kPanel, {2, 2, 127, 11}, 0xFFC02020, 5});
    folder.Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));
}

// The player's session in phases; each waits for its event, acts and records what it saw.
struct Script {
    enum Phase { kEnter, kOwnSpawn, kBackground, kOthers, kSeen, kWalk, kWalkStop, kRemove, kFade, kDone };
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
    ScreenPicture background, seen;
    Ground player_at, monster_at;
    float player_height = 0, monster_height = 0;
    std::string player_name, player_guild, monster_name;
    int16_t monster_aura = -1;
    int32_t monster_hp = -1;
    int player_item9 = -1;
    // Step 4.
    float goal_ahead = 0;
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
        ScreenPicture picture = test_support::ReadBackBuffer();
        if (s.phase == Script::kEnter)
            s.entered = std::move(picture);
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
                // The world has faded in (its panel left clear) and answered the server with its ping.
                if (own == nullptr || !world.m_bRenderEnabled || game.CountReceived(0x3CBE) == 0 ||
                    !FadedIn())
                    return true;
                s.ping_seen = true;
                if (s.entered.pixels.empty()) {
                    s.picture_wanted = true;
                    s.feet_height = own->m_fHeight;
                    return true;
                }
                game.Send(test_support::SpawnObjectMessage({.id = kOwn,
                                                            .time = WorldSession::kEnterTime,
                                                            .name = session.record.name,
                                                            .x = own->m_fX,
                                                            .z = own->m_fZ,
                                                            .max_hp = 100,
                                                            .hp = 80}));
                next(Script::kOwnSpawn);
                return true;
            case Script::kOwnSpawn: {
                if (g_pObjectManager->m_CharacterRecord.nHP != 80) return true;
                if (SControl* gauge = world.ControlById(kHpGauge)) s.hp_gauge_width = gauge->m_sW;
                s.picture_wanted = true;
                next(Script::kBackground);
                return true;
            }
            case Script::kBackground: {
                if (s.background.pixels.empty()) return true;
                s.player_at = InView(*own, 4.0f, 1.2f);
                s.monster_at = InView(*own, 5.0f, -1.5f);
                test_support::SpawnFields player{
                    .id = kPlayer,
                    .name = "Ash",
                    .items = {kBodyItem, 0, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208},
                    .x = s.player_at.x,
                    .z = s.player_at.z,
                    .guild = "Oaks"};
                game.Send(test_support::SpawnObjectMessage(player));
                test_support::SpawnFields monster{.id = kMonster,
                                                  .items = {kBodyItem},
                                                  .x = s.monster_at.x,
                                                  .z = s.monster_at.z,
                                                  .max_hp = 200,
                                                  .hp = 200,
                                                  .level = 8};
                game.Send(test_support::SpawnObjectShortMessage(monster, kMobNumber));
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
            case Script::kWalkStop:
                if (world.m_dwMoveKeyReleaseTime != 0 || world.m_nKeyMoving != 0) return true;
                game.Send(test_support::RemoveObjectMessage(kPlayer, 1));
                next(Script::kRemove);
                return true;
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
    EXPECT_EQ(s.monster_hp, 200);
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

    // 6. The removal faded the player out; its slot freed 3000 ms later.
    EXPECT_GE(static_cast<int32_t>(s.slot_freed - s.fade_started), 3000);
    EXPECT_LT(static_cast<int32_t>(s.slot_freed - s.fade_started), 3600);

    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
