// The record tables guarded by the record checksum (items, skills, premium goods, item sets), the
// item-effect table and the quest table. Storage: item_record.h, skill_record.h, premium_record.h,
// set_item_record.h, quest_record.h.
#pragma once

#include <cstdint>

inline constexpr int64_t kItemListFileLength = 12 + 26000 * 464 + 4;

int BASE_LoadItemEffect();
// "ItemList%d.bin" of the edition: exactly 12,064,016 bytes, else "ItemList is Size Error".
int BASE_ReadItemList();
int BASE_ReadSkillData();
int BASE_LoadPI();
// A failed checksum shows "SetItem is crashed"; the caller goes on with the table as read.
int BASE_ReadSetItem();
// Allocates a fresh, cleared quest table (replacing an earlier one) and reads it.
int BASE_LoadQuest();
