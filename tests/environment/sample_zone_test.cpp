// The sample folder's zone on the OpenGL device: loaded as the scene loads a zone, checked against
// the sample checksum table, and walked over by a character the orbit camera follows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/deploy_settings.h"
#include "base/options.h"
#include "base/timer_manager.h"
#include "data/map_attribute.h"
#include "data/zone_checksum.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "platform/window/message_queue.h"
#include "render/render_device.h"
#include "support/fakes.h"
#include "support/gfx_devices.h"
#include "support/process.h"
#include "support/temp_folder.h"
#include "support/writers/zone_writers.h"
#include "terrain_fixture.h"

namespace terrain_test {
namespace {

using test_support::SampleZoneHeight;

class SampleZone : public test_support::GlDeviceTest, protected TerrainWorld {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        device_->AddRef();
        StartWorld(device_, kWidth, kHeight);
        ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
        ASSERT_TRUE(LoadDeploySettings());
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
        g_Options = GameOptions{};
        scene.m_nZoneX = test_support::kSampleZoneX;
        scene.m_nZoneZ = test_support::kSampleZoneZ;
    }
    void TearDown() override {
        StopWorld();
        GlDeviceTest::TearDown();
    }

    // The zone as the scene loads a zone of its window: made, placed, its map file and textures,
    // then its two grid files at the window's centre.
    JGround* LoadCentreZone() {
        JGround* tile = LoadSampleCentreZone();
        tile->m_bReady.store(1);
        tile->FrameMove();
        scene.ground = tile;
        return tile;
    }
};

TEST_F(SampleZone, LoadsIntoATileAndTheGridsWithItsTextures) {
    JGround* tile = LoadCentreZone();
    EXPECT_EQ(tile->m_bValid.load(), 1);
    EXPECT_EQ(tile->m_bTexturesLoaded.load(), 1);
    EXPECT_EQ(scene.m_pCurrentGround, tile);
    for (IDirect3DTexture9* texture : {tile->m_pTexture, tile->m_pMinimapTexture, tile->m_pShadowTexture}) {
        ASSERT_NE(texture, nullptr);
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Format, D3DFMT_DXT1);
    }
    EXPECT_EQ(tile->m_bShadowLarge, 0);
    EXPECT_NE(tile->m_wLightMap[100], kGroundDefaultLight) << "the light map came with the shadow";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(notices.Shown().empty());
    EXPECT_EQ(MapFileInvalid.load(), 0);
    EXPECT_FALSE(IsZoneLightUnset(g_ZoneLights[8 * 16 + 8]));

    // The vertex heights and the walking grid describe the same hills.
    const float ox = tile->m_fOriginX;
    const float oz = tile->m_fOriginZ;
    for (float u : {0.0f, 37.0f, 128.0f, 254.0f}) {
        for (float v : {0.0f, 50.0f, 201.0f}) {
            EXPECT_NEAR(tile->GetHeight(ox + u, oz + v), SampleZoneHeight(ox + u, oz + v), 0.06f)
                << u << "," << v;
            const int16_t cell =
                WindowHeightGrid[(256 + static_cast<int>(v)) * kWindowSize + 256 + static_cast<int>(u)];
            EXPECT_NEAR(cell * 0.1f, SampleZoneHeight(ox + u, oz + v), 0.06f) << u << "," << v;
        }
    }
}

TEST_F(SampleZone, TheCameraFollowsAWalkingCharacterAndStaysOutOfTheGround) {
    JGround* tile = LoadCentreZone();
    JHuman walker;
    walker.m_fHalfSize = 1.0f;
    scene.m_pMyHuman = &walker;
    JCamera camera;
    camera.m_fEyeHeightOffset = 0.2f;
    camera.m_fPitch = -0.2f;
    g_fFieldOfView = 0.28f;

    auto ground_under = [&](const D3DVECTOR& eye) { return scene.GetHeight(eye.x, eye.z, nullptr, 1, -1); };
    const float ox = tile->m_fOriginX;
    const float oz = tile->m_fOriginZ;
    int pushed = 0;
    float nearest = 100.0f;
    for (int frame = 0; frame < 1200; ++frame) {
        // Round a loop over the hills, half a unit a frame; the camera turns and tilts as a player
        // would turn it, further up than the ground allows.
        const float angle = frame * 0.004f;
        const float x = ox + 128 + 90 * std::cos(angle);
        const float z = oz + 128 + 90 * std::sin(angle);
        walker.SetPosition(x, tile->GetHeight(x, z), z);
        camera.Orbit(0.01f, frame % 400 < 250 ? 0.006f : -0.01f);
        D3DVECTOR at{};
        D3DVECTOR eye{};
        camera.Update(&at);
        camera.GetEyePosition(&eye);
        const float ground = ground_under(eye);
        ASSERT_GT(ground, -1000.0f) << "the eye stays over the zone";
        ASSERT_GT(eye.y, ground) << "frame " << frame;
        nearest = std::min(nearest, eye.y - ground);
        if (camera.m_fDistance < 9.99f) ++pushed;
        ASSERT_GE(camera.m_fDistance, kCameraMinDistance);
        ASSERT_LE(camera.m_fDistance, g_fCameraMaxDistance);
    }
    EXPECT_GT(pushed, 0) << "the hills pushed the camera in at times";
    EXPECT_LT(nearest, 2.0f) << "and it came close to them";
}

}  // namespace
}  // namespace terrain_test
