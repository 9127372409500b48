// Items used as a player uses them: the sample client enters the world against the scripted
// servers (SDL offscreen, GL on Mesa, loopback) with two usable items in the bag and a weapon worn.
// A right click on the first sends the use, a second within the second is held back; the second
// item, a timed one, shows the progress bar with its name and asks the server only when the bar
// has run out; a run cancelled on the bar asks nothing; the character window shows the worn weapon
// and the server's slot answer draws the bag's new item.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/stext.h"

namespace item_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

// Plays one whole session as a chain of phases inside the callback given to WorldSession::Run.
// Each phase waits for a time counted from `since`, makes one input or reading, and hands over
// through `next`. The callback asserts nothing: it leaves flags, the caption and a failure text,
// which are checked once the run has ended, together with the frames the servers received. The
// helpers turn bag cells into mouse clicks and build the message bodies sent to the client or
// expected from it. The item table is global, so its three records are cleared before the results
// are checked.
constexpr int kCell = 47;
constexpr int kRightButton = 3;
constexpr uint16_t kHerb = 1;
constexpr uint16_t kTonic = 2;
constexpr uint16_t kSword = 3;

// Cells count row by row, five to a row, and the integer halving gives 23. Cell 7 is column 2 of
// row 1, so its centre lies 117 right of and 70 below the grid's corner.
void CellCentre(SControl* pGrid, int nCell, int* x, int* y) {
    pGrid->GetAbsolutePosition(x, y);
    *x += (nCell % 5) * kCell + kCell / 2;
    *y += (nCell / 5) * kCell + kCell / 2;
}

void RightClick(SControl* pGrid, int nCell) {
    int x = 0, y = 0;
    CellCentre(pGrid, nCell, &x, &y);
    input::Move(x, y);
    input::Button(x, y, true, kRightButton);
    input::Button(x, y, false, kRightButton);
}

// The slot goes in as 16 bits and the container as one byte, and all bytes not set here stay zero.
std::vector<uint8_t> SlotMessage(int nContainer, int nSlot, uint16_t wItemId) {
    std::vector<uint8_t> body(24, 0);
    body[1] = static_cast<uint8_t>(nContainer);
    const auto slot = static_cast<int16_t>(nSlot);
    std::memcpy(body.data() + 2, &slot, sizeof(slot));
    std::memcpy(body.data() + 4, &wItemId, sizeof(wItemId));
    body[18] = 100;
    return body;
}

// The result points into `frames`, so the caller must keep that vector alive and unchanged;
// passing a temporary would leave the pointers dangling.
std::vector<const test_support::PeerFrame*> OfType(const std::vector<test_support::PeerFrame>& frames,
                                                   uint16_t wType) {
    std::vector<const test_support::PeerFrame*> found;
    for (const test_support::PeerFrame& frame : frames)
        if (frame.type == wType) found.push_back(&frame);
    return found;
}

// Only one byte of the slot is written, so this holds for slots up to 255.
std::vector<uint8_t> UseBody(int nSlot) {
    std::vector<uint8_t> body(12, 0);
    body[0] = 1;
    body[4] = static_cast<uint8_t>(nSlot);
    return body;
}

