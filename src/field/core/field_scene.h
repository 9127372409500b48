// The in-game scene: one object of class JFieldScene, built on four layers over the scene base.
// The layers divide the code, not the data: every member below belongs to the one record that all
// layers read and write, and each layer's constructor gives part of it its defaults (everything not
// named starts at zero, identifiers and indexes meaning "none" at -1). The application frame, the
// scene manager, the window procedure and the message road reach the scene through these
// declarations; the in-game subsystems build their operations on them.
//
// Each layer has its own header (field_scene_abcd.h, _abc.h, _ab.h, _b.h, this one on top); the
// scene's state is in plain records by area (field/<area>/*_state.h) that the layers inherit, its
// record types in field_scene_types.h and its globals in field_scene_globals.h. The few seams still
// empty sit in field_scene_stubs_<subsystem>.cpp, each saying what it waits for.
#pragma once

#include "field/core/field_scene_b.h"
#include "field/core/field_scene_globals.h"

class JFieldScene : public JFieldSceneB {
public:
    JFieldScene();
    ~JFieldScene() override;

    int InitializeScene() override;
    int Preload() override;
    int OnPacket(int nType, char* pMsg) override;
    int OnKeyDown(int nKey) override;
    int OnMouse(int nMessage, int nKeyState, int x, int y) override;
    int OnKeyUp(int nKey) override;
    int OnChar(int nChar, int nKeyData) override;
    int OnCommand(int nCommand) override;
    int OnControlEvent(int nControlId, int nEventCode) override;
    int FrameMove(DWORD dwTime) override;
    void OnCameraPathEnd(int nEndAction) override;
    int OnMouseWheel(int nDelta) override;
    int Render() override;
    void UpdateSpecialCamera() override;
    void OnPacketMotion(char* pMsg) override;

    // ---- in-game message dispatch ----
    // The link after the scene's own switch; its result is not used.
    int OnPacketMore(int nType, char* pMsg);
    int OnPacketMore(int nType, char* pMsg, const IncomingMessageRow* pRow);

    // ---- what input and routing hand to the in-game windows ----
    // Esc: closes what is open, ending in the B layer's Esc step.
    int OnEscapeKey() override;
    // The late dispatcher of control events; ids it does not know go on to the later stages.
    virtual int DispatchEventMore(int nControlId, int nEventCode);
    // The arena progress from the locally kept team rosters, read as a received progress message.
    virtual void ShowLocalBattleProgress();
    // The mouse-move tooltip tests of the special slot panel 10654 and of window 24673; each
    // answers non-zero when it showed a tooltip.
    virtual int ShowSpecialSlotTooltip(int x, int y);
    virtual int HitTestWindow24673(int x, int y);
    // The ping reply: measures the round trip of the outstanding ping.
    void OnPacketPing(char* pMsg);

    // ---- item-work results, boards, small stores, sale list, auction and mail ----
    // Window 28673's work reset by type (1 and 2 empty it, others use up one stone and one
    // material).
    virtual void ResetOverCoreWindow(int nType);
    // ---- the item-slot windows filled from the bag and the combination windows ----
    void OpenOverCoreWindow();
    void OpenWindow28999();
    void OpenWindow29024();
    // ---- guild, special skills, nation, territory and government ----
    // The special skill window's slot view and its order.
    virtual void RefreshSpecialBuffSlots();
    virtual void SortSpecialSlots();

    // ---- message handlers of this layer, by area ----
    // The dispatch chain calls them with the received message (a zeroed 20000-byte copy, header
    // first). Virtual, so that the scene's tests can watch which handler a message reaches. Those
    // answering an int answer 1 when they took the message; the chain hands it on otherwise.

