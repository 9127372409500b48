// The terrain, the sun and the sky on the OpenGL device (Mesa): the sample zone drawn from above
// shows its ground near the camera and the clear colour beyond the fade radius; the sun's disc
// shows where the view looks at it, and nothing once it is hidden; the sky's dome covers the view.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "base/deploy_settings.h"
#include "data/zone_checksum.h"
#include "environment/jsky.h"
#include "environment/jsun_moon.h"
#include "environment/jwater.h"
#include "support/process.h"
#include "support/writers/sky_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jobject_container.h"
#include "world/world_fixture.h"

namespace ground_gl_test {
namespace {

using test_support::ColorNear;

constexpr D3DCOLOR kClear = 0xFF203040;

class SampleWorldGl : public test_support::GlDeviceTest, protected world_test::ObjectWorld {
protected:
    void SetUp() override {
        GlDeviceTest::SetUp();
        ASSERT_NE(device_, nullptr);
        device_->AddRef();
        ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
        StartObjects(device_, kWidth, kHeight, {}, {}, false);
        ASSERT_TRUE(LoadDeploySettings());
        ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
        StartMeshes({});
        if (meshes->m_pTerrainVB == nullptr) {
            ASSERT_TRUE(meshes->CreateTerrainGridBuffers());
        }
        g_nTerrainDetail = 0;
        textures->BuildTileNames();
        render->m_bFogEnable = 0;
        render->m_bPixelShader11 = 0;
        g_fFieldOfView = 0.28f;
    }
    void TearDown() override {
        g_nDetailDistance = 20;
        g_nFarDistance = 90;
        StopObjects();
        GlDeviceTest::TearDown();
    }
    template <typename Draw>
    void Frame(Draw draw) {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        render->ResetStateCache();
        draw();
        ASSERT_EQ(device_->EndScene(), D3D_OK);
    }
    JGround* LoadSampleZone() {
        scene.m_nZoneX = test_support::kSampleZoneX;
        scene.m_nZoneZ = test_support::kSampleZoneZ;
        JGround* tile = LoadSampleCentreZone();
        tile->FrameMove();
        return tile;
    }
};

TEST_F(SampleWorldGl, TheSampleZoneShowsItsGroundNearAndTheClearColourBeyondTheFade) {
    JGround* tile = LoadSampleZone();
    // Base region only, fading out from 30 to 40 vertex units (60 to 80 world units).
    g_nDetailDistance = 0;
    g_nFarDistance = 40;
    const float x = tile->m_fOriginX + 20.5f;
    const float z = tile->m_fOriginZ + 128.5f;
    const float eye_y = test_support::SampleZoneHeight(x + 40, z) + 40.0f;
    JCamera& camera = Camera();
    camera.m_nHeading = 0;
    camera.m_fYaw = 0;
    camera.m_fPitch = -std::numbers::pi_v<float> / 4;
    // Looking 45 degrees down: the centre sees the ground 40 units ahead, the top of the view
    // ground about 110 units ahead.
    LookFrom({x, eye_y, z}, {x + 1, eye_y - 1, z});
    Frame([&] { EXPECT_EQ(tile->Render(0), 1); });
    // The base texture (the zone's painted grass) under opaque white vertices.
    const D3DCOLOR ground = Pixel(kWidth / 2, kHeight / 2);
    const int r = (ground >> 16) & 0xFF, g = (ground >> 8) & 0xFF, b = ground & 0xFF;
    EXPECT_GT(g, r + 15) << std::hex << ground;
    EXPECT_GT(g, b + 15) << std::hex << ground;
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, 1), kClear, 2));
    EXPECT_EQ(g_bTerrainDrawn, 1);
}

TEST_F(SampleWorldGl, TheSunsDiscShowsWhereTheViewLooksAtIt) {
    JSun sun;
    sun.InitObject();
    sun.m_Quad[0].dwColor = 0xFFFF8040;
    JCamera& camera = Camera();
    camera.m_vEye = {0, 0, 0};
    // Toward (-145, 90, -145): yaw 5 pi / 4, pitch up.
    camera.m_fYaw = 5 * std::numbers::pi_v<float> / 4;
    camera.m_fPitch = std::atan2(90.0f, std::hypot(145.0f, 145.0f));
    LookFrom({0, 0, 0}, {-145, 90, -145});
    Frame([&] { sun.Render(); });
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), 0xFFFF8040, 8));
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kClear, 2)) << "the disc is small";
    sun.m_bHide = 1;
    Frame([&] { sun.Render(); });
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), kClear, 2));
}

