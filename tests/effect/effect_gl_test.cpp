// Effects on the OpenGL device (Mesa): a camera-facing billboard's colour at the look-at point, and
// the sample folder's composite effect running its timeline on a character and at a position,
// starting a billboard and a mesh effect that draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effect/effect_manager.h"
#include "effect/jeffect_billboard.h"
#include "effect/jeffect_contain.h"
#include "effect/jeffect_mesh.h"
#include "keyed_effect_fixture.h"
#include "support/process.h"
#include "support/writers/effect_writers.h"
#include "world/jhuman_container.h"

namespace effect_test {
namespace {

using test_support::ColorNear;

// Frame clears to this colour, so a pixel that still matches it is one where nothing was drawn.
constexpr D3DCOLOR kClear = 0xFF203040;
constexpr float kHalfPi = 1.5707963f;

class EffectsGl : public test_support::GlDeviceTest, protected world_test::ObjectWorld {
protected:
    // A failed ASSERT leaves SetUp at once, so AddRef is not reached with a null device.
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        device_->AddRef();
    }
    // The pool goes first, while the objects' world and the device it worked with still exist; the
    // base class takes down the device last.
    void TearDown() override {
        effects.reset();
        StopObjects();
        GlDeviceTest::TearDown();
    }
    DWORD Now() { return static_cast<DWORD>(clock.GetTime()); }
    void SetTime(DWORD t) {
        // The clock moves by a difference: from 10000 to 10500 the tick advances 500. DWORD is
        // unsigned, so a t earlier than Now() would wrap to a huge step; times must not go back.
        tick.Advance(t - Now());
        clock.Update();
    }
    // The camera at `eye` looking along +z.
    void LookAlongZ(D3DVECTOR eye) {
        // The target lies three units ahead of the eye, so an eye at z -3 looks at z 0. Yaw and
        // pitch are written to agree with that direction.
        LookFrom(eye, {eye.x, eye.y, eye.z + 3});
        Camera().m_fYaw = kHalfPi;
        Camera().m_fPitch = 0;
    }
    // One frame of the pool at time t on the clear colour.
    void Frame(DWORD t) {
        // The clock is set before the pool moves, and the pool moves before it draws. A failed
        // ASSERT in here ends Frame but not the test that called it.
        SetTime(t);
        effects->FrameMove(t);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        render->ResetStateCache();
        effects->Render();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }

    // A freed entry may still hold an old parent index, so the free flag is checked as well as the
    // parent.
    int ChildCount(int32_t parent) const {
        int count = 0;
        for (int i = 1; i < kEffectPoolSize; ++i) {
            const JEffect* e = effects->m_pEffects[i];
            count += !e->m_bFree && e->m_nParentIndex == parent ? 1 : 0;
        }
        return count;
    }

    // Null after SetUp: each test creates it once StartObjects has run, and Frame and ChildCount
    // need it.
    std::unique_ptr<EffectManager> effects;
};

TEST_F(EffectsGl, AFacingBillboardWithAnOpaqueBlueKeyShowsBlueAtTheLookAtPoint) {
    StartObjects(device_, kWidth, kHeight, {});
    folder.Write("effect/e5.jit", SolidJit(0xFFFFFFFF));
    effects = std::make_unique<EffectManager>();
    BillEffectRecord& r = effects->m_pTables->BillEffect[2];
    r = TwoKeyBillboard();
    r.nFirstFrame = 5;
    // Both keys hold the same blue, so any mix of them, such as the one halfway through the 1000
    // ms cycle, is blue too.
    r.dwKeyColour[0] = r.dwKeyColour[1] = 0xFF0000FF;
    LookAlongZ({0, 0, -3});
    SetTime(kStart);
    int32_t handle = 0;
    auto* bill = static_cast<JEffectBillBoard*>(effects->AcquireEffect(kEffectGroupBillboard, &handle, 0));
    ASSERT_EQ(bill->Start(handle, 2, 0, 0, 0, 0, 0, 1.0f, 0, 1.0f, 0), 1);
    Frame(kStart + 500);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), 0xFF0000FF, 8));
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kClear, 2));
}

