// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the interface timers and fishing windows; the scene's AB layer
// inherits it, so each member keeps its name there.
struct InterfaceTimerState {
    // ---- the B layer: interface, timers, fishing and control events ----
    // What the per-frame interface step (UpdateUI) counts down and keeps in step. The zone event
    // stage (message 0x1094): its end in game seconds (0 none), the next record of its step table
    // and its length in seconds; the end of the index countdown in game seconds (0 none).
    DWORD m_dwEventStageEnd = 0;
    int8_t m_cEventStep = 0;
    int16_t m_wEventStageSeconds = 0;
    DWORD m_dwIndexEnd = 0;
    // The zone event's ground markers: end time (game ms, 0 free), kind, x and z.
    struct EventGroundMarker {
        int32_t nEndTime;
        int16_t sKind;
        int16_t sX;
        int16_t sZ;
        int16_t sUnused;
    };
    EventGroundMarker m_EventMarkers[20] = {};
    // The sliding banner's start (0 none); the event stage's steps start it as well.
    DWORD m_dwBannerStart = 0;
    // The dungeon stage (0..26), the hint kind of its last change and the time of that change; the
    // stage result's arrival (0 none), the stages it gained and whether it was shown.
    DWORD m_dwStageHintTime = 0;
    int16_t m_wStage = 0;
    int16_t m_wStageHintKind = 0;
    DWORD m_dwStageResultTime = 0;
    int16_t m_wStageGain = 0;
    uint8_t m_bStageCleared = 0;
    // The armed self-revival's end in game seconds and its revive wait in ms.
    DWORD m_dwAutoReviveEnd = 0;
    DWORD m_dwAutoReviveWait = 0;
    // A server event scene that involves the player: 0 none, 2 played on every frame.
    uint8_t m_cEventSceneState = 0;
    // The revive boxes: the event map's (opened at, 0 none) and map state 3's (opened at, and open).
    DWORD m_dwEventDeathTime = 0;
    DWORD m_dwRegionDeathTime = 0;
    int32_t m_bRegionDeathBox = 0;
    // The status panel's countdown (ms left, 0 none), its last update and its label.
    DWORD m_dwStatusCountdown = 0;
    DWORD m_dwStatusCountdownTick = 0;
    SControl* m_pStatusCountdownLabel = nullptr;
    // The wait before request 0x3C7C may go out again (ms, 0 none) and its last update.
    DWORD m_dwRequestGuard = 0;
    DWORD m_dwRequestGuardTick = 0;
    // The megaphone panel 24645 that the [MegaPhone] option shows.
    SControl* m_pMegaphonePanel = nullptr;
    // The timed gauge window's countdown: its start and its running duration (0 none).
    DWORD m_dwTimedGaugeStart = 0;
    DWORD m_dwTimedGaugeLength = 0;
    // The player chosen in the player context menu: the id (0 none) and the name.
    int32_t m_nMenuPlayerId = 0;
    char m_szMenuPlayerName[16] = {};
    static constexpr int kPrisonReelLength = 15;
    int32_t m_nPrisonAnswerValue = 0;
    int32_t m_nPrisonRewardId = 0;
    int32_t m_nPrisonRewardCount = 0;
    int32_t m_nPrisonDrawKey = 0;
    int32_t m_nPrisonReel[kPrisonReelLength] = {};
    int32_t m_nPranShownLevel = -1;
    int32_t m_nPranPage = 0;
};
