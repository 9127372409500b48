// The B layer of the in-game scene: its own message, mouse and control-event answers, the
// interface timers and fishing.
#pragma once

#include "field/core/field_scene_ab.h"

class JFieldSceneB : public JFieldSceneAB {
public:
    JFieldSceneB();
    ~JFieldSceneB() override;

    int OnPacket(int nType, char* pMsg) override;
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnControlEvent(int nControlId, int nEventCode) override;

    // ---- in-game message dispatch ----
    // The event panel link, asked after the scene base did not take a message.
    int OnPacketDefault(int nType, char* pMsg);

    // ---- message handlers of this layer, by area ----
    // The dispatch chain calls them with the received message (a zeroed 20000-byte copy, header
    // first). Virtual, so that the scene's tests can watch which handler a message reaches. Those
    // answering an int answer 1 when they took the message; the chain hands it on otherwise.

    // character information window messages
    virtual void OnPacketCharacterInfo(char* pMsg);
    virtual void OnPacketCharacterBag(char* pMsg);
    virtual void OnPacketInspectCharacter(char* pMsg);
    virtual void OnPacketInspectedPran(char* pMsg);
    // event panel messages
    virtual void OnPacketEventGroundEffect(char* pMsg);
    virtual void OnPacketEventGauge(char* pMsg);
    virtual int OnPacketEventStatus(char* pMsg);
    virtual void OnPacketEventItem(char* pMsg);
    virtual void OnPacketEventScoreValue(char* pMsg);
    virtual void OnPacketEventBoost(char* pMsg);
    virtual void OnPacketEventPanelReset(char* pMsg);
    virtual void OnPacketEventScorePair(char* pMsg);
    virtual void OnPacketEventBonus(char* pMsg);
    virtual int OnPacketEventMode(char* pMsg);
    virtual void OnPacketZoneEventFlag(char* pMsg);
    virtual void OnPacketEventPhaseBar(char* pMsg);
    virtual void OnPacketEventSecondBonus(char* pMsg);
    virtual int OnPacketEventBurst(char* pMsg);
    virtual int OnPacketEventValue2(char* pMsg);
    virtual void OnPacketEventAnnounce(char* pMsg);
    virtual void OnPacketEventValues(char* pMsg);
    virtual void OnPacketEventTimer(char* pMsg);
    virtual void OnPacketEventAppearance(char* pMsg);
    virtual void OnPacketEventRewardSlot(char* pMsg);
    // gauge skill messages
    virtual void OnPacketGaugeSkillLevel(char* pMsg);
    virtual void OnPacketGaugeSkillStart(char* pMsg);
    virtual void OnPacketGaugeSkillResult(char* pMsg);
    // party match messages
    virtual void OnPacketZoneCheck(char* pMsg);
    virtual void OnPacketPartyMatchRemoved(char* pMsg);
    virtual int OnPacketPartyMatchState(char* pMsg);
    virtual void OnPacketMatchIcon(char* pMsg);
    virtual void OnPacketMatchMode(char* pMsg);
    virtual void OnPacketMatchStart(char* pMsg);
    virtual void OnPacketMatchState(char* pMsg);
    virtual void OnPacketMatchModeAnnounce(char* pMsg);
    virtual void OnPacketMatchEntryAccepted(char* pMsg);
    virtual void OnPacketPartyMatchList(char* pMsg);
    virtual void OnPacketPartyMatchMembers(char* pMsg);
    virtual void OnPacketPartyMatchEntry(char* pMsg);
    virtual void OnPacketPartyMatchSettings(char* pMsg);
    virtual void OnPacketMatchOffer(char* pMsg);
    virtual void OnPacketMatchOpponent(char* pMsg);
    virtual void OnPacketMatchEntryRefused(char* pMsg);
    virtual void OnPacketMatchEntryResult(char* pMsg);
    virtual void OnPacketMatchEntryOpened(char* pMsg);
    virtual void OnPacketItemRequestPrompt(char* pMsg);
    // The match close: the offer and the match's windows go, the caption shows text n and the own
    // character's state is reset.
    void CloseMatch(int nText);
    // The party matching's state (-1 none, 0..4 its text); the match's notice time (game ms), its
    // mode (1 or 0) and the opponent with its name (-1 none); the zone the last zone check asked
    // for (-1 none); the party-match list's own entry and the value its member list came with.
    int32_t m_nMatchingState = -1;
    DWORD m_dwMatchNoticeTime = 0;
    int32_t m_nMatchMode = 0;
    int32_t m_nMatchOpponent = -1;
    char m_szMatchOpponent[16] = {};
    int32_t m_nRequestedZone = -1;
    int16_t m_sPmOwnEntry = 0;
    int16_t m_sPmMemberList = 0;
    // small messages taken by the dispatchers
    virtual void OnPacketTimedQuestion(char* pMsg);
    virtual int OnPacketTableNotice(char* pMsg);
    virtual void OnPacketScorePair4250(char* pMsg);
    virtual void OnPacketScorePair4251(char* pMsg);
    virtual void OnPacketEventAFlag(char* pMsg);
    virtual void OnPacketEventNotice(char* pMsg);
    virtual void OnPacketArrange(char* pMsg);
    virtual void OnPacketPanelSwitch(char* pMsg);
    virtual void OnPacketScorePair4267(char* pMsg);
    virtual void OnPacketScorePair4268(char* pMsg);
    // zone event rounds
    virtual int OnPacketEventRoundStart(char* pMsg);
    virtual void OnPacketEventRoundTimer(char* pMsg);
    virtual void OnPacketEventObjects(char* pMsg);
    virtual void OnPacketEventEnd(char* pMsg);
    virtual void OnPacketEventZoneState(char* pMsg);
    // The zone event's status panel by mode: 0 waiting, otherwise running with or without a value.
    void SetEventPanelMode(int nMode);
    // Plays the zone's music again after the event's music state changed (its length + 1000 ms).
    void RestartEventMusic();
    // The zone event played in rounds around its two event objects (the round is m_cEventStage,
    // the end m_dwEventCountdownEnd, the music state m_nEventMusicKind, the title panel's colour and
    // time the banner's): its value, count and total, the objects' indexes and their move time.
    struct ZoneEventState {
        int32_t nValue;
        int16_t sCount;
        int16_t sTotal;
        int16_t sObjects[2];
        DWORD dwMoveTime;
        int32_t nCounters[2];
    };
    ZoneEventState m_ZoneEvent = {0, 0, 0, {-1, -1}, 0, {0, 0}};
    // The event flag of message 0x1075; the five-entry zone code list that flag keeps code 4071 in.
    int16_t m_sZoneEventFlag = 0;
    int32_t m_ZoneCodes[5] = {};
    // The proximity value of the running panel mode without a value and the start of its 4000 ms.
    int32_t m_nEventProximity = 0;
    DWORD m_dwEventProximityTime = 0;
    // The event panel's values: the boost in seconds, the score value (0..100), the score pair,
    // the mode with its end and flag, the five values of message 0x2027, the reward slot (item id,
    // end in game ms, value) and when the own appearance last changed.
    int32_t m_nEventBoost = 0;
    int32_t m_nEventScoreValue = 0;
    int16_t m_sEventScore[2] = {};
    uint8_t m_byEventMode = 0;
    DWORD m_dwEventModeEnd = 0;
    int32_t m_bEventModeFlag = 0;
    struct EventValues {
        uint8_t byA;
        int16_t sB;
        int16_t sC;
        uint8_t byD;
        int32_t nE;
    };
    EventValues m_EventValues = {};
    int16_t m_sRewardItem = 0;
    DWORD m_dwRewardEnd = 0;
    int32_t m_nRewardValue = 0;
    DWORD m_dwAppearanceChangeTime = 0;
    // The gauge skill's last result and the own proficiency in it.
    int32_t m_nGaugeResult = 0;
    int32_t m_nGaugeProficiency = 0;

