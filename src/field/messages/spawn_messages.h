// The messages that bring characters, monsters, NPCs and Prans into view and take them away: the
// 508-byte spawn record (also kept in the mesh store's spawn-record cache and re-played from it),
// its 84-byte short form, the removal, and four small messages that change one value of a
// character in view. The handlers are in spawn_messages.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/message_types.h"
#include "base/msg_header.h"

#pragma pack(push, 1)
// One character as the server describes it. The header's sender id is the character's id.
struct MSG_SpawnObject {
    MSG_Header Header;
    char szName[16];  // monsters and NPCs: the decimal mob number; 14 characters count
    int16_t sEquip[10];
    uint8_t byRefine[5];  // slot 2k in the low nibble, 2k + 1 in the high nibble
    uint8_t Unused53[3];
    float fX;
    float fZ;
    int16_t sFacing;  // degrees
    uint16_t wValue66;
    int32_t nMaxHP;
    int32_t nMaxMP;
    int32_t nHP;  // 0 or less: dead
    int32_t nMP;
    int8_t cValue84;
    int8_t cSpeed;
    uint8_t byAppearFlags;  // bit 0 appear effect, bit 1 Pran birth; exactly 1 revives a lying one
    uint8_t byShape[3];
    int16_t sNpcCode;
    int8_t cStance;
    int8_t cRelation;
    int16_t sSetItem;  // replaces body slot 2 in the set matching
    uint8_t BuffBlock1[120];
    uint8_t BuffBlock2[240];
    char szGuildName[32];   // 30 characters count
    uint16_t wNationTitle;  // bits 12-15 signed nation, bits 0-11 title index
    uint16_t wValue490;
    uint8_t byLevel;
    uint8_t byKind;
    int16_t sAura;          // players and Prans: the weapon aura effect; others: low byte the aura level
    uint8_t bySecondFlags;  // bit 1 shows the object at once
    int8_t cMotion;
    uint8_t byCellKind;  // 1..63, else none
    int8_t cBandCount;
    uint8_t byTint;  // Prans only
    uint8_t byValue501;
    uint8_t byVehicleKey;
    uint8_t Unused503;
    uint8_t byTitleText[2];
    int16_t sFaction;  // 0 none, 1..1000 side 1, 1001..2000 side 2
};

// The short form: no guild, buffs, refine levels, title texts or vehicle; the name is a number.
struct MSG_SpawnObjectShort {
    MSG_Header Header;
    int16_t sEquip[8];
    float fX;
    float fZ;
    uint16_t wFacing;
    uint16_t wValue66;
    int32_t nMaxHP;
    int32_t nMaxMP;
    int32_t nHP;
    int32_t nMP;
    uint8_t byValue84;
    uint8_t bySpeed;
    uint8_t byLevel;
    uint8_t byKind;
    uint8_t Unused60[2];
    uint16_t wNpcCode;
    uint8_t byStance;
    uint8_t byRelation;
    uint8_t bySecondFlags;
    uint8_t byMotion;
    uint8_t byAppearFlags;
    uint8_t byShape[3];
    uint8_t byCellKind;
    uint8_t Unused73;
    uint8_t byValue501;
    int8_t cNation;
    int16_t sNameNumber;
    uint16_t wFaction;
    uint16_t wValue490;
    uint8_t Unused82[2];
};

struct MSG_RemoveObject {
    MSG_Header Header;
    uint16_t wId;
    uint8_t Unused14[2];
    int32_t nKind;  // 0 now, 1/2/3 fades of 3000/10000/1000 ms, 5 the cut-scene step time
};

struct MSG_ObjectStateByte {
    MSG_Header Header;
    uint32_t dwId;
    uint32_t dwRelation;
};

struct MSG_ObjectValues {
    MSG_Header Header;
    uint16_t wId;
    uint16_t wValue;
    uint8_t byAttackFlags;
};

struct MSG_ObjectTitle {
    MSG_Header Header;
    uint32_t dwId;
    uint32_t dwBandCount;
};

struct MSG_SpecialObjectGone {
    MSG_Header Header;
    uint16_t wVehicleKey;
    uint8_t Unused14[2];
};

// The party-target-mark message the scene keeps and sends.
struct MSG_PartyTargetMarks {
    MSG_Header Header;
    int32_t nId;
    uint8_t byMarkKind[8];
    int16_t sMarkedId[8];
};
#pragma pack(pop)

