// The full-screen blur on the recording device (the trail's ramp, the pass order and swaps, the
// pass constants, the composition shaders, a reflection inside a glow capture) and on the OpenGL
// device (the trail's blend).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/options.h"
#include "effect/jblur.h"
#include "environment/jwater.h"
#include "render/texture_manager.h"
#include "support/gfx_devices.h"
#include "world/world_fixture.h"

namespace blur_test {
namespace {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

// Runs on the recording device, which keeps each Direct3D call as a Call; Calls picks those of the
// given kinds. Tests clear the record, run a step of the blur and compare what was recorded.
class BlurTest : public world_test::ObjectTest {
protected:
    void SetUp() override {
        g_nBlurEffectAtStart = 2;
        Start({});
        g_Options.BlurEffect = 2;
        // Set before and again after Start, so that Start itself and the loading of shaders and
        // targets below both run at blur level 2.
        g_nBlurEffectAtStart = 2;
        ASSERT_EQ(render->LoadPixelShaders(), 1);
        ASSERT_NE(render->m_pBlurPassShader, nullptr);
        ASSERT_TRUE(textures->CreateRenderTargets());
        blur.Init();
        // Drops the calls made by the setup, so that tests count their own.
        recorder->ClearCalls();
    }
    void TearDown() override {
        g_nBlurEffectAtStart = 0;
        world_test::ObjectTest::TearDown();
    }
    // GetRenderTarget adds a reference, which is given back at once. The result is meant for
    // comparing addresses, not for calling through.
    const void* CurrentTarget() {
        IDirect3DSurface9* target = nullptr;
        recorder->GetRenderTarget(0, &target);
        if (target != nullptr) target->Release();
        return target;
    }
    // The bound targets in order, with each return to the back buffer as an entry of its own.
    std::vector<const void*> Targets() {
        std::vector<const void*> out;
        for (const Call& c : Calls({Op::kSetRenderTarget})) out.push_back(c.object);
        return out;
    }

