/*
 * Plans a walk on a walkability grid. `FindPath` moves both points into a search window, asks for
 * the straight line first and runs the breadth-first search only when that line is blocked;
 * `GridMapGraph` shows the grid to the search as numbered nodes, and `SmoothPath` cuts the chain
 * down to corners. These steps share `SearchOrigin`: it has to be placed before the grid is asked
 * anything, and left alone until the caller has turned the points back into terrain-window cells.
 */
#include "navigation/path_finding.h"

#include <algorithm>
#include <cmath>
#include <limits>

PathResult g_PathSearchResult;

namespace {

// How far the search window reaches before the smaller coordinate of start and goal.
constexpr int64_t kSearchMargin = 128;

}  // namespace

// An early return leaves all three sizes zero, which the other methods take as a grid without
// nodes: `Search` refuses every start and no neighbour is valid.
GridMapGraph::GridMapGraph(const GridMap& map) : m_Map(map) {
    const int width = map.Width();
    const int height = map.Height();
    if (width <= 0 || height <= 0) return;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count > std::numeric_limits<uint32_t>::max()) return;
    m_nWidth = static_cast<uint32_t>(width);
    m_nHeight = static_cast<uint32_t>(height);
    m_nNodeCount = static_cast<uint32_t>(count);
}

uint32_t GridMapGraph::Neighbour(uint32_t node, uint32_t i) const {
    const NeighbourOffset& d = NeighbourOffsets[i & 7];
    // Modulo 2^32 like the node ids themselves; only valid neighbours are ever used.
    return node + static_cast<uint32_t>(d.dx) + m_nWidth * static_cast<uint32_t>(d.dy);
}

// Column and row are checked apart, because the id alone hides a change of row: at width 10, node
// 20 is cell (0, 2), and its left step would give 19, which is cell (9, 1).
bool GridMapGraph::IsNeighbourValid(uint32_t node, uint32_t i) const {
    if (m_nWidth == 0 || i >= 8) return false;
    const int64_t x = node % m_nWidth;
    const int64_t y = node / m_nWidth;
    const int64_t nx = x + NeighbourOffsets[i].dx;
    const int64_t ny = y + NeighbourOffsets[i].dy;
    if (nx < 0 || nx >= m_nWidth || ny < 0 || ny >= m_nHeight) return false;
    return m_Map.IsPassable(static_cast<int>(x), static_cast<int>(y), static_cast<int>(nx),
                            static_cast<int>(ny));
}

float GridMapGraph::StepCost(uint32_t node, uint32_t i) const {
    return Distance(node, Neighbour(node, i));
}

float GridMapGraph::Distance(uint32_t a, uint32_t b) const {
    if (m_nWidth == 0) return 0.0f;
    const float dx =
        static_cast<float>(static_cast<int64_t>(a % m_nWidth) - static_cast<int64_t>(b % m_nWidth));
    const float dy =
        static_cast<float>(static_cast<int64_t>(a / m_nWidth) - static_cast<int64_t>(b / m_nWidth));
    return std::sqrt(dx * dx + dy * dy);
}

void PathResult::Reset() {
    m_NodeChain.clear();
    m_Points.clear();
    m_bFound = false;
    m_bStraight = true;
}

