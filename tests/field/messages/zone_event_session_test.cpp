// The staged zone event and the class skill's gauge as a player meets them in the sample client:
// the client's real start-up and main loop (SDL offscreen window, GL on Mesa) enter the world
// against the scripted servers. The game server opens stage 1 with 30 to collect and then counts
// 12 of them: the stage window is drawn over the world and its counter shows the 18 left. The
// server then starts the gauge skill for the own character, whose bait slot is empty while its
// bait lies in the bag: the gauge window is drawn and the client asks to move the bait back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "play_world.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/stext.h"
#include "world/jhuman.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using test_support::WorldSession;

constexpr uint16_t kStage = 0x1094;
constexpr uint16_t kCounter = 0x1097;
constexpr uint16_t kGaugeStart = 0x3062;
constexpr uint16_t kMoveItem = 0x340F;
constexpr int kStageWindow = 24949;
constexpr int kStageTexts[6] = {24950, 24951, 24952, 24954, 24955, 24956};
constexpr int kGaugeWindow = 22016;
constexpr int kGaugeParts[5] = {22017, 22020, 22018, 22019, 22021};
constexpr uint32_t kStageColour = 0xFF20C040;
constexpr uint32_t kGaugeColour = 0xFF402010;
constexpr int kWhiteImage = 5;
constexpr uint16_t kBait = 4001;
constexpr int kBaitSlot = 7;

std::vector<ts::FieldLayoutEntry> EventControls() {
    using K = ts::FieldControlKind;
    std::vector<ts::FieldLayoutEntry> controls = {
        {kStageWindow, 0, K::kPanel, {0, 0, 240, 80}, kStageColour, kWhiteImage},
        {kGaugeWindow, 0, K::kPanel, {0, 0, 360, 60}, kGaugeColour, kWhiteImage}};
    for (int k = 0; k < 6; ++k)
        controls.push_back({kStageTexts[k], kStageWindow, K::kText, {4, 4 + 12 * k, 200, 12}});
    for (int id : kGaugeParts)
        controls.push_back({id, kGaugeWindow, id == 22019 ? K::kText : K::kPanel, {30, 6, 10, 10}});
    return controls;
}

// The settings of stage 1 ("Gather") and no stage records.
std::vector<uint8_t> StageSettings() {
    std::vector<uint8_t> file(1280, 0);
    std::memcpy(file.data() + 256, "Gather", 6);
    return file;
}

std::string TextOf(JFieldScene& world, int id) {
    auto* text = dynamic_cast<SText*>(world.ControlById(id));
    return text != nullptr ? text->GetText() : "(none)";
}

TEST(ZoneEventSession, TheStageCounterAndTheGaugeWindowFollowTheServer) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), EventControls());
    session.Folder().Write("UI/ETSSetting.bin", StageSettings());
    ts::ScriptedGameServer& game = session.Game();

    enum { kEnter, kStaged, kCounted, kGauge, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        int stage_x = 0, stage_y = 0, gauge_x = 0, gauge_y = 0;
        ts::Rgb stage_before, stage_during, gauge_before, gauge_during;
        std::string counter, title;
        bool gauge_shown = false;
        std::vector<uint8_t> move;
    } s;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        if (static_cast<int32_t>(now - since) > 20000) {
            failure = "a phase waited too long in phase " + std::to_string(phase);
            return false;
        }
        switch (phase) {
            case kEnter: {
                if (!WorldEntered(world, game)) return true;
                const SControl* stage = world.ControlById(kStageWindow);
                const SControl* gauge = world.ControlById(kGaugeWindow);
                if (stage == nullptr || gauge == nullptr) {
                    failure = "no stage or gauge window";
                    return false;
                }
                s.stage_x = stage->m_sX + 230;
                s.stage_y = stage->m_sY + 75;
                s.gauge_x = gauge->m_sX + 350;
                s.gauge_y = gauge->m_sY + 50;
                const auto picture = ts::DrawInterfaceNow(world);
                s.stage_before = ts::MeanColourAt(picture, s.stage_x, s.stage_y, 3);
                s.gauge_before = ts::MeanColourAt(picture, s.gauge_x, s.gauge_y, 3);
                game.Send(ts::Int32Message(kStage, {1, 30, 120}));
                next(kStaged);
                return true;
            }
            case kStaged:
                if (game.Unsent() != 0 || world.m_cEventMode1094 != 1) return true;
                game.Send(ts::Patched(ts::HeaderOnly(kCounter), 12, uint16_t{12}));
                next(kCounted);
                return true;
            case kCounted: {
                if (game.Unsent() != 0 || world.m_sEventCount != 12) return true;
                s.counter = TextOf(world, 24952);
                s.title = TextOf(world, 24950);
                s.stage_during = ts::MeanColourAt(ts::DrawInterfaceNow(world), s.stage_x, s.stage_y, 3);
                // The bait went from the bait slot when it was cast; it lies on the first page.
                CharacterRecord& own = g_pObjectManager->m_CharacterRecord;
                own.Equip[15].wItemId = 0;
                own.Bag[kBaitSlot].wItemId = kBait;
                own.BagPage[0].wItemId = 1;
                world.m_nFishBaitItem = kBait;
                std::vector<uint8_t> start = ts::Resized(ts::HeaderOnly(kGaugeStart, OwnCharacterId), 32);
                start = ts::Patched(ts::Patched(start, 12, world.m_pMyHuman->m_fX + 5), 16,
                                    world.m_pMyHuman->m_fZ);
                game.Send(ts::Patched(ts::Patched(start, 20, int16_t{10}), 22, int16_t{40}));
                next(kGauge);
                return true;
            }
            case kGauge:
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMoveItem) s.move = frame.plain;
                }
                if (s.move.empty()) return true;
                s.gauge_shown = world.m_pFishingWnd != nullptr && world.m_pFishingWnd->m_bVisible != 0;
                s.gauge_during = ts::MeanColourAt(ts::DrawInterfaceNow(world), s.gauge_x, s.gauge_y, 3);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    EXPECT_EQ(s.title, "Gather");
    EXPECT_EQ(s.counter, "<R>018</R><W> / 030</W>");
    EXPECT_LT(ts::Distance(s.stage_during, ts::Rgb{0x20, 0xC0, 0x40}), 40)
        << s.stage_before << " -> " << s.stage_during;
    EXPECT_GT(ts::Distance(s.stage_before, s.stage_during), 40) << s.stage_before << " -> " << s.stage_during;
    EXPECT_TRUE(s.gauge_shown);
    // The gauge's parts are drawn in full white once it opens.
    EXPECT_LT(ts::Distance(s.gauge_during, ts::Rgb{0xFF, 0xFF, 0xFF}), 40)
        << s.gauge_before << " -> " << s.gauge_during;
    EXPECT_GT(ts::Distance(s.gauge_before, s.gauge_during), 40) << s.gauge_before << " -> " << s.gauge_during;
    // The move: equipment slot 15 from bag slot 7.
    ASSERT_EQ(s.move.size(), 20u);
    EXPECT_EQ(ts::ReadAt<uint16_t>(s.move, 12), 0);
    EXPECT_EQ(ts::ReadAt<uint16_t>(s.move, 14), 15);
    EXPECT_EQ(ts::ReadAt<uint16_t>(s.move, 16), 1);
    EXPECT_EQ(ts::ReadAt<uint16_t>(s.move, 18), kBaitSlot);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
