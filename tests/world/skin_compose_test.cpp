// Bone composition: the plain hierarchy product, the body-shape factors around the segment bone,
// the companion's head bones, the shape factor a bone answers, and scaled against unscaled models.
#include <gtest/gtest.h>

#include <cmath>

#include "skin_fixture.h"

namespace world_test {
namespace {

// Body-shape record fields of a skin type.
void SetShapeBones(int type, int16_t look, int16_t segment, std::array<int16_t, 4> limbs_plus_one) {
    // The offsets are byte positions in the record, copied with memcpy as 16-bit values. Look and
    // segment are stored as given, while the four limb entries are stored one higher than the bone
    // they mean: 11 stands for bone 10, and 0 names no bone.
    uint8_t* d = g_BodyShapeBones[type].byData;
    std::memset(d, 0, 24);
    std::memcpy(d + 4, &limbs_plus_one[0], 2);
    std::memcpy(d + 6, &limbs_plus_one[1], 2);
    std::memcpy(d + 12, &look, 2);
    std::memcpy(d + 14, &segment, 2);
    std::memcpy(d + 16, &limbs_plus_one[2], 2);
    std::memcpy(d + 18, &limbs_plus_one[3], 2);
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}

// The length of the matrix's first row: the uniform size it gives.
float SizeOf(const D3DXMATRIX& m) {
    // One row is enough for a uniform size. A squash of y and z leaves this row at length 1, so
    // the limb checks below read the diagonal elements instead.
    return std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
}

// Compares all sixteen elements with an absolute tolerance of 1e-4, so a wrong rotation, size or
// offset each shows up, with the element's index in the message.
void ExpectNear(const D3DXMATRIX& a, const D3DXMATRIX& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " element " << i;
}

class SkinCompose : public SkinTest {
protected:
    // A chain of seven bones, ids 0..6, each a unit step along x from its parent.
    void Build(int type) {
        // The default description already holds a root bone, so the list is cleared before the
        // chain goes in. Bone 0 then gets parent -1 and bone i gets parent i - 1.
        SkinKindDesc desc{.index = type, .parts = 0};
        desc.bones.clear();
        for (int i = 0; i < 7; ++i) desc.bones.push_back({i - 1, i});
        DescribeSkinKind(desc);
        model = std::make_unique<JSkinMesh>(&appearance, type, 4, 0, 0, 0);
        ASSERT_EQ(model->Load(1), 0);
        // The local matrices are written by hand after Load and no test here calls Animate, so
        // composition works on exactly these unit steps: bone i ends up at x = i + 1.
        for (SkinBone& bone : model->m_Bones) bone.matLocal = Translation(1, 0, 0);
    }
    void Compose() {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        model->ComposeBones(identity, identity, 0);
    }
    const D3DXMATRIX& Composed(int bone) { return model->m_Bones[static_cast<size_t>(bone)].matComposed[0]; }

