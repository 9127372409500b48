// The tables that the scene manager (`ObjectManager`) keeps, and their readers. The scene manager
// derives from ObjectManagerTables, so the readers are its own members (`ObjectManager::LoadCG` ...)
// and the tables its own fields; kept apart, they can be read and checked without scenes, loader
// threads or a window.
#pragma once

#include <cstdint>

// One symbolic control name and its id (the control-name table of the layout files).
struct LayoutResourceEntry {
    char szName[48];
    int32_t nId;
};
static_assert(sizeof(LayoutResourceEntry) == 52);
inline constexpr int kLayoutResourceCount = 8000;

// Effects attached to map objects by type id; a record with type id 0 ends the table.
struct ObjEffectRecord {
    int32_t nObjectType;
    int32_t nEffect;
    int32_t nVariant;
};
static_assert(sizeof(ObjEffectRecord) == 12);
inline constexpr int kObjEffectCount = 1024;

struct EmotionRecord {
    int32_t nMotion;
    char szKeyword[320];
};
static_assert(sizeof(EmotionRecord) == 324);
inline constexpr int kEmotionCount = 11;

// One cut-scene sequence: five steps of 36 bytes and a 4-byte tail.
struct EventSequenceRecord {
    uint8_t Step[5][36];
    int16_t sSound;
    uint8_t Unnamed182[2];
};
static_assert(sizeof(EventSequenceRecord) == 184);
inline constexpr int kEventSequenceCount = 10;

class ObjectManagerTables {
public:
    // Each of these clears its table first, so a missing file leaves it zero; none reports a result.
    void LoadCG();                // "UI\CG.bin"
    void LoadScrambleTowerPos();  // "UI\ScrambleTowerPos.bin"
    void LoadRC();                // "UI\RC.bin", the `LayoutResourceTable`
    void LoadObjEffect();         // "Effect\ObjEffect.bin"
    void LoadEmotion();           // "UI\emotion.bin"
    // "UI\EventOrder.bin", read after the login scene is entered: 1 when it opened; otherwise the
    // table stays zero and "Error InitEventOrder" goes to the trace.
    int InitEventOrder();

    uint8_t m_CG[56] = {};
    uint8_t m_ScrambleTowerPos[56] = {};
    LayoutResourceEntry m_LayoutResource[kLayoutResourceCount] = {};
    ObjEffectRecord m_ObjEffect[kObjEffectCount] = {};
    EmotionRecord m_Emotion[kEmotionCount] = {};
    EventSequenceRecord m_EventOrder[kEventSequenceCount] = {};
};
