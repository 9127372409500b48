// The sample folder's placed things on the OpenGL device (Mesa), built from the folder's own
// tables, kinds, body parts and textures as the map object blocks build them: the tree, the grass
// tuft, and the billboard that "Effect\ObjEffect.bin" gives the sound object, which shows near the
// camera and stops when the camera leaves.
#include <gtest/gtest.h>

#include "effect/effect_manager.h"
#include "effect/jeffect.h"
#include "environment/jgrass.h"
#include "skin_fixture.h"
#include "support/gfx_devices.h"
#include "support/process.h"
#include "support/writers/effect_writers.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/sample_world.h"
#include "world/jtree.h"

namespace world_test {
namespace {

// The background, and the colour that the "nothing here" checks compare with. Its blue is well
// above its red and green, so it cannot pass the green crown or brown trunk checks by accident.
constexpr D3DCOLOR kClear = 0xFF8080FF;

// Fills the temporary folder by running the sample data program, then starts the objects and
// meshes on it. The program has to finish first, since the tests depend on the files it writes.
class SampleObjectsGl : public ObjectGlTest {
protected:
    SampleObjectsGl() : ObjectGlTest(kClear) {}
    void SetUp() override {
        ObjectGlTest::SetUp();
        ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
        StartObjects(device_, kWidth, kHeight, {}, {}, false);
        StartMeshes({});
        clock.m_nCurrentTime = 50000;
    }
    // How far the pixel at the world point is from the colour, summed over the channels.
    int Off(D3DXVECTOR3 at, uint32_t colour) {
        int x = 0, y = 0;
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. A point
        // that fails to project is reported and the function goes on with the coordinates it has.
        EXPECT_TRUE(render->WorldToScreen(at.x, at.y, at.z, &x, &y));
        const D3DCOLOR c = Pixel(static_cast<UINT>(x), static_cast<UINT>(y));
        int off = 0;
        // Alpha is left out. Three channels can differ by 765 at most. The limit of 90 used for
        // object colours averages 30 a channel, and the 12 used for background averages 4.
        for (int shift : {16, 8, 0})
            off +=
                std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF));
        return off;
    }
};

TEST_F(SampleObjectsGl, TheSampleTreeStandsThreeUnitsTallInItsColour) {
    JTree tree(meshes->GetMeshInfo(test_support::kSampleTreeType), 0);
    // The type is set before Init, which depends on it to choose what to load.
    tree.m_nType = test_support::kSampleTreeType;
    ASSERT_EQ(tree.Init(), 1);
    tree.SetAngleNow(0, 0, 0);
    tree.SetPosition(0, 0, 0);
    // The eye is level with the middle of the three units, so the tested point falls in the centre
    // of the picture, the pixel printed on failure.
    LookFrom({0, 1.5f, -8}, {0, 1.5f, 0});
    int drawn = 0;
    Frame([&] {
        tree.FrameMove();
        drawn = tree.Render();
    });
    EXPECT_EQ(drawn, 1);
    EXPECT_LT(Off({0, 1.5f, 0}, test_support::kSampleTreeColour), 90)
        << std::hex << Pixel(kWidth / 2, kHeight / 2);
    EXPECT_LT(Off({0, 3.4f, 0}, kClear), 12) << "nothing above its three units";
}

// The woods' broadleaf and conifer: a brown trunk under a green crown, nothing beside the crown.
TEST_F(SampleObjectsGl, TheWoodsTreesStandOnBrownTrunksUnderGreenCrowns) {
    // Heights to probe on the tree's axis: one on the trunk, one in the crown and one just above
    // the top. The two kinds branch at different heights, so each has its own.
    const struct {
        int type;
        float trunk, crown, top;
    } trees[] = {{test_support::kSampleBroadleafType, 1.0f, 4.4f, 7.2f},
                 {test_support::kSampleConiferType, 0.3f, 3.0f, 7.0f}};
    for (const auto& t : trees) {
        SCOPED_TRACE(t.type);
        JTree tree(meshes->GetMeshInfo(t.type), 0);
        tree.m_nType = t.type;
        ASSERT_EQ(tree.Init(), 1);
        tree.SetAngleNow(0, 0, 0);
        tree.SetPosition(0, 0, 0);
        LookFrom({0, 3.5f, -14}, {0, 3.5f, 0});
        Frame([&] {
            tree.FrameMove();
            EXPECT_EQ(tree.Render(), 1);
        });
        int x = 0, y = 0;
        ASSERT_TRUE(render->WorldToScreen(0, t.crown, 0, &x, &y));
        const D3DCOLOR crown = Pixel(static_cast<UINT>(x), static_cast<UINT>(y));
        const int r = (crown >> 16) & 0xFF, g = (crown >> 8) & 0xFF, b = crown & 0xFF;
        // Compares the channels with each other rather than with a fixed colour, so shading may
        // change the brightness as long as green leads by more than 10.
        EXPECT_GT(g, r + 10) << std::hex << crown;
        EXPECT_GT(g, b + 10) << std::hex << crown;
        ASSERT_TRUE(render->WorldToScreen(0, t.trunk, 0, &x, &y));
        const D3DCOLOR trunk = Pixel(static_cast<UINT>(x), static_cast<UINT>(y));
        // Red above blue is enough to tell the trunk from the background, where blue is higher.
        EXPECT_GT((trunk >> 16) & 0xFF, trunk & 0xFF) << std::hex << trunk;
        EXPECT_LT(Off({0, t.top, 0}, kClear), 12) << "the sky above the crown";
    }
}

