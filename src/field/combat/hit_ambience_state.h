// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of hit damage, projectiles, paths and ambience; the scene's AB layer
// inherits it, so each member keeps its name there.
struct HitAmbienceState {
    // ---- hit damage, projectiles, paths and ambience ----
    DWORD m_dwShakeTimes[kShakeTimeCount] = {};
    uint8_t m_DelayedResults[kDelayedResultCount][kDelayedResultSize] = {};
    ProjectileEntry m_Projectiles[kProjectileCount] = {};
    // The Devir spots: place (x, z), running effect handles (-1 none), state (1 active) and the
    // effect definition shown.
    float m_DevirSpotPos[kDevirSpotCount][2] = {};
    int32_t m_DevirSpotEffects[kDevirSpotCount][kDevirSpotHandles] = {
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    int32_t m_nDevirSpotState[kDevirSpotCount] = {};
    int32_t m_nDevirSpotEffectId[kDevirSpotCount] = {};
    // The looping ambient sound of the ground tile (0 none) and the channel it plays on.
    int32_t m_nAmbientSound = 0;
    int32_t m_nAmbientChannel = 0;
};
