// Relic upgrade rows, safe-time values by ability id and the relic icon rows.
#pragma once

#include <cstdint>

struct RelicUpgradeRow {
    uint8_t Data[56];
};
static_assert(sizeof(RelicUpgradeRow) == 56);

struct SafetimeValueRecord {
    uint8_t Data[10];
};
static_assert(sizeof(SafetimeValueRecord) == 10);

// Looked up by item id by the slot lists.
struct ReliqueIconRow {
    int32_t nItemId;
    uint8_t Unnamed4[4];
    int32_t nValue[2];
};
static_assert(sizeof(ReliqueIconRow) == 16);

extern RelicUpgradeRow g_RelicUpgrade[384];
extern SafetimeValueRecord g_SafetimeValue[516];
extern ReliqueIconRow g_ReliqueIcon[128];
