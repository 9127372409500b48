/*
 * Answers questions about straight lines and single points on the cell grid: can this be walked,
 * can it be seen across, which region holds it. The line rules hand a visitor to StepSegment,
 * which walks the cells in order and stops as soon as the visitor refuses one; each rule keeps its
 * own running state, such as the previous height, in that visitor. All of them read the shared
 * height and attribute windows through the shared origin, so the answers hold only while the
 * windows and the origin describe the same block.
 */
#include "data/map_attribute.h"

#include <cmath>
#include <cstring>

#include "data/map_tables.h"

int16_t WindowHeightGrid[kWindowCellCount];
uint16_t WindowAttributeGrid[kWindowCellCount];
int g_nWindowOriginX;
int g_nWindowOriginZ;
int g_nRestrictedArea;

namespace {

// A cell with one of these flags stops both walks, though a blocked start cell is let through.
constexpr uint16_t kWalkBlock = kAttrBlocked | kAttrSightWall | kAttrWall;

// The walks do this check before the step arithmetic, so coordinate differences stay small and
// convert to float exactly.
bool CoordinatesInRange(int x0, int z0, int x1, int z1) {
    auto in = [](int v) { return v >= 1 && v <= 4095; };
    return in(x0) && in(z0) && in(x1) && in(z1);
}

// The flat index of a cell in the height window. Only the flat index is checked, as the walks
// always have: a column past the window's edge reads a cell of the neighbouring row.
bool HeightIndex(int x, int z, int& index) {
    // Worked in 64 bits so that no origin value can overflow the product. With origin (256, 256),
    // cell (300, 258) gives 2 * 768 + 44 = 1580.
    int64_t i = (static_cast<int64_t>(z) - g_nWindowOriginZ) * kWindowSize +
                (static_cast<int64_t>(x) - g_nWindowOriginX);
    if (i < 0 || i >= kWindowCellCount) return false;
    index = static_cast<int>(i);
    return true;
}

bool OutsideRestrictedArea(int x, int z) {
    return g_nRestrictedArea == 1 && (x < 3328 || x > 3583 || z < 512 || z > 767);
}

// Calls visit(x, z, is_start) for the cells of the segment in order until it returns false.
// Returns true when every cell was visited.
template <typename Visit>
bool StepSegment(int x0, int z0, int x1, int z1, Visit&& visit) {
    // True for the first cell only, so a visitor can treat the cell the walker already stands on
    // differently.
    bool start = true;
    auto cell = [&](int x, int z) {
        bool go_on = visit(x, z, start);
        start = false;
        return go_on;
    };
    // Vertical and horizontal segments are handled first; this also keeps the slope below from
    // dividing by zero. A segment of one point ends here after a single visit.
    if (x0 == x1) {
        int step = z1 >= z0 ? 1 : -1;
        for (int z = z0;; z += step) {
            if (!cell(x0, z)) return false;
            if (z == z1) return true;
        }
    }
    if (z0 == z1) {
        int step = x1 >= x0 ? 1 : -1;
        for (int x = x0;; x += step) {
            if (!cell(x, z0)) return false;
            if (x == x1) return true;
        }
    }
    // The slope is taken in single precision: the cells visited depend on it.
    float slope = static_cast<float>(z1 - z0) / static_cast<float>(x1 - x0);
    // Steps along the longer axis, so neighbouring cells are never skipped. From (10, 10) to (14,
    // 12) the slope is 0.5 and z runs 10, 10, 11, 11, 12, since the cast drops the fraction. The
    // last cell is set to the end point itself, because rounding could miss it. A slope of exactly
    // 1 or -1 takes the z loop.
    if (std::fabs(slope) < 1.0f) {
        int step = x1 > x0 ? 1 : -1;
        for (int x = x0;; x += step) {
            int z = x == x1 ? z1 : z0 + static_cast<int>(static_cast<float>(x - x0) * slope);
            if (!cell(x, z)) return false;
            if (x == x1) return true;
        }
    }
    int step = z1 > z0 ? 1 : -1;
    for (int z = z0;; z += step) {
        int x = z == z1 ? x1 : x0 + static_cast<int>(static_cast<float>(z - z0) / slope);
        if (!cell(x, z)) return false;
        if (z == z1) return true;
    }
}

void SetOut(int* out_x, int* out_z, int x, int z) {
    if (out_x != nullptr) *out_x = x;
    if (out_z != nullptr) *out_z = z;
}

}  // namespace

