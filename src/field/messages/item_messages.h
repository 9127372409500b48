// What the server says about the items the player holds: one slot of a container, the whole
// storage, the money, the equipment's durability, a repair's result, the trade partner's offer and
// the end of a trade. The handlers are in item_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/item_instance.h"
// The buff cancel the client sends when the mount goes.

// The containers of the item-slot message.
inline constexpr uint8_t kItemContainerEquipment = 0;
inline constexpr uint8_t kItemContainerBag = 1;
inline constexpr uint8_t kItemContainerStorage = 2;
inline constexpr uint8_t kItemContainerGuildStorage = 3;
inline constexpr uint8_t kItemContainerPranEquipment = 5;
inline constexpr uint8_t kItemContainerPranBag = 6;
inline constexpr uint8_t kItemContainerDevir = 7;
inline constexpr uint8_t kItemContainerPremium = 10;
// Slots a container holds; 0 for a container that keeps nothing.
int ItemContainerSlots(int nContainer);

#pragma pack(push, 1)
struct MSG_ItemSlot {
    MSG_Header Header;
    uint8_t byNotice;  // 1: the item is announced as obtained
    uint8_t byContainer;
    int16_t sSlot;
    ItemInstance Item;  // item id 0: the slot is empty
};

// The storage money and all 100 storage items.
struct MSG_StorageList {
    MSG_Header Header;
    uint8_t Unused12[4];
    uint32_t dwMoney[2];  // low half first
    ItemInstance Items[100];
};

struct MSG_Money {
    MSG_Header Header;
    uint8_t Unused12[4];
    uint32_t dwMoney[2];
    uint32_t dwStorageMoney[2];
};

// The current durability of each equipment slot.
struct MSG_EquipDurability {
    MSG_Header Header;
    uint8_t byDurability[16];
};

struct MSG_RepairResult {
    MSG_Header Header;
    int32_t nMode;  // below 0 nothing repaired, 1 everything, else the list
    uint8_t bySlot[10];
    uint8_t byContainer[10];  // 0 equipment, 1 bag, other none
};

// The partner's offer: its items, its money and whether it locked the offer.
struct MSG_TradeContents {
    MSG_Header Header;
    ItemInstance Items[10];
    uint8_t Unused212[12];
    uint32_t dwMoney[2];
    uint8_t byLocked;
    uint8_t Unused233[7];
};
#pragma pack(pop)

static_assert(sizeof(MSG_ItemSlot) == 36);
static_assert(offsetof(MSG_ItemSlot, byNotice) == 12);
static_assert(offsetof(MSG_ItemSlot, byContainer) == 13);
static_assert(offsetof(MSG_ItemSlot, sSlot) == 14);
static_assert(offsetof(MSG_ItemSlot, Item) == 16);
static_assert(sizeof(MSG_StorageList) == 2024);
static_assert(offsetof(MSG_StorageList, dwMoney) == 16);
static_assert(offsetof(MSG_StorageList, Items) == 24);
static_assert(sizeof(MSG_Money) == 32);
static_assert(offsetof(MSG_Money, dwMoney) == 16);
static_assert(offsetof(MSG_Money, dwStorageMoney) == 24);
static_assert(sizeof(MSG_EquipDurability) == 28);
static_assert(offsetof(MSG_EquipDurability, byDurability) == 12);
static_assert(sizeof(MSG_RepairResult) == 36);
static_assert(offsetof(MSG_RepairResult, nMode) == 12);
static_assert(offsetof(MSG_RepairResult, bySlot) == 16);
static_assert(offsetof(MSG_RepairResult, byContainer) == 26);
static_assert(sizeof(MSG_TradeContents) == 240);
static_assert(offsetof(MSG_TradeContents, Items) == 12);
static_assert(offsetof(MSG_TradeContents, dwMoney) == 224);
static_assert(offsetof(MSG_TradeContents, byLocked) == 232);

// A 64-bit amount sent as two 32-bit halves, low half first.
int64_t JoinHalves(const uint32_t (&dwHalves)[2]);

// The warning a durability change gives, by the slot's base and its old and new values: 787 for a
// drop below a fifth of the base, 788 for a drop to 0, else 0.
int DurabilityNotice(int nBase, int nOld, int nNew);
