// The records the character information windows show: the own sheet, the own bag with its money,
// another player's sheet when it is inspected, and that player's Pran. The handlers are in
// character_sheet_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/message_types.h"
#include "base/msg_header.h"
#include "data/item_instance.h"

#pragma pack(push, 1)
// The own sheet: the equipment (kept for the tooltips) and the values the sheet shows.
struct MSG_CharacterInfo {
    MSG_Header Header;
    ItemInstance Equip[16];
    uint8_t Unused332[4];
    int64_t llExp;
    int32_t nValue344;
    int32_t nValue348;
    int16_t sLevelIndex;  // counted from 0
    int8_t cClass;
    uint8_t Unused355;
    int16_t sValues[15];
    uint8_t Unused386[2];
    uint8_t byValue388;
    uint8_t Unused389;
    uint8_t byValue390;
    uint8_t byValue391;
};

// The own bag as the sheet's bag window shows it: 80 slots, the four page items and the money.
struct MSG_CharacterBag {
    MSG_Header Header;
    ItemInstance Bag[84];
    uint8_t Unused1692[4];
    int64_t llMoney;
};

// Another player's sheet.
struct MSG_InspectCharacter {
    MSG_Header Header;
    char szName[16];
    char szSecondName[16];
    uint8_t Unused44[4];
    int8_t cClass;
    int8_t cEmblem;  // 0 none, else a name of the nation table
    uint8_t Stats[46];
    int64_t llExp;
    int16_t sBonus;
    int16_t sLevelIndex;
    ItemInstance Equip[16];
    char szPranName[16];
};

// The inspected player's Pran.
struct MSG_InspectedPran {
    MSG_Header Header;
    char szName[16];
    int8_t cValues28[3];
    uint8_t Unused31;
    int32_t nValues32[6];
    int16_t sValues56[2];
    ItemInstance Equip[8];
    int8_t cValues220[3];
    uint8_t Unused223;
};
#pragma pack(pop)

static_assert(sizeof(MSG_CharacterInfo) == 392);
static_assert(offsetof(MSG_CharacterInfo, Equip) == 12);
static_assert(offsetof(MSG_CharacterInfo, llExp) == 336);
static_assert(offsetof(MSG_CharacterInfo, nValue344) == 344);
static_assert(offsetof(MSG_CharacterInfo, sLevelIndex) == 352);
static_assert(offsetof(MSG_CharacterInfo, cClass) == 354);
static_assert(offsetof(MSG_CharacterInfo, sValues) == 356);
static_assert(offsetof(MSG_CharacterInfo, byValue388) == 388);
static_assert(offsetof(MSG_CharacterInfo, byValue391) == 391);
static_assert(sizeof(MSG_CharacterBag) == 1704);
static_assert(offsetof(MSG_CharacterBag, llMoney) == 1696);
static_assert(sizeof(MSG_InspectCharacter) == 444);
static_assert(offsetof(MSG_InspectCharacter, szSecondName) == 28);
static_assert(offsetof(MSG_InspectCharacter, cClass) == 48);
static_assert(offsetof(MSG_InspectCharacter, cEmblem) == 49);
static_assert(offsetof(MSG_InspectCharacter, llExp) == 96);
static_assert(offsetof(MSG_InspectCharacter, sBonus) == 104);
static_assert(offsetof(MSG_InspectCharacter, sLevelIndex) == 106);
static_assert(offsetof(MSG_InspectCharacter, Equip) == 108);
static_assert(offsetof(MSG_InspectCharacter, szPranName) == 428);
static_assert(sizeof(MSG_InspectedPran) == 224);
static_assert(offsetof(MSG_InspectedPran, cValues28) == 28);
static_assert(offsetof(MSG_InspectedPran, nValues32) == 32);
static_assert(offsetof(MSG_InspectedPran, sValues56) == 56);
static_assert(offsetof(MSG_InspectedPran, Equip) == 60);
static_assert(offsetof(MSG_InspectedPran, cValues220) == 220);

// The level index a sheet shows, held below the level cap; negative stays negative (nothing is
// shown then).
int SheetLevelIndex(int nLevelIndex);
// "experience/next threshold (percent%)" of a level index 0 .. cap - 1: the share of the way from
// the threshold of the level to the next one; equal thresholds divide by 1.
void FormatSheetExperience(char* szOut, size_t nSize, int64_t llExp, int nLevelIndex);
