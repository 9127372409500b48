// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the action checks, attack, skill and NPC requests, cooldowns and
// small services; the scene's AB layer inherits it, so each member keeps its name there.
struct ActionRequestState {
    // ---- action checks, attack, skill and NPC requests, cooldowns and small services ----
    PranTouchState m_PranTouch;
    // Scene state of the checks and requests.
    int16_t m_nRegionId = 0;
    int16_t m_wBuffStateBits = 0;
    int32_t m_bActionLockBuff = 0;
    int32_t m_bInputLockBuff = 0;
    int32_t m_nAutoReviveState = 0;
    int32_t m_bAutoRevived = 0;
    int32_t m_nBattleRoomKind = 0;
    int32_t m_bBattleRoomFlag = 0;
    DWORD m_dwLastTargetActionTime = 0;
    DWORD m_dwLastSpellTime = 0;
    DWORD m_dwLastItemActionTime = 0;
    int8_t m_cAutoMode = 0;
    int32_t m_bAutoAttackOn = 0;
    int32_t m_nLastAutoSkill = 0;
    int32_t m_nCastingSkill = 0;
    int32_t m_nCastTarget = 0;
    DWORD m_dwLastAttackTime = 0;
    int32_t m_nAttackMotionIndex = 0;
    DWORD m_dwLastSkillRequestTime = 0;
    int16_t m_wFishSkill = 0;
    int32_t m_bFishCastCursor = 0;
    int8_t m_cMapState3C81 = 0;
    int32_t m_nPendingInteraction = 0;
    // The timed action of the timed-action dialog (control 8337): its type and length.
    int32_t m_nTimedActionType = 0;
    int32_t m_nTimedActionLength = 0;
    // The cast bar's caption time (shown 2000 ms by the window timers).
    DWORD m_dwCastCaptionTime = 0;
    // 1 while the fishing reel phase runs; the free-reagent byte.
    int32_t m_bFishReelPhase = 0;
    int8_t m_cFreeReagent = 0;
    // Guild war: the own side's byte and the war flag.
    int8_t m_cGuildWarSide = 0;
    int32_t m_bGuildWar = 0;
    // The ground ring's colour.
    uint32_t m_dwRingColor = 0;
    // The cooldown groups of the own family: start and end game times, 0 idle.
    DWORD m_dwGroupStart[43] = {};
    DWORD m_dwGroupEnd[43] = {};
    // The Pran's ten skill cooldowns.
    DWORD m_dwPranSkillStart[10] = {};
    DWORD m_dwPranSkillEnd[10] = {};
    JHuman* m_pOwnPran = nullptr;
    int32_t m_nPranTouchStep = 0;
    float m_fPranTouchAccum = 0;
    SControl* m_pHotKeyCaptionCtrls[67] = {};
    // The mail table (two-part id in the first two int32, the unread byte at 77) and its count.
    uint8_t m_Mails[32][80] = {};
    int16_t m_wMailCount = 0;
    int16_t m_sMailPage = 0;
    // The mail the reading window 17345 shows, its money, and the last mail action (opening a
    // mail, sending one).
    int32_t m_nReadMailId[2] = {};
    int32_t m_nReadMailMoney = 0;
    DWORD m_dwMailActionTime = 0;
    // The relic sub-window 17990's stored value.
    int32_t m_nRelicWnd17990Value = 0;
    // The map memos, written whole to "UI\Memo.bin": a type (0..6, the colour of its marker), its
    // world point (x not 0 marks the record in use) and five zero-terminated lines. The world map
    // draws them as its labels.
    struct MapMemo {
        int32_t nType;
        int32_t nX;
        int32_t nZ;
        char szLines[5][36];
    };
    MapMemo m_Memos[512] = {};
    int16_t m_wPartyLeader = 0;
    uint8_t m_bPartyMarksOn = 0;
    // The standings message as last received (0x1021).
    uint8_t m_Standings[28] = {};
    // Expiry times of the 38 time-limited services.
    int32_t m_dwServiceExpiry[38] = {};
    // The nation race window.
    int16_t m_wRaceState = 0;
    int16_t m_wRacePrize = 0;
    int16_t m_wRaceLeft[5] = {};
    int16_t m_wRaceLeftPrev[5] = {};
    int32_t m_dwRaceEnd[5] = {};
    int32_t m_dwRaceWinTime = 0;
    int16_t m_wRaceWinner = -1;
    // The stored party-mark message (its header preset by the scene) and whether no standings
    // message has been stored yet.
    uint8_t m_PartyMarkMessage[40] = {};
    int32_t m_bStandingsFirst = 1;
};
