// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the skill and title rows, hot-key dispatch, quick-slot bars, skill
// windows and quick potions; the scene's AB layer inherits it, so each member keeps its name there.
struct HotKeyBarState {
    // ---- what the skill and title rows read and write ----
    // The count the counter skill (first buff ability 337) shows against 800.
    int32_t m_nCounterSkillCount = 0;
    // The conditions of title condition kinds 1 and 2 (non-zero: met), and whether the title row
    // clicked last shows one of the eleven displayed titles (the title window reads it).
    int32_t m_nTitleCondition1 = 0;
    uint8_t m_byTitleCondition2 = 0;
    uint8_t m_bTitleClickedDisplayed = 0;

    // ---- hot-key dispatch, quick-slot bars, skill windows, quick potions and option defaults ----
    // The potion timers A, B and C (shared by the quick slots and the bag): start game time and
    // length in ms, and the head-up display's copy (start, end) that draws the cooldown.
    struct PotionTimer {
        DWORD dwStart = 0;
        DWORD dwLength = 0;
        DWORD dwShownStart = 0;
        DWORD dwShownEnd = 0;
    };
    PotionTimer m_PotionTimers[3] = {};
    // Entry 8's next allowed game time (0: the first press is always allowed).
    DWORD m_dwHotKey8NextTime = 0;
    // The mail composer's five attachments: bag slots, 255 none.
    uint8_t m_MailComposeSlots[5] = {255, 255, 255, 255, 255};
    // The battlefield slot whose camera preset observer mode uses (the battlefield kind is
    // m_nBattleRoomKind).
    int32_t m_nObserverSlot = 0;
    // The skill-reset window's 40 chain ids (0 empty) and its count of learned ranks.
    int16_t m_sSkillResetChains[40] = {};
    int16_t m_sSkillResetRanks = 0;
    // Skills needing item 5100 are allowed without it while above 0; skills of effect 166 are
    // refused while the block is set.
    int8_t m_cItem5100Exempt = 0;
    int32_t m_bEffect166Blocked = 0;
};
