// The two terrain windows (heights and cell attributes, 768 x 768) laid out by code for path and
// walk tests and benchmarks: cleared, then walls, gaps, rings, height steps and flagged cells
// drawn in terrain-window cells (x along a row, y down the rows).
#pragma once

#include <cstdint>

namespace test_support {

class TerrainWindow {
public:
    // Clears both windows and sets their origin (world cells).
    explicit TerrainWindow(int origin_x = 0, int origin_z = 0);
    // Clears them again: no test leaves its terrain to the next.
    ~TerrainWindow();
    TerrainWindow(const TerrainWindow&) = delete;
    TerrainWindow& operator=(const TerrainWindow&) = delete;

    // Rectangles run from corner to corner, both included, in either order; cells outside the
    // window are skipped.
    TerrainWindow& AddFlags(int x0, int y0, int x1, int y1, uint16_t flags);
    TerrainWindow& ClearFlags(int x0, int y0, int x1, int y1, uint16_t flags);
    // Blocked cells: a wall one cell thick when the rectangle is a line.
    TerrainWindow& Wall(int x0, int y0, int x1, int y1);
    // Unblocks cells, e.g. a gap in a wall.
    TerrainWindow& Gap(int x0, int y0, int x1, int y1);
    // A closed ring of blocked cells about `radius` from (cx, cy): every two ring cells that follow
    // each other touch at least at a corner, so no step crosses it.
    TerrainWindow& Ring(int cx, int cy, int radius);
    // Heights in tenths of a unit.
    TerrainWindow& Heights(int x0, int y0, int x1, int y1, int16_t height);
    // Cells with the small drop allowance.
    TerrainWindow& SmallDrop(int x0, int y0, int x1, int y1);

    static bool Inside(int x, int y);
    // 0 outside the window.
    static uint16_t Attr(int x, int y);
    static int16_t HeightAt(int x, int y);
    static bool Blocked(int x, int y);
};

}  // namespace test_support
