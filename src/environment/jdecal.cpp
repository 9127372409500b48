// Ground decals: fitting on the terrain grid and on object floors, the clipping shared with the
// character shadows, and the three drawings.
#include "environment/jdecal.h"

#include <algorithm>
#include <cmath>

#include "base/game_clock.h"
#include "base/options.h"
#include "effect/effect_common.h"
#include "effect/effect_manager.h"
#include "environment/jground.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/world_scene_base.h"

namespace ground_clip {

namespace {

float Dot(const D3DVECTOR& a, const D3DVECTOR& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

D3DVECTOR Sub(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR Cross(const D3DVECTOR& a, const D3DVECTOR& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const D3DVECTOR& a) {
    return std::sqrt(Dot(a, a));
}

bool Inside(const Plane& plane, const D3DVECTOR& p) {
    // A point exactly on the plane counts as inside. The planes face inward, so a point within the
    // square satisfies all four.
    return Dot(plane.n, p) + plane.d >= 0.0f;
}

// The largest polygon a triangle can become: one more vertex per plane.
constexpr int kMaxPolygon = 8;

// Clips the polygon against one plane in place; false when every vertex lies outside.
bool ClipAgainst(const Plane& plane, D3DVECTOR* polygon, int* pCount) {
    const int count = *pCount;
    bool any_inside = false;
    // Tested ahead of the clipping so that a triangle wholly beyond one side is dropped without
    // building an output polygon.
    for (int i = 0; i < count; ++i) any_inside |= Inside(plane, polygon[i]);
    if (!any_inside) return false;
    // The result is collected apart from the input, because the loop still reads earlier and later
    // vertices of the old polygon.
    D3DVECTOR out[kMaxPolygon];
    int n = 0;
    for (int i = 0; i < count && n < kMaxPolygon; ++i) {
        // Walks the edges from the previous vertex to the current one; for the first vertex the
        // previous one is the last, which closes the polygon.
        const D3DVECTOR& prev = polygon[(i + count - 1) % count];
        const D3DVECTOR& cur = polygon[i];
        const bool prev_in = Inside(plane, prev);
        const bool cur_in = Inside(plane, cur);
        if (prev_in != cur_in) {
            // The fraction of the edge at which the signed distance reaches zero: distances 3 and
            // -1 give 3 / 4. One end is inside and the other outside, so the divisor is not zero.
            const float t = (Dot(plane.n, prev) + plane.d) / Dot(plane.n, Sub(prev, cur));
            out[n++] = {prev.x + t * (cur.x - prev.x), prev.y + t * (cur.y - prev.y),
                        prev.z + t * (cur.z - prev.z)};
        }
        // The crossing point goes in ahead of the current vertex, which keeps the winding order.
        if (cur_in && n < kMaxPolygon) out[n++] = cur;
    }
    std::copy(out, out + n, polygon);
    *pCount = n;
    return true;
}

// The edge's angle from the vertical lies in [limit, limit + 90] degrees; an unnormalised edge
// whose y gives no angle passes.
bool EdgeLevelEnough(const D3DVECTOR& edge, bool normalise, float limit) {
    float y = edge.y;
    if (normalise) {
        const float length = Length(edge);
        // An edge without length counts as level, 90 degrees from the vertical, and so passes.
        y = length > 0.0f ? edge.y / length : 0.0f;
    }
    if (y < -1.0f || y > 1.0f) return true;
    const float angle = std::fabs(std::acos(y) * 180.0f / 3.14159265f);
    return angle >= limit && angle <= limit + 90.0f;
}

}  // namespace

void ComputePlanes(Square& s) {
    // With up (0, 1, 0) and u (0, 0, 0.8) this gives (0.8, 0, 0). It follows the lengths of both
    // inputs, since nothing is normalised here.
    s.v = Cross(s.up, s.u);
    const float half = s.size / 2;
    const float cu = Dot(s.u, s.centre);
    const float cv = Dot(s.v, s.centre);
    // Together the four planes keep points whose offset from the centre, projected on u and on v,
    // lies within half the size either way.
    s.planes[0] = {s.u, half - cu};
    s.planes[1] = {{-s.u.x, -s.u.y, -s.u.z}, half + cu};
    s.planes[2] = {s.v, half - cv};
    s.planes[3] = {{-s.v.x, -s.v.y, -s.v.z}, half + cv};
}

bool AddPolygon(ClippedMesh& mesh, const D3DVECTOR* pPolygon, int nCount, bool bSlopeTest, bool bNormalise) {
    // Returning false means the mesh is full and the caller should stop. A polygon adds fewer
    // triangles than vertices, so this one test also keeps the triangle array within the same
    // capacity.
    if (mesh.vertexCount + nCount >= mesh.capacity) return false;
    if (bSlopeTest) {
        // The limit of 45 lets an angle of 45 to 135 degrees pass, which is a y from about -0.707
        // to 0.707.
        const float limit = bNormalise ? 50.0f : 45.0f;
        const D3DVECTOR& p0 = pPolygon[0];
        for (int i = 2; i < nCount; ++i) {
            const D3DVECTOR edges[3] = {Sub(pPolygon[i - 1], p0), Sub(pPolygon[i], p0),
                                        Sub(pPolygon[i], pPolygon[i - 1])};
            for (const D3DVECTOR& edge : edges)
                if (!EdgeLevelEnough(edge, bNormalise, limit)) return true;
        }
    }
    // Read before the vertices are appended, so the fan indices point at the ones written below: a
    // quad starting at 10 gives (10, 11, 12) and (10, 12, 13).
    const int first = mesh.vertexCount;
    for (int i = 2; i < nCount; ++i) {
        uint16_t* t = mesh.triangles + static_cast<size_t>(mesh.triangleCount) * 3;
        t[0] = static_cast<uint16_t>(first);
        t[1] = static_cast<uint16_t>(first + i - 1);
        t[2] = static_cast<uint16_t>(first + i);
        ++mesh.triangleCount;
    }
    for (int i = 0; i < nCount; ++i) {
        float* v = mesh.vertices + static_cast<size_t>(mesh.vertexCount) * 3;
        v[0] = pPolygon[i].x;
        v[1] = pPolygon[i].y;
        v[2] = pPolygon[i].z;
        ++mesh.vertexCount;
    }
    return true;
}

void ClipTriangles(const Square& square, ClippedMesh& mesh, int nTriangles, const uint16_t* pTriangles,
                   const float* pVertices, int nGridVertices, bool bSlopeTest, bool bNormalise) {
    // Each grid triangle that faces along the square's up vector is cut by the four side planes,
    // and what remains is appended as a fan. Texture coordinates follow in one pass at the end.
    if (mesh.capacity <= 0 || mesh.vertices == nullptr) return;
    auto vertex = [&](uint16_t i) {
        return D3DVECTOR{pVertices[i * 3], pVertices[i * 3 + 1], pVertices[i * 3 + 2]};
    };
    for (int t = 0; t < nTriangles && t < mesh.capacity; ++t) {
        const uint16_t* index = pTriangles + static_cast<size_t>(t) * 3;
        // The vertex grid may have been cut short by the buffer capacity while the triangle list
        // still names the missing vertices; such triangles are skipped.
        if (index[0] >= nGridVertices || index[1] >= nGridVertices || index[2] >= nGridVertices) continue;
        D3DVECTOR polygon[kMaxPolygon] = {vertex(index[0]), vertex(index[1]), vertex(index[2])};
        const D3DVECTOR n = Cross(Sub(polygon[1], polygon[0]), Sub(polygon[2], polygon[0]));
        // With a unit up vector this keeps surfaces tilted by less than about 81 degrees. A
        // triangle without area has a zero normal, fails the strict comparison and is dropped.
        if (!(Dot(square.up, n) > 0.15f * Length(n))) continue;
        int count = 3;
        bool kept = true;
        for (const Plane& plane : square.planes) {
            if (!ClipAgainst(plane, polygon, &count)) {
                kept = false;
                break;
            }
        }
        if (!kept || count < 3) continue;
        // When the mesh is full the loop ends, but the vertices already accepted still get their
        // texture coordinates below.
        if (!AddPolygon(mesh, polygon, count, bSlopeTest, bNormalise)) break;
    }
    // Guards the division by the size.
    if (!(square.size > 0.0f)) return;
    for (int i = 0; i < mesh.vertexCount && i < mesh.capacity; ++i) {
        const float* p = mesh.vertices + static_cast<size_t>(i) * 3;
        const D3DVECTOR d = {p[0] - square.centre.x, p[1] - square.centre.y, p[2] - square.centre.z};
        // Uses the same projection and size as the planes, so the clip borders fall on 0 and 1 and
        // the centre on 0.5, whatever the length of u and v.
        mesh.uv[i * 2] = Dot(square.u, d) / square.size + 0.5f;
        mesh.uv[i * 2 + 1] = Dot(square.v, d) / square.size + 0.5f;
    }
}

int GridTriangles(int n, uint16_t* pOut, int nCapacity) {
    int written = 0;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int v = r * (n + 1) + c;
            // Both triangles wind so that their normal points to +y when columns run along x and
            // rows along z, as the facing test in ClipTriangles needs. For n = 4 the first cell
            // gives (0, 5, 1) and (5, 6, 1).
            const int pair[2][3] = {{v, v + n + 1, v + 1}, {v + n + 1, v + n + 2, v + 1}};
            for (const auto& tri : pair) {
                if (written >= nCapacity) return written;
                // An index too large for 16 bits is held at 65535 instead of wrapping round to an
                // unrelated vertex.
                for (int k = 0; k < 3; ++k)
                    pOut[written * 3 + k] = static_cast<uint16_t>(std::min(tri[k], 0xFFFF));
                ++written;
            }
        }
    }
    return written;
}

int TruncClamped(float f, int nLimit) {
    // Only NaN differs from itself. It becomes 0, and other values are clamped before the cast so
    // that the conversion stays in range.
    if (!(f == f)) return 0;
    const float limit = static_cast<float>(nLimit);
    return static_cast<int>(std::clamp(f, -limit, limit));
}

float TileVertexHeight(const JGround& tile, int i, int j) {
    constexpr int kLast = kGroundVertices - 1;
    const JGround* source = &tile;
    const bool out_i = i < 0 || i > kLast;
    const bool out_j = j < 0 || j > kLast;
    // Adjacent tiles share their border vertices, so one step past the edge is the neighbour's
    // second vertex: -1 becomes kLast - 1 and kLast + 1 becomes 1.
    auto shift = [](int k) { return k < 0 ? k + kLast : k - kLast; };
    // Neighbour links: 0 (x, z + 1), 1 (x, z - 1), 2 (x - 1, z), 3 (x + 1, z).
    if (out_j) {
        if (const JGround* n = tile.m_pNeighbour[j < 0 ? 1 : 0]) {
            source = n;
            j = shift(j);
            if (out_i) i = shift(i);
        }
    } else if (out_i) {
        if (const JGround* n = tile.m_pNeighbour[i < 0 ? 2 : 3]) {
            source = n;
            i = shift(i);
        }
    }
    // Where no neighbour is linked, the index falls back to the tile's own edge, which carries the
    // border height outward.
    i = std::clamp(i, 0, kLast);
    j = std::clamp(j, 0, kLast);
    // The stored heights are tenths of a unit: 125 is 12.5.
    return static_cast<float>(source->m_sHeights[j * kGroundVertices + i]) * 0.1f;
}

}  // namespace ground_clip

