// Drawing particles on the recording device: the blend recipes and their restore, the stretched
// quad that has not moved yet, the texture spin, the mesh shader constants by draw mode, the shaded
// path, and a missing texture.
#include <gmock/gmock.h>

#include "particle_fixture.h"
#include "support/writers/static_mesh_writers.h"
#include "world/jmesh.h"
#include "world/mesh_manager.h"

namespace particle_test {
namespace {

using platform::gfx::rec::RenderState;
using platform::gfx::rec::SamplerState;
using platform::gfx::rec::StageState;
using testing::Contains;
using testing::Not;

// Fixture for what an emitter sends to the device. Ready starts and moves an emitter and empties
// the record, the test calls Render, and the helpers then pick draws, states or shader constants
// out of the recorded calls. Tests of the mesh path call UseMesh first, which loads a quad and
// forces its draw mode.
class Drawing : public ParticleWorld {
protected:
    // An emitter of the record at (0, 0, 10), moved once `after` ms later; the device's record
    // starts after it.
    JEffectParticle* Ready(DWORD after = 100) {
        JEffectParticle* e = StartAt({0, 0, 10});
        EXPECT_NE(e, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is noted
        // above and null is returned by hand.
        if (e == nullptr) return nullptr;
        Move(e, Now() + after);
        // Resetting the cache makes Render send states even if they equal the current ones.
        // Clearing comes last, so calls made while starting and moving do not show up in the exact
        // comparisons.
        render->ResetStateCache();
        recorder->ClearCalls();
        return e;
    }
    size_t Draws() { return Calls({Op::kDraw}).size(); }
    // Every value written to vertex-shader constant register `reg`, in order.
    std::vector<std::vector<float>> Written(UINT reg) {
        // Keeps the whole history of a register, where Constant gives one value. This is needed
        // when one drawing writes the same register twice, as happens with c0 in the mesh path.
        std::vector<std::vector<float>> out;
        for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
            // Registers are four floats wide, so the wanted one starts (reg - args[0]) * 4 floats
            // into a call that covers several.
            if (c.args.size() == 2 && reg >= c.args[0] && reg < c.args[0] + c.args[1])
                out.emplace_back(c.floats.begin() + (reg - c.args[0]) * 4,
                                 c.floats.begin() + (reg - c.args[0]) * 4 + 4);
        }
        return out;
    }
    // The quad path's mesh-free calls, in order.
    std::vector<Call> StateCalls() { return Calls({Op::kSetRenderState, Op::kSetTextureStageState}); }
    JMesh* UseMesh(int draw_mode) {
        // The file is written before StartMeshes reads the list. If the mesh cannot be loaded the
        // result is null, which the callers check before going on.
        folder.Write("Objects/Quad.ms2", test_support::Ms2MeshFile(test_support::Ms2QuadSpec(1.0f)));
        StartMeshes({{1, "Objects\\Quad.ms2"}});
        JMesh* mesh = g_pMeshManager->GetMesh(1, 1);
        if (mesh != nullptr) mesh->m_nDrawMode = draw_mode;
        return mesh;
    }
};

// The state calls are compared as one complete list, so an extra, missing or reordered call fails
// the test just as a wrong value does.
TEST_F(Drawing, AdditiveAndAlphaBlendingSetTheirRecipeAndRestoreIt) {
    const Call additive[] = {
        RenderState(D3DRS_DESTBLEND, D3DBLEND_ONE),
        StageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2),
        StageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
        StageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE),
    };
    const Call alpha[] = {
        RenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA),
        StageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
        StageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE),
        StageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE),
    };
    for (int blend : {1, 0}) {
        Record() = QuadRecord();
        Record().sBlend = static_cast<int16_t>(blend);
        JEffectParticle* e = Ready();
        ASSERT_EQ(e->Render(), 1);
        // The expected list is put together in the order Render works: the blend recipe, the
        // states shared by both blends, the tail, and the restore.
        std::vector<Call> expected(blend == 1 ? std::begin(additive) : std::begin(alpha),
                                   blend == 1 ? std::end(additive) : std::end(alpha));
        const Call common[] = {
            RenderState(D3DRS_ALPHABLENDENABLE, 1),         RenderState(D3DRS_CULLMODE, D3DCULL_NONE),
            RenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), StageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE),
            StageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE), StageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE),
            RenderState(D3DRS_ALPHATESTENABLE, 0),          RenderState(D3DRS_LIGHTING, 0),
        };
        expected.insert(expected.end(), std::begin(common), std::end(common));
        // The additive recipe has already switched stage 1 off, while alpha blending does so after
        // the shared states. Either way stages 1 to 3 are off when the quad is drawn.
        if (blend != 1) expected.push_back(StageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE));
        const Call tail[] = {
            StageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE),
            StageState(3, D3DTSS_COLOROP, D3DTOP_DISABLE),
            RenderState(D3DRS_ZWRITEENABLE, 0),
            RenderState(D3DRS_FOGENABLE, 0),
            // The restore.
            RenderState(D3DRS_CULLMODE, D3DCULL_CCW),
            RenderState(D3DRS_ALPHABLENDENABLE, 0),
            RenderState(D3DRS_ZWRITEENABLE, 1),
        };
        expected.insert(expected.end(), std::begin(tail), std::end(tail));
        // Additive blending changed the destination factor to ONE and has to put INVSRCALPHA back.
        // Alpha blending used that factor all along, so it has nothing to restore here.
        if (blend == 1) expected.push_back(RenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA));
        expected.push_back(StageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1));
        EXPECT_EQ(StateCalls(), expected) << "blend " << blend;
        EXPECT_EQ(Draws(), 1u);
        EXPECT_THAT(Calls({Op::kSetFVF}), Contains(platform::gfx::rec::FvfCall(0x142)));
        e->Stop();
    }
}

