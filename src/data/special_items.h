// The two special item lists of the hot-key bars: a bag-item slot whose id is 512 to 551 stands
// for item first base + (id - 512) wherever it lies in the bag, 552 to 591 for second base +
// (id - 552).
#pragma once

#include <cstdint>

inline constexpr uint32_t kFirstSpecialEntry = 512;
inline constexpr uint32_t kSecondSpecialEntry = 552;
inline constexpr uint32_t kSpecialEntryEnd = 592;

extern int16_t g_sFirstSpecialItemBase;
extern int16_t g_sSecondSpecialItemBase;

// The item a special entry stands for; 0 for an id outside 512..591.
int SpecialEntryItem(uint32_t dwEntry);
