// Devices for tests: the recording device behind Direct3DCreate9 (render recipes without GL), and a
// fixture with a real OpenGL device on a small hidden window (SDL offscreen driver, Mesa).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/rec/recording_device.h"

class RenderDevice;

namespace test_support {

// A surface's pixels read back through a system-memory copy, row after row (alpha forced on for
// X8R8G8B8); empty, with a test failure, when the copy cannot be made.
std::vector<D3DCOLOR> ReadBackSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface);
// The device's current render target, read back.
struct TargetImage {
    std::vector<D3DCOLOR> pixels;
    int width = 0;
};
TargetImage ReadRenderTarget(IDirect3DDevice9* device);
// The back buffer, read back: between two frames of the client's loop it holds the last frame.
TargetImage ReadBackBuffer(IDirect3DDevice9* device);

// While alive, Direct3DCreate9 makes recording Direct3D objects describing `machine`; the devices
// they create are remembered here (borrowed: the code under test owns them).
class RecordingGraphics {
public:
    explicit RecordingGraphics(
        platform::gfx::rec::MachineDescription machine = platform::gfx::rec::DefaultMachine());
    ~RecordingGraphics();
    RecordingGraphics(const RecordingGraphics&) = delete;
    RecordingGraphics& operator=(const RecordingGraphics&) = delete;

    // The last device created, or null.
    platform::gfx::rec::RecordingDevice* Device() const { return device_; }
    // The last Direct3D object made (borrowed), or null.
    platform::gfx::rec::RecordingDirect3D* Direct3D() const { return direct3d_; }

private:
    platform::gfx::rec::MachineDescription machine_;
    platform::gfx::rec::RecordingDevice* device_ = nullptr;
    platform::gfx::rec::RecordingDirect3D* direct3d_ = nullptr;
};

// A recording device of the given back-buffer size, created directly (the caller releases it).
platform::gfx::rec::RecordingDevice* MakeRecordingDevice(UINT width = 64, UINT height = 64);

// While alive, the render device (g_pRenderDevice) sits on a recording device of its own: enough
// for code that makes buffers without drawing (the mesh readers).
class RecordingRenderDevice {
public:
    RecordingRenderDevice();
    ~RecordingRenderDevice();
    RecordingRenderDevice(const RecordingRenderDevice&) = delete;
    RecordingRenderDevice& operator=(const RecordingRenderDevice&) = delete;

private:
    std::unique_ptr<RenderDevice> render_;
};

// Pre-transformed vertex with one colour and one coordinate pair (the 2-D interface's vertex).
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
inline constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The four corners of the rectangle (x0, y0)-(x1, y1) with texture coordinates (u0, v0)-(u1, v1),
// top-left first, clockwise: a triangle fan of two.
std::vector<ScreenVertex> ScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float u0 = 0,
                                     float v0 = 0, float u1 = 1, float v1 = 1);

// A real OpenGL device on a hidden window of kWidth x kHeight with a 16-bit depth buffer.
class GlDeviceTest : public ::testing::Test {
public:
    static constexpr UINT kWidth = 64;
    static constexpr UINT kHeight = 48;

protected:
    void SetUp() override;
    void TearDown() override;

    // The back buffer's pixel as A8R8G8B8, read back through GetRenderTargetData.
    D3DCOLOR Pixel(UINT x, UINT y);
    std::vector<D3DCOLOR> ReadBack(IDirect3DSurface9* surface);
    // A managed texture filled with the given pixels (rows of `width` values of the format's size).
    IDirect3DTexture9* MakeTexture(UINT width, UINT height, D3DFORMAT format, const void* pixels);
    void DrawQuad(const std::vector<ScreenVertex>& quad);
    // Presents whole frames until the device draws straight into its window.
    void MoveIntoWindow();

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

// Per-channel comparison with a tolerance.
::testing::AssertionResult ColorNear(D3DCOLOR actual, D3DCOLOR expected, int tolerance);

}  // namespace test_support
