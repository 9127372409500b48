// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the staged events, the step track and the server cut-scene; the
// scene's AB layer inherits it, so each member keeps its name there.
struct EventStageState {
    // ---- message handlers of this layer, by area ----
    // The staged event's counter (total and current), the step track's icon table (the marker
    // icons effect 1 shows over the character) and the two bytes of the server's cut-scene: running,
    // and whether it was started (1) or waits for its actor (2, in m_cEventSceneState).
    struct StepTrackIcon {
        uint8_t bySize;
        int16_t sImage;
        uint8_t byIndex;
        uint8_t byHeight;
    };
    int16_t m_sEventCountTotal = 0;
    int16_t m_sEventCount = 0;
    StepTrackIcon m_StepTrackIcons[16] = {};
    uint8_t m_bCutSceneRunning = 0;
    // The effect ids of each special stance the party effect start removes from the own character.
    static constexpr int kStanceEffectCount = 5;
};
