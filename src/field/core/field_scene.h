// The in-game scene: one object of class JFieldScene, built on four layers over the scene base.
// The layers divide the code, not the data: every member below belongs to the one record that all
// layers read and write, and each layer's constructor gives part of it its defaults (everything not
// named starts at zero, identifiers and indexes meaning "none" at -1). The application frame, the
// scene manager, the window procedure and the message road reach the scene through these
// declarations; the in-game subsystems build their operations on them.
//
// Operations whose subsystem is not built yet are stubs, one file per subsystem
// (field_scene_stubs_<subsystem>.cpp), each saying what it stands in for.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/character_record.h"
#include "data/map_tables.h"
#include "data/npc_sources.h"
#include "field/combat/move_request.h"
#include "field/core/world_answers.h"
#include "field/items/trade_entries.h"
#include "field/messages/spell_messages.h"
#include "field/social/social_records.h"
#include "field/windows/battle_records.h"
#include "field/windows/interface_files.h"
#include "render/ui_sprite.h"
#include "scene/jscene.h"
#include "scene/login_messages.h"
#include "ui/smessage_panel.h"

// The message-box purpose whose confirmed action closes the client.
inline constexpr int kPurposeExitGame = 12806;

class AutoHunting;
class CMSGBox;
class DevCommands;
class FollowTarget;
class JDecal;
class JHuman;
class ModelPreviewList;
class MoveGuard;
class PreviewWindow;
class RouteNavigator;
class SButton;
class SGridBox;
class SListBox;
class SPanel;
class SProgressBar;
class SText;
class NaviGuide;
struct MSG_SpawnObject;
struct MSG_ObjectMove;
struct MSG_SpellStart;
struct SkillRecord;
struct ItemRecord;

// ---- records of the scene's own files ----

inline constexpr int kActionTextHeaderSize = 48;
inline constexpr int kActionTextGroups = 12;
inline constexpr int kActionTextCaptions = 24;
struct ActionCaption {
    int32_t nTime;
    char szText[128];
};
static_assert(sizeof(ActionCaption) == 132);
static_assert(sizeof(ActionCaption) * kActionTextGroups * kActionTextCaptions == 38016);

inline constexpr int kHelpPageCount = 80;
struct HelpPage {
    uint8_t Unused[4];
    char szTitle[64];
    char szBody[512];
};
static_assert(sizeof(HelpPage) == 580);

inline constexpr int kNHEntryCount = 80;
struct NHEntry {
    int16_t sPicture[10];
    char szTitle[16];
    char szNames[10][16];
    char szLines[10][6][128];
};
static_assert(sizeof(NHEntry) == 7876);
static_assert(offsetof(NHEntry, szTitle) == 20);
static_assert(offsetof(NHEntry, szNames) == 36);
static_assert(offsetof(NHEntry, szLines) == 196);

inline constexpr int kPranHairRows = 8;
inline constexpr int kPranSoundTableSize = 616;
inline constexpr int kPranTouchRangeCount = 35;
inline constexpr int kPranTouchValueCount = 17;
inline constexpr int kPranTouchRecordCount = 6;
#pragma pack(push, 1)
struct PranTouchRecord {
    int16_t sLead;
    uint8_t Body[16];
    int32_t nTail;
};
#pragma pack(pop)
static_assert(sizeof(PranTouchRecord) == 22);
inline constexpr int kPranTouchPathPoints = 15;

// What the touch game reads of the mouse in one frame: the cursor, the left button now and in the
// last frame, what the pick ray meets (0 nothing, 1 the touch box, 2 and 3 the pull boxes), whether
// the cursor lies in the projected touch quad, the quad's aiming point, the Pran's screen rectangle
// and the screen size.
struct PranTouchInput {
    int x = 0;
    int y = 0;
    bool bButton = false;
    bool bButtonBefore = false;
    int nPick = 0;
    bool bInQuad = false;
    float fQuadPoint[2] = {};
    float fRect[4] = {};  // left, top, right, bottom
    int nScreenW = 1024;
    int nScreenH = 768;
};

// The touch game's running state beside the scene's step and progress.
struct PranTouchState {
    uint32_t dwLastTime = 0;
    int nLastX = 0;
    int nLastY = 0;
    int nStartX = 0;
    int nStartY = 0;
    float fRect[4] = {};
    // The motion the game started last, and whether the button was held outside the quad.
    int nMotion = 0;
    bool bArmed = false;
    uint8_t byKeptTint = 0;
    float fPulse = 0.5f;
    bool bPulseRising = true;
    float fHeartPos = 0;
    float fGlow = 0;
    bool bGlowRising = true;
    float fTimer = 0;
    // The progress gauge image's own top and height (0: not taken yet).
    int nGaugeTop = 0;
    int nGaugeHeight = 0;
};

inline constexpr int kCodeKindCount = 20;
struct CodeKind {
    int32_t nNumber;
    char szWord[128];
};
static_assert(sizeof(CodeKind) == 132);

inline constexpr int kPartyMatchEntries = 51;
// Members of a matching group: four lists of six.
inline constexpr int kMatchingMembers = 24;
struct PartyMatchEntry {
    int16_t sRequirement;
    int16_t sSubEntries;
    char szName[32];
};
static_assert(sizeof(PartyMatchEntry) == 36);
static_assert(sizeof(PartyMatchEntry) * kPartyMatchEntries == 1836);

// ---- the quest log and the block list ----

inline constexpr int kQuestLogBlockSize = 1452;
inline constexpr int kTrackedQuestBlockSize = 132;
struct QuestLogFile {
    uint8_t Blocks[kCharacterSlots][kQuestLogBlockSize];
    int32_t nOwner;
    uint8_t Tracked[kCharacterSlots][kTrackedQuestBlockSize];
};
static_assert(sizeof(QuestLogFile) == 4756);
static_assert(offsetof(QuestLogFile, nOwner) == 4356);
static_assert(offsetof(QuestLogFile, Tracked) == 4360);

inline constexpr int kBlockListFileSize = 1312;

// ---- containers of the battle rooms ----

// Twelve 20-byte entries and the tail; the file's records are 288 bytes.
struct BattleCameraRecord {
    uint8_t Entries[12][20];
    uint8_t Tail[48];
};
static_assert(sizeof(BattleCameraRecord) == 288);

// The companion-touch settings the scene starts with, until "UI\PranTouch.bin" replaces them.
extern const int32_t kPranTouchRangeDefaults[kPranTouchRangeCount];
extern const int32_t kPranTouchValueDefaults[kPranTouchValueCount];

// The request of window 9809 (0x3019): a header, then ten 32-byte entries from byte 56.
inline constexpr int kRequest3019EntryOffset = 56;
inline constexpr int kRequest3019Entries = 10;
inline constexpr int kRequest3019EntrySize = 32;
inline constexpr int kRequest3019Size = kRequest3019EntryOffset + kRequest3019Entries * kRequest3019EntrySize;

// ---- hit damage, projectiles, paths and ambience ----

// Camera shakes: 16 due times (one per hit entry of the struck character); the delayed action
// results: 32 copies of 280 bytes, the due time in the int32 at byte 24 (0 free).
inline constexpr int kShakeTimeCount = 16;
inline constexpr int kDelayedResultCount = 32;
inline constexpr int kDelayedResultSize = 280;
inline constexpr int kDelayedResultDueOffset = 24;
// The short form of an action result.
inline constexpr int kShortActionResultSize = 84;
inline constexpr int kProjectileCount = 100;
inline constexpr int kDevirSpotCount = 5;
inline constexpr int kDevirSpotHandles = 16;

// One flight of the projectile table; free while its start time is 0.
struct ProjectileEntry {
    JHuman* pAttacker;
    // Null for a flight aimed at the ground point.
    JHuman* pTarget;
    float fTargetX;
    float fTargetZ;
    // -1 once the arrival has been played.
    int32_t nSkill;
    // Set for some results; nothing reads it.
    int32_t nMarker;
    uint32_t dwStartTime;
    uint32_t dwTravelTime;
};

// Where PlayEffectAt starts an effect definition.
struct EffectPlacement {
    // Above 2559 nothing is started.
    uint32_t dwEffect;
    float x, fHeight, z;
    float fYaw;
    // The vehicle the place is relative to, 0 none.
    uint8_t byVehicleKey;
    int8_t cPriority;
    // Copied into every started effect (the owner-tag stop finds them by it).
    int8_t cOwnerTag;
    // 0: now.
    uint32_t dwStartTime;
};

// The camera shake running now: its skill (outside 1..11999 none) and the time it began.
extern int32_t g_nShakeSkill;
extern DWORD g_dwShakeStart;

// ---- character, siege, nation and alliance texts ----
// One guild of the alliance: the guild, its button (slot 0..3) and its name (not always ended).
struct AllianceEntry {
    int16_t sGuildId;
    int16_t sSlot;
    char szName[20];
};
// The alliance summary as the server sends it whole (0x1811): the owning guild and four guilds.
struct AllianceRecord {
    uint8_t Header[12];
    int16_t sOwnerGuild;
    uint8_t Unused14[2];
    AllianceEntry Entries[4];
    uint8_t Unused112[4];
};
static_assert(sizeof(AllianceEntry) == 24);
static_assert(sizeof(AllianceRecord) == 116);

// ---- the layers ----

class JFieldSceneABCD : public JScene {
public:
    JFieldSceneABCD() = default;
    ~JFieldSceneABCD() override;
};

class JFieldSceneABC : public JFieldSceneABCD {
public:
    JFieldSceneABC();
    ~JFieldSceneABC() override;

    UISprite m_Sprites[3];
    int32_t m_PranTouchRanges[kPranTouchRangeCount] = {};
    int32_t m_PranTouchValues[kPranTouchValueCount] = {};
    PranTouchRecord m_PranTouchRecords[kPranTouchRecordCount] = {};
    BattleCameraRecord m_BattleCameras[16] = {};
    // The battle-room bookkeeping, all keyed by character id.
    std::set<int32_t> m_BattleRoomSeen;
    std::set<int32_t> m_BattleRoomChanged;
    // The two team rosters: a member's level, points and status byte, and its room slot's marker.
    std::map<int32_t, BattlePartyMember> m_BattleTeams[2];
    std::list<std::pair<int32_t, DWORD>> m_PendingMemberChecks;
    std::map<int32_t, int32_t> m_BattleCameraMembers;
    // Work space of the target-in-front test: 2 x the visible-character limit.
    int16_t* m_pTargetInFrontWork = nullptr;
    int32_t m_nTargetInFrontCount = 0;
};

class JFieldSceneAB : public JFieldSceneABC, public FieldWorldControls {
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
    int Render() override { return 1; }
    void UpdateSpecialCamera() override {}
    // Plays a motion on the object that message 0x3004 names.
    virtual void OnPacketMotion(char* /*pMsg*/) {}

    // ---- in-game message dispatch ----
    // The last link of the chain: takes its types and drops every other type silently.
    int OnPacketMore(int nType, char* pMsg);
    // Sends the 12-byte ping 0x3CBE and keeps its send time, which the reply measures.
    void SendPing();
    // The game time the ping was sent at; 0 while none is outstanding.
    DWORD m_dwPingSendTime = 0;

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
    // A stage start clears what would cover the event: the friend window, the own marks.
    void CoverStageStart();
    // The staged event's counter (total and current), the step track's icon table (the marker
    // icons effect 1 shows over the character) and the two bytes of the server's cut-scene: running,
    // and whether it was started (1) or waits for its actor (2, in m_cEventSceneState).
    struct StepTrackIcon {
        uint8_t bySize;
        int16_t sImage;
        uint8_t byIndex;
        uint8_t byHeight;
    };
    int16_t m_sEventCountTotal = 0;
    int16_t m_sEventCount = 0;
    StepTrackIcon m_StepTrackIcons[16] = {};
    uint8_t m_bCutSceneRunning = 0;
    // The effect ids of each special stance the party effect start removes from the own character.
    static constexpr int kStanceEffectCount = 5;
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
    void LoadActionText();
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
    int FindInventorySlotInBag(int nItemId);
    int CountGroupItems(int nGroup);
    int CountBagItemsOfKind(int nItemKind);
    // The mark byte of the bag slot's icon (0..79), 0 when none.
    int GetInventorySlotMark(int nSlot);
    // The percentage skill cooldowns are shortened by (the cooldown code caps it).
    int GetCooldownReduction();
    int SumBuffListAbility(int nAbility);
    int SumSecondBuffListAbility(int nAbility);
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

    // ---- entering the world ----
    // The quest-log and block-list files of the account (read when the world is entered).
    void ReadQuestLog();
    void ReadBlockList();
    // Asks for the title points (0x30A5) for a class of the third tier; otherwise hides their
    // panel 29621.
    void RequestTitlePoints();
    // The points panel beside the character window (third tier only; 0 otherwise), an exchange
    // button 29623..29625 (1 when sent), and the points A, B and the total C.
    int ShowTitlePoints();
    int OnTitlePointsButton(int nControlId);
    int32_t m_nTitlePoints[3] = {};

    // ---- operations of subsystems built elsewhere (stubs until then) ----
    // Runs the confirmed action of the scene message box's purpose.
    virtual void OnMessageBoxOk();
    // Writes the quest log when a refresh marked it due; 1 when written.
    virtual int SaveQuestLog();
    // Writes the window positions to "UI\UIPos.bin".
    void SaveWindowPositions();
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
    virtual void ToggleHudButton8242();

    // Per-frame steps of the head-up display, the windows and the combat code.
    using JScene::UpdateMinimap;
    void UpdateMinimap(DWORD dwTime);
    // The region window is laid out again after a region change.
    void CheckRegionChange();
    void UpdateZoneAmbience();
    void UpdateDevirSpots();
    void UpdateHudClock(DWORD dwTime);
    void UpdateCasting(DWORD dwTime);
    void ApplyDueActionResults(DWORD dwTime);
    // The hit-damage queue and the delayed action results: the action-result and cast handlers
    // spread a hit over the attacker's motion, and results the server delays wait in 32 slots.
    virtual int QueueHitDamage(JHuman* pAttacker, JHuman* pTarget, int nSkill, int nDamage, int nAmount2,
                               short sBonus2, BYTE byHitKind, int nUnused, BYTE byHitExtra);
    // 1 when the result was queued, 0 when it must be applied now.
    virtual int QueueActionResult(char* pMsg);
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
    void QueueDeathFlight(JHuman* pAttacker, uint16_t wTargetId, int nUnused);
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
    void StopDevirSpotEffects(int nSpot);

