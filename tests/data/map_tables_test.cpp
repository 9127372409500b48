/*
 * Writes small map and NPC position files, loads them through the BASE functions and checks the
 * answers drawn from the loaded tables. BASE_GetRegionAt answers with the region's own number,
 * such as 7, and 0 where no region holds the point. BASE_IsPointInRegion instead takes the
 * region's index in the file, and an index outside the table gives 0.
 */
#include "data/map_tables.h"

#include "data/map_attribute.h"
#include "data/table_readers.h"
#include "support/writers/map_writers.h"
#include "table_fixture.h"

namespace {

class MapTablesTest : public TableTest {};

TEST_F(MapTablesTest, RegionLookupEdgesAndOrder) {
    Write("UI/Map.bin", test_support::MapFile({
                            {100, 200, 300, 400, 7, "Harbour"},
                            {250, 350, 500, 600, 9, "Market"},  // overlaps region 0
                            {-50, -50, 0, 0, 120, "Depths"},
                        }));
    BASE_LoadMap();
    EXPECT_STREQ(g_szMapRegionName[1], "Market");
    const struct {
        int x, z;
        int region;
    } cases[] = {
        {100, 200, 7},                 // left and top edges are inside
        {299, 399, 7}, {300, 250, 0},  // the right edge is outside
        {150, 400, 0},                 // so is the bottom edge
        {260, 360, 7},                 // both hold it: the lower index wins
        {300, 399, 9}, {499, 599, 9}, {500, 599, 0}, {-50, -1, 120}, {0, -1, 0}, {5000, 5000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(BASE_GetRegionAt(c.x, c.z), c.region) << c.x << "," << c.z;

    EXPECT_EQ(BASE_IsPointInRegion(1, 260, 360), 1);
    // Index 1 is Market, which starts at 250,350. The point 100,200 lies in Harbour, so the answer
    // is 0 although the point has a region.
    EXPECT_EQ(BASE_IsPointInRegion(1, 100, 200), 0);
    for (int region : {-1, 64}) EXPECT_EQ(BASE_IsPointInRegion(region, 0, 0), 0) << region;
}

TEST_F(MapTablesTest, WithoutMapFileNoPointHasARegion) {
    Write("UI/Map.bin", test_support::MapFile({{0, 0, 4096, 4096, 3, "All"}}));
    BASE_LoadMap();
    // Proves that a region was loaded, so the 0 after the second load shows that a failed load
    // drops the old regions.
    ASSERT_EQ(BASE_GetRegionAt(10, 10), 3);
    std::remove((folder.Path() / "UI/Map.bin").c_str());
    BASE_LoadMap();
    EXPECT_EQ(BASE_GetRegionAt(10, 10), 0);
}

TEST_F(MapTablesTest, NpcCountOfZeroHidesTheEntries) {
    Write("UI/npcpos.bin", test_support::NpcPosFile(0, 5));
    EXPECT_EQ(BASE_LoadNpcPos("UI/npc.txt", "UI/npcpos.bin"), 1);
    EXPECT_EQ(g_nNpcPosCount, 0);
    Write("UI/npcpos.bin", test_support::NpcPosFile(3, 5));
    BASE_LoadNpcPos("UI/npc.txt", "UI/npcpos.bin");
    EXPECT_EQ(g_nNpcPosCount, 3);
    EXPECT_EQ(g_NpcPos[2].nX, 200);
}

}  // namespace
