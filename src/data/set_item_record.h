// The item-set record: set id n (1 to 1023) is record n.
#pragma once

#include <cstdint>

inline constexpr int kSetItemCount = 1024;

// 216 bytes; fields are named by the set rules that read them.
struct SetItemRecord {
    uint8_t Data[216];
};
static_assert(sizeof(SetItemRecord) == 216);

extern SetItemRecord g_SetItem[kSetItemCount];
