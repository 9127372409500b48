// Pixel probes of the OpenGL device on a small offscreen target.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <thread>

#include "platform/gfx/dx/d3dx_surface.h"
#include "platform/gfx/gl/gl_figures.h"
#include "support/gfx_devices.h"

namespace {

using test_support::ColorNear;
using test_support::ScreenQuad;
using test_support::ScreenVertex;

// Both constants carry alpha 0xFF because the probes compare the whole 32-bit value, alpha
// included.
constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// Every probe runs twice: with the swap chain in its framebuffer objects, and drawn straight into the
// window once whole frames were presented.
class GlDevice : public test_support::GlDeviceTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base SetUp must come first: MoveIntoWindow() works on the device it prepares. Tests with
    // the parameter false skip the move and start from the state the base class leaves.
    void SetUp() override {
        GlDeviceTest::SetUp();
        if (GetParam()) MoveIntoWindow();
    }
    // Passing no rectangles clears the current viewport, which need not be the whole target. The
    // ASSERT returns from this helper alone, so a failed clear marks the test as failed but the
    // test body carries on.
    void ClearTo(D3DCOLOR color) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
    }
    // Point filtering makes a sample return one texel unblended, so exact colours can be expected.
    // Stage operations are left alone; a test that wants the raw texel selects it with
    // D3DTSS_COLOROP and D3DTSS_ALPHAOP itself.
    void UseTexture(IDirect3DTexture9* texture) {
        device_->SetTexture(0, texture);
        device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
};

// Gives the two runs readable suffixes. GoogleTest needs them unique within the suite and made of
// letters, digits or underscores.
std::string HomeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Window" : "Objects";
}
INSTANTIATE_TEST_SUITE_P(Homes, GlDevice, ::testing::Values(false, true), HomeName);

TEST_P(GlDevice, ScreenQuadCoversExactlyItsPixels) {
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite));
    DrawQuad(ScreenQuad(10, 20, 12, 23, kWhite));
    // The probes sit just inside and just outside the edges. Right and bottom are exclusive: the
    // quad 10..12 by 20..23 fills columns 10 and 11 and rows 20 to 22, so (11,22) is white while
    // (12,20) and (10,23) stay black. A shift by one pixel in any direction fails at least one
    // probe.
    struct Probe {
        UINT x, y;
        D3DCOLOR expected;
    } probes[] = {{0, 0, kWhite},   {3, 0, kWhite},   {0, 3, kWhite},   {3, 3, kWhite},   {4, 0, kBlack},
                  {0, 4, kBlack},   {4, 4, kBlack},   {10, 20, kWhite}, {11, 22, kWhite}, {9, 20, kBlack},
                  {12, 20, kBlack}, {10, 19, kBlack}, {10, 23, kBlack}};
    for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_P(GlDevice, CullingFollowsDirect3DWinding) {
    // Counter-clockwise on screen: culled by the default D3DCULL_CCW, drawn with D3DCULL_NONE.
    std::vector<ScreenVertex> ccw = ScreenQuad(0, 0, 8, 8, kWhite);
    // Swapping two opposite corners reverses the winding but keeps the same four points, so the
    // covered area does not change and culling alone decides the result.
    std::swap(ccw[1], ccw[3]);
    ClearTo(kBlack);
    DrawQuad(ccw);
    EXPECT_EQ(Pixel(4, 4), kBlack);
    // D3DCULL_CW removes clockwise triangles and keeps counter-clockwise ones, so the same
    // vertices that vanished above must now appear.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    DrawQuad(ccw);
    EXPECT_EQ(Pixel(4, 4), kWhite);
    // The white left by the previous draw has to go, or the black expected below could not show
    // that the clockwise quad was culled.
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 8, 8, kWhite));
    EXPECT_EQ(Pixel(4, 4), kBlack) << "clockwise quads are culled by D3DCULL_CW";
}

