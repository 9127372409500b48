// The own character's record and the own Pran's record, as the game server sends them and as the
// rules, windows and handlers read them in place. Bytes the client only stores are kept as
// received ("Reserved"); values whose meaning the client does not need are named by offset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "data/item_instance.h"

inline constexpr int kBuffListLength = 20;
inline constexpr int kEquipSlotCount = 16;
inline constexpr int kBagSlotCount = 80;  // four pages of 20
inline constexpr int kBagPageCount = 4;
inline constexpr int kBagPageSize = 20;
inline constexpr int kTitleListLength = 11;

inline constexpr int kEquipSlotWeapon = 6;
inline constexpr int kEquipSlotPran = 10;

// Values of the in-game attribute message (offsets 140..163 of the record); one of them is a
// 32-bit value at an offset that is not a multiple of four, hence the packing.
#pragma pack(push, 1)
struct CharacterStatValues {
    int16_t sValue140;
    int16_t sValue142;
    int16_t sValue144;
    int16_t sValue146;
    int32_t nValue148;
    int16_t sValue152;
    int32_t nValue154;
    int16_t sValue158;
    int32_t nValue160;
};
#pragma pack(pop)
static_assert(sizeof(CharacterStatValues) == 24);

struct CharacterRecord {
    int32_t nCharacterNumber;  // compared with the numbers of guild member records
    char szName[16];
    int8_t cNation;  // 0 = none
    int8_t cClass;   // family = code / 10 (0..5), tier = code % 10
    int16_t sFreeStatPoints;
    int16_t sStat[5];  // the five attributes; the derived values read [3] and [4]
    uint8_t Reserved34[6];
    int32_t nMaxHP;
    int32_t nHP;
    int32_t nMaxMP;
    int32_t nMP;
    uint8_t Reserved56[4];
    int32_t nPoint1;  // first point balance (shop prices in points)
    int32_t nPoint2;
    uint8_t Reserved68[4];
    int16_t sBandCount;  // its band (BASE_GetBand) above 0 bars most item use
    int16_t sSkillPoints;
    int32_t nOption;  // copied to a global on entering the world
    uint8_t Reserved80[60];
    CharacterStatValues Stat;
    uint8_t Reserved164[4];
    int64_t llExp;
    int16_t sLevel;    // counted from 0
    int16_t sGuildId;  // 0 = none
    uint8_t Reserved180[32];
    int16_t sBuff1[kBuffListLength];  // skill ids, 0 = empty
    uint32_t dwBuff1End[kBuffListLength];
    ItemInstance Equip[kEquipSlotCount];
    uint8_t Reserved652[4];
    ItemInstance Bag[kBagSlotCount];
    // Page n of the bag is usable while BagPage[n].wItemId is not 0.
    ItemInstance BagPage[kBagPageCount];
    int64_t llMoney;
    uint8_t Reserved2344[576];
    int16_t sSavedX;
    int16_t sSavedZ;
    uint8_t Reserved2924[16];
    int16_t sEnterValue[2];  // read when the world scene starts
    uint8_t Reserved2944[4];
    int32_t nSkillCheck[20];  // written by one in-game message, read by the skill checks
    uint8_t Reserved3028[204];
    uint8_t QuickItemValues[40];
    int16_t sBuff2[kBuffListLength];
    uint32_t dwBuff2End[kBuffListLength];
    int16_t sBuff3[kBuffListLength];
    uint32_t dwBuff3End[kBuffListLength];
    uint8_t Reserved3512[220];
    // Bit b (bit b % 8 of byte b / 8) is skill id family * 960 + b.
    uint8_t LearnedSkillBits[120];
    uint8_t SkillPreset[6][16];
    uint16_t wSkillWindowValue;
    uint8_t Reserved3950[2];
    uint8_t TitleBits[128];  // four bits per title id
    uint8_t byActiveTitle;   // 0 = none
    uint8_t Reserved4081[3];
    uint8_t InGameValues[396];  // written by the in-game layer, read by the tooltips
    uint8_t Reserved4480[20];
    int32_t nAutoHuntValue[2];
    uint8_t Reserved4508[40];
    int32_t nTimeLimit[2];  // seconds
    uint8_t Reserved4556[20];
    int32_t nCurrentValue[2];
    int16_t sTitleListValue;  // the title-list length follows from it
    uint8_t Reserved4586[10];
    uint8_t byTitleList[kTitleListLength];  // title ids, 0 = empty
    uint8_t Reserved4607[9];
};
static_assert(sizeof(CharacterRecord) == 4616);
static_assert(offsetof(CharacterRecord, szName) == 4);
static_assert(offsetof(CharacterRecord, cNation) == 20);
static_assert(offsetof(CharacterRecord, cClass) == 21);
static_assert(offsetof(CharacterRecord, sFreeStatPoints) == 22);
static_assert(offsetof(CharacterRecord, sStat) == 24);
static_assert(offsetof(CharacterRecord, nMaxHP) == 40);
static_assert(offsetof(CharacterRecord, nHP) == 44);
static_assert(offsetof(CharacterRecord, nMaxMP) == 48);
static_assert(offsetof(CharacterRecord, nMP) == 52);
static_assert(offsetof(CharacterRecord, nPoint1) == 60);
static_assert(offsetof(CharacterRecord, nPoint2) == 64);
static_assert(offsetof(CharacterRecord, sBandCount) == 72);
static_assert(offsetof(CharacterRecord, sSkillPoints) == 74);
static_assert(offsetof(CharacterRecord, nOption) == 76);
static_assert(offsetof(CharacterRecord, Stat) == 140);
static_assert(offsetof(CharacterRecord, Stat) + offsetof(CharacterStatValues, nValue154) == 154);
static_assert(offsetof(CharacterRecord, Stat) + offsetof(CharacterStatValues, sValue158) == 158);
static_assert(offsetof(CharacterRecord, Stat) + offsetof(CharacterStatValues, nValue160) == 160);
static_assert(offsetof(CharacterRecord, llExp) == 168);
static_assert(offsetof(CharacterRecord, sLevel) == 176);
static_assert(offsetof(CharacterRecord, sGuildId) == 178);
static_assert(offsetof(CharacterRecord, sBuff1) == 212);
static_assert(offsetof(CharacterRecord, dwBuff1End) == 252);
static_assert(offsetof(CharacterRecord, Equip) == 332);
static_assert(offsetof(CharacterRecord, Bag) == 656);
static_assert(offsetof(CharacterRecord, BagPage) == 2256);
static_assert(offsetof(CharacterRecord, llMoney) == 2336);
static_assert(offsetof(CharacterRecord, sSavedX) == 2920);
static_assert(offsetof(CharacterRecord, sSavedZ) == 2922);
static_assert(offsetof(CharacterRecord, sEnterValue) == 2940);
static_assert(offsetof(CharacterRecord, nSkillCheck) == 2948);
static_assert(offsetof(CharacterRecord, QuickItemValues) == 3232);
static_assert(offsetof(CharacterRecord, sBuff2) == 3272);
static_assert(offsetof(CharacterRecord, dwBuff2End) == 3312);
static_assert(offsetof(CharacterRecord, sBuff3) == 3392);
static_assert(offsetof(CharacterRecord, dwBuff3End) == 3432);
static_assert(offsetof(CharacterRecord, LearnedSkillBits) == 3732);
static_assert(offsetof(CharacterRecord, SkillPreset) == 3852);
static_assert(offsetof(CharacterRecord, wSkillWindowValue) == 3948);
static_assert(offsetof(CharacterRecord, TitleBits) == 3952);
static_assert(offsetof(CharacterRecord, byActiveTitle) == 4080);
static_assert(offsetof(CharacterRecord, InGameValues) == 4084);
static_assert(offsetof(CharacterRecord, nAutoHuntValue) == 4500);
static_assert(offsetof(CharacterRecord, nTimeLimit) == 4548);
static_assert(offsetof(CharacterRecord, nCurrentValue) == 4576);
static_assert(offsetof(CharacterRecord, sTitleListValue) == 4584);
static_assert(offsetof(CharacterRecord, byTitleList) == 4596);

