#include "environment/terrain_settings.h"

#include <gtest/gtest.h>

#include "base/options.h"
#include "render/texture_manager.h"

namespace {

class TerrainSettings : public ::testing::Test {
protected:
    void SetUp() override { saved_ = g_Options; }
    void TearDown() override {
        g_Options = saved_;
        g_nDetailDistance = 20;
        g_nFarDistance = 90;
        g_nObjectDistance = 20;
        g_nTerrainDetail = 0;
    }
    GameOptions saved_;
};

}  // namespace

TEST_F(TerrainSettings, DistancesAndTileDetailFollowTheOptions) {
    struct Case {
        int field, object, tile;
        int detail, far, object_distance;
    };
    // A field distance of 4 or more leaves the two distances as they were (here 1, 2).
    const Case cases[] = {
        {-3, 0, 0, 0, 50, 16},   {0, 1, 1, 14, 60, 24},  {1, 2, 2, 22, 85, 32},
        {2, -1, 3, 30, 100, 32}, {3, 7, 1, 35, 130, 32}, {4, 0, 2, 35, 130, 16},
    };
    // The order of the rows matters: the last one expects 35 and 130 because the row before left
    // them. Object distances 0 and 1 give 16 and 24, the others here, -1 included, 32.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        g_Options.FieldDistance = c.field;
        g_Options.ObjectDistance = c.object;
        g_Options.Tile = c.tile;
        SetTerrainDetail();
        EXPECT_EQ(g_nDetailDistance, c.detail);
        EXPECT_EQ(g_nFarDistance, c.far);
        EXPECT_EQ(g_nObjectDistance, c.object_distance);
        EXPECT_EQ(g_nTerrainDetail, c.tile);
    }
}

TEST(ZoneLightTable, EveryRecordIsResetAndCountsAsUnset) {
    g_ZoneLights[17].dwFogColor = 0x12345678;
    g_ZoneLights[255].byWeather = 2;
    ResetZoneLightTable();
    for (const ZoneLight& light : g_ZoneLights) {
        EXPECT_TRUE(IsZoneLightUnset(light));
        EXPECT_EQ(light.fFogStart, 60.0f);
        EXPECT_EQ(light.fFogEnd, 256.0f);
        EXPECT_EQ(light.fZoneColor[0], 0.5f);
        EXPECT_EQ(light.fZoneColor[3], 1.0f);
        EXPECT_EQ(light.dwSkyColor[2], 0xFF808080u);
        EXPECT_EQ(light.fMoonValue[0], 100.0f);
        EXPECT_EQ(light.fSunValue[1], 1.0f);
    }
    g_ZoneLights[3].sSky = 1;
    EXPECT_FALSE(IsZoneLightUnset(g_ZoneLights[3]));
    ResetZoneLightTable();
}