TEST_P(GlDevice, TransformedGeometryIsUprightAndPixelAligned) {
    // Identity transforms: the quad from NDC (-1, 1) to (0, 0) is the top-left quarter of the target.
    struct Vertex {
        // The member order must match the FVF set below: three position floats, then the diffuse
        // colour.
        float x, y, z;
        D3DCOLOR color;
    } quad[] = {{-1, 1, 0.5f, kWhite}, {0, 1, 0.5f, kWhite}, {0, 0, 0.5f, kWhite}, {-1, 0, 0.5f, kWhite}};
    // D3DFVF_XYZ has no reciprocal w, so these vertices pass through the transforms, unlike the
    // pretransformed ones ScreenQuad makes.
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ClearTo(kBlack);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(0, 0), kWhite);
    // In Direct3D 9 the quad's right and bottom edges land on the centres of column kWidth / 2 and
    // row kHeight / 2, and the fill rule leaves pixels on those edges out. The last white pixel is
    // therefore one before each. A vertically flipped image would fail at (0, 0), a half-pixel
    // error at the probes along the edges.
    EXPECT_EQ(Pixel(kWidth / 2 - 1, kHeight / 2 - 1), kWhite);
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2 - 1), kBlack);
    EXPECT_EQ(Pixel(kWidth / 2 - 1, kHeight / 2), kBlack);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kBlack);
}

TEST_P(GlDevice, PointSampledTextureGivesExactTexels) {
    // Rows run top to bottom. The alphas differ on purpose, yet 0xFF is expected from each probe:
    // with blending off, a texel of alpha 0 still writes its colour.
    const uint32_t texels[] = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0};
    IDirect3DTexture9* texture = MakeTexture(2, 2, D3DFMT_A8R8G8B8, texels);
    UseTexture(texture);
    // SELECTARG1 passes the texture argument through without the vertex colour.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ClearTo(kBlack);
    // The interface's own texel-exact mapping: half a texel in from each edge.
    DrawQuad(ScreenQuad(0, 0, 2, 2, kWhite, 0.25f, 0.25f, 0.75f, 0.75f));
    // Direct3D 9 puts pixel centres on whole coordinates, so column 0 samples u = 0.25 and column
    // 1 samples u = 0.25 + 0.5 * 1 / 2 = 0.5. That is exactly the border between the two texels
    // and must resolve to the second one.
    EXPECT_EQ(Pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(Pixel(1, 0), 0xFF405060u);
    EXPECT_EQ(Pixel(0, 1), 0xFF708090u);
    EXPECT_EQ(Pixel(1, 1), 0xFFA0B0C0u);
    texture->Release();
}

TEST_P(GlDevice, X8TexelAlphaReadsAsOne) {
    const uint32_t texel = 0x00FF0000;  // red with a zero in the unused byte
    IDirect3DTexture9* texture = MakeTexture(1, 1, D3DFMT_X8R8G8B8, &texel);
    UseTexture(texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    // Blending makes the sampled alpha visible as colour. With alpha one the result is red * 1 +
    // blue * 0, pure red; if the zero byte were used as alpha, the blue background would remain.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    ClearTo(0xFF0000FF);
    DrawQuad(ScreenQuad(0, 0, 8, 8, kWhite));
    EXPECT_EQ(Pixel(4, 4), 0xFFFF0000u);
    texture->Release();
}

TEST_P(GlDevice, RenderTargetDrawnBackIsUpright) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    // GetSurfaceLevel and GetRenderTarget each hand out a reference, which is why both surfaces
    // are released at the end along with the texture.
    target->GetSurfaceLevel(0, &surface);
    device_->GetRenderTarget(0, &back);
    // Setting a render target also resets the viewport to its full size, so the clear below covers
    // all 4x4 texels, and switching back later restores the full back buffer area.
    device_->SetRenderTarget(0, surface);
    device_->SetDepthStencilSurface(nullptr);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    DrawQuad(ScreenQuad(0, 0, 4, 2, 0xFFFF0000));  // top half red, bottom stays blue
    // The texture must stop being the render target before it is sampled; reading and writing the
    // same surface in one draw has no defined result.
    device_->SetRenderTarget(0, back);
    UseTexture(target);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite, 0.125f, 0.125f, 0.875f, 0.875f));
    // Row y samples v = 0.125 + 0.75 * y / 4, which times 4 gives texel positions 0.5, 1.25, 2 and
    // 2.75. Rows 0 and 1 thus read the red half, rows 2 and 3 the blue one. An image stored
    // bottom-up would swap them.
    EXPECT_EQ(Pixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 2), 0xFF0000FFu);
    EXPECT_EQ(Pixel(1, 3), 0xFF0000FFu);
    surface->Release();
    back->Release();
    target->Release();
}

