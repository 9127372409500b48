// Name labels and the land's loading picture in the sample client as a player meets them: the
// client's real start-up and main loop (SDL offscreen window, GL on Mesa) enter the world against
// the scripted servers. While a party match runs, the game server brings a player of another nation
// on the other side and a monster two levels above the own character into view: their labels are
// drawn in the hostile and the level colour. The server then places the own character in another
// land: its loading picture covers the screen, and is gone again 5000 ms after the notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "play_world.h"
#include "support/gfx_devices.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/map_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::ScreenPicture;
using test_support::WorldSession;

constexpr int16_t kEnemyNation = 2;
constexpr int16_t kOtherSide = 1500;  // faction values 1001-2000 are the second side
constexpr uint32_t kHostileColour = 0xAAFF2200;
constexpr uint32_t kLevelColour = 0xFFFFF600;  // up to three levels above
constexpr int kEastLand = 1;
constexpr int kLoadingPanel = 8199;
constexpr int kLoadingImageSet = 4;  // the sample's loading backgrounds

// The land of the east zone, where the placement puts the own character.
void WriteLands(const test_support::TempProgramFolder& folder) {
    const int32_t left = kEastZoneX * 256, top = test_support::kSampleZoneZ * 256;
    folder.Write("UI/Map.bin",
                 test_support::MapFile({{left, top, left + 256, top + 256, kEastLand, "East"}}));
}

// The loading panel over the whole screen with its picture, tip list and text.
std::vector<test_support::FieldLayoutEntry> LoadingControls() {
    using K = test_support::FieldControlKind;
    return {{kLoadingPanel, 0, K::kPanel, {0, 0, 1024, 768}, 0x00000000},
            {8200, kLoadingPanel, K::kPanel, {0, 0, 256, 256}, 0xFFFFFFFF, kLoadingImageSet},
            {8201, kLoadingPanel, K::kList, {200, 600, 600, 80}, 0x00000000},
            {8202, kLoadingPanel, K::kText, {200, 700, 400, 16}}};
}

// What a label looked like: the pixels its drawing changed inside its text's box, by hue.
struct LabelPixels {
    int hostile = 0, level = 0, white = 0;
};

LabelPixels Changed(const ScreenPicture& before, const ScreenPicture& after, const JHuman& human) {
    LabelPixels seen;
    const UISprite& text = human.m_NameLabel.m_TextSprite;
    const int x0 = static_cast<int>(text.fX), y0 = static_cast<int>(text.fY);
    const int x1 = x0 + human.m_NameLabel.GetTextWidth() + 8, y1 = y0 + 16;
    for (int y = std::max(y0, 0); y < std::min(y1, after.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, after.width); ++x) {
            const size_t i = static_cast<size_t>(y) * after.width + x;
            const D3DCOLOR a = after.pixels[i], b = before.pixels[i];
            if (a == b) continue;
            const int r = static_cast<int>((a >> 16) & 0xFF), g = static_cast<int>((a >> 8) & 0xFF),
                      bl = static_cast<int>(a & 0xFF);
            // The glyphs are small and blended with what lies below: hues, not colours.
            if (std::min({r, g, bl}) > 180 && std::max({r, g, bl}) - std::min({r, g, bl}) < 40)
                ++seen.white;
            else if (r - bl > 60 && g - bl > 60 && std::abs(r - g) < 60)
                ++seen.level;
            else if (r - g > 40 && r - bl > 40)
                ++seen.hostile;
        }
    }
    return seen;
}

// The mean colour of the 9 x 9 pixels at the centre of an interface picture.
test_support::Rgb Centre(const test_support::TargetImage& image) {
    if (image.width == 0) return {};
    const int height = static_cast<int>(image.pixels.size()) / image.width;
    return test_support::MeanColourAt(image, image.width / 2 - 4, height / 2 - 4, 9);
}

