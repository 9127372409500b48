// The render device's state caches and presets, on the recording backend.
#include <gtest/gtest.h>

#include "effect/jblur.h"
#include "render_fixture.h"

namespace render_test {
namespace {

using platform::gfx::rec::RenderState;
using platform::gfx::rec::SamplerState;
using platform::gfx::rec::StageState;
using platform::gfx::rec::TextureCall;

using CacheTest = RenderDeviceTest;

// Eight setter calls leave four records. Each repeated value is swallowed by its cache, while the
// change from D3DCULL_NONE to D3DCULL_CW goes through. The list is compared whole, so the order of
// the calls counts too.
TEST_F(CacheTest, AnUnchangedValueMakesNoCallAndANewOneExactlyOne) {
    ASSERT_TRUE(Create());
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetTexture(2, nullptr);  // the cache starts with no texture bound
    EXPECT_EQ(StateCalls(), (std::vector<Call>{RenderState(D3DRS_CULLMODE, D3DCULL_NONE),
                                               RenderState(D3DRS_CULLMODE, D3DCULL_CW),
                                               StageState(1, D3DTSS_COLOROP, D3DTOP_ADD),
                                               SamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)}));
}

// Four calls give two records: the pointer once and null once. Null is a cached value like any
// other, so unbinding a stage that is already empty costs nothing.
TEST_F(CacheTest, TexturesAreSentOnlyWhenThePointerChanges) {
    ASSERT_TRUE(Create());
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(
        device->m_pd3dDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    device->SetTexture(0, texture);
    device->SetTexture(0, texture);
    device->SetTexture(0, nullptr);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(Calls({Op::kSetTexture}),
              (std::vector<Call>{TextureCall(0, texture), TextureCall(0, nullptr)}));
    texture->Release();
}

// A setter must check its index before it touches its table, or these calls would read and write
// outside it. Valid stages and samplers run from 0 to 7. Type 29 is one past D3DTSS_RESULTARG
// (28), and 14 is one past D3DSAMP_DMAPOFFSET (13).
TEST_F(CacheTest, IndicesOutsideTheCachesAreDroppedWithoutACall) {
    ASSERT_TRUE(Create());
    device->SetRenderState(256, 1);
    device->SetTextureStageState(8, D3DTSS_COLOROP, D3DTOP_ADD);
    device->SetTextureStageState(0, 29, 1);
    // D3DTSS_CONSTANT is a real Direct3D 9 state, but its number, 32, lies past the cached range,
    // so it is dropped like the invalid ones.
    device->SetTextureStageState(0, D3DTSS_CONSTANT, 0xFF00FF00);
    device->SetSamplerState(8, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, 14, 1);
    device->SetTexture(8, nullptr);
    EXPECT_TRUE(StateCalls().empty());
}

TEST_F(CacheTest, AfterAResetTheFirstValueOfEveryStateIsSent) {
    ASSERT_TRUE(Create());
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->ResetStateCache();
    // The reset makes device calls of its own, such as the world transform, so the record is
    // emptied after it and not before.
    Recorder()->ClearCalls();
    // The same values again: the reset forgot them, so each reaches the device once more ...
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // ... except the reset mark itself, which no caller sends.
    device->SetRenderState(D3DRS_FOGCOLOR, kStateCacheReset);
    EXPECT_EQ(StateCalls(),
              (std::vector<Call>{RenderState(D3DRS_ZENABLE, 1), StageState(0, D3DTSS_TEXCOORDINDEX, 0),
                                 SamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE)}));
}

TEST_F(CacheTest, TheResetSendsTheIdentityWorldMatrix) {
    ASSERT_TRUE(Create());
    device->ResetStateCache();
    auto transforms = Calls({Op::kSetTransform});
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(transforms[0].args, std::vector<uint32_t>{D3DTS_WORLD});
    EXPECT_EQ(transforms[0].floats, (std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(CacheTest, TheInterfacePresetTwiceMakesNoCallsTheSecondTime) {
    ASSERT_TRUE(Create());
    device->ApplyRenderPreset(kPresetInterface);
    EXPECT_FALSE(StateCalls().empty());
    // The depth bias comes ahead of the preset's other states. The preset that matches no case
    // relies on the same step, which is why it still sends this one call.
    EXPECT_EQ(StateCalls().front(), RenderState(D3DRS_DEPTHBIAS, 0));
    Recorder()->ClearCalls();
    device->ApplyRenderPreset(kPresetInterface);
    // The whole record is checked here, not just the cached states, so a transform or vertex
    // format sent again on each use would fail as well.
    EXPECT_TRUE(Recorder()->Calls().empty());
}

// The bias is zeroed before the preset number is looked at, and 7 matches none. The call is
// recorded because the cache of a new device does not hold 0 for this state yet.
TEST_F(CacheTest, AnUnknownPresetOnlyZeroesTheDepthBias) {
    ASSERT_TRUE(Create());
    device->ApplyRenderPreset(7);
    EXPECT_EQ(Recorder()->Calls(), (std::vector<Call>{RenderState(D3DRS_DEPTHBIAS, 0)}));
}

TEST_F(CacheTest, TheUnlitPresetEndsWithItsVertexFormat) {
    ASSERT_TRUE(Create());
    device->ApplyRenderPreset(kPresetUnlit);
    auto calls = Recorder()->Calls();
    ASSERT_FALSE(calls.empty());
    // The vertex format is sent last, after the states, and must match the layout of the vertices
    // drawn under this preset: position, diffuse colour and one texture coordinate pair.
    EXPECT_EQ(calls.back(), platform::gfx::rec::FvfCall(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
}

// Returns the first value sent for the state, even if a later call changes it. A value the cache
// swallowed is not in the record and counts as a failure, so callers need a new device or a reset
// cache. ADD_FAILURE is used because a fatal assertion cannot return from a function with a
// result.
DWORD SentValue(const std::vector<Call>& calls, D3DRENDERSTATETYPE state) {
    for (const Call& call : calls) {
        if (call.op == Op::kSetRenderState && call.args[0] == state) return call.args[1];
    }
    ADD_FAILURE() << "state " << state << " was not sent";
    return 0;
}

TEST_F(CacheTest, TheWorldPresetsAlphaReferenceFollowsTheColourDepth) {
    struct Case {
        int bits;
        DWORD reference;
    };
    // Only 32 bits gives 0xDD. Both 16 and the unknown depth 0 fall to 0xFF, so the choice is a
    // test for 32 and not for 16.
    for (Case c : {Case{32, 0xDD}, Case{16, 0xFF}, Case{0, 0xFF}}) {
        SCOPED_TRACE(c.bits);
        ASSERT_TRUE(Create(c.bits));
        device->ApplyRenderPreset(kPresetWorld);
        EXPECT_EQ(SentValue(Recorder()->Calls(), D3DRS_ALPHAREF), c.reference);
        // make_unique builds the next device before the assignment drops the old one, so without
        // this two devices would be alive at the same time.
        device.reset();
    }
}

TEST_F(CacheTest, TheWorldPresetGivesTheLightsTheirSpecularColours) {
    ASSERT_TRUE(Create());
    device->ApplyRenderPreset(kPresetWorld);
    auto lights = Calls({Op::kSetLight, Op::kLightEnable});
    // The record alternates: SetLight for light 0, its LightEnable, then the same pair for light
    // 1. So indices 0 and 2 hold the colours, and 1 and 3 the light number with its enable flag.
    ASSERT_EQ(lights.size(), 4u);
    // SetLight records diffuse rgba, specular rgba, direction.
    EXPECT_EQ(std::vector<float>(lights[0].floats.begin() + 4, lights[0].floats.begin() + 7),
              (std::vector<float>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(std::vector<float>(lights[2].floats.begin() + 4, lights[2].floats.begin() + 7),
              (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(lights[1].args, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(lights[3].args, (std::vector<uint32_t>{1, 1}));
}

// The clear colour of the lit world (also its fog colour) is the fog colour, darkened by a fifth
// with no alpha while the blur runs with both of its switches on.
TEST_F(CacheTest, FogAndClearColoursWithTheBlurSwitches) {
    struct Case {
        int option;
        int at_start;
        bool blur;
        int glow;
        int simple_glow;
        D3DCOLOR clear;
    };
    const D3DCOLOR fog = 0xFF6496C8;  // 100, 150, 200
    // The first row meets all five conditions. Each later row breaks exactly one of them, in the
    // order simple glow, glow, blur object, current option and option at start, and must get the
    // plain fog colour back.
    const Case cases[] = {
        {3, 3, true, 1, 1, 0x005078A0},  // 80, 120, 160
        {3, 3, true, 1, 0, fog},        {3, 3, true, 0, 1, fog}, {3, 3, false, 1, 1, fog},
        {0, 3, true, 1, 1, fog},        {3, 0, true, 1, 1, fog},
    };
    ASSERT_TRUE(Create());
    // The fixture resets g_Options but not this global, so the test saves it here and puts it back
    // after the loop.
    const int at_start = g_nBlurEffectAtStart;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " " << c.at_start << " " << c.blur << " " << c.glow
                                        << " " << c.simple_glow);
        g_Options.BlurEffect = c.option;
        g_nBlurEffectAtStart = c.at_start;
        JBlur blur;
        blur.m_bGlow = c.glow;
        blur.m_bSimpleGlow = c.simple_glow;
        g_pBlur = c.blur ? &blur : nullptr;
        device->m_dwFogColor = fog;
        // Several cases in a row expect the same fog colour. With a filled cache the second of
        // them would send nothing, and SentValue would report a failure.
        device->ResetStateCache();
        Recorder()->ClearCalls();
        device->ApplyRenderPreset(kPresetWorld);
        // The blur object is local to this pass of the loop, so the global pointer must be cleared
        // before the object goes out of scope.
        g_pBlur = nullptr;
        EXPECT_EQ(device->m_dwClearColor, c.clear);
        EXPECT_EQ(SentValue(Recorder()->Calls(), D3DRS_FOGCOLOR), c.clear);
    }
    g_nBlurEffectAtStart = at_start;
}

// The state is expected only when the sample count and the blur option are both non-zero; the two
// false cases take one away at a time. The count is written straight into the device, so no
// multisampled device has to be created.
TEST_F(CacheTest, MultisamplingStatesOnlyWithAMultisampledDeviceAndTheBlur) {
    ASSERT_TRUE(Create());
    struct Case {
        int samples;
        int blur;
        bool sent;
    };
    for (Case c : {Case{4, 1, true}, Case{4, 0, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.samples << " " << c.blur);
        device->m_nMultiSampleType = c.samples;
        g_Options.BlurEffect = c.blur;
        for (int preset : {kPresetUnlit, kPresetWorld}) {
            // The second preset, and each later case, would find the state already cached as 1 and
            // not send it, so the cache is emptied before each preset.
            device->ResetStateCache();
            Recorder()->ClearCalls();
            device->ApplyRenderPreset(preset);
            bool sent = false;
            for (const Call& call : Recorder()->Calls()) {
                if (call == RenderState(D3DRS_MULTISAMPLEANTIALIAS, 1)) sent = true;
            }
            EXPECT_EQ(sent, c.sent) << preset;
        }
    }
}

}  // namespace
}  // namespace render_test
