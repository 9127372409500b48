// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the scene message box's purposes and the amount dialog; the scene's
// AB layer inherits it, so each member keeps its name there.
struct MessageBoxState {
    // ---- the scene message box's purposes and the amount dialog ----
    // The box's second value (B), which its opener sets beside the box's own value (A).
    int32_t m_nMessageBoxValue2 = 0;
    // The amount dialog (m_AmountDialog) is in SceneFieldState: the scene base reads its purpose.
    // Values of the scene that the box's purposes send, left by the windows that open it: the chosen
    // player, the mail keys, the name field and the four selection bytes (the shop's NPC is the
    // talking NPC).
    int32_t m_nChosenPlayer = 0;
    // The invitation checks of the chat-room invite list, by friend entry, and the party list whose
    // member menu opened last.
    uint8_t m_bInviteChecks[50] = {};
    int32_t m_nMenuGroupList = 0;
    int32_t m_nPendingMailKeys[2] = {};
    char m_szNameField[16] = {};
    uint8_t m_SelectionBytes[4] = {};
    // The prompt 0x3041 purpose 12353 answers, kept as received (48 bytes).
    uint8_t m_KeptPrompt[48] = {};
    int32_t m_bPromptKept = 0;
    // The pending flag purposes 4132 and 13182 test, the skill 10244 keeps and 10809's text.
    int32_t m_bBoxPending = 0;
    int32_t m_nKeptLearnSkill = 0;
    char m_szBoxText[256] = {};
    // The board event's choice purpose 19736 sends (-1 none: 3) and the window that takes the focus
    // back after the answer.
    int32_t m_nPendingBoardChoice = -1;
    SControl* m_pPendingBoardWindow = nullptr;
    // The room code's parts of purpose 17751: the scene's room value and the selected entry's.
    int32_t m_nRoomValue = 0;
    int32_t m_nSelectedRoomEntryValue = 0;
    // The friend entry 14165 and 14166 answer for (-1 none), the colour window's three choices and
    // the bag slot 20192 uses (-1 none).
    int32_t m_nKeptFriendEntry = -1;
    int32_t m_nColourChoices[3] = {};
    int32_t m_nItemUseSlot = -1;
    // The pending bag slot and target of purpose 29605 (-1 none), the restricted flag, the time
    // purpose 12317 last used an item and the time 17427 last bought.
    int32_t m_nPendingRepairSlot = -1;
    int32_t m_nPendingRepairTarget = -1;
    int32_t m_bRepairRestricted = 0;
    DWORD m_dwItemUseTime = 0;
    DWORD m_dwCashPurchaseTime = 0;
    // The pending id purpose 16148 answers and the guild-funds values the money dialogs use
    // (the storage money is the object manager's).
    int32_t m_nPendingAnswerId = 0;
    int32_t m_bGuildFundsLocked = 0;
    int32_t m_bGuildFundsRight = 0;
    int64_t m_llGuildFunds = 0;
    // The guild's three 36-byte notice lines.
    char m_GuildNotices[3][36] = {};
    // The guild funds panel (set by the guild window), the 32 guild flags and the NPC service mode
    // the skill-reset confirmation tests (14 the guild trainer).
    SControl* m_pGuildFundsPanel = nullptr;
    uint8_t m_GuildFlags[32] = {};
    int32_t m_nServiceMode = 0;
};
