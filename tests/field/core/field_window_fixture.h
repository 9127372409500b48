// The world scene's tests on the client's real window (SDL offscreen) and render device (OpenGL on
// Mesa): the fixture opens both over the sample shaders and textures and reads each frame back.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "field_core_fixture.h"
#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "render/render_device.h"
#include "scene/frame_device.h"
#include "support/gfx_devices.h"
#include "support/writers/shader_writers.h"
#include "support/writers/texture_writers.h"

namespace field_core_test {

class FieldWindowTest : public FieldCoreTest {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    void SetUp() override {
        FieldCoreTest::SetUp();
        store.reset();  // the render device brings its own texture store
        ASSERT_TRUE(test_support::WriteClientShaders(folder.Path()));
        ASSERT_TRUE(test_support::WriteClientTextures(folder.Path()));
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

    // One frame of the application; the back buffer is read back afterwards.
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

}  // namespace field_core_test
