// The world's spatial questions answered from the zone window: the ground height under a point
// (vehicle decks, the navigation mesh, the terrain tiles), the ground point under the mouse (the
// navigation mesh and vehicle decks, or the window's height grid), the walk across a vehicle's
// walls, and the light and cell of the terrain at a point.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/map_attribute.h"
#include "data/mount_tables.h"
#include "data/object_manager_state.h"
#include "environment/jcamera.h"
#include "environment/jground.h"
#include "environment/jrain.h"
#include "environment/jsky.h"
#include "environment/jsnow.h"
#include "environment/terrain_settings.h"
#include "render/render_device.h"
#include "render/text_styles.h"
#include "scene/jscene.h"
#include "scene/zone_window.h"
#include "world/jhuman.h"
#include "world/jhuman_container.h"
#include "world/jobject_container.h"
#include "world/jvehicle.h"
#include "world/mesh_manager.h"

namespace {

using namespace zone_window;

// Answer of GetHeight and GetCellHeight when nothing lies under the point. GetHeight accepts a
// mesh height only when it is greater than this, so a mesh surface at -1000 or lower counts as
// missing.
constexpr float kNoHeight = -1000.0f;
// The picks report their outcome in the y of the point. -10000 means nothing was hit and -30000
// that the way is blocked; kPickedAbove lies over both, so one comparison with it tells a real hit
// from either.
constexpr float kNothingPicked = -10000.0f;
constexpr float kBlocked = -30000.0f;
constexpr float kOffDeck = -30000.0f;
constexpr float kPickedAbove = -9000.0f;
constexpr float kProbeHeight = 1000.0f;
// Bounds the cost of a grid pick: a radius of 70 gives at most 140 x 140 cells, or 39200 triangle
// tests.
constexpr int kPickRangeLimit = 70;
constexpr int kLastGridCell = kWindowSize - 1;
// Tenths of a unit between neighbouring grid heights that make a cell a step.
constexpr int kStepLimit = 5;
constexpr float kCornerLimit = 3000.0f;
constexpr int kNaviCells = 8;
constexpr int kNaviCellUnits = 32;
constexpr uint8_t kStandingOnDeck = 3;
constexpr float kSegmentSlack = 0.1f;
constexpr float kScreenMargin = 200.0f;
constexpr float kNearDepth = 0.1f;
constexpr float kGroundLightDefault = 0.7f;
constexpr uint16_t kSpecialAreaFlag = 0x10;

// The vehicle records of "UI\VehicleInfo.bin": 96 bytes each, the deck kind first.
constexpr int kVehicleRecordBytes = 96;
// Whole records that fit in the table; DeckKind uses it as the exclusive upper bound for keys.
constexpr int kVehicleRecords = static_cast<int>(sizeof g_VehicleInfo) / kVehicleRecordBytes;
constexpr int kDeckMesh = 0;
constexpr int kWallMesh = 1;

// The deck kind of a vehicle key; -1 for keys with no record.
int DeckKind(int nKey) {
    if (nKey < 0 || nKey >= kVehicleRecords) return -1;
    return g_VehicleInfo[nKey * kVehicleRecordBytes];
}

JCamera* Camera() {
    return g_pObjectManager != nullptr ? g_pObjectManager->GetCamera() : nullptr;
}

// Without a camera the world origin stands in, so a pick still has a defined reference to measure
// distances from.
D3DXVECTOR3 CameraPoint() {
    const JCamera* camera = Camera();
    return camera != nullptr ? D3DXVECTOR3(camera->m_vEye.x, camera->m_vEye.y, camera->m_vEye.z)
                             : D3DXVECTOR3(0, 0, 0);
}

// The ray is read from the device, not computed here. On false both outputs stay unwritten, which
// is why the picks set their result to "nothing picked" before they ask. True also guarantees that
// g_pRenderDevice is not null.
bool PickRay(D3DXVECTOR3* pOrigin, D3DXVECTOR3* pDirection) {
    if (g_pRenderDevice == nullptr) return false;
    *pOrigin = g_pRenderDevice->m_vPickOrigin;
    *pDirection = g_pRenderDevice->m_vPickDir;
    return true;
}

// The square root is left out because the result is only compared with other squared distances.
float DistanceSq(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// The hit of the ray on triangle (p, q, r) as a point, when there is one.
bool HitPoint(const D3DXVECTOR3& p, const D3DXVECTOR3& q, const D3DXVECTOR3& r, const D3DXVECTOR3& origin,
              const D3DXVECTOR3& direction, D3DXVECTOR3* pHit) {
    // u and v are the weights of q and r: u = 0.5 with v = 0 is the middle of the edge from p to
    // q. On a miss *pHit keeps its old value.
    float u = 0, v = 0, distance = 0;
    if (!D3DXIntersectTri(&p, &q, &r, &origin, &direction, &u, &v, &distance)) return false;
    *pHit = p + u * (q - p) + v * (r - p);
    return true;
}

// Keeps the hit nearest to a reference; of equal distances the first stays.
struct NearestHit {
    // Has no initial value, so it must be set before the first Offer.
    D3DXVECTOR3 reference;
    // Starts as the "nothing picked" value, so callers can copy it out without looking at bFound.
    D3DXVECTOR3 point{0, kNothingPicked, 0};
    float fDistanceSq = 0;
    bool bFound = false;
    void Offer(const D3DXVECTOR3& hit) {
        const float d = DistanceSq(hit, reference);
        // bFound has to be tested first: fDistanceSq starts at 0, and the distance test alone
        // would turn every hit away.
        if (bFound && d >= fDistanceSq) return;
        point = hit;
        fDistanceSq = d;
        bFound = true;
    }
};

// A window grid height in tenths, rows and columns held to the grid.
int GridHeight(int c, int r) {
    // Neighbour lookups may run one cell over the border, such as gx - 1 at column 0. Clamping
    // gives them the border height again, so the window's edge never looks like a step.
    c = std::clamp(c, 0, kLastGridCell);
    r = std::clamp(r, 0, kLastGridCell);
    return WindowHeightGrid[r * kWindowSize + c];
}

// The search square of a grid pick: [x0, x1) x [z0, z1) less the inner ring's open square.
struct PickSquare {
    int x0, x1, z0, z1;
    int wx, wz, inner;
    // The upper bounds stop at the last grid index and are exclusive, so gx + 1 and gz + 1 still
    // name grid points. With nWx = 10 and a range of 70, x0 is held at 0 instead of -60. A centre
    // far outside the window leaves an empty square.
    PickSquare(int nWx, int nWz, int nRange, int nInner)
        : x0(std::max(nWx - nRange, 0)),
          x1(std::min(nWx + nRange, kLastGridCell)),
          z0(std::max(nWz - nRange, 0)),
          z1(std::min(nWz + nRange, kLastGridCell)),
          wx(nWx),
          wz(nWz),
          inner(nInner) {}
    bool Skipped(int gx, int gz) const {
        // Both sides are strict: inner = 0 skips nothing, inner = 1 skips just the centre cell,
        // and inner = 2 skips the 3 x 3 block around it.
        return gx > wx - inner && gx < wx + inner && gz > wz - inner && gz < wz + inner;
    }
};

// The four corner heights (tenths) of grid cell (gx, gz) of the sloped pick: A near x and z, B near
// x far z, C far x near z, D far x and z. A step to a neighbour takes the heights from beyond it,
// so the pick does not land on the face of a cliff.
void SlopedCorners(int gx, int gz, int* a, int* b, int* c, int* d) {
    // Neighbours are tried in the order z + 1, z - 1, x + 1, x - 1, and the first step decides the
    // corners. A difference of 5 tenths is still a slope, 6 is a step. With h = 100 and 80 at z -
    // 1 (and no step at z + 1), all corners come from row z + 1: A and B share one height, C and D
    // another, so the cell is level along z.
    const int h = GridHeight(gx, gz);
    if (std::abs(h - GridHeight(gx, gz + 1)) > kStepLimit) {
        *a = GridHeight(gx, gz - 1), *c = GridHeight(gx + 1, gz - 1);
        *b = GridHeight(gx, gz + 1), *d = GridHeight(gx + 1, gz + 1);
    } else if (std::abs(h - GridHeight(gx, gz - 1)) > kStepLimit) {
        *a = *b = GridHeight(gx, gz + 1);
        *c = *d = GridHeight(gx + 1, gz + 1);
    } else if (std::abs(h - GridHeight(gx + 1, gz)) > kStepLimit) {
        *a = GridHeight(gx - 1, gz), *b = GridHeight(gx - 1, gz + 1);
        *c = GridHeight(gx + 1, gz), *d = GridHeight(gx + 1, gz + 1);
    } else if (std::abs(h - GridHeight(gx - 1, gz)) > kStepLimit) {
        *a = *c = GridHeight(gx + 1, gz);
        *b = *d = GridHeight(gx + 1, gz + 1);
    } else {
        *a = h, *b = GridHeight(gx, gz + 1), *c = GridHeight(gx + 1, gz), *d = GridHeight(gx + 1, gz + 1);
    }
}

// The map's far edge in world units.
constexpr float kMapEnd = static_cast<float>(kMapZones * kZoneUnits);

// The navigation cell of a point: zone and cell, false off the map.
bool NaviCellOf(float x, float z, int* pZoneX, int* pZoneZ, int* pCellX, int* pCellZ) {
    // A point past the map's far edge (or not a number) names no cell, however far it lies.
    if (!(x >= 0.0f && z >= 0.0f && x < kMapEnd && z < kMapEnd)) return false;
    // 0.00390625 is 1/256, the width of a zone (8 cells of 32 units). For x = 300 the zone is 1,
    // the rest is 44, and 44 >> 5 gives cell 1. Truncation works as rounding down because negative
    // values were rejected above.
    const int zx = static_cast<int>(x * 0.00390625f);
    const int zz = static_cast<int>(z * 0.00390625f);
    if (!OnMap(zx, zz)) return false;
    *pZoneX = zx;
    *pZoneZ = zz;
    *pCellX = std::min(static_cast<int>(x - static_cast<float>(zx * kZoneUnits)) >> 5, kNaviCells - 1);
    *pCellZ = std::min(static_cast<int>(z - static_cast<float>(zz * kZoneUnits)) >> 5, kNaviCells - 1);
    return true;
}

// Gives null for every reason a cell cannot be used: no mesh manager, a zone off the map, an index
// past the table or an empty cell. Callers can therefore pass neighbouring zones without checking
// them first.
const NaviCell* UsedNaviCell(int zx, int zz, int cx, int cz) {
    if (g_pMeshManager == nullptr || !OnMap(zx, zz)) return nullptr;
    // The cast turns a negative index into a huge one, so the single comparison with the size
    // below covers both ends.
    const auto index = static_cast<size_t>(NaviCellIndex(zx, zz, cx, cz));
    if (index >= g_pMeshManager->m_NaviCells.size()) return nullptr;
    const NaviCell& cell = g_pMeshManager->m_NaviCells[index];
    if (cell.nVertexCount <= 0 || cell.nTriangleCount <= 0) return nullptr;
    return &cell;
}

// Calls `fn` with each triangle of a navigation cell, moved into the world.
template <typename Fn>
void ForEachNaviTriangle(const NaviCell& cell, int zx, int zz, Fn fn) {
    // Cell vertices are stored relative to their zone in x and z; only the height is already in
    // world terms.
    const float ox = static_cast<float>(zx * kZoneUnits);
    const float oz = static_cast<float>(zz * kZoneUnits);
    const size_t vertices = cell.Vertices.size();
    // The stated count is held to the complete index triples that exist, so the loop cannot read
    // past Indices.
    const size_t triangles = std::min(static_cast<size_t>(cell.nTriangleCount), cell.Indices.size() / 3);
    for (size_t t = 0; t < triangles; ++t) {
        D3DXVECTOR3 p[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const uint16_t i = cell.Indices[t * 3 + k];
            // A vertex index out of range drops this triangle only; the others are still visited.
            if (i >= vertices) {
                valid = false;
                break;
            }
            const NaviVertex& v = cell.Vertices[i];
            p[k] = D3DXVECTOR3(v.x + ox, v.y, v.z + oz);
        }
        if (valid) fn(p[0], p[1], p[2]);
    }
}

// Calls `fn` with each triangle of a vehicle mesh, transformed by the matrix.
template <typename Fn>
void ForEachVehicleTriangle(const VehicleNavi& mesh, const D3DXMATRIX& matrix, Fn fn) {
    const size_t vertices = mesh.Vertices.size();
    // A negative count is raised to 0 before the cast, since as size_t it would become a huge
    // number.
    const size_t triangles =
        std::min(static_cast<size_t>(std::max(mesh.nTriangleCount, 0)), mesh.Indices.size() / 3);
    for (size_t t = 0; t < triangles; ++t) {
        D3DXVECTOR3 p[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const uint16_t i = mesh.Indices[t * 3 + k];
            if (i >= vertices) {
                valid = false;
                break;
            }
            const D3DXVECTOR3 local(mesh.Vertices[i].x, mesh.Vertices[i].y, mesh.Vertices[i].z);
            D3DXVec3TransformCoord(&p[k], &local, &matrix);
        }
        // Here fn returns a bool, and true ends the walk. The navigation version has no such exit
        // because its callers need the highest or nearest hit of all triangles.
        if (valid && fn(p[0], p[1], p[2])) return;
    }
}

// nIndex is not checked against the table; the callers pass kDeckMesh or kWallMesh. Null stands
// for a mesh without triangles as well as for a missing manager.
const VehicleNavi* VehicleMesh(int nIndex) {
    if (g_pMeshManager == nullptr) return nullptr;
    const VehicleNavi& mesh = g_pMeshManager->m_VehicleNavi[nIndex];
    return mesh.nTriangleCount > 0 && !mesh.Indices.empty() ? &mesh : nullptr;
}

// Whether segments (a, b) and (c, d) of the ground plane cross: the point where their lines meet
// lies in both bounding boxes, each widened a little.
bool SegmentsCross(float ax, float az, float bx, float bz, float cx, float cz, float dx, float dz) {
    // Solves for the meeting point along a to b. For (0,0)-(4,0) and (2,-1)-(2,1) the denominator
    // is 4 * 2 = 8 and t = 4 / 8 = 0.5, which gives (2,0), inside both boxes. t itself is not
    // range checked; the boxes do that.
    const float rx = bx - ax, rz = bz - az;
    const float sx = dx - cx, sz = dz - cz;
    const float denominator = rx * sz - rz * sx;
    // Parallel lines count as not crossing, even when they overlap. This also covers a segment of
    // no length, such as an upright wall edge seen from above, and avoids the division by zero.
    if (denominator == 0.0f) return false;
    const float t = ((cx - ax) * sz - (cz - az) * sx) / denominator;
    const float px = ax + t * rx;
    const float pz = az + t * rz;
    // A segment along an axis has a box of no thickness, where rounding could push the meeting
    // point out; the slack absorbs that. It also means that a miss by up to 0.1 counts as a
    // crossing.
    auto within = [](float p, float e0, float e1) {
        return p >= std::min(e0, e1) - kSegmentSlack && p <= std::max(e0, e1) + kSegmentSlack;
    };
    return within(px, ax, bx) && within(pz, az, bz) && within(px, cx, dx) && within(pz, cz, dz);
}

}  // namespace

// Sources are asked in a fixed order and the first answer wins: vehicle decks, the navigation
// mesh, then the terrain tile. A valid nCharacterId is not just a query: it may change that
// character's m_byRideState. A negative id skips the vehicles and leaves the state alone.
float JScene::GetHeight(float x, float z, JGround**, int bUseNaviMesh, int nCharacterId) {
    if (nCharacterId >= 0 && m_pHumanContainer != nullptr) {
        const int index = m_pHumanContainer->FindIndexById(nCharacterId);
        JHuman* human = index >= 0 ? m_pHumanContainer->GetHuman(index) : nullptr;
        if (human != nullptr && human->m_cVehicleKey != 0) {
            // A character with a vehicle key asks that vehicle alone, and its answer goes back
            // unfiltered, so the caller can receive the off-deck value. If no vehicle in the list
            // has the key, the search goes on to the mesh and terrain.
            for (JVehicle* vehicle : m_pVehicles) {
                if (vehicle != nullptr && vehicle->m_cKey == human->m_cVehicleKey)
                    return vehicle->GetDeckHeight(x, z, 0, 0);
            }
        } else if (human != nullptr) {
            for (JVehicle* vehicle : m_pVehicles) {
                if (vehicle == nullptr || vehicle->m_cKey < 1) continue;
                const float h = vehicle->GetDeckHeight(x, z, 0, 0);
                if (h == kOffDeck) continue;
                // Only deck kind 0 marks the character as standing on it. Other kinds still supply
                // the height but leave the earlier state in place.
                if (DeckKind(vehicle->m_cKey) == 0) human->m_byRideState = kStandingOnDeck;
                return h;
            }
            // Reached when no deck lies under the character; without it the standing state would
            // outlast the step off the deck.
            human->m_byRideState = 0;
        }
    }
    if (bUseNaviMesh == 1 && m_bUseNaviMesh == 1) {
        const float h = GetCellHeight(x, z);
        // A miss is not final: where the mesh has no surface, the terrain below still answers.
        if (h > kNoHeight) return h;
    }
    // Beyond the map on either side (or not a number) no tile can hold the point.
    if (!(std::fabs(x) < kMapEnd && std::fabs(z) < kMapEnd)) return kNoHeight;
    const int zx = static_cast<int>(x * 0.00390625f);
    const int zz = static_cast<int>(z * 0.00390625f);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const JGround* tile = m_pGround[row][col];
            // A tile that is not yet both valid and loaded is passed over even if it covers the
            // point, and the result is then kNoHeight.
            if (tile == nullptr || !tile->m_bValid.load() || !tile->m_bMapLoaded.load()) continue;
            if (tile->m_nZoneX != zx || tile->m_nZoneZ != zz) continue;
            return tile->GetSurfaceHeight(x, z, GridColumn(col), GridRow(row), nullptr);
        }
    }
    return kNoHeight;
}

