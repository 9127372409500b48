// Static meshes on the OpenGL device (Mesa): a textured MS2 quad through draw mode 1's shader, and
// the sample zone's map object block drawing its coloured quad.
#include <gtest/gtest.h>

#include "base/deploy_settings.h"
#include "data/zone_checksum.h"
#include "support/process.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/static_mesh_writers.h"
#include "world/jobject.h"
#include "world_fixture.h"

namespace world_test {
namespace {

using test_support::ColorNear;

// Draws real frames on the OpenGL device and judges them by two pixels: the centre must show the
// object's colour and the corner the clear colour. One test draws a mesh file directly; the other
// loads a whole map block from generated sample data and runs its move and render steps.
constexpr D3DCOLOR kClear = 0xFF203040;

class StaticMeshGl : public ObjectGlTest {
protected:
    StaticMeshGl() : ObjectGlTest(kClear) {}
};

TEST_F(StaticMeshGl, AWidenedQuadDrawsItsTextureWhereItStands) {
    StartObjects(device_, kWidth, kHeight, {{"texture\\quad.jit", 0xFFFF0000}});
    folder.Write("Objects/Quad.ms2", test_support::Ms2MeshFile(test_support::Ms2QuadSpec(1.0f)));
    JMesh mesh;
    ASSERT_EQ(mesh.LoadMS2("Objects\\Quad.ms2", 0), 1);
    ASSERT_EQ(mesh.m_nDrawMode, 1);
    LookFrom({0, 0, -3}, {0, 0, 0});
    D3DMATERIAL9 material{};
    // A white material keeps the texture's own red, which the centre pixel is compared with.
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    material.Emissive = {1, 1, 1, 1};
    int result = 0;
    Frame([&] { result = mesh.Draw(1, material, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, -1, 0, 0, 0); });
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), 0xFFFF0000, 8));
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kClear, 2));
}

TEST_F(StaticMeshGl, TheSampleZonesBlockShowsItsQuad) {
    // Writes the sample data that the later loading steps depend on, so it has to run before them.
    ASSERT_EQ(test_support::RunProgram(VEYL_SAMPLE_DATA_EXE, {folder.Path().string()}, folder.Path()), 0);
    StartObjects(device_, kWidth, kHeight, {}, {}, false);
    ASSERT_TRUE(LoadDeploySettings());
    ASSERT_EQ(BASE_ReadCheckSumTable(), 1);
    StartMeshes({});
    g_Options.ObjectDistance = 1;
    manager->m_nProcessorCount = 4;
    scene.m_nZoneX = 8;
    scene.m_nZoneZ = 8;

    auto* block = new JObjectContainer(nullptr);
    scene.m_pObjectContainer[1][1] = block;
    char path[64] = "Env\\Z010808.dat";
    ASSERT_EQ(block->Load(path, sizeof path), 1);
    EXPECT_EQ(block->m_Walls.Count(), 2u) << "the wall and the reflecting water";
    size_t plants = 0;
    // Plants are spread over several lists; the sum tells that exactly one exists, whichever list
    // holds it.
    for (const PlacedList& list : block->m_QuadPlants) plants += list.Count();
    EXPECT_EQ(plants, 1u);

    const float y = test_support::SampleQuadHeight();
    LookFrom({test_support::kSampleQuadX, y, test_support::kSampleQuadZ - 6},
             {test_support::kSampleQuadX, y, test_support::kSampleQuadZ});
    // Met inside its fade distance, the quad fades in over a second.
    for (int frame = 0; frame < 3; ++frame) {
        Frame([&] {
            block->FrameMove();
            block->Render();
        });
        // Frames render at 0, 600 and 1200 ms, so the third is past the one-second fade and shows
        // the full colour. The clock is updated after the tick moves, or the next frame would see
        // no time pass.
        tick.Advance(600);
        clock.Update();
    }
    EXPECT_TRUE(ColorNear(Pixel(kWidth / 2, kHeight / 2), test_support::kSampleQuadColour, 8));
    EXPECT_TRUE(ColorNear(Pixel(1, 1), kClear, 2));
}

}  // namespace
}  // namespace world_test
