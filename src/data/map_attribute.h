// The cell windows around the player and the reads over them that every moving part uses: the
// attribute of a cell, two walks along a straight segment, a line-of-sight test, and the map
// region that holds a point.
//
// The world is a grid of cells, one per world unit. The terrain keeps two windows of 768 x 768
// cells over the 3 x 3 zone block around the player, row-major by z (row width 768): cell (x, z)
// is element (z - g_nWindowOriginZ) * 768 + (x - g_nWindowOriginX). The zone loaders fill them
// (partly on the object-load thread, without a lock: a read during a load sees old or new cells)
// and the scene moves the origin when the block changes.
#pragma once

#include <cstdint>

inline constexpr int kWindowSize = 768;
inline constexpr int kWindowCellCount = kWindowSize * kWindowSize;  // 589824

// Heights in tenths of a unit, from the zones' height files.
extern int16_t WindowHeightGrid[kWindowCellCount];
// Cell flags, from the zones' attribute files.
extern uint16_t WindowAttributeGrid[kWindowCellCount];
// The world x and z of cell 0 of both windows: the centre zone's corner minus 256.
extern int g_nWindowOriginX;
extern int g_nWindowOriginZ;

// Set from a server message; while it is exactly 1 only cells with x 3328..3583 and z 512..767
// can be walked onto.
extern int g_nRestrictedArea;

// Cell flags the walks read.
inline constexpr uint16_t kAttrBlocked = 0x0001;    // blocks walking
inline constexpr uint16_t kAttrSightWall = 0x0040;  // blocks walking and sight
inline constexpr uint16_t kAttrWall = 0x0200;       // blocks walking and, when asked, sight

// The flags of cell (x, z); 0 outside the attribute window.
uint16_t BASE_GetMapAttr(int x, int z);

// The three line rules step over the cells of the segment from (x0, z0) to (x1, z1), both ends
// included; every coordinate must be 1..4095.
//
// 1 when a character can walk the whole segment with climb limit `climb` (a step up of `climb` or
// more, or down of 3 * `climb` or more, stops it), else 0. A start cell that is itself blocked is
// left unchecked, so a character can walk off it. The out values receive the last cell reached
// (the start when none was).
int BASE_WalkLine(int x0, int z0, int x1, int z1, int* out_x, int* out_z, int climb);
// The downhill walk: 1 when the whole segment can be walked without climbing and without a drop
// of `climb` or more; otherwise why it stopped: -1 a blocked cell; a climb, the (negative) height
// difference; a drop too deep, the (positive) drop; -3 a segment of one point; -4 a coordinate out
// of range; 0 a cell outside the height window. Out values as above.
int BASE_WalkLineBlocked(int x0, int z0, int x1, int z1, int* out_x, int* out_z, int climb);
// 1 when no cell of the segment (the start included) blocks sight: flag 0x0040, or 0x0200 when
// `also_wall` is not 0. A segment of one point answers 1.
int BASE_CheckLineClear(int x0, int z0, int x1, int z1, int also_wall);

// The region id of the first of the 64 map regions whose rectangle holds the point (left <= x <
// right, top <= z < bottom); 0 when none does.
int BASE_GetRegionAt(int x, int z);
// The index (0..63) of that first rectangle; -1 when none holds the point.
int BASE_GetRegionIndexAt(int x, int z);

// Rules nothing in the client calls.
//
// 1 when the segment has at most two flag hits (0x0001 and 0x0040 count separately) and fewer
// than two steps whose height changes by more than 25; `value` must be at most 143.
int BASE_CheckLineWalkable(int x0, int z0, int x1, int z1, int value);
// Clears both buffers (`length` ints each, at least 6, else 0) and walks into their first
// elements.
int BASE_WalkLineToBuffers(int x0, int z0, int x1, int z1, int* xs, int* zs, int length, int climb);
// The sum of the squared distances from the start to the first point and between consecutive
// points of the n points.
int64_t BASE_PathLengthSquared(int start_x, int start_z, const int* xs, const int* zs, int n);
// 1 for an attribute-window index 0..589823.
int BASE_IsAttrIndexValid(int index);
// 1 when region `region` (0..63) holds the point.
int BASE_IsPointInRegion(int region, int x, int z);
// The heading atan2(a, b) as a direction byte: radians (0..6.28) times 40.605095, truncated.
uint8_t BASE_AngleToDirection(float a, float b);
