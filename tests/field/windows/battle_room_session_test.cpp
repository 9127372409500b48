// The battle-room window as a player meets it: the sample client enters the world against the
// scripted servers (SDL offscreen, GL on Mesa, loopback). The game server opens the window and sends
// a lobby page of two rooms, which the lobby lists; a double click on the second row asks to join
// its room; the server's joined room and a second member fill the room view's title and team
// count; a line typed into the room chat and Enter reach the server.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "support/peer_fields.h"
#include "support/sdl_input.h"
#include "support/world_session.h"
#include "support/writers/message_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/slist_box.h"
#include "ui/stext.h"

namespace field_windows_test {
namespace {

namespace ts = test_support;
namespace input = test_support::sdl_input;

// Limit for one phase, not for the whole test: next() restarts the clock at each change of phase.
// The settling phase is exempt and has its own limit of 60 seconds.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kRoomList = 17674;
constexpr int kChatEdit = 17771;
constexpr int kServiceBattleRooms = 21;
constexpr uint16_t kJoinRoom = 0x200D;

// A lobby page: two rooms, numbers 2 and 5, page 0.
std::vector<uint8_t> LobbyPage() {
    // Records lie 44 bytes apart with the room number at offset 34 of each. The body has space for
    // ten records and four bytes more; the records left at zero must not be listed, which is why
    // the test expects exactly two rows. The zero fill also terminates the titles, which are
    // copied without their NUL.
    std::vector<uint8_t> body(444, 0);
    std::memcpy(body.data(), "First", 5);
    body[34] = 2;
    std::memcpy(body.data() + 44, "Second", 6);
    body[44 + 34] = 5;
    return ts::WithHead(ts::war_type::kBattleRoomList, 0, 0, body);
}

// The 20-byte slot record becomes the whole body, so one message seats one member.
std::vector<uint8_t> SlotMessage(const std::string& name, uint8_t slot) {
    const std::array<uint8_t, 20> record = ts::BattleSlotRecord(name, slot);
    return ts::WithHead(ts::war_type::kBattleRoomSlot, 0, 0,
                        std::vector<uint8_t>(record.begin(), record.end()));
}

// An id that is missing or is not an SText gives an empty string instead of a failure, so a phase
// can poll a control until its text arrives.
std::string TextOfControl(JFieldScene& world, int nId) {
    auto* text = dynamic_cast<SText*>(world.ControlById(nId));
    return text != nullptr ? text->GetText() : "";
}

// Run calls the lambda repeatedly, and each call does at most one step of the phase machine.
// Returning true keeps the session going and false ends it. What the phases observe is stored in
// the locals above and checked after the session has ended.
TEST(BattleRoomSession, APlayerJoinsARoomFromTheLobbyAndTalksInIt) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    ts::ScriptedGameServer& game = session.Game();
    enum { kSettle, kListed, kJoining, kJoined, kFocused, kTyped, kSent, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    int listed = -1;
    int32_t joined_room = -1;
    std::string title, team, line;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // The subtraction is unsigned, so it survives a wrap of the tick counter: from 0xFFFFFF00
        // to 0x100 gives 512 ms.
        const auto elapsed = static_cast<int32_t>(now - since);
        if (elapsed > kPhaseLimitMs && phase != kSettle) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        // Phase and clock change together; a phase set without a new start time would inherit the
        // time its predecessor used up.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto* rooms = dynamic_cast<SListBox*>(world.ControlById(kRoomList));
        switch (phase) {
            case kSettle:
                // Two and a half seconds, an own character and enabled rendering are all needed
                // before the server speaks. After 60 seconds this returns false with the phase
                // still kSettle, so the phase check at the end fails.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (rooms == nullptr) {
                    failure = "no lobby list";
                    return false;
                }
                game.Send(ts::OpenWindowMessage(kServiceBattleRooms));
                game.Send(LobbyPage());
                next(kListed);
                return true;
            case kListed: {
                // Both messages left in one step, so wait until the rows are in and window 17665
                // is up; a click before that would miss the list.
                if (rooms->m_sCount < 2 || !world.IsControlShown(17665)) return true;
                listed = rooms->m_sCount;
                int x = 0, y = 0;
                rooms->GetAbsolutePosition(&x, &y);
                // Row height comes from the list itself. With a height of 200 and 10 visible rows
                // a row is 20 high, and the click lands 30 below the top, the middle of the second
                // row.
                const int row = rooms->m_sH / rooms->m_nVisibleRows;
                input::Click(x + 20, y + row + row / 2, true);
                next(kJoining);
                return true;
            }
            case kJoining:
                if (game.CountReceived(kJoinRoom) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    // The room number follows the 12-byte message header. It must be the 5 from
                    // the lobby page, not the row index 1.
                    if (frame.type == kJoinRoom) joined_room = ts::FrameField<int32_t>(frame, 12);
                }
                {
                    ts::BattleRoomHeader header;
                    header.name = "Second";
                    header.number = 5;
                    // The joined message brings the room together with the player's own record in
                    // slot 3; the second member comes afterwards in a message of its own.
                    game.Send(ts::BattleRoomJoinedMessage(header, ts::BattleSlotRecord("Ash", 3)));
                    game.Send(SlotMessage("Bo", 4));
                }
                next(kJoined);
                return true;
            case kJoined: {
                // The count reaches two when the second member has been taken in, so this waits
                // for both messages and not just for the first.
                if (TextOfControl(world, 17747).find("(2/") == std::string::npos) return true;
                title = TextOfControl(world, 17820);
                team = TextOfControl(world, 17747);
                SControl* edit = world.ControlById(kChatEdit);
                int x = 0, y = 0;
                edit->GetAbsolutePosition(&x, &y);
                input::Click(x + edit->m_sW / 2, y + edit->m_sH / 2);
                next(kFocused);
                return true;
            }
            case kFocused:
                // Typed text goes to the focused control, so typing has to wait until the click
                // has taken effect.
                if (world.m_pControlContainer->m_pFocus != world.ControlById(kChatEdit)) return true;
                input::TypeText("hi");
                next(kTyped);
                return true;
            case kTyped:
                // Gives the typed characters time to reach the edit; Enter pressed too early could
                // send an empty or partial line.
                if (elapsed < 300) return true;
                input::Press(SDL_SCANCODE_RETURN);
                next(kSent);
                return true;
            case kSent:
                if (game.CountReceived(ts::war_type::kBattleRoomChat) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    // The chat text starts at offset 32 of the frame and is read up to its NUL.
                    if (frame.type == ts::war_type::kBattleRoomChat)
                        line = reinterpret_cast<const char*>(frame.plain.data() + 32);
                }
                // Reaching kDone is what tells success from a timeout, since both end the session
                // by returning false.
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure;
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(joined_room, 5);
    // The title shows the number plus one, padded to two places: room 5 reads " 6.".
    EXPECT_EQ(title, " 6.Second");
    EXPECT_NE(team.find("(2/6)"), std::string::npos) << team;
    EXPECT_EQ(line, "hi");
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_windows_test
