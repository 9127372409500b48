// Buying and trading as a player does: the sample client enters the world against the scripted
// servers (SDL offscreen, GL on Mesa, loopback). The server's NPC window fills the shop grid; a
// click on a good and an amount typed into the dialog buy it. Another player asks for a trade, the
// request button's box accepts, the partner's offer opens the trade window, a bag click offers an
// item, the lock goes out and, two seconds after it, the final acceptance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/item_record.h"
#include "field/core/field_scene.h"
#include "support/sdl_input.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/world_message_writers.h"
#include "ui/sbutton.h"
#include "ui/sgrid_box.h"
#include "ui/smessage_box.h"

namespace item_test {
namespace {

using test_support::WorldSession;
namespace input = test_support::sdl_input;
using K = test_support::FieldControlKind;

// Width and height of a grid cell in pixels. The grids below are sized from it: five columns make
// 5 * 47 = 235 and eight rows 8 * 47 = 376, so a click computed from it lands inside the intended
// cell.
constexpr int kCell = 47;
constexpr uint16_t kGood = 5;
constexpr uint16_t kOffered = 6;
constexpr uint16_t kPartner = 300;
constexpr uint16_t kNpc = 2200;

// Cells are numbered row by row from the top left. Cell 3 of a five-column grid is column 3, row
// 0, so the click goes to x + 3 * 47 + 23 = x + 164 and y + 23. pGrid must not be null.
void ClickCell(SControl* pGrid, int nCell, int nColumns) {
    int x = 0, y = 0;
    pGrid->GetAbsolutePosition(&x, &y);
    input::Click(x + (nCell % nColumns) * kCell + kCell / 2, y + (nCell / nColumns) * kCell + kCell / 2);
}

// Clicks the middle of the control at its current absolute position. The pointer is used
// unchecked, so each id handed in through ControlById must exist in the layout.
void ClickControl(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

// Keeps the order of arrival. The result points into the vector passed in, so that vector must
// outlive it; the test therefore holds the received frames in a local of its own.
std::vector<const test_support::PeerFrame*> OfType(const std::vector<test_support::PeerFrame>& frames,
                                                   uint16_t wType) {
    std::vector<const test_support::PeerFrame*> found;
    for (const test_support::PeerFrame& frame : frames)
        if (frame.type == wType) found.push_back(&frame);
    return found;
}

// The NPC window of a shop (0x1006, kind 12) with the good in row 3.
std::vector<uint8_t> ShopMessage() {
    std::vector<uint8_t> body(84, 0);
    std::memcpy(body.data(), &kNpc, sizeof(kNpc));
    body[2] = 12;
    // The goods are 16-bit ids starting at byte 4, so row 3 lies at 4 + 2 * 3 = 10.
    std::memcpy(body.data() + 4 + 2 * 3, &kGood, sizeof(kGood));
    return body;
}

// The partner's offer (0x3017 after its head): nothing offered, locked as asked.
std::vector<uint8_t> PartnerOffer(bool bLocked) {
    std::vector<uint8_t> body(228, 0);
    // These twelve bytes hold the bag slots of the offered items, with 0xFF for none. A zero would
    // name bag slot 0.
    std::memset(body.data() + 200, 0xFF, 12);
    // Body offsets leave out the 12-byte head: 220 here is the lock that the checks at the end
    // read at 232 of a whole frame.
    body[220] = bLocked ? 1 : 0;
    return body;
}

TEST(ShopTradeSession, AGoodIsBoughtAndAnOfferIsLockedAndAcceptedAsThePlayerAsks) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    // The amount dialog away from the bag, the NPC shop and the trade window beside it, and the
    // request button.
    if (test_support::FieldLayoutEntry* dialog = test_support::FindFieldEntry(hud, 8321))
        dialog->rect = {10, 500, 260, 120};
    // The grid is a child of the panel, and its last two numbers are its columns and rows. They
    // must agree with the column count given to ClickCell.
    hud.push_back({29597, 0, K::kPanel, {10, 60, 240, 380}, 0xC0202830, 5});
    hud.push_back({29599, 29597, K::kGrid, {2, 2, 235, 376}, 0, -1, 5, 8});
    hud.push_back({9729, 0, K::kPanel, {600, 60, 260, 330}, 0xC0202830, 5});
    hud.push_back({9732, 9729, K::kGrid, {4, 4, 235, 94}, 0, -1, 5, 2});
    hud.push_back({9733, 9729, K::kGrid, {4, 104, 235, 94}, 0, -1, 5, 2});
    for (int k = 0; k < 3; ++k) hud.push_back({9734 + k, 9729, K::kText, {4, 204 + 18 * k, 200, 16}});
    int x = 4;
    // The trade window's buttons stand 50 apart and are 40 wide, so they don't overlap and a click
    // on a centre hits one button. The last one starts at 204 and ends at 244, inside the panel's
    // 260.
    for (int id : {9739, 9741, 9742, 9743, 9744}) {
        hud.push_back({id, 9729, K::kButton, {x, 290, 40, 24}, 0xFF606060, 5});
        x += 50;
    }
    hud.push_back({9738, 0, K::kButton, {900, 600, 40, 24}, 0xFF606060, 5});
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));
    // Enough for the purchase: four goods at 100 each cost 400.
    session.record.money = 10000;
    test_support::ItemFields item;
    item.durability = item.max_durability = 100;
    item.id = kOffered;
    // Slot 2 of the bag is the cell clicked later and the slot number expected in the first offer.
    session.record.bag.push_back({2, item});

