// The game's compiled shaders on the OpenGL device: shader assembly written here, assembled to
// Direct3D bytecode, translated by MojoShader and drawn with pixel probes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gl/gl_figures.h"
#include "platform/gfx/shader_assembler.h"
#include "support/gfx_devices.h"

namespace {

using platform::gfx::AssembleShader;
using test_support::ColorNear;
using test_support::ScreenQuad;

// Feeds shader source through the assembler and the OpenGL device, draws small quads and compares
// single pixels with worked-out colours. The fixture turns source into tokens, creates objects
// from them and collects these in one list, which its teardown releases after unbinding the
// shaders. Its setup makes the fixed pixel stage pass the diffuse colour on, so a vertex shader
// drawn alone is judged by what it writes to oD0. A drawing test binds its shaders, input layout
// and constants, clears, draws and then probes. Other cases need no draw: the assembler's own
// results and the refusal of untranslatable shaders.
constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;

// Float render states such as the fog range travel through a DWORD parameter as raw bits, not as a
// converted number: 1.0f becomes 0x3F800000. Copying the bytes avoids an aliasing cast.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// The device reads DWORD tokens while the assembler yields bytes, so they are copied into a vector
// with the right alignment. A failed assembly is reported with its source but does not stop the
// caller; empty bytes give an empty vector.
std::vector<DWORD> Assemble(const std::string& source) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(AssembleShader(source, bytes, &error)) << error << "\n" << source;
    std::vector<DWORD> tokens(bytes.size() / 4);
    if (!tokens.empty()) std::memcpy(tokens.data(), bytes.data(), tokens.size() * 4);
    return tokens;
}

class GlShaders : public test_support::GlDeviceTest {
protected:
    // A fatal failure here keeps the test body from running, but TearDown still runs, which is why
    // that method checks the device for null.
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        // With culling off, the order in which a quad lists its corners cannot make it vanish.
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Stage 0 outputs its second argument, the diffuse colour, untouched by any texture. This
        // applies while no pixel shader is bound.
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    }
    void TearDown() override {
        if (device_) {
            device_->SetVertexShader(nullptr);
            device_->SetPixelShader(nullptr);
        }
        // Each entry carries the one reference its create call returned. The shaders are unbound
        // first, and the base teardown comes last, after these are gone.
        for (IUnknown* object : made_) object->Release();
        GlDeviceTest::TearDown();
    }
    // Returns null after a reported failure, so a test that is about to draw asserts on the
    // result. The fixture owns the reference; callers must not release it.
    IDirect3DVertexShader9* VertexShader(const std::string& source) {
        std::vector<DWORD> tokens = Assemble(source);
        IDirect3DVertexShader9* shader = nullptr;
        EXPECT_EQ(device_->CreateVertexShader(tokens.data(), &shader), D3D_OK) << source;
        if (shader) made_.push_back(shader);
        return shader;
    }
    IDirect3DPixelShader9* PixelShader(const std::string& source) {
        std::vector<DWORD> tokens = Assemble(source);
        IDirect3DPixelShader9* shader = nullptr;
        EXPECT_EQ(device_->CreatePixelShader(tokens.data(), &shader), D3D_OK) << source;
        if (shader) made_.push_back(shader);
        return shader;
    }
    // The create call gets no element count, so the list must close with D3DDECL_END.
    IDirect3DVertexDeclaration9* Declaration(const std::vector<D3DVERTEXELEMENT9>& elements) {
        IDirect3DVertexDeclaration9* declaration = nullptr;
        EXPECT_EQ(device_->CreateVertexDeclaration(elements.data(), &declaration), D3D_OK);
        if (declaration) made_.push_back(declaration);
        return declaration;
    }
    // Four floats fill one register: 16 values at start 2 set c2 to c5. The division drops a
    // remainder, so fewer than four values would set nothing; pad a scalar with zeros.
    void SetConstants(UINT start, std::initializer_list<float> values) {
        std::vector<float> v(values);
        device_->SetVertexShaderConstantF(start, v.data(), static_cast<UINT>(v.size() / 4));
    }
    // Clears colour only; the depth buffer keeps what earlier draws left in it.
    void Clear(D3DCOLOR color = kBlack) { device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0); }

    std::vector<IUnknown*> made_;
};

