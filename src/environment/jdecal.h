// JDecal: a textured square laid on the ground (the target ring, the area-skill cursor and the
// patches of the light-map effects). A small grid of triangles under the square, taken from the
// terrain's height grid or from the floors of placed objects, is clipped against the square's four
// sides and given texture coordinates across it; a flat quad is the cheap alternative.
//
// The clipping of grid triangles against a square is shared with the character shadows
// (ground_clip below).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/d3d9_types.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "platform/win/win_types.h"

class JGround;

// The 32-byte vertex decals and shadows draw with: position, colour and the same (u, v) twice.
struct GroundMarkVertex {
    float x, y, z;
    uint32_t dwColour;
    float u, v;
    float u2, v2;
};
static_assert(sizeof(GroundMarkVertex) == 32);
inline constexpr DWORD kGroundMarkFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX2;

namespace ground_clip {

// A plane (n, d): p is inside when n.p + d >= 0.
struct Plane {
    D3DVECTOR n;
    float d;
};

// The square a mark covers: its centre, the direction the ground must face, its two axes and its
// size. With axes of length 0.8 the square reaches 0.625 * size from the centre.
struct Square {
    D3DVECTOR centre{0, 0, 0};
    D3DVECTOR up{0, 1, 0};
    D3DVECTOR u{1, 0, 0};
    D3DVECTOR v{0, 0, 0};
    float size = 0;
    Plane planes[4] = {};
};
// v = up x u, then the four planes: u side, opposite u side, v side, opposite v side.
void ComputePlanes(Square& square);

// The clipped mesh and the arrays it is written into (each holds `capacity` vertices).
struct ClippedMesh {
    int capacity = 0;
    float* vertices = nullptr;      // capacity x 3
    uint16_t* triangles = nullptr;  // capacity x 3
    float* uv = nullptr;            // capacity x 2
    int vertexCount = 0;
    int triangleCount = 0;
};

// Appends the polygon as a fan; false (nothing added) when it would reach the capacity. With the
// slope test a fan triangle whose edges are too steep drops the whole polygon (true).
bool AddPolygon(ClippedMesh& mesh, const D3DVECTOR* pPolygon, int nCount, bool bSlopeTest, bool bNormalise);
// Clips grid triangles (indices into `nGridVertices` vertices) against the square while the mesh
// has room, then gives every clipped vertex its texture coordinates.
void ClipTriangles(const Square& square, ClippedMesh& mesh, int nTriangles, const uint16_t* pTriangles,
                   const float* pVertices, int nGridVertices, bool bSlopeTest, bool bNormalise);
// The triangles (v, v + n + 1, v + 1), (v + n + 1, v + n + 2, v + 1) of an n x n grid, at most
// `nCapacity`; returns how many were written.
int GridTriangles(int n, uint16_t* pOut, int nCapacity);
// A float truncated toward zero and held to +-limit (non-numbers give 0).
int TruncClamped(float f, int nLimit);
// The tile's vertex height at (i, j), reading the neighbour tile beyond an edge and holding
// indices to the tile without one.
float TileVertexHeight(const JGround& tile, int i, int j);

}  // namespace ground_clip

class JDecal {
public:
    JDecal();
    // Slot 0.
    virtual ~JDecal() = default;
    JDecal(const JDecal&) = delete;
    JDecal& operator=(const JDecal&) = delete;

    // Slots 1 to 3: each recomputes the planes (which empties the clipped mesh).
    virtual void SetCenter(const D3DVECTOR& vPosition);
    virtual void SetNormal(const D3DVECTOR& vDirection);
    virtual void SetTangent(const D3DVECTOR& vDirection);
    // Slot 4: draws the clipped mesh; with bFlag every vertex lies at fHeight. The spin comes from
    // light-map definition nDefinition (0..249), else the decal's own.
    virtual void Render(int bFlag, float fHeight, int nDefinition);
    // Slots 5 and 6 do nothing.
    virtual void Reserved5() {}
    virtual void Reserved6() {}

