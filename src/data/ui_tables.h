// The smaller interface tables whose fields are fixed by the windows that read them; the readers
// only know their sizes.
#pragma once

#include <cstdint>

// UI\MM.bin: listed by the scenes when message 4231 names a record.
struct MMRecord {
    int16_t sValue;
    uint8_t Unnamed2[2];
    int32_t nValue;
    char szText[2][256];
};
static_assert(sizeof(MMRecord) == 520);

inline constexpr int kSaleTypeCount = 17;

extern uint8_t g_DiceStage[54];
extern uint8_t g_BK[96];
extern uint8_t g_BKT[512];
extern uint8_t g_EGBSchedule[476];
extern uint8_t g_ARTHead[20];
extern uint8_t g_ART[2000];
// Six bytes of 7 until UI\CCEG.bin replaces them (the selection scene's slot positions).
extern uint8_t g_CCEG[6];
extern uint8_t g_ETSSCMsg[384];
extern uint8_t g_ETSMsg[1800];
extern uint8_t g_ETSSetting[1280];
extern uint8_t g_ETSStage2Obj[700];
extern uint8_t g_EAMsg[1040];
extern uint8_t g_GCDesc[8100];
extern uint8_t g_ConvertCoreDesc[5160];
extern uint8_t g_OverCoreDesc[8700];
extern uint8_t g_EventTradeDesc[680];
extern uint8_t g_PuzzleShopMenu[6664];
extern uint8_t g_PuzzleCoupon[2400];
extern uint8_t g_PuzzleShop[6400];
extern uint8_t g_EMD[12800];
extern MMRecord g_MM[1024];
// 64 grids of 16 x 16 zone values.
extern int16_t g_GM[64][16][16];
// Guild level tables: four blocks of ten 32-bit values, then two blocks of 80 bytes.
extern int32_t g_GuildTable[4][10];
extern uint8_t g_GuildTableWide[2][80];
// UI/SaleType.bin: sale-type names, and per sale type 24 rows of 33 values (first 0: empty row).
extern char g_szSaleTypeName[kSaleTypeCount][64];
extern int16_t g_SaleType[kSaleTypeCount][24][33];
