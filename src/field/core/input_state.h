// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of keyboard, mouse and command input, control-event routing and
// keyboard steering; the scene's AB layer inherits it, so each member keeps its name there.
struct InputState {
    // ---- keyboard, mouse and command input, control-event routing, keyboard steering ----
    // The movement keys' state as the steering step saw it last: first side-step, forward, second
    // side-step, backward.
    int32_t m_bKeyTurning = 0;
    int32_t m_nKeyMoving = 0;
    float m_fKeyMoveAngle = 0;
    float m_fLeanFrom = 0;
    float m_fLeanTo = 0;
    DWORD m_dwLeanStart = 0;
    uint8_t m_cKeyState[4] = {};
    // When the own character appeared, and the last move order the server gave it; steering waits
    // after both.
    DWORD m_dwAppearTime = 0;
    DWORD m_dwServerMoveOrderTime = 0;
    // Set while the repair set (window 8449 with the repair window) is open; keys do not steer.
    int32_t m_bRepairMode = 0;
    uint8_t m_bPromptWait = 0;
    // Ability 71 of the own buffs: no movement from keys.
    int32_t m_bMoveLockBuff = 0;
    // Set from an accepted entry invitation until the server ends the wait; commands but Esc are
    // ignored meanwhile.
    uint8_t m_bEntryWait = 0;
    // Set while the match entry window is open for an answer.
    uint8_t m_bEntryOpen = 0;
    // The movement controller's two pending stops.
    int32_t m_bStopPending = 0;
    int32_t m_bCastStopPending = 0;
    // The fishing game's bait (the swing, re-cast wait and gauge fade are kept with the exit's).
    int32_t m_nFishBaitItem = 0;
    // The last cursor position of a mouse event a control took.
    int32_t m_nCursorX = 0;
    int32_t m_nCursorY = 0;
    // The pending entry of pop-up 14161 (-1 none).
    int16_t m_sPopup14161Entry = -1;
    // The purpose of the channel list and of the server move after it; the land code of the own
    // position.
    int32_t m_nMovePurpose = 0;
    int16_t m_wLandKind = 0;
    // The four entries of window 28800 (-1 empty).
    int32_t m_nFourSlotEntries[4] = {-1, -1, -1, -1};
    // The learned-skill slot each action button (26625 + t) names: 0-19 the first learned list,
    // 20-39 the second, 40-59 the third, anything else none. Each button names its own slot.
    uint8_t m_byActionButtonSlots[36] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                         24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    // How many of the extra hot-key bars 1-3 are shown (4 on restore: bars 1 and 2, no more), and
    // the chosen tabs of the skill and skill trainer windows.
    int32_t m_nHotKeyBarState = 0;
    int32_t m_nSkillWindowTab = 0;
    int32_t m_nSkillTrainerTab = 0;
};
