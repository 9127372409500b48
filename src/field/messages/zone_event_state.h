// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the zone events and timed map events the B layer's handlers keep;
// the scene's B layer inherits it, so each member keeps its name there.
struct ZoneEventMessageState {
    // ---- message handlers of this layer, by area ----
    // The party matching's state (-1 none, 0..4 its text); the match's notice time (game ms), its
    // mode (1 or 0) and the opponent with its name (-1 none); the zone the last zone check asked
    // for (-1 none); the party-match list's own entry and the value its member list came with.
    int32_t m_nMatchingState = -1;
    DWORD m_dwMatchNoticeTime = 0;
    int32_t m_nMatchMode = 0;
    int32_t m_nMatchOpponent = -1;
    char m_szMatchOpponent[16] = {};
    int32_t m_nRequestedZone = -1;
    int16_t m_sPmOwnEntry = 0;
    int16_t m_sPmMemberList = 0;
    // The zone event played in rounds around its two event objects (the round is m_cEventStage,
    // the end m_dwEventCountdownEnd, the music state m_nEventMusicKind, the title panel's colour and
    // time the banner's): its value, count and total, the objects' indexes and their move time.
    struct ZoneEventState {
        int32_t nValue;
        int16_t sCount;
        int16_t sTotal;
        int16_t sObjects[2];
        DWORD dwMoveTime;
        int32_t nCounters[2];
    };
    ZoneEventState m_ZoneEvent = {0, 0, 0, {-1, -1}, 0, {0, 0}};
    // The event flag of message 0x1075; the five-entry zone code list that flag keeps code 4071 in.
    int16_t m_sZoneEventFlag = 0;
    int32_t m_ZoneCodes[5] = {};
    // The proximity value of the running panel mode without a value and the start of its 4000 ms.
    int32_t m_nEventProximity = 0;
    DWORD m_dwEventProximityTime = 0;
    // The event panel's values: the boost in seconds, the score value (0..100), the score pair,
    // the mode with its end and flag, the five values of message 0x2027, the reward slot (item id,
    // end in game ms, value) and when the own appearance last changed.
    int32_t m_nEventBoost = 0;
    int32_t m_nEventScoreValue = 0;
    int16_t m_sEventScore[2] = {};
    uint8_t m_byEventMode = 0;
    DWORD m_dwEventModeEnd = 0;
    int32_t m_bEventModeFlag = 0;
    struct EventValues {
        uint8_t byA;
        int16_t sB;
        int16_t sC;
        uint8_t byD;
        int32_t nE;
    };
    EventValues m_EventValues = {};
    int16_t m_sRewardItem = 0;
    DWORD m_dwRewardEnd = 0;
    int32_t m_nRewardValue = 0;
    DWORD m_dwAppearanceChangeTime = 0;
    // The gauge skill's last result and the own proficiency in it.
    int32_t m_nGaugeResult = 0;
    int32_t m_nGaugeProficiency = 0;
};
