// The quest window and the tracker as a player meets them: the sample client enters the world
// against the scripted servers (SDL offscreen, GL on Mesa, loopback) with the quest window in its
// interface. The game server reports two quests, which the window lists and the tracker shows above
// the chat list; a click in a row's check box takes one off the tracker; that quest is abandoned
// and the server's removal takes its row away. A second run of the same account starts with the
// tracker the first one wrote to the quest log file, before the server reports anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/quest_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "field/social/quest_slots.h"
#include "play_world.h"
#include "support/peer_fields.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "ui/quest_rows.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/slist_box.h"
#include "ui/smessage_box.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;
using K = ts::FieldControlKind;

// The first run restarts this limit at each phase; the second run has no phases and must finish
// within one such span.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr int16_t kKept = 21;
constexpr int16_t kAbandoned = 22;
constexpr int kQuestList = 12294;
constexpr int kTrackerPanel = 12304;
constexpr int kTrackerList = 12305;
constexpr int kChatList = 8224;
constexpr int kAbandonButton = 12302;
// The command toggles the quest window: the test sends it once to open the window and again to
// close it.
constexpr uint16_t kCmdQuestWindow = 32784;

// The quest window in the middle of the screen and the tracker panel with its list.
std::vector<ts::FieldLayoutEntry> QuestControls() {
    // An entry begins with the control's id, its parent's id (0 for a top-level panel), its kind
    // and its rectangle, which for a child is relative to the parent. Lists 12294 and 12295 share
    // one rectangle.
    return {
        {12289, 0, K::kPanel, {300, 60, 400, 400}},
        {kQuestList, 12289, K::kList, {10, 30, 380, 120}, 0xC0202830, -1, 33, 5},
        {12295, 12289, K::kList, {10, 30, 380, 120}, 0xC0202830, -1, 33, 5},
        {12296, 12289, K::kList, {10, 160, 380, 120}},
        {12297, 12289, K::kGrid, {10, 290, 282, 47}, 0xC0202830, -1, 6, 1},
        {12299, 12289, K::kText, {10, 345, 80, 16}},
        {12301, 12289, K::kText, {100, 345, 80, 16}},
        {kAbandonButton, 12289, K::kButton, {10, 370, 80, 20}},
        {kTrackerPanel, 0, K::kPanel, {4, 100, 200, 120}, 0xC0E0E0E0},
        {kTrackerList, kTrackerPanel, K::kList, {0, 0, 200, 120}, 0xC0E0E0E0, -1, 20, 7},
    };
}

// A left click (press and release) at the point `dx`, `dy` inside the control, through the
// interface as the window hands the mouse on.
void Click(JFieldScene& world, SControl* pControl, int dx, int dy) {
    // Mouse messages carry screen coordinates, so the control's position is added to the offset.
    // It is read once, which keeps press and release on the same point even if the press moves the
    // control.
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    world.m_pControlContainer->DispatchMouse(kLeftButtonDown, 0, x + dx, y + dy);
    world.m_pControlContainer->DispatchMouse(kLeftButtonUp, 0, x + dx, y + dy);
}

// The ids come in row order, which matters because callers compare the whole vector. A missing
// list gives an empty vector. Rows of this list must be SListBoxQuestItem, since the cast is used
// directly.
std::vector<int> ListedQuests(JFieldScene& world) {
    std::vector<int> ids;
    if (auto* list = dynamic_cast<SListBox*>(world.ControlById(kQuestList))) {
        for (int i = 0; i < list->m_sCount; ++i)
            ids.push_back(dynamic_cast<SListBoxQuestItem*>(list->GetItem(i))->m_sQuestIndex);
    }
    return ids;
}

// Empty slots hold 0 and are skipped, so slots 0, 21, 0 give just {21}, whichever slot the quest
// is in.
std::vector<int32_t> TrackedQuests() {
    std::vector<int32_t> ids;
    for (int i = 0; i < quest_slots::kTrackedCount; ++i) {
        if (quest_slots::Tracked(i) != 0) ids.push_back(quest_slots::Tracked(i));
    }
    return ids;
}

// A missing tracker gives -1, which keeps it apart from a tracker with no rows.
int TrackerRows(JFieldScene& world) {
    auto* list = dynamic_cast<SListBox*>(world.ControlById(kTrackerList));
    return list != nullptr ? list->m_sCount : -1;
}

