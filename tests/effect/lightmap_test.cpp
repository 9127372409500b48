// Light-map effects: the decal taken from the pool by size, the key cycle's colour and zoom, the
// fixed colour, fitting on floors and terrain, and giving the decal back.
#include <gtest/gtest.h>

#include "effect/jeffect_lightmap.h"
#include "environment/jdecal.h"
#include "frame/veyl_app.h"
#include "keyed_effect_fixture.h"
#include "support/ground_marks.h"

namespace effect_test {
namespace {

// Fixture for decal patches. SetUp gives the mesh manager its decal pool, lays a flat tile at
// height 0, points the camera close to the spot the tests use, and fills definition 3. A test then
// starts a patch with StartAt, moves the clock with Frame, and reads the result from the decal
// that DecalOf finds through the patch's slot.
class LightMaps : public KeyedEffects {
protected:
    void SetUp() override {
        KeyedEffects::SetUp();
        app.m_pEffectManager = effects.get();
        meshes = std::make_unique<MeshManager>(render->m_pd3dDevice);
        meshes->CreateDecalPool();
        // The slot checks below depend on this pool size: slots from 80 up count as the large
        // decals, the ones before them as the small.
        ASSERT_EQ(meshes->DecalCount(), 100);
        tile = test_support::FlatTile(1, 1, 0.0f);
        scene.m_pGround[1][1] = tile;
        LookFrom({300, 10, 290}, {300, 0, 300});
        Tables().DecalEffect[3] = TwoKeyDecal();
    }
    void TearDown() override {
        app.m_pEffectManager = nullptr;
        // The scene drops its pointer before the tile is deleted, so nothing in the base TearDown
        // can reach freed ground.
        scene.m_pGround[1][1] = nullptr;
        delete tile;
        KeyedEffects::TearDown();
    }
    // Both keys carry the same colour and span the whole 1000 ms cycle (key time 0 stays 0 from
    // the zeroed record). The keyed colour is therefore 0x80405060 at any moment, and a different
    // value in a test must come from something else.
    static DecalEffectRecord TwoKeyDecal() {
        DecalEffectRecord r = {};
        r.nFrameCount = 1;
        r.nFirstFrame = 5;
        r.fSize = 2.0f;
        r.nKeyCount = 2;
        r.dwCycle = 1000;
        r.fKeyTime[1] = 1.0f;
        r.dwKeyColour[0] = r.dwKeyColour[1] = 0x80405060;
        return r;
    }
    // Null covers two failures alike: no free light-map entry, and a Start that does not return 1.
    JEffectLightMap* StartAt(D3DVECTOR at, int def = 3) {
        int32_t handle = -1;
        auto* light = Take<JEffectLightMap>(kEffectGroupLightMap, &handle);
        if (light == nullptr || light->Start(handle, def, at.x, at.y, at.z, 0, 0, 1.0f, 0) != 1)
            return nullptr;
        return light;
    }
    JDecal* DecalOf(const JEffectLightMap& light) { return meshes->GetDecal(light.m_cDecalSlot); }

