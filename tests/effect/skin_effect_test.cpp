// The skinned-model effect: the models Start builds, hiding by distance and in the first moment,
// the automatic motion sequence and key motions, colours, placement, and the draw states.
#include <gtest/gtest.h>

#include "effect/jeffect_skin.h"
#include "keyed_effect_fixture.h"
#include "support/writers/tail_skin_writers.h"
#include "world/skin_fixture.h"

namespace effect_test {
namespace {

using test_support::TwoKeySkin;

constexpr int kSkinRecord = 4;
constexpr int kKind = 5;

// Each test fills in a record, lets StartSkin put it into one fixed table slot and start an effect
// from it, then steps time with Move and looks at the models the effect owns. A running effect
// goes on reading that slot, so a test can change its record between two updates by writing to
// Record() again.
class SkinEffects : public KeyedEffects {
protected:
    void SetUp() override {
        KeyedEffects::SetUp();
        StartMeshes({{1, "Objects\\Sword.ms2"}});
        Describe({10, 6, 4});
    }
    // The test kind with one motion per frame count (its motion scheme is their number).
    static void Describe(std::vector<uint32_t> frames) {
        world_test::SkinKindDesc desc{.index = kKind, .parts = 0};
        desc.bones = {{-1, 0}, {0, 1}};
        desc.frames = std::move(frames);
        world_test::DescribeSkinKind(desc);
    }
    SkinEffectRecord& Record() { return Tables().SkinEffect[kSkinRecord]; }
    // Null means either that the pool gave no effect or that Start refused the record; a test that
    // must tell them apart calls Take and Start itself.
    JEffectSkin* StartSkin(const SkinEffectRecord& r, D3DVECTOR at = {0, 0, 5}, float scale = 1.0f) {
        Record() = r;
        int32_t handle = -1;
        auto* e = Take<JEffectSkin>(kEffectGroupSkin, &handle);
        if (e == nullptr) return nullptr;
        return e->Start(handle, kSkinRecord, at.x, at.y, at.z, scale, 1.0f, 0) == 1 ? e : nullptr;
    }
    // The clock and the argument get the same time, so code that reads either one agrees.
    int Move(JEffectSkin* e, DWORD t) {
        SetTime(t);
        return e->FrameMove(t);
    }
};

// A count above five is cut to five. Zero or a negative count builds nothing, yet Start still
// succeeds.
TEST_F(SkinEffects, StartBuildsAtMostFiveModelsOfTheRecord) {
    struct Case {
        int32_t count;
        int built;
    };
    for (const Case c : {Case{2, 2}, Case{7, 5}, Case{0, 0}, Case{-3, 0}}) {
        SkinEffectRecord r = TwoKeySkin(kKind, c.count);
        r.fScale = 2;
        JEffectSkin* e = StartSkin(r, {0, 0, 5}, 1.5f);
        ASSERT_NE(e, nullptr);
        int built = 0;
        for (JSkinMesh* model : e->m_pModels) {
            if (model == nullptr) continue;
            ++built;
            EXPECT_EQ(model->m_sSkinType, kKind);
            // The record's scale times the one given to Start: 2 x 1.5.
            EXPECT_EQ(model->m_vScale.x, 3.0f);
            // No motion is chosen until the first update.
            EXPECT_EQ(model->m_nMotion, -1);
        }
        EXPECT_EQ(built, c.built) << c.count;
        e->Stop();
        EXPECT_TRUE(e->m_bFree);
        for (JSkinMesh* model : e->m_pModels) EXPECT_EQ(model, nullptr);
    }
    // The types run from 0 to 159, so 160 is the first one refused.
    EXPECT_EQ(StartSkin(TwoKeySkin(160, 1)), nullptr) << "the mesh store has 160 skin types";
    int32_t handle = -1;
    auto* e = Take<JEffectSkin>(kEffectGroupSkin, &handle);
    // A record index out of range is refused too. Start is called directly here because StartSkin
    // knows only its own slot, and the refused effect must be free again.
    EXPECT_EQ(e->Start(handle, 50, 0, 0, 0, 1, 1, 0), 0);
    EXPECT_TRUE(e->m_bFree);
}

// A distance of zero or less falls back to a limit between 79 and 81, while a positive one is used
// as given, whether nearer or farther than that.
TEST_F(SkinEffects, TheViewDistanceHidesTheModels) {
    struct Case {
        float distance, z;
        bool shown;
    };
    for (const Case c : {Case{0, 79, true}, Case{0, 81, false}, Case{-1, 81, false}, Case{50, 49, true},
                         Case{50, 51, false}, Case{100, 99, true}}) {
        SkinEffectRecord r = TwoKeySkin(kKind, 1);
        r.fViewDistance = c.distance;
        JEffectSkin* e = StartSkin(r, {0, 0, c.z});
        ASSERT_NE(e, nullptr);
        // 500 ms is well past the short hidden time at the start of an effect, so only the
        // distance decides.
        EXPECT_EQ(Move(e, Now() + 500), c.shown ? 1 : 0) << c.distance << " at " << c.z;
        EXPECT_EQ(e->m_bVisible, c.shown ? 1 : 0);
        e->Stop();
    }
}

// With a cycle of 1000 ms the hidden part is the first 10 ms: 5 ms is inside it and 20 ms past it.
// 1005 ms is again 5 ms into a cycle, but the second one, and is drawn.
TEST_F(SkinEffects, TheFirstHundredthOfTheFirstCycleIsNotDrawn) {
    JEffectSkin* e = StartSkin(TwoKeySkin(kKind, 1));
    ASSERT_NE(e, nullptr);
    const DWORD start = Now();
    Move(e, start + 5);
    EXPECT_EQ(e->m_bVisible, 0);
    EXPECT_EQ(e->m_pModels[0]->m_nMotion, 0) << "the models are still updated";
    Move(e, start + 20);
    EXPECT_EQ(e->m_bVisible, 1);
    Move(e, start + 1005);
    EXPECT_EQ(e->m_bVisible, 1) << "later cycles are drawn from their start";
}

TEST_F(SkinEffects, TheAutomaticSequenceFollowsTheMotionScheme) {
    // Motion 0 of 10 frames at 50 ms and 4 ticks a frame lasts until 100 + 4 x 50 x 11 ms past its start.
    for (int scheme : {1, 2, 3}) {
        std::vector<uint32_t> frames = {10, 6, 4};
        // Keeps the first motions only: scheme 2 leaves {10, 6}, scheme 1 leaves {10}.
        frames.resize(static_cast<size_t>(scheme));
        Describe(frames);
        SkinEffectRecord r = TwoKeySkin(kKind, 1, 20000);
        r.dwLife = 20000;
        JEffectSkin* e = StartSkin(r);
        ASSERT_NE(e, nullptr);
        const DWORD start = Now();
        Move(e, start + 300);
        JSkinMesh& model = *e->m_pModels[0];
        ASSERT_EQ(model.m_nMotion, 0);
        // The motion's own start time is the base for the limits below, since it is set by an
        // update and not by the effect's start.
        const DWORD motion_start = model.m_dwStartTime;
        Move(e, start + 301);
        EXPECT_EQ(model.m_wFrameTime, 50) << "the key's frame time";
        // 100 + 4 x 50 x 11 = 2300 ms is the last moment of motion 0, and one millisecond more
        // moves on. With scheme 1 there is nothing to move on to, so motion 0 stays.
        Move(e, motion_start + 2300);
        EXPECT_EQ(model.m_nMotion, 0);
        Move(e, motion_start + 2301);
        EXPECT_EQ(model.m_nMotion, scheme > 1 ? 1 : 0) << scheme;
        // Scheme 3 closes with motion 2 so that it ends with the life: 4 x 50 x 3 ms before it.
        Move(e, start + 20000 - 600);
        EXPECT_EQ(model.m_nMotion, scheme > 1 ? 1 : 0) << scheme;
        // The closing motion starts only when less than 600 ms are left, so exactly 600 ms still
        // shows motion 1. Scheme 2 has no closing motion and keeps motion 1 until the life ends.
        Move(e, start + 20000 - 599);
        EXPECT_EQ(model.m_nMotion, scheme == 3 ? 2 : scheme > 1 ? 1 : 0) << scheme;
        Move(e, start + 20001);
        // Only the effect is read from here on; the reference to its model must not be used once
        // the effect has ended.
        EXPECT_TRUE(e->m_bFree) << "the life ended";
    }
}

// The start time is what shows a restart: the motion number would be 1 in either case.
TEST_F(SkinEffects, AKeyMotionEqualToTheCurrentOneDoesNotRestartIt) {
    SkinEffectRecord r = TwoKeySkin(kKind, 1);
    r.nKeyMotion[0][0] = 1;
    JEffectSkin* e = StartSkin(r);
    ASSERT_NE(e, nullptr);
    const DWORD start = Now();
    Move(e, start + 100);
    JSkinMesh& model = *e->m_pModels[0];
    ASSERT_EQ(model.m_nMotion, 1);
    const DWORD started = model.m_dwStartTime;
    Move(e, start + 400);
    EXPECT_EQ(model.m_dwStartTime, started);
}

TEST_F(SkinEffects, KeysColourTurnAndPlaceTheModels) {
    SkinEffectRecord r = TwoKeySkin(kKind, 1);
    r.sBlend = 1;
    // Both keys carry the same values here and below, so the moment within the cycle does not
    // matter. In the colour, 0x66 is 102, and 102 / 255 gives the green of 0.4; the alpha 0x80 is
    // 128.
    r.dwKeyColour[0][0] = r.dwKeyColour[0][1] = 0x80FF6600;
    r.fKeyOffsetY[0][0] = r.fKeyOffsetY[0][1] = 2;
    r.fKeyAngle1[0][0] = r.fKeyAngle1[0][1] = 0.5f;
    JEffectSkin* e = StartSkin(r, {1, 0, 5});
    ASSERT_NE(e, nullptr);
    e->m_fYaw = 1;
    e->m_fOwnerScale = 2;
    Move(e, Now() + 500);
    JSkinMesh& model = *e->m_pModels[0];
    EXPECT_FLOAT_EQ(model.m_Material.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(model.m_Material.Diffuse.g, 0.4f);
    EXPECT_FLOAT_EQ(model.m_Material.Emissive.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(model.m_vAngles.y, 1.5f) << "the first angle plus the effect's yaw";
    EXPECT_EQ(model.m_vScale.x, 2.0f);
    EXPECT_EQ(model.m_vPosition, D3DXVECTOR3(1, 2, 5));

    // Blend mode 2: emissive lit by the scene light, diffuse dark.
    r.sBlend = 2;
    // Written back to the table because r is only a copy; the running effect picks it up at its
    // next update.
    Record() = r;
    render->m_LightColor[1] = D3DCOLORVALUE{0.5f, 0.5f, 0.5f, 0};
    Move(e, Now() + 100);
    // This comes to 1.375, so the emissive colour is not cut off at 1.
    EXPECT_FLOAT_EQ(model.m_Material.Emissive.r, 255 * 0.005f + 0.1f);
    EXPECT_EQ(model.m_Material.Diffuse.r, 0.0f);

    // On a character's point the owner's matrix places the model; point 12 keeps the position.
    D3DXMatrixTranslation(&e->m_matAttach, 7, 8, 9);
    e->m_bAttachReady = 1;
    Move(e, Now() + 100);
    EXPECT_EQ(model.m_bAttached, 1);
    EXPECT_EQ(model.m_matAttach._41, 7.0f);
    // The matrix already holds the place, so the model's own position is zero; otherwise the two
    // would add up.
    EXPECT_EQ(model.m_vPosition, D3DXVECTOR3(0, 0, 0));
    // The attach matrix is still marked ready here, so it is the point number alone that turns the
    // attachment off.
    e->m_nAttachPoint = 12;
    Move(e, Now() + 100);
    EXPECT_EQ(model.m_bAttached, 0);
    EXPECT_EQ(model.m_vPosition, D3DXVECTOR3(1, 2, 5));

    // Camera follow: at the point the camera looks at.
    r.nCameraFollow = 1;
    Record() = r;
    Camera().m_fLookAtX = 3;
    Camera().m_fLookAtZ = 4;
    Move(e, Now() + 100);
    // Only x and z come from the camera; y is still the effect's height 0 plus the key offset 2.
    EXPECT_EQ(model.m_vPosition, D3DXVECTOR3(3, 2, 4));
}

TEST_F(SkinEffects, DrawingSetsTheAlphaReferenceByColourDepth) {
    SkinEffectRecord r = TwoKeySkin(kKind, 1);
    r.sBlend = 2;
    r.cZWrite = 1;
    JEffectSkin* e = StartSkin(r);
    ASSERT_NE(e, nullptr);
    Move(e, Now() + 500);
    for (const auto& [bits, reference] : {std::pair{32u, 221u}, std::pair{16u, 13u}}) {
        render->m_dwBitsPerPixel = bits;
        // The second pass needs the same blend factor as the first. Resetting the cache makes the
        // draw send it again, so that it appears among the recorded calls after ClearCalls.
        render->ResetStateCache();
        recorder->ClearCalls();
        EXPECT_EQ(e->Render(), 1);
        DWORD alpha_ref = 0;
        DWORD dest = 0;
        // Later calls overwrite earlier ones, so what remains is the last value set during the
        // draw.
        for (const Call& call : Calls({Op::kSetRenderState})) {
            if (call.args[0] == D3DRS_ALPHAREF) alpha_ref = call.args[1];
            if (call.args[0] == D3DRS_DESTBLEND) dest = call.args[1];
        }
        EXPECT_EQ(alpha_ref, reference) << bits;
        EXPECT_EQ(dest, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    }
}

}  // namespace
}  // namespace effect_test