    // action results
    virtual void OnPacketObjectAction(char* pMsg);
    // arena battle countdown, status and member messages
    virtual void OnPacketBattleRoomListClear(char* pMsg);
    virtual void OnPacketCountdown(char* pMsg);
    virtual void OnPacketBattleStatus(char* pMsg);
    virtual void OnPacketBattleMembers(char* pMsg);
    virtual void OnPacketBattleProgress(char* pMsg);
    // auction messages
    virtual void OnPacketAuctionRefresh(char* pMsg);
    virtual void OnPacketAuctionMoney(char* pMsg);
    virtual void OnPacketAuctionSlot(char* pMsg);
    virtual void OnPacketAuctionList(char* pMsg);
    // battle room and battle messages
    virtual void OnPacketBattleRoomLeft(char* pMsg);
    virtual void OnPacketBattleStart(char* pMsg);
    virtual void OnPacketBattleRoomMaster(char* pMsg);
    virtual void OnPacketBattleTeams(char* pMsg);
    virtual void OnPacketBattleRoomChat(char* pMsg);
    virtual void OnPacketBattleRoomReady(char* pMsg);
    virtual void OnPacketBattleRoomFull(char* pMsg);
    virtual void OnPacketBattleResult(char* pMsg);
    virtual void OnPacketBattleRoomSlotMove(char* pMsg);
    // battle-room lobby and room messages
    virtual void OnPacketBattleRoomList(char* pMsg);
    virtual void OnPacketBattleRoomJoined(char* pMsg);
    virtual void OnPacketBattleRoomCreated(char* pMsg);
    virtual void OnPacketBattleRoomSlot(char* pMsg);
    virtual void OnPacketBattleRoomSlotClear(char* pMsg);
    virtual void OnPacketBattleRoomInfo(char* pMsg);
    virtual void OnPacketBattleRoomOwnSlot(char* pMsg);
    virtual void OnPacketBattleTimer(char* pMsg);
    virtual void OnPacketBattleMemberValue(char* pMsg);
    // buff records
    virtual void OnPacketObjectBuffs(char* pMsg);
    virtual void OnPacketObjectBuffsShort(char* pMsg);
    virtual void OnPacketObjectBuffsMini(char* pMsg);
    virtual void OnPacketObjectBuffsSmall(char* pMsg);
    // chat messages
    virtual void OnPacketChatMessageEx(char* pMsg);
    virtual void OnPacketChatMessage(char* pMsg);
    // crafting results, relics, boards and the puzzle shuffle
    virtual void OnPacketSlotList(char* pMsg);
    virtual void OnPacketRandomBoard(char* pMsg);
    virtual void OnPacketRoulette(char* pMsg);
    virtual void OnPacketRelicList(char* pMsg);
    virtual void OnPacketCraftResultA(char* pMsg);
    virtual void OnPacketCraftResultB(char* pMsg);
    virtual void OnPacketCraftResultC(char* pMsg);
    virtual void OnPacketWindowResult(char* pMsg);
    virtual void OnPacketRelicData(char* pMsg);
    // event stage and mini-game messages
    virtual void OnPacketRoundWindowReset(char* pMsg);
    virtual void OnPacketValue(char* pMsg);
    virtual void OnPacketIndex(char* pMsg);
    virtual void OnPacketRoundCleared(char* pMsg);
    // friend list and chat room messages
    virtual void OnPacketFriendAdded(char* pMsg);
    virtual void OnPacketChatRoomMemberJoined(char* pMsg);
    virtual void OnPacketChatRoomMemberLeft(char* pMsg);
    virtual void OnPacketFriendLogin(char* pMsg);
    virtual void OnPacketFriendLogout(char* pMsg);
    virtual void OnPacketFriendInfo(char* pMsg);
    virtual void OnPacketChatInvitation(char* pMsg);
    virtual void OnPacketMessengerNotes(char* pMsg);
    virtual void OnPacketMessengerNotesGone(char* pMsg);
    virtual void OnPacketChatLine(char* pMsg);
    virtual void OnPacketChatRoomOpened(char* pMsg);
    virtual void OnPacketChatRoomClosed(char* pMsg);
    virtual void OnPacketFriendRemoved(char* pMsg);
    // gauge skill messages
    virtual void OnPacketItemWindowTimer(char* pMsg);
    // guild messages
    virtual void OnPacketGuildNoticeText(char* pMsg);
    virtual void OnPacketGuildSecondValue(char* pMsg);
    virtual void OnPacketGuildInfo(char* pMsg);
    virtual void OnPacketGuildMemberLogin(char* pMsg);
    virtual void OnPacketGuildMemberLogout(char* pMsg);
    virtual void OnPacketGuildPopup(char* pMsg);
    virtual void OnPacketGuildMemberList(char* pMsg);
    virtual void OnPacketGuildFunds(char* pMsg);
    virtual void OnPacketGuildMemberPoints(char* pMsg);
    virtual void OnPacketGuildStorageList(char* pMsg);
    virtual void OnPacketGuildStorageOpened(char* pMsg);
    virtual void OnPacketGuildMemberNotice(char* pMsg);
    virtual void OnPacketGuildLeft(char* pMsg);
    virtual void OnPacketGuildMemberLevel(char* pMsg);
    virtual void OnPacketGuildRecord(char* pMsg);
    virtual void OnPacketGuildNotice(char* pMsg);
    virtual void OnPacketGuildValues(char* pMsg);
    virtual void OnPacketGuildStorageClosed(char* pMsg);
    virtual void OnPacketGuildStorageContents(char* pMsg);
    // guild, nation, relic and gain notices
    virtual void OnPacketGuildMemberAdded(char* pMsg);
    virtual void OnPacketExpGained(char* pMsg);
    virtual void OnPacketAllianceSummary(char* pMsg);
    virtual void OnPacketLeaderNames(char* pMsg);
    virtual void OnPacketAllDevirInfo(char* pMsg);
    virtual void OnPacketRelicMaterials(char* pMsg);
    virtual void OnPacketQuestNotice(char* pMsg);
    virtual void OnPacketTradeOffer(char* pMsg);
    // hot-key slots, Pran skill values and party member entries
    virtual void OnPacketPartyMemberState(char* pMsg);
    virtual void OnPacketPranSkillState(char* pMsg);
    virtual void OnPacketPartyMemberValue(char* pMsg);
    virtual void OnPacketHotkeySlot(char* pMsg);
    virtual void OnPacketPartyInvite(char* pMsg);
    virtual void OnPacketPartyGroup(char* pMsg);
    // item slots, storage, money and durability
    virtual void OnPacketEquipDurability(char* pMsg);
    virtual void OnPacketStorageList(char* pMsg);
    virtual void OnPacketMoney(char* pMsg);
    virtual void OnPacketTradeContents(char* pMsg);
    virtual void OnPacketTradeEnd(char* pMsg);
    virtual void OnPacketRepairResult(char* pMsg);
    virtual void OnPacketItemSlot(char* pMsg);
    // item-use and combination windows
    virtual void OnCombine5Answer(char* pMsg);
    virtual void OnCombine10Answer(char* pMsg);
    // The value the summary answer of 0x3F33 shows the text-list window with.
    int32_t m_nListTextValue = 0;
    // mail messages
    virtual void OnPacketMailClosed(char* pMsg);
    virtual void OnPacketMailSendResult(char* pMsg);
    virtual void OnPacketMailList(char* pMsg);
    virtual void OnPacketMailView(char* pMsg);
    virtual void OnPacketMailDeleted(char* pMsg);
    virtual void OnPacketMailAttachmentTaken(char* pMsg);
    virtual void OnPacketMailCount(char* pMsg);
    // nPC dialogue messages
    virtual void OnPacketNpcTalkEnd(char* pMsg);
    virtual void OnPacketDialogueCleared(char* pMsg);
    virtual void OnPacketDialogueOpen(char* pMsg);
    virtual void OnPacketDialogueChoice(char* pMsg);
    // nation government, alliance, rates and cash points
    virtual void OnPacketNationGovernment(char* pMsg);
    virtual void OnPacketAllianceName(char* pMsg);
    virtual void OnPacketRates(char* pMsg);
    virtual void OnPacketAllianceInfo(char* pMsg);
    virtual void OnPacketCashPoints(char* pMsg);
    // nation, territory and schedule messages
    virtual void OnPacketNationStandings(char* pMsg);
    virtual void OnPacketCurNationInfo(char* pMsg);
    virtual void OnPacketTerritoryOwners(char* pMsg);
    virtual void OnPacketRankingLists(char* pMsg);
    virtual void OnPacketSiegeRecord(char* pMsg);
    virtual void OnPacketTerritoryUpgrades(char* pMsg);
    virtual void OnPacketWarCountdown(char* pMsg);
    virtual void OnPacketNationCleared(char* pMsg);
    virtual void OnPacketDevirInfo(char* pMsg);
    virtual void OnPacketSiegeValue(char* pMsg);
    virtual void OnPacketSiegeBytes(char* pMsg);
    virtual void OnPacketColourRecord(char* pMsg);
    virtual void OnPacketSwitches(char* pMsg);
    virtual void OnPacketPanelFlag(char* pMsg);
    virtual void OnPacketNationRequest(char* pMsg);
    virtual void OnPacketEventSchedule(char* pMsg);
    // object motion, rotation and cast messages
    virtual void OnPacketObjectRotate(char* pMsg);
    virtual void OnPacketSetMotion(char* pMsg);
    virtual void OnPacketCast(char* pMsg);
    // object movement, state and vitals
    virtual void OnPacketObjectHpMp(char* pMsg);
    virtual void OnPacketObjectStance(char* pMsg);
    virtual void OnPacketItemUseEffect(char* pMsg);
    virtual void OnPacketObjectGuildName(char* pMsg);
    virtual void OnPacketSpecialCooldown(char* pMsg);
    virtual void OnPacketStateIcon(char* pMsg);
    virtual void OnPacketObjectMode(char* pMsg);
    virtual void OnPacketObjectMove(char* pMsg);
    // objects entering and leaving view
    virtual void OnPacketRemoveObject(char* pMsg);
    virtual void OnPacketObjectStateByte(char* pMsg);
    virtual void OnPacketObjectValues(char* pMsg);
    virtual void OnPacketObjectTitle(char* pMsg);
    virtual void OnPacketSpecialObjectGone(char* pMsg);
    virtual void OnPacketSpawnObject(char* pMsg);
    virtual void OnPacketSpawnObjectShort(char* pMsg);
    // Applies a 372-byte buff record (0x100B's form) to the character its sender id names; a silent
    // record (a character just spawned, or 0x100B itself) plays no buff sound and hides at once.
    virtual void ApplyBuffRecord(char* pRecord, int bSilent);
    // What the spawn asks of the interface helpers. Seams: the interface work gives them their
    // effect.
    // The eviction level (0..9) of a character the record describes.
    virtual int GetSpawnPriority(const MSG_SpawnObject& /*record*/);
    // The name label of a character coming into view: text, colour, relation code and title colour.
    virtual void GetNameColor(JHuman* pHuman, const MSG_SpawnObject& record);
    // The region code of a position (kept by the scene as m_sLandNumber).
    virtual int CheckMoveLand(float /*x*/, float /*z*/);
    virtual void ShowLandLoadingPicture(int /*nPicture*/);
    virtual void ApplyEntityFlags(JHuman* /*pHuman*/, int /*nFlags*/, int /*nSecondFlags*/);
    // Whether the character-load thread runs (models of far characters wait for it).
    virtual bool CharacterLoaderRunning();

private:
    // Steps of the spawn (spawn_messages.cpp).
    bool SpawnOwnCharacter(const MSG_SpawnObject& rec, int nation, bool bPlaceable);
    void UpdateOwnRegion(float x, float z);
    bool InLoadedZones(const MSG_SpawnObject& rec);
    JVehicle* VehicleOfKey(int nKey);
    void StoreSpawnRecord(const MSG_SpawnObject& rec, DWORD dwNow, uint32_t dwHold);
    // A lying or fading character comes back; true when nothing else of it changed.
    bool ReviveInPlace(JHuman& human, const MSG_SpawnObject& rec, int priority);
    void SetUpCharacter(JHuman& human, const MSG_SpawnObject& rec, int nation, int title, int priority,
                        bool special, bool isNew, DWORD now);
    void RestoreMinimapWindow();
    // A team battle member's value: the map's, else the room's extra limit, which the map keeps.
    int BattleMemberValue(int nId);
    // Raised whenever a character comes into or leaves view.
    void RaiseRefreshFlags();
    void ApplyOwnSpawnValues(const MSG_SpawnObject& rec);
    void SetGuildLabel(JHuman& human, const MSG_SpawnObject& rec);
    void ShowPranPortraits(int nPranItem);
    void ApplyPartyMarks(JHuman& human);
    void ApplyAura(JHuman& human, const MSG_SpawnObject& rec);
    // During the timed map event's state 2 a monster on a fixed arena point stands still there.
    void MarkArenaPoint(JHuman& human);

