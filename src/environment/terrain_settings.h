// Process-wide terrain settings: the view distances and tile detail that the options choose, and
// the per-zone light table that the zone files fill.
#pragma once

#include <cstddef>
#include <cstdint>

// Distances in tiles read by the terrain and object drawing; SetTerrainDetail sets them.
extern int g_nDetailDistance;
extern int g_nFarDistance;
extern int g_nObjectDistance;

// The terrain's vertex format: position, colour and four texture-coordinate sets on a device with
// pixel shaders, else two sets. Every scene constructor chooses it.
inline constexpr uint32_t kTerrainFvfFourSets = 1090;
inline constexpr uint32_t kTerrainFvfTwoSets = 578;
extern uint32_t g_dwTerrainFVF;

// Applies "[FieldDistance]", "[ObjectDistance]" and "[Tile]" of the options: the detail and far
// distances, the object distance and the tile texture detail (2 large, 1 medium, else small).
void SetTerrainDetail();

// The light of one zone. A record is unset while fog colour, sky number and weather hold their
// reset values; the first zone file read for the coordinate fills it for the rest of the run.
struct ZoneLight {
    uint32_t dwFogColor;
    int16_t sSky;
    uint8_t byWeather;
    float fFogStart;
    float fFogEnd;
    uint32_t dwLight0Color;
    uint32_t dwLight1Color;
    float fZoneColor[4];
    uint32_t dwSkyColor[3];
    uint32_t dwSunColor[2];
    uint32_t dwMoonColor[2];
    float fSunValue[2];
    float fMoonValue[2];
};

static_assert(sizeof(ZoneLight) == 84);
static_assert(offsetof(ZoneLight, fZoneColor) == 24);

inline constexpr int kZoneLightCount = 16 * 16;

// Indexed by zone x * 16 + zone z; the map number takes no part.
extern ZoneLight g_ZoneLights[kZoneLightCount];

// Writes the reset values into every record; done once, when the application starts.
void ResetZoneLightTable();
bool IsZoneLightUnset(const ZoneLight& light);