// Column and row are checked separately here, unlike in HeightIndex. Outside the window the result
// 0 means no flags, so the line rules take such a cell as open.
uint16_t BASE_GetMapAttr(int x, int z) {
    int64_t dx = static_cast<int64_t>(x) - g_nWindowOriginX;
    int64_t dz = static_cast<int64_t>(z) - g_nWindowOriginZ;
    if (dx < 0 || dx >= kWindowSize || dz < 0 || dz >= kWindowSize) return 0;
    return WindowAttributeGrid[dz * kWindowSize + dx];
}

int BASE_WalkLine(int x0, int z0, int x1, int z1, int* out_x, int* out_z, int climb) {
    // The out values always hold a cell the caller can use, also when the walk is refused at once.
    SetOut(out_x, out_z, x0, z0);
    if (!CoordinatesInRange(x0, z0, x1, z1)) return 0;
    if (x0 == x1 && z0 == z1) return 0;
    int index = 0;
    if (!HeightIndex(x0, z0, index)) return 0;
    // Height differences are taken between neighbouring cells, beginning with the start cell
    // compared to itself. A `climb` of 0 or less therefore refuses even level ground.
    int64_t previous = WindowHeightGrid[index];
    const int64_t limit = climb;
    bool walked = StepSegment(x0, z0, x1, z1, [&](int x, int z, bool is_start) {
        int cell = 0;
        if (!HeightIndex(x, z, cell)) return false;
        uint16_t flags = BASE_GetMapAttr(x, z);
        // Leaves before the height and area tests; `previous` already holds the start height, so
        // the next step is still measured correctly.
        if (is_start && (flags & kWalkBlock) != 0) return true;
        int64_t height = WindowHeightGrid[cell];
        // With `climb` 10, a rise of 9 passes and 10 stops; a fall of 29 passes and 30 stops.
        if (height - previous >= limit || previous - height >= 3 * limit) return false;
        if ((flags & kWalkBlock) != 0 || OutsideRestrictedArea(x, z)) return false;
        previous = height;
        // Written only after every test has passed, so a refused cell never reaches the caller.
        SetOut(out_x, out_z, x, z);
        return true;
    });
    return walked ? 1 : 0;
}

int BASE_WalkLineBlocked(int x0, int z0, int x1, int z1, int* out_x, int* out_z, int climb) {
    SetOut(out_x, out_z, x0, z0);
    if (!CoordinatesInRange(x0, z0, x1, z1)) return -4;
    if (x0 == x1 && z0 == z1) return -3;
    int index = 0;
    if (!HeightIndex(x0, z0, index)) return 0;
    int64_t previous = WindowHeightGrid[index];
    int result = 1;
    // The return value of StepSegment is ignored because `result` already holds the reason for
    // stopping. The restricted area is not consulted in this walk.
    StepSegment(x0, z0, x1, z1, [&](int x, int z, bool is_start) {
        int cell = 0;
        if (!HeightIndex(x, z, cell)) {
            result = 0;
            return false;
        }
        uint16_t flags = BASE_GetMapAttr(x, z);
        // Flags come before height, so a blocked cell gives -1 whatever its height.
        if ((flags & kWalkBlock) != 0) {
            if (is_start) return true;
            result = -1;
            return false;
        }
        int64_t height = WindowHeightGrid[cell];
        int64_t drop = previous - height;
        previous = height;
        // With `climb` 20 and heights 100, 90, 70, the drop of 10 passes and the drop of 20 stops
        // with result 20, leaving the out values on the cell of height 90. Level ground is a drop
        // of 0 and passes.
        if (drop >= climb || drop < 0) {
            result = static_cast<int>(drop);
            return false;
        }
        SetOut(out_x, out_z, x, z);
        return true;
    });
    return result;
}

int BASE_CheckLineClear(int x0, int z0, int x1, int z1, int also_wall) {
    if (!CoordinatesInRange(x0, z0, x1, z1)) return 0;
    if (x0 == x1 && z0 == z1) return 1;
    // kAttrBlocked is left out on purpose of the rule: a cell can stop walking and still be seen
    // across.
    const uint16_t blocks = also_wall != 0 ? kAttrSightWall | kAttrWall : kAttrSightWall;
    bool clear = StepSegment(x0, z0, x1, z1,
                             [&](int x, int z, bool) { return (BASE_GetMapAttr(x, z) & blocks) == 0; });
    return clear ? 1 : 0;
}

