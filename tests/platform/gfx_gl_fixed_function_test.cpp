// Pixel probes of the OpenGL device's fixed-function 3-D pipeline: lighting, fog, depth and
// clipping, texture stages and coordinates, rasterisation states, and the program cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gfx/dx/d3dx_math.h"
#include "platform/gfx/gl/gl_figures.h"
#include "support/gfx_devices.h"

namespace {

using test_support::ColorNear;
using test_support::ScreenQuad;
using test_support::ScreenVertex;

// Colours are packed as 0xAARRGGBB with alpha 0xFF, so an exact EXPECT_EQ against one of them
// checks the alpha that Pixel returns as well as the three colour bytes.
constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kRed = 0xFFFF0000;
constexpr D3DCOLOR kGreen = 0xFF00FF00;
constexpr D3DCOLOR kBlue = 0xFF0000FF;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

// SetRenderState and SetTextureStageState take a DWORD, so float-valued states must be passed as
// their bit pattern. Bits(0.5f) is 0x3F000000, whereas a plain conversion of 0.5f would give 0.
// Copying with memcpy avoids reading a float through a DWORD pointer, which C++ leaves undefined.
DWORD Bits(float f) {
    DWORD d;
    std::memcpy(&d, &f, sizeof d);
    return d;
}

// Field order has to follow the fixed FVF order of position, normal, diffuse, because the device
// finds components by offset alone. sizeof gives the 28-byte stride that DrawQuad passes on, so a
// field added here without a matching FVF flag would shift what the device reads.
struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};
constexpr DWORD kColorFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Carries two coordinate sets so that tests can tell which set a stage reads. D3DFVF_TEX2 means
// two sets, each of two floats by default, which matches u0, v0 and u1, v1.
struct TexVertex {
    float x, y, z;
    D3DCOLOR color;
    float u0, v0, u1, v1;
};
constexpr DWORD kTexFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

// The probe in the middle of every quad below.
constexpr UINT kProbeX = test_support::GlDeviceTest::kWidth / 2;
// The target is 64 by 48, so the probe is pixel (32, 24). A quad spanning NDC -0.5 to 0.5 covers
// pixels 16 to 48 across and 12 to 36 down, which leaves the probe well away from its edges.
constexpr UINT kProbeY = test_support::GlDeviceTest::kHeight / 2;

