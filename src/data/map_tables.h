// Map regions, NPC, monster and object positions, zone attributes and wooden signs.
#pragma once

#include <cstdint>

struct MapRect {
    int32_t nLeft, nTop, nRight, nBottom;
};
static_assert(sizeof(MapRect) == 16);

struct MapPoint {
    int32_t nX, nZ;
};
static_assert(sizeof(MapPoint) == 8);

struct NpcPosition {
    int32_t nNpc;
    int32_t nX, nZ;
};
static_assert(sizeof(NpcPosition) == 12);

struct MobPosRecord {
    int32_t nMonsterId;
    uint8_t Unnamed4[12];
    MapPoint Pos[50];
};
static_assert(sizeof(MobPosRecord) == 416);

struct ObjPosRecord {
    int32_t nObjectId;
    uint8_t Unnamed4[12];
    MapPoint Pos[15];
};
static_assert(sizeof(ObjPosRecord) == 136);

// An object position record names its entry by decimal text in header bytes 7..15; points 0..9
// are its places (a point counts when both values are not 0), and bytes 96..135 (Pos[10..14]) hold
// ten 32-bit ids of the characters it belongs to.
inline constexpr int kObjPosPoints = 10;
inline constexpr int kObjPosIds = 10;
// Id k (0..9) of the record's id list; 0 for k outside it.
int32_t ObjPosId(const ObjPosRecord& record, int k);
// 1 when the record's id text reads exactly the decimal id; a text without its terminator within
// bytes 7..15 names nothing.
int ObjPosIdTextIs(const ObjPosRecord& record, int id);
// The number of the record's points in use (both values not 0).
int ObjPosPointCount(const ObjPosRecord& record);

struct MapAttRow {
    float fValue[3];
    int16_t sValue;
    uint8_t Unnamed14[2];
};
static_assert(sizeof(MapAttRow) == 16);

struct WoodenSignRecord {
    int32_t nNpc;
    int32_t nFlag;
    char szText[1088];
};
static_assert(sizeof(WoodenSignRecord) == 1096);

inline constexpr int kMapRegionCount = 64;
inline constexpr int kNpcPositionCount = 2048;

// UI\Map.bin, in file order.
extern MapRect g_MapRegionRect[kMapRegionCount];
extern char g_szMapRegionName[kMapRegionCount][28];
extern char g_szMapRegionDesc[kMapRegionCount][1024];
extern int32_t g_nMapRegionValue[kMapRegionCount];
extern int32_t g_nMapAreaKind[kMapRegionCount];
extern uint8_t g_byMapRegionId[kMapRegionCount];
extern int32_t g_nMapRouteGroup[kMapRegionCount];

// Only the first g_nNpcPosCount entries are used; the reader keeps it within 0..2048.
extern int32_t g_nNpcPosCount;
extern NpcPosition g_NpcPos[kNpcPositionCount];
// The position of NPC index n: entry n when n is below the used count, else (0, 0).
MapPoint BASE_GetNpcPosition(int n);
// 1 when one of the used entries holds the id.
int BASE_IsNpcListed(int id);

extern MobPosRecord g_MobPos[4096];
extern ObjPosRecord g_ObjPos[512];
extern MapAttRow g_MapAtt[256];
extern WoodenSignRecord g_WoodenSign[128];