TEST_P(GlDevice, StageOperations) {
    const uint32_t texel0 = 0xFF804020, texel1 = 0xFF404040;
    IDirect3DTexture9* t0 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &texel0);
    IDirect3DTexture9* t1 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &texel1);
    const D3DCOLOR diffuse = 0xFF80FF40;
    // ADDSMOOTH worked through with texel0 as current: red 0x80 + 0x40 - 0x80 * 0x40 / 255 = 160
    // (0xA0), green 0x40 + 0x40 - 16 = 112 (0x70), blue 0x20 + 0x40 - 8 = 88 (0x58). The DISABLE
    // row expects the plain vertex colour.
    struct Case {
        const char* name;
        DWORD op0, op1;
        D3DCOLOR expected;
    } cases[] = {
        // texture x diffuse: 0x80*0x80, 0x40*0xFF, 0x20*0x40 over 255
        {"MODULATE", D3DTOP_MODULATE, D3DTOP_DISABLE, 0xFF404008},
        {"SELECTARG1", D3DTOP_SELECTARG1, D3DTOP_DISABLE, 0xFF804020},
        // stage 1 ADDSMOOTH texture + current - texture * current over SELECTARG1's result
        {"ADDSMOOTH", D3DTOP_SELECTARG1, D3DTOP_ADDSMOOTH, 0xFFA07058},
        {"DISABLE", D3DTOP_DISABLE, D3DTOP_DISABLE, diffuse},
    };
    device_->SetTexture(0, t0);
    device_->SetTexture(1, t1);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    // The vertices carry one texture coordinate set, while stage 1 uses set 1 by default, so it is
    // pointed at set 0.
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    for (const Case& c : cases) {
        // Both operations are set for each case because stage state persists between draws. A
        // disabled stage ends the cascade, so with stage 0 disabled neither texture contributes
        // even though both stay bound.
        device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op0);
        device_->SetTextureStageState(1, D3DTSS_COLOROP, c.op1);
        ClearTo(kBlack);
        DrawQuad(ScreenQuad(0, 0, 8, 8, diffuse));
        // The tolerance of 2 per channel absorbs rounding in the multiplications.
        EXPECT_TRUE(ColorNear(Pixel(4, 4), c.expected, 2)) << c.name;
    }
    t0->Release();
    t1->Release();
}

TEST_P(GlDevice, AlphaTestAtTheReferenceValue) {
    // Both texels are white and differ in alpha alone, one at the reference and one just below it,
    // so the alpha test is what separates the two pixels.
    const uint32_t texels[] = {0x08FFFFFF, 0x07FFFFFF};
    IDirect3DTexture9* texture = MakeTexture(2, 1, D3DFMT_A8R8G8B8, texels);
    UseTexture(texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    // The reference is given in 0..255 steps. Alpha 8 must still compare equal to it after
    // conversion to the range the GPU works in; a reference that came out slightly higher would
    // drop column 0.
    device_->SetRenderState(D3DRS_ALPHAREF, 8);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 2, 1, kWhite, 0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_EQ(Pixel(0, 0), kWhite) << "alpha 8 passes";
    EXPECT_EQ(Pixel(1, 0), kBlack) << "alpha 7 is dropped";
    texture->Release();
}

TEST_P(GlDevice, TextureFormatsSampleAsDirect3DDecodesThem) {
    struct Case {
        const char* name;
        D3DFORMAT format;
        // MakeTexture gets the address of this 32-bit value even for one- and two-byte formats.
        // That works on little-endian machines, where the low bytes come first in memory.
        uint32_t texel;
        // Narrow channels widen to the full range. 0xF84C as A4R4G4B4 splits into F, 8, 4, C and
        // becomes FF, 88, 44, CC; the all-ones green of 0x03E0 in A1R5G5B5 becomes 0xFF with alpha
        // 0. L8 copies its value into red, green and blue with alpha one, while A8 gives black
        // with its value as alpha.
        D3DCOLOR expected;
    } cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, 0x80FF4000, 0x80FF4000},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, 0x00FF4000, 0xFFFF4000},
        {"A4R4G4B4 0x7FFF", D3DFMT_A4R4G4B4, 0x7FFF, 0x77FFFFFF},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, 0xF84C, 0xFF8844CC},
        {"R5G6B5", D3DFMT_R5G6B5, 0xF81F, 0xFFFF00FF},
        {"A1R5G5B5 opaque", D3DFMT_A1R5G5B5, 0xFC00, 0xFFFF0000},
        {"A1R5G5B5 clear", D3DFMT_A1R5G5B5, 0x03E0, 0x0000FF00},
        {"L8", D3DFMT_L8, 0x80, 0xFF808080},
        {"A8", D3DFMT_A8, 0x80, 0x80000000},
    };
    // Drawn into an A8R8G8B8 target, so the alpha the texel gives is kept and read back.
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    device_->SetRenderTarget(0, surface);
    device_->SetDepthStencilSurface(nullptr);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    for (const Case& c : cases) {
        IDirect3DTexture9* texture = MakeTexture(1, 1, c.format, &c.texel);
        UseTexture(texture);
        // This background is far from each expected colour, so a draw that wrote nothing could not
        // pass.
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x12345678, 1.0f, 0);
        DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite));
        std::vector<D3DCOLOR> pixels = ReadBack(surface);
        ASSERT_EQ(pixels.size(), 16u);
        // Index 5 is row 1, column 1 of the 4x4 target (1 * 4 + 1), an inner pixel away from the
        // quad's edges.
        EXPECT_TRUE(ColorNear(pixels[5], c.expected, 1)) << c.name;
        // Unbinding first drops the device's hold on the texture, so that the Release below can be
        // the last one before the next case makes its own.
        device_->SetTexture(0, nullptr);
        texture->Release();
    }
    surface->Release();
    target->Release();
}