    // ---- movement, vitals, spell starts and cooldowns from the server ----
    // A character placed where the server says (world point and the point on its vehicle); the own
    // one also loads the zones there and closes the work windows.
    void PlaceMovedObject(JHuman& human, const MSG_ObjectMove& msg, const float* pWorld, const float* pLocal);
    // The own move goal, the follow points and the two automatic-move states.
    void SetOwnMoveGoals(float x, float z, int nFirstState, int nSecondState);
    // The own cast the server accepted: the walk stops, the cast bar starts over with its caption.
    void BeginOwnCast(const MSG_SpellStart& msg, const SkillRecord& skill, bool bLocal, DWORD dwNow);

public:
    // own character values and small messages
    virtual void OnPacketExpGoldGain(char* pMsg);
    virtual void OnPacketInteractionReset(char* pMsg);
    virtual void OnPacketOwnValues(char* pMsg);
    virtual void OnPacketCooldownBlock(char* pMsg);
    virtual void OnPacketAreaEffectSwitch(char* pMsg);
    virtual void OnPacketClassChange(char* pMsg);
    virtual void OnPacketServiceRecord(char* pMsg);
    virtual void OnPacketTargetSelection(char* pMsg);
    virtual void OnPacketMarker(char* pMsg);
    // own character values and the Pran record
    virtual void OnPacketLearnedSkills(char* pMsg);
    virtual void OnPacketCharacterPoints(char* pMsg);
    virtual void OnPacketExpLevel(char* pMsg);
    virtual void OnPacketCharacterAttributes(char* pMsg);
    virtual void OnPacketPranRecord(char* pMsg);
    // party matching messages
    virtual void OnPacketMatchingWindow(char* pMsg);
    virtual void OnPacketMatchingGroup(char* pMsg);
    virtual void OnPacketMatchingState(char* pMsg);
    virtual void OnPacketMatchingAccepted(char* pMsg);
    // The matching group: its member ids and rows (a row's slot byte is its index in the group),
    // each member's level and accepted mark, and the group's area and sub-area.
    int32_t m_nMatchingIds[kMatchingMembers] = {};
    BattleMemberEntry m_MatchingRows[kMatchingMembers] = {};
    uint8_t m_byMatchingLevels[kMatchingMembers] = {};
    uint8_t m_bMatchingAccepted[kMatchingMembers] = {};
    int16_t m_sMatchingArea = 0;
    int16_t m_sMatchingSubArea = 0;
    // prompts, confirmations and item results
    virtual void OnPacketNotice2349(char* pMsg);
    virtual void OnPacketRequestName(char* pMsg);
    virtual void OnPacketTimedPrompt(char* pMsg);
    virtual void OnPacketPromptCancelled(char* pMsg);
    virtual void OnPacketConfirmPrompt(char* pMsg);
    virtual void OnPacketNotice999(char* pMsg);
    virtual void OnItemResultNotice(char* pMsg);
    virtual void OnItemResultOffer(char* pMsg);
    virtual void OnItemResultWindow(char* pMsg);
    // Seams of the status panel and the progress indicator.
    virtual void SetStatusPanelType(int nType);
    virtual void SetStatusPanelNumbers(int a, int b, int c, int d, int e);
    virtual void SetProgressValues(int a, int b, int c, int d, int e);
    // The progress indicator's five values (a / b, c / d and e of its detail window).
    int32_t m_nProgressValues[5] = {};
    // quest progress messages
    virtual void OnPacketQuestFinished(char* pMsg);
    virtual void OnPacketQuestRemoved(char* pMsg);
    virtual void OnPacketQuestUpdate(char* pMsg);
    // quests, social and guild
    virtual void OnPacketPartyTargetMarks(char* pMsg);
    // results, requests, popups and sounds
    virtual void OnPacketPlaySound(char* pMsg);
    virtual void OnPacketPopup(char* pMsg);
    virtual void OnPacketRequestFrom(char* pMsg);
    virtual void OnPacketResult(char* pMsg);
    virtual void OnPacketConfirmRequest(char* pMsg);
    virtual void OnPacketRequestFrom2(char* pMsg);
    virtual void OnPacketProgress(char* pMsg);
    // server move login and server table check
    virtual void OnPacketCharacterMoveServerLogin(char* pMsg);
    virtual void OnPacketServerTableCheckSum(char* pMsg);
    // server move order and return to character selection
    virtual void OnPacketBackToCharacterSelect(char* pMsg);
    virtual void OnPacketGiveMoveServer(char* pMsg);
    // service windows opened and closed by the server
    virtual void OnPacketNpcMenu(char* pMsg);
    virtual void OnPacketNpcTalk(char* pMsg);
    virtual void OnPacketOpenWindow(char* pMsg);
    virtual void OnPacketCloseWindow(char* pMsg);
    // ---- service windows, NPC talk and dialogue, server moves ----
    // One choice of the NPC dialogue: text, colour, kind (55 page forward and 56 page back are the
    // client's own) and value.
    struct DialogueChoice {
        char szText[64];
        uint32_t dwColour;
        int32_t nKind;
        int32_t nValue;
    };
    static constexpr int kDialogueChoices = 16;
    // The dialogue's partner, choice count (0..16), the counter and flag cleared with the choices.
    int16_t m_sDialoguePartner = 0;
    int16_t m_sDialogueChoiceCount = 0;
    int32_t m_nDialogueCounter = 0;
    int32_t m_bDialogueChoiceFlag = 0;
    DialogueChoice m_DialogueChoices[kDialogueChoices] = {};
    // The last NPC menus (whole messages) of kinds 11 or 14 and of kind 13, and the value the
    // channel list was last opened with by the server.
    uint8_t m_NpcMenuRecord[96] = {};
    uint8_t m_NpcMenuStoredRecord[96] = {};
    int32_t m_nChannelListKind = 0;
    // The NPC item list of the last NPC menu of kind 12: only the item ids are set.
    ItemInstance m_NpcItemList[40] = {};
    // The shop list's items (container 10) for the item tooltip, then the containers of the base.
    const ItemInstance* TooltipContainerItem(int nContainer, int nSlot, int bRow) override;
    // Set while the server's Pran interaction (window kind 34) is to be refused.
    int32_t m_bPranInteractionBlocked = 0;
    // The flags windows 17825 and 26548 keep while open.
    int32_t m_bWnd17825Open = 0;
    int32_t m_bWnd26548Open = 0;
    void ClearDialogueChoiceState();
    void StopFollowingForService();
    bool MayUseOwnNationService() const;
    bool TalkRefusedByNation(const JHuman& npc) const;
    void TurnViewToNpc(JHuman& npc);
    bool CloseRepairSetByServer();
    // What the server's windows ask of the item windows: the repair-all quote of the equipped and
    // bag items in the message box under purpose 29605.
    int ShowRepairAllQuote();
    // The shop rows the NPC window's message left.
    int ShopRowItem(int nRow) override;
    // What the seams below do not cover. Seams: their work builds them.
    virtual void HidePranPanel() {}
    // The seated state left (asks the server).
    virtual void SendLeaveSeated() {}
    virtual void RefreshSpecialSkillWindow();
    // small Pran, guild and list messages
    virtual void OnPacketPranSlotValue(char* pMsg);
    virtual void OnPacketPranVitals(char* pMsg);
    virtual void OnPacketPranPortraits(char* pMsg);
    virtual void OnPacketGuildByte(char* pMsg);
    virtual void OnPacketCashShopList(char* pMsg);
    virtual void OnPacketCounterText(char* pMsg);
    virtual void OnPacketPranStep(char* pMsg);
    virtual void OnPacketAuctionSearch(char* pMsg);
    virtual void OnPacketPranStage(char* pMsg);
    virtual void OnPacketGuildMemberRank(char* pMsg);
    virtual void OnPacketBodyShape(char* pMsg);
    virtual void OnPacketPagedList(char* pMsg);
    virtual void OnPacketZonePair(char* pMsg);
    virtual void OnPacketGuildMemberByte1(char* pMsg);
    virtual void OnPacketRequestBox(char* pMsg);
    virtual void OnPacketEventEntryFlags(char* pMsg);
    // small messages taken by the dispatchers
    virtual void OnPacketSkillRestrictionOff(char* pMsg);
    virtual void OnPacketChatChannelOff(char* pMsg);
    virtual void OnPacketExtractEvent(char* pMsg);
    virtual void OnPacketExchangeAnnouncement(char* pMsg);
    virtual void OnPacketPranName(char* pMsg);
    virtual void OnPacketBattleRoomWindow(char* pMsg);
    virtual void OnPacketPeriodicRequestOff(char* pMsg);
    virtual void OnPacketVerificationPrompt(char* pMsg);
    // special skills and special slots
    virtual void OnPacketSpecialBuffApplied(char* pMsg);
    virtual void OnPacketSpecialPoints(char* pMsg);
    virtual void OnPacketSpecialTotal(char* pMsg);
    virtual void OnPacketSpecialWindowMode(char* pMsg);
    virtual void OnPacketSpecialSkillLearned(char* pMsg);
    virtual void OnPacketSpecialSkillsReset(char* pMsg);
    virtual void OnPacketSpecialBuffRemoved(char* pMsg);
    // spell start, spell cancel and cooldowns
    virtual void OnPacketSkillCooldown(char* pMsg);
    virtual void OnPacketSpellStart(char* pMsg);
    virtual void OnPacketSpellCancel(char* pMsg);
    // vehicles, zone records and timed panels
    virtual void OnPacketZoneValues(char* pMsg);
    virtual void OnPacketSpeedLimit(char* pMsg);
    virtual void OnPacketTimedState(char* pMsg);
    virtual void OnPacketVehicle(char* pMsg);
    virtual void OnPacketQuestRewardChoice(char* pMsg);
    virtual void OnPacketPremiumValues(char* pMsg);
    virtual void OnPacketNoticeGuard(char* pMsg);
    virtual void OnPacketTimeLimits(char* pMsg);
    virtual void OnPacketEventReset(char* pMsg);
    virtual void OnPacketEventPhase(char* pMsg);
    // war server messages
    virtual void OnPacketWarGauges(char* pMsg);
    virtual void OnPacketWarState(char* pMsg);
    virtual void OnPacketWarMode(char* pMsg);
    virtual void OnPacketWarPercent(char* pMsg);
    virtual void OnPacketWarInfo(char* pMsg);

