// The quest definition record; quest number n is record n of the quest table.
#pragma once

#include <cstdint>

inline constexpr int kQuestRecordCount = 7168;

// 2696 bytes; fields are named by the quest rules that read them.
struct QuestRecord {
    uint8_t Data[2696];
};
static_assert(sizeof(QuestRecord) == 2696);

// The quest table, allocated (and cleared) by its reader; null until it has run.
extern QuestRecord* g_pQuestTable;
