// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the item-slot windows filled from the bag and the combination
// windows; the scene's AB layer inherits it, so each member keeps its name there.
struct ItemSlotWindowState {
    // ---- the item-slot windows filled from the bag and the combination windows ----
    // The item areas the windows' icons are drawn from: a record per slot, and for 20784, 28673,
    // 28999 and 29024 one more for the result (27008 keeps its result in m_ConvertCoreResult).
    ItemInstance m_ConvertCoreItems[5] = {};
    ItemInstance m_GearCoreItems[6] = {};
    ItemInstance m_OverCoreItems[4] = {};
    ItemInstance m_ReelItems[4] = {};
    ItemInstance m_SynthesisItems[7] = {};
    ItemInstance m_Combine5Items[5] = {};
    ItemInstance m_Combine10Items[10] = {};
    // The combination windows: the used item's bag slot, the dropped items' bag slots (-1 empty)
    // and the game time of the progress's last step (its remaining time is the countdown).
    int32_t m_nCombine5UsedSlot = -1;
    int32_t m_nCombine5Slots[5] = {-1, -1, -1, -1, -1};
    DWORD m_dwCombine5ProgressTime = 0;
    int32_t m_nCombine10UsedSlot = -1;
    int32_t m_nCombine10Slots[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    DWORD m_dwCombine10ProgressTime = 0;
    char m_szRelicMaterialText[16] = {};
    int32_t m_nRelicMaterialValues[3] = {};
    // The relic windows' state: the relic feature flag (the row captions show while it is set),
    // the flag a refresh sets, and what the material window shows of the relic in work: its state
    // (1..5 a state picture), name, price and whether a price is set.
    int32_t m_bRelicFeature = 0;
    int32_t m_bRelicWindowRefreshed = 0;
    int32_t m_nRelicState = 0;
    char m_szRelicName[17] = {};
    int64_t m_llRelicPrice = 0;
    uint8_t m_bRelicPriceSet[2] = {};
    // The 25-slot list (0x1036): three blocks, a value and the mode (kept as a byte and 16 bits);
    // the seam of its refresh.
    uint8_t m_SlotListBlocks[3][16] = {};
    int16_t m_sSlotListValue = 0;
    uint8_t m_bySlotListMode = 0;
    int16_t m_sSlotListMode = 0;
    // The event trade rewards: the player's value of each group and its seven claimed flags.
    int32_t m_nEventTradeValues[2] = {};
    uint8_t m_bEventTradeClaimed[2][7] = {};
    // The random board's item table (5 categories of 100 rows: item and three values), the value
    // of its message and its start.
    int16_t m_BoardItemTable[5][100][4] = {};
    int32_t m_nBoardValue = 0;
    DWORD m_dwBoardStart = 0;
    // The puzzle's visiting order of its 25 cells; the shuffle makes a new one and clears the skip.
    int32_t m_nPuzzleOrder[25] = {};
    // The five-page list (0x303D), the counter of 0x1039, the guild byte of 0x1035, the Pran slot
    // value and Pran byte of the own character, and the event entry values and flags (0x3F2E).
    int16_t m_sPagedValues[5][12] = {};
    uint8_t m_byPagedBytes[5][12] = {};
    int32_t m_nCounterValue = 0;
    uint8_t m_byGuildByte = 0;
    int8_t m_cOwnPranSlot = 0;
    uint8_t m_byOwnPranByte = 0;
    int16_t m_sEventEntryValues[2] = {};
    uint8_t m_byEventEntryFlags[14] = {};
    int32_t m_nEventEntryFlag = 0;
    // Whether each option-change panel (1..8) holds a special option since its last result.
    uint8_t m_byOptionChangeSpecial[8] = {};
    // The option-change result's request in flight (cleared by its result), and the item request
    // that result kind 2 completes: its bag slot, item record and value.
    int32_t m_nOptionChangeRequest = 0;
    struct PendingItemRequest {
        int32_t nBagSlot;
        uint8_t Item[16];
        int32_t nValue;
        uint8_t Rest[12];
    };
    PendingItemRequest m_PendingItemRequest = {};
};