    VeylApp app;
    JGround* tile = nullptr;
};

TEST_F(LightMaps, SizesAboveFourShrinkWithoutPixelShadersAndAboveSixTakeALargeDecal) {
    struct Case {
        float size;
        int shaders;
        float expected;
        // Without pixel shaders a size above 4 becomes 3, so 5 and 7 both end at 3 while 4 stays.
        // With shaders the size is kept, and 7 then takes a slot from 80 up. The large decal is
        // chosen by the size after shrinking: 7 without shaders gets a small one.
        bool large;
    } cases[] = {{5, 0, 3, false}, {4, 0, 4, false}, {5, 1, 5, false}, {7, 1, 7, true}, {7, 0, 3, false}};
    for (const Case& c : cases) {
        render->m_bPixelShader11 = c.shaders;
        Tables().DecalEffect[4] = TwoKeyDecal();
        Tables().DecalEffect[4].fSize = c.size;
        JEffectLightMap* light = StartAt({300, 0, 300}, 4);
        ASSERT_NE(light, nullptr);
        EXPECT_FLOAT_EQ(DecalOf(*light)->m_fSize, c.expected) << c.size;
        EXPECT_EQ(light->m_cDecalSlot >= 80, c.large) << c.size;
        light->Stop();
    }
}

// Halfway through the cycle the zoom is 2 + (4 - 2) * 0.5 = 3. The blink fields are filled in on
// purpose, and the alpha still has to stay at the keys' 0x80.
TEST_F(LightMaps, ColourModeFourZoomsByTheKeysAndLeavesTheAlphaUnblinked) {
    DecalEffectRecord& r = Tables().DecalEffect[3];
    r.sColourMode = 4;
    r.fKeyExtra[0] = 2.0f;
    r.fKeyExtra[1] = 4.0f;
    r.sBlinkPeriod = 100;
    r.sBlinkAlpha = 255;
    JEffectLightMap* light = StartAt({300, 0, 300});
    ASSERT_NE(light, nullptr);
    Frame(kStart + 500);
    EXPECT_NEAR(light->m_fZoom, 3.0f, 1e-4f);
    EXPECT_EQ(DecalOf(*light)->m_dwColour, 0x80405060u);
    EXPECT_EQ(light->m_bVisible, 1);
}

TEST_F(LightMaps, AFixedColourReplacesTheKeysUntilItIsZeroAgain) {
    JEffectLightMap* light = StartAt({300, 0, 300});
    ASSERT_NE(light, nullptr);
    // The fixed colour replaces red, green and blue, while the alpha keeps coming from the keys:
    // 0x00112233 shows as 0x80112233. Zero means no fixed colour, so the next frame returns to the
    // keys.
    light->SetColour(0x00112233);
    Frame(kStart + 100);
    EXPECT_EQ(DecalOf(*light)->m_dwColour, 0x80112233u);
    light->SetColour(0);
    Frame(kStart + 200);
    EXPECT_EQ(DecalOf(*light)->m_dwColour, 0x80405060u);
}

TEST_F(LightMaps, APatchOnABridgeLiesOnTheFloorAndMovedAlongXLiesOnTheTerrain) {
    test_support::FloorSquare(*meshes, 1, 1, 290, 290, 319, 319, 4.0f);
    JEffectLightMap* light = StartAt({300, 0, 300});
    ASSERT_NE(light, nullptr);
    JDecal* decal = DecalOf(*light);
    ASSERT_GT(decal->VertexCount(), 0);
    // The vertices lie 0.07 above the floor's height of 4, while the target point holds the floor
    // height itself.
    EXPECT_NEAR(decal->DrawVertices()[0].y, 4.07f, 1e-3f) << "on the floor";
    EXPECT_FLOAT_EQ(light->m_vTarget.y, 4.0f);

    // At x = 303 the patch is still inside the square from 290 to 319, so the drop to height 0
    // comes from the move along x and not from leaving the floor.
    light->m_vPosition.x += 3;
    Frame(kStart + 100);
    light->Render();
    ASSERT_GT(decal->VertexCount(), 0);
    EXPECT_NEAR(decal->m_vCenter.x, 303.0f, 1e-4f);
    EXPECT_NEAR(decal->DrawVertices()[0].y, 0.0f, 1e-3f) << "on the terrain";
}

TEST_F(LightMaps, AClockSetBackBeforeTheStartHidesThePatchWithoutEndingIt) {
    Tables().DecalEffect[3].dwLife = 300;
    JEffectLightMap* light = StartAt({300, 0, 300});
    ASSERT_NE(light, nullptr);
    const int8_t slot = light->m_cDecalSlot;
    // Two seconds before the start, an unsigned elapsed time would wrap to over four billion
    // milliseconds and pass the 300 ms life at once. The patch must hide and keep its slot
    // instead.
    Frame(kStart - 2000);
    EXPECT_EQ(light->m_bFree, 0) << "the server's clock moved back: the patch waits";
    EXPECT_EQ(light->m_bVisible, 0);
    EXPECT_EQ(light->m_cDecalSlot, slot);
    Frame(kStart + 100);
    EXPECT_EQ(light->m_bVisible, 1);
    // The life ends at exactly 300 ms, not one frame later, and the slot goes back to -1.
    Frame(kStart + 300);
    EXPECT_EQ(light->m_bFree, 1) << "its life ends as before";
    EXPECT_EQ(light->m_cDecalSlot, -1);
}

TEST_F(LightMaps, StopGivesTheDecalBackAndAHugePatchOverrunsNothing) {
    Tables().DecalEffect[3].fSize = 60.0f;
    JEffectLightMap* light = StartAt({300, 0, 300});
    ASSERT_NE(light, nullptr);
    const int8_t slot = light->m_cDecalSlot;
    // The decal pointer is fetched while the slot is known, because Stop resets the slot to -1 and
    // DecalOf could not find the decal afterwards.
    JDecal* decal = meshes->GetDecal(slot);
    EXPECT_GE(slot, 80);
    EXPECT_LE(decal->VertexCount(), decal->m_nCapacity);
    light->Render();
    light->Stop();
    EXPECT_EQ(light->m_cDecalSlot, -1);
    EXPECT_EQ(decal->m_sOwner, -1);

    // No decal free: the entry stays free.
    for (int i = 0; i < 80; ++i) {
        // Eighty allocations cannot use up a pool of 100, yet the next patch of size 2 gets
        // nothing. A small patch does not fall back on the decals left for large ones.
        uint8_t index = 0;
        meshes->AllocDecal(0, &index, 1);
    }
    Tables().DecalEffect[3].fSize = 2.0f;
    EXPECT_EQ(StartAt({300, 0, 300}), nullptr);
    EXPECT_EQ(StartAt({300, 0, 300}, 250), nullptr) << "no definition 250";
}

}  // namespace
}  // namespace effect_test