// Shoots a ray straight down from height 1000 and keeps the highest hit in the one cell that holds
// the point. With surfaces at 20 and 50, the hits lie at distances 980 and 950 and the answer is
// 50. Surfaces above 1000 are not seen.
float JScene::GetCellHeight(float x, float z) {
    int zx = 0, zz = 0, cx = 0, cz = 0;
    if (!NaviCellOf(x, z, &zx, &zz, &cx, &cz)) return kNoHeight;
    const NaviCell* cell = UsedNaviCell(zx, zz, cx, cz);
    if (cell == nullptr) return kNoHeight;
    const D3DXVECTOR3 origin(x, kProbeHeight, z);
    const D3DXVECTOR3 down(0, -1, 0);
    float best = kNoHeight;
    bool found = false;
    ForEachNaviTriangle(*cell, zx, zz, [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
        float distance = 0;
        if (!D3DXIntersectTri(&a, &b, &c, &origin, &down, nullptr, nullptr, &distance)) return;
        const float h = kProbeHeight - distance;
        if (!found || h > best) best = h;
        found = true;
    });
    return best;
}

// Callers read the outcome from pOut->y. With the navigation mesh on, PickNaviPos comes first and
// the sloped grid is the fallback; with it off, the flat cells come first and the sloped grid
// follows.
D3DXVECTOR3* JScene::PickGroundPoint(D3DXVECTOR3* pOut, int nRange, int nInner) {
    *pOut = D3DXVECTOR3(0, kNothingPicked, 0);
    if (m_pCurrentGround == nullptr) return pOut;
    float x = 0, z = 0;
    ViewerPosition(&x, &z);
    const int range = std::min(nRange, kPickRangeLimit);
    // The window begins one zone before the current tile, so the subtraction turns a world
    // position into a grid index. A viewer 10 units into the current tile gets 10 + 256 = 266.
    const int wx = static_cast<int>(x - (m_pCurrentGround->m_fOriginX - kZoneUnits));
    const int wz = static_cast<int>(z - (m_pCurrentGround->m_fOriginZ - kZoneUnits));
    if (m_bUseNaviMesh == 1) {
        PickNaviPos(pOut);
        if (pOut->y > kPickedAbove) {
            MovePlayerOnVehicle(pOut->x, pOut->y, pOut->z);
            return pOut;
        }
        // A blocked pick has to end here; going on would find the terrain beneath the vehicle and
        // turn the refusal into a valid point.
        if (pOut->y == kBlocked) return pOut;
    } else {
        IntersectTerrainSegment(pOut, wx, wz, range, nInner);
        if (pOut->y >= kPickedAbove) return pOut;
    }
    return IntersectTerrainRay(pOut, wx, wz, range, nInner);
}

