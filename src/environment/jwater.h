// The water surfaces placed by the map object blocks and the reflection renderer, as far as the
// blocks make them and the frame's reflecting-water step uses them. Both surfaces are placed world
// objects with the base object's behaviour; the terrain subsystem builds their drawing and the
// reflection pass.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"
#include "world/jobject.h"

// Reflecting water (types 5208 and 5209): it takes one of the current scene's water slots, which
// the frame draws after the scene.
class JWater : public JObject {
public:
    JWater() = default;
    // Placed at (x, height, z) with extents from the sizes, in scene water slot `nSlot` of the
    // scene `nSceneId`, belonging to the block at zone (block x, block z).
    JWater(float x, float fHeight, float z, float fSizeX, float fSizeZ, int nSlot, int nSceneId, int nBlockX,
           int nBlockZ);
    // Clears the scene's water slot it holds (when that scene is still the current one).
    ~JWater() override;
    // The blocks' passes leave reflecting water to the frame: nothing is drawn here.
    int Render() override { return 1; }
    // Makes the bump picture; 1 when made. The water surfaces' drawing makes it.
    virtual int CreateBumpTexture() { return 0; }
    virtual bool IsVisible() { return m_bHidden == 0; }
    // bNearest: this is the water whose reflection was rendered.
    virtual void DrawSurface(int /*bNearest*/) {}
    virtual float DistanceTo(float x, float y, float z);
    virtual float DistanceToViewer() { return 0; }

    int32_t m_bHidden = 0;
    uint8_t m_bWantsReflection = 0;
    D3DMATRIX m_matTexture = {};
    int32_t m_nSceneId = 0;
    // The scene water slot (0..23) the water holds; -1 none.
    int32_t m_nSlot = -1;
    float m_fSizeX = 0;
    float m_fSizeZ = 0;
    // The two size values of the map object record as stored.
    float m_fRecordSizeX = 1.0f;
    float m_fRecordSizeZ = 1.0f;
    int32_t m_nGridX = 0;
    int32_t m_nGridZ = 0;
};

// Animated water (type 5202 added to what lies behind, 5203 blended over it): a grid of its own
// size with two scrolling texture layers.
class JWater2 : public JObject {
public:
    // nKind 1 added, 2 blended; zone (x, z) of the block's file picks the zone's water scales.
    JWater2(int nKind, float x, float fHeight, float z, float fSizeX, float fSizeZ, uint32_t dwColor,
            int nZoneX, int nZoneZ);
    // The first texture number when the water is shown and (x, z) lies on it, else 0. The surface
    // is shrunk by 2 units on each side; its left and top edges count as on it.
    int ContainsPoint(float x, float z) const;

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
};

// A water surface's extent along one axis from a record size (size x 4), and its grid count.
float WaterExtent(float fSize);
int32_t WaterGridCount(float fExtent);

// The frame clears it at the start of each world pass; drawing a water surface sets it.
extern int32_t g_bWaterDrawn;

class JWaterRenderer {
public:
    // The mirror plane at the height of the record of the water that asked for the renderer.
    explicit JWaterRenderer(float fHeight = 0) : m_fReflectionHeight(fHeight) {}
    virtual ~JWaterRenderer() = default;
    // 1: nothing pending yet.
    virtual int Init() {
        m_bRequest = 0;
        return 1;
    }
    virtual void RenderReflection() {}

    int32_t m_bRequest = 0;
    float m_fReflectionHeight = 0;
    D3DMATRIX m_matTexture = {};
};
