#include "environment/terrain_settings.h"

#include "base/options.h"
#include "render/texture_manager.h"

int g_nDetailDistance = 20;
int g_nFarDistance = 90;
int g_nObjectDistance = 20;
uint32_t g_dwTerrainFVF = kTerrainFvfTwoSets;

ZoneLight g_ZoneLights[kZoneLightCount] = {};

namespace {

constexpr uint32_t kUnsetFogColor = 0xFFFFFFFF;

}  // namespace

void SetTerrainDetail() {
    struct Distances {
        int detail;
        int far;
    };
    static constexpr Distances kByFieldDistance[] = {{14, 60}, {22, 85}, {30, 100}, {35, 130}};
    const int field = g_Options.FieldDistance;
    // Levels 0 to 3 index the table, so 2 gives 30 and 100. A level of 4 or more leaves both
    // distances as they were.
    if (field < 0) {
        g_nDetailDistance = 0;
        g_nFarDistance = 50;
    } else if (field < 4) {
        g_nDetailDistance = kByFieldDistance[field].detail;
        g_nFarDistance = kByFieldDistance[field].far;
    }
    switch (g_Options.ObjectDistance) {
        case 0:
            g_nObjectDistance = 16;
            break;
        case 1:
            g_nObjectDistance = 24;
            break;
        default:
            g_nObjectDistance = 32;
            break;
    }
    g_nTerrainDetail = g_Options.Tile;
}

void ResetZoneLightTable() {
    for (ZoneLight& light : g_ZoneLights) {
        light.dwFogColor = kUnsetFogColor;
        light.sSky = 0;
        light.byWeather = 0;
        light.fFogStart = 60.0f;
        light.fFogEnd = 256.0f;
        light.dwLight0Color = 0xFFFFFFFF;
        light.dwLight1Color = 0xFFFFFFFF;
        light.fZoneColor[0] = light.fZoneColor[1] = light.fZoneColor[2] = 0.5f;
        light.fZoneColor[3] = 1.0f;
        for (uint32_t& c : light.dwSkyColor) c = 0xFF808080;
        for (uint32_t& c : light.dwSunColor) c = 0xFF808080;
        for (uint32_t& c : light.dwMoonColor) c = 0xFF808080;
        light.fSunValue[0] = light.fMoonValue[0] = 100.0f;
        light.fSunValue[1] = light.fMoonValue[1] = 1.0f;
    }
}

// Looks at these three fields alone: a record with just its fog range changed still reads as
// unset.
bool IsZoneLightUnset(const ZoneLight& light) {
    return light.dwFogColor == kUnsetFogColor && light.sSky == 0 && light.byWeather == 0;
}
