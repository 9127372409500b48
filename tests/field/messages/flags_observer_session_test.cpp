// Flag bits, the character window and the observer mode in the sample client as a player meets
// them (SDL offscreen window, GL on Mesa, loopback): the game server's own spawn carries the
// buff-ending bit while a buff of ability 72 is on, and the server receives the request to end
// it; the character command draws the character window with the record's name and first stat; the
// observer mode hides the menu bar and the head-up display, and leaving it draws them again.
#include <gtest/gtest.h>

#include <cstdio>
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
constexpr uint32_t kBarColour = 0xFF3060C0;
constexpr int kMenuBar = 8193;
constexpr int kCharacterWindow = 8449;
constexpr int kNameText = 8453;
constexpr int kFirstStatText = 8471;
constexpr int kCmdCharacter = 32774;
constexpr uint32_t kWindowColour = 0xFF202020;
constexpr int32_t kWhiteImage = 5;

// The sample interface with an opaque menu bar and a character window holding the name and the
// first stat as texts.
std::vector<uint8_t> Layout() {
    using K = test_support::FieldControlKind;
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    for (test_support::FieldLayoutEntry& e : hud) {
        if (e.id == kMenuBar) e.colour = kBarColour;
    }
    hud.push_back({kCharacterWindow, 0, K::kPanel, {100, 100, 300, 200}, kWindowColour, kWhiteImage});
    hud.push_back({kNameText, kCharacterWindow, K::kText, {10, 10, 120, 16}});
    hud.push_back({kFirstStatText, kCharacterWindow, K::kText, {10, 40, 120, 16}});
    return test_support::FieldLayoutFile(hud);
}

D3DCOLOR Pixel(const test_support::TargetImage& picture, int x, int y) {
    if (picture.width == 0 || x < 0 || y < 0 || x >= picture.width) return 0;
    const size_t i = static_cast<size_t>(y) * picture.width + x;
    return i < picture.pixels.size() ? picture.pixels[i] | 0xFF000000 : 0;
}

// The picture's pixels folded into one value: a change of any of them changes it.
uint32_t Fold(const test_support::TargetImage& picture) {
    uint32_t fold = 0;
    for (D3DCOLOR c : picture.pixels) fold = fold * 31 + c;
    return fold;
}

// The pixels inside the control's box that are not the window's colour: the glyphs of its text.
int GlyphPixels(const test_support::TargetImage& picture, SControl* pControl) {
    int x0 = 0, y0 = 0, count = 0;
    pControl->GetAbsolutePosition(&x0, &y0);
    for (int y = y0; y < y0 + pControl->m_sH; ++y) {
        for (int x = x0; x < x0 + pControl->m_sW; ++x) {
            if (Pixel(picture, x, y) != kWindowColour) ++count;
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

    enum { kEnter, kEnding, kWindow, kObserve, kLeave, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure, notes;
    bool ended = false, window_texts = false, observed = false;
    int glyphs = 0;
    uint32_t bar_observed = 0, bar_after = 0;
    bool bar_hidden = false, bar_shown = false;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game) || !world.m_bRenderEnabled || elapsed < 1500)
                    return elapsed < 60000;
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
                if (window == nullptr || name == nullptr || stat == nullptr) {
                    failure = "the layout's character window or its texts are missing";
                    return false;
                }
                // The command flips the window; a window something else opened is flipped back.
                if (window->m_bVisible == 0) {
                    if (elapsed > 3000) {
                        failure = "the character command did not show the window";
                        return false;
                    }
                    world.OnCommand(kCmdCharacter);
                    return true;
                }
                window_texts = std::string(name->GetText()) == "Hazel" &&
                               std::string(stat->GetText()) == std::to_string(world.OwnRecord().sStat[0]);
                if (!window_texts) notes += std::string(" texts ") + name->GetText() + "/" + stat->GetText();
                const test_support::TargetImage picture = test_support::DrawInterfaceNow(world);
                glyphs = GlyphPixels(picture, name) + GlyphPixels(picture, stat);
                if (glyphs == 0) notes += " picture width " + std::to_string(picture.width);
                world.OnCommand(kCmdCharacter);
                world.SetObserverMode(2);
                next(kObserve);
                return true;
            }
            case kObserve: {
                if (elapsed < 300) return true;
                observed = g_bObserverMode == 2 && world.m_pMyHuman != nullptr &&
                           world.m_pMyHuman->m_sSkinType == -2;
                bar_observed = Fold(test_support::DrawInterfaceNow(world));
                bar_hidden = world.ControlById(kMenuBar)->m_bVisible == 0;
                world.SetObserverMode(0);
                next(kLeave);
                return true;
            }
            case kLeave:
                if (elapsed < 300) return true;
                bar_after = Fold(test_support::DrawInterfaceNow(world));
                bar_shown = world.ControlById(kMenuBar)->m_bVisible != 0;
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
    EXPECT_TRUE(window_texts) << "the character window's texts are not the record's" << notes;
    EXPECT_GT(glyphs, 10) << "the name and the stat were not drawn" << notes;
    EXPECT_TRUE(observed) << notes;
    EXPECT_TRUE(bar_hidden) << "observer mode keeps the menu bar";
    EXPECT_TRUE(bar_shown) << "leaving the observer mode does not show the bar again";
    EXPECT_NE(bar_observed, bar_after)
        << "the head-up display drew the same with and without the observer mode";
    EXPECT_TRUE(game.CatalogueFlags().empty());
}

}  // namespace
}  // namespace field_messages_test