TEST_F(SampleObjectsGl, TheSampleGrassTuftStandsInItsColour) {
    JGrass grass(meshes->GetMeshInfo(test_support::kSampleGrassType));
    grass.m_nType = test_support::kSampleGrassType;
    ASSERT_EQ(grass.Init(), 1);
    grass.SetAngleNow(0, 0, 0);
    grass.SetPosition(0, 0, 0);
    // Looks level at height 0.4, so the probed point is again the centre of the picture.
    LookFrom({0, 0.4f, -3}, {0, 0.4f, 0});
    Frame([&] {
        grass.FrameMove();
        grass.Render();
    });
    EXPECT_LT(Off({0, 0.4f, 0}, test_support::kSampleGrassColour), 90)
        << std::hex << Pixel(kWidth / 2, kHeight / 2);
}

TEST_F(SampleObjectsGl, TheSoundObjectsBillboardShowsNearTheCameraAndStopsWhenItLeaves) {
    // The object effect table has to be loaded before LinkMapEffects, which takes the billboard
    // for this type from it and fills slot 0.
    manager->LoadObjEffect();
    EffectManager effects;
    ASSERT_EQ(effects.LoadBillEffect(), 1);
    JObject brook;
    brook.m_nType = test_support::kSampleSoundType;
    brook.SetPositionRaw(0, 0, 0);
    brook.LinkMapEffects(0, nullptr);
    ASSERT_EQ(brook.m_Effects[0].sKind, 5) << "a billboard";
    ASSERT_EQ(brook.m_Effects[0].sEffect, test_support::kSampleMapBillRecord);
    // Looking along +z: billboards face the camera by its yaw and pitch.
    Camera().m_vDirection = {0, 0, 1};
    // Half of pi, the yaw that goes with a view along +z. Direction, yaw and pitch are separate
    // fields and have to describe the same view: the first decides what is behind the camera, the
    // others turn the billboard.
    Camera().m_fYaw = 1.5707964f;
    Camera().m_fPitch = 0;
    // One frame seen from the given distance. The object moves first because that starts or stops
    // its effect. The manager then advances the running effects on the same clock and draws them.
    const auto frame_at = [&](float distance) {
        LookFrom({0, 2.5f, -distance}, {0, 2.5f, 0});
        clock.m_nCurrentTime += 100;
        Frame([&] {
            brook.FrameMove();
            effects.FrameMove(static_cast<DWORD>(clock.m_nCurrentTime.load()));
            effects.Render();
        });
    };
    // Four frames advance the clock by 400 before the pixel is read.
    for (int i = 0; i < 4; ++i) frame_at(8);
    // Kept aside because the slot is set back to -1 when the effect stops, and the test still
    // wants to see that this very effect was freed.
    const int16_t handle = brook.m_Effects[0].sHandle;
    ASSERT_GE(handle, 0);
    EXPECT_LT(Off({0, 2.5f, 0}, test_support::kSampleMapBillColour), 90) << "the billboard 2.5 above it";
    // One unit past the limit of 60. The eye is also 2.5 above the object, which only adds to the
    // distance.
    frame_at(61);
    EXPECT_EQ(brook.m_Effects[0].sHandle, -1) << "beyond its 60 units it stops";
    EXPECT_TRUE(effects.GetEffect(handle)->m_bFree);
    EXPECT_LT(Off({0, 2.5f, 0}, kClear), 12);
    frame_at(8);
    EXPECT_GE(brook.m_Effects[0].sHandle, 0) << "and starts again when the camera comes back";
    // Releases the effect while the local manager still exists.
    brook.ReleaseEffects();
}

}  // namespace
}  // namespace world_test