    // The party-matching categories.
    void LoadPartyMatchData();
    // Timers and gauges of this layer.
    // 0.
    int UpdateTimers(DWORD dwTime);
    // 1; 0 while there is no game clock.
    int UpdateGauges(DWORD dwTime);
    // 0.
    int ResetGaugeTimers();

    // ---- the in-game interface: the B layer's share of the build ----
    // Virtual, so that the tests of the earlier builders can look at their form without it.
    virtual void InitUIB();

    // ---- window operations of the B layer ----
    // A keypad digit button (0..9); the fourth digit sends the code request.
    void EnterKeypadDigit(int nDigit);
    // The agreement dialog's confirm with its text group (0 the keypad, 2 the item request).
    void ConfirmItemDialog(int nGroup);
    // 1 when the bag may ask for the item (silent), 1 when the code may be sent (with a notice).
    int CheckBagForItemRequest();
    int CheckCodeRequest();
    // The navigation marker and the region marker, once a frame.
    void UpdateNaviArea();
    void UpdateRegionMarker();
    // The ends of the team events of messages 0x10AA and 0x1099.
    void EndEvent10AA();
    void EndEvent1099();
    // Redraws the event panel 20768 from the stored values.
    void RefreshEventPanel();
    // The code keypad: its masked display (text 859 once a typed digit) and the shuffle of its
    // digit keys' places.
    void UpdateMaskedCode();
    void ShuffleKeypad();
    // What these share: the ground marker started on the own character for a point, whether the
    // own character carries an effect, the current server's name, and the banner's end.
    void AddMarkerEffect(float x, float z);
    bool HasEffectSlot(int nEffectId) const;
    void ShowServerName();
    void EndTeamEventDisplay();
    // Item kinds 17 (the text list of the item's list value), 70 (the Pran display request), 71
    // (the code keypad's answer dialog at the cursor) and 519 (the mount change window); 1 when
    // taken, -1 refused with a notice, 0 another kind.
    int UseItemKind(int nItemId, int nSlot, int nContainer) override;
    int OpenMountChange(const ItemRecord& item, int nSlot);
    // The text-list window 24665 with the lines of group nRow of "UI\NM.bin" (none outside the
    // groups), sized to its widest line; the row and the value are kept for its confirm.
    virtual void LayoutListText(int nRow, int nValue);
    // The bag slot of the kind-70 item whose request went out; -1 none.
    int32_t m_nPranDisplayItemSlot = -1;

