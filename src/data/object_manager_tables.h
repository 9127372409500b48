// The tables that the scene manager (`ObjectManager`) holds as members, and their readers. The
// scene manager embeds one ObjectManagerTables and reads it with the rows of its constructor.
#pragma once

#include <cstdint>

// One symbolic control name and its id (the control-name table of the layout files).
struct LayoutResourceEntry {
    char szName[48];
    int32_t nId;
};
static_assert(sizeof(LayoutResourceEntry) == 52);

// Effects attached to map objects by type id; a record with type id 0 ends the table.
struct ObjEffectRecord {
    int32_t nObjectType;
    int32_t nEffect;
    int32_t nVariant;
};
static_assert(sizeof(ObjEffectRecord) == 12);

struct EmotionRecord {
    int32_t nMotion;
    char szKeyword[320];
};
static_assert(sizeof(EmotionRecord) == 324);

// One cut-scene sequence: five steps of 36 bytes and a 4-byte tail.
struct EventSequenceRecord {
    uint8_t Step[5][36];
    int16_t sSound;
    uint8_t Unnamed182[2];
};
static_assert(sizeof(EventSequenceRecord) == 184);

struct ObjectManagerTables {
    uint8_t CG[56];
    uint8_t ScrambleTowerPos[56];
    LayoutResourceEntry LayoutResource[8000];
    ObjEffectRecord ObjEffect[1024];
    EmotionRecord Emotion[11];
    EventSequenceRecord EventOrder[10];
};

// Each reader clears its table first, so a missing file leaves it zero.
int LoadCG(ObjectManagerTables& tables);
int LoadScrambleTowerPos(ObjectManagerTables& tables);
int LoadRC(ObjectManagerTables& tables);
int LoadObjEffect(ObjectManagerTables& tables);
int LoadEmotion(ObjectManagerTables& tables);
// Read after the login scene is entered; a missing file writes "Error InitEventOrder" to the trace.
int InitEventOrder(ObjectManagerTables& tables);
