// Grid path finding: the straight line first, else a bounded search over the walkability grid,
// smoothed into corner points that the in-game scene turns into its waypoints.
#pragma once

#include <cstdint>
#include <vector>

#include "navigation/graph.h"
#include "navigation/grid_map.h"

// The eight steps to a cell's neighbours, in the order every neighbour loop takes them.
struct NeighbourOffset {
    int dx;
    int dy;
};
inline constexpr NeighbourOffset NeighbourOffsets[8] = {
    {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1},
};

// The cells of a grid as nodes: cell (x, y) is node y * Width + x, linked to its eight neighbours
// with costs 1 and sqrt 2. A grid of more than 2^32 - 1 cells has no nodes.
class GridMapGraph final : public Graph<uint32_t, uint32_t> {
public:
    explicit GridMapGraph(const GridMap& map);

    bool ShouldSkip(uint32_t, uint32_t, uint32_t) const override { return false; }
    bool TooManyNodes(uint32_t count) const override { return count > 12000; }
    uint32_t NeighbourCount(uint32_t) const override { return 8; }
    uint32_t Neighbour(uint32_t node, uint32_t i) const override;
    bool IsNeighbourValid(uint32_t node, uint32_t i) const override;
    float StepCost(uint32_t node, uint32_t i) const override;
    float Distance(uint32_t a, uint32_t b) const override;
    uint32_t NodeCount() const override { return m_nNodeCount; }

private:
    const GridMap& m_Map;
    // Read once: the grid keeps its size for the whole search.
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    uint32_t m_nNodeCount = 0;
};

// A point of a path in search-window cells.
struct PathPoint {
    float x;
    float y;
};
static_assert(sizeof(PathPoint) == 8);

// What the last search found; the in-game scene reads it after `FindPath`.
struct PathResult {
    // Node ids from start to goal (empty for a straight line or no path).
    std::vector<uint32_t> m_NodeChain;
    // Corner points in search-window cells (add `SearchOrigin` for terrain-window cells).
    std::vector<PathPoint> m_Points;
    bool m_bFound = false;
    // The straight line from start to goal was clear.
    bool m_bStraight = true;

    // Back to the state of program start: no path, straight, both lists empty.
    void Reset();
};

// The one result of the program, shared with the in-game scene's walk-to-point routine.
extern PathResult g_PathSearchResult;

// Fills `result` for a walk from (x0, y0) to (x1, y1), in terrain-window cells, over `map`. Places
// `SearchOrigin` 128 cells before the smaller coordinates of both points, so the caller sizes the
// map to reach at least 128 cells past both. A start or goal outside the map (too small, more than
// 2^32 - 1 cells, or an origin below the int32 range) finds nothing.
void FindPath(PathResult& result, const GridMap& map, int x0, int y0, int x1, int y1);

// Turns a node chain into corner points: the start's cell centre, then from each corner the
// farthest chain cell in clear line (as its corner), and the goal's cell centre at the end.
void SmoothPath(std::vector<PathPoint>& points, const GridMap& map, const std::vector<uint32_t>& chain);

// Moves one coordinate of the point (*px, *py) onto the line through the cells (x0, y0) and
// (x1, y1): y from x where the line is flatter than 45 degrees, else x from y, each 0.4 into its
// cell; a point on an end's coordinate takes that end's other coordinate. Nothing happens for a
// null point, an axis-parallel line, or a coordinate that names no int32 cell.
void LineAxisIntersect(int x0, int y0, int x1, int y1, float* px, float* py);
