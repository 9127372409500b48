// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of what the spawn and removal of characters keep; the scene's AB layer
// inherits it, so each member keeps its name there.
struct SpawnState {
    // ---- What the spawn and removal of characters keep and ask ----
    // The key of the vehicle the own character stands still on; 0 none.
    int32_t m_nStandingVehicleKey = 0;
    // The own character's facing in degrees as last spawned.
    int16_t m_sOwnFacing = 0;
    // 1: the next own spawn loads the zones around it.
    int32_t m_bWarpOnSpawn = 0;
    // Set by the first own spawn after entering the world, with the game time it came at.
    int32_t m_bOwnSpawned = 0;
    DWORD m_dwFirstSpawnTime = 0;
    // When the hourly reminder is due next (game time; 0 not aimed).
    DWORD m_dwHourlyReminderDue = 0;
    // The event stage (message 0x1073) and the flag of the stage.
    int8_t m_cEventStage = 0;
    int32_t m_bStageFlag = 0;
    // The cut-scene event flag cleared on leaving a region of code 100 or more.
    int32_t m_bRegionEventFlag = 0;
    // The two counters that show control 20803 and the pending region request (three values, -1
    // none). Entering an event region sets the zone event's music state (m_nEventMusicKind).
    int32_t m_nRegionCounters[2] = {};
    int32_t m_bRegionIndicatorFlag = 0;
    int32_t m_nRegionRequest[3] = {-1, -1, -1};
    // The party list shown as active.
    int32_t m_nActivePartyList = 0;
    // The arena gate request (1 open, 2 closed) and the characters gone in a battle, by id.
    int32_t m_nBattleGateRequest = 0;
    std::map<int32_t, DWORD> m_RecentlyGone;
    // Set when characters came into or left the view in a battle; the rosters take them in.
    uint8_t m_bBattleNewCharacters = 0;
    // The battle-entry state (0 none, 1 entered, 2 counting) and its countdown.
    int32_t m_nBattleEntryState = 0;
    int32_t m_nBattleSecondsLeft = 0;
    DWORD m_dwBattleCountdownEnd = 0;
    int32_t m_nBattleCounters[4] = {};
    // The result byte of the 180-second countdown panel (255: closed without a result).
    uint8_t m_byBattleCountdownResult = 0;
    // Where the minimap window stood before an event moved it away.
    int16_t m_sMinimapSavedPos[2] = {};
    // The own Pran's model kind.
    int32_t m_nPranModelKind = 0;
    // 0: the special object may take the camera.
    int32_t m_nSpecialCameraState = 0;
};
