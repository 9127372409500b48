// The AB layer's windows of the sample folder in the client's real run (SDL offscreen window, GL on
// Mesa, scripted servers on loopback): the world is built ahead of time and the game server hears
// the bottom bar's message once; in the entered world the bottom bar stands above the bottom edge
// and the mini-map waits hidden in the middle of the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "field/core/field_scene.h"
#include "support/world_session.h"
#include "ui/scontrol.h"

namespace field_core_test {
namespace {

using test_support::WorldSession;

TEST(ABInterfaceWorld, TheServerHearsTheBottomBarOnceAndTheWorldShowsIt) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    DWORD since = 0;
    bool seen = false;
    int bar_y = 0, bar_visible = -1, map_x = 0, map_visible = -1;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
            return true;  // the session gives up on its own, generous bound
        seen = world.m_pBottomBar != nullptr && world.m_pMiniMapWnd != nullptr;
        if (seen) {
            bar_y = world.m_pBottomBar->m_sY;
            bar_visible = world.m_pBottomBar->m_bVisible;
            map_x = world.m_pMiniMapWnd->m_sX;
            map_visible = world.m_pMiniMapWnd->m_bVisible;
        }
        return false;
    });
    ASSERT_TRUE(entered) << "final state " << session.final_state;
    ASSERT_TRUE(seen);
    // The client's smallest window, 800 x 600.
    // The default layout puts it at y 4.
    EXPECT_EQ(bar_y, 4);
    EXPECT_EQ(bar_visible, 1);
    EXPECT_EQ(map_x, (800 - 160) / 2);
    EXPECT_EQ(map_visible, 0);

    int notices = 0;
    std::vector<test_support::PeerFrame> frames = session.ReceivedAhead();
    const std::vector<test_support::PeerFrame> later = session.Received();
    frames.insert(frames.end(), later.begin(), later.end());
    for (const auto& frame : frames) {
        if (frame.type != 0x309D) continue;
        ++notices;
        EXPECT_EQ(frame.size, 16);
        int32_t value = 0;
        std::memcpy(&value, frame.plain.data() + 12, 4);
        EXPECT_EQ(value, 1);
    }
    EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace field_core_test