// Uses the sloped grid alone: the navigation mesh and decks are not consulted, and unlike
// PickGroundPoint it never calls MovePlayerOnVehicle.
D3DXVECTOR3* JScene::PickGroundPointAt(D3DXVECTOR3* pOut, int nRange, int nInner) {
    *pOut = D3DXVECTOR3(0, kNothingPicked, 0);
    if (m_pCurrentGround == nullptr) return pOut;
    float x = 0, z = 0;
    ViewerPosition(&x, &z);
    const int wx = static_cast<int>(x - (m_pCurrentGround->m_fOriginX - kZoneUnits));
    const int wz = static_cast<int>(z - (m_pCurrentGround->m_fOriginZ - kZoneUnits));
    return IntersectTerrainRay(pOut, wx, wz, std::min(nRange, kPickRangeLimit), nInner);
}

D3DXVECTOR3* JScene::IntersectTerrainRay(D3DXVECTOR3* pOut, int wx, int wz, int nRange, int nInner) {
    *pOut = D3DXVECTOR3(0, kNothingPicked, 0);
    D3DXVECTOR3 origin, direction;
    if (!PickRay(&origin, &direction)) return pOut;
    NearestHit nearest;
    // Where the ray meets the ground several times, the hit nearest to the player wins, not the
    // one nearest to the eye. The camera serves only when there is no player.
    nearest.reference = m_pMyHuman != nullptr
                            ? D3DXVECTOR3(m_pMyHuman->m_fX, m_pMyHuman->m_fHeight, m_pMyHuman->m_fZ)
                            : CameraPoint();
    const PickSquare square(wx, wz, nRange, nInner);
    // Cells were chosen relative to m_pCurrentGround but are placed in the world by the window
    // origin, so both must describe the same window or the hits are shifted.
    const auto ox = static_cast<float>(g_nWindowOriginX);
    const auto oz = static_cast<float>(g_nWindowOriginZ);
    for (int gz = square.z0; gz < square.z1; ++gz) {
        for (int gx = square.x0; gx < square.x1; ++gx) {
            if (square.Skipped(gx, gz)) continue;
            int a = 0, b = 0, c = 0, d = 0;
            SlopedCorners(gx, gz, &a, &b, &c, &d);
            // Grid heights are tenths: 125 becomes 12.5 units.
            const float ha = a * 0.1f, hb = b * 0.1f, hc = c * 0.1f, hd = d * 0.1f;
            if (ha > kCornerLimit || hb > kCornerLimit || hc > kCornerLimit || hd > kCornerLimit) continue;
            const float nx = ox + static_cast<float>(gx), nz = oz + static_cast<float>(gz);
            const D3DXVECTOR3 pa(nx, ha, nz), pb(nx, hb, nz + 1), pc(nx + 1, hc, nz), pd(nx + 1, hd, nz + 1);
            D3DXVECTOR3 hit;
            // The two triangles share the diagonal from B to C and together cover the cell.
            if (HitPoint(pa, pb, pc, origin, direction, &hit)) nearest.Offer(hit);
            if (HitPoint(pd, pc, pb, origin, direction, &hit)) nearest.Offer(hit);
        }
    }
    *pOut = nearest.point;
    return pOut;
}

