// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the service windows and their closing; the scene's AB layer inherits
// it, so each member keeps its name there.
struct ServiceWindowState {
    // ---- closing service windows ----
    // The party-matching room the own character is in: its three values (-1 none) and its member
    // count; its in-room flag is m_bPmRegistered.
    int32_t m_nMatchRoomValues[3] = {-1, -1, -1};
    int32_t m_nMatchRoomMembers = 0;
    // The party notice state (-1 in no party, 1 in a party, 2 with allies) and the own place in
    // the last group that holds the own id (-1 none).
    int32_t m_nPartyNoticeState = -1;
    int32_t m_nOwnPartyPlace = -1;
    // The player menu's state: the own allied war side (0 none), the premium service flag, the
    // two challenge-wait values, the last challenge request and the challenge target, the mail
    // switch, and the contacts of window 16065 with the selected one (-1 none).
    int16_t m_sAlliedWarSide = 0;
    int32_t m_nChallengeWait[2] = {};
    DWORD m_dwLastChallengeTime = 0;
    int32_t m_nChallengeTarget = 0;
    int32_t m_bMailSwitch = 1;
    static constexpr int kContactCount = 24;
    struct ContactEntry {
        char szName[16];
        int32_t nId;
    };
    ContactEntry m_Contacts[kContactCount] = {};
    int32_t m_nContactSelection = -1;
    uint8_t m_byFriendRowCount = 0;
    int32_t m_nGuildRightsTab = 0;
    int32_t m_nAlliancePosition = 0;
    // The territory: the owner guild (0 or less none), the give-up button's flag, the two rates,
    // the selected row and column and the six plan toggles.
    int16_t m_sTerritoryOwnerGuild = 0;
    uint8_t m_bTerritoryGiveUpShown = 0;
    uint8_t m_byTerritoryRates[2] = {};
    int32_t m_nTerritoryRow = 0;
    int32_t m_nTerritoryColumn = 0;
    uint8_t m_bTerritoryPlan[6] = {};
    // The NPC choices' page (0..2) and the typed confirmation's mode (0..3) and value.
    int8_t m_cNpcChoicePage = 0;
    int32_t m_nTypedMode = 0;
    int32_t m_nTypedValue = 0;
    int32_t m_nWorldMapNation = 0;
    DWORD m_dwDevirRequestTime = 0;
    int8_t m_cWarStage = 0;
    int32_t m_nDevirLastPage = 0;
    // The six values chosen for the answer in processing mode 12 (0 none).
    uint8_t m_bySlotChoices[6] = {};
    // When the event entry was last asked for (0 none; the B layer's timers forget it after 3 s).
    DWORD m_dwEntryRequestTime = 0;
    // The item processing window 13057: its mode (0..4, 5 window 13233 instead, 11, 12, 13, 24;
    // -1 none), the bag slots of its items, the game time its result arrived (0 none) and whether
    // it shows a finished result.
    int32_t m_nProcessMode = -1;
    int32_t m_nProcessSlot[3] = {-1, -1, -1};
    DWORD m_dwProcessStart = 0;
    int32_t m_bProcessLocked = 0;
    // The bag slot of the service item that opened the current item service; -1 none.
    int16_t m_wServiceItemSlot = -1;
    // The item placed in an option-change panel, the type change window or window 26113; -1 none.
    int32_t m_nWorkItemSlot = -1;
    // Work types of item work windows 13233 and 26113 (-1 none) and their work values.
    int32_t m_nItemWork13233Kind = -1;
    int32_t m_nItemWork26113Kind = -1;
    int32_t m_nWnd13233Work = -1;
    int32_t m_nWnd26113Work = -1;
    int16_t m_wWnd26113Companion = -1;
    int32_t m_nRecipePage = 0;
    int32_t m_nRecipePages = 1;
    // The copy of the item placed in an option-change panel or the type change window, which
    // their grid icons show.
    ItemInstance m_ItemWorkCopy = {};
    // Window 26113: the bag slot whose options the confirmation reads (-1 none).
    int32_t m_nWnd26113OptionSlot = -1;
    // The option-change panels: per category the high-option flag of the three-option panel and
    // the row flags of the one-option panel, the one-option panels' kept row labels and the
    // panels' open times.
    uint8_t m_byOptionChangeHigh[4] = {};
    int32_t m_nOptionChangeRowHigh[4][3] = {};
    char m_szOptionChangeLabels[4][3][256] = {};
    DWORD m_dwOptionChangeOpenTime[8] = {};
    // Where the hint rotations of panels 1 and 4 start: their open times.
    DWORD m_dwHintTime1 = 0;
    DWORD m_dwHintTime2 = 0;
    // The type change window: the placed item's letter (0xFF none), bag slot, type byte and the
    // chosen group (-1 none), and whether its request waits for the server's answer.
    uint8_t m_byTypeChangeLetter = 0xFF;
    int32_t m_nTypeChangeSlot = -1;
    int32_t m_nTypeChangeByte = -1;
    int32_t m_nTypeChangeChoice = -1;
    int32_t m_bTypeChangeWaiting = 0;
    // Each group button's look by choice: 0 normal, 1 chosen, 2 the item's own group.
    uint8_t m_byTypeChangeButtons[3] = {};
    // The mode the description window 11953 was opened in; -1 none.
    int32_t m_nWnd11953Mode = -1;
    // Set when window 10833 was opened without the 0x3C2F notice.
    int32_t m_bWnd10833Silent = 0;
    // The kind of NPC service the NPC menu message opened.
    uint8_t m_cNpcMenuKind = 0;
    // Set while the bag shows the highlight of matching items, and the items highlighted.
    int32_t m_bBagHighlight = 0;
    std::vector<int32_t> m_HighlightedItems;
    // The stored values of windows 9841 and 9825.
    int32_t m_nWnd9841Value = 0;
    int32_t m_nWnd9825Values[2] = {};
    // The relic work value of the relic windows; -1 none.
    int16_t m_wRelicWorkValue = -1;
    // The game time the server's result for item window 28999 arrived (0 none), and the
    // countdowns (ms left) of windows 28835 and 28967.
    DWORD m_dwItemWnd28999ResultTime = 0;
    int32_t m_nItemWnd28835Countdown = 0;
    int32_t m_nItemWnd28967Countdown = 0;
    // The request window 9809's confirmation sends (0x3019): header and ten 32-byte entries from
    // byte 56, an entry empty when its first 16-bit field is -1.
    uint8_t m_Request3019[kRequest3019Size] = {};
    // The sum of the ten prices of the last open request, and whether a personal shop may be set
    // up where the own character stands.
    int64_t m_llPersonalShopSum = 0;
    // The timed action (progress window 8337): its start (0 none).
    DWORD m_dwTimedActionStart = 0;
    // The own effects (pool handles, 0 none) and whether they are on.
    int16_t m_wSelfEffects[16] = {};
    int32_t m_bSelfEffectsOn = 0;
    // The chat mode (0..10) and the five guild setting bytes of the guild information message.
    int32_t m_nChatMode = 0;
    uint8_t m_GuildSettings[5] = {};
};