// Writes straight into the loaded quest table, so it runs after the world is entered and before
// the quests are reported. Both quests are marked important because ListedQuests reads only the
// list that shows those.
void NameQuests() {
    for (int16_t id : {kKept, kAbandoned}) {
        if (QuestRecord* quest = g_pQuestTable != nullptr ? &g_pQuestTable[id] : nullptr) {
            std::snprintf(quest->szTitle, sizeof(quest->szTitle), "Quest %d", id);
            quest->byImportant = 1;  // the first list
        }
    }
}

// A quest with one objective that needs no target, 1 of 3 done.
std::vector<uint8_t> Progress(int16_t id) {
    // The writer is given only the id and the objective's kind; the two counts are patched into
    // the finished bytes, 19 for the part done and 24 for the number needed.
    std::vector<uint8_t> message = ts::QuestUpdateMessage({.quest_id = id, .objective_kinds = {51}});
    message[19] = 1;
    message[24] = 3;
    return message;
}

// Searches by the start of the name, so the caller need not know the rest of it, and returns an
// empty path when nothing matches.
std::filesystem::path QuestLogFileIn(const ts::TempProgramFolder& folder) {
    // With the error code, a UI folder that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / "UI", ec)) {
        // A search from position 0 can match only at the very start, so this is a "begins with"
        // test.
        if (entry.path().filename().string().rfind("QuestLog", 0) == 0) return entry.path();
    }
    return {};
}

