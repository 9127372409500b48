// Tables whose size is given inside the file (UI\NQT.bin, UI\NM.bin, UI\MHelper.bin) and the
// animation-sound text AniSound2.txt. Counts are checked against the file before anything is
// allocated: a count that is negative, beyond its 16-bit copy, or larger than what the file holds
// refuses the file like a missing one.
#pragma once

#include <cstdint>

// UI\NQT.bin: item kinds that the world scene treats as restricted.
extern int32_t g_nNQTCount;
extern int16_t* g_pNQT;  // g_nNQTCount kinds; null when empty or unread

// UI\NM.bin: groups of text lines. Line i of group g is ppLines[i], nSize bytes and a final 0.
struct NMGroup {
    int16_t nLines;
    int16_t nSize;
    char** ppLines;
};
extern int16_t g_nNMGroupCount;
extern NMGroup* g_pNMGroups;  // g_nNMGroupCount groups; null when empty or unread

// AniSound2.txt: for each of 72 blocks and each of its 48 lines j, the three numbers a, b and c of
// the line stored as b[j], a[j] and c[j].
struct AniSoundBlock {
    int32_t nB[48];
    int32_t nA[48];
    int32_t nC[48];
};
static_assert(sizeof(AniSoundBlock) == 576);
inline constexpr int kAniSoundBlockCount = 72;
extern AniSoundBlock g_AniSound[kAniSoundBlockCount];

// UI\MHelper.bin: lists of 8-byte items (its reader is a tool the client does not call).
struct MHelperItem {
    uint8_t Data[8];
};
extern int32_t g_nMHelperCount;
extern MHelperItem** g_ppMHelper;
extern int32_t* g_pnMHelperLength;

int BASE_LoadNQT();
int BASE_LoadNM();
void BASE_LoadAniSound();
int BASE_LoadMHelper();

// Release what the counted readers allocated (at shut-down); the tables read as empty afterwards.
void BASE_FreeNQT();
void BASE_FreeNM();
void BASE_FreeMHelper();