int BASE_GetRegionAt(int x, int z) {
    const int region = BASE_GetRegionIndexAt(x, z);
    return region >= 0 ? g_byMapRegionId[region] : 0;
}

// Where rectangles overlap, the lowest index wins, so the order of the region table matters.
int BASE_GetRegionIndexAt(int x, int z) {
    for (int region = 0; region < kMapRegionCount; ++region)
        if (BASE_IsPointInRegion(region, x, z)) return region;
    return -1;
}

int BASE_CheckLineWalkable(int x0, int z0, int x1, int z1, int value) {
    if (value > 143 || !CoordinatesInRange(x0, z0, x1, z1)) return 0;
    int flag_hits = 0;
    int steep_steps = 0;
    int64_t previous = 0;
    // Flag hits and steep steps are only counted; the stepping ends early just when a cell lies
    // outside the height window. A cell carrying both flags counts as two hits. Heights 0, 26, 0
    // make two steep steps and fail, while 0, 25, 0 make none.
    bool read = StepSegment(x0, z0, x1, z1, [&](int x, int z, bool is_start) {
        int cell = 0;
        if (!HeightIndex(x, z, cell)) return false;
        uint16_t flags = BASE_GetMapAttr(x, z);
        flag_hits += ((flags & kAttrBlocked) != 0) + ((flags & kAttrSightWall) != 0);
        int64_t height = WindowHeightGrid[cell];
        if (!is_start && (height - previous > 25 || previous - height > 25)) ++steep_steps;
        previous = height;
        return true;
    });
    return read && flag_hits <= 2 && steep_steps < 2 ? 1 : 0;
}

int BASE_WalkLineToBuffers(int x0, int z0, int x1, int z1, int* xs, int* zs, int length, int climb) {
    if (xs == nullptr || zs == nullptr || length < 6) return 0;
    // Cleared before the walk, which then writes the last cell reached into element 0. The other
    // elements stay 0: no path is recorded.
    std::memset(xs, 0, sizeof(int) * static_cast<size_t>(length));
    std::memset(zs, 0, sizeof(int) * static_cast<size_t>(length));
    return BASE_WalkLine(x0, z0, x1, z1, &xs[0], &zs[0], climb);
}

// Squares each leg before adding, so the sum is not the square of the path's length: from (0, 0)
// through (3, 4) and (3, 10) it is 25 + 36 = 61. An `n` of 0 or less gives 0.
int64_t BASE_PathLengthSquared(int start_x, int start_z, const int* xs, const int* zs, int n) {
    if (xs == nullptr || zs == nullptr) return 0;
    int64_t sum = 0;
    int64_t px = start_x;
    int64_t pz = start_z;
    for (int i = 0; i < n; ++i) {
        int64_t dx = xs[i] - px;
        int64_t dz = zs[i] - pz;
        sum += dx * dx + dz * dz;
        px = xs[i];
        pz = zs[i];
    }
    return sum;
}

int BASE_IsAttrIndexValid(int index) {
    return index >= 0 && index < kWindowCellCount ? 1 : 0;
}

int BASE_IsPointInRegion(int region, int x, int z) {
    if (region < 0 || region >= kMapRegionCount) return 0;
    const MapRect& r = g_MapRegionRect[region];
    // Right and bottom edges are excluded, so touching rectangles never share a point, and a
    // zeroed rectangle holds none.
    return r.nLeft <= x && x < r.nRight && r.nTop <= z && z < r.nBottom ? 1 : 0;
}

uint8_t BASE_AngleToDirection(float a, float b) {
    float angle = std::atan2(a, b);
    // Moves the negative half turn up, so the range runs from 0 to about 6.28. For a = -1, b = 0
    // the angle -1.5708 becomes 4.7092, and times 40.605095 that is 191.2, direction 191.
    if (angle < 0.0f) angle += 6.28f;
    float direction = angle * 40.605095f;
    // NaN from a NaN input, or a value past the byte, gives direction 0 rather than undefined.
    if (!(direction >= 0.0f && direction < 256.0f)) return 0;
    return static_cast<uint8_t>(direction);
}
