// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the B layer's interface, gauge timers and fishing; the scene's B
// layer inherits it, so each member keeps its name there.
struct FishingTimerState {
    // ---- the B layer: interface, timers, fishing and control events ----
    // The windows InitUIB binds, with their children in the order of the ids in the comments.
    SControl* m_pWnd19472Text = nullptr;  // 19475
    SControl* m_pMountChangeWnd = nullptr;
    SControl* m_pMountChangeControls[4] = {};  // 19492 (slot grid), 19508 (looks), 19504 (groups), 19502
    // 20769, 20771, 20772, 20773, 20770, 20774 (the banner), 20775, 20776, 20777.
    SControl* m_pWnd20768Controls[9] = {};
    SControl* m_pWnd20801 = nullptr;
    SControl* m_pWnd20801Controls[2] = {};  // 20802, 20807
    SControl* m_pWnd20803 = nullptr;
    SControl* m_pWnd20803Controls[3] = {};  // 20804 (bar), 20805 (knob), 20806 (text)
    SControl* m_pClassTabWnd = nullptr;
    SListBox* m_pClassTabPages[7] = {};  // 20739-20745
    SButton* m_pClassTabs[7] = {};       // 20750-20756
    SControl* m_pControl20760 = nullptr;
    SControl* m_pEntryListWnd = nullptr;
    SControl* m_pEntryListControls[2] = {};  // 20996, 20993
    SListBox* m_pEntryList = nullptr;        // 20995
    SControl* m_pFishingWnd = nullptr;
    // 22017 (marker), 22020 (target zone), 22018 (time gauge), 22019 (time text), 22021 (pulse).
    SControl* m_pFishingControls[5] = {};
    // The party-match window: per drop-down r its list 22352 + r, selector text 22304 + r, panel
    // 22336 + r and button 22320 + r; its buttons, headers, page controls, texts, tabs, pop-up and
    // results.
    SControl* m_pPartyMatchWnd = nullptr;
    SControl* m_pPmInfoTexts[3] = {};  // 22417, 22418, 22416
    SListBox* m_pPmLists[3] = {};
    SControl* m_pPmSelectors[3] = {};
    SControl* m_pPmDropPanels[3] = {};
    SButton* m_pPmDropButtons[3] = {};
    SButton* m_pPmButtons[4] = {};         // 22400 (register), 22401, 22402 (cancel), 22403 (update)
    SControl* m_pPmHeader = nullptr;       // 22288
    SControl* m_pPmPageControls[5] = {};   // 22278-22281, 22273
    SControl* m_pPmTexts[9] = {};          // 22289-22297 (22297 the second header)
    SButton* m_pPmTabs[2] = {};            // 22276 (search), 22277 (registration)
    SControl* m_pPmPopupControls[6] = {};  // 22784 (pop-up), 22787, 22795 (members), 22791, 22792, 22797
    SListBox* m_pPmResultList = nullptr;   // 22423
    SControl* m_pNaviControls[2] = {};     // 22468, 22469
    SControl* m_pWnd24640 = nullptr;
    SControl* m_pControl24646 = nullptr;
    SControl* m_pWnd24656 = nullptr;
    SControl* m_pWnd24656Buttons[3] = {};   // 24657-24659
    SControl* m_pWnd24665Controls[4] = {};  // 24669, 24666, 24667, 24668
    SControl* m_pKeypadControls[4] = {};    // 88, 89, 83, 87 (the display)
    SButton* m_pKeypadDigits[10] = {};      // 96-105
    // Where the keypad's digit buttons stand (x, y), for the shuffle.
    int32_t m_KeypadPositions[10][2] = {};
    SControl* m_pWnd24832 = nullptr;
    SControl* m_pWnd24832Controls[44] = {};
    SControl* m_pWnd29608 = nullptr;
    SControl* m_pWnd29608Tabs[4] = {};      // 29611-29614
    SControl* m_pWnd29608Controls[3] = {};  // 29616, 29615 (grid), 29617
    SControl* m_pWnd24737 = nullptr;
    SControl* m_pWnd24737Controls[5] = {};  // 24738-24742
    SControl* m_pWnd24752 = nullptr;
    SControl* m_pWnd24752Controls[45] = {};
    SControl* m_pWnd22961 = nullptr;
    SControl* m_pWnd22961Controls[20] = {};  // 22990, 22991, 22993-22997, 22977-22989
    SControl* m_pDurabilityPanel = nullptr;
    SControl* m_pDurabilityControls[6] = {};  // 25345-25350
    SControl* m_pPranPanelB = nullptr;        // 8523, replaced by 25360
    SControl* m_pControl8528 = nullptr;
    SControl* m_pPranControlsB[3] = {};  // 25372, 25373, 25371
    SControl* m_pStatusFrameB = nullptr;
    SButton* m_pButton25379 = nullptr;
    SControl* m_pMenuButton[8] = {};   // 4097-4104
    SControl* m_pExpBarB = nullptr;    // 8503
    SControl* m_pSortPopup = nullptr;  // 25409
    SButton* m_pSortButtons[3] = {};   // 25414-25416
    SControl* m_pSortButton29607 = nullptr;
    SControl* m_pControl25440 = nullptr;
    SControl* m_pWnd25472 = nullptr;
    SControl* m_pWnd25472Controls[3] = {};  // 25477 (gauge), 25475 (button), 25474
    // The timers and gauges of this layer (game ms unless said otherwise): the hourly play notice,
    // the skill-wait countdown (its length in seconds, 0 off; its end; its skill), the event
    // panel's countdowns in game seconds, the hint rotations of panels 26501 and 26526, the entry
    // answer panel's start, the camera shake, the forced close of an item service, the banner's
    // hold, the event panel's main countdown (seconds) and its two blinks, window 20803's bars
    // (total and end in seconds), the navigation blink, the entry request's wait, the team events'
    // lengths and ends (system clock seconds), the battle hot keys, the saved Pran record and the
    // duel countdown.
    DWORD m_dwPlayNoticeTime = 0;
    DWORD m_dwPlayTimeAccum = 0;
    int32_t m_nPlayHours = 0;
    uint32_t m_nSkillWaitTotal = 0;
    DWORD m_dwSkillWaitEnd = 0;
    int16_t m_nSkillWaitSkill = 0;
    DWORD m_dwEventEndA = 0;
    DWORD m_dwEventEndB = 0;
    DWORD m_dwEntryPromptStart = 0;
    DWORD m_dwShakeEnd = 0;
    int16_t m_nShakeDigits = 0;
    DWORD m_dwItemServiceCloseTime = 0;
    int32_t m_bBannerHold = 0;
    int32_t m_dwEventCountdownEnd = 0;
    DWORD m_dwEventBlinkEnd = 0;
    DWORD m_dwBlinkEnd20802 = 0;
    int32_t m_nBarTotal1 = 0;
    int32_t m_dwBarEnd1 = 0;
    int32_t m_nBarTotal2 = 0;
    int32_t m_dwBarEnd2 = 0;
    DWORD m_dwNaviBlinkStart = 0;
    int32_t m_nEvent10AATotal = 0;
    DWORD m_dwEvent10AAEnd = 0;
    int32_t m_nEvent1099Total = 0;
    DWORD m_dwEvent1099End = 0;
    int32_t m_bTeamHotKeys = 0;
    // The own Pran's record kept from an accepted entry to the event's end, and whether it was taken.
    PranRecord m_SavedPranRecord = {};
    int32_t m_bSavedPranRecordTaken = 0;
    DWORD m_dwDuelTick = 0;
    int32_t m_nDuelCount = 0;
    int32_t m_nDuelStep = 0;
    // The fishing game: the swing's direction (1 right), its length (ms), the target zone's x in the
    // gauge, the marker's travel over a swing and its change per frame in the zone, the zone as the
    // server sent it, and whether an area skill is being aimed (a cast ends the aiming).
    int32_t m_nFishDir = 0;
    int32_t m_nFishSwingPeriod = 0;
    int32_t m_nFishTargetX = 0;
    int16_t m_nFishTravel = 0;
    int16_t m_nFishSpeed = 0;
    int32_t m_nFishZoneStart = 0;
    int32_t m_nFishZoneEnd = 0;
    int32_t m_bAreaAimActive = 0;
    // The control events' state: the mount change's group row (-1 none) and look (999 the plain
    // look); the party match's selections (purpose, detail, level band; -1 none), page, result page,
    // member row, registered selections and the party shown; when the event request and the
    // information query went out; the answer value purpose 24919 sends; the NPCs of the
    // navigation list.
    int16_t m_wMountLookPage = -1;
    int16_t m_wMountLookItem = 0;
    // The copy of the mount placed in the mount change window.
    ItemInstance m_MountChangeItem = {};
    int32_t m_nPmChoice[3] = {-1, -1, -1};
    int16_t m_wPmTab = 0;
    uint8_t m_cPmPage = 0;
    int32_t m_nPmRow = 0;
    int32_t m_nPmRegChoice[3] = {-1, -1, -1};
    int16_t m_wPmParty = 0;
    DWORD m_dwEventRequestTime = 0;
    DWORD m_dwInfoQueryTime = 0;
    uint8_t m_byPendingAnswer = 0;
    int16_t m_sNaviListNpcs[33] = {};
};
