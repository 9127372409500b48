// The OpenGL device on the game's main window: it draws into the window, and it outlives the
// window (the game destroys its window before it releases the device).
#include <gtest/gtest.h>

#include "platform/gfx/d3d9.h"
#include "platform/window/main_window.h"
#include "platform/window/message_queue.h"
#include "support/gfx_devices.h"

namespace {

// Walks a device through its whole life on a hidden 64 by 48 window: create, clear and present,
// destroy the window, then go on using and finally releasing the device. After the window is gone,
// resource creation, clearing, presenting and the back buffer's description must still succeed.
// The message queue is reset at both ends so that this test shares no messages with others.
TEST(GfxGlWindow, TheDeviceOutlivesItsWindow) {
    platform::ResetMessageQueue();
    platform::MainWindowDesc desc;
    desc.client_width = 64;
    desc.client_height = 48;
    desc.visible = false;
    HWND window = platform::CreateMainWindow(desc);
    ASSERT_NE(window, nullptr);

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 48;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.hDeviceWindow = window;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_MIXED_VERTEXPROCESSING, &params, &device),
        D3D_OK);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    platform::DestroyWindow(window);
    // Confirms the window is really gone before the device is used again.
    EXPECT_FALSE(platform::IsWindow(window));

    // Still usable, unseen, and released without a context of a destroyed window.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    EXPECT_EQ(device->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    IDirect3DSurface9* back_buffer = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer), D3D_OK);
    D3DSURFACE_DESC desc_out{};
    back_buffer->GetDesc(&desc_out);
    // The back buffer keeps the size it was created with, although no window backs it now.
    EXPECT_EQ(desc_out.Width, 64u);
    back_buffer->Release();
    // Unbinding first lets the next release drop the texture while the device still exists.
    device->SetTexture(0, nullptr);
    texture->Release();
    // A count of zero shows that nothing, the back buffer included, still holds the device.
    EXPECT_EQ(device->Release(), 0u);
    d3d->Release();
    platform::ResetMessageQueue();
}

}  // namespace