namespace {

// The clip planes measure along this tangent without normalising it, so a length below 1 widens
// the square: size 4 reaches 2 / 0.8 = 2.5 units from the centre along the tangent.
constexpr float kTangentLength = 0.8f;
// The value of GetCellHeight that SetPosition takes to mean there is no floor at that point.
constexpr float kNoFloor = -1000.0f;
constexpr float kFloorLift = 0.07f;
// Added through the world matrix at drawing time, on top of any lift in the vertices, to keep the
// decal from fighting the surface for depth.
constexpr float kDrawLift = 0.02f;
constexpr uint32_t kSpinPeriodMs = 120000;
constexpr float kTwoPi = 6.2831853f;
// Beyond this many cells a side a terrain fit is cut by the arrays anyway.
constexpr int kGridCellLimit = 4096;

// The texture matrix that scales coordinates by 1 / zoom about (0.5, 0.5).
D3DXMATRIX ZoomMatrix(float fZoom) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    // Zoom 2 maps 0..1 to 0.25..0.75, so the picture appears twice as large about its middle. The
    // zoom must not be 0.
    const float k = 1.0f / fZoom;
    m._11 = k;
    m._22 = k;
    // Two-component texture coordinates take their translation from the third row.
    m._31 = 0.5f - 0.5f * k;
    m._32 = 0.5f - 0.5f * k;
    return m;
}

