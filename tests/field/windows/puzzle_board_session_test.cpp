// The lucky-draw board as a player meets it: the sample client enters the world against the
// scripted servers (SDL offscreen, GL on Mesa, loopback). The board opens for its item, a click on
// start sets the highlight running, a click on stop frames later sends the kind under it to the
// peer, and the peer's prize answer shows the result texts and the prize's icon on that cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/strdef_table.h"
#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/spanel.h"
#include "ui/stext.h"

namespace control_events_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;
using K = test_support::FieldControlKind;

// Plays one full round of the board in a running client, from opening it to the prize shown on a
// cell. The client calls a lambda frame after frame, and the lambda walks through five phases,
// each waiting for a time or a board state before it acts and moves on. Clicks go in as real
// input, and the test itself plays the server by sending the prize answer. What the board shows is
// copied into locals during the run; after it they are compared with the expected texts and
// position and with the request that the peer received.
constexpr uint16_t kPrize = 1660;
// A value other than 0, so a picture left at its starting frame could not pass for the prize's
// icon.
constexpr int16_t kPrizeIcon = 7;

void Click(SControl* pControl) {
    // The position is asked for in absolute terms because a control's own coordinates are relative
    // to its parent; half the size is added to hit the middle. The control must exist, as the
    // pointer is not checked.
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

std::string TextOf(JFieldScene& world, int nId) {
    auto* text = dynamic_cast<SText*>(world.ControlById(nId));
    // A missing control, or one of another type, gives an empty text, which then fails the
    // comparison instead of crashing the session.
    return text != nullptr ? text->GetText() : "";
}

// The board window with its 25 cells, the pictures over them, the texts and the three buttons.
std::vector<test_support::FieldLayoutEntry> Layout() {
    // The board is added to the complete sample HUD, so the rest of the field interface still
    // finds its controls.
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    const int32_t white = 5;
    hud.push_back({24673, 0, K::kPanel, {300, 100, 260, 380}, 0xC0202830, white});
    hud.push_back({24676, 24673, K::kPanel, {60, 120, 140, 40}, 0xFF404040, white});
    hud.push_back({24707, 24673, K::kPanel, {0, 0, 42, 42}, 0x80FFFF00, white});
    // Cells run down the columns: c / 5 is the column and c % 5 the row. Cell 7 lands in column 1,
    // row 2, at 14 + 42 = 56 and 9 + 84 = 93.
    for (int c = 0; c < 25; ++c)
        hud.push_back(
            {24681 + c, 24673, K::kPanel, {14 + 42 * (c / 5), 9 + 42 * (c % 5), 42, 42}, 0xFF808080, white});
    // These pictures start in the corner at 0, 0; the client moves them itself, which is how the
    // final position check can tell that the prize was placed.
    hud.push_back({24706, 24673, K::kPanel, {0, 0, 42, 42}, 0xFFFFFFFF, white});
    hud.push_back({24725, 24673, K::kPanel, {0, 0, 43, 43}, 0x80FFFFFF, white});
    hud.push_back({24729, 24673, K::kPanel, {0, 0, 42, 42}, 0xFFFFFFFF, white});
    hud.push_back({24708, 24673, K::kPanel, {0, 0, 42, 42}, 0xFFFFFFFF, white});
    hud.push_back({24726, 24673, K::kText, {10, 230, 240, 16}});
    hud.push_back({24727, 24673, K::kText, {10, 250, 240, 16}});
    hud.push_back({24677, 24673, K::kButton, {20, 300, 60, 24}, 0xFF606060, white});
    hud.push_back({24728, 24673, K::kButton, {100, 300, 60, 24}, 0xFF606060, white});
    hud.push_back({24675, 24673, K::kButton, {180, 300, 60, 24}, 0xFF606060, white});
    return hud;
}

TEST(PuzzleBoardSession, StopSendsTheLitKindAndThePrizeAnswerShowsOnTheBoard) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // Written before Run, because the client has to find the board in its layout when it builds
    // the field scene.
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(Layout()));
    enum { kSettle, kOpened, kRunning, kStopped, kAnswered } phase = kSettle;
    DWORD since = 0;
    std::string failure, first_text, second_text;
    bool opened = false, running = false, prize_shown = false;
    int sent_kind = -1, prize_frame = -1, prize_x = -1, prize_y = -1, target = -1;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // The unsigned subtraction stays right even if the tick counter wraps around between the
        // two times.
        const auto elapsed = static_cast<int32_t>(now - since);
        // Entering a phase restarts the clock, so the limits below count from the start of that
        // phase. The parameter is generic because the enum has no name.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kSettle:
                // Returning true asks for another frame and false ends the run. The board has to
                // wait for the player and the rendering, but after 60 seconds the run gives up.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // Index 31 is the start button's place in the board's control array; without it
                // the click in the next phase would have nothing to hit.
                if (world.m_pWnd24673 == nullptr || world.m_pWnd24673Controls[31] == nullptr) {
                    failure = "the layout lacks the board or its start button";
                    return false;
                }
                g_ItemList[kPrize].sKind = 1;
                g_ItemList[kPrize].sIcon = kPrizeIcon;
                for (int text : {1941, 1942, 1943, 1944})
                    std::snprintf(StrDefTable[text], kStrDefLength, "board text %d", text);
                // What the bag's item of the board's class opens.
                world.OpenPuzzleBoard(0, 1);
                opened = world.IsControlShown(24673);
                next(kOpened);
                return true;
            case kOpened:
                // Half a second of frames passes before the click, so the board has been drawn and
                // updated in its opened state.
                if (elapsed < 500) return true;
                Click(world.ControlById(24677));
                next(kRunning);
                return true;
            case kRunning:
                if (elapsed < 700) return true;
                // Recorded just before the stop click, because that click takes the board out of
                // state 2.
                running = world.m_byWnd24673State == 2;
                Click(world.ControlById(24728));
                next(kStopped);
                return true;
            case kStopped: {
                // The board returns to 0 once the stop has been handled, and only then is the step
                // final and can the chosen cell be read.
                if (world.m_byWnd24673State != 0) return elapsed < 5000;
                // The step is a position in the visiting order, not a cell number, so it has to go
                // through the order table first. Image sets 491 to 495 stand for kinds 1 to 5,
                // hence the 490: set 493 gives 3.
                target = world.m_nPuzzleOrder[world.m_cPuzzleStep];
                sent_kind = world.m_sPuzzleCellKinds[target] - 490;
                std::vector<uint8_t> body(4, 0);
                const int32_t prize = kPrize;
                std::memcpy(body.data(), &prize, sizeof(prize));
                session.SendToClient(0x108F, body);
                next(kAnswered);
                return true;
            }
            case kAnswered: {
                if (world.m_byWnd24673State != 4) return elapsed < 5000;
                // State 4 shows that the answer has arrived; the minimum of 300 ms since it was
                // sent gives the board time to update its picture and texts.
                if (elapsed < 300) return true;
                first_text = TextOf(world, 24726);
                second_text = TextOf(world, 24727);
                auto* picture = dynamic_cast<SPanel*>(world.ControlById(24706));
                if (picture != nullptr) {
                    prize_shown = picture->m_bVisible != 0;
                    prize_frame = picture->m_Sprite.nFrame;
                    prize_x = picture->m_sX;
                    prize_y = picture->m_sY;
                }
                return false;
            }
        }
        return false;
    });
    // Placed ahead of the assertions, since a failing ASSERT returns at once and would leave the
    // prize in the global table.
    std::memset(&g_ItemList[kPrize], 0, sizeof(ItemRecord));
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(running);
    // The target stays -1 if the run ended before the stop was handled, and the position checks
    // below would then mean nothing.
    ASSERT_GE(target, 0);

    std::vector<int32_t> kinds;
    for (const test_support::PeerFrame& frame : session.Received()) {
        // The session records the entire world entry, so other frame types are expected and
        // skipped.
        if (frame.type != 0x202B) continue;
        const std::vector<uint8_t> body = frame.Body();
        int32_t kind = 0;
        // A body that is too short leaves the kind at 0, which cannot equal a valid kind and so
        // fails below.
        if (body.size() >= sizeof(kind)) std::memcpy(&kind, body.data(), sizeof(kind));
        kinds.push_back(kind);
    }
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], sent_kind);
    // Equality alone would also hold if both sides were wrong in the same way, so the range is
    // checked separately.
    EXPECT_GE(sent_kind, 1);
    EXPECT_LE(sent_kind, 5);

    EXPECT_EQ(first_text, "board text 1943");
    EXPECT_EQ(second_text, "board text 1944");
    EXPECT_TRUE(prize_shown);
    EXPECT_EQ(prize_frame, kPrizeIcon);
    EXPECT_EQ(prize_x, 42 * (target / 5) + 14);
    // The prize picture sits one pixel higher than the cell, 8 instead of 9. For cell 7 it would
    // be at 56, 92.
    EXPECT_EQ(prize_y, 42 * (target % 5) + 8);
}

}  // namespace
}  // namespace control_events_test
