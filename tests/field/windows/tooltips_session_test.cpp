// Item tooltips in the sample client as a player meets them: the client's real start-up and main
// loop (SDL offscreen window, GL on Mesa) enter the world against the scripted servers, which put a
// helm on the own character and a second helm and a ring into the bag. With the mouse over the bag
// helm its tooltip is drawn beside the cursor with the worn helm's tooltip to its left; over the
// ring only its own; moved off every icon, nothing the next frame. An NPC shop's cell shows the
// shop's item, not the worn item of the slot with that number.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/character_record.h"
#include "data/item_record.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "support/sdl_input.h"
#include "support/world_session.h"
#include "support/writers/table_writers.h"
#include "support/writers/world_message_writers.h"
#include "ui/item_rows.h"
#include "ui/scontrol_container.h"
#include "ui/scursor.h"
#include "ui/sgrid_box.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/tooltip_panels.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;

// Item ids double as row numbers in the table WriteItems builds, so a new one must stay below
// kItemRecordCount.
constexpr uint16_t kNewHelm = 1201;
constexpr uint16_t kOldHelm = 1202;
constexpr uint16_t kRing = 700;
// Equipment slot, item kind and mask bit of the helms at once, and in the shop test also the
// number of the shop entry. That last overlap is the point of the shop test: a lookup by number
// alone would find the worn helm.
constexpr int kHelmSlot = 5;
// Where the test's bag grid stands, and its cell size.
constexpr int kGridX = 400;
constexpr int kGridY = 300;
constexpr int kCell = 40;
// The shop grid covers x 60 to 259, clear of the bag grid's place at 400.
constexpr int kShopX = 60;

// Builds a complete item table, zero except for three rows, and puts it in the program folder.
// Both tests call it before Run, so the client finds the file when it starts up.
void WriteItems(const test_support::TempProgramFolder& folder) {
    std::vector<uint8_t> items(sizeof(ItemRecord) * kItemRecordCount, 0);
    auto put = [&](uint16_t id, const char* name, int kind, int mask) {
        ItemRecord record{};
        // The record starts zeroed and at most size - 1 bytes are copied, so the name stays
        // terminated whatever its length.
        std::strncpy(record.szName, name, sizeof(record.szName) - 1);
        record.byGrade = 2;  // green names
        record.sKind = static_cast<int16_t>(kind);
        record.nSlotMask = mask;
        std::memcpy(items.data() + sizeof(ItemRecord) * id, &record, sizeof(record));
    };
    // Both helms get mask 1 << 5 = 32, the body slot they share. The ring below gets mask 0, which
    // fits no slot and so leaves nothing to compare it with.
    put(kNewHelm, "New Helm", kHelmSlot, 1 << kHelmSlot);
    put(kOldHelm, "Old Helm", kHelmSlot, 1 << kHelmSlot);
    put(kRing, "Ring", 30, 0);
    folder.Write("ItemList6.bin", test_support::ItemListFile(items));
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A missing or hidden panel yields an empty rectangle. Width 0 therefore means "not shown" to the
// checks, and GreenPixels counts nothing in it.
Rect RectOf(const SPanel* panel) {
    if (panel == nullptr || panel->m_bVisible != 1) return {};
    return {panel->m_sX, panel->m_sY, panel->m_sW, panel->m_sH};
}

// Plainly green pixels (the names' grade colour) of the interface drawn now, inside `r`.
int GreenPixels(const test_support::TargetImage& frame, const Rect& r) {
    // The width test must come first, because the height below is found by dividing by it.
    if (frame.width == 0 || r.w <= 0) return 0;
    const int height = static_cast<int>(frame.pixels.size()) / frame.width;
    int green = 0;
    // The loops are clipped to the frame, so a panel that reaches over a screen edge never reads
    // outside the pixel array.
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, height); ++y) {
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, frame.width); ++x) {
            const uint32_t c = frame.pixels[static_cast<size_t>(y) * frame.width + x];
            const int red = static_cast<int>((c >> 16) & 0xFF), g = static_cast<int>((c >> 8) & 0xFF),
                      b = static_cast<int>(c & 0xFF);
            // Green must exceed both other channels by more than 60. A colour like 0x44DB2B gives
            // 219 - 68 = 151 and counts; white and grey give 0 and do not.
            if (g - std::max(red, b) > 60) ++green;
        }
    }
    return green;
}