const DecalEffectRecord* DecalRecord(int nDefinition) {
    return g_pEffectManager != nullptr && nDefinition >= 0 && nDefinition < kDecalEffectCount
               ? g_pEffectManager->GetDecalRecord(nDefinition)
               : nullptr;
}

}  // namespace

JDecal::JDecal() {
    m_dwStartTime = GameTime();
    UpdatePlanes();
}

void JDecal::AllocateBuffers(int nCapacity) {
    if (nCapacity < 0) return;
    m_nCapacity = nCapacity;
    const auto n = static_cast<size_t>(nCapacity);
    m_GridVertices.assign(n * 3, 0.0f);
    m_GridTriangles.assign(n * 3, 0);
    m_ClippedVertices.assign(n * 3, 0.0f);
    m_TexCoords.assign(n * 2, 0.0f);
    m_ClippedTriangles.assign(n * 3, 0);
    m_DrawVertices.assign(n, GroundMarkVertex{});
    // One index per unit of capacity, so at most a third as many triangles can be drawn;
    // BuildDrawArrays checks that.
    m_DrawIndices.assign(n, 0);
}

void JDecal::UpdatePlanes() {
    m_Square.centre = m_vCenter;
    m_Square.up = m_vNormal;
    m_Square.u = m_vTangent;
    m_Square.size = m_fSize;
    ground_clip::ComputePlanes(m_Square);
    m_vBinormal = m_Square.v;
    // The clipped mesh belonged to the old square, so it is emptied; nothing but the quad can be
    // drawn until a fit builds it again.
    m_nVertexCount = 0;
    m_nTriangleCount = 0;
    m_bDrawReady = false;
}