void FindPath(PathResult& result, const GridMap& map, int x0, int y0, int x1, int y1) {
    result.Reset();
    // Start (400, 300) and goal (380, 350) put the origin at (252, 172), so they become (148, 128)
    // and (128, 178).
    const int64_t origin_x = static_cast<int64_t>(std::min(x0, x1)) - kSearchMargin;
    const int64_t origin_y = static_cast<int64_t>(std::min(y0, y1)) - kSearchMargin;
    if (origin_x < std::numeric_limits<int32_t>::min() || origin_y < std::numeric_limits<int32_t>::min())
        return;
    SearchOrigin = {static_cast<int32_t>(origin_x), static_cast<int32_t>(origin_y)};
    const int64_t sx = x0 - origin_x;
    const int64_t sy = y0 - origin_y;
    const int64_t gx = x1 - origin_x;
    const int64_t gy = y1 - origin_y;

    // Node ids are 32-bit: a window of more cells has none, and a point beyond the window's width
    // would name a cell of another row.
    const GridMapGraph graph(map);
    const int64_t width = map.Width();
    const int64_t height = map.Height();
    // Both points lie at least 128 cells past the origin, so only the upper bounds need a test.
    if (graph.NodeCount() == 0 || std::max(sx, gx) >= width || std::max(sy, gy) >= height) return;
    const uint32_t start = static_cast<uint32_t>(sy * width + sx);
    const uint32_t goal = static_cast<uint32_t>(gy * width + gx);

    const float fsx = static_cast<float>(sx);
    const float fsy = static_cast<float>(sy);
    const float fgx = static_cast<float>(gx);
    const float fgy = static_cast<float>(gy);
    if (map.IsLineClear(fsx, fsy, fgx, fgy)) {
        result.m_bFound = true;
        result.m_Points = {{fsx, fsy}, {fgx, fgy}};
        return;
    }
    // A failed search leaves the chain empty, and `SmoothPath` then leaves no points.
    result.m_bFound =
        graph.Search(result.m_NodeChain, start, goal, static_cast<int>(gx), static_cast<int>(gy));
    result.m_bStraight = false;
    SmoothPath(result.m_Points, map, result.m_NodeChain);
}

void SmoothPath(std::vector<PathPoint>& points, const GridMap& map, const std::vector<uint32_t>& chain) {
    points.clear();
    const int width = map.Width();
    if (chain.empty() || width <= 0) return;
    const uint32_t w = static_cast<uint32_t>(width);
    auto cell_x = [&](size_t i) { return static_cast<float>(chain[i] % w); };
    auto cell_y = [&](size_t i) { return static_cast<float>(chain[i] / w); };
    points.push_back({cell_x(0) + 0.5f, cell_y(0) + 0.5f});
    const size_t last = chain.size() - 1;
    size_t i = 0;
    // Each round tries the goal first and backs off until the line is clear. With (0, 0) to (2, 1)
    // blocked, the chain (0, 0), (1, 0), (2, 1) gives (0.5, 0.5), (1, 0), (2, 1), (2.5, 1.5).
    while (i < last) {
        size_t j = last;
        while (j > i && !map.IsLineClear(cell_x(i), cell_y(i), cell_x(j), cell_y(j))) --j;
        // No cell ahead is in clear line: moving on without a corner keeps the loop finite.
        if (j == i) {
            ++i;
            continue;
        }
        points.push_back({cell_x(j), cell_y(j)});
        i = j;
    }
    points.push_back({cell_x(last) + 0.5f, cell_y(last) + 0.5f});
}

void LineAxisIntersect(int x0, int y0, int x1, int y1, float* px, float* py) {
    if (px == nullptr || py == nullptr || x0 == x1 || y0 == y1) return;
    const float m =
        static_cast<float>(static_cast<int64_t>(y1) - y0) / static_cast<float>(static_cast<int64_t>(x1) - x0);
    int cell = 0;
    if (std::fabs(m) < 1.0f) {
        if (!TruncateToCell(*px, cell)) return;
        // On the line (0, 0) to (4, 2), x 3.7 counts as cell 3, 3 * 0.5 truncates to 1, and y
        // becomes 1.4.
        const int64_t y = y0 + static_cast<int64_t>(static_cast<float>(static_cast<int64_t>(cell) - x0) * m);
        *py = static_cast<float>(static_cast<double>(y) + 0.4);
        // The ends are compared with the untruncated coordinate: on that line x 4.0 takes y 2,
        // while 4.3 keeps the computed 2.4.
        if (*px == static_cast<float>(x1)) *py = static_cast<float>(y1);
        if (*px == static_cast<float>(x0)) *py = static_cast<float>(y0);
        return;
    }
    if (!TruncateToCell(*py, cell)) return;
    const int64_t x = x0 + static_cast<int64_t>(static_cast<float>(static_cast<int64_t>(cell) - y0) / m);
    *px = static_cast<float>(static_cast<double>(x) + 0.4);
    if (*py == static_cast<float>(y1)) *px = static_cast<float>(x1);
    if (*py == static_cast<float>(y0)) *px = static_cast<float>(x0);
}
