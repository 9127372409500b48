// The tables of the shared rules that only the server side uses. The table code is shared with
// the server tools, so the client carries their readers; nothing in the client calls them, and
// in the client the tables keep their initial contents (zero, or the built-in defaults below).
// Every reader returns 1 on success and 0 on failure; a failed reading leaves its table as far
// as it was filled.
//
// Sources kept beside the server tools ("../../...") lie outside the program folder, which the
// path resolver never leaves: in the client they read as missing. Their readers take the path so
// that a tool build can point them elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// Tables selected by the edition: the row whose first column is the edition code.
extern int32_t g_AltarBalance[2];
extern int32_t g_BFHonorPoint[6];
extern int32_t g_TaxNationMoneyRate[3];
int BASE_LoadAltarBalance();
int BASE_LoadBFHonorPoint();
int BASE_LoadTaxNationMoneyRate(const char* path = "../../TaxNationMoneyRate.csv");

inline constexpr int kStatusPointUpRows = 101;
extern int32_t g_StatusPointUp[kStatusPointUpRows][2];
int BASE_LoadStatusPointUp();

struct EventMonsterSummon {
    int16_t sValue[4];
    char szName[64];
};
static_assert(sizeof(EventMonsterSummon) == 72);
static_assert(offsetof(EventMonsterSummon, szName) == 8);
inline constexpr int kEventMonsterSummonCount = 64;
extern EventMonsterSummon g_EventMonsterSummon[kEventMonsterSummonCount];
extern int g_nEventMonsterSummonCount;
int BASE_LoadEventMonsterSummon();

// Entry `entry + 7 * level + 21 * dungeon`: the first two of the eight values, then the six that
// lie in 1..120.
struct DungeonLevelEntry {
    int16_t sValue[2];
    uint8_t byValue[6];
    uint8_t Reserved10[2];
};
static_assert(sizeof(DungeonLevelEntry) == 12);
static_assert(offsetof(DungeonLevelEntry, byValue) == 4);
inline constexpr int kDungeonLevelCount = 630;
extern DungeonLevelEntry g_DungeonLevel[kDungeonLevelCount];
int BASE_LoadDungeonLevel();

// Fill the experience tables of exp_tables.h (g_ExpTable and g_ExpLevelValue, g_PranExpTable and
// g_PranExpValue) from the first of their sources that opens.
int BASE_LoadExpTable();
int BASE_LoadPranExpTable();

inline constexpr int kGuildLevelCount = 10;
// Columns 2 to 8 of each guild level's row, one array per column.
extern int32_t g_GuildLevelValue[7][kGuildLevelCount];
// Columns 9 and 10, then 11 and 12.
extern int32_t g_GuildLevelPairA[kGuildLevelCount][2];
extern int32_t g_GuildLevelPairB[kGuildLevelCount][2];
int BASE_LoadGuildLevel();

inline constexpr int kStrongBoxEventCount = 10000;
extern int32_t g_StrongBoxEvent[kStrongBoxEventCount][2];
int BASE_LoadStrongBoxEvent(const char* path = "../../strongboxevent.csv");

struct RewardTouchSlot {
    int16_t sItemId;
    int16_t sChance;
};
static_assert(sizeof(RewardTouchSlot) == 4);
extern RewardTouchSlot g_RewardTouch[4];
int BASE_LoadRewardTouch();

// By class family (class code / 10).
extern int32_t g_SkillDamage[6][5];
int BASE_LoadSkillDamage();

extern int32_t g_ReliqueStableTime[5][2];
int BASE_LoadReliqueStableTime(const char* path = "../../ReliqueStableTime.csv");

// The 22 values after the relic number: the first fifteen 16-bit, the last seven 8-bit.
struct ReliqueListEntry {
    int16_t sValue[15];
    uint8_t byValue[7];
    uint8_t Reserved37[15];
};
static_assert(sizeof(ReliqueListEntry) == 52);
static_assert(offsetof(ReliqueListEntry, byValue) == 30);
inline constexpr int kReliqueListCount = 128;
extern ReliqueListEntry g_ReliqueList[kReliqueListCount];
int BASE_LoadReliqueList(const char* path = "../../ReliqueList.csv");

// Rows 1 to 3 at indexes 0 to 2.
extern uint32_t g_ReliqueUpgradeRate[3][4];
int BASE_LoadReliqueUpgradeRate(const char* path = "../../ReliqueUpgradeRate.csv");

extern int16_t g_RareMaterialPosition[100][10][2];
int BASE_LoadRareMaterialPosition(const char* path = "../../RareMaterialPosition.csv");
extern int16_t g_RareMaterialRate[7][5][100][10][2];
int BASE_LoadRareMaterialRate();

extern int16_t g_GateMobGrid[64][16][16];
int BASE_LoadGateMobGrid();

struct PackItemRecord {
    int16_t sItemId[15];
    int16_t sCount[15];
    uint8_t byValue[15][2];
};
static_assert(sizeof(PackItemRecord) == 90);
static_assert(offsetof(PackItemRecord, sCount) == 30);
static_assert(offsetof(PackItemRecord, byValue) == 60);
inline constexpr int kPackItemCount = 4096;
extern PackItemRecord g_PackItem[kPackItemCount];
int BASE_LoadPackItem();

