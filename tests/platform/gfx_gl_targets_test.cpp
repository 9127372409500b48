// Render targets on the OpenGL device: switching away and back with the saved surfaces,
// multisampled targets and their resolve, and Reset on a resize keeping every resource usable.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/dx/d3dx_objects.h"
#include "platform/gfx/gl/gl_figures.h"
#include "platform/gfx/shader_assembler.h"
#include "support/gfx_devices.h"

namespace {

using test_support::ColorNear;
using test_support::ScreenQuad;
using test_support::ScreenVertex;

constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// Each runs with the swap chain in its objects and, once whole frames were presented, in the window.
class GlTargets : public test_support::GlDeviceTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        if (GetParam()) MoveIntoWindow();
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    }
    void UseTextureColour(IDirect3DBaseTexture9* texture) {
        device_->SetTexture(0, texture);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
};

std::string HomeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Window" : "Objects";
}
INSTANTIATE_TEST_SUITE_P(Homes, GlTargets, ::testing::Values(false, true), HomeName);

// The shadow and reflection passes: save the device's targets, draw into a texture with its own
// depth surface, put the saved ones back and draw with the texture.
TEST_P(GlTargets, SwitchingToATextureTargetAndBackRestoresColourDepthAndViewport) {
    IDirect3DSurface9 *saved_color = nullptr, *saved_depth = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &saved_color), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&saved_depth), D3D_OK);
    // The back buffer's depth holds 0.25 everywhere before the switch.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 0.25f, 0);

    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9 *surface = nullptr, *depth = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(device_->CreateDepthStencilSurface(16, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, FALSE, &depth,
                                                 nullptr),
              D3D_OK);
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(depth), D3D_OK);
    D3DVIEWPORT9 viewport{};
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 16u);
    EXPECT_EQ(viewport.Height, 16u);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FF, 1.0f, 0);
    // Depth 0.5 passes the target's own cleared depth (1.0), not the back buffer's 0.25.
    std::vector<ScreenVertex> top = ScreenQuad(0, 0, 16, 8, kRed);
    for (ScreenVertex& v : top) v.z = 0.5f;
    DrawQuad(top);

    ASSERT_EQ(device_->SetRenderTarget(0, saved_color), D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(saved_depth), D3D_OK);
    device_->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, kWidth);
    EXPECT_EQ(viewport.Height, kHeight);
    UseTextureColour(target);
    std::vector<ScreenVertex> quad =
        ScreenQuad(0, 0, 16, 16, kWhite, 1 / 32.0f, 1 / 32.0f, 33 / 32.0f, 33 / 32.0f);
    for (ScreenVertex& v : quad) v.z = 0.1f;
    DrawQuad(quad);
    EXPECT_EQ(Pixel(4, 2), kRed) << "the target's top half, upright";
    EXPECT_EQ(Pixel(4, 12), 0xFF0000FFu);
    // The back buffer's depth came back: at 0.5 nothing passes its 0.25.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    DrawQuad(ScreenQuad(32, 0, 48, 16, kGreen));  // z 0 passes
    std::vector<ScreenVertex> behind = ScreenQuad(48, 0, 64, 16, kGreen);
    for (ScreenVertex& v : behind) v.z = 0.5f;
    DrawQuad(behind);
    EXPECT_EQ(Pixel(40, 8), kGreen);
    EXPECT_EQ(Pixel(56, 8), kBlack);

    device_->SetTexture(0, nullptr);
    saved_color->Release();
    saved_depth->Release();
    surface->Release();
    depth->Release();
    target->Release();
}

// The model previews: a texture target drawn with the device's own depth surface. Drawn straight
// into the window, the swap chain moves back into its objects first, keeping colour and depth, and
// returns to the window after whole frames.
TEST_P(GlTargets, ATextureTargetWithTheAutomaticDepthSurfaceSharesItsDepth) {
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &back), D3D_OK);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 0.25f, 0);
    DrawQuad(ScreenQuad(48, 40, 64, 48, kGreen));

    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
    std::vector<ScreenVertex> behind = ScreenQuad(0, 0, 16, 8, kRed), before = ScreenQuad(0, 8, 16, 16, kRed);
    for (ScreenVertex& v : behind) v.z = 0.5f;
    for (ScreenVertex& v : before) v.z = 0.1f;
    DrawQuad(behind);
    DrawQuad(before);
    EXPECT_FALSE(platform::gfx::gl::DrawsIntoWindow(device_));
    std::vector<D3DCOLOR> pixels = ReadBack(surface);
    ASSERT_EQ(pixels.size(), 256u);
    EXPECT_EQ(pixels[4 * 16 + 8], kBlack) << "the back buffer's depth 0.25 hides z 0.5";
    EXPECT_EQ(pixels[12 * 16 + 8], kRed);

    ASSERT_EQ(device_->SetRenderTarget(0, back), D3D_OK);
    EXPECT_EQ(Pixel(56, 44), kGreen) << "the back buffer's colour came along";
    std::vector<ScreenVertex> deep = ScreenQuad(0, 0, 16, 16, kWhite);
    for (ScreenVertex& v : deep) v.z = 0.5f;
    DrawQuad(deep);
    EXPECT_EQ(Pixel(8, 8), kBlack) << "and so did its depth";
    if (GetParam()) MoveIntoWindow();

    surface->Release();
    target->Release();
    back->Release();
}

// Counts the pixels of a row whose red lies strictly between none and full: a multisampled edge.
int PartlyCovered(const std::vector<D3DCOLOR>& pixels, UINT width, UINT row) {
    int count = 0;
    for (UINT x = 0; x < width; ++x) {
        UINT red = (pixels[row * width + x] >> 16) & 0xFF;
        if (red > 0x10 && red < 0xF0) ++count;
    }
    return count;
}

