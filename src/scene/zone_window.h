// What the zone window's files share: the map's zone grid, the four link directions, the slot of a
// zone offset from the centre and its block of the window grids, and the slot operations.
#pragma once

class JScene;

namespace zone_window {

inline constexpr int kMapZones = 16;
inline constexpr int kZoneUnits = 256;
// m_nZoneMissing of a slot whose map file is missing.
inline constexpr int kZoneMissing = 1000;

// The link directions in ZoneLinkTable's order, with their zone steps.
enum Direction { kWest = 0, kEast = 1, kNorth = 2, kSouth = 3 };
inline constexpr int kDirectionDx[4] = {-1, 1, 0, 0};
inline constexpr int kDirectionDz[4] = {0, 0, 1, -1};
constexpr int Opposite(int nDirection) {
    return nDirection ^ 1;
}
// The direction of a step along one axis (dx or dz not 0, the other 0).
constexpr int DirectionOf(int dx, int dz) {
    return dx < 0 ? kWest : dx > 0 ? kEast : dz > 0 ? kNorth : kSouth;
}

constexpr bool OnMap(int x, int z) {
    return x >= 0 && x < kMapZones && z >= 0 && z < kMapZones;
}
// Window slots: row 0 is north of the centre, column 0 west of it.
constexpr int RowOf(int dz) {
    return 1 - dz;
}
constexpr int ColumnOf(int dx) {
    return 1 + dx;
}
// The slot's block of the window grids, whose row 0 is the south edge.
constexpr int GridColumn(int nColumn) {
    return nColumn;
}
constexpr int GridRow(int nRow) {
    return 2 - nRow;
}

// The lower-left zones whose entry runs the world scene's zone event.
constexpr bool IsZoneEventZone(int x, int z) {
    return x >= 1 && x <= 3 && (z == 7 || z == 8);
}

// The link value of zone (x, z) toward a direction; zones off the map link nowhere.
int LinkValue(int x, int z, int nDirection);
bool Links(int x, int z, int nDirection);
// The corner between sides A and B of zone (x, z) is reached from the zone on side A going toward
// B, or from the zone on side B going toward A.
bool CornerLinks(int x, int z, int nSideA, int nSideB);
// The minimap shows the picture of the neighbour at (dx, dz) only when every link of a path to it
// is 1.
bool ShowsNeighbourPicture(int x, int z, int dx, int dz);

// Deletes a slot's object block, then its tile; the current tile is forgotten with it.
void DeleteSlot(JScene& scene, int nRow, int nColumn);
// The slots and the two grids moved for a crossing toward (dx, dz).
void ShiftSlots(JScene& scene, int dx, int dz);
void ShiftGrids(int dx, int dz);

}  // namespace zone_window
