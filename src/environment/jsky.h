// JSky: the world object that draws the sky (two domes and three turning layers) and keeps the
// render device's lights, fog and model ambient colour and the scene's sun and moon set to the
// environment of the zone the player is in. Walking across a zone edge cross-fades the two zones'
// environments over a time set by the walking speed; a teleport switches at once.
//
// Each scene that shows the world owns one; the application frame calls FrameMove and then Render
// each frame, before the sun, the moon and the world, and the water reflection draws it again
// through RenderReflection.
#pragma once

#include <cstdint>
#include <memory>

#include "environment/jsun_moon.h"
#include "platform/win/win_types.h"
#include "world/jobject.h"

class JGround;
class JMesh;
struct ZoneLight;

// The sky's object type; its dome model is the mesh list's entry of this type.
inline constexpr int kSkyType = 5211;
// A zone byte of a set that shows no zone.
inline constexpr int8_t kSkyNoZone = 100;

class JSky : public JObject {
public:
    // Both domes loaded from the type's model file (textures taken as effect textures), no set in
    // use, no forced zone.
    JSky();
    ~JSky() override;

    void ReloadMesh() override {}
    int Init() override { return 1; }
    // Follows the zone under the player and turns the layers; 0 without a loaded current terrain
    // tile, else 1.
    int FrameMove() override;
    // Domes and layers; 0 when a layer's model is missing, else 1.
    int Render() override;
    // The same for the water reflection.
    int RenderReflection();

    // Both sets off: the next frame shows the current zone at once.
    void StopTransition();
    // A set shows zone (x, z) alone, at full weight, and its environment is applied.
    void SetEnvironmentA(int x, int z);
    void SetEnvironmentB(int x, int z);
    // The steps of the zone tracking.
    void StartEnvironmentFade(DWORD dwNow, int x, int z);
    void UpdateEnvironmentFade(DWORD dwNow, int x, int z);
    void TrackZone(JGround* pTile);
    // The weighted mixes of the two sets' records.
    void BlendLights();
    void BlendFog();
    void BlendLayerColours();
    void BlendLayerColour3();
    void BlendSunSettings();
    void BlendMoonSettings();

    // The sky number of the zone under the player.
    int32_t m_nZoneTexture = 0;
    int32_t m_nTextureA = 0;
    int32_t m_nTextureB = 0;
    float m_fWeightA = 0;
    float m_fWeightB = 0;
    DWORD m_dwFadeEnd = 0;
    DWORD m_dwFadeStart = 0;
    int32_t m_bFading = 0;
    int32_t m_bSetA = 0;
    int32_t m_bSetB = 0;
    // Radians; the layers turn once in 12,560 seconds.
    float m_fLayerAngle = 0;
    DWORD m_dwFadeDuration = 0;
    // With x 1 or more the sky always shows this zone (the login backdrop).
    int32_t m_nForcedZoneX = 0;
    int32_t m_nForcedZoneZ = 0;
    // The current layer colours 1..3, r, g, b, a.
    float m_fLayerColour[3][4] = {};
    std::unique_ptr<JMesh> m_pDomeA;
    std::unique_ptr<JMesh> m_pDomeB;
    int8_t m_cZoneAX = kSkyNoZone;
    int8_t m_cZoneAZ = kSkyNoZone;
    int8_t m_cZoneBX = kSkyNoZone;
    int8_t m_cZoneBZ = kSkyNoZone;

private:
    // Render's body; the reflection brightens the domes over a few zones and needs no camera.
    int DrawSky(bool bReflection);
    // Set A when `first`, else set B: shows (x, z) at full weight and applies its record.
    void ApplySet(bool first, int x, int z);
    // The fog, lights and ambient of one record, unblended (a fade's end).
    void ApplyBaseEnvironment(const ZoneLight& light);
    // One dome with its weight; false when its shader could not be selected.
    void DrawDome(JMesh* pDome, int nTexture, float fWeight, float fShade, int nOffset);
};
