// Skinned model drawing on the recording device: the shader a part takes by mode, blend kind,
// colour code and influences, additive parts, the yaw turn, material translucency, the light-map
// projection, busy parts and the companion's bone boxes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "skin_fixture.h"
#include "world/jmesh.h"

namespace world_test {
namespace {

using platform::gfx::rec::RenderState;
using test_support::SkinPartSpec;
using test_support::SkinQuadSpec;
using testing::Contains;
using testing::Not;

class SkinDrawing : public SkinTest {
protected:
    void SetUp() override {
        StartSkins({{"texture\\tst010100.jit", 0xFFFF0000}});
        LookFrom({0, 0, -5}, {0, 0, 0});
    }
    // A model of `type` with one bone and `parts` quads, part p (slot p) from `spec(p)`.
    template <typename Spec>
    std::unique_ptr<JSkinMesh> Model(int type, int parts, Spec spec, uint8_t colour = 0) {
        // The kind is described and the part files are written before the model is built and
        // loaded, since Load reads both. With one bone, the part in slot s belongs to node 1 + s,
        // and its file name carries the slot number plus one: slot 0 is tst010101.msh.
        DescribeSkinKind({.index = type, .parts = parts});
        SkinAppearance appearance{};
        for (int p = 1; p <= parts; ++p) {
            appearance.wMesh[p - 1] = 1;
            appearance.byColourCode[p - 1] = colour;
            SkinPartSpec s = spec(p - 1);
            s.node = 1 + (p - 1);  // B + slot
            char name[32];
            std::snprintf(name, sizeof(name), "tst%02d0101.msh", p);
            WritePart(name, s);
        }
        auto model = std::make_unique<JSkinMesh>(&appearance, type, 4, 0, 0, 0);
        EXPECT_EQ(model->Load(1), 0);
        // Marked as animated by hand because these tests set no motion; the model is drawn in the
        // pose it has after Load.
        model->m_bAnimated = 1;
        return model;
    }
    // Resetting the state cache makes the device receive states again that it already holds, so
    // they show up in the recording. The calls are cleared after that, so what the helpers read
    // comes from this one Render, and a missing state really means it was not set.
    int Render(JSkinMesh& model, int mode = 4, int opaque_only = 0, int light_map = 0) {
        render->ResetStateCache();
        recorder->ClearCalls();
        return model.Render(mode, 0, 1, nullptr, opaque_only, 0, light_map, 0, 0, 0);
    }
    // Returns the vertex shaders in the order they were bound. Calls that unbind the shader carry
    // a null object and are left out.
    std::vector<const void*> VertexShaders() {
        std::vector<const void*> out;
        for (const Call& c : Calls({Op::kSetVertexShader}))
            if (c.object != nullptr) out.push_back(c.object);
        return out;
    }
    // Returns the four floats last written to one constant register, or an empty vector if no call
    // covered it. A call gives its start register and register count: for a write of 10 registers
    // from 0, register 2 is floats 8 to 11. Later calls overwrite the value, so the final one
    // wins.
    std::vector<float> Constant(UINT reg) {
        std::vector<float> value;
        for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
            if (c.args.size() == 2 && reg >= c.args[0] && reg < c.args[0] + c.args[1])
                value.assign(c.floats.begin() + (reg - c.args[0]) * 4,
                             c.floats.begin() + (reg - c.args[0]) * 4 + 4);
        }
        return value;
    }
    size_t DrawCount() { return Calls({Op::kDraw}).size(); }
    std::vector<Call> States() { return Calls({Op::kSetRenderState}); }
};

TEST_F(SkinDrawing, BlendedPartsInModeFourTakeTheColouredOrPlainShaders) {
    // Slot s gets s + 1 influences, so the four parts together cover the counts 1 to 4 and should
    // take four consecutive shaders.
    auto spec = [](int slot) {
        SkinPartSpec s = SkinQuadSpec(1.0f);
        s.influences = slot + 1;
        s.blend_kind = 2;
        return s;
    };
    // A colour code moves the group from 24..27 to 28..31. The colour belongs to the appearance,
    // not to the part file, so both rounds write identical parts.
    for (const auto& [colour, first] : {std::pair{uint8_t{5}, 28}, std::pair{uint8_t{0}, 24}}) {
        auto model = Model(5, 4, spec, colour);
        ASSERT_EQ(Render(*model), 1);
        const std::vector<const void*> expected = {
            render->m_pSkinShader[first], render->m_pSkinShader[first + 1], render->m_pSkinShader[first + 2],
            render->m_pSkinShader[first + 3]};
        EXPECT_EQ(VertexShaders(), expected) << "colour code " << static_cast<int>(colour);
        EXPECT_EQ(DrawCount(), 4u);
        EXPECT_EQ(model->m_pParts[3][0]->byShaderIndex, first + 3);
        // The next round writes and loads the same file names, so the parts of this round are
        // released first.
        for (int slot = 0; slot < 4; ++slot) meshes->ReleaseSkinPart(slot);
    }
    // An opaque part keeps the render mode as its shader mode.
    auto opaque = Model(5, 1, [](int) { return SkinQuadSpec(1.0f); });
    // Index 17 fits 4 * mode + influences - 1 = 16 + 1. By the same count the blended groups
    // above, 24 and 28, start where modes 6 and 7 would.
    ASSERT_EQ(Render(*opaque), 1);
    EXPECT_EQ(VertexShaders(), std::vector<const void*>{render->m_pSkinShader[17]})
        << "two influences, mode 4";
}

TEST_F(SkinDrawing, APartWithoutAShaderForItsInfluencesEndsTheDrawing) {
    // Zero and five lie just outside the one to four influences that the blended test draws with.
    for (int influences : {0, 5}) {
        auto model = Model(5, 1, [&](int) {
            SkinPartSpec s = SkinQuadSpec(1.0f);
            s.influences = influences;
            return s;
        });
        // DrawParts is called directly so that its own return value can be checked. The recording
        // is not cleared here, so the zero draw count covers everything recorded since the start
        // of the test, both rounds included.
        render->ResetStateCache();
        EXPECT_EQ(model->DrawParts(1, 4, 0, 1, 0, 0, 0), 0) << influences;
        EXPECT_EQ(DrawCount(), 0u);
        meshes->ReleaseSkinPart(0);
    }
}

TEST_F(SkinDrawing, AnAdditivePartBlendsOntoTheSceneAndRestoresTheBlend) {
    auto model = Model(5, 4, [](int) { return SkinQuadSpec(1.0f); });
    // The mask has one bit per slot: 1 << 3 marks the last of the four parts.
    model->m_sAdditiveParts = 1 << 3;
    ASSERT_EQ(Render(*model), 1);
    const std::vector<Call> states = States();
    auto one = std::find(states.begin(), states.end(), RenderState(D3DRS_DESTBLEND, D3DBLEND_ONE));
    ASSERT_NE(one, states.end());
    // The search starts at the additive state, so an INVSRCALPHA set before it does not count. The
    // normal blend has to come back afterwards, or later drawing would be added onto the scene
    // too.
    EXPECT_NE(std::find(one, states.end(), RenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)), states.end());
    // One occurrence for four parts: the three unmarked ones must not switch to additive blending.
    EXPECT_EQ(std::count(states.begin(), states.end(), RenderState(D3DRS_DESTBLEND, D3DBLEND_ONE)), 1);
    EXPECT_EQ(DrawCount(), 4u);
}

