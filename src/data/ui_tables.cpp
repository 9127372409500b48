#include "data/ui_tables.h"

#include <cstring>
#include <string>

#include "base/log.h"
#include "data/table_file.h"
#include "data/table_readers.h"
#include "data/table_scramble.h"

using table_io::Clear;
using table_io::ReadTable;

uint8_t g_DiceStage[54];
uint8_t g_BK[96];
uint8_t g_BKT[512];
uint8_t g_EGBSchedule[476];
uint8_t g_ARTHead[20];
uint8_t g_ART[2000];
// These defaults matter when the file cannot be read, which is why BASE_LoadCCEG does not ask for
// the table to be cleared first.
uint8_t g_CCEG[6] = {7, 7, 7, 7, 7, 7};
uint8_t g_ETSSCMsg[384];
uint8_t g_ETSMsg[1800];
uint8_t g_ETSSetting[1280];
uint8_t g_ETSStage2Obj[700];
uint8_t g_EAMsg[1040];
uint8_t g_GCDesc[8100];
uint8_t g_ConvertCoreDesc[5160];
uint8_t g_OverCoreDesc[8700];
uint8_t g_EventTradeDesc[680];
uint8_t g_PuzzleShopMenu[6664];
uint8_t g_PuzzleCoupon[2400];
uint8_t g_PuzzleShop[6400];
uint8_t g_EMD[12800];
MMRecord g_MM[1024];
int16_t g_GM[64][16][16];
int32_t g_GuildTable[4][10];
uint8_t g_GuildTableWide[2][80];
char g_szSaleTypeName[kSaleTypeCount][64];
int16_t g_SaleType[kSaleTypeCount][24][33];

namespace {

// The interface tables whose failure traces "Can't read UI\<name>" with "Error".
template <typename T>
int ReadUiTable(const char* name, T& table, Clear clear) {
    // The table comes in as a reference to an array, so its size travels with its type and no
    // caller passes a byte count. The bare file name is kept apart from the folder so that the
    // trace can print it.
    if (ReadTable(std::string("UI\\") + name, table, clear)) return 1;
    DebugTrace("Can't read UI\\%s %s\r\n", name, "Error");
    return 0;
}

}  // namespace

// A failure shows only in the trace; the caller cannot tell.
void BASE_LoadDiceDun() {
    if (!ReadTable("UI\\dicestage.bin", g_DiceStage, Clear::kYes)) DebugTrace("BASE_LoadDiceDun Fail\r\n");
}

void BASE_LoadBK() {
    // Cleared here because the second read may be skipped; otherwise an earlier load's contents
    // would remain beside a missing first table.
    std::memset(g_BKT, 0, sizeof(g_BKT));
    // The second table is read only when the first one exists.
    if (ReadTable("UI\\BK.bin", g_BK, Clear::kYes)) ReadTable("UI\\BKT.bin", g_BKT, Clear::kYes);
}

int BASE_InitFBName() {
    if (ReadTable("UI\\EGBSchedule.bin", g_EGBSchedule, Clear::kYes)) return 1;
    DebugTrace("BASE_InitFBName Fail\r\n");
    return 0;
}

// One file fills two arrays in order: 20 bytes of head, then 2000 bytes, 2020 in all. Both are
// zeroed up front, so the read itself need not clear them.
int BASE_LoadART() {
    std::memset(g_ARTHead, 0, sizeof(g_ARTHead));
    std::memset(g_ART, 0, sizeof(g_ART));
    if (table_io::ReadBlocks("UI\\ART.bin", {{g_ARTHead, sizeof(g_ARTHead)}, {g_ART, sizeof(g_ART)}},
                             Clear::kNo))
        return 1;
    DebugTrace("Can't read UI\\%s %s\r\n", "ART.bin", "Error");
    return 0;
}