TEST(QuestWindowSession, QuestsListTrackAndSurviveARestart) {
    // The path and file name are kept outside the block because the second run needs them after
    // the first session is gone.
    std::filesystem::path saved;
    std::filesystem::path name;
    {
        // This session lives only inside the block, so the first client is fully closed before the
        // second one starts.
        ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
        ASSERT_TRUE(session.ok);
        WriteSessionFixtures(session.Folder(), QuestControls());
        ts::ScriptedGameServer& game = session.Game();
        enum { kEnter, kListed, kUntracked, kAsked, kConfirmed, kRemoved, kDone } phase = kEnter;
        DWORD since = 0;
        std::string failure;
        ts::TargetImage before;
        int tracker_pixels = 0, tracker_gap = 0;
        int32_t abandoned_id = 0;
        const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
            if (since == 0) since = now;
            // The unsigned difference survives a wrap of the clock, as long as the wait itself is
            // short.
            if (static_cast<int32_t>(now - since) > kPhaseLimitMs) {
                failure = "waited too long in phase " + std::to_string(phase);
                return false;
            }
            auto next = [&](auto to) {
                phase = to;
                since = now;
            };
            SControl* panel = world.ControlById(kTrackerPanel);
            switch (phase) {
                case kEnter:
                    if (!WorldEntered(world, game)) return true;
                    NameQuests();
                    {
                        // The tracker stands at the chat list's left edge, as the interface lays it out.
                        int chat_x = 0, chat_y = 0;
                        world.ControlById(kChatList)->GetAbsolutePosition(&chat_x, &chat_y);
                        // Only x is changed here. The vertical place is left to the client and
                        // measured later as tracker_gap.
                        panel->SetPosition(static_cast<int16_t>(chat_x), panel->m_sY);
                    }
                    world.OnCommand(kCmdQuestWindow);
                    // Taken with the quest window already open and no quest reported yet, so
                    // opening the window does not count as a change in the tracker's area.
                    before = ts::DrawInterfaceNow(world);
                    game.Send(Progress(kKept));
                    game.Send(Progress(kAbandoned));
                    next(kListed);
                    return true;
                case kListed: {
                    // Each of these quests takes two tracker rows, hence 4 now and 2 once one of
                    // them is taken off.
                    if (ListedQuests(world) != std::vector<int>{kKept, kAbandoned} || TrackerRows(world) != 4)
                        return true;
                    tracker_pixels = ts::ChangedPixelsInside(before, ts::DrawInterfaceNow(world), panel);
                    int panel_x = 0, panel_y = 0, chat_x = 0, chat_y = 0;
                    panel->GetAbsolutePosition(&panel_x, &panel_y);
                    world.ControlById(kChatList)->GetAbsolutePosition(&chat_x, &chat_y);
                    EXPECT_EQ(panel_x, chat_x);
                    // Measured while four rows are shown and before the click below takes two
                    // away, because the expected gap is worked out for four: 4 * 17 + 30 = 98.
                    tracker_gap = chat_y - panel_y;
                    // The second row's check box.
                    auto* list = dynamic_cast<SListBox*>(world.ControlById(kQuestList));
                    // The height of one row is the list's height divided by its visible rows. With
                    // 120 and 5 that is 24, so y = 28 lies 4 pixels inside the second row, and x =
                    // 8 falls on its check box.
                    Click(world, list, 8, list->m_sH / list->m_nVisibleRows + 4);
                    next(kUntracked);
                    return true;
                }
                case kUntracked:
                    // Only the effect of the click is awaited; both quests are still in the
                    // window's list at this point.
                    if (TrackedQuests() != std::vector<int32_t>{kKept}) return true;
                    EXPECT_EQ(TrackerRows(world), 2);
                    // The click on the check box has also selected row 1, the second one. The
                    // abandon button clicked next acts on that selection, which the id in the
                    // client's request confirms.
                    EXPECT_EQ(world.m_nQuestSelectedSlot[0], 1);
                    Click(world, world.ControlById(kAbandonButton), 10, 10);
                    next(kAsked);
                    return true;
                case kAsked:
                    // The click on the button only leads to a question, and its box may not exist
                    // yet or may still be hidden.
                    if (world.m_pMessageBox == nullptr || world.m_pMessageBox->m_bVisible == 0) return true;
                    // The quest window goes first, so that the box's button is the one under the click.
                    if (world.IsControlShown(12289)) world.OnCommand(kCmdQuestWindow);
                    Click(world, world.m_pMessageBox->m_pYesButton, 4, 4);
                    next(kConfirmed);
                    return true;
                case kConfirmed:
                    // Agreeing sends a request to the server, with the quest's id at byte 12. The
                    // row is expected to go only after the server's own removal message, sent
                    // below.
                    if (game.CountReceived(kMsgQuestRemoved) == 0) return true;
                    for (const ts::PeerFrame& frame : game.Received()) {
                        if (frame.type == kMsgQuestRemoved) abandoned_id = ts::FrameField<int32_t>(frame, 12);
                    }
                    game.Send(ts::QuestRemovedMessage(kAbandoned));
                    next(kRemoved);
                    return true;
                case kRemoved:
                    // The kept quest must still be listed, so a client that emptied the whole list
                    // would time out here.
                    if (ListedQuests(world) != std::vector<int>{kKept}) return true;
                    next(kDone);
                    return false;
                case kDone:
                    return false;
            }
            return false;
        });
        ASSERT_TRUE(entered) << "final state " << session.final_state;
        EXPECT_EQ(phase, kDone) << failure;
        EXPECT_GT(tracker_pixels, 0) << "the tracker is drawn";
        EXPECT_EQ(tracker_gap, 4 * 17 + 30);
        EXPECT_EQ(abandoned_id, kAbandoned);
        EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
        // Looked up only after Run has returned, since the client writes the file as it closes.
        const std::filesystem::path file = QuestLogFileIn(session.Folder());
        ASSERT_FALSE(file.empty()) << "the client wrote its quest log when it closed";
        // The name is kept because the second run must find the file under exactly the same one.
        name = file.filename();
        // The process id keeps test processes that run at the same time from overwriting each
        // other's copy.
        saved = std::filesystem::temp_directory_path() / ("veyl-quest-log-" + std::to_string(::getpid()));
        std::filesystem::copy_file(file, saved, std::filesystem::copy_options::overwrite_existing);
    }

    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder(), QuestControls());
    // In the first run the reported quests entered the tracker without a click. With that still on
    // here, the report alone would fill the tracker and hide a failed restore.
    ASSERT_TRUE(session.SetOption("QuestLog", 0)) << "quests are tracked only from the file";
    // The file has to be in place before Run, because the tracked quests are read as soon as the
    // world is entered.
    std::filesystem::copy_file(saved, session.Folder().Path() / "UI" / name,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(saved);
    ts::ScriptedGameServer& game = session.Game();
    std::vector<int32_t> tracked_at_entry;
    int tracker_rows = -1;
    bool reported = false;
    std::string failure;
    DWORD since = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (static_cast<int32_t>(now - since) > kPhaseLimitMs) {
            failure = "waited too long";
            return false;
        }
        if (!WorldEntered(world, game)) return true;
        if (!reported) {
            NameQuests();
            // Read before the server sends anything, so these ids can only come from the file.
            tracked_at_entry = TrackedQuests();
            game.Send(Progress(kKept));
            reported = true;
            return true;
        }
        // The restored quest gets its two rows only once its progress is reported. The last count
        // is kept, so after a timeout the final check shows what the tracker had.
        tracker_rows = TrackerRows(world);
        return tracker_rows != 2;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(failure, "");
    EXPECT_EQ(tracked_at_entry, std::vector<int32_t>{kKept});
    EXPECT_EQ(tracker_rows, 2) << "the quest tracked in the first run";
}

}  // namespace
}  // namespace field_messages_test