    // ---- war, vehicles, battle rooms and arenas ----
    // The battle-room window's state as the room messages write it: the lobby page's ten rooms and
    // page, the own room's 48-byte header and the value after it, its 48 slots of 20 bytes (byte 16
    // the slot number, byte 19 the ready flag; 0..23 are side one) with the result table right
    // after them (48 entries of 24 bytes, also the progress message's member table), the room's
    // state value, the master slot, the own slot (-1 outside a room) and the window's tab. The
    // battle mode is m_nBattleRoomKind.
    struct BattleRoomState {
        BattleRoomEntry Rooms[10];
        int32_t nPage;
        uint8_t Header[48];
        int32_t nRoomValue;
        uint8_t Slots[48][20];
        uint8_t Results[48][24];
        int32_t nInRoomValue;
        int32_t nMasterSlot;
        int32_t nOwnSlot;
        int32_t nTab;
    };
    BattleRoomState m_BattleRoom = {{}, 0, {}, 0, {}, {}, 0, 0, -1, 0};
    // The battle's role map (id -> 1 fighter, 2 spectator), the member values of a team battle
    // (BattleMemberMap) and the sides the member list gives (id -> side byte).
    std::map<int32_t, int32_t> m_BattleRoles;
    std::map<uint16_t, uint8_t> m_BattleMemberMap;
    std::map<uint16_t, uint8_t> m_BattleSides;
    // The two values a member-value message brings outside team battles, the status message's four
    // values and its end (game ms), the battle's end (game ms, 0 none) and the team battle's own
    // value from the result.
    int32_t m_nBattleMemberValues[2] = {};
    uint16_t m_wBattleStatus[4] = {};
    DWORD m_dwBattleStatusEnd = 0;
    DWORD m_dwBattleEndTime = 0;
    int32_t m_nBattleOwnValue = 0;
    // The scoreboard's two team scores and two side values (below 0: not shown).
    int16_t m_sBattleScores[2] = {};
    int32_t m_nBattleSideValues[2] = {-1, -1};
    // The arena countdown: its end in whole game seconds, the schedule index and the state (0
    // nothing shown, 1 countdown shown, 3 status received).
    DWORD m_dwArenaCountdownEnd = 0;
    uint8_t m_byArenaSchedule = 0;
    uint8_t m_byArenaCountdownState = 0;
    // The zone's five timed records (20 bytes each, a 16-bit counter at byte 18) and the phase of the
    // status-panel event (0..5).
    uint8_t m_ZoneRecords[100] = {};
    int32_t m_nStatusEventPhase = 0;
    // The standing's own and allied nation values (grades 0..3).
    uint8_t m_byWarStanding[2] = {};
    // The vehicle of the index that, once placed, loads the zones around it (-1 none).
    int32_t m_nPendingVehicleWarp = -1;
    // Refreshes of windows built elsewhere: the room view, the lobby page, the scoreboard's layout
    // for a battle mode, one page of a result list (side 0 or 1) and the war-state panel.
    virtual void RefreshBattleRoom();
    virtual void RefreshBattleRoomPage();
    virtual void SetBattleLayout(int nMode);
    virtual void FillBattleResultList(int nPage, int nSide);
    virtual void ShowStatusPanel();
    // Window 28870 for window kind 39: centred across, a quarter down.
    void OpenChoiceWindow();

