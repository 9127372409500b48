// The sky's zone environment (default records, the cross-fade on walking over a linked zone edge,
// switching at once elsewhere, teleports, stalls, the layer turn) and the sun and the moon on the
// recording device.
#include <gtest/gtest.h>

#include <cmath>

#include "environment/jground.h"
#include "environment/jsky.h"
#include "environment/jsun_moon.h"
#include "environment/terrain_settings.h"
#include "scene/jscene.h"
#include "world/world_fixture.h"

namespace sky_test {
namespace {

using platform::gfx::rec::Call;
using platform::gfx::rec::Op;

constexpr float kZone = 256.0f;

// Two zones side by side, (3, 4) with its default white record and (4, 4) with a black light 0, so
// the red of light 0 on the render device tells which zone is shown: 1 in the west, 0 in the east,
// a value between them during a fade.
class SkyTest : public world_test::ObjectTest {
protected:
    void SetUp() override {
        Start({});
        sun.InitObject();
        moon.InitObject();
        scene.m_pSun = &sun;
        scene.m_pMoon = &moon;
        west.SetZone(3, 4);
        east.SetZone(4, 4);
        // No map file is loaded here; the flags are set by hand because FrameMove does nothing and
        // answers 0 on a tile whose map is not loaded.
        west.m_bMapLoaded.store(1);
        east.m_bMapLoaded.store(1);
        scene.m_pMyHuman = &me;
        me.m_fZ = 4 * kZone + 128;
        // Zone (4, 4) has black lights.
        g_ZoneLights[4 * 16 + 4].dwLight0Color = 0xFF000000;
    }
    void TearDown() override {
        scene.m_pSun = nullptr;
        scene.m_pMoon = nullptr;
        g_bSpecialArea = 0;
        ObjectTest::TearDown();
    }
    // One frame at game time `t` with the player `x` units into the zone of `tile`.
    int Frame(DWORD t, JGround& tile, float x) {
        // Clock, current tile, player and camera are all set before FrameMove, which works from
        // them. The eye moves with the player, so that a crossing also shows when the scene has no
        // own character.
        clock.SetServerTime(static_cast<int>(t));
        scene.m_pCurrentGround = &tile;
        me.m_fX = tile.m_fOriginX + x;
        Camera().m_vEye = {me.m_fX, 10, me.m_fZ};
        return sky.FrameMove();
    }
    float Light0Red() const { return render->m_Light[0].Diffuse.r; }