void JDecal::SetCenter(const D3DVECTOR& vPosition) {
    m_vCenter = vPosition;
    UpdatePlanes();
}

void JDecal::SetNormal(const D3DVECTOR& vDirection) {
    m_vNormal = vDirection;
    UpdatePlanes();
}

void JDecal::SetTangent(const D3DVECTOR& vDirection) {
    m_vTangent = vDirection;
    UpdatePlanes();
}

void JDecal::Reset(int nTexture, float fSize, int nKind, uint32_t dwColour) {
    m_nTexture = nTexture;
    m_fSize = fSize;
    m_sKind = static_cast<int16_t>(nKind);
    m_dwColour = dwColour;
    // The spin angle is measured from this moment, so a reused decal starts its turn afresh.
    m_dwStartTime = GameTime();
    m_sSpin = 0;
    UpdatePlanes();
    // UpdatePlanes empties only the fitted mesh, so the quad is emptied separately.
    m_nQuadVertexCount = 0;
    m_nQuadTriangleCount = 0;
}

bool JDecal::MayClip() const {
    if (m_sOwner < 0) return false;
    // These two slots need only a non-negative owner; other slots also need an owner below the
    // pool size.
    if (m_sPoolIndex == kTargetRingSlot || m_sPoolIndex == kAreaCursorSlot) return true;
    return m_sPoolIndex >= 0 && m_sOwner < kPoolSize;
}

