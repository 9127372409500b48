// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of targeting, skill use, casting and the basic attack; the scene's AB
// layer inherits it, so each member keeps its name there.
struct TargetingState {
    // ---- targeting, skill use, casting and the basic attack ----
    // The last spell-start requests of the own character and of its Pran, kept for the cast timer.
    MSG_SpellStart m_SpellRequest = {};
    MSG_SpellStart m_PranSpellRequest = {};
    int16_t m_wLastSentSkill = 0;
    // The ground-target cursor: on while the player picks the point of a ground skill, with the
    // skill's range and the cursor's area value.
    int32_t m_bGroundTargetMode = 0;
    int32_t m_nGroundTargetRange = 0;
    int32_t m_nGroundTargetArea = 0;
    // World clicks are ignored until this time while the flag is set (after a skill or attack).
    int32_t m_bWorldClickBlocked = 0;
    DWORD m_dwWorldClickBlockedUntil = 0;
    // The last approach or click-walk decision, 300 ms apart.
    DWORD m_dwApproachTime = 0;
    // The fire requests: the last one, the last item cast that completed, the bag slot of the item
    // cast (-1 none) and the motion of the last basic attack (-1 none).
    DWORD m_dwLastFireTime = 0;
    DWORD m_dwLastItemCastTime = 0;
    int32_t m_nCastItemSlot = -1;
    int32_t m_nLastAttackMotion = -1;
    // The skill of the automatic actions' last class-skill test (its cost notice shows once).
    int32_t m_nLastClassSkill = 0;
    // The follow counters an approach resets when they agree.
    int32_t m_nFollowCounters[2] = {};
    int32_t m_bMoveRepeat = 0;
    // Protected ground of a click walk: 0 none, 1 leaving it, 2 entering it, 3 crossing it; and the
    // entry state.
    int32_t m_nProtectedCrossing = 0;
    int32_t m_nProtectedEntry = 0;
    // Where the right button went down.
    int32_t m_nRightDownPoint[2] = {};
    // A resurrection another player offered: set, its window flag and its duration; the time a
    // timed revive was asked for (0 none); the revive prompt of the battlefield and when it opened.
    int32_t m_bOfferedRevive = 0;
    int32_t m_nOfferedReviveValue[2] = {};
    int32_t m_bRevivePromptShown = 0;
    DWORD m_dwRevivePromptTime = 0;
    // The revive value of the land the own character stands in (lands 100 and above); -1 none.
    int32_t m_nLandReviveValue = -1;
    // The target's 60 buff ids as its buff panel shows them, and the 16 cursor effect handles of
    // the Pran interaction (0 none).
    int16_t m_TargetBuffSkills[60] = {};
    int16_t m_CursorEffects[16] = {};
    // Held while the party-mark key is down; a selection then removes the target's mark.
    int32_t m_bPartyMarkKeyHeld = 0;
    // The style of the target ring: 1 while the target's weapon has a decal style of its own.
    int16_t m_sTargetDecalStyle = 0;
    // The two values of the timed action (the first is what its cancellation sends).
    int32_t m_nTimedActionValues[2] = {};
    // What the movement controller shares with skill use: the next step point, the path ended in
    // this frame, the stop form of the next report and a click walk wanting its first step.
    float m_fStepPoint[3] = {};
    int32_t m_bPathEnded = 0;
    int32_t m_bStopNotice = 0;
    int32_t m_bClickWalkStep = 0;
    // The camera: the own-camera values FocusSelf saves (height, yaw against the facing, pitch,
    // time), the conversation camera's saved yaw, pitch and distance with its lock, and the special
    // camera's step and start time. FocusCameraOnEntity starts the special camera (mode -3);
    // UpdateSpecialCamera runs it from that start, marks its motion in the step and gives the saved
    // yaw, pitch and distance back at its end.
    float m_fOwnCameraSaved[3] = {};
    DWORD m_dwFocusTime = 0;
    float m_fTalkCameraSaved[3] = {};
    int32_t m_bTalkCameraLock = 0;
    int32_t m_nSpecialCameraStep = 0;
    DWORD m_dwSpecialCameraStart = 0;
};
