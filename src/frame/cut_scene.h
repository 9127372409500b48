// The cut-scene player of the scene manager: the step record of a sequence as the player reads
// it, and the key of a camera path file. ObjectManager's cut-scene operations live in
// cut_scene.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/object_manager_tables.h"

// One step of a sequence (36 bytes, little-endian).
struct EventStepRecord {
    int16_t sActorKey1;
    int16_t sActorKey2;
    int8_t cType;
    int8_t cMotion;
    // Dialogue, path number, target scale x 10 or ground x, by type.
    int16_t sValue;
    // Duration; ground z for a placing step; the dialogue of a path step.
    int32_t nDuration;
    int32_t nDialogueDelay;
    uint8_t byParty;
    uint8_t bySecondKeyFrame;
    uint8_t byEffectBits;
    uint8_t Unnamed19;
    uint32_t dwRaiseEventState;
    uint16_t wEffect[4];
    int16_t sSecondKey1;
    int16_t sSecondKey2;
};
static_assert(sizeof(EventStepRecord) == 36);
static_assert(offsetof(EventStepRecord, cType) == 4);
static_assert(offsetof(EventStepRecord, sValue) == 6);
static_assert(offsetof(EventStepRecord, nDuration) == 8);
static_assert(offsetof(EventStepRecord, nDialogueDelay) == 12);
static_assert(offsetof(EventStepRecord, byParty) == 16);
static_assert(offsetof(EventStepRecord, dwRaiseEventState) == 20);
static_assert(offsetof(EventStepRecord, wEffect) == 24);
static_assert(offsetof(EventStepRecord, sSecondKey1) == 32);
static_assert(offsetof(EventStepRecord, sSecondKey2) == 34);

// A camera path key: ground x and z, height, the two camera angles and the view value.
inline constexpr int kEventKeyFloats = 6;
inline constexpr int kEventStepCount = 5;
// The view value outside a camera path.
inline constexpr float kEventDefaultView = 0.28f;

// Reads a camera path file (16-bit key count, 8-bit flag, the keys). False, with nothing kept, for
// a file too short for its header, one that counts no key or more than a signed 16-bit count
// holds, or one holding fewer keys than it counts.
bool ParseEventPath(std::span<const uint8_t> bytes, std::vector<float>& keys, uint8_t& flag);