TEST(ShaderAssembler, AssemblesBothKindsAndReportsErrors) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(AssembleShader("vs_1_1\ndcl_position v0\nmov oPos, v0\n", bytes, &error)) << error;
    // Even the shortest stream has a version token and an end token, four bytes each.
    ASSERT_GE(bytes.size(), 8u);
    uint32_t version;
    std::memcpy(&version, bytes.data(), 4);
    EXPECT_EQ(version, D3DVS_VERSION(1, 1));
    ASSERT_TRUE(AssembleShader("ps_1_1\ntex t0\nmov r0, t0\n", bytes, &error)) << error;
    std::memcpy(&version, bytes.data(), 4);
    EXPECT_EQ(version, D3DPS_VERSION(1, 1));
    EXPECT_FALSE(AssembleShader("vs_1_1\nnot_an_instruction r0\n", bytes, &error));
    EXPECT_FALSE(error.empty());
    // The vector still held the pixel shader's bytecode before this call, so finding it empty
    // shows that a failure discards old output.
    EXPECT_TRUE(bytes.empty());
}

// Two bones, the second weight implied (1 - w), the layout of the skinned meshes' second
// declaration: position, one weight, UBYTE4 bone slots, normal, one coordinate set.
TEST_F(GlShaders, SkinningShaderMovesTheVertexToTheBlendedPosition) {
    // A slot is multiplied by 3 because each bone takes three registers: slot 2 gives a0.x = 6, so
    // c9[a0.x] reads c15. Each dp4 against a row adds that row's fourth value as translation,
    // since a FLOAT3 position arrives with w = 1. The result is r1 * w + r2 * (1 - w), and r1.w
    // must be set to 1 before the m4x4.
    IDirect3DVertexShader9* skin = VertexShader(R"(vs_2_0
def c200, 3, 1, 0, 0
dcl_position v0
dcl_blendweight v1
dcl_blendindices v2
dcl_texcoord v3
mul r0.xy, v2.xy, c200.x
mova a0.x, r0.x
dp4 r1.x, v0, c9[a0.x]
dp4 r1.y, v0, c10[a0.x]
dp4 r1.z, v0, c11[a0.x]
mova a0.x, r0.y
dp4 r2.x, v0, c9[a0.x]
dp4 r2.y, v0, c10[a0.x]
dp4 r2.z, v0, c11[a0.x]
add r3.x, c200.y, -v1.x
mul r1.xyz, r1.xyz, v1.x
mad r1.xyz, r2.xyz, r3.x, r1.xyz
mov r1.w, c200.y
m4x4 oPos, r1, c2
mov oD0, c7
mov oT0, v3
)");
    ASSERT_NE(skin, nullptr);
    // The offsets must follow the Vertex struct below. The normal is declared although the shader
    // never reads it, so the coordinates keep their place at byte 32.
    IDirect3DVertexDeclaration9* declaration =
        Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                     {0, 12, D3DDECLTYPE_FLOAT1, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                     {0, 16, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                     {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                     {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                     D3DDECL_END()});
    struct Vertex {
        float x, y, z;
        float weight;
        uint8_t bones[4];
        float nx, ny, nz;
        float u, v;
    };
    // 12 + 4 + 4 + 12 + 8 bytes. Padding or a changed member would shift the data away from the
    // declared offsets.
    static_assert(sizeof(Vertex) == 40);
    device_->SetVertexDeclaration(declaration);
    device_->SetVertexShader(skin);
    // An identity in c2 to c5, so the blended position is already the clip-space position.
    SetConstants(2, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});  // view x projection, transposed
    SetConstants(7, {1, 0, 0, 1});                                      // colour
    // The palette: three transposed rows a bone from c9; bone 1 (slot 3 = c12) moves by (0.5, 0, 0)
    // and bone 2 (c15) by (0, 0.5, 0). Bone 0 is left zero: a wrong slot draws nothing.
    SetConstants(12, {1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1, 0});
    // Bone 2 starts at c9 + 2 * 3 = c15; the 0.5 ends its second row and so moves y.
    SetConstants(15, {1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1, 0});
    // Clip space maps to pixels as 32 + 32x and 24 - 24y. Weight 0.5 blends (0.5, 0) and (0, 0.5)
    // into (0.25, 0.25), which lands on pixel (40, 18).
    struct Case {
        float weight;
        UINT x, y;  // the blended centre's pixel
    } cases[] = {{1.0f, 48, 24}, {0.0f, 32, 12}, {0.5f, 40, 18}};
    for (const Case& c : cases) {
        // The quad reaches only about 3 pixels sideways and 2 up or down from its centre, so it
        // cannot touch the origin's pixel from any of the blended positions.
        std::vector<Vertex> quad;
        for (auto [x, y] : {std::pair{-0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, -0.1f}, {-0.1f, -0.1f}}) {
            // The stored weight belongs to bone 1 and the implied rest to bone 2.
            quad.push_back({x, y, 0.5f, c.weight, {1, 2, 0, 0}, 0, 0, -1, 0, 0});
        }
        Clear();
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(Vertex)), D3D_OK);
        EXPECT_EQ(Pixel(c.x, c.y), kRed) << "weight " << c.weight;
        EXPECT_EQ(Pixel(32, 24), kBlack) << "weight " << c.weight << ": nothing stays at the origin";
    }
    // Without the second bone the vertex stays at the first bone's position.
    Clear();
    std::vector<Vertex> lone;
    for (auto [x, y] : {std::pair{-0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, -0.1f}, {-0.1f, -0.1f}}) {
        // Both slots name bone 1, and weight 1 cancels the second term anyway.
        lone.push_back({x, y, 0.5f, 1.0f, {1, 1, 0, 0}, 0, 0, -1, 0, 0});
    }
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, lone.data(), sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(48, 24), kRed);
    EXPECT_EQ(Pixel(32, 24), kBlack);
}