TEST(LabelsSession, LabelsDrawInTheirColoursAndAnotherLandShowsItsLoadingPictureForFiveSeconds) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), LoadingControls());
    WriteLands(session.Folder());
    test_support::ScriptedGameServer& game = session.Game();

    enum { kEnter, kSpawned, kLabels, kPlaced, kShown, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        bool labels_wanted = false;
        ScreenPicture before_labels, with_labels;
        uint32_t player_colour = 0, monster_colour = 0;
        LabelPixels player, monster;
        test_support::Rgb interface_before, interface_loading, interface_after;
        bool panel_shown = false;
        DWORD notice_time = 0;
        int32_t hidden_after_ms = -1;
    } s;
    session.on_texts = [&](JFieldScene&) {
        if (s.labels_wanted) s.before_labels = test_support::ReadBackPicture();
    };
    session.on_labels = [&](JFieldScene& world) {
        if (!s.labels_wanted || s.before_labels.pixels.empty()) return;
        s.labels_wanted = false;
        s.with_labels = test_support::ReadBackPicture();
        const JHuman* player = world.FindHumanById(kPlayer);
        const JHuman* monster = world.FindHumanById(kMonster);
        if (player != nullptr) s.player = Changed(s.before_labels, s.with_labels, *player);
        if (monster != nullptr) s.monster = Changed(s.before_labels, s.with_labels, *monster);
    };
    Ground placed_at;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        if (elapsed > 30000) {
            failure = "a phase waited too long in phase " + std::to_string(phase);
            return false;
        }
        JHuman* own = world.m_pMyHuman;
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game)) return true;
                // The party match's state message belongs to its own handler: the test puts the
                // state it leaves.
                world.m_cEventMode1099 = 1;
                test_support::SpawnFields player{.id = kPlayer,
                                                 .name = "Ash",
                                                 .items = {kBodyItem},
                                                 .nation = kEnemyNation,
                                                 .faction = kOtherSide};
                const Ground player_at = InView(*own, 6, -2), monster_at = InView(*own, 6, 2);
                player.x = player_at.x;
                player.z = player_at.z;
                game.Send(test_support::SpawnObjectMessage(player));
                game.Send(test_support::SpawnObjectShortMessage(
                    {.id = kMonster,
                     .items = {kBodyItem},
                     .x = monster_at.x,
                     .z = monster_at.z,
                     .level = static_cast<uint8_t>(session.record.level + 2)},
                    kMobNumber));
                next(kSpawned);
                return true;
            }
            case kSpawned: {
                const JHuman* player = world.FindHumanById(kPlayer);
                const JHuman* monster = world.FindHumanById(kMonster);
                if (!FadedIn(player, now) || !FadedIn(monster, now)) return true;
                s.player_colour = player->m_NameLabel.m_TextSprite.dwColor;
                s.monster_colour = monster->m_NameLabel.m_TextSprite.dwColor;
                s.labels_wanted = true;
                next(kLabels);
                return true;
            }
            case kLabels: {
                if (s.labels_wanted) return true;
                // Out of the match the land's picture may show.
                world.m_cEventMode1099 = -1;
                s.interface_before = Centre(test_support::DrawInterfaceNow(world));
                placed_at = {static_cast<float>(kEastZoneX * 256 + 40), own->m_fZ};
                game.Send(test_support::ObjectMoveMessage(
                    {.id = kOwn, .x = placed_at.x, .z = placed_at.z, .flags = test_support::kMovePlaced}));
                next(kPlaced);
                return true;
            }
            case kPlaced: {
                if (!At(*own, placed_at)) return true;
                const SControl* panel = world.ControlById(kLoadingPanel);
                s.panel_shown = panel != nullptr && panel->m_bVisible != 0;
                s.notice_time = world.m_dwLandNoticeTime;
                s.interface_loading = Centre(test_support::DrawInterfaceNow(world));
                next(kShown);
                return true;
            }
            case kShown: {
                const SControl* panel = world.ControlById(kLoadingPanel);
                const bool shown = panel != nullptr && panel->m_bVisible != 0;
                const auto since_notice = static_cast<int32_t>(now - s.notice_time);
                if (shown) {
                    if (since_notice > 5500) {
                        failure = "the loading picture stayed";
                        return false;
                    }
                    return true;
                }
                s.hidden_after_ms = since_notice;
                s.interface_after = Centre(test_support::DrawInterfaceNow(world));
                next(kDone);
                return false;
            }
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The enemy player's label in the hostile colour, the monster's in the colour of its level.
    EXPECT_EQ(s.player_colour, kHostileColour);
    EXPECT_EQ(s.monster_colour, kLevelColour);
    EXPECT_GT(s.player.hostile, 10) << "white " << s.player.white << " level " << s.player.level;
    EXPECT_LT(s.player.white, s.player.hostile / 4);
    EXPECT_GT(s.monster.level, 10) << "white " << s.monster.white << " hostile " << s.monster.hostile;
    EXPECT_LT(s.monster.white, s.monster.level / 4);

    // The land's picture covered the screen from the placement until 5000 ms after the notice.
    EXPECT_TRUE(s.panel_shown);
    EXPECT_NE(s.notice_time, 0u);
    EXPECT_GT(test_support::Distance(s.interface_before, s.interface_loading), 60)
        << s.interface_before << " -> " << s.interface_loading;
    EXPECT_GE(s.hidden_after_ms, 5000);
    EXPECT_LE(s.hidden_after_ms, 5500);
    EXPECT_LT(test_support::Distance(s.interface_before, s.interface_after), 20)
        << s.interface_before << " -> " << s.interface_after;
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