TEST_F(SampleWorldGl, TheSkysDomeCoversTheView) {
    JGround* tile = LoadSampleZone();
    JSky sky;
    ASSERT_NE(sky.m_pDomeA, nullptr);
    scene.m_pSky = nullptr;
    JCamera& camera = Camera();
    camera.m_vEye = {tile->m_fOriginX + 128, 30, tile->m_fOriginZ + 128};
    LookFrom(camera.m_vEye, {camera.m_vEye.x + 1, camera.m_vEye.y + 0.3f, camera.m_vEye.z});
    clock.SetServerTime(5000);
    ASSERT_EQ(sky.FrameMove(), 1);
    EXPECT_EQ(sky.m_cZoneAX, test_support::kSampleZoneX);
    int drawn = 0;
    Frame([&] { drawn = sky.Render(); });
    EXPECT_EQ(drawn, 1);
    // Texture + diffuse - 0.5 with the diffuse at 0.5: the dome's texture as it is, under the
    // faint clouds of the first two layers.
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), test_support::kSampleDomeColour, 24));
}

// The sample zone's reflecting water: the reflection pass draws the sky seen from below the water
// into the reflection target, and the water, as the nearest, shows it blended over the world.
TEST_F(SampleWorldGl, TheNearestWaterShowsTheMirroredSky) {
    JGround* tile = LoadSampleZone();
    render->m_bPixelShader11 = 1;
    g_Options.Reflection = 1;
    ASSERT_TRUE(textures->CreateRenderTargets());
    auto* block = new JObjectContainer(tile);
    scene.m_pObjectContainer[1][1] = block;
    char path[64] = "Env\\Z010808.dat";
    ASSERT_EQ(block->Load(path, sizeof path), 1);
    JWater* water = scene.m_pWaterList[0];
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->m_pBumpTexture, nullptr);
    JWaterRenderer* renderer = scene.m_pWaterRenderer;
    ASSERT_NE(renderer, nullptr);
    JSky sky;
    scene.m_pSky = &sky;
    JCamera& camera = Camera();
    const D3DVECTOR eye = {water->m_fX, water->m_fHeight + 12, water->m_fZ - 12};
    camera.m_fYaw = std::numbers::pi_v<float> / 2;
    camera.m_fPitch = -std::numbers::pi_v<float> / 4;
    LookFrom(eye, {water->m_fX, water->m_fHeight, water->m_fZ});
    clock.SetServerTime(5000);
    ASSERT_EQ(sky.FrameMove(), 1);
    render->m_dwFogColor = 0xFF000000;

    // The first step saw the water visible; the second renders the reflection at its height.
    water->FrameMove();
    ASSERT_EQ(water->m_bVisible, 1);
    Frame([&] {
        renderer->m_fHeight = water->m_fHeight;
        renderer->RenderReflection();
        water->m_matReflectView = renderer->m_matView;
        water->m_bVisible = 1;
        EXPECT_EQ(water->DrawSurface(1), 1);
    });
    scene.m_pSky = nullptr;
    const std::vector<D3DCOLOR> reflection = ReadBack(textures->m_pReflectionSurface);
    ASSERT_EQ(reflection.size(), 512u * 512u);
    // The sky's blue, then 0x66 of it over the clear colour.
    const D3DCOLOR mirrored = reflection[256 * 512 + 256] | 0xFF000000;
    const auto channel = [](D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    EXPECT_GT(channel(mirrored, 0), channel(mirrored, 16) + 60) << std::hex << mirrored;
    D3DCOLOR blended = 0xFF000000;
    for (int shift : {0, 8, 16})
        blended |= static_cast<D3DCOLOR>(
                       (channel(mirrored, shift) * 0x66 + channel(kClear, shift) * (255 - 0x66)) / 255)
                   << shift;
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), blended, 24))
        << std::hex << Pixel(kWidth / 2, kHeight / 2) << " " << blended;
}

}  // namespace
}  // namespace ground_gl_test
