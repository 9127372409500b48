// The water surfaces of a scene and the reflection renderer, as far as the frame's reflecting
// water step uses them. The terrain subsystem builds the surfaces and the reflection pass.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d9_types.h"

class JWater {
public:
    virtual ~JWater() = default;
    virtual bool IsVisible() { return m_bHidden == 0; }
    // bReflecting: this is the water whose reflection was rendered.
    virtual void Render(int /*bReflecting*/) {}
    virtual float DistanceTo(float x, float y, float z);
    virtual float DistanceToViewer() { return 0; }

    int32_t m_bHidden = 0;
    uint8_t m_bWantsReflection = 0;
    D3DVECTOR m_vPosition = {};
    float m_fHeight = 0;
    D3DMATRIX m_matTexture = {};
};

// The frame clears it at the start of each world pass; drawing a water surface sets it.
extern int32_t g_bWaterDrawn;

class JWaterRenderer {
public:
    virtual ~JWaterRenderer() = default;
    virtual void RenderReflection() {}

    int32_t m_bRequest = 0;
    float m_fReflectionHeight = 0;
    D3DMATRIX m_matTexture = {};
};
