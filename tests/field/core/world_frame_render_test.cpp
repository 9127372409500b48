// The sample world as a player first sees it: the client's real start-up and main loop (SDL
// offscreen window, GL on Mesa) sign in, select and enter the sample zone against the scripted
// servers, and frames of the world are read back once the blur has drawn its last step (the
// interface is not drawn over them yet) and probed where the camera shows each thing. The window
// has the application's smallest size (800 x 600): the client offers no smaller one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "effect/jblur.h"
#include "environment/jcamera.h"
#include "environment/jwater.h"
#include "field/core/field_scene.h"
#include "frame/object_manager.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/render_device.h"
#include "support/world_session.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"
#include "world_picture.h"

namespace field_core_test {
namespace {

using test_support::WorldSession;

bool Bluish(const Rgb& c) {
    return c.b > c.r + 40 && c.b > c.g;
}

TEST(WorldFrameRender, TheSampleWorldShowsSkyGroundMeshAndReflectingWaterAndTheGlowChangesIt) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    // The blur object made at start (its glow switched on later by the test), water reflecting the
    // sky.
    std::string config = session.Folder().ReadText("config.txt");
    SetOption(config, "BlurEffect", 1);
    SetOption(config, "Reflection", 1);
    session.Folder().WriteText("config.txt", config);
    // The character stands where the camera, behind it and looking down a little, sees the wall
    // and the reflecting water of the sample zone ahead.
    constexpr float kX = test_support::kSampleQuadX + 2, kZ = test_support::kSampleQuadZ - 26;
    session.record.saved_x = static_cast<int16_t>(kX);
    session.record.saved_z = static_cast<int16_t>(kZ);

    DWORD since = 0;
    int frames = 0;
    ProbingBlur* probe = nullptr;
    test_support::ScreenPicture plain, glowing;
    float feet_height = 0;
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (probe == nullptr) {
            if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled)
                return now - since < 60000;
            probe = new ProbingBlur;
            probe->Init();
            JBlur* made = g_pBlur;
            g_pBlur = probe;
            delete made;
            JCamera* camera = g_pObjectManager->GetCamera();
            camera->m_fYaw = 0.8f;
            camera->m_fPitch = -0.3f;
            camera->m_fDistance = 10.0f;
            probe->drawn = [&] {
                ++frames;
                if (frames == 3) plain = ReadBackBuffer();
                if (frames == 6) glowing = ReadBackBuffer();
            };
            return true;
        }
        feet_height = world.m_pMyHuman->m_fHeight;
        // Three frames plain, then the glow.
        if (frames == 3) probe->m_bGlow = 1;
        return frames < 6;
    });
    ASSERT_TRUE(entered) << "state " << session.final_state << " frames " << frames;
    ASSERT_FALSE(plain.pixels.empty());
    ASSERT_FALSE(glowing.pixels.empty());

    const Rgb sky = plain.At(plain.width / 2, 4);
    EXPECT_TRUE(Bluish(sky)) << "sky at the top " << sky;

    // The ground a unit and a half beside the feet (the body itself covers the feet).
    const Rgb ground = plain.AtWorld(kX + 1.5f, feet_height, kZ - 1.5f);
    EXPECT_GT(Distance(ground, sky), 60) << "ground " << ground << " sky " << sky;
    EXPECT_FALSE(Bluish(ground)) << ground;

    // The wall's textured face: warm, red above green above blue.
    const float wall_x = test_support::kSampleQuadX + 12, wall_z = test_support::kSampleQuadZ + 6;
    const Rgb wall = plain.AtWorld(wall_x, test_support::SampleZoneHeight(wall_x, wall_z) + 1.0f, wall_z);
    EXPECT_GT(wall.r, wall.g + 15) << "wall " << wall;
    EXPECT_GT(wall.g, wall.b + 15) << "wall " << wall;

    // The reflecting water mirrors the sky: where the land at the same depth of the view is green,
    // the water over it is blue.
    const float water_x = test_support::kSampleQuadX + test_support::kSampleWaterOffsetX;
    const float water_z = test_support::kSampleQuadZ + test_support::kSampleWaterOffsetZ;
    const D3DXVECTOR3 water_at = plain.Project(water_x, test_support::SampleWaterHeight(), water_z);
    const Rgb water = plain.At(static_cast<int>(water_at.x), static_cast<int>(water_at.y));
    const Rgb land = plain.At(30, static_cast<int>(water_at.y));
    EXPECT_GT(land.g, land.b + 30) << "land " << land;
    EXPECT_GT(water.b - water.g, land.b - land.g + 40) << "water " << water << " land " << land;

    // The glow brightens the same view.
    const Rgb sky_glowing = glowing.At(glowing.width / 2, 4);
    const Rgb ground_glowing = glowing.AtWorld(kX + 1.5f, feet_height, kZ - 1.5f);
    EXPECT_GT(Distance(sky_glowing, sky) + Distance(ground_glowing, ground), 30)
        << "sky " << sky << " -> " << sky_glowing << ", ground " << ground << " -> " << ground_glowing;
}

}  // namespace
}  // namespace field_core_test
