// The sample folder's head-up display on the client's real window (SDL offscreen) and render device
// (OpenGL on Mesa): once the world has faded in, the menu bar stands at the bottom centre between its
// fillers and the chat window on it at the left, the target window stays hidden, the bottom bar
// draws at the right edge in the default layout and the mini-map draws once it is shown.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "field_window_fixture.h"
#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/frame_device.h"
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
        // The places of the head-up display before the B layer gives it its own form.
        without_b_layer = true;
        WriteBytes("UI/FieldScene0.bin", test_support::FieldLayoutFile(test_support::SampleHudManifest()));
        WriteBytes("UI/FieldSceneB0.bin", {});
    }
};

TEST_F(InterfaceWindow, TheSampleHeadUpDisplayStandsAtItsComputedPlaces) {
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
    JFieldScene& world = World();
    ASSERT_EQ(world.Preload(), 1);
    ASSERT_NE(world.m_pMenuBar, nullptr);
    // The menu bar at the bottom centre, its fillers out to both edges; the chat window of the
    // default layout (5 rows, 119 pixels) on the menu bar.
    EXPECT_EQ(world.m_pMenuBar->m_sX, 10);
    EXPECT_EQ(world.m_pMenuBar->m_sY, kHeight - 40);
    EXPECT_EQ(world.m_pChatWnd->m_sY, kHeight - 40 - 119);
    g_pRenderDevice->m_dwFogColor = kWorldColour;

    Frame(0);
    Frame(3100);
    EXPECT_EQ(Pixel(160, 220), test_support::kMenuBarColour) << "the menu bar";
    EXPECT_EQ(Pixel(5, 220), test_support::kFillerColour) << "the left filler";
    EXPECT_EQ(Pixel(314, 220), test_support::kFillerColour) << "the right filler";
    EXPECT_EQ(Pixel(90, 100), test_support::kChatColour) << "the chat window";
    EXPECT_EQ(Pixel(90, 60), kWorldColour) << "above the chat window";
    EXPECT_EQ(Pixel(100, 50), kWorldColour) << "the target window is hidden";
}

TEST_F(InterfaceWindow, TheBottomBarDrawsAtItsDefaultPlaceAndTheMiniMapOnceShown) {
    app.m_pObjectManager->SetCurrentState(kSceneField, 0, 0);
    JFieldScene& world = World();
    ASSERT_EQ(world.Preload(), 1);
    ASSERT_NE(world.m_pBottomBar, nullptr);
    ASSERT_NE(world.m_pMiniMapWnd, nullptr);
    // The bottom bar (the minimap window) at the right edge at y 4 in the default layout, laid out
    // at scale 1 (145 x 162); the mini-map centred and hidden.
    EXPECT_EQ(world.m_pBottomBar->m_sX, kWidth - 145);
    EXPECT_EQ(world.m_pBottomBar->m_sY, 4);
    EXPECT_EQ(world.m_pMiniMapWnd->m_sX, (kWidth - 160) / 2);
    EXPECT_EQ(world.m_pMiniMapWnd->m_bVisible, 0);
    g_pRenderDevice->m_dwFogColor = kWorldColour;

    Frame(0);
    Frame(3100);
    EXPECT_EQ(Pixel(300, 100), test_support::kBottomBarColour) << "the bottom bar";
    EXPECT_EQ(Pixel(160, 220), test_support::kMenuBarColour) << "the menu bar";
    EXPECT_EQ(Pixel(120, 70), kWorldColour) << "the hidden mini-map";
    world.m_pMiniMapWnd->Show(1);
    Frame(3116);
    EXPECT_EQ(Pixel(120, 70), test_support::kMiniMapColour) << "the mini-map";
}

}  // namespace
}  // namespace field_core_test
