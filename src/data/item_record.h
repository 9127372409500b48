// The item definition record and the item-effect table. Record n of the item table is item id n
// (1 to 25999); record 0 is never used and an id outside the table means no item.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kItemRecordCount = 26000;

// 464 bytes; fields are named by the item rules that read them.
struct ItemRecord {
    uint8_t Data[464];
};
static_assert(sizeof(ItemRecord) == 464);

inline constexpr int kItemEffectCount = 512;

// Maps an effect name to its ability id; an empty name marks a free entry.
struct ItemEffectEntry {
    char szName[64];
    uint32_t dwAbility;
};
static_assert(sizeof(ItemEffectEntry) == 68);
static_assert(offsetof(ItemEffectEntry, dwAbility) == 64);

extern ItemRecord g_ItemList[kItemRecordCount];
// The 12-byte version text of the item table (NUL-padded, as read); the game login request
// carries it.
extern char g_szItemListVersion[12];
extern ItemEffectEntry g_ItemEffect[kItemEffectCount];
