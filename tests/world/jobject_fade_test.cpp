// Drawing placed objects on the recording device with a controlled clock: the fade of objects
// leaving and entering the screen vertically, the distance bands, the opaque time after a
// relocation, the plants' linear fade, the object distance and the reflection pass.
#include <gtest/gtest.h>

#include <cmath>

#include "base/game_clock.h"
#include "data/map_tables.h"
#include "environment/terrain_settings.h"
#include "support/writers/static_mesh_writers.h"
#include "world/jobject.h"
#include "world_fixture.h"

namespace world_test {
namespace {

class Fading : public ObjectTest {
protected:
    void SetUp() override {
        Start({{"texture\\quad.jit", 0xFFFFFFFF}});
        folder.Write("Objects/Quad.ms2", test_support::Ms2MeshFile(test_support::Ms2QuadSpec(1.0f)));
        StartMeshes({{30, "Objects\\Quad.ms2"},
                     {2600, "Objects\\Quad.ms2"},
                     {2010, "Objects\\Quad.ms2"},
                     {3600, "Objects\\Quad.ms2"},
                     {7710, "Objects\\Quad.ms2"}});
        scene.m_nZoneX = 8;
        scene.m_nZoneZ = 8;
        LookFrom({0, 0, 0}, {0, 0, 1});
        render->m_matReflectView = render->m_matView;
    }
    void TearDown() override {
        g_nObjectDistance = 20;
        g_nDetailDistance = 20;
        std::memset(g_MapAtt, 0, sizeof g_MapAtt);
        ObjectTest::TearDown();
    }
    void Advance(uint32_t ms) {
        tick.Advance(ms);
        clock.Update();
    }
    // Renders the object; true when it drew.
    bool Drawn(JObject& object, int (JObject::*pass)() = &JObject::Render) {
        recorder->ClearCalls();
        (object.*pass)();
        return !Calls({Op::kDraw}).empty();
    }
    // The diffuse alpha of the last draw (constant c8).
    float DrawnAlpha() {
        float alpha = -1;
        for (const Call& c : Calls({Op::kSetVertexShaderConstantF})) {
            if (c.args[0] <= 8 && 8 < c.args[0] + c.args[1]) alpha = c.floats[(8 - c.args[0]) * 4 + 3];
        }
        return alpha;
    }
    void Place(JObject& object, int type, float x, float y, float z) {
        object.m_nType = type;
        object.Init();
        object.SetPositionRaw(x, y, z);
    }
};

TEST_F(Fading, LeavingAboveFadesOutAndComingBackFadesIn) {
    JObject object;
    Place(object, 30, 0, 0, 10);
    EXPECT_FALSE(Drawn(object)) << "met near, it starts its fade in";
    EXPECT_EQ(object.m_byFadeState, 4);
    Advance(1100);
    EXPECT_TRUE(Drawn(object));
    EXPECT_EQ(object.m_fFadeAlpha, 1.0f);

    object.SetPositionRaw(0, 60, 10);
    EXPECT_TRUE(Drawn(object)) << "still seen while it fades";
    EXPECT_EQ(object.m_byFadeState, 3);
    Advance(150);
    EXPECT_TRUE(Drawn(object));
    EXPECT_FLOAT_EQ(object.m_fFadeAlpha, 0.5f);
    Advance(200);
    EXPECT_FALSE(Drawn(object));
    EXPECT_EQ(object.m_byFadeState, 2);

    object.SetPositionRaw(0, 0, 10);
    EXPECT_FALSE(Drawn(object)) << "alpha 0 at the start of the fade in";
    EXPECT_EQ(object.m_byFadeState, 1);
    Advance(200);
    EXPECT_TRUE(Drawn(object));
    EXPECT_FLOAT_EQ(object.m_fFadeAlpha, 0.5f);
    Advance(250);
    Drawn(object);
    EXPECT_EQ(object.m_byFadeState, 4);
    EXPECT_EQ(object.m_fFadeAlpha, 1.0f);

    // Beside the screen it simply is not drawn, and shows again at once.
    object.SetPositionRaw(60, 0, 10);
    EXPECT_FALSE(Drawn(object));
    EXPECT_EQ(object.m_byFadeState, 4);
    object.SetPositionRaw(0, 0, 10);
    EXPECT_TRUE(Drawn(object));
}

TEST_F(Fading, DistanceBandsFadeInNearAndKeepTheFarBorderUnseen) {
    // L = 9000: near inside 8100, the fading band past 8550.
    JObject far_first;
    Place(far_first, 30, 0, 0, std::sqrt(8800.0f));
    EXPECT_FALSE(Drawn(far_first));
    Advance(2000);
    EXPECT_FALSE(Drawn(far_first));
    EXPECT_EQ(far_first.m_byFadeBand, 255) << "first met in the fading band: never seen there";

    far_first.SetPositionRaw(0, 0, 50);
    EXPECT_FALSE(Drawn(far_first));
    EXPECT_EQ(far_first.m_byFadeBand, 0);
    Advance(500);
    EXPECT_TRUE(Drawn(far_first));
    EXPECT_FLOAT_EQ(DrawnAlpha(), 0.5f);

    // Moving out through the border band keeps the alpha, then fades out over a second.
    Advance(600);
    Drawn(far_first);
    far_first.SetPositionRaw(0, 0, std::sqrt(8300.0f));
    EXPECT_TRUE(Drawn(far_first));
    EXPECT_EQ(far_first.m_byFadeBand, 1);
    EXPECT_EQ(far_first.m_fFadeAlpha, 1.0f);
    far_first.SetPositionRaw(0, 0, std::sqrt(8800.0f));
    Drawn(far_first);
    Advance(250);
    EXPECT_TRUE(Drawn(far_first));
    EXPECT_FLOAT_EQ(far_first.m_fFadeAlpha, 0.75f);

    // For three seconds after the own character was placed anew, objects show opaque.
    scene.m_dwLastRelocationTime = GameTime();
    JObject fresh;
    Place(fresh, 30, 0, 0, 20);
    EXPECT_TRUE(Drawn(fresh));
    EXPECT_FLOAT_EQ(DrawnAlpha(), 1.0f);
    Advance(3100);
    JObject later;
    Place(later, 30, 0, 0, 20);
    EXPECT_FALSE(Drawn(later));
}

TEST_F(Fading, PlantsFadeLinearlyWithDistance) {
    g_nObjectDistance = 24;  // limit 576 / 1.2 = 480
    JObject plant;
    Place(plant, 7710, 0, 0, 5);
    EXPECT_TRUE(Drawn(plant));
    EXPECT_FLOAT_EQ(DrawnAlpha(), 1.0f) << "within squared distance 50";
    plant.SetPositionRaw(0, 0, std::sqrt(200.0f));
    EXPECT_TRUE(Drawn(plant));
    EXPECT_NEAR(DrawnAlpha(), (480.0f - 200.0f) / 430.0f, 1e-4);
    plant.SetPositionRaw(0, 0, std::sqrt(490.0f));
    EXPECT_FALSE(Drawn(plant));
}

TEST_F(Fading, TheShortestObjectDistanceHidesPlainObjectsButNotWalls) {
    g_nObjectDistance = 16;
    g_MapAtt[8 * 16 + 8].fValue[2] = 200.0f;  // walls fade by the zone's view distance
    JObject plain;
    JObject wall;
    Place(plain, 30, 0, 0, std::sqrt(13000.0f));
    Place(wall, 2010, 0, 0, std::sqrt(13000.0f));
    Drawn(plain);
    Drawn(wall);
    Advance(1100);
    EXPECT_FALSE(Drawn(plain));
    EXPECT_TRUE(Drawn(wall));
}

TEST_F(Fading, TheReflectionPassNeedsADetailDistance) {
    JObject wall;
    JObject object;
    Place(wall, 3600, 0, 0, 20);
    Place(object, 2600, 0, 0, 20);
    g_nDetailDistance = 0;
    EXPECT_EQ(wall.RenderLarge(), 0);
    EXPECT_EQ(object.RenderLarge(), 0);
    g_nDetailDistance = 14;
    EXPECT_EQ(wall.RenderLarge(), 1);
    EXPECT_EQ(object.RenderLarge(), 1);
    JObject low;
    Place(low, 30, 0, 0, 20);
    EXPECT_EQ(low.RenderLarge(), 0) << "types below 2501 stay out of the reflection";
}

}  // namespace
}  // namespace world_test