TEST_F(SkinDrawing, OnlySkinType78FacesItsYaw) {
    for (int type : {5, 78}) {
        auto model = Model(type, 1, [](int) { return SkinQuadSpec(1.0f); });
        ASSERT_EQ(Render(*model), 1);
        // The yaw is left at zero, so a model that gets the half turn about y has cos(pi) = -1 in
        // its first element, and one without it has 1.
        const float expected = type == 78 ? 1.0f : -1.0f;
        EXPECT_NEAR(model->m_Bones[0].matComposed[0]._11, expected, 1e-5f) << type;
        meshes->ReleaseSkinPart(0);
    }
}

TEST_F(SkinDrawing, AHalfTransparentMaterialDrawsThroughTheTextureFactor) {
    auto model = Model(5, 1, [](int) { return SkinQuadSpec(1.0f); });
    // The alpha ends up in the top byte of the texture factor: 0.5 * 255 = 127.5, cut to 127 =
    // 0x7F.
    model->m_Material.Diffuse.a = 0.5f;
    ASSERT_EQ(Render(*model), 1);
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_TEXTUREFACTOR, 0x7FD8D8D8)));
    EXPECT_THAT(States(), Contains(RenderState(D3DRS_ALPHABLENDENABLE, 1)));
    // With the opaque-only argument set, the same material must set neither the texture factor nor
    // alpha blending.
    ASSERT_EQ(Render(*model, 4, 1), 1);
    EXPECT_THAT(States(), Not(Contains(RenderState(D3DRS_TEXTUREFACTOR, 0x7FD8D8D8))));
    EXPECT_THAT(States(), Not(Contains(RenderState(D3DRS_ALPHABLENDENABLE, 1))));
}

