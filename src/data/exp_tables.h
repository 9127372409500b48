// Experience and progression tables and the level cap.
#pragma once

#include <cstdint>

inline constexpr int kExpLevelCount = 101;

// Total experience at which level L begins.
extern int64_t g_ExpTable[kExpLevelCount];
// One value per level, carried with the experience table.
extern uint32_t g_ExpLevelValue[kExpLevelCount];
// Total experience at which the Pran's level n begins, and a 16-bit value per level.
extern uint32_t g_PranExpTable[kExpLevelCount];
extern int16_t g_PranExpValue[kExpLevelCount];

// The level cap: 70 at start, then the edition's, then a new-layout experience file's. Readers
// keep it within 1..100 so that entries cap - 1 and cap lie in the experience table.
extern int MaxLevel;
inline constexpr int kMinLevelCap = 1;
inline constexpr int kMaxLevelCap = 100;

// "UI\ExpList.bin": 1220 bytes is the new layout (with a level cap), any other length the old one.
int BASE_ReadExpList();
int BASE_LoadPranExpList();
int BASE_LoadStatusPoint();
int BASE_LoadStat();
// "Level.txt" (a tool; the client does not call it): a first line of 1 to 100 becomes the cap.
int BASE_LoadLevelCap();
