// Item processing and option changes as a player meets them: the sample client enters the world
// against the scripted servers (SDL offscreen, GL on Mesa, loopback). The server opens the
// processing window in its reinforce mode; a base and a material dragged from the bag show the
// cost, and the confirmation's OK sends the request. A material used from the bag opens the first
// option-change panel; an item dragged onto it and started is sent after the 3000 ms bar, and the
// server's result shows the option's new value doubled.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "data/refining_records.h"
#include "data/text_tables.h"
#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/sbutton.h"
#include "ui/smessage_box.h"
#include "ui/stext.h"

namespace item_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;
using K = test_support::FieldControlKind;

// Cell size in pixels, the same 47 that Layout gives its one-cell grids.
constexpr int kCell = 47;
constexpr uint16_t kBase = 1;
constexpr uint16_t kStone = 2;
constexpr uint16_t kBlade = 3;
constexpr uint16_t kScroll = 4;

void Centre(SControl* pControl, int* x, int* y) {
    pControl->GetAbsolutePosition(x, y);
    *x += pControl->m_sW / 2;
    *y += pControl->m_sH / 2;
}

// Cells are numbered row by row, five to a row. Cell 7 is column 2, row 1, so its centre lies 2 *
// 47 + 23 = 117 right and 47 + 23 = 70 down from the grid's corner.
void CellCentre(SControl* pGrid, int nCell, int* x, int* y) {
    pGrid->GetAbsolutePosition(x, y);
    *x += (nCell % 5) * kCell + kCell / 2;
    *y += (nCell / 5) * kCell + kCell / 2;
}

// Moves to the cell before pressing and to the target before releasing, so the client sees the
// pointer over the right control at both moments.
void DragCell(SControl* pPage, int nCell, SControl* pTarget) {
    int x = 0, y = 0;
    CellCentre(pPage, nCell, &x, &y);
    input::Move(x, y);
    input::Button(x, y, true);
    Centre(pTarget, &x, &y);
    input::Move(x, y);
    input::Button(x, y, false);
}

void Click(SControl* pControl, int nButton = 1) {
    int x = 0, y = 0;
    Centre(pControl, &x, &y);
    input::Move(x, y);
    input::Button(x, y, true, nButton);
    input::Button(x, y, false, nButton);
}

// Button 3 is SDL's right button; Click cannot serve here because it aims at the centre of the
// whole control, not at a cell.
void RightClickCell(SControl* pPage, int nCell) {
    int x = 0, y = 0;
    CellCentre(pPage, nCell, &x, &y);
    input::Move(x, y);
    input::Button(x, y, true, 3);
    input::Button(x, y, false, 3);
}

// Lays the values out as consecutive 32-bit integers and leaves the rest of nSize zero. The copy
// does not check the size, so nSize must be at least four times the number of values.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values, size_t nSize) {
    std::vector<uint8_t> body(nSize, 0);
    size_t at = 0;
    for (int32_t v : values) {
        std::memcpy(body.data() + at, &v, sizeof(v));
        at += sizeof(v);
    }
    return body;
}

// The results point into frames, so that vector must outlive them; the test keeps the received
// frames in a named local for this reason.
std::vector<const test_support::PeerFrame*> OfType(const std::vector<test_support::PeerFrame>& frames,
                                                   uint16_t wType) {
    std::vector<const test_support::PeerFrame*> found;
    for (const test_support::PeerFrame& frame : frames)
        if (frame.type == wType) found.push_back(&frame);
    return found;
}

