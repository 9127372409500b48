// The item-use requests every sender builds here: the use of a bag item (0x301D, MSG_UseItem in
// base/shared_requests.h) in its three modes, and the use of a skill item (0x201B).
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "base/shared_requests.h"

// The use modes: the bag item at the slot; a repair item applied to a target (an equipment slot
// 0..15, or 16 + a bag slot); an entry 0..23 of the stored-item list.
inline constexpr int32_t kUseFromBag = 1;
inline constexpr int32_t kUseRepairItem = 9;
inline constexpr int32_t kUseFromPackages = 10;
// The repair target of bag slot s is kRepairTargetBag + s.
inline constexpr int32_t kRepairTargetBag = 16;

#pragma pack(push, 1)
struct MSG_UseSkillItem {
    MSG_Header Header;
    int32_t nBagSlot;
};
#pragma pack(pop)

static_assert(sizeof(MSG_UseSkillItem) == 16);
static_assert(offsetof(MSG_UseSkillItem, nBagSlot) == 12);

// Build and send one request with the own id as sender.
void SendUseItem(int32_t nMode, int32_t nSlot, int32_t nValue);
void SendUseSkillItem(int32_t nBagSlot);
