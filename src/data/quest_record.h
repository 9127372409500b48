// The quest definition record; quest number n is record n of the quest table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/item_instance.h"

inline constexpr int kQuestRecordCount = 7168;

// One typed entry of a quest's six lists; kind 0 marks a free entry, and a list fills from the
// front.
struct QuestEntry {
    int32_t nKind;
    uint8_t Reserved4[4];
    int64_t llValue;
    int32_t nValue2;
    int32_t nValue3;
    // The item of the item kinds; a drop sets only the item id (in both id fields) and the count.
    ItemInstance Item;
    uint8_t Reserved44[4];
};
static_assert(sizeof(QuestEntry) == 48);
static_assert(offsetof(QuestEntry, llValue) == 8);
static_assert(offsetof(QuestEntry, nValue2) == 16);
static_assert(offsetof(QuestEntry, nValue3) == 20);
static_assert(offsetof(QuestEntry, Item) == 24);

inline constexpr int kQuestCaseCount = 5;
inline constexpr int kQuestClearCount = 5;
inline constexpr int kQuestRewardCount = 8;
inline constexpr int kQuestRecallCount = 5;
inline constexpr int kQuestTransCount = 3;
inline constexpr int kQuestDropCount = 4;

struct QuestRecord {
    uint16_t wQuestNumber;  // the record's own number; 0 marks an empty record
    int16_t sZone;
    int16_t sStartNpc;
    int16_t sStartNpcId;  // the character id of the start NPC
    int16_t sClearNpc;
    uint8_t Reserved10[2];
    int16_t sStartQuest;
    int16_t sNextQuest;
    char szTitle[64];
    // Dialogue record numbers; the first 40 lines of the accept dialogue describe the quest.
    int16_t sSpeechNormal;
    int16_t sSpeechConfirm;
    int16_t sSpeechReward;
    int16_t sSpeechAccept;
    int16_t sSpeechQuest;
    uint8_t Reserved90[1152];
    uint8_t byLog;
    uint8_t byLevel;
    int16_t sSound;
    uint8_t byImportant;
    uint8_t byStartNation;  // bit n: nation n may start the quest (bits 0..3)
    uint8_t byClearNation;  // bit n: nation n may clear it
    uint8_t byTitleIndex;
    uint8_t Reserved1250[6];
    QuestEntry Case[kQuestCaseCount];      // start conditions
    QuestEntry Clear[kQuestClearCount];    // clear conditions
    QuestEntry Reward[kQuestRewardCount];  // rewards
    QuestEntry Recall[kQuestRecallCount];  // things taken back
    QuestEntry Trans[kQuestTransCount];    // handed over on acceptance
    QuestEntry Drop[kQuestDropCount];      // item drops while the quest runs
};
static_assert(sizeof(QuestRecord) == 2696);
static_assert(offsetof(QuestRecord, sZone) == 2);
static_assert(offsetof(QuestRecord, sStartNpc) == 4);
static_assert(offsetof(QuestRecord, sStartNpcId) == 6);
static_assert(offsetof(QuestRecord, sClearNpc) == 8);
static_assert(offsetof(QuestRecord, sStartQuest) == 12);
static_assert(offsetof(QuestRecord, sNextQuest) == 14);
static_assert(offsetof(QuestRecord, szTitle) == 16);
static_assert(offsetof(QuestRecord, sSpeechNormal) == 80);
static_assert(offsetof(QuestRecord, sSpeechQuest) == 88);
static_assert(offsetof(QuestRecord, byLog) == 1242);
static_assert(offsetof(QuestRecord, byLevel) == 1243);
static_assert(offsetof(QuestRecord, sSound) == 1244);
static_assert(offsetof(QuestRecord, byImportant) == 1246);
static_assert(offsetof(QuestRecord, byStartNation) == 1247);
static_assert(offsetof(QuestRecord, byClearNation) == 1248);
static_assert(offsetof(QuestRecord, byTitleIndex) == 1249);
static_assert(offsetof(QuestRecord, Case) == 1256);
static_assert(offsetof(QuestRecord, Clear) == 1496);
static_assert(offsetof(QuestRecord, Reward) == 1736);
static_assert(offsetof(QuestRecord, Recall) == 2120);
static_assert(offsetof(QuestRecord, Trans) == 2360);
static_assert(offsetof(QuestRecord, Drop) == 2504);

// The quest table, allocated (and cleared) by its reader; null until it has run.
extern QuestRecord* g_pQuestTable;