// Starts each test from identity transforms, no culling and a stage 0 that passes the vertex
// colour through. A test then changes just the states it is about, clears, draws a quad and
// compares one pixel with a value worked out by hand. The draw helpers set their own FVF, so they
// can be mixed freely within a test.
class GlFixedFunction : public test_support::GlDeviceTest {
protected:
    // The base SetUp must run first because it supplies device_. The fatal assertion on a null
    // device keeps the test body from running and dereferencing it.
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device_->SetTransform(D3DTS_WORLD, &identity);
        device_->SetTransform(D3DTS_VIEW, &identity);
        device_->SetTransform(D3DTS_PROJECTION, &identity);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Selecting argument 2 for both colour and alpha makes stage 0 output the diffuse. Tests
        // that later change just the operation and argument 1 still rely on argument 2 being the
        // diffuse, as the MODULATE in SecondStageBlendsByTheTexturesAlpha does.
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }

    // Resets depth to the far value 1.0 along with the colour, so quads from an earlier case
    // cannot hide the next one. Stencil is left alone, and a depth surface is expected to be
    // bound; tests with other needs call the device's Clear directly. The return type must stay
    // void because gtest's ASSERT macros return from the enclosing function.
    void Clear(D3DCOLOR color = kBlack) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
    }

    // A quad over the middle half of the target at depth z, clockwise on screen, with identity
    // world, view and projection (NDC -0.5 .. 0.5).
    template <class V>
    void DrawQuad(const std::vector<V>& quad, DWORD fvf) {
        // This template hides the base class's DrawQuad, which is why tests that draw screen-space
        // quads write GlDeviceTest::DrawQuad and set the FVF themselves. The vector needs four
        // vertices: the fan draws triangles 0-1-2 and 0-2-3.
        device_->SetFVF(fvf);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad.data(), sizeof(V)), D3D_OK);
    }
    // z is in object space and becomes the depth directly only while the transforms are identity.
    // Under a perspective projection callers pass a larger half so that the quad still covers the
    // probe.
    void DrawColorQuad(float z, D3DCOLOR color, float half = 0.5f) {
        DrawQuad(std::vector<ColorVertex>{{-half, half, z, color},
                                          {half, half, z, color},
                                          {half, -half, z, color},
                                          {-half, -half, z, color}},
                 kColorFvf);
    }
    // The normals point along -z, towards the viewer, so a light travelling along (0, 0, 1) hits
    // the quad head on with N.L = 1. Without normals the vertices are repacked as ColorVertex, so
    // the FVF really lacks the normal instead of carrying a zero one.
    void DrawLitQuad(D3DCOLOR color, bool normals) {
        std::vector<LitVertex> quad = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, color},
                                       {0.5f, 0.5f, 0.5f, 0, 0, -1, color},
                                       {0.5f, -0.5f, 0.5f, 0, 0, -1, color},
                                       {-0.5f, -0.5f, 0.5f, 0, 0, -1, color}};
        if (normals) {
            DrawQuad(quad, kLitFvf);
        } else {
            std::vector<ColorVertex> plain;
            for (const LitVertex& v : quad) plain.push_back({v.x, v.y, v.z, v.color});
            DrawQuad(plain, kColorFvf);
        }
    }
    // The four corners share the same coordinates, so interpolation cannot change them and the
    // probe samples exactly the point the caller names. White diffuse leaves a texture unchanged
    // when a stage modulates by it.
    void DrawTexQuad(float u0, float v0, float u1, float v1) {
        std::vector<TexVertex> quad;
        for (auto [x, y] : {std::pair{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}) {
            quad.push_back({x, y, 0.5f, kWhite, u0, v0, u1, v1});
        }
        DrawQuad(quad, kTexFvf);
    }
    // Four texels in a row: red, green, blue, white (texel centres at u = 0.125, 0.375 ...).
    IDirect3DTexture9* MakeStrip() {
        // MakeStrip hands its texture to the caller, who must release it. Four clearly different
        // colours in one row let a test read a u coordinate back from the pixel: 0.375 shows
        // green, 0.625 shows blue.
        const uint32_t texels[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
        return MakeTexture(4, 1, D3DFMT_A8R8G8B8, texels);
    }
    // Filtering between neighbouring texels would mix their colours and spoil exact comparisons.
    // Both filters are set, so the result does not depend on whether the device treats the quad as
    // minified or magnified.
    void PointSampling(DWORD stage) {
        device_->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device_->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
};

TEST_F(GlFixedFunction, DirectionalLightGivesDiffuseTimesNDotL) {
    // The sine of 60 degrees, so (k60, 0, 0.5) is a unit direction whose N.L with the quad's
    // normal is 0.5. The expected colour is half the facing one: (0.4, 0.2, 0.1) x 255 gives 0x66,
    // 0x33, 0x1A.
    const float k60 = std::sqrt(3.0f) / 2.0f;
    D3DXMATRIX turn, back, identity;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixRotationY(&turn, D3DX_PI / 2);
    D3DXMatrixRotationY(&back, -D3DX_PI / 2);
    // Under a turned view (and the world turned back), the light's world direction must go through
    // the view to face the quad.
    D3DXMATRIX turn_inverse;
    // world_into comes out as (-1, 0, 0), which the view turns back into (0, 0, 1). The world
    // matrix undoes the view as well, so the quad stays where it was. If the direction were used
    // without the view it would be perpendicular to the normal, and the quad would come out black
    // instead of 0xFFCC6633.
    D3DXMatrixInverse(&turn_inverse, nullptr, &turn);
    D3DXVECTOR3 into(0, 0, 1), world_into;
    D3DXVec3TransformNormal(&world_into, &into, &turn_inverse);

    // One lighting setup and the pixel it should give. The members from light_on on default to a
    // plain lit quad; the table below spells them out in this order, so inserting a member shifts
    // the positional initialisers after it.
    struct Case {
        const char* name;
        D3DVECTOR direction;
        bool light_on = true;
        bool normals = true;
        // Scene ambient. The material's ambient is white, so it is added as it stands: 0x40 plus
        // an emissive red of 0.1 (25.5) gives about 0x5A, with or without normals.
        D3DCOLOR ambient = 0;
        D3DCOLORVALUE emissive{};
        bool vertex_diffuse = false;  // diffuse material source = the vertex colour
        // Turns on the specular term. With power 1 and N.H = 1 it adds the light's 0.5 to (0.8,
        // 0.4, 0.2): red clamps at 0xFF, green 0.9 is 0xE6 and blue 0.7 is 0xB3.
        bool specular = false;
        bool turned_view = false;
        D3DCOLOR expected = 0;
    };
    // Light diffuse 0.8 grey, material diffuse (1, 0.5, 0.25): facing the light gives (0.8, 0.4, 0.2).
    const Case cases[] = {
        {"facing the light", {0, 0, 1}, true, true, 0, {}, false, false, false, 0xFFCC6633},
        {"60 degrees off", {k60, 0, 0.5f}, true, true, 0, {}, false, false, false, 0xFF66331A},
        {"lit from behind", {0, 0, -1}, true, true, 0, {}, false, false, false, kBlack},
        {"no light enabled", {0, 0, 1}, false, true, 0, {}, false, false, false, kBlack},
        {"no normals", {0, 0, 1}, true, false, 0, {}, false, false, false, kBlack},
        {"ambient and emissive",
         {0, 0, -1},
         true,
         true,
         0x00404040,
         {0.1f, 0.2f, 0.3f, 0},
         false,
         false,
         false,
         0xFF5A738C},
        {"ambient and emissive without normals",
         {0, 0, 1},
         true,
         false,
         0x00404040,
         {0.1f, 0.2f, 0.3f, 0},
         false,
         false,
         false,
         0xFF5A738C},
        {"diffuse from the vertex colour", {0, 0, 1}, true, true, 0, {}, true, false, false, 0xFF00CC00},
        {"specular added", {0, 0, 1}, true, true, 0, {}, false, true, false, 0xFFFFE6B3},
        {"directions go through the view", world_into, true, true, 0, {}, false, false, true, 0xFFCC6633},
    };
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    // The viewer at infinity: the half vector is the same at every vertex.
    device_->SetRenderState(D3DRS_LOCALVIEWER, FALSE);
    for (const Case& c : cases) {
        // Material and light are built afresh from zeroed structures for each case, so nothing
        // carries over and the light adds no ambient of its own.
        D3DMATERIAL9 material{};
        material.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
        material.Ambient = {1, 1, 1, 1};
        material.Specular = {1, 1, 1, 1};
        material.Emissive = c.emissive;
        material.Power = 1.0f;
        device_->SetMaterial(&material);
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {0.8f, 0.8f, 0.8f, 1};
        light.Specular = {0.5f, 0.5f, 0.5f, 1};
        light.Direction = c.direction;
        device_->SetLight(0, &light);
        device_->LightEnable(0, c.light_on);
        device_->SetRenderState(D3DRS_AMBIENT, c.ambient);
        // The source is set explicitly in both directions because Direct3D's default takes the
        // diffuse from the vertex colour. DrawLitQuad gets green vertices, so a wrong source shows
        // at once: 0xFF00CC00 instead of 0xFFCC6633.
        device_->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE,
                                c.vertex_diffuse ? D3DMCS_COLOR1 : D3DMCS_MATERIAL);
        // Light and material have a specular colour in every case, so this state alone decides
        // whether the highlight is added.
        device_->SetRenderState(D3DRS_SPECULARENABLE, c.specular);
        device_->SetTransform(D3DTS_VIEW, c.turned_view ? &turn : &identity);
        device_->SetTransform(D3DTS_WORLD, c.turned_view ? &back : &identity);
        Clear();
        DrawLitQuad(kGreen, c.normals);
        EXPECT_TRUE(ColorNear(Pixel(kProbeX, kProbeY), c.expected, 2)) << c.name;
    }
}

TEST_F(GlFixedFunction, FogBlendsTowardsTheFogColourByDepth) {
    // View moves the quad 10 units away; the projection maps view z 0..100 to 0..1 (orthogonal, so
    // table fog is z-based) or is a perspective one (w-based).
    D3DXMATRIX view, orthogonal, perspective;
    D3DXMatrixTranslation(&view, 0, 0, 10);
    // Scales z by 0.01 and leaves w at 1. A quad at object z 10 has view z 20 and depth 0.2, which
    // is why the z-based table case uses 0.1 and 0.3 as its start and end.
    D3DXMatrixScaling(&orthogonal, 1, 1, 0.01f);
    // A 90 degree field of view with aspect 1 gives a scale of 1 on both axes, so NDC x is simply
    // x divided by view z. Here w equals view z, and table fog takes its start and end in view
    // units.
    D3DXMatrixPerspectiveFovLH(&perspective, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    struct Case {
        const char* name;
        DWORD vertex_mode, table_mode;
        bool perspective;
        float z;  // object z; view z is 10 more
        float start, end, density;
        D3DCOLOR expected;
    };
    // Linear fog keeps (end - z) / (end - start) of the object's colour: at view z 20 with 10 to
    // 30 that is 0.5, giving 0x80 red and 0x80 blue. The exponential case keeps e^(-0.05 x 20) =
    // 0.368, which is 0x5E of red and 0xA1 of blue. The last case sits at view z 50, past the
    // fog's end but inside the far plane at 100, so it is fogged and not clipped.
    const Case cases[] = {
        {"vertex linear at the start", D3DFOG_LINEAR, D3DFOG_NONE, false, 0, 10, 30, 0, kRed},
        {"vertex linear at the end", D3DFOG_LINEAR, D3DFOG_NONE, false, 20, 10, 30, 0, kBlue},
        {"vertex linear half way", D3DFOG_LINEAR, D3DFOG_NONE, false, 10, 10, 30, 0, 0xFF800080},
        {"vertex exponential", D3DFOG_EXP, D3DFOG_NONE, false, 10, 0, 0, 0.05f, 0xFF5E00A1},
        {"table linear by z", D3DFOG_NONE, D3DFOG_LINEAR, false, 10, 0.1f, 0.3f, 0, 0xFF800080},
        {"table linear by w", D3DFOG_NONE, D3DFOG_LINEAR, true, 10, 10, 30, 0, 0xFF800080},
        {"table beyond the end", D3DFOG_NONE, D3DFOG_LINEAR, true, 40, 10, 30, 0, kBlue},
    };
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGCOLOR, kBlue);
    for (const Case& c : cases) {
        device_->SetTransform(D3DTS_PROJECTION, c.perspective ? &perspective : &orthogonal);
        // Both modes are written for each case, so vertex fog left on by one row cannot combine
        // with the table fog of a later one.
        device_->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertex_mode);
        device_->SetRenderState(D3DRS_FOGTABLEMODE, c.table_mode);
        device_->SetRenderState(D3DRS_FOGSTART, Bits(c.start));
        device_->SetRenderState(D3DRS_FOGEND, Bits(c.end));
        device_->SetRenderState(D3DRS_FOGDENSITY, Bits(c.density));
        Clear();
        // Under the perspective projection the quad is scaled with its distance to stay in view.
        float half = c.perspective ? 0.5f * (10 + c.z) : 0.5f;
        DrawColorQuad(c.z, kRed, half);
        EXPECT_TRUE(ColorNear(Pixel(kProbeX, kProbeY), c.expected, 2)) << c.name;
    }
    device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
    Clear();
    device_->SetTransform(D3DTS_PROJECTION, &orthogonal);
    DrawColorQuad(20, kRed);
    EXPECT_EQ(Pixel(kProbeX, kProbeY), kRed) << "fog off";
}