// The processing window in its reinforce mode and the first option-change panel, with just the
// controls the player meets.
std::vector<test_support::FieldLayoutEntry> Layout() {
    // Starts from the sample HUD, which the test relies on for the bag, and appends the two
    // windows. Their rectangles stay apart, x 40 to 290 and 775 to 1015, so neither covers the
    // other's drop targets.
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    const uint32_t white = 5;
    hud.push_back({13057, 0, K::kPanel, {40, 100, 250, 260}, 0xC0202830, static_cast<int32_t>(white)});
    hud.push_back({13058, 13057, K::kText, {4, 4, 200, 16}});
    hud.push_back({13073, 13057, K::kPanel, {0, 20, 250, 10}});
    const int32_t grids[4] = {13079, 13080, 13081, 13090};
    // Steps of 58 leave 11 pixels between the 47-pixel grids; the last one ends at 10 + 174 + 47 =
    // 231, inside the 250-pixel panel.
    for (int k = 0; k < 4; ++k)
        hud.push_back({grids[k], 13057, K::kGrid, {10 + 58 * k, 40, 47, 47}, 0, -1, 1, 1});
    hud.push_back({13087, 13057, K::kText, {10, 100, 200, 16}});
    hud.push_back({13089, 13057, K::kText, {10, 120, 200, 16}});
    hud.push_back({13085, 13057, K::kButton, {10, 150, 60, 20}, 0xFF606060, static_cast<int32_t>(white)});
    hud.push_back({13066, 13057, K::kPanel, {80, 150, 60, 20}});
    hud.push_back({13062, 13057, K::kPanel, {10, 180, 100, 8}});
    hud.push_back({26501, 0, K::kPanel, {775, 100, 240, 300}, 0xC0202830, static_cast<int32_t>(white)});
    // Three rows, 20 pixels apart, one for each option of an item. The text at 26511 belongs to
    // option 0 and is the one the test reads at the end.
    for (int i = 0; i < 3; ++i) {
        hud.push_back({26506 + i, 26501, K::kText, {10, 10 + 20 * i, 200, 16}});
        hud.push_back({26511 + i, 26501, K::kText, {10, 70 + 20 * i, 200, 16}});
        hud.push_back({26519 + i, 26501, K::kPanel, {220, 10 + 20 * i, 10, 10}});
        hud.push_back({26522 + i, 26501, K::kPanel, {235, 10 + 20 * i, 10, 10}});
    }
    hud.push_back({26509, 26501, K::kGrid, {10, 140, 47, 47}, 0, -1, 1, 1});
    hud.push_back({26515, 26501, K::kPanel, {70, 140, 20, 20}});
    hud.push_back({26516, 26501, K::kText, {10, 200, 200, 16}});
    hud.push_back({26517, 26501, K::kText, {10, 220, 200, 16}});
    hud.push_back({26514, 26501, K::kButton, {10, 250, 60, 20}, 0xFF606060, static_cast<int32_t>(white)});
    return hud;
}

