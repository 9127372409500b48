// A combination as a player makes it: the sample client enters the world against the scripted
// servers (SDL offscreen, GL on Mesa, loopback). A combination item used from the bag opens the
// five-slot window; a bag item dragged onto its first grid is taken; OK and the request box's
// accept start the progress bar, and after 3000 ms of real frames the combination request reaches
// the server and the window hides.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/scontrol.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;
using K = test_support::FieldControlKind;

// Width and height of a cell in pixels. It matches the 47 by 47 grids that Layout places, and
// CellCentre steps by it, so the clicks on the bag land only while the bag page uses the same
// pitch.
constexpr int kCell = 47;
constexpr uint16_t kMaterial = 1;
constexpr uint16_t kCombiner = 2;

void Centre(SControl* pControl, int* x, int* y) {
    pControl->GetAbsolutePosition(x, y);
    *x += pControl->m_sW / 2;
    *y += pControl->m_sH / 2;
}

// Cells count row by row, five to a row. Cell 7 is column 2 of row 1, so its centre lies 2 * 47 +
// 23 = 117 right of the grid's corner and 47 + 23 = 70 below it.
void CellCentre(SControl* pGrid, int nCell, int* x, int* y) {
    pGrid->GetAbsolutePosition(x, y);
    *x += (nCell % 5) * kCell + kCell / 2;
    *y += (nCell / 5) * kCell + kCell / 2;
}

void Click(SControl* pControl, int nButton = 1) {
    int x = 0, y = 0;
    Centre(pControl, &x, &y);
    // The pointer is moved first, then pressed and released on one point, so the press and the
    // release meet the same control.
    input::Move(x, y);
    input::Button(x, y, true, nButton);
    input::Button(x, y, false, nButton);
}

void RightClickCell(SControl* pPage, int nCell) {
    int x = 0, y = 0;
    CellCentre(pPage, nCell, &x, &y);
    input::Move(x, y);
    // Button 3 is the right button in SDL's numbering.
    input::Button(x, y, true, 3);
    input::Button(x, y, false, 3);
}

void DragCell(SControl* pPage, int nCell, SControl* pTarget) {
    int x = 0, y = 0;
    CellCentre(pPage, nCell, &x, &y);
    input::Move(x, y);
    input::Button(x, y, true);
    Centre(pTarget, &x, &y);
    // The pointer moves while the button is still held, and the release comes only over the
    // target's centre; without the move between them it would be a plain click.
    input::Move(x, y);
    input::Button(x, y, false);
}

// The five-slot window and the first request box, with just the controls the player meets.
std::vector<test_support::FieldLayoutEntry> Layout() {
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    const int32_t white = 5;
    hud.push_back({28835, 0, K::kPanel, {100, 100, 280, 200}, 0xC0202830, white});
    hud.push_back({28847, 28835, K::kPanel, {10, 160, 150, 8}, 0xFF2080D0, white});
    // The five grids stand 52 pixels apart with consecutive ids from 28842. The last one ends at
    // 10 + 4 * 52 + 47 = 265, inside the panel's width of 280.
    for (int k = 0; k < 5; ++k)
        hud.push_back({28842 + k, 28835, K::kGrid, {10 + 52 * k, 60, 47, 47}, 0, -1, 1, 1});
    hud.push_back({28851, 28835, K::kText, {10, 10, 200, 16}});
    hud.push_back({28852, 28835, K::kText, {10, 30, 200, 16}});
    hud.push_back({28849, 28835, K::kButton, {10, 120, 60, 20}, 0xFF606060, white});
    hud.push_back({28850, 28835, K::kButton, {80, 120, 60, 20}, 0xFF606060, white});
    hud.push_back({18032, 0, K::kPanel, {0, 0, 300, 135}, 0xC0202830, white});
    hud.push_back({18033, 18032, K::kText, {10, 4, 280, 16}});
    hud.push_back({18041, 18032, K::kButton, {40, 100, 80, 20}, 0xFF606060, white});
    hud.push_back({18042, 18032, K::kButton, {180, 100, 80, 20}, 0xFF606060, white});
    return hud;
}

