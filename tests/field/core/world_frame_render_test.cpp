// The sample world as a player first sees it: the client's real start-up and main loop (SDL
// offscreen window, GL on Mesa) sign in, select and enter the sample zone against the scripted
// servers, a character of the sample's skinned model is placed in view, and finished frames are
// read back just before they are presented and probed where the camera shows each thing, clear of
// the interface's panels. The window has the application's smallest size (800 x 600): the client
// offers no smaller one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "effect/jblur.h"
#include "field/core/field_scene.h"
#include "render/render_device.h"
#include "support/forwarding_device.h"
#include "support/sample_world_view.h"
#include "support/world_session.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/zone_writers.h"
#include "world/jhuman.h"

namespace field_core_test {
namespace {

using test_support::Distance;
using test_support::Rgb;
using test_support::ScreenPicture;
using test_support::WorldSession;

bool Bluish(const Rgb& c) {
    return c.b > c.r + 40 && c.b > c.g;
}

TEST(WorldFrameRender,
     TheSampleWorldShowsItsSkyGroundMeshesTreeCharacterWaterAndBillboardAndTheGlowChangesIt) {
    WorldSession session(VEYL_SAMPLE_DATA_EXE);
    ASSERT_TRUE(session.ok);
    ASSERT_TRUE(test_support::PrepareSampleWorldView(session));
    constexpr float kX = test_support::SampleWorldView::kOwnX, kZ = test_support::SampleWorldView::kOwnZ;
    constexpr float kKnightX = test_support::SampleWorldView::kKnightX;
    constexpr float kKnightZ = test_support::SampleWorldView::kKnightZ;

    DWORD since = 0;
    int frames = -1;
    ScreenPicture plain, glowing;
    float feet_height = 0;
    float knight_height = 0;
    JObject* stream = nullptr;
    int16_t stream_channel = -1;
    test_support::ForwardingDevice* forwarding = nullptr;
    IDirect3DDevice9* gl = nullptr;
    ScreenPicture* capture = nullptr;
    JHuman* placed = nullptr;
    int whole = -1;  // the frame at which the placed character stands whole
    const bool entered = session.Run([&](JFieldScene& world, DWORD now) {
        if (since == 0) since = now;
        if (frames < 0) {
            if (now - since < 2500 || world.m_pMyHuman == nullptr || !world.m_bRenderEnabled ||
                g_pBlur == nullptr)
                return true;  // the session gives up on its own, generous bound
            placed = test_support::PlaceKnight(world, test_support::SampleWorldView::kKnightId, kKnightX,
                                               kKnightZ);
            if (placed == nullptr) return false;
            knight_height = placed->m_fHeight;
            stream = test_support::FindPlacedObject(world, test_support::kSampleSoundType);
            test_support::AimSampleWorldCamera();
            // The finished frames are read just before they are presented.
            gl = g_pRenderDevice->m_pd3dDevice;
            forwarding = new test_support::ForwardingDevice(gl);
            forwarding->before_present = [&](IDirect3DDevice9* device) {
                if (capture == nullptr) return;
                *capture = test_support::ReadBackPicture(device);
                capture = nullptr;
            };
            g_pRenderDevice->m_pd3dDevice = forwarding;
            frames = 0;
            return true;
        }
        ++frames;
        feet_height = world.m_pMyHuman->m_fHeight;
        if (stream != nullptr) stream_channel = stream->m_sSoundChannel;
        // The placed character fades in over its first second, however many frames that takes:
        // once it stands whole, a frame plain, then the glow.
        if (whole < 0 && frames >= 12 && placed->m_fAlpha >= 1.0f) whole = frames;
        if (whole < 0 && frames < 20000) return true;
        const int after = whole < 0 ? 20 : frames - whole;
        if (after == 0) capture = &plain;
        if (after == 2) g_pBlur->m_bGlow = 1;
        if (after == 6) capture = &glowing;
        if (after < 8) return true;
        g_pRenderDevice->m_pd3dDevice = gl;
        forwarding->Release();
        return false;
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

    // A character of the skinned model (its red quad), the tree in its dark green, and the map
    // billboard the sound object carries, yellow above it.
    const Rgb knight = plain.AtWorld(kKnightX, knight_height + 0.3f, kKnightZ);
    EXPECT_GT(knight.r, knight.g + 80) << "knight " << knight;
    EXPECT_GT(knight.r, knight.b + 80) << "knight " << knight;
    const float tree_x = test_support::kSampleQuadX + test_support::kSampleTreeOffsetX;
    const float tree_z = test_support::kSampleQuadZ + test_support::kSampleTreeOffsetZ;
    const Rgb tree = plain.AtWorld(tree_x, test_support::SampleZoneHeight(tree_x, tree_z) + 1.5f, tree_z);
    EXPECT_LT(tree.r + tree.b, 80) << "tree " << tree;
    EXPECT_GT(tree.g, tree.r) << "tree " << tree;
    const float sound_x = test_support::kSampleQuadX + test_support::kSampleSoundOffsetX;
    const float sound_z = test_support::kSampleQuadZ + test_support::kSampleSoundOffsetZ;
    const Rgb billboard =
        plain.AtWorld(sound_x, test_support::SampleZoneHeight(sound_x, sound_z) + 2.5f, sound_z);
    EXPECT_GT(billboard.r, 180) << "billboard " << billboard;
    EXPECT_GT(billboard.g, 160) << "billboard " << billboard;
    EXPECT_LT(billboard.b, billboard.g - 60) << "billboard " << billboard;
    // The brook's sound plays while the camera is within five times its radius.
    EXPECT_GE(stream_channel, 0);

    // The glow brightens the same view.
    const Rgb sky_glowing = glowing.At(glowing.width / 2, 4);
    const Rgb ground_glowing = glowing.AtWorld(kX + 1.5f, feet_height, kZ - 1.5f);
    EXPECT_GT(Distance(sky_glowing, sky) + Distance(ground_glowing, ground), 30)
        << "sky " << sky << " -> " << sky_glowing << ", ground " << ground << " -> " << ground_glowing;
}

}  // namespace
}  // namespace field_core_test