TEST_F(SkinDrawing, TheLightMapProjectsTheCurrentZoneFromAbove) {
    auto model = Model(5, 1, [](int) { return SkinQuadSpec(1.0f); });
    ASSERT_EQ(Render(*model, 4, 0, 1), 1);
    // The view looks straight down the y axis, so up has to be z; an up vector along y would be
    // parallel to the view direction and give no usable matrix. The 256.5 wide window centred here
    // covers x from 0.25 to 256.75 and z from -0.75 to 255.75.
    const D3DXVECTOR3 eye(128.5f, 1000.0f, 127.5f), at(128.5f, 0, 127.5f), up(0, 0, 1);
    D3DXMATRIX view, projection, product, transposed;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixOrthoLH(&projection, 256.5f, 256.5f, 1.0f, 3000.0f);
    D3DXMatrixMultiply(&product, &view, &projection);
    // The constants hold the transposed product, one row to a register, in registers 2 to 5.
    D3DXMatrixTranspose(&transposed, &product);
    for (UINT r = 0; r < 4; ++r) {
        const std::vector<float> c = Constant(2 + r);
        ASSERT_EQ(c.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[static_cast<size_t>(i)], transposed[r * 4 + i], 1e-5f);
    }
}

TEST_F(SkinDrawing, ABusyPartStopsTheModelsDrawing) {
    auto model = Model(5, 2, [](int) { return SkinQuadSpec(1.0f); });
    // Slot 0 is drawn before the busy part in slot 1 is reached, hence one draw, and Render still
    // reports 1. A model that is loading is turned away earlier: Render returns 0 and draws
    // nothing.
    model->m_pParts[1][0]->bBusy.store(1);
    ASSERT_EQ(Render(*model), 1);
    EXPECT_EQ(DrawCount(), 1u);
    model->m_bLoading.store(1);
    EXPECT_EQ(Render(*model), 0);
    EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(SkinDrawing, TheCompanionsBoneBoxesAreMeasuredOnceWhileInteracting) {
    SkinKindDesc desc{.index = 28, .parts = 6};
    desc.bones = {{-1, 0}, {0, 10}, {0, 9}};
    DescribeSkinKind(desc);
    // The look bone is bone id 0.
    std::memset(g_BodyShapeBones[28].byData, 0, 24);
    SkinAppearance appearance{};
    appearance.wMesh[5] = 1;
    // The node number is the bone count plus the slot, 3 + 5. The second offset matrix and bone
    // index give the part a slot 1 that refers to bone 2; vertex 3 is bound to it, and vertex 2
    // drops to half weight.
    SkinPartSpec head = SkinQuadSpec(2.0f, 5, 1, 1, 3 + 5);
    head.offsets.push_back(test_support::IdentityRows());
    head.bone_indices.push_back(2);
    head.vertices[3].slots = {1, 0, 0, 0};
    head.vertices[2].weight = 0.5f;
    WritePart("tst060101.msh", head);
    JSkinMesh pran(&appearance, 28, 4, 0, 0, 0);
    ASSERT_EQ(pran.Load(1), 0);
    pran.m_bAnimated = 1;
    // The flag and the boxes are global. Clearing both forces a new measurement and keeps values
    // left by an earlier test from satisfying the checks.
    g_bPranBoxesComputed = false;
    for (PranBoneBox& box : g_PranBoneBoxes) box = PranBoneBox{};
    ASSERT_EQ(Render(pran), 1);
    EXPECT_FALSE(g_bPranBoxesComputed) << "the interaction is off";

    g_PranInteraction.bActive = 1;
    ASSERT_EQ(Render(pran), 1);
    // The interaction is switched off before the first check that can end the test, because this
    // fixture has no teardown of its own that resets it.
    g_PranInteraction = PranInteraction{};
    ASSERT_TRUE(g_bPranBoxesComputed);
    // Box A (head bone A, id 10) holds the two vertices bound wholly to slot 0 (bone 1): x 4,
    // y 0..2; the half-weighted vertex is left out.
    const PranBoneBox& a = g_PranBoneBoxes[kPranBoxA];
    EXPECT_FLOAT_EQ(a.vCorner[0].x, 4.0f);
    EXPECT_FLOAT_EQ(a.vCorner[1].x, 4.0f);
    EXPECT_FLOAT_EQ(a.vCorner[0].y, 2.0f);
    EXPECT_FLOAT_EQ(a.vCorner[2].y, 0.0f);
    // Box B (id 9) the vertex on slot 1 (bone 2).
    const PranBoneBox& b = g_PranBoneBoxes[kPranBoxB];
    EXPECT_FLOAT_EQ(b.vCorner[0].x, 6.0f);
    EXPECT_FLOAT_EQ(b.vCorner[7].y, 0.0f);
    // Cleared again so that a later test does not take these boxes as already measured.
    g_bPranBoxesComputed = false;
}

}  // namespace
}  // namespace world_test