ground_clip::ClippedMesh JDecal::Mesh() {
    // The struct points straight into the member vectors, but its counts are its own, so the
    // caller copies them back after clipping. Reallocating the buffers would leave the pointers
    // dangling.
    ground_clip::ClippedMesh mesh;
    mesh.capacity = m_nCapacity;
    mesh.vertices = m_ClippedVertices.data();
    mesh.triangles = m_ClippedTriangles.data();
    mesh.uv = m_TexCoords.data();
    return mesh;
}

bool JDecal::BuildDrawArrays() {
    // The index array holds m_nCapacity entries, three per triangle: with 256 at most 85 triangles
    // fit. An empty mesh passes and counts as ready.
    if (m_nVertexCount > m_nCapacity || m_nTriangleCount > m_nCapacity / 3) return false;
    for (int i = 0; i < m_nVertexCount; ++i) {
        GroundMarkVertex& v = m_DrawVertices[static_cast<size_t>(i)];
        v.x = m_ClippedVertices[i * 3];
        v.y = m_ClippedVertices[i * 3 + 1];
        v.z = m_ClippedVertices[i * 3 + 2];
        v.dwColour = m_dwColour;
        // Both coordinate sets carry the same values.
        v.u = v.u2 = m_TexCoords[i * 2];
        v.v = v.v2 = m_TexCoords[i * 2 + 1];
    }
    std::copy(m_ClippedTriangles.begin(), m_ClippedTriangles.begin() + m_nTriangleCount * 3,
              m_DrawIndices.begin());
    m_bDrawReady = true;
    return true;
}

void JDecal::SetPosition(const D3DVECTOR& vPosition, float, int nAxisKind, int bCoarse, int bFine) {
    WorldSceneBase* scene = CurrentSceneBase();
    if (scene == nullptr) return;
    if (vPosition.x == m_fLastX && vPosition.z == m_fLastZ && nAxisKind == 0) return;
    SetCenter(vPosition);
    int n = bFine == 1 || g_Options.Shadow >= 3 ? 8 : 4;
    if (bCoarse) n = 4;
    m_sSubdivisions = static_cast<int16_t>(n);
    SetTangent(nAxisKind == 1 ? D3DVECTOR{kTangentLength, 0, 0} : D3DVECTOR{0, 0, kTangentLength});
    float e = m_fSize;
    if (e > 10.0f) e /= 2;
    const float h = 2 * e / static_cast<float>(n);
    const float x0 = static_cast<float>(ground_clip::TruncClamped(vPosition.x - e + 0.5f, 1 << 24));
    const float z0 = static_cast<float>(ground_clip::TruncClamped(vPosition.z - e + 0.5f, 1 << 24));
    // The terrain tile of the centre's zone answers where no floor does.
    const int zone_x = ground_clip::TruncClamped(vPosition.x / 256.0f, 1 << 20);
    const int zone_z = ground_clip::TruncClamped(vPosition.z / 256.0f, 1 << 20);
    const JGround* tile = nullptr;
    for (int row = 0; row < 3 && tile == nullptr; ++row)
        for (int col = 0; col < 3 && tile == nullptr; ++col) {
            const JGround* t = scene->m_pGround[row][col];
            if (t != nullptr && t->m_bValid.load() && t->m_nZoneX == zone_x && t->m_nZoneZ == zone_z)
                tile = t;
        }
    const int side = n + 1;
    const int vertices = std::min(side * side, m_nCapacity);
    for (int k = 0; k < vertices; ++k) {
        const float x = x0 + static_cast<float>(k % side) * h;
        const float z = z0 + static_cast<float>(k / side) * h;
        float y = scene->GetCellHeight(x, z);
        if (y == kNoFloor && tile != nullptr) y = tile->GetSurfaceHeight(x, z, 0, 0, nullptr);
        m_GridVertices[static_cast<size_t>(k) * 3] = x;
        m_GridVertices[static_cast<size_t>(k) * 3 + 1] = y + kFloorLift;
        m_GridVertices[static_cast<size_t>(k) * 3 + 2] = z;
    }
    m_nGridTriangleCount = ground_clip::GridTriangles(n, m_GridTriangles.data(), m_nCapacity);
    m_nVertexCount = 0;
    m_nTriangleCount = 0;
    m_bDrawReady = false;
    // A decal that may not clip keeps its empty mesh but counts as built at this point.
    if (MayClip() && m_nCapacity > 0) {
        ground_clip::ClippedMesh mesh = Mesh();
        ground_clip::ClipTriangles(m_Square, mesh, m_nGridTriangleCount, m_GridTriangles.data(),
                                   m_GridVertices.data(), vertices, true, bCoarse != 0);
        m_nVertexCount = mesh.vertexCount;
        m_nTriangleCount = mesh.triangleCount;
    }
    if (!BuildDrawArrays()) return;
    m_fLastX = vPosition.x;
    m_fLastZ = vPosition.z;
}

