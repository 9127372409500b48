// Character shadows: the fits on terrain, object floors and as a quad, the silhouette pass with its
// copy passes, and the two drawings.
#include "world/jshadow.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/app_state.h"
#include "base/options.h"
#include "effect/jblur.h"
#include "environment/jground.h"
#include "render/render_device.h"
#include "render/texture_manager.h"
#include "world/world_scene_base.h"

namespace {

// About 117 degrees in radians, the turn SetLightDirection makes around the vertical axis.
constexpr float kLightTurn = 2.0420351f;
constexpr float kAxisLength = 0.8f;
// Height added to each floor sample in BuildFromTriangles, on top of the small world offset that
// the two drawings add themselves.
constexpr float kFloorLift = 0.07f;
constexpr float kNoFloor = -1000.0f;
// This and the next constant are indices for GetEffectTexture: the texture of the plain shadow,
// and the mask multiplied over the rendered one.
constexpr int kPlainTexture = 10;
constexpr int kRenderedMask = 9;
// Black with an alpha of 0x60. RenderToTexture's stage states take only the colour from it; the
// silhouette's alpha comes from the diffuse colour.
constexpr DWORD kSilhouetteFactor = 0x60000000;
// XYZRHW positions are already in screen pixels, so the copy quad ignores the world, view and
// projection transforms.
constexpr DWORD kCopyFvf = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr int kGridCellLimit = 4096;

// Falls back to 64 without a device, so the constructor can build a copy quad early;
// RenderToTexture rebuilds it with the real edge.
int TargetSize() {
    return g_pRenderDevice != nullptr ? g_pRenderDevice->m_nTargetEdge : 64;
}

// Both textures and both surfaces are needed, because the copy passes read one target while
// writing the other.
bool HasTargets(const TextureManager* textures) {
    return textures != nullptr && textures->m_pShadowTexture[0] != nullptr &&
           textures->m_pShadowTexture[1] != nullptr && textures->m_pShadowSurface[0] != nullptr &&
           textures->m_pShadowSurface[1] != nullptr;
}

void BuildCopyQuad(ShadowCopyVertex* quad, float* pHalfTexel) {
    const auto t = static_cast<float>(TargetSize());
    const float h = 0.5f / t;
    *pHalfTexel = h;
    quad[0] = {0, 0, 0, 1, h, h};
    quad[1] = {t, 0, 0, 1, 1 - h, h};
    quad[2] = {0, t, 0, 1, h, 1 - h};
    quad[3] = {t, t, 0, 1, 1 - h, 1 - h};
}

// Sizes and zero-fills an array, turning an exhausted heap into a false result that Allocate can
// pass on.
template <typename T>
bool Assign(std::vector<T>& array, size_t count) {
    try {
        array.assign(count, T{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

// The saved matrices start as identity, so they hold valid transforms before the first
// RenderToTexture fills them.
JShadow::JShadow() {
    D3DXMatrixIdentity(&m_matLightView);
    D3DXMatrixIdentity(&m_matLightProj);
    D3DXMatrixIdentity(&m_matSavedView);
    D3DXMatrixIdentity(&m_matSavedProj);
    BuildCopyQuad(m_CopyQuad, &m_fHalfTexel);
    m_Square.u = {1, 0, 0};
    m_Square.v = {0, 0, 0};
}

// A negative capacity returns 1 and changes nothing. Otherwise the value is capped at 0x7FFF
// because the counts are 16-bit signed. One capacity sizes all arrays but in different units: 100
// gives room for 100 vertices and 100 clipped triangles, yet only 100 draw indices, which is 33
// triangles.
int JShadow::Allocate(int nCapacity) {
    if (nCapacity < 0) return 1;
    m_sCapacity = static_cast<int16_t>(std::min(nCapacity, 0x7FFF));
    const auto n = static_cast<size_t>(m_sCapacity);
    // The chain stops at the first failed array. m_bAllocated then stays false, which makes the
    // fits return early and gives Mesh a capacity of 0.
    m_bAllocated = Assign(m_GridVertices, n * 3) && Assign(m_GridTriangles, n * 3) &&
                   Assign(m_DrawVertices, n) && Assign(m_DrawIndices, n) &&
                   Assign(m_ClippedTriangles, n * 3) && Assign(m_ClippedVertices, n * 3) &&
                   Assign(m_TexCoords, n * 2);
    return m_bAllocated ? 1 : 0;
}

// Also resets the texture to the plain one. The clip planes are not recomputed here, so a new size
// takes effect with the next fit, or the next call that sets the centre or direction.
void JShadow::SetSize(float fSize) {
    m_Square.size = fSize;
    m_sTexture = kPlainTexture;
}

// Scales the light's eye in RenderToTexture: a multiplies its height, b its distance along z. It
// has no effect on the fitted mesh.
void JShadow::SetProjection(float a, float b) {
    m_fA = a;
    m_fB = b;
}

void JShadow::SetCenter(const D3DVECTOR& vPosition) {
    m_Square.centre = vPosition;
    ComputePlanes();
}

// Turns d around the y axis and stores it as the square's u axis, keeping its length. The
// direction (0, 0, 0.8) becomes about (0.713, 0, -0.363), and (0.8, 0, 0) becomes about (-0.363,
// 0, -0.713).
void JShadow::SetLightDirection(const D3DVECTOR& d) {
    const float c = std::cos(kLightTurn);
    const float s = std::sin(kLightTurn);
    m_Square.u = {d.x * c + d.z * s, d.y, -d.x * s + d.z * c};
    ComputePlanes();
}

// A mesh clipped against the old planes no longer fits the square, so the counts go back to zero
// and drawing is blocked until a fit fills the draw arrays again.
void JShadow::ComputePlanes() {
    ground_clip::ComputePlanes(m_Square);
    m_sVertexCount = 0;
    m_sTriangleCount = 0;
    m_bDrawReady = false;
}

// Returns a view of the clip arrays, not a copy of them: the pointers lead into the vectors, but
// the counts are plain values. Whoever changes the mesh must write the counts back, and the view
// must not outlive a new Allocate.
ground_clip::ClippedMesh JShadow::Mesh() {
    ground_clip::ClippedMesh mesh;
    mesh.capacity = m_bAllocated ? m_sCapacity : 0;
    mesh.vertices = m_ClippedVertices.data();
    mesh.triangles = m_ClippedTriangles.data();
    mesh.uv = m_TexCoords.data();
    mesh.vertexCount = m_sVertexCount;
    mesh.triangleCount = m_sTriangleCount;
    return mesh;
}

// Passes the current counts in and stores the resulting ones, so successive polygons can build up
// one mesh until ComputePlanes clears it.
bool JShadow::AddPolygon(const D3DVECTOR* pPolygon, int nCount, bool bSlopeTest, bool bNormalise) {
    ground_clip::ClippedMesh mesh = Mesh();
    const bool added = ground_clip::AddPolygon(mesh, pPolygon, nCount, bSlopeTest, bNormalise);
    m_sVertexCount = static_cast<int16_t>(mesh.vertexCount);
    m_sTriangleCount = static_cast<int16_t>(mesh.triangleCount);
    return added;
}

// Fills only the clip arrays; nothing can be drawn from them until BuildDrawArrays has copied
// them.
void JShadow::ClipMesh(int nCount, const uint16_t* pTriangles, const float* pVertices, int nGridVertices,
                       bool bSlopeTest, bool bNormalise) {
    ground_clip::ClippedMesh mesh = Mesh();
    ground_clip::ClipTriangles(m_Square, mesh, nCount, pTriangles, pVertices, nGridVertices, bSlopeTest,
                               bNormalise);
    m_sVertexCount = static_cast<int16_t>(mesh.vertexCount);
    m_sTriangleCount = static_cast<int16_t>(mesh.triangleCount);
}

bool JShadow::BuildDrawArrays() {
    m_bDrawReady = false;
    // The index array holds m_sCapacity entries, three per triangle, hence the limit of a third.
    // With a capacity of 100, 33 triangles pass and 34 are refused; the mesh then stays undrawn
    // rather than cut short.
    if (!m_bAllocated || m_sVertexCount > m_sCapacity || m_sTriangleCount > m_sCapacity / 3) return false;
    for (int i = 0; i < m_sVertexCount; ++i) {
        GroundMarkVertex& v = m_DrawVertices[static_cast<size_t>(i)];
        v.x = m_ClippedVertices[i * 3];
        v.y = m_ClippedVertices[i * 3 + 1];
        v.z = m_ClippedVertices[i * 3 + 2];
        // The colour is fixed at this moment. RenderProjected refreshes it before drawing, while
        // RenderProjected2 uses what is stored here.
        v.dwColour = m_dwColour;
        // Both coordinate sets are equal, so the mask that RenderProjected2 samples with the
        // second set lines up with the silhouette sampled with the first.
        v.u = v.u2 = m_TexCoords[i * 2];
        v.v = v.v2 = m_TexCoords[i * 2 + 1];
    }
    std::copy(m_ClippedTriangles.begin(), m_ClippedTriangles.begin() + m_sTriangleCount * 3,
              m_DrawIndices.begin());
    m_bDrawReady = true;
    return true;
}

// Lays a grid of terrain vertices, two units apart, under the square and clips it to the square.
// The unnamed float has no influence.
void JShadow::BuildOnTerrain(JGround* pTile, const D3DVECTOR& p, float, int nMode) {
    if (!m_bAllocated || pTile == nullptr) return;
    // In modes 0 and 1 an unmoved shadow keeps its mesh. Only x and z are compared, so a change of
    // height or a switch between these two modes does not cause a new fit; other modes fit on
    // every call.
    if (p.x == m_fLastX && p.z == m_fLastZ && (nMode == 0 || nMode == 1)) return;
    // Set directly instead of through SetCenter, since SetLightDirection on the next line computes
    // the planes anyway.
    m_Square.centre = p;
    SetLightDirection(nMode == 1 ? D3DVECTOR{kAxisLength, 0, 0} : D3DVECTOR{0, 0, kAxisLength});
    // Half the diagonal for an edge of this size, plus one, counted in cells of two units, which
    // leaves a margin at any rotation. A size of 3 gives 2.12, cut to 2, so k = 3 and m = 7 cells
    // per side, or 64 vertices.
    const int k = 1 + ground_clip::TruncClamped(m_Square.size * 1.41421356f / 2, kGridCellLimit);
    const int m = 2 * k + 1;
    // First grid column, counted in cells from the tile's origin. With k = 3, a centre 11 units
    // from the origin lies in cell 5, so the columns run from 2 to 9, or 4 to 18 units.
    const int i0 = ground_clip::TruncClamped(p.x - pTile->m_fOriginX, 1 << 24) / 2 - k;
    const int j0 = ground_clip::TruncClamped(p.z - pTile->m_fOriginZ, 1 << 24) / 2 - k;
    const int limit = m_sCapacity - 1;
    int written = 0;
    // Rows hold m + 1 vertices. Both loops stop at the limit, so a large square gets an incomplete
    // grid instead of writing past the array.
    for (int r = 0; r <= m && written < limit; ++r) {
        for (int c = 0; c <= m && written < limit; ++c, ++written) {
            float* v = &m_GridVertices[static_cast<size_t>(written) * 3];
            v[0] = pTile->m_fOriginX + 2.0f * static_cast<float>(i0 + c);
            v[1] = ground_clip::TileVertexHeight(*pTile, i0 + c, j0 + r);
            v[2] = pTile->m_fOriginZ + 2.0f * static_cast<float>(j0 + r);
        }
    }
    m_sGridTriangleCount = static_cast<int16_t>(ground_clip::GridTriangles(m, m_GridTriangles.data(), limit));
    // Terrain is clipped without the slope test and without normalising, unlike the object floors
    // in BuildFromTriangles.
    ClipMesh(m_sGridTriangleCount, m_GridTriangles.data(), m_GridVertices.data(), written, false, false);
    if (!BuildDrawArrays()) return;
    // Remembered only after a successful build, so a failed fit is tried again at the same
    // position.
    m_fLastX = p.x;
    m_fLastZ = p.z;
}

void JShadow::BuildFromTriangles(const D3DVECTOR& p, float fModelSize, int nKind, int bCoarse, int bFine) {
    if (!m_bAllocated || g_nShadowAtStart == 0 || m_sOwner < 0 || m_sOwner >= g_nCharacterSlots) return;
    if (p.x < 0 || p.z < 0) return;
    if (p.x == m_fLastX && p.z == m_fLastZ && nKind == 0) return;
    SetCenter(p);
    switch (g_Options.Shadow) {
        case 1:
            m_byDivisions = bFine == 1 ? 4 : 2;
            break;
        case 2:
            m_byDivisions = bFine == 1 ? 6 : 4;
            break;
        case 3:
            m_byDivisions = fModelSize > 3 || bFine == 1 ? 8 : 4;
            break;
        case 4:
            m_byDivisions = 8;
            break;
        default:
            break;
    }
    const int n = bCoarse ? 4 : m_byDivisions;
    D3DVECTOR direction{0, 0, 0};
    if (nKind == 1) {
        direction = {kAxisLength, 0, 0};
    } else if (nKind == 0 || nKind == 2 || nKind == 3) {
        direction = {0, 0, kAxisLength};
    }
    SetLightDirection(direction);
    m_fLastX = p.x;
    m_fLastZ = p.z;
    if (n <= 0) return;
    float e = m_Square.size;
    if (e > 10.0f) e /= 2;
    const float q = 2 * e / static_cast<float>(n);
    const auto x0 = static_cast<float>(ground_clip::TruncClamped(p.x - e + 0.5f, 1 << 24));
    const auto z0 = static_cast<float>(ground_clip::TruncClamped(p.z - e + 0.5f, 1 << 24));
    WorldSceneBase* scene = CurrentSceneBase();
    const int side = n + 1;
    const int vertices = std::min(side * side, static_cast<int>(m_sCapacity));
    for (int k = 0; k < vertices; ++k) {
        const float x = x0 + static_cast<float>(k % side) * q;
        const float z = z0 + static_cast<float>(k / side) * q;
        const float y = scene != nullptr ? scene->GetCellHeight(x, z) : kNoFloor;
        float* v = &m_GridVertices[static_cast<size_t>(k) * 3];
        v[0] = x;
        v[1] = y + kFloorLift;
        v[2] = z;
    }
    m_sGridTriangleCount =
        static_cast<int16_t>(ground_clip::GridTriangles(n, m_GridTriangles.data(), m_sCapacity));
    ClipMesh(m_sGridTriangleCount, m_GridTriangles.data(), m_GridVertices.data(), vertices, true,
             bCoarse != 0);
    BuildDrawArrays();
}

// Writes four corners straight into the draw arrays, with no clipping and no height sampling. The
// capacity must be at least 6 because the two triangles need six indices; the tile is only checked
// for null.
void JShadow::BuildQuad(JGround* pTile, const D3DVECTOR& p, int nSquare) {
    if (!m_bAllocated || pTile == nullptr || m_sCapacity < 6) return;
    const float s = m_Square.size;
    D3DVECTOR corners[4];
    if (nSquare == 1) {
        // Axis-aligned square of edge s, slightly raised and shifted. For s = 2 at x = 10, z = 10
        // it spans x from 8.98 to 10.98 and z from 9.43 to 11.43.
        const float g = s / 2;
        corners[0] = {p.x - g - 0.02f, p.y + 0.02f, p.z + g + 0.43f};
        corners[1] = {p.x + g - 0.02f, p.y + 0.02f, p.z + g + 0.43f};
        corners[2] = {p.x + g - 0.02f, p.y + 0.02f, p.z - g + 0.43f};
        corners[3] = {p.x - g - 0.02f, p.y + 0.02f, p.z - g + 0.43f};
    } else {
        // Turned square. For s = 5, w is 1 and the corners lie at (-1.5, 3.5), (3.5, 1.5), (1.5,
        // -3.5) and (-3.5, -1.5) from the centre in x and z, a turn of about 22 degrees.
        const float w = 0.2f * s;
        corners[0] = {p.x - w - 0.5f, p.y, p.z + s - w - 0.5f};
        corners[1] = {p.x + s - w - 0.5f, p.y, p.z + w + 0.5f};
        corners[2] = {p.x + w + 0.5f, p.y, p.z - s + w + 0.5f};
        corners[3] = {p.x - s + w + 0.5f, p.y, p.z - w - 0.5f};
    }
    static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        m_DrawVertices[static_cast<size_t>(i)] = {corners[i].x, corners[i].y, corners[i].z, m_dwColour,
                                                  kUV[i][0],    kUV[i][1],    kUV[i][0],    kUV[i][1]};
    // Two triangles sharing the diagonal between corners 1 and 3.
    static constexpr uint16_t kIndices[6] = {0, 1, 3, 1, 2, 3};
    std::copy(kIndices, kIndices + 6, m_DrawIndices.begin());
    m_sVertexCount = 4;
    m_sTriangleCount = 2;
    m_bDrawReady = true;
}

// ---- The silhouette -----------------------------------------------------------------------------

int JShadow::RenderToTexture() {
    // A return of 1 means the silhouette target and its states are set: the caller draws the
    // character and then calls EndRenderToTexture to put everything back. A return of 0 leaves the
    // previous render target in place.
    RenderDevice* rd = g_pRenderDevice;
    TextureManager* textures = g_pTextureManager;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr || !HasTargets(textures)) return 0;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    const D3DVECTOR& p = m_Square.centre;
    // The light looks down from behind one corner. With both factors at 1 the eye is 2.2 units
    // away in x, 2 in z and 1.5 above the point looked at, about 27 degrees of elevation.
    const D3DXVECTOR3 eye(p.x - 2.2f, p.y + 1.5f * m_fA, p.z - 2.2f * m_fB);
    const D3DXVECTOR3 at(p.x, p.y, p.z - 0.2f);
    const D3DXVECTOR3 up(0, 1, 0);
    D3DXMatrixLookAtLH(&m_matLightView, &eye, &at, &up);
    // Signed arithmetic, so a cut larger than the screen gives a negative height and the aspect of
    // 1 instead of a huge unsigned number or a division by zero.
    const int height = static_cast<int>(rd->m_dwHeight) - rd->m_nViewCutY;
    const float aspect = height > 0 ? static_cast<float>(static_cast<int>(rd->m_dwWidth) - rd->m_nViewCutX) /
                                          static_cast<float>(height)
                                    : 1.0f;
    // The field of view is a fraction of pi: 0.25 would be 45 degrees.
    D3DXMatrixPerspectiveFovLH(&m_matLightProj, g_fFieldOfView * D3DX_PI, aspect, g_fNearFactor * 1.4f,
                               g_fFarPlane);

    // What is bound now (inside a blur capture, the capture target) is what goes back afterwards.
    m_SavedTarget.Save(device);
    if (FAILED(device->SetRenderTarget(0, textures->m_pShadowSurface[0]))) {
        m_SavedTarget.Release();
        return 0;
    }
    // Otherwise the depth surface already bound stays. Depth testing is switched off below and the
    // clear touches only colour, so the silhouette does not depend on its contents.
    if (g_pBlur != nullptr && textures->m_pShadowDepth != nullptr)
        device->SetDepthStencilSurface(textures->m_pShadowDepth);
    BuildCopyQuad(m_CopyQuad, &m_fHalfTexel);
    const int size = TargetSize();
    // Must follow SetRenderTarget, which resets the device's viewport to the full size of the new
    // target.
    rd->SetViewport(0, 0, size, size);
    // Saved before the light's view replaces the wrapper's copy; EndRenderToTexture restores both
    // matrices from here.
    m_matSavedView = rd->m_matView;
    m_matSavedProj = rd->m_matProj;
    device->SetTransform(D3DTS_PROJECTION, &m_matLightProj);
    device->SetTransform(D3DTS_VIEW, &m_matLightView);
    rd->m_matView = m_matLightView;
    // Transparent black, so texels the character does not cover keep an alpha of zero and later
    // darken nothing.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    rd->SetRenderState(D3DRS_TEXTUREFACTOR, kSilhouetteFactor);
    rd->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // Without blending the silhouette's colour and alpha are written as they are, and without
    // depth testing the drawing order of its parts does not matter.
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    rd->SetRenderState(D3DRS_ZENABLE, 0);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    return 1;
}

void JShadow::EndRenderToTexture() {
    RenderDevice* rd = g_pRenderDevice;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    TextureManager* textures = g_pTextureManager;
    rd->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFF);
    rd->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    rd->SetRenderState(D3DRS_ZENABLE, 1);
    if (g_Options.Shadow >= 1 && HasTargets(textures)) {
        rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        // Clamping keeps samples at the border from picking up the opposite edge of the
        // silhouette.
        for (DWORD sampler = 0; sampler < 2; ++sampler) {
            rd->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
            rd->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        }
        // Target 1 is not cleared, so the copy has to replace every texel, transparent ones
        // included. Blending or alpha testing would let the previous silhouette show through.
        rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        rd->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
        device->SetFVF(kCopyFvf);
        // Target 0 -> 1 -> 0 -> 1: the rendered shadow samples target 1.
        static constexpr int kPasses[3][2] = {{1, 0}, {0, 1}, {1, 0}};
        // Each pair is destination, then source. A texture cannot be sampled while it is the
        // render target, so the passes alternate between the two.
        for (const auto& pass : kPasses) {
            device->SetRenderTarget(0, textures->m_pShadowSurface[pass[0]]);
            rd->SetTexture(0, textures->m_pShadowTexture[pass[1]]);
            device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_CopyQuad, sizeof(ShadowCopyVertex));
        }
        // The last pass read texture 0, which is the render target of the next silhouette, so it
        // must not stay bound.
        rd->SetTexture(0, nullptr);
        for (DWORD sampler = 0; sampler < 2; ++sampler) {
            rd->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
            rd->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        }
        // Depth writing and comparison return to their usual values; blending and alpha testing
        // stay off, and the drawings set those themselves.
        rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        rd->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    // The targets bound before the silhouette go back, not the back buffer: inside a blur capture
    // that is the capture target.
    if (m_SavedTarget.IsSaved()) {
        // Copied before Restore, so the check and the call below do not depend on what Restore
        // leaves in the saved state.
        const D3DVIEWPORT9 viewport = m_SavedTarget.viewport;
        m_SavedTarget.Restore(device);
        // Through the device wrapper, so its copy of the viewport follows.
        if (viewport.Width != 0 && viewport.Height != 0)
            rd->SetViewport(static_cast<int>(viewport.X), static_cast<int>(viewport.Y),
                            static_cast<int>(viewport.Width), static_cast<int>(viewport.Height));
    } else {
        // Nothing was saved, so the back buffer, the main depth surface and the full screen serve
        // as the fallback.
        if (rd->m_pBackBufferSurface != nullptr) device->SetRenderTarget(0, rd->m_pBackBufferSurface);
        device->SetDepthStencilSurface(rd->m_pDepthSurface);
        if (g_pApp != nullptr) rd->SetViewport(0, 0, g_pApp->m_nScreenWidth, g_pApp->m_nScreenHeight);
    }
    rd->m_matView = m_matSavedView;
    rd->m_matProj = m_matSavedProj;
    device->SetTransform(D3DTS_PROJECTION, &m_matSavedProj);
    device->SetTransform(D3DTS_VIEW, &m_matSavedView);
}

// ---- Drawing ------------------------------------------------------------------------------------

bool JShadow::BeginDraw(int bFlag, float fHeight, bool bColour, int* pResult) {
    RenderDevice* rd = g_pRenderDevice;
    // Only a vertex count out of range reports 0. Having no device or nothing to draw also returns
    // false, but with a result of 1, so the drawings' return value does not tell whether something
    // was drawn.
    if (m_sVertexCount < 0 || m_sVertexCount > m_sCapacity) {
        *pResult = 0;
        return false;
    }
    *pResult = 1;
    if (rd == nullptr || rd->m_pd3dDevice == nullptr) return false;
    // A mesh the draw arrays do not hold draws nothing until a later fit fills them.
    if (m_sTriangleCount <= 0 || !m_bDrawReady) {
        rd->SetRenderState(D3DRS_FOGENABLE, 0);
        return false;
    }
    // These changes are made in the stored vertices: a mesh flattened to fHeight stays flat until
    // the next fit.
    for (int i = 0; i < m_sVertexCount; ++i) {
        GroundMarkVertex& v = m_DrawVertices[static_cast<size_t>(i)];
        if (bColour) v.dwColour = m_dwColour;
        if (bFlag) v.y = fHeight;
    }
    return true;
}

// Callable only after BeginDraw returned true, since the device is not checked again. Drawing from
// user memory also leaves stream 0 and the index buffer unset on the device.
void JShadow::DrawList() {
    IDirect3DDevice9* device = g_pRenderDevice->m_pd3dDevice;
    device->SetFVF(kGroundMarkFvf);
    device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_sVertexCount),
                                   static_cast<UINT>(m_sTriangleCount), m_DrawIndices.data(), D3DFMT_INDEX16,
                                   m_DrawVertices.data(), sizeof(GroundMarkVertex));
}

// Draws the mesh with a fixed effect texture tinted by the current shadow colour. The last
// parameter is ignored.
int JShadow::RenderProjected(int bFlag, float fHeight, int) {
    int result = 1;
    if (!BeginDraw(bFlag, fHeight, true, &result)) return result;
    RenderDevice* rd = g_pRenderDevice;
    D3DXMATRIX world;
    // Lifts the mesh slightly off the ground. This world transform is still set on return, as are
    // blending and the disabled depth writes.
    D3DXMatrixTranslation(&world, 0, 0.02f, 0);
    rd->m_pd3dDevice->SetTransform(D3DTS_WORLD, &world);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    // Texture and vertex colour are multiplied, in alpha as well, so the shadow colour's alpha
    // controls the overall strength.
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_LIGHTING, 0);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    rd->SetRenderState(D3DRS_FOGENABLE, static_cast<DWORD>(rd->m_bFogEnable));
    const int texture = m_sTexture == -1 ? kPlainTexture : m_sTexture;
    rd->SetTexture(0, g_pTextureManager != nullptr ? g_pTextureManager->GetEffectTexture(texture) : nullptr);
    // Clears the later stages, where RenderProjected2 may have left its mask bound.
    for (DWORD stage = 1; stage < 4; ++stage) {
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        rd->SetTexture(stage, nullptr);
    }
    DrawList();
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rd->SetRenderState(D3DRS_LIGHTING, 1);
    return 1;
}