TEST_F(GlShaders, PixelShaderGivesItsColourThenFogAndAlphaTest) {
    const uint32_t texel = 0x40804020;  // alpha 0x40
    IDirect3DTexture9* texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &texel);
    device_->SetTexture(0, texture);
    // Multiplies the texel's 0x80, 0x40, 0x20 by 1, 0.5 and 0, giving 0x80, 0x20, 0x00. Fogged
    // halfway to blue, that becomes 0x40, 0x10, 0x7F.
    const float c1[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    device_->SetPixelShaderConstantF(1, c1, 1);
    IDirect3DPixelShader9* by_diffuse = PixelShader("ps_1_1\ntex t0\nmul r0, t0, v0\n");
    IDirect3DPixelShader9* by_constant = PixelShader("ps_1_1\ntex t0\nmul r0, t0, c1\n");
    struct Case {
        const char* name;
        IDirect3DPixelShader9* shader;
        bool fog;
        DWORD alpha_ref;  // 0: no alpha test
        D3DCOLOR expected;
    };
    const Case cases[] = {
        // texel x diffuse 0xFF80FF40: 0x80 * 0x80, 0x40 * 0xFF, 0x20 * 0x40 over 255
        {"tex + mul by the diffuse", by_diffuse, false, 0, 0xFF404008},
        {"mul by a constant", by_constant, false, 0, 0xFF802000},
        {"fog over the shader's colour", by_constant, true, 0, 0xFF40107F},
        {"alpha test keeps alpha 0x40 at reference 0x40", by_diffuse, false, 0x40, 0xFF404008},
        {"alpha test drops it at reference 0x41", by_diffuse, false, 0x41, kBlue},
    };
    // Table fog by depth: z 0 under start -1, end 1 is half fogged.
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    // The factor is (end - z) / (end - start) = (1 - 0) / (1 + 1) = 0.5.
    device_->SetRenderState(D3DRS_FOGSTART, Bits(-1.0f));
    device_->SetRenderState(D3DRS_FOGEND, Bits(1.0f));
    device_->SetRenderState(D3DRS_FOGCOLOR, kBlue);
    // Equality passes: the shader's alpha 0x40 survives reference 0x40 and fails 0x41.
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    for (const Case& c : cases) {
        device_->SetPixelShader(c.shader);
        // Fog and alpha test are written for every case, on or off, so nothing carries over from
        // the one before.
        device_->SetRenderState(D3DRS_FOGENABLE, c.fog);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, c.alpha_ref != 0);
        device_->SetRenderState(D3DRS_ALPHAREF, c.alpha_ref);
        // A blue background makes a dropped quad visible as plain blue.
        Clear(kBlue);
        DrawQuad(ScreenQuad(0, 0, 64, 48, 0xFF80FF40));
        EXPECT_TRUE(ColorNear(Pixel(32, 24), c.expected, 2)) << c.name;
    }
    texture->Release();
}

