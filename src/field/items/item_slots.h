// Where an item lies: a container number and a slot index (the 32-bit reference, container in the
// low half), the containers by number, and the move request that carries two references.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"

enum ItemContainer : uint16_t {
    kItemEquipment = 0,
    kItemBag = 1,
    kItemStorage = 2,
    kItemGuildStorage = 3,
    kItemPranEquipment = 5,
    kItemPranBag = 6,
    // Only the exchange request names it: the five cells of the description window's grid.
    kItemDescriptionGrid = 7,
};

#pragma pack(push, 1)
struct ItemSlotRef {
    uint16_t wContainer;
    uint16_t wSlot;
};
#pragma pack(pop)
static_assert(sizeof(ItemSlotRef) == 4);

inline bool operator==(const ItemSlotRef& a, const ItemSlotRef& b) {
    return a.wContainer == b.wContainer && a.wSlot == b.wSlot;
}

#pragma pack(push, 1)
struct MSG_ItemMove {
    MSG_Header Header;
    ItemSlotRef Dest;
    ItemSlotRef Source;
};
#pragma pack(pop)
static_assert(sizeof(MSG_ItemMove) == 20);
static_assert(offsetof(MSG_ItemMove, Dest) == 12);
static_assert(offsetof(MSG_ItemMove, Source) == 16);

#pragma pack(push, 1)
// Two bag stacks of one item made one: the dragged stack goes onto the other.
struct MSG_MergeStacks {
    MSG_Header Header;
    int32_t nSourceSlot;
    int32_t nDestSlot;
};

// A move between the bag and the description window's five cells (container 7); the containers
// are bytes here, and the sender id is the own id or 0 as the grid sends it.
struct MSG_ExchangeMove {
    MSG_Header Header;
    uint8_t byDestContainer;
    uint8_t bySourceContainer;
    int16_t sZero;
    int16_t sDestSlot;
    int16_t sSourceSlot;
    uint8_t Unused20[4];
};
#pragma pack(pop)
static_assert(sizeof(MSG_MergeStacks) == 20);
static_assert(offsetof(MSG_MergeStacks, nSourceSlot) == 12);
static_assert(offsetof(MSG_MergeStacks, nDestSlot) == 16);
static_assert(sizeof(MSG_ExchangeMove) == 24);
static_assert(offsetof(MSG_ExchangeMove, byDestContainer) == 12);
static_assert(offsetof(MSG_ExchangeMove, bySourceContainer) == 13);
static_assert(offsetof(MSG_ExchangeMove, sZero) == 14);
static_assert(offsetof(MSG_ExchangeMove, sDestSlot) == 16);
static_assert(offsetof(MSG_ExchangeMove, sSourceSlot) == 18);

class JFieldSceneAB;
// Sends the move from source to dest unless the scene's slot check finds it pointless or refused;
// true when it went out.
bool SendItemMove(JFieldSceneAB& s, ItemSlotRef dest, ItemSlotRef source);
