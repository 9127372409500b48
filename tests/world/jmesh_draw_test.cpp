// Static mesh drawing on the recording device: the alpha-mode states, the animated-texture mode's
// textures, the material constants of the tinted zones, the interface picture's glow, the
// subsets' textures and the level clamp.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/writers/static_mesh_writers.h"
#include "world_fixture.h"

namespace world_test {
namespace {

using platform::gfx::rec::RenderState;
using platform::gfx::rec::StageState;
using platform::gfx::rec::TextureCall;
using testing::Contains;
using testing::Not;

// The material behind the constants checked below: emissive 0.5 and ambient 1 feed the colour
// term, and the power of 128 appears in register 0. Alpha goes into both diffuse and emissive.
D3DMATERIAL9 White(float alpha) {
    D3DMATERIAL9 m{};
    m.Diffuse = {1, 1, 1, alpha};
    m.Ambient = {1, 1, 1, 1};
    m.Specular = {1, 1, 1, 1};
    m.Emissive = {0.5f, 0.5f, 0.5f, alpha};
    m.Power = 128;
    return m;
}

class MeshDrawing : public ObjectTest {
protected:
    void SetUp() override {
        // The last argument names effect texture 15 as the missing one, which the animated mode's
        // failing draw depends on.
        Start({{"texture\\quad.jit", 0xFFFF0000}, {"texture\\z_other.jit", 0xFF00FF00}}, {15});
        folder.Write("Objects/Quad.ms2", test_support::Ms2MeshFile(test_support::Ms2QuadSpec(1.0f)));
        ASSERT_EQ(mesh.LoadMS2("Objects\\Quad.ms2", 0), 1);
        LookFrom({0, 0, -5}, {0, 0, 0});
        recorder->ClearCalls();
    }
    int Draw(int id, float alpha, int frame = 0, int zone_tint = 0) {
        // With the state cache emptied, a state that equals the previous draw's is sent to the
        // device again and so gets recorded. Clearing the calls limits each check to this one
        // draw.
        render->ResetStateCache();
        recorder->ClearCalls();
        return mesh.Draw(id, White(alpha), 0, 0, 0, 0, 0, 0, 0, 0, frame, 0, nullptr, -1, 0, 0, zone_tint);
    }
    std::vector<Call> States() { return Calls({Op::kSetRenderState}); }
    size_t DrawCount() { return Calls({Op::kDraw}).size(); }
    // The last value written to constant register `reg`.
    std::vector<float> Constant(UINT reg) {
        // A call carries its first register, the register count and four floats per register. For
        // register 7 in a write of 4 registers from 5, the floats start at (7 - 5) * 4 = 8. Later
        // calls overwrite earlier ones, and a register that was never written gives an empty
        // vector.
        std::vector<float> value;
        for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
            if (c.args.size() == 2 && reg >= c.args[0] && reg < c.args[0] + c.args[1])
                value.assign(c.floats.begin() + (reg - c.args[0]) * 4,
                             c.floats.begin() + (reg - c.args[0]) * 4 + 4);
        }
        return value;
    }

    JMesh mesh;
};

TEST_F(MeshDrawing, AlphaModesSetTheirBlendOnlyAtWholeAlpha) {
    mesh.m_nAlphaMode = 1;
    ASSERT_EQ(Draw(1, 1.0f), 1);
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_SRCBLEND, D3DBLEND_DESTALPHA)));
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTALPHA)));
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_ALPHAREF, 119)));
    EXPECT_EQ(DrawCount(), 1u);
    // At half alpha the mode must leave these three states alone; writes to other states are
    // allowed.
    Draw(1, 0.5f);
    for (D3DRENDERSTATETYPE state : {D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_ALPHAREF}) {
        for (const Call& c : States())
            EXPECT_NE(c.args[0], static_cast<uint32_t>(state)) << "kept from before";
    }

    // Alpha mode 2: grass and plants keep their reference in draw mode 4; other modes take 6.
    mesh.m_nAlphaMode = 2;
    mesh.m_nDrawMode = 4;
    // In draw mode 4 the type decides: 7700 writes no alpha reference at all, while 7900 sets it
    // to 0.
    Draw(7700, 1.0f);
    for (const Call& c : States()) EXPECT_NE(c.args[0], static_cast<uint32_t>(D3DRS_ALPHAREF));
    Draw(7900, 1.0f);
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_ALPHAREF, 0)));
    mesh.m_nDrawMode = 10;
    Draw(7900, 1.0f);
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_ALPHAREF, 6)));
}