void JDecal::SetPositionOnGround(JGround* pTile, const D3DVECTOR& vPosition, float, int nAxisKind) {
    if (!MayClip() || pTile == nullptr) return;
    // Unlike SetPosition, an unmoved decal is also kept for axis kind 1.
    if (vPosition.x == m_fLastX && vPosition.z == m_fLastZ && (nAxisKind == 0 || nAxisKind == 1)) return;
    SetCenter(vPosition);
    SetTangent(nAxisKind == 1 ? D3DVECTOR{kTangentLength, 0, 0} : D3DVECTOR{0, 0, kTangentLength});
    // Terrain cells are 2 units wide and k counts cells to either side, based on half the diagonal
    // of the size. Size 4 gives 1 + 2 = 3, so m is 7, with 64 vertices and 98 triangles.
    const int k = 1 + ground_clip::TruncClamped(m_fSize * 1.41421356f / 2, kGridCellLimit);
    const int m = 2 * k + 1;
    // An offset of 101.5 from the tile origin lies in cell 50, so with k = 3 the columns run from
    // 47 to 54.
    const int i0 = ground_clip::TruncClamped(vPosition.x - pTile->m_fOriginX, 1 << 24) / 2 - k;
    const int j0 = ground_clip::TruncClamped(vPosition.z - pTile->m_fOriginZ, 1 << 24) / 2 - k;
    const int side = m + 1;
    int written = 0;
    for (int r = 0; r < side && written < m_nCapacity; ++r) {
        for (int c = 0; c < side && written < m_nCapacity; ++c, ++written) {
            const int i = i0 + c;
            const int j = j0 + r;
            float* v = &m_GridVertices[static_cast<size_t>(written) * 3];
            v[0] = pTile->m_fOriginX + 2.0f * static_cast<float>(i);
            // The indices may lie beyond this tile, where the neighbour's heights or the tile's
            // edge are used.
            v[1] = ground_clip::TileVertexHeight(*pTile, i, j);
            v[2] = pTile->m_fOriginZ + 2.0f * static_cast<float>(j);
        }
    }
    m_nGridTriangleCount = ground_clip::GridTriangles(m, m_GridTriangles.data(), m_nCapacity);
    ground_clip::ClippedMesh mesh = Mesh();
    // No slope test: the mesh follows the terrain on hillsides too, and only the facing test in
    // ClipTriangles limits the steepness. Passing the number written makes triangles with missing
    // vertices drop out.
    ground_clip::ClipTriangles(m_Square, mesh, m_nGridTriangleCount, m_GridTriangles.data(),
                               m_GridVertices.data(), written, false, false);
    m_nVertexCount = mesh.vertexCount;
    m_nTriangleCount = mesh.triangleCount;
    if (!BuildDrawArrays()) return;
    m_fLastX = vPosition.x;
    m_fLastZ = vPosition.z;
}

