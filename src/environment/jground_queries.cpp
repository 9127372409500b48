// What a terrain tile answers about its ground: the height under a point (by a vertical ray through
// the two triangles of the point's quad), the light colour, the cell, and its neighbour links.
#include <algorithm>
#include <cmath>

#include "environment/jground.h"
#include "platform/gfx/dx/d3dx_math.h"

namespace {

constexpr float kProbeHeight = 1000.0f;

// Offsets (zone x, zone z) of the eight neighbour links, in link order.
constexpr int kNeighbourOffset[kGroundNeighbours][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0},
                                                        {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The link index of the zone offset (dx, dz), -1 when the zones do not touch.
int NeighbourIndex(int dx, int dz) {
    for (int i = 0; i < kGroundNeighbours; ++i)
        if (kNeighbourOffset[i][0] == dx && kNeighbourOffset[i][1] == dz) return i;
    return -1;
}

// `value` truncated toward zero when it lies in [lo, hi], else false. Non-numbers never do.
bool TruncatedWithin(float value, int lo, int hi, int* out) {
    const float t = std::trunc(value);
    if (!(t >= static_cast<float>(lo) && t <= static_cast<float>(hi))) return false;
    *out = static_cast<int>(t);
    return true;
}

// Where the downward probe at (x, z) meets the triangle, as a height.
bool ProbeTriangle(const float* pa, const float* pb, const float* pc, float x, float z, float* pHeight) {
    const D3DXVECTOR3 a(pa[0], pa[1], pa[2]), b(pb[0], pb[1], pb[2]), c(pc[0], pc[1], pc[2]);
    const D3DXVECTOR3 origin(x, kProbeHeight, z);
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    float distance = 0;
    if (!D3DXIntersectTri(&a, &b, &c, &origin, &down, nullptr, nullptr, &distance)) return false;
    *pHeight = kProbeHeight - distance;
    return true;
}

}  // namespace

float JGround::VertexHeight(int i, int j) const {
    return static_cast<float>(m_sHeights[j * kGroundVertices + i]) * 0.1f;
}

bool JGround::QuadOf(float x, float z, int* pI, int* pJ) const {
    return TruncatedWithin((x - m_fOriginX) * 0.5f, 0, kGroundCells, pI) &&
           TruncatedWithin((z - m_fOriginZ) * 0.5f, 0, kGroundCells, pJ);
}

float JGround::GetHeight(float x, float z) const {
    int i = 0;
    int j = 0;
    if (!QuadOf(x, z, &i, &j)) return kGroundOutside;
    // The corner band beyond both far edges has no quad: its corner vertex stands for it.
    if (i == kGroundCells && j == kGroundCells) return VertexHeight(i, j);
    float q[4][3];
    QuadCorners(i, j, q);
    float height = 0;
    if (ProbeTriangle(q[0], q[1], q[2], x, z, &height)) return height;
    if (ProbeTriangle(q[3], q[2], q[1], x, z, &height)) return height;
    // Beside the quad (less than 2 units before the origin) or between the two triangles: the
    // vertex the query started from.
    return VertexHeight(i, j);
}

float JGround::GetSurfaceHeight(float x, float z, int, int, int* pFlag) const {
    if (pFlag != nullptr) *pFlag = 0;
    int i = 0;
    int j = 0;
    if (!QuadOf(x, z, &i, &j)) return kGroundOutside;
    if (i == kGroundCells && j == kGroundCells) return VertexHeight(i, j);
    float q[4][3];
    QuadCorners(i, j, q);
    float result = kGroundNoHit;
    float height = 0;
    if (ProbeTriangle(q[0], q[1], q[2], x, z, &height) && height > kGroundNoHit) result = height;
    if (ProbeTriangle(q[3], q[2], q[1], x, z, &height) && height > result) result = height;
    return result;
}

void JGround::QuadCorners(int i, int j, float pCorners[4][3]) const {
    float x0 = m_fOriginX + 2.0f * static_cast<float>(i);
    float z0 = m_fOriginZ + 2.0f * static_cast<float>(j);
    // Heights of the corners in the order (x0, z0), (x1, z0), (x0, z1), (x1, z1).
    float h[4];
    if (i == kGroundCells) {
        // The band beyond the far x edge: the last column continued flat in x.
        h[0] = h[1] = VertexHeight(i, j);
        h[2] = h[3] = VertexHeight(i, j + 1);
    } else if (j == kGroundCells) {
        // Beyond the far z edge: the last row continued flat in z.
        h[0] = h[2] = VertexHeight(i, j);
        h[1] = h[3] = VertexHeight(i + 1, j);
    } else {
        h[0] = VertexHeight(i, j);
        h[1] = VertexHeight(i + 1, j);
        h[2] = VertexHeight(i, j + 1);
        h[3] = VertexHeight(i + 1, j + 1);
    }
    for (int c = 0; c < 4; ++c) {
        pCorners[c][0] = x0 + ((c & 1) ? 2.0f : 0.0f);
        pCorners[c][1] = h[c];
        pCorners[c][2] = z0 + ((c & 2) ? 2.0f : 0.0f);
    }
}

float* JGround::GetLightColor(float* pOut, float x, float z) const {
    auto texel = [](float offset) {
        const float t = std::trunc(offset);
        // Outside the tile (and for non-numbers) the nearest edge texel.
        if (!(t > 0.0f)) return 0;
        return t < kGroundLightMap - 1 ? static_cast<int>(t) : kGroundLightMap - 1;
    };
    const uint16_t c = m_wLightMap[texel(z - m_fOriginZ) * kGroundLightMap + texel(x - m_fOriginX)];
    pOut[0] = static_cast<float>(c >> 11) / 31.0f;
    pOut[1] = static_cast<float>((c >> 5) & 63) / 63.0f;
    pOut[2] = static_cast<float>(c & 31) / 31.0f;
    return pOut;
}

void JGround::GetCellInfo(float x, float z, GroundCell* pOut) const {
    int u = 0;
    int v = 0;
    if (!TruncatedWithin(x - m_fOriginX, 0, 2 * kGroundCells, &u) ||
        !TruncatedWithin(z - m_fOriginZ, 0, 2 * kGroundCells, &v))
        return;
    if (u / 2 == kGroundCells || v / 2 == kGroundCells) {
        pOut->sTileTexture = 0;
        pOut->byTileVariant = 0;
        pOut->sBlendTexture = 0;
        pOut->byBlendVariant = 0;
        pOut->byPatternTexture = 0;
        pOut->byPatternVariant = 0;
        return;
    }
    const GroundCell& cell = m_Cells[(v / 2) * kGroundCells + u / 2];
    pOut->sTileTexture = cell.sTileTexture;
    pOut->byTileVariant = cell.byTileVariant;
    pOut->sBlendTexture = cell.sBlendTexture;
    pOut->byBlendVariant = cell.byBlendVariant;
    pOut->byPatternTexture = cell.byPatternTexture;
    pOut->byPatternVariant = cell.byPatternVariant;
}

int JGround::LinkNeighbour(JGround* pOther) {
    if (pOther == nullptr) return 0;
    const int dx = pOther->m_nZoneX - m_nZoneX;
    const int dz = pOther->m_nZoneZ - m_nZoneZ;
    const int mine = NeighbourIndex(dx, dz);
    if (mine < 0) return 0;
    m_pNeighbour[mine] = pOther;
    pOther->m_pNeighbour[NeighbourIndex(-dx, -dz)] = this;
    return 1;
}
