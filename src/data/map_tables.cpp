#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "data/map_tables.h"
#include "data/table_file.h"
#include "data/table_readers.h"

using table_io::Clear;
using table_io::ReadTable;

MapRect g_MapRegionRect[kMapRegionCount];
char g_szMapRegionName[kMapRegionCount][28];
char g_szMapRegionDesc[kMapRegionCount][1024];
int32_t g_nMapRegionValue[kMapRegionCount];
int32_t g_nMapAreaKind[kMapRegionCount];
uint8_t g_byMapRegionId[kMapRegionCount];
int32_t g_nMapRouteGroup[kMapRegionCount];
int32_t g_nNpcPosCount;
NpcPosition g_NpcPos[kNpcPositionCount];
MobPosRecord g_MobPos[4096];
ObjPosRecord g_ObjPos[512];
MapAttRow g_MapAtt[256];
WoodenSignRecord g_WoodenSign[128];

// Returns nothing, so a caller cannot learn from it whether the file was read.
void BASE_LoadMap() {
    // The first five blocks are cleared; the region ids and route groups are read over what they hold.
    std::memset(g_MapRegionRect, 0, sizeof(g_MapRegionRect));
    std::memset(g_szMapRegionName, 0, sizeof(g_szMapRegionName));
    std::memset(g_szMapRegionDesc, 0, sizeof(g_szMapRegionDesc));
    std::memset(g_nMapRegionValue, 0, sizeof(g_nMapRegionValue));
    std::memset(g_nMapAreaKind, 0, sizeof(g_nMapAreaKind));
    // The list follows the file's order and sizes; moving or resizing one entry shifts what the
    // later ones receive.
    table_io::ReadBlocks("UI\\Map.bin",
                         {{g_MapRegionRect, sizeof(g_MapRegionRect)},
                          {g_szMapRegionName, sizeof(g_szMapRegionName)},
                          {g_szMapRegionDesc, sizeof(g_szMapRegionDesc)},
                          {g_nMapRegionValue, sizeof(g_nMapRegionValue)},
                          {g_nMapAreaKind, sizeof(g_nMapAreaKind)},
                          {g_byMapRegionId, sizeof(g_byMapRegionId)},
                          {g_nMapRouteGroup, sizeof(g_nMapRouteGroup)}},
                         Clear::kNo);
    table_io::TerminateTexts(table_io::BytesOf(g_szMapRegionName), sizeof(g_szMapRegionName[0]));
    table_io::TerminateTexts(table_io::BytesOf(g_szMapRegionDesc), sizeof(g_szMapRegionDesc[0]));
}

// The read stores the raw count first and the clamp corrects it afterwards, so a count of 3000
// becomes 2048 and a negative one 0. The result still reports the read alone.
int BASE_LoadNpcPos(const char* source_name, const char* table_name) {
    (void)source_name;
    int result = table_io::ReadBlocks(
        table_name, {{&g_nNpcPosCount, sizeof(g_nNpcPosCount)}, {g_NpcPos, sizeof(g_NpcPos)}}, Clear::kYes);
    // The count says how many entries are used; it may not reach past the table.
    g_nNpcPosCount = std::clamp(g_nNpcPosCount, 0, kNpcPositionCount);
    return result;
}

MapPoint BASE_GetNpcPosition(int n) {
    // The count is a writable global, so it is clamped again at each use to keep the index inside
    // the table. The (0, 0) answer looks the same as an entry stored at (0, 0).
    if (n < 0 || n >= std::clamp(g_nNpcPosCount, 0, kNpcPositionCount)) return MapPoint{0, 0};
    return MapPoint{g_NpcPos[n].nX, g_NpcPos[n].nZ};
}

int BASE_IsNpcListed(int id) {
    const int count = std::clamp(g_nNpcPosCount, 0, kNpcPositionCount);
    for (int n = 0; n < count; ++n) {
        if (g_NpcPos[n].nNpc == id) return 1;
    }
    return 0;
}

int32_t ObjPosId(const ObjPosRecord& record, int k) {
    if (k < 0 || k >= kObjPosIds) return 0;
    static_assert(offsetof(ObjPosRecord, Pos) + kObjPosPoints * sizeof(MapPoint) == 96);
    int32_t id = 0;
    // The ids overlay the tail of Pos, which starts at byte 16: 16 + 10 * 8 = 96. Id 9 fills bytes
    // 132..135, the end of the record. Copying bytes avoids reading the points through another
    // type.
    std::memcpy(&id, reinterpret_cast<const uint8_t*>(&record) + 96 + k * sizeof(id), sizeof(id));
    return id;
}

int ObjPosIdTextIs(const ObjPosRecord& record, int id) {
    constexpr size_t kTextAt = 7;
    constexpr size_t kTextEnd = 16;
    const char* text = reinterpret_cast<const char*>(&record) + kTextAt;
    // The terminator must be found before strcmp runs, or the comparison could read on into the
    // points. Nine bytes leave room for eight characters, so longer ids never match.
    const void* end = std::memchr(text, '\0', kTextEnd - kTextAt);
    if (end == nullptr) return 0;
    char wanted[16];
    std::snprintf(wanted, sizeof(wanted), "%d", id);
    // Compares text, not numbers: "007" does not match id 7.
    return std::strcmp(text, wanted) == 0 ? 1 : 0;
}

int ObjPosPointCount(const ObjPosRecord& record) {
    int count = 0;
    for (int k = 0; k < kObjPosPoints; ++k) {
        // Gaps are skipped rather than ending the count, so with only points 0 and 3 in use the
        // result is 2, which is not an index bound.
        if (record.Pos[k].nX != 0 && record.Pos[k].nZ != 0) ++count;
    }
    return count;
}

int BASE_LoadMobPosInfo() {
    // A failed read is traced and reported as 0; the two loaders below follow the same pattern.
    if (ReadTable("UI\\MobPos.bin", g_MobPos, Clear::kYes)) return 1;
    DebugTrace("BASE_LoadMobPosInfo Fail");
    return 0;
}

int BASE_LoadObjPosInfo() {
    if (ReadTable("UI\\ObjPos.bin", g_ObjPos, Clear::kYes)) return 1;
    DebugTrace("BASE_LoadObjPosInfo Fail");
    return 0;
}

int BASE_LoadWoodenSign() {
    if (ReadTable("UI\\woodensign.bin", g_WoodenSign, Clear::kYes)) return 1;
    DebugTrace("BASE_LoadWoodenSign Fail\r\n");
    return 0;
}

int BASE_LoadMapAtt() {
    // The reverse of the loaders above: failure is silent here and success is traced.
    if (!ReadTable("Env\\MapAtt01.bin", g_MapAtt, Clear::kYes)) return 0;
    DebugTrace("Init Map Att File Success!!!\r\n");
    return 1;
}