    // Builds the in-game interface from the layouts.
    void InitUI();
    // ---- the in-game interface: window builders the construction calls ----
    void InitChoiceWindow();
    void InitStatusPanel();
    void InitProgressPanels();
    void InitCountdownWindow();
    // Refills the battle room list (-1: no room selected).
    void RefreshBattleRoomList(int nRoom);
    // ---- the battle-room window's form and map ----
    // The map of (map id - 38) in the form: name, the two pictures and the description rows.
    void SelectBattleRoomMap(int nMapFrame);
    // The form's rows enabled and dimmed for a battle mode, in the new-room form or the settings
    // view (1).
    void EnableBattleFormRows(int nMode, int bSettingsView);
    // The battle table row of the n-th offered mode (0 when there are fewer).
    int GetOfferedModeRow(int nOffered);
    // The page (0 or 1) of each result list, as the result lists and their page buttons keep it.
    int32_t m_nBattleResultPages[2] = {};
    // Moves the movable windows to their saved places.
    void LoadWindowPositions();
    // Advances the in-game ticker by one line; the ticker texts call it each time their scroll
    // reaches their height.
    virtual void ScrollTickerText();

    // ---- scene interface helpers, cinematic dialogue and following ----
    int OnWindowsKey() override;
    bool IsInMapRegion59();
    bool IsFriendlyNation(JHuman* pHuman);
    void UpdateAlliancePanel();
    // The convert-core row's group key and its byte 12 for an item; -1 when no row lists it.
    int GetConvertCoreGroup(int nItemId);
    int GetConvertCoreGrade(int nItemId);
    // 1 when the item's class fits auto-hunting potion slot nSlot; else notice 2020 and 0.
    int IsAutoHuntSlotItem(int nSlot, int nItemId);
    // The land announced when the own character enters land 0 (the server's name and nation).
    void AnnounceLand(int nLand);

