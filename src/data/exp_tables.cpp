#include "data/exp_tables.h"

#include <cerrno>
#include <cstdlib>

#include "base/log.h"
#include "data/battle_tables.h"
#include "data/table_file.h"
#include "platform/fs/path_resolver.h"

using table_io::Clear;

int64_t g_ExpTable[kExpLevelCount];
uint32_t g_ExpLevelValue[kExpLevelCount];
uint32_t g_PranExpTable[kExpLevelCount];
int16_t g_PranExpValue[kExpLevelCount];
int MaxLevel = 70;

namespace {

// 101 totals of 8 bytes (808), the marker (4), the cap (4) and 101 level values of 4 bytes (404)
// add up to 1220.
constexpr int64_t kNewExpListLength = 1220;

// Takes a long so that a parsed number is judged before it is narrowed to int.
bool IsUsableCap(long cap) {
    return cap >= kMinLevelCap && cap <= kMaxLevelCap;
}

}  // namespace

int BASE_ReadExpList() {
    table_io::TableFile file("UI\\ExpList.bin");
    if (!file.IsOpen()) return 0;
    if (file.Size() == kNewExpListLength) {
        int32_t cap = 0;
        file.Read(g_ExpTable, sizeof(g_ExpTable));
        file.Skip(4);  // a marker the table tool writes
        // A cap outside 1..100 would make the character window index outside the table.
        if (file.Read(&cap, sizeof(cap)) == sizeof(cap) && IsUsableCap(cap)) MaxLevel = cap;
        file.Read(g_ExpLevelValue, sizeof(g_ExpLevelValue));
    } else {
        // This layout has neither marker nor cap: the level values follow the totals directly at
        // byte 808, and MaxLevel is left alone.
        DebugTrace("Read ExpL... Failed\r\n");
        file.Read(g_ExpTable, sizeof(g_ExpTable));
        file.Read(g_ExpLevelValue, sizeof(g_ExpLevelValue));
    }
    return 1;
}

int BASE_LoadPranExpList() {
    return table_io::ReadBlocks(
        "UI\\PranExpList.bin",
        {{g_PranExpTable, sizeof(g_PranExpTable)}, {g_PranExpValue, sizeof(g_PranExpValue)}}, Clear::kNo);
}

int BASE_LoadStatusPoint() {
    if (table_io::ReadTable("UI\\StatusPoint.bin", g_StatusPoint, Clear::kNo)) return 1;
    DebugTrace("Can't read StatusPoint.bin\r\n");
    return 0;
}

int BASE_LoadStat() {
    if (table_io::ReadTable("UI\\Stat.bin", g_Stat, Clear::kNo)) return 1;
    DebugTrace("Can't read Stat.bin\r\n");
    return 0;
}

int BASE_LoadLevelCap() {
    std::FILE* file = platform::fs::OpenFile("Level.txt", "r");
    if (file == nullptr) return 0;
    char line[1024];
    bool got = std::fgets(line, sizeof(line), file) != nullptr;
    std::fclose(file);
    if (!got) return 0;
    // strtol reports overflow only through errno and does not reset it on success, so a stale
    // error would refuse a good cap. Text without a leading number gives 0, which the range check
    // refuses.
    errno = 0;
    long cap = std::strtol(line, nullptr, 10);
    // Cap 0 is refused too: the character window reads the entry of cap - 1.
    if (errno != 0 || !IsUsableCap(cap)) return 0;
    MaxLevel = static_cast<int>(cap);
    return 1;
}
