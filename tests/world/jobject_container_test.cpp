// Map object blocks: reading the map object file and its water file, the classes and lists the
// records go to with their limits, the checksum failure, the quads the update chooses, and the
// passes that draw them.
#include <gtest/gtest.h>

#include <cstring>

#include "effect/effect_manager.h"
#include "environment/jgrass.h"
#include "environment/jwater.h"
#include "support/writers/map_object_writers.h"
#include "support/writers/static_mesh_writers.h"
#include "world/jobject_container.h"
#include "world/jtree.h"
#include "world_fixture.h"

namespace world_test {
namespace {

using test_support::MapObjectSpec;

// Composite record 2198 (type 13499) and particle record 0 (type 13501) are in use.
// Composite record 2198 and particle record 0 in use.
struct TwoEffects : EffectManager {
    // A nonzero period or cycle marks a record as in use. Types 13500 and 17001 in the class test
    // get nothing here and so make no carrier.
    TwoEffects() {
        m_pTables->ContainEffect[2198].dwPeriod = 1000;
        m_pTables->PartEffect[0].dwCycle = 1000;
    }
};

// Fixture for the block tests. Load writes an object file, lists its checksum and hands the new
// block to the scene; the tests then read the block's lists. A block spans 256 units and is cut
// into 4 x 4 quads of 64, indexed as column + 4 * row.
class Blocks : public ObjectTest {
protected:
    void SetUp() override {
        Start({});
        // Grass and plants are loaded only with an object distance above 0 and enough processors,
        // so both are set here; the grass test takes them away one at a time. The 24 below shows
        // up squared as the plants' view distance.
        g_Options.ObjectDistance = 1;
        g_nObjectDistance = 24;
        manager->m_nProcessorCount = 4;
        scene.m_nZoneX = 8;
        scene.m_nZoneZ = 8;
    }
    // A block loaded from the objects as zone (8, 8)'s file, listed with its own checksum; the
    // path buffer as Load leaves it goes to `path`.
    JObjectContainer* Load(const std::vector<MapObjectSpec>& objects, int* result, size_t trailing = 0) {
        folder.Write("Env/Z010808.dat", test_support::MapObjectFile(8, 8, objects, trailing));
        // Comes after the write, because the checksum must be that of the new bytes; with a stale
        // one Load returns -2.
        ListChecksums();
        auto* block = new JObjectContainer(nullptr);
        // The scene owns the block in this slot, so the previous one is freed here and pointers
        // from an earlier call no longer hold. A test that deletes its block itself must also set
        // the slot to null, or the block would be deleted twice.
        delete scene.m_pObjectContainer[1][1];
        scene.m_pObjectContainer[1][1] = block;
        // Filled anew on each call, because Load may leave the water file's name in the buffer.
        std::snprintf(path, sizeof path, "Env\\Z010808.dat");
        *result = block->Load(path, sizeof path);
        return block;
    }
    void TearDown() override {
        // A global shared by the tests in the same process, so it is put back before the next one
        // runs.
        g_nObjectDistance = 20;
        ObjectTest::TearDown();
    }
    // The default position 10, 10 falls in quad 0. For x 70 and z 130 the column is 1 and the row
    // 2, which is quad 9.
    static MapObjectSpec At(int type, float x = 10, float z = 10) { return {.type = type, .x = x, .z = z}; }
    size_t QuadObjects(const JObjectContainer& block) {
        size_t n = 0;
        for (const PlacedList& list : block.m_QuadObjects) n += list.Count();
        return n;
    }

