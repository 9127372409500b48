// Records of the refining tables.
#pragma once

#include <cstdint>

struct ReinforceRow {  // UI\ReinforceA01.bin and UI\ReinforceW01.bin
    uint8_t Data[40];
};
static_assert(sizeof(ReinforceRow) == 40);

struct Reinforce2Row {
    int32_t nFirst[16];
    int32_t nSecond[16];
};
static_assert(sizeof(Reinforce2Row) == 128);

struct Reinforce3Row {
    uint8_t Data[128];
};
static_assert(sizeof(Reinforce3Row) == 128);

struct StoneReinforceEntry {
    uint8_t Data[8];
};
static_assert(sizeof(StoneReinforceEntry) == 8);

struct StoneSynthesizeEntry {
    uint8_t Data[12];
};
static_assert(sizeof(StoneSynthesizeEntry) == 12);

// Armour rows, then weapon rows, stored one after the other.
extern ReinforceRow g_ReinforceAW[2][105];
extern Reinforce2Row g_Reinforce2[2880];
extern Reinforce3Row g_Reinforce3[451];
extern StoneReinforceEntry g_StoneReinforce[56];
extern StoneSynthesizeEntry g_StoneSynthesize[3];