    // The item agreement dialog, its text group and the bag slot it was opened for; the keypad
    // window with the typed digits and their count.
    SControl* m_pWnd24665 = nullptr;
    int32_t m_nItemDialogGroup = 0;
    int32_t m_nItemDialogSlot = 0;
    SControl* m_pKeypadWnd = nullptr;
    char m_szKeypadCode[6] = {};
    int32_t m_nKeypadCount = 0;
    // The value (+4) and the bag slot (-1 none) of the item that opened the keypad.
    int32_t m_nKeypadItemValue = 0;
    int32_t m_nKeypadItemSlot = -1;
    // The navigation window 22465 (22469 its button), the chosen navigation entry (-1 none),
    // whether the entry's NPC is listed, the marker shown, and the button allowed.
    SControl* m_pNaviWnd = nullptr;
    int16_t m_sNaviEntry = -1;
    uint8_t m_bNaviNpcListed = 0;
    uint8_t m_bNaviMarker = 0;
    uint8_t m_bNaviButtonOn = 0;
    // The navigation panel: the list of the navigation records of running quests (and the
    // marker of the one followed), once a frame while the panel exists, 0 when none is running;
    // the marker at the server's navigation point (m_fRegionMarkX, m_fRegionMarkZ).
    int UpdateNaviMarker() override;
    void ShowNaviEffect();
    // List 22468: a row per navigation record of a running quest, filled up to five with empty
    // rows, row 0 selected.
    void FillNaviList();
    // The quest slot (0..32) the player picked to follow until its record becomes the target; -1
    // none.
    int32_t m_nChosenQuestIndex = -1;
    // Where the ground marker was last put (the character's effect is started without a point).
    float m_fMarkerX = -1.0f;
    float m_fMarkerZ = -1.0f;
    // The region mark: its point (-1 none), whether set, and the game time its hold began.
    float m_fRegionMarkX = -1.0f;
    float m_fRegionMarkZ = -1.0f;
    uint8_t m_bRegionMark = 0;
    DWORD m_dwRegionMarkHold = 0;
    // Whether the own character takes part in the team events: set by the party match entry
    // (0x109D) and by the accepted match entry (0x10AE).
    int32_t m_bInEvent10AA = 0;
    int32_t m_bInEvent1099 = 0;
    // The event panel and its values.
    SControl* m_pWnd20768 = nullptr;
    int32_t m_nEventProgress = -1;
    int32_t m_nEventItem = 0;
    DWORD m_dwEventEndC = 0;
    int8_t m_cEventPercent = 0;

    // ---- world clicks and hover ----
    // The left click on the selected target, on open ground, and the mouse-move tooltips.
    int ClickSelectedTarget(int nKeyState, int x, int y);
    int ClickWorld(int nKeyState, int x, int y);
    int OnMouseMoveTooltips(int nKeyState, int x, int y);
    // The fishing cast of a world click or of the automatic re-cast; 1 when a cast request was
    // sent (or refused for want of water), 0 when no cast was made.
    virtual int TryFishingCast();
    // The item tooltip of the event item over panel 20768 at the cursor; 1 when shown.
    virtual int ShowPanelItemTooltip(int x, int y);
    // The tooltip test of the panels on a mouse move; non-zero when it showed a tooltip.
    virtual int HitTestPanels(int x, int y);