// Treats each cell as a level square at its own height, with no faces between squares of different
// height. A ray can slip through such a gap and hit nothing, and PickGroundPoint then tries the
// sloped grid.
D3DXVECTOR3* JScene::IntersectTerrainSegment(D3DXVECTOR3* pOut, int wx, int wz, int nRange, int nInner) {
    *pOut = D3DXVECTOR3(0, kNothingPicked, 0);
    D3DXVECTOR3 origin, direction;
    if (!PickRay(&origin, &direction)) return pOut;
    const RenderDevice& device = *g_pRenderDevice;
    D3DXMATRIX view_projection;
    D3DXMatrixMultiply(&view_projection, &device.m_matView, &device.m_matProj);
    const auto width = static_cast<float>(device.m_Viewport.Width);
    const auto height = static_cast<float>(device.m_Viewport.Height);
    const float margin = kScreenMargin * g_fUIScaleX;
    // A hit counts only on a triangle with a corner on screen (or just beside it).
    auto on_screen = [&](const D3DXVECTOR3& p) {
        D3DXVECTOR3 s;
        D3DXVec3TransformCoord(&s, &p, &view_projection);
        // Depth is checked before the screen position because a point behind the eye can still
        // project onto the screen. The negated form also rejects a depth that is not a number.
        if (!(s.z >= kNearDepth && s.z < 1.0f)) return false;
        // Maps -1..1 to pixels: s.x = 0 is the middle column. For y the direction is flipped, so
        // s.y = 1 is row 0 at the top.
        const float sx = (s.x + 1.0f) * width * 0.5f;
        const float sy = (1.0f - s.y) * height * 0.5f;
        return sx > -margin && sx < width + margin && sy > -margin && sy < height + margin;
    };
    NearestHit nearest;
    nearest.reference = CameraPoint();
    const PickSquare square(wx, wz, nRange, nInner);
    const auto ox = static_cast<float>(g_nWindowOriginX);
    const auto oz = static_cast<float>(g_nWindowOriginZ);
    for (int gz = square.z0; gz < square.z1; ++gz) {
        for (int gx = square.x0; gx < square.x1; ++gx) {
            if (square.Skipped(gx, gz)) continue;
            const float h = GridHeight(gx, gz) * 0.1f;
            if (h > kCornerLimit) continue;
            const float nx = ox + static_cast<float>(gx), nz = oz + static_cast<float>(gz);
            const D3DXVECTOR3 pa(nx, h, nz), pb(nx, h, nz + 1), pc(nx + 1, h, nz), pd(nx + 1, h, nz + 1);
            D3DXVECTOR3 hit;
            // The hit test runs first, so corners are projected only for triangles the ray meets.
            if (HitPoint(pa, pb, pc, origin, direction, &hit) &&
                (on_screen(pa) || on_screen(pb) || on_screen(pc)))
                nearest.Offer(hit);
            if (HitPoint(pd, pc, pb, origin, direction, &hit) &&
                (on_screen(pd) || on_screen(pc) || on_screen(pb)))
                nearest.Offer(hit);
        }
    }
    *pOut = nearest.point;
    return pOut;
}