    void SetUp() override { StartSkins(); }
    void TearDown() override {
        // The interaction record is global. Resetting it here also covers a test that leaves early
        // through a failed ASSERT, which would otherwise hand an active interaction to the next
        // test.
        g_PranInteraction = PranInteraction{};
        SkinTest::TearDown();
    }
    SkinAppearance appearance{};
    std::unique_ptr<JSkinMesh> model;
};

TEST_F(SkinCompose, UnitFactorsGiveThePlainProduct) {
    // The record names real bones of the chain (look 2, segment 3, limbs 1 to 4), so shaping does
    // reach them. The scale fields keep their constructed values, and the result must still be the
    // plain chain.
    SetShapeBones(120, 2, 3, {2, 3, 4, 5});
    Build(120);
    model->m_bShaping = 1;
    Compose();
    for (int i = 0; i < 7; ++i) ExpectNear(Composed(i), Translation(static_cast<float>(i + 1), 0, 0), "bone");
}

TEST_F(SkinCompose, TheSegmentFactorEnlargesOneBoneAndItsChildrenOnly) {
    // Segment 3 makes bone 4 the enlarged one. Bones 0 to 4 are five unit steps, so bone 4 stays
    // at x = 5; its own size stretches the step to bone 5 from 1 to 1.2, giving 6.2.
    SetShapeBones(120, 0, 3, {0, 0, 0, 0});
    Build(120);
    model->m_bShaping = 1;
    model->m_fShapeScale2 = 1.2f;
    Compose();
    EXPECT_NEAR(SizeOf(Composed(3)), 1.0f, 1e-5f);
    EXPECT_NEAR(SizeOf(Composed(4)), 1.2f, 1e-5f) << "segmentBone + 1";
    EXPECT_NEAR(SizeOf(Composed(5)), 1.0f, 1e-5f) << "segmentBone + 2 is back at its plain size";
    EXPECT_NEAR(SizeOf(Composed(6)), 1.0f, 1e-5f);
    // The child of the enlarged bone stands 1.2 further along.
    EXPECT_NEAR(Composed(4)._41, 5.0f, 1e-4f);
    EXPECT_NEAR(Composed(5)._41, 5.0f + 1.2f, 1e-4f);
    // The limb factor squashes y and z only.
    SetShapeBones(120, 0, 3, {2, 0, 0, 0});
    // The segment factor goes back to one so that the limb factor acts alone. Limb entry 2 means
    // bone 1, whose x axis must keep its length while y and z are halved.
    model->m_fShapeScale2 = 1.0f;
    model->m_fShapeScale3 = 0.5f;
    Compose();
    EXPECT_NEAR(Composed(1)._11, 1.0f, 1e-5f);
    EXPECT_NEAR(Composed(1)._22, 0.5f, 1e-5f);
    EXPECT_NEAR(Composed(1)._33, 0.5f, 1e-5f);
}

TEST_F(SkinCompose, SkinTypesPastTheShapeTableAreNotShaped) {
    Build(150);
    model->m_bShaping = 1;
    // Factors of 2 would be plainly visible in sizes and positions, so a plain chain shows that
    // they were not applied to type 150.
    model->m_fShapeScale1 = model->m_fShapeScale2 = 2.0f;
    Compose();
    for (int i = 0; i < 7; ++i) ExpectNear(Composed(i), Translation(static_cast<float>(i + 1), 0, 0), "bone");
    EXPECT_EQ(model->GetBoneShapeScale(0, 150, 0), 1.0f);
}

TEST_F(SkinCompose, EachBoneAnswersItsShapeFactor) {
    // With look 6 and segment 3, bone 6 answers factor 1, bones 4 and 5 factor 2, bone 2 factor 4
    // and bone 3 its inverse, 1 / 4 = 0.25. Limb entries 11 and 31 match the first bone argument
    // (10, 30), entries 21 and 41 the other one (20, 40). Hence bone 20 as first argument answers
    // 1.
    SetShapeBones(12, 6, 3, {11, 21, 31, 41});
    Build(12);
    model->m_fShapeScale1 = 1.5f;
    model->m_fShapeScale2 = 2.0f;
    model->m_fShapeScale3 = 3.0f;
    model->m_fShapeScale4 = 4.0f;
    struct Case {
        int bone, other;
        float scale;
    };
    for (const Case& c : {Case{6, 0, 1.5f}, Case{5, 0, 2.0f}, Case{4, 0, 2.0f}, Case{3, 0, 0.25f},
                          Case{2, 0, 4.0f}, Case{10, 0, 3.0f}, Case{0, 20, 3.0f}, Case{30, 0, 3.0f},
                          Case{0, 40, 3.0f}, Case{20, 0, 1.0f}, Case{99, 99, 1.0f}}) {
        EXPECT_EQ(model->GetBoneShapeScale(c.bone, 12, c.other), c.scale) << c.bone << " " << c.other;
    }
}

TEST_F(SkinCompose, TheCompanionsHeadRollIsItsTiltClamped) {
    // Segment 50 matches neither bone of this two-bone skeleton, which leaves the head roll as the
    // effect under test.
    SetShapeBones(28, 0, 50, {0, 0, 0, 0});
    SkinKindDesc desc{.index = 28, .parts = 0};
    desc.bones = {{-1, 0}, {0, 10}};
    DescribeSkinKind(desc);
    JSkinMesh pran(&appearance, 28, 4, 0, 0, 0);
    ASSERT_EQ(pran.Load(1), 0);
    pran.m_bShaping = 1;
    // A tilt of 2.5 is clamped to a roll of 1.0. In the second pass 0.1 + 0.7 = 0.8 lies inside
    // the limit and comes through unchanged.
    pran.m_fPranHeadTilt = 2.5f;
    g_PranInteraction.fRollA = 0.7f;  // ignored while the interaction is off
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    pran.ComposeBones(identity, identity, 0);
    D3DXMATRIX roll;
    D3DXMatrixRotationYawPitchRoll(&roll, 0, 0, 1.0f);
    ExpectNear(pran.m_Bones[1].matComposed[0], roll, "head bone A");
    // With the interaction on the offset adds to the tilt.
    g_PranInteraction.bActive = 1;
    pran.m_fPranHeadTilt = 0.1f;
    pran.ComposeBones(identity, identity, 0);
    D3DXMatrixRotationYawPitchRoll(&roll, 0, 0, 0.8f);
    ExpectNear(pran.m_Bones[1].matComposed[0], roll, "head bone A, interacting");
}

TEST_F(SkinCompose, AScaledModelAgreesWithTheUnscaledOneUpToItsScale) {
    Build(5);
    // Renders at the given scale and returns bone 2's offset from the model's position, which
    // takes the unscaled translation out of the comparison. The yaw of 0.5 spreads the offset over
    // both x and z.
    auto child_offset = [&](float scale) {
        model->m_vScale = D3DXVECTOR3(scale, scale, scale);
        model->SetPosition(10, 2, 20);
        model->SetAngle(0.5f, 0, 0);
        model->m_bAnimated = 1;
        EXPECT_EQ(model->Render(4, 0, 0, nullptr, 0, 0, 0, 0, 0, 0), 1);
        const D3DXMATRIX& c = Composed(2);
        return D3DXVECTOR3(c._41 - 10, c._42 - 2, c._43 - 20);
    };
    const D3DXVECTOR3 plain = child_offset(1.0f);
    const D3DXVECTOR3 big = child_offset(1.5f);
    EXPECT_NEAR(big.x, plain.x * 1.5f, 1e-4f);
    EXPECT_NEAR(big.z, plain.z * 1.5f, 1e-4f);
    // Guards the two comparisons above: with an offset near zero they would hold at any scale.
    EXPECT_GT(std::fabs(plain.x) + std::fabs(plain.z), 1.0f);
    // Render leaves the animated root pose as it found it.
    ExpectNear(model->m_Bones[0].matLocal, Translation(1, 0, 0), "root local");
}

}  // namespace
}  // namespace world_test
