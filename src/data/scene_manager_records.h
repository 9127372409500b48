// Records the scene manager keeps for the in-game windows and the controls that show them: the
// cool-down display and the sizes of the block list and the tracked-quest block.
#pragma once

#include <cstdint>

// What the icon grids show of the cool-downs each frame: a shade fraction and a remaining-time text
// per cool-down group (entries 39, 40 and 41 serve the potions), the Pran's ten skills, the two
// mount hot keys and the Pran quick bar's skill bytes. The combat code writes it.
inline constexpr int kCooldownGroupCount = 43;
inline constexpr int kPranCooldownCount = 10;
inline constexpr int kMountCooldownCount = 2;
inline constexpr int kPranQuickBarSlots = 3;
struct CooldownShadeEntry {
    float fFraction;
    char szText[16];
};
struct SkillCooldownDisplay {
    CooldownShadeEntry Groups[kCooldownGroupCount];
    float fPranFractions[kPranCooldownCount];
    CooldownShadeEntry Mount[kMountCooldownCount];
    uint8_t byPranQuickBar[kPranQuickBarSlots];
};

// The block list's name slots (16 bytes, not always terminated) and the tracked-quest block of the
// playing character (33 quest numbers of 32 bits), as the scene manager keeps them.
inline constexpr int kNameSlotCount = 64;
inline constexpr int kNameSlotLength = 16;
inline constexpr int kTrackedQuestBytes = 132;