// Tries the vehicle decks in list order, then the navigation mesh. The result's y is a real
// height, kBlocked when the pick must be refused, or kNothingPicked when the caller may look
// elsewhere. The first vehicle that is hit decides, even if another lies closer.
D3DXVECTOR3* JScene::PickNaviPos(D3DXVECTOR3* pOut) {
    *pOut = D3DXVECTOR3(0, kNothingPicked, 0);
    JHuman* me = m_pMyHuman;
    D3DXVECTOR3 origin, direction;
    if (me == nullptr || !PickRay(&origin, &direction)) return pOut;

    const VehicleNavi* deck = VehicleMesh(kDeckMesh);
    for (JVehicle* vehicle : m_pVehicles) {
        if (vehicle == nullptr || vehicle->m_cKey < 1) continue;
        const int kind = DeckKind(vehicle->m_cKey);
        if (kind < 0 || kind > 2) continue;
        const bool riding = me->m_byRideState == 1 || me->m_byRideState == 2;
        // In ride states 1 and 2 the player can pick only on the vehicle whose key they carry.
        if (riding && me->m_cVehicleKey != vehicle->m_cKey) continue;
        if (kind != 0 || deck == nullptr) continue;
        const D3DXMATRIX matrix = vehicle->GetMatrix();
        D3DXVECTOR3 corner[4];
        for (int k = 0; k < 4; ++k) {
            const D3DXVECTOR3 local(vehicle->m_vDeck[k][0], vehicle->m_vDeck[k][1], vehicle->m_vDeck[k][2]);
            D3DXVec3TransformCoord(&corner[k], &local, &matrix);
        }
        D3DXVECTOR3 hit;
        // The deck outline is split into triangles 0-1-2 and 0-2-3. Only the yes or no is used
        // later; a mesh hit overwrites the point.
        const bool quad_hit = HitPoint(corner[0], corner[1], corner[2], origin, direction, &hit) ||
                              HitPoint(corner[0], corner[2], corner[3], origin, direction, &hit);
        bool found = false;
        ForEachVehicleTriangle(*deck, matrix,
                               [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
                                   // Each call overwrites found, so the walk must stop at the
                                   // first hit; otherwise a later miss would erase it.
                                   found = HitPoint(a, b, c, origin, direction, &hit);
                                   return found;
                               });
        if (found) {
            *pOut = hit;
            // A point on the deck is refused when a wall stands between it and the player. x and z
            // keep the hit, only y changes.
            if (IntersectObjectMeshes(vehicle, &matrix, pOut, 0) == 1) pOut->y = kBlocked;
            return pOut;
        }
        // Inside the outline but off the deck mesh: refused, so the pick does not fall through to
        // the ground below.
        if (quad_hit) {
            pOut->y = kBlocked;
            return pOut;
        }
    }
    // A player who carries a vehicle key and hit no deck cannot pick the ground outside.
    if (me->m_cVehicleKey != 0) {
        pOut->y = kBlocked;
        return pOut;
    }

    NearestHit nearest;
    nearest.reference = CameraPoint();
    // Cells are searched around the player and around the ray's origin. Where the two areas
    // overlap, triangles are offered twice, which is harmless because an equal distance keeps the
    // first hit.
    const D3DXVECTOR3 references[2] = {D3DXVECTOR3(me->m_fX, me->m_fHeight, me->m_fZ), origin};
    for (const D3DXVECTOR3& reference : references) {
        int zx = 0, zz = 0, cx = 0, cz = 0;
        if (!NaviCellOf(reference.x, reference.z, &zx, &zz, &cx, &cz)) continue;
        // Covers 4 x 4 cells, two before the reference cell and one after it. For cx = 0, ix runs
        // from -2 to 1, and -2 becomes cell 6 of the zone before.
        for (int ix = cx - 2; ix <= cx + 1; ++ix) {
            for (int iz = cz - 2; iz <= cz + 1; ++iz) {
                // Cells beyond either edge belong to the zone beside.
                const int zone_x = zx + (ix < 0 ? -1 : ix >= kNaviCells ? 1 : 0);
                const int zone_z = zz + (iz < 0 ? -1 : iz >= kNaviCells ? 1 : 0);
                // 8 is added before the remainder because % keeps the sign in C++: -2 % 8 would be
                // -2, not 6.
                const NaviCell* cell = UsedNaviCell(zone_x, zone_z, (ix + kNaviCells) % kNaviCells,
                                                    (iz + kNaviCells) % kNaviCells);
                if (cell == nullptr) continue;
                ForEachNaviTriangle(*cell, zone_x, zone_z,
                                    [&](const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
                                        D3DXVECTOR3 hit;
                                        if (HitPoint(a, b, c, origin, direction, &hit)) nearest.Offer(hit);
                                    });
            }
        }
    }
    *pOut = nearest.point;
    return pOut;
}