// Draws the mesh with the character's rendered silhouette, faded by a mask. The vertex colours
// keep the value from the last fit.
int JShadow::RenderProjected2(int bFlag, float fHeight, int) {
    int result = 1;
    if (!BeginDraw(bFlag, fHeight, false, &result)) return result;
    RenderDevice* rd = g_pRenderDevice;
    IDirect3DDevice9* device = rd->m_pd3dDevice;
    rd->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    rd->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR1);
    rd->SetRenderState(D3DRS_COLORVERTEX, 1);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 0, 0.01f, 0);
    device->SetTransform(D3DTS_WORLD, &world);
    rd->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    rd->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    rd->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rd->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rd->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    TextureManager* textures = g_pTextureManager;
    // Texture 1 is where the last copy pass of EndRenderToTexture leaves the finished silhouette.
    rd->SetTexture(0, textures != nullptr ? textures->m_pShadowTexture[1] : nullptr);
    rd->SetTexture(1, textures != nullptr ? textures->GetEffectTexture(kRenderedMask) : nullptr);
    // Stage 0 passes the silhouette through and stage 1 multiplies it by the mask. A silhouette
    // alpha of 0.5 under a mask alpha of 0.5 gives 0.25, and a zero in either one draws nothing.
    rd->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    rd->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    rd->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    rd->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    rd->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
    // Overrides the mipmap filter switched off above when texture filtering is enabled.
    if (g_bTextureFilter != 0) {
        for (DWORD sampler = 0; sampler < 2; ++sampler) {
            rd->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            rd->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
            rd->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
        }
    }
    rd->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    for (DWORD stage = 2; stage < 4; ++stage) {
        rd->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
        rd->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    // The shadow is still depth-tested but leaves no depth of its own, so it cannot hide what is
    // drawn later.
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    rd->SetRenderState(D3DRS_FOGENABLE, 0);
    DrawList();
    rd->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    rd->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // Undoes the small lift, so later drawing does not inherit it.
    device->SetTransform(D3DTS_WORLD, &identity);
    return 1;
}
