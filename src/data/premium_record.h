// The premium shop's goods: entry n (1 to 5999) is record n; record 0 stays empty.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kPremiumItemCount = 6000;
inline constexpr int kPremiumContentCount = 8;

// 376 bytes.
struct PremiumItemRecord {
    int16_t sIconItem;                             // item id shown as the row's icon
    uint8_t byField2;                              //
    uint8_t byFlags;                               // two source values, one per half-byte
    uint8_t byField4;                              //
    uint8_t byField5;                              //
    uint8_t byField6;                              //
    uint8_t byField7;                              //
    char szName[64];                               // ends in a NUL inside the field
    char szDescription[256];                       // ends in a NUL inside the field
    int32_t nPrice;                                //
    int16_t sDiscount;                             // above 0: the full price is shown after an arrow
    int16_t sField334;                             //
    int16_t sContentFirst[kPremiumContentCount];   // first values of the content pairs
    int16_t sContentSecond[kPremiumContentCount];  // second values
    int32_t nField368;                             //
    uint8_t byField372;                            //
    uint8_t Unnamed373[3];                         // always 0
};
static_assert(sizeof(PremiumItemRecord) == 376);
static_assert(offsetof(PremiumItemRecord, byField2) == 2);
static_assert(offsetof(PremiumItemRecord, byFlags) == 3);
static_assert(offsetof(PremiumItemRecord, byField7) == 7);
static_assert(offsetof(PremiumItemRecord, szName) == 8);
static_assert(offsetof(PremiumItemRecord, szDescription) == 72);
static_assert(offsetof(PremiumItemRecord, nPrice) == 328);
static_assert(offsetof(PremiumItemRecord, sDiscount) == 332);
static_assert(offsetof(PremiumItemRecord, sField334) == 334);
static_assert(offsetof(PremiumItemRecord, sContentFirst) == 336);
static_assert(offsetof(PremiumItemRecord, sContentSecond) == 352);
static_assert(offsetof(PremiumItemRecord, nField368) == 368);
static_assert(offsetof(PremiumItemRecord, byField372) == 372);

extern PremiumItemRecord g_PremiumItem[kPremiumItemCount];

namespace game_tables {

// The record of a shop entry, null outside 1..5999.
const PremiumItemRecord* FindPremiumItem(int entry);
// An entry is filled when its first content value is not 0.
inline bool PremiumItemFilled(const PremiumItemRecord& item) {
    return item.sContentFirst[0] != 0;
}

}  // namespace game_tables