TEST_F(MeshDrawing, AnimatedModeBindsTheFramesAfterTheFirstTexture) {
    mesh.m_nDrawMode = 16;
    mesh.m_nEffectMesh.store(1);
    // The frame's texture index is the first texture plus 1 plus the frame: 20 + 1 + 3 = 24 on
    // stage 1, with the following one, 25, on stage 2.
    mesh.m_nTexture[0] = 20;
    ASSERT_EQ(Draw(1, 1.0f, 3), 1);
    EXPECT_THAT(Calls({Op::kSetTexture}), Contains(TextureCall(1, textures->GetEffectTexture(24))));
    EXPECT_THAT(Calls({Op::kSetTexture}), Contains(TextureCall(2, textures->GetEffectTexture(25))));
    EXPECT_EQ(Constant(92), (std::vector<float>{0.32f, 0.54f, 1.0f, 0}));
    EXPECT_EQ(DrawCount(), 1u);

    // Without pixel shader 1.1, stage 1 takes the later of the two frames, 25, and 24 is not bound
    // there.
    render->m_bPixelShader11 = 0;
    ASSERT_EQ(Draw(1, 1.0f, 3), 1);
    EXPECT_THAT(Calls({Op::kSetTexture}), Contains(TextureCall(1, textures->GetEffectTexture(25))));
    EXPECT_THAT(Calls({Op::kSetTexture}), Not(Contains(TextureCall(1, textures->GetEffectTexture(24)))));

    // Effect texture 15 is missing: nothing is drawn.
    render->m_bPixelShader11 = 1;
    // Now the pair is 10 + 1 + 3 = 14 and 15. One missing texture of the two is enough to give up
    // the draw and return 0.
    mesh.m_nTexture[0] = 10;
    EXPECT_EQ(Draw(1, 1.0f, 3), 0);
    EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(MeshDrawing, LightMapMaterialTakesTheTintInItsFourZones) {
    mesh.m_nDrawMode = 10;
    // A second texture coordinate set selects the light map material; the last part of the test
    // sets it to 0 to reach the ordinary one.
    mesh.m_dwNumUV2 = 1;
    JGround tile;
    tile.SetZone(5, 11);
    scene.m_pCurrentGround = &tile;
    Draw(1, 1.0f, 0, 1);
    EXPECT_EQ(Constant(7), (std::vector<float>{0.8f, 0.8f, 0.8f, 1.0f}));
    Draw(1, 1.0f, 0, 0);
    EXPECT_EQ(Constant(7), (std::vector<float>{0.03f, 0.03f, 0.03f, 1.0f})) << "without the tint";
    // The tint is still asked for, but zone (6, 11) is not one of the four, so the untinted value
    // returns.
    tile.SetZone(6, 11);
    Draw(1, 1.0f, 0, 1);
    EXPECT_EQ(Constant(7)[0], 0.03f) << "another zone";
    // The tile is a local of this test, so the scene must not keep pointing at it.
    scene.m_pCurrentGround = nullptr;

    // Without a second set the colour term is the emissive colour and a quarter of the ambient.
    mesh.m_dwNumUV2 = 0;
    mesh.m_nDrawMode = 1;
    Draw(1, 1.0f);
    // From White: emissive 0.5 plus a quarter of the ambient 1 is 0.75, and the last component is
    // the alpha passed to Draw.
    EXPECT_EQ(Constant(7), (std::vector<float>{0.75f, 0.75f, 0.75f, 1.0f}));
    EXPECT_EQ(Constant(8), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(Constant(0), (std::vector<float>{1.0f, 128.0f, 0, 765.01f}));
}

TEST_F(MeshDrawing, InterfacePictureGlowsWithItsGlowTexture) {
    render->ResetStateCache();
    recorder->ClearCalls();
    EXPECT_EQ(mesh.DrawUIMesh(100, 100, 0, 1.0f, 0xFFFFFFFF, 8, 0, 0), 1);
    EXPECT_THAT(Calls({Op::kSetTexture}), Contains(TextureCall(1, textures->GetEffectTexture(87))));
    EXPECT_THAT(Calls({Op::kSetTextureStageState}),
                Contains(StageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X)));
    EXPECT_EQ(DrawCount(), 1u);

    // The mode switch keeps the glow texture on stage 1 but adds it there. The cache is emptied
    // again so that the second draw's stage states are recorded too.
    render->m_dwModeSwitch[1] = 1;
    render->ResetStateCache();
    recorder->ClearCalls();
    mesh.DrawUIMesh(100, 100, 0, 1.0f, 0xFFFFFFFF, 8, 0, 0);
    EXPECT_THAT(Calls({Op::kSetTexture}), Contains(TextureCall(1, textures->GetEffectTexture(87))));
    EXPECT_THAT(Calls({Op::kSetTextureStageState}), Contains(StageState(1, D3DTSS_COLOROP, D3DTOP_ADD)));
    render->m_dwModeSwitch[1] = 0;
}

TEST_F(MeshDrawing, SubsetsTakeTheirTexturesOrTheOverride) {
    const int other = textures->FindMeshTexture("texture\\z_other.jit");
    ASSERT_GE(other, 0);
    render->ResetStateCache();
    recorder->ClearCalls();
    // 0 means no override, so the subset's own texture is bound; a nonzero index, as in the next
    // draw, replaces it.
    EXPECT_EQ(mesh.DrawWithTexture(0), 1);
    EXPECT_THAT(Calls({Op::kSetTexture}),
                Contains(TextureCall(0, textures->GetMeshTexture(mesh.m_nTexture[0]))));
    recorder->ClearCalls();
    mesh.DrawWithTexture(other);
    EXPECT_THAT(Calls({Op::kSetTexture}), Contains(TextureCall(0, textures->GetMeshTexture(other))));

    // Asking for level 2 of a one-level mesh reaches past its only buffer: nothing is drawn.
    recorder->ClearCalls();
    // The call returns 1 although nothing is drawn, so only the number of recorded draws tells the
    // two cases apart.
    EXPECT_EQ(mesh.DrawSubsets(2, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(DrawCount(), 0u);
    // The recorder is not cleared in between: the level 2 call added no draw, so the one counted
    // below belongs to level 0.
    EXPECT_EQ(mesh.DrawSubsets(0, 0, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(DrawCount(), 1u);
}

}  // namespace
}  // namespace world_test