TEST_F(GlFixedFunction, PretransformedVerticesTakeTheirFogFromSpecularAlpha) {
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR diffuse, specular;
    };
    // The vertex supplies no view-space depth, and neither fog mode is set in this test, so the
    // fog factor has to come from the alpha byte of the specular colour.
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_FOGCOLOR, kBlue);
    for (auto [fog, expected] : {std::pair{0x00u, kBlue}, {0xFFu, kRed}, {0x80u, 0xFF80007Fu}}) {
        // Puts the factor in the top byte and leaves the specular RGB at zero. 0xFF keeps the
        // quad's red, 0x00 gives pure fog colour, and 0x80 keeps 128/255 of red with 127/255 of
        // blue, hence 0xFF80007F.
        D3DCOLOR specular = fog << 24;
        Vertex quad[] = {{0, 0, 0.5f, 1, kRed, specular},
                         {64, 0, 0.5f, 1, kRed, specular},
                         {64, 48, 0.5f, 1, kRed, specular},
                         {0, 48, 0.5f, 1, kRed, specular}};
        Clear();
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(Vertex)), D3D_OK);
        EXPECT_TRUE(ColorNear(Pixel(kProbeX, kProbeY), expected, 2)) << "specular alpha " << fog;
    }
}

TEST_F(GlFixedFunction, DepthRangeAndComparisons) {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 10.0f);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    // The near plane is at 1 and the far plane at 10, so 5 and 9.9 lie inside while 11 and 0.5
    // fall outside on either side. Half the size grows with z, which keeps the quad at NDC -0.5 to
    // 0.5; a black probe therefore means depth clipping and not a quad that missed the pixel.
    for (auto [z, drawn] : {std::pair{5.0f, true}, {9.9f, true}, {11.0f, false}, {0.5f, false}}) {
        Clear();
        DrawColorQuad(z, kRed, 0.5f * z);
        EXPECT_EQ(Pixel(kProbeX, kProbeY), drawn ? kRed : kBlack) << "a quad at view z " << z;
    }
    struct Case {
        const char* name;
        DWORD func;
        float bias;  // of the second quad, drawn at the same depth as the first
        D3DCOLOR expected;
    };
    // At view z 5 the depth is (10/9) x (1 - 1/5), about 0.889. A bias of 0.01 moves the second
    // quad to 0.899, which fails LESSEQUAL; -0.01 moves it to 0.879, which passes even LESS.
    const Case cases[] = {
        {"LESSEQUAL passes equal depths", D3DCMP_LESSEQUAL, 0, kGreen},
        {"LESS fails equal depths", D3DCMP_LESS, 0, kRed},
        {"a positive bias puts a coplanar quad behind", D3DCMP_LESSEQUAL, 0.01f, kRed},
        {"a negative bias puts it in front", D3DCMP_LESS, -0.01f, kGreen},
    };
    for (const Case& c : cases) {
        Clear();
        // The first, red quad needs LESSEQUAL and no bias to lay down the reference depth, and the
        // previous case may have left other values. The case's own function and bias are set
        // afterwards, for the green quad alone.
        device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device_->SetRenderState(D3DRS_DEPTHBIAS, 0);
        DrawColorQuad(5, kRed, 2.5f);
        device_->SetRenderState(D3DRS_ZFUNC, c.func);
        device_->SetRenderState(D3DRS_DEPTHBIAS, Bits(c.bias));
        DrawColorQuad(5, kGreen, 2.5f);
        EXPECT_EQ(Pixel(kProbeX, kProbeY), c.expected) << c.name;
    }
    device_->SetRenderState(D3DRS_DEPTHBIAS, 0);
}

