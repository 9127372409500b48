// A five-second crafting action as a player watches it: the sample client in the world against the
// scripted servers (SDL offscreen, GL on Mesa, loopback) has the crafting action of two items of
// a craftable entry pending, as the crafting window leaves it; the progress window's bar shrinks
// frame by frame, and on the first frame after 5000 ms the server receives the crafting order and
// the window closes. Then the own character stops, and one facing report follows 300 ms later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "support/gfx_devices.h"
#include "support/peer_fields.h"
#include "support/world_session.h"
#include "support/writers/field_interface_layouts.h"
#include "ui/scontrol.h"

namespace field_windows_test {
namespace {

using test_support::WorldSession;

constexpr uint16_t kCraftedItem = 1201;
constexpr int kEntry = 5;
constexpr int32_t kLength = 5000;

// The pixels of row y from x0 (inclusive) to x1 (exclusive) that differ between two pictures.
int ChangedInRow(const test_support::TargetImage& a, const test_support::TargetImage& b, int y, int x0,
                 int x1) {
    if (a.pixels.size() != b.pixels.size() || a.width == 0) return -1;
    int changed = 0;
    for (int x = std::max(x0, 0); x < std::min(x1, a.width); ++x) {
        const size_t i = static_cast<size_t>(y) * a.width + x;
        if (a.pixels[i] != b.pixels[i]) ++changed;
    }
    return changed;
}

using test_support::FrameField;

TEST(CraftingSession, TheCraftingBarShrinksAndItsEndSendsTheOrderThenAStopReportsTheFacing) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The sample's head-up display with the progress window: its bar a bright strip on the white
    // picture, its caption, icon and caption panel.
    using K = test_support::FieldControlKind;
    constexpr int32_t kWhiteImage = 5;
    std::vector<test_support::FieldLayoutEntry> hud = test_support::SampleHudManifest();
    hud.push_back({8337, 0, K::kPanel, {300, 300, 260, 60}, 0xC0202830, kWhiteImage});
    hud.push_back({8343, 8337, K::kText, {4, 4, 60, 16}});
    hud.push_back({8341, 8337, K::kPanel, {40, 30, 180, 12}, 0xFFE0C020, kWhiteImage});
    hud.push_back({8344, 8337, K::kPanel, {4, 30, 20, 20}, 0xFFFFFFFF, kWhiteImage});
    hud.push_back({8342, 8337, K::kPanel, {200, 4, 50, 16}, 0xFF404040, kWhiteImage});
    session.Folder().Write("UI/FieldScene6.bin", test_support::FieldLayoutFile(hud));
    enum { kSettle, kStarted, kHalf, kEnd, kStop, kDone } phase = kSettle;
    DWORD since = 0, started = 0, last_pending = 0, ended = 0, stopped = 0;
    std::string failure;
    test_support::TargetImage at_start, at_half;
    int width_at_start = -1, width_at_half = -1, bar_x = 0, bar_y = 0;
    size_t orders = 0, facings_before = 0, facings_at_299 = 0, facings_after = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        const auto elapsed = static_cast<int32_t>(now - since);
        auto next = [&](auto to) {
            phase = to;
            since = now;
        };
        SControl* bar = world.m_pProgressControls[4];  // 8341
        switch (phase) {
            case kSettle:
                if (elapsed < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                    return elapsed < 60000;
                if (world.m_pProgressWnd == nullptr || bar == nullptr) {
                    failure = "no progress window or bar";
                    return false;
                }
                // What the crafting window leaves for an order of two.
                g_pObjectManager->m_CraftList[kEntry].wItemId = kCraftedItem;
                world.m_nCraftListIndex = kEntry;
                world.m_nCraftAmount = 2;
                world.m_nTimedActionType = 13182;
                world.m_nTimedActionLength = kLength;
                world.m_dwTimedActionStart = started = now;
                world.m_pProgressWnd->Show(1);
                next(kStarted);
                return true;
            case kStarted:
                // The first frame of the action has drawn its bar.
                width_at_start = bar->m_sW;
                bar->GetAbsolutePosition(&bar_x, &bar_y);
                bar_y += bar->m_sH / 2;
                at_start = test_support::DrawInterfaceNow(world);
                next(kHalf);
                return true;
            case kHalf:
                if (static_cast<int32_t>(now - started) < kLength / 2) return true;
                width_at_half = bar->m_sW;
                at_half = test_support::DrawInterfaceNow(world);
                next(kEnd);
                return true;
            case kEnd:
                if (world.m_dwTimedActionStart != 0) {
                    last_pending = now;
                    return elapsed < 20000;
                }
                ended = now;
                facings_before = session.Game().CountReceived(0x3005);
                // The movement stop notes its time for the facing report.
                world.m_dwLastStopTime = stopped = now;
                next(kStop);
                return true;
            case kStop:
                if (static_cast<int32_t>(now - stopped) <= 300) {
                    facings_at_299 = session.Game().CountReceived(0x3005);
                    return true;
                }
                next(kDone);
                return true;
            case kDone:
                if (elapsed < 600) return true;
                facings_after = session.Game().CountReceived(0x3005);
                orders = session.Game().CountReceived(0x302B);
                return false;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state;
    ASSERT_EQ(failure, "");

    // The first frame after the start has taken a frame's time off.
    EXPECT_GE(width_at_start, 170);
    EXPECT_LE(width_at_half, 90);
    EXPECT_GT(width_at_half, 70);
    // The bar's first half looks the same at both probes; its second half has gone.
    EXPECT_EQ(ChangedInRow(at_start, at_half, bar_y, bar_x + 2, bar_x + width_at_half - 2), 0);
    EXPECT_GT(ChangedInRow(at_start, at_half, bar_y, bar_x + 95, bar_x + 178), 60);

    // The order went on the first frame after the length, not before.
    EXPECT_LE(static_cast<int32_t>(last_pending - started), kLength);
    EXPECT_GT(static_cast<int32_t>(ended - started), kLength);
    EXPECT_EQ(orders, 1u);
    const std::vector<test_support::PeerFrame> received = session.Received();
    const auto order =
        std::find_if(received.begin(), received.end(), [](const auto& f) { return f.type == 0x302B; });
    ASSERT_NE(order, received.end());
    EXPECT_EQ(order->size, 24);
    EXPECT_EQ(FrameField<int32_t>(*order, 12), kCraftedItem);
    EXPECT_EQ(FrameField<int32_t>(*order, 16), 2);
    EXPECT_EQ(FrameField<int32_t>(*order, 20), 0);

    EXPECT_EQ(facings_at_299, facings_before);
    EXPECT_EQ(facings_after, facings_before + 1);
}

}  // namespace
}  // namespace field_windows_test
