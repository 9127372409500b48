// JMesh: the static, textured mesh of the world. Placed map objects, the distant parts of trees,
// sky domes, water surfaces, weapon meshes, mesh effects and the meshes shown in interface windows
// all draw through it. The mesh store owns every mesh: it makes one on the first request for an id,
// fills it with one of the two readers (MS3 or MS2 files) and hands the same object to every later
// caller. The skinned-part loader also uses meshes as containers for body-part geometry and fills
// their buffers itself.
//
// Drawing (jmesh_draw.cpp) runs the vertices through the render device's vertex shader of the
// mesh's draw mode and the pixels through fixed-function texture stages set up by a recipe chosen
// by the draw mode and the alpha mode.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"

// Textures (and so subsets per level) a mesh can have.
inline constexpr uint32_t kMeshTextureSlots = 32;
inline constexpr int kMeshLevels = 3;
inline constexpr uint32_t kMeshLightMaps = 32;

// One subset of an index level: the i-th record of a level is drawn with the i-th texture.
struct MeshSubset {
    // Copied from the file; drawing does not use it.
    uint32_t dwAttribId;
    uint32_t dwFaceStart;
    uint32_t dwFaceCount;
    uint32_t dwVertexStart;
    uint32_t dwVertexCount;
};
static_assert(sizeof(MeshSubset) == 20);

// The draw modes the readers give; each selects the device's vertex declaration and shader of that
// number and a recipe of states.
inline constexpr int kDrawModeWidened = 1;
inline constexpr int kDrawModeColoured = 4;
inline constexpr int kDrawModeBlended = 6;
inline constexpr int kDrawModeLightMap = 10;
inline constexpr int kDrawModePlain = 12;
inline constexpr int kDrawModeLitAlpha = 13;
inline constexpr int kDrawModeWaterLike = 14;
inline constexpr int kDrawModeLightMapSelected = 15;
inline constexpr int kDrawModeAnimated = 16;
inline constexpr int kDrawModeBlendedLightMap = 17;
inline constexpr int kDrawModeWater = 18;
inline constexpr int kDrawModeBlendedOther = 23;

class JMesh {
public:
    JMesh() = default;
    // Releases the vertex buffer and each index buffer.
    virtual ~JMesh();
    JMesh(const JMesh&) = delete;
    JMesh& operator=(const JMesh&) = delete;

    // The near-view pass: model texture (first + 1000 + frame) through draw mode 1's shader.
    // 1; 0 when the shader cannot be set.
    virtual int DrawSecondTextureSet(int8_t cLevel, float x, float y, float z, float fYaw, float fPitch,
                                     float fRoll, int nIgnored, int nFrame);
    // 1; 0 when a draw call fails.
    virtual int DrawSecondTextureSubsets(int8_t cLevel, int nIgnored, int nFrame);
    // The full draw: shader and declaration of the draw mode, material constants, world and
    // view-projection constants, the draw mode's recipe, then the subsets. A given world matrix
    // must already be transposed (and the caller has set c2..c5). 1; 0 when the shader cannot be set
    // or a texture of draw mode 16 is missing.
    virtual int Draw(int nMeshId, const D3DMATERIAL9& material, int8_t cLevel, float x, float y, float z,
                     float fYaw, float fPitch, float fRoll, int nPassThrough, int nFrame, int nIgnored,
                     const D3DXMATRIX* pWorld, int nAdditive, int bKeepShader, int bTopDown, int bZoneTint);
    // The subsets of one level: kind 0 binds each subset's textures, kind 1 draws with what is bound.
    // A model mesh takes model texture `nOverride` for every subset when it is above 0. 1 (also
    // when there is nothing to draw); 0 when a draw call fails or the device is missing.
    virtual int DrawSubsets(int8_t cLevel, int nIgnored, int nFrame, int nKind, int nIgnored2, int nIgnored3,
                            int nOverride);
    virtual int DrawWithTexture(int nTexture);
    // An interface picture of the mesh at screen point (x, y), turned, scaled and coloured, with a
    // glow 0..9 from the glow textures. Returns 1.
    virtual int DrawUIMesh(int x, int y, float fTurn, float fScale, uint32_t dwColor, int nGlow, int nFrame,
                           int nIgnored);