TEST_F(GlShaders, VertexShaderFogFactorAndClipSpacePlanes) {
    // The fog factor comes straight from c8.x, so the test can pick it without moving the
    // vertices.
    IDirect3DVertexShader9* shader = VertexShader(R"(vs_1_1
dcl_position v0
dcl_color v1
m4x4 oPos, v0, c2
mov oD0, v1
mov oFog, c8.x
)");
    ASSERT_NE(shader, nullptr);
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    };
    // The FVF describes the inputs as well as a declaration would.
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device_->SetVertexShader(shader);
    SetConstants(2, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // The corners span the whole clip-space square, so the quad covers the target.
    Vertex quad[] = {{-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kRed}, {1, -1, 0.5f, kRed}, {-1, -1, 0.5f, kRed}};
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);  // ignored: oFog is the factor
    device_->SetRenderState(D3DRS_FOGCOLOR, kBlue);
    for (auto [factor, expected] : {std::pair{1.0f, kRed}, {0.0f, kBlue}, {0.5f, 0xFF800080u}}) {
        // Factor 1 leaves the shader's red, 0 gives pure fog blue and 0.5 mixes them evenly.
        SetConstants(8, {factor, 0, 0, 0});
        Clear();
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
        EXPECT_TRUE(ColorNear(Pixel(32, 24), expected, 2)) << "oFog " << factor;
    }
    // c8.x still holds 0.5 from the last round; with fog left on, the kept part would come out
    // purple instead of red.
    device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
    // A shader's clip planes are in clip space: x >= 0.5 w keeps the right quarter.
    const float plane[4] = {1, 0, 0, -0.5f};
    // The plane keeps points where x - 0.5w >= 0. With w = 1 the cut falls at pixel 32 + 0.5 * 32
    // = 48, between the probes at 44 and 52.
    device_->SetClipPlane(0, plane);
    // A bit mask: bit 0 switches on plane 0.
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    Clear();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(44, 24), kBlack);
    EXPECT_EQ(Pixel(52, 24), kRed);
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}