void JDecal::SetQuad(JGround* pTile, const D3DVECTOR& p, int nSquare) {
    // The tile is only required to exist; the quad is flat at the given height and is neither
    // clipped nor fitted.
    if (pTile == nullptr) return;
    m_nQuadVertexCount = 4;
    m_nQuadTriangleCount = 2;
    D3DVECTOR corners[4];
    const float s = m_fSize;
    if (nSquare == 1) {
        const float g = s / 2;
        const D3DVECTOR lift = m_sFlatQuad == 1 ? D3DVECTOR{0, 0, 0} : D3DVECTOR{-0.02f, 0.02f, 0.43f};
        const float ox = lift.x, oy = lift.y, oz = lift.z;
        corners[0] = {p.x - g + ox, p.y + oy, p.z + g + oz};
        corners[1] = {p.x + g + ox, p.y + oy, p.z + g + oz};
        corners[2] = {p.x + g + ox, p.y + oy, p.z - g + oz};
        corners[3] = {p.x - g + ox, p.y + oy, p.z - g + oz};
    } else {
        // Gives a square turned about the centre. For s = 10, h is 2 and the corners lie at (-2.5,
        // 7.5), (7.5, 2.5), (2.5, -7.5) and (-7.5, -2.5) from it in x and z.
        const float h = 0.2f * s;
        corners[0] = {p.x - h - 0.5f, p.y, p.z + s - h - 0.5f};
        corners[1] = {p.x + s - h - 0.5f, p.y, p.z + h + 0.5f};
        corners[2] = {p.x + h + 0.5f, p.y, p.z - s + h + 0.5f};
        corners[3] = {p.x - s + h + 0.5f, p.y, p.z - h - 0.5f};
    }
    static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        m_QuadVertices[i] = {corners[i].x, corners[i].y, corners[i].z, m_dwColour,
                             kUV[i][0],    kUV[i][1],    kUV[i][0],    kUV[i][1]};
    }
}

float JDecal::SpinSpeed(int nDefinition) const {
    // The effect record's speed takes precedence, even when it is 0; the decal's own spin serves
    // only when there is no record.
    if (const DecalEffectRecord* record = DecalRecord(nDefinition)) return record->fSpinSpeed;
    return static_cast<float>(m_sSpin);
}

float JDecal::SpinTurn(float fSpeed) {
    // The remainder keeps the float conversion small and precise. At the end of a period the angle
    // drops by speed full turns, which does not show for whole-number speeds.
    const uint32_t elapsed = (GameTime() - m_dwStartTime) % kSpinPeriodMs;
    // At speed 1, 30 seconds give a quarter turn, -pi/2. The angle is also kept in the member,
    // where RenderLightMap can read it later.
    m_fAngle = -(static_cast<float>(elapsed) * kTwoPi / static_cast<float>(kSpinPeriodMs)) * fSpeed;
    return m_fAngle;
}

void JDecal::Render(int bFlag, float fHeight, int nDefinition) {
    const float speed = SpinSpeed(nDefinition);
    D3DXMATRIX texture;
    const bool spin = speed != 0.0f && m_bDrawReady && m_nTriangleCount > 0;
    // A null transform leaves the stored texture coordinates unrotated, so the matrix is built
    // only when the decal turns and has something to draw.
    if (spin) texture = effect_common::SpinMatrix(SpinTurn(speed));
    DrawMesh(bFlag, fHeight, spin ? &texture : nullptr, false, true);
}

void JDecal::RenderLightMap(int bFlag, float fHeight, int nDefinition, float fAngle, float fZoom) {
    D3DXMATRIX texture;
    const D3DXMATRIX* transform = nullptr;
    if (m_bDrawReady && m_nTriangleCount > 0) {
        const float speed = SpinSpeed(nDefinition);
        // The spin angle is kept up to date even while a zoom replaces the turn.
        const float turn = speed != 0.0f ? SpinTurn(speed) : 0.0f;
        // A zoom comes before a spin and a spin before a fixed angle; only one of them shapes the
        // texture.
        if (fZoom != 0.0f) {
            texture = ZoomMatrix(fZoom);
            transform = &texture;
        } else if (speed != 0.0f) {
            texture = effect_common::SpinMatrix(turn - fAngle);
            transform = &texture;
        } else if (fAngle != 0.0f) {
            const DecalEffectRecord* record = DecalRecord(nDefinition);
            const bool random = record != nullptr && record->byRandomAngle[1] == 1;
            // A record with the random flag uses the angle stored in the decal in place of the one
            // passed in, which then only decides whether there is a turn at all.
            texture = effect_common::SpinMatrix(random ? m_fAngle : -fAngle);
            transform = &texture;
        }
    }
    // The last argument leaves the lifted world matrix on the device, so whatever is drawn next
    // has to set its own.
    DrawMesh(bFlag, fHeight, transform, false, false);
}