    // Makes the arrays hold `nCapacity` vertices (negative: none).
    void AllocateBuffers(int nCapacity);
    void Reset(int nTexture, float fSize, int nKind, uint32_t dwColour);
    void SetColor(uint32_t dwColour) { m_dwColour = dwColour; }
    // Fits the decal on object floors (else the terrain) by height queries.
    void SetPosition(const D3DVECTOR& vPosition, float fSpare, int nAxisKind, int bCoarse, int bFine);
    // Fits the decal on the height grid of `pTile` and its neighbours.
    void SetPositionOnGround(JGround* pTile, const D3DVECTOR& vPosition, float fSpare, int nAxisKind);
    void SetQuad(JGround* pTile, const D3DVECTOR& vPosition, int nSquare);
    void DrawQuad(int bFlag, float fHeight);
    // Draws the clipped mesh for a light-map effect: its spin turned back by fAngle, or zoomed by
    // 1 / fZoom when fZoom is not 0.
    void RenderLightMap(int bFlag, float fHeight, int nDefinition, float fAngle, float fZoom);

    // Whether the decal may build a clipped mesh: a pool entry that is taken, or one of the
    // in-game scene's two decals.
    bool MayClip() const;
    int VertexCount() const { return m_nVertexCount; }
    int TriangleCount() const { return m_nTriangleCount; }
    const GroundMarkVertex* DrawVertices() const { return m_DrawVertices.data(); }
    const float* TexCoords() const { return m_TexCoords.data(); }
    const float* ClippedVertices() const { return m_ClippedVertices.data(); }
    int GridTriangleCount() const { return m_nGridTriangleCount; }
    // 1 while the draw arrays hold the clipped mesh.
    bool DrawReady() const { return m_bDrawReady; }

    // The in-game scene's two decals use these slots.
    static constexpr int16_t kTargetRingSlot = 30000;
    static constexpr int16_t kAreaCursorSlot = 30001;
    static constexpr int kPoolSize = 100;

    int16_t m_sOwner = -1;
    int16_t m_sPoolIndex = -1;
    D3DVECTOR m_vCenter{0, 0, 0};
    D3DVECTOR m_vNormal{0, 1, 0};
    D3DVECTOR m_vTangent{1, 0, 0};
    D3DVECTOR m_vBinormal{0, 0, 0};
    float m_fAngle = 0;
    uint32_t m_dwStartTime = 0;
    uint32_t m_dwColour = 0xFFFFFFFF;
    int16_t m_sSpin = 0;
    float m_fSize = 1.0f;
    float m_fLastX = -1000.0f;
    float m_fLastZ = -1000.0f;
    int16_t m_sSubdivisions = -1000;
    int m_nCapacity = 0;
    int m_nQuadVertexCount = 0;
    int m_nQuadTriangleCount = 0;
    GroundMarkVertex m_QuadVertices[4] = {};
    uint16_t m_QuadIndices[6] = {0, 1, 3, 1, 2, 3};
    int32_t m_nTexture = 0;
    // 0: alpha blended with fog; others additive without fog.
    int16_t m_sKind = 0;
    // 1 lays the quad exactly at the point (the area-skill cursor); 0 lifts it.
    int16_t m_sFlatQuad = 0;

private:
    void UpdatePlanes();
    ground_clip::ClippedMesh Mesh();
    // Copies the clipped mesh into the draw arrays when it fits them; false when it does not.
    bool BuildDrawArrays();
    // The shared drawing: states, colour and height, texture transform, the list, the states back.
    void DrawMesh(int bFlag, float fHeight, const D3DXMATRIX* pTexture, bool bQuad, bool bResetWorld);
    // The spin speed of a light-map definition, else the decal's own; 0 none.
    float SpinSpeed(int nDefinition) const;
    float SpinTurn(float fSpeed);

    ground_clip::Square m_Square;
    int m_nVertexCount = 0;
    int m_nTriangleCount = 0;
    int m_nGridTriangleCount = 0;
    bool m_bDrawReady = false;
    std::vector<float> m_GridVertices;
    std::vector<uint16_t> m_GridTriangles;
    std::vector<float> m_ClippedVertices;
    std::vector<float> m_TexCoords;
    std::vector<uint16_t> m_ClippedTriangles;
    std::vector<GroundMarkVertex> m_DrawVertices;
    std::vector<uint16_t> m_DrawIndices;
};