    // The material's shader constants by draw mode.
    void SetMaterial(const D3DMATERIAL9& material, int nIgnored, int nIgnored2, int bZoneTint);

    // The readers, called once on a fresh mesh: 1 on success, 0 on failure (the store then deletes
    // the mesh). The id picks some draw modes and colours of MS3 meshes; MS2 does not use it.
    int LoadMS3(const char* szFileName, int nId);
    int LoadMS2(const char* szFileName, int nId);

    // 1 makes the mesh take its textures from the effect texture lists. The mesh store writes it
    // (and the last use) on every fetch, from the main thread and the object-load thread alike.
    std::atomic<int32_t> m_nEffectMesh{0};
    // The skinned-part loader treats 1 as unusable; nothing here changes it.
    int32_t m_nState = 0;
    // Vertex stride of MS2 meshes and skinned parts; MS3 meshes take it from the format.
    uint32_t m_dwStride = 0;
    uint32_t m_dwVertexCount = 0;
    uint32_t m_dwFVF = 0;
    // Number of textures, at most kMeshTextureSlots, and so of subset records per level.
    uint32_t m_dwAttCount = 0;
    MeshSubset m_AttribTable[kMeshLevels][kMeshTextureSlots] = {};
    // Model-texture list index of each subset's texture (effect-texture list for an effect mesh).
    int32_t m_nTexture[kMeshTextureSlots] = {};
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    IDirect3DIndexBuffer9* m_pIB[kMeshLevels] = {};
    // Game milliseconds of the last fetch.
    std::atomic<uint32_t> m_dwLastUse{0};
    // Written by the owning object before each draw.
    float m_fScaleXZ = 1.0f;
    float m_fScaleY = 1.0f;
    D3DXVECTOR3 m_vCenter{0, 0, 0};
    // The box diagonal of MS3 meshes, the largest box coordinate of MS2 ones (at least 1.0).
    float m_fSize = 1.0f;
    float m_vMaxX = -3.4028235e38f;
    float m_vMinX = 3.4028235e38f;
    float m_vMaxY = -3.4028235e38f;
    float m_vMinY = 3.4028235e38f;
    float m_vMaxZ = -3.4028235e38f;
    float m_vMinZ = 3.4028235e38f;
    int32_t m_nDrawMode = kDrawModeWidened;
    // 1 while the light map of a two-texture-set mesh is usable.
    uint8_t m_bLightMapFound = 1;
    // 1, 2, 4, 5 and 6 mean something to the drawing; -1 when the file has none.
    int32_t m_nAlphaMode = -1;
    int32_t m_bTwoSided = 0;
    int32_t m_bMS3 = 0;
    int16_t m_nLevelCount = 1;
    // Sub-kind 0..2 set by the owning object for draw mode 14; 255 none.
    uint8_t m_nVariant = 255;
    // MS3: nonzero when the vertices carry a second coordinate set and the mesh has a light map.
    // MS2: the number of light maps.
    uint32_t m_dwNumUV2 = 0;
    int32_t m_nLightMap[kMeshLightMaps] = {};
    // MS2 ".4" files: the light map (index into m_nLightMap) drawn with each texture.
    int32_t m_nLightMapOfTexture[kMeshTextureSlots] = {};

private:
    // The stride of the vertex buffer as drawing binds it; 0 for an MS3 format without one.
    UINT BoundStride() const;
    // Sets the world constants c9..c11 from a transposed world matrix.
    void SetWorldConstants(const D3DXMATRIX& transposed) const;
    // The world matrix of a placement, transposed for the shader.
    D3DXMATRIX WorldMatrix(float x, float y, float z, float fYaw, float fPitch, float fRoll) const;
    void ApplyAlphaMode(int nMeshId, float fDiffuseAlpha);
    void ApplyStageRecipe(int nMeshId, float fDiffuseAlpha, int nAdditive);
    // Draw mode 16's constants and textures; false when a texture is missing.
    bool ApplyAnimatedTextures(int nFrame);
    void SetViewProjection(int bTopDown);
};