    JSun sun;
    JMoon moon;
    JGround west;
    JGround east;
    JHuman me;
    JSky sky;
};

TEST_F(SkyTest, ADefaultRecordGivesWhiteFogAndLightsAndTheBodies100Up) {
    EXPECT_FLOAT_EQ(sun.m_fOffsetY, 90.0f) << "before any zone";
    EXPECT_FLOAT_EQ(moon.m_fOffsetY, 60.0f);
    sky.SetEnvironmentA(3, 4);
    EXPECT_EQ(render->m_dwFogColor, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(render->m_fFogStart, 60.0f);
    EXPECT_FLOAT_EQ(render->m_fFogEnd, 256.0f);
    EXPECT_FLOAT_EQ(render->m_Light[0].Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(render->m_Light[1].Diffuse.b, 1.0f);
    EXPECT_FLOAT_EQ(render->m_ModelAmbient.r, 0.5f);
    EXPECT_FLOAT_EQ(render->m_ModelAmbient.a, 1.0f);
    EXPECT_FLOAT_EQ(sun.m_fOffsetY, 100.0f);
    EXPECT_FLOAT_EQ(moon.m_fOffsetY, 100.0f);
    // A grey channel is the byte 0x80, so 128 / 255, about 0.502, and not exactly 0.5.
    EXPECT_FLOAT_EQ(sky.m_fLayerColour[0][0], 128.0f / 255.0f) << "grey layers";
    EXPECT_EQ(sky.m_cZoneAX, 3);
    EXPECT_EQ(sky.m_bSetA, 1);
}

TEST_F(SkyTest, ALinkedEdgeFadesOnlyPastTheDeadBandOverATimeByTheWalkingSpeed) {
    west.LinkNeighbour(&east);
    struct Case {
        int speed;  // 0: no own character
        DWORD duration;
    };
    // The expected time is 100000 divided by the speed: 2500 ms at 40 and 5000 ms at 20. Without
    // an own character it is the time of speed 40.
    for (const Case& c : {Case{40, 2500}, Case{20, 5000}, Case{0, 2500}}) {
        SCOPED_TRACE(c.speed);
        // The case before ended with the east in set B. After a stop the next frame puts the west
        // straight into set A, so each case starts from the same state.
        sky.StopTransition();
        scene.m_pMyHuman = c.speed > 0 ? &me : nullptr;
        me.m_cMoveSpeed = static_cast<int8_t>(c.speed);
        ASSERT_EQ(Frame(10000, west, 128), 1);
        EXPECT_EQ(sky.m_cZoneAX, 3);
        // Over the edge: the first 10 units of the band change nothing.
        Frame(10100, east, 5);
        Frame(10200, east, 10);
        EXPECT_EQ(sky.m_bFading, 0);
        EXPECT_EQ(sky.m_cZoneAX, 3);
        EXPECT_FLOAT_EQ(Light0Red(), 1.0f);
        // 10 is still inside the band and 11 is past it. The fade counts from this frame's time,
        // 10300, and the east goes into set B while set A keeps the west.
        Frame(10300, east, 11);
        EXPECT_EQ(sky.m_bFading, 1);
        EXPECT_EQ(sky.m_dwFadeDuration, c.duration);
        EXPECT_EQ(sky.m_cZoneBX, 4);
        // Half-way the lights are half-way.
        Frame(10300 + c.duration / 2, east, 12);
        EXPECT_NEAR(sky.m_fWeightA, 0.5f, 1e-4f);
        // Blended colours are whole bytes: half of 255 is 127.5, cut to 127.
        EXPECT_FLOAT_EQ(Light0Red(), 127.0f / 255.0f);
        Frame(10300 + c.duration, east, 13);
        EXPECT_EQ(sky.m_bFading, 0);
        EXPECT_EQ(sky.m_bSetA, 0);
        EXPECT_EQ(sky.m_bSetB, 1);
        EXPECT_FLOAT_EQ(sky.m_fWeightB, 1.0f);
        EXPECT_FLOAT_EQ(Light0Red(), 0.0f);
    }
}

TEST_F(SkyTest, WithoutALinkedNeighbourTheZoneSwitchesAtOnceInItsInterior) {
    Frame(10000, west, 128);
    Frame(10100, east, 11);
    // Without a link 11 units start no fade, and up to 40 units from the edge the west stays; 41
    // is the first position here that counts as interior.
    Frame(10200, east, 40);
    EXPECT_EQ(sky.m_cZoneAX, 3);
    EXPECT_EQ(sky.m_bFading, 0);
    Frame(10300, east, 41);
    EXPECT_EQ(sky.m_cZoneAX, 4);
    EXPECT_EQ(sky.m_bFading, 0);
    EXPECT_FLOAT_EQ(Light0Red(), 0.0f);
}

TEST_F(SkyTest, StopTransitionSwitchesOnTheNextFrame) {
    west.LinkNeighbour(&east);
    Frame(10000, west, 128);
    Frame(10100, east, 20);
    ASSERT_EQ(sky.m_bFading, 1);
    sky.StopTransition();
    Frame(10200, east, 21);
    EXPECT_EQ(sky.m_bFading, 0);
    EXPECT_EQ(sky.m_cZoneAX, 4);
    EXPECT_FLOAT_EQ(Light0Red(), 0.0f);
}

TEST_F(SkyTest, AStallPastTheDurationEndsTheFade) {
    west.LinkNeighbour(&east);
    me.m_cMoveSpeed = 100;
    Frame(10000, west, 128);
    Frame(10100, east, 20);
    ASSERT_EQ(sky.m_dwFadeDuration, 1000u) << "speed 100";
    // Between the end and 100 ms after it the weights keep their last values.
    Frame(11150, east, 21);
    EXPECT_EQ(sky.m_bFading, 1);
    // The fade began at 10100 and is due to end at 11100. 11150 is 50 ms late and leaves it
    // running; 11201 is 101 ms late and closes it.
    Frame(11201, east, 21);
    EXPECT_EQ(sky.m_bFading, 0);
    EXPECT_EQ(sky.m_bSetB, 1);
    EXPECT_EQ(sky.m_bSetA, 0);
    EXPECT_FLOAT_EQ(Light0Red(), 0.0f);
}

TEST_F(SkyTest, TheLayersTurnWithTheClockExceptInASpecialArea) {
    Frame(12560000 + 1000000, west, 128);
    // The angle is the time within a cycle of 12560000 ms divided by 2000000: 1000000 gives 0.5,
    // and a full cycle 6.28, about one turn in radians.
    EXPECT_FLOAT_EQ(sky.m_fLayerAngle, 0.5f);
    g_bSpecialArea = 1;
    Frame(12560000 + 1500000, west, 128);
    EXPECT_FLOAT_EQ(sky.m_fLayerAngle, 0.5f);
    EXPECT_EQ(sun.m_bHide, 1);
    EXPECT_EQ(moon.m_bHide, 1);
    // A hidden body stays hidden.
    g_bSpecialArea = 0;
    Frame(12560000 + 1600000, west, 128);
    EXPECT_EQ(sun.m_bHide, 1);
    // Without a loaded current tile nothing happens.
    west.m_bMapLoaded.store(0);
    EXPECT_EQ(Frame(20000000, west, 128), 0);
}

TEST_F(SkyTest, TheForcedZoneIsShownEveryFrame) {
    sky.m_nForcedZoneX = 2;
    sky.m_nForcedZoneZ = 5;
    Frame(10000, west, 128);
    EXPECT_EQ(sky.m_cZoneAX, 2);
    EXPECT_EQ(sky.m_cZoneAZ, 5);
    // The z of 5 is still set, so x alone decides whether a zone is forced.
    sky.m_nForcedZoneX = 0;
    Frame(10100, west, 128);
    EXPECT_EQ(sky.m_cZoneAX, 3) << "x 0 is not forced";
}

TEST_F(SkyTest, ZonesOutsideTheTableShowNothing) {
    // Each coordinate has to be checked by itself: 16 * 16 - 1 is 255 and -1 * 16 + 16 is 0, both
    // valid places in a table of 256, so a check of the combined index would let this pair
    // through.
    sky.SetEnvironmentA(16, -1);
    EXPECT_EQ(sky.m_cZoneAX, kSkyNoZone);
    west.SetZone(40, 2);
    west.m_bMapLoaded.store(1);
    EXPECT_EQ(Frame(10000, west, 128), 1);
}

// The world matrix of each of a pass's four quads (sun disc, sun halo, moon disc, moon halo).
std::vector<D3DXMATRIX> WorldMatrices(const std::vector<Call>& calls) {
    std::vector<D3DXMATRIX> out;
    for (const Call& c : calls) {
        if (c.op == Op::kSetTransform && c.args[0] == D3DTS_WORLD) out.emplace_back(c.floats.data());
    }
    return out;
}

TEST_F(SkyTest, TheBodiesStandAtTheirOffsetsFacingTheCamera) {
    sky.SetEnvironmentA(3, 4);
    Camera().m_vEye = {0, 0, 0};
    Camera().m_fYaw = 1.0f;
    Camera().m_fPitch = 0.2f;
    recorder->ClearCalls();
    sun.Render();
    moon.Render();
    const std::vector<D3DXMATRIX> worlds = WorldMatrices(recorder->Calls());
    ASSERT_EQ(worlds.size(), 4u);
    EXPECT_FLOAT_EQ(worlds[0]._41, -145.0f);
    EXPECT_FLOAT_EQ(worlds[0]._42, 100.0f);
    EXPECT_FLOAT_EQ(worlds[0]._43, -145.0f);
    EXPECT_FLOAT_EQ(worlds[2]._41, 50.0f);
    EXPECT_FLOAT_EQ(worlds[3]._43, -90.0f);
    // The square's normal (its z row) points along the view: its face is toward the camera.
    const D3DXMATRIX& disc = worlds[0];
    // The rows carry the quad's size as well as its direction, so the row is divided by its length
    // before it is compared with the view direction, about 0.53 in x and 0.82 in z for these
    // angles.
    const float len = std::sqrt(disc._31 * disc._31 + disc._32 * disc._32 + disc._33 * disc._33);
    EXPECT_NEAR(disc._31 / len, std::cos(0.2f) * std::cos(1.0f), 1e-4f);
    EXPECT_NEAR(disc._33 / len, std::cos(0.2f) * std::sin(1.0f), 1e-4f);
    EXPECT_EQ(recorder->Draws().size(), 4u);

    // Scale 2: the halo is 130 wide.
    sun.m_fScale = 2.0f;
    recorder->ClearCalls();
    sun.Render();
    const D3DXMATRIX halo = WorldMatrices(recorder->Calls())[1];
    EXPECT_NEAR(std::sqrt(halo._11 * halo._11 + halo._12 * halo._12 + halo._13 * halo._13), 130.0f, 1e-3f);

    // Hidden: nothing in either pass.
    sun.m_bHide = 1;
    recorder->ClearCalls();
    sun.Render();
    sun.RenderMirrored();
    EXPECT_TRUE(recorder->Draws().empty());
}

}  // namespace
}  // namespace sky_test
