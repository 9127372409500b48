#include "navigation/grid_map.h"

#include <algorithm>
#include <cmath>

#include "data/map_attribute.h"

SearchWindowOrigin SearchOrigin;
JPathGridMap g_PathGridMap;

namespace {

// Heights are in tenths of a unit.
constexpr int kMaxRise = 13;
constexpr int kMaxDrop = 39;
constexpr int kMaxDropSmall = 18;

// The index of a terrain-window cell given in search-window cells, or false when the cell lies
// outside the terrain windows. Every read of the windows goes through here.
bool TerrainIndex(int x, int y, size_t& index) {
    int64_t tx = static_cast<int64_t>(x) + SearchOrigin.x;
    int64_t ty = static_cast<int64_t>(y) + SearchOrigin.y;
    if (tx < 0 || tx >= kWindowSize || ty < 0 || ty >= kWindowSize) return false;
    index = static_cast<size_t>(ty * kWindowSize + tx);
    return true;
}

}  // namespace

bool TruncateToCell(float v, int& cell) {
    if (!std::isfinite(v) || v < -2147483648.0f || v >= 2147483648.0f) return false;
    cell = static_cast<int>(v);
    return true;
}

bool JPathGridMap::IsPassable(int x0, int y0, int x1, int y1) const {
    size_t from = 0;
    size_t to = 0;
    if (!TerrainIndex(x0, y0, from) || !TerrainIndex(x1, y1, to)) return false;
    if (WindowAttributeGrid[to] & kAttrBlocked) return false;
    if (x1 != x0 && y1 != y0) {
        // Both corner cells share their coordinates with the two ends, so they lie inside too.
        size_t corner_a = 0;
        size_t corner_b = 0;
        TerrainIndex(x1, y0, corner_a);
        TerrainIndex(x0, y1, corner_b);
        if ((WindowAttributeGrid[corner_a] | WindowAttributeGrid[corner_b]) & kAttrBlocked) return false;
    }
    int rise = WindowHeightGrid[to] - WindowHeightGrid[from];
    if (rise >= kMaxRise) return false;
    int drop_limit = (WindowAttributeGrid[from] & kAttrSmallDrop) ? kMaxDropSmall : kMaxDrop;
    return -rise < drop_limit;
}

bool GridMap::IsLineClear(float x0, float y0, float x1, float y1) const {
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    if (!TruncateToCell(x0, cx0) || !TruncateToCell(y0, cy0) || !TruncateToCell(x1, cx1) ||
        !TruncateToCell(y1, cy1))
        return false;
    LineMovable line(*this);
    line.Walk(cx0, cy0, cx1, cy1);
    return line.Ok();
}

void DDALiner::Walk(int x0, int y0, int x1, int y1) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    auto visit = [this](int64_t x, int64_t y) {
        if (!Continue()) return false;
        Plot(static_cast<int>(x), static_cast<int>(y));
        return true;
    };
    // Runs the major coordinate from `from` to `to` by whole cells.
    auto run = [](int64_t from, int64_t to, auto&& at) {
        const int64_t step = to >= from ? 1 : -1;
        for (int64_t k = 0;; k += step) {
            if (!at(k)) return;
            if (from + k == to) return;
        }
    };
    if (dx == 0) {
        run(y0, y1, [&](int64_t k) { return visit(x0, y0 + k); });
        return;
    }
    if (dy == 0) {
        run(x0, x1, [&](int64_t k) { return visit(x0 + k, y0); });
        return;
    }
    const float m = static_cast<float>(dy) / static_cast<float>(dx);
    // The single-precision product can land a cell short of the end (7 / (8 / 7) is 6.9999995):
    // the end cell is taken as it stands, and no rounding may step past it either.
    if (std::fabs(m) < 1.0f) {
        const int64_t lo = std::min(y0, y1);
        const int64_t hi = std::max(y0, y1);
        run(x0, x1, [&](int64_t k) {
            int64_t y = k == dx ? y1 : y0 + static_cast<int64_t>(static_cast<float>(k) * m);
            return visit(x0 + k, std::clamp(y, lo, hi));
        });
        return;
    }
    const int64_t lo = std::min(x0, x1);
    const int64_t hi = std::max(x0, x1);
    run(y0, y1, [&](int64_t k) {
        int64_t x = k == dy ? x1 : x0 + static_cast<int64_t>(static_cast<float>(k) / m);
        return visit(std::clamp(x, lo, hi), y0 + k);
    });
}

void LineMovable::Plot(int x, int y) {
    if (m_nPrevX != kNoCell || m_nPrevY != kNoCell) m_bOk = m_Map.IsPassable(m_nPrevX, m_nPrevY, x, y);
    m_nPrevX = x;
    m_nPrevY = y;
}