    char path[128] = {};
};

TEST_F(Blocks, RecordsFollowTheFileLengthAndShortFilesAreEmpty) {
    int result = 0;
    // The file is 2 bytes of header, one record of 40 and 39 trailing bytes. 79 / 40 rounds down
    // to 1, so one more byte would have made a second record.
    JObjectContainer* block = Load({At(30)}, &result, 39);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(block->m_nRecordCount, 1) << "81 bytes hold one record";
    EXPECT_EQ(block->m_bLoaded.load(), 1);
    EXPECT_EQ(block->m_bLoading.load(), 0);
    EXPECT_EQ(block->m_cBlockX, 8);
    // Quads are counted across the whole map, four to a block: 8 * 4 = 32.
    EXPECT_EQ(block->m_sQuadZ0, 32);
    EXPECT_EQ(QuadObjects(*block), 1u);

    block = Load({}, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(block->m_nRecordCount, 0) << "2 bytes hold none";

    folder.Write("Env/Z010808.dat", std::vector<uint8_t>{8});
    ListChecksums();
    std::snprintf(path, sizeof path, "Env\\Z010808.dat");
    // Kept out of the scene, so the local variable alone owns it. The same block serves both
    // failing loads, and the loading flag must be clear again after the first.
    JObjectContainer one(nullptr);
    EXPECT_EQ(one.Load(path, sizeof path), -1) << "1 byte counts as empty";
    EXPECT_EQ(one.m_bLoading.load(), 0);
    std::snprintf(path, sizeof path, "Env\\Z010809.dat");
    EXPECT_EQ(one.Load(path, sizeof path), -1) << "missing";
}

TEST_F(Blocks, TypeIdsPickTheClassAndTheList) {
    // Made before Load and kept to the end of the test, because the tables in it decide which
    // effect records become carriers.
    auto effects = std::make_unique<TwoEffects>();
    int result = 0;
    JObjectContainer* block = Load(
        {At(8000), At(13500), At(17001), At(5210), At(4950), At(13499), At(13501), At(9501),
         At(7801, 70, 130), At(1200), At(2001), At(7420), At(7510), At(7660), At(7720), At(5202), At(5204)},
        &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(block->m_EffectCarriers.Count(), 2u) << "only records in use make carriers";
    EXPECT_EQ(block->m_EffectCarriers[0]->m_nType, 13499);
    EXPECT_EQ(block->m_EffectCarriers[1]->m_nType, 13501);
    EXPECT_EQ(block->m_FarObjects.Count(), 1u);
    ASSERT_EQ(block->m_Walls.Count(), 1u);
    EXPECT_EQ(block->m_Walls[0]->m_nId, 0);
    // Squared, as the field's other uses are: 256 * 256.
    EXPECT_EQ(block->m_Walls[0]->m_fViewDistSq, 65536.0f);

    // The sound emitter: quad (1, 2), sound 7801 - 6300.
    ASSERT_EQ(block->m_QuadObjects[1 + 4 * 2].Count(), 1u);
    EXPECT_EQ(block->m_QuadObjects[1 + 4 * 2][0]->m_sSoundId, 1501);

    ASSERT_EQ(block->m_SpecialObjects[0].Count(), 1u);
    const JObject* special = block->m_SpecialObjects[0][0];
    EXPECT_EQ(special->m_sExtra1, 1000);
    EXPECT_EQ(special->m_cBlockX, 0) << "special objects keep block 0, 0";

    ASSERT_EQ(block->m_QuadTrees[0].Count(), 1u);
    const JObject* tree = block->m_QuadTrees[0][0];
    // The lists hold base pointers, so the cast is what proves which class the loader created for
    // the type id.
    EXPECT_NE(dynamic_cast<const JTree*>(tree), nullptr);
    EXPECT_EQ(tree->m_sTreeIndex, 0);
    EXPECT_EQ(tree->m_cQuadX, 0);
    ASSERT_EQ(block->m_QuadGrass[0].Count(), 1u);
    EXPECT_NE(dynamic_cast<const JGrass*>(block->m_QuadGrass[0][0]), nullptr);
    ASSERT_EQ(block->m_QuadPlants[0].Count(), 1u);
    EXPECT_EQ(block->m_QuadPlants[0][0]->m_fViewDistSq, 24.0f * 24.0f);
    ASSERT_EQ(block->m_AnimatedWaters.Count(), 1u);
    EXPECT_EQ(static_cast<const JWater2*>(block->m_AnimatedWaters[0])->m_nKind, 1);
    // Shows that none of the other records in the file also landed in the plain quad lists.
    EXPECT_EQ(QuadObjects(*block), 1u) << "the emitter only";
}

TEST_F(Blocks, GrassWaitsForTwoProcessorsAndAnObjectDistance) {
    // Each pair fails one of the two conditions and meets the other, so neither is enough by
    // itself.
    for (const auto& [processors, distance] : {std::pair{1, 1}, std::pair{4, 0}}) {
        manager->m_nProcessorCount = processors;
        g_Options.ObjectDistance = distance;
        int result = 0;
        JObjectContainer* block = Load({At(7660), At(7720)}, &result);
        ASSERT_EQ(result, 1);
        EXPECT_EQ(block->m_QuadGrass[0].Count() + block->m_QuadPlants[0].Count(), 0u)
            << processors << distance;
        delete block;
        // Without this the next Load would delete the same block again.
        scene.m_pObjectContainer[1][1] = nullptr;
    }
}

TEST_F(Blocks, FullListsDropWhatComesAfterAndLoadingGoesOn) {
    // The counts are one above what each list keeps: 99 animated waters, 999 objects in a quad and
    // 64 far objects. The last record, at x 100, goes to quad 1, which still has room.
    std::vector<MapObjectSpec> objects(100, At(5203));
    objects.insert(objects.end(), 1000, At(30));
    objects.insert(objects.end(), 65, At(1100));
    objects.push_back(At(30, 100, 10));
    int result = 0;
    JObjectContainer* block = Load(objects, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(block->m_AnimatedWaters.Count(), 99u);
    EXPECT_EQ(block->m_QuadObjects[0].Count(), 999u);
    EXPECT_EQ(block->m_FarObjects.Count(), 64u) << "the 65th is deleted";
    EXPECT_EQ(block->m_QuadObjects[1].Count(), 1u) << "later records still load";
}

TEST_F(Blocks, AChecksumFailureClosesTheClientAndKeepsThePath) {
    int result = 0;
    Load({At(30)}, &result);
    // Changes the file after its checksum was listed and does not list it again, so the bytes on
    // disk no longer match.
    folder.Write("Env/Z010808.dat", test_support::MapObjectFile(8, 8, {At(31)}));
    JObjectContainer block(nullptr);
    std::snprintf(path, sizeof path, "Env\\Z010808.dat");
    // Takes earlier messages off the queue first, so that a WM_CLOSE found below comes from this
    // load.
    TakePosted();
    // A failed checksum has its own result, -2, apart from the -1 of an empty or missing file.
    EXPECT_EQ(block.Load(path, sizeof path), -2);
    EXPECT_EQ(block.m_bLoadError, 1);
    EXPECT_EQ(block.m_bLoaded.load(), 0);
    EXPECT_EQ(QuadObjects(block), 0u);
    EXPECT_STREQ(path, "Env\\Z010808.dat");
    ASSERT_EQ(notices.Shown().size(), 1u);
    EXPECT_EQ(notices.Shown()[0].duration, 3000);
    MSG msg{};
    bool closed = false;
    // Reads the queue to its end; once the close message is seen, closed stays true whatever
    // follows.
    while (platform::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        closed = closed || (msg.message == WM_CLOSE && msg.wParam == 0 && msg.lParam == 0);
    EXPECT_TRUE(closed);
}

TEST_F(Blocks, TheWaterFileGivesItsPairsToTheAnimatedWaters) {
    folder.Write("Env/z010808.scl", test_support::WaterScaleFile({{2, 3}, {4, 5}}, 7));
    int result = 0;
    JObjectContainer* block = Load({At(5202), At(5203), At(5203)}, &result);
    ASSERT_EQ(result, 1);
    EXPECT_STREQ(path, "Env\\z010808.scl");
    ASSERT_EQ(block->m_AnimatedWaters.Count(), 3u);
    const auto* first = static_cast<const JWater2*>(block->m_AnimatedWaters[0]);
    const auto* second = static_cast<const JWater2*>(block->m_AnimatedWaters[1]);
    const auto* third = static_cast<const JWater2*>(block->m_AnimatedWaters[2]);
    // Pairs are handed out in the order of the waters: the first takes 2, 3 and the second 4, 5.
    // The third finds no pair left and keeps a scale of 1.
    EXPECT_EQ(first->m_fTexScaleU, 2.0f);
    EXPECT_EQ(second->m_fTexScaleV, 5.0f);
    EXPECT_EQ(third->m_fTexScaleU, 1.0f) << "the count says 7 but the file holds 2 pairs";
    EXPECT_EQ(first->m_nZoneX, 8);
}

TEST_F(Blocks, ReflectingWatersTakeFreeSlotsAndLeaveThemWithTheirBlock) {
    g_Options.Reflection = 1;
    std::vector<MapObjectSpec> objects(
        25, MapObjectSpec{.type = 5208, .x = 20, .z = 20, .height = 3, .scale = 2, .size_z = 0.25f});
    int result = 0;
    JObjectContainer* block = Load(objects, &result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(block->m_Walls.Count(), 24u) << "with every slot taken the 25th is not made";
    ASSERT_NE(scene.m_pWaterList[23], nullptr);
    const JWater& water = *scene.m_pWaterList[0];
    EXPECT_EQ(water.m_nSlot, 0);
    EXPECT_EQ(water.m_fSizeX, 10.0f) << "size 2 x 4 = 8, plus 2";
    EXPECT_EQ(water.m_fSizeZ, 6.0f);
    EXPECT_EQ(water.m_fRecordSizeX, 2.0f);
    // World position: zone 8 starts at 8 * 256 = 2048, and the record's x of 20 is added to it.
    EXPECT_FLOAT_EQ(water.m_fX, 8 * 256 + 20);
    ASSERT_NE(scene.m_pWaterRenderer, nullptr);
    EXPECT_EQ(scene.m_pWaterRenderer->m_fHeight, 3.0f);
    delete block;
    scene.m_pObjectContainer[1][1] = nullptr;
    for (JWater* slot : scene.m_pWaterList) EXPECT_EQ(slot, nullptr) << "deleted waters clear their slots";
}

TEST_F(Blocks, TheUpdateChoosesQuadsByDistanceAndHeading) {
    int result = 0;
    // A tree in every column of row 0; the viewer stands at quad (34, 32), two right of column 0.
    JObjectContainer* block = Load({At(7510, 10, 10), At(7510, 70, 10), At(7510, 130, 10), At(7510, 190, 10),
                                    At(30, 10, 10), At(30, 250, 250), At(7720, 130, 10)},
                                   &result);
    ASSERT_EQ(result, 1);
    JCamera& camera = Camera();
    // The camera's cell uses map-wide quad numbers. This block starts at 32, so 34 is its column
    // 2, and the eye is put in the middle of that quad.
    camera.m_sCellX = 34;
    camera.m_sCellZ = 32;
    camera.m_nHeading = 0;
    camera.m_vEye = {34 * 64 + 32, 0, 32 * 64 + 32};
    EXPECT_EQ(block->FrameMove(), 1);
    EXPECT_EQ(block->m_byTreeQuad[0], 0) << "two columns behind a viewer looking along +x";
    EXPECT_EQ(block->m_byTreeQuad[1], 1);
    EXPECT_EQ(block->m_byObjectQuad[0], 1) << "not near but listing objects";
    // The object at 250, 250 lies in column 3 and row 3, so its quad is 3 + 4 * 3 = 15.
    EXPECT_EQ(block->m_byObjectQuad[15], 1);
    EXPECT_EQ(block->m_byGrassQuad[2], 1) << "the viewer's own quad is nearer";
    EXPECT_EQ(block->m_byGrassQuad[0], 0);
    // The opposite heading to 0. Nothing else changes before the next update, so the different
    // result for column 0 comes from the heading alone.
    camera.m_nHeading = 4;
    block->FrameMove();
    EXPECT_EQ(block->m_byTreeQuad[0], 1) << "looking back toward it";

    // A loading block is left alone.
    block->m_bLoading.store(1);
    // 7 is neither of the values 0 and 1 seen above, so finding it again proves that the update
    // wrote nothing.
    block->m_byTreeQuad[0] = 7;
    block->FrameMove();
    EXPECT_EQ(block->m_byTreeQuad[0], 7);
}

}  // namespace
}  // namespace world_test