int BASE_LoadCCEG() {
    return ReadUiTable("CCEG.bin", g_CCEG, Clear::kNo);
}
int BASE_LoadETSSCMsg() {
    return ReadUiTable("ETSSCMsg.bin", g_ETSSCMsg, Clear::kYes);
}
int BASE_LoadETSMsg() {
    return ReadUiTable("ETSMsg.bin", g_ETSMsg, Clear::kYes);
}
int BASE_LoadETSSetting() {
    return ReadUiTable("ETSSetting.bin", g_ETSSetting, Clear::kYes);
}
int BASE_LoadETSStage2Obj() {
    return ReadUiTable("ETSStage2Obj.bin", g_ETSStage2Obj, Clear::kYes);
}
int BASE_LoadEAMsg() {
    return ReadUiTable("EAMsg.bin", g_EAMsg, Clear::kYes);
}
int BASE_LoadGCDesc() {
    return ReadUiTable("GCDesc.bin", g_GCDesc, Clear::kYes);
}
int BASE_LoadConvertCoreDesc() {
    return ReadUiTable("ConvertCoreDesc.bin", g_ConvertCoreDesc, Clear::kYes);
}
int BASE_LoadOverCoreDesc() {
    return ReadUiTable("OverCoreDesc.bin", g_OverCoreDesc, Clear::kYes);
}
int BASE_LoadEventTradeDesc() {
    return ReadUiTable("EventTradeDesc.bin", g_EventTradeDesc, Clear::kYes);
}
int BASE_LoadPuzzleShopMenu() {
    return ReadUiTable("PuzzleShopMenu.bin", g_PuzzleShopMenu, Clear::kNo);
}
int BASE_LoadPuzzleCoupon() {
    return ReadUiTable("PuzzleCoupon.bin", g_PuzzleCoupon, Clear::kNo);
}
int BASE_LoadPuzzleShop() {
    return ReadUiTable("PuzzleShop.bin", g_PuzzleShop, Clear::kNo);
}
int BASE_LoadEMD() {
    return ReadUiTable("EMD.bin", g_EMD, Clear::kYes);
}

// The last byte of both 256-byte texts is set to 0 whether or not the read succeeded, so a text
// that fills its field in the file loses its last byte but stays bounded for string functions.
int BASE_LoadMM() {
    int result = ReadUiTable("MM.bin", g_MM, Clear::kYes);
    for (MMRecord& record : g_MM) {
        record.szText[0][255] = 0;
        record.szText[1][255] = 0;
    }
    return result;
}

// The sum test catches a file that is present but holds nothing except zeros. The refused values
// stay in g_GM, so a caller must go by the result and not by the array.
int BASE_LoadGM() {
    // A table whose bytes sum to 0 fails like a missing one.
    if (ReadTable("UI\\GM.bin", g_GM, Clear::kNo) &&
        table_scramble::SignedByteSum(table_io::BytesOf(g_GM)) != 0)
        return 1;
    DebugTrace("Can't read GM.bin\r\n");
    return 0;
}

// The block order is the file layout: four blocks of ten 32-bit values (40 bytes each), then two
// of 80 bytes, 320 bytes in all. Changing the order or a size shifts every block after it. A
// failure is not traced here.
int BASE_LoadGuild() {
    return table_io::ReadBlocks("UI/Guild.bin",
                                {{g_GuildTable[0], 40},
                                 {g_GuildTable[1], 40},
                                 {g_GuildTable[2], 40},
                                 {g_GuildTable[3], 40},
                                 {g_GuildTableWide[0], 80},
                                 {g_GuildTableWide[1], 80}},
                                Clear::kNo);
}

// The file holds 17 names of 64 bytes (1088 bytes), then 17 x 24 x 33 16-bit values (26928 bytes).
int BASE_LoadSaleType() {
    int result = table_io::ReadBlocks(
        "UI/SaleType.bin", {{g_szSaleTypeName, sizeof(g_szSaleTypeName)}, {g_SaleType, sizeof(g_SaleType)}},
        Clear::kYes);
    // Leaves before the unscrambling, which is meant for bytes that came from the file and would
    // turn cleared arrays into noise.
    if (!result) return 0;
    // Names and values are unscrambled by separate calls, each starting at its own array. The
    // terminators come last, since the unscrambling would alter a 0 written before it.
    table_scramble::UnscrambleSale(table_io::BytesOf(g_szSaleTypeName));
    table_scramble::UnscrambleSale(table_io::BytesOf(g_SaleType));
    table_io::TerminateTexts(table_io::BytesOf(g_szSaleTypeName), sizeof(g_szSaleTypeName[0]));
    return 1;
}
