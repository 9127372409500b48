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
};
