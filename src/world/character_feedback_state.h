// State of the in-game scene that the characters read: plain members with their defaults.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

// The in-game scene's state of what the characters' relations, update and hit feedback read; the
// scene's AB layer inherits it (through WorldFieldState), so each member keeps its name there.
struct CharacterFeedbackState {
    // ---- What the characters' relations, update and hit feedback read and ask ----
    // The battle mode and the second battle byte; negative while no battle runs.
    int8_t m_cBattleMode = -1;
    int8_t m_cBattleMode2 = -1;
    // Zone kinds 0..5 and 7..9 protect players.
    int32_t m_nZoneKind = -1;
    int32_t m_nDuelOpponent = -1;
    // 1 once the duel countdown has run out.
    int32_t m_bDuelFighting = 0;
    // The own relation value, compared with the characters' relation flags.
    uint8_t m_byOwnRelation = 0;
    // The own character's active buff ids.
    int16_t m_ActiveBuffs[60] = {};
    // 0: heights of a move between start and target that differ much are climbed slowly.
    int32_t m_nWorldState = 1;
    // Boats (move mode 24) in boat mode 4.
    int32_t m_nBoatMode = 0;
    int32_t m_bArrivalPending = 0;
    // The far-character cleanup: its time stamp (0 none) and the flag set when it removed one.
    DWORD m_dwFarCleanupTime = 0;
    int32_t m_bFarCleanup = 0;
    int32_t m_bPickBlocked = 0;
    int32_t m_bHuntingOn = 0;
    int32_t m_bHalfAlpha = 0;
    // The own character's position relative to the vehicle it stands on.
    float m_fVehicleLocalX = 0;
    float m_fVehicleLocalZ = 0;
    // The target panel's hit-point bar (0..200) and the hit-point orb (0..127).
    int32_t m_nTargetBar = 0;
    int32_t m_nHpOrb = 0;
};