TEST_P(GlDevice, ClearHonoursRectanglesAndViewport) {
    ClearTo(kBlack);
    // A D3DRECT holds corners with right and bottom exclusive: (5,5) is the last pixel cleared and
    // (6,6) lies outside.
    D3DRECT rect{2, 2, 6, 6};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, kWhite, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(2, 2), kWhite);
    EXPECT_EQ(Pixel(5, 5), kWhite);
    EXPECT_EQ(Pixel(6, 6), kBlack);
    // A viewport holds position and size instead of corners, so this one covers pixels 10 to 13 in
    // both directions. A clear without rectangles is limited to it, which leaves (14,14) black.
    D3DVIEWPORT9 viewport{10, 10, 4, 4, 0.0f, 1.0f};
    device_->SetViewport(&viewport);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0), D3D_OK);
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(14, 14), kBlack);
}

TEST_P(GlDevice, VertexAndIndexBuffersDraw) {
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    // Room for eight vertices, of which the test fills the upper four. The quad can then be
    // reached only through a base vertex.
    ASSERT_EQ(device_->CreateVertexBuffer(8 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY,
                                          test_support::kScreenVertexFvf, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(
        device_->CreateIndexBuffer(6 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
        D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    auto quad = ScreenQuad(4, 4, 8, 8, 0xFF00FF00);
    // The quad goes into vertices 4 to 7. The first four are left unwritten, and the draw below
    // does not refer to them.
    std::memcpy(static_cast<ScreenVertex*>(data) + 4, quad.data(), 4 * sizeof(ScreenVertex));
    vb->Unlock();
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();
    ClearTo(kBlack);
    device_->SetStreamSource(0, vb, 0, sizeof(ScreenVertex));
    device_->SetIndices(ib);
    // Base vertex 4 is added to each index, so indices 0 to 3 fetch vertices 4 to 7. The later
    // draw with base 6 would reach vertex 6 + 3 = 9 in a buffer that ends at 7.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(5, 5), 0xFF00FF00u);
    // An index that points past the vertex buffer is refused, not drawn.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 6, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    // The device keeps its bound buffers in use, so they are unbound before the test gives up its
    // own references.
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

// Indices are checked against bounds kept as the buffer is uploaded; a draw whose own indices stay
// inside its vertices still draws when other parts of the buffer reach further, and one whose
// indices leave them is refused, also after a refill.
TEST_P(GlDevice, IndexBoundsRefuseOnlyTheDrawsThatLeaveTheirVertices) {
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device_->CreateVertexBuffer(4 * sizeof(ScreenVertex), D3DUSAGE_WRITEONLY,
                                          test_support::kScreenVertexFvf, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    ASSERT_EQ(
        device_->CreateIndexBuffer(12 * 2, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
        D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    auto quad = ScreenQuad(4, 4, 8, 8, 0xFF00FF00);
    std::memcpy(data, quad.data(), 4 * sizeof(ScreenVertex));
    vb->Unlock();
    // Two copies of the same quad pattern, the second shifted by 100. The buffer's overall range
    // is 0 to 103, so a check against that range alone would refuse draws that are fine.
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3, 100, 101, 102, 100, 102, 103};
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, indices, sizeof indices);
    ib->Unlock();
    device_->SetStreamSource(0, vb, 0, sizeof(ScreenVertex));
    device_->SetIndices(ib);
    // With four vertices the draws resolve as follows: base 0 from index 0 uses 0 to 3 and fits;
    // base 0 from index 6 uses 100 to 103 and does not; base -1 begins at vertex -1, below the
    // buffer; base -100 from index 6 brings 100 to 103 back to 0 to 3 and fits.
    struct Case {
        INT base;
        UINT start;
        HRESULT expected;
    } cases[] = {{0, 0, D3D_OK}, {0, 6, D3DERR_INVALIDCALL}, {-1, 0, D3DERR_INVALIDCALL}, {-100, 6, D3D_OK}};
    for (const Case& c : cases) {
        // Clearing for each case keeps a green pixel from an earlier accepted draw from passing
        // for the result of a refused one.
        ClearTo(kBlack);
        EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, c.base, 0, 4, c.start, 2), c.expected)
            << c.base << " " << c.start;
        EXPECT_EQ(Pixel(5, 5), c.expected == D3D_OK ? 0xFF00FF00u : kBlack);
    }
    // Refilled with an index past the vertices: the first triangle pair is refused from then on.
    const uint16_t far_index = 7;
    // Lock takes a byte offset and a byte size, so this rewrites the second 16-bit index alone.
    // The first triangle becomes 0, 7, 2, and vertex 7 lies beyond the four present. The bounds
    // must follow a partial refill as well as a full one.
    ASSERT_EQ(ib->Lock(2, 2, &data, 0), D3D_OK);
    std::memcpy(data, &far_index, 2);
    ib->Unlock();
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3DERR_INVALIDCALL);
    device_->SetStreamSource(0, nullptr, 0, 0);
    device_->SetIndices(nullptr);
    vb->Release();
    ib->Release();
}

TEST_P(GlDevice, PresentAndResetKeepWorking) {
    ClearTo(0xFF336699);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    RECT part{0, 0, 16, 16};
    EXPECT_EQ(device_->Present(&part, &part, nullptr, nullptr), D3D_OK);
    D3DGAMMARAMP ramp{};
    // The ramp is steeper than the identity and saturates: 218 * 300 = 65400 still fits in a WORD,
    // and from 219 on the clamp holds it at 65535 instead of letting it wrap.
    for (int i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(std::min(65535, i * 300));
    device_->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    D3DPRESENT_PARAMETERS params{};
    // The new back buffer is 32x16, and the size check on the pixels read back below proves that
    // Reset applied it.
    params.BackBufferWidth = 32;
    params.BackBufferHeight = 16;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(device_->Reset(&params), D3D_OK);
    // Reset returns device state to its defaults, with lighting on and no vertex format, so what
    // ScreenQuad vertices need is set again before drawing.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetFVF(test_support::kScreenVertexFvf);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 2, 2, kWhite));
    IDirect3DSurface9* back = nullptr;
    // The returned surface carries a reference that must be released; a back buffer reference
    // still held would make a later Reset fail.
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<D3DCOLOR> pixels = ReadBack(back);
    back->Release();
    ASSERT_EQ(pixels.size(), 32u * 16u);
    // Pixels are stored row by row, so index 2 is the first pixel to the right of the
    // two-pixel-wide quad in the top row.
    EXPECT_EQ(pixels[0], kWhite);
    EXPECT_EQ(pixels[2], kBlack);
}

TEST_P(GlDevice, OnePixelLinesAtBothEdges) {
    ClearTo(kBlack);
    // Column kWidth - 1 has its centre at exactly this coordinate in Direct3D 9. OpenGL centres
    // lie half a pixel further on, so without an adjustment both lines would run along column
    // borders and could land in a neighbouring column or outside the target.
    const float right = static_cast<float>(kWidth - 1);
    ScreenVertex lines[] = {{0, 4, 0, 1, kWhite, 0, 0},
                            {0, 12, 0, 1, kWhite, 0, 0},
                            {right, 4, 0, 1, kWhite, 0, 0},
                            {right, 12, 0, 1, kWhite, 0, 0}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 2, lines, sizeof(ScreenVertex)), D3D_OK);
    // Row 8 is midway between the line ends at 4 and 12, so rules about which end pixel is drawn
    // do not affect the probes.
    EXPECT_EQ(Pixel(0, 8), kWhite);
    EXPECT_EQ(Pixel(1, 8), kBlack);
    EXPECT_EQ(Pixel(kWidth - 1, 8), kWhite);
    EXPECT_EQ(Pixel(kWidth - 2, 8), kBlack);
}

TEST_P(GlDevice, Dxt1BlocksSampleAsTheirColours) {
    // One 4x4 block: colour 0 pure red (5:6:5), colour 1 black, every texel index 0.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0};
    IDirect3DTexture9* texture = MakeTexture(4, 4, D3DFMT_DXT1, block);
    UseTexture(texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite));
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    texture->Release();
}

// What Present put in the window, at Direct3D coordinates (the offscreen driver keeps what was shown).
D3DCOLOR WindowPixel(UINT x, UINT y) {
    uint8_t rgba[4] = {};
    // Framebuffer 0 is the window itself, whichever home the swap chain has. The read binding is
    // left there afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL counts rows from the bottom, so Direct3D row 0 is GL row kHeight - 1.
    glReadPixels(static_cast<GLint>(x), static_cast<GLint>(test_support::GlDeviceTest::kHeight - 1 - y), 1, 1,
                 GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Alpha is forced to 0xFF, so comparisons with window pixels concern colour alone.
    return D3DCOLOR_ARGB(0xFF, rgba[0], rgba[1], rgba[2]);
}

TEST_P(GlDevice, PresentShowsTheFrameUprightThroughTheGammaRamp) {
    ClearTo(0xFF404080);
    // A white band over rows 0 to 3 marks the top of the frame. If Present showed it upside down,
    // the probe at row 1 would find the background instead.
    D3DRECT top{0, 0, static_cast<LONG>(kWidth), 4};
    device_->Clear(1, &top, D3DCLEAR_TARGET, kWhite, 1.0f, 0);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(2, 1), kWhite);
    EXPECT_TRUE(ColorNear(WindowPixel(2, 20), 0xFF404080, 1));
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        // A factor of 257 spreads 0..255 over 0..65535, the identity ramp. Red is doubled and
        // clamps from 128 on, green stays as it is and blue is switched off. The background
        // 0x404080 therefore becomes 0x804000: 0x40 doubled, 0x40 kept, 0x80 dropped.
        ramp.red[i] = static_cast<WORD>(std::min(65535, i * 2 * 257));
        ramp.green[i] = static_cast<WORD>(i * 257);
        ramp.blue[i] = 0;
    }
    device_->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
    // Nothing is redrawn between the two presents, so the new colours can come only from the ramp,
    // applied to a frame that is still available after the first Present.
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(ColorNear(WindowPixel(2, 20), 0xFF804000, 2));
}

TEST_P(GlDevice, PresentRectanglesTouchOnlyTheirArea) {
    if (GetParam()) {
        // Drawn straight into the window, a frame is shown whole by a partial present, which moves
        // the swap chain back into its objects for the frames after it.
        RECT part{0, 0, 8, 8};
        ASSERT_EQ(device_->Present(&part, &part, nullptr, nullptr), D3D_OK);
        EXPECT_FALSE(platform::gfx::gl::DrawsIntoWindow(device_));
    }
    // From here both variants follow the same path: a full red frame is shown, then a blue one is
    // drawn of which just the top-left 8x8 is presented. Pixel (20,20) must keep the red of the
    // earlier frame.
    ClearTo(0xFFFF0000);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ClearTo(0xFF0000FF);
    RECT part{0, 0, 8, 8};
    ASSERT_EQ(device_->Present(&part, &part, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(WindowPixel(20, 20), 0xFFFF0000u);
    // One column wider than the back buffer, the smallest overshoot, which must be refused rather
    // than clipped.
    RECT outside{0, 0, static_cast<LONG>(kWidth) + 1, 8};
    EXPECT_EQ(device_->Present(&outside, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
}

TEST_P(GlDevice, StretchRectCopiesBetweenTargetsUpright) {
    ClearTo(0xFF0000FF);
    // Rows 0 to 3 become red, which is the upper half of the 8x8 area copied below.
    D3DRECT top{0, 0, 8, 4};
    device_->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9 *surface = nullptr, *back = nullptr;
    target->GetSurfaceLevel(0, &surface);
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    RECT source{0, 0, 8, 8};  // red top half, blue bottom half, halved into the 4x4 target
    ASSERT_EQ(device_->StretchRect(back, &source, surface, nullptr, D3DTEXF_POINT), D3D_OK);
    std::vector<D3DCOLOR> pixels = ReadBack(surface);
    ASSERT_EQ(pixels.size(), 16u);
    // Two source rows shrink into one, so target rows 0 and 1 come from the red rows 0 to 3 and
    // rows 2 and 3 from the blue rows 4 to 7. The index is row * 4 + column, with column 1 probed.
    EXPECT_EQ(pixels[0 * 4 + 1], 0xFFFF0000u);
    EXPECT_EQ(pixels[1 * 4 + 1], 0xFFFF0000u);
    EXPECT_EQ(pixels[2 * 4 + 1], 0xFF0000FFu);
    EXPECT_EQ(pixels[3 * 4 + 1], 0xFF0000FFu);
    // This rectangle starts inside the back buffer but runs past its right edge, and the copy must
    // be refused.
    RECT outside{60, 0, 70, 4};
    EXPECT_EQ(device_->StretchRect(back, &outside, surface, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    surface->Release();
    back->Release();
    target->Release();
}

// Consecutive quads are joined into one GL draw; each must still show the state and the texture
// contents of its own call.
TEST_P(GlDevice, ConsecutiveDrawsKeepTheirOwnStateAndTextureContents) {
    uint32_t texel = 0x00FF0000;
    IDirect3DTexture9* texture = MakeTexture(1, 1, D3DFMT_X8R8G8B8, &texel);
    UseTexture(texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite));
    texel = 0x0000FF00;
    D3DLOCKED_RECT locked{};
    // Refilling the texture between two quads that otherwise share their state is the critical
    // step: the first must keep the red it was drawn with, even if its GL draw has not been issued
    // yet.
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    std::memcpy(locked.pBits, &texel, 4);
    texture->UnlockRect(0);
    DrawQuad(ScreenQuad(4, 0, 8, 4, kWhite));
    // SELECTARG2 switches from the texture to the vertex colour, so this quad must not be joined
    // under the previous stage state.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    DrawQuad(ScreenQuad(8, 0, 12, 4, 0xFF0000FF));
    // The corners run top left, top right, bottom left, bottom right. The second triangle of a
    // strip has reversed vertex order, so turning the strip into separate triangles must restore
    // its winding or default culling would remove it.
    std::vector<ScreenVertex> strip = {{12, 0, 0, 1, 0xFFFFFF00, 0, 0},
                                       {16, 0, 0, 1, 0xFFFFFF00, 0, 0},
                                       {12, 4, 0, 1, 0xFFFFFF00, 0, 0},
                                       {16, 4, 0, 1, 0xFFFFFF00, 0, 0}};
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip.data(), sizeof(ScreenVertex)), D3D_OK);
    // Probing starts after all four draws, so no readback comes between them. The strip's diagonal
    // is x + y = 16: (14,1) lies in the first triangle and (15,3) in the second.
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u) << "drawn before the texture was refilled";
    EXPECT_EQ(Pixel(6, 2), 0xFF00FF00u);
    EXPECT_EQ(Pixel(10, 2), 0xFF0000FFu);
    EXPECT_EQ(Pixel(14, 1), 0xFFFFFF00u) << "both triangles of the strip survive the join";
    EXPECT_EQ(Pixel(15, 3), 0xFFFFFF00u);
    texture->Release();
}

TEST_P(GlDevice, VertexDeclarationsDrawLikeTheirFvf) {
    // The offsets describe ScreenVertex: 16 bytes of position with reciprocal w, 4 of colour at 16
    // and 8 of texture coordinates at 20, making 28 in all.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
                                          {0, 16, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                          {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
    // The declaration takes the place of the FVF as the description of the vertices, so the quad
    // below is decoded through it.
    device_->SetVertexDeclaration(declaration);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(2, 2, 6, 6, 0xFF00FF00));
    EXPECT_EQ(Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(Pixel(6, 6), kBlack);
    device_->SetVertexDeclaration(nullptr);
    declaration->Release();
}

TEST_P(GlDevice, TextureFilledOnLoaderThreadDrawsOnTheDeviceThread) {
    IDirect3DTexture9* texture = nullptr;
    std::thread loader([&] {
        // A failed creation leaves the pointer null, which the ASSERT after the join reports on
        // the main thread.
        if (FAILED(device_->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr)))
            return;
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
            for (int i = 0; i < 16; ++i) static_cast<uint32_t*>(locked.pBits)[i] = 0x00336699;
            texture->UnlockRect(0);
        }
        // GL work belongs to the device's thread: from here it is refused.
        ScreenVertex quad[4] = {};
        // The vertices are all zero because their contents should not matter: the call has to be
        // turned away for its thread before anything is drawn.
        if (device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex)) !=
            D3DERR_INVALIDCALL) {
            ADD_FAILURE() << "a draw from another thread was accepted";
        }
    });
    // Joining before the pointer is read orders the loader's writes ahead of it, so the texture
    // needs no lock of its own here.
    loader.join();
    ASSERT_NE(texture, nullptr);
    UseTexture(texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ClearTo(kBlack);
    DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite));
    EXPECT_EQ(Pixel(2, 2), 0xFF336699u);
    // A later fill is uploaded on the next use.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    // Texel (2,2), at row 2 of four texels each, is the one changed; the rest keep their old
    // colour.
    static_cast<uint32_t*>(locked.pBits)[2 * 4 + 2] = 0x00FFFFFF;
    texture->UnlockRect(0);
    // Coordinates offset by half a texel put pixel 2 at 0.125 + 2 / 4 = 0.625, which times 4 is
    // 2.5, the middle of texel 2. The probe then reads the changed texel without depending on
    // rounding at a border.
    DrawQuad(ScreenQuad(0, 0, 4, 4, kWhite, 0.125f, 0.125f, 1.125f, 1.125f));
    EXPECT_EQ(Pixel(2, 2), kWhite);
    texture->Release();
}