TEST_F(GlFixedFunction, UserClipPlanesCutInWorldSpace) {
    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 0.25f, 0, 0);
    device_->SetTransform(D3DTS_WORLD, &shift);
    // A plane (a, b, c, d) keeps points where ax + by + cz + d is at least 0.
    const float keep_right[4] = {1, 0, 0, 0};  // x >= 0 in world space
    device_->SetClipPlane(0, keep_right);
    // The quad spans world x -0.25 .. 0.75, pixels 24 .. 56; world x 0 is pixel 32.
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    Clear();
    DrawColorQuad(0.5f, kRed);
    // Pixel 28 is at world x of about -0.11 and pixel 36 at about 0.14. The quad is shifted by
    // 0.25, so pixel 36 has a negative object x; testing the plane in object space would cut it
    // too and fail the next check.
    EXPECT_EQ(Pixel(28, kProbeY), kBlack) << "world x < 0 is cut";
    EXPECT_EQ(Pixel(36, kProbeY), kRed) << "world x 0.125 (object x < 0) stays";
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    Clear();
    DrawColorQuad(0.5f, kRed);
    EXPECT_EQ(Pixel(28, kProbeY), kRed) << "plane not enabled";
    // Pre-transformed vertices are never clipped by user planes.
    device_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    // This plane evaluates to -1 at every point, so it would remove the whole quad if it were
    // applied. Green at the probe shows that it was not.
    const float keep_none[4] = {0, 0, 0, -1};
    device_->SetClipPlane(0, keep_none);
    device_->SetFVF(test_support::kScreenVertexFvf);
    Clear();
    GlDeviceTest::DrawQuad(ScreenQuad(0, 0, 64, 48, kGreen));
    EXPECT_EQ(Pixel(kProbeX, kProbeY), kGreen);
}

