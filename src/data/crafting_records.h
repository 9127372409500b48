// Records of the crafting, core, guard-upgrade and event-trade tables.
#pragma once

#include <cstdint>

struct MakeItemRecord {  // one per product item id
    uint8_t Data[52];
};
static_assert(sizeof(MakeItemRecord) == 52);

struct RecipeRecord {
    uint8_t Data[92];
};
static_assert(sizeof(RecipeRecord) == 92);

struct RecipeRateRecord {
    uint8_t Data[44];
};
static_assert(sizeof(RecipeRateRecord) == 44);

struct GearCoreRecord {
    uint8_t Data[16];
};
static_assert(sizeof(GearCoreRecord) == 16);

struct ConvertCoreRecord {
    uint8_t Data[16];
};
static_assert(sizeof(ConvertCoreRecord) == 16);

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

extern MakeItemRecord g_MakeItems[26000];
extern RecipeRecord g_Recipe[3000];
extern RecipeRateRecord g_RecipeRate[350];
extern GearCoreRecord g_GearCore[1000];
extern ConvertCoreRecord g_ConvertCore[31];
// UI\OverCore.bin: two 32-bit settings, three single-byte settings, then 93 item groups.
extern int32_t g_nOverCoreValue[2];
extern uint8_t g_OverCoreByte[3];
extern OverCoreEntry g_OverCore[93];
extern DevirGuardUpgradeRecord g_DevirGuardUpgrade[120];
extern EventTradeRecord g_EventTradeReward[16];
extern EventTradeRecord g_EventTrade[16];