TEST_F(Drawing, AQuadIsDrawnAroundItsParticleFacingTheCamera) {
    Record() = QuadRecord();
    Record().fWidth[0][0] = Record().fWidth[0][1] = 2;
    // Equal keys keep the width and the colour constant, so the 100 ms that Ready moves the
    // emitter do not affect the expected values.
    Record().dwKeyColour[0][0] = Record().dwKeyColour[0][1] = 0x80FF8040;
    JEffectParticle* e = Ready();
    ASSERT_EQ(e->Render(), 1);
    const std::vector<Call> draws = Calls({Op::kDraw});
    ASSERT_EQ(draws.size(), 1u);
    const auto& draw = *draws[0].draw;
    EXPECT_EQ(draw.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draw.primitive_count, 2u);
    // Each vertex takes 24 bytes: three floats of position, four bytes of colour and two floats of
    // texture coordinates.
    EXPECT_EQ(draw.stride, 24u);
    const auto vertices = draw.Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    // Width 2 spans x from -1 to 1, and the height spans -0.5 to 0.5. The corners are relative to
    // the particle; its position is in the world matrix. The texture runs against x: u is 1 at the
    // left corner.
    EXPECT_EQ(vertices[0].x, -1);
    EXPECT_EQ(vertices[0].y, -0.5f);
    EXPECT_EQ(vertices[3].x, 1);
    EXPECT_EQ(vertices[3].y, 0.5f);
    EXPECT_EQ(vertices[0].diffuse, 0x80FF8040u);
    EXPECT_EQ(vertices[0].tex[0][0], 1);
    EXPECT_EQ(vertices[1].tex[0][0], 0);
    // The world matrix stands the quad at the particle.
    const std::vector<Call> transforms = Calls({Op::kSetTransform});
    ASSERT_FALSE(transforms.empty());
    EXPECT_EQ(transforms[0].args[0], static_cast<uint32_t>(D3DTS_WORLD));
    // Element 14 is the z part of the translation row in Direct3D's row-major matrix.
    EXPECT_FLOAT_EQ(transforms[0].floats[14], 10);
}

