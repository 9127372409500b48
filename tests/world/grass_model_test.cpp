// Grass: the skin type, mesh and texture from the mesh-table name, the bending under the own
// character, and the fade and cut-off by the object distance.
#include <gtest/gtest.h>

#include <cmath>

#include "environment/jgrass.h"
#include "environment/terrain_settings.h"
#include "skin_fixture.h"
#include "world/jhuman.h"

namespace world_test {
namespace {

// Drives a single grass object through name parsing, FrameMove and Render, and reads the outcome
// from its fields and the recorded draw calls. Tuft prepares the skin description and mesh before
// Init, then sets the object at the origin, so own-character coordinates and camera distance are
// also offsets from the tuft. The object distance is a global, so it is saved and put back around
// each test.
class GrassTest : public SkinTest {
protected:
    void SetUp() override {
        StartSkins({{"texture\\gr01010101.jit", 0xFF00FF00}});
        saved_distance = g_nObjectDistance;
        g_nObjectDistance = 24;
        LookFrom({0, 2, -5}, {0, 0, 0});
    }
    void TearDown() override {
        // The own character is a local of the test body, gone by now, so the scene must drop its
        // pointer before the base teardown.
        scene.m_pMyHuman = nullptr;
        g_nObjectDistance = saved_distance;
        SkinTest::TearDown();
    }
    // A reacting tuft (skin type 130) with motions 0..5 at the origin.
    std::unique_ptr<JGrass> Tuft(const char* name = "Ani\\Grass\\G01..0101") {
        DescribeSkinKind({.index = 130, .name = "gr01", .frames = {10, 4, 4, 4, 4, 4}});
        WritePart("gr01010101.msh", test_support::SkinQuadSpec(1.0f, 0, 0, 0, 1));
        auto grass = std::make_unique<JGrass>(name);
        grass->m_nType = 7651;
        grass->Init();
        grass->SetAngleNow(0, 0, 0);
        grass->SetPosition(0, 0, 0);
        return grass;
    }
    int saved_distance = 0;
};

TEST_F(GrassTest, TheNameGivesSkinMeshAndTexture) {
    JGrass named("Ani\\Grass\\G03..0705");
    // G03 gives 132 just as G01 gives 130; the last four digits split into mesh 07 and texture 05.
    EXPECT_EQ(named.m_sSkinType, 132);
    EXPECT_EQ(named.m_sMeshNumber, 7);
    EXPECT_EQ(named.m_nTextureNumber, 5);
    for (const char* name : {"", "short"}) {
        JGrass plain(name);
        EXPECT_EQ(plain.m_sSkinType, 130) << name;
        EXPECT_EQ(plain.m_sMeshNumber, 1) << name;
        EXPECT_EQ(plain.m_nTextureNumber, 1) << name;
    }
}

TEST_F(GrassTest, TheOwnCharacterBendsTheTuftOnce) {
    auto grass = Tuft();
    ASSERT_NE(grass->m_pModel, nullptr);
    JHuman own;
    scene.m_pMyHuman = &own;
    struct Step {
        // The signs of x and z pick motions 1 to 4, nearness picks 5, and (3, 3) is out of reach.
        float x, z;
        int reaction;
    } steps[] = {{1.5f, -0.5f, 3}, {-1.5f, -0.5f, 4}, {-1.0f, 1.0f, 1}, {1.0f, 1.0f, 2},
                 {0.5f, 0.5f, 5},  {0.5f, 0.5f, 5},   {3.0f, 3.0f, 0}};
    for (const Step& s : steps) {
        own.m_fX = s.x;
        own.m_fZ = s.z;
        // Read before the clock moves 10 ms, so a restart would show as a different start time.
        const uint32_t started = grass->m_pModel->m_dwStartTime;
        SetTime(clock.m_nCurrentTime + 10);
        EXPECT_EQ(grass->FrameMove(), 1);
        EXPECT_EQ(grass->m_byReaction, s.reaction) << s.x << "," << s.z;
        if (s.reaction != 0) {
            EXPECT_EQ(grass->m_pModel->m_nMotion, s.reaction);
        }
        // Standing still does not restart the trodden motion.
        if (&s == &steps[5]) {
            EXPECT_EQ(grass->m_pModel->m_dwStartTime, started);
        }
    }

    // Another skin type never reacts.
    JGrass other("Ani\\Grass\\G02..0101");
    other.m_nType = 7652;
    other.Init();
    other.SetPosition(0, 0, 0);
    // Well inside the range that gave reaction 5 above, so only the skin type can keep it at 0.
    own.m_fX = own.m_fZ = 0.1f;
    other.FrameMove();
    EXPECT_EQ(other.m_byReaction, 0);
}

TEST_F(GrassTest, FadesAndStopsDrawingByTheObjectDistance) {
    auto grass = Tuft();
    struct Case {
        float d2;
        bool drawn;
    } cases[] = {{100, true}, {400, true}, {403.0f, true}, {404, false}, {0.05f, false}};
    for (const Case& c : cases) {
        LookFrom({0, 0, -std::sqrt(c.d2)}, {0, 0, 1});
        grass->FrameMove();
        recorder->ClearCalls();
        grass->Render();
        EXPECT_EQ(!Calls({Op::kDraw}).empty(), c.drawn) << c.d2;
        if (c.d2 > 50 && c.drawn) {
            // At 400 the alpha is 80 / 430, about 0.19; the cut-off between 403 and 404 comes
            // before it reaches zero.
            EXPECT_NEAR(grass->m_pModel->m_Material.Diffuse.a, (480 - c.d2) / 430, 1e-3) << c.d2;
        }
    }
}

}  // namespace
}  // namespace world_test
