// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of logout and the move to another server; the scene's AB layer inherits
// it, so each member keeps its name there.
struct ServerMoveState {
    // ---- logout and server move ----
    // The fishing game's times the exit cancels.
    DWORD m_dwFishSwingStart = 0;
    DWORD m_dwFishRecastWait = 0;
    DWORD m_dwFishGaugeFade = 0;
    // A skill waiting for its ground target: the skill and its hot-key slot (0 none).
    int32_t m_nGroundTargetSkill = 0;
    int32_t m_nGroundTargetSlot = 0;
    // The timed notice window and the end of its countdown in game seconds (0 none).
    SControl* m_pWnd19472 = nullptr;
    DWORD m_dwTimedWindowEnd = 0;
};
