// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the controls the AB layer's interface binds; the scene's AB layer
// inherits it, so each member keeps its name there.
struct ABInterfaceState {
    // ---- the AB layer's interface: members bound by InitUIAB ----
    // Arrays are filled in the order of the ids in their comments; a member bound twice keeps its
    // last binding (a layout's newer form of a window replaces the older one, null included).
    // Skill, trainer and reset windows (10065, 10512, 19200; older forms 9985, 10241, 18203).
    SControl* m_pSkillWnd = nullptr;
    SButton* m_pSkillTabs[8] = {};       // 10068-10075 (older 9988-9992)
    SListBox* m_pSkillLists[8] = {};     // 10076-10083 (older 9993-9997)
    SText* m_pSkillPointText = nullptr;  // 10085 (older 9999)
    SControl* m_pSkillTrainerWnd = nullptr;
    SButton* m_pSkillTrainerTabs[7] = {};    // 10522-10528 (older 10248-10251)
    SListBox* m_pSkillTrainerLists[7] = {};  // 10515-10521 (older 10244-10247)
    SControl* m_pSkillResetWnd = nullptr;
    SControl* m_pSkillResetControls[7] = {};  // 19210-19216 (older 18210-18213)
    SControl* m_pSkillResetRowsA[42] = {};    // 19236-19277 (older 18217-18240)
    SControl* m_pSkillResetRowsB[42] = {};    // 19278-19319 (older 18256-18279)
    SControl* m_pSkillResetExtra = nullptr;   // 19233 (older 18214)
    // The bag slot of the item that opened the skill reset window; -1 none.
    int32_t m_nSkillResetItemSlot = -1;
    // The options window 11521.
    SControl* m_pOptionWnd = nullptr;
    SControl* m_pOptionPages[4] = {};  // 11761-11764
    SButton* m_pOptionTabs[4] = {};    // 11765-11768
    // Per pair k: base and base + 1 of 11508, 11513, 11518, 11529, 11534, ... 11599 (steps of 5).
    SControl* m_pOptionPairs[18][2] = {};
    SControl* m_pOptionExtras[5] = {};     // 11716, 11756, 11758, 24978, 24980
    SControl* m_pSpellBarOptions[2] = {};  // 8585, 8592
    SControl* m_pOptionRowTexts[16] = {};  // 11652, 11655, 11653, 11656, then the value texts of rows 0-11
    SControl* m_pOptionRowControls[12] = {};
    SListBox* m_pOptionRowLists[12] = {};
    // The help windows: 22576 (older 14337) with the corner window and its eight lines, the topic list.
    SControl* m_pHelpWnd = nullptr;
    SControl* m_pWnd14351 = nullptr;
    SControl* m_pHelpLines[8] = {};  // 14354-14361
    SListBox* m_pHelpTopicList = nullptr;
    SControl* m_pControl22582 = nullptr;
    SControl* m_pHelpControls[6] = {};  // 22592-22597
    // The quest window 12289 with its pages, tabs and panels.
    SControl* m_pQuestWnd = nullptr;
    SControl* m_pQuestPages[2] = {};     // 12294, 12295
    SButton* m_pQuestTabs[2] = {};       // 12307, 12308
    SControl* m_pQuestControls[8] = {};  // 12296, 12297, 12299, 12301, 12304, 12305, 12306, 12310
    SControl* m_pQuestPreviewPanel = nullptr;
    SControl* m_pQuestPreviewControls[4] = {};  // 12405, 12406, 12408, 12410
    SControl* m_pPanel12369 = nullptr;
    SControl* m_pControl12375 = nullptr;
    // Item window 13153, the item processing windows, window 26548, the option-change panels.
    SControl* m_pItemWnd13153 = nullptr;
    SControl* m_pItemWnd13153Controls[12] = {};  // 13157-13165, 13183-13185
    SGridBox* m_pItemWnd13153Grids[3] = {};      // 13166-13168
    SControl* m_pItemWnd13153Controls2[6] = {};  // 13171, 13173, 13174, 13181, 13187, 13192
    SButton* m_pItemWnd13153Tabs[3] = {};        // 13188-13190
    SListBox* m_pItemWnd13153Lists[4] = {};      // 13175-13178
    SControl* m_pItemProcessSubWnd = nullptr;
    SControl* m_pItemProcessSubControls[6] = {};  // 13204, 13205, 13206, 13207, 13214, 13216
    SListBox* m_pItemProcessSubLists[4] = {};     // 13208-13211
    SControl* m_pItemProcessWnd = nullptr;
    // 13058, 13060, 13061, 13062, 13064, 13066, 13073, 13085, 13087, 13089, 13090, 13104, 13105,
    // 13117, 13120, 13121, 13133, 13136, 13137, 13149, 13152.
    SControl* m_pItemProcessControls[21] = {};
    SControl* m_pItemProcessTriple[3] = {};  // 13070-13072
    // Row k: 13074 + k, 13106 + k, 13122 + k, 13138 + k; then 13079 + k, 13111 + k, 13127 + k,
    // 13143 + k (none for the last row).
    SControl* m_pItemProcessSlots[5][4] = {};
    SControl* m_pItemProcessSlots2[3][4] = {};
    SControl* m_pWnd26548 = nullptr;
    SControl* m_pWnd26548Controls[7] = {};  // 26549, 26550, 26551, 26558, 26559, 26560, 26561
    SListBox* m_pWnd26548Strip = nullptr;   // 26552
    int16_t m_wWnd26548Value = 0;
    int32_t m_nWnd26548Value = 0;
    uint8_t m_byWnd26548Flag = 0;
    // The option-change panels by number, and their controls by pair (panels 1, 3, 2, 8 are the
    // first windows of pairs 1 to 4, panels 4, 6, 5, 7 the second).
    SControl* m_pOptionChangePanel1 = nullptr;
    SControl* m_pOptionChangePanel2 = nullptr;
    SControl* m_pOptionChangePanel3 = nullptr;
    SControl* m_pOptionChangePanel4 = nullptr;
    SControl* m_pOptionChangePanel5 = nullptr;
    SControl* m_pOptionChangePanel6 = nullptr;
    SControl* m_pOptionChangePanel7 = nullptr;
    SControl* m_pOptionChangePanel8 = nullptr;
    struct OptionChangeFirstControls {
        SControl* pHidden = nullptr;
        SGridBox* pGrid = nullptr;
        SControl* pCaptions[2] = {};
        SControl* pGroups[4][3] = {};  // a, b, c, d
    };
    struct OptionChangeSecondControls {
        SControl* pHidden[2] = {};
        SGridBox* pGrid = nullptr;
        SControl* pCaptions[2] = {};
        SListBox* pList = nullptr;
        SControl* pRowControls[3] = {};
        SControl* pText = nullptr;
    };
    OptionChangeFirstControls m_OptionChangeFirst[4];
    OptionChangeSecondControls m_OptionChangeSecond[4];
    // The option-change panel in use (1..8); -1 none.
    int32_t m_nOptionChangePanelInUse = -1;
    // Service window 21841, the Pran windows, the request buttons, the community, party and friend
    // windows, the emotion window, window 17958, the relic and ranking windows. The Pran slots
    // window keeps its slot controls and rectangles in m_pPranSlotControls and m_PranSlotRects.
    SControl* m_pWnd21841 = nullptr;
    SControl* m_pWnd21841Controls[3] = {};  // 21847, 21848, 21849
    SControl* m_pWnd21873 = nullptr;
    SControl* m_pControl21876 = nullptr;
    SControl* m_pPranSlotWnd = nullptr;
    SControl* m_pPranSlotWndControls[10] = {};  // 14852, 14853, 14856-14861, 29639, 29640
    SControl* m_pPranHairWnd = nullptr;
    SControl* m_pPranHairControls[3] = {};  // 14933, 14935 (name), 14941 (price)
    SGridBox* m_pPranHairGrid = nullptr;    // 14939
    SControl* m_pPranInfoWnd = nullptr;
    SControl* m_pPranInfoControls[4] = {};    // 15134, 15135, 15143, 15144
    SGridBox* m_pPranBagGrid = nullptr;       // 15145
    SControl* m_pPranEquipSlots[5] = {};      // 15137-15141
    SControl* m_pPranInfoControls2[13] = {};  // 15121-15133
    SControl* m_pPranActionPanel = nullptr;
    SControl* m_pPranSkillPanel = nullptr;
    SListBox* m_pPranSkillLists[2] = {};  // 15188 (the Pran's skills), 15186
    SControl* m_pWnd13313 = nullptr;
    SControl* m_pWnd13393 = nullptr;
    SControl* m_pRequestButtons[8] = {};  // 9738, 11281, 16148, 10809, 10794, 12303, 14336, 17296
    SControl* m_pControl15881 = nullptr;
    SControl* m_pBottomBar = nullptr;
    SControl* m_pMiniMapWnd = nullptr;
    SControl* m_pWorldMapWnd = nullptr;
    SControl* m_pNationText = nullptr;  // 11949
    int32_t m_nNationTextValue = 0;
    SControl* m_pWnd11953 = nullptr;
    SControl* m_pWnd11953Controls[3] = {};  // 11957, 11958, 11960
    SControl* m_pCommunityWnd = nullptr;
    SControl* m_pCommunityMenu = nullptr;
    SControl* m_pCommunityMenuItems[5] = {};  // 16066-16070
    SControl* m_pPartyListPanel = nullptr;
    SControl* m_pPopupMenu12545 = nullptr;
    SControl* m_pServerListWnd = nullptr;
    SControl* m_pCinemaWnd = nullptr;
    SControl* m_pFriendWnd = nullptr;
    // 14084, 14097, 14098, 14102, 14113, 14114, 14115, 14122, 14123, 14145.
    SControl* m_pFriendControls[10] = {};
    SListBox* m_pFriendList = nullptr;      // 14129
    SControl* m_pFriendRowMarkers[6] = {};  // 14130-14135
    SControl* m_pFriendRowButtons[6] = {};  // 14146-14151
    SControl* m_pFriendControls2[8] = {};   // 14162-14169
    SControl* m_pFriendBox14161 = nullptr;
    SControl* m_pFriendBox14116 = nullptr;
    SControl* m_pControl14117 = nullptr;
    uint8_t m_byFriendState = 0;
    SControl* m_pEmotionWnd = nullptr;
    SGridBox* m_pEmotionGrid = nullptr;  // 16644
    SControl* m_pWnd17958 = nullptr;
    SControl* m_pWnd17958Controls[5] = {};  // 17961, 17962, 17965, 17966, 17968
    SControl* m_pRelicWnd = nullptr;
    SListBox* m_pRelicLists[3] = {};     // 17975, 17980, 17984
    SControl* m_pRelicControls[2] = {};  // 17973, 17978
    SControl* m_pRelicRows[5][3] = {};   // row k: 18007 + k, 18012 + k, 18017 + k
    SControl* m_pRelicWnd17990 = nullptr;
    SControl* m_pRelicWnd17990Controls[3] = {};  // 17993, 17994, 17995
    SControl* m_pRelicWnd17999 = nullptr;
    SListBox* m_pRelicWnd17999List = nullptr;  // 18004
    int16_t m_wRelicWnd17999Value = 0;
    SControl* m_pRelicMaterialWnd = nullptr;
    SControl* m_pRelicMaterialControls[5] = {};  // 18025, 18026, 18028, 18029, 18031
    SControl* m_pRankingWnd = nullptr;
    SControl* m_pRankingControls[4] = {};  // 18070-18073
    SControl* m_pRankingWnd2 = nullptr;
    SControl* m_pRanking2Controls[5] = {};  // 18177-18181
    // The spell bar, the bottom bar with its entry panels, the mini-map and the quest information.
    SControl* m_pSpellBar = nullptr;
    SControl* m_pSpellBarControls[3] = {};  // 8578 (its second panel), 8579, 8581
    SText* m_pSpellNameText = nullptr;      // 8580
    // 11778-11782, 11786-11791, 11844-11848.
    SControl* m_pBottomBarControls[16] = {};
    SControl* m_pMarkerControls[3] = {};  // 11841-11843, beside the marker sprites m_Sprites
    SControl* m_pEntryNotice = nullptr;   // 29055
    SControl* m_pEntryPanel = nullptr;
    SControl* m_pEntryPanelControls[6] = {};  // 26433, 26436, 26437, 26442, 26443, 26451
    SControl* m_pEntryAnswerPanel = nullptr;
    SControl* m_pEntryAnswerControls[2] = {};  // 26440, 26441
    SControl* m_pEntryAnswerText = nullptr;    // 26444
    // The text the layout gives 26444.
    char m_szEntryPromptFormat[1024] = {};
    SControl* m_pEntryResultPanel = nullptr;
    SControl* m_pEntryResultControls[3] = {};  // 26446, 26447, 26448
    int32_t m_nBottomBarValue = 0;
    SControl* m_pMiniMapButtons[13] = {};  // 11794-11806
    SControl* m_pMiniMapBox11825 = nullptr;
    SControl* m_pMiniMapBox11809 = nullptr;
    SListBox* m_pMiniMapBoxList = nullptr;  // 11813
    SControl* m_pControl11823 = nullptr;
    SControl* m_pMiniMapBoxControls[7] = {};     // 11816-11822
    SListBox* m_pQuestInfoList = nullptr;        // 19650
    SControl* m_pQuestInfoListControls[3] = {};  // 19648, 19649, 19651
    SControl* m_pQuestSearchControls[5] = {};    // 19652, 19653 (edit box), 19654, 19655 (list), 19656
    SControl* m_pQuestLocationButtons[5] = {};   // 20193-20197
    SControl* m_pQuestInfoWnd = nullptr;
    SControl* m_pQuestInfoWndList = nullptr;  // 19922
    SControl* m_pQuestInfoMarkers[50] = {};   // 19923-19972
    SControl* m_pQuestInfoPoints[10] = {};    // 20128-20137
    // [1]: the target id of the information row picked last (-1 none).
    int32_t m_nQuestInfoValues[2] = {0, -1};
    // What the last search found: up to ten entries (the table index, its region or -1 and its
    // point count; an object entry keeps a copy of the record's points, which a merge of entries
    // of one region adds to), whether they came from the monster table, the region shown, the
    // NPC the map marks (0 none) and the region picture's size.
    struct TargetLocation {
        int32_t nIndex;
        int32_t nRegion;
        int32_t nCount;
        MapPoint Points[10];
    };
    TargetLocation m_TargetLocations[10] = {};
    int32_t m_nTargetLocationCount = 0;
    int32_t m_bTargetFromMonsters = 0;
    int32_t m_nTargetRegion = -1;
    int32_t m_nTargetNpc = 0;
    int32_t m_nTargetPictureW = 0;
    int32_t m_nTargetPictureH = 0;
};