TEST_F(Drawing, AStretchedQuadThatHasNotMovedIsNotDrawn) {
    Record() = QuadRecord();
    Record().cStretch = 1;
    JEffectParticle* e = Ready();
    // This angle marks a particle that has no direction of movement yet. It is set after Ready,
    // because moving the emitter may write the angle. Render still returns 1: skipping the quad is
    // not an error, unlike a missing texture.
    e->m_Particles[0].fScreenAngle = -20000;
    ASSERT_EQ(e->Render(), 1);
    EXPECT_EQ(Draws(), 0u);
    e->m_Particles[0].fScreenAngle = 1.0f;
    recorder->ClearCalls();
    e->Render();
    EXPECT_EQ(Draws(), 1u);
    e->m_Particles[0].fScreenAngle = -20000;
    e->m_nAttachPoint = 3;
    recorder->ClearCalls();
    e->Render();
    EXPECT_EQ(Draws(), 1u) << "an attached quad does not wait for its movement";
}

TEST_F(Drawing, TextureSpinClampsAndTurnsThenWrapsAgain) {
    Record() = QuadRecord();
    Record().sTextureSpin = 1000;
    JEffectParticle* e = Ready(125);
    ASSERT_EQ(e->Render(), 1);
    const std::vector<Call> calls =
        Calls({Op::kSetSamplerState, Op::kSetTransform, Op::kDraw, Op::kSetTextureStageState});
    // Gives a call's place in the recorded order. The test needs the order and not just the
    // presence: clamping and the texture transform must be set before the draw, and wrapping must
    // come back after it, or later drawings would inherit them.
    auto at = [&](const Call& wanted) {
        return std::find(calls.begin(), calls.end(), wanted) - calls.begin();
    };
    const auto draw =
        std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.op == Op::kDraw; }) -
        calls.begin();
    EXPECT_LT(at(SamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP)), draw);
    EXPECT_LT(at(SamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP)), draw);
    EXPECT_LT(at(StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2)), draw);
    EXPECT_GT(at(SamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP)), draw);
    EXPECT_GT(at(SamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP)), draw);
    EXPECT_GT(at(StageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE)), draw);
    EXPECT_GT(at(StageState(0, D3DTSS_TEXCOORDINDEX, 0)), draw);
    // An eighth of a turn backwards after 125 ms at 1000 turns per 1000 s, brought into 0..2 pi.
    const float angle = 1.75f * kPi;
    EXPECT_NEAR(e->m_fSpin, angle, 1e-3);
    const auto texture = std::find_if(calls.begin(), calls.end(), [](const Call& c) {
        return c.op == Op::kSetTransform && c.args[0] == static_cast<uint32_t>(D3DTS_TEXTURE0);
    });
    ASSERT_NE(texture, calls.end());
    const std::vector<float>& m = texture->floats;
    // The matrix turns the texture about its middle (0.5, 0.5). With two texture coordinates
    // Direct3D takes the shift from the third row, elements 8 and 9, and not from the fourth. At
    // 1.75 pi, cos is 0.707 and sin is -0.707, so the shift is about (-0.207, 0.5).
    EXPECT_NEAR(m[0], std::cos(angle), 1e-3);
    EXPECT_NEAR(m[8], 0.5f - 0.5f * std::cos(angle) + 0.5f * std::sin(angle), 1e-3) << "the third row moves";
    EXPECT_NEAR(m[9], 0.5f - 0.5f * std::sin(angle) - 0.5f * std::cos(angle), 1e-3);
    EXPECT_EQ(m[12], 0);
}