    // Per-frame steps of the windows.
    void UpdatePuzzleBoard(DWORD dwTime);
    // The puzzle board opened by an item (its bag slot and use flag); nothing while it is shown.
    void OpenPuzzleBoard(int nBagSlot, int nFlag) override;
    void UpdateBattleGatesAndParty();
    void ApplyBattleTeamsToCharacters();
    void UpdateBattleRosters();
    void UpdateBattleScoreboard();
    // The observer lists filled again from the rosters when they changed; emptied, so that no row
    // outlives the member it shows.
    void RefreshObserverLists();
    void ClearObserverLists();
    // The scoreboard's display state (2 hides the side values), the rosters changed since the
    // observer lists were filled, the gauges' first geometry and the last party distance check.
    uint8_t m_byBattleDisplayState = 0;
    uint8_t m_bBattleRostersChanged = 0;
    struct GaugeGeometry {
        int16_t sX = 0;
        int16_t sW = 0;
        float fLeft = 0, fRight = 0;
    };
    GaugeGeometry m_BattleGauges[2];
    uint8_t m_bBattleGaugesTaken = 0;
    DWORD m_dwBattlePartyCheck = 0;
    void UpdateCombineProgress5(DWORD dwTime);
    void UpdateCombineProgress10(DWORD dwTime);
    // Refills one column of the list window; empty until the list window's columns are built.
    void FillListColumn(int nColumn);