// The whole run is a small state machine inside the callback given to Run. A phase waits for its
// delay, reads what the previous input brought about, sends the next input and moves on, because
// the client handles input and packets only between callbacks.
TEST(ItemProcessingSession, AReinforceAndAnOptionChangeReachThePeerAndItsResultShows) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // Has to be written before Run, so that the client finds this layout when it loads the scene.
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(Layout()));
    test_support::ItemFields item;
    item.durability = item.max_durability = 100;
    item.id = kBase;
    // Bag slots: 0 the base, 1 and 2 one stone each, 3 the blade, 4 the scroll. Two stones are
    // needed because the reinforce row set below asks for two units.
    session.record.bag.push_back({0, item});
    item.id = kStone;
    session.record.bag.push_back({1, item});
    session.record.bag.push_back({2, item});
    item.id = kBlade;
    // Only option id 7 gets a description later, so the result text can be checked for option 0
    // alone, whose value is 5.
    item.options = {7, 8, 9};
    item.values = {5, 3, 2};
    session.record.bag.push_back({3, item});
    // Cleared so that the scroll does not inherit the blade's options and values.
    item = {};
    item.id = kScroll;
    item.durability = item.max_durability = 1;
    session.record.bag.push_back({4, item});
    enum {
        kSettle,
        kOpened,
        kPlaced,
        kAsked,
        kSent,
        kPanel,
        kLoaded,
        kStarted,
        kResult,
        kDone
    } phase = kSettle;
    DWORD since = 0;
    DWORD started = 0;
    std::string failure, cost, result;
    bool window_shown = false, panel_shown = false;
    // Returning true keeps the session running and false ends it. Failures are stored in failure
    // instead of being asserted here, so the cleanup after Run still happens.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // The unsigned difference stays right even if the tick counter wraps.
        const auto elapsed = static_cast<int32_t>(now - since);
        // Restarts the delay along with the phase change, so elapsed always counts from the
        // current phase's start.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* page = world.ControlById(29588);
        switch (phase) {
            case kSettle: {
                // Waits at least 2.5 seconds, and until the player's character exists and
                // rendering is on. After 60 seconds without them the session ends, and the checks
                // below fail because no phase was reached.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // The later phases use these controls without null checks, so a layout lacking one
                // must stop here.
                if (world.m_pInventoryWnd == nullptr || page == nullptr ||
                    world.ControlById(13057) == nullptr || world.m_pOptionChangePanel1 == nullptr ||
                    world.m_pProgressWnd == nullptr) {
                    failure = "the layout lacks the bag, the processing window, the panel or the bar";
                    return false;
                }
                // The client runs in this process, so the test writes the item records straight
                // into its tables, replacing whatever ids 1 to 4 held.
                ItemRecord& base = g_ItemList[kBase];
                base.sKind = 1;
                base.nSlotMask = 8;
                base.nLevel = 10;
                g_ItemList[kStone].sKind = 61;
                ItemRecord& blade = g_ItemList[kBlade];
                blade.sKind = 1;
                blade.nSlotMask = 64;
                ItemRecord& scroll = g_ItemList[kScroll];
                scroll.sKind = 727;
                scroll.sStackKind = 1;
                scroll.nLevel = 17;
                // Row 9 goes with the base's level 10. It asks for two units and costs 5000, which
                // the window shows as "5,000".
                g_ReinforceAW[0][9].nField0 = 2;
                g_ReinforceAW[0][9].nField4 = 5000;
                // The doubled percent sign leaves "Power %d" in the table, a format the client
                // later fills with the option's value.
                std::snprintf(g_szEffectDesc[7], sizeof(g_szEffectDesc[7]), "Power %%d");
                world.m_pInventoryWnd->Show(1);
                page->Show(1);
                world.RefreshInventoryGrid();
                session.SendToClient(0x3010, Ints({5}, 4));
                next(kOpened);
                return true;
            }
            case kOpened:
                if (elapsed < 600) return true;
                window_shown = world.IsControlShown(13057);
                // Only the stone in slot 1 is dragged; the one in slot 2 makes up the second unit.
                DragCell(page, 0, world.ControlById(13079));
                DragCell(page, 1, world.ControlById(13080));
                next(kPlaced);
                return true;
            case kPlaced:
                if (elapsed < 600) return true;
                // The cost is read before the confirm button is clicked, while the window still
                // shows the placed items.
                if (auto* text = dynamic_cast<SText*>(world.ControlById(13087))) cost = text->GetText();
                Click(world.ControlById(13085));
                next(kAsked);
                return true;
            case kAsked:
                if (elapsed < 600) return true;
                if (world.m_pMessageBox == nullptr || world.m_pMessageBox->m_pYesButton == nullptr) {
                    failure = "no message box";
                    return false;
                }
                Click(world.m_pMessageBox->m_pYesButton);
                next(kSent);
                return true;
            case kSent:
                if (elapsed < 600) return true;
                // Closes the processing window before the scroll is used, so the panel check
                // starts from a screen without it.
                world.CloseItemServiceWindow();
                RightClickCell(page, 4);
                next(kPanel);
                return true;
            case kPanel:
                if (elapsed < 1200) return true;
                panel_shown = world.IsControlShown(26501);
                DragCell(page, 3, world.ControlById(26509));
                next(kLoaded);
                return true;
            case kLoaded:
                if (elapsed < 600) return true;
                Click(world.ControlById(26514));
                // Taken at the click on the start button, so the frame's time stamp can later be
                // measured against the 3000 ms bar.
                started = now;
                next(kStarted);
                return true;
            case kStarted:
                // The bar needs 3000 ms; the extra 800 leave time for the request to go out before
                // the result is sent.
                if (elapsed < 3800) return true;
                // Option 0 rose by 2: shown doubled, as is the value behind it.
                session.SendToClient(0x302E, Ints({17, kBlade, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 44));
                next(kResult);
                return true;
            case kResult:
                if (elapsed < 600) return true;
                if (auto* text = dynamic_cast<SText*>(world.ControlById(26511))) result = text->GetText();
                next(kDone);
                return true;
            case kDone:
                return false;
        }
        return false;
    });
    // Runs before the first ASSERT, which would return at once and leave the changed tables to
    // later tests.
    for (uint16_t id : {kBase, kStone, kBlade, kScroll}) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
    std::memset(g_ReinforceAW, 0, sizeof(g_ReinforceAW));
    std::memset(g_szEffectDesc[7], 0, sizeof(g_szEffectDesc[7]));
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(window_shown);
    EXPECT_EQ(cost, "5,000");
    EXPECT_TRUE(panel_shown);
    // The value 5 doubled is 10 and the rise of 2 doubled is 4.
    EXPECT_EQ(result, "Power 10 (+4)");

    const std::vector<test_support::PeerFrame> received = session.Received();
    // Both operations use the same packet type, so the frames are told apart by order: the
    // reinforce first, the option change second.
    const auto changes = OfType(received, 0x302D);
    ASSERT_EQ(changes.size(), 2u);
    // After the leading value come bag slots: base 0 and stone 1 here, blade 3 and scroll 4 in the
    // next frame. The final -1 marks a third slot that was not used.
    EXPECT_EQ(changes[0]->Body(), Ints({0, 0, 1, -1}, 16));
    EXPECT_EQ(changes[1]->Body(), Ints({17, 3, 4, -1}, 16));
    EXPECT_GE(static_cast<int32_t>(changes[1]->time_stamp - started), 3000);
}

}  // namespace
}  // namespace item_test