// Returns 1 when the straight way from the player to the target is blocked and 0 when it is open.
// A missing vehicle or player counts as blocked, even with bSkip set; a missing wall mesh counts
// as open.
int JScene::IntersectObjectMeshes(JVehicle* pVehicle, const D3DXMATRIX* pMatrix, const D3DXVECTOR3* pTarget,
                                  int bSkip) {
    if (pVehicle == nullptr || m_pMyHuman == nullptr) return 1;
    const VehicleNavi* wall = VehicleMesh(kWallMesh);
    if (bSkip != 0 || wall == nullptr || pMatrix == nullptr || pTarget == nullptr) return 0;
    // Only x and z take part, so a wall blocks whatever its height relative to the player.
    const float ax = m_pMyHuman->m_fX, az = m_pMyHuman->m_fZ;
    const float bx = pTarget->x, bz = pTarget->z;
    bool crossed = false;
    ForEachVehicleTriangle(*wall, *pMatrix,
                           [&](const D3DXVECTOR3& p, const D3DXVECTOR3& q, const D3DXVECTOR3& r) {
                               crossed = SegmentsCross(ax, az, bx, bz, p.x, p.z, q.x, q.z) ||
                                         SegmentsCross(ax, az, bx, bz, q.x, q.z, r.x, r.z) ||
                                         SegmentsCross(ax, az, bx, bz, r.x, r.z, p.x, p.z);
                               // Ends the walk at the first crossing, which also keeps a later
                               // triangle from resetting the flag.
                               return crossed;
                           });
    return crossed ? 1 : 0;
}