TEST_P(GlDevice, ScreenshotReadBackSeesTheFrame) {
    ClearTo(0xFF0000FF);
    DrawQuad(ScreenQuad(0, 0, 2, 1, 0xFFFF0000));
    IDirect3DSurface9* back = nullptr;
    device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    std::vector<uint8_t> pixels;
    UINT w = 0, h = 0;
    // The rectangle covers columns 1 and 2 of rows 0 and 1, starting on the last red pixel. A
    // wrong origin, row order or exclusive edge would move red out of the first place in the
    // result.
    RECT rect{1, 0, 3, 2};
    ASSERT_TRUE(platform::gfx::dx::ReadSurfaceArgb(back, &rect, pixels, w, h));
    back->Release();
    // Two by two pixels at four bytes each.
    ASSERT_EQ(pixels.size(), 16u);
    uint32_t c[4];
    std::memcpy(c, pixels.data(), 16);
    EXPECT_EQ(c[0], 0xFFFF0000u);
    EXPECT_EQ(c[1], 0xFF0000FFu);
    EXPECT_EQ(c[2], 0xFF0000FFu);
}

}  // namespace

namespace {

// What the device framework's enumeration asks of the OpenGL adapter, and the answers that lead it
// to a windowed X8R8G8B8 HAL device with a 16-bit depth buffer, immediate presents and mixed
// vertex processing.
TEST(GlDirect3D, OffersTheWindowedConfigurationTheFrameworkPicks) {
    // Runs without the device fixture, since these are questions an application asks before it
    // creates a device.
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    D3DDISPLAYMODE desktop{};
    // This must succeed for the test to go on, because the desktop format it fills in is used for
    // the mode count query.
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_GE(desktop.Width, 640u);
    ASSERT_GT(d3d->GetAdapterModeCount(0, desktop.Format), 0u);
    // A windowed back buffer matching the X8R8G8B8 display is accepted, as is an alpha variant in
    // full screen, but R5G6B5 on that display is not, since it would need a colour conversion.
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, TRUE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, FALSE), D3D_OK);
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, TRUE), D3D_OK);
    D3DCAPS9 caps{};
    // With the reference and software types unavailable, an enumeration is left with the hardware
    // device.
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_SW, &caps), D3DERR_NOTAVAILABLE);
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
    EXPECT_GE(caps.MaxVertexBlendMatrices, 2u);
    EXPECT_TRUE(caps.PresentationIntervals & D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_GE(caps.PixelShaderVersion, D3DPS_VERSION(1, 1));
    EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(1, 1));
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, D3DFMT_D16),
              D3D_OK);
    EXPECT_NE(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                     D3DRTYPE_SURFACE, D3DFMT_D15S1),
              D3D_OK);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_D16),
              D3D_OK);
    // Starting from 0 makes the later check meaningful: the 1 must have been written by the call.
    // Without multisampling there is one quality level.
    DWORD quality = 0;
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, TRUE, D3DMULTISAMPLE_NONE,
                                              &quality),
              D3D_OK);
    EXPECT_EQ(quality, 1u);
    // Multisampling: 2 and 4 samples (what GL guarantees), not 3, for colour and depth alike.
    for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_D24X8}) {
        // The quality pointer is optional, and null asks just whether the sample count is
        // supported.
        EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, TRUE, D3DMULTISAMPLE_2_SAMPLES,
                                                  nullptr),
                  D3D_OK);
        EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, TRUE, D3DMULTISAMPLE_4_SAMPLES,
                                                  nullptr),
                  D3D_OK);
        EXPECT_NE(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, format, TRUE, D3DMULTISAMPLE_3_SAMPLES,
                                                  nullptr),
                  D3D_OK);
    }
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5),
              D3D_OK);
    d3d->Release();
}

}  // namespace