TEST_F(GlFixedFunction, StageOperationsFollowTheirFormulas) {
    // Drawn into an A8R8G8B8 target, so the alpha each operation gives is read back too.
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    // The render target is replaced by a 4 by 4 texture and no depth surface is bound, so the loop
    // below clears the colour alone and does not use the fixture's Clear.
    device_->SetRenderTarget(0, surface);
    device_->SetDepthStencilSurface(nullptr);

    using Color = std::array<float, 4>;  // a, r, g, b
    auto unpack = [](D3DCOLOR c) {
        return Color{(c >> 24) / 255.0f, ((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f,
                     (c & 0xFF) / 255.0f};
    };
    // Texture and diffuse have different alphas, 0x80 and 0x40, so that a blend by the wrong one
    // shows. For red, BLENDTEXTUREALPHA gives 128 x 0.502 + 192 x 0.498 = 0xA0, while
    // BLENDDIFFUSEALPHA gives 0xB0.
    const D3DCOLOR texel = 0x80804020, diffuse = 0x40C08040, factor = 0xFF206080;
    const Color T = unpack(texel), D = unpack(diffuse), F = unpack(factor);
    using Formula = std::function<float(int)>;  // channel 0..3 (a, r, g, b) -> value
    // Colour and alpha have separate operations and formulas. color is evaluated for channels 1 to
    // 3 and alpha for channel 0, so one row can check two operations in a single draw.
    struct Case {
        const char* name;
        DWORD color_op, color_arg1, color_arg2;
        DWORD alpha_op, alpha_arg1, alpha_arg2;
        Formula color, alpha;
    };
    auto t = [&](int c) { return T[c]; };
    auto d = [&](int c) { return D[c]; };
    // The formulas return unclamped values. MODULATE4X takes red to about 1.5 and ADDSIGNED takes
    // blue to about -0.12, so the rows also check that a stage saturates at both ends. The lambdas
    // capture by reference, so t, d and the unpacked colours must outlive this table.
    const Case cases[] = {
        {"MODULATE", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_DIFFUSE, [&](int c) { return t(c) * d(c); }, [&](int c) { return t(c) * d(c); }},
        {"MODULATE2X", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         [&](int c) { return 2 * t(c) * d(c); }, t},
        {"MODULATE4X", D3DTOP_MODULATE4X, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG2, 0, D3DTA_DIFFUSE,
         [&](int c) { return 4 * t(c) * d(c); }, d},
        {"ADD", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE,
         [&](int c) { return t(c) + d(c); }, [&](int c) { return t(c) + d(c); }},
        {"ADDSIGNED", D3DTOP_ADDSIGNED, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         [&](int c) { return t(c) + d(c) - 0.5f; }, t},
        {"ADDSMOOTH", D3DTOP_ADDSMOOTH, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         [&](int c) { return t(c) + d(c) - t(c) * d(c); }, t},
        {"SELECTARG1", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         t, t},
        {"SELECTARG2", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         d, t},
        {"BLENDTEXTUREALPHA", D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, 0, [&](int c) { return t(c) * T[0] + d(c) * (1 - T[0]); }, t},
        {"BLENDDIFFUSEALPHA", D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, 0, [&](int c) { return t(c) * D[0] + d(c) * (1 - D[0]); }, t},
        {"BLENDCURRENTALPHA (current is the diffuse on stage 0)", D3DTOP_BLENDCURRENTALPHA, D3DTA_TEXTURE,
         D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0,
         [&](int c) { return t(c) * D[0] + d(c) * (1 - D[0]); }, t},
        {"MODULATEALPHA_ADDCOLOR", D3DTOP_MODULATEALPHA_ADDCOLOR, D3DTA_TEXTURE, D3DTA_DIFFUSE,
         D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0, [&](int c) { return t(c) + T[0] * d(c); }, t},
        {"TFACTOR argument", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG2, 0,
         D3DTA_TFACTOR, [&](int c) { return t(c) * F[c]; }, [&](int c) { return F[c]; }},
        {"DISABLE on stage 0 passes the diffuse", D3DTOP_DISABLE, 0, 0, D3DTOP_DISABLE, 0, 0, d, d},
    };
    IDirect3DTexture9* texture = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &texel);
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    device_->SetFVF(test_support::kScreenVertexFvf);
    // Clamps before rounding, as the target stores eight bits per channel. Without the clamp a sum
    // above 1 would spill into the neighbouring channel when the colour is packed.
    auto byte = [](float f) {
        return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
    };
    for (const Case& c : cases) {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, c.color_op);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.color_arg1);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.color_arg2);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alpha_op);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, c.alpha_arg1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, c.alpha_arg2);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        GlDeviceTest::DrawQuad(ScreenQuad(0, 0, 4, 4, diffuse));
        std::vector<D3DCOLOR> pixels = ReadBack(surface);
        // The fatal size check comes before the indexing, so a failed read-back stops the test
        // instead of reading past the vector. Index 5 is an inner pixel of the 4 by 4 target, away
        // from the quad's edges.
        ASSERT_EQ(pixels.size(), 16u);
        D3DCOLOR expected =
            D3DCOLOR_ARGB(byte(c.alpha(0)), byte(c.color(1)), byte(c.color(2)), byte(c.color(3)));
        EXPECT_TRUE(ColorNear(pixels[5], expected, 2)) << c.name;
    }
    // GetSurfaceLevel added a reference of its own, so the surface is released as well as the
    // texture it belongs to.
    surface->Release();
    target->Release();
    texture->Release();
}