    // Each phase waits a while for the effect of the step before it, checks it where needed, does
    // its own input and hands on. The callback never blocks, so the client goes on drawing and
    // receiving between steps.
    enum {
        kSettle,
        kShop,
        kBought,
        kAmount,
        kRequest,
        kAsked,
        kOffer,
        kAdded,
        kLocked,
        kFinal,
        kDone
    } phase = kSettle;
    DWORD since = 0;
    std::string failure;
    bool grid_filled = false, window_opened = false;
    // Called once a frame with the running world. Returning true asks for another frame and false
    // ends the run, either after the last phase or early with a reason in failure.
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        // Restarts the clock with the phase, so each delay counts from the previous step and not
        // from the start of the run.
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kSettle: {
                // Input has to wait for the own character and for drawing to be on, and at least
                // 2.5 seconds. After a minute the run is given up in this phase; failure stays
                // empty then, and the checks after the run report it.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // Both records are completed before the shop message names the good and before the
                // bag is refreshed. The amount of 4 stays below the stack limit of 20.
                ItemRecord& good = g_ItemList[kGood];
                good.sKind = 500;
                good.sStackKind = 1;
                good.sMaxStack = 20;
                good.nBuyPrice = 100;
                std::snprintf(good.szName, sizeof(good.szName), "Arrow");
                g_ItemList[kOffered].sKind = 3;
                std::snprintf(g_ItemList[kOffered].szName, sizeof(g_ItemList[kOffered].szName), "Cap");
                world.RefreshInventoryGrid();
                session.SendToClient(0x1006, ShopMessage());
                next(kShop);
                return true;
            }
            case kShop: {
                if (elapsed < 600) return true;
                auto* grid = dynamic_cast<SGridBox*>(world.ControlById(29599));
                // Column 3, row 0 is the same cell that is clicked below. The result is kept and
                // checked after the run, so an empty cell doesn't end the session here.
                grid_filled = grid != nullptr && grid->GetIconAt(3, 0) != nullptr;
                if (grid == nullptr) {
                    failure = "no shop grid";
                    return false;
                }
                ClickCell(grid, 3, 5);
                next(kBought);
                return true;
            }
            case kBought: {
                if (elapsed < 400) return true;
                // Checked before typing, so a dialog that never opened is reported as such and not
                // as a missing purchase at the end.
                SControl* dialog = world.ControlById(8321);
                if (dialog == nullptr || dialog->m_bVisible == 0) {
                    failure = "the amount dialog did not open";
                    return false;
                }
                input::TypeText("4");
                next(kAmount);
                return true;
            }
            case kAmount: {
                if (elapsed < 300) return true;
                ClickControl(world.ControlById(8325));
                // The partner comes into view and asks for a trade.
                test_support::SpawnFields partner;
                partner.id = kPartner;
                partner.name = "Rook";
                partner.x = partner.z = 2102;
                partner.nation = 1;
                // The partner is sent ahead of the request, so that the id 300 in the request
                // belongs to a character already in view.
                session.SendToClient(0x3049, test_support::SpawnObjectBody(partner), {.sender_id = kPartner});
                std::vector<uint8_t> request(4, 0);
                std::memcpy(request.data(), &kPartner, sizeof(kPartner));
                session.SendToClient(0x3015, request);
                next(kRequest);
                return true;
            }
            case kRequest:
                if (elapsed < 800) return true;
                ClickControl(world.ControlById(9738));
                next(kAsked);
                return true;
            case kAsked: {
                if (elapsed < 400) return true;
                if (world.m_pMessageBox == nullptr || world.m_pMessageBox->m_bVisible == 0) {
                    failure = "the request box did not open";
                    return false;
                }
                ClickControl(world.m_pMessageBox->m_pYesButton);
                // The scripted server plays its part right after the click: its own 0x3016, then
                // the partner's unlocked offer that opens the window.
                session.SendToClient(0x3016, std::vector<uint8_t>(8, 0));
                session.SendToClient(0x3017, PartnerOffer(false));
                next(kOffer);
                return true;
            }
            case kOffer: {
                if (elapsed < 600) return true;
                window_opened = world.m_pTradeWnd != nullptr && world.m_pTradeWnd->m_bVisible != 0;
                ClickCell(world.ControlById(29588), 2, 5);
                next(kAdded);
                return true;
            }
            case kAdded:
                if (elapsed < 400) return true;
                ClickControl(world.ControlById(9744));
                // The partner locks as well, so both sides are locked before the final acceptance
                // is clicked.
                session.SendToClient(0x3017, PartnerOffer(true));
                next(kLocked);
                return true;
            case kLocked:
                // Longer than the two seconds that must lie between lock and acceptance, with 300
                // ms to spare for uneven frames.
                if (elapsed < 2300) return true;
                ClickControl(world.ControlById(9739));
                next(kFinal);
                return true;
            case kFinal:
                // Leaves time for the last frame to reach the server before the run ends.
                if (elapsed < 500) return true;
                next(kDone);
                return true;
            case kDone:
                return false;
        }
        return false;
    });
    // The item table is global and outlives this test. It is cleared before the first ASSERT,
    // because a failing ASSERT leaves the function at once.
    for (uint16_t id : {kGood, kOffered}) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(grid_filled);
    EXPECT_TRUE(window_opened);

    const std::vector<test_support::PeerFrame> received = session.Received();
    const auto purchases = OfType(received, 0x3013);
    ASSERT_EQ(purchases.size(), 1u);
    std::vector<uint8_t> purchase(12, 0);
    // The purchase is three 32-bit values: the NPC, the row in the shop and the amount typed.
    const int32_t fields[3] = {kNpc, 3, 4};
    std::memcpy(purchase.data(), fields, sizeof(fields));
    EXPECT_EQ(purchases[0]->Body(), purchase);

    const auto answers = OfType(received, 0x3016);
    ASSERT_EQ(answers.size(), 1u);
    // Byte 12 is the first after the head. Just the low byte of the partner's id is compared: 300
    // is 0x012C, so 0x2C.
    EXPECT_EQ(answers[0]->plain.at(12), kPartner & 0xFF);
    EXPECT_EQ(answers[0]->plain.at(16), 1);

    const auto offers = OfType(received, 0x3017);
    ASSERT_EQ(offers.size(), 3u) << "the item, the lock and the final acceptance";
    EXPECT_EQ(offers[0]->plain.at(212), 2) << "bag slot 2 in the first row";
    EXPECT_EQ(offers[1]->plain.at(232), 1);
    EXPECT_EQ(offers[2]->plain.at(233), 1);
    // The signed difference of the stamps the client put on its own frames, so the time on the
    // wire doesn't count.
    EXPECT_GE(static_cast<int32_t>(offers[2]->time_stamp - offers[1]->time_stamp), 2000);
}

}  // namespace
}  // namespace item_test
