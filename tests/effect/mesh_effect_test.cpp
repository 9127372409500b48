// Mesh effects: start (direction and target turns, random draws), the key cycle (colour, blink,
// scale), the orientation toward a target, the fallbacks for bad records, and the drawing modes on
// the recording device.
#include <gmock/gmock.h>

#include <cmath>

#include "keyed_effect_fixture.h"
#include "platform/system/math_constants.h"
#include "support/writers/static_mesh_writers.h"
#include "world/mesh_manager.h"

namespace effect_test {
namespace {

using platform::gfx::rec::RenderState;
using platform::gfx::rec::StageState;
using testing::Contains;

// Table slot that the tests overwrite before starting an effect. Tests that need a second
// definition use 8 or 9 beside it.
constexpr int kRecord = 7;

// Fixture for effects started from one mesh record. A test writes Record(), starts the effect with
// StartAt, advances it with Frame, and then reads the effect's fields or its world matrix.
class MeshEffects : public KeyedEffects {
protected:
    // Hands out a reference into the table, so the record has to be filled before StartAt reads
    // it.
    MeshEffectRecord& Record(int index = kRecord) { return Tables().MeshEffect[index]; }
    // The second vector goes to Start as three plain numbers whose meaning depends on the record's
    // attach mode: a direction in mode 3, a target point in mode 5. A failed Start is reported as
    // a test failure here, but the entry is still returned.
    JEffectMesh* StartAt(D3DVECTOR at, D3DVECTOR direction = {}, int index = kRecord) {
        int32_t handle = 0;
        JEffectMesh* mesh = TakeMesh(&handle);
        EXPECT_EQ(mesh->Start(handle, index, at.x, at.y, at.z, direction.x, direction.y, direction.z, 0, 0,
                              1.0f, 0, 1.0f, 0),
                  1);
        return mesh;
    }
    // Row r of the world matrix's rotation part.
    static D3DVECTOR Row(const D3DXMATRIX& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
};

TEST_F(MeshEffects, AttachModeThreeTurnsTowardTheStartDirection) {
    Record() = TwoKeyMesh();
    Record().nAttachMode = 3;
    const struct {
        D3DVECTOR direction;
        float yaw, pitch;
    } cases[] = {{{1, 0, 0}, kPi / 2, 0}, {{0, 1, 1}, 0, kPi / 4}};
    // Yaw is measured from +z toward +x, so direction (1, 0, 0) gives a quarter turn. Pitch rises
    // with y: (0, 1, 1) climbs as much as it goes forward, which is pi / 4 with no yaw.
    for (const auto& c : cases) {
        JEffectMesh* mesh = StartAt({0, 0, 5}, c.direction);
        EXPECT_NEAR(mesh->m_fYaw, c.yaw, 1e-6);
        EXPECT_NEAR(mesh->m_fPitch, c.pitch, 1e-6);
        EXPECT_EQ(mesh->m_fRoll, 0);
    }
}

TEST_F(MeshEffects, AttachModeFiveFacesItsTargetFromWhereverTheOwnerStands) {
    Record() = TwoKeyMesh();
    Record().nAttachMode = 5;
    Record().fKeyYaw[0] = Record().fKeyYaw[1] = 1.0f;  // ignored
    JHuman& owner = Character(2, 0, 0);
    // The effect starts at z = 5, but the target (10, 0, 0) is seen from the owner at the origin,
    // so the forward row is exactly +x. Seen from the start point it would have a negative z part.
    JEffectMesh* mesh = StartAt({0, 0, 5}, {10, 0, 0});
    mesh->m_sOwnerIndex = 2;
    mesh->m_nAttachPoint = 5;
    Frame(kStart + 300);
    const D3DVECTOR forward = Row(mesh->m_matWorld, 2);
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
    // From (10, -10) the same target lies straight along +z. The direction is worked out anew in
    // each of the two frames, not fixed at the start.
    owner.m_fX = 10;
    owner.m_fZ = -10;
    Frame(kStart + 400);
    EXPECT_NEAR(Row(mesh->m_matWorld, 2).x, 0, 1e-5);
    EXPECT_NEAR(Row(mesh->m_matWorld, 2).z, 1, 1e-5);
}

// A blended mesh shows 0.7 of the key colour plus 0.3. Red 0x80 is 128 / 255 = 0.502 and becomes
// 0.651. The additive mesh keeps 0.502.
TEST_F(MeshEffects, TheKeyedColourIsPulledTowardTheBaseLightUnlessAdditive) {
    Record() = TwoKeyMesh();
    Record().dwKeyColour[0] = Record().dwKeyColour[1] = 0xFF804020;
    JEffectMesh* blended = StartAt({0, 0, 5});
    // The copy is taken after the colours are set, so records 7 and 8 differ in the blend mode
    // alone.
    Record(8) = Record();
    Record(8).cBlend = 1;
    JEffectMesh* additive = StartAt({0, 0, 5}, {}, 8);
    Frame(kStart + 500);
    EXPECT_NEAR(additive->m_fColour[0], 128 / 255.0f, 1e-5);
    EXPECT_NEAR(additive->m_fColour[2], 32 / 255.0f, 1e-5);
    EXPECT_NEAR(blended->m_fColour[0], 0.7f * 128 / 255.0f + 0.3f, 1e-5);
    EXPECT_NEAR(blended->m_fColour[1], 0.7f * 64 / 255.0f + 0.3f, 1e-5);
    EXPECT_NEAR(blended->m_fColour[3], 1.0f, 1e-5);

    // Colour source 1: what SetColour stored stays.
    blended->m_byColourSource = 1;
    // The source is switched before the colour is stored; otherwise the next Frame would write the
    // keyed colour over it. The value is ARGB, so alpha 0x80 comes out as 0.502.
    blended->SetColour(0x80FF0000);
    Frame(kStart + 600);
    EXPECT_NEAR(blended->m_fColour[0], 1.0f, 1e-6);
    EXPECT_NEAR(blended->m_fColour[3], 128 / 255.0f, 1e-6);
}

TEST_F(MeshEffects, ABlinkingAlphaIsTheBlinkOver256) {
    Record() = TwoKeyMesh();
    Record().sColourMode = 3;
    Record().sBlinkPeriod = 1000;
    Record().sBlinkAlpha = 255;
    JEffectMesh* mesh = StartAt({0, 0, 5});
    // Half of the 1000 ms period is the peak of the blink. Dividing by 256 leaves the alpha at
    // 0.996, so a full blink stays just short of 1.
    Frame(kStart + 500);
    EXPECT_FLOAT_EQ(mesh->m_fColour[3], 255 / 256.0f);
}

// The keyed width 3 times the owner's scale 2 gives 6 in mode 0, and stays 3 in mode 1. The
// owner's scale reaches the height as well: _22 is 2 in mode 0.
TEST_F(MeshEffects, ScaleModeOneIgnoresTheOwnerScale) {
    Record() = TwoKeyMesh();
    Record().fKeyScaleXZ[0] = Record().fKeyScaleXZ[1] = 3;
    JEffectMesh* plain = StartAt({0, 0, 5});
    plain->m_fOwnerScale = 2;
    plain->m_nScaleMode = 1;
    JEffectMesh* scaled = StartAt({0, 0, 5});
    scaled->m_fOwnerScale = 2;
    scaled->m_nScaleMode = 0;
    Frame(kStart + 500);
    EXPECT_FLOAT_EQ(plain->m_matWorld._11, 3);
    EXPECT_FLOAT_EQ(scaled->m_matWorld._11, 6);
    EXPECT_FLOAT_EQ(scaled->m_matWorld._22, 2);
}

TEST_F(MeshEffects, BadRecordsStartNothingAndAZeroFramePeriodShowsTheFirstFrame) {
    int32_t handle = 0;
    JEffectMesh* none = TakeMesh(&handle);
    // One entry is used for both bad indexes, -2 and 1500. A refused Start has to leave it free,
    // so that it can be handed out again.
    EXPECT_EQ(none->Start(handle, -2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0), 0);
    EXPECT_EQ(none->Start(handle, 1500, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0), 0);
    EXPECT_EQ(none->m_bFree, 1);

    Record() = TwoKeyMesh();
    // A period of 0 cannot be used as a divisor to find the frame, so the effect stays on
    // nFirstFrame, 4, although three frames are listed. The scroll value stays 0 too, even with
    // cScrollU set.
    Record().dwFramePeriod = 0;
    Record().nFirstFrame = 4;
    Record().nFrameCount = 3;
    // The oversized key count must neither stop the effect nor hide it, as the visibility check at
    // 450 ms shows.
    Record().nKeyCount = 300;
    Record().cScrollU = 5;
    JEffectMesh* mesh = StartAt({0, 0, 5});
    Frame(kStart + 450);
    EXPECT_EQ(mesh->m_sFrame, 4);
    EXPECT_EQ(mesh->m_fValue, 0) << "no scroll";
    EXPECT_EQ(mesh->m_bVisible, 1);
}

// Adds a real quad mesh and reads back what the effect sends to the device. The order is Frame,
// Draw, then the checks, since Draw throws away the calls recorded before it.
class MeshEffectDrawing : public MeshEffects {
protected:
    void SetUp() override {
        MeshEffects::SetUp();
        // The file has to be in the folder before StartMeshes is given the list that names it.
        folder.Write("Objects/Quad.ms2", test_support::Ms2MeshFile(test_support::Ms2QuadSpec(1.0f)));
        StartMeshes({{1, "Objects\\Quad.ms2"}});
        Record() = TwoKeyMesh();
    }
    void Draw(JEffect* effect) {
        // With the state cache reset, states that happen to match the last ones are sent again and
        // so get recorded. Clearing the calls afterwards leaves the record with what Render alone
        // does.
        render->ResetStateCache();
        recorder->ClearCalls();
        effect->Render();
    }
    // The last value written to vertex constant `reg`.
    std::vector<float> Constant(UINT reg) {
        std::vector<float> value;
        for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
            // A call writes args[1] registers from args[0] on, four floats each. Register 30 in a
            // call that starts at 28 therefore begins at float 8. Later calls replace earlier
            // ones, and an empty result means the register was not written.
            if (c.args.size() == 2 && reg >= c.args[0] && reg < c.args[0] + c.args[1])
                value.assign(c.floats.begin() + (reg - c.args[0]) * 4,
                             c.floats.begin() + (reg - c.args[0]) * 4 + 4);
        }
        return value;
    }
    JMesh* Mesh() { return meshes->GetMesh(1, 1); }
};

TEST_F(MeshEffectDrawing, ModeTwoDrawsTheSecondTextureThroughDrawModeOnesShader) {
    Record().cBlend = 2;
    JEffectMesh* mesh = StartAt({0, 0, 5});
    Frame(kStart + 500);
    Draw(mesh);
    const auto shaders = Calls({Op::kSetVertexShader});
    ASSERT_FALSE(shaders.empty());
    // Other vertex shaders may be set during the same drawing, so it is enough that the first
    // effect shader is among them.
    EXPECT_TRUE(std::any_of(shaders.begin(), shaders.end(),
                            [&](const Call& c) { return c.object == render->m_pEffectShader[0]; }));
    EXPECT_THAT(Calls({Op::kSetRenderState}), Contains(RenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA)));
    EXPECT_THAT(Calls({Op::kSetTextureStageState}),
                Contains(StageState(1, D3DTSS_COLOROP, D3DTOP_MODULATEALPHA_ADDCOLOR)));
    const auto draws = Calls({Op::kDraw});
    ASSERT_EQ(draws.size(), 1u);
    // The second texture is effect texture 34, bound to stage 1, and both textures go out in a
    // single draw call.
    EXPECT_EQ(draws[0].draw->textures[1], textures->GetEffectTexture(34));
    EXPECT_EQ(Constant(88), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    // The light point lies toward the eye (the origin) by the mesh's size.
    EXPECT_NEAR(mesh->m_vLightPoint[2], 5 - Mesh()->m_fSize, 1e-5);
}

// The fog flag changes the draw mode stored in the mesh, not in the effect. The mesh is shared, so
// the change outlives this effect's drawing.
TEST_F(MeshEffectDrawing, FogTurnsABlendedMeshIntoModeTwentyThreeForEveryUser) {
    Record().byFog = 1;
    Mesh()->m_nDrawMode = kDrawModeBlended;
    JEffectMesh* mesh = StartAt({0, 0, 5});
    Frame(kStart + 500);
    Draw(mesh);
    EXPECT_EQ(Mesh()->m_nDrawMode, kDrawModeBlendedOther);
    // The effect colour and the texture rows reach the shader of the blended modes.
    EXPECT_EQ(Constant(12).size(), 4u);
    // The first row of an identity matrix: nothing scrolls or turns the texture here.
    EXPECT_EQ(Constant(30), (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(Calls({Op::kDraw}).size(), 1u);
    // Record 9 is filled without setting byFog in this test, yet its effect finds the mesh in the
    // changed mode, because both use the same mesh object.
    Record(9) = TwoKeyMesh();
    JEffectMesh* other = StartAt({0, 0, 5}, {}, 9);
    Frame(kStart + 600);
    Draw(other);
    EXPECT_EQ(Mesh()->m_nDrawMode, kDrawModeBlendedOther) << "the next user sees it too";
}

TEST_F(MeshEffectDrawing, AFlipBookWritesTheSharedMeshsFirstTexture) {
    Record().nFirstFrame = 20;
    Record().nFrameCount = 2;
    JEffectMesh* mesh = StartAt({0, 0, 5});
    // The two frames are textures 20 and 21; 20 ms falls in the first frame and 70 ms in the
    // second. The number reaches the mesh during drawing, so it is read after Draw and not after
    // Frame.
    Frame(kStart + 20);
    Draw(mesh);
    EXPECT_EQ(Mesh()->m_nTexture[0], 20);
    Frame(kStart + 70);
    Draw(mesh);
    EXPECT_EQ(Mesh()->m_nTexture[0], 21);
}

TEST_F(MeshEffectDrawing, WithoutItsMeshNothingIsDrawnAndTheEffectRunsOn) {
    // No mesh is listed under 999. The effect skips its drawing but keeps its entry and stays
    // visible, so a missing mesh does not end it early.
    Record().nMeshId = 999;
    JEffectMesh* mesh = StartAt({0, 0, 5});
    Frame(kStart + 500);
    Draw(mesh);
    EXPECT_TRUE(Calls({Op::kDraw}).empty());
    Frame(kStart + 1500);
    EXPECT_EQ(mesh->m_bFree, 0);
    EXPECT_EQ(mesh->m_bVisible, 1);
}

}  // namespace
}  // namespace effect_test
