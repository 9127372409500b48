/*
 * Supplies the Direct3D devices that tests draw on and the helpers that read the result back.
 * Recording devices come either through the replaced Direct3D factory or directly from
 * MakeRecordingDevice, while the GlDeviceTest fixture creates its device through Direct3DCreate9.
 * Pixel reads all go through ReadBackSurface, which copies a surface into system memory and
 * returns its colours row by row. In the fixture, textures and surfaces a test obtains must be
 * released before TearDown, which expects the device's last reference to go there.
 */
#include "support/gfx_devices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gfx/core/caps.h"
#include "platform/gfx/gl/gl_figures.h"
#include "render/render_device.h"

namespace test_support {

using platform::gfx::rec::RecordingDevice;
using platform::gfx::rec::RecordingDirect3D;

// The factory captures this object, so it must stay at the same address while installed. A later
// creation replaces the remembered pointers, so direct3d_ and device_ refer to the latest ones.
RecordingGraphics::RecordingGraphics(platform::gfx::rec::MachineDescription machine)
    : machine_(std::move(machine)) {
    platform::gfx::SetDirect3DFactory([this]() -> IDirect3D9* {
        direct3d_ = new RecordingDirect3D(machine_, [this](RecordingDevice* device) { device_ = device; });
        return direct3d_;
    });
}

// Uninstalls the factory, because its captured pointer would dangle once this object is gone.
RecordingGraphics::~RecordingGraphics() {
    platform::gfx::SetDirect3DFactory(nullptr);
}

// Builds the device without going through the factory, and the caller takes over the new object.
// The lockable flag is needed for locking the back buffer directly, which Direct3D 9 otherwise
// refuses.
RecordingDevice* MakeRecordingDevice(UINT width, UINT height) {
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return new RecordingDevice(platform::gfx::core::DefaultCaps(), params,
                               D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8});
}

// Puts the recording device straight into m_pd3dDevice, so code using the RenderDevice reaches it
// without a device creation step.
RecordingRenderDevice::RecordingRenderDevice() : render_(std::make_unique<RenderDevice>(64, 64, 32, 0)) {
    render_->m_pd3dDevice = MakeRecordingDevice();
}

RecordingRenderDevice::~RecordingRenderDevice() = default;

// Corners run top left, top right, bottom right, bottom left, the order a triangle fan needs.
// ScreenQuad(0, 0, 64, 32, ...) gives (0,0), (64,0), (64,32), (0,32).
std::vector<ScreenVertex> ScreenQuad(float x0, float y0, float x1, float y1, D3DCOLOR color, float u0,
                                     float v0, float u1, float v1) {
    return {{x0, y0, 0.0f, 1.0f, color, u0, v0},
            {x1, y0, 0.0f, 1.0f, color, u1, v0},
            {x1, y1, 0.0f, 1.0f, color, u1, v1},
            {x0, y1, 0.0f, 1.0f, color, u0, v1}};
}

// A failed ASSERT leaves this method at once and the test body is skipped, but TearDown still
// runs, which is why it checks both pointers. Immediate presentation keeps Present from waiting
// for the display's refresh.
void GlDeviceTest::SetUp() {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = kWidth;
    params.BackBufferHeight = kHeight;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D16;
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(
        d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                           D3DCREATE_MIXED_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &params, &device_),
        D3D_OK);
    // The 2-D state the interface draws with: no depth, no lighting.
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // DrawPrimitiveUP interprets vertices by this format, so it must match the layout of
    // ScreenVertex.
    device_->SetFVF(kScreenVertexFvf);
}

// Presents until drawing goes into the window, at most four times, and not at all if it already
// does. The final assertion fails the test if four presents were not enough.
void GlDeviceTest::MoveIntoWindow() {
    for (int i = 0; i < 4 && !platform::gfx::gl::DrawsIntoWindow(device_); ++i)
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_TRUE(platform::gfx::gl::DrawsIntoWindow(device_));
}

void GlDeviceTest::TearDown() {
    if (device_) {
        // A count other than 0 means something still holds the device, so a leaked reference fails
        // the test. EXPECT rather than ASSERT lets the Direct3D object be released anyway.
        EXPECT_EQ(device_->Release(), 0u);
    }
    if (d3d_) d3d_->Release();
}