TEST_P(GlTargets, MultisampledTargetsResolveIntoTexturesAndReadBack) {
    IDirect3DSurface9* samples = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(16, 16, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_4_SAMPLES, 0, FALSE,
                                          &samples, nullptr),
              D3D_OK);
    IDirect3DTexture9* resolved = nullptr;
    ASSERT_EQ(device_->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                     &resolved, nullptr),
              D3D_OK);
    IDirect3DSurface9* resolved_surface = nullptr;
    resolved->GetSurfaceLevel(0, &resolved_surface);
    IDirect3DSurface9* back = nullptr;
    device_->GetRenderTarget(0, &back);
    // A colour target of one sample count with a depth surface of another draws without depth.
    ASSERT_EQ(device_->SetRenderTarget(0, samples), D3D_OK);
    ScreenVertex triangle[] = {
        {0, 0, 0, 1, kRed, 0, 0}, {16, 0, 0, 1, kRed, 0, 0}, {0, 13, 0, 1, kRed, 0, 0}};
    for (BOOL antialias : {TRUE, FALSE}) {
        device_->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, antialias);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex)), D3D_OK);
        ASSERT_EQ(device_->StretchRect(samples, nullptr, resolved_surface, nullptr, D3DTEXF_NONE), D3D_OK);
        std::vector<D3DCOLOR> pixels = ReadBack(resolved_surface);
        ASSERT_EQ(pixels.size(), 256u);
        EXPECT_EQ(pixels[2 * 16 + 2], kRed);
        EXPECT_EQ(pixels[14 * 16 + 14], kBlack);
        int edge = PartlyCovered(pixels, 16, 6) + PartlyCovered(pixels, 16, 7);
        if (antialias) {
            EXPECT_GT(edge, 0) << "the edge is smoothed";
        } else {
            EXPECT_EQ(edge, 0) << "one sample decides each pixel";
        }
        // Reading the samples themselves resolves them too.
        std::vector<D3DCOLOR> direct = ReadBack(samples);
        EXPECT_EQ(direct, pixels);
    }
    // Nothing is written into a multisampled surface by a copy.
    EXPECT_EQ(device_->StretchRect(resolved_surface, nullptr, samples, nullptr, D3DTEXF_NONE),
              D3DERR_INVALIDCALL);
    device_->SetRenderTarget(0, back);
    back->Release();
    resolved_surface->Release();
    resolved->Release();
    samples->Release();
}

TEST_P(GlTargets, ResetForANewSizeKeepsResourcesAndCompiledPrograms) {
    const uint32_t texel = 0xFF00FF00;
    IDirect3DTexture9* texture = MakeTexture(1, 1, D3DFMT_X8R8G8B8, &texel);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(platform::gfx::AssembleShader("ps_1_1\ntex t0\nmov r0, t0\n", bytes, nullptr));
    IDirect3DPixelShader9* shader = nullptr;
    ASSERT_EQ(device_->CreatePixelShader(reinterpret_cast<const DWORD*>(bytes.data()), &shader), D3D_OK);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    auto draw = [&] {
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetFVF(test_support::kScreenVertexFvf);
        device_->SetTexture(0, texture);
        device_->SetPixelShader(shader);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0);
        DrawQuad(ScreenQuad(0, 0, 8, 8, kWhite));
        device_->SetPixelShader(nullptr);
        device_->SetTexture(0, nullptr);
    };
    draw();
    EXPECT_EQ(Pixel(4, 4), kGreen);
    const int compiled = platform::gfx::gl::ProgramCompilations(device_);

    // The release and restore hooks around a resize, a multisampled one and a switch to full
    // screen (a desktop-sized window here, no display mode change).
    struct Change {
        D3DMULTISAMPLE_TYPE multisample;
        BOOL windowed;
    };
    for (auto [multisample, windowed] :
         {Change{D3DMULTISAMPLE_NONE, TRUE}, Change{D3DMULTISAMPLE_4_SAMPLES, TRUE},
          Change{D3DMULTISAMPLE_NONE, FALSE}}) {
        ASSERT_EQ(sprite->OnLostDevice(), D3D_OK);
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 32;
        params.BackBufferHeight = 16;
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
        params.MultiSampleType = multisample;
        params.Windowed = windowed;
        params.EnableAutoDepthStencil = TRUE;
        params.AutoDepthStencilFormat = D3DFMT_D16;
        ASSERT_EQ(device_->Reset(&params), D3D_OK);
        ASSERT_EQ(device_->TestCooperativeLevel(), D3D_OK);
        ASSERT_EQ(sprite->OnResetDevice(), D3D_OK);
        draw();
        IDirect3DSurface9* back = nullptr;
        device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        D3DSURFACE_DESC desc{};
        back->GetDesc(&desc);
        EXPECT_EQ(desc.Width, 32u);
        EXPECT_EQ(desc.MultiSampleType, multisample);
        std::vector<D3DCOLOR> pixels = ReadBack(back);
        back->Release();
        ASSERT_EQ(pixels.size(), 32u * 16u);
        EXPECT_EQ(pixels[4 * 32 + 4], kGreen) << "multisample " << multisample;
        EXPECT_EQ(pixels[4 * 32 + 12], kBlack);
        EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    EXPECT_EQ(platform::gfx::gl::ProgramCompilations(device_), compiled) << "programs survive the reset";
    sprite->Release();
    shader->Release();
    texture->Release();
}

}  // namespace