TEST_F(GlFixedFunction, SecondStageBlendsByTheTexturesAlpha) {
    // The terrain's layering: stage 0 texture x diffuse, stage 1 blends its texture over by alpha.
    const uint32_t base = 0xFF404040, layer = 0x40FF0000;
    IDirect3DTexture9* t0 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &base);
    IDirect3DTexture9* t1 = MakeTexture(1, 1, D3DFMT_A8R8G8B8, &layer);
    device_->SetTexture(0, t0);
    device_->SetTexture(1, t1);
    // Argument 2 is still the diffuse from SetUp. The quad is white, so stage 0 hands on the base
    // texture's 0x40 grey unchanged as the current colour.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    // Stage 1 disabled then enabled, to see the blend is its own: 0x40 x 0.25 + 0xFF x 0.25 ...
    Clear();
    DrawTexQuad(0.5f, 0.5f, 0.5f, 0.5f);
    // current = 0x40 grey x white; blend: 0xFF0000 x 0x40/255 + current x (1 - 0x40/255)
    const float a = 0x40 / 255.0f;
    auto mix = [&](float top, float under) {
        return static_cast<uint32_t>(std::lround((top * a + under * (1 - a)) * 255));
    };
    D3DCOLOR expected =
        D3DCOLOR_ARGB(0xFF, mix(1, 0x40 / 255.0f), mix(0, 0x40 / 255.0f), mix(0, 0x40 / 255.0f));
    EXPECT_TRUE(ColorNear(Pixel(kProbeX, kProbeY), expected, 2));
    device_->SetTexture(1, nullptr);
    Clear();
    DrawTexQuad(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(ColorNear(Pixel(kProbeX, kProbeY), 0xFF404040, 1))
        << "without its texture stage 1 ends the cascade";
    t0->Release();
    t1->Release();
}

