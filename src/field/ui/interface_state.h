// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the in-game interface's construction and its tooltips; the scene's
// AB layer inherits it, so each member keeps its name there.
struct InterfaceState {
    // ---- the in-game interface: construction, members and utilities ----
    // The production panel: mode 0 or 1, row 0..9, material page and pages, whether a material is
    // lacking, and the material icons' slots (only the item id is set).
    int32_t m_nSiegeProductionMode = 0;
    int32_t m_nSiegeProductionRow = 0;
    int32_t m_nSiegeMaterialPage = 0;
    // Starts at 1 rather than 0, so the initial page 0 already lies within the page count before a
    // material list has been counted.
    int32_t m_nSiegeMaterialPages = 1;
    int32_t m_bSiegeMaterialsLacking = 0;
    // The braces give all twelve slots their default contents. As nothing but the item id is
    // filled in later, code that reads another field here gets a default, not a property of an
    // item the player owns.
    ItemInstance m_SiegeMaterialSlots[12] = {};

    // ---- tooltips ----
    // Head-up display and chat (8192 is m_pRootWindow, 8221 m_pSystemMessageList, 8195
    // m_pChatInput; 8303 goes to the scene base's m_pImeIndicator).
    SControl* m_pChatWnd = nullptr;
    // The struct has plain pointers and no destructor, so it frees no control when it goes away.
    // Binder::Bind assigns the result of its lookup even when that is null, so binding a member
    // again overwrites the pointer from an earlier layout instead of keeping it.
    SControl* m_pMenuBar = nullptr;
    SControl* m_pMenuBarLeft = nullptr;
    SControl* m_pMenuBarRight = nullptr;
    SControl* m_pChatInputBar = nullptr;
    // The array after this window follows the listed order, not id order: 8500 is index 3 and 8505
    // index 4. BindRange counts ids upwards from the first and cannot fill such an array; BindIds
    // can, given the ids in exactly this order.
    SControl* m_pStatusWnd = nullptr;
    // 8501, 8511, 8502, 8500, 8505, 8506, 8507, 8508.
    SControl* m_pStatusControls[8] = {};
    SControl* m_pPranWnd = nullptr;
    // 8514, 8515, 8519, 8520, 8521, 8529, 8530, 8518, 8550, 8551.
    SControl* m_pPranControls[10] = {};
    SControl* m_pPranPanel = nullptr;
    SGridBox* m_pPranQuickGrid = nullptr;
    SControl* m_pTargetWnd = nullptr;
    // 8547, 8546, 8549, 8548, 26689, then the buff icons 26690-26749.
    SControl* m_pTargetControls[5] = {};
    // Icon i has id 26690 + i, so index 59 is 26749 and the sixty entries cover the range exactly.
    SControl* m_pTargetBuffIcons[60] = {};
    // 4099, 4100, 4103, 8504, 8503.
    SControl* m_pHudButtons[5] = {};
    // The member's type decides what a Binder lookup accepts. An SButton pointer goes through
    // dynamic_cast and stays null for another kind, while the SControl pointers in m_pHudButtons
    // take whatever control has the id, so their kind is still unchecked after binding.
    SButton* m_pHudButton8243 = nullptr;
    SButton* m_pAutoAttackButton = nullptr;
    SButton* m_pAutoRunButton = nullptr;
    SControl* m_pScreenPanel8304 = nullptr;
    // 8223, 8332, 8333.
    SControl* m_pSystemListControls[3] = {};
    SControl* m_pChatModePopup = nullptr;
    // 8300, 8301, 8297, 8302.
    SControl* m_pChatModeControls[4] = {};
    SControl* m_pChatModeLabel = nullptr;
    SButton* m_pChatModeButtons[7] = {};
    // 8319, 8224 (the chat list), 8225, 8198.
    SControl* m_pChatControls[4] = {};
    // 8244, 8245, 18790, 26453.
    SControl* m_pQuickSlotControls[4] = {};
    SButton* m_pQuickPageButtons[2] = {};
    SGridBox* m_pQuickGrid[2] = {};
    SGridBox* m_pQuickGridExtra = nullptr;
    SGridBox* m_pQuickGridExtra2 = nullptr;
    // The eight main-menu pop-ups 4129 + 16k and their entries.
    SControl* m_pMenuPopup[8] = {};
    // The pop-ups' ids are 16 apart, and the number in each array name is its pop-up's id plus
    // one: 4130 follows 4129 (k = 0) and 4242 follows 4241 (k = 7). The arrays are separate
    // because their lengths differ, from two entries to five.
    SControl* m_pMenuItems4130[3] = {};
    SControl* m_pMenuItems4146[3] = {};
    // Its id lies outside the 4129 + 16k blocks, so it cannot be derived from a pop-up's id like
    // its neighbours and needs a member of its own.
    SControl* m_pMenuItem18640 = nullptr;
    SControl* m_pMenuItems4162[2] = {};
    SControl* m_pMenuItems4178[4] = {};
    SControl* m_pMenuItems4194[2] = {};
    SControl* m_pMenuItems4210[2] = {};
    SControl* m_pMenuItems4226[5] = {};
    SControl* m_pMenuItems4242[2] = {};
    // In m_pBuffSlots the id series comes first and the slot second: slot 5 is 18438 in [0][5],
    // 18502 in [1][5] and 26630 in [2][5]. Ids run on along the second index, so one BindRange
    // call can fill a whole series.
    SControl* m_pBuffWnd = nullptr;
    // Per buff slot t: 18433 + t, 18497 + t and 26625 + t.
    SControl* m_pBuffSlots[3][60] = {};
    SButton* m_pBuffButton8268 = nullptr;
    SControl* m_pBuffWnd2 = nullptr;
    SControl* m_pBuffSlots2[25] = {};
    int16_t m_wBuffWnd2Value = 0;
    // In the control array below, the title 11143 is index 3 and the list 11142 index 5. Sorting
    // the ids would silently swap what code using those indices reaches.
    SControl* m_pWnd11135 = nullptr;
    uint8_t m_byWnd11135Value = 0;
    // 11137, 11138, 11140, 11143 (title), 11144, 11142 (list), 11145, 11146.
    SControl* m_pWnd11135Controls[8] = {};
    SControl* m_pBuffWnd3 = nullptr;
    SControl* m_pBuffSlots3[25] = {};
    // The skill ids of the icons window 18304 shows.
    int16_t m_BuffIconSkills[25] = {};
    SControl* m_pControl18305 = nullptr;
    SControl* m_pControl11168 = nullptr;
    SControl* m_pControl18297 = nullptr;
    SControl* m_pWnd11152 = nullptr;
    // 11164, 11053, 11158-11160.
    SControl* m_pWnd11152Controls[5] = {};
    float m_fWnd11152Value = 0;
    // Dialogs and service windows.
    SControl* m_pCraftResultWnd = nullptr;
    SControl* m_pCraftResultControls[5] = {};
    SControl* m_pAmountDlg = nullptr;
    SControl* m_pAmountControls[5] = {};
    SControl* m_pProgressWnd = nullptr;
    SControl* m_pProgressControls[7] = {};
    SControl* m_pCharacterWnd = nullptr;
    SControl* m_pCharacterControls[30] = {};
    SControl* m_pCharacterSlots[14] = {};
    SControl* m_pCharacterControls17953[5] = {};
    SControl* m_pInventoryWnd = nullptr;
    SControl* m_pInventoryTabs[4] = {};
    // 29593, 29594, 29595, 29596 (grids), 29597, 29599.
    SControl* m_pInventoryControls[6] = {};
    SControl* m_pWnd9217 = nullptr;
    SControl* m_pWnd9217Tabs[4] = {};
    SControl* m_pWnd9217Controls[3] = {};
    SControl* m_pWnd10961 = nullptr;
    SControl* m_pWnd10961Controls[9] = {};
    SControl* m_pGuildWnd = nullptr;
    SControl* m_pGuildControls[15] = {};
    SControl* m_pPlayerMenu = nullptr;
    // 10811-10817, 10844, 10845, 24751.
    SControl* m_pPlayerMenuItems[10] = {};
    SControl* m_pWnd10780 = nullptr;
    SControl* m_pWnd10780Controls[6] = {};
    SControl* m_pWnd10801 = nullptr;
    SControl* m_pWnd10801Controls[3] = {};
    // Read by the window timers.
    DWORD m_dwGuildListTimer = 0;
    SControl* m_pWnd10913 = nullptr;
    // 10955, 10926, 10867, 10868.
    SControl* m_pWnd10913Controls[4] = {};
    SControl* m_pWnd10913Pages[4] = {};
    SButton* m_pWnd10913Tabs[4] = {};
    SControl* m_pWnd10913Controls2[8] = {};
    // Starts on the first page. The page and tab arrays both have four entries, so a value used to
    // index them must stay within 0 to 3.
    int32_t m_nWnd10913Page = 0;
    SControl* m_pWnd10849 = nullptr;
    SControl* m_pWnd10849Controls[7] = {};
    SControl* m_pGuildMark = nullptr;
    SControl* m_pControl10807 = nullptr;
    SControl* m_pWnd10833 = nullptr;
    SControl* m_pWnd10833Controls[3] = {};
    SControl* m_pControl10751 = nullptr;
    SControl* m_pControl10750 = nullptr;
    SControl* m_pWnd10017 = nullptr;
    SButton* m_pWnd10017Tabs[4] = {};
    SControl* m_pWnd10017Pages[4] = {};
    SControl* m_pWnd10017Controls[2] = {};
    // The slot table puts the id series first, like m_pBuffSlots: [1][4] is 10673 + 4 = 10677.
    SControl* m_pSpecialSlotWnd = nullptr;
    // Per slot t: 10657 + t, 10673 + t, 10689 + t.
    SControl* m_pSpecialSlots[3][6] = {};
    // The row table here is indexed the other way round, row first: row 2 holds 15623, 15628 and
    // 15633. Ids within a row are 5 apart, so BindRange cannot fill a row.
    SControl* m_pWnd15617 = nullptr;
    SControl* m_pWnd15617Controls[2] = {};
    // Per row t: 15621 + t, 15626 + t, 15631 + t.
    SControl* m_pWnd15617Rows[4][3] = {};
    SControl* m_pWnd15649 = nullptr;
    SControl* m_pControl15658 = nullptr;
    // The columns of this window's row table are not in id order: row 1 holds 15675, 15670, 15699
    // and 15680. The second column has the lowest ids, so an id must be worked out from its own
    // column's base.
    SControl* m_pWnd15665 = nullptr;
    SControl* m_pWnd15665Controls[25] = {};
    // Per row t: 15674 + t, 15669 + t, 15698 + t, 15679 + t.
    SControl* m_pWnd15665Rows[5][4] = {};
    SControl* m_pControl15695 = nullptr;
    SControl* m_pControl15696 = nullptr;
    SControl* m_pColourWnd = nullptr;
    // 15738-15747.
    SControl* m_pColourSlots[10] = {};
    SControl* m_pColourButtons[7] = {};
    SControl* m_pColourPalette[5] = {};
    SControl* m_pColourTabPages[3] = {};
    SButton* m_pColourTabs[3] = {};
    SControl* m_pColourControls[34] = {};
    // There are four lists but three tabs and three tab pages, so a tab index does not by itself
    // select a list.
    SListBox* m_pColourLists[4] = {};
    SControl* m_pTerritoryWnd = nullptr;
    SControl* m_pTerritoryControls[20] = {};
    // Tabs, pages and lists of this window have five entries each, so one index from 0 to 4 fits
    // all three arrays.
    SButton* m_pTerritoryTabs[5] = {};
    SControl* m_pTerritoryPages[5] = {};
    SListBox* m_pTerritoryLists[5] = {};
    SControl* m_pControl20514 = nullptr;
    SControl* m_pWnd11073 = nullptr;
    SControl* m_pWnd11073Controls[2] = {};
    SControl* m_pWnd11121 = nullptr;
    SControl* m_pWnd11121Controls[27] = {};
    SControl* m_pControl11123 = nullptr;
    SControl* m_pControl11124 = nullptr;
    SControl* m_pChannelListWnd = nullptr;
    SControl* m_pChannelListControls[3] = {};
    SControl* m_pPartyWnd = nullptr;
    SControl* m_pPartyControls[10] = {};
    SListBox* m_pPartyLists[2] = {};
    // Page windows, page buttons and the rows of m_pPartyPageControls all have four entries and
    // can share the page index k. For k = 2 the page's controls are 16167, 16171 and 16175.
    SControl* m_pPartyPageWnds[4] = {};
    SButton* m_pPartyPageButtons[4] = {};
    // Per page k: 16165 + k, 16169 + k, 16173 + k.
    SControl* m_pPartyPageControls[4][3] = {};
    SControl* m_pWnd11282 = nullptr;
    SControl* m_pWnd11282Controls[9] = {};
    SControl* m_pTradeWnd = nullptr;
    SControl* m_pTradeControls[9] = {};
    SControl* m_pWnd9809 = nullptr;
    SControl* m_pWnd9809Controls[2] = {};
    SControl* m_pWnd9825 = nullptr;
    SControl* m_pWnd9825Controls[3] = {};
    SControl* m_pWnd9841 = nullptr;
    SControl* m_pWnd9841Controls[3] = {};
    SControl* m_pRepairWnd = nullptr;
    SControl* m_pRepairControls[2] = {};
    float m_fRepairValue = 0;
    // Screen-wide panels, battle, war and item service windows.
    SControl* m_pPranCaptionBand = nullptr;
    SControl* m_pControl20285 = nullptr;
    SControl* m_pPranCaptionLines[4] = {};
    // 20263, 20262, 20264, 20261, 20288, 20289.
    SControl* m_pPranCaptionParts[6] = {};
    SControl* m_pPranInteractPanel = nullptr;
    // 20267, 20268, 20230, 20232.
    SControl* m_pPranInteractControls[4] = {};
    int32_t m_nPranInteractX0 = 0;
    int32_t m_nPranInteractY0 = 0;
    // Three arrays of six run side by side: entry i has its icon at the same index and two further
    // controls in m_pPranEntryPairs[i].
    SControl* m_pPranEntries[6] = {};
    SControl* m_pPranEntryIcons[6] = {};
    SControl* m_pPranEntryPairs[6][2] = {};
    SControl* m_pPranZoomPanel = nullptr;
    SControl* m_pControl20266 = nullptr;
    SControl* m_pPranTopBand = nullptr;
    // 18706, 18707, 18708, 18709.
    SControl* m_pPranTopRows[4] = {};
    SControl* m_pPranBottomBand = nullptr;
    // Index 8 of the array below is control 18706 again, which m_pPranTopRows[0] also lists.
    // Looked up in the same container, both pointers reach one control, so hiding or moving it
    // through one member also affects the other.
    SControl* m_pPranScreenPanel = nullptr;
    // 18722, 18710, 18739, 18741, 18742, 18743, 18738, 18740, and 18706 a second time.
    SControl* m_pPranScreenControls[9] = {};
    SControl* m_pPranScreenButtons[3] = {};
    SControl* m_pEditionOrnament = nullptr;
    SControl* m_pBattleRoomWnd = nullptr;
    SControl* m_pBattleRoomPages[4] = {};
    // Must stay within 0 to 3 wherever it indexes the four entries of m_pBattleRoomPages.
    int32_t m_nBattleRoomPage = 0;
    int32_t m_nBattleRoomSelected = 0;
    // Per selector k: text, list, drop panel, button, label.
    SControl* m_pBattleRoomSelectors[6][5] = {};
    SControl* m_pBattleRoomControls[100] = {};
    int16_t m_wBattleRoomRowY = 0;
    SControl* m_pBattleRoomDlg = nullptr;
    SControl* m_pBattleRoomDlgControls[2] = {};
    SControl* m_pBattleRoomBar = nullptr;
    // The row table of this window is row first: row 3 holds 24600, 24611, 24616 and 24621. The
    // first column starts 11 ids before the second, the others 5 apart.
    SControl* m_pWarStatusWnd = nullptr;
    SControl* m_pWarStatusControls[2][3] = {};
    // Per row t: the server name 24597 + t, 24608 + t, 24613 + t, 24618 + t.
    SControl* m_pWarStatusRows[5][4] = {};
    SControl* m_pWarInfoWnd = nullptr;
    // 22933, 22934, 22914.
    SControl* m_pWarInfoControls[3] = {};
    SControl* m_pWarInfoRows[5][2] = {};
    SControl* m_pWarInfoLabels[4] = {};
    SControl* m_pWarInfoTexts[4] = {};
    SListBox* m_pWarInfoList = nullptr;
    SControl* m_pWarTimerPanel = nullptr;
    SControl* m_pWarTimerControls[4] = {};
    SControl* m_pWnd19424 = nullptr;
    SControl* m_pWnd19424Controls[7] = {};
    SControl* m_pWnd19434 = nullptr;
    SControl* m_pWnd19434Rows[5][2] = {};
    SControl* m_pWnd19434Icons[3] = {};
    SControl* m_pItemWnd20784 = nullptr;
    SControl* m_pItemWnd20784Controls[11] = {};
    // Starts at -1, which is no valid array index, so the value has to be tested before it is used
    // as one.
    int16_t m_wItemWnd20784Slot = -1;
    SControl* m_pItemWnd27008 = nullptr;
    SControl* m_pItemWnd27008Controls[22] = {};
    int16_t m_wItemWnd27008Slot = -1;
    SControl* m_pItemWnd28999 = nullptr;
    SControl* m_pItemWnd28999Controls[11] = {};
    // All three values are written out because a shorter list such as {-1} would set only the
    // first element and leave the others at 0, a valid index.
    int32_t m_nItemWnd28999Slots[3] = {-1, -1, -1};
    SControl* m_pItemWnd29024 = nullptr;
    SControl* m_pItemWnd29024Controls[10] = {};
    // Six explicit values for the same reason; if the array grows, the list must grow with it.
    int32_t m_nItemWnd29024Slots[6] = {-1, -1, -1, -1, -1, -1};
    SControl* m_pItemWnd28673 = nullptr;
    SControl* m_pItemWnd28673Controls[19] = {};
    int16_t m_wItemWnd28673Slot = -1;
    int16_t m_wItemWnd28673Value = 0;
    SControl* m_pItemWnd28835 = nullptr;
    SControl* m_pItemWnd28835Controls[10] = {};
    int32_t m_nItemWnd28835BarWidth = 0;
    SControl* m_pItemWnd28967 = nullptr;
    SControl* m_pItemWnd28967Controls[18] = {};
    int32_t m_nItemWnd28967BarWidth = 0;
    SControl* m_pWnd115 = nullptr;
    SControl* m_pWnd115Controls[5] = {};
    SControl* m_pWnd24673 = nullptr;
    uint8_t m_byWnd24673State = 0;
    SControl* m_pWnd24673Controls[35] = {};
    SControl* m_pPinPadWnd = nullptr;
    // Two sets of ten buttons. Each m_pPinDigitButtons[k] is itself an array of ten, so BindRange
    // can fill one set per call.
    SControl* m_pPinDigitButtons[2][10] = {};
    SControl* m_pPinControls[2] = {};
    SControl* m_pPinDisplays[4] = {};
    // The windows of the status panel and the screens beside it.
    SControl* m_pWnd28870 = nullptr;
    SControl* m_pWnd28870Controls[3] = {};
    SControl* m_pWnd28893 = nullptr;
    SControl* m_pStatusPanel = nullptr;
    SControl* m_pStatusPanelControls[16] = {};
    SControl* m_pWnd28913 = nullptr;
    SControl* m_pWnd28895 = nullptr;
    SControl* m_pWnd28895Controls[5] = {};
    SControl* m_pWnd28932 = nullptr;
    SControl* m_pWnd28932Controls[3] = {};
    // The stored rectangles {x, y, w, h} of the Pran slot sets A and B and of the Pran dialogue.
    SControl* m_pPranSlotControls[2][5] = {};
    // Shaped like m_pPranSlotControls, so the rectangle at [a][i] belongs to the control at
    // [a][i], with set A at 0 and set B at 1. The last index picks x, y, w or h: [1][2][3] is the
    // height of the third slot in set B.
    int32_t m_PranSlotRects[2][5][4] = {};
    // Six rectangles in the same x, y, w, h order, all zero until they are stored.
    int32_t m_PranDialogRects[6][4] = {};
};