    JBlur blur;
};

TEST_F(BlurTest, TheTrailRampsUpByTenAFrameAndFadesOutDrawingItsLastFrame) {
    blur.m_bTrailWanted = 1;
    std::vector<int> strengths;
    std::vector<size_t> draws;
    // Frame n ends with a strength of 10 * (n + 1), so frame 19 reaches the limit of 200, and the
    // two frames after it show that the strength stays there.
    for (int frame = 0; frame < 22; ++frame) {
        // Cleared in each round so that the draw count belongs to one frame.
        recorder->ClearCalls();
        EXPECT_EQ(blur.BeginCapture2(), 1);
        blur.Render();
        strengths.push_back(blur.m_nStrength);
        draws.push_back(Calls({Op::kDraw}).size());
    }
    EXPECT_EQ(strengths[0], 10);
    EXPECT_EQ(draws[0], 0u) << "the first frame only raises the strength";
    EXPECT_EQ(strengths[1], 20);
    EXPECT_EQ(draws[1], 3u) << "previous over new, new into A, new onto the saved target";
    EXPECT_EQ(strengths[19], 200);
    EXPECT_EQ(strengths[21], 200);
    // The strength is the alpha byte of the quad's colour: 200 is 0xC8.
    EXPECT_EQ(blur.m_TrailQuad[0].color, 0xC8FFFFFFu);

    blur.m_bTrailWanted = 0;
    // Going down by 10 a frame, 200 takes 20 frames to reach 0. The count checked after the loop
    // is that of the last one.
    for (int frame = 0; frame < 20; ++frame) {
        recorder->ClearCalls();
        blur.BeginCapture2();
        blur.Render();
    }
    EXPECT_EQ(blur.m_nStrength, 0);
    EXPECT_EQ(Calls({Op::kDraw}).size(), 3u) << "the frame reaching 0 is still drawn";
    EXPECT_EQ(blur.m_TrailQuad[0].color, 0x00FFFFFFu);
    recorder->ClearCalls();
    blur.BeginCapture2();
    blur.Render();
    EXPECT_TRUE(Calls({Op::kDraw, Op::kSetRenderTarget}).empty()) << "nothing once it is out";
}

TEST_F(BlurTest, PassesRunInOrderAndTheSimpleGlowSkipsTheHalfSizePasses) {
    const BlurTargets& t = textures->m_Blur;
    // The full glow runs first, then the simple one, on the same blur object.
    for (int simple : {0, 1}) {
        blur.m_bSimpleGlow = simple;
        recorder->ClearCalls();
        ASSERT_EQ(blur.BeginCapture(), 1);
        EXPECT_EQ(CurrentTarget(), t.pSceneSurface[0]);
        blur.EndCapture();
        std::vector<const void*> expected = {t.pSceneSurface[0], nullptr};
        // The second bind is the return to the back buffer. Its address is taken from the record,
        // so this entry is not tested by itself but serves as the expected return after each pass.
        const void* back = Targets()[1];
        expected[1] = back;
        // A pass binds its destination and then goes back, which adds two entries. The full glow's
        // six passes give 2 + 12 = 14 binds, the simple glow's four give 2 + 8 = 10.
        auto pass = [&](const void* dest) {
            expected.push_back(dest);
            expected.push_back(back);
        };
        pass(t.pGlowStepSurface[1][0]);
        pass(t.pGlowStepSurface[1][1]);
        pass(t.pGlowStepSurface[0][0]);
        if (!simple) pass(t.pGlowStepSurface[0][1]);
        pass(t.pGlowStepSurface[1][0]);
        if (!simple) pass(t.pGlowStepSurface[1][1]);
        EXPECT_EQ(Targets(), expected) << "simple " << simple;
        EXPECT_EQ(blur.m_nSource, 1) << "three swaps";
        const auto draws = Calls({Op::kDraw});
        ASSERT_EQ(draws.size(), simple ? 4u : 6u);
        EXPECT_EQ(draws[0].draw->textures[0], t.pSceneTexture[0]);
        EXPECT_EQ(draws[2].draw->textures[3], t.pGlowStepTexture[1][0]) << "quarter from the first swap";
    }
}

TEST_F(BlurTest, PassConstantsHoldTheSampleOffsetsAndTheTransposedProjection) {
    recorder->ClearCalls();
    blur.SetPassConstants(0.5f, 200, 150, 0.5f / 200, 0.5f / 150, 2);
    const auto constants = Calls({Op::kSetVertexShaderConstantF});
    ASSERT_EQ(constants.size(), 2u);
    const float u = 0.5f / 200;
    const float v = 0.5f / 150;
    // Four sample positions, one per register of four floats. With u = 0.0025 they lie at -0.0025
    // and 0.0075 across, and likewise at -v and 3v down.
    const std::vector<float> offsets = {-u, -v, 0, 0, 3 * u, -v, 0, 0, -u, 3 * v, 0, 0, 3 * u, 3 * v, 0, 0};
    ASSERT_EQ(constants[0].args[0], 0u);
    for (size_t i = 0; i < offsets.size(); ++i) EXPECT_NEAR(constants[0].floats[i], offsets[i], 1e-7) << i;
    // The four offsets fill registers 0 to 3, so the matrix starts at register 4.
    ASSERT_EQ(constants[1].args[0], 4u);
    const std::vector<float>& m = constants[1].floats;
    // Rows of the transposed matrix: x scale 0.5 * 2 / 200, y 0.5 * 2 / 150, z 1 / 99.5 with the
    // offset 0.5 / -99.5 in the fourth column.
    EXPECT_NEAR(m[0], 0.005f, 1e-7);
    EXPECT_NEAR(m[5], 1.0f / 150, 1e-7);
    // The index is row * 4 + column, so m[11] is the fourth column of the third row.
    EXPECT_NEAR(m[10], 1.0f / 99.5f, 1e-7);
    EXPECT_NEAR(m[11], -0.5f / 99.5f, 1e-7);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    EXPECT_FLOAT_EQ(m[3], 0.0f);
}

// Warm wins over custom when both are set, as {1, 1, 1, 6} shows, and the simple flag matters only
// when neither tint is on.
TEST_F(BlurTest, TheCompositionShaderFollowsTheTints) {
    struct Case {
        int simple, warm, custom;
        int shader;  // 0 none
    } cases[] = {{0, 0, 0, 3}, {1, 0, 0, 0}, {0, 1, 0, 6}, {1, 1, 1, 6}, {0, 0, 1, 9}, {1, 0, 1, 9}};
    for (const Case& c : cases) {
        blur.m_bSimpleGlow = c.simple;
        blur.m_bWarmTint = c.warm;
        blur.m_bCustomTint = c.custom;
        recorder->ClearCalls();
        blur.Composite();
        const auto shaders = Calls({Op::kSetPixelShader});
        ASSERT_FALSE(shaders.empty());
        // The case numbers count from 1, so 3 means m_pPixelShader[2], and 0 expects a null
        // shader.
        EXPECT_EQ(shaders[0].object, c.shader == 0 ? nullptr : render->m_pPixelShader[c.shader - 1])
            << c.simple << c.warm << c.custom;
        const auto draws = Calls({Op::kDraw});
        ASSERT_EQ(draws.size(), 1u);
        // Only the simple glow without a tint draws the glow texture at stage 0; in the other
        // cases that stage holds the captured scene.
        const bool plain_simple = c.simple && !c.warm && !c.custom;
        EXPECT_EQ(draws[0].draw->textures[0],
                  plain_simple ? textures->m_Blur.pGlowStepTexture[0][0] : textures->m_Blur.pSceneTexture[0]);
    }
    // The top of the glow quad greys with the camera's pitch unless the gradient shows.
    Camera().m_fPitch = 0;
    blur.Composite();
    // 1.5708 * 207 / 2.356 is about 138.01, cut to 138, which is 0x8A in each of the three colour
    // channels.
    EXPECT_EQ(blur.m_GlowQuad[0].color, 0xFF8A8A8Au) << "trunc(pi/2 * 207 / 2.356)";
    // With the gradient on, the pitch no longer matters: vertex 0 is plain white and vertex 3
    // falls to 0, alpha included.
    blur.Enable();
    blur.Composite();
    EXPECT_EQ(blur.m_GlowQuad[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(blur.m_GlowQuad[3].color, 0u);
}

// Both the colour and the depth surface of the capture must be bound again after the reflection,
// or the rest of the scene drawn before EndCapture would miss the picture that the glow is made
// from.
TEST_F(BlurTest, AReflectionInsideAGlowCaptureLeavesTheCaptureTargetBound) {
    ASSERT_EQ(blur.BeginCapture(), 1);
    JWaterRenderer renderer(0);
    renderer.Init();
    g_Options.Reflection = 1;
    renderer.RenderReflection();
    EXPECT_EQ(CurrentTarget(), textures->m_Blur.pSceneSurface[0]);
    IDirect3DSurface9* depth = nullptr;
    recorder->GetDepthStencilSurface(&depth);
    EXPECT_EQ(depth, textures->m_Blur.pSceneDepth);
    if (depth != nullptr) depth->Release();
    blur.EndCapture();
}

// On the OpenGL device: the previous picture blended over the new one at the trail's strength.
class BlurGlTest : public test_support::GlDeviceTest, protected world_test::ObjectWorld {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        // Takes another reference before the device is handed to the object world, as the base
        // fixture goes on using device_ too.
        device_->AddRef();
        StartObjects(device_, kWidth, kHeight, {});
        g_Options.BlurEffect = 2;
        g_nBlurEffectAtStart = 2;
        // The settings have to come first, since CreateRenderTargets makes the surfaces from them.
        textures->SetRenderTargetSettings(128, 0);
        ASSERT_TRUE(textures->CreateRenderTargets());
        render->m_BackBufferDesc.Width = kWidth;
        render->m_BackBufferDesc.Height = kHeight;
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the objects stop while the device still exists, and the base
        // fixture finishes last.
        StopObjects();
        g_nBlurEffectAtStart = 0;
        GlDeviceTest::TearDown();
    }
    // Fills a render-target surface with one colour and puts the back buffer back.
    void Fill(IDirect3DSurface9* surface, D3DCOLOR colour) {
        IDirect3DSurface9* back = nullptr;
        device_->GetRenderTarget(0, &back);
        // Clear fills whatever target is bound, so the surface is bound for the moment and the
        // saved one is put back.
        device_->SetRenderTarget(0, surface);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        device_->SetRenderTarget(0, back);
        back->Release();
    }
};

TEST_F(BlurGlTest, TheTrailAtFullStrengthShowsThePreviousFrameAt200Of255) {
    JBlur blur;
    blur.Init();
    blur.m_bTrailWanted = 1;
    // Starting at the limit skips the ramp, so the first frame already blends at 200 of 255. Red
    // 255 over black becomes 200, or 0xC8, and the tolerance of 6 leaves room for rounding.
    blur.m_nStrength = kTrailStrengthMax;
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    Fill(textures->m_Blur.pGlowSurface, 0xFFFF0000);  // the previous frame, red
    ASSERT_NE(textures->m_Blur.pGlowSurface2, nullptr);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &back), D3D_OK);
    back->Release();
    ASSERT_EQ(device_->SetRenderTarget(0, textures->m_Blur.pGlowSurface2), D3D_OK);
    device_->SetRenderTarget(0, back);
    ASSERT_EQ(blur.BeginCapture2(), 1);
    // Cleared after BeginCapture2, so the black lands in the new frame's target and not in the red
    // previous one.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);  // the world: black
    blur.Render();
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_TRUE(test_support::ColorNear(Pixel(kWidth / 2, kHeight / 2), 0xFFC80000, 6));
    // The blended picture is what gets stored for the next frame, not the black one. That is how a
    // trail lasts: another black frame would bring the red from 200 to about 157.
    const std::vector<D3DCOLOR> a = ReadBack(textures->m_Blur.pGlowSurface);
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(test_support::ColorNear(a[a.size() / 2 + kWidth / 2], 0xFFC80000, 6)) << "A keeps it";
}

}  // namespace
}  // namespace blur_test