TEST_F(GlFixedFunction, TextureCoordinatesAndTransforms) {
    IDirect3DTexture9* strip = MakeStrip();
    device_->SetTexture(0, strip);
    PointSampling(0);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Builds an identity matrix with a few entries replaced. The index counts through the sixteen
    // floats row by row from _11, so _31 is (3 - 1) x 4 = 8.
    auto matrix = [](std::initializer_list<std::pair<int, float>> entries) {
        D3DXMATRIX m;
        D3DXMatrixIdentity(&m);
        for (auto [index, value] : entries) (&m._11)[index] = value;
        return m;
    };
    constexpr int k11 = 0, k31 = 8, k32 = 9, k33 = 10, k41 = 12;
    struct Case {
        const char* name;
        DWORD flags;
        D3DXMATRIX transform;
        DWORD coord_index;
        D3DCOLOR expected;
    };
    // Every vertex has set 0 = (0.125, 0.5) (the red texel) and set 1 = (0.875, 0.5) (white).
    const Case cases[] = {
        {"no transform", D3DTTFF_DISABLE, matrix({{k11, 3.0f}}), 0, kRed},
        {"COUNT2 scales u", D3DTTFF_COUNT2, matrix({{k11, 3.0f}}), 0, kGreen},
        {"COUNT2 translates by the third row", D3DTTFF_COUNT2, matrix({{k31, 0.5f}}), 0, kBlue},
        {"COUNT2 leaves 2-D coordinates where the fourth row points", D3DTTFF_COUNT2, matrix({{k41, 0.5f}}),
         0, kRed},
        {"COUNT3 PROJECTED divides by the third", D3DTTFF_COUNT3 | D3DTTFF_PROJECTED,
         matrix({{k33, 0.2f}, {k32, 0.0f}}), 0, kBlue},
        {"TEXCOORDINDEX picks the second set", D3DTTFF_DISABLE, matrix({}), 1, kWhite},
    };
    for (const Case& c : cases) {
        device_->SetTransform(D3DTS_TEXTURE0, &c.transform);
        device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.flags);
        device_->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, c.coord_index);
        Clear();
        DrawTexQuad(0.125f, 0.5f, 0.875f, 0.5f);
        EXPECT_EQ(Pixel(kProbeX, kProbeY), c.expected) << c.name;
    }
    device_->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    strip->Release();
}

TEST_F(GlFixedFunction, BumpEnvironmentMapMovesTheNextStagesCoordinates) {
    // (du, dv) = (0.5, 0) through a matrix of 0.5 moves u by 0.25: from the red texel to the green.
    const uint16_t bump = 0x0040;  // V8U8: u in the low byte, signed
    IDirect3DTexture9* bumps = MakeTexture(1, 1, D3DFMT_V8U8, &bump);
    IDirect3DTexture9* strip = MakeStrip();
    device_->SetTexture(0, bumps);
    device_->SetTexture(1, strip);
    PointSampling(1);
    // The matrix belongs to the stage holding the bump map, although it moves the coordinates of
    // the following one. With the other three entries at zero, du changes u and nothing else:
    // 0.125 + 0.5 x 0.504 = 0.377, inside the green texel.
    device_->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, Bits(0.5f));
    device_->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, Bits(0.0f));
    device_->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, Bits(0.0f));
    device_->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, Bits(0.0f));
    // Both stages pass the diffuse alpha through, so the pixel stays opaque and the comparison
    // depends on the colour path alone.
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    // The first row has a scale of 0.5 that plain BUMPENVMAP must ignore. V8U8 stores no
    // luminance, so it counts as 1 and the scale alone sets the brightness: 1.0 leaves the green,
    // 0.5 halves it to 0x80.
    struct Case {
        DWORD op;
        float luminance_scale;
        D3DCOLOR expected;
    } cases[] = {{D3DTOP_BUMPENVMAP, 0.5f, kGreen},
                 {D3DTOP_BUMPENVMAPLUMINANCE, 1.0f, kGreen},
                 {D3DTOP_BUMPENVMAPLUMINANCE, 0.5f, 0xFF008000}};
    for (const Case& c : cases) {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
        device_->SetTextureStageState(0, D3DTSS_BUMPENVLSCALE, Bits(c.luminance_scale));
        Clear();
        // Set 0 samples the one-texel bump map, where position does not matter. Set 1 starts on
        // the red texel, so a red pixel would mean the offset was not applied.
        DrawTexQuad(0.5f, 0.5f, 0.125f, 0.5f);
        EXPECT_TRUE(ColorNear(Pixel(kProbeX, kProbeY), c.expected, 2)) << c.op << " " << c.luminance_scale;
    }
    bumps->Release();
    strip->Release();
}