inline constexpr int kPranEquipSlotCount = 16;
inline constexpr int kPranBagSlotCount = 40;  // two pages of 20
inline constexpr int kPranBagPageCount = 2;

struct PranRecord {
    uint8_t Unnamed0[20];
    int8_t cClass;  // family = code / 10: 6, 7 or 8
    uint8_t Unnamed21[3];
    uint8_t byQuickBar[3];         // the Pran bar's chosen skill numbers, 0 empty
    uint8_t LearnedSkillBits[13];  // bits 0..99
    int32_t nMaxHP;
    int32_t nHP;
    int32_t nMaxMP;
    int32_t nMP;
    uint8_t Unnamed56[32];
    ItemInstance Equip[kPranEquipSlotCount];  // entries 1..5 are the five equipment slots
    ItemInstance Bag[kPranBagSlotCount];
    // Page n of the Pran's bag is usable while BagPage[n].wItemId is not 0.
    ItemInstance BagPage[kPranBagPageCount];
    uint8_t Unnamed1248[728];
    int32_t nSkillCooldown[10];  // remaining seconds of the Pran's ten skills
    uint8_t Unnamed2016[6];
    int8_t cInteraction;
    uint8_t Unnamed2023[5];
};
static_assert(sizeof(PranRecord) == 2028);
static_assert(offsetof(PranRecord, cClass) == 20);
static_assert(offsetof(PranRecord, byQuickBar) == 24);
static_assert(offsetof(PranRecord, LearnedSkillBits) == 27);
static_assert(offsetof(PranRecord, nMaxHP) == 40);
static_assert(offsetof(PranRecord, nMP) == 52);
static_assert(offsetof(PranRecord, Equip) == 88);
static_assert(offsetof(PranRecord, Bag) == 408);
static_assert(offsetof(PranRecord, BagPage) == 1208);
static_assert(offsetof(PranRecord, nSkillCooldown) == 1976);
static_assert(offsetof(PranRecord, cInteraction) == 2022);

// The scene manager's own records, for the code that has no other way to them; null until the
// scene manager exists. The rules themselves take the records they read as arguments.
extern CharacterRecord* g_pCharacterRecord;
extern PranRecord* g_pPranRecord;
