// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the ping and entering the world; the scene's AB layer inherits it,
// so each member keeps its name there.
struct FieldCoreState {
    // ---- in-game message dispatch ----
    // The game time the ping was sent at; 0 while none is outstanding.
    DWORD m_dwPingSendTime = 0;

    // ---- entering the world ----
    int32_t m_nTitlePoints[3] = {};
};
