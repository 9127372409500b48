// The war server and a battle room as a player meets them in the sample client: the client's real
// start-up and main loop (SDL offscreen window, GL on Mesa) enter the world against the scripted
// servers, on the war server. The game server ends the war: the client asks for the nations'
// standing and the war panel's title says the war is over. The server then puts the own character
// in slot 5 of a battle room: the battle-room window is drawn over the world. When the server
// takes it out of the room again, the client asks for the lobby's first page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "play_world.h"
#include "support/gfx_devices.h"
#include "support/screen_picture.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace wt = test_support::war_type;
using test_support::WorldSession;

constexpr int kWarServer = 15;
constexpr int kWarPanel = 24624;
constexpr int kWarTitle = 24629;
constexpr int kRoomWindow = 17665;
constexpr int kRoomTab = 17745;
constexpr uint32_t kRoomColour = 0xFF2040C0;
constexpr int kWhiteImage = 5;
constexpr uint8_t kOwnSlot = 5;

std::vector<ts::FieldLayoutEntry> WarAndRoomControls() {
    using K = ts::FieldControlKind;
    return {{kWarPanel, 0, K::kPanel, {0, 0, 300, 40}, 0xC0202830, kWhiteImage},
            {kWarTitle, kWarPanel, K::kText, {4, 4, 200, 16}},
            {kRoomWindow, 0, K::kPanel, {0, 0, 240, 180}, kRoomColour, kWhiteImage},
            {kRoomTab, kRoomWindow, K::kPanel, {120, 90, 100, 80}, kRoomColour, kWhiteImage}};
}

TEST(WarRoomSession, TheWarsEndAsksForTheStandingAndABattleRoomOpensAndIsLeft) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), WarAndRoomControls());
    ts::ScriptedGameServer& game = session.Game();
    const int channel_before = CurrentChannelIndex;

    enum { kEnter, kWarEnded, kInRoom, kLeft, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    struct Seen {
        std::string title;
        bool window_shown = false;
        int probe_x = 0, probe_y = 0;
        ts::Rgb before, in_room;
        std::vector<uint8_t> page;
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
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                // The session's channel list has no war server; the client stands on it from here.
                CurrentChannelIndex = kWarServer;
                game.Send(ts::Int32Message(wt::kWarMode, {600, 0}));
                next(kWarEnded);
                return true;
            case kWarEnded: {
                if (game.CountReceived(wt::kWarStanding) == 0) return true;
                if (auto* title = dynamic_cast<SText*>(world.ControlById(kWarTitle)))
                    s.title = title->GetText();
                const SControl* window = world.ControlById(kRoomWindow);
                if (window == nullptr) {
                    failure = "no battle-room window";
                    return false;
                }
                s.probe_x = window->m_sX + 4;
                s.probe_y = window->m_sY + 4;
                s.before = ts::MeanColourAt(ts::DrawInterfaceNow(world), s.probe_x, s.probe_y, 5);
                ts::BattleRoomHeader header;
                header.name = "Arena";
                game.Send(ts::BattleRoomJoinedMessage(header, ts::BattleSlotRecord("Hazel", kOwnSlot)));
                std::vector<std::array<uint8_t, 20>> slots(kOwnSlot + 1);
                slots[kOwnSlot] = ts::BattleSlotRecord("Hazel", kOwnSlot);
                game.Send(ts::BattleRoomFullMessage(header, slots, kOwnSlot));
                next(kInRoom);
                return true;
            }
            case kInRoom: {
                const SControl* window = world.ControlById(kRoomWindow);
                if (game.Unsent() != 0 || window == nullptr || window->m_bVisible == 0) return true;
                s.window_shown = world.m_BattleRoom.nOwnSlot == kOwnSlot;
                s.in_room = ts::MeanColourAt(ts::DrawInterfaceNow(world), s.probe_x, s.probe_y, 5);
                game.Send(ts::HeaderOnly(wt::kBattleRoomLeft));
                next(kLeft);
                return true;
            }
            case kLeft:
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == wt::kBattleRoomPage) s.page = frame.plain;
                }
                if (s.page.empty()) return true;
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    CurrentChannelIndex = channel_before;
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The war's end: the standing asked for, the title of the war's end.
    EXPECT_EQ(s.title, StrDef(1898));
    // The room: the window over the world in its own colour, with the own slot.
    EXPECT_TRUE(s.window_shown);
    const ts::Rgb room{0x20, 0x40, 0xC0};
    EXPECT_LT(ts::Distance(s.in_room, room), 40) << s.before << " -> " << s.in_room;
    EXPECT_GT(ts::Distance(s.before, s.in_room), 40) << s.before << " -> " << s.in_room;
    // Leaving: the lobby's first page.
    ASSERT_EQ(s.page.size(), 16u);
    EXPECT_EQ(ts::ReadAt<int32_t>(s.page, 12), 0);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