TEST(CombineSession, AUsedCombinerTakesADraggedItemAndItsRequestReachesThePeer) {
    // The whole test is a small state machine run from the frame callback: each phase waits, notes
    // what the last input did, gives the next input and moves on. The checks themselves wait until
    // Run has returned.
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The layout has to be written before Run, because the callback looks for its controls once
    // the world is up.
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(Layout()));
    test_support::ItemFields item;
    item.durability = item.max_durability = 10;
    item.id = kMaterial;
    // One item is filled once and pushed twice with another id: the material goes to bag slot 0
    // and the combiner to slot 1.
    session.record.bag.push_back({0, item});
    item.id = kCombiner;
    session.record.bag.push_back({1, item});
    enum { kSettle, kUsed, kPlaced, kAsked, kStarted, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    bool opened = false, taken = false, asked = false, hidden_early = false, hidden_after = false;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        // Zero means that no frame has been seen yet, so the first call starts the clock.
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        // Changing the phase restarts the clock, so each limit below counts from the previous
        // input and not from the start of the run.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* page = world.ControlById(29588);
        switch (phase) {
            case kSettle:
                // At least 2500 ms must pass, and the own character and rendering must be there.
                // Returning true keeps the frames coming; after 60000 ms the false return ends the
                // run with the flags still unset, and the checks at the end fail.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (world.m_pInventoryWnd == nullptr || page == nullptr ||
                    world.ControlById(28835) == nullptr || world.ControlById(18041) == nullptr) {
                    failure = "the layout lacks the bag, the combination window or the request box";
                    return false;
                }
                g_ItemList[kMaterial].sKind = 5;
                // Class 732 with level 1 is the pair that opens the five-slot window; level 2
                // would open the ten-slot one.
                g_ItemList[kCombiner].sKind = 732;
                g_ItemList[kCombiner].sStackKind = 1;
                g_ItemList[kCombiner].nLevel = 1;
                world.m_pInventoryWnd->Show(1);
                page->Show(1);
                // The grid is refreshed after the records are filled in and before the click, so
                // the bag is built with the new classes.
                world.RefreshInventoryGrid();
                RightClickCell(page, 1);
                next(kUsed);
                return true;
            case kUsed:
                // The 600 ms between inputs give the client real frames in which to handle the
                // last one.
                if (elapsed < 600) return true;
                opened = world.IsControlShown(28835) && world.m_nCombine5UsedSlot == 1;
                DragCell(page, 0, world.ControlById(28842));
                next(kPlaced);
                return true;
            case kPlaced:
                if (elapsed < 600) return true;
                // The window's slots hold bag slot numbers, so 0 means the material's slot and not
                // an empty grid; an empty one goes out as 0xFF.
                taken = world.m_nCombine5Slots[0] == 0;
                Click(world.ControlById(28849));
                next(kAsked);
                return true;
            case kAsked:
                if (elapsed < 600) return true;
                asked = world.IsControlShown(18032);
                Click(world.ControlById(18041));
                next(kStarted);
                return true;
            case kStarted:
                // Halfway through the 3000 ms the window must still be shown. Frames between 1501
                // and 1599 ms take this sample, and the last of them counts.
                if (elapsed > 1500 && elapsed < 1600) hidden_early = !world.IsControlShown(28835);
                // The progress takes 3000 ms, and 600 more leave time for the window to hide.
                if (elapsed < 3600) return true;
                hidden_after = !world.IsControlShown(28835);
                next(kDone);
                return true;
            case kDone:
                return false;
        }
        return false;
    });
    // The item table is global. It is cleared before the first assertion, since a failing ASSERT
    // returns at once and would leave these records to later tests.
    for (uint16_t id : {kMaterial, kCombiner}) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(opened);
    EXPECT_TRUE(taken);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(hidden_early);
    EXPECT_TRUE(hidden_after);

    std::vector<const test_support::PeerFrame*> requests;
    // The frames are kept in a named vector because the requests point into it.
    const std::vector<test_support::PeerFrame> received = session.Received();
    for (const test_support::PeerFrame& frame : received)
        if (frame.type == 0x3F2F) requests.push_back(&frame);
    ASSERT_EQ(requests.size(), 1u);
    // The body starts after the 12-byte head: four bytes of kind, the used slot, then five slot
    // bytes. Only the first grid was filled, so bytes 6 to 9 are 0xFF, and the last two stay zero.
    std::vector<uint8_t> body(12, 0);
    const int32_t kind = 1;
    std::memcpy(body.data(), &kind, sizeof(kind));
    body[4] = 1;  // the used combiner's bag slot
    body[5] = 0;  // the dragged item's bag slot
    for (int k = 6; k < 10; ++k) body[k] = 0xFF;
    EXPECT_EQ(requests[0]->Body(), body);
}

}  // namespace
}  // namespace field_windows_test
