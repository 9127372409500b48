// The water surfaces placed by the map object blocks and the reflection renderer.
//
// JWater (types 5208 and 5209) is a mesh drawn through effect vertex shader 19 with an animated
// bump perturbation over the reflection picture (or a fixed texture), or plainly blended when
// reflections are off; it takes one of the current scene's water slots, which the frame's water
// step draws after the scene. JWater2 (5202 added, 5203 blended) is a flat grid of its own size
// drawn twice with two scaling, swaying texture layers. JWaterRenderer draws the world mirrored at
// the nearest visible reflecting water into the texture store's 512 x 512 reflection target.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9.h"
#include "platform/gfx/dx/d3dx_math.h"
#include "world/jobject.h"

// Reflecting water: it takes one of the current scene's water slots, which the frame draws after
// the scene. The block's passes draw nothing of it.
class JWater : public JObject {
public:
    // Placed at (x, height, z) with extents from the sizes, in scene water slot `nSlot` of the
    // scene `nSceneId`, belonging to the block at zone (block x, block z).
    JWater(float x, float fHeight, float z, float fSizeX, float fSizeZ, int nSlot, int nSceneId, int nBlockX,
           int nBlockZ);
    // Releases the bump picture and clears the scene's water slot it holds (when that scene is
    // still the current one).
    ~JWater() override;
    // Identity bump matrix, amplitude 0.003, scroll speed 1. Returns 1.
    int Init() override;
    // Clears the drawn mark, then the visibility test. Returns 1.
    int FrameMove() override;
    // The blocks' passes leave reflecting water to the frame: nothing is drawn here.
    int Render() override { return 1; }
    // Slot 22: the surface; nearest is 1 for the one water whose reflection was rendered. 1, or 0
    // when the type has no mesh.
    virtual int DrawSurface(int bNearest);
    // Slot 23: m_bVisible after the test.
    virtual int CheckVisible();
    // Slot 24: 1 when a point of the surface projects near the screen.
    virtual int IsOnScreen();

    // The 256 x 256 V8U8 bump picture from the shared generator; 1 when made.
    int CreateBumpTexture();
    // The squared distance the frame measures the water by without an own character.
    float DistanceToViewer() const;
    // The smaller of the last squared eye distance and the squared distance to (x, z, height).
    float DistanceTo(float x, float z, float fHeight) const;

    IDirect3DTexture9* m_pBumpTexture = nullptr;
    int32_t m_nSceneId = 0;
    // The scene water slot (0..23) the water holds; -1 none.
    int32_t m_nSlot = -1;
    // Entries 11, 12, 21 and 22 hold the 2 x 2 bump matrix of the last reflecting draw.
    D3DXMATRIX m_matBump{};
    // The water renderer's mirrored view, copied in by the frame before the draw.
    D3DXMATRIX m_matReflectView{};
    float m_fSizeX = 0;
    float m_fSizeZ = 0;
    // The two size values of the map object record as stored.
    float m_fRecordSizeX = 1.0f;
    float m_fRecordSizeZ = 1.0f;
    int32_t m_nGridX = 0;
    int32_t m_nGridZ = 0;
    // 1 once offered for drawing this frame.
    int32_t m_bDrawn = 0;
    float m_fBumpAmplitude = 0.003f;
    float m_fScrollSpeed = 1.0f;

private:
    // The stage recipes of the reflecting and the plain draw.
    void SetReflectionStates(int bNearest);
    void SetPlainStates();
    // The block at zone (5, 11) draws its water differently.
    bool InSpecialBlock() const { return m_cBlockX == 5 && m_cBlockZ == 11; }
};

// One vertex of the animated water's grid (XYZ | DIFFUSE | TEX3).
struct WaterGridVertex {
    float x, y, z;
    uint32_t color;
    float u0, v0;
    float u1, v1;
    float u2, v2;
};
static_assert(sizeof(WaterGridVertex) == 40);
inline constexpr DWORD kWaterGridFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX3;

// Animated water (type 5202 added to what lies behind, 5203 blended over it): a grid of its own
// size with two scrolling texture layers.
class JWater2 : public JObject {
public:
    // nKind 1 added, 2 blended; zone (x, z) of the block's file picks the zone's water scales.
    JWater2(int nKind, float x, float fHeight, float z, float fSizeX, float fSizeZ, uint32_t dwColor,
            int nZoneX, int nZoneZ);
    ~JWater2() override;
    // Builds the grid; 1 also when a buffer cannot be made (the water then draws nothing).
    int Init() override;
    // The visibility test. Returns 1.
    int FrameMove() override;
    // The two layers. Returns 1.
    int Render() override;
    // Slot 22: m_bVisible after the test.
    virtual int CheckVisible();
    // Slot 23: 1 when a point of the surface projects near the screen.
    virtual int IsOnScreen();

    // The water's first texture number when it is visible and (x, z) lies on it, else 0.
    int ContainsPoint(float x, float z) const;

    IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
    IDirect3DIndexBuffer9* m_pIndexBuffer = nullptr;
    int32_t m_nZoneX = 0;
    int32_t m_nZoneZ = 0;
    int32_t m_nKind = 0;
    float m_fSizeX = 0;
    float m_fSizeZ = 0;
    int32_t m_nGridX = 0;
    int32_t m_nGridZ = 0;
    // Texture scales; the block's water file gives them.
    float m_fTexScaleU = 1.0f;
    float m_fTexScaleV = 1.0f;
    uint32_t m_dwColor = 0xFFFFFFFF;

private:
    void SetStates();
    void ReleaseBuffers();
};

// A water surface's extent along one axis from a record size (size x 4), and its grid count.
float WaterExtent(float fSize);
int32_t WaterGridCount(float fExtent);

// The frame clears it at the start of each world pass; drawing a water surface plainly sets it.
extern int32_t g_bWaterDrawn;

// The mirror plane's four sample points (only the positions are used).
struct WaterQuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(WaterQuadVertex) == 24);

class JWaterRenderer {
public:
    // The mirror plane at the height of the record of the water that asked for the renderer.
    explicit JWaterRenderer(float fHeight = 0) : m_fHeight(fHeight) {}
    // Releases nothing of the device: the target belongs to the texture store.
    virtual ~JWaterRenderer() = default;
    JWaterRenderer(const JWaterRenderer&) = delete;
    JWaterRenderer& operator=(const JWaterRenderer&) = delete;
    // Nothing pending; the plane's points at m_fHeight. Returns 1.
    virtual int Init();
    // The mirrored world into the reflection target. Returns 1 (also when nothing was drawn).
    virtual int RenderReflection();

    int32_t m_bPending = 0;
    float m_fHeight = 0;
    D3DXMATRIX m_matView{};
    WaterQuadVertex m_Quad[4] = {};
};
