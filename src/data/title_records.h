// The title tables of UI/Title.bin: by title index 1 to 255 (0 stays empty) and level 0 to 3.
#pragma once

#include <cstdint>

struct TitleLevelRecord {
    uint8_t Data[56];
};
static_assert(sizeof(TitleLevelRecord) == 56);

extern TitleLevelRecord g_TitleLevel[256][4];
extern char g_szTitleLevelText[256][4][64];
extern char g_szTitleText[256][128];
