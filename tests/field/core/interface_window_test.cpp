// The sample folder's head-up display on the client's real window (SDL offscreen) and render device
// (OpenGL on Mesa): once the world has faded in, the menu bar stands at the bottom centre between its
// fillers and the chat window above the bottom left, the target window stays hidden, the bottom bar
// draws over the menu bar's lower edge and the mini-map draws once it is shown.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "field_window_fixture.h"
#include "frame/frame_device.h"
#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "support/gfx_devices.h"
#include "support/writers/field_interface_layouts.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"

namespace field_core_test {
namespace {

constexpr D3DCOLOR kWorldColour = 0xFFFF0000;

class InterfaceWindow : public FieldWindowTest {
protected:
    void SetUp() override {
        FieldWindowTest::SetUp();
        WriteBytes("UI/FieldScene0.bin", test_support::FieldLayoutFile(test_support::SampleHudManifest()));
        WriteBytes("UI/FieldSceneB0.bin", {});
    }
};

TEST_F(InterfaceWindow, TheSampleHeadUpDisplayStandsAtItsComputedPlaces) {
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
    JFieldScene& world = World();
    ASSERT_EQ(world.Preload(), 1);
    ASSERT_NE(world.m_pMenuBar, nullptr);
    // The menu bar at the bottom centre, its fillers out to both edges; the chat window 100 pixels
    // above the bottom.
    EXPECT_EQ(world.m_pMenuBar->m_sX, 10);
    EXPECT_EQ(world.m_pMenuBar->m_sY, kHeight - 40);
    EXPECT_EQ(world.m_pChatWnd->m_sY, kHeight - 120 - 100);
    g_pRenderDevice->m_dwFogColor = kWorldColour;

    Frame(0);
    Frame(3100);
    EXPECT_EQ(Pixel(160, 220), test_support::kMenuBarColour) << "the menu bar";
    EXPECT_EQ(Pixel(5, 220), test_support::kFillerColour) << "the left filler";
    EXPECT_EQ(Pixel(314, 220), test_support::kFillerColour) << "the right filler";
    EXPECT_EQ(Pixel(90, 30), test_support::kChatColour) << "the chat window";
    EXPECT_EQ(Pixel(90, 150), kWorldColour) << "below the chat window, above the menu bar";
    EXPECT_EQ(Pixel(250, 40), kWorldColour) << "the target window is hidden";
}

TEST_F(InterfaceWindow, TheBottomBarDrawsAboveTheBottomEdgeAndTheMiniMapOnceShown) {
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
    JFieldScene& world = World();
    ASSERT_EQ(world.Preload(), 1);
    ASSERT_NE(world.m_pBottomBar, nullptr);
    ASSERT_NE(world.m_pMiniMapWnd, nullptr);
    // The bottom bar 11 pixels above the bottom edge, centred; the mini-map centred and hidden.
    EXPECT_EQ(world.m_pBottomBar->m_sX, (kWidth - 100) / 2);
    EXPECT_EQ(world.m_pBottomBar->m_sY, kHeight - 6 - 11);
    EXPECT_EQ(world.m_pMiniMapWnd->m_sX, (kWidth - 160) / 2);
    EXPECT_EQ(world.m_pMiniMapWnd->m_bVisible, 0);
    g_pRenderDevice->m_dwFogColor = kWorldColour;

    Frame(0);
    Frame(3100);
    EXPECT_EQ(Pixel(160, 226), test_support::kBottomBarColour) << "the bottom bar";
    EXPECT_EQ(Pixel(160, 220), test_support::kMenuBarColour) << "the menu bar above it";
    EXPECT_EQ(Pixel(235, 175), kWorldColour) << "the hidden mini-map";
    world.m_pMiniMapWnd->Show(1);
    Frame(3116);
    EXPECT_EQ(Pixel(235, 175), test_support::kMiniMapColour) << "the mini-map";
}

}  // namespace
}  // namespace field_core_test
