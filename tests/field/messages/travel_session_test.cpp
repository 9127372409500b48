// The world map, dungeon entry, the puzzle and a channel move as a player meets them: the sample
// client enters the world against the scripted servers (SDL offscreen, GL on Mesa, loopback). The
// world map key opens the map sized to the window and asks for the nation's information once for
// two openings within five seconds; the server's dungeon offer names the sample's arena and its
// enter button answers it; the puzzle button asks for the board and the server's counts fill it;
// the server opens the channel window, whose second channel a double click asks to move to.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/login_state.h"
#include "base/message_types.h"
#include "data/startup_records.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
namespace input = test_support::sdl_input;
using K = ts::FieldControlKind;

constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kWorldMap = 11921;
constexpr int kDungeonWindow = 15361;
constexpr int kDungeonName = 15368;
constexpr int kEnterButton = 15364;
constexpr int kPuzzleButton = 29055;
constexpr int kPuzzleWindow = 29056;
constexpr int kFirstPieceText = 29064;
constexpr int kChannelWindow = 14593;
constexpr int kChannelList = 14594;
constexpr int32_t kArena = 38;  // the sample's first battle map
constexpr int kServiceChannels = 9;

// The world map with its title bar and picture, the dungeon entry window, the puzzle button and
// window with its board, and the channel window with its list, move button and caption.
std::vector<ts::FieldLayoutEntry> TravelControls() {
    constexpr uint32_t kWindow = 0xC0202830, kButton = 0xFF606060, kList = 0x80101010;
    constexpr int32_t kWhite = 5;
    std::vector<ts::FieldLayoutEntry> controls = {
        {kWorldMap, 0, K::kPanel, {0, 0, 1032, 879}, kWindow, kWhite},
        {11922, kWorldMap, K::kPanel, {0, 0, 1032, 18}, kButton, kWhite},
        {11924, kWorldMap, K::kPanel, {4, 20, 1024, 815}, kWindow, kWhite},
        {kDungeonWindow, 0, K::kPanel, {300, 200, 400, 300}, kWindow, kWhite},
        {15362, kDungeonWindow, K::kText, {4, 4, 200, 16}},
        {kEnterButton, kDungeonWindow, K::kButton, {10, 260, 80, 20}, kButton, kWhite},
        {15365, kDungeonWindow, K::kButton, {100, 260, 80, 20}, kButton, kWhite},
        {15367, kDungeonWindow, K::kPanel, {4, 24, 120, 80}, kWindow, kWhite},
        {kDungeonName, kDungeonWindow, K::kText, {130, 24, 200, 16}},
        {15369, kDungeonWindow, K::kList, {130, 44, 260, 150}, kList, -1, 9, 9},
        {kPuzzleButton, 0, K::kButton, {960, 650, 40, 20}, kButton, kWhite},
        {kPuzzleWindow, 0, K::kPanel, {100, 100, 700, 420}, kWindow, kWhite},
        {29057, kPuzzleWindow, K::kPanel, {0, 0, 700, 420}, 0x00000000},
        {kChannelWindow, 0, K::kPanel, {600, 200, 300, 220}, kWindow, kWhite},
        {14596, kChannelWindow, K::kText, {4, 4, 200, 16}},
        {kChannelList, kChannelWindow, K::kList, {4, 24, 292, 160}, kList, -1, 8, 8},
        {14595, kChannelWindow, K::kButton, {4, 190, 80, 20}, kButton, kWhite},
    };
    return controls;
}

// 0x1019: the dungeon, its state (1: the enter button shows), two values and no countdown.
std::vector<uint8_t> DungeonOfferMessage(int32_t nIndex) {
    std::vector<uint8_t> body(12, 0);
    std::memcpy(body.data(), &nIndex, sizeof(nIndex));
    body[4] = 1;
    return ts::WithHead(kMsgMatchingWindow, 0, 0, body);
}

// 0x3F34 sub-kind 2: every piece count (+28) and coupon count (+56) of the board.
std::vector<uint8_t> PuzzleCountsMessage(uint8_t byFirstPiece) {
    std::vector<uint8_t> body(80 - 12, 0);
    const int32_t kind = 2;
    std::memcpy(body.data(), &kind, sizeof(kind));
    body[28 - 12] = byFirstPiece;
    return ts::WithHead(kMsgPuzzle, 0, 0, body);
}