// pOut needs room for four floats. The defaults are written first, so every early return leaves a
// complete colour.
void JScene::GetZoneLight(float* pOut, float x, float z) {
    pOut[0] = pOut[1] = pOut[2] = 0.0f;
    pOut[3] = 1.0f;
    // Written as a negation so that a coordinate that is not a number is rejected too.
    if (m_pCurrentGround == nullptr || !(x >= 0.0f && z >= 0.0f)) return;
    const int zx = static_cast<int>(x / kZoneUnits);
    const int zz = static_cast<int>(z / kZoneUnits);
    if (!OnMap(zx, zz)) return;
    // The table is ordered by x zone first, then z.
    std::memcpy(pOut, g_ZoneLights[zx * kMapZones + zz].fZoneColor, 4 * sizeof(float));
}

float* JScene::GetGroundLight(float* pOut, float x, float z) {
    const JGround* tile = m_pCurrentGround;
    const bool inside = tile != nullptr && x >= tile->m_fOriginX && x < tile->m_fOriginX + kZoneUnits &&
                        z >= tile->m_fOriginZ && z < tile->m_fOriginZ + kZoneUnits;
    // Only the current tile is consulted, and not while the window shifts. Otherwise three values
    // of 0.7 are written. A null tile makes inside false, so the call below has a tile to work on.
    if (m_bShiftingWindow || !inside) {
        pOut[0] = pOut[1] = pOut[2] = kGroundLightDefault;
        return pOut;
    }
    return tile->GetLightColor(pOut, x, z);
}

