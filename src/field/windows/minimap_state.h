// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the minimap, its cut, the region window's follow-up, map memos,
// quest locations and monster search; the scene's AB layer inherits it, so each member keeps its
// name there.
struct MinimapState {
    // ---- minimap window, quest locations and monster search ----
    // A location button or the quest view chose the picture's region: the per-frame update no
    // longer follows the player's (until the window is opened again).
    int32_t m_bMapRegionFixed = 0;
    DWORD m_dwMapToggleTime = 0;
    DWORD m_dwMapOpenTime = 0;
    // The view flags, cleared when the window opens, and the search's, cleared by a toggle and by a
    // new search.
    int32_t m_bMapLocationShown = 0;
    int32_t m_bMapQuestInfoShown = 0;
    int32_t m_bMapThirdViewShown = 0;
    int32_t m_bMapSearchShown = 0;
    // The monster index of the last search and the suggestion rows' monsters (0 empty).
    int32_t m_nMapSearchIndex = 0;
    int16_t m_sMapSuggestionIds[7] = {};
    // The picture value of the region shown, and the world point picked on the picture.
    int32_t m_nMapPictureValue = 0;
    int32_t m_nMapGoalX = 0;
    int32_t m_nMapGoalZ = 0;

    // ---- the minimap cut, the region window's follow-up, map memos and the minimap marker ----
    // The view centre of the minimap's cut (texels of the 3 x 3 zone picture), the own cell, the
    // mark that the special-area caption shows, the region-changed flag and the last scan for
    // nearby NPCs not in view.
    float m_fMinimapViewX = 0;
    float m_fMinimapViewZ = 0;
    int32_t m_nOwnCellX = 0;
    int32_t m_nOwnCellZ = 0;
    int32_t m_bSpecialCaptionShown = 0;
    int32_t m_bRegionChanged = 0;
    DWORD m_dwNpcScanTime = 0;
    // The zone change the zone code marks (1 pending, -1 handled), the zone kind it recorded and
    // the two flags the entry check keeps from one change to the next.
    int32_t m_nZoneChangePending = 0;
    int32_t m_nZoneChangeKind = -1;
    int32_t m_bZoneFlagA = 0;
    int32_t m_bZoneFlagB = 0;
    // The memo the editor (11809) stores into (-1 a new one) and the chosen minimap marker kind
    // (0..2, -1 none).
    int32_t m_nMemoEditEntry = -1;
    int32_t m_nMinimapMarkerKind = -1;
    // The marker kinds the player may not choose now (non-zero: locked), by kind.
    uint8_t m_byMarkerKindLocks[3] = {};
    // What the map markers read: the quest NPCs with their quest state (0 none), whether each
    // other party is shown, the battle position marker's world point and alpha, and the memo the
    // hover list (11823) was filled for (-1 none).
    int16_t m_sQuestNpcIds[60] = {};
    uint8_t m_byQuestNpcStates[60] = {};
    uint8_t m_bPartyShown[4] = {};
    int32_t m_nMapPositionMarker[2] = {};
    uint8_t m_byMapPositionAlpha = 255;
    int32_t m_nHoverListMemo = -1;
    uint8_t m_ShopSlotSelection[20] = {};
    // The control the scene's wrapper keeps (25504).
    struct ControlWrapper {
        SControl* pControl = nullptr;
    };
    ControlWrapper m_ControlWrapper;
    // The random board, the world map and schedule window, pop-up menu 12545, the server list, the
    // cinematic frames, the teleport and slot selection windows and four more windows.
    // The random board's state: the move limit, the try's outcome (0 miss, 1 hit, other values
    // the end), the two frames kept for panels 19742 and 19744 (-1 once shown), the row value the
    // roulette must stop on, two values the try clears, and the count shown on the stopped row;
    // then a counter, the tries made (0..3) and their limit; the try's three caption texts.
    static constexpr int kBoardMoveLimit = 0;
    static constexpr int kBoardOutcome = 1;
    static constexpr int kBoardStoredFrameA = 2;
    static constexpr int kBoardStoredFrameB = 3;
    static constexpr int kBoardExpectedRow = 4;
    static constexpr int kBoardValueA = 5;
    static constexpr int kBoardRowCount = 6;
    static constexpr int kBoardValueB = 7;
    static constexpr int kBoardTries = 1;
    static constexpr int kBoardTryLimit = 2;
    int32_t m_BoardState[8] = {};
    int32_t m_BoardState2[3] = {};
    char m_szBoardCaptions[3][256] = {};
    SControl* m_pBoardWnd = nullptr;
    SControl* m_pBoardControls[4] = {};  // 19714, 19746, 19747, 19753
    SControl* m_pBoardTriple[3] = {};    // 19728-19730
    SControl* m_pBoardPieces[4] = {};    // 19732-19735
    SListBox* m_pBoardStrip = nullptr;   // 19712
    SControl* m_pBoardButtons[5] = {};   // 19720-19724
    SControl* m_pBoardButtons2[3] = {};  // 19725-19727
    // (19741, 19743, 19748, 19750), (19742, 19744, 19749, 19751).
    SControl* m_pBoardFrames[2][4] = {};
    // 11922, 11923, 11924 (the map area), 11925, 11927, 11929, 11930 (names), 11932, 11934, 11935.
    SControl* m_pWorldMapControls[10] = {};
    SControl* m_pWorldMapPoints[5] = {};     // 11937-11941
    SControl* m_pWorldMapLabels[5] = {};     // 12001-12005
    SControl* m_pWorldMapControls2[7] = {};  // 11986, 11988, 11990, 11992, 11994, 11995, 11996
    SControl* m_pWnd11997 = nullptr;
    SControl* m_pWnd11997Controls[2] = {};  // 11998, 12000
    SControl* m_pScheduleWnd = nullptr;
    SControl* m_pScheduleControls[8] = {};  // 26577-26581, 26602, 26603, 26609
    // Row k: 26582 + k (its text), 26587 + k, 26592 + k, 26597 + k, 26604 + k.
    SControl* m_pScheduleRows[5][5] = {};
    // 12546-12554, 12560, 12561, 12562, 24750, 25089, 25104.
    SControl* m_pPopupMenuItems[15] = {};
    uint8_t m_byPopupMenuValue = 0;
    // 12038, 12046, 12047, 12055-12067 (12057 the top band).
    SControl* m_pCinemaParts[16] = {};
    SControl* m_pCinemaLines[4] = {};   // 12034-12037
    SControl* m_pCinemaLines2[6] = {};  // 12049-12054
    // The layout rectangles {x, y, w, h} of 12038, 12063, 12064, 12065, 12066 and 12067.
    int32_t m_CinemaRects[6][4] = {};
    int32_t m_nCinemaValues[2] = {};
    int32_t m_nCinemaIndex = -1;
    SControl* m_pTeleportPanel = nullptr;
    SControl* m_pControl15382 = nullptr;
    SControl* m_pSlotSelectWnd = nullptr;
    SControl* m_pSlotSelectControls[2] = {};  // 17826, 17833
    SControl* m_pSlotSelectSlots[4] = {};     // 17829-17832
    float m_fSlotSelectValue = 0;
    SControl* m_pTeleportWnd = nullptr;
    // 15362, 15364, 15365, 15367, 15368, 15369, 15375, 15377, 15379.
    SControl* m_pTeleportControls[9] = {};
    SButton* m_pTeleportTabs[4] = {};    // 15383-15386
    SControl* m_pTeleportPages[4] = {};  // 15370-15373
    SControl* m_pWnd16385 = nullptr;
    SControl* m_pWnd16385Controls[2] = {};  // 16386, 16389
    SControl* m_pWnd16897 = nullptr;
    SControl* m_pWnd16897Controls[6] = {};  // 16900, 16901, 28945-28948
    SControl* m_pWnd16897Rows[18] = {};     // 28949-28966
    SControl* m_pWnd25857 = nullptr;
    SControl* m_pControl25859 = nullptr;
    SControl* m_pWnd29632 = nullptr;
    SControl* m_pControl29634 = nullptr;
    SControl* m_pShopWnd = nullptr;
    SButton* m_pShopTabs[2] = {};    // 18948, 18949
    SControl* m_pShopPages[2] = {};  // 18951, 18952
    // 18981 (sale categories), 18986, 18991, 19001 (low level), 19002 (high level), 19007, 19012.
    SListBox* m_pShopLists[7] = {};
    // 18978, 18980, 18983, 18985, 18988, 18990, 18995, 18996, 18999, 19000, 19004, 19006, 19009,
    // 19011, 19015, 19016.
    SControl* m_pShopControls[16] = {};
    int32_t m_nShopValues[4] = {};
    uint8_t m_ShopRecord[28] = {};
    SListBox* m_pShopSaleLists[2] = {};  // 19017 (40 sale rows), 19048
    // 19031, 19035 (price edit box), 19037, 19042, 19044, 18955, 19018, 19049.
    SControl* m_pShopControls2[8] = {};
    SControl* m_pShopDurationWnd = nullptr;
    SListBox* m_pShopDurationList = nullptr;  // 19039
    SControl* m_pShopSearchWnd = nullptr;
    SControl* m_pShopSearchControls[3] = {};  // 19075 (edit box), 19076, 19077 (list)
    int32_t m_nShopSearchRows = 0;
    int32_t m_nShopSelection = -1;
    int32_t m_nMailSelection = -1;
    uint8_t m_byMailValue = 255;
    SControl* m_pMailWnd = nullptr;
    SButton* m_pMailTabs[2] = {};     // 17299, 17300
    SListBox* m_pMailList = nullptr;  // 17303
    // 17301, 17308, 17310, 17311, 17313, 17317, 17319, 17320, 17321, 17325, 17327, 17328, 17345,
    // 17350, 17352, 17354-17356, 17358-17360, 17362, 17363.
    SControl* m_pMailControls[23] = {};
    SControl* m_pWnd18800 = nullptr;
    SControl* m_pWnd18800Controls[2] = {};  // 18802, 18803
    // The bag slot of the item that opened window 18800 (-1 none), which its answer names, and the
    // item's form (0 kind 401, 1 kind 402).
    int16_t m_wLetterItemSlot = -1;
    uint8_t m_byLetterItemVariant = 0;
    int32_t m_nItemCodeType = 0;
    SControl* m_pControl17492 = nullptr;
    SControl* m_pWebFrameWnd = nullptr;
    SControl* m_pWebFrameControls[3] = {};  // 17447, 17474 (title bar), 17475 (close button)
    SControl* m_pItemWorkWnd13233 = nullptr;
    SControl* m_pItemWork13233Controls[8] = {};  // 13234, 13236-13242
    SControl* m_pItemWorkWnd26113 = nullptr;
    // 26114, 26116-26118, 26120, 26121, 26128-26130.
    SControl* m_pItemWork26113Controls[9] = {};
    SControl* m_pStartPosWnd = nullptr;
    SListBox* m_pStartPosList = nullptr;    // 17927
    SControl* m_pStartPosControls[2] = {};  // 17924, 17932
    SControl* m_pBattlePosWnd = nullptr;
    SListBox* m_pBattlePosList = nullptr;    // 28861
    SControl* m_pBattlePosControls[2] = {};  // 28858, 28866
    SControl* m_pCodeWnd = nullptr;
    SListBox* m_pCodeList = nullptr;    // 17942
    SControl* m_pCodeEdits[4] = {};     // 17943-17946
    SControl* m_pCodeControls[4] = {};  // 17939, 17950-17952
    int16_t m_wCodeCount = 0;
    SControl* m_pWnd18401 = nullptr;
    SControl* m_pWnd18401Controls[3] = {};  // 18405, 18407, 18408
    int32_t m_nWnd18401Value = 0;
    SControl* m_pHotKeyWnd = nullptr;
    SListBox* m_pHotKeyPresetList = nullptr;  // 18060
    SControl* m_pHotKeyControls[5] = {};      // 18054-18058
    SControl* m_pWnd18192 = nullptr;
    SControl* m_pControl18196 = nullptr;
    int32_t m_nWnd18192Value = -1;
    SControl* m_pWnd18350 = nullptr;
    SControl* m_pWnd18350Controls[4] = {};  // 18353, 18365, 18367, 18369
    int32_t m_nWnd18350Values[3] = {-1, -1, -1};
    uint8_t m_Wnd18350Record[16] = {};
    SControl* m_pItemInfoWnd = nullptr;
    SButton* m_pItemInfoTabs[4] = {};       // 18628-18631
    SControl* m_pItemInfoPages[4] = {};     // 18632-18635
    SListBox* m_pItemInfoLists[2] = {};     // 18637, 18638
    SControl* m_pItemInfoControls[3] = {};  // 18624-18626
    uint8_t m_byItemInfoValue = 0;
    int16_t m_wItemInfoValue = -1;
    SControl* m_pWnd18618 = nullptr;
    SGridBox* m_pWnd18618Grid = nullptr;  // 18619
    uint8_t m_Wnd18618Record[16] = {};
    SControl* m_pWnd18645 = nullptr;
    SControl* m_pWnd18645Controls[3] = {};  // 18647-18649
    int16_t m_wWnd18645Value = 0;
    int32_t m_nWnd18645Value = 0;
    SControl* m_pWnd24945 = nullptr;
    SControl* m_pWnd24945Controls[3] = {};  // 24946-24948
    int32_t m_nWnd24945Values[2] = {};      // 0, 254
    int16_t m_wWnd24945Values[2] = {};      // -1, 0
    SControl* m_pIndexWnd24949 = nullptr;
    SControl* m_pIndexWnd24949Controls[6] = {};  // 24950-24952, 24954, 24955, 24956
    int16_t m_wIndexValue = 0;
    int32_t m_nIndexValues[3] = {};  // 0, -1, 0
    SControl* m_pIndexWnd26369 = nullptr;
    SControl* m_pIndexWnd26369Controls[3] = {};  // 26370-26372
    // An even number 0 to 18 drawn when the interface is built.
    uint8_t m_byRandomEven = 0;
    SControl* m_pWnd10641 = nullptr;
    SControl* m_pControl10642 = nullptr;
    SControl* m_pWnd18823 = nullptr;
    SControl* m_pWnd18823Controls[2] = {};  // 18826, 18827
    SControl* m_pWnd8240 = nullptr;
    // When the hourly blinking notice 8240 next starts (game time).
    DWORD m_dwBlinkTime = 0;
    int32_t m_nWnd8240Values[3] = {};
    SControl* m_pWnd18833 = nullptr;
    SControl* m_pLoadingPanel = nullptr;
    SControl* m_pLoadingImage = nullptr;    // 8200
    SListBox* m_pLoadingTipList = nullptr;  // 8201
    SControl* m_pLoadingText = nullptr;     // 8202
    SControl* m_pTitleWnd = nullptr;
    SControl* m_pTitleControls[8] = {};  // 22436-22443
    SListBox* m_pTitleList = nullptr;    // 22449
    SControl* m_pControl22455 = nullptr;
    int16_t m_wTitleValues[2] = {-1, -1};
    SControl* m_pWnd29626 = nullptr;
    SControl* m_pControl29627 = nullptr;
    uint8_t m_byWnd29626Value = 0;
    int32_t m_nWnd29626Value = 0;
    SControl* m_pWnd22048 = nullptr;
    SControl* m_pWnd22048Controls[2] = {};  // 22049, 22050
    SControl* m_pItemTypeChangeWnd = nullptr;
    SControl* m_pItemTypeChangeControls[13] = {};  // 26418-26430 (26421 its grid)
    uint8_t m_byItemTypeChangeValue = 255;
    int32_t m_nItemTypeChangeValues[3] = {-1, -1, -1};
    int32_t m_nItemTypeChangeCount = 0;
    int32_t m_nLastWindowValue = 0;
    int16_t m_wLastWindowValue = 0;
    SControl* m_pWnd25088 = nullptr;
    SControl* m_pWnd25554 = nullptr;
};