void ClickCentre(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

std::string TextOf(JFieldScene& world, int nId) {
    auto* text = dynamic_cast<SText*>(world.ControlById(nId));
    return text != nullptr ? text->GetText() : "";
}

struct Seen {
    int map_width = 0, expected_width = 0;
    size_t devir_requests = 0, schedule_requests = 0;
    int32_t devir_nation = -1;
    std::string dungeon_name;
    int32_t dungeon_answer = -1;
    std::string first_piece;
    int channel_rows = 0;
    int32_t channel = -1;
};

TEST(TravelSession, TheWorldMapADungeonOfferThePuzzleAndAChannelMoveAnswerThePlayer) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The channel service counts twelve players on channel 1, which the sign-in does not list (it
    // has no address); in the world it becomes a channel of the other nation.
    session.channel_reply = ts::ChannelListReply({37, 12});
    WriteSessionFixtures(session.Folder(), TravelControls());
    ts::ScriptedGameServer& game = session.Game();
    enum Phase {
        kEnter,
        kMapOpen,
        kMapClosed,
        kMapAgain,
        kOffer,
        kAnswered,
        kPuzzleAsked,
        kPuzzleCounts,
        kChannels,
        kMoved,
        kDone
    };
    Phase phase = kEnter;
    DWORD since = 0;
    std::string failure;
    Seen seen;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const int32_t elapsed = static_cast<int32_t>(now - since);
        auto next = [&](Phase to) {
            phase = to;
            since = now;
        };
        if (g_pObjectManager->m_nState != kSceneField) {
            failure = "left the world";
            return false;
        }
        if (elapsed > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game) || elapsed < 1000) return true;
                input::Press(SDL_SCANCODE_U);
                next(kMapOpen);
                return true;
            case kMapOpen: {
                if (!world.IsControlShown(kWorldMap) || game.CountReceived(kMsgEventSchedule) == 0)
                    return true;
                const double scale = (BackBufferHeight() - 64) / 879.0;
                seen.expected_width = 8 + static_cast<int>(1024 * scale);
                seen.map_width = world.ControlById(kWorldMap)->m_sW;
                input::Press(SDL_SCANCODE_U);
                next(kMapClosed);
                return true;
            }
            case kMapClosed:
                if (world.IsControlShown(kWorldMap)) return true;
                input::Press(SDL_SCANCODE_U);
                next(kMapAgain);
                return true;
            case kMapAgain:
                if (!world.IsControlShown(kWorldMap) || game.CountReceived(kMsgEventSchedule) < 2)
                    return true;
                seen.devir_requests = game.CountReceived(kMsgDevirInfo);
                seen.schedule_requests = game.CountReceived(kMsgEventSchedule);
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgDevirInfo) seen.devir_nation = ts::FrameField<int32_t>(frame, 12);
                }
                input::Press(SDL_SCANCODE_U);
                game.Send(DungeonOfferMessage(kArena));
                next(kOffer);
                return true;
            case kOffer: {
                SControl* enter = world.ControlById(kEnterButton);
                if (!world.IsControlShown(kDungeonWindow) || enter == nullptr || enter->m_bVisible == 0 ||
                    elapsed < 300)
                    return true;
                seen.dungeon_name = TextOf(world, kDungeonName);
                ClickCentre(enter);
                next(kAnswered);
                return true;
            }
            case kAnswered:
                if (game.CountReceived(kMsgMatchingState) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgMatchingState)
                        seen.dungeon_answer = ts::FrameField<int32_t>(frame, 12);
                }
                world.ControlById(kDungeonWindow)->Show(0);
                ClickCentre(world.ControlById(kPuzzleButton));
                next(kPuzzleAsked);
                return true;
            case kPuzzleAsked:
                if (game.CountReceived(kMsgPuzzle) == 0 || !world.IsControlShown(kPuzzleWindow)) return true;
                game.Send(PuzzleCountsMessage(12));
                next(kPuzzleCounts);
                return true;
            case kPuzzleCounts: {
                const std::string count = TextOf(world, kFirstPieceText);
                if (game.Unsent() != 0 || count == "0/250") return true;
                seen.first_piece = count;
                ClickCentre(world.ControlById(kPuzzleButton));
                // A second channel of the own group, of the other nation, that the window may list.
                ServerEntry& second = g_ServerTable[g_nServerGroup][1];
                second = g_ServerTable[g_nServerGroup][CurrentChannelIndex];
                std::snprintf(second.szName, sizeof(second.szName), "Sample 2");
                second.nNation = 2;
                second.nChannel = 0;
                game.Send(ts::OpenWindowMessage(kServiceChannels));
                next(kChannels);
                return true;
            }
            case kChannels: {
                auto* list = dynamic_cast<SListBox*>(world.ControlById(kChannelList));
                if (list == nullptr || !world.IsControlShown(kChannelWindow) || list->m_sCount == 0 ||
                    elapsed < 300)
                    return true;
                seen.channel_rows = list->m_sCount;
                int x = 0, y = 0;
                list->GetAbsolutePosition(&x, &y);
                input::Click(x + 40, y + 6, true);
                next(kMoved);
                return true;
            }
            case kMoved:
                if (game.CountReceived(kMsgGiveMoveServer) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type == kMsgGiveMoveServer) seen.channel = ts::FrameField<int32_t>(frame, 12);
                }
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure;
    EXPECT_EQ(seen.map_width, seen.expected_width);
    EXPECT_EQ(seen.devir_requests, 1u);
    EXPECT_EQ(seen.devir_nation, 0);
    EXPECT_EQ(seen.schedule_requests, 2u);
    EXPECT_EQ(seen.dungeon_name, "Sample arena");
    EXPECT_EQ(seen.dungeon_answer, 0);
    EXPECT_EQ(seen.first_piece, "12");
    EXPECT_EQ(seen.channel_rows, 1);
    EXPECT_EQ(seen.channel, 1);
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