void JDecal::DrawQuad(int bFlag, float fHeight) {
    DrawMesh(bFlag, fHeight, nullptr, true, true);
}

void JDecal::DrawMesh(int bFlag, float fHeight, const D3DXMATRIX* pTexture, bool bQuad, bool bResetWorld) {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    const int triangles = bQuad ? m_nQuadTriangleCount : (m_bDrawReady ? m_nTriangleCount : 0);
    if (triangles <= 0) {
        // Fog is switched off even when nothing is drawn.
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 0, kDrawLift, 0);
    device->SetTransform(D3DTS_WORLD, &world);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    // The decal is blended over the surface without entering the depth buffer, so overlapping
    // decals do not cut each other out.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);

    uint32_t colour = m_dwColour;
    if (m_sKind == 0) {
        if (bQuad) {
            // The quad is lit by the device's base light colour, which is white.
            const auto channel = [](float c) {
                return static_cast<uint32_t>(std::clamp(100.0f * c + 155.0f, 0.0f, 255.0f));
            };
            colour = 0xFF000000u | channel(1.0f) << 16 | channel(1.0f) << 8 | channel(1.0f);
        }
        // Kind 0 blends over the ground with the texture's alpha times the vertex alpha.
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else {
        // Other kinds add light to the ground, scaled by the vertex alpha alone. Fog is off for
        // them, since its colour would be added as well.
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
    }
    GroundMarkVertex* vertices = bQuad ? m_QuadVertices : m_DrawVertices.data();
    const int vertex_count = bQuad ? m_nQuadVertexCount : m_nVertexCount;
    for (int i = 0; i < vertex_count; ++i) {
        // Colour and height go into the stored vertices, not a copy. A height set through bFlag
        // therefore stays in the mesh until the next fit or SetQuad, even for later draws without
        // the flag.
        vertices[i].dwColour = colour;
        if (bFlag) vertices[i].y = fHeight;
    }
    if (pTexture != nullptr) {
        device->SetTransform(D3DTS_TEXTURE0, pTexture);
        rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        // A turned or shrunken mapping runs outside 0..1, where wrapping would repeat the picture
        // in the corners; clamping extends its border instead.
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    rd->SetTexture(0,
                   g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(m_nTexture) : nullptr);
    // Stages left active by earlier draws would otherwise mix into the decal.
    for (DWORD stage = 1; stage < 4; ++stage) {
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        rd->SetTexture(stage, nullptr);
    }
    device->SetFVF(kGroundMarkFvf);
    // Draws straight from the member arrays, so no vertex or index buffer is involved. Direct3D
    // unbinds stream 0 and the index buffer after this call, so later buffered draws have to bind
    // theirs again.
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(vertex_count),
                                   static_cast<UINT>(triangles), bQuad ? m_QuadIndices : m_DrawIndices.data(),
                                   D3DFMT_INDEX16, vertices, sizeof(GroundMarkVertex));

    // Fixed values are set here, not the ones found on entry. Alpha blending, depth writes and fog
    // stay as the decal left them, so code that depends on those must set them.
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    if (pTexture != nullptr) {
        // Undone only when a transform was set, since the clamp and the transform flag were
        // changed only then.
        rd->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        rd->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        rd->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    }
    if (bResetWorld) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device->SetTransform(D3DTS_WORLD, &identity);
    }
    rd->SetRenderState(D3DRS_LIGHTING, 1);
}