// The callback is a small state machine run from the client's main loop: true keeps the loop
// going, false ends it. It only records what it sees in `seen`. The checks follow after the loop,
// since gtest's ASSERT macros cannot be used in a lambda that returns a value.
TEST(TooltipSession, HoveredBagItemsShowTheirTooltipsAtTheCursorAndTheWornItemBeside) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteItems(session.Folder());
    test_support::ScriptedGameServer& game = session.Game();

    enum { kSettle, kItems, kHelm, kRingHover, kOff, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    // The -1 defaults mark a value that was never measured, which keeps it apart from a real 0
    // such as a hidden panel.
    struct Seen {
        Rect main, compare;
        int cursor_x = -1, cursor_y = -1;
        int helm_green = -1, compare_green = -1, ring_compare_shown = -1, off_green = -1;
        int off_shown = -1;
    } seen;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        // Zero means the clock has not started, so the first call sets it and the settle time
        // counts from entering the world.
        if (since == 0) since = now;
        // The unsigned difference stays right when the tick counter wraps between `since` and
        // `now`.
        const auto elapsed = static_cast<int32_t>(now - since);
        // Each change of phase restarts the clock, so the waits and limits below count from the
        // start of their own phase.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        // Meant for phases that poll: it returns true until 20000 ticks have passed in the phase,
        // then stores the reason and ends the run.
        auto give_up = [&](const char* why) {
            if (elapsed <= 20000) return true;
            failure = why;
            return false;
        };
        CharacterRecord& own = g_pObjectManager->m_CharacterRecord;
        switch (phase) {
            case kSettle:
                // Nothing is sent until the own character exists, rendering is on and 2500 ticks
                // have passed. Without that the run ends at 60000 ticks.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // Container 0 lands in the character's Equip array and container 1 in its Bag, as
                // the next phase checks.
                game.Send(test_support::ItemSlotMessage(
                    {.container = 0,
                     .slot = kHelmSlot,
                     .item = {.id = kOldHelm, .durability = 9, .max_durability = 9}}));
                game.Send(
                    test_support::ItemSlotMessage({.container = 1, .slot = 0, .item = {.id = kNewHelm}}));
                game.Send(test_support::ItemSlotMessage({.container = 1, .slot = 1, .item = {.id = kRing}}));
                next(kItems);
                return true;
            case kItems: {
                // The messages take effect in later turns of the loop. The grids are built only
                // when all three items are in place, because their icons are made from these
                // arrays.
                if (own.Bag[0].wItemId != kNewHelm || own.Bag[1].wItemId != kRing ||
                    own.Equip[kHelmSlot].wItemId != kOldHelm)
                    return give_up("the items never arrived");
                // A bag grid of two cells, and the equipment slot's grid the compare panel reads.
                auto* bag = new SGridBox(2, 1, kGridX, kGridY, 2 * kCell, kCell);
                bag->m_nId = 29588;
                bag->m_nCellSize = kCell;
                // Cell 0 covers x 400 to 439 and holds the helm; cell 1 covers 440 to 479 and
                // holds the ring.
                for (int slot = 0; slot < 2; ++slot)
                    bag->AddIcon(new SListBoxIconItem(own.Bag, slot, kContainerBag, 0xFFFFFFFF, 0xFFFFFFFF, 0,
                                                      0, 32, 32, -1));
                auto* worn = new SGridBox(1, 1, 0, 0, kCell, kCell);
                // The equipment grids are numbered by slot from 8706, so slot 5 is 8711.
                worn->m_nId = 8706 + kHelmSlot;
                worn->AddIcon(new SListBoxIconItem(own.Equip, kHelmSlot, kContainerEquipment, 0xFFFFFFFF,
                                                   0xFFFFFFFF, 0, 0, 32, 32, -1));
                // The grid is hidden, so the test also shows that the comparison works while the
                // equipment cell itself is not on screen.
                worn->Show(0);
                world.m_pControlContainer->AddControl(bag);
                world.m_pControlContainer->AddControl(worn);
                // The middle of the first cell: 400 + 20, 300 + 20.
                test_support::sdl_input::Move(kGridX + kCell / 2, kGridY + kCell / 2);
                next(kHelm);
                return true;
            }
            case kHelm: {
                // Leaves the main loop time to take in the mouse move and run some frames before
                // anything is read.
                if (elapsed < 300) return true;
                const test_support::TargetImage frame = test_support::DrawInterfaceNow(world);
                // The position is taken from the client's own cursor and not from the coordinates
                // sent, so the offset checks compare two values of the same frame.
                seen.cursor_x = g_pCursor != nullptr ? g_pCursor->m_sX : -1;
                seen.cursor_y = g_pCursor != nullptr ? g_pCursor->m_sY : -1;
                seen.main = RectOf(g_Tooltip.pPanel);
                seen.compare = RectOf(g_CompareTooltip.pPanel);
                seen.helm_green = GreenPixels(frame, seen.main);
                seen.compare_green = GreenPixels(frame, seen.compare);
                // The middle of the second cell: 400 + 40 + 20 = 460, 320.
                test_support::sdl_input::Move(kGridX + kCell + kCell / 2, kGridY + kCell / 2);
                next(kRingHover);
                return true;
            }
            case kRingHover:
                if (elapsed < 300) return true;
                // The image is not needed here; the draw makes sure the flag below is read after a
                // frame with the mouse over the ring.
                test_support::DrawInterfaceNow(world);
                seen.ring_compare_shown =
                    g_CompareTooltip.pPanel != nullptr ? g_CompareTooltip.pPanel->m_bVisible : -1;
                // 200, 150 lies outside both cells.
                test_support::sdl_input::Move(kGridX - 200, kGridY - 150);
                next(kOff);
                return true;
            case kOff: {
                if (elapsed < 300) return true;
                const test_support::TargetImage frame = test_support::DrawInterfaceNow(world);
                seen.off_shown = g_bTooltipShown;
                // Counts in the rectangle the helm's tooltip had, kept from the earlier phase,
                // since the panel is expected to be hidden by now.
                seen.off_green = GreenPixels(frame, seen.main);
                next(kDone);
                return false;
            }
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    // Comes before the measurements, which still hold their defaults if a phase gave up.
    ASSERT_EQ(failure, "");
    // The panel stands 24 right of and 10 below the cursor: with the cursor at 420, 320 it is at
    // 444, 330.
    EXPECT_EQ(seen.main.x, seen.cursor_x + 24);
    EXPECT_EQ(seen.main.y, seen.cursor_y + 10);
    EXPECT_GT(seen.helm_green, 10) << "the helm's green name in its tooltip";
    // Must hold before the next check, which would mean nothing for an empty rectangle.
    ASSERT_GT(seen.compare.w, 0) << "the worn helm's tooltip is shown";
    EXPECT_EQ(seen.compare.x + seen.compare.w + 10, seen.main.x) << "to the left, 10 pixels apart";
    EXPECT_GT(seen.compare_green, 10);
    // 0 is a panel that exists and is hidden; -1 would mean there was no panel at all.
    EXPECT_EQ(seen.ring_compare_shown, 0) << "a ring is worn in no body slot";
    EXPECT_EQ(seen.off_shown, 0);
    EXPECT_LT(seen.off_green, 5) << "moved off, the tooltip is gone";
    // gtest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

// Sets entry 5 of the shop to the ring while equipment slot 5 holds the old helm, so the title
// tells which array the tooltip read. It uses the same phase scheme as the test above.
TEST(TooltipSession, AHoveredShopCellShowsTheShopsItem) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    WriteItems(session.Folder());
    test_support::ScriptedGameServer& game = session.Game();

    enum { kSettle, kWorn, kShop, kHover, kDone } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    Rect shown;
    std::string title;
    int green = -1, cursor_x = -1, cursor_y = -1;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        auto give_up = [&](const char* why) {
            if (elapsed <= 20000) return true;
            failure = why;
            return false;
        };
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                game.Send(test_support::ItemSlotMessage(
                    {.container = 0, .slot = kHelmSlot, .item = {.id = kOldHelm}}));
                next(kWorn);
                return true;
            case kWorn: {
                if (g_pObjectManager->m_CharacterRecord.Equip[kHelmSlot].wItemId != kOldHelm)
                    return give_up("the worn helm never arrived");
                // The shop grid the NPC menu fills: entry 5 is its first cell of the second row. It
                // stands left of the middle of the screen, where the inventory the shop opens is.
                auto* grid = new SGridBox(5, 2, kShopX, kGridY, 5 * kCell, 2 * kCell);
                grid->m_nId = 29599;
                grid->m_nCellSize = kCell;
                // The grid has to be in place before the menu message goes out, because opening
                // the shop is what fills it.
                world.m_pControlContainer->AddControl(grid);
                // The other 39 entries stay 0, so the ring is the only item on offer.
                std::array<int16_t, 40> entries{};
                entries[kHelmSlot] = kRing;
                game.Send(test_support::NpcMenuMessage(2100, 12, entries));
                next(kShop);
                return true;
            }
            case kShop:
                // The scene's list proves the message was handled; only then is the mouse moved.
                if (world.m_NpcItemList[kHelmSlot].wItemId != kRing) return give_up("the shop never opened");
                // With five cells to a row, entry 5 is column 0 of row 1, so the mouse goes to 60
                // + 20 = 80, 300 + 40 + 20 = 360.
                test_support::sdl_input::Move(kShopX + kCell / 2, kGridY + kCell + kCell / 2);
                next(kHover);
                return true;
            case kHover: {
                if (elapsed < 300) return true;
                const test_support::TargetImage frame = test_support::DrawInterfaceNow(world);
                cursor_x = g_pCursor != nullptr ? g_pCursor->m_sX : -1;
                cursor_y = g_pCursor != nullptr ? g_pCursor->m_sY : -1;
                shown = RectOf(g_Tooltip.pPanel);
                green = GreenPixels(frame, shown);
                // The text is copied for the check after the loop. Without a first line it stays
                // empty and cannot pass for "Ring".
                if (g_Tooltip.pLines[0] != nullptr) title = g_Tooltip.pLines[0]->GetText();
                next(kDone);
                return false;
            }
            case kDone:
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_EQ(title, "Ring") << "the shop's item, not the worn helm of slot 5";
    EXPECT_EQ(shown.x, cursor_x + 24);
    EXPECT_EQ(shown.y, cursor_y + 10);
    // The ring has grade 2 like the helms, so its name is drawn in the same green.
    EXPECT_GT(green, 10) << "the ring's green name is drawn";
    EXPECT_TRUE(game.CatalogueFlags().empty()) << game.CatalogueFlags().front();
}

}  // namespace
}  // namespace field_windows_test
