/*
 * Draws test terrain straight into the global height and attribute grids that the navigation code
 * declares. The object holds no data of its own: the drawing calls clip through ForRect, write the
 * shared grids and return the object for chaining, and the static readers look at the same grids.
 * Two windows alive at once would therefore overwrite each other, and the end of one clears the
 * other's terrain.
 */
#include "support/writers/terrain_window.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "data/map_attribute.h"
#include "navigation/grid_map.h"

namespace test_support {

namespace {

void Clear() {
    std::memset(WindowHeightGrid, 0, sizeof(WindowHeightGrid));
    std::memset(WindowAttributeGrid, 0, sizeof(WindowAttributeGrid));
}

// Cells are stored row by row: with 768 cells to a row, (5, 2) is 2 * 768 + 5 = 1541. The caller
// must have checked the range.
size_t Index(int x, int y) {
    return static_cast<size_t>(y) * kWindowSize + static_cast<size_t>(x);
}

template <typename Cell>
void ForRect(int x0, int y0, int x1, int y1, Cell&& cell) {
    // Sorting the corners and clipping them gives the loop limits: x from 2 to -3 becomes 0 to 2.
    // A rectangle wholly outside, such as x = 800, starts past its limit of 767 and visits
    // nothing.
    for (int y = std::max(std::min(y0, y1), 0); y <= std::min(std::max(y0, y1), kWindowSize - 1); ++y)
        for (int x = std::max(std::min(x0, x1), 0); x <= std::min(std::max(x0, x1), kWindowSize - 1); ++x)
            cell(Index(x, y));
}

}  // namespace

TerrainWindow::TerrainWindow(int origin_x, int origin_z) {
    Clear();
    g_nWindowOriginX = origin_x;
    g_nWindowOriginZ = origin_z;
}

TerrainWindow::~TerrainWindow() {
    Clear();
    g_nWindowOriginX = 0;
    g_nWindowOriginZ = 0;
}

TerrainWindow& TerrainWindow::AddFlags(int x0, int y0, int x1, int y1, uint16_t flags) {
    ForRect(x0, y0, x1, y1, [&](size_t i) { WindowAttributeGrid[i] |= flags; });
    return *this;
}

TerrainWindow& TerrainWindow::ClearFlags(int x0, int y0, int x1, int y1, uint16_t flags) {
    // ~ promotes the flags to int; the cast brings the mask back to the cell's 16 bits.
    ForRect(x0, y0, x1, y1, [&](size_t i) { WindowAttributeGrid[i] &= static_cast<uint16_t>(~flags); });
    return *this;
}

TerrainWindow& TerrainWindow::Wall(int x0, int y0, int x1, int y1) {
    return AddFlags(x0, y0, x1, y1, kAttrBlocked);
}

// Takes away only the blocked bit, so a small-drop flag on the same cell survives.
TerrainWindow& TerrainWindow::Gap(int x0, int y0, int x1, int y1) {
    return ClearFlags(x0, y0, x1, y1, kAttrBlocked);
}

TerrainWindow& TerrainWindow::Ring(int cx, int cy, int radius) {
    // Steps of well under a cell along the circle: consecutive cells differ by at most one on
    // each axis.
    const int steps = std::max(8, 16 * radius);
    for (int s = 0; s < steps; ++s) {
        double a = 2.0 * std::numbers::pi * s / steps;
        int x = cx + static_cast<int>(std::lround(radius * std::cos(a)));
        int y = cy + static_cast<int>(std::lround(radius * std::sin(a)));
        Wall(x, y, x, y);
    }
    return *this;
}

TerrainWindow& TerrainWindow::Heights(int x0, int y0, int x1, int y1, int16_t height) {
    ForRect(x0, y0, x1, y1, [&](size_t i) { WindowHeightGrid[i] = height; });
    return *this;
}

TerrainWindow& TerrainWindow::SmallDrop(int x0, int y0, int x1, int y1) {
    return AddFlags(x0, y0, x1, y1, kAttrSmallDrop);
}

bool TerrainWindow::Inside(int x, int y) {
    return x >= 0 && x < kWindowSize && y >= 0 && y < kWindowSize;
}

uint16_t TerrainWindow::Attr(int x, int y) {
    return Inside(x, y) ? WindowAttributeGrid[Index(x, y)] : 0;
}

int16_t TerrainWindow::HeightAt(int x, int y) {
    return Inside(x, y) ? WindowHeightGrid[Index(x, y)] : 0;
}

// Outside the window Attr gives 0, so cells there count as open.
bool TerrainWindow::Blocked(int x, int y) {
    return (Attr(x, y) & kAttrBlocked) != 0;
}

}  // namespace test_support
