// Crafting as a player meets it: the sample client enters the world against the scripted servers
// (SDL offscreen, GL on Mesa, loopback). The server opens the crafting window; the first tab's
// catalogue lists the item the bag holds the materials of, a click chooses it and shows its cost,
// the order is confirmed, and after the five-second crafting bar the request reaches the peer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "data/crafting_records.h"
#include "data/item_record.h"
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

// Plays one crafting order in a running client by mouse clicks alone. Run calls the lambda again
// and again with the current time, and a phase variable carries the progress between calls: each
// phase waits for the last click to take effect, reads what the scene shows, clicks once and hands
// on. What the scene showed is kept in locals, because the expectations come after the run has
// ended. The last of them look at the frames the peer received.
constexpr uint16_t kArmour = 1660;
constexpr uint16_t kCloth = 5;
constexpr int kCell = 47;

// Hits the middle of the control, so a 60 by 20 button is clicked 30 right and 10 down from its
// corner. The control must exist, since the pointer is used unchecked.
void Click(SControl* pControl) {
    int x = 0, y = 0;
    pControl->GetAbsolutePosition(&x, &y);
    input::Click(x + pControl->m_sW / 2, y + pControl->m_sH / 2);
}

// Lays the values one after another from the front and leaves the rest zero. nSize must be at
// least four bytes per value, as the copy does not check it.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> values, size_t nSize) {
    std::vector<uint8_t> body(nSize, 0);
    size_t at = 0;
    for (int32_t v : values) {
        std::memcpy(body.data() + at, &v, sizeof(v));
        at += sizeof(v);
    }
    return body;
}

// The crafting window with its first tab, the first catalogue page, the texts the choice fills
// and the order button.
std::vector<test_support::FieldLayoutEntry> Layout() {
    // Adds to the sample HUD rather than replacing it. The second field of an entry is its
    // parent's id, and a child's position counts from that parent.
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    const int32_t white = 5;
    hud.push_back({13153, 0, K::kPanel, {40, 100, 320, 330}, 0xC0202830, white});
    hud.push_back({13157, 13153, K::kText, {10, 10, 120, 16}});
    hud.push_back({13188, 13153, K::kButton, {140, 8, 50, 20}, 0xFF606060, white});
    hud.push_back({13166, 13153, K::kGrid, {10, 40, 6 * kCell, 4 * kCell}, 0, -1, 6, 4});
    hud.push_back({13171, 13153, K::kText, {10, 236, 80, 16}});
    hud.push_back({13173, 13153, K::kPanel, {10, 256, 300, 30}});
    hud.push_back({13175, 13173, K::kList, {0, 0, 300, 30}});
    hud.push_back({13187, 13153, K::kText, {10, 290, 80, 16}});
    hud.push_back({13192, 13153, K::kText, {100, 290, 80, 16}});
    hud.push_back({13182, 13153, K::kButton, {200, 300, 60, 20}, 0xFF606060, white});
    return hud;
}

TEST(CraftingSession, AChosenItemOrderedReachesThePeerAfterTheCraftingBar) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(Layout()));
    test_support::ItemFields cloth;
    cloth.id = kCloth;
    cloth.durability = cloth.max_durability = 3;
    session.record.bag.push_back({0, cloth});
    // Enough for the price of 400 set further down.
    session.record.money = 1000;
    enum { kSettle, kOpened, kListed, kChosen, kAsked, kStarted, kDone } phase = kSettle;
    DWORD since = 0;
    DWORD started = 0;
    std::string failure, cost;
    bool shown = false;
    int chosen = -1;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        // Zero means the clock has not started; the first call starts it, so the waits count from
        // there.
        if (since == 0) since = now;
        // The unsigned difference stays right even when the tick counter wraps between the two
        // times.
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        switch (phase) {
            case kSettle: {
                // Waits at least 2.5 seconds and until the player's figure is there and drawn;
                // after 60 seconds it returns false, which ends the run.
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                // Later phases go through these pointers, so a missing control ends the run with a
                // reason instead of a crash.
                if (world.ControlById(13153) == nullptr || world.ControlById(13166) == nullptr ||
                    world.m_pProgressWnd == nullptr || world.m_pMessageBox == nullptr) {
                    failure = "the layout lacks the crafting window, its grid, the bar or the box";
                    return false;
                }
                // The rows must be in place before the tab is clicked, as that click builds the
                // catalogue from them.
                ItemRecord& armour = g_ItemList[kArmour];
                armour.sKind = 1;
                armour.sIcon = 3;
                g_ItemList[kCloth].sKind = 60;
                MakeItemRecord& make = g_MakeItems[kArmour];
                make.nShownValue = 400;
                make.sMaterial[0] = kCloth;
                make.byCount[0] = 1;
                session.SendToClient(0x3010, Ints({4}, 4));
                next(kOpened);
                return true;
            }
            case kOpened:
                if (elapsed < 600) return true;
                shown = world.IsControlShown(13153);
                Click(world.ControlById(13188));
                next(kListed);
                return true;
            case kListed: {
                if (elapsed < 600) return true;
                int x = 0, y = 0;
                world.ControlById(13166)->GetAbsolutePosition(&x, &y);
                // The middle of the first cell; the armour is the only item listed, hence index 0
                // below.
                input::Click(x + kCell / 2, y + kCell / 2);
                next(kChosen);
                return true;
            }
            case kChosen:
                if (elapsed < 600) return true;
                chosen = world.m_nCraftListIndex;
                if (auto* text = dynamic_cast<SText*>(world.ControlById(13187))) cost = text->GetText();
                Click(world.ControlById(13182));
                next(kAsked);
                return true;
            case kAsked:
                if (elapsed < 600) return true;
                if (world.m_pMessageBox->m_pYesButton == nullptr) {
                    failure = "the message box has no yes button";
                    return false;
                }
                Click(world.m_pMessageBox->m_pYesButton);
                // The start of the bar's time, compared later with the time stamp of the peer's
                // frame.
                started = now;
                next(kStarted);
                return true;
            case kStarted:
                // Keeps the client running 800 ms beyond the five-second bar, so that the request
                // can still go out and arrive.
                return elapsed < 5800;
            case kDone:
                return false;
        }
        return false;
    });
    // The tables are global and outlive the test. They are cleared before the first ASSERT, which
    // would leave the function on failure.
    for (uint16_t id : {kArmour, kCloth}) std::memset(&g_ItemList[id], 0, sizeof(ItemRecord));
    std::memset(&g_MakeItems[kArmour], 0, sizeof(MakeItemRecord));
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(shown);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(cost, "400 ");

    std::vector<const test_support::PeerFrame*> crafts;
    // Kept in a local because crafts points into it.
    const std::vector<test_support::PeerFrame> received = session.Received();
    for (const test_support::PeerFrame& frame : received)
        if (frame.type == 0x302B) crafts.push_back(&frame);
    ASSERT_EQ(crafts.size(), 1u);
    EXPECT_EQ(crafts[0]->Body(), Ints({kArmour, 1, 0}, 12));
    // The signed cast makes a frame stamped before the click negative, so it fails instead of
    // wrapping to a huge wait.
    EXPECT_GE(static_cast<int32_t>(crafts[0]->time_stamp - started), 5000);
}

}  // namespace
}  // namespace item_test