TEST_F(GlShaders, VertexAndPixelShaderTogetherKeepTheirOwnConstants) {
    // Both shaders read a register called c0. Here it shifts the second coordinate set, while in
    // the pixel shader it tints, so mixing up the two files would change the colour.
    IDirect3DVertexShader9* vs = VertexShader(
        "vs_2_0\ndcl_position v0\ndcl_texcoord v1\nmov oPos, v0\n"
        "mov oT0, v1\nadd oT1, v1, c0\n");
    IDirect3DPixelShader9* ps = PixelShader(
        "ps_2_0\ndcl t0.xy\ndcl t1.xy\ndcl_2d s0\ntexld r0, t1, s0\n"
        "mul r0, r0, c0\nmov oC0, r0\n");
    ASSERT_NE(vs, nullptr);
    ASSERT_NE(ps, nullptr);
    const uint32_t texels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    IDirect3DTexture9* strip = MakeTexture(4, 1, D3DFMT_A8R8G8B8, texels);
    device_->SetTexture(0, strip);
    // Point sampling returns one exact texel, with no blend of neighbours.
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                               {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                               D3DDECL_END()}));
    device_->SetVertexShader(vs);
    device_->SetPixelShader(ps);
    SetConstants(0, {0.25f, 0, 0, 0});  // moves set 1 from the red texel to the green
    // Halves green only: the green texel becomes 0x008000, while the blue one used later is
    // unaffected.
    const float tint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    device_->SetPixelShaderConstantF(0, tint, 1);
    // All corners share one coordinate, the centre of the red texel, so whatever other texel
    // appears was reached through the vertex constant.
    struct Vertex {
        float x, y, z, u, v;
    } quad[] = {{-1, 1, 0.5f, 0.125f, 0.5f},
                {1, 1, 0.5f, 0.125f, 0.5f},
                {1, -1, 0.5f, 0.125f, 0.5f},
                {-1, -1, 0.5f, 0.125f, 0.5f}};
    Clear();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xFF008000, 2));
    // Drawing again, with new constant values, compiles nothing.
    const int compiled = platform::gfx::gl::ProgramCompilations(device_);
    // 0.125 + 0.5 = 0.625 is the centre of the third texel, blue. The full-size quad covers the
    // old picture, so no clear is needed.
    SetConstants(0, {0.5f, 0, 0, 0});
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_TRUE(ColorNear(Pixel(32, 24), 0xFF0000FF, 2)) << "set 1 on the blue texel";
    EXPECT_EQ(platform::gfx::gl::ProgramCompilations(device_), compiled);
    strip->Release();
}

TEST_F(GlShaders, ShadersMojoShaderCannotExpressAreRefused) {
    std::vector<DWORD> tokens = Assemble("ps_1_4\ntexld r0, t0\nmov r0, r0\n");
    // Starts as a non-null dummy so the check below proves that a refusal writes null.
    IDirect3DPixelShader9* ps = reinterpret_cast<IDirect3DPixelShader9*>(0x1);
    EXPECT_EQ(device_->CreatePixelShader(tokens.data(), &ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(ps, nullptr);
    // An opcode no shader model has.
    const DWORD junk[] = {D3DVS_VERSION(1, 1), 0x00000FF0, 0x800F0000, 0x0000FFFF};
    IDirect3DVertexShader9* vs = nullptr;
    EXPECT_EQ(device_->CreateVertexShader(junk, &vs), D3DERR_INVALIDCALL);
    EXPECT_EQ(vs, nullptr);
}

// Model 1 writes a0 with plain mov, where the skinning shader's vs_2_0 uses mova. Nothing reads a0
// here; a green pixel shows that the program was translated and runs.
TEST_F(GlShaders, ShaderModelOneAddressRegisterWritesTranslate) {
    IDirect3DVertexShader9* shader =
        VertexShader("vs_1_1\ndcl_position v0\ndcl_color v1\nmov a0.x, v1.x\nmov oPos, v0\nmov oD0, v1\n");
    ASSERT_NE(shader, nullptr);
    struct Vertex {
        float x, y, z;
        D3DCOLOR color;
    } quad[] = {{-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {1, -1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}};
    device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device_->SetVertexShader(shader);
    Clear();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(Pixel(32, 24), kGreen);
}

}  // namespace