static_assert(sizeof(MSG_SpawnObject) == 508);
static_assert(offsetof(MSG_SpawnObject, szName) == 12);
static_assert(offsetof(MSG_SpawnObject, sEquip) == 28);
static_assert(offsetof(MSG_SpawnObject, byRefine) == 48);
static_assert(offsetof(MSG_SpawnObject, fX) == 56);
static_assert(offsetof(MSG_SpawnObject, sFacing) == 64);
static_assert(offsetof(MSG_SpawnObject, nMaxHP) == 68);
static_assert(offsetof(MSG_SpawnObject, nHP) == 76);
static_assert(offsetof(MSG_SpawnObject, cValue84) == 84);
static_assert(offsetof(MSG_SpawnObject, byAppearFlags) == 86);
static_assert(offsetof(MSG_SpawnObject, byShape) == 87);
static_assert(offsetof(MSG_SpawnObject, sNpcCode) == 90);
static_assert(offsetof(MSG_SpawnObject, cStance) == 92);
static_assert(offsetof(MSG_SpawnObject, sSetItem) == 94);
static_assert(offsetof(MSG_SpawnObject, BuffBlock1) == 96);
static_assert(offsetof(MSG_SpawnObject, BuffBlock2) == 216);
static_assert(offsetof(MSG_SpawnObject, szGuildName) == 456);
static_assert(offsetof(MSG_SpawnObject, wNationTitle) == 488);
static_assert(offsetof(MSG_SpawnObject, byLevel) == 492);
static_assert(offsetof(MSG_SpawnObject, sAura) == 494);
static_assert(offsetof(MSG_SpawnObject, bySecondFlags) == 496);
static_assert(offsetof(MSG_SpawnObject, byCellKind) == 498);
static_assert(offsetof(MSG_SpawnObject, byTint) == 500);
static_assert(offsetof(MSG_SpawnObject, byVehicleKey) == 502);
static_assert(offsetof(MSG_SpawnObject, byTitleText) == 504);
static_assert(offsetof(MSG_SpawnObject, sFaction) == 506);

static_assert(sizeof(MSG_SpawnObjectShort) == 84);
static_assert(offsetof(MSG_SpawnObjectShort, sEquip) == 12);
static_assert(offsetof(MSG_SpawnObjectShort, fX) == 28);
static_assert(offsetof(MSG_SpawnObjectShort, wFacing) == 36);
static_assert(offsetof(MSG_SpawnObjectShort, nMaxHP) == 40);
static_assert(offsetof(MSG_SpawnObjectShort, byValue84) == 56);
static_assert(offsetof(MSG_SpawnObjectShort, byLevel) == 58);
static_assert(offsetof(MSG_SpawnObjectShort, wNpcCode) == 62);
static_assert(offsetof(MSG_SpawnObjectShort, byStance) == 64);
static_assert(offsetof(MSG_SpawnObjectShort, bySecondFlags) == 66);
static_assert(offsetof(MSG_SpawnObjectShort, byAppearFlags) == 68);
static_assert(offsetof(MSG_SpawnObjectShort, byShape) == 69);
static_assert(offsetof(MSG_SpawnObjectShort, byCellKind) == 72);
static_assert(offsetof(MSG_SpawnObjectShort, byValue501) == 74);
static_assert(offsetof(MSG_SpawnObjectShort, cNation) == 75);
static_assert(offsetof(MSG_SpawnObjectShort, sNameNumber) == 76);
static_assert(offsetof(MSG_SpawnObjectShort, wFaction) == 78);
static_assert(offsetof(MSG_SpawnObjectShort, wValue490) == 80);

static_assert(sizeof(MSG_RemoveObject) == 20);
static_assert(offsetof(MSG_RemoveObject, nKind) == 16);
static_assert(sizeof(MSG_ObjectStateByte) == 20);
static_assert(sizeof(MSG_ObjectValues) == 17);
static_assert(offsetof(MSG_ObjectValues, byAttackFlags) == 16);
static_assert(sizeof(MSG_ObjectTitle) == 20);
static_assert(sizeof(MSG_SpecialObjectGone) == 16);
static_assert(sizeof(MSG_PartyTargetMarks) == 40);
static_assert(offsetof(MSG_PartyTargetMarks, byMarkKind) == 16);
static_assert(offsetof(MSG_PartyTargetMarks, sMarkedId) == 24);

// The full record a short form stands for: zeroed, size 508 and type 0x3049.
void ExpandShortSpawn(const MSG_SpawnObjectShort& shortForm, MSG_SpawnObject* pOut);
// The nation (signed top four bits) and the title index (low twelve bits) of offset 488.
int SpawnNation(const MSG_SpawnObject& record);
int SpawnTitleIndex(const MSG_SpawnObject& record);
// The refine nibble of a body slot (0..9).
int SpawnRefine(const MSG_SpawnObject& record, int nSlot);

// A fixed place with a value: the twenty arena points where a monster revived during the timed map
// event stands still, and the two lists of seven positions whose item-221 objects take the auras
// 91 + index. No table of the client fills them yet; they hold no entries until one does.
struct FixedPoint {
    int32_t x;
    int32_t z;
    int32_t value;
};
inline constexpr size_t kArenaPointLimit = 20;
inline constexpr size_t kAuraPositionLimit = 7;
extern std::vector<FixedPoint> g_ArenaPoints;
extern std::vector<FixedPoint> g_AuraPositions[2];

// The hourly reminder's due time aimed again as on entering the world: a time passed less than an
// hour ago moves on by the hour, one more than an hour ahead becomes now; any other stays.
uint32_t ReaimedHourlyReminder(uint32_t dwDue, uint32_t dwNow);
