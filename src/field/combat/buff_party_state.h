// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the buff records, hot-key slots, party table and titles from the
// server; the scene's AB layer inherits it, so each member keeps its name there.
struct BuffPartyState {
    // ---- buff records, hot-key slots, party table and titles from the server ----
    // The party table and its member values are WorldFieldState's.
    // The last party invitation's inviter (0 none).
    int32_t m_nPartyInviterId = 0;
    // The own buffs' icon bar: the buff record's entries (0..59) in the order the icons show them.
    int8_t m_BuffDisplayOrder[60] = {};
    // When the own buff of ability 250 (m_wCancelBuffId) began; 0 none.
    DWORD m_dwCancelBuffStart = 0;
    // When the pending cancellation step last looked (game time); 0 never.
    DWORD m_dwCancelBuffStep = 0;
    // The own attack speed the buffs of ability 338 give (1.0 without one).
    float m_fBuffAttackSpeed = 1.0f;
    // The last title gained (-1 none), and when the own character last appeared or was placed by
    // the server (title notices wait 3000 ms after it).
    int16_t m_sLastTitle = -1;
    DWORD m_dwArrivalTime = 0;
};