    DWORD m_dwShakeTimes[kShakeTimeCount] = {};
    uint8_t m_DelayedResults[kDelayedResultCount][kDelayedResultSize] = {};
    ProjectileEntry m_Projectiles[kProjectileCount] = {};
    // The Devir spots: place (x, z), running effect handles (-1 none), state (1 active) and the
    // effect definition shown.
    float m_DevirSpotPos[kDevirSpotCount][2] = {};
    int32_t m_DevirSpotEffects[kDevirSpotCount][kDevirSpotHandles] = {
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
    int32_t m_nDevirSpotState[kDevirSpotCount] = {};
    int32_t m_nDevirSpotEffectId[kDevirSpotCount] = {};
    // The looping ambient sound of the ground tile (0 none) and the channel it plays on.
    int32_t m_nAmbientSound = 0;
    int32_t m_nAmbientChannel = 0;
    void UpdateHourlyNotice(DWORD dwTime);
    void UpdateActionProgressBar(DWORD dwTime);
    void UpdateWindowTimers(DWORD dwTime);
    void UpdateRemainingTimes(DWORD dwTime);
    void UpdatePeriodicRequest(DWORD dwTime);
    void SendFacing(DWORD dwTime);
    void UpdateAutoAttack(DWORD dwTime);
    virtual void UpdateMovement(DWORD dwTime, int nFlag);
    int UpdateKeyboardSteering(DWORD dwTime);
    void UpdateFollowStep();
    void UpdateCameraShake(DWORD dwTime);
    void UpdateFocusTimer(DWORD dwTime);
    void UpdateSelectionMarker();
    void UpdateCountdownText(DWORD dwTime);
    void UpdateUI(DWORD dwTime);
    void ProcessMoveServer(DWORD dwTime);
    void ResetFieldState();
    void ResetTransactionState();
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
    // Shows or hides a control of the cinematic view (missing ones are skipped).
    void ShowCinemaControl(int nId, bool bShow);
    // The camera turned to one speaker of a dialogue page; false when the page ends there.
    bool FocusDialogueSpeaker(int nKind, int nFrame);
    float m_fMoveGoalY = 0;
    float m_fNextPoint[3] = {};
    // When the last land change was announced (0 none); none other is handled until the frame
    // update hides its picture 5000 ms later.
    DWORD m_dwLandNoticeTime = 0;
    // Armed when a skill cast begins: the skill-area decal shows until the skill's cooldown has run
    // its course.
    int32_t m_bSkillAreaMarker = 0;
    // The cinematic view: when the letterbox bars started sliding in, the caption-script flag
    // (captions without camera turns), the NPC being talked to and whether the portrait page shows
    // the own character.
    DWORD m_dwLetterboxStart = 0;
    int32_t m_bDialogueScript = 0;
    int32_t m_nTalkNpcId = 0;
    int32_t m_bPortraitPage = 0;
    // The dialogue shown (-1 none; its step is m_wDialogueStep) and whether the own character
    // enters the world for the first time (character selection sets it).
    int16_t m_wDialogueId = -1;
    int32_t m_bFirstEntry = 0;
    virtual void UpdateHotKeySkillStates();
    // The party members in view are marked for the cut-scene or released.
    virtual void MarkPartyForCutScene();
    virtual void ReleasePartyFromCutScene();
    // What the interface's panels ask of the world scene: a click on a draggable window outside
    // its handle stops the own skill cast in progress, and is offered to the route navigator's
    // minimap handler (which acts only for the minimap control).
    virtual void StopSkillCast(int bSendStop);
    virtual void OnMinimapClick(SPanel* pPanel, int x, int y);
    // Fills tooltip set `nSet` (0 main, 1 compare, 2 pinned) for a grid cell or list row by its
    // kind; `nOwnerId` is the id of the list or grid that holds it (a party row: the hovered buff's
    // skill id), `nExtra` the hovered item's kind while the compare set is filled.
    virtual void ShowControlTooltip(SControl* pSource, int nOwnerId, int nExtra, int nSet);
    // The markers drawn right after the region picture of window 11793 (NPCs, the located target,
    // party members, event points, memo labels) and after the zone map of window 15665.
    virtual void DrawWorldMapMarkers();
    virtual void DrawZoneMapMarkers();

    // ---- members shared by the layers ----

    // Background music: when it was last started, how long until it is started again, a hold
    // while a cut-scene or talk owns it, and the zone event whose music plays.
    DWORD m_dwBgmStartTime = 0;
    DWORD m_dwBgmInterval = 300000;
    int32_t m_bBgmHold = 0;
    int32_t m_nEventMusicKind = 0;
    DWORD m_dwSkillBlockTime = 0;
    DWORD m_dwNpcTalkStart = 0;
    DWORD m_dwNpcTalkLength = 0;
    uint8_t m_bCameraDistRestore = 0;
    SControl* m_pPopupPanel = nullptr;
    DWORD m_dwPopupTime = 0;
    int32_t m_bAutoAttack = 0;
    DWORD m_dwFacingSendTime = 0;
    int32_t m_bFaceTarget = 0;
    float m_fMoveGoalX = 0;
    float m_fMoveGoalZ = 0;
    int32_t m_bMoveToGoal = 0;
    DWORD m_dwListRefreshTime = 0;
    DWORD m_dwActionBusyTime = 0;
    DWORD m_dwGaugeTime = 0;
    // The logout or return-to-selection countdown: its start (while non-zero a close of the
    // window is ignored), what it ends in, and whether it ends the program.
    DWORD m_dwExitCountdownStart = 0;
    int32_t m_nExitKind = 0;
    int32_t m_bExitQuit = 0;
    int16_t m_wCancelBuffId = 0;
    DWORD m_dwServerMoveStart = 0;
    int32_t m_nServerMoveChannel = 0;
    int8_t m_cServerMovePhase = 0;
    DWORD m_dwSlotWindowOpenTime = 0;
    int8_t m_cCharSlot = 0;
    QuestLogFile m_QuestLogFile = {};
    uint8_t m_QuestLog[kQuestLogBlockSize] = {};
    uint8_t m_bQuestLogDirty = 0;
    int32_t m_EquippedSets[10] = {};
    // Bag items of kind 233, for the skill checks.
    uint8_t m_byKind233Count = 0;

    // The timed map event of message 0x1094 (-2 none) and its gauge table (-1 none); the modes of the
    // timed map events of messages 0x1099 and 0x10AA (-1 or -2 while they do not run).
    int8_t m_cEventMode1094 = -2;
    int8_t m_cEventMode1099 = -1;
    int8_t m_cEventMode10AA = -1;
    int16_t m_wEventGaugeTable = -1;
    // The event-map revive box may be opened.
    int32_t m_bEventReviveReady = 1;
    // The navigation marker of the world map; -1 none.
    float m_fNaviMarkX = -1.0f;
    float m_fNaviMarkZ = -1.0f;

    // War countdowns (channel 15): their labels and ticks, and the war time's label, short label,
    // gauge and tick. While the war mode is set the gauge spans one hour instead of eighteen.
    SText* m_pWarTimerText[3] = {};
    DWORD m_dwWarTimerTick[3] = {};
    SText* m_pWarTimeText = nullptr;
    SText* m_pWarTimeLabel = nullptr;
    SProgressBar* m_pWarTimeGauge = nullptr;
    DWORD m_dwWarTimeTick = 0;
    int32_t m_bWarMode = 0;

    // Keyboard movement.
    DWORD m_dwMoveKeyReleaseTime = 0;
    // The hot-key entries of the two turn keys and the two side-step keys.
    int32_t m_nTurnKey[2] = {4, 5};
    int32_t m_nStrafeKey[2] = {2, 3};
    int32_t m_bAutoRun = 0;
    DWORD m_dwFishReelStart = 0;

    // Owned objects.
    AutoHunting* m_pAutoHunting = nullptr;
    JDecal* m_pSelectDecal = nullptr;
    JDecal* m_pAreaDecal = nullptr;
    FollowTarget* m_pFollowTarget = nullptr;
    NaviGuide* m_pNaviGuide = nullptr;
    RouteNavigator* m_pRouteNavigator = nullptr;
    MoveGuard* m_pMoveGuard = nullptr;
    PreviewWindow* m_pPreviewWindow = nullptr;
    // The model previews; nothing in the client fills it.
    ModelPreviewList* m_pModelPreviews = nullptr;
    // The developer commands; no typed text reaches them.
    DevCommands* m_pDevCommands = nullptr;

    // The scene's own files.
    int16_t m_nDialogIndex = -1;
    DialogRecord m_DialogRecord = {};
    int32_t m_nActionTextStep = 0;
    uint8_t m_ActionTextHeader[kActionTextHeaderSize] = {};
    ActionCaption m_ActionText[kActionTextGroups][kActionTextCaptions] = {};
    HelpPage m_HelpPages[kHelpPageCount] = {};
    int32_t m_nHelpPageCount = 0;
    int32_t m_nHelpPage = 0;
    NHEntry m_NHEntries[kNHEntryCount] = {};
    int16_t m_PranHairTable[kPranHairRows][3] = {};
    int32_t m_nPranHairPage = 0;
    int32_t m_nPranHairLastRow = 0;
    int16_t m_PranSoundTable[kPranSoundTableSize / 2] = {};
    float m_PranTouchPath[kPranTouchPathPoints][2] = {};
    float m_PranTouchPathLength[kPranTouchPathPoints - 1] = {};
    float m_PranTouchPathTotal = 0;
    int32_t m_PranTouchMarks[5] = {};
    CodeKind m_CodeKinds[kCodeKindCount] = {};

    // Queries and movement.
    int16_t m_BuffItems[25] = {};
    int16_t m_SecondBuffItems[25] = {};
    int16_t m_wRaceShown = 0;
    int32_t m_bTimedPromptActive = 0;
    SGridBox* m_pBagPageGrids[kBagPageCount] = {};
    int32_t m_nMoveSpeed = 45;
    int16_t m_wMoveKind = 0;
    float m_fServerPosX = 0;
    float m_fServerPosZ = 0;
    float m_fDeckPosX = 0;
    float m_fDeckPosZ = 0;
    float m_vDeckStep[3] = {};
    int32_t m_nPathIndex = 0;
    int32_t m_nPathCount = 0;
    float m_PathPoints[64][2] = {};
    int16_t m_wPathMoving = 0;
    DWORD m_dwKeyMoveTime = 0;
    int32_t m_bTypingRun = 0;
    // The hot-key entry that makes the keyboard step walk; -1 none.
    int32_t m_nWalkKey = -1;

    // Interface state other subsystems read.
    // 1: the third button of the title confirmation (purpose 12385) offers the other choice.
    int32_t m_bTitleChoiceCaption = 0;
    int32_t m_bPremiumShopShown = 0;
    // Full-screen input windows (the key settings and one more): while either is shown, key-downs
    // are dropped.
    SControl* m_pInputWindows[2] = {};
    // The key settings' capture marks (a row waiting for a key, a clash to confirm); -1 none.
    int16_t m_sHotKeyCaptureMarks[2] = {-1, -1};
    // The chat input field: Enter there does not reach the scene as a key-down.
    SControl* m_pChatInput = nullptr;
    // Set while the number-entry page takes the key-downs.
    int32_t m_bNumberEntryPage = 0;
    // Game time from which the middle button may toggle auto-run again.
    DWORD m_dwNextAutoRunToggle = 0;
    // The scripted dialogue: its state (0 or 40 while none runs), and the dialogue a cut-scene
    // step starts later with the game time it starts at.
    int16_t m_wDialogueStep = 0;
    int16_t m_wPendingDialogue = 0;
    DWORD m_dwPendingDialogueTime = 0;
    int32_t m_bCinematicPanelShown = 0;
    // What the scene base reads of the world's interface (the in-game windows set them; each may be
    // null): the system-message list, the event-notice panel (control 20774) with its two lines
    // (20775, 20776), the game time it was filled at and its colour, the amount dialog's purpose,
    // the request-box manager, and the world and region map pictures after whose records the
    // interface pass draws their markers.
    SListBox* m_pSystemMessageList = nullptr;
    SControl* m_pEventNoticePanel = nullptr;
    SText* m_pEventNoticeLines[2] = {};
    DWORD m_dwEventNoticeTime = 0;
    uint32_t m_dwEventNoticeColor = 0;
    CMSGBox* m_pMsgBox = nullptr;
    SPanel* m_pWorldMapPicture = nullptr;
    SPanel* m_pZoneMapPicture = nullptr;

    // What the character container reads and asks of the world scene. Seams: the in-game
    // subsystems fill the values and give the operations their effect.
    // Sends the service request (0x301A) for an NPC whose label was clicked.
    virtual void RequestNpcAction(JHuman* pHuman);
    // Drops the scene's references to a character being removed.
    virtual void ForgetEntity(JHuman* pHuman);
    int16_t m_sLandNumber = 0;
    // Negative while no event phase runs.
    int8_t m_cEventPhase[2] = {-1, -1};
    // The minimap's zoom (0..2, 1 by default) and its control's absolute position.
    int32_t m_nMinimapZoom = 1;
    int16_t m_sMinimapX = 0;
    int16_t m_sMinimapY = 0;
    // Radar pings set by the marker message: start time (0 none) and ground position.
    struct RadarPing {
        DWORD dwStartTime = 0;
        float fX = 0;
        float fZ = 0;
        UISprite sprite;
    };
    RadarPing m_RadarPings[3];
    // Damage areas of the area message: time word (0 none), half-size and centre.
    struct DamageArea {
        uint32_t dwTime = 0;
        int16_t sHalfSize = 0;
        int16_t sX = 0;
        int16_t sZ = 0;
    };
    DamageArea m_DamageAreas[20];
    // The interface root window (control 8192); null until the interface is built.
    SControl* m_pRootWindow = nullptr;
    // What the characters ask of the world scene. Seams: the in-game subsystems give them their
    // effect.
    // 1 when the id is a member of one of the four party groups.
    virtual int IsTeamMember(int nCharacterId);
    // The own character died, or is clicked or hunted for while dead: the revive prompts. 1 when
    // the revive box was shown or a pending offer dropped.
    virtual int OnOwnDeath();
    // The automatic action step at the game time; 1 when it took over the own character's next
    // motion.
    virtual int UpdateAutoAction();
    // 1 when the own character's next attack may follow the one ending.
    virtual int MayFollowAttack() { return 1; }
    // Opens (1) or closes (0) the mount panel.
    virtual void ShowMountPanel(int /*bShow*/) {}
    // The own character's attack combo field; -1 none.
    int32_t m_nComboState = -1;
    // Boats (move mode 24) keep their own motion while set.
    int32_t m_bBoatFlag = 0;
    // Hides the weapon effects of every character.
    int32_t m_bHideWeaponEffects = 0;
    // 3: the siege mode in which the own death is always handled.
    int32_t m_nSiegeMode = 0;
    int32_t m_bBattleRunning = 0;
    // The battle mode of the battle-state message; -1 until one sets it. Weapon glows are not
    // started in modes 1 to 5.
    int8_t m_cBattleState = -1;
    // The camera's height factor: 0.28 on foot, 0.38 riding.
    float m_fCameraHeightFactor = 0.28f;

    // ---- what the request boxes read and ask of the world scene ----
    // The openers fill these before they open a box; the boxes read them when the player answers.
    struct RequestBoxInputs {
        // The five-per-page list of request types 3 and 4 (and the rows of 18197), and its page.
        int16_t sListIds[100] = {};
        int32_t nListPage = 0;
        // Type 2 is refused while this is below 1.
        int32_t nPending2 = 0;
        // The key-binding page's pending target and source slots (255 none) and its page (0..4).
        int32_t nHotKeyTarget = 255;
        int32_t nHotKeySource = 255;
        int32_t nKeyPage = 0;
        // The text of 18216 and 19235, the name of 17492 (and of 24945's line), values of 18354,
        // 20798, 27029, 28697, 28813 and 28849/28991.
        char szText[120] = {};
        char szName[32] = {};
        uint8_t byNameValue = 0;
        int16_t sValues[6] = {};
        uint8_t byValues[6] = {};
        int16_t sInfoValues[2] = {};
        uint8_t byDigits[4] = {};
        int32_t nWorldState = 0;
        uint8_t bySlot = 0;
        // The zone number and the state byte the code boxes test; 12049's restricted skill mode.
        int32_t nZoneNumber = 0;
        int8_t cStateByte = -1;
        // The window that asked (hidden by the answers that close it); none when null.
        SControl* pAsker = nullptr;
    };
    RequestBoxInputs m_RequestInputs;
    // What the answers leave: the time an answer was noted and the revival flag of 18645.
    DWORD m_dwRequestAnswerTime = 0;
    int32_t m_bRevivalAccepted = 0;
    // What the answers ask of the windows, the items and the social code. Seams: those subsystems
    // give them their effect.
    virtual int OnEscapeKey() { return 0; }
    // Starts the timed action of a type (its captions, sound and value checks); 1 when started.
    virtual int StartTimedAction(int nType, int nDuration, int nValue1, int nValue2);
    virtual void FinishAnswerPanel(const char* szText);
    virtual void RefreshPartyMatchMembers() {}
    // Rewrites the captions that show hot-key entry `nSlot` (0..98).
    virtual void UpdateHotKeyCaption(int nSlot);
    // Gives row `nRow` of the key-binding page the key code; 0 when the row refuses it, 1 when the
    // page has no such row.
    virtual int SetKeyBindingRow(int nRow, uint16_t wCode);
    // The third button of request 13085.
    virtual void OnRequest13085Third() {}

    // ---- the in-game interface: construction, members and utilities ----
    // The AB layer's share of the interface build; a button's selected or unselected look.
    void InitUIAB();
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
    void LoadDevirDesc();
    void SetAutoAttackButton(int bOn);
    // 1 when "UI\BFCamPos.bin" was read.
    int LoadBFCamPos();
    void FillItemWindowSelectors();
    // The siege window's choices (each redraws the window), and its production panel refreshed from
    // the material query's answer.
    void SelectSiegeTab(int nButtonId);
    void SelectSiegeSlot(int nSlotId);
    void SelectSiegeEntry(int nButtonId);
    void SelectSiegeItem(int nButtonId);
    void RefreshSiegeProduction();
    void OpenSiegeProductionPanel(int nMode);
    // The production panel: mode 0 or 1, row 0..9, material page and pages, whether a material is
    // lacking, and the material icons' slots (only the item id is set).
    int32_t m_nSiegeProductionMode = 0;
    int32_t m_nSiegeProductionRow = 0;
    int32_t m_nSiegeMaterialPage = 0;
    int32_t m_nSiegeMaterialPages = 1;
    int32_t m_bSiegeMaterialsLacking = 0;
    ItemInstance m_SiegeMaterialSlots[12] = {};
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

    // Head-up display and chat (8192 is m_pRootWindow, 8221 m_pSystemMessageList, 8195
    // m_pChatInput; 8303 goes to the scene base's m_pImeIndicator).
    SControl* m_pChatWnd = nullptr;
    SControl* m_pMenuBar = nullptr;
    SControl* m_pMenuBarLeft = nullptr;
    SControl* m_pMenuBarRight = nullptr;
    SControl* m_pChatInputBar = nullptr;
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
    SControl* m_pTargetBuffIcons[60] = {};
    // 4099, 4100, 4103, 8504, 8503.
    SControl* m_pHudButtons[5] = {};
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
    SControl* m_pMenuItems4130[3] = {};
    SControl* m_pMenuItems4146[3] = {};
    SControl* m_pMenuItem18640 = nullptr;
    SControl* m_pMenuItems4162[2] = {};
    SControl* m_pMenuItems4178[4] = {};
    SControl* m_pMenuItems4194[2] = {};
    SControl* m_pMenuItems4210[2] = {};
    SControl* m_pMenuItems4226[5] = {};
    SControl* m_pMenuItems4242[2] = {};
    SControl* m_pBuffWnd = nullptr;
    // Per buff slot t: 18433 + t, 18497 + t and 26625 + t.
    SControl* m_pBuffSlots[3][60] = {};
    SButton* m_pBuffButton8268 = nullptr;
    SControl* m_pBuffWnd2 = nullptr;
    SControl* m_pBuffSlots2[25] = {};
    int16_t m_wBuffWnd2Value = 0;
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
    SControl* m_pSpecialSlotWnd = nullptr;
    // Per slot t: 10657 + t, 10673 + t, 10689 + t.
    SControl* m_pSpecialSlots[3][6] = {};
    SControl* m_pWnd15617 = nullptr;
    SControl* m_pWnd15617Controls[2] = {};
    // Per row t: 15621 + t, 15626 + t, 15631 + t.
    SControl* m_pWnd15617Rows[4][3] = {};
    SControl* m_pWnd15649 = nullptr;
    SControl* m_pControl15658 = nullptr;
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
    SListBox* m_pColourLists[4] = {};
    SControl* m_pTerritoryWnd = nullptr;
    SControl* m_pTerritoryControls[20] = {};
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
    SControl* m_pPranEntries[6] = {};
    SControl* m_pPranEntryIcons[6] = {};
    SControl* m_pPranEntryPairs[6][2] = {};
    SControl* m_pPranZoomPanel = nullptr;
    SControl* m_pControl20266 = nullptr;
    SControl* m_pPranTopBand = nullptr;
    // 18706, 18707, 18708, 18709.
    SControl* m_pPranTopRows[4] = {};
    SControl* m_pPranBottomBand = nullptr;
    SControl* m_pPranScreenPanel = nullptr;
    // 18722, 18710, 18739, 18741, 18742, 18743, 18738, 18740, and 18706 a second time.
    SControl* m_pPranScreenControls[9] = {};
    SControl* m_pPranScreenButtons[3] = {};
    SControl* m_pEditionOrnament = nullptr;
    SControl* m_pBattleRoomWnd = nullptr;
    SControl* m_pBattleRoomPages[4] = {};
    int32_t m_nBattleRoomPage = 0;
    int32_t m_nBattleRoomSelected = 0;
    // Per selector k: text, list, drop panel, button, label.
    SControl* m_pBattleRoomSelectors[6][5] = {};
    SControl* m_pBattleRoomControls[100] = {};
    int16_t m_wBattleRoomRowY = 0;
    SControl* m_pBattleRoomDlg = nullptr;
    SControl* m_pBattleRoomDlgControls[2] = {};
    SControl* m_pBattleRoomBar = nullptr;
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
    int16_t m_wItemWnd20784Slot = -1;
    SControl* m_pItemWnd27008 = nullptr;
    SControl* m_pItemWnd27008Controls[22] = {};
    int16_t m_wItemWnd27008Slot = -1;
    SControl* m_pItemWnd28999 = nullptr;
    SControl* m_pItemWnd28999Controls[11] = {};
    int32_t m_nItemWnd28999Slots[3] = {-1, -1, -1};
    SControl* m_pItemWnd29024 = nullptr;
    SControl* m_pItemWnd29024Controls[10] = {};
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
    int32_t m_PranSlotRects[2][5][4] = {};
    int32_t m_PranDialogRects[6][4] = {};
    // ---- end of the in-game interface ----

    // ---- buff records, hot-key slots, party table and titles from the server ----
    // The four party groups (the first the own party) with the marks of members out of view, and
    // the party member table beside them; the characters' relations, points and places read and
    // write both.
    PartyTable m_PartyTable = {};
    PartyValueEntry m_PartyValues[kPartyGroups][kPartyGroupMembers] = {};
    // The last party invitation's inviter (0 none).
    int32_t m_nPartyInviterId = 0;
    // The own buffs' icon bar: the buff record's entries (0..59) in the order the icons show them.
    int8_t m_BuffDisplayOrder[60] = {};
    // When the own buff of ability 250 (m_wCancelBuffId) began; 0 none.
    DWORD m_dwCancelBuffStart = 0;
    // When the pending cancellation step last looked (game time); 0 never.
    DWORD m_dwCancelBuffStep = 0;
    // The own attack speed the buffs of ability 338 give (1.0 without one).
    float m_fBuffAttackSpeed = 1.0f;
    // The last title gained (-1 none), and when the own character last appeared or was placed by
    // the server (title notices wait 3000 ms after it).
    int16_t m_sLastTitle = -1;
    DWORD m_dwArrivalTime = 0;
    // Seam of the party rows: the party window gives it its effect.
    virtual void UpdatePartyMemberIcons(JHuman* /*pHuman*/);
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
    // The quest information list of the chosen quest: each target's name wrapped into rows of
    // `nWidth` bytes, the rows carrying the target's id; 0 when nothing could be listed.
    int BuildQuestInfoList(int nWidth);
    // The location map of a target id: the region holding it, with markers on its points and
    // buttons for the further regions; mode 0 first clears every marker, another mode keeps them
    // and marks the new points with frame 1. 1 when a region was shown.
    int ShowTargetLocation(int nId, int nMode);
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
    // ---- minimap window, quest locations and monster search ----
    // The region picture (11796) and the region it shows (m_nTargetRegion; -1 none).
    SControl* MapPicture() const;
    int MapRegion() const;
    // Places the window's parts for the picture size (m_nTargetPictureW/H).
    void LayoutMapWindow();
    // A click on the picture at (px, py) relative to it, while the pick box is checked: the map
    // goal becomes that world point and the goal panel opens; 0 outside the picture.
    int PickMapPoint(int px, int py);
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

    // The auction, the personal shop with its sale and search windows, the mailbox, window 18800
    // and the cash shop.
    SControl* m_pAuctionWnd = nullptr;
    SButton* m_pAuctionTabs[3] = {};    // 17156-17158
    SControl* m_pAuctionPages[3] = {};  // 17159-17161
    // 17189 (categories), 17194, 17199, 17209 (low level), 17210 (high level), 17221, 17247
    // (durations), 17256.
    SListBox* m_pAuctionLists[8] = {};
    // 17163, 17186, 17188, 17191, 17193, 17196, 17198, 17203, 17204, 17207, 17208, 17217, 17222,
    // 17239, 17243 (edit box), 17245, 17246, 17250, 17252, 17257, 17266, 17268, 17271, 17273.
    SControl* m_pAuctionControls[24] = {};
    int32_t m_nAuctionLevels[2] = {};
    int32_t m_nAuctionDuration = 0;
    // The search filter's category (list 17189), class (17194) and sub-category (17199), and the
    // price the registration's confirmation showed.
    int32_t m_nAuctionCategory = 0;
    int32_t m_nAuctionClass = 0;
    int32_t m_nAuctionSubCategory = 0;
    int64_t m_llAuctionRegisterPrice = 0;
    int32_t m_nAuctionSelection = -1;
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
    SControl* m_pCashShopWnd = nullptr;
    SButton* m_pCashShopTabs[7] = {};         // 20488-20494
    SButton* m_pCashShopPageButtons[4] = {};  // 20480-20483
    // 17418, 17425 (title), 17426, 17427, 17428 (item lists), 17429-17431, 17442, 17446, 20484
    // (search box), 20485, 20486 (search list), 20487, 20495, 20496.
    SControl* m_pCashShopControls[16] = {};
    int32_t m_nCashShopTab = 0;
    int32_t m_nCashShopValues[3] = {};
    // Set while the search box shows its hint text; its first touch or event clears it.
    int32_t m_bPremiumHintShown = 1;
    SControl* m_pCashShopSubWnd = nullptr;
    SButton* m_pCashShopSubTabs[4] = {};  // 17478-17481
    int32_t m_nCashShopSubTab = 0;
    // The last purchase click of the shop's lists and the item-code type chosen in list 17942.
    DWORD m_dwCashShopClickTime = 0;
    int32_t m_nItemCodeType = 0;

    // The remaining windows: premium and browser frame, item work, position lists, code list, hot
    // keys, small windows, loading panel, title window, item type change window.
    SControl* m_pPremiumWnd17489 = nullptr;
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

    // The construction's steps and the operations of the windows it runs. The loaders and
    // refreshers below are the windows' own (stubs until those windows are built); the three
    // set-up routines of the last step are seams of the windows they build.
    void FillOptionChoiceLists();
    void LoadMemo();
    void LoadDungeonTable();
    // The world-map region picker's rows (list 19650): the number of rows.
    int FillRegionList();
    void SelectTabOf4(int nTab);
    void BuildAuctionList();
    void CloseAuctionFilterLists(int nButtonId);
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
    // The battle mode and the second battle byte; negative while no battle runs.
    int8_t m_cBattleMode = -1;
    int8_t m_cBattleMode2 = -1;
    // Zone kinds 0..5 and 7..9 protect players.
    int32_t m_nZoneKind = -1;
    int32_t m_nDuelOpponent = -1;
    // 1 once the duel countdown has run out.
    int32_t m_bDuelFighting = 0;
    // The own relation value, compared with the characters' relation flags.
    uint8_t m_byOwnRelation = 0;
    // The own character's active buff ids.
    int16_t m_ActiveBuffs[60] = {};
    // 0: heights of a move between start and target that differ much are climbed slowly.
    int32_t m_nWorldState = 1;
    // Boats (move mode 24) in boat mode 4.
    int32_t m_nBoatMode = 0;
    int32_t m_bArrivalPending = 0;
    // The far-character cleanup: its time stamp (0 none) and the flag set when it removed one.
    DWORD m_dwFarCleanupTime = 0;
    int32_t m_bFarCleanup = 0;
    int32_t m_bPickBlocked = 0;
    int32_t m_bHuntingOn = 0;
    int32_t m_bHalfAlpha = 0;
    // The own character's position relative to the vehicle it stands on.
    float m_fVehicleLocalX = 0;
    float m_fVehicleLocalZ = 0;
    virtual void RefreshHpMpText();
    // Told 500 ms after a death time for characters holding a scene notice.
    virtual void OnDeathTimeNotice() {}
    // The target panel's hit-point bar (0..200) and the hit-point orb (0..127).
    int32_t m_nTargetBar = 0;
    int32_t m_nHpOrb = 0;

    // ---- action checks, attack, skill and NPC requests, cooldowns and small services ----
    // Checks answer 1 allowed and 0 refused unless said otherwise; a refusal usually tells the
    // player why with a notice. None sends anything.
    int CheckActionAllowed(int nUnused, bool bQuiet);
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
    int IsActionReady(DWORD dwNow, int nSkillId);
    // 1 when the talk request went out.
    int TalkToNpc(unsigned int nId);
    int UpdateAutoAction(DWORD dwNow);
    // 0 while the own record still lists a remaining cooldown; else ends the running groups of the
    // learned skill lines and answers 1.
    int ClearLearnedCooldowns();
    // 1 when the move to that channel may be asked for, after asking the group's web service for
    // the populations; 0 with a notice when refused.
    int CheckChannelEntry(int nChannel);

    void ApplyServerCooldowns();
    void SyncPranSkillCooldowns();
    void StartPranInteraction();
    int BindMenuHotKeyControls();
    void MarkMailRead(const char* pMail);
    // Hides every main-menu pop-up but `pKeep` (null hides all eight).
    void ShowOnePanel(SControl* pKeep);
    // 1 when window 17990 was shown and has been reset, else 0.
    int ResetRelicWindow17990();

    void UpdateDurabilityWarning();
    void RefreshMenuButtons();
    void WarnExpiringPageItems();
    // The standings message (0x1021) before the handler stores it.
    void AnnounceStandingChanges(const char* pMsg);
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
    void ShowNoticeText(int nText);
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

    // Operations of the combat, item, window and social subsystems these call (stubs until built).
    void SelectTarget(JHuman* pTarget);
    virtual void StopMovement();
    int BeginSkillCast(int nSkillId);
    void ApproachTarget(int nSkillId);
    void AutoTargetOnClick(int nFlag);
    int CheckClassSkill(int nSkillId);
    int IsRestrictedSkill(int nSkillId, int bShowNotice);
    virtual void RequestEntityInfo(int nId, int nKind);
    // The teleport list 16385 for the skill, or the notice that refuses it; 1 when it opened.
    int OpenTeleportList(int nSkillId);
    virtual void CancelTimedAction();
    void OpenMailbox();
    void ApplyPartyTargetMarks(const uint8_t* pMarks);
    int CanCombineItemSlots(const char* pMsg);
    // The first region rectangle (0..63) that holds the own character; -1 outside or without one.
    int GetPlayerRegion();
    // The Pran interaction mode's gauges: the touch gauge of n tenths (0..10) and the progress
    // gauge filled from below to v (0..1); the caption lines of a kind (0 greeting, 1 praise,
    // 2 refusal, 3 finish, 4 gift).
    void SetPranTouchGauge(int nTenths);
    void SetPranProgressGauge(float fValue);
    void SetPranCaptionLines(int nKind);
    // The touch game's step (17, the server's answer, is taken only at step 16); the per-frame
    // driver, which reads the mouse and runs RunPranTouch; the camera kept on the Pran.
    void SetPranInteractionStep(int nStep);
    void UpdatePranTouch();
    void RunPranTouch(const PranTouchInput& in, float fDt);
    void FacePranCamera();
    // Caption panel placement: inside the rectangle with 30 % margins, 25 pixels lower; or scaled
    // by f toward y.
    void PlaceInsideMargin(SControl* pControl, const RECT& rc);
    void PlaceScaled(SControl* pControl, const RECT& rc, int y, float f);
    // The heart's place for path position t (0..1), its x scaled by the touch value's stage width.
    D3DXVECTOR2 PranHeartPoint(float t) const;
    PranTouchState m_PranTouch;
    void ReleaseSelfEffects();
    // 1 while the slot of that kind of work is taken (see kWork*).
    int IsWorkSlotInUse(int nWork);

    // Scene state of the checks and requests.
    int16_t m_nRegionId = 0;
    int16_t m_wBuffStateBits = 0;
    int32_t m_bActionLockBuff = 0;
    int32_t m_bInputLockBuff = 0;
    int32_t m_nAutoReviveState = 0;
    int32_t m_bAutoReviveArmed = 0;
    int32_t m_bAutoRevived = 0;
    int32_t m_nBattleRoomKind = 0;
    int32_t m_bBattleRoomFlag = 0;
    DWORD m_dwLastTargetActionTime = 0;
    DWORD m_dwLastSpellTime = 0;
    DWORD m_dwLastItemActionTime = 0;
    int8_t m_cAutoMode = 0;
    int32_t m_bAutoAttackOn = 0;
    int32_t m_nLastAutoSkill = 0;
    int32_t m_nCastingSkill = 0;
    int32_t m_nCastTarget = 0;
    DWORD m_dwLastAttackTime = 0;
    int32_t m_nAttackMotionIndex = 0;
    DWORD m_dwLastSkillRequestTime = 0;
    int16_t m_wFishSkill = 0;
    int32_t m_bFishCastCursor = 0;
    int8_t m_cMapState3C81 = 0;
    int32_t m_nPendingInteraction = 0;
    // The timed action of the timed-action dialog (control 8337): its type and length.
    int32_t m_nTimedActionType = 0;
    int32_t m_nTimedActionLength = 0;
    // The cast bar's caption time (shown 2000 ms by the window timers).
    DWORD m_dwCastCaptionTime = 0;
    // 1 while the fishing reel phase runs; the free-reagent byte.
    int32_t m_bFishReelPhase = 0;
    int8_t m_cFreeReagent = 0;
    // Guild war: the own side's byte and the war flag.
    int8_t m_cGuildWarSide = 0;
    int32_t m_bGuildWar = 0;
    // The ground ring's colour.
    uint32_t m_dwRingColor = 0;
    // The cooldown groups of the own family: start and end game times, 0 idle.
    DWORD m_dwGroupStart[43] = {};
    DWORD m_dwGroupEnd[43] = {};
    // The Pran's ten skill cooldowns.
    DWORD m_dwPranSkillStart[10] = {};
    DWORD m_dwPranSkillEnd[10] = {};
    JHuman* m_pOwnPran = nullptr;
    int32_t m_nPranTouchStep = 0;
    float m_fPranTouchAccum = 0;
    SControl* m_pHotKeyCaptionCtrls[67] = {};
    // The mail table (two-part id in the first two int32, the unread byte at 77) and its count.
    uint8_t m_Mails[32][80] = {};
    int16_t m_wMailCount = 0;
    int16_t m_sMailPage = 0;
    // The mail the reading window 17345 shows, its money, and the last mail action (opening a
    // mail, sending one).
    int32_t m_nReadMailId[2] = {};
    int32_t m_nReadMailMoney = 0;
    DWORD m_dwMailActionTime = 0;
    // The relic sub-window 17990's stored value.
    int32_t m_nRelicWnd17990Value = 0;
    // The map memos, written whole to "UI\Memo.bin": a type (0..6, the colour of its marker), its
    // world point (x not 0 marks the record in use) and five zero-terminated lines. The world map
    // draws them as its labels.
    struct MapMemo {
        int32_t nType;
        int32_t nX;
        int32_t nZ;
        char szLines[5][36];
    };
    static_assert(sizeof(MapMemo) == 192);
    MapMemo m_Memos[512] = {};
    int16_t m_wPartyLeader = 0;
    uint8_t m_bPartyMarksOn = 0;
    // The standings message as last received (0x1021).
    uint8_t m_Standings[28] = {};
    // Expiry times of the 38 time-limited services.
    int32_t m_dwServiceExpiry[38] = {};
    // The nation race window.
    int16_t m_wRaceState = 0;
    int16_t m_wRacePrize = 0;
    int16_t m_wRaceLeft[5] = {};
    int16_t m_wRaceLeftPrev[5] = {};
    int32_t m_dwRaceEnd[5] = {};
    int32_t m_dwRaceWinTime = 0;
    int16_t m_wRaceWinner = -1;
    // The stored party-mark message (its header preset by the scene) and whether no standings
    // message has been stored yet.
    uint8_t m_PartyMarkMessage[40] = {};
    int32_t m_bStandingsFirst = 1;

    // ---- movement, vitals, spell starts and cooldowns from the server ----
    // Starts the cooldown group of a skill the server echoed as started (0: the basic attack's
    // group): 0 (with notice 286) while the group runs or for a skill without a group, else the
    // group starts with the skill's shortened cooldown and the answer is 1.
    int StartSkillCooldown(int nSkillId);
    // The object-state steps shared with the own state reset: the state byte, for the own
    // character the state toggle, the seated flag, the name colours and the target frame, then the
    // character's bar and name colours.
    void ApplyObjectState(JHuman* pHuman, int nState);
    // The own nation's marks and texts: the mark 8531 after the nation text 8562 (text 276 without a
    // nation), the second mark 11038 and the labels 11028 and 15643 for nations 1 to 31.
    void ShowOwnNationMarks(int nNation);
    // Seams: the combat, Pran, item and window subsystems give them their effect. The caster's
    // attached parts play a skill's motion; the result of an item a character used; the Pran's
    // bars after its points changed; a pending item-processing result shown and its windows reset.
    virtual void SetAttachedPartsMotion(JHuman* /*pHuman*/, int /*nMotion*/) {}
    virtual void OnItemUseResult(JHuman* pHuman, int nValue);
    virtual void RefreshPranHpMp();
    virtual void ResetServiceWindow();
    // The own cast as the server's echo (stage 0) or the local item start (stage 1) set it: its
    // point, its start (0 none) and the skill of the local start; the own Pran's last cast.
    float m_fCastPoint[2] = {};
    DWORD m_dwCastStartTime = 0;
    uint8_t m_byCastStage = 0;
    int16_t m_wLocalCastSkill = 0;
    int32_t m_nPranCastSkill = 0;
    DWORD m_dwPranCastStartTime = 0;
    float m_fPranCastPoint[2] = {};
    // The mount table row of the equipped mount (-1 none) and the two mount skills' cooldowns.
    int32_t m_nMountForm = -1;
    DWORD m_dwMountSkillStart[2] = {};
    DWORD m_dwMountSkillEnd[2] = {};
    // Mount skills are used only while the flag is set; each skill's cool-down value (0: free) and
    // the skill last chosen (-1 none).
    int32_t m_bMountSkillsOn = 0;
    int32_t m_nMountSkillCooldown[2] = {};
    int32_t m_nSelectedMountSkill = -1;
    // What the server's placements and walk orders leave of the own character: its last six
    // positions, the start and end of the follow pair (x, height, z), the two automatic-move states,
    // whether the last confirmed position was walked to, and when it last came back to life.
    float m_fPositionHistory[6][2] = {};
    float m_fFollowPoints[2][3] = {};
    int32_t m_nAutoMoveState[2] = {};
    int32_t m_bConfirmedWalk = 0;
    DWORD m_dwOwnReviveTime = 0;
    // Set when the server's hit points ended a timed revive of type 8.
    int32_t m_bRevived = 0;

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
    // 0 while the Pran skill's slot cools down (or for no Pran skill), else starts it and answers 1.
    int StartPranCooldown(int nSkillId);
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
    void SendSkillFire(int nSkillId, int nTargetId, float x, float z, int bStopCast);
    void SendPranFire(int nSkillId, int nTargetId, float x, float z);
    // The step point toward the move goal by the walking or running step length.
    void ComputeAttackStep();
    // Camera focus, the attack combo and the experience texts.
    void FocusSelf();
    int NextAttackMotion();
    virtual int FormatExpText();
    // The head-up clock of the mount skills.
    void UpdateMountSkillCooldowns(DWORD dwTime);

    // The last spell-start requests of the own character and of its Pran, kept for the cast timer.
    MSG_SpellStart m_SpellRequest = {};
    MSG_SpellStart m_PranSpellRequest = {};
    int16_t m_wLastSentSkill = 0;
    // The ground-target cursor: on while the player picks the point of a ground skill, with the
    // skill's range and the cursor's area value.
    int32_t m_bGroundTargetMode = 0;
    int32_t m_nGroundTargetRange = 0;
    int32_t m_nGroundTargetArea = 0;
    // World clicks are ignored until this time while the flag is set (after a skill or attack).
    int32_t m_bWorldClickBlocked = 0;
    DWORD m_dwWorldClickBlockedUntil = 0;
    // The last approach or click-walk decision, 300 ms apart.
    DWORD m_dwApproachTime = 0;
    // The fire requests: the last one, the last item cast that completed, the bag slot of the item
    // cast (-1 none) and the motion of the last basic attack (-1 none).
    DWORD m_dwLastFireTime = 0;
    DWORD m_dwLastItemCastTime = 0;
    int32_t m_nCastItemSlot = -1;
    int32_t m_nLastAttackMotion = -1;
    // The skill of the automatic actions' last class-skill test (its cost notice shows once).
    int32_t m_nLastClassSkill = 0;
    // The follow counters an approach resets when they agree.
    int32_t m_nFollowCounters[2] = {};
    int32_t m_bMoveRepeat = 0;
    // Protected ground of a click walk: 0 none, 1 leaving it, 2 entering it, 3 crossing it; and the
    // entry state.
    int32_t m_nProtectedCrossing = 0;
    int32_t m_nProtectedEntry = 0;
    // Where the right button went down.
    int32_t m_nRightDownPoint[2] = {};
    // A resurrection another player offered: set, its window flag and its duration; the time a
    // timed revive was asked for (0 none); the revive prompt of the battlefield and when it opened.
    int32_t m_bOfferedRevive = 0;
    int32_t m_nOfferedReviveValue[2] = {};
    DWORD m_dwRevivePendingTime = 0;
    int32_t m_bRevivePromptShown = 0;
    DWORD m_dwRevivePromptTime = 0;
    // The revive value of the land the own character stands in (lands 100 and above); -1 none.
    int32_t m_nLandReviveValue = -1;
    // The target's 60 buff ids as its buff panel shows them, and the 16 cursor effect handles of
    // the Pran interaction (0 none).
    int16_t m_TargetBuffSkills[60] = {};
    int16_t m_CursorEffects[16] = {};
    // Held while the party-mark key is down; a selection then removes the target's mark.
    int32_t m_bPartyMarkKeyHeld = 0;
    // The style of the target ring: 1 while the target's weapon has a decal style of its own.
    int16_t m_sTargetDecalStyle = 0;
    // The two values of the timed action (the first is what its cancellation sends).
    int32_t m_nTimedActionValues[2] = {};
    // What the movement controller shares with skill use: the next step point, the path ended in
    // this frame, the stop form of the next report and a click walk wanting its first step.
    float m_fStepPoint[3] = {};
    int32_t m_bPathEnded = 0;
    int32_t m_bStopNotice = 0;
    int32_t m_bClickWalkStep = 0;
    // The camera: the own-camera values FocusSelf saves (height, yaw against the facing, pitch,
    // time), the conversation camera's saved yaw, pitch and distance with its lock, and the special
    // camera's step and start time. FocusCameraOnEntity starts the special camera (mode -3);
    // UpdateSpecialCamera runs it from that start, marks its motion in the step and gives the saved
    // yaw, pitch and distance back at its end.
    float m_fOwnCameraSaved[3] = {};
    DWORD m_dwFocusTime = 0;
    float m_fTalkCameraSaved[3] = {};
    int32_t m_bTalkCameraLock = 0;
    int32_t m_nSpecialCameraStep = 0;
    DWORD m_dwSpecialCameraStart = 0;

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
    // The dungeon entry window filled from the server's offer (0x1019); the dungeon it names is
    // m_nTabGroup and the difficulty chosen m_nTabOf4.
    virtual void ShowDungeonEntry(const char* pMsg);
    // The damage and kill lines of a hit in the system list. Seam: the combat lines' work gives it
    // its effect.
    virtual void AddCombatLines(JHuman* pAttacker, JHuman* pTarget, int nAmount);
    // The last move request: when it went, its direction in degrees, and the record (its x and z
    // are m_fServerPosX/Z, the position the server last heard).
    DWORD m_dwLastMoveSendTime = 0;
    int16_t m_sLastMoveDirection = 0;
    MSG_Move m_MoveRequest = {};
    // The two previous distances to the goal (x 10) that tell a stalled deck walk.
    int32_t m_nLastDistances[2] = {};
    // The deck goal (x, height, z) relative to the vehicle the own character stands on.
    float m_fDeckGoal[3] = {};
    // When a stop or nudge last moved the goal (0 once its facing report went out, SendFacing),
    // and when the own character last fought.
    DWORD m_dwLastStopTime = 0;
    DWORD m_dwLastCombatTime = 0;

    // ---- closing service windows ----
    // Each closer hides its window, clears the state that belonged to it and tells the server
    // (mostly with the close-window notice); a window that is missing or hidden is skipped.
    // 0 when refused (a timed action or an item processing result is pending), else 1.
    virtual int CloseAllWindows();
    // CloseAllWindows, then the player's own windows too; 1.
    virtual int CloseAllAndReset();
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
    void ClearInventoryMarks(int nKeep);
    void ClearPendingItem();
    // Lays the amount dialog out for `nDigits` digits, an optional label (beside the field, or
    // under text 8323 with bBelow) and a maximum (above 0 shows the maximum button).
    void LayoutAmountDialog(int nDigits, const char* szText, int bBelow, int nMaximum);
    // Whether the premium shop's page or window is open.
    bool PremiumShopOpen();
    // What the closers share: the processing state emptied, the highlighted items and bag marks
    // cleared, the topmost request box closed, and a window by its newer or older layout id.
    void ResetProcessState();
    void ClearHighlights();
    void CloseTopmostRequest();
    SControl* NewerOrOlder(int nNewerId, int nOlderId);

    // Closers of the item, window and social subsystems these call (stubs until built).
    void CloseRepairWindow();
    void CloseItemProcessSubWindow(int nMode);
    // Result 1: the server's bag record for that slot arrived; 0: the close-all.
    void CloseItemTypeChangeWindow(int nResult, int nBagSlot = -1);
    void ResetItemTypeChangeWindow();
    void ClearSaleRegistration();
    void OpenItemWorkWindow(int nKind, int nBagSlot);
    void OpenWindow26113(int nWorkType, int nBagRow);
    // Panels 1..8.
    void CloseOptionChangePanel(int nPanel);
    int RefreshInventorySlot(int nSlot, int nFlag);
    void ClearInventoryHighlight();
    void OnMailboxTabs(int nTabId);
    void OnWindow28704Button(int nButton);
    void RefreshPartyList();
    void RefreshGuildInfo();
    // The party window rebuilt from the four groups; leaving the party (0x3024 with the own id);
    // the party-matching room forgotten and its windows hidden.
    void RefreshPartyWindow();
    int LeaveParty();
    void ResetPartyMatchState();
    // The party-matching window put back to its first page as it opens; the B layer owns the window.
    virtual void ResetPartyMatchWindow() {}
    // The party-matching room the own character is in: its three values (-1 none) and its member
    // count; its in-room flag is m_bPmRegistered.
    int32_t m_nMatchRoomValues[3] = {-1, -1, -1};
    int32_t m_nMatchRoomMembers = 0;
    // The party notice state (-1 in no party, 1 in a party, 2 with allies) and the own place in
    // the last group that holds the own id (-1 none).
    int32_t m_nPartyNoticeState = -1;
    int32_t m_nOwnPartyPlace = -1;
    // The player menu's state: the own allied war side (0 none), the premium service flag, the
    // two challenge-wait values, the last challenge request and the challenge target, the mail
    // switch, and the contacts of window 16065 with the selected one (-1 none).
    int16_t m_sAlliedWarSide = 0;
    int32_t m_bPremiumService = 0;
    int32_t m_nChallengeWait[2] = {};
    DWORD m_dwLastChallengeTime = 0;
    int32_t m_nChallengeTarget = 0;
    int32_t m_bMailSwitch = 1;
    static constexpr int kContactCount = 24;
    struct ContactEntry {
        char szName[16];
        int32_t nId;
    };
    ContactEntry m_Contacts[kContactCount] = {};
    int32_t m_nContactSelection = -1;
    int HasGuildRight(int nRight);
    // The block list written for the signed-in account; the friend rows of the last list build.
    int SaveBlockList();
    uint8_t m_byFriendRowCount = 0;
    // The guild window: the notice texts, the rights toggles of the selected rights tab (0..3),
    // the alliance buttons, the goods the guild storage refuses; the service lock (1: the guild
    // and territory windows are refused) and the alliance position the pop-up was opened on.
    void RefreshGuildNotice();
    void RefreshGuildRightToggles();
    void RefreshAllianceButtons();
    int IsItemExcludedFromGuildStorage(int nItemId);
    int32_t m_nGuildRightsTab = 0;
    int32_t m_nAlliancePosition = 0;
    // The territory: the owner guild (0 or less none), the give-up button's flag, the two rates,
    // the selected row and column and the six plan toggles.
    int16_t m_sTerritoryOwnerGuild = 0;
    uint8_t m_bTerritoryGiveUpShown = 0;
    uint8_t m_byTerritoryRates[2] = {};
    int32_t m_nTerritoryRow = 0;
    int32_t m_nTerritoryColumn = 0;
    uint8_t m_bTerritoryPlan[6] = {};
    // The NPC choices' page (0..2) and the typed confirmation's mode (0..3) and value.
    int8_t m_cNpcChoicePage = 0;
    int32_t m_nTypedMode = 0;
    int32_t m_nTypedValue = 0;
    void OpenTypedConfirmation(int nMode, int nValue);
    int ToggleWindow16641();
    int TogglePremiumShop();
    // The world map window 11921: shown or hidden with its war standings and the Devir request
    // (at most one per 5000 ms), the nation chosen in its list (0..4), the game time of the last
    // Devir request, the stage of the war information (above 0: a stage picture) and the
    // description page last opened from a marker.
    int OnVisibleWorldMap();
    int32_t m_nWorldMapNation = 0;
    DWORD m_dwDevirRequestTime = 0;
    int8_t m_cWarStage = 0;
    int32_t m_nDevirLastPage = 0;
    // Answers the slot-selection window (17834 declines it with 0x3055).
    void SendSlotSelection(int nButtonId);
    // The six values chosen for the answer in processing mode 12 (0 none).
    uint8_t m_bySlotChoices[6] = {};
    // When the event entry was last asked for (0 none; the B layer's timers forget it after 3 s).
    DWORD m_dwEntryRequestTime = 0;

    // The item processing window 13057: its mode (0..4, 5 window 13233 instead, 11, 12, 13, 24;
    // -1 none), the bag slots of its items, the game time its result arrived (0 none) and whether
    // it shows a finished result.
    int32_t m_nProcessMode = -1;
    int32_t m_nProcessSlot[3] = {-1, -1, -1};
    DWORD m_dwProcessStart = 0;
    int32_t m_bProcessLocked = 0;
    // The bag slot of the service item that opened the current item service; -1 none.
    int16_t m_wServiceItemSlot = -1;
    // The item placed in an option-change panel, the type change window or window 26113; -1 none.
    int32_t m_nWorkItemSlot = -1;
    // Work types of item work windows 13233 and 26113 (-1 none) and their work values.
    int32_t m_nItemWork13233Kind = -1;
    int32_t m_nItemWork26113Kind = -1;
    int32_t m_nWnd13233Work = -1;
    int32_t m_nWnd26113Work = -1;
    int16_t m_wWnd26113Companion = -1;
    // The item processing window's level reduction of the bag slot already chosen; the recipe
    // window's material page (0, 1) and page count (1, 2).
    void PlaceLevelReduceFocusedItem();
    int32_t m_nRecipePage = 0;
    int32_t m_nRecipePages = 1;
    // The copy of the item placed in an option-change panel or the type change window, which
    // their grid icons show.
    ItemInstance m_ItemWorkCopy = {};
    // Window 26113: the bag slot whose options the confirmation reads (-1 none).
    int32_t m_nWnd26113OptionSlot = -1;
    // The option-change panels: per category the high-option flag of the three-option panel and
    // the row flags of the one-option panel, the one-option panels' kept row labels and the
    // panels' open times.
    uint8_t m_byOptionChangeHigh[4] = {};
    int32_t m_nOptionChangeRowHigh[4][3] = {};
    char m_szOptionChangeLabels[4][3][256] = {};
    DWORD m_dwOptionChangeOpenTime[8] = {};
    // Where the hint rotations of panels 1 and 4 start: their open times.
    DWORD m_dwHintTime1 = 0;
    DWORD m_dwHintTime2 = 0;
    // The type change window: the placed item's letter (0xFF none), bag slot, type byte and the
    // chosen group (-1 none), and whether its request waits for the server's answer.
    uint8_t m_byTypeChangeLetter = 0xFF;
    int32_t m_nTypeChangeSlot = -1;
    int32_t m_nTypeChangeByte = -1;
    int32_t m_nTypeChangeChoice = -1;
    int32_t m_bTypeChangeWaiting = 0;
    // Each group button's look by choice: 0 normal, 1 chosen, 2 the item's own group.
    uint8_t m_byTypeChangeButtons[3] = {};
    // The mode the description window 11953 was opened in; -1 none.
    int32_t m_nWnd11953Mode = -1;
    // Set when window 10833 was opened without the 0x3C2F notice.
    int32_t m_bWnd10833Silent = 0;
    // The kind of NPC service the NPC menu message opened.
    uint8_t m_cNpcMenuKind = 0;
    // The bag slot of the item in the auction window's sale grid; -1 none.
    int32_t m_nAuctionItemSlot = -1;
    // Set while the bag shows the highlight of matching items, and the items highlighted.
    int32_t m_bBagHighlight = 0;
    std::vector<int32_t> m_HighlightedItems;
    // The stored values of windows 9841 and 9825.
    int32_t m_nWnd9841Value = 0;
    int32_t m_nWnd9825Values[2] = {};
    // The relic work value of the relic windows; -1 none.
    int16_t m_wRelicWorkValue = -1;
    // The game time the server's result for item window 28999 arrived (0 none), and the
    // countdowns (ms left) of windows 28835 and 28967.
    DWORD m_dwItemWnd28999ResultTime = 0;
    int32_t m_nItemWnd28835Countdown = 0;
    int32_t m_nItemWnd28967Countdown = 0;
    // The request window 9809's confirmation sends (0x3019): header and ten 32-byte entries from
    // byte 56, an entry empty when its first 16-bit field is -1.
    uint8_t m_Request3019[kRequest3019Size] = {};
    // The sum of the ten prices of the last open request, and whether a personal shop may be set
    // up where the own character stands.
    int64_t m_llPersonalShopSum = 0;
    bool PersonalShopPlaceRule();
    // The timed action (progress window 8337): its start (0 none).
    DWORD m_dwTimedActionStart = 0;
    // The own effects (pool handles, 0 none) and whether they are on.
    int16_t m_wSelfEffects[16] = {};
    int32_t m_bSelfEffectsOn = 0;
    // The chat mode (0..10) and the five guild setting bytes of the guild information message.
    int32_t m_nChatMode = 0;
    uint8_t m_GuildSettings[5] = {};

    // ---- logout and server move ----
    // The fishing game's times the exit cancels.
    DWORD m_dwFishSwingStart = 0;
    DWORD m_dwFishRecastWait = 0;
    DWORD m_dwFishGaugeFade = 0;
    // A skill waiting for its ground target: the skill and its hot-key slot (0 none).
    int32_t m_nGroundTargetSkill = 0;
    int32_t m_nGroundTargetSlot = 0;
    // Closes the timed notice window 19472, telling the server unless channel 15 is involved.
    void SendScenePacket12296();
    // Sends the fishing answer 0x3063.
    void SendRequest3063(int nValue);
    // The timed notice window and the end of its countdown in game seconds (0 none).
    SControl* m_pWnd19472 = nullptr;
    DWORD m_dwTimedWindowEnd = 0;
    // The login of a server move, sent on the new connection.
    void SendMoveServerLogin();
    // The machines' steps: false when the exit countdown ended the frame's work.
    bool StepExitCountdown(DWORD dwTime);
    // ---- service windows, NPC talk and dialogue, server moves ----
    // A fishing attempt or pending fishing prompt answered with -1 (the exit and the server move).
    void EndFishingAttempt(DWORD dwTime);
    void StepServerMove(DWORD dwTime);
    void SendBuffCancellation();
    // Back to the login scene (the scene is retired: nothing may touch it afterwards); the failed
    // move also leaves the login scene its message.
    void LeaveToLogin();
    void FailServerMove();

    // ---- What the spawn and removal of characters keep and ask ----
    // The key of the vehicle the own character stands still on; 0 none.
    int32_t m_nStandingVehicleKey = 0;
    // The own character's facing in degrees as last spawned.
    int16_t m_sOwnFacing = 0;
    // 1: the next own spawn loads the zones around it.
    int32_t m_bWarpOnSpawn = 0;
    // Set by the first own spawn after entering the world, with the game time it came at.
    int32_t m_bOwnSpawned = 0;
    DWORD m_dwFirstSpawnTime = 0;
    // When the hourly reminder is due next (game time; 0 not aimed).
    DWORD m_dwHourlyReminderDue = 0;
    // The event stage (message 0x1073) and the flag of the stage.
    int8_t m_cEventStage = 0;
    int32_t m_bStageFlag = 0;
    // The cut-scene event flag cleared on leaving a region of code 100 or more.
    int32_t m_bRegionEventFlag = 0;
    // The two counters that show control 20803 and the pending region request (three values, -1
    // none). Entering an event region sets the zone event's music state (m_nEventMusicKind).
    int32_t m_nRegionCounters[2] = {};
    int32_t m_bRegionIndicatorFlag = 0;
    int32_t m_nRegionRequest[3] = {-1, -1, -1};
    // The party list shown as active.
    int32_t m_nActivePartyList = 0;
    // The arena gate request (1 open, 2 closed) and the characters gone in a battle, by id.
    int32_t m_nBattleGateRequest = 0;
    std::map<int32_t, DWORD> m_RecentlyGone;
    // Set when characters came into or left the view in a battle; the rosters take them in.
    uint8_t m_bBattleNewCharacters = 0;
    // The battle-entry state (0 none, 1 entered, 2 counting) and its countdown.
    int32_t m_nBattleEntryState = 0;
    int32_t m_nBattleSecondsLeft = 0;
    DWORD m_dwBattleCountdownEnd = 0;
    int32_t m_nBattleCounters[4] = {};
    // The result byte of the 180-second countdown panel (255: closed without a result).
    uint8_t m_byBattleCountdownResult = 0;
    // Where the minimap window stood before an event moved it away.
    int16_t m_sMinimapSavedPos[2] = {};
    // The own Pran's model kind.
    int32_t m_nPranModelKind = 0;
    // 0: the special object may take the camera.
    int32_t m_nSpecialCameraState = 0;

    // Seams of the hot-key bars, the Pran windows, the party rows, the camera, the character window
    // and the effects: the in-game windows and the combat subsystem give them their effect.
    virtual void RefreshHotKeyBars(int /*nIndex*/);
    virtual void RefreshAllHotKeys(int /*nMode*/);
    virtual void SetPranPortraitImages(int /*nImage*/, int /*nItemId*/, int /*nValue*/);
    virtual void RefreshPartyRowColours();
    virtual void ShowMountInfo(int /*nIndex*/);
    virtual void UpdateStatDetailText();
    virtual void PlayIntroCamera();
    virtual void FocusCameraOnEntity(JHuman* /*pHuman*/);
    virtual void SetCameraFocusEntity(JHuman* /*pHuman*/);
    // The texts that depend on the game time, after the clock was set by the first own spawn.
    virtual void RefreshTimeTexts();
    // The vehicle's current displacement and travel offset (x, z each).
    virtual void GetVehicleOffsets(const JVehicle* /*pVehicle*/, float* pDisplacement, float* pTravel);

    // ---- keyboard, mouse and command input, control-event routing, keyboard steering ----
    // 1 when world input (steering, world clicks) must be ignored now.
    int IsWorldInputBlocked(DWORD dwNow);
    // The movement keys' state as the steering step saw it last: first side-step, forward, second
    // side-step, backward.
    int32_t m_bKeyTurning = 0;
    int32_t m_nKeyMoving = 0;
    float m_fKeyMoveAngle = 0;
    float m_fLeanFrom = 0;
    float m_fLeanTo = 0;
    DWORD m_dwLeanStart = 0;
    uint8_t m_cKeyState[4] = {};
    // When the own character appeared, and the last move order the server gave it; steering waits
    // after both.
    DWORD m_dwAppearTime = 0;
    DWORD m_dwServerMoveOrderTime = 0;
    int32_t m_bRepairMode = 0;
    uint8_t m_bPromptWait = 0;
    // Ability 71 of the own buffs: no movement from keys.
    int32_t m_bMoveLockBuff = 0;
    // Set from an accepted entry invitation until the server ends the wait; commands but Esc are
    // ignored meanwhile.
    uint8_t m_bEntryWait = 0;
    // Set while the match entry window is open for an answer.
    uint8_t m_bEntryOpen = 0;
    // The movement controller's two pending stops.
    int32_t m_bStopPending = 0;
    int32_t m_bCastStopPending = 0;
    // The fishing game's bait (the swing, re-cast wait and gauge fade are kept with the exit's).
    int32_t m_nFishBaitItem = 0;
    // The last cursor position of a mouse event a control took.
    int32_t m_nCursorX = 0;
    int32_t m_nCursorY = 0;
    // The pending entry of pop-up 14161 (-1 none).
    int16_t m_sPopup14161Entry = -1;
    // The purpose of the channel list and of the server move after it; the land code of the own
    // position.
    int32_t m_nMovePurpose = 0;
    int16_t m_wLandKind = 0;
    // The four entries of window 28800 (-1 empty).
    int32_t m_nFourSlotEntries[4] = {-1, -1, -1, -1};

    // What input and routing hand to the other in-game subsystems. Virtual, so that the scene's
    // tests can watch which handler a key, click or control event reaches; until their subsystems
    // build them they do nothing (stubs, one file per subsystem). Those answering an int answer 1
    // when they acted.
    // windows and commands
    virtual int OnEnterKey();
    virtual int OnChatChannelKey();
    virtual int DispatchEventEarly(int nControlId);
    // The chat input's line (or the text given) as chat, a command or nothing.
    virtual int SendChat(const char* szText);
    virtual int ParseChatPrefix();
    virtual int ShowWindowA();
    virtual int OnSellAmountEntered();
    virtual int OnMainMenu(int nControlId, int nEventCode);
    virtual int OnMessageBoxCancel();
    virtual int OnMessageBoxThirdButton();
    virtual int OnAmountDialogOk();
    virtual int ToggleInventoryWindow();
    virtual int ToggleCharacterWindow();
    virtual int ToggleSkillWindow();
    virtual int TogglePranWindow();
    virtual int ToggleChannelList(int nValue);
    virtual int OnInventorySlotClick(int nSlot, int nEventCode);
    virtual int SelectPageOf4B(int nPage);
    // A bag page whose page item is missing was chosen. Seam: the bag gives it its effect.
    virtual void OnLockedBagPage(int /*nPage*/) {}
    virtual int OnShopBuyButton(int nControlId);
    virtual int AskUseItemOnStoredPran(int nControlId);
    // The premium storage grids: a cell of the shop's grid (17442) and of the gift panel's (17492).
    virtual int AskPremiumStorageItem(int nCell);
    virtual int AskPremiumGift(int nCell);
    virtual int TogglePranPanel15185();
    virtual int OnPranBagSlotClick(int nGrid, int nSlot);
    virtual int SelectPageOf2(int nPage);
    virtual int OnPranSkillListClick(int nControlId, int nEventCode);
    virtual int OnTradeSlotClick(int nSlot);
    virtual int OnStoredPranSlotClick(int nGrid);
    virtual int AskRenameStoredPran(int nControlId);
    virtual int ShowNotSupportedYet(int nControlId);
    virtual int CloseItemPopup();
    virtual int OnBankSlotClick(int nGrid, int nSlot);
    virtual int SelectPageOf4A(int nPage);
    virtual int SelectTabOf9(int nTab);
    virtual int OnSkillListClick(int nGrid, int nSlot);
    virtual int SelectTabOf8(int nTab);
    virtual int ShowMoneyConfirm();
    virtual int StepMinimapZoom(int nControlId);
    virtual int ToggleQuestInfoFromMap();
    virtual int OnControl11789();
    virtual int ToggleWindow11790();
    // A request came while pop-ups are off: button 11790 blinks until it toggles the request window.
    void MarkRequestWaiting();
    virtual int SelectPageOf3(int nControlId);
    virtual int SetMinimapScale(int nControlId);
    virtual int UseActionButton(int nButton);
    // The learned-skill slot each action button (26625 + t) names: 0-19 the first learned list,
    // 20-39 the second, 40-59 the third, anything else none. Each button names its own slot.
    uint8_t m_byActionButtonSlots[36] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                         12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                         24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    virtual int ToggleChatFilter(int nFilter);
    virtual int OpenChatModeMenu();
    virtual int SetChatMode(int nMode);
    virtual int StepWindowSize(int nStep);
    // How many of the extra hot-key bars 1-3 are shown (4 on restore: bars 1 and 2, no more), and
    // the chosen tabs of the skill and skill trainer windows.
    int32_t m_nHotKeyBarState = 0;
    int32_t m_nSkillWindowTab = 0;
    int32_t m_nSkillTrainerTab = 0;
    virtual int StepChatLines(int nControlId);
    virtual int StepPanelSize(int nControlId);
    virtual int ShowCountText();
    virtual int TalkToOwnPran();
    virtual int OnQuickBarSlotClick(int nSlot);
    // combat, skills and movement
    virtual int MarkPartyTarget(int nMark);
    virtual int ActivateQuickSlot(int nSlot);
    virtual int OnWorldClick(int nKeyState, int x, int y);
    virtual int HandleWorldClick(int nKeyState, int x, int y, int nFlag);
    virtual int OnLButtonUp(int nKeyState, int x, int y);
    virtual int OnRButtonDown(int nKeyState, int x, int y);
    virtual int OnRButtonUp(int nKeyState, int x, int y);
    virtual int OnMouseMoveHover(int nKeyState, int x, int y);
    // items and trade
    virtual int ToggleHelpTopicsWindow();
    virtual int ClickPranEquipmentPlace(int nPlace);
    // quests, social and guild
    virtual int ToggleTerritoryWindow();
    virtual int ToggleOptionsWindow();
    virtual int ToggleFriendWindow();
    virtual int ToggleGuildWindow();
    virtual int ToggleQuestWindow();
    virtual int ToggleMapWindow();
    virtual int RunPlayerMenuOption(int nControlId);
    virtual int CloseLeaveMenu();
    virtual int AskBackToCharacterSelect();
    virtual int AskBackToServerSelect();
    virtual int AskQuitGame();
    virtual int OnEquipmentSlot(int nPlace);
    virtual int OnNpcChoice(int nControlId);
    // The talk window's skip (12055) and next (12056) buttons, also Space while a talk runs.
    virtual int OnNpcTalkButton(int nControlId);
    virtual int OnQuestListClick(int nList, int nRow, int bAllowToggle);
    virtual int OnQuestAbandonButton();
    virtual int ShowQuestRewardChoice();
    virtual int SelectQuestTab(int nTab);
    virtual int OnRewardChoiceIcon(int nColumn);
    virtual int ShowQuestOnMap(int x, int z);
    virtual int OnNumberButton(int nControlId);
    int EnterNumberDigit(int nDigit);
    virtual int RefreshNumberDigits();
    virtual int CloseNumberWindow();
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
    virtual int AskLeaveAlliance();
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
    virtual int SelectGuildRightsTab(int nTab);
    virtual int AskClearGuildRights();
    virtual int ToggleGuildRight(int nRight);
    virtual int AskSaveGuildRights();
    virtual int OnTypedConfirmationOk();

    // ---- control-event stages ----
    // The later stages of the control events: each takes the pairs of its table and hands every
    // other pair to the next.
    virtual int DispatchEvent2(int nControlId, int nEventCode);
    virtual int DispatchEvent3(int nControlId, int nEventCode);
    virtual int DispatchEvent4(int nControlId, int nEventCode);
    virtual int DispatchEvent5(int nControlId, int nEventCode);
    // The handlers the stages' rows name. Virtual, so that the tests can watch which handler a pair
    // reaches; until their windows are built they do nothing and answer 0 (stubs, one file per
    // subsystem).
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
    int RefreshRankingList();
    // The number window an item opens, and the question before an item of kind 802 is used.
    int ShowNumberWindow();
    int AskKind802Item();
    // The service window 19713 the server opens as window kind 33: its chosen tab (-1 none) and
    // two values.
    int OpenServiceWindow();
    int32_t m_nServiceChoice = -1;
    int32_t m_nServiceValue = 0;
    int32_t m_nServiceCount = 0;
    // When the periodic query was last sent (its start time is m_nPeriodicRequest).
    DWORD m_dwPeriodicQuerySent = 0;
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
    int32_t m_nRequestedChannel = -1;
    int32_t m_bChannelMoveByButton = 0;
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
    int32_t m_nTeleportRow = -1;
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
    // The help tree's selected entry (topic x 10 + entry, -1 none) and window 26576's state.
    int32_t m_nHelpSelectedEntry = -1;
    int32_t m_nScheduleWindowState = 0;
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
    void LayoutPuzzleTree();
    void ShowPuzzleTreeRows();
    void LayoutPuzzleBoard();
    void UpdatePuzzleVisibility();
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
    virtual int AskRepairList();
    virtual int OnFriendButton14145();
    virtual int OnFriendListButton(int nIndex);
    virtual int SelectWorldMapView(int nView);
    virtual int OpenPlayerContextMenu(int x, int y, JHuman* pCharacter, const char* szName);
    virtual int ClosePuzzleWindow();
    virtual int RefreshTitleList(int nTab, int nPage, int bForce);
    virtual int TogglePartyWindow();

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
    // The item tooltip of an item id (1..25999) at the cursor.
    void ShowItemIdTooltipAtCursor(int nItemId);
    // Set when the options window's game page closed; the options are written later.
    int32_t m_bOptionsChanged = 0;
    // The appearance preview's three values (face, hair, tint), 0 while nothing is previewed, and
    // the bag slot of the item the preview shows (-1 none).
    int32_t m_nAppearancePreview[3] = {};
    int32_t m_nPreviewBagSlot = -1;
    // Registered for party matching.
    int32_t m_bPmRegistered = 0;
    // The auction: the result page and its last-page flag, the page of the own listings (0 or 1)
    // and the sales money waiting.
    int32_t m_nAuctionPage = 0;
    int32_t m_bAuctionLastPage = 0;
    int32_t m_nAuctionListPage = 0;
    int64_t m_llAuctionMoney = 0;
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
    // The premium shop's search mode and search text.
    int32_t m_bPremiumSearchMode = 0;
    char m_szPremiumSearchText[128] = {};
    // The search text of the last page built, the goods ids the page build collected, the goods
    // behind the ten suggestion rows and the game time of the last pick.
    char m_szPremiumLastSearch[128] = {};
    static constexpr int kPremiumResultCount = 1000;
    int32_t m_nPremiumResultIds[kPremiumResultCount] = {};
    int16_t m_sPremiumSuggestIds[10] = {};
    DWORD m_dwPremiumPickTime = 0;
    // The shop refuses to open while shops are blocked, and stays shut without the premium feature.
    int32_t m_bShopBlocked = 0;
    int32_t m_bPremiumFeature = 1;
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

    // ---- what the skill and title rows read and write ----
    // The count the counter skill (first buff ability 337) shows against 800.
    int32_t m_nCounterSkillCount = 0;
    // The conditions of title condition kinds 1 and 2 (non-zero: met), and whether the title row
    // clicked last shows one of the eleven displayed titles (the title window reads it).
    int32_t m_nTitleCondition1 = 0;
    uint8_t m_byTitleCondition2 = 0;
    uint8_t m_bTitleClickedDisplayed = 0;

    // ---- the B layer: interface, timers, fishing and control events ----
    // What the per-frame interface step (UpdateUI) counts down and keeps in step. The zone event
    // stage (message 0x1094): its end in game seconds (0 none), the next record of its step table
    // and its length in seconds; the end of the index countdown in game seconds (0 none).
    DWORD m_dwEventStageEnd = 0;
    int8_t m_cEventStep = 0;
    int16_t m_wEventStageSeconds = 0;
    DWORD m_dwIndexEnd = 0;
    // The zone event's ground markers: end time (game ms, 0 free), kind, x and z.
    struct EventGroundMarker {
        int32_t nEndTime;
        int16_t sKind;
        int16_t sX;
        int16_t sZ;
        int16_t sUnused;
    };
    static_assert(sizeof(EventGroundMarker) == 12);
    EventGroundMarker m_EventMarkers[20] = {};
    // The sliding banner's start (0 none); the event stage's steps start it as well.
    DWORD m_dwBannerStart = 0;
    // The dungeon stage (0..26), the hint kind of its last change and the time of that change; the
    // stage result's arrival (0 none), the stages it gained and whether it was shown.
    DWORD m_dwStageHintTime = 0;
    int16_t m_wStage = 0;
    int16_t m_wStageHintKind = 0;
    DWORD m_dwStageResultTime = 0;
    int16_t m_wStageGain = 0;
    uint8_t m_bStageCleared = 0;
    // The armed self-revival's end in game seconds and its revive wait in ms.
    DWORD m_dwAutoReviveEnd = 0;
    DWORD m_dwAutoReviveWait = 0;
    // A server event scene that involves the player: 0 none, 2 played on every frame.
    uint8_t m_cEventSceneState = 0;
    // The revive boxes: the event map's (opened at, 0 none) and map state 3's (opened at, and open).
    DWORD m_dwEventDeathTime = 0;
    DWORD m_dwRegionDeathTime = 0;
    int32_t m_bRegionDeathBox = 0;
    // The status panel's countdown (ms left, 0 none), its last update and its label.
    DWORD m_dwStatusCountdown = 0;
    DWORD m_dwStatusCountdownTick = 0;
    SControl* m_pStatusCountdownLabel = nullptr;
    // The wait before request 0x3C7C may go out again (ms, 0 none) and its last update.
    DWORD m_dwRequestGuard = 0;
    DWORD m_dwRequestGuardTick = 0;
    // The megaphone panel 24645 that the [MegaPhone] option shows.
    SControl* m_pMegaphonePanel = nullptr;
    // The timed gauge window's countdown: its start and its running duration (0 none).
    DWORD m_dwTimedGaugeStart = 0;
    DWORD m_dwTimedGaugeLength = 0;
    // The player chosen in the player context menu: the id (0 none) and the name.
    int32_t m_nMenuPlayerId = 0;
    char m_szMenuPlayerName[16] = {};
    // Steps of the interface step: the service windows closed after a stage result, the server's
    // event scene played on, and the status panel's countdown.
    void CloseWindowsAfterStage();
    void UpdateEventScene(DWORD dwTime);
    void UpdateStatusCountdown(DWORD dwTime);

    // What the interface step and the B layer's events and timers ask of the windows, the items,
    // the combat and the social code. Virtual, so that the tests can watch them; until their
    // windows are built they do nothing (stubs, one file per subsystem).
    virtual void UpdateCountdownWindow(DWORD dwTime);
    // Shows the countdown window 28932 running for nLength ms; at its end 0x3003 goes out.
    void OpenCountdownWindow(int nLength);
    // Sends the pending cancellation of the own ability-250 buff, at most once a second.
    virtual void UpdatePendingBuffCancel(DWORD dwTime);
    // The zone-entry notices while a zone change is pending.
    virtual void CheckZoneEntry();
    // The Esc chain's last step: closes the first open window of its list or opens the system
    // menu; 1 when it did.
    virtual int OnEscape();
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
    int PrisonReelLength() const;
    void FillPrisonReel();
    static constexpr int kPrisonReelLength = 15;
    int32_t m_nPrisonAnswerValue = 0;
    int32_t m_nPrisonRewardId = 0;
    int32_t m_nPrisonRewardCount = 0;
    int32_t m_nPrisonDrawKey = 0;
    int32_t m_nPrisonReel[kPrisonReelLength] = {};
    // The hot-key bars rebuilt from the battle set, and the Pran window's parts refreshed.
    virtual void RefreshBattleHotKeyBars(int nIndex);
    virtual void RefreshPranWindow();
    // The status parts of the Pran window; the level shown last (-1 none yet) and the window's
    // page.
    void RefreshPranLevel();
    void RefreshPranStatus();
    void RefreshPranGauges();
    int32_t m_nPranShownLevel = -1;
    int32_t m_nPranPage = 0;
    virtual void RefreshPranEquipment();
    virtual void RefreshPranBag();
    virtual void RefreshPranQuickBar();
    virtual void RefreshPranSkillList();
    // ---- window positions, interface files and the options window ----
    // The window positions as "UI\UIPos.bin" keeps them, the system list's size step (0..12; the
    // chat list's is m_nChatListStep) and whether the player keeps the minimap window in sight
    // (the default layout puts it out of sight otherwise).
    UIPosRecord m_UIPos = SceneStartWindowPositions();
    int32_t m_nSystemListStep = 0;
    uint8_t m_bMinimapShown = 1;
    // The description tables (their texts end within their fields), the battlefield camera records
    // and the scene's areas keyed by map byte.
    char m_szDungeonNames[kDungeonCount][kInterfaceNameSize] = {};
    char m_szDungeonTexts[kDungeonCount][kInterfaceTextSize] = {};
    char m_szDevirNames[kDevirSpotCount][kInterfaceNameSize] = {};
    char m_szDevirTexts[kDevirSpotCount][kInterfaceTextSize] = {};
    // The Devir window's page (0..5).
    int32_t m_nDevirPage = 0;
    BFCamRecord m_BFCamRecords[kBFCamRecordCount] = {};
    std::map<uint8_t, AreaBox> m_AreaBoxes;
    // The default layout (a missing position file, button 11772); the interface scale applied with
    // the layouts that follow it (a value not finite or outside 1.0..2.0 counts as 1.0).
    void SetDefaultWindowPositions();
    void ApplyInterfaceScale(float fScale);
    // Scales and places window 8577 by the interface scale. Seam: the window's own code lays it out.
    virtual void LayoutWindow8577() {}
    // The options window's two slider numbers, and "config.txt" written from the options (a file
    // that cannot be written leaves the old one as it was).
    void RefreshVolumeTexts();
    void WriteConfigFile();
    // The system list laid out for a size step (clamped to 0..12; the chat list's is
    // SetChatListSize), the minimap window for the current scale, and the two zone notices (texts
    // 2268 and 2267) in the notice panel and the system list.
    void SetSystemListSize(int nStep);
    void LayoutMinimapWindow();
    void ShowZoneNoticeA();
    void ShowZoneNoticeB();
    // ---- own items, money, values and character sheets from the server ----
    // A trade is over: the trade window hidden, the bag marks cleared, the own offer record back to
    // empty (no items, no money, no bag slots, not locked), the own grid, both lock boxes and both
    // money texts cleared, as a cancel and the server's trade end leave them.
    void ResetTradeWindow();
    // The own money, grouped, in the bag's money label and the labels of the windows that repeat
    // it (only while the bag's label exists); the auction rows recompute their time and price look.
    void RefreshMoneyLabels();
    // The bag slot whose item the item processing holds (-1 none): its next item-slot message is
    // kept here whole instead of going into the bag.
    int32_t m_nProcessedBagSlot = -1;
    uint8_t m_ProcessedItemMessage[36] = {};
    // What these handlers ask of the windows they refresh. Until the bag, storage, item, Pran,
    // skill and character windows are built they do nothing (stubs, one file per subsystem).
    // bag, storage and description windows
    virtual void UpdateInventoryCounts(int nSlot, int nState);
    virtual int HighlightInventoryItems(int nMode, const uint8_t* pFilter);
    virtual void RefreshStorageGrids();
    virtual void RefreshWindow9217Money();
    virtual void ShowDevirDescPage(int nPage, int nText);
    virtual void RefreshCharacterStats();
    // The item the pending item prompt waits for arrived; bPlaced: the prompt's control is also
    // placed under the notice panel.
    virtual void OfferItemToPrompt(int nItemId, int bPlaced);
    // items and trade
    virtual void RefreshEquipmentSlots();
    // The bag's pages, extension slots and counter rebuilt whole; the bars' item counts of the first
    // nBars quick-slot grids; every bag icon back to its own state but the option-change slot's.
    virtual void RefreshInventoryGrid();
    void RefreshQuickSlotItemCounts(int nBars);
    virtual void ResetInventoryIconStates();
    // The bag slot an option-change panel draws as in use (-1 none).
    int32_t m_nOptionChangeMarkedSlot = -1;
    virtual void RefreshItemWindowCounters();
    virtual void RefreshItemWindow13201();
    // Entry 0..23 of the premium shop list; -1 all.
    // Storage slot 0..23 redrawn in both storage grids; any other value redraws every slot.
    virtual void RefreshPremiumStorage(int nSlot);
    // combat, skills and Pran (the battle hot-key bars and the Pran window's refreshes are the B
    // layer's, above)
    virtual void RefreshPranSlotsWindow();
    virtual void RefreshSkillList(int nPage);
    virtual void RefreshSkillTrainerList();
    // quests, social and guild: slot 0..49 of the guild storage view.
    virtual void RefreshGuildStorageSlot(int nSlot);
    // ---- chat lines, friends and chat rooms ----
    // The friend list (id 0: a free place) and the game time its details changed without a redraw
    // (0 none; the list's refresh clears it).
    // Aligned, so that the entries' 32-bit fields are (the records are packed).
    alignas(4) FriendEntry m_Friends[kFriendEntryCount] = {};
    DWORD m_dwFriendRefreshTime = 0;
    // The six chat rooms: the server's id of each (0 closed), the game time of its last line the
    // player has not seen (0 none), its member count and its member places; the room the friend
    // window shows (-1 none).
    struct ChatRoom {
        int32_t nRoomId = 0;
        DWORD dwUnseenTime = 0;
        int16_t sMemberCount = 0;
        alignas(4) ChatRoomMember Members[kChatRoomMembers] = {};
    };
    ChatRoom m_ChatRooms[kChatRoomCount];
    int16_t m_sCurrentChatRoom = -1;
    // The chat invitation as it came (the window that answers it reads both halves) and the game
    // time of the last messenger event the player has not seen (0 none).
    uint8_t m_ChatInvitation[32] = {};
    DWORD m_dwMessengerTime = 0;
    // The own place in the guild member list (-1 without a guild) and the two territory-owner
    // flags: the guild and territory code set them; the chat modes and the garbling read them.
    int32_t m_nOwnGuildMemberIndex = -1;
    int32_t m_nTerritoryFlags[2] = {};
    // The friend list's redraw (the friend window's room choice is OnFriendListButton). Seam: the
    // friend window gives it its effect (until then the redraw only clears the stamp).
    virtual void RefreshFriendList();

    // ---- chat input, chat commands and window toggles ----
    // The chat filters' mask (bit i: filter button i checked) and the game time it last changed;
    // the chat list's size step (0..12).
    uint32_t m_dwChatFilterMask = 0x7F;
    DWORD m_dwChatFilterTime = 0;
    int32_t m_nChatListStep = 0;
    // Refills the chat input with the mode's prefix (a whisper keeps the addressee of szText);
    // bClose 1 closes the input box.
    virtual int BuildChatPrefix(const char* szText, int bClose);
    virtual int TogglePartyMatchWindow();
    virtual int OpenWindow8449();
    virtual int OnControl16148();
    virtual int OpenWorldMapFromMenu();
    // (x, y) in the world map picture's own pixels.
    virtual void OnWorldMapMouseMove(int x, int y);
    virtual int OnShopSlotClick(int nSlot);
    virtual void AskSellPrice(int nBagSlot);
    // Links the item of the container slot into chat with the chat input's text.
    virtual void SendItemChat(int nContainer, int nSlot);
    // Set while window 8449 is open in its mode beside the inventory.
    int32_t m_bWindow8449Mode = 0;
    // The service reels' start (0 while they stand) and the scene's blocking flag that keeps the
    // inventory as it is; the item-work code sets them.
    DWORD m_dwServiceReelStart = 0;
    int32_t m_bInventoryLock = 0;
    // The text the confirmation of button 16148 shows as its second line (the request's sender).
    char m_szRequest16148Text[32] = {};
    // The NPC shop's mode (1 buying, 2 selling; 0 no shop) and the tax the zone's nation takes:
    // the nation, its own rate and the rate for foreigners.
    int32_t m_nShopMode = 0;
    int32_t m_nTaxNation = 0;
    int32_t m_nTaxRates[2] = {};
    // The world point under the cursor on the world map, and the memo whose menu (11825) shows
    // beside its label (-1 none).
    int32_t m_nMapCursor[2] = {};
    int32_t m_nHoveredMapLabel = -1;
    // Seams of the item and social subsystems: a purchase from an NPC shop row and the teleport
    // window's closer. The chat list laid out for a size step (clamped to 0..12).
    int BeginShopPurchase(int nRow);
    virtual void CloseTeleportWindow() {}
    virtual void SetChatListSize(int nStep);

    // ---- the scene message box's purposes and the amount dialog ----
    // The scene message box's purpose (0 without the box), and giving it one; the purpose stays in
    // the hidden box until the next opening.
    int MessageBoxPurpose() const;
    void SetMessageBoxPurpose(int nPurpose);
    // The box's second value (B), which its opener sets beside the box's own value (A).
    int32_t m_nMessageBoxValue2 = 0;
    // What the box's first button did for its purpose; 1 when the purpose was one of the table's.
    int RunMessageBoxPurpose(int nPurpose, int nA, int nB);
    // The amount dialog: its purpose (0 closed), two arguments by purpose and the largest count
    // the maximum button writes.
    struct AmountDialogState {
        int32_t nPurpose = 0;
        int32_t nArg1 = 0;
        int32_t nArg2 = 0;
        int32_t nMaximum = 0;
    };
    AmountDialogState m_AmountDialog;
    // Opens the amount dialog for a purpose: captions, the input's length and the maximum.
    void OpenAmountDialog(int nPurpose, int nCaption1, int nCaption2, int nDigits, int nMaximum);
    // Closes it after success: hidden, purpose and arguments 0, the focus released.
    void CloseAmountDialog();
    // A refused entry: the notice stays and the input is prepared again.
    void RetryAmountDialog(const char* szNotice, int nDigits, int nMaximum);
    // Values of the scene that the box's purposes send, left by the windows that open it: the chosen
    // player, the mail keys, the name field and the four selection bytes (the shop's NPC is the
    // talking NPC).
    int32_t m_nChosenPlayer = 0;
    // The invitation checks of the chat-room invite list, by friend entry, and the party list whose
    // member menu opened last.
    uint8_t m_bInviteChecks[50] = {};
    int32_t m_nMenuGroupList = 0;
    int32_t m_nPendingMailKeys[2] = {};
    char m_szNameField[16] = {};
    uint8_t m_SelectionBytes[4] = {};
    // The prompt 0x3041 purpose 12353 answers, kept as received (48 bytes).
    uint8_t m_KeptPrompt[48] = {};
    int32_t m_bPromptKept = 0;
    // The pending flag purposes 4132 and 13182 test, the skill 10244 keeps and 10809's text.
    int32_t m_bBoxPending = 0;
    int32_t m_nKeptLearnSkill = 0;
    char m_szBoxText[256] = {};
    // The board event's choice purpose 19736 sends (-1 none: 3) and the window that takes the focus
    // back after the answer.
    int32_t m_nPendingBoardChoice = -1;
    SControl* m_pPendingBoardWindow = nullptr;
    // The room code's parts of purpose 17751: the scene's room value and the selected entry's.
    int32_t m_nRoomValue = 0;
    int32_t m_nSelectedRoomEntryValue = 0;
    // The friend entry 14165 and 14166 answer for (-1 none), the colour window's three choices and
    // the bag slot 20192 uses (-1 none).
    int32_t m_nKeptFriendEntry = -1;
    int32_t m_nColourChoices[3] = {};
    int32_t m_nItemUseSlot = -1;
    // The pending bag slot and target of purpose 29605 (-1 none), the restricted flag, the time
    // purpose 12317 last used an item and the time 17427 last bought.
    int32_t m_nPendingRepairSlot = -1;
    int32_t m_nPendingRepairTarget = -1;
    int32_t m_bRepairRestricted = 0;
    DWORD m_dwItemUseTime = 0;
    DWORD m_dwCashPurchaseTime = 0;
    // The pending id purpose 16148 answers and the guild-funds values the money dialogs use
    // (the storage money is the object manager's).
    int32_t m_nPendingAnswerId = 0;
    int32_t m_bGuildFundsLocked = 0;
    int32_t m_bGuildFundsRight = 0;
    int64_t m_llGuildFunds = 0;
    // The guild's three 36-byte notice lines.
    char m_GuildNotices[3][36] = {};
    // The guild funds panel (set by the guild window), the 32 guild flags and the NPC service mode
    // the skill-reset confirmation tests (14 the guild trainer).
    SControl* m_pGuildFundsPanel = nullptr;
    uint8_t m_GuildFlags[32] = {};
    int32_t m_nServiceMode = 0;
    // Operations the purposes run whose subsystems are built elsewhere (do nothing until then).
    virtual void ShowQuestPreviewPanel(int bShow);
    // ---- item use ----
    // Uses the item of a bag slot (container 1): refused, asked, opened, timed or requested as its
    // kind says; 1 when the use was handled.
    virtual int UseInventoryItem(int nSlot, int nContainer);
    // The next use skips the one-second spacing once; every use clears it.
    uint8_t m_bForceNextItemUse = 0;
    // The bag slots the windows item use opens keep (-1 none), and whether the kind-802 question
    // waits. The letter window's slot and form are m_wLetterItemSlot and m_byLetterItemVariant.
    int32_t m_nKind802Slot = -1;
    int32_t m_bKind802Pending = 0;
    int16_t m_sWindow28800Slot = -1;
    int32_t m_nPresetItemSlot = -1;
    int32_t m_nSlotListSlot = -1;
    int32_t m_nAppearanceItemSlot = -1;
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
    // The repair window's totals: its grid and cost text from the repair list.
    int RefreshRepairCost();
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
    // the hot-key settings window (stubs until those windows are built).
    int ToggleWindow9809();
    int ShowMenuMessage4132();
    void CancelHotKeySettings();
    // The auction window the server opens: shown with its list rebuilt, as the active window.
    void OpenAuctionWindow();
    // The stat chosen in the stat-point panel (0-4).
    int32_t m_nStatPointStat = 0;
    // The skill points the skill window was opened with, and the skill-reset window's working copy
    // of the learned-skill bits with the points it starts from.
    uint16_t m_wSkillWindowPoints = 0;
    uint8_t m_SkillResetBits[120] = {};
    int16_t m_sSkillResetPoints = 0;
    // While set the talk with the own Pran does not start.
    int32_t m_bPranTalkBlocked = 0;
    // The values a basic-skill click of flag 0 or 1 needs non-zero; the automatic actions and the
    // world clicks keep them.
    int32_t m_nBasicSkillGate[2] = {1, 1};
    // The tab value table (40-byte entries, four per group; empty until the tables give it), the
    // group the four-tab selector shows and its chosen tab.
    std::vector<uint8_t> m_TabValueTable;
    int32_t m_nTabGroup = 0;
    int32_t m_nTabOf4 = 0;
    // What the escape chain forgets or tests: the leave in progress (escape no longer stops its
    // countdown), the own character's pending action (the bag highlight filter it forgets is
    // m_nHighlightFilter), the quest-information window opened by the client (kind 27 told), the
    // Pran of the player the player menu names and the entry of list 10801 (-1 none).
    int32_t m_bLeaveInProgress = 0;
    int32_t m_bOwnActionFlag = 0;
    int32_t m_bQuestInfoOpenedByClient = 0;
    int32_t m_nChosenPlayerPran = 0;
    int32_t m_nWnd10801Entry = -1;
    // ---- per-frame head-up display, timed actions, window timers and crafting checks ----
    // Aims the area skill of hot-key slot `nSlot` at the point under the cursor (groundY is kept
    // for the callers' form; the point is picked).
    void UpdateAreaTargetMarker(float fGroundY, int nSlot);
    // The ten-minute countdown of text 18407: its start (0 none).
    DWORD m_dwCountdownStart = 0;
    // When the last hourly pair was shown and the pair's index (even, 0..20; -1 until the first
    // pair, which starts at a random one); the auction
    // request's last time (0 none).
    DWORD m_dwHourlyNoticeTime = 0;
    int32_t m_nHourlyNoticeIndex = -1;
    DWORD m_dwAuctionRefreshTime = 0;
    // The two alternating texts of control 10843 and the one shown last.
    char m_szAltCaptions[2][256] = {};
    int32_t m_nAltCaptionShown = 0;
    // The dialogue caption script (0..11) and its start (0 none); its step is m_nActionTextStep.
    int32_t m_nCaptionScript = 0;
    DWORD m_dwCaptionScriptStart = 0;
    // The ground-target cursor's least range (m_nGroundTargetRange is the most).
    int32_t m_nGroundTargetMinRange = 0;
    // The identify mode's two kept values (-1 none: no item waits for identification).
    int32_t m_nIdentifyValues[2] = {-1, -1};
    // The crafting window's chosen entry of the craftable list (-1 none) and amount; the recipe
    // window's bag slot (-1 none).
    int32_t m_nCraftListIndex = -1;
    int32_t m_nCraftAmount = 0;
    int32_t m_nRecipeSlot = -1;
    // The crafting window's tab (0..2), its three selectors, the catalogue page with its last
    // page, and the material panel's page (0 or 1) of its pages (1 or 2).
    int32_t m_nCraftTab = 0;
    int32_t m_nCraftCategory = 0;
    int32_t m_nCraftGroup = 0;
    int32_t m_nCraftSub = 0;
    int32_t m_nCraftPage = 0;
    int32_t m_nCraftLastPage = 0;
    int32_t m_nCraftMaterialPage = 0;
    int32_t m_nCraftMaterialPages = 1;
    // The catalogue builders of the three tabs.
    void BuildCraftCatalogueA();
    void BuildCraftCatalogueB();
    void BuildCraftCatalogueC();
    // What the windows that start timed actions keep for their completion: the follow-up flag of
    // the 12342 prompt, the value of the 14942 window, the three values of the 26431 window and of
    // the revive-wait window (type 9).
    int32_t m_bPromptFollowUp = 0;
    int32_t m_nWnd14942Value = 0;
    int32_t m_nTypeChangeValues[3] = {};
    int32_t m_nReviveWaitValues[3] = {};
    // A roulette countdown of the window timers.
    struct RouletteTimer {
        DWORD dwStart = 0;
        int32_t nTickWidth = 0;
        int32_t nSecondsLeft = 0;
        int32_t nStep = 3;
        int32_t nGlow = 0;
        int32_t bTick = 0;
        int32_t bSecondFrame = 0;
    };
    RouletteTimer m_ItemRoulette;
    RouletteTimer m_BoardRoulette;
    // The zone countdown's end (game time, 0 none).
    DWORD m_dwZoneCountdownEnd = 0;
    // The nation war's end (game time, 0 none; the nation standings set it) and its banner's text.
    DWORD m_dwNationWarEnd = 0;
    char m_szWarBannerText[256] = {};
    // Blink starts (0 none): button 11790 (a request waits in window 13393), the community buttons
    // 4103 and 4226, buttons 14146-14151.
    DWORD m_dwBlinkStarts[8] = {};
    // The 180-second countdown: its end in whole game seconds (0 none), state and result bytes
    // (the result is m_byBattleCountdownResult).
    DWORD m_dwCountdown180End = 0;
    uint8_t m_byCountdown180State = 0;
    // The refine reels (started by m_dwItemWnd28999ResultTime) and the service reels: three stop
    // values each, which reels have stopped, and the refine result code.
    int32_t m_nRefineReelStops[3] = {};
    int32_t m_nServiceReelStops[3] = {};
    uint8_t m_bRefineReelStopped[3] = {};
    uint8_t m_bServiceReelStopped[3] = {};
    int32_t m_nRefineResult = 0;
    // The refine reels' end: the result's sound, notice and the window's slots and texts.
    void FinishRefineReels();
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
    // ---- quest progress, results, prompts and small messages ----
    // The quest table (m_QuestLog, 33 entries of 44 bytes): the ids in a parallel array (0 none),
    // the due times of each entry's timed objectives (wall-clock seconds), the entry last written
    // (-1 none) and the game time of the last update.
    static constexpr int kQuestEntries = 33;
    static constexpr int kQuestEntrySize = 44;
    static constexpr int kQuestObjectives = 5;
    int16_t m_QuestIds[kQuestEntries] = {};
    int64_t m_QuestDueTimes[kQuestEntries][kQuestObjectives] = {};
    int32_t m_nLastQuestEntry = -1;
    DWORD m_dwQuestUpdateTime = 0;
    // The reels of an item work's result: the result's first 16 bytes, the outcome, the start
    // (game time) and the three stop positions in pixels; 0 the work of window 28673, 1 the
    // item-processing work.
    struct ReelAnimation {
        uint8_t Head[16] = {};
        int32_t nOutcome = 0;
        DWORD dwStart = 0;
        int32_t nStops[3] = {};
    };
    static constexpr int kReelWindow28673 = 0;
    static constexpr int kReelItemProcess = 1;
    ReelAnimation m_Reels[2];
    void StartReels(int nWindow, const char* pMsg, int32_t nOutcome);
    // Result kind 2 of the general result: the pending item request completed.
    virtual void OnItemRequestResult(char* pMsg);
    // The revive flag the confirmation request sets, and the switch that skips its question.
    int32_t m_bConfirmRequestFlag = 0;
    int32_t m_bNoConfirmation = 0;
    // The music the server chose last.
    int32_t m_nSceneMusic = 0;
    // The timed prompt's requester (for its answer; its follow-up flag is m_bPromptFollowUp) and the
    // byte the escape of kind 4 sets.
    int32_t m_nPromptRequester = 0;
    uint8_t m_byPromptEscaped = 0;
    // Small switches and values of the dispatchers' messages: the extra chat channel, the skill
    // restriction, the periodic request, the four score pairs (0x109A, 0x109B, 0x10AB, 0x10AC), the
    // server-controlled panel, the verification prompt's time (its countdown text 18407 counts
    // from it), the timed question's kind and the inventory-changed flag.
    int32_t m_bExtraChatChannel = 0;
    int32_t m_bSkillRestriction = 0;
    int32_t m_nPeriodicRequest = 0;
    int32_t m_nScorePairs[4][2] = {};
    int32_t m_bServerPanel = 0;
    DWORD m_dwVerificationTime = 0;
    int32_t m_nTimedQuestionKind = 0;
    int32_t m_bInventoryChanged = 0;
    // The own service record (0x184C), 164 bytes as received.
    uint8_t m_DungeonStamps[164] = {};
    // The entries behind the rows of the weekly and daily entry lists (-1 none) and the rows of
    // their last builds.
    int32_t m_nDungeonWeeklyRows[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_nDungeonWeeklyCount = 0;
    int32_t m_nDungeonDailyRows[38] = {};
    int32_t m_nDungeonDailyCount = 0;
    // The three map markers: the game time each was set and its point (world units).
    DWORD m_dwMapMarkerTime[3] = {};
    float m_fMapMarker[3][2] = {};
    // Seam of the server-controlled panel.
    virtual void ShowServerPanel(int /*bShow*/) {}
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
    // The mail view's message: the mail it names leaves the list.
    void ForwardPacket(const char* pMsg);
    void SelectPartyMemberTarget(int nGroup, int nRow);
    // The highlight filter (ten 32-bit values; 1, 2, 3 kinds and 9 a grade are read).
    int32_t m_nHighlightFilter[10] = {};
    // Items on the bag pages (grown and shrunk with the icons) and the pages opened by their items.
    int32_t m_nBagItemCount = 0;
    int32_t m_nOpenBagPages = 0;
    int32_t m_nStorageItemCount = 0;
    // The priced offer's entries beside m_OfferItems: the offering player's bag slots and prices,
    // the amount they are set against and whether an offer is shown.
    int16_t m_sOfferSlots[10] = {};
    int64_t m_llOfferPrices[10] = {};
    int64_t m_llOfferAmount = 0;
    int32_t m_bOfferShown = 0;
    // The bag slot of a kind-203 item waiting for the item it is applied to (-1 none), and the game
    // time of the last equip request.
    int32_t m_nTargetItemSlot = -1;
    DWORD m_dwLastEquipTime = 0;
    // While set, the companion slot (equipment slot 10) takes nothing by a double click.
    int32_t m_nSlot10Block = 0;
    // The spaced requests' last times.
    DWORD m_dwPartyInfoTime = 0;
    DWORD m_dwEntityInfoTime = 0;
    // The bag slot dropped on the price slot (-1 none) and its item.
    int32_t m_nPriceSlotBagSlot = -1;
    ItemInstance m_PriceSlotItem = {};

    // ---- item-work results, boards, small stores, sale list, auction and mail ----
    // The sale page's 40 rows (list 19017) and the own sale list 19048, redrawn from the shop
    // records of the scene manager.
    void FillSaleRows();
    void RefreshOwnSaleList();
    // The player's auction as 0x1C41 lays it out (its first 24 bytes unread), and the second table
    // of twelve entries the list's third group fills.
    static constexpr int kAuctionEntries = 12;
    struct AuctionArea {
        uint8_t Unread[24];
        int64_t llProceeds;
        AuctionEntry Entries[kAuctionEntries];
    };
    AuctionArea m_AuctionArea = {};
    AuctionEntry m_AuctionSecondEntries[kAuctionEntries] = {};
    // The open mail's five attachments (the reading view fills them).
    ItemInstance m_MailAttachments[5] = {};
    // The mail reading view shows the mail record of a view message (from its +32).
    virtual void ShowMailContents(const char* pRecord);
    // The crafting result window's inputs, set by the work windows when a work starts: the pending
    // recipe (-1 none) with its result item and first item; the pending conversion or over-core
    // work's item, its target item and its work byte.
    int32_t m_nPendingRecipe = -1;
    int32_t m_nPendingRecipeItems[2] = {};
    int32_t m_nPendingWorkItem = 0;
    int32_t m_nPendingWorkTarget = 0;
    uint8_t m_byPendingWorkValue = 0;
    // Window 28673's work reset by type (1 and 2 empty it, others use up one stone and one
    // material), window 29024's reset, and (a seam) its six slots reloaded from the bag while its
    // work item lasts.
    virtual void ResetOverCoreWindow(int nType);
    virtual void ResetWindow29024();
    virtual void ReloadItemWindow29024() {}
    // ---- the item-slot windows filled from the bag and the combination windows ----
    // The openers: 27008 (class 729), 20784 (class 243), 28673, 28999 and 29024 (the server's window
    // kinds 38, 40, 42) and the combination windows in mode 0 (prepare), 1 (result) or 2 (confirm).
    void OpenConvertCoreWindow(int nItemId, int nSlot);
    void OpenGradeChangeWindow(int nItemId, int nSlot);
    void OpenOverCoreWindow();
    void OpenWindow28999();
    void OpenWindow29024();
    void OpenCombineWindow5(int nMode);
    void OpenCombineWindow10(int nMode);
    // The item classes the combination windows refuse.
    static bool CanDropOnCombine5(int nClass);
    static bool CanDropOnCombine10(int nClass);
    // The colours of a text control as enabled or disabled.
    void SetControlEnabledLook(SControl* pControl, int bEnabled);
    // The puzzle board (the full scene's).
    virtual void OpenPuzzleBoard(int /*nSlot*/, int /*nFlag*/) {}
    // The item areas the windows' icons are drawn from: a record per slot, and for 20784, 28673,
    // 28999 and 29024 one more for the result (27008 keeps its result in m_ConvertCoreResult).
    ItemInstance m_ConvertCoreItems[5] = {};
    ItemInstance m_GearCoreItems[6] = {};
    ItemInstance m_OverCoreItems[4] = {};
    ItemInstance m_ReelItems[4] = {};
    ItemInstance m_SynthesisItems[7] = {};
    ItemInstance m_Combine5Items[5] = {};
    ItemInstance m_Combine10Items[10] = {};
    // The combination windows: the used item's bag slot, the dropped items' bag slots (-1 empty)
    // and the game time of the progress's last step (its remaining time is the countdown).
    int32_t m_nCombine5UsedSlot = -1;
    int32_t m_nCombine5Slots[5] = {-1, -1, -1, -1, -1};
    DWORD m_dwCombine5ProgressTime = 0;
    int32_t m_nCombine10UsedSlot = -1;
    int32_t m_nCombine10Slots[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    DWORD m_dwCombine10ProgressTime = 0;
    // The relic data (0x1857, 0x3C83), the materials' text and three values; seams of the relic and
    // material windows' rebuild.
    // Five pages of five 28-byte relic rows; the relic list's rows point into it.
    alignas(4) uint8_t m_RelicData[700] = {};
    char m_szRelicMaterialText[16] = {};
    int32_t m_nRelicMaterialValues[3] = {};
    virtual void RefreshRelicList();
    virtual void RefreshRelicMaterials();
    // The caption and two buttons of relic row nRow (0..4) of the page shown.
    void RefreshRelicRowButtons(int nRow);
    // The relic windows' state: the relic feature flag (the row captions show while it is set),
    // the flag a refresh sets, and what the material window shows of the relic in work: its state
    // (1..5 a state picture), name, price and whether a price is set.
    int32_t m_bRelicFeature = 0;
    int32_t m_bRelicWindowRefreshed = 0;
    int32_t m_nRelicState = 0;
    char m_szRelicName[17] = {};
    int64_t m_llRelicPrice = 0;
    uint8_t m_bRelicPriceSet[2] = {};
    // The 25-slot list (0x1036): three blocks, a value and the mode (kept as a byte and 16 bits);
    // the seam of its refresh.
    uint8_t m_SlotListBlocks[3][16] = {};
    int16_t m_sSlotListValue = 0;
    uint8_t m_bySlotListMode = 0;
    int16_t m_sSlotListMode = 0;
    virtual void RefreshSlotList25(int nMode);
    // The event trade rewards: the player's value of each group and its seven claimed flags.
    int32_t m_nEventTradeValues[2] = {};
    uint8_t m_bEventTradeClaimed[2][7] = {};
    // A bag slot (0..79) that takes nCount of the item, 80 when none does.
    int FindBagSlotFor(int nItemId, int nCount);
    // 1 when the value is one of the character's eleven title list bytes.
    int IsInCharacterList11(int nValue);
    // The random board's item table (5 categories of 100 rows: item and three values), the value
    // of its message and its start.
    int16_t m_BoardItemTable[5][100][4] = {};
    int32_t m_nBoardValue = 0;
    DWORD m_dwBoardStart = 0;
    // The puzzle board's answer (0x108F) on its window: 0 hides the window, 1 shows the result
    // texts, the prize on the lit cell and the bonus on the marked cell.
    virtual void ShowRouletteBoard(int bShown);
    // The puzzle's visiting order of its 25 cells; the shuffle makes a new one and clears the skip.
    int32_t m_nPuzzleOrder[25] = {};
    void ShufflePuzzle();
    // The five-page list (0x303D), the counter of 0x1039, the guild byte of 0x1035, the Pran slot
    // value and Pran byte of the own character, and the event entry values and flags (0x3F2E).
    int16_t m_sPagedValues[5][12] = {};
    uint8_t m_byPagedBytes[5][12] = {};
    int32_t m_nCounterValue = 0;
    uint8_t m_byGuildByte = 0;
    int8_t m_cOwnPranSlot = 0;
    uint8_t m_byOwnPranByte = 0;
    int16_t m_sEventEntryValues[2] = {};
    uint8_t m_byEventEntryFlags[14] = {};
    int32_t m_nEventEntryFlag = 0;
    // Seams of the windows the small messages refresh: the Pran stage view, the zone caption, the
    // premium shop list and the auction search row of an entry.
    virtual void RefreshPranStageView() {}
    virtual void ChooseZoneCaption() {}
    // The stamp window's two counter texts from the values above.
    virtual void RefreshStampWindow();
    // Seam of the guild member table: the byte at that offset of the first record of the member id
    // (above 0), and its row of list 10777 redrawn; nothing for an id not in the table.
    virtual void SetGuildMemberByte(int /*nMemberId*/, int /*nOffset*/, uint8_t /*byValue*/) {}
    // The auction search result (0x1848): its six records and the six names their rows show, and
    // whether one of the records is empty.
    struct AuctionSearchResult {
        AuctionEntry Records[6];
        char szNames[6][16];
    };
    AuctionSearchResult m_AuctionSearch = {};
    int32_t m_bAuctionSearchEmpty = 0;
    // A line cut into two rows of the system list, at a blank near its middle (the middle itself
    // without one), never inside a double-byte character; the count of rows (2).
    static int SplitTextTwoLines(const char* szText, char* szFirst, size_t nFirst, char* szSecond,
                                 size_t nSecond);
    // Whether each option-change panel (1..8) holds a special option since its last result.
    uint8_t m_byOptionChangeSpecial[8] = {};
    // The option-change result's request in flight (cleared by its result), and the item request
    // that result kind 2 completes: its bag slot, item record and value.
    int32_t m_nOptionChangeRequest = 0;
    struct PendingItemRequest {
        int32_t nBagSlot;
        uint8_t Item[16];
        int32_t nValue;
        uint8_t Rest[12];
    };
    PendingItemRequest m_PendingItemRequest = {};
    // ---- quest window, quest tracker, rewards and countdowns ----
    // The list (0 or 1) of the last choice, each list's selected quest slot (-1 none) and the quest
    // of the last clicked row (-1 or 0 none).
    int32_t m_nQuestTab = 0;
    int32_t m_nQuestSelectedSlot[2] = {-1, -1};
    int32_t m_nSelectedQuestId = -1;
    // The tracker row that counts a timed objective down, per slot and objective (-1 none).
    struct QuestTimerRows {
        QuestTimerRows() { Clear(); }
        void Clear() {
            for (auto& rows : nRow)
                for (int32_t& row : rows) row = -1;
        }
        int32_t nRow[kQuestEntries][kQuestObjectives];
    };
    QuestTimerRows m_QuestTimerRows;
    // When a slot's expired quest was last given up (game time; 0 never), so that the request goes
    // once a second, not every frame, until the server removes the quest.
    DWORD m_dwQuestAbandonTime[kQuestEntries] = {};
    // The quest whose reward the server lets the player choose (-1 none).
    int32_t m_nPendingRewardQuest = -1;
    // The quest scroll's preview panel: its description, rewards and reward texts.
    void FillQuestPreview(int nQuestId);
    // When a buff switched the blur on (game time, 0 none); the timer of the special buff kind
    // (its end in whole game seconds and its length in ms) and the flag of its skills 5345..5360.
    DWORD m_dwBlurOnTime = 0;
    struct Kind391Timer {
        int32_t bStarted = 0;
        int64_t llEnd = 0;
        int32_t nLength = 0;
    };
    Kind391Timer m_Kind391Timer;
    int32_t m_bKind391Flag = 0;
    // The dungeon offer's end in local seconds (0 none); the dungeon entry window sets it.
    int64_t m_llDungeonOfferEnd = 0;
    // The offer's state (its kind); the dungeon entry window sets it.
    int32_t m_nDungeonState = 0;
    // Which special slot each of the six special-buff labels shows.
    uint8_t m_SpecialSlotOrder[6] = {0, 1, 2, 3, 4, 5};
    // ---- item-work, processing, teleport and position windows ----
    // Window 13233 (26113) for work kind k + 1 with no selection; the first places the bag 120
    // pixels further right.
    void OpenItemWorkWindowKind(int nKind);
    void OpenItemWorkWindowKindB(int nKind);
    void OpenItemWorkWindow26113(int nKind);
    // The item-processing window 13057: mode 0 opens it as mode 11, 1 as mode 12.
    int OpenProcessingWindow(int nMode);
    int SetProcessingMode12();
    int OpenWorkWindow21841();
    // The recipe window 13201 for the recipe item in that bag slot.
    int OpenRecipeWindow(int nBagSlot);
    // 1 when the own group's other members were listed in window 18192.
    int ShowGroupMemberList();
    // The dialogue text of the NPC text entry (0..127) in window 20992.
    void ShowNpcDialogueText(int nNpcIndex);
    // The position windows 28855 and 17921 for the item in the scene's used bag slot; 1 when shown.
    int OpenBattlePositionList();
    int OpenStartPositionList();
    // The item-use request 0x301D with a choice; the time becomes the last item-use time.
    void SendItemUseChoice(int nBagSlot, int nChoice);
    // The item-work slot (an item, its value and the id of the other chosen item) and the
    // processing area of twelve 20-byte slots.
    ItemInstance m_WorkSlotItem = {};
    int32_t m_nWorkSlotValue = 0;
    uint16_t m_wWorkSlotSecondId = 0;
    ItemInstance m_ProcessArea[12] = {};
    // The bag slot window 13233 was opened for (-1 none).
    int32_t m_nItemWorkBagSlot = -1;
    // The item-work record of the slot drops: copies of the target (slot A) and the second item
    // (slot B), and the transfer material with its count in the bag (0 none).
    ItemInstance m_WorkRecordA = {};
    ItemInstance m_WorkRecordB = {};
    int32_t m_nWorkMaterialItem = 0;
    int32_t m_nWorkMaterialCount = 0;
    // Set while an item-work request waits for the server (drops then only end the drag).
    int32_t m_bItemWorkBusy = 0;
    // The teleport skill the teleport list was opened for (0 none).
    int32_t m_nTeleportSkill = 0;
    // The position windows (0 battle, 1 start): the bag slot of the item they were opened for
    // (-1 none) and the position id each region row stands for.
    static constexpr int kPositionRows = 100;
    int32_t m_nPositionBagSlot[2] = {-1, -1};
    int16_t m_sPositionRowIds[2][kPositionRows] = {};
    // The processing result: the open result pane's kind (0, 1, 2, 3, 24), the result code (the
    // processed item is the slot message kept in m_ProcessedItemMessage), and whether the result
    // has been shown.
    int32_t m_nProcessPane = 0;
    int32_t m_nProcessResult = 0;
    int32_t m_bProcessResultShown = 0;
    // The processing window's refreshes by mode (option transfer, reinforce, level reduction,
    // joining: the amount window's reset).
    virtual void RefreshItemProcessWindow();
    virtual void RefreshReinforceWork();
    virtual void RefreshLevelReduceWork();
    virtual void ResetAmountWindow();
    // ---- end of item-work, processing, teleport and position windows ----
    // ---- guild, special skills, nation, territory and government ----
    // The own guild: its block, ranks and 128 member places (the guild texts 1-3 are
    // m_GuildNotices, the five setting bytes m_GuildSettings, the storage funds m_llGuildFunds),
    // the game time of the last member batch, the popup's text and the game time it waited to be
    // seen (0 none), and the guild storage's open flag, owner value and two values.
    GuildBlock m_GuildBlock = {};
    GuildRank m_GuildRanks[kGuildRankCount] = {};
    GuildMemberEntry m_GuildMembers[kGuildMemberCount] = {};
    DWORD m_dwGuildBatchTime = 0;
    char m_szGuildPopup[27] = {};
    int32_t m_bGuildStorageOpen = 0;
    int32_t m_nGuildStorageOwner = 0;
    int32_t m_nGuildStorageValues[2] = {};
    // The own special slots, points, total and window mode; the learned set is m_GuildFlags.
    SpecialState m_Special = {};
    // The Devirs: the 28-byte records of the six Devir pages (five each; the items are the object
    // manager's Devir lists), the five Devirs' end times (calendar seconds), the status texts and
    // icon frames the Devir information leaves for the status view, the nation whose Devirs the
    // scene follows and the Devir target (both set by the territory code), and the changed flag.
    static constexpr int kDevirPages = 6;
    static constexpr int kDevirPageItems = 5;
    uint8_t m_DevirRecords[kDevirPages][kDevirPageItems][28] = {};
    int32_t m_nDevirEnd[kDevirSpotCount] = {};
    char m_szDevirStatus[kDevirSpotCount][128] = {};
    int32_t m_nDevirIconFrame[kDevirSpotCount] = {};
    int32_t m_nOwnDevirNation = 0;
    int32_t m_nDevirTarget = 0;
    int32_t m_bDevirChanged = 0;
    // The alliance summary's alliance id (the summary itself is m_AllianceRecord); the three leader
    // names and their value; the relic window's three values and text; the share of gains a
    // companion takes.
    int16_t m_sAllianceId = 0;
    char m_szLeaderNames[3][17] = {};
    int16_t m_sLeaderValue = 0;
    int32_t m_nRelicValues[3] = {};
    char m_szRelicText[17] = {};
    float m_fCompanionShare = 1.0f;
    // The nation: the standings value, the own nation's figures (32 bytes), the territory upgrade
    // levels (the event schedule fills the nation race window's members), the war countdown's end
    // (server seconds, 0 none), the siege record, the colouring record, the panel flag and the
    // three switches.
    int32_t m_nStandingsValue = 0;
    uint8_t m_OwnNationFigures[32] = {};
    uint8_t m_TerritoryUpgrades[240] = {};
    int32_t m_nWarCountdownEnd = 0;
    uint8_t m_SiegeRecord[80] = {};
    uint8_t m_ColourRecord[60] = {};
    int32_t m_nPanelFlag = 0;
    // The government record as it came (160 bytes), the nation value (0 none), the deadline (server
    // seconds, 0 none), the government value, the treasury and the cash points; the alliance's
    // time (seconds) and name (the allied nation is g_sAlliedNation).
    uint8_t m_Government[160] = {};
    int32_t m_nNationValue = 0;
    int32_t m_nGovernmentDeadline = 0;
    int16_t m_sGovernmentValue = 0;
    int64_t m_llTreasury = 0;
    int64_t m_llCashPoints = 0;
    int32_t m_nAllianceTime = 0;
    char m_szAllianceName[29] = {};
    // The texts that count down to the war and to the government's deadline in minutes; bound by
    // the windows that show them (null until then).
    SControl* m_pWarCountdownText = nullptr;
    SControl* m_pDeadlineText = nullptr;
    // What these handlers ask of the windows of other areas. Seams: those windows give them their
    // effect. The special skill window's slot view and its order; the guild window's member list
    // and count, territory page, notice lines and storage funds; the territory upgrade table and
    // the nation rank title; the Devir status icons and texts.
    virtual void RefreshSpecialBuffSlots();
    virtual void SortSpecialSlots();
    // The skill id each shown special-slot row holds for its tooltip (0 an empty row).
    int16_t m_sSpecialSlotIds[kSpecialSlotCount] = {};
    virtual void RefreshGuildMemberCount();
    virtual void RefreshTerritoryWindow();
    virtual void SetGuildNoticeText(const char* szText);
    virtual void RefreshGuildFunds();
    virtual void RefreshTerritoryUpgradeTable();
    virtual void RefreshNationRankTitle() {}
    virtual void RefreshDevirStatus() {}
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
    // The mail composer's text post and the item processing window's confirmed option change.
    virtual void SendTextPost();
    void ConfirmOptionChange();
    // The potion timers A, B and C (shared by the quick slots and the bag): start game time and
    // length in ms, and the head-up display's copy (start, end) that draws the cooldown.
    struct PotionTimer {
        DWORD dwStart = 0;
        DWORD dwLength = 0;
        DWORD dwShownStart = 0;
        DWORD dwShownEnd = 0;
    };
    PotionTimer m_PotionTimers[3] = {};
    // Entry 8's next allowed game time (0: the first press is always allowed).
    DWORD m_dwHotKey8NextTime = 0;
    // The mail composer's five attachments: bag slots, 255 none.
    uint8_t m_MailComposeSlots[5] = {255, 255, 255, 255, 255};
    // The battlefield slot whose camera preset observer mode uses (the battlefield kind is
    // m_nBattleRoomKind).
    int32_t m_nObserverSlot = 0;
    // The skill-reset window's 40 chain ids (0 empty) and its count of learned ranks.
    int16_t m_sSkillResetChains[40] = {};
    int16_t m_sSkillResetRanks = 0;
    // The quick slots' steps: the cells of one slot (0..31) or of all (negative) rebuilt from the
    // normal or the battle words (0 when a one-slot rebuild found nothing to show); the item-use
    // guards shared with the item-by-id slots; the item-lock refusal; and the uses by kind.
    int RebuildQuickSlotCells(int nSlot, bool bBattle);
    bool PassesItemUseGuards();
    bool ItemLockRefuses();
    void UseQuickSlotBagItem(int nId);
    void PlayQuickSlotEmotion(int nIndex);
    void UseQuickSlotSkill(int nSlot, int nSkillId);
    // Seams the hot keys call, for the windows that own them: the yes/no prompt's acceptance,
    // selecting party row 0..4 as the target and asking the server for the target's target.
    virtual void AcceptYesNoPrompt() {}
    virtual void SelectPartyMemberRow(int /*nRow*/) {}
    virtual int RequestTargetOfTarget() { return 1; }
    // Skills needing item 5100 are allowed without it while above 0; skills of effect 166 are
    // refused while the block is set.
    int8_t m_cItem5100Exempt = 0;
    int32_t m_bEffect166Blocked = 0;
    // ---- character, siege, nation and alliance texts; party rows, block list and icon panels;
    // ---- character flag bits and observer mode ----
    // The siege window (the colour window's texts) from the stored status record.
    virtual void RefreshSiegeWindow();
    // The nation war window from the stored standings (m_Standings).
    virtual void UpdateNationInfoText();
    // The alliance panel's buttons from the alliance record and the own guild rank.
    virtual void UpdateSummaryTexts();
    // List 18826 rebuilt from the block entries; 1.
    virtual int RebuildBlockList();
    // The item icon panel 18304 laid out from its ids (m_BuffIconSkills) and rank.
    virtual void LayoutBuffIcons();
    // The tooltip of skill icon panel 10576 under the screen point.
    virtual void OnSkillIconPanelHover(int x, int y);
    // Above 0 enters the observer mode with that value, 0 or less leaves it (answering 1).
    virtual int SetObserverMode(int nValue);
    // The alliance record the summary message stores whole (the siege record and the guild member
    // table are the guild and nation messages' m_SiegeRecord and m_GuildMembers).
    AllianceRecord m_AllianceRecord = {};
    // The count the character window's text 8533 shows.
    int32_t m_nCharacterWindowCount = 0;
    // The signed selector of the character window's bonus value (0 or less: no bonus).
    int8_t m_cBonusSelector = 0;
    // Skill icon panel 10576: its skill ids (-1 ends the list) and the extra skill shown below
    // them; its kind (1 or 2) is m_wBuffWnd2Value.
    int16_t m_sSkillPanelIds[25] = {-1};
    int16_t m_sSkillPanelExtra = 0;
    // The rank (1..5) the item icon panel's rank icon 18305 shows.
    int32_t m_nIconPanelRank = 0;
    // The visibility of panels 8513 and 8517 as the observer mode found them.
    uint8_t m_bObserverKeptPran = 0;
    uint8_t m_bObserverKeptPranPanel = 0;
};

class JFieldSceneB : public JFieldSceneAB, public FieldWorldGuide {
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

    // ---- what input and routing hand to the in-game windows (stubs until they are built) ----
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
    // The handlers the late dispatcher's rows name (stubs until their windows are built).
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

// ---- action checks and requests ----

// Kinds of work whose slot keeps items from being used or moved (IsWorkSlotInUse).
inline constexpr int kWorkItemProcessing = 0;  // a work slot of the item processing window
inline constexpr int kWork13233 = 1;           // the slot of window 13233
inline constexpr int kWork13233Second = 2;     // its second selection
inline constexpr int kWork26113 = 3;
inline constexpr int kWork26417 = 4;  // the item-type-change window
inline constexpr int kWorkCrafting = 5;
inline constexpr int kWorkMailAttachment = 6;  // any of the five attachment slots
inline constexpr int kWorkPersonalShop = 7;    // a personal-shop slot 0..79 selected

// The ground ring's colours: attacking, orange, hostile, friendly.
inline constexpr uint32_t kRingRed = 0xFFFF2E12;
inline constexpr uint32_t kRingOrange = 0xFFFF8000;
inline constexpr uint32_t kRingYellow = 0xFFFFD234;
inline constexpr uint32_t kRingGreen = 0xFF75FF2A;

// The last ping reply's round trip (ms) and the latency allowance derived from it (0 before any
// reply; else 2 x ping + 10, kept within 150..200).
// ---- war, vehicles, battle rooms and arenas ----
// The three premium-shop values the server sends.
extern int32_t g_nPremiumValues[3];

// Set at start for the editions that have team battles.
extern uint8_t g_bTeamBattleEdition;
// The chosen Pran interaction tool 0..5 (6 none chosen, -1 outside the mode).
extern int32_t g_nPranTool;
// While set, another player's Pran cannot be talked to.
extern int32_t g_bPranTalkLock;

// ---- globals of the in-game scene ----

// World-scene values the character overlays and colours test (set by the in-game windows, the
// camera modes and the message handlers): the NPC-talk view, the Pran interaction mode, observer
// mode, the zone-event and battle-running flags, the own battle team, the current-nation value
// and the edition flag that shows team monsters' HP bars. The minimap's size factor is the
// interface scale of the options (g_fInterfaceScale).
extern int32_t g_bNpcTalkView;
extern int32_t g_nPranInteractionMode;
extern int32_t g_bObserverMode;
extern int32_t g_bZoneEvent;
extern int32_t g_bBattleRunning;
extern int16_t g_sOwnBattleTeam;
extern int32_t g_nCurrentNation;
extern uint8_t g_bTeamHpBars;
// The allied nation of the current server.
extern int16_t g_sAlliedNation;
// ---- guild, special skills, nation, territory and government ----
// The own nation's rank as the own nation figures last gave it.
extern int8_t g_cNationRank;

// ---- movement, vitals, spell starts and cooldowns from the server ----
// The own character's state as the state toggle shows it (1 seated), kept from the object-state
// message; the heal effect the hit-point message starts (0 none until the effect tables name one).
extern int32_t g_bSeated;
extern int32_t g_nHealEffect;

// ---- targeting, skill use, casting and the basic attack ----
// Set when a stop or a nudge moved the own move goal; the move request clears it.
extern int32_t g_bMoveStopped;
// Set whenever a quick-slot entry of a skill set is cleared, so that the sets are written again.
extern int32_t g_bHotKeysChanged;
// ---- buff records, hot-key slots, party table and titles from the server ----
// The option that keeps the own buff bar hidden; the mark the own buffs of ability 242 raise, and
// the game time it was last raised at.
extern int32_t g_bBuffBarHidden;
extern int32_t g_bBuffMark;
extern DWORD g_dwBuffMarkTime;

// ---- control-event stages ----
// The Pran id that the message box's purpose 12546 keeps and the trade grid's requests send.
extern int16_t g_sPendingPranId;

// The current scene when it is the world scene; null otherwise.
JFieldSceneAB* CurrentWorldScene();

// ---- the B layer: interface, timers, fishing and control events ----
// Eases the camera distance that a cut-scene event asked for (stub until the cut-scene camera is
// built).
void InterpolateCameraDistance(DWORD dwTime);

// Set while the client moves to another server; losing the game connection then keeps the scene.
extern int32_t g_bMovingServer;
// Set by the in-game windows when the next close is to ask the player first.
extern int32_t g_bConfirmClose;
// The minimap's current region (-1: work it out again) and zoom level (0..2).
extern int32_t g_nMinimapRegion;
// The remembered previous channel and its companion value (-1 none).
extern int32_t g_nPrevChannel;
extern int32_t g_nPrevChannelAux;
// The pending item request (-1 none).
extern int32_t g_nPendingItemRequest[2];
// The value the buff handling keeps for the screen blur.
extern int32_t g_nBlurBuffValue;
// Set when character models finish loading during an arena battle; the teams are marked again.
extern uint8_t g_bBattleTeamsStale;
extern int32_t g_bBattle;
// The id of the own battle room (0 none).
extern int16_t g_nBattleRoom;
// Set whenever a movement input changed the wish to move; the move sender clears it.
extern int32_t g_bMoveDirty;
// The head-up display's view mode 0..3, cycled by the view key.
extern int32_t g_nViewMode;
// 0 while the intro camera path runs; world input waits for it.
extern int32_t g_bIntroCameraDone;
// Raised by the keyboard steering for a turn above 3 pi / 4.
extern int32_t g_bBigTurn;

// The premium shop's sort key (0..3, a sort button id - 20480) and its direction flag.
extern int32_t g_nCashShopSortKey;
extern int32_t g_bCashShopSortFlag;
// The premium shop's row order for the standard sort: rows are indexes of the premium item table;
// negative when a goes before b, ties by the index so equal rows keep the table order.
int CompareCashShopRows(const int* a, const int* b);

// ---- the in-game interface: text utilities ----

// Adds the text to the list as one chat row, or as two (the head cut at maxLen, never inside a
// double-byte character, and the tail of at most 255 bytes) when it is longer; kind 0 grey, 1
// yellow, others white colour the empty sender part of the two rows.
void AddWrappedTextLines(char* szText, int nMaxLen, SListBox* pList, int nKind);
// The tab of a Pran item by its class requirement: 100 -> 2, 101 -> 3, 102 -> 4, else 0.
int ItemClassToTab(int nItemId);
// A Pran name cut for the short labels: more than ten bytes keep eight (nine rather than split a
// double-byte character) and "..".
void CutPranName(const char* szName, char* szOut, size_t nSize);
// The motion of the first emote whose word occurs in the text; 0 when none.
int FindChatEmote(const char* szText);

// ---- window positions, interface files and the options window ----

// The options back at their defaults, chosen by the device's capabilities and the memory class
// (the options window's defaults button).
void ResetOptionsToDefault();

// ---- hot-key dispatch, quick-slot bars, skill windows, quick potions and option defaults ----
// What the defaults read of the render device; the plain form takes them from the running device.
struct RenderCapabilityFlags {
    bool bPixelShader11 = false;
    bool bVertexShader20 = false;
};
RenderCapabilityFlags CurrentRenderCapabilities();
void ResetOptionsToDefault(const RenderCapabilityFlags& caps, int nMemoryClass);
// Every frame of interface image set 0..799 takes the texture number; other sets and sets without
// frames are left alone.
void SetUIImageTexture(int nSet, int nTexture);
