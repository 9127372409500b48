// The AB layer of the in-game scene: the shared members, the interface and most of the
// operations the other layers build on.
#pragma once

#include "field/combat/action_request_state.h"
#include "field/combat/buff_party_state.h"
#include "field/combat/hit_ambience_state.h"
#include "field/combat/hotkey_bar_state.h"
#include "field/combat/movement_state.h"
#include "field/combat/targeting_state.h"
#include "field/core/field_core_state.h"
#include "field/core/field_scene_abc.h"
#include "field/core/field_scene_globals.h"
#include "field/core/field_shared_state.h"
#include "field/core/input_state.h"
#include "field/core/observer_state.h"
#include "field/core/server_move_state.h"
#include "field/core/spawn_state.h"
#include "field/core/world_answers.h"
#include "field/items/auction_state.h"
#include "field/items/bag_grid_state.h"
#include "field/items/item_slot_window_state.h"
#include "field/items/item_use_state.h"
#include "field/items/item_work_state.h"
#include "field/items/own_item_state.h"
#include "field/items/premium_shop_state.h"
#include "field/items/store_mail_state.h"
#include "field/messages/event_stage_state.h"
#include "field/social/chat_state.h"
#include "field/social/guild_nation_state.h"
#include "field/social/quest_state.h"
#include "field/ui/ab_interface_state.h"
#include "field/ui/interface_state.h"
#include "field/windows/cinematic_dialogue_state.h"
#include "field/windows/control_event_state.h"
#include "field/windows/hud_state.h"
#include "field/windows/interface_timer_state.h"
#include "field/windows/main_menu_state.h"
#include "field/windows/message_box_state.h"
#include "field/windows/minimap_state.h"
#include "field/windows/service_window_state.h"
#include "field/windows/window_position_state.h"
#include "scene/scene_field_state.h"
#include "ui/smessage_panel.h"
#include "world/world_field_state.h"

struct IncomingMessageRow;

