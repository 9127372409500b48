// The capabilities the devices report, and the formats they accept.
#pragma once

#include "platform/gfx/d3d9.h"

namespace platform::gfx::core {

// What the OpenGL device offers (and the recording device's default machine): hardware transform
// and lighting, 8 stages, 8 lights, vertex and pixel shaders 2.0, immediate and vsync'd presents.
D3DCAPS9 DefaultCaps(D3DDEVTYPE type = D3DDEVTYPE_HAL, UINT adapter = 0);

// Texture formats the devices sample from.
bool IsSampledFormat(D3DFORMAT format);
// Back-buffer and render-target colour formats.
bool IsRenderTargetFormat(D3DFORMAT format);
// Depth-stencil formats the devices make.
bool IsSupportedDepthFormat(D3DFORMAT format);
// Colour bits of a display/adapter format: 16 or 32 (0 for none).
UINT DisplayFormatBits(D3DFORMAT format);

}  // namespace platform::gfx::core
