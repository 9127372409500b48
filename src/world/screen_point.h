// Where a world point lands on the render device's drawing area, for the on-screen tests of
// placed objects.
#pragma once

#include <cmath>

#include "render/render_device.h"

// False when the point lies behind the eye or beyond the far plane; else its pixel position
// (truncated) through the device's view and projection.
inline bool ScreenPixel(const RenderDevice& rd, const D3DXVECTOR3& point, float* pX, float* pY) {
    D3DXMATRIX view_projection;
    D3DXMatrixMultiply(&view_projection, &rd.m_matView, &rd.m_matProj);
    D3DXVECTOR3 projected;
    D3DXVec3TransformCoord(&projected, &point, &view_projection);
    if (!(projected.z >= -0.01f && projected.z < 1.0f)) return false;
    *pX = std::trunc((projected.x + 1.0f) * static_cast<float>(rd.m_Viewport.Width) * 0.5f);
    *pY = std::trunc((1.0f - projected.y) * static_cast<float>(rd.m_Viewport.Height) * 0.5f);
    return true;
}
