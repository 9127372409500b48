// The auto-hunting settings of one character: the record the auto-hunting window edits, which is
// also the whole content of its 180-byte file "UI\AHI-001<account><slot>.bin".
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kHuntPotionSlots = 3;
inline constexpr int kHuntExcludedNames = 50;
inline constexpr int kHuntSkillSlots = 10;
inline constexpr int kHuntItemSlots = 5;

// Flag bits.
inline constexpr uint8_t kHuntNoAttack = 1;
inline constexpr uint8_t kHuntAutoRepair = 2;

struct AutoHuntSettings {
    uint8_t byHpThreshold;  // percent 0..99; 0 uses no health potions
    uint8_t byMpThreshold;
    uint8_t byTargetMode;                  // 0..3
    uint8_t byHalfSize;                    // half the side of the hunting square, 10..30
    int16_t sHpPotions[kHuntPotionSlots];  // item ids, -1 empty
    int16_t sMpPotions[kHuntPotionSlots];
    int16_t sExcludedNames[kHuntExcludedNames];  // monster-name indices, -1 empty
    int16_t sSkills[kHuntSkillSlots];            // skill ids, -1 empty
    int16_t sSkillIntervals[kHuntSkillSlots];    // seconds
    int16_t sItems[kHuntItemSlots];              // item ids, -1 empty
    int16_t sItemIntervals[kHuntItemSlots];      // seconds
    int16_t sStopItem;                           // used when hunting ends; -1 none
    uint8_t byFlags;                             // kHuntNoAttack, kHuntAutoRepair
    uint8_t byUnused;
};
static_assert(sizeof(AutoHuntSettings) == 180);
static_assert(offsetof(AutoHuntSettings, sHpPotions) == 4);
static_assert(offsetof(AutoHuntSettings, sMpPotions) == 10);
static_assert(offsetof(AutoHuntSettings, sExcludedNames) == 16);
static_assert(offsetof(AutoHuntSettings, sSkills) == 116);
static_assert(offsetof(AutoHuntSettings, sSkillIntervals) == 136);
static_assert(offsetof(AutoHuntSettings, sItems) == 156);
static_assert(offsetof(AutoHuntSettings, sItemIntervals) == 166);
static_assert(offsetof(AutoHuntSettings, sStopItem) == 176);
static_assert(offsetof(AutoHuntSettings, byFlags) == 178);

// Every id empty (-1), everything else 0.
void ClearAutoHuntSettings(AutoHuntSettings* pSettings);

// "UI\AHI%04d%010d%02d.bin" of the account and the character slot; the first field is a 16-bit
// value that stays -1, so every name starts "UI\AHI-001". At least 32 bytes.
void AutoHuntSettingsFileName(char* szOut, size_t nSize, int nAccount, int nSlot);

// Reads the whole file into the record and checks what it names: a name index outside 1..4095
// or naming an empty monster name, a skill outside 1..11999 and an item outside 1..25999 become
// -1. False (the record left as it was) when the file is missing or shorter than the record.
bool ReadAutoHuntSettingsFile(const char* szPath, AutoHuntSettings* pSettings);
// The same checks on a record already read.
void CheckAutoHuntSettings(AutoHuntSettings* pSettings);
// Writes the 180 bytes; false when the file could not be written whole.
bool WriteAutoHuntSettingsFile(const char* szPath, const AutoHuntSettings& settings);
