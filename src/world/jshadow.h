// JShadow: one character's shadow on the ground, taken from the mesh store's pool. Each frame the
// character fits it to what lies under it (the terrain's height grid, object floors or a flat
// quad) and draws it after its model, with a fixed shadow texture or with the silhouette it
// rendered into the shared shadow targets that frame. The clipping is the decals'.
#pragma once

#include <cstdint>
#include <vector>

#include "environment/jdecal.h"
#include "platform/gfx/d3d9_types.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "render/render_device.h"

class JGround;
struct IDirect3DSurface9;

// A pre-transformed vertex of the copy passes.
struct ShadowCopyVertex {
    float x, y, z, rhw;
    float u, v;
};
static_assert(sizeof(ShadowCopyVertex) == 24);

class JShadow {
public:
    JShadow();
    virtual ~JShadow() = default;
    JShadow(const JShadow&) = delete;
    JShadow& operator=(const JShadow&) = delete;

    // Gives the seven arrays `nCapacity` vertices; 0 when an allocation failed (the shadow then
    // fits and draws nothing), else nonzero. A negative capacity changes nothing.
    int Allocate(int nCapacity);
    void SetSize(float fSize);
    void SetProjection(float a, float b);
    void SetCenter(const D3DVECTOR& vPosition);
    // The direction turned by 0.65 pi about the vertical axis becomes the square's u axis.
    void SetLightDirection(const D3DVECTOR& vDirection);
    void ComputePlanes();
    void BuildOnTerrain(JGround* pTile, const D3DVECTOR& vPosition, float fSpare, int nMode);
    void BuildFromTriangles(const D3DVECTOR& vPosition, float fModelSize, int nKind, int bCoarse, int bFine);
    void BuildQuad(JGround* pTile, const D3DVECTOR& vPosition, int nSquare);
    void ClipMesh(int nCount, const uint16_t* pTriangles, const float* pVertices, int nGridVertices,
                  bool bSlopeTest, bool bNormalise);
    bool AddPolygon(const D3DVECTOR* pPolygon, int nCount, bool bSlopeTest, bool bNormalise);
    // Switches the device to shadow target 0 under the light camera; 1, or 0 when nothing was
    // changed on the device.
    int RenderToTexture();
    // The copy passes, then the targets, matrices and viewport bound before RenderToTexture.
    void EndRenderToTexture();
    // The plain shadow texture, and the rendered silhouette; 0 when the counts are out of range.
    int RenderProjected(int bFlag, float fHeight, int nSpare);
    int RenderProjected2(int bFlag, float fHeight, int nSpare);

    int VertexCount() const { return m_sVertexCount; }
    int TriangleCount() const { return m_sTriangleCount; }
    int GridTriangleCount() const { return m_sGridTriangleCount; }
    const GroundMarkVertex* DrawVertices() const { return m_DrawVertices.data(); }
    const D3DVECTOR& Direction() const { return m_Square.u; }
    const D3DVECTOR& Side() const { return m_Square.v; }
    bool DrawReady() const { return m_bDrawReady; }

    float m_fA = 0;
    float m_fB = 0;
    D3DXMATRIX m_matLightView;
    D3DXMATRIX m_matLightProj;
    D3DXMATRIX m_matSavedView;
    D3DXMATRIX m_matSavedProj;
    float m_fHalfTexel = 0;
    ShadowCopyVertex m_CopyQuad[4] = {};
    int16_t m_sCapacity = 0;
    int16_t m_sGridTriangleCount = 0;
    uint8_t m_byDivisions = 0;
    uint32_t m_dwColour = 0xFFFFFFFF;
    float m_fLastX = 0;
    float m_fLastZ = 0;
    int16_t m_sTexture = -1;
    int16_t m_sOwner = -1;
    // Set by the character when its last rendered-band fit was a ground quad or terrain fit.
    uint8_t m_bLastFitOnGround = 0;

private:
    ground_clip::ClippedMesh Mesh();
    // Copies the clipped mesh into the draw arrays when it fits them.
    bool BuildDrawArrays();
    // The checks and states both drawings share; false when nothing is to be drawn.
    bool BeginDraw(int bFlag, float fHeight, bool bColour, int* pResult);
    void DrawList();

    ground_clip::Square m_Square;
    int16_t m_sVertexCount = 0;
    int16_t m_sTriangleCount = 0;
    bool m_bAllocated = false;
    bool m_bDrawReady = false;
    // What RenderToTexture found bound, put back by EndRenderToTexture.
    SavedRenderTarget m_SavedTarget;
    std::vector<float> m_GridVertices;
    std::vector<uint16_t> m_GridTriangles;
    std::vector<GroundMarkVertex> m_DrawVertices;
    std::vector<uint16_t> m_DrawIndices;
    std::vector<uint16_t> m_ClippedTriangles;
    std::vector<float> m_ClippedVertices;
    std::vector<float> m_TexCoords;
};
