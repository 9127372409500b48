// The premium shop's goods: entry n (1 to 5999) is record n.
#pragma once

#include <cstdint>

inline constexpr int kPremiumItemCount = 6000;

// 376 bytes; fields are named by the shop windows that read them.
struct PremiumRecord {
    uint8_t Data[376];
};
static_assert(sizeof(PremiumRecord) == 376);

extern PremiumRecord g_PremiumItem[kPremiumItemCount];