    int16_t m_wMinimapValues[2] = {512, 512};
    int32_t m_nColourWindowState = 1;
    float m_fBuffAttributeFactor = 1.0f;
    float m_fIntroCameraValue = 0.15f;
    int16_t m_wTickerPage = 1;
    // Twice a random number 0..9: the minute the hourly notice is shifted by.
    int32_t m_nHourlyNoticeOffset = 0;
    // 1 once the interface was built; window positions are saved only then.
    int32_t m_bInterfaceBuilt = 0;

    // ---- control-event stages ----
    // The handlers the late dispatcher's rows name.
    using JFieldSceneAB::SendChoice;
    virtual int ConfirmCombine5();
    virtual int ConfirmCombine10();
    virtual int OnControl28849();
    virtual int OnControl28991();
    virtual int AskBox17818();
    virtual int CheckRoomSize();
    virtual int ClosePuzzleBoard();
    virtual int ConfirmRoomEntry17842();
    virtual int ConfirmRoomEntry17843();
    virtual int HideChoiceWindow();
    virtual int HideProgressDetail();
    virtual int OnBattleHotKeyBarSlot(int nBar, int nSlot);
    virtual int OnBattleRoomPage(int nControlId);
    virtual int OnCombine10Slot(int nSlot, int nEventCode);
    virtual int OnCombine5Slot(int nSlot, int nEventCode);
    virtual int OnControl17674();
    virtual int OnControl17675();
    virtual int OnControl17677(int nControlId);
    virtual int OnControl17690();
    virtual int OnControl17739(int nControlId);
    virtual int OnControl17740();
    virtual int OnControl17741();
    virtual int OnControl17743();
    virtual int OnControl17744();
    virtual int OnControl17772();
    virtual int OnControl17773();
    virtual int OnControl17774();
    virtual int OnControl17776();
    virtual int OnControl17805();
    virtual int OnControl28872();
    virtual int OnConvertCoreSlot(int nSlot, int nEventCode);
    virtual int OnGearCoreSlot(int nSlot, int nEventCode);
    virtual int OnHotKeyBarSlot(int nBar, int nSlot);
    virtual int OnOverCoreSlot(int nSlot, int nEventCode);
    virtual int OnReelWindowSlot(int nSlot, int nEventCode);
    virtual int OnRoomGridCell(int nRow, int nColumn);
    virtual int OnRoomSelector(int nControlId, int nRow);
    virtual int OnSpecialSkillRow(int nPage, int nRow);
    virtual int OnSpecialSlotRow(int nIndex);
    virtual int OnSynthesisSlot(int nSlot, int nEventCode);
    virtual int OpenBattleRoomWindow();
    virtual int OpenProgressDetail();
    virtual int RequestProgress(int nValue);
    virtual int SelectSpecialSkillPage(int nIndex);
    virtual int SendChoice();
    virtual int SendChoiceWindowClosed();
    virtual int ToggleSpecialSkillWindow();
    // The fishing game given up (a movement key, a travel item): its answer -1 goes out.
    void EndFishingGame(DWORD dwNow);

private:
    // Steps of the key and mouse input: the own target point cleared, the running cast's effect
    // removed, the view key's next display mode.
    void ClearOwnTargetPoint();
    void RemoveCastEffect();
    void CycleViewMode();
    bool IsMovementKey(int nKey) const;
    // The routing's inline cases: the service menu's checks, the system menu's entries, the
    // four-entry window and the war information window.
    int OnServiceMenuEntry(int nControlId);
    int OnSystemMenuEntry(int nControlId);
    int RouteDirectCase(int nControlId, int nEventCode, bool* pMatched);
    int RouteCommunityControl(int nControlId, int nEventCode, bool* pMatched);

    // Steps of the frame: the war countdowns of channel 15, the fade-in and the screen flash on the
    // scene manager's fade panel, and the facing message after a turning step.
    void UpdateWarTimers();
    void UpdateFadeAndFlash(DWORD dwTime);
    void UpdateFacing(DWORD dwTime);
};