class JFieldSceneAB : public JFieldSceneABC,
                      public FieldCoreState,
                      public EventStageState,
                      public HitAmbienceState,
                      public CinematicDialogueState,
                      public FieldSharedState,
                      public PremiumShopState,
                      public SceneFieldState,
                      public InterfaceState,
                      public BuffPartyState,
                      public ABInterfaceState,
                      public MinimapState,
                      public AuctionState,
                      public WorldFieldState,
                      public ActionRequestState,
                      public MovementState,
                      public TargetingState,
                      public ServiceWindowState,
                      public ServerMoveState,
                      public SpawnState,
                      public InputState,
                      public ControlEventState,
                      public HotKeyBarState,
                      public InterfaceTimerState,
                      public WindowPositionState,
                      public OwnItemState,
                      public ChatState,
                      public MessageBoxState,
                      public ItemUseState,
                      public MainMenuState,
                      public HudState,
                      public QuestState,
                      public BagGridState,
                      public StoreMailState,
                      public ItemSlotWindowState,
                      public ItemWorkState,
                      public GuildNationState,
                      public ObserverState,
                      public FieldWorldControls {
public:
    JFieldSceneAB();
    ~JFieldSceneAB() override;

    // Answers of this layer: the messages go to the scene base, the input is not taken.
    int InitializeScene() override { return 1; }
    int OnPacket(int nType, char* pMsg) override;
    int OnKeyDown(int) override { return 0; }
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnKeyUp(int) override { return 0; }
    int OnChar(int, int) override { return 0; }
    int OnCommand(int) override { return 0; }
    int OnWindowsKey() override { return 1; }
    int OnControlEvent(int, int) override { return 0; }
    int FrameMove(DWORD) override { return 1; }
    void OnCameraPathEnd(int) override {}
    SceneFieldState* SceneField() override { return this; }
    int Render() override { return 1; }
    void UpdateSpecialCamera() override {}
    // What the world's characters ask of this scene.
    WorldFieldState* WorldField() override { return this; }
    void StopRoute() override;
    void ForgetFollowTarget(JHuman* pHuman) override;
    // Plays a motion on the object that message 0x3004 names.
    virtual void OnPacketMotion(char* /*pMsg*/) {}

    // ---- in-game message dispatch ----
    // The links given the message's catalogue row (null for a type without one), which the top of
    // the chain looks up once; the forms without it look it up themselves.
    int OnPacket(int nType, char* pMsg, const IncomingMessageRow* pRow);
    // The last link of the chain: takes its types and drops every other type silently.
    int OnPacketMore(int nType, char* pMsg);
    int OnPacketMore(int nType, char* pMsg, const IncomingMessageRow* pRow);

    // ---- message handlers of this layer, by area ----
    // The dispatch chain calls them with the received message (a zeroed 20000-byte copy, header
    // first). Virtual, so that the scene's tests can watch which handler a message reaches. Those
    // answering an int answer 1 when they took the message; the chain hands it on otherwise.

    // cut-scene and party effect messages
    virtual void OnPacketPlayEventScene(char* pMsg);
    virtual void OnPacketPartyEffectStart(char* pMsg);
    virtual void OnPacketPartyEffectEnd(char* pMsg);
    virtual void OnPacketStopEventScene(char* pMsg);
    // event stage and mini-game messages
    virtual void OnPacketStepTrackStart(char* pMsg);
    virtual void OnPacketStepTrackStep(char* pMsg);
    virtual void OnPacketStepTrackReset(char* pMsg);
    virtual void OnPacketEventSweep(char* pMsg);
    virtual void OnPacketEventStage(char* pMsg);
    virtual void OnPacketEventValue(char* pMsg);
    virtual void OnPacketEventMarker(char* pMsg);
    virtual void OnPacketEventCounter(char* pMsg);
    virtual void OnPacketEventStageOpened(char* pMsg);
    // The stance effects of one stance index; null for a stance the table does not hold.
    virtual const int16_t* StanceEffects(int nStance) const;
    // The hint kind (0..4, others none) a step of the step track gives the stage hint.
    virtual int StageHintKind(int nStep) const;
    // quests, social and guild
    virtual void OnPacketTitlePoints(char* pMsg);
    virtual void OnPacketActiveTitles(char* pMsg);
    virtual void OnPuzzleState(char* pMsg);
    // sale list messages
    virtual void OnPacketSaleSlotClosed(char* pMsg);
    virtual void OnPacketSalePageEntryGone(char* pMsg);
    virtual void OnPacketSalePage(char* pMsg);
    virtual void OnPacketOwnSaleEntryGone(char* pMsg);
    virtual void OnPacketSaleList(char* pMsg);
    // small messages taken by the dispatchers
    virtual void OnPacketConsentRequest(char* pMsg);
    // titles, skill presets and character values
    virtual void OnPacketSkillPresets(char* pMsg);
    virtual void OnPacketTitleGained(char* pMsg);
    virtual void OnPacketCharacterValue(char* pMsg);
    virtual void OnPacketTitleFlags(char* pMsg);
    virtual void OnPacketObjectTitleText(char* pMsg);

    // The preview window and the developer commands reach the model previews through these; each
    // does nothing (0, false) while the scene has no preview list.
    int AddModelPreview(JHuman* pModel, int nWidth, int nHeight, int nPreset);
    void RotateModelPreview(int nId, float fAngle);
    bool RemoveModelPreview(int nId);

    // The sum of the counts of the relic store's items with this id.
    int16_t CountRelicItem(int nItemId) const;

    // ---- data files of the scene ----
    int LoadDialogRecord(uint32_t nIndex);
    void LoadHelp();
    void LoadNH();
    void LoadCompanionHair();
    void LoadCompanionSound();
    void LoadCompanionTouch();
    void InitPranTouchPath();
    void LoadTK();

    // ---- queries and movement steps ----
    int GetAreaKind();
    int FindInventorySlotByKind(int nItemKind, int nValue);
    int CountGroupItems(int nGroup);
    // The mark byte of the bag slot's icon (0..79), 0 when none.
    int GetInventorySlotMark(int nSlot);
    // The percentage skill cooldowns are shortened by (the cooldown code caps it).
    int GetCooldownReduction();
    // The first non-zero icon (1 or 2) of the relic rows of that key, 0 when none.
    int GetReliqueIcon(int nKey, int nIcon);
    int FindPartyMemberIndex(int nCharacterId);
    // The own model's animation state (nine values), and putting it back after a rebuild.
    void GetOwnModelState(int32_t* pOut);
    // 0 without an own character, the model part's number while it loads, else the last value.
    int SetOwnModelState(const int32_t* pState);
    int GetKeyMovePoint(float fYaw, float* pOut, int bKeyChange, int bMoving, float fOffset, int nDivisor);
    void WalkTo(float x, float z);
    int StepAlongPath(DWORD dwTime, float x, float fHeight, float z);
    int SumBuffListAbility(int nAbility);
    int SumSecondBuffListAbility(int nAbility);

    // ---- entering the world ----
    // The points panel beside the character window (third tier only; 0 otherwise), an exchange
    // button 29623..29625 (1 when sent), and the points A, B and the total C.
    int ShowTitlePoints();
    int OnTitlePointsButton(int nControlId);

    // ---- operations of subsystems built elsewhere ----
    // Runs the confirmed action of the scene message box's purpose.
    void OnMessageBoxOk() override;
    // Writes the quest log when a refresh marked it due; 1 when written.
    virtual int SaveQuestLog();
    // Closes the premium-shop window and the embedded browser.
    virtual void ClosePremiumShop();
    // The hot-key dispatcher: matches the key with the current modifier against the hot-key
    // table; 1 when it consumed the key.
    virtual int ProcessHotKey(int nKey);
    // Takes key-downs instead of the dispatcher while the number-entry page is active; its result
    // is not used.
    virtual int OnNumberKey(int nKey);
    // The key capture of the hot-key settings window; 1 when it took the key.
    virtual int OnHotKeyCapture(int nKey, int nModifier);
    // Toggles the head-up display's auto-run check button.
    void ToggleHudButton8242() override;

    // Per-frame steps of the head-up display, the windows and the combat code.
    using JScene::UpdateMinimap;
    void UpdateMinimap(DWORD dwTime);
    // The hit-damage queue and the delayed action results: the action-result and cast handlers
    // spread a hit over the attacker's motion, and results the server delays wait in 32 slots.
    virtual int QueueHitDamage(JHuman* pAttacker, JHuman* pTarget, int nSkill, int nDamage, int nAmount2,
                               short sBonus2, BYTE byHitKind, int nUnused, BYTE byHitExtra);
    // Applies an action result (0x1002) to its caster and targets; nDelayed 1 for a queued one.
    virtual void ApplyActionResult(char* pMsg, int nDelayed);

    // ---- hit damage, projectiles, paths and ambience ----
    // The shake scheduler: a hit's shake becomes the running one when none runs, when the running
    // one has ended by then, or when the new one is stronger.
    void ChooseCameraShake(int nSkill, DWORD dwTime);
    // Pushes the struck character back when both characters exist.
    void KnockbackIfBoth(JHuman* pStruck, JHuman* pOther, int a, int b);
    // Starts the parts of an effect definition in front of the camera, facing along it or toward it.
    void PlaySelfEffect(int nEffectId, bool bAlongCamera);
    // The screen rectangle of the companion's last recorded look box, the top raised by 30 % of
    // its width; both corners (0, 0) unless the box lies wholly inside the viewport.
    void ProjectToScreen(void* pUnused, D3DXVECTOR2* pTopLeft, D3DXVECTOR2* pBottomRight);
    // The lowest free entry of the projectile table, -1 when all 100 are taken.
    int FindFreeProjectileSlot();
    // The flight (skill 6166 or 6167 by the attacker's projectile kind bits) a character sends to
    // another after its death.
    void QueueDeathFlight(JHuman* pAttacker, uint16_t wTargetId, int nUnused) override;
    // The travelling effects of an entry aimed at a character, and of one aimed at its ground point
    // (priority 0: the attacker's own effect priority).
    void StartProjectileEffects(JHuman* pStruck, int nSlot, DWORD dwStartTime);
    void StartPointProjectileEffects(int nSlot, DWORD dwStartTime, int8_t cPriority);
    // Starts every part of an effect definition at one place of the world.
    // Virtual, so that the tests of the event messages can see where effects start.
    virtual void PlayEffectAt(EffectPlacement placement);
    // Plans a walk over the walkability grid to (x, z) from the last server position (or the own
    // position); 1 when a path exists and, unless bTestOnly, its waypoints are set.
    int PlanPath(float x, float z, bool bFromOwnPosition, bool bTestOnly);
    // The ground marker (effect 12) at the move goal.
    void ShowMoveMarker();
    // The effects of Devir spot 0..4 at its place; stopping them empties its handles.
    void StartDevirSpotEffects(int nSpot);

    virtual void UpdateMovement(DWORD dwTime, int nFlag);
    void UpdateFollowStep();
    void ShowHelpPage(int nPage);
    void RefreshPranHairList();
    virtual void MovePlayerTo(float x, float z, int nMoveKind);
    // Sends the move request toward the point.
    void SendMove(float x, float fHeight, float z, DWORD dwTime, int nFlag);

    // What a cut-scene asks of the world scene; the in-game subsystems give them their effect.
    virtual void BeginCinematic();
    // The interface, the camera and the view flags back after a server event scene; 1.
    virtual int EndEventSceneView();
    virtual void StartDialogue(int nDialogue);
    virtual void ShowDialogueStep();

    // ---- scene interface helpers, cinematic dialogue and following ----
    // Point-to-point movement: each answers the distance left and sets the next point to walk to.
    float StepTowardGoal(float x, float z, float fStep);
    float StepTowardFollowPoint(float x, float z, float fStep);
    // 1 when the own Pran's skill started its cooldown timer.
    int StartPranSkillCooldown(int nSkillId);
    void UpdateHotKeySkillStates() override;
    // The party members in view are marked for the cut-scene or released.
    virtual void MarkPartyForCutScene();
    virtual void ReleasePartyFromCutScene();
    // What the interface's panels ask of the world scene: a click on a draggable window outside
    // its handle stops the own skill cast in progress, and is offered to the route navigator's
    // minimap handler (which acts only for the minimap control).
    void StopSkillCast(int bSendStop) override;
    virtual void OnMinimapClick(SPanel* pPanel, int x, int y);
    // Fills tooltip set `nSet` (0 main, 1 compare, 2 pinned) for a grid cell or list row by its
    // kind; `nOwnerId` is the id of the list or grid that holds it (a party row: the hovered buff's
    // skill id), `nExtra` the hovered item's kind while the compare set is filled.
    virtual void ShowControlTooltip(SControl* pSource, int nOwnerId, int nExtra, int nSet);
    // The markers drawn right after the region picture of window 11793 (NPCs, the located target,
    // party members, event points, memo labels) and after the zone map of window 15665.
    void DrawWorldMapMarkers() override;
    void DrawZoneMapMarkers() override;

    // What the character container reads and asks of the world scene. Seams: the in-game
    // subsystems fill the values and give the operations their effect.
    // Sends the service request (0x301A) for an NPC whose label was clicked.
    void RequestNpcAction(JHuman* pHuman) override;
    // Drops the scene's references to a character being removed.
    void ForgetEntity(JHuman* pHuman) override;
    // What the characters ask of the world scene. Seams: the in-game subsystems give them their
    // effect.
    // 1 when the id is a member of one of the four party groups.
    int IsTeamMember(int nCharacterId) override;
    // The own character died, or is clicked or hunted for while dead: the revive prompts. 1 when
    // the revive box was shown or a pending offer dropped.
    int OnOwnDeath() override;
    // The automatic action step at the game time; 1 when it took over the own character's next
    // motion.
    int UpdateAutoAction() override;
    // 1 when the own character's next attack may follow the one ending.
    int MayFollowAttack() override { return 1; }
    // Opens (1) or closes (0) the mount panel.
    void ShowMountPanel(int /*bShow*/) override {}

    // ---- what the request boxes read and ask of the world scene ----
    // What the answers ask of the windows, the items and the social code. Seams: those subsystems
    // give them their effect.
    int OnEscapeKey() override { return 0; }
    // Starts the timed action of a type (its captions, sound and value checks); 1 when started.
    int StartTimedAction(int nType, int nDuration, int nValue1, int nValue2) override;
    void FinishAnswerPanel(const char* szText) override;
    void RefreshPartyMatchMembers() override {}
    // Rewrites the captions that show hot-key entry `nSlot` (0..98).
    void UpdateHotKeyCaption(int nSlot) override;
    // Gives row `nRow` of the key-binding page the key code; 0 when the row refuses it, 1 when the
    // page has no such row.
    int SetKeyBindingRow(int nRow, uint16_t wCode) override;
    // The third button of request 13085.
    void OnRequest13085Third() override {}
    void StartCombineCountdown(int nRequestType, DWORD dwNow) override;

    // ---- the in-game interface: construction, members and utilities ----
    // A button's selected or unselected look.
    void SetTabButtonLook(SButton* pButton, int bSelected);
    // The coloured line of dialogue step `nStep` with its placeholders filled in; empty when the
    // dialogue or step is out of range or has no text.
    void BuildTooltipText(char* szOut, unsigned nDialogId, unsigned nStep, int nOutSize);
    // The skill tooltip of the buff icon under the cursor (x, y screen) of window 18304.
    void ShowBuffIconTooltip(int x, int y);
    // The two sets of five Pran slot controls on their stored rectangles, shrunk to 70 % on request;
    // the Pran dialogue's six controls by the Pran's form.
    void LayoutPranSlotPanels(bool bSetB, bool bShrink);
    void LayoutPanels(SControl* c1, SControl* c2, SControl* c3, SControl* c4, SControl* c5, SControl* c6);
    // Edition 7 channels 10 to 14 disable head-up display button 8243.
    void DisableChannelButton();
    // Button 8243 is off in edition 7 on channels 10 to 14.
    static bool ChannelButtonAllowed();
    // Window services the construction calls (their windows' own code completes them).
    void SetAutoAttackButton(int bOn);
    // The siege window's choices (each redraws the window), and its production panel refreshed from
    // the material query's answer.
    void SelectSiegeTab(int nButtonId);
    void SelectSiegeSlot(int nSlotId);
    void SelectSiegeEntry(int nButtonId);
    void SelectSiegeItem(int nButtonId);
    void RefreshSiegeProduction();
    // Fills the main tooltip panel for a skill; the same skill as last time rebuilds nothing.
    virtual void ShowSkillRecordTooltip(int nSkillId);

    // ---- tooltips ----
    // The id-based tooltips fill the main set; window code then places it with
    // PlaceTooltipAtCursor.
    void ShowHelpTooltip();
    // The plain tooltip of a help button (11729..11740, 25440), placed at the cursor.
    int ShowHelpTooltip(int nControlId);
    void ShowEmotionTooltip(int nIndex);
    void ShowItemTooltipById(int nItemId, int nMode, int nFlag);
    void ShowPremiumItemTooltip(int nIndex, int nMode);
    void ShowRelicTooltip(int nSlotIndex, int nItemId);
    void ShowSetItemPanel(int nItemId, uint32_t dwColor, int nContainer, int nSet);
    // The item in slot `nSlot` of a container that a window keeps (shops, listings, mail...) for
    // the item tooltip; `bRow` 1 when a list row (not an item cell) asks. Null for none: the own
    // personal shop (13) and another player's priced offer (14) here, the NPC shop list (10) in
    // the scene that keeps it.
    virtual const ItemInstance* TooltipContainerItem(int nContainer, int nSlot, int bRow);

    // ---- buff records, hot-key slots, party table and titles from the server ----
    // Seam of the party rows: the party window gives it its effect.
    virtual void UpdatePartyMemberIcons(JHuman* /*pHuman*/);

    // The quest information list of the chosen quest: each target's name wrapped into rows of
    // `nWidth` bytes, the rows carrying the target's id; 0 when nothing could be listed.
    int BuildQuestInfoList(int nWidth);
    // The location map of a target id: the region holding it, with markers on its points and
    // buttons for the further regions; mode 0 first clears every marker, another mode keeps them
    // and marks the new points with frame 1. 1 when a region was shown.
    int ShowTargetLocation(int nId, int nMode);
    // ---- minimap window, quest locations and monster search ----
    // The region picture (11796) and the region it shows (m_nTargetRegion; -1 none).
    SControl* MapPicture() const;
    int MapRegion() const;
    // Places the window's parts for the picture size (m_nTargetPictureW/H).
    void LayoutMapWindow();
    // A click on the picture at (px, py) relative to it, while the pick box is checked: the map
    // goal becomes that world point and the goal panel opens; 0 outside the picture.
    int PickMapPoint(int px, int py);

    // The construction's steps and the operations of the windows it runs. The loaders and
    // refreshers below are the windows' own, as are the three set-up routines of the last step.
    void FillOptionChoiceLists();
    void LoadMemo();
    void LoadDungeonTable();
    // The world-map region picker's rows (list 19650): the number of rows.
    int FillRegionList();
    void SelectTabOf4(int nTab);
    void BuildAuctionList();
    void RefreshSaleCategoryLists();
    void CloseSaleFilterLists(int nButtonId);
    // The mail list's current page in list 17303 with the count label 17310 and the page label 17308.
    void RefreshMailPage();
    // The number of rows put into lists 28861 and 17927: one per position id of the region.
    int FillBattlePositionList(int nRegion);
    int FillStartPositionList(int nRegion);
    void RefreshStartPositionList();
    void RefreshBattlePositionList();
    // Stores the control in the wrapper and hides it.
    void AttachWrappedControl(ControlWrapper* pWrapper, SControl* pControl);
    virtual void InitWindow28704();
    virtual void BuildPuzzleWindow();
    virtual void InitTitlePoints();

    // ---- What the characters' relations, update and hit feedback read and ask ----
    void RefreshHpMpText() override;
    // Told 500 ms after a death time for characters holding a scene notice.
    void OnDeathTimeNotice() override {}

    // ---- action checks, attack, skill and NPC requests, cooldowns and small services ----
    // Checks answer 1 allowed and 0 refused unless said otherwise; a refusal usually tells the
    // player why with a notice. None sends anything.
    int CheckActionAllowed(int nUnused, bool bQuiet) override;
    int CheckSkillBlockedByState(int nSkillId);
    // Skill 0 is the basic attack.
    int CanUseSkill(int nSkillId);
    // 2 when the skill sets no health condition, else 1 when the target's health (in percent) is
    // within it, 0 when not or without a target.
    int CanUseSkillOnTargetHp(int nSkillId);
    // 1 (refused) for a passive skill: the held icon is dropped with a notice.
    int RefusePassiveSkill(int nSkillId);
    int IsItemKindRestricted(int nItemId);
    // 1 when taking the item must be refused for want of room, else 0.
    int CheckItemUsable(int nItemId);
    // 0 when the item in that container slot may be equipped or used now, 1 when refused.
    int IsItemUseRefused(int16_t sContainer, int16_t sSlot);

    // True when the target may be attacked now with the skill (0 the basic attack); selects it.
    bool CheckAttackTarget(int nTargetId, int nSkillId);
    int CanStartSkill(int nSkillId);
    int IsOwnMotionReady(int nSkillId);
    int IsAttackPaceOver(DWORD dwNow);
    // 1 when the talk request went out.
    int TalkToNpc(unsigned int nId);
    int UpdateAutoAction(DWORD dwNow);
    // 0 while the own record still lists a remaining cooldown; else ends the running groups of the
    // learned skill lines and answers 1.
    int ClearLearnedCooldowns();
    // 1 when the move to that channel may be asked for, after asking the group's web service for
    // the populations; 0 with a notice when refused.
    int CheckChannelEntry(int nChannel) override;

    void StartPranInteraction();
    int BindMenuHotKeyControls();
    // Hides every main-menu pop-up but `pKeep` (null hides all eight).
    void ShowOnePanel(SControl* pKeep);
    // 1 when window 17990 was shown and has been reset, else 0.
    int ResetRelicWindow17990();

    void WarnExpiringPageItems();
    void UpdateNationRaceWindow(DWORD dwNow);

    void RemoveMail(const char* pMail);
    // Clears memo `nIndex` (none for an index outside 0..511) and writes all memos.
    void SaveMemo(int nIndex);
    void RemovePartyTargetMark(int nId);
    void DropBagPageItem();
    // 0 no row or too low a value, 1 nothing asked, 3 a material short, 2 everything held.
    int CheckRelicRequirement(int16_t sRelicId, int nValue, int, int, int, int);

    // What these operations share: the notice panel's text n, a grey row of the system list, a
    // control by id whether shown or not (null when the layout lacks it), whether a control is
    // shown, the held cursor icon dropped, the own record and family, the cooldown group of a
    // skill (the basic attack 0 has group 0, skills 7259 and 6169 group 5; -1 for other ids below 1
    // and groups past 42) and a target found by id.
    void ShowNoticeText(int nText) override;
    void AddSystemRow(const char* szText);
    void AddSystemRow(const char* szText, uint32_t dwColour);
    SControl* ControlById(int nId);
    bool IsControlShown(int nId);
    void DropHeldIcon();
    CharacterRecord& OwnRecord();
    int OwnFamily();
    static int CooldownGroupOf(int nSkillId);
    JHuman* FindHumanById(int nId);
    // The ground ring's colour under the selected target (see the ring colours below).
    void SetRingColor(uint32_t dwColor);
    // All four quick-slot grids lose their selection.
    void ClearQuickSlotSelection();

    // Operations of the combat, item, window and social subsystems these call.
    void SelectTarget(JHuman* pTarget) override;
    virtual void StopMovement();
    int BeginSkillCast(int nSkillId);
    void ApproachTarget(int nSkillId);
    // Empty until the Pran interaction chooses a click target for the player.
    void AutoTargetOnClick(int nFlag);
    int CheckClassSkill(int nSkillId);
    int IsRestrictedSkill(int nSkillId, int bShowNotice) override;
    virtual void RequestEntityInfo(int nId, int nKind);
    // The teleport list 16385 for the skill, or the notice that refuses it; 1 when it opened.
    int OpenTeleportList(int nSkillId);
    void CancelTimedAction() override;
    void OpenMailbox();
    void ApplyPartyTargetMarks(const uint8_t* pMarks);
    int CanCombineItemSlots(const char* pMsg);
    // The first region rectangle (0..63) that holds the own character; -1 outside or without one.
    int GetPlayerRegion() override;
    // The Pran interaction mode's gauges: the touch gauge of n tenths (0..10) and the progress
    // gauge filled from below to v (0..1); the caption lines of a kind (0 greeting, 1 praise,
    // 2 refusal, 3 finish, 4 gift).
    void SetPranTouchGauge(int nTenths);
    void SetPranProgressGauge(float fValue);
    void SetPranCaptionLines(int nKind);
    // The touch game's run, which the per-frame driver calls, and the camera kept on the Pran.
    void RunPranTouch(const PranTouchInput& in, float fDt);
    void FacePranCamera();
    // Caption panel placement: inside the rectangle with 30 % margins, 25 pixels lower; or scaled
    // by f toward y.
    void PlaceInsideMargin(SControl* pControl, const RECT& rc);
    void PlaceScaled(SControl* pControl, const RECT& rc, int y, float f);
    // The heart's place for path position t (0..1), its x scaled by the touch value's stage width.
    D3DXVECTOR2 PranHeartPoint(float t) const;
    void ReleaseSelfEffects();
    // 1 while the slot of that kind of work is taken (see kWork*).
    int IsWorkSlotInUse(int nWork);

    static_assert(sizeof(MapMemo) == 192);

    // ---- movement, vitals, spell starts and cooldowns from the server ----
    // Starts the cooldown group of a skill the server echoed as started (0: the basic attack's
    // group): 0 (with notice 286) while the group runs or for a skill without a group, else the
    // group starts with the skill's shortened cooldown and the answer is 1.
    int StartSkillCooldown(int nSkillId);
    // Seams: the Pran and window subsystems give them their effect. The Pran's bars after its
    // points changed; a pending item-processing result shown and its windows reset.
    virtual void RefreshPranHpMp();
    virtual void ResetServiceWindow();

    // ---- targeting, skill use, casting and the basic attack ----
    // Skill use. Each answers 1 when a request went out (or the skill was otherwise taken care of)
    // and 0 when it was refused, with the refusal's notice where there is one.
    int UseSkillIfReady(int nSkillId);
    int UseSkill(int nSkillId, int nTargetId, float x, float z, int nReserved);
    int SendSpell(int nSkillId, int nTargetId, float x, float z);
    // 0 while the skill's cooldown group runs (with notice 286) or for a skill without a group.
    int IsSkillGroupReady(int nSkillId);
    int IsSelfCastSkill(int nSkillId);
    void UsePranQuickSkill(int nSlot);
    void SendPranSpell(int nSkillId, int nTargetId, float x, float z);
    // Targeting.
    int TargetInFront(int nMode);
    void UpdateTargetBuffIcons(JHuman* pHuman);
    // The tooltip of the target's buff icon under the screen point; 1 when one was shown.
    int ShowTargetBuffTooltip(int x, int y);
    // Moves the cursor effects one unit along the picking ray through the screen point; 1 when one
    // was moved.
    int PlaceCursorEffects(float x, float y);
    // World clicks and the death prompts.
    virtual void ConfirmRevive();
    void RequestMotion(int nId, int nMotion);
    // True while world clicks are held back after a skill or attack request (the hold ends once
    // its time has passed).
    bool WorldClickBlocked(DWORD dwNow);
    // The ground point under the cursor within the radius around the own character (virtual, so
    // that the scene's tests can place the picked point).
    virtual D3DXVECTOR3* PickClickGround(D3DXVECTOR3* pOut, int nRadius, int nArea);
    // The battlefield's revive question (purpose 28894).
    void ShowRevivePrompt();
    // The cast timer, the fire requests and the basic attack.
    void UseSkillOnTarget(int nTargetId);
    // Camera focus, the attack combo and the experience texts.
    void FocusSelf();
    int NextAttackMotion();
    virtual int FormatExpText();
    // The step point toward the move goal by the walking or running step length.
    void ComputeAttackStep();
    void SendPranFire(int nSkillId, int nTargetId, float x, float z);
    void SendSkillFire(int nSkillId, int nTargetId, float x, float z, int bStopCast);
    // 0 while the Pran skill's slot cools down (or for no Pran skill), else starts it and answers 1.
    int StartPranCooldown(int nSkillId);
    // The head-up clock of the mount skills.
    void UpdateMountSkillCooldowns(DWORD dwTime);

    // ---- own movement, the move guard and action results ----
    // Stops the own character at its deck position on the vehicle it stands on.
    void StopOnVehicle();
    // The next step point set directly (auto-hunting): x and height packed low and high in one
    // 64-bit value.
    void SetPendingDestination(uint64_t qwXHeight, float z);
    // The character's weapon models take the motion that goes with its action (motion + 61).
    JHuman* SetWeaponMotion(JHuman* pHuman, int nMotion);
    // The dungeon entry window hidden with its close notice (kind 11); 1.
    virtual int CloseDungeonEntryWindow();
    // The damage and kill lines of a hit in the system list. Seam: the combat lines' work gives it
    // its effect.
    virtual void AddCombatLines(JHuman* pAttacker, JHuman* pTarget, int nAmount);

    // ---- closing service windows ----
    // Each closer hides its window, clears the state that belonged to it and tells the server
    // (mostly with the close-window notice); a window that is missing or hidden is skipped.
    // 0 when refused (a timed action or an item processing result is pending), else 1.
    int CloseAllWindows() override;
    // CloseAllWindows, then the player's own windows too; 1.
    int CloseAllAndReset() override;
    void CloseItemServiceWindow();
    void CancelTrade();
    int CloseWindow17153();
    int CancelWindow9841();
    int CancelWindow9825();
    void CloseWindow9809();
    void CloseWindow11953();
    int CloseWindow13233(int nUnused);
    int CloseWindow26113(int nUnused);
    void CloseWindow10833();
    void CloseWindow21841();
    void CloseWindow14849();
    void CloseWindow29597();
    void CloseWindow9217();
    void CloseWindow10241();
    void CloseWindow17297();
    void CloseWindow8196();
    int CloseWindow17990();
    void CloseWindow17999();
    int SendCloseNotice34();
    int SendRequest2025();
    // Sends the close-window notice (0x3048) for a window kind.
    void SendCloseNotice(int nWindowKind);
    // Clears the mark of every bag slot but `nKeep` (-1 keeps none); nothing while the bag shows
    // its highlight.
    void ClearInventoryMarks(int nKeep) override;
    void ClearPendingItem();
    // Lays the amount dialog out for `nDigits` digits, an optional label (beside the field, or
    // under text 8323 with bBelow) and a maximum (above 0 shows the maximum button).
    void LayoutAmountDialog(int nDigits, const char* szText, int bBelow, int nMaximum);
    // Whether the premium shop's page or window is open.
    bool PremiumShopOpen();
    // What the closers share: the processing state emptied, the highlighted items and bag marks
    // cleared, the topmost request box closed, and a window by its newer or older layout id.
    void ResetProcessState();
    void CloseTopmostRequest();
    SControl* NewerOrOlder(int nNewerId, int nOlderId);

    // Closers of the item, window and social subsystems these call.
    void CloseRepairWindow();
    void CloseItemProcessSubWindow(int nMode);
    // Result 1: the server's bag record for that slot arrived; 0: the close-all.
    void CloseItemTypeChangeWindow(int nResult, int nBagSlot = -1);
    void ClearSaleRegistration();
    void OpenItemWorkWindow(int nKind, int nBagSlot);
    void OpenWindow26113(int nWorkType, int nBagRow);
    // Panels 1..8.
    void CloseOptionChangePanel(int nPanel);
    int RefreshInventorySlot(int nSlot, int nFlag) override;
    void ClearInventoryHighlight();
    void OnMailboxTabs(int nTabId);
    void OnWindow28704Button(int nButton);
    void RefreshPartyList();
    // The party window rebuilt from the four groups; leaving the party (0x3024 with the own id);
    // the party-matching room forgotten and its windows hidden.
    void RefreshPartyWindow();
    int LeaveParty();
    void ResetPartyMatchState();
    // The party-matching window put back to its first page as it opens; the B layer owns the window.
    virtual void ResetPartyMatchWindow() {}
    int HasGuildRight(int nRight);
    // The block list written for the signed-in account; the friend rows of the last list build.
    int SaveBlockList();
    // The guild window: the notice texts, the rights toggles of the selected rights tab (0..3),
    // the alliance buttons, the goods the guild storage refuses; the service lock (1: the guild
    // and territory windows are refused) and the alliance position the pop-up was opened on.
    void RefreshAllianceButtons();
    void OpenTypedConfirmation(int nMode, int nValue);
    int ToggleWindow16641();
    int TogglePremiumShop();
    // The world map window 11921: shown or hidden with its war standings and the Devir request
    // (at most one per 5000 ms), the nation chosen in its list (0..4), the game time of the last
    // Devir request, the stage of the war information (above 0: a stage picture) and the
    // description page last opened from a marker.
    int OnVisibleWorldMap();
    // Answers the slot-selection window (17834 declines it with 0x3055).
    void SendSlotSelection(int nButtonId);
    int IsItemExcludedFromGuildStorage(int nItemId);
    // The item processing window's level reduction of the bag slot already chosen; the recipe
    // window's material page (0, 1) and page count (1, 2).
    void PlaceLevelReduceFocusedItem();
    // The guild window: the notice texts, the rights toggles of the selected rights tab (0..3),
    // the alliance buttons, the goods the guild storage refuses; the service lock (1: the guild
    // and territory windows are refused) and the alliance position the pop-up was opened on.
    void RefreshGuildNotice();
    void RefreshGuildRightToggles();
    void ResetItemTypeChangeWindow();

    // ---- logout and server move ----
    // Closes the timed notice window 19472, telling the server unless channel 15 is involved.
    void SendScenePacket12296();
    // Sends the fishing answer 0x3063.
    void SendRequest3063(int nValue) override;
    // ---- service windows, NPC talk and dialogue, server moves ----
    // A fishing attempt or pending fishing prompt answered with -1 (the exit and the server move).
    void EndFishingAttempt(DWORD dwTime);

    // Seams of the hot-key bars, the Pran windows, the party rows, the camera, the character window
    // and the effects: the in-game windows and the combat subsystem give them their effect.
    virtual void RefreshHotKeyBars(int /*nIndex*/);
    virtual void SetPranPortraitImages(int /*nImage*/, int /*nItemId*/, int /*nValue*/);
    virtual void UpdateStatDetailText();
    virtual void FocusCameraOnEntity(JHuman* /*pHuman*/);
    virtual void SetCameraFocusEntity(JHuman* /*pHuman*/);

    // ---- keyboard, mouse and command input, control-event routing, keyboard steering ----
    // 1 when world input (steering, world clicks) must be ignored now.
    int IsWorldInputBlocked(DWORD dwNow);

    // What input and routing hand to the other in-game subsystems. Virtual, so that the scene's
    // tests can watch which handler a key, click or control event reaches. Those answering an int
    // answer 1 when they acted.
    // windows and commands
    virtual int OnEnterKey();
    virtual int ShowWindowA();
    virtual int ToggleInventoryWindow();
    virtual int ToggleCharacterWindow();
    virtual int ToggleSkillWindow();
    virtual int TogglePranWindow();
    virtual int OnInventorySlotClick(int nSlot, int nEventCode);
    // A bag page whose page item is missing was chosen. Seam: the bag gives it its effect.
    virtual void OnLockedBagPage(int /*nPage*/) {}
    virtual int TogglePranPanel15185();
    virtual int OnPranBagSlotClick(int nGrid, int nSlot);
    virtual int OnPranSkillListClick(int nControlId, int nEventCode);
    virtual int OnTradeSlotClick(int nSlot);
    virtual int OnStoredPranSlotClick(int nGrid);
    virtual int OnBankSlotClick(int nGrid, int nSlot);
    virtual int OnSkillListClick(int nGrid, int nSlot);
    // A request came while pop-ups are off: button 11790 blinks until it toggles the request window.
    void MarkRequestWaiting();
    virtual int SetChatMode(int nMode);
    virtual int OnQuickBarSlotClick(int nSlot);
    // combat, skills and movement
    virtual int MarkPartyTarget(int nMark);
    virtual int ActivateQuickSlot(int nSlot);
    virtual int HandleWorldClick(int nKeyState, int x, int y, int nFlag);
    // items and trade
    virtual int ToggleHelpTopicsWindow();
    // quests, social and guild
    virtual int ToggleTerritoryWindow();
    virtual int ToggleFriendWindow();
    virtual int ToggleGuildWindow();
    virtual int ToggleQuestWindow();
    virtual int ToggleMapWindow();
    virtual int RunPlayerMenuOption(int nControlId);
    // The talk window's skip (12055) and next (12056) buttons, also Space while a talk runs.
    virtual int OnNpcTalkButton(int nControlId);
    int EnterNumberDigit(int nDigit);
    virtual int RefreshNumberDigits();
    virtual int CloseNumberWindow();
    // The community window's controls, each to its handler.
    virtual int AskLeaveAlliance();
    virtual int SelectGuildRightsTab(int nTab);

    // ---- control-event stages ----
    // The later stages of the control events: each takes the pairs of its table and hands every
    // other pair to the next.
    virtual int DispatchEvent2(int nControlId, int nEventCode);
    virtual int DispatchEvent3(int nControlId, int nEventCode);
    virtual int DispatchEvent4(int nControlId, int nEventCode);
    virtual int DispatchEvent5(int nControlId, int nEventCode);
    // The handlers the stages' rows name. Virtual, so that the tests can watch which handler a pair
    // reaches.
    // windows and commands
    virtual int AddBlockListName();
    virtual int AddSkillPoint(int nControlId);
    virtual int AskAuctionBuy();
    virtual int AskAuctionCollectItem(int nEventCode);
    virtual int AskAuctionCollectMoney();
    virtual int AskAuctionRegister();
    virtual int AskAuctionWithdraw();
    virtual int AskCashShopPurchase(int nControlId, int nRow, int nFlag);
    virtual int AskDeleteMemo();
    virtual int AskLearnSkill(int nEventCode);
    virtual int AskPanelTextA();
    virtual int AskPanelTextB();
    virtual int AskSendMail();
    virtual int AskTakeMailItem(int nEventCode);
    virtual int AskTerritoryUpgrade();
    virtual int ChooseStatPoint(int nControlId);
    virtual int ConfirmStatPoints();
    virtual int DropOnPriceSlot();
    virtual int EditMemo();
    virtual int FocusRequestRow(int nControlId);
    virtual int HideMemoEditor();
    virtual int HideWindow14119();
    virtual int OnAuctionDurationList(int nEventCode);
    virtual int OnAuctionFilterList(int nControlId, int nEventCode);
    virtual int OnAuctionRegisterSlot(int nEventCode);
    virtual int OnBattlePositionList(int nControlId, int nEventCode);
    virtual int OnChatRoomMember(int nEventCode);
    virtual int OnChatRowClick(int nEventCode);
    virtual int OnEmotePanel(int nEventCode);
    virtual int OnGroupMemberRow(int nGroup, int nRow);
    virtual int OnHotKeyBarSlotClick(int nBar, int nSlot);
    virtual int OnList17975(int nControlId, int nEventCode);
    virtual int OnList17980(int nControlId, int nEventCode);
    virtual int OnMailAttachCell(int nEventCode);
    virtual int OnObserverListRow(int nControlId, int nEventCode);
    virtual int OnOfferGridCell(int nEventCode);
    virtual int OnOptionSlotDrop(int nControlId);
    virtual int OnOptionsButton(int nControlId);
    virtual int OnOptionsChoice(int nControlId, int nEventCode);
    virtual int OnOptionsSlider(int nControlId, int nEventCode);
    virtual int OnRequestListRow(int nControlId, int nEventCode);
    virtual int OnShopBrowseRow(int nEventCode);
    virtual int OnSocketSlotDrop(int nControlId);
    virtual int OnStartPositionList(int nControlId, int nEventCode);
    virtual int OnWindow8577Button11801(int nEventCode);
    virtual int OnWorldMapClick(int nEventCode);
    virtual int OpenChargePage();
    virtual int OpenDepositDialog();
    virtual int OpenGuildWithdrawDialog();
    virtual int OpenItemCodeWindow();
    virtual int OpenMailRow(int nEventCode);
    virtual int OpenPersonalShop();
    virtual int OpenProcessingWindowMode13();
    virtual int OpenTextInputBox();
    virtual int OpenWorkWindow21873();
    // A region picker row (19650, the row as event code) shows its region's name, picture and
    // description and closes the picker.
    virtual int PickGuideEntry(int nControlId, int nEventCode);
    // A click on an information row (19922) clears the location map and lists the quest again.
    virtual int PickQuestInfoRow(int nList, int nRow, int nFlag);
    virtual int RefreshGameOptionsPage();
    virtual int RemoveSkillPoint(int nControlId);
    virtual int RequestRelicSlot(int nControlId);
    virtual int SaveMemoEntry();
    virtual int SelectCashShopSubTab(int nControlId);
    virtual int SelectCashShopTab(int nControlId);
    virtual int SelectHotKeyPreset(int nPage);
    virtual int SelectItemCodeType(int nControlId, int nEventCode);
    virtual int SelectKeyBindingRow(int nEventCode);
    virtual int SelectMemoType(int nIndex);
    virtual int SelectRelicMaterialSlot(int nControlId);
    virtual int SelectTabOf6(int nIndex);
    virtual int SelectTerritoryRow(int nIndex);
    virtual int SelectTerritoryTab(int nIndex);
    virtual int SendAuctionSearch();
    virtual int SendChatRoomInvite();
    virtual int SendChoice(int nChoice);
    virtual int SendItemCode(int nControlId);
    virtual int SendMailDelete(int nPosition);
    virtual int SendMinimapMarker(int nEventCode);
    virtual int SendPendingConfirm();
    virtual int SetMemoPlaceMode();
    virtual int SetPreviewTint(int nControlId, int nEventCode);
    virtual int SetProcessingMode11();
    virtual int ShowRelicMaterials(int nControlId);
    virtual int ShowTerritoryOverviewPanel();
    virtual int ShowTerritoryUpgradePanel();
    virtual int StepCashShopPage(int nControlId);
    virtual int StepFace(int nStep);
    virtual int StepHairColour(int nStep);
    virtual int StepHairStyle(int nStep);
    virtual int StepHelpPage(int nControlId);
    virtual int StepMailPage(int nControlId);
    virtual int ToggleBattlePositionRegions(int nControlId);
    virtual int ToggleInviteCheck(int nEventCode);
    virtual int ToggleMapCheck11803();
    virtual int ToggleStartPositionRegions(int nControlId);
    virtual int ToggleTerritoryUpgrade(int nIndex);
    virtual int ToggleWindow14121();
    virtual int ToggleWindow19649(int nControlId);
    virtual int UseBattlePosition();
    virtual int UseMountSkill(int nEventCode);
    virtual int UseStartPosition();
    // combat, skills and Pran
    virtual int SendRangeSettings();
    virtual int OnPranHairPage(int nButton);
    virtual int OnPranHairSelect(int nRow);
    virtual int OnPranHairBuy();
    virtual int SelectPranTouchTool(int nTool);
    virtual int HandleGamePageButton(int nButton);
    virtual int RefreshSkillResetWindow();
    virtual int SetPranInteractionMode(int bOn);
    virtual int ShowPranPanel(int bShow);
    // items and trade
    virtual int CloseSaleMarket();
    virtual int AskJoin();
    virtual int SetItemProcessMode0();
    virtual int SetItemProcessMode3();
    virtual int SelectAuctionWindowTab(int nTab);
    virtual int StopItemProcess();
    virtual int PlaceReinforceItem(int nControlId);
    virtual int AskReinforce();
    virtual int PlaceOptionTransferItem(int nControlId);
    virtual int ConfirmOptionTransfer();
    virtual int PlaceJoinItem(int nControlId);
    virtual int ConfirmLevelReduce();
    virtual int ToggleCraftDropDown(int nControlId);
    virtual int SelectCraftCategory(int nRow);
    virtual int SelectCraftGroup(int nRow);
    virtual int SelectCraftSub(int nRow);
    virtual int SelectCraftEntry(int nPage, int nCell);
    virtual int TurnCraftPage(int nControlId);
    virtual int TurnCraftMaterialPage(int nControlId);
    virtual int OrderCraftItem();
    virtual int TurnRecipeMaterialPage(int nControlId);
    virtual int AskRecipeMake();
    virtual int ConfirmWorkWindow13233();
    virtual int DropOnWorkWindow13233();
    virtual int SwitchNationMapView(int nControlId);
    virtual int SetNationMapAlpha(int nValue);
    virtual int OpenSiegeProduction();
    virtual int AskSiegeUpgrade(int nControlId);
    virtual int SetSiegePostPosition(int nControlId);
    virtual int SetSiegeEntryChoice(int nControlId);
    virtual int OpenSiegeEntryProduction();
    virtual int StepSiegeProductionRow(int nControlId);
    virtual int StepSiegeMaterialPage(int nControlId);
    virtual int ConfirmSiegeProduction();
    virtual int ToggleAuctionFilterList(int nButtonId);
    virtual int ToggleAuctionCheck();
    virtual int ToggleAuctionDurationList();
    virtual int AskRelicMaterialAmount(int nControlId, int nCell);
    virtual int ToggleSaleFilterList(int nControlId);
    virtual int OnSaleFilterChosen(int nListId, int nRow);
    virtual int SendSaleSearch();
    virtual int AskBuySaleEntry();
    virtual int OnSaleRegistrationDrop(int nEventCode);
    virtual int RefreshSaleFee();
    virtual int ToggleSaleDurationList();
    virtual int AskRegisterSale();
    virtual int AskCancelOwnSale();
    virtual int UpdateSaleNameSuggestions();
    virtual int PickSaleNameSuggestion(int nRow);
    virtual int UpdatePremiumSuggestions();
    virtual int PickPremiumSuggestion(int nRow);
    virtual int DropOnWorkWindow26113();
    virtual int ConfirmWorkWindow26113();
    virtual int PlaceTypeChangeItem();
    virtual int ChooseTypeChangeGroup(int nValue);
    virtual int AskTypeChange();
    // Window 26548's confirmation box (purpose 26562) while the window is shown.
    virtual int ConfirmWindow26548();
    // Whether event trade reward nIndex of group nGroup may be claimed: 0 yes, 1 the value is too
    // low, 2 the reward before it is not claimed, 3 no room in the bag, 4 no such group.
    virtual int CheckEventTradeReward(int nGroup, int nIndex);
    // The own character becomes the target.
    virtual int TargetSelf();
    // The player trade: the own offer's edits, its lock, the final acceptance, the money and the
    // request answers; the storage money's dialog beside them.
    virtual int AddItemToTrade(int nBagSlot);
    virtual int ToggleTradeLock();
    virtual int AcceptTrade();
    virtual int AskTradeMoney();
    virtual int AskTradeRequest();
    virtual int RequestOwnTradeItemDetail(int nCell);
    virtual int AskStorageMoney();
    // The amount dialog's answer for the trade money: a valid amount becomes the offer's money.
    void SetTradeMoney(int64_t llAmount);
    int RefreshRankingList();
    // The number window an item opens, and the question before an item of kind 802 is used.
    int ShowNumberWindow();
    int AskKind802Item();
    // The service window 19713 the server opens as window kind 33: its chosen tab (-1 none) and
    // two values.
    int OpenServiceWindow();
    virtual int OnItemWindowButton13188(int nControlId);
    virtual int SelectSaleMarketTab(int nTab);
    virtual int SelectSaleDuration(int nRow);
    virtual int PlaceLevelReduceItem();
    virtual int RefreshAuctionList(int nValue);
    virtual int RefreshPremiumShopPage();
    // The dungeon entry times of the stamps (0x184C): the time window's list 16900 and the lists
    // of the weekly (25859) and daily (29634) entry windows.
    virtual void RefreshDungeonTimeList();
    void RefreshDungeonWeeklyList();
    void RefreshDungeonDailyList();
    virtual int SetItemProcessMode1();
    virtual int SetItemProcessMode2();
    virtual int ShowItemWindow13153(int bShow);
    virtual int ToggleDungeonTimeWindow();
    // quests, social and guild
    virtual int ConfirmPartyLeaderAction();
    virtual int SelectTerritoryPage(int nPage);
    virtual int EditTerritoryRates();
    virtual int AskGiveUpTerritory();
    virtual int OpenTerritoryTaxWindow();
    virtual int OnPartyButton11283();
    virtual int OnPartyButton11285();
    virtual int OnPartyButton11286();
    virtual int OnPartyButton11287(int nKind);
    virtual int OnPartyButton11290();
    virtual int OnPartyFrameDockButton();
    virtual int ToggleWorldMapNationList();
    virtual int SelectWorldMapNation(int nRow);
    virtual int ToggleWorldMapViewList();
    virtual int OnWorldMapDevirButton();
    virtual int OnWorldMapMarker(int nIndex);
    virtual int SendChatRoomLine(int nEventCode);
    virtual int ToggleOfflineFriends();
    virtual int CloseChatRoom();
    virtual int AskRemoveFriend();
    virtual int OnChannelRow(int nEventCode);
    virtual int OnChannelMoveButton();
    // Asks to move to the channel of a row of list 14594 (0x3C05, after the hunting stop); 1 when
    // sent. The channel asked for, and whether the move button asked.
    int RequestChannelMove(int nRow);
    virtual int OnDungeonCloseButton();
    virtual int AnswerDungeonEntry(int nChoice);
    virtual int RestoreDungeonWindow();
    virtual int OnDungeonDifficultyTab(int nControlId);
    virtual int TogglePartyExpDropDown();
    virtual int OnPartyExpModePicked(int nRow);
    virtual int TogglePartyItemDropDown();
    virtual int OnPartyItemModePicked(int nRow);
    virtual int OnPartySettingsApply();
    virtual int OnPartySettingsCancel();
    virtual int OnTeleportSaveButton();
    virtual int OnTeleportTravelButton();
    // 1 when the teleport list's selected row (kept as m_nTeleportRow) may be used, else 0 after
    // its notice.
    int CanUseTeleportRow();
    virtual int OnMapMonsterSearch();
    virtual int UpdateMapSearchSuggestions();
    virtual int OnMapSearchSuggestion(int nRow);
    virtual int OnServiceButton(int nIndex);
    virtual int OnServiceTab(int nIndex);
    virtual int OnMapLocationButton(int nIndex);
    virtual int OnHelpTreeRow(int nRow);
    virtual int ToggleWindow26576();
    virtual int TogglePuzzleWindow();
    virtual int SelectPuzzleTab(int nTab);
    virtual int ScrollPuzzleBoard(int nPosition);
    virtual int OpenPuzzleCouponExchange(int nCoupon, int nCount);
    virtual int ScrollPuzzleTree(int nPosition);
    virtual int TogglePuzzleCategory(int nCategory);
    virtual int ShowPuzzleGoods(int nEntry);
    virtual int OnControl29529();
    // The puzzle request of sub-kind 1 (the counts).
    void RequestPuzzleState();
    // The puzzle board and shop: the pieces' counts and the coupons' readiness, the tab (0 board,
    // 1 shop) with its visible band, the board's scroll offset, the shop tree's open categories and
    // top, and the board's controls made when the scene is built.
    int OpenPuzzlePieceExchange(int nBagSlot, int nStackCount);
    void ApplyPuzzleAllCounts(const char* pMsg);
    void ApplyPuzzlePieceCount(const char* pMsg);
    void ApplyPuzzleCouponAndPieces(const char* pMsg);
    void ApplyPuzzleCouponCount(const char* pMsg);
    void UpdatePuzzleCouponReady();
    virtual int AskRepairList();
    virtual int OnFriendButton14145();
    virtual int OnFriendListButton(int nIndex);
    virtual int SelectWorldMapView(int nView);
    virtual int OpenPlayerContextMenu(int x, int y, JHuman* pCharacter, const char* szName);
    virtual int ClosePuzzleWindow();
    virtual int RefreshTitleList(int nTab, int nPage, int bForce);
    virtual int TogglePartyWindow();

    // ---- the B layer: interface, timers, fishing and control events ----
    static_assert(sizeof(EventGroundMarker) == 12);
    // A step of the interface step: the server's event scene played on.
    void UpdateEventScene(DWORD dwTime);

    // What the interface step and the B layer's events and timers ask of the windows, the items,
    // the combat and the social code. Virtual, so that the tests can watch them.
    virtual void UpdateCountdownWindow(DWORD dwTime);
    // Shows the countdown window 28932 running for nLength ms; at its end 0x3003 goes out.
    void OpenCountdownWindow(int nLength);
    // Sends the pending cancellation of the own ability-250 buff, at most once a second.
    virtual void UpdatePendingBuffCancel(DWORD dwTime);
    // The zone-entry notices while a zone change is pending.
    virtual void CheckZoneEntry();
    // The B layer's part of the scene message box's OK, for the purposes the OK does not handle
    // itself; 1 when it acted (nothing below the B layer).
    virtual int OnMessageBoxOkStep() { return 0; }
    // The entry invitation's request, code, cancel, accept and decline (with the text it shows).
    virtual void RequestEntry();
    virtual void SendEntryCode2();
    virtual void CancelEntry();
    virtual void SendEntryAccept();
    virtual void SendEntryDecline(const char* szText);
    // The dragged item dropped on a window; its own answer.
    virtual int OnCursorDropOnWindow(int nControlId);
    // The option-change panels 1..8: the start of the change, the handlers of their other buttons,
    // the selected option of a panel of the second kind (-1 none) and whether the window (option
    // -1) or an option asks for a confirmation first.
    virtual void StartOptionChange(int nPanel);
    // Panel n (1..8): opened (1, or 0 when refused), an item placed from the grid's report, the row
    // chosen in the list of a one-option panel.
    int OpenOptionChangePanel(int nPanel);
    virtual void PlaceOptionChangeItem(int nPanel);
    virtual void SelectOptionChangeRow(int nPanel);
    virtual int OptionChangeSelection(int nPanel);
    virtual int OptionChangeNeedsConfirm(int nPanel, int nOption);
    // Window 26548's buttons: 26558 and 26559 one handler, 26560 and 26561 the other.
    // The prison reward draw: keeping the reward, drawing, the reel's result, closing, the reel's
    // length (list capacity - 5, at most 15) and its fill; the answer's value 2, reward and count,
    // the draw key (0 not yet set) and the reel's item ids.
    virtual void KeepPrisonReward();
    virtual void StartPrisonDraw();
    void ShowPrisonDrawResult();
    void FillPrisonReel();
    // The hot-key bars rebuilt from the battle set, and the Pran window's parts refreshed.
    virtual void RefreshBattleHotKeyBars(int nIndex);
    virtual void RefreshPranWindow();
    // The status parts of the Pran window; the level shown last (-1 none yet) and the window's
    // page.
    void RefreshPranLevel();
    virtual void RefreshPranEquipment();
    virtual void RefreshPranBag();
    virtual void RefreshPranQuickBar();
    virtual void RefreshPranSkillList();
    void RefreshPranGauges();
    void RefreshPranStatus();
    // ---- window positions, interface files and the options window ----
    // The default layout (a missing position file, button 11772); the interface scale applied with
    // the layouts that follow it (a value not finite or outside 1.0..2.0 counts as 1.0).
    void SetDefaultWindowPositions();
    void ApplyInterfaceScale(float fScale);
    // Scales and places window 8577 by the interface scale. Seam: the window's own code lays it out.
    virtual void LayoutWindow8577() {}
    // The system list laid out for a size step (clamped to 0..12; the chat list's is
    // SetChatListSize), the minimap window for the current scale, and the two zone notices (texts
    // 2268 and 2267) in the notice panel and the system list.
    void SetSystemListSize(int nStep);
    void LayoutMinimapWindow();
    void ShowZoneNoticeA();
    void ShowZoneNoticeB();
    // The options window's two slider numbers, and "config.txt" written from the options (a file
    // that cannot be written leaves the old one as it was).
    void RefreshVolumeTexts();
    void WriteConfigFile();
    // ---- own items, money, values and character sheets from the server ----
    // A trade is over: the trade window hidden, the bag marks cleared, the own offer record back to
    // empty (no items, no money, no bag slots, not locked), the own grid, both lock boxes and both
    // money texts cleared, as a cancel and the server's trade end leave them.
    void ResetTradeWindow();
    // The own money, grouped, in the bag's money label and the labels of the windows that repeat
    // it (only while the bag's label exists); the auction rows recompute their time and price look.
    void RefreshMoneyLabels();
    // What these handlers ask of the windows they refresh.
    // bag, storage and description windows
    virtual void UpdateInventoryCounts(int nSlot, int nState);
    virtual int HighlightInventoryItems(int nMode, const uint8_t* pFilter);
    virtual void RefreshStorageGrids();
    virtual void RefreshWindow9217Money();
    virtual void ShowDevirDescPage(int nPage, int nText);
    virtual void RefreshCharacterStats();
    // items and trade
    virtual void RefreshEquipmentSlots();
    // The bag's pages, extension slots and counter rebuilt whole; the bars' item counts of the first
    // nBars quick-slot grids; every bag icon back to its own state but the option-change slot's.
    virtual void RefreshInventoryGrid();
    void RefreshQuickSlotItemCounts(int nBars);
    virtual void ResetInventoryIconStates();
    virtual void RefreshItemWindowCounters();
    virtual void RefreshItemWindow13201();
    // combat, skills and Pran (the battle hot-key bars and the Pran window's refreshes are the B
    // layer's, above)
    virtual void RefreshPranSlotsWindow();
    virtual void RefreshSkillList(int nPage);
    // quests, social and guild: slot 0..49 of the guild storage view.
    virtual void RefreshGuildStorageSlot(int nSlot);
    // ---- chat lines, friends and chat rooms ----
    // The friend list (id 0: a free place) and the game time its details changed without a redraw
    // (0 none; the list's refresh clears it).
    // Aligned, so that the entries' 32-bit fields are (the records are packed).
    alignas(4) FriendEntry m_Friends[kFriendEntryCount] = {};
    // The friend list's redraw (the friend window's room choice is OnFriendListButton). Seam: the
    // friend window gives it its effect (until then the redraw only clears the stamp).
    virtual void RefreshFriendList();

    // ---- chat input, chat commands and window toggles ----
    // Refills the chat input with the mode's prefix (a whisper keeps the addressee of szText);
    // bClose 1 closes the input box.
    virtual int BuildChatPrefix(const char* szText, int bClose);
    virtual int TogglePartyMatchWindow();
    virtual int OnControl16148();
    virtual int OpenWorldMapFromMenu();
    // (x, y) in the world map picture's own pixels.
    virtual void OnWorldMapMouseMove(int x, int y);
    virtual void AskSellPrice(int nBagSlot);
    // Links the item of the container slot into chat with the chat input's text.
    virtual void SendItemChat(int nContainer, int nSlot);
    // Seams of the item and social subsystems: a purchase from an NPC shop row and the teleport
    // window's closer. The chat list laid out for a size step (clamped to 0..12).
    int BeginShopPurchase(int nRow);
    virtual void CloseTeleportWindow() {}
    virtual void SetChatListSize(int nStep);

    // ---- the scene message box's purposes and the amount dialog ----
    // The scene message box's purpose (0 without the box), and giving it one; the purpose stays in
    // the hidden box until the next opening.
    int MessageBoxPurpose() const override;
    void SetMessageBoxPurpose(int nPurpose) override;
    // What the box's first button did for its purpose; 1 when the purpose was one of the table's.
    int RunMessageBoxPurpose(int nPurpose, int nA, int nB);
    // Opens the amount dialog for a purpose: captions, the input's length and the maximum.
    void OpenAmountDialog(int nPurpose, int nCaption1, int nCaption2, int nDigits, int nMaximum);
    // Closes it after success: hidden, purpose and arguments 0, the focus released.
    void CloseAmountDialog();
    // Operations the purposes run whose subsystems are built elsewhere (do nothing until then).
    virtual void ShowQuestPreviewPanel(int bShow);
    // ---- item use ----
    // Uses the item of a bag slot (container 1): refused, asked, opened, timed or requested as its
    // kind says; 1 when the use was handled.
    virtual int UseInventoryItem(int nSlot, int nContainer);
    // What item use opens in windows and tables of other areas; a kind table answering 0 lets the
    // use go on. The B layer takes the first table; the second is a seam doing nothing (0) until
    // its windows are built.
    virtual int UseItemKind(int /*nItemId*/, int /*nSlot*/, int /*nContainer*/) { return 0; }
    // The windows of the special item classes (243, 305, 729, 732, 733, 739); 1 when the item's
    // class and kind value open one, 0 when the use goes on.
    virtual int UseSpecialItem(int nItemId, int nSlot, int nFlag);
    virtual int OpenOptionChangePanel1();
    virtual int OpenOptionChangePanel2();
    virtual int OpenOptionChangePanel3();
    virtual int OpenOptionChangePanel4();
    virtual int OpenOptionChangePanel5();
    virtual int OpenOptionChangePanel6();
    virtual int OpenOptionChangePanel7();
    virtual int OpenOptionChangePanel8();
    virtual int ToggleDungeonWeeklyWindow();
    virtual int ToggleDungeonDailyWindow();
    virtual int OpenItemTypeChangeWindow();
    virtual void SendSlotList() {}
    virtual void ShowPresetWindow() {}
    // The repair window's list takes a worn or carried item; the repair cursor asks about a place.
    virtual void AddItemToRepairList(int nContainer, int nSlot);
    // Asks to repair one slot (container 0 equipment, 1 bag) with the repair item on the cursor,
    // or with bCheckOnly only checks it: 0 asked or affordable, 1..4 refused, 5 too expensive.
    virtual int AskRepairItem(int nContainer, int nSlot, int bCheckOnly);
    // The sale list of window 9809 takes a bag item: its price is asked.
    virtual int AddItemToSaleList(int nBagSlot);
    // The amount dialog's answer for a sale list entry: a price 1..100,000,000 fills it.
    void FillSaleListEntry(int nEntry, int nBagSlot, int64_t llPrice);
    // The repair list emptied, and the message box hidden when it shows that purpose (-1 any).
    void ClearRepairList();
    void HideConfirmPanel(int nPurpose);
    virtual int StartPeriodicQuery();
    virtual void SendExpelAlly();
    virtual void SendLeaveAlliance();
    virtual void SendTerritoryUpgradePlan();
    virtual void StartCraftItem();
    virtual void StartRecipeCraft();
    // Takes entry nIndex (0..23) of the received-package list when the bag has room for all of it.
    virtual void TakePackageEntry(int nIndex);
    virtual void SendAuctionRegister();
    virtual void SendMailTakeMoney();
    virtual void SendSaleRegister();
    // The buy (0x3F0C, a result entry) or cancel (0x3F10, an own entry) request of sale entry nIndex.
    void SendSaleEntryRequest(int nType, int nIndex);
    virtual void UseListChoiceA();
    virtual void UseListChoiceB();
    virtual void StartWorkWindow26113();
    virtual void SendTypeChange();
    virtual void ClosePrisonDraw();
    virtual int UseQuestionedItem();
    // The crafting amount dialog's count: kept as the crafting amount, then the start checks run.
    virtual void StartCraftCount(int nCount);
    // The crafting order accepted: tab 0 makes one, the other tabs ask the amount first.
    void ConfirmCraftOrder();
    // The item of a row of the NPC shop that is open (0 none); the shop window fills it.
    virtual int ShopRowItem(int /*nRow*/) { return 0; }
    // The repair window's totals: its grid and cost text from the repair list.
    int RefreshRepairCost();

    // ---- main menu, escape chain and the character, skill and Pran window toggles ----
    // A toggled window becomes the active window when shown; hidden while active, no window is
    // active and the tooltip is no longer shown.
    void RegisterToggledWindow(SControl* pWindow);
    // Each answers 1 (a refusal included) unless said otherwise.
    int ToggleMenuWindow18620();
    int OpenSkillResetWindow();
    // Uses the class's basic skill for a click (nClickFlag 0 or 1): through the hot-key slot that
    // holds it, else as a skill request; 1 when it was used.
    int UseBasicSkill(int nClickFlag);
    // Shows the system window 12801 unless it is shown already, the kind-6 timed action runs or an
    // item-service request is pending; 1 when it showed it.
    int OpenLeaveMenu();
    // The toggles of the shop setup window, the menu message of item 4132 and the cancelled edit of
    // the hot-key settings window.
    int ToggleWindow9809();
    int ShowMenuMessage4132();
    void CancelHotKeySettings();
    // ---- per-frame head-up display, timed actions, window timers and crafting checks ----
    // What the periodic jobs and countdowns end in. Seams: the item roulette, the board window,
    // quest, navigation and guild windows give them their effect. The auction's claim of its
    // expired entries (0x2449 each) is built.
    virtual void OnBoardTryResult();
    virtual void ClaimExpiredAuctions(DWORD dwTime);
    virtual void RefreshQuestList(int nMode);
    // The navigation panel and marker of the B layer; 0 when nothing is to be followed.
    virtual int UpdateNaviMarker() { return 0; }
    virtual void RefreshGuildMemberList();
    // The cursor while the Pran interaction mode is on, and what follows the 12342 prompt's
    // answer. Seams: the Pran interaction and the item windows give them their effect.
    virtual void UpdatePranCursor();
    virtual void OpenPrisonDraw();
    // Shows the refine window's slots again from the bag after a result, with the upgraded copy
    // in the result grid when asked. Seam: the item grids give it its effect.
    virtual void ShowReelSlots(int /*bWithResult*/) {}
    // The catalogue builders of the three tabs.
    void BuildCraftCatalogueA();
    void BuildCraftCatalogueB();
    void BuildCraftCatalogueC();
    // Aims the area skill of hot-key slot `nSlot` at the point under the cursor (groundY is kept
    // for the callers' form; the point is picked).
    void UpdateAreaTargetMarker(float fGroundY, int nSlot);
    // ---- quest progress, results, prompts and small messages ----
    // Result kind 2 of the general result: the pending item request completed.
    virtual void OnItemRequestResult(char* pMsg);
    // The event schedule asked of the server (0x3C79, header only).
    void RequestEventSchedule();
    // ---- bag, storage and offer grids, item moves between windows, small requests ----
    // Every bag icon of an open page that holds the item takes the state; nothing while a highlight
    // is active unless the state is not 0.
    void HighlightItemsById(int nItemId, int nState);
    // The own offer grid of window 9809 from the pending trade record.
    void RefreshTradeOfferGrid();
    // Another character's priced offer (a header, a name from byte 16, ten 32-byte entries from
    // byte 48): window 9825, and window 9841 for the character named at byte 12.
    void ShowTradeOffer(const char* pMsg);
    void ShowEntityPopup(const char* pMsg);
    // The shared refusals of the item grids; each returns 1 when it refused (after its notice).
    int RefuseWhileMenuLocked();
    int RefuseWhileTrading();
    int RefuseWhileItemReserved();
    // A right click on a bag item: its use, or the target, confirmation or sale it asks for first.
    void UseClickedBagItem(int nSlot);
    // Small requests; the spaced ones drop a call within 500 ms of the last.
    void RequestPartyMemberInfo();
    void SendRequest200A();
    void RequestDevirInfo(int nValue);
    // Row r of the siege-row list (plus 10 for its second half) as request 0x3C31; r below 0 sends
    // nothing.
    void SendSelectedEntry(int nRow, int bSecondHalf);
    void SendRequest2026();
    void SelectPartyMemberTarget(int nGroup, int nRow);

    // ---- item-work results, boards, small stores, sale list, auction and mail ----
    // The own sale list 19048, redrawn from the shop records of the scene manager.
    void RefreshOwnSaleList();
    // Window 29024's reset.
    virtual void ResetWindow29024();
    // The sale page's 40 rows (list 19017) and the own sale list 19048, redrawn from the shop
    // records of the scene manager.
    void FillSaleRows();
    // ---- the item-slot windows filled from the bag and the combination windows ----
    // The openers: 27008 (class 729), 20784 (class 243), 28673, 28999 and 29024 (the server's window
    // kinds 38, 40, 42) and the combination windows in mode 0 (prepare), 1 (result) or 2 (confirm).
    void OpenConvertCoreWindow(int nItemId, int nSlot);
    void OpenGradeChangeWindow(int nItemId, int nSlot);
    void OpenCombineWindow5(int nMode);
    void OpenCombineWindow10(int nMode);
    // The item classes the combination windows refuse.
    static bool CanDropOnCombine5(int nClass);
    static bool CanDropOnCombine10(int nClass);
    // The puzzle board (the full scene's).
    virtual void OpenPuzzleBoard(int /*nSlot*/, int /*nFlag*/) {}
    // The relic data (0x1857, 0x3C83), the materials' text and three values; seams of the relic and
    // material windows' rebuild.
    // Five pages of five 28-byte relic rows; the relic list's rows point into it.
    alignas(4) uint8_t m_RelicData[700] = {};
    virtual void RefreshRelicList();
    virtual void RefreshSlotList25(int nMode);
    // A bag slot (0..79) that takes nCount of the item, 80 when none does.
    int FindBagSlotFor(int nItemId, int nCount);
    // 1 when the value is one of the character's eleven title list bytes.
    int IsInCharacterList11(int nValue);
    // A line cut into two rows of the system list, at a blank near its middle (the middle itself
    // without one), never inside a double-byte character; the count of rows (2).
    static int SplitTextTwoLines(const char* szText, char* szFirst, size_t nFirst, char* szSecond,
                                 size_t nSecond);
    // The caption and two buttons of relic row nRow (0..4) of the page shown.
    void RefreshRelicRowButtons(int nRow);
    // ---- quest window, quest tracker, rewards and countdowns ----
    // The quest scroll's preview panel: its description, rewards and reward texts.
    void FillQuestPreview(int nQuestId);
    // ---- item-work, processing, teleport and position windows ----
    // Window 13233 (26113) for work kind k + 1 with no selection; the first places the bag 120
    // pixels further right.
    void OpenItemWorkWindowKind(int nKind);
    void OpenItemWorkWindowKindB(int nKind);
    void OpenItemWorkWindow26113(int nKind);
    int SetProcessingMode12();
    // The recipe window 13201 for the recipe item in that bag slot.
    int OpenRecipeWindow(int nBagSlot);
    // 1 when the own group's other members were listed in window 18192.
    int ShowGroupMemberList();
    // The dialogue text of the NPC text entry (0..127) in window 20992.
    void ShowNpcDialogueText(int nNpcIndex);
    // The position windows 28855 and 17921 for the item in the scene's used bag slot; 1 when shown.
    int OpenBattlePositionList();
    int OpenStartPositionList();
    // The processing window's refreshes by mode (option transfer, reinforce, level reduction,
    // joining: the amount window's reset).
    virtual void RefreshItemProcessWindow();
    virtual void RefreshReinforceWork();
    virtual void RefreshLevelReduceWork();
    virtual void ResetAmountWindow();
    // ---- guild, special skills, nation, territory and government ----
    // What these handlers ask of the windows of other areas. Seams: those windows give them their
    // effect. The special skill window's slot view and its order; the guild window's member list
    // and count, territory page, notice lines and storage funds; the territory upgrade table and
    // the nation rank title; the Devir status icons and texts.
    virtual void RefreshGuildMemberCount();
    virtual void RefreshTerritoryWindow();
    virtual void RefreshGuildFunds();
    virtual void RefreshTerritoryUpgradeTable();
    virtual void RefreshNationRankTitle() {}
    // A row of the guild window's log list.
    virtual void AddGuildLogRow(const char* /*szRow*/) {}
    // ---- hot-key dispatch, quick-slot bars, skill windows, quick potions and option defaults ----
    // The camera keys of observer mode: 1 when the current battlefield has a camera preset (also
    // when the key chose no position), else 0; key -1 asks for the preset's default position.
    int OnObserverKey(int nKey);
    // The bag's copy of the item a kind-6 slot word names, equipped or used; 1.
    int UseQuickSlotItem(int nItemId);
    // The potion routines by item id (A health, B mana, C the third potion kind); each answers 1.
    // The shared shape of the three (routine 0..2).
    int UsePotion(int nRoutine, int nItemId);
    int UsePotionA(int nItemId);
    int UsePotionB(int nItemId);
    int UsePotionC(int nItemId);
    // Opens the key-settings window on the page last shown with a fresh working copy; 1.
    int OpenHotKeySettings();
    // The item processing window's confirmed option change.
    void ConfirmOptionChange();
    // The item-use guards the quick slots share with the item-by-id slots, and the item-lock
    // refusal.
    bool PassesItemUseGuards();
    bool ItemLockRefuses();
    // Seams the hot keys call, for the windows that own them: the yes/no prompt's acceptance,
    // selecting party row 0..4 as the target and asking the server for the target's target.
    virtual void AcceptYesNoPrompt() {}
    virtual void SelectPartyMemberRow(int /*nRow*/) {}
    virtual int RequestTargetOfTarget() { return 1; }
    // ---- character flag bits and observer mode ----
    // The siege window (the colour window's texts) from the stored status record.
    virtual void RefreshSiegeWindow();
    // List 18826 rebuilt from the block entries; 1.
    virtual int RebuildBlockList();
    // The item icon panel 18304 laid out from its ids (m_BuffIconSkills) and rank.
    virtual void LayoutBuffIcons();
    // The tooltip of skill icon panel 10576 under the screen point.
    virtual void OnSkillIconPanelHover(int x, int y);
};