TEST_F(EffectsGl, TheSampleCompositeStartsABillboardAndAMeshThatDraw) {
    // The sample program fills the folder first, because the table loaders below read their files
    // from it.
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    StartObjects(device_, kWidth, kHeight, {}, {}, false);
    StartMeshes({});
    effects = std::make_unique<EffectManager>();
    ASSERT_EQ(effects->LoadBillEffect(), 1);
    ASSERT_EQ(effects->LoadMeshEffect(), 1);
    ASSERT_EQ(effects->LoadContainEffect(), 1);
    ASSERT_EQ(effects->LoadSkillEffect(), 1);
    const EffectDefinition& definition = *effects->GetDefinition(1);
    ASSERT_EQ(definition.cPartKind[0], 'C');
    SetTime(kStart);
    // The light vector the render device keeps in c1, toward the meshes' faces: the sample shaders
    // take the diffuse alpha from it.
    const float light[4] = {0, 0, -1, 0};
    device_->SetVertexShaderConstantF(1, light, 1);

    JHuman& owner = *scene.m_pHumanContainer->GetHuman(1);
    // The character stands at the first case's position, so the x of 50 expected from the
    // billboard holds with or without an owner.
    owner.m_nId = 20;
    owner.m_sSkinType = 0;
    owner.m_fX = 50;
    owner.m_fZ = 50;
    struct Case {
        const char* where;
        int point;
        int owner;
        D3DVECTOR at;
    };
    for (const Case& c : {Case{"on a character", definition.byAttachPoint[0], 1, {50, 0, 50}},
                          Case{"at a position", -1, -1, {-40, 0, 20}}}) {
        LookAlongZ({c.at.x, c.at.y, c.at.z - 3});
        int32_t handle = 0;
        auto* composite =
            static_cast<JEffectContain*>(effects->AcquireEffect(kEffectGroupContain, &handle, 0));
        // Point and owner are set before Start; -1 in both makes the composite stand at the
        // position alone.
        composite->m_nAttachPoint = c.point;
        composite->m_sOwnerIndex = static_cast<int16_t>(c.owner);
        const DWORD start = Now();
        ASSERT_EQ(composite->Start(handle, definition.sPartIndex[0], c.at.x, c.at.y, c.at.z, 0, 0, 1.0f, 0, 0,
                                   0, 0, 0, 1.0f, 1.0f),
                  1);
        // Ten frames, 50 ms apart, give the composite's timeline time to start both children.
        for (DWORD t = start + 50; t <= start + 500; t += 50) Frame(t);
        auto* bill = static_cast<JEffectBillBoard*>(effects->GetEffect(composite->m_sChildHandles[0]));
        auto* mesh = static_cast<JEffectMesh*>(effects->GetEffect(composite->m_sChildHandles[1]));
        ASSERT_NE(bill, nullptr);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(bill->m_sKind, kEffectKindBillboard) << c.where;
        EXPECT_EQ(mesh->m_sKind, kEffectKindMesh) << c.where;
        EXPECT_EQ(bill->m_bFree, 0) << c.where;
        EXPECT_EQ(mesh->m_bFree, 0) << c.where;
        EXPECT_EQ(mesh->m_bVisible, 1) << c.where;
        EXPECT_FLOAT_EQ(bill->m_vPosition.x, c.at.x) << c.where;

        // Only the mesh, to see that it draws by itself.
        bill->m_bShown = 0;
        // With the billboard hidden, a centre pixel that differs from the clear colour has to come
        // from the mesh.
        Frame(Now() + 20);
        EXPECT_FALSE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kClear, 2)) << c.where;
        // The next cycle starts its children again.
        for (DWORD t = Now() + 50; t <= start + 1300; t += 50) Frame(t);
        // The last frame falls at start + 1270: one cycle is counted, and four live children are
        // twice the pair found earlier.
        EXPECT_EQ(composite->m_nCycleCount, 1) << c.where;
        EXPECT_EQ(ChildCount(composite->m_nPoolIndex), 4) << c.where;
        // Both cases share one pool, so the children are stopped before the next case draws.
        composite->StopChildren();
    }
}

}  // namespace
}  // namespace effect_test
