// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the windows the control-event stages drive; the scene's AB layer
// inherits it, so each member keeps its name there.
struct ControlEventState {
    // ---- control-event stages ----
    // Game time of the last change of the own offer's lock.
    DWORD m_dwTradeLockTime = 0;
    // The monthly ranking window's two lists (a name empty: no row) and the own value in each,
    // as the ranking message leaves them.
    static constexpr int kRankingEntries = 10;
    struct RankingList {
        int32_t nValues[kRankingEntries] = {};
        char szNames[kRankingEntries][16] = {};
        int32_t nOwnValue = 0;
    };
    RankingList m_RankingLists[2];
    int32_t m_nServiceChoice = -1;
    int32_t m_nServiceValue = 0;
    int32_t m_nServiceCount = 0;
    // When the periodic query was last sent (its start time is m_nPeriodicRequest).
    DWORD m_dwPeriodicQuerySent = 0;
    int32_t m_nRequestedChannel = -1;
    int32_t m_bChannelMoveByButton = 0;
    int32_t m_nTeleportRow = -1;
    // The help tree's selected entry (topic x 10 + entry, -1 none) and window 26576's state.
    int32_t m_nHelpSelectedEntry = -1;
    int32_t m_nScheduleWindowState = 0;
    static constexpr int kPuzzlePieces = 27;
    static constexpr int kPuzzleCoupons = 24;
    static constexpr int kPuzzleCategories = 11;
    static constexpr int kPuzzleMenuEntries = 49;
    static constexpr int kPuzzleCategoryStart[kPuzzleCategories] = {0, 6, 31, 35, 39, 40, 42, 46, 47, 48, 49};
    int32_t m_nPuzzlePieceCounts[kPuzzlePieces] = {};
    uint8_t m_bPuzzleCouponReady[kPuzzleCoupons] = {};
    int32_t m_nPuzzleTab = 0;
    int32_t m_nPuzzleBoardTop = 0;
    int32_t m_nPuzzleBoardBottom = 322;
    int32_t m_nPuzzleBoardOffset = 0;
    uint8_t m_bPuzzleCategoryOpen[kPuzzleCategories] = {};
    int32_t m_nPuzzleTreeTop = 50;
    SControl* m_pPuzzlePieceTexts[kPuzzlePieces] = {};
    SControl* m_pPuzzleCouponTexts[kPuzzleCoupons] = {};
    SControl* m_pPuzzleMakeButtons[kPuzzleCoupons] = {};
    SControl* m_pPuzzlePieceImages[kPuzzleCoupons][8] = {};
    // What the stages' own actions keep and read. The windows these belong to fill them.
    // The own character may ask for the guild's special request (control 10750).
    int32_t m_bOwnRequestFlag = 0;
    // The items of the priced offer that windows 9825 and 9841 show, and of the trade partner's
    // offer in window 9729.
    ItemInstance m_OfferItems[10] = {};
    ItemInstance m_PartnerTradeItems[10] = {};
    // Window 17665 folded to its small form.
    int32_t m_bBattleRoomFolded = 0;
    // The bag slots placed in the item-slot windows (-1 empty): 20784 and 27008 (base and four
    // materials), 28673 (base, stone, material); the converted item 27008 shows, and whether window
    // 28673 still wants its stone and its material.
    int32_t m_nGearCoreSlots[5] = {-1, -1, -1, -1, -1};
    int32_t m_nConvertCoreSlots[5] = {-1, -1, -1, -1, -1};
    ItemInstance m_ConvertCoreResult = {};
    int32_t m_nOverCoreSlots[3] = {-1, -1, -1};
    int32_t m_bOverCoreStone = 0;
    int32_t m_bOverCoreMaterial = 0;
    // The modes (0 confirm, 1 result shown, 2 the second step) of combination windows 28835, 28967.
    int32_t m_nItemWnd28835Mode = 0;
    int32_t m_nItemWnd28967Mode = 0;
    // The puzzle board (window 24673, its state in m_byWnd24673State: 0 a new board, 1 waiting for
    // start, 2 running, 3 stop asked, 4 the result shown): the time of the last step or of the
    // result, the flag and bag slot of the item that opened it, the step into the visiting order,
    // the skip of the marked cell, the marked cell, the prize and bonus items of the answer and the
    // time of the stop request.
    DWORD m_dwWnd24673StepTime = 0;
    uint8_t m_byPuzzleItemFlag = 0;
    uint8_t m_byPuzzleBagSlot = 0;
    int8_t m_cPuzzleStep = 0;
    uint8_t m_bPuzzleSkip = 0;
    uint8_t m_byPuzzleMarkedCell = 0;
    int16_t m_sPuzzlePrize = 0;
    int16_t m_sPuzzleBonus = 0;
    DWORD m_dwPuzzleRequestTime = 0;
    // The picture kind (491..495) of each cell, which its picture shows.
    int16_t m_sPuzzleCellKinds[25] = {};
    // Set when the options window's game page closed; the options are written later.
    int32_t m_bOptionsChanged = 0;
    // The appearance preview's three values (face, hair, tint), 0 while nothing is previewed, and
    // the bag slot of the item the preview shows (-1 none).
    int32_t m_nAppearancePreview[3] = {};
    int32_t m_nPreviewBagSlot = -1;
    // Registered for party matching.
    int32_t m_bPmRegistered = 0;
    // The hot-key table as the settings window found it (396 bytes).
    uint8_t m_HotKeyBackup[396] = {};
    // The last mailbox refresh (0 none).
    DWORD m_dwMailRefreshTime = 0;
    // The stat-point panel: its stage (0 choosing, 1 confirming) and the amount chosen.
    int32_t m_nStatPointStage = 0;
    int32_t m_nStatPointAmount = 0;
    // The relic window's chosen entry (-1 none) and the relic table's value for its chosen row and
    // material slot.
    int16_t m_sRelicChoice = -1;
    int32_t m_nRelicRequestValue = 0;
    // The count window 18297 offers (1..5; 0 none).
    int16_t m_sCountChoice = 0;
    // The own Pran's colour byte (high nibble brightness, low nibble hue).
    uint8_t m_byPranColour = 0;
    // Window 11152: whether its options may be changed, and their bits.
    int32_t m_bWnd11152Option = 0;
    int32_t m_nWnd11152Mask = 0;
    // The sale market: the result page, the total of entries found, the item ids behind the name
    // suggestions and the items of the page's 40 entries.
    int32_t m_nSalePage = 0;
    int32_t m_nSaleTotal = 0;
    int16_t m_sSaleSuggestIds[10] = {};
    ItemInstance m_SaleEntryItems[40] = {};
    // The sale market's registration (the bag slot, -1 none, and a copy of its item), the hours of
    // a new listing and the search filters' rows (the level and refine ranges are m_nShopValues).
    int32_t m_nSaleRegSlot = -1;
    ItemInstance m_SaleRegItem = {};
    int32_t m_nSaleDuration = 24;
    int32_t m_nSaleCategory = 0;
    int32_t m_nSaleSubCategory = 0;
    int32_t m_nSaleGrade = 0;
    // The title window's tab (-1 before the first list) and page.
    int8_t m_cTitleTab = -1;
    int8_t m_cTitlePage = 0;
    // The shop refuses to open while shops are blocked, and stays shut without the premium feature.
    int32_t m_bShopBlocked = 0;
    // The text the second account web page is formatted with.
    char m_szWebPageText[32] = {};
    // The puzzle: the coupon counts, the exchange dialog's mode (0 pieces, 1 coupons), target, amount
    // and maximum, and the goods records behind the rows of list 29523.
    int32_t m_nPuzzleCouponCounts[24] = {};
    int32_t m_nPuzzleExchangeMode = 0;
    int32_t m_nPuzzleExchangeTarget = 0;
    int32_t m_nPuzzleExchangeAmount = 0;
    int32_t m_nPuzzleExchangeMax = 0;
    int32_t m_nPuzzleGoodsRecords[128] = {};
};
