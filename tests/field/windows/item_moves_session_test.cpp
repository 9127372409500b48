// An item moved as a player moves it: the sample client enters the world against the scripted
// servers (SDL offscreen, GL on Mesa, loopback) with an item in bag slot 2; the mouse drags it from
// cell 2 of the first bag page to cell 7, the server receives the move and answers with the two
// slot messages, the icon is drawn in cell 7, and Ctrl with a press on cell 7 links the item into
// the chat.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "support/gfx_devices.h"
#include "support/world_session.h"
#include "ui/sgrid_box.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;

// Plays one item move through a whole client session and then checks what the server received. A
// callback given the scene and the time steps through five phases: wait for the world, drag,
// answer as the server, draw, and link with Ctrl. Each phase waits for a time before it acts, so
// that input and messages can be handled in between. The callback only stores a failure text and a
// pixel count; the checks come after the run.
constexpr int kCell = 47;

// The centre of cell n of the grid on the screen.
void CellCentre(SControl* pGrid, int nCell, int* x, int* y) {
    // The position is the grid's top left corner, to which the cell's offset is added. Cell 7 of a
    // five-column page is column 2, row 1, so its centre lies 117 pixels right and 70 down.
    pGrid->GetAbsolutePosition(x, y);
    *x += (nCell % 5) * kCell + kCell / 2;
    *y += (nCell / 5) * kCell + kCell / 2;
}

int ChangedInCell(const test_support::TargetImage& before, const test_support::TargetImage& after,
                  SControl* pGrid, int nCell) {
    // Images that cannot be compared count as no change, which fails the caller's check. The width
    // test also keeps the division below from dividing by zero.
    if (before.pixels.size() != after.pixels.size() || before.width == 0) return 0;
    int x0 = 0, y0 = 0;
    pGrid->GetAbsolutePosition(&x0, &y0);
    x0 += (nCell % 5) * kCell;
    y0 += (nCell / 5) * kCell;
    const int height = static_cast<int>(before.pixels.size()) / before.width;
    int changed = 0;
    // Clamped to the image, so a cell partly off the screen is compared only where it shows.
    for (int y = std::max(y0, 0); y < std::min(y0 + kCell, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x0 + kCell, before.width); ++x) {
            const size_t i = static_cast<size_t>(y) * before.width + x;
            if (before.pixels[i] != after.pixels[i]) ++changed;
        }
    }
    return changed;
}

std::vector<uint8_t> SlotMessage(int nSlot, uint16_t wItemId) {
    // Offsets here count from the start of the body. An item id of 0 makes the message empty its
    // slot.
    std::vector<uint8_t> body(24, 0);
    body[1] = 1;  // the bag
    const auto slot = static_cast<int16_t>(nSlot);
    std::memcpy(body.data() + 2, &slot, sizeof(slot));
    std::memcpy(body.data() + 4, &wItemId, sizeof(wItemId));
    body[18] = 100;  // durability
    return body;
}

std::vector<const test_support::PeerFrame*> OfType(const std::vector<test_support::PeerFrame>& frames,
                                                   uint16_t wType) {
    // The pointers refer into frames, so the caller's vector must outlive the result.
    std::vector<const test_support::PeerFrame*> found;
    for (const test_support::PeerFrame& frame : frames)
        if (frame.type == wType) found.push_back(&frame);
    return found;
}

TEST(ItemMovesSession, ADraggedItemMovesOnTheServersWordAndCtrlLinksIt) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    test_support::ItemFields item;
    item.id = 1;
    item.durability = item.max_durability = 100;
    session.record.bag.push_back({2, item});
    enum { kSettle, kDragged, kAnswered, kDrawn, kLinked } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    test_support::TargetImage before, after;
    int icon_pixels = 0;
    // Returning true keeps the session running and false ends it.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        // Unsigned subtraction stays right when the clock wraps around.
        const auto elapsed = static_cast<int32_t>(now - since);
        // Restarting the clock here makes each phase's wait count from its own start.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* page = world.ControlById(29588);
        int x = 0, y = 0;
        switch (phase) {
            case kSettle: {
                // Waits at least 2.5 seconds and then for the own character and rendering, giving
                // up after 60 seconds.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (world.m_pInventoryWnd == nullptr || dynamic_cast<SGridBox*>(page) == nullptr) {
                    // An ASSERT cannot be used in a lambda that returns a value, so the reason is
                    // stored and checked after the run.
                    failure = std::string("no bag window or page grid: ") +
                              (world.m_pInventoryWnd == nullptr ? "window" : "") +
                              (page == nullptr ? " page" : " kind " + std::to_string(page->m_nKind));
                    return false;
                }
                world.m_pInventoryWnd->Show(1);
                page->Show(1);
                world.UpdateInventoryCounts(2, 0);
                // Taken before the mouse acts, while cell 7 is still empty, so that the later
                // image differs there by the icon.
                before = test_support::DrawInterfaceNow(world);
                CellCentre(page, 2, &x, &y);
                input::Move(x, y);
                input::Button(x, y, true);
                CellCentre(page, 7, &x, &y);
                input::Move(x, y);
                input::Button(x, y, false);
                next(kDragged);
                return true;
            }
            case kDragged:
                if (elapsed < 600) return true;
                // The slots change only when the server says so.
                session.SendToClient(0x3C0E, SlotMessage(7, 1));
                // The move takes two messages: slot 7 was filled above, and id 0 empties slot 2
                // here.
                session.SendToClient(0x3C0E, SlotMessage(2, 0));
                next(kAnswered);
                return true;
            case kAnswered:
                if (elapsed < 600) return true;
                after = test_support::DrawInterfaceNow(world);
                icon_pixels = ChangedInCell(before, after, page, 7);
                // Ctrl goes down one phase before the press, so the client has time to see it
                // held.
                input::Key(SDL_SCANCODE_LCTRL, true);
                next(kDrawn);
                return true;
            case kDrawn:
                if (elapsed < 200) return true;
                CellCentre(page, 7, &x, &y);
                input::Move(x, y);
                input::Button(x, y, true);
                input::Button(x, y, false);
                input::Key(SDL_SCANCODE_LCTRL, false);
                next(kLinked);
                return true;
            // Leaves time for the link to reach the server before the session ends.
            case kLinked:
                return elapsed < 600;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    // A cell has 47 * 47 = 2209 pixels; more than 20 changed ones rule out an undrawn icon.
    EXPECT_GT(icon_pixels, 20) << "the icon was drawn in cell 7";

    const std::vector<test_support::PeerFrame> received = session.Received();
    const auto moves = OfType(received, 0x340F);
    ASSERT_EQ(moves.size(), 1u) << "the server got no single move";
    // Four little-endian 16-bit words: to container 1, slot 7, from container 1, slot 2.
    EXPECT_EQ(moves[0]->Body(), std::vector<uint8_t>({1, 0, 7, 0, 1, 0, 2, 0}));
    const auto links = OfType(received, 0x202D);
    ASSERT_EQ(links.size(), 1u) << "the server got no item link";
    // plain includes the 12-byte header, so bytes 12 and 13 are the first of the body: the
    // container and the slot.
    EXPECT_EQ(links[0]->plain[12], 1);
    EXPECT_EQ(links[0]->plain[13], 7);
}

}  // namespace
}  // namespace field_windows_test
