// The entries of the trading lists as their list messages give them: an auction entry (the auction
// list and the own registrations) and a personal-shop entry (the shop page of 40 entries), each
// holding the offered item; and a relic slot of the relic window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/item_instance.h"

inline constexpr int kSaleEntryCount = 40;

struct AuctionEntry {
    int32_t nField0;
    int32_t nEndTime;  // seconds of the wall clock
    int64_t llPrice;
    ItemInstance Item;
    uint8_t Unnamed36[4];
};
static_assert(sizeof(AuctionEntry) == 40);
static_assert(offsetof(AuctionEntry, nEndTime) == 4);
static_assert(offsetof(AuctionEntry, llPrice) == 8);
static_assert(offsetof(AuctionEntry, Item) == 16);
static_assert(offsetof(AuctionEntry, Item) + offsetof(ItemInstance, wCount) == 32);

struct SaleEntry {
    int32_t nField0;
    int32_t nEndTime;  // not shown
    int32_t nPrice;
    char szSeller[16];
    char szText[12];
    ItemInstance Item;  // item id below 1: an empty entry
    uint8_t Unnamed60[4];
};
static_assert(sizeof(SaleEntry) == 64);
static_assert(offsetof(SaleEntry, nPrice) == 8);
static_assert(offsetof(SaleEntry, szSeller) == 12);
static_assert(offsetof(SaleEntry, szText) == 28);
static_assert(offsetof(SaleEntry, Item) == 40);
static_assert(offsetof(SaleEntry, Item) + offsetof(ItemInstance, wCount) == 56);

// One relic of the relic window.
struct RelicSlotEntry {
    int16_t sItemId;
    uint8_t bHasRelic;  // 0: the slot shows the default relic and no gauges
    uint8_t bActive;
    int32_t nStoredValue;
};
static_assert(sizeof(RelicSlotEntry) == 8);
static_assert(offsetof(RelicSlotEntry, bHasRelic) == 2);
static_assert(offsetof(RelicSlotEntry, bActive) == 3);
static_assert(offsetof(RelicSlotEntry, nStoredValue) == 4);

// The pending trade message 0x3017 the trade code keeps: the offer (bytes 12-211), two int32 slot
// fields at 212 and 216 and an int16 at 220 (-1 empty), the 64-bit money at 224, an int16 at 234.
inline constexpr int kPendingTradeSize = 240;
extern uint8_t g_PendingTrade[kPendingTradeSize];
