// The guild and the nation's alliance as a player meets them: the sample client enters the world
// against the scripted servers (SDL offscreen, GL on Mesa, loopback); the game server sends the
// guild's information and a batch of three members, which fill the guild member list; a member's
// gain, which the notice panel tells with the member's name; and, while the storage is open, an
// alliance message without an allied nation, which closes the storage and tells the server.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "play_world.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/world_message_writers.h"
#include "ui/slist_box.h"
#include "ui/smessage_panel.h"
#include "ui/stext.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;

// The most one phase may take, not the whole test: next() restarts the clock whenever the phase
// changes. The single test below walks through its phases in a callback that sends one step's
// messages and then waits, call after call, until their effect shows in the client or at the
// scripted server.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kGuildWindow = 10753;
constexpr int kMemberList = 10777;
constexpr int kStorage = 9217;

// The list names the guild window as its parent in its second field, so the window is entered
// first. The storage is not laid out here; the test looks it up by id and fails with a message if
// it is absent.
std::vector<ts::FieldLayoutEntry> GuildControls() {
    using K = ts::FieldControlKind;
    return {{kGuildWindow, 0, K::kPanel, {400, 200, 300, 260}, 0xC0202830, 5},
            {kMemberList, kGuildWindow, K::kList, {4, 40, 290, 200}, 0x00000000, -1, 128, 10}};
}

// The storage close-window notices the server received.
int StorageCloseNotices(const ts::ScriptedGameServer& game) {
    // A notice counts when its type is 0x3048 and the four bytes at offset 12 hold 1. Those bytes
    // end at 16, hence the size check before the copy; kind starts at 0 for each frame, so a
    // shorter frame is not counted.
    int n = 0;
    for (const ts::PeerFrame& frame : game.Received()) {
        int32_t kind = 0;
        if (frame.type == 0x3048 && frame.plain.size() >= 16) std::memcpy(&kind, frame.plain.data() + 12, 4);
        if (frame.type == 0x3048 && kind == 1) ++n;
    }
    return n;
}

TEST(CommunitySession, GuildMembersAGainAndTheEndOfAnAllianceReachThePlayer) {
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), GuildControls());
    ts::ScriptedGameServer& game = session.Game();
    enum { kEnter, kMembers, kGain, kAlliance, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure, gain_notice;
    int rows = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        // The first call starts the clock, since the time at which the run begins is not known
        // before it.
        if (since == 0) since = now;
        // The unsigned difference is right even when the tick count wraps between the two times.
        if (static_cast<int32_t>(now - since) > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        // The parameter is auto because the enum of the phases has no name to write here.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        // Looked up anew on each call, and possibly null until the world is entered. kEnter checks
        // it before it moves on, which is what lets kMembers use it unchecked.
        auto* list = dynamic_cast<SListBox*>(world.ControlById(kMemberList));
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                if (list == nullptr) {
                    failure = "the layout lacks the member list";
                    return false;
                }
                // The doubled percent signs pass through snprintf as single ones, so the row
                // becomes "%s earned %d". It has to be in place before the gain arrives in a later
                // phase.
                std::snprintf(StrDefTable[764], kStrDefLength, "%%s earned %%d");
                game.Send(ts::GuildInfoMessage({.guild_id = 12, .name = "Elms"}));
                // Ash starts with 10 points, the base from which the later gain is counted.
                game.Send(ts::GuildMemberBatchMessage({{.id = 21, .name = "Ash", .points = 10},
                                                       {.id = 22, .name = "Birch"},
                                                       {.id = 23, .name = "Cedar", .online = 0}}));
                next(kMembers);
                return true;
            case kMembers:
                if (game.Unsent() != 0 || list->m_sCount < 3) return true;
                rows = list->m_sCount;
                // The message carries the new total, not the gain: 40 against the 10 from the
                // batch makes the "Ash earned 30" expected below.
                game.Send(ts::GuildMemberPointsMessage(21, 40, 500, 0));
                next(kGain);
                return true;
            case kGain: {
                SMessagePanel* panel = world.m_pNoticePanel;
                if (game.Unsent() != 0 || panel == nullptr || panel->m_pPlainRows[0] == nullptr) return true;
                gain_notice = panel->m_pPlainRows[0]->GetText();
                if (gain_notice.empty()) return true;
                SControl* storage = world.ControlById(kStorage);
                if (storage == nullptr) {
                    failure = "the layout lacks the storage";
                    return false;
                }
                // The storage must be open before the alliance message goes out, or there would be
                // no window to close and no notice to wait for.
                storage->Show(1);
                game.Send(ts::AllianceMessage(0, 0, ""));
                next(kAlliance);
                return true;
            }
            case kAlliance:
                // The notice at the server is the sign that the message was handled, so the
                // window's visibility is checked after it.
                if (StorageCloseNotices(game) == 0) return true;
                EXPECT_FALSE(world.ControlById(kStorage)->m_bVisible);
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    // A run that timed out or lacked a control stops in an earlier phase, and the failure text
    // then says why.
    EXPECT_EQ(phase, kDone) << failure;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(gain_notice, "Ash earned 30");
    EXPECT_EQ(StorageCloseNotices(game), 1);
    // front() is evaluated only when the expectation fails, that is, when the list has an entry.
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