// Each of the fifteen entries of a box row is: item id, chance, two 16-bit values, two bytes.
struct RandItemRecord {
    int32_t nChance[15];
    int16_t sItemId[15];
    int16_t sValueA[15];
    int16_t sValueB[15];
    uint8_t byValueA[15];
    uint8_t byValueB[15];
};
static_assert(sizeof(RandItemRecord) == 180);
static_assert(offsetof(RandItemRecord, sItemId) == 60);
static_assert(offsetof(RandItemRecord, byValueA) == 150);
inline constexpr int kRandItemCount = 2000;
extern RandItemRecord g_RandItem[kRandItemCount];
int BASE_LoadRandItem();

inline constexpr int kPremiumEventCount = 60000;
extern int32_t g_PremiumEvent[kPremiumEventCount][3];
int BASE_LoadPremiumEvent();

inline constexpr int kCouponCount = 24;
extern char g_CouponList[kCouponCount][12];
struct PuzzleShopEntry {
    int16_t sValue;
    int16_t sItemId;
    int16_t sCoupon;  // coupon number less 1
    int16_t sPrice;
};
static_assert(sizeof(PuzzleShopEntry) == 8);
inline constexpr int kPuzzleShopCount = 400;
extern PuzzleShopEntry g_PuzzleShopEntry[kPuzzleShopCount];
extern int g_nPuzzleShopCount;
// The coupon list, then the puzzle shop.
int BASE_LoadCouponShop();

struct FishingCatch {
    int16_t sPickRate;  // column 3; the catches of a place add up to 1000
    uint8_t bySuccessRate;
    uint8_t byGiveRate;
    int16_t sLimitPoint;
    int16_t sValue6;
    int16_t sItemId;
    int16_t sValue9;
    uint8_t Reserved12[4];
};
static_assert(sizeof(FishingCatch) == 16);
inline constexpr int kFishingMapCount = 64;
inline constexpr int kFishingZoneCount = 3;
inline constexpr int kFishingCatchCount = 10;
extern FishingCatch g_Fishing[kFishingMapCount][kFishingZoneCount][kFishingCatchCount];
extern int g_nFishingCount[kFishingMapCount][kFishingZoneCount];
int BASE_LoadFishing();

// Tables of name and value rows, with their built-in defaults.
extern uint8_t g_LevelTermTable[12];
extern uint8_t g_MobGradeTable[4];
extern uint8_t g_PartyBonusTable[6];
extern int32_t g_ItemIndex[31];
int BASE_LoadLevelTermTable();
int BASE_LoadMobGradeTable();
int BASE_LoadPartyBonusTable();
int BASE_LoadItemIndex();

struct CastleWarConfig {
    int32_t nEntry;
    int32_t nSelect[2];
    uint8_t byStart[7][5][3];  // by day and slot
    int32_t nTime;
    int32_t nEnterDefenderTime;
    int32_t nCreateRareItem[2];
    int32_t nAltarStealTime[7][2];  // by day
    uint8_t bEntrySet;
    uint8_t bSelectSet;
    uint8_t bStartSet[7][5];
    uint8_t bAltarStealSet[7];
};
extern CastleWarConfig g_CastleWarConfig;
int BASE_LoadCMConfig(const char* path = "../../CMConfig.txt");

// Fills g_ServerTable (startup_records.h), zeroed first.
int BASE_LoadServerListText();

extern int g_nLocalServer;
int BASE_LoadLocalServer();

// Reads the counter g_dwUniqueID (shared_rules.h) from "UniqueID.txt", starting it from the
// server's entry of g_ServerTable when the file is empty, and writes it back.
int BASE_LoadUniqueID(int group, int server);

struct TableFileInfo {
    uint32_t dwSize;
    uint32_t CreationTime[2];   // 100-ns ticks since 1601, low half first
    uint32_t LastWriteTime[2];  // the same
    uint32_t dwSum;             // high half: sum of byte times offset; low half: byte sum
};
static_assert(sizeof(TableFileInfo) == 24);
inline constexpr int kCheckTableCount = 256;
extern char g_CheckTableName[kCheckTableCount][512];
extern TableFileInfo g_CheckTableInfo[kCheckTableCount];
extern int g_nCheckTableCount;
// Entries of the two programs in a kind-0 list, -1 when absent.
extern int g_nCheckTableDB;
extern int g_nCheckTableDBA;
int BASE_LoadCheckTableList(const char* folder, int kind);
// The sum of TableFileInfo::dwSum over the given bytes.
uint32_t TableFileSum(const uint8_t* bytes, size_t size);

inline constexpr size_t kZoneHeightBytes = 32u * 1024u * 1024u;
extern std::unique_ptr<uint8_t[]> g_pZoneHeight;
extern int32_t g_nZoneHeightValue;
int BASE_LoadZoneHeight(int zone);