TEST_F(Drawing, AMissingTextureDrawsNothingAndReportsIt) {
    Record() = QuadRecord();
    Record().nFirstFrame = 500;  // beyond the listed textures
    JEffectParticle* e = Ready();
    // Zero reports the failure to the caller, whereas a stretched quad that is merely waiting
    // returns 1.
    EXPECT_EQ(e->Render(), 0);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(Drawing, MeshDrawModesGetTheirConstants) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.nMeshOrQuad = 1;
    r.cScrollU = 2;
    r.cScrollV = 3;
    JMesh* mesh = UseMesh(kDrawModeBlended);
    ASSERT_NE(mesh, nullptr);
    for (int mode : {kDrawModeBlended, kDrawModeBlendedLightMap, kDrawModeColoured, kDrawModeLightMapSelected,
                     kDrawModeAnimated}) {
        // The mode belongs to the shared mesh, so it is set again for each pass before the emitter
        // draws.
        mesh->m_nDrawMode = mode;
        JEffectParticle* e = Ready(500);
        // SetColour writes into the live particles, so it comes after Ready's move and before
        // Render. 0x80FF0000 is ARGB and gives red 1 and alpha 0x80 / 255.
        e->SetColour(0x80FF0000);
        e->Render();
        const bool coloured = mode == kDrawModeBlended || mode == kDrawModeBlendedLightMap;
        const auto t = static_cast<float>(Now() % 100000);
        // The scroll follows the clock, not the emitter's age, and u runs backwards. With a clock
        // remainder of 1500 ms, u is -1500 * 2 * 0.00007 = -0.21 and v is 1500 * 3 * 0.00007 =
        // 0.315.
        const float u = -t * 2 * 0.00007f;
        const float v = t * 3 * 0.00007f;
        // The two blended modes take the colour in c12, the texture matrix from c30 and the scroll
        // in c0. The other three take the scroll in c80 and get no colour constant at all.
        if (coloured) {
            EXPECT_EQ(Constant(12), (std::vector<float>{1, 0, 0, 0x80 / 255.0f})) << mode;
            EXPECT_EQ(Constant(30), (std::vector<float>{1, 0, 0, 0})) << "identity texture matrix";
            EXPECT_EQ(Constant(0), (std::vector<float>{1, u, v, 765.01f})) << mode;
            EXPECT_TRUE(Constant(80).empty()) << mode;
        } else {
            EXPECT_TRUE(Constant(12).empty()) << mode;
            EXPECT_EQ(Constant(80), (std::vector<float>{u, v, 0, 0})) << mode;
            // The mesh's own drawing writes c0 again for these modes.
            EXPECT_THAT(Written(0), Contains(std::vector<float>{1, 2 * 0.5f, 3 * 0.5f, 765.01f}))
                << "scroll x cycle";
        }
        EXPECT_FALSE(Constant(2).empty()) << "view x projection";
        EXPECT_EQ(Draws(), 1u) << mode;
        e->Stop();
    }
}

TEST_F(Drawing, TheShadedMeshPathAddsTheSecondTexture) {
    ParticleEffectRecord& r = Record() = QuadRecord();
    r.nMeshOrQuad = 1;
    // Blend 2 selects the shaded path even though the mesh itself is set to the coloured draw
    // mode.
    r.sBlend = 2;
    ASSERT_NE(UseMesh(kDrawModeColoured), nullptr);
    JEffectParticle* e = Ready();
    ASSERT_EQ(e->Render(), 1);
    const std::vector<Call> stages = Calls({Op::kSetTextureStageState});
    // This operation adds one argument's colour to the other's, scaled by the first one's alpha.
    // Stage 1 reads the second set of texture coordinates, so the added texture is laid out
    // independently of the first.
    EXPECT_THAT(stages, Contains(StageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR)));
    EXPECT_THAT(stages, Contains(StageState(1, D3DTSS_TEXCOORDINDEX, 1)));
    EXPECT_EQ(Constant(88), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(Constant(6), (std::vector<float>{0, 0, 0, 1})) << "the camera's point";
    // The light point: one mesh size from the effect toward the camera.
    const std::vector<float> light = Constant(89);
    ASSERT_EQ(light.size(), 4u);
    // The camera is at the origin and the effect at z = 10, so one mesh size toward the camera is
    // 10 - m_fSize.
    EXPECT_NEAR(light[2], 10 - g_pMeshManager->GetMesh(1, 1)->m_fSize, 1e-4);
    EXPECT_THAT(Calls({Op::kSetTexture}),
                Contains(platform::gfx::rec::TextureCall(1, textures->GetEffectTexture(34))));
    EXPECT_THAT(Calls({Op::kSetRenderState}), Contains(RenderState(D3DRS_ALPHABLENDENABLE, 0)));
}

}  // namespace
}  // namespace particle_test