    int32_t m_bFishPulse = 1;
    PartyMatchEntry m_PartyMatchTable[kPartyMatchEntries] = {};

    // ---- the B layer: interface, timers, fishing and control events ----
    // The Esc chain's step of this layer, and its part of the scene message box's OK (purposes
    // 22469, 24919 and 28998); each 1 when it acted.
    int OnEscapeStep();
    int OnMessageBoxOkStep() override;
    // Its steps: the navigation marker of a chosen entry, and the agreement dialog with the names
    // of the name table's first group.
    void MarkNaviEntry(int nEntry);
    void ShowNameListDialog();
    // The mount appearance change: a look cell, a group row, a mount dropped on the slot grid (the
    // grid's event) and the confirm.
    void SelectMountLook(int nCell);
    void SelectMountLookPage(int nRow);
    void DropMountItem(int nEventCode);
    void ConfirmMountChange();
    // The party-match window: its page (0 search, 1 registration, 2 the own registration), a
    // drop-down (0 purpose, 1 detail, 2 level band) opened or closed and a row picked from it, and
    // the requests of its buttons.
    void SetPartyMatchTab(int nTab);
    void TogglePartyMatchDropDown(int nList);
    void PickPartyMatchOption(int nList, int nRow);
    void RegisterPartyMatch();
    void CancelPartyMatchRegistration();
    void WhisperPartyMatchMember();
    void JoinPartyMatchParty();
    // The window minimised to its indicator, a result page step (1 when taken, 0 past the first or
    // the last page), and what the drop-downs share.
    void MinimisePartyMatch();
    int StepPartyMatchPage(int nStep);
    void ClosePartyMatchDropDown(int nList);
    void FillPartyMatchDetails(int nPurpose);
    void ResetPartyMatchResults();
    int OwnPartyMatchLevel();
    void ResetPartyMatchWindow() override;
    // The four-tab panel of window 29608 (tab 0..3); 1.
    int SelectPanelTab(int nTab);
    // The fishing game's steps of a frame: the reel, the window's fade and the automatic re-cast;
    // and the cast request at a point (nothing but notice 1814 without water there).
    void UpdateFishingReel(DWORD dwTime);
    void UpdateFishingFade(DWORD dwTime);
    void UpdateFishingRecast(DWORD dwTime);
    void SendFishingCast(int nMapAttribute, float x, float z, bool bAtTargetPoint);
    // Steps of the timers: the sliding banner, a bar of window 20803, the two team events, the
    // duel countdown and the team event's battle hot keys with the Pran record kept over it.
    void UpdateBanner(DWORD dwTime);
    void UpdateEventBar(DWORD dwTime, int32_t& nTotal, int32_t& nEnd, int nText, bool bFirst);
    void UpdateTeamEvents(DWORD dwTime);
    void UpdateDuelCountdown(DWORD dwTime);
    void UpdateTeamHotKeys(DWORD dwTime);
    // The party-match search 0x308D (page and the three selections, only when all three are
    // set), a room of result list 22423 chosen (its title shown, 0x308E with its number) and the
    // registration's update 0x3090 with the three selections.
    virtual void SendSelection();
    virtual void OnEventListChoice(int nRow);
    virtual void SendEventConfirm();
    // The keypad's answer dialog 24656: 0 or 1 goes to the server with the keypad's item value
    // (0x3C6E), a higher answer opens the scene message box 24919. The reset shuffles the keys and
    // forgets the typed digits.
    virtual void AnswerKeypad(int nAnswer);
    virtual void ResetKeypad();
    // The frame's event work: the event objects' move 3000 ms after its announcement, and the
    // match entry panel's four score texts (pairs 2 and 3 with the match notice, or pairs 0 and 1).
    virtual void UpdateEventEffects(DWORD dwTime);
    virtual void ShowEventScores10AA(DWORD dwTime);
    virtual void ShowEventScores1099(DWORD dwTime);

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

    // ---- quest progress, results, prompts and small messages ----
    // The option-change windows' results (kinds 17..22, 25, 26 of the general result).
    virtual void OnOptionChangeResultA(char* pMsg);
    virtual void OnOptionChangeResultB(char* pMsg);
    virtual void OnOptionChangeResultC(char* pMsg);
    virtual void OnOptionChangeResultD(char* pMsg);
    virtual void OnOptionChangeResultE(char* pMsg);
    virtual void OnOptionChangeResultF(char* pMsg);
    virtual void OnOptionChangeResultG(char* pMsg);
    virtual void OnOptionChangeResultH(char* pMsg);
};
