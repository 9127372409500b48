// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of movement, vitals, spell starts, the move guard and action results;
// the scene's AB layer inherits it, so each member keeps its name there.
struct MovementState {
    // ---- movement, vitals, spell starts and cooldowns from the server ----
    // The own cast as the server's echo (stage 0) or the local item start (stage 1) set it: its
    // point, its start (0 none) and the skill of the local start; the own Pran's last cast.
    float m_fCastPoint[2] = {};
    DWORD m_dwCastStartTime = 0;
    uint8_t m_byCastStage = 0;
    int16_t m_wLocalCastSkill = 0;
    int32_t m_nPranCastSkill = 0;
    DWORD m_dwPranCastStartTime = 0;
    float m_fPranCastPoint[2] = {};
    // The mount table row of the equipped mount (-1 none) and the two mount skills' cooldowns.
    int32_t m_nMountForm = -1;
    DWORD m_dwMountSkillStart[2] = {};
    DWORD m_dwMountSkillEnd[2] = {};
    // Mount skills are used only while the flag is set; each skill's cool-down value (0: free) and
    // the skill last chosen (-1 none).
    int32_t m_bMountSkillsOn = 0;
    int32_t m_nMountSkillCooldown[2] = {};
    int32_t m_nSelectedMountSkill = -1;
    // What the server's placements and walk orders leave of the own character: its last six
    // positions, the start and end of the follow pair (x, height, z), the two automatic-move states,
    // whether the last confirmed position was walked to, and when it last came back to life.
    float m_fPositionHistory[6][2] = {};
    float m_fFollowPoints[2][3] = {};
    int32_t m_nAutoMoveState[2] = {};
    int32_t m_bConfirmedWalk = 0;
    DWORD m_dwOwnReviveTime = 0;
    // Set when the server's hit points ended a timed revive of type 8.
    int32_t m_bRevived = 0;

    // ---- own movement, the move guard and action results ----
    // The last move request: when it went, its direction in degrees, and the record (its x and z
    // are m_fServerPosX/Z, the position the server last heard).
    DWORD m_dwLastMoveSendTime = 0;
    int16_t m_sLastMoveDirection = 0;
    MSG_Move m_MoveRequest = {};
    // The two previous distances to the goal (x 10) that tell a stalled deck walk.
    int32_t m_nLastDistances[2] = {};
    // The deck goal (x, height, z) relative to the vehicle the own character stands on.
    float m_fDeckGoal[3] = {};
    // When a stop or nudge last moved the goal (0 once its facing report went out, SendFacing),
    // and when the own character last fought.
    DWORD m_dwLastStopTime = 0;
    DWORD m_dwLastCombatTime = 0;
};
