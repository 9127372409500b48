// Records of the in-game scene's own files, the battle rooms, hits and projectiles, and the
// alliance texts: the types the scene's layers and its state records hold.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "data/battle_records.h"
#include "data/character_record.h"
#include "data/map_tables.h"
#include "data/npc_sources.h"
#include "data/social_records.h"
#include "data/trade_entries.h"
#include "field/combat/move_request.h"
#include "field/messages/spell_messages.h"
#include "field/windows/interface_files.h"
#include "render/ui_sprite.h"
#include "scene/jscene.h"
#include "scene/login_messages.h"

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