// Writes nothing when the current tile is missing or not valid, so the caller must set up *pOut
// beforehand.
void JScene::GetGroundCell(float x, float z, GroundCell* pOut) {
    if (pOut != nullptr && m_pCurrentGround != nullptr && m_pCurrentGround->m_bValid.load())
        m_pCurrentGround->GetCellInfo(x, z, pOut);
}

// ---- per-frame steps ----

void JScene::UpdateAreaFlags() {
    float x = 0, z = 0;
    ViewerPosition(&x, &z);
    const uint16_t attr = BASE_GetMapAttr(static_cast<int>(x), static_cast<int>(z));
    const bool snowing = m_pSnow != nullptr && m_pSnow->m_bVisible != 0;
    const bool raining = m_pRain != nullptr && m_pRain->m_bVisible != 0;
    // Visible snow or rain switches the flag off even where the map attribute has the bit.
    g_bSpecialArea = (attr & kSpecialAreaFlag) != 0 && !snowing && !raining ? 1 : 0;
}

// The rendering flag is up for the whole walk. Skipped tiles use continue, not return, because
// leaving early would keep the flag set after the call.
int JScene::RenderZoneObjects() {
    m_bRenderingTerrain = 1;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const JGround* tile = m_pGround[row][col];
            // Loaded once into a local, so the null check, the loading check and the drawing all
            // use the same block even if the slot changes meanwhile.
            JObjectContainer* block = m_pObjectContainer[row][col].load();
            if (tile == nullptr || !tile->m_bValid.load() || !tile->m_bNear || block == nullptr) continue;
            if (block->m_bLoading.load()) continue;
            block->RenderGrassAndWater();
        }
    }
    m_bRenderingTerrain = 0;
    return 1;
}
