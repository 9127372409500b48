// The sample folder's head-up display on the client's real window (SDL offscreen) and render device
// (OpenGL on Mesa): once the world has faded in, the menu bar stands at the bottom centre between its
// fillers and the chat window above the bottom left, and the target window stays hidden.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "field_core_fixture.h"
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

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr D3DCOLOR kWorldColour = 0xFFFF0000;

class InterfaceWindow : public FieldCoreTest {
protected:
    void SetUp() override {
        FieldCoreTest::SetUp();
        store.reset();  // the render device brings its own texture store
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
        WriteBytes("UI/FieldScene0.bin", test_support::FieldLayoutFile(test_support::SampleHudManifest()));
        WriteBytes("UI/FieldSceneB0.bin", {});
        platform::MainWindowDesc desc;
        desc.title = "VeylClient";
        desc.client_width = kWidth;
        desc.client_height = kHeight;
        window = platform::CreateMainWindow(desc);
        ASSERT_NE(window, nullptr);
        std::unique_ptr<FrameDevice> real = CreateFrameDevice(kWidth, kHeight, 32, 0);
        ASSERT_NE(real, nullptr);
        ASSERT_EQ(real->Create(window), 1);
        delete app.m_pFrameDevice;
        device = nullptr;
        app.m_pFrameDevice = real.release();
        g_pFrameDevice = app.m_pFrameDevice;
        app.m_nScreenWidth = kWidth;
        app.m_nScreenHeight = kHeight;
    }
    void TearDown() override {
        delete app.m_pObjectManager;
        app.m_pObjectManager = nullptr;
        g_pFrameDevice = nullptr;
        delete app.m_pFrameDevice;
        app.m_pFrameDevice = nullptr;
        if (window != nullptr) platform::DestroyWindow(window);
        FieldCoreTest::TearDown();
    }

    // One frame of the application, read back.
    void Frame(uint32_t ms) {
        Tick(ms);
        ASSERT_EQ(app.RenderFrame(), 1);
        test_support::TargetImage image = test_support::ReadRenderTarget(g_pRenderDevice->m_pd3dDevice);
        pixels = std::move(image.pixels);
        width = image.width;
    }
    D3DCOLOR Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x] | 0xFF000000; }

    HWND window = nullptr;
    std::vector<D3DCOLOR> pixels;
    int width = 0;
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

}  // namespace
}  // namespace field_core_test
