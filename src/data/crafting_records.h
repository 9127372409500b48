// Records of the crafting, core, guard-upgrade and event-trade tables.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kMakeItemCount = 26000;
inline constexpr int kRecipeCount = 3000;
inline constexpr int kRecipeRateCount = 350;
inline constexpr int kGearCoreCount = 1000;
inline constexpr int kOverCoreCount = 93;
inline constexpr int kCraftMaterialCount = 12;
inline constexpr int kRecipeRefineLevels = 16;

// UI\MakeItems.bin: record n for product item id n (1 to 25999).
struct MakeItemRecord {
    int32_t nField0;                         //
    int32_t nShownValue;                     // shown and tested when the making is confirmed; at least 1
    uint8_t byField8;                        //
    uint8_t byShownLevel;                    // shown plus 1 in the making window
    int16_t sField10;                        //
    int16_t sField12;                        //
    int16_t sField14;                        //
    int16_t sMaterial[kCraftMaterialCount];  // material item ids (0 none)
    uint8_t byCount[kCraftMaterialCount];    // count of each material
};
static_assert(sizeof(MakeItemRecord) == 52);
static_assert(offsetof(MakeItemRecord, nShownValue) == 4);
static_assert(offsetof(MakeItemRecord, byField8) == 8);
static_assert(offsetof(MakeItemRecord, byShownLevel) == 9);
static_assert(offsetof(MakeItemRecord, sField10) == 10);
static_assert(offsetof(MakeItemRecord, sMaterial) == 16);
static_assert(offsetof(MakeItemRecord, byCount) == 40);

// UI\Recipe.bin: in source order, found by a search for the item id.
struct RecipeRecord {
    int32_t nItemId;                         // 1 to 25999
    int16_t sField4;                         //
    int16_t sField6;                         //
    int32_t nField8;                         //
    uint8_t byField12;                       //
    uint8_t byField13;                       //
    int16_t sField14;                        //
    int16_t sField16;                        //
    int16_t sField18;                        //
    int16_t sMaterial[kCraftMaterialCount];  //
    int32_t nCount[kCraftMaterialCount];     //
};
static_assert(sizeof(RecipeRecord) == 92);
static_assert(offsetof(RecipeRecord, sField4) == 4);
static_assert(offsetof(RecipeRecord, nField8) == 8);
static_assert(offsetof(RecipeRecord, byField12) == 12);
static_assert(offsetof(RecipeRecord, byField13) == 13);
static_assert(offsetof(RecipeRecord, sField14) == 14);
static_assert(offsetof(RecipeRecord, sField18) == 18);
static_assert(offsetof(RecipeRecord, sMaterial) == 20);
static_assert(offsetof(RecipeRecord, nCount) == 44);

// UI\RecipeRate.bin: in source order, found by a search for the item id.
struct RecipeRateRecord {
    int32_t nItemId;                     // the search key
    int32_t nCatalyst;                   // catalyst item id
    int32_t nField8;                     //
    int16_t sRate[kRecipeRefineLevels];  // by the catalyst's highest refine level held
};
static_assert(sizeof(RecipeRateRecord) == 44);
static_assert(offsetof(RecipeRateRecord, nCatalyst) == 4);
static_assert(offsetof(RecipeRateRecord, nField8) == 8);
static_assert(offsetof(RecipeRateRecord, sRate) == 12);

// UI\GearCore.bin: in source order.
struct GearCoreRecord {
    int8_t cKey;          // the conversion the row belongs to
    int8_t cMinRefine;    // lowest refine level of the item
    int16_t sItemId;      //
    int16_t sField4;      //
    uint8_t byField6[8];  // the bytes at 6 to 13
    int16_t sField14;     // always 0
};
static_assert(sizeof(GearCoreRecord) == 16);
static_assert(offsetof(GearCoreRecord, cMinRefine) == 1);
static_assert(offsetof(GearCoreRecord, sItemId) == 2);
static_assert(offsetof(GearCoreRecord, sField4) == 4);
static_assert(offsetof(GearCoreRecord, byField6) == 6);
static_assert(offsetof(GearCoreRecord, sField14) == 14);

struct ConvertCoreRecord {
    uint8_t Data[16];
};
static_assert(sizeof(ConvertCoreRecord) == 16);

// UI\OverCore.bin's item groups; the pairs after the last row are 0.
struct OverCoreEntry {
    int16_t sItemId;
    int16_t sGroup;
};
static_assert(sizeof(OverCoreEntry) == 4);

struct DevirGuardUpgradeRecord {
    uint8_t Data[32];
};
static_assert(sizeof(DevirGuardUpgradeRecord) == 32);

struct EventTradeRecord {
    uint8_t Data[8];
};
static_assert(sizeof(EventTradeRecord) == 8);

extern MakeItemRecord g_MakeItems[kMakeItemCount];
extern RecipeRecord g_Recipe[kRecipeCount];
extern RecipeRateRecord g_RecipeRate[kRecipeRateCount];
extern GearCoreRecord g_GearCore[kGearCoreCount];
extern ConvertCoreRecord g_ConvertCore[31];
// UI\OverCore.bin: two 32-bit settings, three rates of one byte, then 93 item groups.
extern int32_t g_nOverCoreValue[2];
extern uint8_t g_OverCoreByte[3];
extern OverCoreEntry g_OverCore[kOverCoreCount];
extern DevirGuardUpgradeRecord g_DevirGuardUpgrade[120];
extern EventTradeRecord g_EventTradeReward[16];
extern EventTradeRecord g_EventTrade[16];

// The row of UI\Recipe.bin whose item id is `item_id`, first match; -1 for none or for id 0.
int BASE_FindRecipeIndex(int item_id);
// The row of UI\RecipeRate.bin whose item id is `key`, first match; -1 for none.
int BASE_FindRecipeRateIndex(int key);

namespace game_tables {

// The materials of a product item id, null outside 1..25999.
const MakeItemRecord* FindMakeItem(int item_id);
// A recipe's success rate at a catalyst refine level; 0 outside 0..15.
int RecipeRate(const RecipeRateRecord& row, int refine_level);
// The first gear-core row of (key, item id): its index, -2 when the item's refine level is below
// the row's lowest, -1 when there is no row.
int FindGearCoreRow(int key, int item_id, int refine_level);
// The group of the first over-core pair of an item id; -1 when it has none or the id is outside
// 1..25999.
int OverCoreGroup(int item_id);

}  // namespace game_tables