// Four right clicks are made and two requests may come of them: the second click on slot 2 falls
// inside the one-second spacing, and the second run of slot 3 is cancelled about 400 ms after its
// click.
TEST(ItemUseSession, ItemsAreUsedTimedAndCancelledAsThePlayerAsksAndTheSlotAnswersRedraw) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The sample's head-up display with the bar's cancel control a button and the character window
    // with its weapon place.
    using K = test_support::FieldControlKind;
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    for (test_support::FieldLayoutEntry& entry : hud)
        if (entry.id == 8342) entry.kind = K::kButton;
    hud.push_back({8449, 0, K::kPanel, {600, 300, 200, 120}, 0xC0202830, 5});
    hud.push_back({8712, 8449, K::kGrid, {10, 10, 47, 47}, 0, -1, 1, 1});
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));
    // One set of fields serves all three items: push_back and the assignment copy it, so only the
    // id has to change in between.
    test_support::ItemFields item;
    item.durability = item.max_durability = 100;
    item.id = kHerb;
    session.record.bag.push_back({2, item});
    item.id = kTonic;
    session.record.bag.push_back({3, item});
    item.id = kSword;
    session.record.equipment[6] = item;
    enum {
        kSettle,
        kUsed,
        kHeldBack,
        kTimed,
        kTimedDone,
        kSecondRun,
        kCancelled,
        kTakenOff,
        kAnswered,
        kDone
    } phase = kSettle;
    DWORD since = 0;
    DWORD timed_start = 0;
    std::string failure, caption;
    // All start as false, so a phase that is never reached fails its expectation.
    bool bar_shown = false, cancel_seen = false, bar_hidden_after_cancel = false, bag_drawn = false,
         place_filled = false;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // The signed difference of the two tick values stays right when the tick counter wraps.
        const auto elapsed = static_cast<int32_t>(now - since);
        // The parameter is `auto` because the phase enum has no name. Setting `since` here makes
        // every wait count from the step before it.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* page = world.ControlById(29588);
        switch (phase) {
            case kSettle: {
                // Waits at least 2.5 seconds and until the character stands in a drawn world.
                // After a minute it returns false, so a world that never comes up ends the run.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // The casts also catch a missing page, since a dynamic_cast of null gives null.
                // Later phases use these windows without checking them again.
                if (world.m_pInventoryWnd == nullptr || dynamic_cast<SGridBox*>(page) == nullptr ||
                    world.m_pProgressWnd == nullptr || world.m_pCharacterWnd == nullptr) {
                    failure = "the layout lacks the bag, the progress bar or the character window";
                    return false;
                }
                ItemRecord& herb = g_ItemList[kHerb];
                herb.sKind = 500;
                herb.sStackKind = 1;
                std::snprintf(herb.szName, sizeof(herb.szName), "Herb");
                ItemRecord& tonic = g_ItemList[kTonic];
                tonic.sKind = 705;
                tonic.sStackKind = 1;
                // For kind 705 this field makes the use a timed action instead of an immediate
                // request.
                tonic.nField448 = 1;
                std::snprintf(tonic.szName, sizeof(tonic.szName), "Tonic");
                g_ItemList[kSword].sKind = 1001;
                world.m_pInventoryWnd->Show(1);
                page->Show(1);
                // The grid is refreshed after the records are filled in, so the click finds cells
                // built from them.
                world.RefreshInventoryGrid();
                RightClick(page, 2);
                next(kUsed);
                return true;
            }
            case kUsed:
                // 300 ms after the first use is well within the second, so this click must send
                // nothing.
                if (elapsed < 300) return true;
                RightClick(page, 2);
                next(kHeldBack);
                return true;
            case kHeldBack:
                // With the 300 ms before it this makes 1.5 seconds since the herb was used, so the
                // spacing no longer holds back the tonic.
                if (elapsed < 1200) return true;
                RightClick(page, 3);
                timed_start = now;
                next(kTimed);
                return true;
            case kTimed:
                if (elapsed < 300) return true;
                // Tried again on each call until the bar has been seen, so a bar that appears late
                // still counts.
                if (!bar_shown) {
                    bar_shown = world.m_pProgressWnd->m_bVisible != 0;
                    if (auto* line = dynamic_cast<SText*>(world.ControlById(8338))) caption = line->GetText();
                }
                // Leaves the three-second bar time to run out and send its request before the next
                // click.
                if (elapsed < 3600) return true;
                next(kTimedDone);
                return true;
            case kTimedDone:
                if (elapsed < 800) return true;
                RightClick(page, 3);
                next(kSecondRun);
                return true;
            case kSecondRun: {
                if (elapsed < 400) return true;
                // The bar's cancel control, as the player clicks it.
                SControl* cancel = world.ControlById(8342);
                if (cancel == nullptr) {
                    failure = "no cancel control";
                    return false;
                }
                int x = 0, y = 0;
                cancel->GetAbsolutePosition(&x, &y);
                input::Click(x + cancel->m_sW / 2, y + cancel->m_sH / 2);
                next(kCancelled);
                return true;
            }
            case kCancelled: {
                if (elapsed < 300) return true;
                // Read just once, soon after the click. A later reading would also find the bar
                // hidden if it had simply run to its end.
                if (!cancel_seen) {
                    cancel_seen = true;
                    bar_hidden_after_cancel = world.m_pProgressWnd->m_bVisible == 0;
                }
                // Longer than a whole bar, so a run that was not really cancelled would have sent
                // its request by now and be counted at the end.
                if (elapsed < 3800) return true;
                world.m_pCharacterWnd->Show(1);
                world.RefreshEquipmentSlots();
                next(kTakenOff);
                return true;
            }
            case kTakenOff: {
                if (elapsed < 600) return true;
                auto* weapon = dynamic_cast<SGridBox*>(world.ControlById(8712));
                place_filled = weapon != nullptr && weapon->GetIconAt(0, 0) != nullptr;
                // The bag was given items in slots 2 and 3 only, so an icon at the first cell has
                // to come from this answer.
                session.SendToClient(0x3C0E, SlotMessage(1, 0, kSword));
                next(kAnswered);
                return true;
            }
            case kAnswered: {
                if (elapsed < 600) return true;
                auto* grid = dynamic_cast<SGridBox*>(page);
                bag_drawn = grid != nullptr && grid->GetIconAt(0, 0) != nullptr;
                next(kDone);
                return true;
            }
            case kDone:
                return false;
        }
        return false;
    });
    // Cleared before the assertions, because a failing ASSERT leaves the function at once and
    // would leave the records to later tests.
    for (uint16_t id : {kHerb, kTonic, kSword}) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(bar_shown);
    EXPECT_EQ(caption, "Tonic");
    EXPECT_TRUE(bar_hidden_after_cancel);
    EXPECT_TRUE(bag_drawn);
    EXPECT_TRUE(place_filled);

    const std::vector<test_support::PeerFrame> received = session.Received();
    const auto uses = OfType(received, 0x301D);
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(uses.size(), 2u) << "one herb, one tonic after its bar; nothing held back or cancelled";
    EXPECT_EQ(uses[0]->Body(), UseBody(2));
    EXPECT_EQ(uses[1]->Body(), UseBody(3));
    EXPECT_GE(static_cast<int32_t>(uses[1]->time_stamp - timed_start), 3000);
}

}  // namespace
}  // namespace item_test