// Pixel (x, y) ends up at index y * width + x. The surface must have a 32-bit format, since four
// bytes are copied per pixel. Failure to create or lock the copy gives an empty vector, and the
// caller keeps its reference to the surface.
std::vector<D3DCOLOR> ReadBackSurface(IDirect3DDevice9* device, IDirect3DSurface9* surface) {
    std::vector<D3DCOLOR> out;
    D3DSURFACE_DESC desc{};
    surface->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData requires a system-memory destination of the same size and format as the
    // source.
    if (FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                   &copy, nullptr))) {
        ADD_FAILURE() << "no system-memory surface";
        return out;
    }
    EXPECT_EQ(device->GetRenderTargetData(surface, copy), D3D_OK);
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        for (UINT y = 0; y < desc.Height; ++y) {
            for (UINT x = 0; x < desc.Width; ++x) {
                D3DCOLOR c;
                // Rows are stepped by Pitch, which may be larger than width * 4.
                std::memcpy(&c, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
                // The top byte of X8R8G8B8 has no defined value, so it is forced to opaque:
                // 0x00336699 is returned as 0xFF336699.
                out.push_back(desc.Format == D3DFMT_X8R8G8B8 ? (c | 0xFF000000u) : c);
            }
        }
        copy->UnlockRect();
    }
    copy->Release();
    return out;
}

namespace {

// Takes over the caller's reference and releases it. Width is 0 when the read gave no pixels, so
// the two fields agree.
TargetImage ReadTarget(IDirect3DDevice9* device, IDirect3DSurface9* target) {
    TargetImage image;
    D3DSURFACE_DESC desc{};
    target->GetDesc(&desc);
    image.pixels = ReadBackSurface(device, target);
    image.width = image.pixels.empty() ? 0 : static_cast<int>(desc.Width);
    target->Release();
    return image;
}

}  // namespace

TargetImage ReadRenderTarget(IDirect3DDevice9* device) {
    IDirect3DSurface9* target = nullptr;
    // The null check comes first, so a missing device is reported as a test failure instead of
    // being dereferenced. The reference GetRenderTarget adds is released in ReadTarget.
    if (device == nullptr || device->GetRenderTarget(0, &target) != D3D_OK || target == nullptr) {
        ADD_FAILURE() << "no render target";
        return {};
    }
    return ReadTarget(device, target);
}

// Reads the swap chain's back buffer even when another render target is currently set.
TargetImage ReadBackBuffer(IDirect3DDevice9* device) {
    IDirect3DSurface9* back = nullptr;
    if (device == nullptr || device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK ||
        back == nullptr) {
        ADD_FAILURE() << "no back buffer";
        return {};
    }
    return ReadTarget(device, back);
}

std::vector<D3DCOLOR> GlDeviceTest::ReadBack(IDirect3DSurface9* surface) {
    return ReadBackSurface(device_, surface);
}

// Copies the whole back buffer for one pixel, so ReadBack suits tests that check many. x must be
// below kWidth, because (kWidth, 0) has the same index as (0, 1). An index past the end gives
// 0xDEADBEEF, which cannot be mistaken for a colour from the X8R8G8B8 buffer, whose alpha reads as
// FF.
D3DCOLOR GlDeviceTest::Pixel(UINT x, UINT y) {
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<D3DCOLOR> pixels = ReadBack(back);
    back->Release();
    return y * kWidth + x < pixels.size() ? pixels[y * kWidth + x] : 0xDEADBEEF;
}

// Source rows must be packed without padding: a 4 by 2 A8R8G8B8 texture takes 16 bytes per row, 32
// in all. The managed pool allows the lock without a dynamic usage flag. The caller owns the
// returned texture.
IDirect3DTexture9* GlDeviceTest::MakeTexture(UINT width, UINT height, D3DFORMAT format, const void* pixels) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    if (texture == nullptr) return nullptr;
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    UINT row = D3DFormatRowPitch(format, width);
    for (UINT y = 0; y < D3DFormatRowCount(format, height); ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                    static_cast<const uint8_t*>(pixels) + y * row, row);
    }
    texture->UnlockRect(0);
    return texture;
}

// Needs at least four vertices in fan order; the two triangles use 0, 1, 2 and 0, 2, 3. A failed
// ASSERT ends this helper, not the calling test.
void GlDeviceTest::DrawQuad(const std::vector<ScreenVertex>& quad) {
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(ScreenVertex)), D3D_OK);
}

::testing::AssertionResult ColorNear(D3DCOLOR actual, D3DCOLOR expected, int tolerance) {
    // Compares blue, green, red and alpha separately, with the tolerance included: 0xFF808080
    // against 0xFF828080 passes at 2 and fails at 1. Channels become signed ints so the difference
    // may go below zero.
    for (int shift = 0; shift < 32; shift += 8) {
        int a = static_cast<int>((actual >> shift) & 0xFF), e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[96];
            std::snprintf(text, sizeof text, "got 0x%08X, expected 0x%08X (tolerance %d)", actual, expected,
                          tolerance);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