TEST_F(GlFixedFunction, FlatShadingTakesTheFirstVertexColour) {
    // Just the first vertex is red. OpenGL by default takes a flat colour from the last vertex,
    // which here is blue, so the check tells the two conventions apart.
    std::vector<ColorVertex> triangle = {{-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kBlue}, {-1, -1, 0.5f, kBlue}};
    device_->SetFVF(kColorFvf);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    Clear();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle.data(), sizeof(ColorVertex)), D3D_OK);
    // Pixel (16, 12) is a quarter of the way across and down, inside the triangle that fills the
    // upper left half. With smooth shading it is roughly an even mix of red and blue, so it equals
    // neither.
    EXPECT_EQ(Pixel(16, 12), kRed);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    Clear();
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle.data(), sizeof(ColorVertex)), D3D_OK);
    D3DCOLOR smooth = Pixel(16, 12);
    EXPECT_NE(smooth, kRed);
    EXPECT_NE(smooth, kBlue);
}

TEST_F(GlFixedFunction, CullingOfTransformedGeometryFollowsScreenWinding) {
    // DrawColorQuad is clockwise on screen: drawn by D3DCULL_CCW, removed by D3DCULL_CW.
    for (auto [mode, drawn] : {std::pair{D3DCULL_CCW, true}, {D3DCULL_CW, false}, {D3DCULL_NONE, true}}) {
        // The mode names the winding to be removed, not the one to be kept. This overrides the
        // D3DCULL_NONE of SetUp, which otherwise lets quads be drawn whatever their winding.
        device_->SetRenderState(D3DRS_CULLMODE, mode);
        Clear();
        DrawColorQuad(0.5f, kRed);
        EXPECT_EQ(Pixel(kProbeX, kProbeY), drawn ? kRed : kBlack) << "cull mode " << mode;
    }
}

TEST_F(GlFixedFunction, StencilMasksWhereAnEarlierDrawWrote) {
    IDirect3DSurface9* depth = nullptr;
    // The test brings its own D24S8 surface, so it has a stencil buffer whatever the fixture's
    // depth surface offers.
    ASSERT_EQ(device_->CreateDepthStencilSurface(kWidth, kHeight, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                                 &depth, nullptr),
              D3D_OK);
    device_->SetDepthStencilSurface(depth);
    // Stencil has to start at 0 so that the reference value 1 marks just what the first quad
    // covers. The fixture's Clear does not touch stencil, so the device is called directly.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, kBlack, 1.0f, 0), D3D_OK);
    device_->SetFVF(test_support::kScreenVertexFvf);
    device_->SetRenderState(D3DRS_STENCILENABLE, TRUE);
    // The first pass accepts each pixel and writes the reference 1 into the left half. Colour
    // writes are off meanwhile, so the white quad leaves no trace on the target.
    device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_ALWAYS);
    device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE);
    device_->SetRenderState(D3DRS_STENCILREF, 1);
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    GlDeviceTest::DrawQuad(ScreenQuad(0, 0, 32, 48, kWhite));
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    // The second pass draws over the whole target but keeps pixels whose stencil equals the
    // reference, still 1, and leaves the stencil as it is. The left half turns green; the right
    // half, still at 0, stays black.
    device_->SetRenderState(D3DRS_STENCILFUNC, D3DCMP_EQUAL);
    device_->SetRenderState(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP);
    GlDeviceTest::DrawQuad(ScreenQuad(0, 0, 64, 48, kGreen));
    EXPECT_EQ(Pixel(16, 24), kGreen);
    EXPECT_EQ(Pixel(48, 24), kBlack);
    device_->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    depth->Release();
}

TEST_F(GlFixedFunction, ProgramsAreGeneratedOncePerState) {
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    device_->SetLight(0, &light);
    device_->LightEnable(0, TRUE);
    Clear();
    DrawLitQuad(kWhite, true);
    // Counts are compared with this baseline and not with fixed numbers, so programs built earlier
    // do not matter. Requiring more than zero guards against a counter that stays at 0 and would
    // satisfy the equality below trivially.
    const int warm = platform::gfx::gl::ProgramCompilations(device_);
    ASSERT_GT(warm, 0);
    // Values that live in uniforms compile nothing.
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 0.1f, 0, 0);
    device_->SetTransform(D3DTS_WORLD, &moved);
    light.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    device_->SetLight(0, &light);
    device_->SetRenderState(D3DRS_FOGCOLOR, kRed);
    device_->SetRenderState(D3DRS_TEXTUREFACTOR, kBlue);
    // The states must be followed by a draw before the count is read, so that a program they might
    // require would have been built.
    DrawLitQuad(kWhite, true);
    EXPECT_EQ(platform::gfx::gl::ProgramCompilations(device_), warm);
    // A state of the key compiles one program, once.
    for (int round = 0; round < 3; ++round) {
        device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
        DrawLitQuad(kWhite, true);
        device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
        DrawLitQuad(kWhite, true);
    }
    // Turning fog on in the first round adds one program; turning it off returns to the one from
    // the first draw, and later rounds reuse both. A cache that remembered just the latest program
    // would add six here.
    EXPECT_EQ(platform::gfx::gl::ProgramCompilations(device_), warm + 1);
}

}  // namespace
