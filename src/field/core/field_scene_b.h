// The B layer of the in-game scene: its own message, mouse and control-event answers, the
// interface timers and fishing.
#pragma once

#include "field/core/field_scene_ab.h"
#include "field/messages/zone_event_state.h"
#include "field/windows/b_window_state.h"
#include "field/windows/fishing_timer_state.h"

class JFieldSceneB : public JFieldSceneAB,
                     public ZoneEventMessageState,
                     public BWindowState,
                     public FishingTimerState,
                     public FieldWorldGuide {
public:
    JFieldSceneB();
    ~JFieldSceneB() override;

    int OnPacket(int nType, char* pMsg) override;
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnControlEvent(int nControlId, int nEventCode) override;

    // ---- in-game message dispatch ----
    // The event panel link, asked after the scene base did not take a message.
    int OnPacketDefault(int nType, char* pMsg);
    // The links given the message's catalogue row, as the top of the chain looked it up.
    int OnPacket(int nType, char* pMsg, const IncomingMessageRow* pRow);
    int OnPacketDefault(int nType, char* pMsg, const IncomingMessageRow* pRow);

    // ---- message handlers of this layer, by area ----
    // The dispatch chain calls them with the received message (a zeroed 20000-byte copy, header
    // first). Virtual, so that the scene's tests can watch which handler a message reaches. Those
    // answering an int answer 1 when they took the message; the chain hands it on otherwise.

    // character information window messages
    virtual void OnCharacterInfo(char* pMsg);
    virtual void OnCharacterBag(char* pMsg);
    virtual void OnInspectCharacter(char* pMsg);
    virtual void OnInspectedPran(char* pMsg);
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

    // The navigation panel: the list of the navigation records of running quests (and the
    // marker of the one followed), once a frame while the panel exists, 0 when none is running;
    // the marker at the server's navigation point (m_fRegionMarkX, m_fRegionMarkZ).
    int UpdateNaviMarker() override;
    void ShowNaviEffect();
    // List 22468: a row per navigation record of a running quest, filled up to five with empty
    // rows, row 0 selected.
    void FillNaviList();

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

    // ---- in-game message dispatch ----
    // Sends the 12-byte ping 0x3CBE and keeps its send time, which the reply measures.
    void SendPing();

    // ---- data files of the scene ----
    void LoadActionText();

    // ---- queries and movement steps ----
    int FindInventorySlotInBag(int nItemId);
    int CountBagItemsOfKind(int nItemKind);

    // ---- entering the world ----
    // The quest-log and block-list files of the account (read when the world is entered).
    void ReadQuestLog();
    void ReadBlockList();
    // Asks for the title points (0x30A5) for a class of the third tier; otherwise hides their
    // panel 29621.
    void RequestTitlePoints();

    // ---- operations of subsystems built elsewhere ----
    // Writes the window positions to "UI\UIPos.bin".
    void SaveWindowPositions();
    // The region window is laid out again after a region change.
    void CheckRegionChange();
    void UpdateZoneAmbience();
    void UpdateDevirSpots();
    void UpdateHudClock(DWORD dwTime);
    void UpdateCasting(DWORD dwTime);
    void ApplyDueActionResults(DWORD dwTime);
    // 1 when the result was queued, 0 when it must be applied now.
    virtual int QueueActionResult(char* pMsg);

    // ---- hit damage, projectiles, paths and ambience ----
    void UpdateHourlyNotice(DWORD dwTime);
    void UpdateActionProgressBar(DWORD dwTime);
    void UpdateWindowTimers(DWORD dwTime);
    void UpdateRemainingTimes(DWORD dwTime);
    void UpdatePeriodicRequest(DWORD dwTime);
    void SendFacing(DWORD dwTime);
    void UpdateAutoAttack(DWORD dwTime);
    int UpdateKeyboardSteering(DWORD dwTime);
    void UpdateCameraShake(DWORD dwTime);
    void UpdateFocusTimer(DWORD dwTime);
    void UpdateSelectionMarker();
    void UpdateCountdownText(DWORD dwTime);
    void UpdateUI(DWORD dwTime);
    void ProcessMoveServer(DWORD dwTime);
    void ResetFieldState();
    void ResetTransactionState();

    // ---- the in-game interface: construction, members and utilities ----
    // The AB layer's share of the interface build.
    void InitUIAB();
    // Window services the construction calls (their windows' own code completes them).
    void LoadDevirDesc();
    // 1 when "UI\BFCamPos.bin" was read.
    int LoadBFCamPos();
    void FillItemWindowSelectors();

    // ---- action checks, attack, skill and NPC requests, cooldowns and small services ----
    void ApplyServerCooldowns();
    void SyncPranSkillCooldowns();
    void MarkMailRead(const char* pMail);
    void UpdateDurabilityWarning();
    void RefreshMenuButtons();
    // The standings message (0x1021) before the handler stores it.
    void AnnounceStandingChanges(const char* pMsg);
    // The touch game's step (17, the server's answer, is taken only at step 16) and the per-frame
    // driver, which reads the mouse and runs RunPranTouch.
    void SetPranInteractionStep(int nStep);
    void UpdatePranTouch();

    // ---- movement, vitals, spell starts and cooldowns from the server ----
    // The object-state steps shared with the own state reset: the state byte, for the own
    // character the state toggle, the seated flag, the name colours and the target frame, then the
    // character's bar and name colours.
    void ApplyObjectState(JHuman* pHuman, int nState);
    // The own nation's marks and texts: the mark 8531 after the nation text 8562 (text 276 without a
    // nation), the second mark 11038 and the labels 11028 and 15643 for nations 1 to 31.
    void ShowOwnNationMarks(int nNation);
    // Seams: the combat and item subsystems give them their effect. The caster's attached parts
    // play a skill's motion; the result of an item a character used.
    virtual void SetAttachedPartsMotion(JHuman* /*pHuman*/, int /*nMotion*/) {}
    virtual void OnItemUseResult(JHuman* pHuman, int nValue);

    // ---- own movement, the move guard and action results ----
    // The dungeon entry window filled from the server's offer (0x1019); the dungeon it names is
    // m_nTabGroup and the difficulty chosen m_nTabOf4.
    virtual void ShowDungeonEntry(const char* pMsg);

    // ---- closing service windows ----
    void RefreshGuildInfo();

    // ---- What the spawn and removal of characters keep and ask ----
    virtual void RefreshAllHotKeys(int /*nMode*/);
    virtual void RefreshPartyRowColours();
    virtual void ShowMountInfo(int /*nIndex*/);
    virtual void PlayIntroCamera();
    // The texts that depend on the game time, after the clock was set by the first own spawn
    // (empty, like the vehicle offsets below, until the camera modes are built).
    virtual void RefreshTimeTexts();
    // The vehicle's current displacement and travel offset (x, z each).
    virtual void GetVehicleOffsets(const JVehicle* /*pVehicle*/, float* pDisplacement, float* pTravel);

    // ---- keyboard, mouse and command input, control-event routing, keyboard steering ----
    virtual int OnChatChannelKey();
    virtual int DispatchEventEarly(int nControlId);
    // The chat input's line (or the text given) as chat, a command or nothing.
    virtual int SendChat(const char* szText);
    virtual int ParseChatPrefix();
    virtual int OnSellAmountEntered();
    virtual int OnMainMenu(int nControlId, int nEventCode);
    virtual int OnMessageBoxCancel();
    virtual int OnMessageBoxThirdButton();
    virtual int OnAmountDialogOk();
    virtual int ToggleChannelList(int nValue);
    virtual int SelectPageOf4B(int nPage);
    virtual int OnShopBuyButton(int nControlId);
    virtual int AskUseItemOnStoredPran(int nControlId);
    // The premium storage grids: a cell of the shop's grid (17442) and of the gift panel's (17492).
    virtual int AskPremiumStorageItem(int nCell);
    virtual int AskPremiumGift(int nCell);
    virtual int SelectPageOf2(int nPage);
    virtual int AskRenameStoredPran(int nControlId);
    virtual int ShowNotSupportedYet(int nControlId);
    virtual int CloseItemPopup();
    virtual int SelectPageOf4A(int nPage);
    virtual int SelectTabOf9(int nTab);
    virtual int SelectTabOf8(int nTab);
    virtual int ShowMoneyConfirm();
    virtual int StepMinimapZoom(int nControlId);
    virtual int ToggleQuestInfoFromMap();
    // Empty until the camera modes are built.
    virtual int OnControl11789();
    virtual int ToggleWindow11790();
    virtual int SelectPageOf3(int nControlId);
    virtual int SetMinimapScale(int nControlId);
    virtual int UseActionButton(int nButton);
    virtual int ToggleChatFilter(int nFilter);
    virtual int OpenChatModeMenu();
    virtual int StepWindowSize(int nStep);
    virtual int StepChatLines(int nControlId);
    virtual int StepPanelSize(int nControlId);
    virtual int ShowCountText();
    virtual int TalkToOwnPran();
    // combat, skills and movement
    virtual int OnWorldClick(int nKeyState, int x, int y);
    virtual int OnLButtonUp(int nKeyState, int x, int y);
    virtual int OnRButtonDown(int nKeyState, int x, int y);
    virtual int OnRButtonUp(int nKeyState, int x, int y);
    virtual int OnMouseMoveHover(int nKeyState, int x, int y);
    // items and trade
    virtual int ClickPranEquipmentPlace(int nPlace);
    // quests, social and guild
    virtual int ToggleOptionsWindow();
    virtual int CloseLeaveMenu();
    virtual int AskBackToCharacterSelect();
    virtual int AskBackToServerSelect();
    virtual int AskQuitGame();
    virtual int OnEquipmentSlot(int nPlace);
    virtual int OnNpcChoice(int nControlId);
    virtual int OnQuestListClick(int nList, int nRow, int bAllowToggle);
    virtual int OnQuestAbandonButton();
    virtual int ShowQuestRewardChoice();
    virtual int SelectQuestTab(int nTab);
    virtual int OnRewardChoiceIcon(int nColumn);
    virtual int ShowQuestOnMap(int x, int z);
    virtual int OnNumberButton(int nControlId);
    virtual int RequestToggleCharacterState(int nState, int nFlag);
    // The community window's controls, each to its handler.
    virtual int ToggleGuildInfoPage();
    virtual int ToggleGuildRightsEditor();
    virtual int OnGuildMemberRow(int nRow);
    virtual int OnAlliancePosition(int nPosition, int nEventCode);
    virtual int OpenAllianceAnswer();
    virtual int ShowAllianceNotice();
    virtual int TransferAllianceLead();
    virtual int AskExpelAlly();
    // The guild page's own leave button: the same steps as the alliance pop-up's.
    virtual int AskLeaveAllianceFromGuildPage();
    virtual int AskAnswerGuildRequest();
    virtual int WhisperGuildMember();
    virtual int AskExpelGuildMember();
    virtual int AskLeaveGuild();
    virtual int ShowGuildRankChoices();
    virtual int AskHandOverGuild();
    virtual int OpenGuildHomepage();
    virtual int EditGuildHomepage();
    virtual int EditGuildNotice(int nControlId);
    virtual int OnGuildStorageSlot(int nSlot);
    virtual int AnswerAllianceRequest(int nControlId);
    virtual int AskSetGuildRank(int nRank);
    virtual int AskClearGuildRights();
    virtual int ToggleGuildRight(int nRight);
    virtual int AskSaveGuildRights();
    virtual int OnTypedConfirmationOk();

    // ---- control-event stages ----
    // The item tooltip of an item id (1..25999) at the cursor.
    void ShowItemIdTooltipAtCursor(int nItemId);

    // ---- the B layer: interface, timers, fishing and control events ----
    // The Esc chain's last step: closes the first open window of its list or opens the system
    // menu; 1 when it did.
    virtual int OnEscape();

    // ---- own items, money, values and character sheets from the server ----
    // The item the pending item prompt waits for arrived; bPlaced: the prompt's control is also
    // placed under the notice panel. Empty until the item prompt is built.
    virtual void OfferItemToPrompt(int nItemId, int bPlaced);
    // Storage slot 0..23 redrawn in both storage grids; any other value redraws every slot.
    virtual void RefreshPremiumStorage(int nSlot);
    virtual void RefreshSkillTrainerList();

    // ---- chat input, chat commands and window toggles ----
    virtual int OpenWindow8449();
    virtual int OnShopSlotClick(int nSlot);

    // ---- main menu, escape chain and the character, skill and Pran window toggles ----
    // The auction window the server opens: shown with its list rebuilt, as the active window.
    void OpenAuctionWindow();

    // ---- quest progress, results, prompts and small messages ----
    void StartReels(int nWindow, const char* pMsg, int32_t nOutcome);
    // Seam of the server-controlled panel.
    virtual void ShowServerPanel(int /*bShow*/) {}

    // ---- bag, storage and offer grids, item moves between windows, small requests ----
    // The mail view's message: the mail it names leaves the list.
    void ForwardPacket(const char* pMsg);

    // ---- item-work results, boards, small stores, sale list, auction and mail ----
    // The mail reading view shows the mail record of a view message (from its +32).
    virtual void ShowMailContents(const char* pRecord);
    // Seam: window 29024's six slots reloaded from the bag while its work item lasts.
    virtual void ReloadItemWindow29024() {}

    // ---- the item-slot windows filled from the bag and the combination windows ----
    // The colours of a text control as enabled or disabled.
    void SetControlEnabledLook(SControl* pControl, int bEnabled);
    virtual void RefreshRelicMaterials();
    // The puzzle board's answer (0x108F) on its window: 0 hides the window, 1 shows the result
    // texts, the prize on the lit cell and the bonus on the marked cell.
    virtual void ShowRouletteBoard(int bShown);
    void ShufflePuzzle();
    // Seams of the windows the small messages refresh: the Pran stage view, the zone caption, the
    // premium shop list and the auction search row of an entry.
    virtual void RefreshPranStageView() {}
    virtual void ChooseZoneCaption() {}
    // The stamp window's two counter texts from the values above.
    virtual void RefreshStampWindow();
    // Seam of the guild member table: the byte at that offset of the first record of the member id
    // (above 0), and its row of list 10777 redrawn; nothing for an id not in the table.
    virtual void SetGuildMemberByte(int /*nMemberId*/, int /*nOffset*/, uint8_t /*byValue*/) {}

    // ---- item-work, processing, teleport and position windows ----
    // The item-processing window 13057: mode 0 opens it as mode 11, 1 as mode 12.
    int OpenProcessingWindow(int nMode);
    int OpenWorkWindow21841();

    // ---- guild, special skills, nation, territory and government ----
    virtual void SetGuildNoticeText(const char* szText);
    virtual void RefreshDevirStatus() {}

    // ---- hot-key dispatch, quick-slot bars, skill windows, quick potions and option defaults ----
    // The mail composer's text post.
    virtual void SendTextPost();

    // ---- character flag bits and observer mode ----
    // The nation war window from the stored standings (m_Standings).
    virtual void UpdateNationInfoText();
    // The alliance panel's buttons from the alliance record and the own guild rank.
    virtual void UpdateSummaryTexts();
    // Above 0 enters the observer mode with that value, 0 or less leaves it (answering 1).
    virtual int SetObserverMode(int nValue);
};
