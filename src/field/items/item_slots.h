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

class JFieldSceneAB;
// Sends the move from source to dest unless the scene's slot check finds it pointless or refused;
// true when it went out.
bool SendItemMove(JFieldSceneAB& s, ItemSlotRef dest, ItemSlotRef source);
