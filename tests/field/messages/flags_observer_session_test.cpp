// Flag bits, the character window and the observer mode in the sample client as a player meets
// them (SDL offscreen window, GL on Mesa, loopback): the game server's own spawn carries the
// buff-ending bit while a buff of ability 72 is on, and the server receives the request to end
// it; the character command draws the character window with the record's name and first stat; the
// observer mode hides the menu bar and leaving it draws the bar again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/skill_record.h"
#include "field/core/field_scene.h"
#include "play_world.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

using test_support::WorldSession;

constexpr uint16_t kEndingBuff = 7;
constexpr int32_t kHiddenAbility = 72;
constexpr int16_t kFirstStat = 37;
constexpr uint32_t kBarColour = 0xFF3060C0;
constexpr int kMenuBar = 8193;
constexpr int kCharacterWindow = 8449;
constexpr int kNameText = 8453;
constexpr int kFirstStatText = 8471;
constexpr int kCmdCharacter = 32774;

// The sample interface with an opaque menu bar and the character window's name and first stat
// as white texts.
std::vector<uint8_t> Layout() {
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    for (test_support::FieldLayoutEntry& e : hud) {
        if (e.id == kMenuBar) e.colour = kBarColour;
        if (e.id == kNameText || e.id == kFirstStatText) {
            e.kind = test_support::FieldControlKind::kText;
            e.colour = 0xFFFFFFFF;
            e.rect.w = 120;
        }
    }
    return test_support::FieldLayoutFile(hud);
}

D3DCOLOR Pixel(const test_support::TargetImage& picture, int x, int y) {
    if (picture.width == 0 || x < 0 || y < 0 || x >= picture.width) return 0;
    const size_t i = static_cast<size_t>(y) * picture.width + x;
    return i < picture.pixels.size() ? picture.pixels[i] | 0xFF000000 : 0;
}

D3DCOLOR ColourAtCentre(const test_support::TargetImage& picture, SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    return Pixel(picture, x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

// Near-white pixels inside the control's box: the glyphs of a white text.
int WhiteIn(const test_support::TargetImage& picture, SControl* pControl) {
    int x0 = 0, y0 = 0, count = 0;
    pControl->GetAbsolutePosition(&x0, &y0);
    for (int y = y0; y < y0 + pControl->m_sH; ++y) {
        for (int x = x0; x < x0 + pControl->m_sW; ++x) {
            const D3DCOLOR c = Pixel(picture, x, y);
            if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200 && (c & 0xFF) > 200) ++count;
        }
    }
    return count;
}

TEST(FlagsObserverSession, TheBuffEndsTheWindowShowsTheRecordAndTheObserverHidesTheBar) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    session.Folder().Write("UI/FieldScene6.bin", Layout());
    test_support::ScriptedGameServer& game = session.Game();
    game.record.attributes[0] = kFirstStat;

    enum { kEnter, kEnding, kWindow, kObserve, kLeave, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    bool ended = false, window_texts = false, observed = false;
    int glyphs = 0;
    D3DCOLOR bar_before = 0, bar_observed = 0, bar_after = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game) || elapsed < 1500) return elapsed < 60000;
                // The buff skill grants the hiding ability; the own spawn carries it with the bit.
                g_SkillData[kEndingBuff].nBuffAbility[0] = kHiddenAbility;
                g_SkillData[kEndingBuff].nBuffValue[0] = 1;
                test_support::SpawnFields own{.id = kOwn,
                                              .name = "Hazel",
                                              .x = world.m_pMyHuman->m_fX,
                                              .z = world.m_pMyHuman->m_fZ,
                                              .max_hp = 100,
                                              .hp = kOwnHp};
                own.buffs[0] = static_cast<uint8_t>(kEndingBuff);
                own.second_flags = 0x02;
                game.Send(test_support::SpawnObjectMessage(own));
                next(kEnding);
                return true;
            }
            case kEnding: {
                for (const test_support::PeerFrame& frame : game.Received()) {
                    if (frame.type == 0x3029 &&
                        frame.Body() == std::vector<uint8_t>{static_cast<uint8_t>(kEndingBuff), 0, 0, 0})
                        ended = true;
                }
                if (!ended) return elapsed < 5000;
                world.OnCommand(kCmdCharacter);
                next(kWindow);
                return true;
            }
            case kWindow: {
                if (elapsed < 300) return true;
                SControl* window = world.ControlById(kCharacterWindow);
                auto* name = dynamic_cast<SText*>(world.ControlById(kNameText));
                auto* stat = dynamic_cast<SText*>(world.ControlById(kFirstStatText));
                if (window == nullptr || name == nullptr || stat == nullptr || window->m_bVisible == 0) {
                    failure = "the character window or its texts did not show";
                    return false;
                }
                window_texts = std::string(name->GetText()) == "Hazel" &&
                               std::string(stat->GetText()) == std::to_string(kFirstStat);
                const test_support::TargetImage picture = test_support::DrawInterfaceNow(world);
                glyphs = WhiteIn(picture, name) + WhiteIn(picture, stat);
                world.OnCommand(kCmdCharacter);
                bar_before = ColourAtCentre(picture, world.ControlById(kMenuBar));
                world.SetObserverMode(2);
                next(kObserve);
                return true;
            }
            case kObserve: {
                if (elapsed < 300) return true;
                observed = g_bObserverMode == 2 && world.m_pMyHuman != nullptr &&
                           world.m_pMyHuman->m_sSkinType == -2;
                bar_observed =
                    ColourAtCentre(test_support::DrawInterfaceNow(world), world.ControlById(kMenuBar));
                world.SetObserverMode(0);
                next(kLeave);
                return true;
            }
            case kLeave:
                if (elapsed < 300) return true;
                bar_after =
                    ColourAtCentre(test_support::DrawInterfaceNow(world), world.ControlById(kMenuBar));
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << failure;
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(ended) << "the server got no request to end the buff";
    EXPECT_TRUE(window_texts) << "the character window's texts are not the record's";
    EXPECT_GT(glyphs, 10) << "the name and the stat were not drawn";
    EXPECT_TRUE(observed);
    EXPECT_EQ(bar_before, kBarColour);
    EXPECT_NE(bar_observed, kBarColour) << "observer mode still draws the menu bar";
    EXPECT_EQ(bar_after, kBarColour) << "leaving the observer mode does not draw the bar again";
    EXPECT_TRUE(game.CatalogueFlags().empty());
}

}  // namespace
}  // namespace field_messages_test
