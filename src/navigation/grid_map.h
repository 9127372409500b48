// The walkability grid that automatic walks are planned on, and the line test over it.
//
// A search runs in a window of cells of its own (search-window cells), placed at `SearchOrigin`
// inside the terrain windows of data/map_attribute.h (terrain-window cells: 0..767 on each axis,
// relative to the terrain window's origin). One cell is one world unit; the world's x and z are
// the grid's x and y.
#pragma once

#include <cstdint>

// Where cell (0, 0) of the search window lies, in terrain-window cells. `FindPath` places it, the
// grid reads through it, and the walk-to-point routine adds it to the points it gets back.
struct SearchWindowOrigin {
    int32_t x = 0;
    int32_t y = 0;
};
extern SearchWindowOrigin SearchOrigin;

// The attribute bit that lowers the drop a step off a cell may take (the blocked bit is
// kAttrBlocked of data/map_attribute.h).
inline constexpr uint16_t kAttrSmallDrop = 0x0004;

// The cell of a coordinate, truncated toward zero; false when it names no int32 cell (not finite,
// or out of range).
bool TruncateToCell(float v, int& cell);

// A rectangular grid of cells with a rule for one step between adjacent cells.
class GridMap {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Whether one step may go from cell (x0, y0) to the adjacent cell (x1, y1).
    virtual bool IsPassable(int x0, int y0, int x1, int y1) const = 0;

    // Whether every step of the segment between the cells holding the two points is passable.
    // The points are truncated toward zero; the first cell is never tested, so a one-cell line is
    // clear. A point that names no int32 cell (not finite, or out of range) is never clear.
    bool IsLineClear(float x0, float y0, float x1, float y1) const;

protected:
    ~GridMap() = default;
};

// The search window over the two terrain windows: a step is refused onto a blocked cell, past a
// blocked corner, up a rise of 1.3 units or more, or down a drop of 3.9 units (1.8 from a cell
// with the small drop allowance) or more. A step that touches a cell outside the terrain windows
// is refused too; no such cell is read.
class JPathGridMap : public GridMap {
public:
    int Width() const override { return m_nWidth; }
    int Height() const override { return m_nHeight; }
    bool IsPassable(int x0, int y0, int x1, int y1) const override;
    virtual ~JPathGridMap() = default;

    void SetSize(int nWidth, int nHeight) {
        m_nWidth = nWidth;
        m_nHeight = nHeight;
    }

private:
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
};

// The one grid of the program; the in-game scene sizes it before every search.
extern JPathGridMap g_PathGridMap;

// Steps over the cells of a segment, both ends included, asking `Continue` before each `Plot`.
// Slopes are single-precision floats and the minor coordinate is truncated toward zero: the cells
// visited depend on it. The last cell is always the end cell itself.
class DDALiner {
public:
    virtual void Plot(int x, int y) = 0;
    virtual bool Continue() { return true; }

    void Walk(int x0, int y0, int x1, int y1);

protected:
    ~DDALiner() = default;
};

// Walks a segment over a grid until the first step that is not passable.
class LineMovable final : public DDALiner {
public:
    explicit LineMovable(const GridMap& map) : m_Map(map) {}

    void Plot(int x, int y) override;
    bool Continue() override { return m_bOk; }
    bool Ok() const { return m_bOk; }

private:
    static constexpr int32_t kNoCell = INT32_MIN;

    int32_t m_nPrevX = kNoCell;
    int32_t m_nPrevY = kNoCell;
    const GridMap& m_Map;
    bool m_bOk = true;
};
