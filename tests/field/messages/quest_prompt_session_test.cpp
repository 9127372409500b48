// Quests, a prompt, a consent request and a sound as a player meets them: the sample client enters
// the world against the scripted servers (SDL offscreen, GL on Mesa, loopback); the game server
// sends a new quest and then its completion, which the notice panel and the system list announce; a
// timed prompt of kind 1 for 3 s, whose progress window is drawn; the consent request, which the
// client answers at once; and a play-sound order, which reaches the sound backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "play_world.h"
#include "support/recording_sound_backend.h"
#include "support/world_session.h"
#include "support/writers/world_message_writers.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/smessage_panel.h"

namespace field_messages_test {
namespace {

namespace ts = test_support;

// Longest wait in a single phase, not for the whole run: each phase change restarts the clock.
constexpr int32_t kPhaseLimitMs = 20000;
constexpr int kProgressWindow = 8337;
constexpr int kChimeSound = 2;

// Pixels of the control's rectangle that differ between the two pictures.
int ChangedInside(const ts::TargetImage& before, const ts::TargetImage& after, SControl* pControl) {
    // Pictures of different sizes cannot be compared pixel by pixel, and a zero width would divide
    // by zero below. Both cases count as no change, so a caller that expects more than 0 fails.
    if (before.pixels.size() != after.pixels.size() || before.width == 0) return 0;
    int x0 = 0, y0 = 0;
    pControl->GetAbsolutePosition(&x0, &y0);
    const int height = static_cast<int>(before.pixels.size()) / before.width;
    int changed = 0;
    // The rectangle is clipped to the picture, so a control partly off screen is counted only
    // where it shows: with x0 = -5 and a width of 20, columns 0 to 14 are compared.
    for (int y = std::max(y0, 0); y < std::min(y0 + pControl->m_sH, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + pControl->m_sW, before.width); ++x) {
            const size_t i = static_cast<size_t>(y) * before.width + x;
            if (before.pixels[i] != after.pixels[i]) ++changed;
        }
    }
    return changed;
}

// Gives an empty string when the list is missing or has no rows, so a comparison with the expected
// text fails instead of reading a row that is not there.
std::string LastSystemRow(const JFieldScene& world) {
    const SListBox* list = world.m_pSystemMessageList;
    if (list == nullptr || list->m_sCount == 0) return "";
    return list->m_pRows[list->m_sCount - 1]->GetText();
}

// Chimes are recognised by the sample's name, not by the sound id, so the count depends on the
// sample data keeping "Chime" in that name.
int ChimesPlaying(const ts::RecordingSoundBackend& backend) {
    return static_cast<int>(
        std::count_if(backend.channels.begin(), backend.channels.end(), [](const auto& c) {
            // The null test has to come before the name is read, since a channel may have no
            // sample.
            return c.playing && c.sample != nullptr && c.sample->name.find("Chime") != std::string::npos;
        }));
}

TEST(QuestPromptSession, QuestsAPromptAConsentAndASoundReachThePlayer) {
    // Declared before the session, so it is destroyed after it and still exists while the session
    // is torn down.
    ts::RecordingSoundBackend backend;
    ts::WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteSessionFixtures(session.Folder());
    ts::ScriptedGameServer& game = session.Game();
    // Each phase sends something and the next one waits for its effect. The number of the phase is
    // what a timeout reports, for example 2 for kPrompt.
    enum { kEnter, kQuest, kPrompt, kConsent, kSound, kDone } phase = kEnter;
    DWORD since = 0;
    std::string failure;
    ts::TargetImage before;
    int window_pixels = 0, chimes = 0;
    std::string completion_row, completion_notice;
    // The callback returns true to be called again and false to end the run. What must last from
    // one call to the next is kept in the variables above and captured by reference.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // The unsigned subtraction stays right when the clock wraps: since = 0xFFFFFFFB and now =
        // 5 give 10.
        if (static_cast<int32_t>(now - since) > kPhaseLimitMs) {
            failure = "waited too long in phase " + std::to_string(phase);
            return false;
        }
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kEnter:
                if (!WorldEntered(world, game)) return true;
                // The text must be in its row before the completion arrives; both the system list
                // and the notice are compared with it at the end.
                std::snprintf(StrDefTable[1467], kStrDefLength, "Quest complete");
                game.Send(ts::QuestUpdateMessage({.quest_id = 6200, .state = 0}));
                game.Send(ts::QuestUpdateMessage({.quest_id = 6200, .state = 1}));
                next(kQuest);
                return true;
            case kQuest: {
                // An empty send queue only shows that the messages have left the server. The quest
                // fields in the scene show that the client has handled them.
                if (game.Unsent() != 0 || world.m_QuestIds[0] != 6200 || world.m_QuestLog[40] != 1)
                    return true;
                completion_row = LastSystemRow(world);
                // Without a panel or a first row the text stays empty and the final comparison
                // reports it.
                if (world.m_pNoticePanel != nullptr && world.m_pNoticePanel->m_pPlainRows[0] != nullptr)
                    completion_notice = world.m_pNoticePanel->m_pPlainRows[0]->GetText();
                SControl* progress = world.ControlById(kProgressWindow);
                // Stopping here also protects the next phase, which uses this control without
                // testing it for null.
                if (progress == nullptr) {
                    failure = "the layout lacks the progress window";
                    return false;
                }
                // Hidden before the picture is taken, so the window is absent from it, and seeing
                // it visible in the next phase means that the prompt opened it.
                progress->Show(0);
                before = ts::DrawInterfaceNow(world);
                // The 3 is a length in seconds, found again as 3000 ms in m_nTimedActionLength,
                // and the 1 is the kind of prompt.
                game.Send(ts::Int32Message(0x3036, {kOwn, 3, 1}));
                next(kPrompt);
                return true;
            }
            case kPrompt: {
                SControl* progress = world.ControlById(kProgressWindow);
                if (progress->m_bVisible == 0) return true;
                window_pixels = ChangedInside(before, ts::DrawInterfaceNow(world), progress);
                EXPECT_EQ(world.m_nTimedActionLength, 3000);
                EXPECT_EQ(world.m_nTimedActionType, 12342);
                game.Send(ts::HeaderOnly(0x3C6A));
                next(kConsent);
                return true;
            }
            case kConsent:
                if (game.CountReceived(0x3C6A) == 0) return true;
                for (const ts::PeerFrame& frame : game.Received()) {
                    if (frame.type != 0x3C6A) continue;
                    int32_t answer = 0;
                    // The answer is the four bytes from offset 12, so the frame must have 16. A
                    // shorter frame leaves the answer at 0 and fails both checks without a read
                    // past its end.
                    if (frame.plain.size() >= 16)
                        std::memcpy(&answer, frame.plain.data() + 12, sizeof(answer));
                    EXPECT_EQ(frame.plain.size(), 16u);
                    EXPECT_EQ(answer, 1);
                }
                // Counted before the order is sent, so that a chime already playing is not taken
                // for the ordered one.
                chimes = ChimesPlaying(backend);
                game.Send(ts::Int32Message(0x1015, {kChimeSound, 0}));
                next(kSound);
                return true;
            case kSound:
                if (ChimesPlaying(backend) <= chimes) return true;
                // Set before the run ends, because kDone is what tells a finished run from one
                // that timed out or stopped early.
                next(kDone);
                return false;
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    EXPECT_EQ(phase, kDone) << failure;
    EXPECT_EQ(completion_row, "Quest complete");
    EXPECT_EQ(completion_notice, "Quest complete");
    EXPECT_GT(window_pixels, 0) << "the progress window is drawn";
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_messages_test
